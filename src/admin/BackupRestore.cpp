#include "admin/BackupRestore.h"

#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"
#include "store/DatabaseBackup.h"
#include "store/DatabaseFileCheck.h"
#include "ui/UiUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString CaptionSection = QStringLiteral("MainForm");

} // namespace

TBackupRestore::TBackupRestore(QWidget* owner)
    : Now([] { return QDateTime::currentDateTime(); }), FOwner(owner)
{
}

QString TBackupRestore::TimeStamp(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString TBackupRestore::SuggestedBackupName(const QDateTime& moment)
{
    return QStringLiteral("Quellmoor") + TimeStamp(moment);
}

QString TBackupRestore::RestoredDatabaseName(const QDateTime& moment)
{
    return QStringLiteral("ZDB") + TimeStamp(moment) + QStringLiteral(".db");
}

QString TBackupRestore::FileFilter()
{
    return QStringLiteral("Varnholt Database Backup Files(*.bak)");
}

QString TBackupRestore::DefaultSuffix()
{
    return QStringLiteral("bak");
}

void TBackupRestore::Tell(const QString& captionName, const QString& defaultText)
{
    ShowInfo(FOwner, GetCaptionText(CaptionSection, captionName, defaultText));
}

void TBackupRestore::BackupDatabase()
{
    TFileRequest request;
    request.Owner = FOwner;
    request.FileName = SuggestedBackupName(Now());
    request.Filter = FileFilter();
    request.DefaultSuffix = DefaultSuffix();
    const QString target = AskSaveFileName(request).FileName;
    if (target.isEmpty())
        return;
    switch (TDatabaseBackup::BackupTo(target)) {
    case TBackupOutcome::Done:
        Tell(QStringLiteral("BackupDBSuccess"),
             QStringLiteral("The backup operation has been completed successfully."));
        break;
    case TBackupOutcome::TargetExists:
        Tell(QStringLiteral("BackupDBExists"),
             QStringLiteral(
                 "Failed to backup: a file of that name exists already. Please choose another name."));
        break;
    case TBackupOutcome::CopyDamaged:
        Tell(QStringLiteral("BackupDBDamaged"),
             QStringLiteral("Failed to backup: the copy did not pass the database check and was removed. "
                            "Please try again."));
        break;
    case TBackupOutcome::CannotWrite:
        Tell(QStringLiteral("BackupDBFail"), QStringLiteral("Failed to backup, Please try again."));
        break;
    }
}

void TBackupRestore::RestoreDatabase()
{
    // A database on a server is shared by every desk: overwriting it under them is not a
    // front-desk action.
    if (MainDataModule->IsServerDatabase()) {
        const QString name = MainDataModule->Settings().Name.isEmpty() ? QStringLiteral("DATABASE")
                                                                       : MainDataModule->Settings().Name;
        ShowInfo(FOwner,
                 GetCaptionText(CaptionSection, QStringLiteral("RestoreDBServer"),
                                QStringLiteral("The database is on a PostgreSQL server and is shared by "
                                               "every desk, so it is not restored from here. To "
                                               "restore a backup, close the program on every desk and "
                                               "run:\n\npg_restore --clean --if-exists --dbname=%1 "
                                               "BACKUP_FILE"))
                     .arg(name));
        return;
    }
    TFileRequest request;
    request.Owner = FOwner;
    request.Filter = FileFilter();
    request.DefaultSuffix = DefaultSuffix();
    const QString backupFile = AskOpenFileName(request).FileName;
    if (backupFile.isEmpty())
        return;
    const TRestoredCopy restored = CopyBackupIntoDataFolder(backupFile);
    switch (restored.State) {
    case TDatabaseFileState::Usable:
        break;
    case TDatabaseFileState::CannotRead:
    case TDatabaseFileState::Locked: // the examined copy is the program's own; no one else holds it
        Tell(QStringLiteral("RestoreDBUnreadable"),
             QStringLiteral("Failed to restore: the file cannot be read."));
        return;
    case TDatabaseFileState::NotADatabase:
        Tell(QStringLiteral("RestoreDBNotDatabase"),
             QStringLiteral("Failed to restore: the file is not a database."));
        return;
    case TDatabaseFileState::OtherProgram:
        Tell(QStringLiteral("RestoreDBOtherProgram"),
             QStringLiteral("Failed to restore: the file is a database of another program."));
        return;
    case TDatabaseFileState::NoLiveUser:
        Tell(QStringLiteral("RestoreDBNoUser"),
             QStringLiteral("Failed to restore: the database has no user who could log in."));
        return;
    case TDatabaseFileState::Damaged:
        Tell(QStringLiteral("RestoreDBDamaged"),
             QStringLiteral("Failed to restore: the file is damaged; it does not pass the database check."));
        return;
    }
    if (!restored.Name.isEmpty() &&
        ConfigManager->WriteString(QStringLiteral("Config"), QStringLiteral("DBName"), restored.Name))
        Tell(QStringLiteral("RestoreDBSuccess"),
             QStringLiteral(
                 "The restore operation has been completed successfully, please restart the application."));
    else
        Tell(QStringLiteral("RestoreDBFail"), QStringLiteral("Failed to restore, Please try again."));
}

// The backup is copied first, to a new file in the data folder readable by its owner only, and
// the copy is what gets examined: the file the next start opens is the one that passed. A copy
// that does not pass is removed. The copy is renamed to the time-stamped name, never replacing a
// file. A usable file that could not be put in place (the data folder cannot be written, the
// name is taken) comes back without a name.
TBackupRestore::TRestoredCopy TBackupRestore::CopyBackupIntoDataFolder(const QString& backupFile)
{
    QFile source(backupFile);
    if (!QFileInfo(backupFile).isFile() || !source.open(QIODevice::ReadOnly))
        return {TDatabaseFileState::CannotRead, QString()};
    QTemporaryFile copy(ConfigManager->DataFolder() + QStringLiteral(".restore-XXXXXX.part"));
    if (!copy.open())
        return {TDatabaseFileState::Usable, QString()};
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            return {TDatabaseFileState::CannotRead, QString()};
        if (copy.write(chunk) != chunk.size())
            return {TDatabaseFileState::Usable, QString()};
    }
    if (!copy.flush())
        return {TDatabaseFileState::Usable, QString()};
    copy.close();
    const TDatabaseFileState state = CheckDatabaseFile(copy.fileName());
    if (state != TDatabaseFileState::Usable)
        return {state, QString()};
    const QString name = RestoredDatabaseName(Now());
    if (!QFile::rename(copy.fileName(), ConfigManager->DataFolder() + name))
        return {state, QString()};
    return {state, name};
}
