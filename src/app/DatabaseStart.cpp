/*
 * Handles a missing local database at start-up. DatabaseMissing decides whether the file is
 * absent, and FindInitDbProgram locates the set-up tool. OfferNewDatabase asks the user, runs the
 * tool through RunInitDb behind a progress dialog, and reports any failure through
 * ReportStartError as a database error. StartDataManager then creates the global data manager and
 * reports an exception instead of letting it escape. Every caption comes from the start form's
 * caption section, with the English texts as defaults.
 */
#include "app/DatabaseStart.h"

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"
#include "store/DatabaseFileCheck.h"
#include "store/FrameManagerClasses.h"
#include "ui/ErrorReport.h"
#include "ui/ProgressDialog.h"
#include "ui/UiUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cstdio>

namespace {

const QString CaptionSection = QStringLiteral("StartForm");
const QString InitDbName = QStringLiteral("ostrakon-initdb");
// Making the demonstration hotel takes a second or two; a tool that hangs must not hold the start
// forever.
const int InitDbTimeoutMs = 5 * 60 * 1000;

QString Caption(const QString& name, const QString& defaultText)
{
    return GetCaptionText(CaptionSection, name, defaultText);
}

bool IsExecutable(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString ShellQuoted(const QString& text)
{
    QString quoted = text;
    // Example: it's becomes 'it'\''s'. Each quote closes the quoted text, adds an escaped quote
    // and reopens it, so any folder name stays one shell word.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The values match the order of the buttons in OfferNewDatabase: 0, 1, 2.
enum TChoice { EmptyHotel, DemoHotel, Quit };

} // namespace

QString TDatabaseStart::FindInitDbProgram(const QString& programFolder)
{
    // Beside the program first, then in its tools subfolder, then on the PATH; the first
    // executable file found wins.
    for (const QString& candidate : {QDir(programFolder).filePath(InitDbName),
                                     QDir(programFolder).filePath(QStringLiteral("tools/") + InitDbName)}) {
        if (IsExecutable(candidate))
            return candidate;
    }
    return QStandardPaths::findExecutable(InitDbName);
}

bool TDatabaseStart::DatabaseMissing()
{
    if (MainDataModule->IsServerDatabase())
        return false;
    const QFileInfo database(MainDataModule->DatabasePath());
    // A dangling symbolic link does not exist as far as exists() goes, but it counts as present
    // here, so the tool is not run over it.
    return !database.exists() && !database.isSymLink();
}

QString TDatabaseStart::InitDbCommand()
{
    return InitDbName + QStringLiteral(" [--demo] ") + ShellQuoted(ConfigManager->DataFolder());
}

bool TDatabaseStart::OfferNewDatabase(const QString& initDbProgram, QWidget* owner)
{
    const QString path = MainDataModule->DatabasePath();
    const QStringList buttons{Caption(QStringLiteral("btnEmptyHotel"), QStringLiteral("&Empty hotel")),
                              Caption(QStringLiteral("btnDemoHotel"), QStringLiteral("&Demo hotel")),
                              Caption(QStringLiteral("btnQuit"), QStringLiteral("&Quit"))};
    const QString offer =
        Caption(QStringLiteral("NoDatabaseOffer"),
                QStringLiteral("There is no hotel database yet: %1 does not exist.\n\n"
                               "Make one now? An empty hotel starts with only the administrator Admin "
                               "(empty password) and the pay methods; the demo hotel adds rooms, staff and "
                               "reservations to try the program with."))
            .arg(QDir::toNativeSeparators(path));
    // Also for whoever started the program from a terminal.
    std::fprintf(stderr, "%s\n", qPrintable(offer));
    std::fflush(stderr);
    const int choice = AskChoice(owner, offer, buttons);
    const QString missing = DatabaseFileStateText(TDatabaseFileState::CannotRead, path);
    const QString howTo = Caption(QStringLiteral("NoDatabaseCommand"), QStringLiteral("To make it, run:\n%1"))
                              .arg(InitDbCommand());
    // Quit, or any answer other than the first two buttons, ends the start with the command to run
    // by hand.
    if (choice != EmptyHotel && choice != DemoHotel) {
        ReportStartError(missing + QStringLiteral("\n\n") + howTo);
        return false;
    }
    if (initDbProgram.isEmpty()) {
        ReportStartError(missing + QLatin1Char('\n') +
                         Caption(QStringLiteral("NoInitDbProgram"),
                                 QStringLiteral("The set-up tool %1 was found neither beside the program "
                                                "nor on the PATH."))
                             .arg(InitDbName) +
                         QStringLiteral("\n\n") + howTo);
        return false;
    }
    QString error;
    if (!RunInitDb(initDbProgram, choice == DemoHotel, owner, error)) {
        ReportStartError(
            missing + QLatin1Char('\n') +
            Caption(QStringLiteral("InitDbFailed"), QStringLiteral("The set-up tool could not make it: %1"))
                .arg(error) +
            QStringLiteral("\n\n") + howTo);
        return false;
    }
    return true;
}

bool TDatabaseStart::RunInitDb(const QString& initDbProgram, bool demo, QWidget* owner, QString& error)
{
    QStringList args;
    if (demo)
        args << QStringLiteral("--demo");
    // The folder the program uses, named: the tool then reads the same Config.ini.
    args << ConfigManager->DataFolder();
    QProcess process;
    // Standard output and error are merged, so a single readAll collects the tool's whole message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(initDbProgram, args);
    if (!process.waitForStarted()) {
        error = process.errorString();
        return false;
    }
    // Stopping the tool half-way would leave half a database: the dialog offers no Cancel.
    TProgressDialog progress(owner);
    TProgressStage stage(
        progress,
        demo ? Caption(QStringLiteral("MakingDemoHotel"), QStringLiteral("Making the demonstration hotel..."))
             : Caption(QStringLiteral("MakingEmptyHotel"), QStringLiteral("Making the hotel database...")),
        0, false);
    QElapsedTimer clock;
    clock.start();
    // Polls every 50 ms so the progress dialog keeps updating; the state check also ends the loop
    // when the tool is no longer running, for instance after a crash.
    while (!process.waitForFinished(50) && process.state() != QProcess::NotRunning) {
        progress.Advance(0);
        // After 300000 ms the tool is killed; the exit then is not a normal one, so the result is
        // a failure.
        if (clock.elapsed() > InitDbTimeoutMs) {
            process.kill();
            process.waitForFinished();
            break;
        }
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // Success needs a normal exit, exit code 0 and the database file now present; a tool that
    // exits with 0 but makes no file still fails.
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && !DatabaseMissing())
        return true;
    // Without any output, the message is the program path followed by " failed".
    error = output.isEmpty() ? initDbProgram + QStringLiteral(" failed") : output;
    return false;
}

void TDatabaseStart::ReportStartError(const QString& reason)
{
    ReportError(std::make_exception_ptr(EDatabaseError(QStringLiteral("database error\n") + reason)));
}

bool TDatabaseStart::StartDataManager()
{
    try {
        // If the constructor throws, the assignment never happens and FrameManager keeps its
        // former value.
        FrameManager = new TFrameManager();
        return true;
    } catch (...) {
        ReportError(std::current_exception());
        return false;
    }
}
