#pragma once

#include "store/DatabaseFileCheck.h"

#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;
class TDatabaseRestore;

// The two maintenance commands of the main window. A backup is a checked, consistent copy of the
// database in use at a place the user chooses (TDatabaseBackup). A restore takes only a file the
// program could start on and says why it refuses one; it rebuilds the backup's data in a new
// database (TDatabaseRestore), asks before anything is replaced (No being the default), then
// puts the new database in the data folder under a time-stamped name, keeps the database it
// replaces under a name that says so, points "DBName" at the new one and closes the connection
// for good: the program ends after the restore (the caller closes it), so that no screen, list or
// logged-in user of the replaced data can write anything anywhere. Neither command ever
// overwrites a file. Messages are those of the main window's caption section and are shown owned
// by the given window.
class TBackupRestore {
public:
    explicit TBackupRestore(QWidget* owner);

    // The moment the commands stamp their file names with; the clock unless replaced.
    std::function<QDateTime()> Now;

    void BackupDatabase();
    // True when the database was replaced: the program must end now, without touching it.
    bool RestoreDatabase();

    // "yyyymmddhhnnss".
    static QString TimeStamp(const QDateTime& moment);
    // "Quellmoor" + stamp: the name the save dialog suggests.
    static QString SuggestedBackupName(const QDateTime& moment);
    // "ZDB" + stamp + ".db": the name of a restored database in the data folder.
    static QString RestoredDatabaseName(const QDateTime& moment);
    // The name the database a restore replaced is kept under: "ZDB.db" becomes
    // "ZDB-replaced-" + stamp + ".db".
    static QString ReplacedDatabaseName(const QString& currentName, const QDateTime& moment);
    static QString FileFilter();
    static QString DefaultSuffix();

private:
    // Tells why the backup cannot be restored; false when it was refused.
    bool AcceptBackup(TDatabaseFileState state);
    bool ConfirmRestore(const TDatabaseRestore& restore, const QString& replacedName);
    void RefuseOnServer();
    void Tell(const QString& captionName, const QString& defaultText);

    QWidget* FOwner;
};
