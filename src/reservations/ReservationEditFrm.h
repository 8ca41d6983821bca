#pragma once

#include "core/DateUtils.h"
#include "reservations/CardFields.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "ui/DialogBaseFrm.h"
#include "ui/GridListBinding.h"

#include <QStringList>
#include <QVector>
#include <memory>

class TLookupList;
class TPickCombo;
class TReservation;
class TReservationAccountLink;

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
// for a new reservation and when the user changes it. A change of the stay keeps the lines and
// marks those whose room is not free on the new nights.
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
    const TReservationRoomGuestList& RoomGuests() const { return FLines->List(); }
    TReservationAccountLink& Account() { return *FAccount; }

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

    // Esc, Cancel and the close box ask before entries made are discarded.
    void reject() override;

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
    void MarkRoomsNotFree();
    QString RoomNotFreeText(const QString& room, const QStringList& nights) const;
    void UpdateStayCounts();
    void UpdateAmounts();
    void UpdateRoomGuestButtons();
    QString EntriesFingerprint() const;
    bool EntriesCanBeSaved();
    QString RefusalOfEntries() const;
    QStringList DoubtsAboutEntries() const;
    QStringList UnavailableRoomsOfLines() const;

    using TLineBinding = TGridListBinding<TReservationRoomGuestList, TReservationRoomGuestDataSource>;
    std::unique_ptr<Ui::TReservationEditForm> ui;
    std::unique_ptr<TLineBinding> FLines;
    std::unique_ptr<TLookupList> FPayMethods;
    // The card number shows masked until btnShowCard; never revealed, it is kept as stored.
    std::unique_ptr<TCardFields> FCardFields;
    TReservation* FReservation = nullptr;
    // Per line, the nights of the stay on which another reservation holds its room.
    QVector<QStringList> FNightsTaken;
    // The entries as bound, to tell whether closing would discard changes.
    QString FBoundEntries;
    // While a stored reservation is being shown its stay is taken as it is: no date rule runs.
    bool FShowingStoredStay = false;
    // The rooms' prices, the payments and the printed papers.
    std::unique_ptr<TReservationAccountLink> FAccount;
    QPushButton* FHistoryButton = nullptr;
    // While the amounts are being shown, none of them is recomputed from half-filled boxes.
    bool FShowingAmounts = false;
};
