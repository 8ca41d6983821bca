/*
 * Turns a reservation document into the fields and repeated row blocks a paper's template is
 * filled with, and fills the template of the document's kind. TValueBuilder reads the reservation,
 * rooms, payments and hotel details into one TDocumentValues: flat fields, blocks of rows for
 * rooms, invoice lines and payments, and optional Notes and Copy blocks. Money goes through the
 * document's currency format, and yes/no texts go through the caption lookup.
 * ReservationDocumentHtml chains the kind's template name, its text and the built values into
 * FillDocumentTemplate.
 */
#include "export/ReservationDocuments.h"

#include "store/FormatUtils.h"
#include "store/Money.h"
#include "store/PaymentDSClasses.h"
#include "store/ReservationDSClasses.h"

#include <QStringList>

namespace {

// Each part is trimmed and blank parts are dropped, so no separator is doubled or left at an end;
// {" Mr", "", "Smith"} with " " gives "Mr Smith".
QString JoinNonEmpty(const QStringList& parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    }
    return kept.join(separator);
}

QString FullName(const TReservation& r)
{
    return JoinNonEmpty({r.GuestTitle(), r.FirstName(), r.MiddleName(), r.LastName()}, QStringLiteral(" "));
}

QString PostalAddress(const TReservation& r)
{
    // Street is the house number then the first address line, and town is the post code then the
    // city; the four lines are joined by line breaks, skipping blank ones, so an address with only
    // a city gives one line.
    const QString street = JoinNonEmpty({r.HouseNo(), r.Address1()}, QStringLiteral(" "));
    const QString town = JoinNonEmpty({r.PostCode(), r.City()}, QStringLiteral(" "));
    return JoinNonEmpty({street, r.Address2(), town, r.Country()}, QStringLiteral("\n"));
}

QString DayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

class TValueBuilder {
public:
    TValueBuilder(const TReservationDocument& document, const TCaptionLookup& caption)
        : FDoc(document), FCaption(caption)
    {
    }

    TDocumentValues Build()
    {
        // Reservation is dereferenced without a check, so it must be set before Build.
        const TReservation& r = *FDoc.Reservation;
        TDocumentValues v;
        // Check-in and check-out keep their first ten characters, the same day part that
        // InvoiceLineRows parses as an ISO date; the car counts as yes only when HasCar equals 1.
        v.Fields = {
            {"HotelName", FDoc.Hotel.Name},
            {"HotelAddress", FDoc.Hotel.Address},
            {"HotelContact", FDoc.Hotel.Contact},
            {"IssueDate", DayText(FDoc.IssueDate)},
            {"Code", r.Code()},
            {"InvoiceNo", FDoc.InvoiceNo},
            {"GuestName", FullName(r)},
            {"Company", r.CompanyName()},
            {"Address", PostalAddress(r)},
            {"Customer",
             JoinNonEmpty({FullName(r), r.CompanyName(), PostalAddress(r)}, QStringLiteral("\n"))},
            {"Phone", r.Phone()},
            {"Email", r.Email()},
            {"CheckIn", r.CheckInDate().left(10)},
            {"CheckOut", r.CheckOutDate().left(10)},
            {"Nights", QString::number(r.DayNum())},
            {"Adults", QString::number(r.AdultNum())},
            {"Children", QString::number(r.ChildNum())},
            {"Car", r.HasCar() == 1 ? Caption("Yes", "Yes") : Caption("No", "No")},
            {"Subtotal", Money(r.Total())},
            {"Discount", Money(r.Discount())},
            {"Tax", Money(r.Tax())},
            {"Total", Money(r.FinalTotal())},
            {"Paid", Money(r.Paid())},
            {"Balance", Money(r.Balance())},
        };
        // Notes gets one row only when the special details are not blank, otherwise the block is
        // absent; the text is kept untrimmed.
        if (!r.SpecialDetails().trimmed().isEmpty())
            v.Blocks["Notes"] = {{{"Text", r.SpecialDetails()}}};
        // Copy is one empty row whose only meaning is that it is present.
        if (FDoc.Copy)
            v.Blocks["Copy"] = {{}};
        v.Blocks["Rooms"] = RoomRows();
        v.Blocks["Lines"] = InvoiceLineRows();
        v.Blocks["Payments"] = PaymentRows();
        return v;
    }

private:
    QString Money(double value) const { return FormatFloat(FDoc.CurrencyFormat, value); }
    QString Caption(const char* name, const char* defaultText) const
    {
        const QString n = QString::fromLatin1(name);
        const QString d = QString::fromLatin1(defaultText);
        return FCaption ? FCaption(n, d) : d;
    }

    // "3 x $100.00", or one such part per run of one price: "2 x $100.00, 1 x $130.00".
    QString RunsText(const TLinePrice& price) const
    {
        QStringList parts;
        for (const TPriceRun& run : price.Runs)
            parts << QStringLiteral("%1 x %2").arg(run.Nights).arg(Money(run.Price));
        return parts.join(QStringLiteral(", "));
    }

    QList<TDocumentValues::TRow> RoomRows() const
    {
        QList<TDocumentValues::TRow> rows;
        for (const TDocumentRoom& room : FDoc.Rooms) {
            rows.append({{"Room", room.Room},
                         {"RoomType", room.RoomType},
                         {"GuestName", room.GuestName},
                         {"Phone", room.Phone},
                         {"Prices", room.Priced ? RunsText(room.Price) : QString()},
                         {"Amount", room.Priced ? Money(room.Price.Amount) : QString()}});
        }
        return rows;
    }

    // A row per room and run of nights at one price; a room without prices shows its whole stay.
    QList<TDocumentValues::TRow> InvoiceLineRows() const
    {
        const TReservation& r = *FDoc.Reservation;
        QList<TDocumentValues::TRow> rows;
        for (const TDocumentRoom& room : FDoc.Rooms) {
            if (!room.Priced || room.Price.Runs.empty()) {
                // A room without runs gets a single row for the whole stay: for check-in day D and
                // DayNum 3, LastNight is D plus 2. An unparsable check-in gives an invalid date,
                // whose text is empty.
                const QDate in = QDate::fromString(r.CheckInDate().left(10), Qt::ISODate);
                rows.append({{"Room", room.Room},
                             {"RoomType", room.RoomType},
                             {"FirstNight", DayText(in)},
                             {"LastNight", DayText(in.addDays(r.DayNum() - 1))},
                             {"Nights", QString::number(r.DayNum())}});
                continue;
            }
            for (const TPriceRun& run : room.Price.Runs) {
                // Each run's Amount is its nights times its price, rounded by RoundMoney.
                rows.append({{"Room", room.Room},
                             {"RoomType", room.RoomType},
                             {"FirstNight", DayText(run.FirstNight)},
                             {"LastNight", DayText(run.LastNight())},
                             {"Nights", QString::number(run.Nights)},
                             {"Price", Money(run.Price)},
                             {"Amount", Money(RoundMoney(run.Nights * run.Price))}});
            }
        }
        return rows;
    }

    QList<TDocumentValues::TRow> PaymentRows() const
    {
        QList<TDocumentValues::TRow> rows;
        // Without a payment list, the Payments block is an empty list rather than absent.
        if (!FDoc.Payments)
            return rows;
        for (int i = 0; i < FDoc.Payments->Count(); ++i) {
            const TPayment& p = *FDoc.Payments->Items(i);
            rows.append({{"Time", p.PayTime().left(16)},
                         {"Method", p.PayMethod()},
                         {"Note", p.Note()},
                         {"Amount", Money(p.Amount())}});
        }
        return rows;
    }

    // Both are references, so the document and the lookup must outlive the builder;
    // ReservationDocumentValues only uses it as a temporary.
    const TReservationDocument& FDoc;
    const TCaptionLookup& FCaption;
};

} // namespace

QString DocumentSectionName(TDocumentKind kind)
{
    // Confirmation breaks out to the return after the switch, so a value outside the enum also
    // gets the confirmation section.
    switch (kind) {
    case TDocumentKind::Invoice:
        return QStringLiteral("InvoiceDocument");
    case TDocumentKind::RegistrationCard:
        return QStringLiteral("RegistrationCardDocument");
    case TDocumentKind::Confirmation:
        break;
    }
    return QStringLiteral("ConfirmationDocument");
}

QString DocumentTemplateName(TDocumentKind kind)
{
    switch (kind) {
    case TDocumentKind::Invoice:
        return QStringLiteral("invoice");
    case TDocumentKind::RegistrationCard:
        return QStringLiteral("registration");
    case TDocumentKind::Confirmation:
        break;
    }
    return QStringLiteral("confirmation");
}

TDocumentValues ReservationDocumentValues(const TReservationDocument& document, const TCaptionLookup& caption)
{
    return TValueBuilder(document, caption).Build();
}

QString ReservationDocumentHtml(const TReservationDocument& document, const TCaptionLookup& caption)
{
    // The caption lookup serves both the value building and the template filling.
    return FillDocumentTemplate(DocumentTemplateText(DocumentTemplateName(document.Kind)),
                                ReservationDocumentValues(document, caption), caption);
}
