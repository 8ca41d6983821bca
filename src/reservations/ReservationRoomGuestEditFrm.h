#pragma once

#include "core/DateUtils.h"
#include "ui/DialogBaseFrm.h"

#include <memory>

class TReservationRoomGuest;
class TReservationRoomGuestList;

namespace Ui {
class TReservationRoomGuestEditForm;
}

// The editor of one room-guest line of the open reservation: the room, picked with the room
// picker among the rooms free over the stay, and the guest's name, phone, email and head counts.
// It writes nothing to the database; OK gives the line the entries and a new ID, and the
// reservation editor saves all lines on its own OK.
class TReservationRoomGuestEditForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TReservationRoomGuestEditForm(QWidget* parent = nullptr);
    ~TReservationRoomGuestEditForm() override;

    // Called once before the modal run. A line with an empty ID is a new one. The line and the
    // reservation's lines belong to the caller.
    void BindRoomGuest(TReservationRoomGuest& line, const TReservationRoomGuestList& lines, TDateTime checkIn,
                       TDateTime checkOut);

    void btnOKClick();
    void btnCancelClick();
    void btnRoomClick();
    void edtGuestNamePropertiesChange();
    void edtRoomPropertiesChange();

    bool CanSave() const;
    void setVisible(bool visible) override;

private:
    void SetTexts();
    void ShowLine();
    void UpdateOkState();

    std::unique_ptr<Ui::TReservationRoomGuestEditForm> ui;
    TReservationRoomGuest* FLine = nullptr;
    const TReservationRoomGuestList* FLines = nullptr;
    TDateTime FCheckIn = 0;
    TDateTime FCheckOut = 0;
};
