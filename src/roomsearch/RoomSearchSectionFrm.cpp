/*
 * Shows a room availability chart: one row per room, with its room and room type columns frozen at
 * the left, and one column per night from today across a preset range. Booked nights are painted
 * as bars by TRoomSearchBarDelegate, in the colours, bold cells and hints given here. Rooms and
 * the nights in sight are read at once; the other nights are read in slices on later turns of the
 * event loop, or all at once before a sort, an export, a selection or a move needs them. Changes
 * from the frame manager's change feed reload only the rows they touch. A double click opens a
 * booking or starts a new one, and a booking can be dragged or moved with Ctrl+arrows, each saved
 * move going onto an undo stack.
 */
#include "roomsearch/RoomSearchSectionFrm.h"

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "reservations/ReservationEditFrm.h"
#include "store/ChangeFeed.h"
#include "store/FrameManagerClasses.h"
#include "store/GUIDUtils.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "ui/DateRangeControls.h"
#include "ui/ExportFrm.h"
#include "ui/LiveUpdates.h"
#include "ui/UiColors.h"
#include "ui/UiUtils.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/FlowLayout.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/ImageButton.h"
#include "ui/widgets/PickCombo.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const int RowHeight = 50;
const int RoomColumnWidth = 90;
const int RoomTypeColumnWidth = 110;
// Night columns follow the room columns by identity, so a night's index and its column identity
// differ by this constant: the third night (index 2) is column FirstNightColumn + 2.
const int FirstNightColumn = TRoomSearchDataSource::FirstNightColumn;
// The column of the night index (0 for the first night of the search), and back.
int ColumnOfNight(int night)
{
    return FirstNightColumn + night;
}
int NightIndex(int column)
{
    return column - FirstNightColumn;
}
// The room columns' visibility is kept under this section of Config.ini.
const QString SettingsSection = QStringLiteral("RoomSearch");
// The least width of a night. LastVisibleNight also uses it to guess how many nights fill the
// screen, and NightWidthForNames starts from it.
const int DayColumnWidth = 86;
// Nights are widened for their guests' names up to this width; a longer name shows in full in
// its hint.
const int WidestDayColumn = 2 * DayColumnWidth;
// "In 7 days".
const int FirstPreset = 2;
// Days are written to reservations and headers in this form, and StayDate reads them back in it.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

QString DayText(const QDate& day)
{
    return day.toString(DateFormat);
}

bool IsWeekEnd(const QDate& day)
{
    // Qt numbers the weekdays from Monday as 1 to Sunday as 7, so only Saturday (6) and Sunday (7)
    // pass.
    return day.dayOfWeek() >= Qt::Saturday;
}

// The day of a stored date text ("yyyy-mm-dd", maybe with a time), read without the general
// date parser, which costs more than the rest of a bar.
QDate StayDay(QStringView text)
{
    // Text shorter than ten characters, or without dashes at positions 4 and 7, gives an invalid
    // date.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return QDate();
    bool year = false;
    bool month = false;
    bool day = false;
    const QDate date(text.mid(0, 4).toInt(&year), text.mid(5, 2).toInt(&month), text.mid(8, 2).toInt(&day));
    // Each part must read as a number; a number out of range, such as month 13, still gives an
    // invalid QDate.
    return year && month && day ? date : QDate();
}

// The nights read after the chart's first paint, per turn of the event loop: a few milliseconds.
const int NightsPerSlice = 31;

} // namespace

TRoomSearchSectionForm::TRoomSearchSectionForm(QWidget* parent)
    : TDateRangeSectionForm(
          QStringLiteral("RoomSearchSectionForm"),
          {TDateRangeKind::Future, QStringLiteral("cbbBookTime"), QStringLiteral("lblBookTime")}, parent)
{
    // The preset combo of the base class serves as this form's booking-time combo.
    cbbBookTime = cbbPreset;
    SearchOnEnter(cbbBookTime);

    ReservationAction = new QAction(this);
    ReservationAction->setObjectName(QStringLiteral("ReservationAction"));
    connect(ReservationAction, &QAction::triggered, this, &TRoomSearchSectionForm::ReservationActionExecute);
    UndoMoveAction = new QAction(this);
    UndoMoveAction->setObjectName(QStringLiteral("UndoMoveAction"));
    // Tied to this form and its children, Ctrl+Z undoes a move from anywhere in the form but not
    // in other windows.
    UndoMoveAction->setShortcut(QKeySequence::Undo);
    UndoMoveAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(UndoMoveAction);
    connect(UndoMoveAction, &QAction::triggered, this, &TRoomSearchSectionForm::UndoMoveActionExecute);
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    // The entry is made without text; it copies the text of ReservationAction whenever that
    // changes, which SetTexts brings about later.
    QAction* item = GridPopupMenu->addAction(QString());
    item->setObjectName(QStringLiteral("barReservation"));
    connect(item, &QAction::triggered, ReservationAction, &QAction::trigger);
    connect(ReservationAction, &QAction::changed, item,
            [this, item] { item->setText(ReservationAction->text()); });

    // The two room columns are added before any night column, so the nights start at
    // FirstNightColumn.
    colRoom = MainGrid->AddColumn(QStringLiteral("colRoom"), QStringLiteral("Room"), RoomColumnWidth);
    colRoomType =
        MainGrid->AddColumn(QStringLiteral("colRoomType"), QStringLiteral("Room Type"), RoomTypeColumnWidth);
    // The toggles read the stored choice now, so each room column starts shown or hidden as it was
    // last left.
    ShowRoomAction = NewColumnToggle(QStringLiteral("ShowRoomAction"), colRoom);
    ShowRoomTypeAction = NewColumnToggle(QStringLiteral("ShowRoomTypeAction"), colRoomType);
    GridPopupMenu->addSeparator();
    GridPopupMenu->addAction(ShowRoomAction);
    GridPopupMenu->addAction(ShowRoomTypeAction);
    // The header menu shares the same two actions, so a check in either menu shows in both.
    HeaderPopupMenu = new QMenu(this);
    HeaderPopupMenu->setObjectName(QStringLiteral("HeaderPopupMenu"));
    HeaderPopupMenu->addAction(ShowRoomAction);
    HeaderPopupMenu->addAction(ShowRoomTypeAction);
    // The panel must exist before InitSection, because SetTexts looks up the legend's labels by
    // name.
    BuildButtonPanel();
    InitSection();
}

TRoomSearchSectionForm::~TRoomSearchSectionForm()
{
    // Frees the live updates and the binding while the form's members still exist.
    FormDestroy();
}

// A checked entry that shows or hides one of the room columns and keeps the choice in Config.ini.
QAction* TRoomSearchSectionForm::NewColumnToggle(const QString& name, TGridColumn* column)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setCheckable(true);
    // Without ConfigManager, or with no stored value (default 1), the column is shown; only a
    // stored 0 hides it.
    const bool shown =
        !ConfigManager || ConfigManager->ReadInteger(SettingsSection, VisibleKey(column), 1) != 0;
    column->SetVisible(shown);
    action->setChecked(shown);
    // Each toggle goes through ShowRoomColumn, which also stores the choice and refits the nights.
    connect(action, &QAction::toggled, this, [this, column](bool on) { ShowRoomColumn(column, on); });
    return action;
}

QString TRoomSearchSectionForm::VisibleKey(const TGridColumn* column)
{
    // For example "colRoomVisible" for the room column.
    return column->Name() + QStringLiteral("Visible");
}

void TRoomSearchSectionForm::ShowRoomColumn(TGridColumn* column, bool shown)
{
    // Nothing is stored or refitted when the column is already in that state.
    if (column->Visible() == shown)
        return;
    column->SetVisible(shown);
    if (ConfigManager)
        ConfigManager->WriteString(SettingsSection, VisibleKey(column),
                                   shown ? QStringLiteral("1") : QStringLiteral("0"));
    // The nights share the width left beside the visible room columns, so showing or hiding one
    // changes their width.
    FitDayColumns();
}

void TRoomSearchSectionForm::BuildButtonPanel()
{
    ButtonPanel = new QWidget(DataPage);
    ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    auto* layout = new QHBoxLayout(ButtonPanel);
    btnAdd = new QPushButton(ButtonPanel);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setAutoDefault(false);
    // The button follows ReservationAction rather than having a handler of its own.
    BindButtonToAction(btnAdd, ReservationAction);
    ExportImage = CreateExportImage(this);
    ExportImage->setParent(ButtonPanel);
    connect(ExportImage, &TImageButton::clicked, this, &TRoomSearchSectionForm::ExportImageClick);
    // The add button sits at the left and the export button at the right, with the legend between
    // them taking the spare width.
    layout->addWidget(btnAdd, 0, Qt::AlignTop);
    layout->addSpacing(16);
    BuildLegend(layout);
    layout->addWidget(ExportImage, 0, Qt::AlignTop);
    DataLayout->addWidget(ButtonPanel);
}

void TRoomSearchSectionForm::BuildLegend(QBoxLayout* layout)
{
    // Each colour stays beside its word; the pairs run on in a second row in a narrow window.
    Legend = new QWidget(ButtonPanel);
    Legend->setObjectName(QStringLiteral("Legend"));
    auto* items = new TFlowLayout(Legend);
    // Each entry is a fixed 14-pixel swatch in the colour plus an empty label, named so that
    // SetTexts can find and fill it.
    const auto addItem = [&](const QString& name, const QColor& colour) {
        auto* item = new QWidget(Legend);
        auto* pair = new QHBoxLayout(item);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(4);
        auto* swatch = new QLabel(item);
        swatch->setFixedSize(14, 14);
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #888;").arg(colour.name()));
        auto* text = new QLabel(item);
        text->setObjectName(name);
        pair->addWidget(swatch);
        pair->addWidget(text);
        items->addWidget(item);
    };
    // Statuses 0 to 4 match the loop in SetTexts and the named cases of StatusColor.
    for (int status = 0; status <= 4; ++status)
        addItem(QStringLiteral("lblLegend%1").arg(status), StatusColor(status));
    addItem(QStringLiteral("lblLegendDouble"), DoubleBookingColor());
    addItem(QStringLiteral("lblLegendToday"), TodayColor());
    layout->addWidget(Legend, 1);
}

void TRoomSearchSectionForm::InitSection()
{
    ApplyDefaultFont(this);
    // SetTexts needs the legend built in BuildButtonPanel, and SetupGrid needs the columns made in
    // the constructor.
    SetTexts();
    SetupGrid();
    // Choosing the preset sets the dates the first search reads.
    SelectPreset(FirstPreset);
    // Every preset starts today, so every search does.
    SetEditReadOnly(edtFrom, true);
    // The binding's list holds the rooms and their nights; its data source repaints rows after
    // reads and changes.
    FBinding = std::make_unique<TBinding>(MainGrid);
    // A single-shot timer with a zero interval runs ReadNextNights on the next turn of the event
    // loop, and ReadNextNights starts it again while nights remain, so input and paints run
    // between slices.
    FReadTimer = new QTimer(this);
    FReadTimer->setSingleShot(true);
    FReadTimer->setInterval(0);
    connect(FReadTimer, &QTimer::timeout, this, &TRoomSearchSectionForm::ReadNextNights);
    // A sort by a night compares every room's night.
    connect(MainGrid->Table()->horizontalHeader(), &QHeaderView::sectionPressed, this,
            &TRoomSearchSectionForm::FinishReadingNights);
    // Without a frame manager there is no feed, and ApplyChanges does nothing.
    if (FrameManager) {
        FFeed = &FrameManager->Changes();
        // TLiveUpdates is given ApplyChanges to run; FormDestroy deletes it.
        FLive = new TLiveUpdates(*this, FFeed, [this] { ApplyChanges(); });
    }
}

void TRoomSearchSectionForm::SetTexts()
{
    SetDateRangeCaptions(QStringLiteral("Room Search Center"), QStringLiteral("&Check In"));
    colRoom->SetCaption(ComponentCaption(colRoom->Name(), QStringLiteral("Room")));
    colRoomType->SetCaption(ComponentCaption(colRoomType->Name(), QStringLiteral("Room Type")));
    SetCaption(ShowRoomAction, QStringLiteral("Show &Room Column"));
    SetCaption(ShowRoomTypeAction, QStringLiteral("Show Room &Type Column"));
    SetCaption(ReservationAction, QStringLiteral("New &Reservation"));
    SetCaption(UndoMoveAction, QStringLiteral("&Undo Move"));
    // The labels are found under the names BuildLegend gave them, and their texts come from
    // ReservationStatusText.
    for (int status = 0; status <= 4; ++status) {
        auto* label = Legend->findChild<QLabel*>(QStringLiteral("lblLegend%1").arg(status));
        label->setText(ComponentCaption(label->objectName(), ReservationStatusText(status).toString()));
    }
    for (const auto& [name, text] : {std::pair<const char*, const char*>{"lblLegendDouble", "Booked twice"},
                                     {"lblLegendToday", "Today"}}) {
        auto* label = Legend->findChild<QLabel*>(QLatin1String(name));
        label->setText(ComponentCaption(label->objectName(), QLatin1String(text)));
    }
    SetHint(ExportImage, QStringLiteral("Export"));
}

void TRoomSearchSectionForm::SetupGrid()
{
    MainGrid->Table()->setObjectName(QStringLiteral("GridTable"));
    MainGrid->SetEmptyText(QString());
    // Blocks of cells can be selected: SelectionForReservation turns the selected columns into
    // nights and the selected records into rooms.
    MainGrid->SetSelectionMode(TGridSelectionMode::CellBlock);
    MainGrid->SetSortingEnabled(true);
    MainGrid->SetColumnsMovable(true);
    MainGrid->SetRowHeight(RowHeight);
    MainGrid->SetShowFooter(true);
    MainGrid->SetShowGroupByBox(false);
    MainGrid->SetCellHints(true);
    // With Enter acting as a double click, the keyboard opens or starts a reservation through
    // CellDoubleClicked.
    MainGrid->SetEnterActsAsDoubleClick(true);
    colRoom->SetAlignment(Qt::AlignCenter);
    colRoom->SetFocusable(false);
    colRoomType->SetFocusable(false);
    // Bold, colour and hint are asked per cell: the room column and today's column are bold, and
    // the nights take their colours and hints from the bookings.
    MainGrid->SetBoldCellCallback([this](int, int column) { return IsBoldCell(column); });
    MainGrid->SetCellColorCallback([this](int record, int column) { return CellColor(record, column); });
    MainGrid->SetCellHintCallback([this](int record, int column) { return CellHint(record, column); });
    MainGrid->SetPopupMenu(GridPopupMenu);
    connect(MainGrid, &TGridView::CellDoubleClicked, this, &TRoomSearchSectionForm::CellDoubleClicked);
    // When the grid's content widths change, the nights are widened again for the guests' names.
    connect(MainGrid, &TGridView::ContentWidthsChanged, this, &TRoomSearchSectionForm::NamesChanged);
    MainGrid->SetKeyHandler([this](QKeyEvent* event) { return GridKeyPress(event); });
    // The viewport's resize, paint and mouse events come to eventFilter.
    MainGrid->Table()->viewport()->installEventFilter(this);
    // Bookings read as bars across their nights, painted in the grid's own colours.
    auto* bars = new TRoomSearchBarDelegate(
        MainGrid->Table(), [this](int record, int column) { return BarPartAt(record, column); });
    // The bar delegate takes the look of the delegate it replaces, so free nights look as they did
    // before.
    if (const auto* plain = qobject_cast<TGridItemDelegate*>(MainGrid->Table()->itemDelegate()))
        bars->SetLook(plain->Look());
    MainGrid->Table()->setItemDelegate(bars);
    // The rooms stay in sight while the nights scroll across.
    MainGrid->SetHeaderPopupMenu(HeaderPopupMenu);
    // The columns before the first night stay frozen.
    MainGrid->SetFrozenColumnCount(FirstNightColumn);
}

// --- the search
// -----------------------------------------------------------------------------

void TRoomSearchSectionForm::SearchActionExecute()
{
    RefreshSection();
}

void TRoomSearchSectionForm::RefreshSection()
{
    // The range is moved on to today before it is read, so a chart left open past midnight is
    // searched from the new today.
    StartAtToday();
    const QDate from = edtFrom->Date();
    const QDate to = edtTo->Date();
    // A search over the range already loaded only applies the feed's changes, so the chart keeps
    // its sort, scroll and unread-night state. FLoadedFrom stays invalid until the first load.
    if (FLoadedFrom.isValid() && from == FLoadedFrom && to == FLoadedTo) {
        ApplyChanges();
        return;
    }
    LoadChart(from, to);
    // Focus moves to the first row only after a fresh load.
    MainGrid->FocusFirstRow();
}

// The presets all start today: a chart left open over midnight moves on to the new today at its
// next search, so that its first column and a stay started from it are not in the past.
void TRoomSearchSectionForm::StartAtToday()
{
    const QDate today = QDate::currentDate();
    // An invalid start, or one not in the past, is left alone.
    if (!edtFrom->Date().isValid() || edtFrom->Date() >= today)
        return;
    // The preset in cbbBookTime works out its range again from today; a start still in the past is
    // then set to today.
    ApplyFutureDateRange(edtFrom, edtTo, cbbBookTime);
    if (edtFrom->Date() < today)
        edtFrom->SetDate(today);
}

void TRoomSearchSectionForm::LoadChart(const QDate& from, const QDate& to)
{
    // Counts the nights inclusively: from and to the same day gives 1, to three days after from
    // gives 4, and to before from or an invalid date gives 0.
    const int days = from.isValid() && to.isValid() ? std::max<qint64>(0, from.daysTo(to) + 1) : 0;
    FFirstNight = from;
    // The feed's generation is taken before the load, so a change made while loading is picked up
    // by the next ApplyChanges instead of being lost.
    if (FFeed)
        FSeenGeneration = FFeed->Generation();
    // Slices still pending for the previous chart must not run against the new list.
    FReadTimer->stop();
    {
        // The lock keeps the grid from repainting until the whole rebuild is done; it ends before
        // the loaded range is recorded.
        TGridUpdateLock lock(MainGrid);
        // ShowDayColumns sets FShownDays, which ReadNightsUpTo and LastVisibleNight rely on, so it
        // must run first.
        ShowDayColumns(days);
        FBinding->DataSource().SetDayCount(days);
        FrameManager->LoadRoomSearchRooms(FBinding->List(), DateTimeFromQDate(from), DateTimeFromQDate(to));
        // Only the nights in sight are read now; the paint handler and the timer read the rest.
        FNightsRead = 0;
        ReadNightsUpTo(LastVisibleNight());
    }
    FLoadedFrom = from;
    FLoadedTo = to;
}

// Reads the nights of the search not read yet up to the given one; true when it read any.
bool TRoomSearchSectionForm::ReadNightsUpTo(int night)
{
    // Never reads past the last night shown: with 30 nights shown, night 40 becomes 29.
    night = std::min(night, FShownDays - 1);
    // Once every night is read, FNightsRead equals FShownDays and any request returns false; with
    // no nights shown the clamp gives -1, which returns false too.
    if (night < FNightsRead)
        return false;
    // Reads nights FNightsRead to night inclusive, counted from the search's first night, into the
    // rooms of the list.
    FrameManager->LoadRoomSearchNights(FBinding->List(), DateTimeFromQDate(FFirstNight), FNightsRead, night);
    FNightsRead = night + 1;
    return true;
}

// Nights were read into the chart shown: its rows are repainted where they are on screen.
void TRoomSearchSectionForm::NightsRead()
{
    // Every room gets new nights, so every row is marked changed.
    for (int record = 0; record < Rooms().Count(); ++record)
        FBinding->DataSource().RowChanged(record);
}

void TRoomSearchSectionForm::ReadNextNights()
{
    // One slice reads the next NightsPerSlice nights. With 90 nights shown and 10 read first, the
    // slices read 10 to 40, 41 to 71 and 72 to 89.
    if (ReadNightsUpTo(FNightsRead + NightsPerSlice - 1))
        NightsRead();
    // The timer is started again while NightsPending reports nights still unread.
    if (NightsPending())
        FReadTimer->start();
}

void TRoomSearchSectionForm::ReadVisibleNights()
{
    // Reads only the nights up to the last column in sight, before the paint that shows them.
    if (NightsPending() && ReadNightsUpTo(LastVisibleNight()))
        NightsRead();
}

void TRoomSearchSectionForm::FinishReadingNights()
{
    if (!NightsPending())
        return;
    // Stops the slices and reads all the rest at once, for work that looks at every night: a sort,
    // the feed's changes, a selection, a move, an undo or an export.
    FReadTimer->stop();
    if (ReadNightsUpTo(FShownDays - 1))
        NightsRead();
}

// The last night whose column is in sight (at least a screenful at the least night width before
// the grid has its size); with columns moved out of date order, the last of all.
int TRoomSearchSectionForm::LastVisibleNight() const
{
    const QHeaderView* header = MainGrid->Table()->horizontalHeader();
    const int width = MainGrid->Table()->viewport()->width();
    // visualIndexAt gives -1 where no column lies at that x; then the search starts at the first
    // section or runs on to the last.
    int first = header->visualIndexAt(0);
    int last = header->visualIndexAt(width - 1);
    if (first < 0)
        first = 0;
    if (last < 0)
        last = header->count() - 1;
    // Before the grid has a width this is 0; a viewport of 860 pixels gives night index 10 as the
    // least.
    int night = std::max(0, width / DayColumnWidth);
    for (int visual = first; visual <= last; ++visual) {
        const int column = header->logicalIndex(visual);
        // Room columns and hidden nights do not count.
        if (column < FirstNightColumn || header->isSectionHidden(column))
            continue;
        // A column whose left neighbour has a higher identity means the columns are out of date
        // order, so every shown night is asked for.
        if (visual > 0 && header->logicalIndex(visual - 1) > column)
            return FShownDays - 1;
        night = std::max(night, NightIndex(column));
    }
    return night;
}

void TRoomSearchSectionForm::ApplyChanges()
{
    if (!FLoadedFrom.isValid() || !FFeed)
        return;
    // The changed rows are reloaded with every night already read.
    FinishReadingNights();
    const TChangeSet changes = FFeed->ChangesSince(FSeenGeneration);
    // The seen generation moves on even when nothing of interest changed, so the same changes are
    // not taken twice.
    FSeenGeneration = changes.UpTo;
    if (changes.IsEmpty())
        return;
    // Changes of unknown or other kinds may touch rooms, so the whole chart is compared with a
    // fresh read.
    if (changes.Unknown || !changes.OtherKinds.isEmpty()) {
        ReloadChangedRows();
        return;
    }
    // Only reservations changed: their nights are reloaded in place, and the rows they touch are
    // returned for repainting.
    const QVector<int> rows = FrameManager->ReloadRoomSearchReservations(
        FBinding->List(), DateTimeFromQDate(FFirstNight), changes.Reservations);
    for (int row : rows)
        FBinding->DataSource().RowChanged(row);
}

void TRoomSearchSectionForm::ReloadChangedRows()
{
    TRoomSearchList fresh;
    FrameManager->LoadRoomSearch(fresh, DateTimeFromQDate(FLoadedFrom), DateTimeFromQDate(FLoadedTo));
    QVector<int> changed;
    // TakeChangedRows answers true when the fresh list has the same rooms, and lists the rows that
    // differ.
    if (FBinding->List().TakeChangedRows(fresh, changed)) {
        for (int row : changed)
            FBinding->DataSource().RowChanged(row);
        return;
    }
    // Rooms were added, removed or renamed: the chart is read again as a whole.
    LoadChart(FLoadedFrom, FLoadedTo);
}

// Makes the missing night columns, hides those beyond the range and dates the
// others.
void TRoomSearchSectionForm::ShowDayColumns(int days)
{
    QStringList missing;
    // Night columns are added but never removed; a longer range adds only the missing ones. From
    // 30 columns to a 60-night range, colDay31 to colDay60 are made; a 14-night range instead
    // hides columns 15 to 30.
    for (int k = DayColumnCount() + 1; k <= days; ++k)
        missing << QStringLiteral("colDay%1").arg(k);
    for (TGridColumn* column : MainGrid->AddColumns(missing, DayColumnWidth))
        column->SetAlignment(Qt::AlignCenter);
    // Today's column is found by comparing captions with today's text, so it stays -1 when today
    // lies outside the range.
    const QString today = DayText(QDate::currentDate());
    FTodayColumn = -1;
    for (int k = 1; k <= DayColumnCount(); ++k) {
        TGridColumn* column = MainGrid->Column(ColumnOfNight(k - 1));
        if (k > days) {
            column->SetVisible(false);
            continue;
        }
        // Only the first night shown names its month in the sub-caption.
        SetDayHeader(column, FFirstNight.addDays(k - 1), k == 1);
        column->SetVisible(true);
        if (column->Caption() == today)
            FTodayColumn = column->Identity();
    }
    FShownDays = days;
    FitDayColumns();
}

// Every night equally wide: filling the grid's width, and wide enough for the guests' names on
// their bars.
void TRoomSearchSectionForm::FitDayColumns()
{
    // With no nights there is nothing to share out, and the division below would be by zero.
    if (FShownDays <= 0)
        return;
    int rooms = 0;
    for (const TGridColumn* column : {colRoom, colRoomType})
        rooms += column->Visible() ? column->Width() : 0;
    const int available = MainGrid->Table()->viewport()->width() - rooms;
    // The widest of the three wins. With an 800-pixel viewport, 200 pixels of room columns and 10
    // nights, 60 is under 86, so nights are 86 wide unless names need more; a need of 130 gives
    // 130, and a need of 300 is held to 172.
    const int width =
        std::max({DayColumnWidth, available / FShownDays, std::min(FNightWidthForNames, WidestDayColumn)});
    for (int k = 0; k < FShownDays; ++k) {
        TGridColumn* column = MainGrid->Column(ColumnOfNight(k));
        // A width is set only when it differs, so no needless layout pass follows.
        if (column->Width() != width)
            column->SetWidth(width);
    }
}

void TRoomSearchSectionForm::NamesChanged()
{
    FNightWidthForNames = NightWidthForNames();
    FitDayColumns();
}

// The night width at which every bar shown has room for its guest's name, in the font of the night
// it begins on (bold in today's column). Only a bar's first night is looked at, as the name is
// written once from there across the bar. Nights are never narrower than DayColumnWidth, and a
// name is at most as wide as its length in the font's widest character: only the bars whose
// names might need more than the width found so far are measured.
int TRoomSearchSectionForm::NightWidthForNames() const
{
    const QFont plain = MainGrid->Table()->font();
    QFont bold = plain;
    bold.setBold(true);
    // One bound covers both fonts, since a bar's first night may be bold in today's column.
    const int widestCharacter = std::max(QFontMetrics(plain).maxWidth(), QFontMetrics(bold).maxWidth());
    int widest = DayColumnWidth;
    for (int record = 0; record < Rooms().Count(); ++record) {
        // Only nights already read and shown are looked at.
        const int nights = std::min(FShownDays, int(Rooms().Items(record)->Nights().size()));
        // The loop moves by hand: a free night by one column, a bar to the column after its last,
        // so each bar is measured once, from its first night.
        for (int column = FirstNightColumn; column < ColumnOfNight(nights);) {
            const TBarPart part = BarPartAt(record, column);
            if (!part.Booked) {
                ++column;
                continue;
            }
            const int span = part.LastColumn - part.FirstColumn + 1;
            // Room for the name is the bar's width less both indents and one more pixel.
            const int indents = TRoomSearchBarDelegate::NameIndentLeft(part) +
                                TRoomSearchBarDelegate::NameIndentRight(part) + 1;
            // A name that surely fits at the width found so far is not measured.
            if (!FitsCharacterBound(part.Guest, indents, widestCharacter, span * widest)) {
                const int name = TRoomSearchBarDelegate::NameWidth(part, IsBoldCell(column) ? bold : plain);
                // Rounds up when sharing the name's width over the bar's nights: 251 pixels over 2
                // nights gives 126 per night.
                widest = std::max(widest, (name + span - 1) / span);
            }
            column = part.LastColumn + 1;
        }
    }
    return widest;
}

// Whether a name surely fits the room: every character no wider than the widest of the font (a
// character the font may not have, drawn from another font, is not counted on).
bool TRoomSearchSectionForm::FitsCharacterBound(const QString& name, int indents, int widestCharacter,
                                                int room)
{
    // The count is of UTF-16 code units. With 10 characters of at most 12 pixels and 17 pixels of
    // indents, 137 pixels are needed; more than the room means measuring.
    if (indents + name.size() * widestCharacter > room)
        return false;
    // A single character at or above that code point is enough to send the bar to an exact
    // measurement.
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x250; });
}

void TRoomSearchSectionForm::resizeEvent(QResizeEvent* event)
{
    TDateRangeSectionForm::resizeEvent(event);
    // The nights refill the new width.
    FitDayColumns();
}

// The date as the header, with the weekday under it; the first night shown and
// the first of each month name their month instead, so that a long range can be
// found one's way in.
void TRoomSearchSectionForm::SetDayHeader(TGridColumn* column, const QDate& night, bool firstShown)
{
    // Month and weekday names follow the default locale.
    const QLocale locale;
    const QString date = DayText(night);
    QString note = firstShown || night.day() == 1 ? locale.toString(night, QStringLiteral("MMM yyyy"))
                                                  : locale.toString(night, QStringLiteral("ddd"));
    // Today's column says so, apart from the week-end tint.
    if (night == QDate::currentDate())
        note = ComponentCaption(QStringLiteral("TodayHeader"), QStringLiteral("Today")) +
               QStringLiteral(", ") + note;
    // The caption must stay the plain day text, since ShowDayColumns finds today's column by
    // comparing it.
    if (column->Caption() != date)
        column->SetCaption(date);
    column->SetSubCaption(note);
}

int TRoomSearchSectionForm::DayColumnCount() const
{
    // Counts hidden night columns too, since columns beyond the range are only hidden.
    return MainGrid->ColumnCount() - FirstNightColumn;
}

QDate TRoomSearchSectionForm::NightOfColumn(int identity) const
{
    // Room columns, or a chart not yet searched, give an invalid date; any night identity
    // otherwise gives a date, even past the nights shown.
    return identity >= FirstNightColumn && FFirstNight.isValid() ? FFirstNight.addDays(NightIndex(identity))
                                                                 : QDate();
}

// --- drawing
// --------------------------------------------------------------------------------

bool TRoomSearchSectionForm::IsBoldCell(int column) const
{
    // The extra check keeps an FTodayColumn of -1 from marking any column bold.
    return column == colRoom->Identity() || (column == FTodayColumn && FTodayColumn >= FirstNightColumn);
}

const TRoomSearchNight* TRoomSearchSectionForm::NightAt(int record, int column) const
{
    // Null for rows out of range and for room columns.
    if (record < 0 || record >= Rooms().Count() || column < FirstNightColumn)
        return nullptr;
    const QVector<TRoomSearchNight>& nights = Rooms().Items(record)->Nights();
    // A night not read yet has no entry, so it reads as null: no colour, no hint, no double-click
    // action.
    return NightIndex(column) < nights.size() ? &nights[NightIndex(column)] : nullptr;
}

TBarPart TRoomSearchSectionForm::BarPartAt(int record, int column) const
{
    TBarPart part;
    const TRoomSearchNight* night = NightAt(record, column);
    // A free night, an unread night or one past the range gives the default part, not booked and
    // with columns -1.
    if (!night || night->BookingCount == 0 || NightIndex(column) >= FShownDays)
        return part;
    const TRoomSearch& room = *Rooms().Items(record);
    const QVector<TRoomSearchNight>& nights = room.Nights();
    // A neighbour belongs to the bar if it is shown, read, booked and of the same reservation.
    const auto sameBooking = [&](int index) {
        return index >= 0 && index < FShownDays && index < nights.size() && nights[index].BookingCount > 0 &&
               nights[index].ReservationID == night->ReservationID;
    };
    // Walks out to both ends: with nights 3 to 6 of one reservation and the cell on night 5, first
    // is 3 and last is 6.
    int first = NightIndex(column);
    while (sameBooking(first - 1))
        --first;
    int last = NightIndex(column);
    while (sameBooking(last + 1))
        ++last;
    part.Booked = true;
    part.FirstColumn = ColumnOfNight(first);
    part.LastColumn = ColumnOfNight(last);
    // Only a bar at the edge of the nights shown may run on past it.
    if (first == 0 || last == FShownDays - 1) {
        // The reservation's dates are read only for bars at an edge, so most bars skip parsing
        // them.
        const TRoomSearchReservation stay = Rooms().Reservations().value(night->ReservationID);
        const QDate checkIn = StayDay(stay.CheckInDate);
        const QDate checkOut = StayDay(stay.CheckOutDate);
        part.ContinuesBefore = first == 0 && checkIn.isValid() && checkIn < NightOfColumn(part.FirstColumn);
        // Check-out is the morning after the last night: with last shown night N, a check-out on
        // N+1 ends the bar there, while N+2 or later runs on past it.
        part.ContinuesAfter = last == FShownDays - 1 && checkOut.isValid() &&
                              checkOut > NightOfColumn(part.LastColumn).addDays(1);
    }
    part.Starts = NightIndex(column) == first && !part.ContinuesBefore;
    part.Ends = NightIndex(column) == last && !part.ContinuesAfter;
    // The name comes from the bar's first night, so every cell of the bar reports the same guest.
    part.Guest = room.Days().value(first);
    return part;
}

QColor TRoomSearchSectionForm::StatusColor(int status)
{
    switch (status) {
    case 0: // Pending
        return QColor(255, 240, 180);
    case 1: // Confirmed
        return QColor(200, 235, 200);
    case 2: // Check In
        return QColor(185, 215, 250);
    case 3: // Check Out
        return QColor(220, 220, 220);
    case 4: // No Show
        return QColor(245, 205, 175);
    default: // a night whose reservation is gone or has no known state
        return QColor(225, 215, 240);
    }
}

QColor TRoomSearchSectionForm::DoubleBookingColor()
{
    return QColor(240, 110, 110);
}

QColor TRoomSearchSectionForm::WeekEndColor()
{
    return QColor(232, 240, 250);
}

QColor TRoomSearchSectionForm::TodayColor()
{
    return QColor(252, 226, 238);
}

QColor TRoomSearchSectionForm::CellColor(int record, int column) const
{
    // Room columns and unread nights keep the grid's own colour.
    const TRoomSearchNight* night = NightAt(record, column);
    if (!night)
        return {};
    // A double booking comes before the status, and a booked night before today's and the week-end
    // tint.
    if (night->BookingCount > 1)
        return DoubleBookingColor();
    if (night->BookingCount == 1)
        return StatusColor(night->Status);
    if (column == FTodayColumn)
        return TodayColor();
    return IsWeekEnd(NightOfColumn(column)) ? WeekEndColor() : QColor();
}

QString TRoomSearchSectionForm::CellHint(int record, int column) const
{
    const TRoomSearchNight* night = NightAt(record, column);
    if (!night || night->BookingCount == 0)
        return {};
    // The guest is the one recorded for this very night.
    const QString guest = Rooms().Items(record)->Days().value(NightIndex(column));
    const TRoomSearchReservation reservation = Rooms().Reservations().value(night->ReservationID);
    QStringList lines;
    if (night->BookingCount > 1)
        lines << ComponentCaption(QStringLiteral("DoubleBookingHint"), QStringLiteral("Booked twice: %1"))
                     .arg(guest);
    else
        lines << ComponentCaption(QStringLiteral("GuestHint"), QStringLiteral("Guest: %1")).arg(guest);
    lines << ComponentCaption(QStringLiteral("CodeHint"), QStringLiteral("Reservation: %1"))
                 .arg(reservation.Code)
          << ComponentCaption(QStringLiteral("StayHint"), QStringLiteral("Stay: %1 to %2"))
                 .arg(reservation.CheckInDate, reservation.CheckOutDate);
    // The status line is left out when ReservationStatusText gives no text.
    const QString status = ReservationStatusText(night->Status).toString();
    if (!status.isEmpty())
        lines << ComponentCaption(QStringLiteral("StatusHint"), QStringLiteral("Status: %1")).arg(status);
    return lines.join(QLatin1Char('\n'));
}

// --- reservations
// ---------------------------------------------------------------------------

TRoomSearchSelection TRoomSearchSectionForm::SelectionForReservation() const
{
    TRoomSearchSelection selection;
    QVector<QDate> nights;
    // Selected room columns give no night and are dropped.
    for (int column : MainGrid->SelectedColumns()) {
        const QDate night = NightOfColumn(column);
        if (night.isValid())
            nights << night;
    }
    // With no night selected, the selection has no dates and no rooms, and NewReservation opens a
    // reservation with neither.
    if (nights.isEmpty())
        return selection;
    // Columns may have been dragged out of date order: the stay runs from the
    // earliest night.
    const auto [first, last] = std::minmax_element(nights.begin(), nights.end());
    selection.CheckIn = *first;
    // Check-out is the day after the last selected night: nights on the 3rd and 5th night columns
    // give a stay of three nights.
    selection.CheckOut = last->addDays(1);
    // Selected rooms booked on any night of the stay are left out without a message.
    for (int record : MainGrid->SelectedRecords()) {
        if (record >= 0 && record < Rooms().Count() && IsFree(record, selection.CheckIn, selection.CheckOut))
            selection.Rooms << record;
    }
    return selection;
}

// Free on every night of the stay, so also on nights between selected ones left
// unselected.
bool TRoomSearchSectionForm::IsFree(int record, const QDate& checkIn, const QDate& checkOut) const
{
    const QStringList& days = Rooms().Items(record)->Days();
    for (QDate night = checkIn; night < checkOut; night = night.addDays(1)) {
        // The stay's night is looked up in the room's day texts by its offset from the first night
        // searched.
        const int index = int(FFirstNight.daysTo(night));
        // A night outside the search, or one with a guest's text, makes the room not free.
        if (index < 0 || index >= days.size() || !days.at(index).isEmpty())
            return false;
    }
    return true;
}

void TRoomSearchSectionForm::ReservationActionExecute()
{
    // The selection is judged on the chart with every night read.
    FinishReadingNights();
    const TRoomSearchSelection selection = SelectionForReservation();
    NewReservation(selection.Rooms, selection.CheckIn, selection.CheckOut);
}

void TRoomSearchSectionForm::FillLines(TReservationRoomGuestList& lines, const QVector<int>& rooms) const
{
    for (int record : rooms) {
        const TRoomSearch& room = *Rooms().Items(record);
        // Each room gets a line with a new id, a placeholder guest and one adult; the list takes
        // over the released line.
        auto line = std::make_unique<TReservationRoomGuest>();
        line->SetID(NewGUIDString());
        line->SetRoomID(room.ID());
        line->SetRoom(room.Name());
        line->SetRoomTypeID(room.RoomTypeID());
        line->SetRoomType(room.RoomType());
        line->SetGuestName(QStringLiteral("No Name"));
        line->SetAdultNum(1);
        lines.Add(line.release());
    }
}

void TRoomSearchSectionForm::NewReservation(const QVector<int>& rooms, const QDate& checkIn,
                                            const QDate& checkOut)
{
    TReservationRoomGuestList lines;
    TReservation reservation;
    FillLines(lines, rooms);
    // Without a selected night the reservation starts with no dates.
    if (checkIn.isValid()) {
        reservation.SetCheckInDate(DayText(checkIn));
        reservation.SetCheckOutDate(DayText(checkOut));
    }
    TReservationEditForm editor(this);
    editor.BindReservation(reservation, &lines);
    // Only when the editor returns 1 is the chart searched again; an unchanged range then just
    // applies the feed's changes.
    if (RunModal(editor) == 1)
        RefreshSection();
}

void TRoomSearchSectionForm::OpenReservation(const QString& reservationID)
{
    TReservation reservation;
    // A night whose reservation is gone (deleted meanwhile elsewhere) has nothing
    // to open.
    if (!FrameManager->LoadReservation(reservation, reservationID))
        return;
    TReservationEditForm editor(this);
    editor.BindReservation(reservation);
    if (RunModal(editor) == 1)
        RefreshSection();
}

// A booked night opens its reservation; a free night starts one for that room
// and night.
void TRoomSearchSectionForm::CellDoubleClicked(int record, int column)
{
    const TRoomSearchNight* night = NightAt(record, column);
    // Room columns and unread nights do nothing.
    if (!night)
        return;
    if (night->BookingCount > 0) {
        OpenReservation(night->ReservationID);
        return;
    }
    const QDate day = NightOfColumn(column);
    // A free night starts a one-night stay in that room.
    NewReservation({record}, day, day.addDays(1));
}

// --- moves ---------------------------------------------------------------------------------

struct TRoomSearchSectionForm::TMoveUndo {
    QString ReservationID;
    // The reservation's update time after the move was saved; undo goes ahead only if the
    // reservation still has it.
    QString SavedStamp;
    QString CheckInDate;
    QString CheckOutDate;
    int DayNum = 0;
    // The guest lines as they were before the move, rooms included.
    TReservationRoomGuestList Lines;
};

namespace {

QDate StayDate(const QString& text)
{
    // Reads only the first ten characters, dropping any time, through the general date parser.
    return QDate::fromString(text.left(10), DateFormat);
}

TReservationRoomGuest* LineInRoom(TReservationRoomGuestList& lines, const QString& roomID)
{
    // Returns the first line for that room, or null if the room has none.
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines.Items(i)->RoomID() == roomID)
            return lines.Items(i);
    }
    return nullptr;
}

void CopyLines(const TReservationRoomGuestList& from, TReservationRoomGuestList& to)
{
    // Each line is a new object filled by Assign, so later edits to the source lines leave the
    // copy as it was.
    to.Clear();
    for (int i = 0; i < from.Count(); ++i) {
        auto line = std::make_unique<TReservationRoomGuest>();
        line->Assign(*from.Items(i));
        to.Add(line.release());
    }
}

} // namespace

bool TRoomSearchSectionForm::MoveBooking(int record, int column, int toRecord, int shiftNights,
                                         int stretchNights, bool dragged)
{
    // Returns true only when the move was saved; the cell given must be a booked night.
    const TRoomSearchNight* night = NightAt(record, column);
    if (!night || night->BookingCount == 0)
        return false;
    // Dropping on the same row, or on a row with no room, means no room change.
    if (toRecord == record || toRecord >= Rooms().Count())
        toRecord = -1;
    // No room, no shift and no stretch leaves nothing to do.
    if (toRecord < 0 && shiftNights == 0 && stretchNights == 0)
        return false;
    const TRoomSearch& room = *Rooms().Items(record);
    TReservation reservation;
    if (!FrameManager->LoadReservation(reservation, night->ReservationID)) {
        ShowInfo(this, ComponentCaption(QStringLiteral("BookingGone"),
                                        QStringLiteral("This booking no longer exists.")));
        // The chart catches up with the deletion.
        ApplyChanges();
        return false;
    }
    // Bookings with status 3 or 5 are refused with a message.
    if (reservation.Status() == 3 || reservation.Status() == 5) {
        ShowInfo(this,
                 ComponentCaption(QStringLiteral("MoveNotMovable"),
                                  QStringLiteral("A checked-out or cancelled booking cannot be moved.")));
        return false;
    }
    TReservationRoomGuestList lines;
    FrameManager->LoadReservationRoomGuests(lines, reservation.ID());
    TReservationRoomGuest* line = LineInRoom(lines, room.ID());
    const QDate oldIn = StayDate(reservation.CheckInDate());
    const QDate oldOut = StayDate(reservation.CheckOutDate());
    // A room change needs the booking's line for this room; bad stored dates also end the move
    // without a message.
    if (!oldIn.isValid() || !oldOut.isValid() || (toRecord >= 0 && !line))
        return false;
    // A shift moves both ends, a stretch only the check-out. For a stay of days d to d+3, a shift
    // of 2 gives d+2 to d+5, a stretch of -2 gives d to d+1, and a stretch of -3 is refused below.
    const QDate newIn = oldIn.addDays(shiftNights);
    const QDate newOut = oldOut.addDays(shiftNights + stretchNights);
    if (newOut <= newIn) {
        ShowInfo(this, ComponentCaption(QStringLiteral("MoveOneNight"),
                                        QStringLiteral("A stay has at least one night.")));
        return false;
    }
    // A stay that began today or earlier may start earlier or end at another day, but not start
    // later.
    if (oldIn <= QDate::currentDate() && newIn > oldIn) {
        ShowInfo(this, ComponentCaption(QStringLiteral("MoveBegunStay"),
                                        QStringLiteral("This stay began on %1: it cannot start later."))
                           .arg(DayText(oldIn)));
        return false;
    }
    // Taken from the chart before asking: while the question is open, another desk's change may
    // read the chart again.
    const QString guest = line ? line->GuestName() : room.Days().value(NightIndex(column));
    const QString fromRoom = room.Name();
    auto undo = std::make_unique<TMoveUndo>();
    undo->ReservationID = reservation.ID();
    undo->CheckInDate = reservation.CheckInDate();
    undo->CheckOutDate = reservation.CheckOutDate();
    undo->DayNum = reservation.DayNum();
    // The copy must be taken before the line is moved to the new room below.
    CopyLines(lines, undo->Lines);
    if (toRecord >= 0) {
        const TRoomSearch& target = *Rooms().Items(toRecord);
        line->SetRoomID(target.ID());
        line->SetRoom(target.Name());
        line->SetRoomTypeID(target.RoomTypeID());
        line->SetRoomType(target.RoomType());
    }
    // The question is asked with the new room already on the line, so it shows where the booking
    // goes; declining leaves the stored reservation as it was.
    if (!AskYesNo(this,
                  MoveQuestion(guest, fromRoom, toRecord >= 0 ? line->Room() : fromRoom, oldIn, oldOut, newIn,
                               newOut),
                  dragged))
        return false;
    reservation.SetCheckInDate(DayText(newIn));
    reservation.SetCheckOutDate(DayText(newOut));
    // The night count follows from the new dates.
    reservation.SetDayNum(int(newIn.daysTo(newOut)));
    try {
        FrameManager->SaveReservationWithRoomGuests(reservation, lines);
    } catch (const EAppError& error) {
        // A failed save is shown, the chart catches up, and no undo is kept.
        ShowInfo(this, error.Message());
        ApplyChanges();
        return false;
    }
    // The stamp is read after the save, so it is the one a later undo compares against.
    undo->SavedStamp = reservation.UpdateTime();
    FUndoMoves.push_back(std::move(undo));
    ApplyChanges();
    // The focus follows the booking to its row and to the cell moved by the shift.
    FocusBookingCell(toRecord >= 0 ? toRecord : record, column + shiftNights);
    return true;
}

QString TRoomSearchSectionForm::MoveQuestion(const QString& guest, const QString& fromRoom,
                                             const QString& toRoom, const QDate& oldIn, const QDate& oldOut,
                                             const QDate& newIn, const QDate& newOut) const
{
    const QString arrow = QStringLiteral("  \u2192  ");
    // Shows the last night and the count: check-in d and check-out d+3 read as d to d+2 (3
    // nights).
    const auto nights = [this](const QDate& in, const QDate& out) {
        return ComponentCaption(QStringLiteral("MoveNights"), QStringLiteral("%1 to %2 (%3 nights)"))
            .arg(DayText(in), DayText(out.addDays(-1)))
            .arg(in.daysTo(out));
    };
    QStringList lines;
    lines << ComponentCaption(QStringLiteral("MoveQuestion"), QStringLiteral("Move this booking?"))
          << QString()
          << ComponentCaption(QStringLiteral("MoveGuest"), QStringLiteral("Guest: %1")).arg(guest);
    const QString roomCaption = ComponentCaption(QStringLiteral("MoveRoom"), QStringLiteral("Room: %1"));
    // The arrow is shown only for what changes, the room or the nights.
    lines << (fromRoom == toRoom ? roomCaption.arg(fromRoom) : roomCaption.arg(fromRoom + arrow + toRoom));
    const QString nightsCaption = ComponentCaption(QStringLiteral("MoveStay"), QStringLiteral("Nights: %1"));
    lines << (oldIn == newIn && oldOut == newOut
                  ? nightsCaption.arg(nights(oldIn, oldOut))
                  : nightsCaption.arg(nights(oldIn, oldOut) + arrow + nights(newIn, newOut)));
    return lines.join(QLatin1Char('\n'));
}

void TRoomSearchSectionForm::UndoMoveActionExecute()
{
    FinishReadingNights();
    if (FUndoMoves.empty()) {
        ShowInfo(this, ComponentCaption(QStringLiteral("NothingToUndo"),
                                        QStringLiteral("There is no move to undo.")));
        return;
    }
    // The move is taken off the stack even when it cannot be undone, so the next Ctrl+Z reaches
    // the move before it.
    const std::unique_ptr<TMoveUndo> undo = std::move(FUndoMoves.back());
    FUndoMoves.pop_back();
    TReservation reservation;
    // A missing reservation, or one saved again since the move, is not undone.
    if (!FrameManager->LoadReservation(reservation, undo->ReservationID) ||
        reservation.UpdateTime() != undo->SavedStamp) {
        ShowInfo(this, ComponentCaption(QStringLiteral("UndoChangedSince"),
                                        QStringLiteral("The booking was changed after the move, so the move "
                                                       "cannot be undone.")));
        return;
    }
    reservation.SetCheckInDate(undo->CheckInDate);
    reservation.SetCheckOutDate(undo->CheckOutDate);
    reservation.SetDayNum(undo->DayNum);
    try {
        // The dates, night count and guest lines before the move are saved together.
        FrameManager->SaveReservationWithRoomGuests(reservation, undo->Lines);
    } catch (const EAppError& error) {
        ShowInfo(this, error.Message());
    }
    // The chart is updated whether or not the save went through.
    ApplyChanges();
}

void TRoomSearchSectionForm::FocusBookingCell(int record, int column)
{
    // The row is looked up through the grid's model, as a sort may have moved it.
    const int row = MainGrid->RowsModel()->RowOfRecord(record);
    // A cell past the nights or in a hidden column is not focused.
    if (row < 0 || column < FirstNightColumn || NightIndex(column) >= DayColumnCount() ||
        !MainGrid->Column(column)->Visible())
        return;
    const QModelIndex index = MainGrid->RowsModel()->index(row, column);
    MainGrid->Table()->setCurrentIndex(index);
    MainGrid->Table()->scrollTo(index);
}

bool TRoomSearchSectionForm::GridKeyPress(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        event->accept();
        UndoMoveActionExecute();
        return true;
    }
    // Only Ctrl, Shift, Alt and Meta are compared, so flags such as the keypad's do not matter.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool ctrlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    // Ctrl with an arrow moves a booking and Ctrl+Shift with Left or Right stretches it; any other
    // key goes to the grid.
    if (!arrow || !(ctrl || (ctrlShift && (key == Qt::Key_Left || key == Qt::Key_Right))))
        return false;
    FinishReadingNights();
    const QModelIndex current = MainGrid->Table()->currentIndex();
    const int record = MainGrid->RowsModel()->RecordAt(current.row());
    const TRoomSearchNight* night = NightAt(record, current.column());
    // On a free night the key is not taken, so the grid's own Ctrl+arrow still works.
    if (!night || night->BookingCount == 0)
        return false;
    event->accept();
    const int step = key == Qt::Key_Up || key == Qt::Key_Left ? -1 : 1;
    if (ctrlShift)
        MoveBooking(record, current.column(), -1, 0, step, false);
    else if (key == Qt::Key_Left || key == Qt::Key_Right)
        MoveBooking(record, current.column(), -1, step, 0, false);
    else {
        // Up and Down go to the room in the row above or below as shown, which after a sort is not
        // the next record.
        const int toRecord = MainGrid->RowsModel()->RecordAt(current.row() + step);
        if (toRecord >= 0)
            MoveBooking(record, current.column(), toRecord, 0, 0, false);
    }
    return true;
}

bool TRoomSearchSectionForm::IsLastNightOfStay(int record, int column) const
{
    const TRoomSearchNight* night = NightAt(record, column);
    // Looks at the next column by identity, not at the column shown next to it.
    const TRoomSearchNight* next = NightAt(record, column + 1);
    // True when the next night is unread, outside the chart, free or of another reservation.
    return night && night->BookingCount > 0 &&
           (!next || next->BookingCount == 0 || next->ReservationID != night->ReservationID);
}

bool TRoomSearchSectionForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MainGrid->Table()->viewport()) {
        switch (event->type()) {
        case QEvent::Resize:
            // The nights fill the width left once the rows' scroll bar is in (or out of) sight.
            FitDayColumns();
            break;
        case QEvent::Paint:
            // The nights coming into sight are read before they are painted; the rest of the
            // search follows once the chart was painted.
            if (NightsPending()) {
                ReadVisibleNights();
                // The timer is started only when not already running, so paints do not keep
                // pushing the slices back.
                if (!FReadTimer->isActive())
                    FReadTimer->start();
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            // A taken mouse event does not reach the grid, so a drag does not stretch the
            // selection.
            if (ViewportMouseEvent(static_cast<QMouseEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
    }
    return TDateRangeSectionForm::eventFilter(watched, event);
}

// A booked cell pressed and dragged moves its booking: to the room of the row it is dropped on
// and by as many nights as the drop lies after or before it. Pressed at the right edge of its
// last night, the drag moves the check-out instead. A press that does not move selects as usual.
bool TRoomSearchSectionForm::ViewportMouseEvent(QMouseEvent* event)
{
    TGridTable* table = MainGrid->Table();
    const QPoint position = event->position().toPoint();
    const QModelIndex index = table->indexAt(position);
    const int record = MainGrid->RowsModel()->RecordAt(index.row());
    if (event->type() == QEvent::MouseButtonPress) {
        // Every press clears any earlier drag.
        FDrag = TBookingDrag();
        const TRoomSearchNight* night = NightAt(record, index.column());
        // Only a plain left press on a booked night can start a drag; returning false lets the
        // grid still select the cell.
        if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier || !night ||
            night->BookingCount == 0)
            return false;
        FDrag.Record = record;
        FDrag.Column = index.column();
        FDrag.PressedAt = position;
        // A press within 6 pixels of the right edge of a stay's last night moves the check-out.
        FDrag.Stretch =
            IsLastNightOfStay(record, index.column()) && position.x() >= table->visualRect(index).right() - 6;
        return false;
    }
    // Without a drag started by the press, moves and releases go to the grid.
    if (FDrag.Record < 0)
        return false;
    if (event->type() == QEvent::MouseMove) {
        // Moving with the left button up ends the drag.
        if (!(event->buttons() & Qt::LeftButton)) {
            FDrag = TBookingDrag();
            return false;
        }
        // The drag begins only past the system's drag distance, so a click with a slight move
        // still selects; from then on the moves are taken.
        if (!FDrag.Moving &&
            (position - FDrag.PressedAt).manhattanLength() >= QApplication::startDragDistance()) {
            FDrag.Moving = true;
            table->viewport()->setCursor(FDrag.Stretch ? Qt::SizeHorCursor : Qt::ClosedHandCursor);
        }
        return FDrag.Moving;
    }
    // The release.
    const TBookingDrag drag = FDrag;
    FDrag = TBookingDrag();
    if (!drag.Moving)
        return false;
    table->viewport()->unsetCursor();
    const QDate from = NightOfColumn(drag.Column);
    const QDate to = NightOfColumn(index.column());
    // A drop outside the cells or on a room column ends the drag with nothing moved, yet the
    // release is still taken.
    if (record < 0 || !from.isValid() || !to.isValid())
        return true;
    // The nights are counted between the dates of the two columns, so a drop on a column moved out
    // of date order still moves by dates: from night 4 to night 7 is 3 nights.
    const int nights = int(from.daysTo(to));
    // A stretch keeps the room; a move takes the drop row's room, and MoveBooking treats the same
    // row as no room change.
    if (drag.Stretch)
        MoveBooking(drag.Record, drag.Column, -1, 0, nights, true);
    else
        MoveBooking(drag.Record, drag.Column, record, nights, 0, true);
    return true;
}

void TRoomSearchSectionForm::ExportImageClick()
{
    // The export sees every night of the search.
    FinishReadingNights();
    ShowExportForm(this, MainGrid);
}

void TRoomSearchSectionForm::FormDestroy()
{
    // The live updates go first, so no feed callback reaches a chart whose binding is gone.
    delete FLive;
    FBinding.reset();
}
