#include "roomsearch/RoomSearchSectionFrm.h"

#include "ui/ExportFrm.h"
#include "reservations/ReservationEditFrm.h"
#include "store/FrameManagerClasses.h"
#include "store/GUIDUtils.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "ui/UiColors.h"
#include "ui/UiUtils.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/ImageButton.h"
#include "ui/widgets/PickCombo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const int RowHeight = 50;
const int RoomColumnWidth = 90;
const int DayColumnWidth = 86;
// "In 7 days".
const int FirstPreset = 2;
const QString DateFormat = QStringLiteral("yyyy-MM-dd");

QString DayText(const QDate& day)
{
    return day.toString(DateFormat);
}

bool IsWeekEnd(const QDate& day)
{
    return day.dayOfWeek() >= Qt::Saturday;
}

} // namespace

TRoomSearchSectionForm::TRoomSearchSectionForm(QWidget* parent)
    : TDateRangeSectionForm(
          QStringLiteral("RoomSearchSectionForm"),
          {TDateRangeKind::Future, QStringLiteral("cbbBookTime"), QStringLiteral("lblBookTime")}, parent)
{
    cbbBookTime = cbbPreset;
    for (QWidget* control :
         {static_cast<QWidget*>(cbbBookTime), static_cast<QWidget*>(edtFrom), static_cast<QWidget*>(edtTo)})
        SearchOnEnter(control);

    ReservationAction = new QAction(this);
    ReservationAction->setObjectName(QStringLiteral("ReservationAction"));
    connect(ReservationAction, &QAction::triggered, this, &TRoomSearchSectionForm::ReservationActionExecute);
    GridPopupMenu = new QMenu(this);
    GridPopupMenu->setObjectName(QStringLiteral("GridPopupMenu"));
    QAction* item = GridPopupMenu->addAction(QString());
    item->setObjectName(QStringLiteral("barReservation"));
    connect(item, &QAction::triggered, ReservationAction, &QAction::trigger);
    connect(ReservationAction, &QAction::changed, item,
            [this, item] { item->setText(ReservationAction->text()); });

    colRoom = MainGrid->AddColumn(QStringLiteral("colRoom"), QStringLiteral("Room"), RoomColumnWidth);
    BuildButtonPanel();
    InitSection();
}

TRoomSearchSectionForm::~TRoomSearchSectionForm()
{
    FormDestroy();
}

void TRoomSearchSectionForm::BuildButtonPanel()
{
    ButtonPanel = new QWidget(DataPage);
    ButtonPanel->setObjectName(QStringLiteral("ButtonPanel"));
    auto* layout = new QHBoxLayout(ButtonPanel);
    btnAdd = new QPushButton(ButtonPanel);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setAutoDefault(false);
    BindButtonToAction(btnAdd, ReservationAction);
    ExportImage = CreateExportImage(this);
    ExportImage->setParent(ButtonPanel);
    connect(ExportImage, &TImageButton::clicked, this, &TRoomSearchSectionForm::ExportImageClick);
    layout->addWidget(btnAdd);
    layout->addStretch(1);
    layout->addWidget(ExportImage);
    DataLayout->addWidget(ButtonPanel);
}

void TRoomSearchSectionForm::InitSection()
{
    ApplyDefaultFont(this);
    SetTexts();
    SetupGrid();
    SelectPreset(FirstPreset);
    // Every preset starts today, so every search does.
    SetEditReadOnly(edtFrom, true);
    FBinding = std::make_unique<TBinding>(MainGrid);
}

void TRoomSearchSectionForm::SetTexts()
{
    SetDateRangeCaptions(QStringLiteral("Room Search Center"), QStringLiteral("&Check In"));
    colRoom->SetCaption(ComponentCaption(colRoom->Name(), QStringLiteral("Room")));
    SetCaption(ReservationAction, QStringLiteral("New &Reservation"));
    SetHint(ExportImage, QStringLiteral("Export"));
}

void TRoomSearchSectionForm::SetupGrid()
{
    MainGrid->Table()->setObjectName(QStringLiteral("GridTable"));
    MainGrid->SetEmptyText(QString());
    MainGrid->SetSelectionMode(TGridSelectionMode::CellBlock);
    MainGrid->SetSortingEnabled(true);
    MainGrid->SetColumnsMovable(true);
    MainGrid->SetRowHeight(RowHeight);
    MainGrid->SetShowFooter(true);
    MainGrid->SetShowGroupByBox(false);
    MainGrid->SetCellHints(true);
    MainGrid->SetEnterActsAsDoubleClick(true);
    colRoom->SetAlignment(Qt::AlignCenter);
    colRoom->SetFocusable(false);
    MainGrid->SetBoldCellCallback([this](int, int column) { return IsBoldCell(column); });
    MainGrid->SetCellColorCallback([this](int record, int column) { return CellColor(record, column); });
    MainGrid->SetCellHintCallback([this](int record, int column) { return CellHint(record, column); });
    MainGrid->SetPopupMenu(GridPopupMenu);
    connect(MainGrid, &TGridView::CellDoubleClicked, this, &TRoomSearchSectionForm::CellDoubleClicked);
}

// --- the search
// -----------------------------------------------------------------------------

void TRoomSearchSectionForm::SearchActionExecute()
{
    RefreshSection();
}

void TRoomSearchSectionForm::RefreshSection()
{
    const QDate from = edtFrom->Date();
    const QDate to = edtTo->Date();
    const int days = from.isValid() && to.isValid() ? std::max<qint64>(0, from.daysTo(to) + 1) : 0;
    FFirstNight = from;
    {
        TGridUpdateLock lock(MainGrid);
        ShowDayColumns(days);
        FBinding->DataSource().SetDayCount(days);
        FrameManager->LoadRoomSearch(FBinding->List(), edtFrom->DateTime(), edtTo->DateTime());
    }
    MainGrid->FocusFirstRow();
}

// Makes the missing night columns, hides those beyond the range and dates the
// others.
void TRoomSearchSectionForm::ShowDayColumns(int days)
{
    QStringList missing;
    for (int k = DayColumnCount() + 1; k <= days; ++k)
        missing << QStringLiteral("colDay%1").arg(k);
    for (TGridColumn* column : MainGrid->AddColumns(missing, DayColumnWidth))
        column->SetAlignment(Qt::AlignCenter);
    const QString today = DayText(QDate::currentDate());
    FTodayColumn = -1;
    for (int k = 1; k <= DayColumnCount(); ++k) {
        TGridColumn* column = MainGrid->Column(k);
        if (k > days) {
            column->SetVisible(false);
            continue;
        }
        SetDayHeader(column, FFirstNight.addDays(k - 1), k == 1);
        column->SetVisible(true);
        if (column->Caption() == today)
            FTodayColumn = k;
    }
}

// The date as the header, with the weekday under it; the first night shown and
// the first of each month name their month instead, so that a long range can be
// found one's way in.
void TRoomSearchSectionForm::SetDayHeader(TGridColumn* column, const QDate& night, bool firstShown)
{
    const QLocale locale;
    const QString date = DayText(night);
    const QString note = firstShown || night.day() == 1 ? locale.toString(night, QStringLiteral("MMM yyyy"))
                                                        : locale.toString(night, QStringLiteral("ddd"));
    if (column->Caption() != date)
        column->SetCaption(date);
    column->SetSubCaption(note);
}

int TRoomSearchSectionForm::DayColumnCount() const
{
    return MainGrid->ColumnCount() - 1;
}

QDate TRoomSearchSectionForm::NightOfColumn(int identity) const
{
    return identity >= 1 && FFirstNight.isValid() ? FFirstNight.addDays(identity - 1) : QDate();
}

// --- drawing
// --------------------------------------------------------------------------------

bool TRoomSearchSectionForm::IsBoldCell(int column) const
{
    return column == colRoom->Identity() || (column == FTodayColumn && FTodayColumn > 0);
}

const TRoomSearchNight* TRoomSearchSectionForm::NightAt(int record, int column) const
{
    if (record < 0 || record >= Rooms().Count() || column < 1)
        return nullptr;
    const QVector<TRoomSearchNight>& nights = Rooms().Items(record)->Nights();
    return column - 1 < nights.size() ? &nights[column - 1] : nullptr;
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

QColor TRoomSearchSectionForm::CellColor(int record, int column) const
{
    const TRoomSearchNight* night = NightAt(record, column);
    if (!night)
        return {};
    if (night->BookingCount > 1)
        return DoubleBookingColor();
    if (night->BookingCount == 1)
        return StatusColor(night->Status);
    return IsWeekEnd(NightOfColumn(column)) ? WeekEndColor() : QColor();
}

QString TRoomSearchSectionForm::CellHint(int record, int column) const
{
    const TRoomSearchNight* night = NightAt(record, column);
    if (!night || night->BookingCount == 0)
        return {};
    const QString guest = Rooms().Items(record)->Days().value(column - 1);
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
    for (int column : MainGrid->SelectedColumns()) {
        const QDate night = NightOfColumn(column);
        if (night.isValid())
            nights << night;
    }
    if (nights.isEmpty())
        return selection;
    // Columns may have been dragged out of date order: the stay runs from the
    // earliest night.
    const auto [first, last] = std::minmax_element(nights.begin(), nights.end());
    selection.CheckIn = *first;
    selection.CheckOut = last->addDays(1);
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
        const int index = int(FFirstNight.daysTo(night));
        if (index < 0 || index >= days.size() || !days.at(index).isEmpty())
            return false;
    }
    return true;
}

void TRoomSearchSectionForm::ReservationActionExecute()
{
    const TRoomSearchSelection selection = SelectionForReservation();
    NewReservation(selection.Rooms, selection.CheckIn, selection.CheckOut);
}

void TRoomSearchSectionForm::FillLines(TReservationRoomGuestList& lines, const QVector<int>& rooms) const
{
    for (int record : rooms) {
        const TRoomSearch& room = *Rooms().Items(record);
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
    if (checkIn.isValid()) {
        reservation.SetCheckInDate(DayText(checkIn));
        reservation.SetCheckOutDate(DayText(checkOut));
    }
    TReservationEditForm editor(this);
    editor.BindReservation(reservation, &lines);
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
    if (!night)
        return;
    if (night->BookingCount > 0) {
        OpenReservation(night->ReservationID);
        return;
    }
    const QDate day = NightOfColumn(column);
    NewReservation({record}, day, day.addDays(1));
}

void TRoomSearchSectionForm::ExportImageClick()
{
    ShowExportForm(this, MainGrid);
}

void TRoomSearchSectionForm::FormDestroy()
{
    FBinding.reset();
}
