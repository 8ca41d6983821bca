#pragma once

#include <QString>

class QWidget;

// Opening the database at start. The program never creates a database itself: on a first start
// after installation, when the database file it is set up to use does not exist, it offers to
// have the set-up tool ostrakon-initdb make one (an empty hotel or the demonstration hotel).
// Whatever cannot be opened ends the start-up with "database error" and its reason in an error
// box (and on the error stream).
class TDatabaseStart {
public:
    // The set-up tool beside the program (in the build, in tools/ beside it), else on PATH;
    // empty when there is none.
    static QString FindInitDbProgram(const QString& programFolder);

    // The database file the program would open does not exist (never on a server, where the
    // set-up is the server keeper's).
    static bool DatabaseMissing();

    // Asks whether to make an empty hotel database, the demonstration hotel, or neither, and runs
    // the tool (initDbProgram) for the first two. True when the database exists afterwards.
    // Refused, or when the tool is missing or fails, shows "database error" with the reason and
    // the command that makes a database, and returns false.
    static bool OfferNewDatabase(const QString& initDbProgram, QWidget* owner = nullptr);

    // Makes the data manager: connects, loads users and captions. False after showing the error.
    static bool StartDataManager();

private:
    // "ostrakon-initdb [--demo] 'FOLDER'": the command to run by hand.
    static QString InitDbCommand();
    static bool RunInitDb(const QString& initDbProgram, bool demo, QWidget* owner, QString& error);
    static void ReportStartError(const QString& reason);
};
