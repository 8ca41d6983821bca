// The data manager's queries: the rooms free for a stay, the room search chart, the lead-time
// report.
#include "store/FrameManagerClasses.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "core/SqliteRows.h"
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
    // Names equal but for letter case, and equal names, fall back on an order of their own, so
    // the night reads the same whatever order the engine returned its rows in.
    std::sort(guests.begin(), guests.end(), [](const auto& a, const auto& b) {
        if (const int byName = a.first.compare(b.first, Qt::CaseInsensitive))
            return byName < 0;
        if (const int exact = a.first.compare(b.first))
            return exact < 0;
        return a.second < b.second;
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

// One room's nights under one guest of one reservation, letter case and all.
struct TStayKey {
    int Room = -1;
    QString ReservationID;
    QString Guest;
    bool operator==(const TStayKey& other) const
    {
        return Room == other.Room && ReservationID == other.ReservationID && Guest == other.Guest;
    }
};

size_t qHash(const TStayKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.Room, key.ReservationID, key.Guest);
}

// The stay a room's last row belonged to, as the engine's bytes and as texts.
struct TRoomStay {
    bool Known = false;
    QByteArray ReservationBytes;
    QByteArray GuestBytes;
    TStayKey Key;
};

QString RoomCondition(int rooms)
{
    if (rooms <= 0)
        return QString();
    return QStringLiteral("And RoomID In (%1) ")
        .arg(QStringList(rooms, QStringLiteral("?")).join(QStringLiteral(", ")));
}

// Gives every booked night from first to last its reservation's status. A room's consecutive
// nights mostly belong to one reservation, which is then looked up once.
void ResolveStatuses(TRoomSearchList& list, const QSet<int>& rooms, int first, int last)
{
    const QHash<QString, TRoomSearchReservation>& met = list.Reservations();
    for (int room : rooms) {
        const TRoomSearchNight* previous = nullptr;
        QVector<TRoomSearchNight>& nights = list.Items(room)->Nights();
        for (int index = first; index <= last && index < nights.size(); ++index) {
            TRoomSearchNight& night = nights[index];
            if (night.BookingCount == 0)
                continue;
            night.Status = previous && previous->ReservationID == night.ReservationID
                               ? previous->Status
                               : met.value(night.ReservationID).Status;
            previous = &night;
        }
    }
}

// Fills the chart's rooms from the occupation of a range of nights: every row of a room and a
// night stored at midnight books that night with its guest and reservation, as an equality test
// per night would find it; rows of rooms not in the list (deleted rooms, an ID in other letter
// case) are ignored. Then the reservations met are read and the nights take their status.
class TOccupationReader {
public:
    // Night k of the list is the day startDate + k; the nights from first to last are read.
    TOccupationReader(TFrameManager& manager, TRoomSearchList& list, TDateTime startDate, int first, int last)
        : FManager(manager), FList(list), FFiller(list), FStartDate(startDate), FFirst(first), FLast(last)
    {
        FNightByDay.reserve(last - first + 1);
        for (int night = first; night <= last; ++night)
            FNightByDay.insert(TSqlDialect::DayValue(startDate + night), night);
        // The first room with an ID takes that ID's occupation, as a scan from the start would.
        FRoomByID.reserve(list.Count());
        for (int i = list.Count() - 1; i >= 0; --i)
            FRoomByID.insert(list.Items(i)->ID(), i);
    }

    // With onlyRooms, only those rooms' rows are read (and they must be empty in the list).
    void Read(const QStringList& onlyRooms)
    {
        if (!ReadNightsStraight(onlyRooms))
            ReadStays(onlyRooms);
        ReadReservations();
        FFiller.Finish();
        ResolveStatuses(FList, FBookedRooms, FFirst, FLast);
    }

private:
    QVariantList RangeValues(const QStringList& roomIDs) const
    {
        QVariantList values{TSqlDialect::DayValue(FStartDate + FFirst),
                            TSqlDialect::DayValue(FStartDate + FLast)};
        for (const QString& id : roomIDs)
            values << TextValue(id);
        return values;
    }

    QString NightsStatement(int rooms) const
    {
        return QStringLiteral("Select BookTime, RoomID, ReservationID, GuestName From RoomOccupation "
                              "Where IsDelete = 0 And BookTime >= ? And BookTime <= ? ") +
               RoomCondition(rooms);
    }

    // A row per night, read where the engine lets its values be read without Qt's copies (an
    // SQLite file): then the whole range costs little more than the engine's scan. A room's
    // consecutive rows mostly name the same stay, whose texts are then made once.
    bool ReadNightsStraight(const QStringList& onlyRooms)
    {
        const auto rows = TSqliteRows::Open(MainDataModule->Database(), NightsStatement(onlyRooms.size()),
                                            RangeValues(onlyRooms));
        if (!rows)
            return false;
        QHash<QByteArray, int> nightByDay;
        nightByDay.reserve(FNightByDay.size());
        for (auto night = FNightByDay.cbegin(); night != FNightByDay.cend(); ++night)
            nightByDay.insert(night.key().toUtf8(), night.value());
        QHash<QByteArray, int> roomByID;
        roomByID.reserve(FRoomByID.size());
        for (auto room = FRoomByID.cbegin(); room != FRoomByID.cend(); ++room)
            roomByID.insert(room.key().toUtf8(), room.value());
        QVector<TRoomStay> stays(FList.Count());
        QByteArray day;
        int night = -1;
        while (rows->Next()) {
            const QByteArrayView rowDay = rows->Bytes(0);
            if (rowDay != QByteArrayView(day)) {
                day = rowDay.toByteArray();
                night = nightByDay.value(day, -1);
            }
            if (night < 0)
                continue;
            const QByteArrayView roomID = rows->Bytes(1);
            const int room = roomByID.value(QByteArray::fromRawData(roomID.data(), roomID.size()), -1);
            if (room < 0)
                continue;
            TRoomStay& stay = stays[room];
            const QByteArrayView reservationID = rows->Bytes(2);
            const QByteArrayView guest = rows->Bytes(3);
            if (!stay.Known || reservationID != QByteArrayView(stay.ReservationBytes) ||
                guest != QByteArrayView(stay.GuestBytes)) {
                stay.Known = true;
                stay.ReservationBytes = reservationID.toByteArray();
                stay.GuestBytes = guest.toByteArray();
                stay.Key = {room, rows->Text(2), rows->Text(3)};
                Meet(stay.Key.ReservationID);
                FBookedRooms.insert(room);
            }
            FFiller.Book(room, night, stay.Key.Guest, stay.Key.ReservationID);
        }
        return true;
    }

    // A row per stay (a room's nights under one guest of one reservation, letter case and all)
    // with its first and last night and its count of rows and of distinct nights, where values
    // come through Qt's copies (a server): a tenth of the rows. A stay whose nights do not run
    // unbroken from its first to its last (a gap, a night stored twice) is read again night by
    // night.
    void ReadStays(const QStringList& onlyRooms)
    {
        const QString roomID = TSqlDialect::ExactText(QStringLiteral("Coalesce(RoomID, '')"));
        const QString reservationID = TSqlDialect::ExactText(QStringLiteral("Coalesce(ReservationID, '')"));
        const QString guest = TSqlDialect::ExactText(QStringLiteral("Coalesce(GuestName, '')"));
        FManager.Query(
            QStringLiteral("Select %1, %2, %3, Min(BookTime), Max(BookTime), Count(*), "
                           "Count(Distinct BookTime) From RoomOccupation "
                           "Where IsDelete = 0 And BookTime >= ? And BookTime <= ? And %4 ")
                    .arg(roomID, reservationID, guest, TSqlDialect::IsDayValue(QStringLiteral("BookTime"))) +
                RoomCondition(onlyRooms.size()) +
                QStringLiteral("Group By %1, %2, %3 ").arg(roomID, reservationID, guest),
            RangeValues(onlyRooms));
        TDataSet& rows = FManager.MainQuery();
        QSet<TStayKey> broken;
        QStringList brokenRooms;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const int room = FRoomByID.value(rows.AsString(0), -1);
            if (room < 0)
                continue;
            const TStayKey stay{room, rows.AsString(1), rows.AsString(2)};
            Meet(stay.ReservationID);
            const int first = FNightByDay.value(rows.AsString(3), -1);
            const int last = FNightByDay.value(rows.AsString(4), -1);
            const int count = rows.AsInteger(5);
            if (first >= 0 && last - first + 1 == count && rows.AsInteger(6) == count) {
                for (int night = first; night <= last; ++night)
                    Book(stay, night);
                continue;
            }
            if (!brokenRooms.contains(FList.Items(room)->ID()))
                brokenRooms << FList.Items(room)->ID();
            broken.insert(stay);
        }
        rows.Close();
        if (!broken.isEmpty())
            ReadNightByNight(broken, brokenRooms);
    }

    // The nights of the given stays, a row per night of their rooms.
    void ReadNightByNight(const QSet<TStayKey>& stays, const QStringList& roomIDs)
    {
        FManager.Query(NightsStatement(roomIDs.size()), RangeValues(roomIDs));
        TDataSet& rows = FManager.MainQuery();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const int night = FNightByDay.value(rows.AsString(0), -1);
            const TStayKey stay{FRoomByID.value(rows.AsString(1), -1), rows.AsString(2), rows.AsString(3)};
            if (night >= 0 && stays.contains(stay))
                Book(stay, night);
        }
        rows.Close();
    }

    void Meet(const QString& reservationID)
    {
        if (FList.Reservations().contains(reservationID) || FMet.contains(reservationID))
            return;
        FMet.insert(reservationID);
        FToRead << reservationID;
    }

    void Book(const TStayKey& stay, int night)
    {
        FFiller.Book(stay.Room, night, stay.Guest, stay.ReservationID);
        FBookedRooms.insert(stay.Room);
    }

    // The code, stay and status of the reservations met, by their keys; a reservation that is
    // gone (or whose key differs in letter case) keeps no code or stay and status -1.
    void ReadReservations()
    {
        for (const QString& id : std::as_const(FToRead))
            FList.Reservations().insert(id, TRoomSearchReservation());
        // In key order, the engine finds them on pages it has just read.
        std::sort(FToRead.begin(), FToRead.end());
        if (!ReadReservationsStraight())
            ReadReservationsInBatches();
    }

    void TakeReservation(const QString& id, const TRoomSearchReservation& reservation)
    {
        const auto known = FList.Reservations().find(id);
        if (known != FList.Reservations().end())
            *known = reservation;
    }

    QString ReservationStatement(int keys) const
    {
        return QStringLiteral("Select ID, Code, Status, CheckInDate, CheckOutDate From Reservation "
                              "Where ID In (%1) ")
            .arg(QStringList(keys, QStringLiteral("?")).join(QStringLiteral(", ")));
    }

    // One statement run again for each key, where values can be read without Qt's copies.
    bool ReadReservationsStraight()
    {
        // While a statement stands between its rows the engine keeps its read of the file: the
        // look-ups share it instead of each taking the file's lock and checking it again.
        const auto held =
            TSqliteRows::Open(MainDataModule->Database(), QStringLiteral("Select 1 From sqlite_master "), {});
        if (!held)
            return false;
        held->Next();
        std::unique_ptr<TSqliteRows> rows;
        for (const QString& id : std::as_const(FToRead)) {
            if (rows) {
                rows->Rerun({TextValue(id)});
            } else {
                rows =
                    TSqliteRows::Open(MainDataModule->Database(), ReservationStatement(1), {TextValue(id)});
                if (!rows)
                    return false;
            }
            while (rows->Next())
                TakeReservation(rows->Text(0),
                                {rows->Text(1), rows->DateText(3), rows->DateText(4), rows->Integer(2)});
        }
        return true;
    }

    // Batches stay small: the engines' cost per bound value grows with their number.
    void ReadReservationsInBatches()
    {
        const int batch = 100;
        for (int from = 0; from < FToRead.size(); from += batch) {
            const int count = std::min<int>(batch, FToRead.size() - from);
            QVariantList values;
            values.reserve(count);
            for (int i = from; i < from + count; ++i)
                values << TextValue(FToRead.at(i));
            FManager.Query(ReservationStatement(count), values);
            TDataSet& rows = FManager.MainQuery();
            for (rows.First(); !rows.Eof(); rows.Next())
                TakeReservation(rows.AsString(0), {rows.AsString(1), rows.AsDateText(3), rows.AsDateText(4),
                                                   rows.AsInteger(2)});
            rows.Close();
        }
    }

    TFrameManager& FManager;
    TRoomSearchList& FList;
    TNightFiller FFiller;
    TDateTime FStartDate;
    int FFirst;
    int FLast;
    QHash<QString, int> FNightByDay;
    QHash<QString, int> FRoomByID;
    QSet<int> FBookedRooms;
    QSet<QString> FMet;
    QStringList FToRead;
};

// Reads the occupation of the list's nights from first to last into its rooms (see
// TOccupationReader); night k of the list is the day startDate + k.
void FillRoomSearchNights(TFrameManager& manager, TRoomSearchList& list, TDateTime startDate, int first,
                          int last, const QStringList& onlyRooms = {})
{
    TOccupationReader(manager, list, startDate, first, last).Read(onlyRooms);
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
    LoadRoomSearchRooms(list, startDate, endDate);
    if (list.Count() > 0)
        LoadRoomSearchNights(list, startDate, 0, list.Items(0)->Nights().size() - 1);
}

void TFrameManager::LoadRoomSearchRooms(TRoomSearchList& list, TDateTime startDate, TDateTime endDate)
{
    list.Clear();
    list.Reservations().clear();
    if (endDate < startDate)
        return;
    const int nights = static_cast<int>(std::trunc(endDate - startDate)) + 1;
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
    rooms.Close();
}

void TFrameManager::LoadRoomSearchNights(TRoomSearchList& list, TDateTime startDate, int firstNight,
                                         int lastNight)
{
    if (list.Count() == 0)
        return;
    firstNight = std::max(firstNight, 0);
    lastNight = std::min<int>(lastNight, list.Items(0)->Nights().size() - 1);
    if (firstNight <= lastNight)
        FillRoomSearchNights(*this, list, WholeDay(startDate), firstNight, lastNight);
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
        FillRoomSearchNights(*this, list, WholeDay(startDate), 0, nights - 1, roomIDs);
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
