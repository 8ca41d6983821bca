/*
 * Turns SIGTERM into a close of the front window. The signal handler writes one byte into one end
 * of a socket pair, and a socket notifier on the other end wakes the event loop. There the byte is
 * read and the modal dialog is closed, otherwise the visible main window, otherwise the
 * application quits.
 */
#include "app/CloseRequests.h"

#include "ui/UiUtils.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler may only write to a descriptor; the notifier reads the other end.
int SignalPipe[2] = {-1, -1};

void OnTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[0], &byte, 1);
}

} // namespace

TCloseRequests::TCloseRequests()
{
    // If the pair cannot be made, no handler is installed and SIGTERM keeps its default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
        return;
    FNotifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        // Draining the byte stops the notifier from firing again for the same signal.
        [[maybe_unused]] const ssize_t read = ::read(SignalPipe[1], &byte, 1);
        CloseFrontWindow();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

TCloseRequests::~TCloseRequests()
{
    signal(SIGTERM, SIG_DFL);
}

void TCloseRequests::CloseFrontWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
    else if (QWidget* mainWindow = AppMainWindow(); mainWindow && mainWindow->isVisible())
        mainWindow->close();
    else
        QCoreApplication::quit();
}
