// ostrakon-initdb [--demo] DATA_FOLDER
//
// Creates the data folder (owner only) and in it a new database, named by the "DBName" setting
// of the folder's Config.ini (default ZDB.db), from the schema and seed scripts: the built-in
// administrator "Admin" with an empty password and the pay methods. --demo adds a small hotel
// around today. An existing database is never touched.
//
// When the folder's Config.ini says Driver=QPSQL in section Database, the tables are made in
// the PostgreSQL database its Host, Port, Name and User settings name instead; that database
// must exist and hold none of the program's tables.

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"
#include "store/DataSession.h"
#include "store/DatabaseSetup.h"
#include "store/DemoHotel.h"
#include "store/FrameManagerClasses.h"
#include "store/SqlDialect.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

QTextStream& Err()
{
    static QTextStream stream(stderr);
    return stream;
}

int Usage()
{
    Err() << "usage: ostrakon-initdb [--demo] DATA_FOLDER\n";
    return 2;
}

// Makes the folder when it is missing, readable by its owner only. A folder that exists keeps
// the rights it has.
bool EnsureDataFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Fills the new database through the program's own data manager, so the demo rows follow the
// program's rules.
void AddDemoHotel(const QString& folder)
{
    TDataSession globals(folder);
    CreateDemoHotel(QDate::currentDate());
}

int Fail(const QString& message)
{
    Err() << "ostrakon-initdb: " << message << "\n";
    return 1;
}

int SetUpServerDatabase(const QString& folder, const TConnectionSettings& settings, bool demo)
{
    const QString name =
        settings.Name.isEmpty() ? QStringLiteral("(the server's default database)") : settings.Name;
    try {
        CreateServerDatabase(settings);
    } catch (const EAppError& e) {
        return Fail(e.Message());
    }
    if (demo) {
        try {
            AddDemoHotel(folder);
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
                        << (demo ? " with a demonstration hotel" : "") << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-')))
        return Usage();

    QString folder = QDir::cleanPath(QDir(args[0]).absolutePath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!EnsureDataFolder(folder)) {
        Err() << "ostrakon-initdb: cannot create the folder " << folder << "\n";
        return 1;
    }

    QString databasePath;
    TConnectionSettings settings;
    {
        TConfigManager config(folder);
        databasePath = folder + config.ReadString(QStringLiteral("Config"), QStringLiteral("DBName"),
                                                  QStringLiteral("ZDB.db"));
        settings = TMainDataModule::ReadConnectionSettings(config);
    }
    try {
        if (TSqlDialect::EngineOfDriver(settings.Driver) == TSqlEngine::PostgreSQL)
            return SetUpServerDatabase(folder, settings, demo);
    } catch (const EAppError& e) {
        return Fail(e.Message());
    }
    if (QFileInfo::exists(databasePath)) {
        Err() << "ostrakon-initdb: " << databasePath << " exists already; it was left as it is\n";
        return 1;
    }

    try {
        CreateDatabaseFile(databasePath);
        if (demo)
            AddDemoHotel(folder);
    } catch (const EAppError& e) {
        Err() << "ostrakon-initdb: " << e.Message() << "\n";
        // A half-filled demo database is of no use: start again from nothing next time.
        if (demo)
            QFile::remove(databasePath);
        return 1;
    }
    QTextStream(stdout) << "Created " << databasePath << (demo ? " with a demonstration hotel" : "") << "\n";
    return 0;
}
