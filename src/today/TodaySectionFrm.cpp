/*
 * Runs the front desk's Today section: a day box, the desk buttons and four grids (arrivals, in
 * house, departures, overdue) laid out two by two, each showing a TTodayList that
 * FrameManager->LoadTodayList fills for the chosen day. FCurrentList names the grid that keys,
 * buttons and printing act on; it follows keyboard focus, keys typed in a grid and reloads that
 * leave it empty. Check-in, check-out and no-show go through RunDeskAction, which keeps the
 * returned TTodayAction in FLastAction for a single undo and then reloads every list with the same
 * reservation focused. The current list can be printed or written to PDF as an HTML table.
 */
#include "today/TodaySectionFrm.h"

#include "core/AppErrors.h"
#include "reservations/ReservationEditFrm.h"
#include "store/FormatUtils.h"
#include "store/FrameManagerClasses.h"
#include "store/ReservationDSClasses.h"
#include "store/ResourceManagerClasses.h"
#include "ui/LiveUpdates.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/GridColumn.h"
#include "ui/widgets/GridTable.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Kinds is in the enum's order, so position i is IndexOf(kind); ListTexts, FGroups, FGrids and
// FLists are indexed the same way and must keep that order.
const TTodayListKind Kinds[TTodaySectionForm::ListTotal] = {
    TTodayListKind::Arrivals, TTodayListKind::InHouse, TTodayListKind::Departures, TTodayListKind::Overdue};

struct TListText {
    const char* GroupName;
    const char* GridName;
    const char* Title;
};

// The group name is both the widget's object name and the key ComponentCaption looks up, with
// Title passed alongside it.
const TListText ListTexts[TTodaySectionForm::ListTotal] = {
    {"grpArrivals", "grdArrivals", "Arrivals"},
    {"grpInHouse", "grdInHouse", "In house"},
    {"grpDepartures", "grdDepartures", "Departures"},
    {"grpOverdue", "grdOverdue", "Overdue"},
};

struct TColumnText {
    const char* Name;
    const char* Caption;
    int Width;
};

// In the data source's column order.
const TColumnText Columns[TTodayDataSource::ColumnTotal] = {
    {"colCode", "Code", 96},       {"colGuests", "Guest(s)", 140},    {"colRooms", "Room(s)", 70},
    {"colCheckIn", "Arrival", 78}, {"colCheckOut", "Departure", 78},  {"colNights", "Nights", 46},
    {"colPeople", "Ad./Ch.", 52},  {"colBalance", "Balance Due", 80}, {"colNotes", "Notes", 140},
    {"colStatus", "Status", 70},
};

int IndexOf(TTodayListKind kind)
{
    return static_cast<int>(kind);
}

const double Cent = 0.005;

} // namespace

// The top bar and grids must exist before the actions, menu and connections that refer to them,
// and InitSection runs last because SetTexts writes captions on every action and button.
TTodaySectionForm::TTodaySectionForm(QWidget* parent)
    : TSectionBaseForm(QStringLiteral("TodaySectionForm"), parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    BuildTopBar();
    BuildLists();
    CheckInAction = NewAction(QStringLiteral("CheckInAction"), QKeySequence(Qt::Key_I),
                              &TTodaySectionForm::CheckInActionExecute);
    CheckOutAction = NewAction(QStringLiteral("CheckOutAction"), QKeySequence(Qt::Key_O),
                               &TTodaySectionForm::CheckOutActionExecute);
    NoShowAction = NewAction(QStringLiteral("NoShowAction"), QKeySequence(Qt::Key_N),
                             &TTodaySectionForm::NoShowActionExecute);
    OpenAction =
        NewAction(QStringLiteral("OpenAction"), QKeySequence(), &TTodaySectionForm::OpenActionExecute);
    UndoAction = NewAction(QStringLiteral("UndoAction"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                           &TTodaySectionForm::UndoActionExecute);
    auto* menu = new QMenu(this);
    menu->addActions({CheckInAction, CheckOutAction, NoShowAction, OpenAction, UndoAction});
    for (TGridView* grid : FGrids)
        grid->SetPopupMenu(menu);
    connect(btnCheckIn, &QPushButton::clicked, this, &TTodaySectionForm::CheckInActionExecute);
    connect(btnCheckOut, &QPushButton::clicked, this, &TTodaySectionForm::CheckOutActionExecute);
    connect(btnNoShow, &QPushButton::clicked, this, &TTodaySectionForm::NoShowActionExecute);
    connect(btnOpen, &QPushButton::clicked, this, &TTodaySectionForm::OpenActionExecute);
    connect(btnUndo, &QPushButton::clicked, this, &TTodaySectionForm::UndoActionExecute);
    connect(btnPrint, &QPushButton::clicked, this, &TTodaySectionForm::PrintActionExecute);
    connect(btnPdf, &QPushButton::clicked, this, &TTodaySectionForm::PdfActionExecute);
    connect(edtDay, &TDateEdit::DateChanged, this, &TTodaySectionForm::RefreshSection);
    // Keeps FCurrentList on whichever grid takes the keyboard.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
    // Another desk's check-in or booking shows here as it happens.
    if (FrameManager)
        new TLiveUpdates(*this, &FrameManager->Changes(), [this] { RefreshSection(); });
    InitSection();
}

TTodaySectionForm::~TTodaySectionForm() = default;

// Tab-only focus keeps a clicked button from taking the keyboard, so the grid that had it stays
// the current list while the button's action runs. The bar goes into the QVBoxLayout made in the
// constructor, which the static_cast assumes.
void TTodaySectionForm::BuildTopBar()
{
    auto* bar = new QHBoxLayout();
    auto* lblDay = new QLabel(this);
    lblDay->setObjectName(QStringLiteral("lblDay"));
    edtDay = new TDateEdit(this);
    edtDay->setObjectName(QStringLiteral("edtDay"));
    edtDay->SetDate(QDate::currentDate());
    lblDay->setBuddy(edtDay);
    bar->addWidget(lblDay);
    bar->addWidget(edtDay);
    bar->addSpacing(12);
    auto button = [this, bar](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::TabFocus);
        bar->addWidget(b);
        return b;
    };
    btnCheckIn = button("btnCheckIn");
    btnCheckOut = button("btnCheckOut");
    btnNoShow = button("btnNoShow");
    btnOpen = button("btnOpen");
    btnUndo = button("btnUndo");
    bar->addStretch(1);
    btnPrint = button("btnPrint");
    btnPdf = button("btnPdf");
    static_cast<QVBoxLayout*>(layout())->addLayout(bar);
}

// Every grid gets the same ten columns; i / 2 and i % 2 put arrivals and in house on the first row
// and departures and overdue on the second. Enter counts as a double-click, which opens the row.
void TTodaySectionForm::BuildLists()
{
    auto* lists = new QGridLayout();
    for (int i = 0; i < ListTotal; ++i) {
        auto* group = new QGroupBox(this);
        group->setObjectName(QLatin1String(ListTexts[i].GroupName));
        auto* inner = new QVBoxLayout(group);
        inner->setContentsMargins(4, 4, 4, 4);
        auto* grid = new TGridView(group);
        grid->setObjectName(QLatin1String(ListTexts[i].GridName));
        for (const TColumnText& column : Columns)
            grid->AddColumn(QLatin1String(column.Name), QLatin1String(column.Caption), column.Width);
        grid->Column(TTodayDataSource::BalanceColumn)->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->SetEnterActsAsDoubleClick(true);
        // kind is captured per grid, so a key first makes its own grid the current list and only
        // then does ListKey act.
        grid->SetKeyHandler([this, kind = Kinds[i]](QKeyEvent* key) {
            // A key in a list is meant for its focused row.
            if (FCurrentList != kind) {
                FCurrentList = kind;
                UpdateActionStates();
            }
            return ListKey(key);
        });
        connect(grid, &TGridView::RowDoubleClicked, this, [this](int record) {
            // A double-click that hits no row gives -1 and opens nothing.
            if (record >= 0)
                OpenActionExecute();
        });
        connect(grid, &TGridView::FocusedRecordChanged, this, [this] { UpdateActionStates(); });
        inner->addWidget(grid);
        lists->addWidget(group, i / 2, i % 2);
        FGroups[i] = group;
        FGrids[i] = grid;
        // The binding made on the grid holds the list and data source that this grid shows.
        FLists[i] = std::make_unique<TBinding>(grid);
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(lists, 1);
}

// An empty key gives no shortcut; OpenAction is reached through Enter in a grid instead.
// WidgetWithChildrenShortcut makes the shortcuts work only while the keyboard is inside this
// section, and addAction registers the action on the section so its shortcut is seen at all.
QAction* TTodaySectionForm::NewAction(const QString& name, const QKeySequence& key,
                                      void (TTodaySectionForm::*handler)())
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    addAction(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// The balance column of every grid takes the currency display format from the resources.
void TTodaySectionForm::InitSection()
{
    SetTexts();
    const QString currency = CurrentResources().CurrencyDisplayFormat();
    for (TGridView* grid : FGrids)
        grid->Column(TTodayDataSource::BalanceColumn)->SetDisplayFormat(currency);
    UpdateActionStates();
}

// The buttons copy the action texts after SetCaption so each button and its action show the same
// caption; UpdateTitles comes last so the counts are added to the new titles.
void TTodaySectionForm::SetTexts()
{
    SetCaption(findChild<QLabel*>(QStringLiteral("lblDay")), QStringLiteral("&Day"));
    SetCaption(CheckInAction, QStringLiteral("Check In (I)"));
    SetCaption(CheckOutAction, QStringLiteral("Check Out (O)"));
    SetCaption(NoShowAction, QStringLiteral("No Show (N)"));
    SetCaption(OpenAction, QStringLiteral("Open (Enter)"));
    SetCaption(UndoAction, QStringLiteral("Undo (Ctrl+Z)"));
    btnCheckIn->setText(CheckInAction->text());
    btnCheckOut->setText(CheckOutAction->text());
    btnNoShow->setText(NoShowAction->text());
    btnOpen->setText(OpenAction->text());
    btnUndo->setText(UndoAction->text());
    SetCaption(btnPrint, QStringLiteral("&Print..."));
    SetCaption(btnPdf, QStringLiteral("PD&F..."));
    for (TGridView* grid : FGrids) {
        for (int i = 0; i < TTodayDataSource::ColumnTotal; ++i)
            grid->Column(i)->SetCaption(
                ComponentCaption(QLatin1String(Columns[i].Name), QLatin1String(Columns[i].Caption)));
    }
    UpdateTitles();
}

QString TTodaySectionForm::ListTitle(TTodayListKind kind) const
{
    const TListText& text = ListTexts[IndexOf(kind)];
    return ComponentCaption(QLatin1String(text.GroupName), QLatin1String(text.Title));
}

// A list of three rows is titled "Arrivals (3)".
void TTodaySectionForm::UpdateTitles()
{
    for (TTodayListKind kind : Kinds)
        FGroups[IndexOf(kind)]->setTitle(
            QStringLiteral("%1 (%2)").arg(ListTitle(kind)).arg(FLists[IndexOf(kind)]->List().Count()));
}

// An empty day box stands for today.
QDate TTodaySectionForm::Day() const
{
    return edtDay->IsEmpty() ? QDate::currentDate() : edtDay->Date();
}

TTodayList& TTodaySectionForm::List(TTodayListKind kind)
{
    return FLists[IndexOf(kind)]->List();
}

TGridView* TTodaySectionForm::Grid(TTodayListKind kind) const
{
    return FGrids[IndexOf(kind)];
}

// Null when the current grid has no focused row or its index lies past the end of the list.
TTodayEntry* TTodaySectionForm::FocusedEntry() const
{
    const TBinding& binding = *FLists[IndexOf(FCurrentList)];
    const int index = Grid(FCurrentList)->FocusedRecordIndex();
    return index >= 0 && index < binding.List().Count() ? binding.List().Items(index) : nullptr;
}

void TTodaySectionForm::RefreshSection()
{
    // The ID is kept rather than the pointer, because the reload refills the lists.
    const TTodayEntry* focused = FocusedEntry();
    ReloadFocusing(focused ? focused->ID() : QString());
}

// All four lists are loaded first, each under its grid's update lock, and only then focused. In
// each list the row with id gets the focus, otherwise the first row; an empty list gets no focus
// call.
void TTodaySectionForm::ReloadFocusing(const QString& id)
{
    const TDateTime day = DateTimeFromQDate(Day());
    for (TTodayListKind kind : Kinds) {
        TGridView* grid = Grid(kind);
        TGridUpdateLock lock(grid);
        FrameManager->LoadTodayList(List(kind), kind, day);
    }
    for (TTodayListKind kind : Kinds) {
        TGridView* grid = Grid(kind);
        const TTodayList& list = List(kind);
        int record = list.Count() > 0 ? 0 : -1;
        for (int i = 0; i < list.Count(); ++i) {
            if (!id.isEmpty() && list.Items(i)->ID() == id)
                record = i;
        }
        if (record >= 0)
            grid->FocusRecord(record);
    }
    // The keys act on a row: an empty list hands the keyboard to the first list that has one.
    if (List(FCurrentList).Count() == 0) {
        // Lists are tried in Kinds order, so an empty Arrivals hands the keys to In house when it
        // has rows.
        for (TTodayListKind kind : Kinds) {
            if (List(kind).Count() > 0) {
                FCurrentList = kind;
                break;
            }
        }
    }
    UpdateTitles();
    UpdateActionStates();
    // Typing a day in the date box keeps the keyboard there.
    if (isVisible() && !edtDay->isAncestorOf(QApplication::focusWidget()) &&
        QApplication::focusWidget() != edtDay)
        Grid(FCurrentList)->Table()->setFocus();
}

// A status of 0 or 1 allows check-in and no-show, 2 allows check-out, and no focused row (status
// -1) allows neither. Undo depends only on a kept action, not on the row, and the buttons copy
// their actions' states.
void TTodaySectionForm::UpdateActionStates()
{
    const TTodayEntry* entry = FocusedEntry();
    const int status = entry ? entry->Status() : -1;
    const bool arriving = status == 0 || status == 1;
    CheckInAction->setEnabled(arriving);
    NoShowAction->setEnabled(arriving);
    CheckOutAction->setEnabled(status == 2);
    OpenAction->setEnabled(entry != nullptr);
    UndoAction->setEnabled(FLastAction.has_value());
    btnCheckIn->setEnabled(CheckInAction->isEnabled());
    btnNoShow->setEnabled(NoShowAction->isEnabled());
    btnCheckOut->setEnabled(CheckOutAction->isEnabled());
    btnOpen->setEnabled(OpenAction->isEnabled());
    btnUndo->setEnabled(UndoAction->isEnabled());
}

// Focus on a grid or a widget inside it makes that grid the current list; focus anywhere else,
// such as the day box, leaves the current list as it was.
void TTodaySectionForm::FocusChanged(QWidget* now)
{
    for (TTodayListKind kind : Kinds) {
        if (now && (now == Grid(kind) || Grid(kind)->isAncestorOf(now))) {
            FCurrentList = kind;
            UpdateActionStates();
        }
    }
}

// The section's keys work in a list also where the window's shortcuts do not reach (a list
// that has the keyboard while the window is not the active one).
bool TTodaySectionForm::ListKey(QKeyEvent* key)
{
    // Ctrl+Z is checked before the modifier test, which passes every other key that has a modifier
    // back to the grid.
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Z) {
        UndoAction->trigger();
        return true;
    }
    if (key->modifiers() != Qt::NoModifier)
        return false;
    // true reports the key as used. Left and Right step the day; the action handlers check their
    // action's state themselves.
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        ChangeDay(key->key() == Qt::Key_Left ? -1 : 1);
        return true;
    case Qt::Key_I:
        CheckInAction->trigger();
        return true;
    case Qt::Key_O:
        CheckOutAction->trigger();
        return true;
    case Qt::Key_N:
        NoShowAction->trigger();
        return true;
    default:
        return false;
    }
}

void TTodaySectionForm::ChangeDay(int days)
{
    edtDay->SetDate(Day().addDays(days));
}

void TTodaySectionForm::SelectPrior()
{
    Grid(FCurrentList)->FocusPriorRow();
}

void TTodaySectionForm::SelectNext()
{
    Grid(FCurrentList)->FocusNextRow();
}

// The focused entry is copied before the action, which may reload the lists (as check-out does
// after the editor saves) and so replace the entry the pointer refers to. An empty result, from a
// question answered No or a cancelled editor, keeps the previous FLastAction. A failure shows its
// message, and the lists are reloaded in every case so that they show what is stored.
template <typename TAct> void TTodaySectionForm::RunDeskAction(TAct act)
{
    const TTodayEntry* entry = FocusedEntry();
    if (!entry)
        return;
    const TTodayEntry read = *entry;
    try {
        std::optional<TTodayAction> done = act(read);
        if (done)
            FLastAction = done;
    } catch (const EAppError& e) {
        ShowInfo(this, e.Message());
    }
    ReloadFocusing(read.ID());
}

void TTodaySectionForm::CheckInActionExecute()
{
    if (!CheckInAction->isEnabled())
        return;
    // The check-in is dated by the computer's current date, not by the day in the box.
    RunDeskAction([](const TTodayEntry& entry) -> std::optional<TTodayAction> {
        return FrameManager->CheckInReservation(entry, DateTimeFromQDate(QDate::currentDate()));
    });
}

void TTodaySectionForm::CheckOutActionExecute()
{
    if (!CheckOutAction->isEnabled())
        return;
    RunDeskAction([this](const TTodayEntry& read) -> std::optional<TTodayAction> {
        TTodayEntry entry = read;
        // Answering No to the balance question goes straight on to the check-out; Yes opens the
        // editor, and a cancelled editor or a reservation that cannot be loaded drops the
        // check-out.
        if (entry.Balance() > Cent) {
            const QString question =
                ComponentCaption(
                    QStringLiteral("BalanceDue"),
                    QStringLiteral("Reservation %1 has a balance due of %2. Record the payment in "
                                   "the reservation editor before checking out?"))
                    .arg(entry.Code(),
                         FormatFloat(CurrentResources().CurrencyDisplayFormat(), entry.Balance()));
            if (AskYesNo(this, question)) {
                if (!OpenInEditor(entry.ID()))
                    return std::nullopt;
                // The editor saved: check out what is stored now.
                ReloadFocusing(entry.ID());
                const TTodayEntry* saved = FocusedEntry();
                // ReloadFocusing focuses the reservation in every list that holds it, but
                // FocusedEntry reads only the current list; when the reservation is not the
                // focused row there, nothing is checked out.
                if (!saved || saved->ID() != entry.ID())
                    return std::nullopt;
                entry = *saved;
            }
        }
        const QDate today = QDate::currentDate();
        bool shorten = false;
        // The stored check-out is "yyyy-MM-dd hh:nn:ss", whose first ten characters are the day.
        // The question comes only for a departure after today, and No still checks out, with
        // shorten false.
        const QDate departure = QDate::fromString(entry.CheckOutDate().left(10), Qt::ISODate);
        if (departure.isValid() && today < departure)
            shorten = AskYesNo(
                this,
                ComponentCaption(QStringLiteral("EarlyDeparture"),
                                 QStringLiteral("Reservation %1 is booked until %2. Shorten the stay to "
                                                "today and free the remaining nights of its rooms?"))
                    .arg(entry.Code(), departure.toString(QStringLiteral("yyyy-MM-dd"))));
        return FrameManager->CheckOutReservation(entry, DateTimeFromQDate(today), shorten);
    });
}

void TTodaySectionForm::NoShowActionExecute()
{
    if (!NoShowAction->isEnabled())
        return;
    RunDeskAction([this](const TTodayEntry& entry) -> std::optional<TTodayAction> {
        const QDate today = QDate::currentDate();
        // Rooms are freed from today's date on, the same date the question shows.
        if (!AskYesNo(this,
                      ComponentCaption(QStringLiteral("NoShowQuestion"),
                                       QStringLiteral("Mark reservation %1 (%2) as a no-show and free its "
                                                      "rooms from %3 on?"))
                          .arg(entry.Code(), entry.Guests(), today.toString(QStringLiteral("yyyy-MM-dd")))))
            return std::nullopt;
        return FrameManager->MarkNoShow(entry, DateTimeFromQDate(today));
    });
}

// There is one level of undo: FLastAction is cleared only after UndoTodayAction succeeds, so after
// a failure the same action stays offered. The reload then focuses the reservation that the action
// changed.
void TTodaySectionForm::UndoActionExecute()
{
    if (!FLastAction)
        return;
    const TTodayAction action = *FLastAction;
    try {
        FrameManager->UndoTodayAction(action);
        FLastAction.reset();
    } catch (const EAppError& e) {
        ShowInfo(this, e.Message());
    }
    ReloadFocusing(action.ReservationID);
}

// Returns false when the reservation cannot be loaded; otherwise it returns true only when the
// editor's RunModal returns 1, which check-out takes to mean the editor saved.
bool TTodaySectionForm::OpenInEditor(const QString& id)
{
    TReservation reservation;
    if (!FrameManager->LoadReservation(reservation, id))
        return false;
    TReservationEditForm editor(this);
    editor.BindReservation(reservation);
    return RunModal(editor) == 1;
}

void TTodaySectionForm::OpenActionExecute()
{
    const TTodayEntry* entry = FocusedEntry();
    if (!entry)
        return;
    // The ID is copied before the editor runs, and the reload afterwards shows any change that the
    // editor saved.
    const QString id = entry->ID();
    OpenInEditor(id);
    ReloadFocusing(id);
}

// Builds an HTML table of the current list for the chosen day. The headers are the grid's column
// captions and the cells are the data source's display text, except the balance, which is
// formatted from the raw number with the currency format. Every text is HTML-escaped, and a
// closing line gives the row count.
std::unique_ptr<QTextDocument> TTodaySectionForm::PrintedList() const
{
    const TTodayList& list = FLists[IndexOf(FCurrentList)]->List();
    const TTodayDataSource& source = FLists[IndexOf(FCurrentList)]->DataSource();
    QString html =
        QStringLiteral("<h2>%1 &mdash; %2</h2><table border='1' cellspacing='0' cellpadding='3'><tr>")
            .arg(ListTitle(FCurrentList).toHtmlEscaped(), Day().toString(QStringLiteral("yyyy-MM-dd")));
    const TGridView* grid = Grid(FCurrentList);
    for (int column = 0; column < TTodayDataSource::ColumnTotal; ++column)
        html += QStringLiteral("<th>%1</th>").arg(grid->Column(column)->Caption().toHtmlEscaped());
    html += QStringLiteral("</tr>");
    for (int row = 0; row < list.Count(); ++row) {
        html += QStringLiteral("<tr>");
        for (int column = 0; column < TTodayDataSource::ColumnTotal; ++column) {
            QString text = source.index(row, column).data().toString();
            if (column == TTodayDataSource::BalanceColumn)
                text = FormatFloat(CurrentResources().CurrencyDisplayFormat(), list.Items(row)->Balance());
            html += QStringLiteral("<td>%1</td>").arg(text.toHtmlEscaped());
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><p>%1</p>").arg(list.Count());
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(html);
    return document;
}

void TTodaySectionForm::PrintActionExecute()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    const std::unique_ptr<QTextDocument> document = PrintedList();
    // paintRequested can come more than once, each time printing the same document, which lives
    // until this method returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&document](QPrinter* target) { document->print(target); });
    RunModal(preview);
}

void TTodaySectionForm::WritePdf(const QString& fileName) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    PrintedList()->print(&printer);
}

void TTodaySectionForm::PdfActionExecute()
{
    TFileRequest request;
    request.Owner = this;
    // The default name is the list's title without spaces, then the day as yyyyMMdd, then ".pdf";
    // "In house" gives "Inhouse" followed by the digits.
    request.FileName = ListTitle(FCurrentList).remove(QLatin1Char(' ')) +
                       Day().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".pdf");
    request.Filter = QStringLiteral("PDF files (*.pdf)");
    request.DefaultSuffix = QStringLiteral("pdf");
    const QString fileName = AskSaveFileName(request).FileName;
    if (!fileName.isEmpty())
        WritePdf(fileName);
}
