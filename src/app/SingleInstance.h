#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// Only one copy of the program runs per user. The first copy holds a lock file in the user's
// runtime folder (released by the system when the process ends, even after a crash) and listens
// on a local socket beside it. A later copy asks the first, over that socket, to bring its
// window forward, and ends.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // In the user's runtime folder; another folder for tests.
    TSingleInstance();
    explicit TSingleInstance(const QString& folder);

    // True when no other copy runs: this copy then keeps the lock and serves requests to come
    // forward for the rest of its life.
    bool Acquire();
    // Asks the running copy to bring its window forward. The window name it raised
    // ("LoginForm", "MainForm"), or empty when it had none or did not answer in time.
    QString ActivateRunningCopy();

    // The text a later copy sends.
    static QByteArray RaiseRequest();

private:
    void ServeConnection();

    QString FSocketName;
    QLockFile FLock;
    QLocalServer FServer;
};

// Brings the program's window forward: a visible top-level window bearing the application title
// (the login dialog before the main window), and any modal dialog over it. The name of the
// titled window, or empty when there is none.
QString BringProgramWindowForward();
