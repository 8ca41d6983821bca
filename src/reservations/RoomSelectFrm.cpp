/*
 * Shows a picker of rooms for a stay and copies the chosen room into the caller's room. The
 * constructor builds the grid, an F5 action and an input timer that is already running;
 * BindRoomSelect must be called next to store the room, lines, dates and reservation ID and to
 * create the binding, since queries do nothing without it. The timer's firing or F5 reloads the
 * list through FrameManager->LoadRooms with the filter text, then updates the OK button and the
 * free-room count. Typing restarts the timer, and Up and Down in the filter move the grid's focus.
 */
#include "reservations/RoomSelectFrm.h"

#include "reservations/ReservationGrids.h"
#include "store/FrameManagerClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "ui/UiUtils.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"
#include "ui_RoomSelectFrm.h"

#include <QAction>
#include <QKeyEvent>
#include <QTimer>

namespace {

const int InputDelayMs = 600;

// Name is the column's object name and caption key; Caption is its default text.
struct TPickerColumn {
    const char* Name;
    const char* Caption;
};

// In the order of the rooms' data source.
const TPickerColumn PickerColumns[] = {
    {"colName", "Name"},          {"colPhone", "Phone"},   {"colRoomType", "Room Type"},
    {"colRoomSize", "Room Size"}, {"colStatus", "Status"}, {"colDescription", "Description"},
};

} // namespace

TRoomSelectForm::TRoomSelectForm(QWidget* parent)
    : TDialogBaseForm(QStringLiteral("RoomSelectForm"), parent), ui(std::make_unique<Ui::TRoomSelectForm>())
{
    ui->setupUi(this);
    // Fixes the dialog at the size the designer form gave it.
    setFixedSize(size());
    SetDialogButtons(ui->btnOK, ui->btnCancel);
    SetupGrid();

    FQueryAction = new QAction(this);
    FQueryAction->setObjectName(QStringLiteral("QueryAction"));
    FQueryAction->setShortcut(QKeySequence(Qt::Key_F5));
    FQueryAction->setShortcutContext(Qt::WindowShortcut);
    addAction(FQueryAction);

    // The first query runs when the timer first fires, 600 ms after the picker was made.
    FInputTimer = new QTimer(this);
    FInputTimer->setObjectName(QStringLiteral("InputTimer"));
    FInputTimer->setInterval(InputDelayMs);
    // Not single-shot: InputTimerTimer stops it each time it fires.
    FInputTimer->start();

    connect(ui->btnOK, &QPushButton::clicked, this, &TRoomSelectForm::btnOKClick);
    connect(ui->cxGrid1, &TGridView::RowDoubleClicked, this, &TRoomSelectForm::GridTableDblClick);
    connect(ui->cxGrid1, &TGridView::SelectionChanged, this, &TRoomSelectForm::UpdateOkState);
    connect(ui->edtFilter, &QLineEdit::textChanged, this, &TRoomSelectForm::edtFilterPropertiesChange);
    connect(FInputTimer, &QTimer::timeout, this, &TRoomSelectForm::InputTimerTimer);
    connect(FQueryAction, &QAction::triggered, this, &TRoomSelectForm::QueryActionExecute);
    ui->edtFilter->installEventFilter(this);
    // OK stays off until a query has run and a row is selected.
    ui->btnOK->setEnabled(false);
}

TRoomSelectForm::~TRoomSelectForm()
{
    FormDestroy();
}

void TRoomSelectForm::SetupGrid()
{
    TGridView* grid = ui->cxGrid1;
    grid->Table()->setObjectName(QStringLiteral("GridTable"));
    SetupReservationGrid(grid, false);
    // Enter on a row goes through GridTableDblClick to btnOKClick.
    grid->SetEnterActsAsDoubleClick(true);
    for (const TPickerColumn& column : PickerColumns)
        grid->AddColumn(QLatin1String(column.Name), QLatin1String(column.Caption));
}

void TRoomSelectForm::SetTexts()
{
    SetTitleCaption(QStringLiteral("Caption"), QStringLiteral("Select a room"));
    SetCaption(ui->lblFilter, QStringLiteral("&Filter"));
    for (const TPickerColumn& column : PickerColumns) {
        TGridColumn* gridColumn = ui->cxGrid1->ColumnByName(QLatin1String(column.Name));
        gridColumn->SetCaption(ComponentCaption(gridColumn->Name(), QLatin1String(column.Caption)));
    }
    SetCaption(ui->btnOK, QStringLiteral("&OK"));
    SetCaption(ui->btnCancel, QStringLiteral("&Cancel"));
}

// Only pointers to the room and lines are kept, so both must outlive the dialog's run.
void TRoomSelectForm::BindRoomSelect(TRoom& room, const TReservationRoomGuestList& lines, TDateTime checkIn,
                                     TDateTime checkOut, const QString& reservationID)
{
    ApplyDefaultFont(this);
    SetTexts();
    FRoom = &room;
    FLines = &lines;
    FCheckIn = checkIn;
    FCheckOut = checkOut;
    FReservationID = reservationID;
    // From here on QueryActionExecute runs queries.
    FBinding = std::make_unique<TBinding>(ui->cxGrid1);
    // Nothing is said until the first query has run: "0 rooms free" would be read as a full hotel.
    ui->lblFreeRooms->clear();
}

void TRoomSelectForm::InputTimerTimer()
{
    // Stopped so one pause in typing gives one query.
    FInputTimer->stop();
    QueryActionExecute();
}

void TRoomSelectForm::QueryActionExecute()
{
    if (!FBinding)
        return;
    // F5 also cancels a pending timed query.
    FInputTimer->stop();
    FBinding->Reload([this](TRoomList& list) {
        // The filter text, the dates, the reservation's ID and its lines all go to the loader.
        FrameManager->LoadRooms(list, ui->edtFilter->text(), FReservationID, FCheckIn, FCheckOut, FLines);
    });
    UpdateOkState();
    ShowFreeRoomCount();
}

void TRoomSelectForm::UpdateOkState()
{
    // Enabled only with a binding and a selected row.
    ui->btnOK->setEnabled(FBinding && FBinding->SelectedIndex() != -1);
}

// How many rooms the stay can have, so the desk sees at once whether the hotel is full; a room
// marked Unavailable is listed (its status shows) but is no room the stay can have.
void TRoomSelectForm::ShowFreeRoomCount()
{
    int count = 0;
    const TRoomList& rooms = FBinding->List();
    for (int i = 0; i < rooms.Count(); ++i) {
        // Only rooms with status 0 are counted, e.g. statuses 0, 1, 0 give "2 room(s) free for the
        // stay".
        if (rooms.Items(i)->Status() == 0)
            ++count;
    }
    ui->lblFreeRooms->setText(
        ComponentCaption(QStringLiteral("FreeRooms"), QStringLiteral("%1 room(s) free for the stay"))
            .arg(count));
}

void TRoomSelectForm::edtFilterPropertiesChange()
{
    // Stop then start restarts the 600 ms countdown.
    FInputTimer->stop();
    FInputTimer->start();
}

bool TRoomSelectForm::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down are consumed so the filter's cursor does not move.
    if (watched == ui->edtFilter && event->type() == QEvent::KeyPress &&
        edtFilterKeyDown(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return TDialogBaseForm::eventFilter(watched, event);
}

bool TRoomSelectForm::edtFilterKeyDown(int key)
{
    if (key == Qt::Key_Down)
        ui->cxGrid1->FocusNextRow();
    else if (key == Qt::Key_Up)
        ui->cxGrid1->FocusPriorRow();
    else
        return false;
    return true;
}

void TRoomSelectForm::btnOKClick()
{
    const int index = FBinding ? FBinding->SelectedIndex() : -1;
    // No selection: the dialog stays open.
    if (index < 0)
        return;
    // Copies the chosen room into the caller's room before closing with mrOk.
    FRoom->Assign(*FBinding->List().Items(index));
    done(mrOk);
}

void TRoomSelectForm::btnCancelClick()
{
    done(mrCancel);
}

void TRoomSelectForm::GridTableDblClick()
{
    btnOKClick();
}

void TRoomSelectForm::FormDestroy()
{
    // After this QueryActionExecute does nothing.
    FBinding.reset();
}
