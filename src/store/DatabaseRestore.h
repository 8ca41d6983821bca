#pragma once

#include "store/DatabaseFileCheck.h"
#include "store/Progress.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QMap>
#include <QString>

// A restore of a backup of the SQLite database, done so that nothing of the file but its data
// reaches the program: the backup is copied into a private file and examined, then a new
// database is made from the program's own schema and the rows of the program's tables are
// copied into it as values, column by column, only the columns the program knows. No trigger,
// view, index or other object of the file survives, and a program table that the file holds
// as a view is read as having no rows. The copy is counted against the file and checked, and
// every step stops at the time limit. Whatever fails, no file of the restore is left behind.
//
//     TDatabaseRestore restore(backupFile, dataFolder);
//     if (restore.Prepare() == TDatabaseFileState::Usable) ... restore.Install(...)
class TDatabaseRestore {
public:
    TDatabaseRestore(const QString& backupFile, const QString& dataFolder,
                     int timeLimitMs = DefaultFileReadLimitMs);
    // Removes the files of the restore that were not put in place.
    ~TDatabaseRestore();
    TDatabaseRestore(const TDatabaseRestore&) = delete;
    TDatabaseRestore& operator=(const TDatabaseRestore&) = delete;

    // Examines the backup and builds the restored database in a private file of the data
    // folder. Usable when it is ready to be put in place; CannotRead also when the data folder
    // cannot be written; Stopped when the user stopped it, which leaves nothing behind.
    TDatabaseFileState Prepare(TProgress& progress = NoProgress());
    // Whether the restored database was built: a usable backup may still fail to be written.
    bool Ready() const { return !FRestoredCopy.isEmpty(); }

    // When the backup was made: the file's last change.
    QDateTime BackupTime() const;
    // The rows of a program table the restored database holds (after Prepare).
    int RowCount(const QString& table) const { return FRowCounts.value(table); }

    // Puts the restored database in place under restoredPath and keeps the database it replaces
    // (currentPath, which no connection may have open) as replacedPath. Neither name may exist.
    // False when either step failed; then every file is where it was.
    bool Install(const QString& currentPath, const QString& restoredPath, const QString& replacedPath);
    // Puts the files of a done Install back where they were.
    void UndoInstall();

private:
    bool CopyBackupBytes(TProgress& progress);
    TDatabaseFileState BuildRestoredDatabase(TProgress& progress);

    QString FBackupFile;
    QString FDataFolder;
    QDeadlineTimer FDeadline;
    QString FExaminedCopy; // the backup's bytes, private to the restore
    QString FRestoredCopy; // the new database, until it is put in place
    QMap<QString, int> FRowCounts;
    bool FStopped = false;
    QString FInstalledCurrent, FInstalledRestored, FInstalledReplaced;
};
