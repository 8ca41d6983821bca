/*
 * Maps the RoomType table to TRoomType and shows each type in a one-column grid by its name.
 */
#include "store/RoomTypeDSClasses.h"

void TRoomType::LoadFromDataSet(const TDataSet& dataSet)
{
    TRecordReader<TRoomType>(dataSet).Read(*this);
}

void TRoomType::Assign(const TRoomType& other)
{
    *this = other;
}

const TFieldBindings<TRoomType>& TRoomType::Fields()
{
    using R = TRoomType;
    static const TFieldBindings<R> fields{
        TextField<R>("ID", &R::FID),
        TextField<R>("Name", &R::FName),
        DateTimeField<R>("UpdateTime", &R::FUpdateTime),
        IntegerField<R>("IsDelete", &R::FIsDelete),
    };
    return fields;
}

QVariant TRoomTypeDataSource::RecordValue(const TRoomType& record, int column) const
{
    // Only column 0, the name, has a value; every other column is empty.
    if (column == 0)
        return record.Name();
    return {};
}
