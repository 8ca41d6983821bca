#pragma once

#include "export/DocumentTemplate.h"
#include "store/RatePricing.h"

#include <QDate>
#include <QString>
#include <vector>

class TReservation;
class TPaymentList;

// The printed papers of a reservation, each from its template kept as a resource.
enum class TDocumentKind { Confirmation, Invoice, RegistrationCard };

// The hotel as its papers name it (the settings of the documents' page in Options).
struct THotelDetails {
    QString Name;
    QString Address;
    QString Contact;
};

// A room of the reservation with its guest and, when it was priced from rates or typed, its
// nights in runs of one price.
struct TDocumentRoom {
    QString Room;
    QString RoomType;
    QString GuestName;
    QString Phone;
    bool Priced = false;
    TLinePrice Price;
};

// Everything one paper shows. The reservation and payments are the caller's, read only.
struct TReservationDocument {
    TDocumentKind Kind = TDocumentKind::Confirmation;
    const TReservation* Reservation = nullptr;
    std::vector<TDocumentRoom> Rooms;
    const TPaymentList* Payments = nullptr;
    THotelDetails Hotel;
    // The display format of money ("$,0.00;$-,0.00").
    QString CurrencyFormat;
    QDate IssueDate;
    // Invoices only: the number, and whether this print repeats one issued before.
    QString InvoiceNo;
    bool Copy = false;
};

// The caption section of a kind's texts ("ConfirmationDocument", "InvoiceDocument",
// "RegistrationCardDocument") and its template's resource name.
QString DocumentSectionName(TDocumentKind kind);
QString DocumentTemplateName(TDocumentKind kind);

// The values the templates are filled with; ReservationDocumentHtml fills the kind's template.
TDocumentValues ReservationDocumentValues(const TReservationDocument& document,
                                          const TCaptionLookup& caption);
QString ReservationDocumentHtml(const TReservationDocument& document, const TCaptionLookup& caption);
