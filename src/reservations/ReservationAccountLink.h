#pragma once

#include "store/ReservationAccount.h"

#include <QObject>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TCurrencyEdit;
class TDialogBaseForm;
class TReservation;
class TReservationRoomGuestList;

// The reservation editor's prices and payments: the rooms priced from their rates whenever the
// stay or the rooms change (the subtotal then is their sum, and the editor says so under its
// boxes), Paid taken from the payments, the button that opens "Prices and Payments", and the
// save of all of it with the reservation. A booking whose rooms have no rates keeps its typed
// subtotal.
class TReservationAccountLink : public QObject {
    Q_OBJECT
public:
    // The editor's subtotal, paid and invoice number boxes; the button and the note are placed
    // at the bottom of the editor, right of its left neighbour (if any), up to OK.
    TReservationAccountLink(TDialogBaseForm& editor, TCurrencyEdit* total, TCurrencyEdit* paid,
                            QLineEdit* invoiceNo, QPushButton* ok, QWidget* leftNeighbour = nullptr);

    void Bind(TReservation& reservation, const TReservationRoomGuestList& lines);
    // After any change of the stay or of the lines.
    void StayOrRoomsChanged();
    void btnAccountClick();
    // The reservation, its lines, prices and payments in one transaction.
    void Save(TReservation& reservation, TReservationRoomGuestList& lines);

    TReservationAccount& Account() { return FAccount; }
    QLabel* Note() const { return FNote; }

private:
    void ShowAmounts(bool repriced);

    TDialogBaseForm& FEditor;
    TCurrencyEdit* FTotal;
    TCurrencyEdit* FPaid;
    QLineEdit* FInvoiceNo;
    QPushButton* FButton = nullptr;
    QLabel* FNote = nullptr;
    TReservation* FReservation = nullptr;
    const TReservationRoomGuestList* FLines = nullptr;
    TReservationAccount FAccount;
};
