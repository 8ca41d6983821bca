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
