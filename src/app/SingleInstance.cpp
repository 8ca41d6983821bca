#include "app/SingleInstance.h"

#include "ui/UiUtils.h"

#include <QApplication>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>
#include <unistd.h>

namespace {

const int AnswerTimeout = 3000; // milliseconds

// The runtime folder is the user's own; the user id in the names keeps users apart where the
// platform falls back to a shared folder.
QString InstanceName()
{
    return QStringLiteral("Quellmoor-%1").arg(getuid());
}

QString RuntimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

QWidget* TitledProgramWindow()
{
    QWidget* found = nullptr;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible() || window->windowTitle() != ApplicationTitle())
            continue;
        if (!found || window->isModal())
            found = window;
    }
    return found;
}

void BringForward(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}

} // namespace

QString BringProgramWindowForward()
{
    QWidget* window = TitledProgramWindow();
    if (!window)
        return QString();
    BringForward(window);
    // A dialog open over the main window must stay on top of it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window)
        BringForward(modal);
    return window->objectName();
}

TSingleInstance::TSingleInstance() : TSingleInstance(RuntimeFolder()) {}

TSingleInstance::TSingleInstance(const QString& folder)
    : FSocketName(QDir(folder).filePath(InstanceName())),
      FLock(QDir(folder).filePath(InstanceName() + QStringLiteral(".lock")))
{
    // The lock is held for the life of the process, however long: only a dead owner frees it.
    FLock.setStaleLockTime(0);
    connect(&FServer, &QLocalServer::newConnection, this, &TSingleInstance::ServeConnection);
}

QByteArray TSingleInstance::RaiseRequest()
{
    return QByteArrayLiteral("raise\n");
}

bool TSingleInstance::Acquire()
{
    if (!FLock.tryLock(0))
        return false;
    // A socket left behind by a copy that crashed is the lock holder's to replace.
    QLocalServer::removeServer(FSocketName);
    FServer.setSocketOptions(QLocalServer::UserAccessOption);
    FServer.listen(FSocketName);
    return true;
}

QString TSingleInstance::ActivateRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(FSocketName);
    if (!socket.waitForConnected(AnswerTimeout))
        return QString();
    socket.write(RaiseRequest());
    if (!socket.waitForBytesWritten(AnswerTimeout))
        return QString();
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(AnswerTimeout))
            return QString();
    }
    return QString::fromUtf8(socket.readLine()).trimmed();
}

void TSingleInstance::ServeConnection()
{
    while (QLocalSocket* socket = FServer.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == RaiseRequest())
                socket->write(BringProgramWindowForward().toUtf8() + '\n');
            socket->disconnectFromServer();
        });
    }
}
