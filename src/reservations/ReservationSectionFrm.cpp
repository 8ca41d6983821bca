/*
 * Builds the reservations section: a date-range filter, a find box above the list, and a grid of
 * bookings with a grid of the focused booking's rooms and guests under a vertical splitter. The
 * constructor builds the widgets, sets up both grids, wires the actions and then calls
 * InitSection, which sets texts, summaries and the default date range, creates the two list
 * bindings and loads saved column widths. RefreshSection is the single reload path: with find text
 * it loads matches from all dates, otherwise the chosen period, and then reloads the detail lines.
 * Add, edit and delete change the list in memory and reload the detail lines; FormDestroy saves
 * widths and drops the bindings.
 */
#include "reservations/ReservationSectionFrm.h"

#include "core/ConfigManagerClasses.h"
#include "reservations/ReservationEditFrm.h"
#include "reservations/ReservationGrids.h"
#include "store/FrameManagerClasses.h"
#include "store/ResourceManagerClasses.h"
#include "ui/DateRangeSectionFrm.h"
#include "ui/ExportFrm.h"
#include "ui/GridSummaries.h"
#include "ui/UiUtils.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/PickCombo.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

// Both grids load and save their column widths under this one section name.
const QString WidthsSection = QStringLiteral("Reservation");
const QString ReservationCountFormat = QStringLiteral(",0 Reservation(s)");
const QString RoomCountFormat = QStringLiteral(",0 Room(s)");
// Index of colGuestName in MasterColumns, the last of its 16 entries.
const int GuestColumn = 15;
const int GuestColumnPosition = 10; // shown right after the guest's title
const int FindDelay = 250;          // milliseconds after the last keystroke in the find box

// Name is the object name the column is found by again in SetTexts and the key for its translated
// caption; Caption is the default text.
struct TMasterColumn {
    const char* Name;
    const char* Caption;
    int Width; // the share of the grid's width it starts with
};

// In identity order, as the reservations' data source answers them.
const TMasterColumn MasterColumns[] = {
    {"colCode", "Code", 104},
    {"colStatus", "Status", 72},
    {"colCheckInDate", "Check In", 76},
    {"colCheckOutDate", "Check Out", 76},
    {"colDayNum", "Day Num", 48},
    {"colRoomNum", "Room Num", 48},
    {"colAdultNum", "Adult Num", 48},
    {"colChildNum", "Child Num", 48},
    {"colHasCar", "Has Car", 48},
    {"colGuestTitle", "Guest Title", 48},
    {"colCompanyName", "Company Name", 96},
    {"colPhone", "Guest Phone", 96},
    {"colEmail", "Guest Email", 120},
    {"colTotal", "Total", 84},
    {"colBookTime", "Book Time", 76},
    {"colGuestName", "Guest", 120},
};

// The base section's own filter box is turned off; BuildFindBox adds this form's find row instead.
TListSectionParts ReservationParts()
{
    TListSectionParts parts;
    parts.FilterBox = false;
    return parts;
}

// Sets the object name and hands back the same pointer, so creating and naming fit in one
// assignment.
template <typename T> T* Named(T* object, const QString& name)
{
    object->setObjectName(name);
    return object;
}

// Checks the event type before the cast, so the static_cast to QKeyEvent is only made on a key
// press; Return and keypad Enter both count.
bool IsEnterKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Order matters: SearchAction must exist before BuildDateFilter hands it to the date controls, the
// widgets and grids must exist before the connects, and InitSection needs all of them.
TReservationSectionForm::TReservationSectionForm(QWidget* parent)
    : TListSectionForm(QStringLiteral("ReservationSectionForm"), ReservationParts(), parent)
{
    SearchAction = Named(new QAction(this), QStringLiteral("SearchAction"));
    FindAction = Named(new QAction(this), QStringLiteral("FindAction"));
    FindAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // The shortcut fires while any widget of the window has focus, since the action is added to
    // this form.
    FindAction->setShortcutContext(Qt::WindowShortcut);
    addAction(FindAction);
    BuildDateFilter();
    BuildFindBox();
    BuildRoomGuestPanel();
    SetupGrids();

    connect(AddAction, &QAction::triggered, this, &TReservationSectionForm::AddActionExecute);
    connect(EditAction, &QAction::triggered, this, &TReservationSectionForm::EditActionExecute);
    connect(DeleteAction, &QAction::triggered, this, &TReservationSectionForm::DeleteActionExecute);
    connect(SearchAction, &QAction::triggered, this, &TReservationSectionForm::SearchActionExecute);
    connect(FindAction, &QAction::triggered, this, &TReservationSectionForm::FindActionExecute);
    connect(edtFind, &QLineEdit::textChanged, this, &TReservationSectionForm::edtFindPropertiesChange);
    connect(edtFind, &QLineEdit::returnPressed, this, &TReservationSectionForm::edtFindReturnPressed);
    connect(MainGrid, &TGridView::FocusedRecordChanged, this,
            &TReservationSectionForm::GridTableFocusedRecordChanged);
    InitSection();
}

TReservationSectionForm::~TReservationSectionForm()
{
    // FormDestroy returns early once the bindings are gone, so running it again does nothing.
    FormDestroy();
}

void TReservationSectionForm::BuildDateFilter()
{
    // The date controls go into grpGroups' layout, which must be a QVBoxLayout for this cast to
    // hold.
    const TDateRangeControls controls = AddDateRangeControls(
        grpGroups, static_cast<QVBoxLayout*>(grpGroups->layout()), TDateRangeSectionParts(), SearchAction);
    lblBookTime = controls.lblPreset;
    cbbBookTime = controls.cbbPreset;
    lblFrom = controls.lblFrom;
    edtFrom = controls.edtFrom;
    lblTo = controls.lblTo;
    edtTo = controls.edtTo;
    cxButton1 = controls.cxButton1;
    // Enter searches; the date boxes take a typed date first (their own handling of Enter).
    cbbBookTime->installEventFilter(this);
    // Queued, so the search runs from the event loop after the date edit has finished its own
    // Enter handling and holds the typed date.
    for (TDateEdit* date : {edtFrom, edtTo})
        connect(date, &QLineEdit::returnPressed, this, &TReservationSectionForm::SearchActionExecute,
                Qt::QueuedConnection);
}

bool TReservationSectionForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on the preset combo is consumed here, so the combo itself never sees it; all other
    // events go to the base filter.
    if (watched == cbbBookTime && IsEnterKey(event)) {
        SearchActionExecute();
        return true;
    }
    return TListSectionForm::eventFilter(watched, event);
}

void TReservationSectionForm::BuildFindBox()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(4, 4, 4, 0);
    lblFind = Named(new QLabel(DataPage), QStringLiteral("lblFind"));
    edtFind = Named(new QLineEdit(DataPage), QStringLiteral("edtFind"));
    edtFind->setClearButtonEnabled(true);
    lblFind->setBuddy(edtFind);
    lblFindScope = Named(new QLabel(DataPage), QStringLiteral("lblFindScope"));
    lblFindScope->setVisible(false);
    row->addWidget(lblFind);
    row->addWidget(edtFind, 1);
    row->addWidget(lblFindScope);
    // Index 0 puts the find row above everything else on DataPage; its layout must be a
    // QVBoxLayout.
    static_cast<QVBoxLayout*>(DataPage->layout())->insertLayout(0, row);
    // Single-shot: each keystroke restarts it, and it fires RunFind once, 250 ms after the last
    // one.
    FFindTimer = new QTimer(this);
    FFindTimer->setSingleShot(true);
    FFindTimer->setInterval(FindDelay);
    connect(FFindTimer, &QTimer::timeout, this, &TReservationSectionForm::RunFind);
}

// The list on top, the rooms and guests of the focused reservation under a splitter.
void TReservationSectionForm::BuildRoomGuestPanel()
{
    // RightPanel takes index 1 of CaptionSplitter and MainPages is moved into MainSplitter as its
    // first pane.
    RightPanel = Named(new QWidget, QStringLiteral("RightPanel"));
    auto* layout = new QVBoxLayout(RightPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    MainSplitter = Named(new QSplitter(Qt::Vertical, RightPanel), QStringLiteral("MainSplitter"));
    layout->addWidget(MainSplitter);
    CaptionSplitter->insertWidget(1, RightPanel);
    MainSplitter->addWidget(MainPages);
    Panel1 = Named(new QWidget(MainSplitter), QStringLiteral("Panel1"));
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    cxPageControl1 = Named(new QTabWidget(Panel1), QStringLiteral("cxPageControl1"));
    panelLayout->addWidget(cxPageControl1);
    RoomGuestTab = Named(new QWidget, QStringLiteral("RoomGuestTab"));
    cxPageControl1->addTab(RoomGuestTab, QString());
    auto* tabLayout = new QVBoxLayout(RoomGuestTab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    cxGrid1 = Named(new TGridView(RoomGuestTab), QStringLiteral("cxGrid1"));
    tabLayout->addWidget(cxGrid1);
    MainSplitter->addWidget(Panel1);
    // Extra height is split 3 to 1 between the list and the detail panel, e.g. 400 spare pixels
    // give 300 and 100.
    MainSplitter->setStretchFactor(0, 3);
    MainSplitter->setStretchFactor(1, 1);
    CaptionSplitter->setStretchFactor(1, 1);
}

void TReservationSectionForm::SetupGrids()
{
    MainGrid->Table()->setObjectName(QStringLiteral("GridTable"));
    SetupReservationGrid(MainGrid, true);
    MainGrid->SetShowGroupByBox(true);
    // Columns are added in MasterColumns order, which must match the data source's identity order;
    // only the display order changes after this.
    for (const TMasterColumn& column : MasterColumns)
        MainGrid->AddColumn(QLatin1String(column.Name), QLatin1String(column.Caption), column.Width);
    // Moves column 15 to position 10, right after Guest Title at index 9.
    MainGrid->MoveColumn(GuestColumn, GuestColumnPosition);
    colTotal = MainGrid->ColumnByName(QStringLiteral("colTotal"));
    colTotal->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cxGrid1->Table()->setObjectName(QStringLiteral("RoomGuestTable"));
    SetupReservationGrid(cxGrid1, true);
    AddRoomGuestColumns(cxGrid1);
}

void TReservationSectionForm::SetTexts()
{
    SetListCaptions(QStringLiteral("Reservations"));
    // Each caption is looked up by the column's name, with the MasterColumns caption as the
    // default.
    for (const TMasterColumn& column : MasterColumns) {
        TGridColumn* gridColumn = MainGrid->ColumnByName(QLatin1String(column.Name));
        gridColumn->SetCaption(ComponentCaption(gridColumn->Name(), QLatin1String(column.Caption)));
    }
    SetCaption(RoomGuestTab, QStringLiteral("Rooms And Guests Information"));
    SetRoomGuestCaptions(this, cxGrid1);
    SetCaption(lblBookTime, QStringLiteral("&Book Time"));
    SetCaption(lblFrom, QStringLiteral("&From"));
    SetCaption(lblTo, QStringLiteral("&To"));
    SetCaption(SearchAction, QStringLiteral("Search(F5)"));
    SetCaption(lblFind, QStringLiteral("F&ind (Ctrl+F)"));
    SetCaption(lblFindScope, QStringLiteral("Found among bookings of all dates"));
    edtFind->setPlaceholderText(
        ComponentCaption(QStringLiteral("FindHint"), QStringLiteral("Code, guest, company, phone or email")));
}

void TReservationSectionForm::AddSummaries()
{
    const QString totalFormat = CurrentResources().TotalDisplayFormat();
    // colTotal must already be set by SetupGrids, since both sum summaries use it.
    AddGroupCountSummary(MainGrid, ReservationCountFormat);
    AddGroupSumSummary(MainGrid, totalFormat, colTotal);
    AddFooterCountSummary(MainGrid, ReservationCountFormat,
                          MainGrid->ColumnByName(QStringLiteral("colCode")));
    AddFooterSumSummary(MainGrid, totalFormat, colTotal);
    AddFooterCountSummary(cxGrid1, RoomCountFormat,
                          cxGrid1->ColumnByName(QStringLiteral("colRoomGuestRoom")));
}

void TReservationSectionForm::InitSection()
{
    ApplyDefaultFont(this);
    SetTexts();
    colTotal->SetDisplayFormat(CurrentResources().CurrencyDisplayFormat());
    AddSummaries();
    // The combo is filled and its first preset chosen before ApplyPastDateRange derives From and
    // To from it.
    FillPastDateRanges(cbbBookTime);
    cbbBookTime->setCurrentIndex(0);
    ApplyPastDateRange(edtFrom, edtTo, cbbBookTime);
    // Until here both bindings are null, which ListCount, LoadSelectedRoomGuests and FormDestroy
    // all check for.
    FReservations = std::make_unique<TReservationBinding>(MainGrid);
    FRoomGuests = std::make_unique<TRoomGuestBinding>(cxGrid1);
    ConfigManager->LoadColumnWidths(WidthsSection, *MainGrid);
    ConfigManager->LoadColumnWidths(WidthsSection, *cxGrid1);
    UpdateActionStates();
}

int TReservationSectionForm::ListCount() const
{
    // Gives 0 before InitSection has created the binding.
    return FReservations ? FReservations->List().Count() : 0;
}

TReservation* TReservationSectionForm::SelectedReservation() const
{
    const int index = SelectedIndex();
    // SelectedIndex of -1 means nothing is selected and gives null.
    return index == -1 ? nullptr : FReservations->List().Items(index);
}

// With text in the find box the rows are the bookings of all dates that match it; without,
// the bookings of the period.
void TReservationSectionForm::RefreshSection()
{
    // Stops a pending find so the same search is not run again when the timer fires.
    FFindTimer->stop();
    // Trimmed, so a box holding only spaces searches the period; the stored text is what
    // edtFindReturnPressed and MatchesFind compare against.
    FFindText = edtFind->text().trimmed();
    lblFindScope->setVisible(!FFindText.isEmpty());
    // The loader reads FFindText and the dates when Reload calls it.
    FReservations->Reload([this](TReservationList& list) {
        if (FFindText.isEmpty())
            FrameManager->LoadReservations(list, edtFrom->DateTime(), edtTo->DateTime());
        else
            FrameManager->LoadReservationsFound(list, FFindText);
    });
    UpdateActionStates();
    LoadSelectedRoomGuests();
}

void TReservationSectionForm::SearchActionExecute()
{
    RefreshSection();
}

void TReservationSectionForm::GridTableFocusedRecordChanged()
{
    LoadSelectedRoomGuests();
}

// The lines are read from the database each time: they are not kept with the list. They follow the focused
// row: a mouse click moves the focus before it moves the selection.
void TReservationSectionForm::LoadSelectedRoomGuests()
{
    // Nothing to load into before InitSection has created the detail binding.
    if (!FRoomGuests)
        return;
    const int focused = MainGrid->FocusedRecordIndex();
    // The focused row wins when it lies within the list; otherwise the selected row is used, e.g.
    // focus -1 on a list of 5 falls back to SelectedReservation.
    const TReservation* reservation =
        focused >= 0 && focused < ListCount() ? Reservations().Items(focused) : SelectedReservation();
    // No reservation: the detail list is emptied under an update lock.
    if (!reservation) {
        TGridUpdateLock lock(cxGrid1);
        RoomGuests().Clear();
        return;
    }
    // The ID is held in a local copy that the loader lambda reads by reference.
    const QString id = reservation->ID();
    FRoomGuests->Reload(
        [&id](TReservationRoomGuestList& list) { FrameManager->LoadReservationRoomGuests(list, id); });
}

void TReservationSectionForm::AddActionExecute()
{
    // Checked here as well because the handler can be called directly, not only through the
    // enabled action.
    if (!AddAction->isEnabled())
        return;
    auto reservation = std::make_unique<TReservation>();
    // The editor fills the new object; when it returns false the unsaved reservation is simply
    // destroyed.
    if (!RunRecordEditor<TReservationEditForm>(
            this, [&reservation](TReservationEditForm& editor) { editor.BindReservation(*reservation); }))
        return;
    // A booking just taken is shown, also when the find box would hide it, and also when it was
    // booked outside the searched days (until the next search).
    if (!MatchesFind(*reservation))
        ClearFindWithoutSearch();
    // The binding takes ownership, appends the row and focuses it.
    FReservations->AppendAndFocus(std::move(reservation));
    UpdateActionStates();
    LoadSelectedRoomGuests();
}

void TReservationSectionForm::ClearFindWithoutSearch()
{
    // Blocking textChanged keeps edtFindPropertiesChange from starting the timer, so clearing does
    // not reload the list.
    const QSignalBlocker blocker(edtFind);
    edtFind->clear();
    FFindTimer->stop();
    FFindText.clear();
    lblFindScope->setVisible(false);
}

void TReservationSectionForm::EditActionExecute()
{
    const int index = SelectedIndex();
    // Returns with no row selected or the action disabled.
    if (!EditAction->isEnabled() || index == -1)
        return;
    // The editor works on a copy handed in by the binding.
    FReservations->EditWithEditor<TReservationEditForm>(
        this, index, [](TReservationEditForm& editor, TReservation& copy) { editor.BindReservation(copy); });
    // The editor may have changed the rooms; the lines below show what is stored now.
    LoadSelectedRoomGuests();
}

void TReservationSectionForm::DeleteActionExecute()
{
    const TReservation* reservation = SelectedReservation();
    if (!DeleteAction->isEnabled() || !reservation)
        return;
    // A No leaves both the database and the list untouched.
    if (!AskYesNo(this,
                  ComponentCaption(QStringLiteral("ReservationDelete"),
                                   QStringLiteral("Are you sure you want to delete this reservation?"))))
        return;
    // The row is removed from the database first, then from the list in memory.
    FrameManager->DeleteReservation(reservation->ID());
    RemoveSelectedRecord([this](int index) { Reservations().Delete(index); });
    UpdateActionStates();
    LoadSelectedRoomGuests();
}

void TReservationSectionForm::ExportImageClick()
{
    // Only the main grid is exported, in a modal dialog.
    TExportForm form(this);
    form.BindGrid(MainGrid);
    RunModal(form);
}

void TReservationSectionForm::FindActionExecute()
{
    edtFind->setFocus();
    // Selecting all lets the next keystroke replace the old text.
    edtFind->selectAll();
}

// The search runs shortly after the last keystroke, not on every one: it reads every date.
void TReservationSectionForm::edtFindPropertiesChange()
{
    // Starting a running single-shot timer restarts its 250 ms.
    FFindTimer->start();
}

void TReservationSectionForm::RunFind()
{
    RefreshSection();
}

// Enter in the find box opens the booking found (the focused row), the search run first when
// the typing has not yet started it.
void TReservationSectionForm::edtFindReturnPressed()
{
    // Searches now when a find is still pending or the text differs from the last search, e.g.
    // "smi" typed and Enter pressed within 250 ms; then the focused row is edited.
    if (FFindTimer->isActive() || edtFind->text().trimmed() != FFindText)
        RunFind();
    if (EditAction->isEnabled())
        EditAction->trigger();
}

// Letter case is ignored for every alphabet, not only for English letters.
bool TReservationSectionForm::MatchesFind(const TReservation& reservation) const
{
    // An empty find matches every reservation.
    if (FFindText.isEmpty())
        return true;
    // Both sides are case-folded, and a match is a substring of the code, guest name, company,
    // phone or email.
    const QString folded = FFindText.toCaseFolded();
    for (const QString& text : {reservation.Code(), ReservationGuestName(reservation),
                                reservation.CompanyName(), reservation.Phone(), reservation.Email()}) {
        if (text.toCaseFolded().contains(folded))
            return true;
    }
    return false;
}

// Shutdown goes on whatever happens here; the database is gone by now and is not touched.
void TReservationSectionForm::FormDestroy()
{
    // Null bindings mean the section was never initialised or was already shut down.
    if (!FReservations)
        return;
    try {
        ConfigManager->SaveColumnWidths(WidthsSection, *MainGrid);
        ConfigManager->SaveColumnWidths(WidthsSection, *cxGrid1);
    } catch (const std::exception& error) {
        // Errors from saving are shown with no parent window and not rethrown.
        ShowError(nullptr, QString::fromUtf8(error.what()));
    }
    // The detail binding is released before the main one.
    FRoomGuests.reset();
    FReservations.reset();
}
