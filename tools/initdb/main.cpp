// ostrakon-initdb [--demo] [--if-missing] [--program-folder DIR] [DATA_FOLDER]
//
// Creates a new database, named by the "DBName" setting of the data folder's Config.ini (default
// ZDB.db), from the schema and seed scripts: the built-in administrator "Admin" with an empty
// password and the pay methods. --demo adds a small hotel around today. An existing database is
// never touched; with --if-missing that is no error.
//
// Without DATA_FOLDER the data folder and the database are the ones the program itself opens,
// worked out by the program's own rules: Install.ini beside the program (in --program-folder,
// by default where the build puts the program), else the shared data folder. The folder that
// will hold the database is made when missing, readable by its owner only.
//
// When the folder's Config.ini says Driver=QPSQL in section Database, the tables are made in
// the PostgreSQL database its Host, Port, Name and User settings name instead; that database
// must exist and hold none of the program's tables (with --if-missing, tables that are there
// already are left alone).

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/InstallFolderUtils.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/DataSession.h"
#include "store/DatabaseSetup.h"
#include "store/DemoHotel.h"
#include "store/Progress.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <unistd.h>

namespace {

QTextStream& Err()
{
    static QTextStream stream(stderr);
    return stream;
}

int Usage()
{
    Err() << "usage: ostrakon-initdb [--demo] [--if-missing] [--program-folder DIR] [DATA_FOLDER]\n";
    return 2;
}

int Fail(const QString& message)
{
    Err() << "ostrakon-initdb: " << message << "\n";
    return 1;
}

struct TOptions {
    bool Demo = false;
    bool IfMissing = false;
    QString ProgramFolder;
    QString DataFolder; // empty: the program's own
};

bool ParseOptions(QStringList args, TOptions& options)
{
    options.Demo = args.removeAll(QStringLiteral("--demo")) > 0;
    options.IfMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    const int program = args.indexOf(QStringLiteral("--program-folder"));
    if (program >= 0) {
        if (program + 1 >= args.size())
            return false;
        options.ProgramFolder = args.takeAt(program + 1);
        args.removeAt(program);
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(QLatin1Char('-'))))
        return false;
    if (!args.isEmpty()) {
        options.DataFolder = QDir::cleanPath(QDir(args[0]).absolutePath());
        if (!options.DataFolder.endsWith(QLatin1Char('/')))
            options.DataFolder += QLatin1Char('/');
    }
    return true;
}

// The program lies where the build puts it, relative to this tool.
QString DefaultProgramFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" OSTRAKON_PROGRAM_FROM_TOOL));
}

// Makes the folder when it is missing, readable by its owner only. A folder that exists keeps
// the rights it has.
bool EnsureFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A line on the terminal, rewritten in place, for work that runs longer than half a second:
// the stage's text and how far it got. Nothing when the error stream is not a terminal (a
// program that runs the tool reads its messages from there).
class TTerminalProgress final : public TProgress {
public:
    void Start(const QString& text, qint64 total, bool) override
    {
        FText = text;
        FTotal = total;
        FPace.Restart();
    }
    bool Advance(qint64 done) override
    {
        if (FTerminal && FPace.Due()) {
            const QString state =
                FTotal > 0 ? QStringLiteral("%1%").arg(qBound(qint64(0), done * 100 / FTotal, qint64(100)))
                           : QStringLiteral("...");
            Err() << "\r" << FText << ": " << state << Qt::flush;
        }
        return true;
    }
    void Finish() override
    {
        if (FTerminal && FPace.Shown())
            Err() << "\r" << FText << ": done\n" << Qt::flush;
    }

private:
    const bool FTerminal = isatty(STDERR_FILENO) != 0;
    TProgressPace FPace;
    QString FText;
    qint64 FTotal = 0;
};

// Fills the new database through the program's own data manager, so the demo rows follow the
// program's rules.
void AddDemoHotel(TDataSession& session)
{
    session.StartFrameManager();
    TTerminalProgress progress;
    CreateDemoHotel(QDate::currentDate(), progress);
}

int SetUpServerDatabase(TDataSession& session, const TConnectionSettings& settings, const TOptions& options)
{
    const QString name =
        settings.Name.isEmpty() ? QStringLiteral("(the server's default database)") : settings.Name;
    try {
        CreateServerDatabase(settings);
    } catch (const EDatabaseError& e) {
        return Fail(e.Message());
    } catch (const EAppError& e) {
        // The program's tables are there already.
        return options.IfMissing ? 0 : Fail(e.Message());
    }
    if (options.Demo) {
        try {
            AddDemoHotel(session);
        } catch (const EAppError& e) {
            // A half-filled demo database is of no use: start again from nothing next time.
            try {
                DropServerTables(settings);
            } catch (const EAppError&) {
            }
            return Fail(e.Message());
        }
    }
    QTextStream(stdout) << "Created the tables in the PostgreSQL database " << name
                        << (options.Demo ? " with a demonstration hotel" : "") << "\n";
    return 0;
}

int SetUpDatabaseFile(TDataSession& session, const TOptions& options)
{
    // The program's own connection says where its database is.
    const QString databasePath = MainDataModule->DatabasePath();
    if (QFileInfo::exists(databasePath))
        return options.IfMissing
                   ? 0
                   : Fail(databasePath + QStringLiteral(" exists already; it was left as it is"));
    const QString databaseFolder = QFileInfo(databasePath).absolutePath();
    if (!EnsureFolder(databaseFolder))
        return Fail(QStringLiteral("cannot create the folder ") + databaseFolder);
    try {
        CreateDatabaseFile(databasePath);
        if (options.Demo)
            AddDemoHotel(session);
    } catch (const EAppError& e) {
        // A half-filled demo database is of no use: start again from nothing next time.
        if (options.Demo)
            QFile::remove(databasePath);
        return Fail(e.Message());
    }
    QTextStream(stdout) << "Created " << databasePath << (options.Demo ? " with a demonstration hotel" : "")
                        << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TOptions options;
    if (!ParseOptions(app.arguments().mid(1), options))
        return Usage();
    const QString folder =
        options.DataFolder.isEmpty()
            ? GetDataFolder(options.ProgramFolder.isEmpty() ? DefaultProgramFolder() : options.ProgramFolder)
            : options.DataFolder;

    try {
        TDataSession session(folder, TDataSession::WithoutFrameManager);
        const TConnectionSettings settings = TMainDataModule::ReadConnectionSettings(*ConfigManager);
        if (TSqlDialect::EngineOfDriver(settings.Driver) == TSqlEngine::PostgreSQL)
            return SetUpServerDatabase(session, settings, options);
        return SetUpDatabaseFile(session, options);
    } catch (const EAppError& e) {
        return Fail(e.Message());
    }
}
