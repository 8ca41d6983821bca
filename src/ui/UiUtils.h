#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QAbstractButton;
class QAction;
class QDialog;
class QFont;
class QObject;
class QWidget;

// The application title: caption of the main window and title of every message box.
QString ApplicationTitle();

// ---------------------------------------------------------------------------------------------
// Everything the program asks the user outside its own windows goes through these handlers:
// message and question boxes, file open/save dialogs, opening a web or mailto address, and the
// modal run of the program's own dialogs. By default they show the real thing; tests install
// handlers that answer at once and record what was asked (TUiHandlersScope), so nothing blocks.
// ---------------------------------------------------------------------------------------------

enum class TMessageKind { Information, Error };

struct TFileRequest {
    QWidget* Owner = nullptr;
    QString Title;
    QString FileName; // proposed file name or folder
    QString Filter;   // "Excel files (*.xls);;Web pages (*.html)"
    QString DefaultSuffix;
};

struct TFileAnswer {
    QString FileName; // empty when the user cancelled
    QString Filter;   // the filter the user chose
};

// Where a file dialog opens for a proposed name (or none): in the user's documents folder, then
// in the folder of the last file chosen in any file dialog; never the working folder.
QString FileDialogStartPath(const QString& proposed);

struct TUiHandlers {
    // A message box with one OK button.
    std::function<void(QWidget* owner, TMessageKind kind, const QString& title, const QString& text)> Message;
    // A Yes/No box with No as the default button; true only for Yes.
    std::function<bool(QWidget* owner, const QString& title, const QString& text)> Question;
    std::function<TFileAnswer(const TFileRequest& request)> OpenFile;
    std::function<TFileAnswer(const TFileRequest& request)> SaveFile;
    // Hands a web or mailto address to the desktop; the result tells whether it was taken.
    std::function<bool(const QUrl& url)> OpenUrl;
    // Runs one of the program's dialogs modally and returns its modal result.
    std::function<int(QDialog& dialog)> RunModal;
    // A question box with its own buttons, the first the default and the last taken by Esc or
    // the close box; the index of the button chosen.
    std::function<int(QWidget* owner, const QString& title, const QString& text, const QStringList& buttons)>
        Choice;
};

// The handlers that show real boxes and dialogs.
TUiHandlers DefaultUiHandlers();
// The handlers in force.
TUiHandlers& UiHandlers();

// Installs handlers for its lifetime and puts the previous ones back when it ends. Handlers left
// empty keep the ones in force.
class TUiHandlersScope {
public:
    explicit TUiHandlersScope(const TUiHandlers& handlers);
    ~TUiHandlersScope();
    TUiHandlersScope(const TUiHandlersScope&) = delete;
    TUiHandlersScope& operator=(const TUiHandlersScope&) = delete;

private:
    TUiHandlers FPrevious;
};

// ---------------------------------------------------------------------------------------------
// Shared operations of every window.
// ---------------------------------------------------------------------------------------------

// Tahoma 8 pt where installed, else the platform's sans-serif at 8 pt.
QFont DefaultFont();
void ApplyDefaultFont(QWidget* window);

// Information box owned by the application's main window.
void ShowAppInfo(const QString& message);
// Information box owned by the given window.
void ShowInfo(QWidget* owner, const QString& message);
// Error box owned by the given window (the general error report).
void ShowError(QWidget* owner, const QString& message);
// Yes/No question, No being the default button unless yesIsDefault (for a question about what
// the user has just done and seen, such as a drop); true only when Yes was chosen.
bool AskYesNo(QWidget* owner, const QString& question, bool yesIsDefault = false);
// Every one-line text box of the window (its descendants too) takes at most as many characters
// as the data manager stores in a name field (255).
void LimitTextBoxLengths(QWidget* window);
// A question with the given buttons (at least one): the first is the default, the last answers
// Esc and the close box. The index of the button chosen.
int AskChoice(QWidget* owner, const QString& question, const QStringList& buttons);
// File dialogs; an empty file name means the user cancelled.
TFileAnswer AskOpenFileName(const TFileRequest& request);
TFileAnswer AskSaveFileName(const TFileRequest& request);
// Opens a web or mailto address in the user's programs.
bool OpenUrl(const QUrl& url);
// Runs the dialog modally; returns its modal result (1 OK, 2 Cancel).
int RunModal(QDialog& dialog);

// The narrowest window whose title bar shows the title uncut: the title in a bold font plus room
// for the window manager's icon and buttons.
int TitleMinimumWidth(const QString& title);
// Widens a fixed-size window whose title would be cut to TitleMinimumWidth: controls that span
// the whole width grow with it, the others move to keep the content centred. A window with a
// layout only gets the minimum width.
void KeepTitleVisible(QWidget* window);

// The top-level window named "MainForm", or none.
QWidget* AppMainWindow();

// Text editors placed directly on the panel (line edits, editable combos, date and currency
// boxes, not memos) accept at most 255 characters; editors of nested panels are left alone.
void LimitEditLengths(QWidget* panel);
// Read-only editors show the button-face colour, editable ones the normal editor background;
// Tab passes read-only editors by (a click still focuses them).
void SetEditReadOnly(QWidget* edit, bool readOnly);

// A button that shows an action: its text and enabled state follow the action and a click
// triggers it. A disabled action ignores every trigger, so a disabled command does nothing
// whether it comes from a key, a button or a double-click.
void BindButtonToAction(QAbstractButton* button, QAction* action);

// ---------------------------------------------------------------------------------------------
// Captions: every visible text is looked up by window name and caption name, with its English
// default. Without a data manager (widget tests) the default is the text.
// ---------------------------------------------------------------------------------------------

QString GetCaptionText(const QString& sectionName, const QString& captionName, const QString& defaultText);
// Looked up with the window's object name and the component's name.
QString ComponentCaption(const QWidget* window, const QString& componentName, const QString& defaultText);
QString ComponentCaption(const QWidget* window, const QObject* component, const QString& defaultText);
// Looks the component's caption up and shows it where that kind of component shows text: a
// button's or label's text, a group box's title, an action's text, a tab page's tab.
void SetComponentCaption(const QWidget* window, QObject* component, const QString& defaultText);
// The same for a component's hint (tool tip).
void SetComponentHint(const QWidget* window, QWidget* component, const QString& defaultText);
