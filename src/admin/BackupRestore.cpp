/*
 * Runs the main window's backup and restore commands and turns each outcome into a message under
 * one caption section. A backup suggests a time-stamped name, copies through TDatabaseBackup with
 * a progress dialog, and records an audit entry only when it succeeds. A restore refuses a server
 * database before any file dialog opens. Otherwise it prepares the chosen backup in the data
 * folder and screens its state through AcceptBackup. It then stamps both file names from one
 * moment, asks through ConfirmRestore, audits, closes the connection, installs the files and
 * rewrites "DBName". If installing or rewriting fails, it undoes what was installed and reconnects
 * to the old database.
 */
#include "admin/BackupRestore.h"

#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"
#include "store/AuditDSClasses.h"
#include "store/DatabaseBackup.h"
#include "store/DatabaseFileCheck.h"
#include "store/DatabaseRestore.h"
#include "store/FrameManagerClasses.h"
#include "ui/ProgressDialog.h"
#include "ui/UiUtils.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Every message is looked up here by its own caption name, with the English text passed alongside
// it.
const QString CaptionSection = QStringLiteral("MainForm");

} // namespace

// Each command reads Now once per run, so the names stamped within one restore always agree.
TBackupRestore::TBackupRestore(QWidget* owner)
    : Now([] { return QDateTime::currentDateTime(); }), FOwner(owner)
{
}

QString TBackupRestore::TimeStamp(const QDateTime& moment)
{
    // Four-digit year, then two digits each for month, day, 24-hour hour, minute and second:
    // fourteen digits that sort in the same order as the moments.
    return moment.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString TBackupRestore::SuggestedBackupName(const QDateTime& moment)
{
    // No suffix is added here; the file request carries DefaultSuffix for that.
    return QStringLiteral("Quellmoor") + TimeStamp(moment);
}

QString TBackupRestore::RestoredDatabaseName(const QDateTime& moment)
{
    // Stamped only to the second, so two restores within one second would ask for the same name;
    // RestoreDatabase refuses when that name is already taken.
    return QStringLiteral("ZDB") + TimeStamp(moment) + QStringLiteral(".db");
}

QString TBackupRestore::ReplacedDatabaseName(const QString& currentName, const QDateTime& moment)
{
    const QFileInfo current(currentName);
    const QString suffix = current.suffix().isEmpty() ? QString() : QLatin1Char('.') + current.suffix();
    // The base name runs to the last dot, so "a.b.db" becomes "a.b-replaced-<stamp>.db". A name
    // without a suffix gets no dot, so "ZDB" becomes "ZDB-replaced-<stamp>".
    return current.completeBaseName() + QStringLiteral("-replaced-") + TimeStamp(moment) + suffix;
}

QString TBackupRestore::FileFilter()
{
    // Both file dialogs use this filter, so they list only ".bak" files.
    return QStringLiteral("Varnholt Database Backup Files(*.bak)");
}

QString TBackupRestore::DefaultSuffix()
{
    return QStringLiteral("bak");
}

void TBackupRestore::Tell(const QString& captionName, const QString& defaultText)
{
    // The message box is owned by the window this object was created for.
    ShowInfo(FOwner, GetCaptionText(CaptionSection, captionName, defaultText));
}

void TBackupRestore::BackupDatabase()
{
    TFileRequest request;
    request.Owner = FOwner;
    // The dialog starts with the stamped suggestion, and the user may change it.
    request.FileName = SuggestedBackupName(Now());
    request.Filter = FileFilter();
    request.DefaultSuffix = DefaultSuffix();
    const QString target = AskSaveFileName(request).FileName;
    // An empty name ends the command with no message and no audit entry.
    if (target.isEmpty())
        return;
    TProgressDialog progress(FOwner);
    const TBackupOutcome outcome = TDatabaseBackup::BackupTo(target, progress);
    // The progress dialog is finished before any message box appears.
    progress.Finish();
    switch (outcome) {
    case TBackupOutcome::Done:
        // Only a completed backup is audited, with the chosen path as its value.
        FrameManager->Audit(QLatin1String(AuditAction::Backup), QStringLiteral("Database"), QString(),
                            target);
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
    case TBackupOutcome::Cancelled:
        // The user stopped it and no file was left: nothing to tell.
        break;
    }
}

void TBackupRestore::RefuseOnServer()
{
    // A database on a server is shared by every desk: overwriting it under them is not a
    // front-desk action.
    const QString name = MainDataModule->Settings().Name.isEmpty() ? QStringLiteral("DATABASE")
                                                                   : MainDataModule->Settings().Name;
    // The command the message shows names the configured database, or the placeholder "DATABASE"
    // when no name is set.
    ShowInfo(FOwner, GetCaptionText(CaptionSection, QStringLiteral("RestoreDBServer"),
                                    QStringLiteral("The database is on a PostgreSQL server and is shared by "
                                                   "every desk, so it is not restored from here. To "
                                                   "restore a backup, close the program on every desk and "
                                                   "run:\n\npg_restore --clean --if-exists --dbname=%1 "
                                                   "BACKUP_FILE"))
                         .arg(name));
}

bool TBackupRestore::RestoreDatabase()
{
    // Checked first, so no file dialog opens for a server database.
    if (MainDataModule->IsServerDatabase()) {
        RefuseOnServer();
        return false;
    }
    TFileRequest request;
    request.Owner = FOwner;
    request.Filter = FileFilter();
    request.DefaultSuffix = DefaultSuffix();
    const QString backupFile = AskOpenFileName(request).FileName;
    // An empty name ends the command with no message.
    if (backupFile.isEmpty())
        return false;
    const QString folder = ConfigManager->DataFolder();
    TDatabaseRestore restore(backupFile, folder);
    TProgressDialog progress(FOwner);
    // The backup is examined and rebuilt before any name is chosen, so a refused file leaves
    // nothing else to clean up.
    const TDatabaseFileState state = restore.Prepare(progress);
    progress.Finish();
    if (!AcceptBackup(state))
        return false;
    // One moment stamps both names, so the restored file and the kept file carry the same stamp.
    const QDateTime moment = Now();
    const QString current = MainDataModule->ConnectedDatabasePath();
    const QString restoredName = RestoredDatabaseName(moment);
    // Only the current file's name is used; the kept copy goes into the data folder, not beside
    // the current path.
    const QString replacedName = ReplacedDatabaseName(QFileInfo(current).fileName(), moment);
    // The restore stops here when the prepared copy is not ready or the restored name already
    // exists, because no file is ever overwritten.
    if (!restore.Ready() || QFileInfo::exists(folder + restoredName)) {
        Tell(QStringLiteral("RestoreDBFail"), QStringLiteral("Failed to restore, Please try again."));
        return false;
    }
    // The question comes after every check, so a Yes can only lead to an install.
    if (!ConfirmRestore(restore, replacedName))
        return false;
    // Recorded in the database being replaced, which is kept as replacedName: the restored one
    // holds the backup's own trail.
    FrameManager->Audit(QLatin1String(AuditAction::Restore), QStringLiteral("Database"), QString(),
                        backupFile, QStringLiteral("DBName"), QFileInfo(current).fileName(), restoredName);
    // From here on no statement reaches the database being replaced, whatever happens.
    MainDataModule->CloseForReplacement(GetCaptionText(
        CaptionSection, QStringLiteral("RestoreDBReplaced"),
        QStringLiteral("The database was replaced by a restore. Please start the program again.")));
    // Install gets the current database's path, then the data-folder paths for the restored file
    // and for the kept copy of the replaced one.
    const bool installed = restore.Install(current, folder + restoredName, folder + replacedName);
    if (!installed ||
        !ConfigManager->WriteString(QStringLiteral("Config"), QStringLiteral("DBName"), restoredName)) {
        // UndoInstall runs only when the files were actually moved; a failed install leaves
        // nothing to undo.
        if (installed)
            restore.UndoInstall();
        // Statements are allowed again before reconnecting, so the old database is back in use and
        // the program can go on.
        MainDataModule->AllowStatementsAgain();
        MainDataModule->Connect();
        Tell(QStringLiteral("RestoreDBFail"), QStringLiteral("Failed to restore, Please try again."));
        return false;
    }
    // Two captions are joined with a blank line; only the second fills %1 with the kept name.
    ShowInfo(FOwner,
             GetCaptionText(CaptionSection, QStringLiteral("RestoreDBSuccess"),
                            QStringLiteral("The restore operation has been completed successfully, please "
                                           "restart the application.")) +
                 QStringLiteral("\n\n") +
                 GetCaptionText(CaptionSection, QStringLiteral("RestoreDBClosing"),
                                QStringLiteral("The program closes now. The data the backup replaced is "
                                               "kept in the data folder as %1."))
                     .arg(replacedName));
    // True tells the caller to end the program without touching the database again.
    return true;
}

bool TBackupRestore::AcceptBackup(TDatabaseFileState state)
{
    // Only Usable is accepted. Every other state shows its message, or none for Stopped, and falls
    // through to false.
    switch (state) {
    case TDatabaseFileState::Usable:
        return true;
    case TDatabaseFileState::CannotRead:
    case TDatabaseFileState::Locked: // the examined copy is the program's own; no one else holds it
        Tell(QStringLiteral("RestoreDBUnreadable"),
             QStringLiteral("Failed to restore: the file cannot be read."));
        break;
    case TDatabaseFileState::NotADatabase:
        Tell(QStringLiteral("RestoreDBNotDatabase"),
             QStringLiteral("Failed to restore: the file is not a database."));
        break;
    case TDatabaseFileState::OtherProgram:
        Tell(QStringLiteral("RestoreDBOtherProgram"),
             QStringLiteral("Failed to restore: the file is a database of another program."));
        break;
    case TDatabaseFileState::NoLiveUser:
        Tell(QStringLiteral("RestoreDBNoUser"),
             QStringLiteral("Failed to restore: the database has no user who could log in."));
        break;
    case TDatabaseFileState::Damaged:
        Tell(QStringLiteral("RestoreDBDamaged"),
             QStringLiteral("Failed to restore: the file is damaged; it does not pass the database check."));
        break;
    case TDatabaseFileState::Newer:
        Tell(QStringLiteral("RestoreDBNewer"),
             QStringLiteral("Failed to restore: the backup was made by a newer version of the program."));
        break;
    case TDatabaseFileState::Stopped:
        // The user stopped it and nothing of the restore was left: nothing to tell.
        break;
    case TDatabaseFileState::TooSlow:
        // Reading the file took too long, so the message suggests making a local copy first.
        Tell(QStringLiteral("RestoreDBTooSlow"),
             QStringLiteral("Failed to restore: reading the file took too long. Copy it to this computer "
                            "and try again."));
        break;
    }
    // Every case that did not return true reaches this line, refused.
    return false;
}

// Nothing is replaced without a Yes: the question names the backup's date and what it holds, so a
// wrong file is recognised before the current data goes.
bool TBackupRestore::ConfirmRestore(const TDatabaseRestore& restore, const QString& replacedName)
{
    // The arguments fill %1 to %5 in order: the backup's time, the row counts of three tables and
    // the name the current data is kept under.
    const QString question =
        GetCaptionText(CaptionSection, QStringLiteral("RestoreDBAsk"),
                       QStringLiteral("Replace all current data with the backup made on %1?\n\nThe backup "
                                      "holds %2 reservation(s), %3 room(s) and %4 user(s). Everything "
                                      "entered since it was made is replaced. The current data is kept in "
                                      "the data folder as %5, and the program closes after the restore."))
            .arg(restore.BackupTime().toString(QStringLiteral("yyyy-MM-dd hh:mm")))
            .arg(restore.RowCount(QStringLiteral("Reservation")))
            .arg(restore.RowCount(QStringLiteral("Room")))
            .arg(restore.RowCount(QStringLiteral("SysUser")))
            .arg(replacedName);
    // Only a Yes returns true.
    return AskYesNo(FOwner, question);
}
