#include "store/DatabaseBackup.h"

#include "store/DatabaseFileCheck.h"
#include "store/FrameManagerClasses.h"
#include "store/SqlDialect.h"

#include <QFileInfo>
#include <QTemporaryFile>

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
    if (!WriteSqliteCopy(copy.fileName()))
        return TBackupOutcome::CannotWrite;
    if (!IsIntactDatabaseFile(copy.fileName()))
        return TBackupOutcome::CopyDamaged;
    // Renaming refuses an existing target, also one that appeared meanwhile.
    if (!QFile::rename(copy.fileName(), target))
        return QFileInfo::exists(target) ? TBackupOutcome::TargetExists : TBackupOutcome::CannotWrite;
    return TBackupOutcome::Done;
}

bool TDatabaseBackup::WriteSqliteCopy(const QString& path)
{
    try {
        FrameManager->Execute(TSqlDialect::CopyDatabaseInto(), {path});
        return true;
    } catch (...) {
        // The engine's reason (disk full, locked for too long) is not the user's to act on.
        return false;
    }
}
