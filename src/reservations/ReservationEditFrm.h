#pragma once

#include "reservations/CardFields.h"
#include "core/DateUtils.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "ui/DialogBaseFrm.h"
#include "ui/GridListBinding.h"

#include <memory>

class TLookupList;
class TPickCombo;
class TReservation;

namespace Ui {
class TReservationEditForm;
}

// The reservation editor: code, state, stay, car, booking date and notes; payment and amounts;
// the customer; and the rooms with their guests. Lines live in the editor until OK, which saves
// the reservation, its lines and their occupation together, all or nothing: when the save fails
// the error is reported, the database is as it was, and the editor stays open with the entries.
//
// Use:
//     TReservation reservation;              // empty ID: a new one (a copy to edit an existing)
//     TReservationEditForm editor(owner);
//     editor.BindReservation(reservation);   // or with lines to start a new reservation with
//     if (RunModal(editor) == 1) ...         // saved; reservation holds what was stored
//
// A stored reservation opens with its stored stay; the check-in date is kept from the past only
// for a new reservation and when the user changes it. Any change of the stay empties the lines.
class TReservationEditForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TReservationEditForm(QWidget* parent = nullptr);
    ~TReservationEditForm() override;

    // Called once before the modal run. The reservation belongs to the caller; the editor writes
    // into it. The lines, when given, start a new reservation: they are copied.
    void BindReservation(TReservation& reservation, const TReservationRoomGuestList* lines = nullptr);

    // The lines as they are in the editor.
    TReservationRoomGuestList& RoomGuests() { return FLines->List(); }

    void btnOKClick();
    void btnCancelClick();
    void btnPayMethodClick();
    void btnShowCardClick();
    void btnRoomGuestAddClick();
    void btnRoomGuestEditClick();
    void btnRoomGuestDeleteClick();
    void RoomGuestTableDblClick();
    void edtCheckInDatePropertiesChange();
    void edtCheckOutDatePropertiesChange();
    void edtCodePropertiesChange();
    void edtTotalPropertiesChange();
    void edtDiscountPropertiesChange();
    void edtTaxPropertiesChange();
    void edtPaidPropertiesChange();
    void FormShow();
    void FormDestroy();

    bool CanSave() const;
    int SelectedRoomGuestIndex() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ConnectControls();
    void SetTexts();
    void SetupRoomGuestGrid();
    void FillChoices();
    void FillPayMethods();
    void ShowStoredReservation();
    void ShowNewReservation(const TReservationRoomGuestList* lines);
    void ShowStoredStay();
    void ShowAmounts();
    void ShowCustomer();
    void ShowPayment();
    QString DrawCode() const;
    void CopyControlsToReservation();
    int Nights() const;
    void ShowNights();
    void ClearRoomGuests();
    void UpdateStayCounts();
    void UpdateAmounts();
    void UpdateRoomGuestButtons();

    using TLineBinding = TGridListBinding<TReservationRoomGuestList, TReservationRoomGuestDataSource>;
    std::unique_ptr<Ui::TReservationEditForm> ui;
    std::unique_ptr<TLineBinding> FLines;
    std::unique_ptr<TLookupList> FPayMethods;
    // The card number shows masked until btnShowCard; never revealed, it is kept as stored.
    std::unique_ptr<TCardFields> FCardFields;
    TReservation* FReservation = nullptr;
    // While a stored reservation is being shown its stay is taken as it is: no date rule runs.
    bool FShowingStoredStay = false;
    // While the amounts are being shown, none of them is recomputed from half-filled boxes.
    bool FShowingAmounts = false;
};
