#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

// The two maintenance commands of the main window. A backup is a byte copy of the database file
// to a place the user chooses; a restore copies a backup into the data folder under a new,
// time-stamped name and points "DBName" at it, so the restored data is used from the next start.
// Neither ever overwrites a file, and neither touches the open connection. Messages are those of
// the main window's caption section and are shown owned by the given window.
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
    bool CopyBackupIntoDataFolder(const QString& backupFile);
    void Tell(const QString& captionName, const QString& defaultText);

    QWidget* FOwner;
};
