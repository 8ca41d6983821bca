#pragma once

#include "store/CustomDataSource.h"
#include "store/ListClasses.h"
#include "store/RecordFields.h"

// One room of a reservation with the guest who stays in it (table ReservationRoomGuest). Room
// and RoomType are the names as they were when the line was made.
class TReservationRoomGuest {
public:
    TReservationRoomGuest() = default;
    virtual ~TReservationRoomGuest() = default;

    void LoadFromDataSet(const TDataSet& dataSet);
    void Assign(const TReservationRoomGuest& other);
    static const TFieldBindings<TReservationRoomGuest>& Fields();

    OSTRAKON_FIELD(QString, ID)
    OSTRAKON_FIELD(QString, ReservationID)
    OSTRAKON_FIELD(QString, RoomID)
    OSTRAKON_FIELD(QString, Room)
    OSTRAKON_FIELD(QString, RoomTypeID)
    OSTRAKON_FIELD(QString, RoomType)
    OSTRAKON_FIELD(QString, GuestName)
    OSTRAKON_FIELD(QString, Phone)
    OSTRAKON_FIELD(QString, Email)
    OSTRAKON_FIELD(int, AdultNum)
    OSTRAKON_FIELD(int, ChildNum)
    OSTRAKON_FIELD(QString, UpdateTime)
    OSTRAKON_FIELD(int, IsDelete)
};

class TReservationRoomGuestList : public TOwningList<TReservationRoomGuest> {
public:
    using TOwningList<TReservationRoomGuest>::Delete;
};

// The rooms of a reservation with their guests, one row per line.
class TReservationRoomGuestDataSource : public TListDataSource<TReservationRoomGuestList> {
public:
    static constexpr int ColumnTotal = 7;
    using TListDataSource::TListDataSource;

protected:
    int ColumnCount() const override { return ColumnTotal; }
    QVariant RecordValue(const TReservationRoomGuest& record, int column) const override;
};
