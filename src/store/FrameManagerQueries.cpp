// The data manager's queries: the rooms free for a stay, the room search chart, the lead-time
// report.
#include "store/FrameManagerClasses.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/FrameManagerSql.h"
#include "store/RecordFields.h"
#include "store/ReportDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/RoomDSClasses.h"
#include "store/RoomSearchDSClasses.h"
#include "store/TextFilter.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace FrameManagerSql;

namespace {

// The guests of a night held by more than one live booking, with their reservations.
using TSharedNight = QVector<QPair<QString, QString>>;

// A night held twice shows all its guests joined with " / " in the order of their names, and
// the reservation of the first of them.
void JoinSharedNight(TRoomSearch& row, int night, TSharedNight& guests)
{
    std::stable_sort(guests.begin(), guests.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    QStringList names;
    for (const auto& guest : guests)
        names << guest.first;
    row.Days()[night] = names.join(QStringLiteral(" / "));
    row.Nights()[night].ReservationID = guests.first().second;
}

// Gives every booked night its reservation's status and keeps the reservations met on the chart.
// A room's consecutive nights mostly belong to one reservation, which is then looked up once.
void ResolveReservations(TRoomSearchList& list, const QHash<QString, TRoomSearchReservation>& read)
{
    QHash<QString, TRoomSearchReservation>& met = list.Reservations();
    for (int i = 0; i < list.Count(); ++i) {
        const TRoomSearchNight* previous = nullptr;
        for (TRoomSearchNight& night : list.Items(i)->Nights()) {
            if (night.BookingCount == 0)
                continue;
            if (previous && previous->ReservationID == night.ReservationID) {
                night.ReservationID = previous->ReservationID;
                night.Status = previous->Status;
            } else {
                auto known = met.constFind(night.ReservationID);
                if (known == met.constEnd()) {
                    // A night whose reservation is gone has no status, and no code or stay.
                    const auto stored = read.constFind(night.ReservationID);
                    known = met.insert(night.ReservationID,
                                       stored == read.constEnd() ? TRoomSearchReservation() : *stored);
                }
                // The key shares its characters with every night of the reservation.
                night.ReservationID = known.key();
                night.Status = known->Status;
            }
            previous = &night;
        }
    }
}

// A guest staying on shares the text of the night before: a year's chart then holds a name per
// stay rather than per night, and clears that much faster.
void SetGuestOfNight(TRoomSearch& row, int night, const QString& guest)
{
    QStringList& days = row.Days();
    if (night > 0 && days.at(night - 1) == guest)
        days[night] = days.at(night - 1);
    else
        days[night] = guest;
}

// Reads the occupation of every night of the range in one statement and puts each guest name
// into its room's entry for the night, with the booking's reservation and status beside it. A
// night matches only occupation stored at that day's midnight, as an equality test per night
// would; rows of rooms not in the list (deleted rooms) are read and ignored, which costs less
// than asking the store to leave them out. The rows come in no promised order, but mostly night
// after night, so the night of the previous row is tried first.
void FillRoomSearchNights(TFrameManager& manager, TRoomSearchList& list, TDateTime firstNight, int nights)
{
    enum { RowKind, Night, RoomOrCode, GuestName, ReservationID, Status, CheckOutDate };
    QHash<QString, int> nightByDay;
    nightByDay.reserve(nights);
    for (int night = 0; night < nights; ++night)
        nightByDay.insert(FormatDateYMD(firstNight + night), night);
    // The first room with an ID takes that ID's occupation, as a scan from the start would.
    QHash<QString, int> roomByID;
    roomByID.reserve(list.Count());
    for (int i = list.Count() - 1; i >= 0; --i)
        roomByID.insert(list.Items(i)->ID(), i);

    manager.Query(RoomSearchStatement(), RoomSearchValues(firstNight, firstNight + nights - 1));
    TDataSet& rows = manager.MainQuery();
    QHash<QString, TRoomSearchReservation> reservations;
    QHash<QPair<int, int>, TSharedNight> sharedNights;
    QString day;
    int night = -1;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (rows.AsInteger(RowKind) != 0) {
            reservations.insert(rows.AsString(ReservationID),
                                {rows.AsString(RoomOrCode), rows.AsDateText(Night),
                                 rows.AsDateText(CheckOutDate), rows.AsInteger(Status)});
            continue;
        }
        // A midnight reads as the day alone, whatever the engine keeps.
        const QString rowDay = rows.AsDateText(Night);
        if (rowDay != day) {
            day = rowDay;
            night = nightByDay.value(day, -1);
        }
        if (night < 0)
            continue;
        const auto room = roomByID.constFind(rows.AsString(RoomOrCode));
        if (room == roomByID.constEnd())
            continue;
        TRoomSearch& row = *list.Items(*room);
        TRoomSearchNight& booking = row.Nights()[night];
        if (booking.BookingCount++ == 0) {
            SetGuestOfNight(row, night, rows.AsString(GuestName));
            booking.ReservationID = rows.AsString(ReservationID);
            continue;
        }
        TSharedNight& guests = sharedNights[{*room, night}];
        if (guests.isEmpty())
            guests.append({row.Days()[night], booking.ReservationID});
        guests.append({rows.AsString(GuestName), rows.AsString(ReservationID)});
    }
    for (auto shared = sharedNights.begin(); shared != sharedNights.end(); ++shared)
        JoinSharedNight(*list.Items(shared.key().first), shared.key().second, shared.value());
    ResolveReservations(list, reservations);
}

const QStringList& LeadTimeDateColumns()
{
    static const QStringList columns{QStringLiteral("Reservation.BookTime"),
                                     QStringLiteral("Reservation.CheckInDate"),
                                     QStringLiteral("Reservation.CheckOutDate")};
    return columns;
}

} // namespace

QString RoomSearchStatement()
{
    // The reservations come in rows of their own, once each, rather than joined to every night:
    // a year of a large hotel holds tens of thousands of nights but a few thousand reservations.
    // Both parts have the same columns; the first says which kind of row it is.
    return QStringLiteral(
        "Select 0 As RowKind, RoomOccupation.BookTime, RoomOccupation.RoomID, "
        "RoomOccupation.GuestName, RoomOccupation.ReservationID, Null As Status, Null As CheckOutDate "
        "From RoomOccupation "
        "Where RoomOccupation.IsDelete = 0 And RoomOccupation.BookTime >= ? "
        "And RoomOccupation.BookTime <= ? "
        "Union All "
        "Select 1, Reservation.CheckInDate, Reservation.Code, Null, Reservation.ID, Reservation.Status, "
        "Reservation.CheckOutDate "
        "From Reservation Where Reservation.ID In (Select RoomOccupation.ReservationID "
        "From RoomOccupation Where RoomOccupation.IsDelete = 0 And RoomOccupation.BookTime >= ? "
        "And RoomOccupation.BookTime <= ?) ");
}

QVariantList RoomSearchValues(TDateTime firstNight, TDateTime lastNight)
{
    const QVariant first = TSqlDialect::DayValue(firstNight);
    const QVariant last = TSqlDialect::DayValue(lastNight);
    return {first, last, first, last};
}

// --- queries -------------------------------------------------------------------------------

void TFrameManager::LoadRooms(TRoomList& list, const QString& filter, const QString& reservationID,
                              TDateTime checkIn, TDateTime checkOut, const TReservationRoomGuestList* lines)
{
    QString sql = QStringLiteral("Select * From Room Where IsDelete = 0 ");
    QVariantList params;
    const TTextFilter textFilter(TrimBlanksAndControls(filter));
    // Every stay with a night is checked, one that began in the past too: an in-house guest's
    // stay may still be extended or given another room, and nights already taken stay taken.
    if (WholeDay(checkOut) > WholeDay(checkIn)) {
        sql += QStringLiteral(
            "And ID Not In (Select RoomID From RoomOccupation Where BookTime >= ? And BookTime < ? "
            "And ReservationID <> ?) ");
        params << TSqlDialect::DayValue(checkIn) << TSqlDialect::DayValue(checkOut)
               << TextValue(reservationID);
    }
    if (lines) {
        for (int i = 0; i < lines->Count(); ++i) {
            sql += QStringLiteral("And ID <> ? ");
            params << TextValue(lines->Items(i)->RoomID());
        }
    }
    Query(sql + TSqlDialect::StoredOrder(), params);
    FillListFromDataSet<TRoom>(list, MainQuery(), [&](const TRoom& room) {
        return textFilter.Matches(room.Name()) || textFilter.Matches(room.Phone()) ||
               textFilter.Matches(room.RoomType()) || textFilter.Matches(room.Description());
    });
}

void TFrameManager::LoadRoomSearch(TRoomSearchList& list, TDateTime startDate, TDateTime endDate)
{
    list.Clear();
    list.Reservations().clear();
    if (endDate < startDate)
        return;
    const int nights = static_cast<int>(std::trunc(endDate - startDate)) + 1;

    // The whole room list is read before the occupation statement runs: they share one query.
    Query(QStringLiteral("Select * From Room Where IsDelete = 0 Order By Name "));
    TDataSet& rooms = MainQuery();
    for (rooms.First(); !rooms.Eof(); rooms.Next()) {
        auto room = std::make_unique<TRoomSearch>();
        room->SetID(rooms.FieldAsString(QStringLiteral("ID")));
        room->SetName(rooms.FieldAsString(QStringLiteral("Name")));
        room->SetRoomTypeID(rooms.FieldAsString(QStringLiteral("RoomTypeID")));
        room->SetRoomType(rooms.FieldAsString(QStringLiteral("RoomType")));
        room->Days().fill(QString(), nights);
        room->Nights().resize(nights);
        list.Add(room.release());
    }
    FillRoomSearchNights(*this, list, WholeDay(startDate), nights);
}

void TFrameManager::LoadLeadTimeReport(TReportList& list, const QString& dateColumn, TDateTime fromDate,
                                       TDateTime toDate)
{
    // The column name becomes part of the statement, so only the report's own choices pass.
    if (!LeadTimeDateColumns().contains(dateColumn))
        throw EAppError(QStringLiteral("Unknown date column '%1'").arg(dateColumn));
    const QString leadTime = TSqlDialect::DayDifference(QStringLiteral("Reservation.BookTime"),
                                                        QStringLiteral("Reservation.CheckInDate"));
    const QString sql =
        QStringLiteral("Select %1 As LeadTime, Count(Reservation.ID) As CountID From Reservation "
                       "Where %2 Between ? And ? ")
            .arg(leadTime, dateColumn) +
        QStringLiteral("And Reservation.IsDelete = 0 And Reservation.Status <> 5 ") +
        QStringLiteral("Group By %1 ").arg(leadTime) +
        // Equally frequent lead times come shortest first: a server returns its groups in any order,
        // and the rows are numbered as they come.
        QStringLiteral("Order By Count(Reservation.ID) Desc, %1 ").arg(leadTime);
    Query(sql, {TSqlDialect::DayStart(fromDate), TSqlDialect::DayEnd(toDate)});
    list.Clear();
    TDataSet& rows = MainQuery();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto row = std::make_unique<TReport>(list.Count() + 1);
        row->Values() << rows.FieldAsString(QStringLiteral("LeadTime"))
                      << rows.FieldAsString(QStringLiteral("CountID"));
        list.Add(row.release());
    }
}
