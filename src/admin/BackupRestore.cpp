#include "admin/BackupRestore.h"

#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"
#include "store/DatabaseFileCheck.h"
#include "ui/UiUtils.h"

#include <QFile>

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
    // SQLite keeps the file complete between statements, so the copy is made while connected.
    // QFile::copy refuses an existing target. After a restore in this run DBName already names
    // the restored file; the one to save is still the database in use.
    if (QFile::copy(MainDataModule->ConnectedDatabasePath(), target))
        Tell(QStringLiteral("BackupDBSuccess"),
             QStringLiteral("The backup operation has been completed successfully."));
    else
        Tell(QStringLiteral("BackupDBFail"), QStringLiteral("Failed to backup, Please try again."));
}

void TBackupRestore::RestoreDatabase()
{
    TFileRequest request;
    request.Owner = FOwner;
    request.Filter = FileFilter();
    request.DefaultSuffix = DefaultSuffix();
    const QString backupFile = AskOpenFileName(request).FileName;
    if (backupFile.isEmpty())
        return;
    if (CopyBackupIntoDataFolder(backupFile))
        Tell(QStringLiteral("RestoreDBSuccess"),
             QStringLiteral(
                 "The restore operation has been completed successfully, please restart the application."));
    else
        Tell(QStringLiteral("RestoreDBFail"), QStringLiteral("Failed to restore, Please try again."));
}

// A file the program could not start on is refused before anything is copied or changed, since
// the next start would otherwise end with a database error. A copied file whose name cannot be
// stored stays in the data folder; "DBName" then keeps the old name.
bool TBackupRestore::CopyBackupIntoDataFolder(const QString& backupFile)
{
    if (!IsProgramDatabaseFile(backupFile))
        return false;
    const QString name = RestoredDatabaseName(Now());
    if (!QFile::copy(backupFile, ConfigManager->DataFolder() + name))
        return false;
    return ConfigManager->WriteString(QStringLiteral("Config"), QStringLiteral("DBName"), name);
}
