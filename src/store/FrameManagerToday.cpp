// The data manager's part of the Today section: the day's lists and the one-key desk actions.
#include "store/FrameManagerClasses.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/AuditDSClasses.h"
#include "store/ChangeFeed.h"
#include "store/FrameManagerSql.h"
#include "store/ReservationDSClasses.h"
#include "store/TodayDSClasses.h"

#include <QHash>
#include <algorithm>

using namespace FrameManagerSql;

namespace {

// Values of Reservation.Status. ConditionOf's SQL writes the same numbers out literally, so the
// two must agree.
const int PendingStatus = 0;
const int ConfirmedStatus = 1;
const int CheckInStatus = 2;
const int CheckOutStatus = 3;
const int NoShowStatus = 4;

// The reservations of a list, as a condition on Reservation with its values.
struct TListCondition {
    // Follows "IsDelete = 0 And " and ends with a space, so more SQL can be appended directly.
    QString Sql;
    QVariantList Values;
};

TListCondition ConditionOf(TTodayListKind kind, TDateTime day)
{
    // Arrivals and departures cover the day from DayStart to DayEnd. In-house takes every
    // checked-in reservation whatever its dates.
    const QString start = TSqlDialect::DayStart(day);
    switch (kind) {
    case TTodayListKind::Arrivals:
        return {QStringLiteral("Status In (0, 1) And CheckInDate Between ? And ? "),
                {start, TSqlDialect::DayEnd(day)}};
    case TTodayListKind::InHouse:
        return {QStringLiteral("Status = 2 "), {}};
    case TTodayListKind::Departures:
        return {QStringLiteral("Status = 2 And CheckOutDate Between ? And ? "),
                {start, TSqlDialect::DayEnd(day)}};
    case TTodayListKind::Overdue:
        break;
    }
    // Overdue, reached through the break, takes pending or confirmed reservations due to arrive
    // before the day and checked-in ones due to leave before it. Both placeholders take the same
    // start of day.
    return {QStringLiteral("((Status In (0, 1) And CheckInDate < ?) Or (Status = 2 And CheckOutDate < ?)) "),
            {start, start}};
}

void AddUnique(QStringList& texts, const QString& text)
{
    // Empty texts and repeats are dropped and first-seen order is kept; with rows ordered by Room,
    // the rooms come out sorted.
    if (!text.isEmpty() && !texts.contains(text))
        texts << text;
}

// The before and after values of check-out and nights start out equal. A caller that shortens the
// stay changes only the after side, and ApplyTodayAction audits the check-out only when the two
// differ.
TTodayAction ActionOn(const TTodayEntry& entry, const char* action, int statusAfter)
{
    TTodayAction result;
    result.Action = QLatin1String(action);
    result.ReservationID = entry.ID();
    result.Code = entry.Code();
    result.StatusBefore = entry.Status();
    result.StatusAfter = statusAfter;
    result.CheckOutBefore = entry.CheckOutDate();
    result.CheckOutAfter = entry.CheckOutDate();
    result.DayNumBefore = entry.DayNum();
    result.DayNumAfter = entry.DayNum();
    return result;
}

TDateTime DayOf(const QString& text)
{
    // Parses a year-month-day text and drops its time, so it compares directly with
    // WholeDay(today).
    return WholeDay(ParseDateTimeYMD(text));
}

} // namespace

void TFrameManager::LoadTodayList(TTodayList& list, TTodayListKind kind, TDateTime day)
{
    // The day is cut to a whole day first, so DayStart and DayEnd bound the calendar day whatever
    // time was passed.
    const TListCondition condition = ConditionOf(kind, WholeDay(day));
    Query(QStringLiteral("Select * From Reservation Where IsDelete = 0 And ") + condition.Sql +
              QStringLiteral("Order By CheckInDate, Code "),
          condition.Values);
    // The list is filled before the second Query runs on the same MainQuery.
    FillListFromDataSet<TTodayEntry>(list, MainQuery());

    // The rooms and guests of all those reservations in one statement.
    Query(QStringLiteral("Select ReservationID, Room, GuestName From ReservationRoomGuest Where IsDelete = 0 "
                         "And ReservationID In (Select ID From Reservation Where IsDelete = 0 And ") +
              condition.Sql + QStringLiteral(") Order By Room "),
          condition.Values);
    // Keyed by upper-cased reservation ID, so differing letter case between the two tables still
    // matches; each key holds its distinct rooms and distinct guest names.
    QHash<QString, QPair<QStringList, QStringList>> lines;
    TDataSet& rows = MainQuery();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto& line = lines[rows.AsString(0).toUpper()];
        AddUnique(line.first, rows.AsString(1));
        AddUnique(line.second, rows.AsString(2));
    }
    rows.Close();

    // A reservation with no room row gets an empty rooms text, because value() returns an empty
    // pair.
    for (int i = 0; i < list.Count(); ++i) {
        TTodayEntry& entry = *list.Items(i);
        const auto& line = lines.value(entry.ID().toUpper());
        entry.SetRooms(line.first.join(QStringLiteral(", ")));
        QString guests = line.second.join(QStringLiteral(", "));
        // Without guest rows, the first and last names are joined with a space and trimmed, so a
        // missing first name leaves no leading blank.
        if (guests.isEmpty())
            guests = QStringList({entry.FirstName(), entry.LastName()}).join(QLatin1Char(' ')).trimmed();
        entry.SetGuests(guests);
    }
}

void TFrameManager::RefuseTodayStatus(const TTodayEntry& entry, std::initializer_list<int> allowed,
                                      const QString& doing)
{
    // Returns when the status is one of those allowed. Otherwise the message names the code, the
    // status text and the doing text.
    if (std::find(allowed.begin(), allowed.end(), entry.Status()) != allowed.end())
        return;
    throw EAppError(
        Message(QStringLiteral("TodayWrongStatus"), QStringLiteral("Reservation %1 is %2: it cannot be %3."))
            .arg(entry.Code(), ReservationStatusText(entry.Status()).toString(), doing));
}

void TFrameManager::RefuseBeforeArrival(const TTodayEntry& entry, TDateTime today, const QString& doing)
{
    // Both sides are whole days, so any time on the arrival day passes and only earlier days are
    // refused.
    if (WholeDay(today) >= DayOf(entry.CheckInDate()))
        return;
    throw EAppError(Message(QStringLiteral("TodayBeforeArrival"),
                            QStringLiteral("Reservation %1 arrives on %2: it cannot be %3 before that day."))
                        .arg(entry.Code(), FormatDateYMD(DayOf(entry.CheckInDate())), doing));
}

TTodayAction TFrameManager::CheckInReservation(const TTodayEntry& entry, TDateTime today)
{
    const QString doing = Message(QStringLiteral("TodayCheckingIn"), QStringLiteral("checked in"));
    // The status check runs before the arrival-day check, so a wrong status is reported first.
    // Check-in passes no day, so no nights are freed.
    RefuseTodayStatus(entry, {PendingStatus, ConfirmedStatus}, doing);
    RefuseBeforeArrival(entry, today, doing);
    TTodayAction action = ActionOn(entry, AuditAction::CheckedIn, CheckInStatus);
    ApplyTodayAction(action, entry.UpdateTime(), nullptr);
    return action;
}

TTodayAction TFrameManager::CheckOutReservation(const TTodayEntry& entry, TDateTime today, bool shortenStay)
{
    RefuseTodayStatus(entry, {CheckInStatus},
                      Message(QStringLiteral("TodayCheckingOut"), QStringLiteral("checked out")));
    TTodayAction action = ActionOn(entry, AuditAction::CheckedOut, CheckOutStatus);
    const TDateTime day = WholeDay(today);
    // Without shortening, or on or after the booked check-out day, the stay stays as booked and no
    // nights are freed.
    if (!shortenStay || day >= DayOf(entry.CheckOutDate())) {
        ApplyTodayAction(action, entry.UpdateTime(), nullptr);
        return action;
    }
    // Take an arrival on day 100 and a stay booked to day 105. Checking out early on day 102 sets
    // DayNum to 2 and frees the nights from day 102 on. The subtraction is floored at zero.
    action.CheckOutAfter = FormatDateYMD(day);
    action.DayNumAfter = std::max(0, static_cast<int>(day - DayOf(entry.CheckInDate())));
    ApplyTodayAction(action, entry.UpdateTime(), &day);
    return action;
}

TTodayAction TFrameManager::MarkNoShow(const TTodayEntry& entry, TDateTime today)
{
    const QString doing =
        Message(QStringLiteral("TodayMarkingNoShow"), QStringLiteral("marked as a no-show"));
    RefuseTodayStatus(entry, {PendingStatus, ConfirmedStatus}, doing);
    RefuseBeforeArrival(entry, today, doing);
    TTodayAction action = ActionOn(entry, AuditAction::NoShow, NoShowStatus);
    const TDateTime day = WholeDay(today);
    // A no-show frees every booked night from today on. Its check-out and nights stay as they
    // were, so only the status is audited.
    ApplyTodayAction(action, entry.UpdateTime(), &day);
    return action;
}

void TFrameManager::ApplyTodayAction(TTodayAction& action, const QString& openedAt, const TDateTime* freeFrom)
{
    // The stamp check, the freeing of nights, the update and the audits all run inside one
    // transaction, committed only after all of them.
    TTransaction transaction(*MainDataModule);
    TReservation opened;
    opened.SetID(action.ReservationID);
    opened.SetUpdateTime(openedAt);
    // RefuseReservationChangedElsewhere gets only the ID and the stamp this desk opened the
    // reservation with, before anything is changed.
    RefuseReservationChangedElsewhere(opened);
    const QVariant id = TextValue(action.ReservationID);
    if (freeFrom) {
        const QString first = TSqlDialect::DayValue(*freeFrom);
        // Each freed night is recorded with its room, night and guest before the delete, so
        // UndoTodayAction can put it back.
        Query(QStringLiteral("Select RoomID, BookTime, GuestName From RoomOccupation Where ReservationID = ? "
                             "And BookTime >= ? Order By BookTime, RoomID "),
              {id, first});
        TDataSet& rows = MainQuery();
        for (rows.First(); !rows.Eof(); rows.Next())
            action.FreedNights.push_back({rows.AsString(0), rows.AsDateText(1), rows.AsString(2)});
        rows.Close();
        Execute(QStringLiteral("Delete From RoomOccupation Where ReservationID = ? And BookTime >= ? "),
                {id, first});
    }
    // The new stamp is later than the opened one even within the same second. UndoTodayAction
    // later checks against exactly this value.
    action.UpdateTimeAfter = UpdateStampAfter(openedAt);
    Execute(QStringLiteral("Update Reservation Set Status = ?, CheckOutDate = ?, DayNum = ?, UpdateTime = ? "
                           "Where IsDelete = 0 And ID = ? "),
            {action.StatusAfter, TSqlDialect::DateTimeValue(action.CheckOutAfter), action.DayNumAfter,
             TSqlDialect::DateTimeValue(action.UpdateTimeAfter), id});
    const QString kind = QStringLiteral("Reservation");
    Audit(action.Action, kind, action.ReservationID, action.Code, QStringLiteral("Status"),
          QString::number(action.StatusBefore), QString::number(action.StatusAfter));
    // A second audit entry is written only when the check-out moved, that is, for a shortened
    // stay.
    if (action.CheckOutAfter != action.CheckOutBefore)
        Audit(QLatin1String(AuditAction::StayShortened), kind, action.ReservationID, action.Code,
              QStringLiteral("CheckOutDate"), action.CheckOutBefore, action.CheckOutAfter);
    FChanges->Announce(TChangeFeed::ReservationKind, action.ReservationID);
    transaction.Commit();
}

void TFrameManager::UndoTodayAction(const TTodayAction& action)
{
    TTransaction transaction(*MainDataModule);
    TReservation acted;
    acted.SetID(action.ReservationID);
    // An undo is refused if the reservation was saved again after the action, judged by the stamp
    // the action left.
    acted.SetUpdateTime(action.UpdateTimeAfter);
    RefuseReservationChangedElsewhere(acted);
    // Each freed night goes back only if no live occupation holds that room and night; the first
    // one taken throws, naming the room.
    for (const TFreedNight& night : action.FreedNights) {
        Query(QStringLiteral(
                  "Select Room.Name From RoomOccupation Left Join Room On Room.ID = RoomOccupation.RoomID "
                  "Where RoomOccupation.IsDelete = 0 And RoomOccupation.RoomID = ? "
                  "And RoomOccupation.BookTime = ? "),
              {TextValue(night.RoomID), TSqlDialect::DateTimeValue(night.Night)});
        if (!MainQuery().Eof()) {
            const QString room = MainQuery().AsString(0);
            // The room name is read before the data set is closed, and only then does the error go
            // out.
            MainQuery().Close();
            throw EAppError(Message(QStringLiteral("TodayUndoNightTaken"),
                                    QStringLiteral("Room %1 was booked again for the night of %2: \"%3\" of "
                                                   "reservation %4 cannot be undone."))
                                .arg(room, night.Night, action.Action, action.Code));
        }
        MainQuery().Close();
        Execute(
            QStringLiteral("Insert Into RoomOccupation(RoomID, BookTime, ReservationID, GuestName, IsDelete) "
                           "Values(?, ?, ?, ?, 0) "),
            {TextValue(night.RoomID), TSqlDialect::DateTimeValue(night.Night),
             TextValue(action.ReservationID), TextValue(night.GuestName)});
    }
    // Status, check-out and nights return to their before values, and the stamp moves on again
    // from the action's stamp.
    Execute(QStringLiteral("Update Reservation Set Status = ?, CheckOutDate = ?, DayNum = ?, UpdateTime = ? "
                           "Where IsDelete = 0 And ID = ? "),
            {action.StatusBefore, TSqlDialect::DateTimeValue(action.CheckOutBefore), action.DayNumBefore,
             TSqlDialect::DateTimeValue(UpdateStampAfter(action.UpdateTimeAfter)),
             TextValue(action.ReservationID)});
    // Old and new are reversed here: the value left behind is the action's after value.
    Audit(QLatin1String(AuditAction::Undone), QStringLiteral("Reservation"), action.ReservationID,
          action.Code, QStringLiteral("Status"), QString::number(action.StatusAfter),
          QString::number(action.StatusBefore));
    if (action.CheckOutAfter != action.CheckOutBefore)
        Audit(QLatin1String(AuditAction::Undone), QStringLiteral("Reservation"), action.ReservationID,
              action.Code, QStringLiteral("CheckOutDate"), action.CheckOutAfter, action.CheckOutBefore);
    FChanges->Announce(TChangeFeed::ReservationKind, action.ReservationID);
    transaction.Commit();
}
