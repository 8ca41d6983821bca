/*
 * Maps the ReservationRoomGuest table to TReservationRoomGuest, and each line to a row of a
 * reservation's seven-column room grid. Records are read through TRecordReader.
 */
#include "store/ReservationRoomGuestDSClasses.h"

void TReservationRoomGuest::LoadFromDataSet(const TDataSet& dataSet)
{
    TRecordReader<TReservationRoomGuest>(dataSet).Read(*this);
}

void TReservationRoomGuest::Assign(const TReservationRoomGuest& other)
{
    *this = other;
}

const TFieldBindings<TReservationRoomGuest>& TReservationRoomGuest::Fields()
{
    using R = TReservationRoomGuest;
    // Built once, on the first call. RoomID and RoomTypeID are bound beside the Room and RoomType
    // names, but only the names reach the grid.
    static const TFieldBindings<R> fields{
        TextField<R>("ID", &R::FID),
        TextField<R>("ReservationID", &R::FReservationID),
        TextField<R>("RoomID", &R::FRoomID),
        TextField<R>("Room", &R::FRoom),
        TextField<R>("RoomTypeID", &R::FRoomTypeID),
        TextField<R>("RoomType", &R::FRoomType),
        TextField<R>("GuestName", &R::FGuestName),
        TextField<R>("Phone", &R::FPhone),
        TextField<R>("Email", &R::FEmail),
        IntegerField<R>("AdultNum", &R::FAdultNum),
        IntegerField<R>("ChildNum", &R::FChildNum),
        DateTimeField<R>("UpdateTime", &R::FUpdateTime),
        IntegerField<R>("IsDelete", &R::FIsDelete),
    };
    return fields;
}

// Columns 0 to 6 match ColumnTotal; any other column gives an empty value. The IDs, UpdateTime and
// IsDelete are never shown.
QVariant TReservationRoomGuestDataSource::RecordValue(const TReservationRoomGuest& record, int column) const
{
    switch (column) {
    case 0:
        return record.Room();
    case 1:
        return record.RoomType();
    case 2:
        return record.GuestName();
    case 3:
        return record.Phone();
    case 4:
        return record.Email();
    case 5:
        return record.AdultNum();
    case 6:
        return record.ChildNum();
    default:
        return {};
    }
}
