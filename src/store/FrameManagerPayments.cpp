// The data manager's payments and invoices: what a reservation was paid with, and the numbers
// of the invoices issued for it.
#include "store/FrameManagerClasses.h"

#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/AuditDSClasses.h"
#include "store/FrameManagerSql.h"
#include "store/GUIDUtils.h"
#include "store/Money.h"
#include "store/PaymentDSClasses.h"
#include "store/ReservationAccount.h"
#include "store/ReservationDSClasses.h"
#include "store/SysUserDSClasses.h"

#include <QSet>

using namespace FrameManagerSql;

namespace {

// The name of the NameCount row that IssueInvoice draws invoice numbers from through
// NextNameCount.
const char* const InvoiceCounter = "Invoice";
// Invoice numbers are padded with zeros to this width, so a counter value of 42 becomes "000042".
// A longer number is kept whole, never cut.
const int InvoiceDigits = 6;

// A payment as the trail names it: "50.00 Cash (deposit)".
QString PaymentText(double amount, const QString& payMethod, const QString& note)
{
    // The amount always has two decimals, so 50 becomes "50.00". The method and the note are added
    // only when they are not empty.
    QString text = QString::number(amount, 'f', 2);
    if (!payMethod.isEmpty())
        text += QLatin1Char(' ') + payMethod;
    if (!note.isEmpty())
        text += QStringLiteral(" (%1)").arg(note);
    return text;
}

} // namespace

// Stored payments come in the order they were taken, with Number breaking ties between payments of
// the same PayTime.
void TFrameManager::LoadPayments(TPaymentList& list, const TReservation& reservation)
{
    Query(QStringLiteral("Select * From ReservationPayment Where IsDelete = 0 And ReservationID = ? "
                         "Order By PayTime, Number "),
          {TextValue(reservation.ID())});
    FillListFromDataSet<TPayment>(list, MainQuery());
    // The carried-over payment is made only when nothing is stored and Paid is not zero, so a
    // reservation that was never paid shows an empty list.
    if (list.Count() > 0 || reservation.Paid() == 0)
        return;
    // Saved before payments were kept: what it holds as paid is shown as one payment, stored
    // as such with the reservation's next save.
    auto carried = std::make_unique<TPayment>();
    // The carried payment has no ID, so SavePayments inserts it as a new payment on the next save.
    // Its time is the reservation's last save.
    carried->SetReservationID(reservation.ID());
    carried->SetPayTime(reservation.UpdateTime());
    carried->SetPayMethodID(reservation.PayMethodID());
    carried->SetPayMethod(reservation.PayMethod());
    carried->SetAmount(reservation.Paid());
    carried->SetNote(Message(QStringLiteral("PaymentCarriedOver"), QStringLiteral("carried over")));
    list.Add(carried.release());
}

void TFrameManager::SavePayments(TPaymentList& list, const TReservation& reservation)
{
    TTransaction transaction(*MainDataModule);
    // The IDs the list still holds. Any stored live row whose ID is not among them is removed
    // below.
    QSet<QString> kept;
    for (int i = 0; i < list.Count(); ++i)
        kept.insert(list.Items(i)->ID());
    Query(QStringLiteral("Select ID, Amount, PayMethod, Note From ReservationPayment "
                         "Where IsDelete = 0 And ReservationID = ? "),
          {TextValue(reservation.ID())});
    // Removals are collected first and written only after Close. Query and Execute run on the same
    // MainQuery, so an Update inside the loop would replace the rows being read.
    QList<QPair<QString, QString>> removed; // ID, as the trail names it
    for (MainQuery().First(); !MainQuery().Eof(); MainQuery().Next()) {
        if (!kept.contains(MainQuery().AsString(0)))
            removed.append(
                {MainQuery().AsString(0),
                 PaymentText(MainQuery().AsFloat(1), MainQuery().AsString(2), MainQuery().AsString(3))});
    }
    MainQuery().Close();
    const QString kind = QStringLiteral("Reservation");
    const QString field = QStringLiteral("Payment");
    for (const auto& [id, text] : removed) {
        // Removal only sets IsDelete. The trail keeps the removed payment's text as the old value.
        Execute(QStringLiteral("Update ReservationPayment Set IsDelete = 1 Where ID = ? "), {TextValue(id)});
        Audit(QLatin1String(AuditAction::PaymentRemoved), kind, reservation.ID(), reservation.Code(), field,
              text, QString());
    }
    // Only payments without an ID are written here. Stored ones are skipped even if their fields
    // were edited in the list.
    for (int i = 0; i < list.Count(); ++i) {
        TPayment& payment = *list.Items(i);
        if (!payment.ID().isEmpty())
            continue; // a payment once taken is never changed, only removed
        InsertPayment(payment, reservation);
        Audit(QLatin1String(AuditAction::PaymentTaken), kind, reservation.ID(), reservation.Code(), field,
              QString(), PaymentText(payment.Amount(), payment.PayMethod(), payment.Note()));
    }
    transaction.Commit();
}

void TFrameManager::InsertPayment(TPayment& payment, const TReservation& reservation)
{
    // The new ID marks the payment as stored, so a later SavePayments skips it.
    // SaveReservationAccount clears it again if the save fails.
    payment.SetID(NewGUIDString());
    payment.SetReservationID(reservation.ID());
    if (payment.PayTime().isEmpty())
        payment.SetPayTime(NowStamp());
    if (payment.UserName().isEmpty())
        payment.SetUserName(CurrentUser()->Name());
    // The amount is rounded before it is written, so the stored row, the trail text and the list's
    // Sum agree.
    payment.SetAmount(RoundMoney(payment.Amount()));
    const TColumnValues columns{Text("ID", payment.ID()),
                                Text("ReservationID", payment.ReservationID()),
                                DateTime("PayTime", payment.PayTime()),
                                Text("PayMethodID", payment.PayMethodID()),
                                Text("PayMethod", payment.PayMethod()),
                                Float("Amount", payment.Amount()),
                                Text("Note", payment.Note()),
                                Text("UserName", payment.UserName()),
                                Integer("IsDelete", 0)};
    Execute(InsertStatement(QStringLiteral("ReservationPayment"), columns), ValuesOf(columns));
}

void TFrameManager::AddPayment(TReservation& reservation, TPaymentList& payments, TPayment& payment)
{
    TTransaction transaction(*MainDataModule);
    // The record is copied into the list rather than moved, so the caller keeps its own object.
    auto added = std::make_unique<TPayment>();
    added->Assign(payment);
    payments.Add(added.release());
    // The payments are stored first. Then Paid and Balance are worked out from the whole list, and
    // only then is the reservation saved with them.
    SavePayments(payments, reservation);
    SetPaidFromPayments(reservation, payments);
    SaveReservation(reservation);
    transaction.Commit();
    // The list's last item is the copy appended above. Assigning it back gives the caller the ID,
    // PayTime and UserName that InsertPayment filled in.
    payment.Assign(*payments.Items(payments.Count() - 1));
}

void TFrameManager::SetPaidFromPayments(TReservation& reservation, const TPaymentList& payments)
{
    // For example, a FinalTotal of 200 with payments of 50 and 30 gives Paid 80 and Balance 120.
    reservation.SetPaid(payments.Sum());
    reservation.SetBalance(RoundMoney(reservation.FinalTotal() - reservation.Paid()));
}

TInvoiceIssue TFrameManager::IssueInvoice(const QString& reservationID)
{
    TTransaction transaction(*MainDataModule);
    // Ordered by IssueTime, so when rows exist the earliest invoice is the one returned as the
    // copy.
    Query(QStringLiteral("Select InvoiceNo, IssueTime From ReservationInvoice Where ReservationID = ? "
                         "Order By IssueTime "),
          {TextValue(reservationID)});
    TInvoiceIssue issue;
    if (!MainQuery().Eof()) {
        issue.InvoiceNo = MainQuery().AsString(0);
        issue.IssueTime = MainQuery().AsDateText(1);
        issue.Copy = true;
        MainQuery().Close();
        // A repeat issue writes nothing and draws no number from the counter.
        transaction.Commit();
        return issue;
    }
    MainQuery().Close();
    // The counter moves on under the write lock, in the transaction that records the invoice: no
    // two desks get one number, and a number is either issued and recorded or not used at all.
    issue.InvoiceNo = QStringLiteral("%1").arg(NextNameCount(QString::fromLatin1(InvoiceCounter)),
                                               InvoiceDigits, 10, QLatin1Char('0'));
    issue.IssueTime = NowStamp();
    Execute(QStringLiteral("Insert Into ReservationInvoice(InvoiceNo, ReservationID, IssueTime, UserName) "
                           "Values(?, ?, ?, ?) "),
            {TextValue(issue.InvoiceNo), TextValue(reservationID),
             TSqlDialect::DateTimeValue(issue.IssueTime), TextValue(CurrentUser()->Name())});
    // The record name is left empty here and the number goes in as the new value.
    Audit(QLatin1String(AuditAction::InvoiceIssued), QStringLiteral("Reservation"), reservationID, QString(),
          QStringLiteral("InvoiceNo"), QString(), issue.InvoiceNo);
    transaction.Commit();
    return issue;
}

QMap<QString, QString> TFrameManager::LoadHotelSettings()
{
    Query(QStringLiteral("Select Name, Value From HotelSetting "));
    QMap<QString, QString> settings;
    for (MainQuery().First(); !MainQuery().Eof(); MainQuery().Next())
        settings.insert(MainQuery().AsString(0), MainQuery().AsString(1));
    MainQuery().Close();
    return settings;
}

void TFrameManager::SaveHotelSettings(const QMap<QString, QString>& settings)
{
    TTransaction transaction(*MainDataModule);
    // The old values are read in the same transaction as the writes. A setting missing before
    // reads as an empty string, so a first value is audited with an empty old value.
    const QMap<QString, QString> before = LoadHotelSettings();
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (before.value(it.key()) != it.value())
            Audit(QLatin1String(AuditAction::SettingChanged), QStringLiteral("Setting"), QString(), it.key(),
                  it.key(), before.value(it.key()), it.value());
        // Delete then insert stores the value whether or not the name existed. Settings not in the
        // map stay as they are.
        Execute(QStringLiteral("Delete From HotelSetting Where Name = ? "), {TextValue(it.key())});
        Execute(QStringLiteral("Insert Into HotelSetting(Name, Value) Values(?, ?) "),
                {TextValue(it.key()), TextValue(it.value())});
    }
    transaction.Commit();
}

void TFrameManager::SaveReservationAccount(TReservation& reservation, TReservationRoomGuestList& lines,
                                           TReservationAccount& account)
{
    // On a failure the database is as it was, so the records go back to what they were: a
    // second OK must neither be refused as a change from another desk nor skip a payment.
    const QString idBefore = reservation.ID();
    const QString stampBefore = reservation.UpdateTime();
    TPaymentList& payments = account.Payments();
    // The new payments are remembered by pointer before the save, because InsertPayment gives them
    // IDs. Without this, a failed save would leave them looking stored and a second OK would drop
    // them.
    std::vector<TPayment*> newPayments;
    for (int i = 0; i < payments.Count(); ++i) {
        if (payments.Items(i)->ID().isEmpty())
            newPayments.push_back(payments.Items(i));
    }
    try {
        TTransaction transaction(*MainDataModule);
        // Paid and Balance are set before the reservation row is written, so the row carries the
        // same sum as the payments stored after it.
        SetPaidFromPayments(reservation, payments);
        SaveReservationWithRoomGuests(reservation, lines);
        SaveReservationPrices(reservation.ID(), account.Prices());
        SavePayments(payments, reservation);
        transaction.Commit();
    } catch (...) {
        // The ID is put back as well, so a new reservation whose save failed is still treated as
        // new on the next try.
        reservation.SetID(idBefore);
        reservation.SetUpdateTime(stampBefore);
        for (TPayment* payment : newPayments)
            payment->SetID(QString());
        throw;
    }
}
