#pragma once

#include <QApplication>

// The application object: an error that escapes an event handler is shown by the general error
// report instead of ending the program.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
