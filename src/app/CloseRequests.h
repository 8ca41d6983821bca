#pragma once

#include <QObject>

class QSocketNotifier;

// A termination request (SIGTERM, as sent when the session ends or by `kill`) is answered the
// way a click on the close box of the program's front window is: an open dialog or message box
// closes (the login dialog without a login, so the program ends), otherwise the main window
// closes and asks its exit question. The signal only wakes the event loop; the closing runs there.
class TCloseRequests : public QObject {
    Q_OBJECT
public:
    TCloseRequests();
    ~TCloseRequests() override;

private:
    void CloseFrontWindow();

    QSocketNotifier* FNotifier = nullptr;
};
