#include "store/DatabaseBackup.h"

#include "core/MainDM.h"
#include "core/SqliteCopy.h"
#include "store/DatabaseFileCheck.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace {

// A dump of a hotel's database takes seconds; a client that hangs must not hold the desk forever.
const int ServerToolTimeoutMs = 10 * 60 * 1000;
// The backup's progress runs in thousandths.
const qint64 PerMille = 1000;

// The connection of the desk, as the PostgreSQL client programs take it; empty settings are left
// to their own defaults and environment, as the desk's connection leaves them.
QStringList ServerArguments()
{
    const TConnectionSettings& settings = MainDataModule->Settings();
    QStringList args{QStringLiteral("--no-password")};
    if (!settings.Host.isEmpty())
        args << QStringLiteral("--host=") + settings.Host;
    if (settings.Port > 0)
        args << QStringLiteral("--port=") + QString::number(settings.Port);
    if (!settings.User.isEmpty())
        args << QStringLiteral("--username=") + settings.User;
    if (!settings.Name.isEmpty())
        args << QStringLiteral("--dbname=") + settings.Name;
    return args;
}

// Waits for the client program in short slices, so the progress can stop it.
TDatabaseBackup::TStep RunClientTool(const QString& program, const QStringList& args, TProgress& progress)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForStarted())
        return TDatabaseBackup::TStep::Failed;
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(50)) {
        if (process.state() == QProcess::NotRunning)
            break;
        const bool goOn = progress.Advance(0);
        if (!goOn || clock.elapsed() > ServerToolTimeoutMs) {
            process.kill();
            process.waitForFinished();
            return goOn ? TDatabaseBackup::TStep::Failed : TDatabaseBackup::TStep::Stopped;
        }
    }
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ok ? TDatabaseBackup::TStep::Done : TDatabaseBackup::TStep::Failed;
}

TBackupOutcome OutcomeOfStep(TDatabaseBackup::TStep step, TBackupOutcome failure)
{
    return step == TDatabaseBackup::TStep::Stopped ? TBackupOutcome::Cancelled : failure;
}

} // namespace

TBackupOutcome TDatabaseBackup::BackupTo(const QString& target, TProgress& progress)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() || targetInfo.isSymLink())
        return TBackupOutcome::TargetExists;
    // A temporary file is made with owner-only permissions; the engine writes into it while it is
    // still empty, and it is removed when this function leaves unless it was renamed.
    QTemporaryFile copy(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                        QStringLiteral(".XXXXXX.part"));
    if (!copy.open())
        return TBackupOutcome::CannotWrite;
    copy.close();
    TProgressStage stage(
        progress, ProgressText(QStringLiteral("BackupCopy"), QStringLiteral("Backing up the database...")),
        PerMille, true);
    const bool onServer = MainDataModule->IsServerDatabase();
    const TStep written =
        onServer ? WriteServerDump(copy.fileName(), progress) : WriteSqliteCopy(copy.fileName(), progress);
    if (written != TStep::Done)
        return OutcomeOfStep(written, TBackupOutcome::CannotWrite);
    const TStep checked =
        onServer ? IsReadableServerDump(copy.fileName(), progress) : IsIntactCopy(copy.fileName(), progress);
    if (checked != TStep::Done)
        return OutcomeOfStep(checked, TBackupOutcome::CopyDamaged);
    // The last moment to stop: after the rename the backup is there.
    if (!progress.Advance(PerMille))
        return TBackupOutcome::Cancelled;
    // Renaming refuses an existing target, also one that appeared meanwhile.
    if (!QFile::rename(copy.fileName(), target))
        return QFileInfo::exists(target) ? TBackupOutcome::TargetExists : TBackupOutcome::CannotWrite;
    return TBackupOutcome::Done;
}

TDatabaseBackup::TStep TDatabaseBackup::WriteSqliteCopy(const QString& path, TProgress& progress)
{
    // Inside a transaction the copy would hold changes that are not committed yet.
    if (MainDataModule->InTransaction())
        return TStep::Failed;
    // The check of the copy takes about as long again as the copy; the copy shows as the first
    // nine tenths.
    const auto pagesDone = [&progress](qint64 copied, qint64 total) {
        return progress.Advance(total > 0 ? copied * PerMille * 9 / 10 / total : 0);
    };
    switch (CopySqliteDatabase(MainDataModule->Database(), path, pagesDone)) {
    case TSqliteCopyResult::Done:
        return TStep::Done;
    case TSqliteCopyResult::Stopped:
        return TStep::Stopped;
    case TSqliteCopyResult::Failed:
        break;
    }
    // The engine's reason (disk full, locked for too long) is not the user's to act on.
    return TStep::Failed;
}

TDatabaseBackup::TStep TDatabaseBackup::IsIntactCopy(const QString& path, TProgress& progress)
{
    if (!progress.Advance(PerMille * 9 / 10))
        return TStep::Stopped;
    return IsIntactDatabaseFile(path) ? TStep::Done : TStep::Failed;
}

TDatabaseBackup::TStep TDatabaseBackup::WriteServerDump(const QString& path, TProgress& progress)
{
    return RunClientTool(
        QStringLiteral("pg_dump"),
        ServerArguments() << QStringLiteral("--format=custom") << QStringLiteral("--file=") + path, progress);
}

TDatabaseBackup::TStep TDatabaseBackup::IsReadableServerDump(const QString& path, TProgress& progress)
{
    return RunClientTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path}, progress);
}
