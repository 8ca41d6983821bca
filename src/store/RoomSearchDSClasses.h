#pragma once

#include "store/CustomDataSource.h"
#include "store/ListClasses.h"
#include "store/RecordFields.h"

#include <QHash>
#include <QStringList>
#include <QVector>

// The booking behind one occupied night of the chart: the reservation and its status, and how
// many live bookings hold the room that night (more than one is a double booking, whose guests
// the night's entry in Days joins with " / "; the reservation is then the first of them).
struct TRoomSearchNight {
    QString ReservationID;
    int Status = -1;
    int BookingCount = 0;
    bool operator==(const TRoomSearchNight& other) const
    {
        return BookingCount == other.BookingCount && Status == other.Status &&
               ReservationID == other.ReservationID;
    }
    bool operator!=(const TRoomSearchNight& other) const { return !(*this == other); }
};

// What the chart tells about a reservation besides its nights: its code, its stay and its
// status (-1 when the reservation is gone).
struct TRoomSearchReservation {
    QString Code;
    QString CheckInDate;
    QString CheckOutDate;
    int Status = -1;
};

// One row of the room search chart: a room and, for each night of the searched range in date
// order, the guest who occupies it that night (empty when the room is free).
class TRoomSearch {
public:
    TRoomSearch() = default;
    virtual ~TRoomSearch() = default;

    OSTRAKON_FIELD(QString, ID)
    OSTRAKON_FIELD(QString, Name)
    OSTRAKON_FIELD(QString, RoomTypeID)
    OSTRAKON_FIELD(QString, RoomType)

public:
    // Entry k stands for the start date of the search plus k days.
    QStringList& Days() { return FDays; }
    const QStringList& Days() const { return FDays; }
    // Entry k is the booking of night k (no reservation and a count of 0 when the room is free).
    QVector<TRoomSearchNight>& Nights() { return FNights; }
    const QVector<TRoomSearchNight>& Nights() const { return FNights; }

private:
    QStringList FDays;
    QVector<TRoomSearchNight> FNights;
};

class TRoomSearchList : public TOwningList<TRoomSearch> {
public:
    // The reservations met on the chart's nights, by ID.
    QHash<QString, TRoomSearchReservation>& Reservations() { return FReservations; }
    const QHash<QString, TRoomSearchReservation>& Reservations() const { return FReservations; }

    // When fresh holds the same rooms in the same order with as many nights, takes over the rows
    // that differ (their nights) and all of fresh's reservations, and returns true with the
    // indexes of those rows; otherwise changes nothing and returns false. The list's observer
    // hears nothing: the caller repaints the rows it is given.
    bool TakeChangedRows(TRoomSearchList& fresh, QVector<int>& changed);

private:
    QHash<QString, TRoomSearchReservation> FReservations;
};

// The room search chart: column 0 is the room's name and column k (k >= 1) the guest of the k-th
// night of the searched range. The number of night columns follows the chart, not the rows, so a
// row with fewer nights than columns shows empty cells at its end.
// Columns: the room's name, its type, then one per night.
class TRoomSearchDataSource : public TListDataSource<TRoomSearchList> {
public:
    using TListDataSource::TListDataSource;

    static constexpr int RoomColumn = 0;
    static constexpr int RoomTypeColumn = 1;
    // The column of the first night; night k is in column FirstNightColumn + k.
    static constexpr int FirstNightColumn = 2;

    int DayCount() const { return FDayCount; }
    // Changes the number of night columns; the grid re-reads everything (at the end of an open
    // update bracket). A negative count means none.
    void SetDayCount(int count);

protected:
    int ColumnCount() const override { return FirstNightColumn + FDayCount; }
    QVariant RecordValue(const TRoomSearch& record, int column) const override;

private:
    int FDayCount = 0;
};
