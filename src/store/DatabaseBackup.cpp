#include "store/DatabaseBackup.h"

#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/DatabaseFileCheck.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace {

// A dump of a hotel's database takes seconds; a client that hangs must not hold the desk forever.
const int ServerToolTimeoutMs = 10 * 60 * 1000;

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

bool RunClientTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForStarted() || !process.waitForFinished(ServerToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

TBackupOutcome TDatabaseBackup::BackupTo(const QString& target)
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
    const bool onServer = MainDataModule->IsServerDatabase();
    if (!(onServer ? WriteServerDump(copy.fileName()) : WriteSqliteCopy(copy.fileName())))
        return TBackupOutcome::CannotWrite;
    if (!(onServer ? IsReadableServerDump(copy.fileName()) : IsIntactDatabaseFile(copy.fileName())))
        return TBackupOutcome::CopyDamaged;
    // Renaming refuses an existing target, also one that appeared meanwhile.
    if (!QFile::rename(copy.fileName(), target))
        return QFileInfo::exists(target) ? TBackupOutcome::TargetExists : TBackupOutcome::CannotWrite;
    return TBackupOutcome::Done;
}

bool TDatabaseBackup::WriteSqliteCopy(const QString& path)
{
    try {
        // On the connection itself: the schema upgrade backs up while the data manager is
        // still being made.
        MainDataModule->ExecSQL(MainDataModule->MainQuery(), TSqlDialect::CopyDatabaseInto(), {path});
        return true;
    } catch (...) {
        // The engine's reason (disk full, locked for too long) is not the user's to act on.
        return false;
    }
}

bool TDatabaseBackup::WriteServerDump(const QString& path)
{
    return RunClientTool(QStringLiteral("pg_dump"), ServerArguments() << QStringLiteral("--format=custom")
                                                                      << QStringLiteral("--file=") + path);
}

bool TDatabaseBackup::IsReadableServerDump(const QString& path)
{
    return RunClientTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), path});
}
