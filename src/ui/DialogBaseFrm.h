#pragma once

#include <QDialog>

class QPushButton;

// Base of the program's modal dialogs: fixed size, the default font, centred on the main window
// when shown, modal result 1 for OK and 2 for Cancel (Esc and the close box cancel too). The
// window's object name is its window name, under which its captions are looked up.
class TDialogBaseForm : public QDialog {
    Q_OBJECT
public:
    enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

    explicit TDialogBaseForm(const QString& windowName, QWidget* parent = nullptr);

    // Esc, the close box and Cancel end the modal run with 2, OK with 1.
    void accept() override;
    void reject() override;

    // The caption of one of this window's components or fixed words.
    QString ComponentCaption(const QString& name, const QString& defaultText) const;
    // Sets a control's (or action's) shown text from its caption.
    void SetCaption(QObject* component, const QString& defaultText);
    // The window title from the caption of the given name ("Caption", "AddCaption", ...).
    void SetTitleCaption(const QString& captionName, const QString& defaultText);

protected:
    // Enter clicks ok (when enabled), Esc and cancel end the dialog with Cancel.
    void SetDialogButtons(QPushButton* ok, QPushButton* cancel);
    // The login dialog centres itself on the screen instead of the main window.
    void SetCentreOnScreen(bool onScreen) { FCentreOnScreen = onScreen; }

    void showEvent(QShowEvent* event) override;

private:
    void FixSize();
    void PlaceWindow();
    void ShowTextsFromTheirStart();

    bool FCentreOnScreen = false;
};
