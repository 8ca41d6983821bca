/*
 * Maps the Room table to TRoom, and each room to the six columns of the room grid, reading records
 * through TRecordReader.
 */
#include "store/RoomDSClasses.h"

void TRoom::LoadFromDataSet(const TDataSet& dataSet)
{
    TRecordReader<TRoom>(dataSet).Read(*this);
}

void TRoom::Assign(const TRoom& other)
{
    *this = other;
}

const TFieldBindings<TRoom>& TRoom::Fields()
{
    using R = TRoom;
    // Built once, on the first call. RoomTypeID is bound but never shown; the grid uses the
    // RoomType name instead.
    static const TFieldBindings<R> fields{
        TextField<R>("ID", &R::FID),
        TextField<R>("Name", &R::FName),
        TextField<R>("Phone", &R::FPhone),
        TextField<R>("RoomTypeID", &R::FRoomTypeID),
        TextField<R>("RoomType", &R::FRoomType),
        TextField<R>("RoomSize", &R::FRoomSize),
        IntegerField<R>("Status", &R::FStatus),
        TextField<R>("Description", &R::FDescription),
        DateTimeField<R>("UpdateTime", &R::FUpdateTime),
        IntegerField<R>("IsDelete", &R::FIsDelete),
    };
    return fields;
}

QVariant TRoomDataSource::RecordValue(const TRoom& record, int column) const
{
    switch (column) {
    case 0:
        return record.Name();
    case 1:
        return record.Phone();
    case 2:
        return record.RoomType();
    case 3:
        return record.RoomSize();
    case 4:
        // Only status 0 reads "Available"; any other value, negative ones included, reads
        // "Unavailable".
        return record.Status() == 0 ? QStringLiteral("Available") : QStringLiteral("Unavailable");
    case 5:
        return record.Description();
    default:
        return {};
    }
}
