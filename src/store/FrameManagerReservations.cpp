// The data manager's reservations, their room lines and the nights they occupy.
#include "store/FrameManagerClasses.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/AuditDSClasses.h"
#include "store/CardDataCipher.h"
#include "store/ChangeFeed.h"
#include "store/FrameManagerSql.h"
#include "store/GUIDUtils.h"
#include "store/Money.h"
#include "store/RecordFields.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>
#include <utility>

using namespace FrameManagerSql;

namespace {

// Two date-time texts for the same moment ("2024-06-01" and "2024-06-01 00:00:00" are one).
bool SameMoment(const QString& a, const QString& b)
{
    try {
        return TSqlDialect::DateTimeValue(a) == TSqlDialect::DateTimeValue(b);
    } catch (const EAppError&) {
        return a == b;
    }
}

// The room as a message names it: its name on the line, else its identifier.
QString RoomNameOf(const TReservationRoomGuest& line)
{
    return line.Room().isEmpty() ? line.RoomID() : line.Room();
}

// A save that did not reach the database leaves the record's UpdateTime as it was opened, so
// that trying again is not taken for a save over another desk's work.
class TRestoreUpdateTime {
public:
    TRestoreUpdateTime(TReservation& reservation, const QString& openedAt)
        : FReservation(reservation), FOpenedAt(openedAt)
    {
    }
    ~TRestoreUpdateTime()
    {
        if (!FKept)
            FReservation.SetUpdateTime(FOpenedAt);
    }
    void Keep() { FKept = true; }

private:
    TReservation& FReservation;
    QString FOpenedAt;
    bool FKept = false;
};

} // namespace

// --- reservations and occupation -----------------------------------------------------------

void TFrameManager::LoadReservations(TReservationList& list, TDateTime fromDate, TDateTime toDate)
{
    Query(QStringLiteral("Select * From Reservation Where IsDelete = 0 And (BookTime Between ? And ?) ") +
              TSqlDialect::StoredOrder(),
          {TSqlDialect::DayStart(fromDate), TSqlDialect::DayEnd(toDate)});
    FillListFromDataSet<TReservation>(list, MainQuery());
    for (int i = 0; i < list.Count(); ++i)
        OpenCardFields(*list.Items(i));
}

// Every way of reading a reservation gives the same fields: a reservation opened from the chart
// shows its card like one opened from the list.
void TFrameManager::OpenCardFields(TReservation& reservation) const
{
    TCardDataCipher cipher;
    reservation.SetCardNo(cipher.Open(reservation.CardNo()));
    reservation.SetSecurityCode(cipher.Open(reservation.SecurityCode()));
}

bool TFrameManager::LoadReservation(TReservation& reservation, const QString& id)
{
    Query(QStringLiteral("Select * From Reservation Where IsDelete = 0 And ID = ?"), {TextValue(id)});
    TDataSet& rows = MainQuery();
    rows.First();
    if (rows.Eof())
        return false;
    reservation.LoadFromDataSet(rows);
    rows.Close();
    OpenCardFields(reservation);
    return true;
}

// A reservation saved over another desk's save (or deletion) since it was opened would undo that
// desk's work without a word: its stored UpdateTime must still be the one the record was
// opened with.
void TFrameManager::RefuseReservationChangedElsewhere(const TReservation& r)
{
    Query(QStringLiteral("Select UpdateTime, IsDelete From Reservation Where ID = ? "), {TextValue(r.ID())});
    TDataSet& rows = MainQuery();
    bool changed = false;
    for (rows.First(); !rows.Eof() && !changed; rows.Next())
        changed = rows.AsInteger(1) != 0 || !SameMoment(rows.AsDateText(0), r.UpdateTime());
    rows.Close();
    if (!changed)
        return;
    throw EAppError(
        Message(QStringLiteral("ReservationChanged"),
                QStringLiteral("This reservation was changed at another desk after you opened it. "
                               "Close it and open it again to see the changes, then make yours.")));
}

void TFrameManager::SaveReservation(TReservation& r)
{
    CheckReservationValues(r);
    // Sealed before anything is changed: without a key nothing is written at all.
    TCardDataCipher cipher;
    if (TCardDataCipher::NeedsSealing(r.CardNo()) || TCardDataCipher::NeedsSealing(r.SecurityCode()))
        PrepareCardKey(cipher);
    const QString cardNo = cipher.Seal(r.CardNo());
    const QString securityCode = cipher.Seal(r.SecurityCode());
    // The check and the write under one write lock: no other desk can save in between.
    TTransaction transaction(*MainDataModule);
    const QString openedAt = r.UpdateTime();
    if (r.ID().isEmpty())
        r.SetID(NewGUIDString());
    else
        RefuseReservationChangedElsewhere(r);
    r.SetUpdateTime(UpdateStampAfter(openedAt));
    TRestoreUpdateTime restore(r, openedAt);
    RoundReservationAmounts(r);
    const TRecordChanges changes =
        WriteRecord(*this, QStringLiteral("Reservation"),
                    QStringLiteral("Select * From Reservation Where IsDelete = 0 And ID = ?"), r.ID(),
                    {Text("ID", r.ID()),
                     Text("Code", r.Code()),
                     Integer("Status", r.Status()),
                     DateTime("CheckInDate", r.CheckInDate()),
                     DateTime("CheckOutDate", r.CheckOutDate()),
                     Integer("DayNum", r.DayNum()),
                     Integer("RoomNum", r.RoomNum()),
                     Integer("AdultNum", r.AdultNum()),
                     Integer("ChildNum", r.ChildNum()),
                     Integer("HasCar", r.HasCar()),
                     Text("GuestTitle", r.GuestTitle()),
                     Text("FirstName", r.FirstName()),
                     Text("MiddleName", r.MiddleName()),
                     Text("LastName", r.LastName()),
                     Text("CompanyName", r.CompanyName()),
                     Text("HouseNo", r.HouseNo()),
                     Text("Address1", r.Address1()),
                     Text("Address2", r.Address2()),
                     Text("City", r.City()),
                     Text("Country", r.Country()),
                     Text("PostCode", r.PostCode()),
                     Text("Phone", r.Phone()),
                     Text("Email", r.Email()),
                     Text("PayMethodID", r.PayMethodID()),
                     Text("PayMethod", r.PayMethod()),
                     Text("NameOnCard", r.NameOnCard()),
                     Text("CardNo", cardNo),
                     Text("SecurityCode", securityCode),
                     Integer("ExpireYear", r.ExpireYear()),
                     Integer("ExpireMonth", r.ExpireMonth()),
                     Text("ReferNo", r.ReferNo()),
                     Float("Total", r.Total()),
                     Float("Discount", r.Discount()),
                     Float("Tax", r.Tax()),
                     Float("FinalTotal", r.FinalTotal()),
                     Float("Paid", r.Paid()),
                     Float("Balance", r.Balance()),
                     Text("InvoiceNo", r.InvoiceNo()),
                     Memo("SpecialDetails", r.SpecialDetails()),
                     DateTime("BookTime", r.BookTime()),
                     DateTime("UpdateTime", r.UpdateTime()),
                     Integer("IsDelete", r.IsDelete())});
    AuditRecordSaved(QStringLiteral("Reservation"), r.ID(), r.Code(), changes);
    FChanges->Announce(TChangeFeed::ReservationKind, r.ID());
    transaction.Commit();
    restore.Keep();
}

// A key is made only where no card value was sealed yet, and values are sealed only with the
// key the stored ones were sealed with: card data split between two keys could never be opened
// whole again.
void TFrameManager::PrepareCardKey(TCardDataCipher& cipher)
{
    Query(QStringLiteral("Select CardNo, SecurityCode From Reservation "
                         "Where CardNo Like ? Or SecurityCode Like ? Limit 1"),
          {QStringLiteral("sbx%"), QStringLiteral("sbx%")});
    QString stored;
    TDataSet& rows = MainQuery();
    if (!rows.Eof())
        stored = TCardDataCipher::IsSealed(rows.AsString(0)) ? rows.AsString(0) : rows.AsString(1);
    rows.Close();
    switch (cipher.PrepareKey(stored)) {
    case TCardDataCipher::TKeyProblem::None:
        return;
    case TCardDataCipher::TKeyProblem::Missing:
        throw EAppError(
            Message(QStringLiteral("CardKeyMissing"),
                    QStringLiteral("The card details cannot be saved: the key file %1 is missing, "
                                   "and the card details stored before were sealed with it. Put "
                                   "that key file back (it is kept with the backups of the data "
                                   "folder), or leave the card fields as they were to save the "
                                   "rest of the reservation."))
                .arg(cipher.KeyFile()));
    case TCardDataCipher::TKeyProblem::Wrong:
        throw EAppError(Message(QStringLiteral("CardKeyWrong"),
                                QStringLiteral("The card details cannot be saved: the key file %1 is not the "
                                               "key the card details stored before were sealed with. Put the "
                                               "right key file back, or leave the card fields as they were "
                                               "to save the rest of the reservation."))
                            .arg(cipher.KeyFile()));
    case TCardDataCipher::TKeyProblem::Unreadable:
        break;
    }
    throw EAppError(Message(QStringLiteral("CardKeyUnreadable"),
                            QStringLiteral("The card details cannot be saved: the key file %1 cannot be "
                                           "read or made."))
                        .arg(cipher.KeyFile()));
}

void TFrameManager::DeleteReservation(const QString& id)
{
    // Both or neither: occupation left behind by a deleted reservation would block its rooms.
    TTransaction transaction(*MainDataModule);
    AuditDeleted(QStringLiteral("Reservation"), QStringLiteral("Reservation"), QStringLiteral("Code"), id);
    Execute(QStringLiteral("Update Reservation Set IsDelete = 1 Where ID = ? "), {TextValue(id)});
    Execute(QStringLiteral("Delete From RoomOccupation Where ReservationID = ? "), {TextValue(id)});
    FChanges->Announce(TChangeFeed::ReservationKind, id);
    transaction.Commit();
}

void TFrameManager::LoadReservationRoomGuests(TReservationRoomGuestList& list, const QString& reservationID)
{
    Query(QStringLiteral("Select * From ReservationRoomGuest Where IsDelete = 0 And ReservationID = ? ") +
              TSqlDialect::StoredOrder(),
          {TextValue(reservationID)});
    FillListFromDataSet<TReservationRoomGuest>(list, MainQuery());
}

void TFrameManager::SaveReservationRoomGuests(TReservationRoomGuestList& lines, TReservation& reservation)
{
    CheckStayOfLines(reservation, lines);
    // The lines and the occupation are rewritten as a whole: an error leaves the stored ones as
    // they were rather than half of each.
    TTransaction transaction(*MainDataModule);
    const QVariant reservationID = TextValue(reservation.ID());
    TReservationRoomGuestList storedLines;
    LoadReservationRoomGuests(storedLines, reservation.ID());
    Execute(QStringLiteral("Delete From ReservationRoomGuest Where ReservationID = ? "), {reservationID});
    Execute(QStringLiteral("Delete From RoomOccupation Where ReservationID = ? "), {reservationID});
    TDateTime checkIn = 0;
    TDateTime checkOut = 0;
    TryParseDateYMD(reservation.CheckInDate(), checkIn);
    TryParseDateYMD(reservation.CheckOutDate(), checkOut);
    for (int i = 0; i < lines.Count(); ++i) {
        TReservationRoomGuest& line = *lines.Items(i);
        line.SetReservationID(reservation.ID());
        if (line.ID().isEmpty())
            line.SetID(NewGUIDString());
        WriteRecord(
            *this, QStringLiteral("ReservationRoomGuest"),
            QStringLiteral("Select * From ReservationRoomGuest Where IsDelete = 0 And ID = ? "), line.ID(),
            {Text("ID", line.ID()), Text("ReservationID", line.ReservationID()),
             Text("RoomID", line.RoomID()), Text("Room", line.Room()), Text("RoomTypeID", line.RoomTypeID()),
             Text("RoomType", line.RoomType()), Text("GuestName", line.GuestName()),
             Text("Phone", line.Phone()), Text("Email", line.Email()), Integer("AdultNum", line.AdultNum()),
             Integer("ChildNum", line.ChildNum()), DateTime("UpdateTime", line.UpdateTime()),
             Integer("IsDelete", line.IsDelete())});
        if (reservation.Status() != CancelStatus)
            OccupyNightsOfLine(line, reservation.ID(), checkIn, checkOut);
    }
    AuditLineChanges(reservation, storedLines, lines);
    FChanges->Announce(TChangeFeed::ReservationKind, reservation.ID());
    transaction.Commit();
}

void TFrameManager::SaveReservationWithRoomGuests(TReservation& reservation, TReservationRoomGuestList& lines)
{
    // Checked before the reservation is written, so a refused save leaves the record untouched.
    CheckReservationValues(reservation);
    CheckStayOfLines(reservation, lines);
    TRestoreUpdateTime restore(reservation, reservation.UpdateTime());
    TTransaction transaction(*MainDataModule);
    SaveReservation(reservation);
    SaveReservationRoomGuests(lines, reservation);
    transaction.Commit();
    restore.Keep();
}

void TFrameManager::AddOccupation(const QString& roomID, const QString& reservationID, TDateTime checkIn,
                                  TDateTime checkOut, const QString& guestName)
{
    // A stay from the 1st to the 4th occupies the nights of the 1st, 2nd and 3rd.
    const TDateTime first = WholeDay(checkIn);
    const TDateTime last = WholeDay(checkOut) - 1;
    for (TDateTime night = first; night <= last; night += 1) {
        Execute(
            QStringLiteral("Insert Into RoomOccupation(RoomID, BookTime, ReservationID, GuestName, IsDelete) "
                           "Values(?, ?, ?, ?, 0) "),
            {TextValue(roomID), TSqlDialect::DayValue(night), TextValue(reservationID),
             TextValue(guestName)});
    }
}

QStringList TFrameManager::LoadNightsTaken(const QString& roomID, const QString& reservationID,
                                           TDateTime checkIn, TDateTime checkOut)
{
    if (WholeDay(checkOut) <= WholeDay(checkIn))
        return {};
    Query(QStringLiteral("Select BookTime From RoomOccupation Where IsDelete = 0 And RoomID = ? "
                         "And BookTime >= ? And BookTime < ? And ReservationID <> ? Order By BookTime "),
          {TextValue(roomID), TSqlDialect::DayValue(checkIn), TSqlDialect::DayValue(checkOut),
           TextValue(reservationID)});
    QStringList nights;
    TDataSet& rows = MainQuery();
    for (rows.First(); !rows.Eof(); rows.Next())
        nights << rows.AsDateText(0);
    rows.Close();
    nights.removeDuplicates();
    return nights;
}

void TFrameManager::CheckStayOfLines(const TReservation& reservation, const TReservationRoomGuestList& lines)
{
    // Occupation is written night by night from the stay's dates: a date that cannot be read
    // would count as day zero and book every night since 1899.
    if (lines.Count() == 0)
        return;
    TDateTime checkIn = 0;
    TDateTime checkOut = 0;
    if (!TryParseDateYMD(reservation.CheckInDate(), checkIn) ||
        !TryParseDateYMD(reservation.CheckOutDate(), checkOut))
        throw EAppError(
            Message(QStringLiteral("StayNotReadable"),
                    QStringLiteral("Rooms cannot be saved for this stay: the check-in date \"%1\" "
                                   "or the check-out date \"%2\" is not a valid date."))
                .arg(reservation.CheckInDate(), reservation.CheckOutDate()));
    // Lines without a night would look booked in the list while their rooms show free.
    if (WholeDay(checkOut) <= WholeDay(checkIn))
        throw EAppError(
            Message(QStringLiteral("StayWithoutNight"),
                    QStringLiteral("Rooms cannot be saved for this stay: the check-out date %2 is "
                                   "not after the check-in date %1."))
                .arg(FormatDateYMD(checkIn), FormatDateYMD(checkOut)));
    for (int i = 0; i < lines.Count(); ++i) {
        const TReservationRoomGuest& line = *lines.Items(i);
        RefuseNegative(line.AdultNum(), QStringLiteral("adults"));
        RefuseNegative(line.ChildNum(), QStringLiteral("children"));
        if (line.RoomID().isEmpty() ||
            !HasRows(*this, QStringLiteral("Select ID From Room Where ID = ? "), {TextValue(line.RoomID())}))
            throw EAppError(Message(QStringLiteral("LineWithoutRoom"),
                                    QStringLiteral("Room line %1 names no room of this hotel. Pick its room "
                                                   "again."))
                                .arg(i + 1));
    }
    MainQuery().Close();
}

void TFrameManager::RefuseNegative(int value, const QString& what) const
{
    if (value < 0)
        throw EAppError(
            Message(QStringLiteral("NegativeCount"), QStringLiteral("The number of %1 cannot be negative."))
                .arg(what));
}

// What the program itself could never have made is refused before anything is written: a
// reservation without a code, a status that is none of the six, negative counts, and amounts
// that are no numbers (SQLite would store 0, PostgreSQL NaN).
void TFrameManager::CheckReservationValues(const TReservation& r) const
{
    if (r.Code().trimmed().isEmpty())
        throw EAppError(Message(QStringLiteral("ReservationWithoutCode"),
                                QStringLiteral("The reservation has no code.")));
    if (r.Status() < 0 || r.Status() > CancelStatus)
        throw EAppError(Message(QStringLiteral("UnknownStatus"),
                                QStringLiteral("The reservation status %1 is not one of the six statuses."))
                            .arg(r.Status()));
    RefuseNegative(r.DayNum(), QStringLiteral("nights"));
    RefuseNegative(r.RoomNum(), QStringLiteral("rooms"));
    RefuseNegative(r.AdultNum(), QStringLiteral("adults"));
    RefuseNegative(r.ChildNum(), QStringLiteral("children"));
    const std::pair<const char*, double> amounts[] = {{"Total", r.Total()}, {"Discount", r.Discount()},
                                                      {"Tax", r.Tax()},     {"Final Total", r.FinalTotal()},
                                                      {"Paid", r.Paid()},   {"Balance", r.Balance()}};
    for (const auto& amount : amounts) {
        if (!std::isfinite(amount.second))
            throw EAppError(Message(QStringLiteral("AmountNotANumber"),
                                    QStringLiteral("The amount \"%1\" is not a number."))
                                .arg(QLatin1String(amount.first)));
    }
}

void TFrameManager::OccupyNightsOfLine(const TReservationRoomGuest& line, const QString& reservationID,
                                       TDateTime checkIn, TDateTime checkOut)
{
    RefuseNightsTaken(line, checkIn, checkOut);
    try {
        AddOccupation(line.RoomID(), reservationID, checkIn, checkOut, line.GuestName());
    } catch (const EUniqueViolation&) {
        // Reached only when a row appeared between the check and the insert.
        throw EAppError(
            Message(QStringLiteral("RoomAlreadyBookedInStay"),
                    QStringLiteral("Room %1 is already booked on a night from %2 to %3."))
                .arg(RoomNameOf(line), FormatDateYMD(checkIn), FormatDateYMD(WholeDay(checkOut) - 1)));
    }
}

void TFrameManager::RefuseNightsTaken(const TReservationRoomGuest& line, TDateTime checkIn,
                                      TDateTime checkOut)
{
    // The reservation's own rows were removed before its lines are written, so every live row
    // found here belongs to another booking (or to an earlier line of this one).
    const QStringList nights = LoadNightsTaken(line.RoomID(), QString(), checkIn, checkOut);
    if (nights.isEmpty())
        return;
    throw EAppError(
        Message(QStringLiteral("RoomAlreadyBooked"), QStringLiteral("Room %1 is already booked on %2."))
            .arg(RoomNameOf(line), nights.join(QStringLiteral(", "))));
}

void TFrameManager::EnsureOccupationIndex()
{
    // A database made before the index gets it here. Where double bookings stored earlier make
    // the index impossible, the database still opens and shows them; the check in every save
    // keeps new ones out. The index is looked up first: creating it, even "if not exists", would
    // lock the table against the other desks' saves on every start.
    try {
        if (HasRows(*this, TSqlDialect::IndexLookup(), {QStringLiteral("OccupationOncePerNight")}))
            return;
        MainDataModule->ExecSchemaSQL(
            QStringLiteral("Create Unique Index If Not Exists OccupationOncePerNight "
                           "On RoomOccupation (RoomID, BookTime) Where IsDelete = 0 "));
    } catch (const EDatabaseError&) {
    }
}
