/*
 * A modal dialog for managing one kind of lookup list. The caller builds it, then calls
 * BindLookupKind, which adds the grid columns, creates the binding that fills the grid from
 * FrameManager, and sets the title. Add and Edit run a TTypeEditForm through the binding. Delete
 * removes the item from the store and then from the grid. The actions carry window-wide shortcuts
 * (Insert, Delete, Up, Down, Esc) that work wherever focus is in the dialog, and the buttons are
 * wired to the same actions.
 */
#include "setup/LookupEditFrm.h"

#include "setup/TypeEditFrm.h"
#include "store/FrameManagerClasses.h"
#include "ui/UiColors.h"
#include "ui/UiUtils.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"
#include "ui_LookupEditFrm.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>

namespace {

// Column indexes in the order SetupGrid adds the columns; colName is passed as a column index to
// SortByColumn, so this order must match the AddColumn calls.
enum { colName, colCode, colDescription, colID };

const QSize ClientSize(536, 348);
const int CaptionPixelHeight = 24;

} // namespace

TLookupEditForm::TLookupEditForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TLookupEditForm>())
{
    // The ui widgets must exist before SetupLook and CreateActions touch them. The binding does
    // not exist until BindLookupKind, so SelectedIndex gives -1 until then.
    ui->setupUi(this);
    setFixedSize(ClientSize);
    SetupLook();
    CreateActions();
    ui->cxGrid1->Table()->setObjectName(QStringLiteral("GridTable"));
    connect(ui->cxGrid1, &TGridView::RowDoubleClicked, this, &TLookupEditForm::GridTableDblClick);
}

TLookupEditForm::~TLookupEditForm()
{
    FormDestroy();
}

// Adding the action to the dialog with a window context makes its shortcut fire from any child
// widget without a menu. An empty key sequence leaves the action with no shortcut, as Edit has.
QAction* TLookupEditForm::NewAction(const QString& name, const QString& text, const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!key.isEmpty())
        action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

void TLookupEditForm::CreateActions()
{
    FAddAction =
        NewAction(QStringLiteral("AddAction"), QStringLiteral("&Add..."), QKeySequence(Qt::Key_Insert));
    FEditAction = NewAction(QStringLiteral("EditAction"), QStringLiteral("&Edit..."), QKeySequence());
    FDeleteAction =
        NewAction(QStringLiteral("DeleteAction"), QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete));
    // Up and Down have no text and no button; they exist only for their arrow-key shortcuts, which
    // move the grid's focused row.
    FUpAction = NewAction(QStringLiteral("UpAction"), QString(), QKeySequence(Qt::Key_Up));
    FDownAction = NewAction(QStringLiteral("DownAction"), QString(), QKeySequence(Qt::Key_Down));
    FCloseAction =
        NewAction(QStringLiteral("CloseAction"), QStringLiteral("&Close"), QKeySequence(Qt::Key_Escape));
    BindButtonToAction(ui->btnAdd, FAddAction);
    BindButtonToAction(ui->btnEdit, FEditAction);
    BindButtonToAction(ui->btnDelete, FDeleteAction);
    BindButtonToAction(ui->btnClose, FCloseAction);
    // With auto-default off, a focused button does not become the dialog's default, so Enter does
    // not press it.
    for (QPushButton* button : {ui->btnAdd, ui->btnEdit, ui->btnDelete, ui->btnClose})
        button->setAutoDefault(false);
    connect(FAddAction, &QAction::triggered, this, &TLookupEditForm::AddActionExecute);
    connect(FEditAction, &QAction::triggered, this, &TLookupEditForm::EditActionExecute);
    connect(FDeleteAction, &QAction::triggered, this, &TLookupEditForm::DeleteActionExecute);
    connect(FUpAction, &QAction::triggered, this, &TLookupEditForm::UpActionExecute);
    connect(FDownAction, &QAction::triggered, this, &TLookupEditForm::DownActionExecute);
    connect(FCloseAction, &QAction::triggered, this, &TLookupEditForm::CloseActionExecute);
}

// A white head with the title in large navy letters.
void TLookupEditForm::SetupLook()
{
    QPalette head = ui->HeadPanel->palette();
    head.setColor(QPalette::Window, Qt::white);
    ui->HeadPanel->setPalette(head);
    QPalette caption = ui->lblCaption->palette();
    caption.setColor(QPalette::WindowText, QColor(0, 0, 128));
    ui->lblCaption->setPalette(caption);
}

void TLookupEditForm::SetupGrid(const QString& nameHeader)
{
    TGridView* grid = ui->cxGrid1;
    grid->SetSelectionMode(TGridSelectionMode::WholeRow);
    grid->SetShowGroupByBox(false);
    // Like every other list: the columns share the grid's width instead of cutting the names.
    grid->SetColumnAutoWidth(true);
    grid->AddColumn(QStringLiteral("colName"), nameHeader);
    grid->AddColumn(QStringLiteral("colCode"), QStringLiteral("Code"));
    grid->AddColumn(QStringLiteral("colDescription"), QStringLiteral("Description"));
    grid->AddColumn(QStringLiteral("colID"), QStringLiteral("ID"))->SetVisible(false);
    grid->SortByColumn(colName, Qt::AscendingOrder);
}

// Must run before the dialog is shown: every action handler except Close, Up and Down uses
// FBinding. The grid columns are added before the binding is made on the grid, and the action
// states are set once the items are loaded.
void TLookupEditForm::BindLookupKind(int kind, const QString& title, const QString& nameHeader)
{
    ApplyDefaultFont(this);
    QFont captionFont = ui->lblCaption->font();
    captionFont.setPixelSize(CaptionPixelHeight);
    ui->lblCaption->setFont(captionFont);
    SetupGrid(nameHeader);
    setWindowTitle(title);
    KeepTitleVisible(this);
    ui->lblCaption->setText(title);
    FKind = kind;
    FBinding = std::make_unique<TBinding>(ui->cxGrid1);
    // The kind is captured by value, so the reload does not depend on the dialog's FKind.
    FBinding->Reload([kind](TLookupList& list) { FrameManager->LoadLookups(list, kind); });
    UpdateActionStates();
}

void TLookupEditForm::FormDestroy()
{
    FBinding.reset();
}

TGridView* TLookupEditForm::Grid() const
{
    return ui->cxGrid1;
}

QString TLookupEditForm::ListTitle() const
{
    return ui->lblCaption->text();
}

// -1 both before BindLookupKind and when no row is selected.
int TLookupEditForm::SelectedIndex() const
{
    return FBinding ? FBinding->SelectedIndex() : -1;
}

// Add is always available; Edit and Delete need a selected row.
void TLookupEditForm::UpdateActionStates()
{
    const bool selected = SelectedIndex() != -1;
    FAddAction->setEnabled(true);
    FEditAction->setEnabled(selected);
    FDeleteAction->setEnabled(selected);
}

void TLookupEditForm::AddActionExecute()
{
    // A new item belongs to this list's kind and is never a system item, so the user can always
    // delete it later.
    auto lookup = std::make_unique<TLookup>();
    lookup->SetLookupID(FKind);
    lookup->SetIsSystem(0);
    const QString title = ListTitle();
    // The action states are refreshed only when the binding reports that the item was added.
    if (FBinding->AddWithEditor<TTypeEditForm>(
            this, std::move(lookup),
            [&title](TTypeEditForm& editor, TLookup& item) { editor.BindLookup(item, title); }))
        UpdateActionStates();
}

void TLookupEditForm::EditActionExecute()
{
    const int index = SelectedIndex();
    if (index == -1)
        return;
    const QString title = ListTitle();
    FBinding->EditWithEditor<TTypeEditForm>(
        this, index, [&title](TTypeEditForm& editor, TLookup& item) { editor.BindLookup(item, title); });
}

void TLookupEditForm::DeleteActionExecute()
{
    const int index = SelectedIndex();
    if (index == -1)
        return;
    const TLookup* lookup = FBinding->List().Items(index);
    // Only an IsSystem value of exactly 1 blocks deletion; the question names the list by its
    // title.
    if (lookup->IsSystem() == 1) {
        ShowInfo(this, QStringLiteral("The system record can not be deleted!"));
        return;
    }
    if (!AskYesNo(this, QStringLiteral("Are you sure you want to delete this %1?").arg(ListTitle())))
        return;
    // The item is deleted in the store first and then its row is removed, so the index still
    // points at this item when the store call is made.
    FrameManager->DeleteLookup(lookup->ID());
    FBinding->RemoveAt(index);
    UpdateActionStates();
}

void TLookupEditForm::UpActionExecute()
{
    TGridView* grid = ui->cxGrid1;
    // On an empty grid, or at the first row, the key does nothing rather than wrapping.
    if (grid->RowCount() > 0 && !grid->IsFirstRowFocused())
        grid->FocusPriorRow();
}

void TLookupEditForm::DownActionExecute()
{
    TGridView* grid = ui->cxGrid1;
    if (grid->RowCount() > 0 && !grid->IsLastRowFocused())
        grid->FocusNextRow();
}

void TLookupEditForm::CloseActionExecute()
{
    // Both the Close action and reject end the dialog with result code 2, so Esc, the close box
    // and the Close button all return the same value.
    done(2);
}

void TLookupEditForm::reject()
{
    CloseActionExecute();
}

void TLookupEditForm::GridTableDblClick()
{
    FEditAction->trigger();
}

void EditLookupList(int kind, const QString& title, const QString& nameHeader)
{
    // The form lives on the stack. Its destructor calls FormDestroy after RunModal returns, which
    // frees the binding before the ui widgets.
    TLookupEditForm form(AppMainWindow());
    form.BindLookupKind(kind, title, nameHeader);
    RunModal(form);
}

// The items are replaced in one go without telling anyone of the half-filled states; a change
// handler hears once, afterwards, when the selection is not what it was.
