/*
 * Holds the program's shared user-interface helpers: message boxes, questions, choices and file
 * dialogs; the default font; title widths; edit-box limits and read-only looks; and caption
 * lookup. Every message, question, choice, file prompt, URL opening and modal run goes through one
 * replaceable set of handlers. Each handler in that set runs the real dialog unless a
 * TUiHandlersScope has overlaid it. The file prompts remember the last folder in the
 * configuration. Captions come from the frame manager, looked up by the window's and the
 * component's object names, with the caller's text as the default.
 */
#include "ui/UiUtils.h"

#include "core/ConfigManagerClasses.h"
#include "store/FrameManagerClasses.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>

namespace {

const int DefaultFontPointSize = 8;
const int EditMaxLength = 255;

// Room in a title bar beside the title: the window icon, the buttons and their margins.
const int TitleBarAllowance = 120;

// A message box sizes itself to its text and ignores a minimum width; a spacer across its grid
// keeps it wide enough for its title.
void KeepMessageTitleVisible(QMessageBox& box)
{
    // If the box's layout is not a grid layout, the box is left as it is.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    // The spacer goes in a new row that spans every column. Its height is 0, so only its width
    // counts.
    grid->addItem(
        new QSpacerItem(TitleMinimumWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}

// Controls placed by position in a window that grows by extra pixels: those spanning its whole
// width grow along, the others move to keep the content centred.
void WidenPlacedControls(QWidget* window, int width, int extra)
{
    // Only direct children that are not windows of their own move. Controls inside a group keep
    // their place relative to the group.
    const auto children = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow())
            continue;
        // For example, a 300-pixel window that needs 420 gives extra = 120. A child at x 0 that is
        // 300 wide becomes 420 wide, and a child at x 50 moves to x 110.
        if (child->x() == 0 && child->width() == width)
            child->resize(child->width() + extra, child->height());
        else
            child->move(child->x() + extra / 2, child->y());
    }
}

void ShowRealMessage(QWidget* owner, TMessageKind kind, const QString& title, const QString& text)
{
    // An error kind gets the critical icon; any other kind gets the information icon.
    QMessageBox box(kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::Information, title,
                    text, QMessageBox::Ok, owner);
    KeepMessageTitleVisible(box);
    box.exec();
}

// Set by AskYesNo for the question it is asking.
bool QuestionDefaultsToYes = false;

bool AskRealQuestion(QWidget* owner, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    KeepMessageTitleVisible(box);
    // The default is No unless AskYesNo has set the flag for this question.
    box.setDefaultButton(QuestionDefaultsToYes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int AskRealChoice(QWidget* owner, const QString& title, const QString& text, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, owner);
    KeepMessageTitleVisible(box);
    QList<QAbstractButton*> added;
    for (const QString& caption : buttons)
        added << box.addButton(caption, added.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
    // An empty button list returns -1 without showing a box.
    if (added.isEmpty())
        return -1;
    box.setDefaultButton(qobject_cast<QPushButton*>(added.first()));
    box.setEscapeButton(added.last());
    box.exec();
    // Escape or closing the box counts as the last button: with {"Save", "Discard", "Cancel"}
    // either one gives 2.
    const int chosen = int(added.indexOf(box.clickedButton()));
    return chosen < 0 ? int(added.size()) - 1 : chosen;
}

TFileAnswer RunRealFileDialog(const TFileRequest& request, QFileDialog::AcceptMode mode)
{
    // The start path comes from FileDialogStartPath, so a relative proposed name opens in the
    // remembered folder.
    QFileDialog dialog(request.Owner, request.Title, FileDialogStartPath(request.FileName), request.Filter);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists; saving accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    // Export replaces a chosen file and backup refuses one on its own: neither asks beforehand.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog, or one that returns no file, gives an empty answer, and RememberFolder
    // then leaves the stored folder alone.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
}

// Keeps a handler of the replacement set only where one is given.
template <typename F> void Overlay(F& target, const F& replacement)
{
    // A handler that was not given, that is, an empty std::function, leaves the current one in
    // place.
    if (replacement)
        target = replacement;
}

QPalette::ColorRole EditorBackgroundRole(bool readOnly)
{
    // A read-only box takes the button colour, and a writable one the normal base colour.
    return readOnly ? QPalette::Button : QPalette::Base;
}

} // namespace

QString ApplicationTitle()
{
    return QStringLiteral("Ostrakon Lite Version");
}

TUiHandlers DefaultUiHandlers()
{
    // These handlers run the real dialogs. Tests and other callers change them only through
    // TUiHandlersScope.
    TUiHandlers handlers;
    handlers.Message = ShowRealMessage;
    handlers.Question = AskRealQuestion;
    handlers.OpenFile = [](const TFileRequest& r) { return RunRealFileDialog(r, QFileDialog::AcceptOpen); };
    handlers.SaveFile = [](const TFileRequest& r) { return RunRealFileDialog(r, QFileDialog::AcceptSave); };
    handlers.OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    handlers.RunModal = [](QDialog& dialog) { return dialog.exec(); };
    handlers.Choice = AskRealChoice;
    return handlers;
}

TUiHandlers& UiHandlers()
{
    // The set is a function-local static, built on the first call and shared by every helper
    // below.
    static TUiHandlers handlers = DefaultUiHandlers();
    return handlers;
}

// The whole current set is copied before the overlay, and the destructor puts that copy back in
// full. Nested scopes therefore restore correctly only when they end in reverse order.
TUiHandlersScope::TUiHandlersScope(const TUiHandlers& handlers) : FPrevious(UiHandlers())
{
    TUiHandlers& current = UiHandlers();
    Overlay(current.Message, handlers.Message);
    Overlay(current.Question, handlers.Question);
    Overlay(current.OpenFile, handlers.OpenFile);
    Overlay(current.SaveFile, handlers.SaveFile);
    Overlay(current.OpenUrl, handlers.OpenUrl);
    Overlay(current.RunModal, handlers.RunModal);
    Overlay(current.Choice, handlers.Choice);
}

TUiHandlersScope::~TUiHandlersScope()
{
    UiHandlers() = FPrevious;
}

QFont DefaultFont()
{
    const QString preferred = QStringLiteral("Tahoma");
    // The family check ignores case. When the preferred family is missing, the system's general
    // font is used, and it is set to the same point size.
    QFont font = QFontDatabase::families().contains(preferred, Qt::CaseInsensitive)
                     ? QFont(preferred)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(DefaultFontPointSize);
    return font;
}

void ApplyDefaultFont(QWidget* window)
{
    window->setFont(DefaultFont());
}

int TitleMinimumWidth(const QString& title)
{
    // The title is measured in the application font made bold, and TitleBarAllowance is added to
    // the result.
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + TitleBarAllowance;
}

void KeepTitleVisible(QWidget* window)
{
    const int needed = TitleMinimumWidth(window->windowTitle());
    // A window that can be resized (its minimum and maximum widths differ) only has its minimum
    // width raised, never lowered.
    if (window->minimumWidth() != window->maximumWidth()) {
        window->setMinimumWidth(qMax(window->minimumWidth(), needed));
        return;
    }
    const int width = window->width();
    // A fixed-width window is left alone when it is already wide enough.
    if (width >= needed)
        return;
    // Controls managed by a layout follow the new width on their own. Only a window without a
    // layout needs its placed controls adjusted by hand.
    if (!window->layout())
        WidenPlacedControls(window, width, needed - width);
    window->setFixedWidth(needed);
}

QWidget* AppMainWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // If no top-level window has that object name, the result is null, and a message then
        // shows without an owner.
        if (window->objectName() == QLatin1String("MainForm"))
            return window;
    }
    return nullptr;
}

void ShowAppInfo(const QString& message)
{
    UiHandlers().Message(AppMainWindow(), TMessageKind::Information, ApplicationTitle(), message);
}

void ShowInfo(QWidget* owner, const QString& message)
{
    UiHandlers().Message(owner, TMessageKind::Information, ApplicationTitle(), message);
}

void ShowError(QWidget* owner, const QString& message)
{
    UiHandlers().Message(owner, TMessageKind::Error, ApplicationTitle(), message);
}

bool AskYesNo(QWidget* owner, const QString& question, bool yesIsDefault)
{
    // The flag holds only for this one question and is reset afterwards, so any other question
    // defaults to No. A replaced Question handler may ignore it.
    QuestionDefaultsToYes = yesIsDefault;
    const bool yes = UiHandlers().Question(owner, ApplicationTitle(), question);
    QuestionDefaultsToYes = false;
    return yes;
}

namespace {

const QString FoldersSection = QStringLiteral("Folders");
const QString LastFileFolderKey = QStringLiteral("LastFileFolder");

// Kept in Config.ini, so the next run opens where this one saved.
QString LastFileFolder()
{
    // Without a configuration manager no folder is remembered, and the start path falls through to
    // the later candidates.
    return ConfigManager ? ConfigManager->ReadString(FoldersSection, LastFileFolderKey, QString())
                         : QString();
}

TFileAnswer RememberFolder(const TFileAnswer& answer)
{
    // An empty answer, as after a cancel, keeps the folder stored before.
    if (!answer.FileName.isEmpty() && ConfigManager)
        ConfigManager->WriteString(FoldersSection, LastFileFolderKey,
                                   QFileInfo(answer.FileName).absolutePath());
    return answer;
}

} // namespace

QString FileDialogStartPath(const QString& proposed)
{
    // The last folder used, else the documents folder, else home: the first that exists. A folder
    // that is not there would reach the dialog as a file name.
    QString folder = QDir::homePath();
    // The candidates are tried in order: the remembered folder, then the documents folder. An
    // empty or missing candidate is passed over, and home is the fallback.
    for (const QString& candidate :
         {LastFileFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir()) {
            folder = candidate;
            break;
        }
    }
    // An absolute proposed name is used as it is. A relative one such as "rooms.csv" becomes
    // "<chosen folder>/rooms.csv".
    return QFileInfo(proposed).isAbsolute() ? proposed : QDir(folder).filePath(proposed);
}

int AskChoice(QWidget* owner, const QString& question, const QStringList& buttons)
{
    return UiHandlers().Choice(owner, ApplicationTitle(), question, buttons);
}

TFileAnswer AskOpenFileName(const TFileRequest& request)
{
    return RememberFolder(UiHandlers().OpenFile(request));
}

TFileAnswer AskSaveFileName(const TFileRequest& request)
{
    return RememberFolder(UiHandlers().SaveFile(request));
}

bool OpenUrl(const QUrl& url)
{
    return UiHandlers().OpenUrl(url);
}

int RunModal(QDialog& dialog)
{
    return UiHandlers().RunModal(dialog);
}

void LimitEditLengths(QWidget* panel)
{
    // Only direct children of the panel are limited, and a combo box is limited only when it is
    // editable and has a line edit.
    const auto children = panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (auto* edit = qobject_cast<QLineEdit*>(child))
            edit->setMaxLength(EditMaxLength);
        else if (auto* combo = qobject_cast<QComboBox*>(child); combo && combo->lineEdit())
            combo->lineEdit()->setMaxLength(EditMaxLength);
    }
}

void LimitTextBoxLengths(QWidget* window)
{
    const int unlimited = 32767; // Qt's default: no limit set
    // This goes through every line edit in the window at any depth. A box that already holds more
    // than 255 characters gets its own length as the limit, so its text is not cut.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        // Boxes with a length of their own (dates) keep it; a stored text longer than the limit
        // is shown whole, and the data manager asks to shorten it when it is saved.
        if (edit->maxLength() == unlimited)
            edit->setMaxLength(qMax(EditMaxLength, static_cast<int>(edit->text().size())));
    }
}

void SetEditReadOnly(QWidget* edit, bool readOnly)
{
    // Only these four box types become read-only. Any other widget still gets the colour and focus
    // changes below.
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->setReadOnly(readOnly);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(edit))
        spin->setReadOnly(readOnly);
    else if (auto* text = qobject_cast<QTextEdit*>(edit))
        text->setReadOnly(readOnly);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        plain->setReadOnly(readOnly);
    // The colour comes from the application palette for this widget, so switching back to writable
    // restores the normal base colour.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QApplication::palette(edit).color(EditorBackgroundRole(readOnly)));
    edit->setPalette(palette);
    // Tab passes a box that cannot be typed in; a click still reaches it, to select and copy.
    const char* const OwnFocusPolicy = "OwnFocusPolicy";
    if (readOnly) {
        // The box's own focus policy is saved only once, so calling this twice with read-only does
        // not save ClickFocus in its place.
        if (!edit->property(OwnFocusPolicy).isValid())
            edit->setProperty(OwnFocusPolicy, int(edit->focusPolicy()));
        edit->setFocusPolicy(Qt::ClickFocus);
    } else if (edit->property(OwnFocusPolicy).isValid()) {
        // A box becoming writable gets back the policy it had before it was first made read-only.
        // A box that was never read-only keeps its current policy.
        edit->setFocusPolicy(Qt::FocusPolicy(edit->property(OwnFocusPolicy).toInt()));
    }
}

void BindButtonToAction(QAbstractButton* button, QAction* action)
{
    auto follow = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
    };
    // This first call makes the button match the action at once; after that the changed signal
    // keeps it in step.
    follow();
    // With the button as the context, these connections end when the button is destroyed.
    QObject::connect(action, &QAction::changed, button, follow);
    QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}

QString GetCaptionText(const QString& sectionName, const QString& captionName, const QString& defaultText)
{
    // Without a frame manager every lookup returns the caller's default text.
    if (!FrameManager)
        return defaultText;
    QString text;
    FrameManager->GetCaption(sectionName, captionName, text, defaultText);
    return text;
}

QString ComponentCaption(const QWidget* window, const QString& componentName, const QString& defaultText)
{
    // The window's object name is used as the section name of the caption lookup, so the window
    // must carry its window name.
    return GetCaptionText(window->objectName(), componentName, defaultText);
}

QString ComponentCaption(const QWidget* window, const QObject* component, const QString& defaultText)
{
    return ComponentCaption(window, component->objectName(), defaultText);
}

void SetComponentCaption(const QWidget* window, QObject* component, const QString& defaultText)
{
    const QString text = ComponentCaption(window, component, defaultText);
    // Actions are tested first, because they are not widgets. Buttons, labels and group boxes come
    // before the general widget case that would otherwise catch them.
    if (auto* action = qobject_cast<QAction*>(component)) {
        action->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(component)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(component)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(component)) {
        group->setTitle(text);
    } else if (auto* widget = qobject_cast<QWidget*>(component)) {
        // A page of a tab widget sits in the tab widget's internal stack; its caption is the tab.
        QTabWidget* tabs = widget->parentWidget()
                               ? qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget())
                               : nullptr;
        // A page's parent is the tab widget's internal stack, whose parent is the tab widget;
        // indexOf confirms that the widget really is one of its pages.
        if (tabs && tabs->indexOf(widget) >= 0)
            tabs->setTabText(tabs->indexOf(widget), text);
        else
            widget->setWindowTitle(text);
    }
}

void SetComponentHint(const QWidget* window, QWidget* component, const QString& defaultText)
{
    // A hint is looked up like a caption, under the component's own object name, and is shown as
    // its tooltip.
    component->setToolTip(ComponentCaption(window, component, defaultText));
}
