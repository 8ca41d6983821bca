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
#include <QSet>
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

// Puts one booked night into its room's row with the booking's reservation; a night already
// booked becomes a double booking, which shows every guest (Finish).
class TNightFiller {
public:
    explicit TNightFiller(TRoomSearchList& list) : FList(list) {}

    void Book(int room, int night, const QString& guest, const QString& reservationID)
    {
        TRoomSearch& row = *FList.Items(room);
        TRoomSearchNight& booking = row.Nights()[night];
        if (booking.BookingCount++ == 0) {
            row.Days()[night] = guest;
            booking.ReservationID = reservationID;
            return;
        }
        TSharedNight& guests = FShared[{room, night}];
        if (guests.isEmpty())
            guests.append({row.Days()[night], booking.ReservationID});
        guests.append({guest, reservationID});
    }

    void Finish()
    {
        for (auto shared = FShared.begin(); shared != FShared.end(); ++shared)
            JoinSharedNight(*FList.Items(shared.key().first), shared.key().second, shared.value());
    }

private:
    TRoomSearchList& FList;
    QHash<QPair<int, int>, TSharedNight> FShared;
};

// A room's nights under one guest of one reservation, as the occupation rows name them.
struct TStay {
    int Room = -1;
    QString ReservationID;
    QString Guest;
};

QString RoomCondition(int rooms)
{
    if (rooms <= 0)
        return QString();
    return QStringLiteral("And RoomID In (%1) ")
        .arg(QStringList(rooms, QStringLiteral("?")).join(QStringLiteral(", ")));
}

// Reads the code, stay and status of the reservations met on the chart, by their keys, a batch
// of them per statement; a reservation that is gone keeps no code or stay and status -1.
void ReadReservations(TFrameManager& manager, TRoomSearchList& list, const QStringList& ids)
{
    const int batch = 500;
    QHash<QString, TRoomSearchReservation>& met = list.Reservations();
    for (const QString& id : ids)
        met.insert(id, TRoomSearchReservation());
    for (int from = 0; from < ids.size(); from += batch) {
        const int count = std::min<int>(batch, ids.size() - from);
        QVariantList values;
        values.reserve(count);
        for (int i = from; i < from + count; ++i)
            values << TextValue(ids.at(i));
        manager.Query(QStringLiteral("Select ID, Code, Status, CheckInDate, CheckOutDate From Reservation "
                                     "Where ID In (%1) ")
                          .arg(QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "))),
                      values);
        TDataSet& rows = manager.MainQuery();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const auto known = met.find(rows.AsString(0));
            if (known != met.end())
                *known = {rows.AsString(1), rows.AsDateText(3), rows.AsDateText(4), rows.AsInteger(2)};
        }
    }
}

// Gives every booked night its reservation's status. A room's consecutive nights mostly belong to
// one reservation, which is then looked up once.
void ResolveStatuses(TRoomSearchList& list, const QVector<int>& rooms)
{
    const QHash<QString, TRoomSearchReservation>& met = list.Reservations();
    for (int room : rooms) {
        const TRoomSearchNight* previous = nullptr;
        for (TRoomSearchNight& night : list.Items(room)->Nights()) {
            if (night.BookingCount == 0)
                continue;
            night.Status = previous && previous->ReservationID == night.ReservationID
                               ? previous->Status
                               : met.value(night.ReservationID).Status;
            previous = &night;
        }
    }
}

// Reads the occupation of the range in one statement, a row per room and night, and puts each
// guest into its room's entry for the night with the booking's reservation. Each row is read as
// two values (its night, and its room, reservation and guest joined in one text), because every
// value read through Qt costs more than the engine's scan of the row; the joined text repeats for
// every night of a stay and is taken apart once per stay. Only nights stored at midnight count,
// as an equality test per night would; rows of rooms not in the list (deleted rooms, an ID in
// other letter case) are ignored. With onlyRooms, only those rooms' rows are read (and they must
// be empty in the list before).
void FillRoomSearchNights(TFrameManager& manager, TRoomSearchList& list, TDateTime firstNight, int nights,
                          const QStringList& onlyRooms = {})
{
    QHash<QString, int> nightByDay;
    nightByDay.reserve(nights);
    for (int night = 0; night < nights; ++night)
        nightByDay.insert(TSqlDialect::DayValue(firstNight + night), night);
    // The first room with an ID takes that ID's occupation, as a scan from the start would.
    QHash<QString, int> roomByID;
    roomByID.reserve(list.Count());
    for (int i = list.Count() - 1; i >= 0; --i)
        roomByID.insert(list.Items(i)->ID(), i);

    QVariantList values{TSqlDialect::DayValue(firstNight), TSqlDialect::DayValue(firstNight + nights - 1)};
    for (const QString& id : onlyRooms)
        values << TextValue(id);
    manager.Query(
        QStringLiteral("Select BookTime, Coalesce(RoomID, '') || '|' || Coalesce(ReservationID, '') || "
                       "'|' || Coalesce(GuestName, '') From RoomOccupation "
                       "Where IsDelete = 0 And BookTime >= ? And BookTime <= ? ") +
            RoomCondition(onlyRooms.size()),
        values);
    TDataSet& rows = manager.MainQuery();
    TNightFiller filler(list);
    QHash<QString, TStay> stays;
    QStringList reservationIDs;
    QSet<QString> toRead;
    QSet<int> bookedRooms;
    QString day;
    int night = -1;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString rowDay = rows.AsString(0);
        if (rowDay != day) {
            day = rowDay;
            night = nightByDay.value(day, -1);
        }
        if (night < 0)
            continue;
        const QString joined = rows.AsString(1);
        auto stay = stays.constFind(joined);
        if (stay == stays.constEnd()) {
            // IDs hold no '|'; the guest's name, last, may.
            const int first = joined.indexOf(QLatin1Char('|'));
            const int second = joined.indexOf(QLatin1Char('|'), first + 1);
            TStay made;
            made.Room = roomByID.value(joined.left(first), -1);
            made.ReservationID = joined.mid(first + 1, second - first - 1);
            made.Guest = joined.mid(second + 1);
            if (made.Room >= 0 && !list.Reservations().contains(made.ReservationID) &&
                !toRead.contains(made.ReservationID)) {
                toRead.insert(made.ReservationID);
                reservationIDs << made.ReservationID;
            }
            stay = stays.insert(joined, made);
        }
        if (stay->Room < 0)
            continue;
        filler.Book(stay->Room, night, stay->Guest, stay->ReservationID);
        bookedRooms.insert(stay->Room);
    }
    rows.Close();
    filler.Finish();
    ReadReservations(manager, list, reservationIDs);
    ResolveStatuses(list, QVector<int>(bookedRooms.begin(), bookedRooms.end()));
}

const QStringList& LeadTimeDateColumns()
{
    static const QStringList columns{QStringLiteral("Reservation.BookTime"),
                                     QStringLiteral("Reservation.CheckInDate"),
                                     QStringLiteral("Reservation.CheckOutDate")};
    return columns;
}

} // namespace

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

QVector<int> TFrameManager::ReloadRoomSearchReservations(TRoomSearchList& list, TDateTime startDate,
                                                         const QSet<QString>& reservationIDs)
{
    if (list.Count() == 0 || reservationIDs.isEmpty())
        return {};
    const int nights = list.Items(0)->Days().size();
    QHash<QString, int> roomByID;
    for (int i = list.Count() - 1; i >= 0; --i)
        roomByID.insert(list.Items(i)->ID(), i);
    // The rooms the reservations held as the chart shows them, and those they hold now.
    QSet<int> rooms;
    for (int i = 0; i < list.Count(); ++i) {
        for (const TRoomSearchNight& night : list.Items(i)->Nights()) {
            if (night.BookingCount > 0 && reservationIDs.contains(night.ReservationID)) {
                rooms.insert(i);
                break;
            }
        }
    }
    QVariantList ids;
    for (const QString& id : reservationIDs)
        ids << TextValue(id);
    Query(QStringLiteral(
              "Select Distinct RoomID From RoomOccupation Where IsDelete = 0 And ReservationID In (%1) ")
              .arg(QStringList(ids.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
          ids);
    TDataSet& held = MainQuery();
    for (held.First(); !held.Eof(); held.Next()) {
        const auto room = roomByID.constFind(held.AsString(0));
        if (room != roomByID.constEnd())
            rooms.insert(*room);
    }
    held.Close();
    if (rooms.isEmpty())
        return {};

    for (const QString& id : reservationIDs)
        list.Reservations().remove(id);
    QVector<int> changed(rooms.begin(), rooms.end());
    std::sort(changed.begin(), changed.end());
    QStringList roomIDs;
    for (int i : changed) {
        TRoomSearch& row = *list.Items(i);
        row.Days().fill(QString(), nights);
        row.Nights().fill(TRoomSearchNight(), nights);
        roomIDs << row.ID();
    }
    if (nights > 0)
        FillRoomSearchNights(*this, list, WholeDay(startDate), nights, roomIDs);
    return changed;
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
