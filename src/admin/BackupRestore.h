#pragma once

#include "store/DatabaseFileCheck.h"

#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

// The two maintenance commands of the main window. A backup is a checked, consistent copy of the
// database in use at a place the user chooses (TDatabaseBackup); a restore copies a backup into
// the data folder under a new, time-stamped name, readable by its owner only, and points
// "DBName" at it, so the restored data is used from the next start; it takes only a file the
// program could start on and says why it refuses one. Neither ever overwrites a file, and
// neither touches the open connection. Messages are those of the main window's caption section
// and are shown owned by the given window.
class TBackupRestore {
public:
    explicit TBackupRestore(QWidget* owner);

    // The moment the commands stamp their file names with; the clock unless replaced.
    std::function<QDateTime()> Now;

    void BackupDatabase();
    void RestoreDatabase();

    // "yyyymmddhhnnss".
    static QString TimeStamp(const QDateTime& moment);
    // "Quellmoor" + stamp: the name the save dialog suggests.
    static QString SuggestedBackupName(const QDateTime& moment);
    // "ZDB" + stamp + ".db": the name of a restored database in the data folder.
    static QString RestoredDatabaseName(const QDateTime& moment);
    static QString FileFilter();
    static QString DefaultSuffix();

private:
    struct TRestoredCopy {
        TDatabaseFileState State;
        QString Name; // the restored database's file name in the data folder; empty when not placed
    };
    TRestoredCopy CopyBackupIntoDataFolder(const QString& backupFile);
    void Tell(const QString& captionName, const QString& defaultText);

    QWidget* FOwner;
};
