#pragma once

#include "core/DateUtils.h"
#include "store/RoomDSClasses.h"
#include "ui/DialogBaseFrm.h"
#include "ui/GridListBinding.h"

#include <memory>

class QAction;
class QTimer;
class TReservationRoomGuestList;

namespace Ui {
class TRoomSelectForm;
}

// The room picker: the live rooms that match the filter and are free on every night of the stay
// (the reservation's own nights do not count), without the rooms already on a line of the open
// reservation. A room marked "Unavailable" is listed with its status. The list is read again
// 600 ms after the last keystroke in the filter, or at once with F5; OK copies the chosen room
// into the caller's room.
class TRoomSelectForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TRoomSelectForm(QWidget* parent = nullptr);
    ~TRoomSelectForm() override;

    // Called once before the modal run. The room and the lines belong to the caller.
    void BindRoomSelect(TRoom& room, const TReservationRoomGuestList& lines, TDateTime checkIn,
                        TDateTime checkOut, const QString& reservationID);

    void btnOKClick();
    void btnCancelClick();
    void GridTableDblClick();
    void edtFilterPropertiesChange();
    void InputTimerTimer();
    void QueryActionExecute();
    void FormDestroy();

    TRoomList& Rooms() { return FBinding->List(); }
    QTimer* InputTimer() const { return FInputTimer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetTexts();
    void SetupGrid();
    void ShowFreeRoomCount();
    void UpdateOkState();
    // Up and Down in the filter box move the grid's focus; the cursor stays in the box.
    bool edtFilterKeyDown(int key);

    using TBinding = TGridListBinding<TRoomList, TRoomDataSource>;
    std::unique_ptr<Ui::TRoomSelectForm> ui;
    std::unique_ptr<TBinding> FBinding;
    QTimer* FInputTimer;
    QAction* FQueryAction;
    TRoom* FRoom = nullptr;
    const TReservationRoomGuestList* FLines = nullptr;
    TDateTime FCheckIn = 0;
    TDateTime FCheckOut = 0;
    QString FReservationID;
};
