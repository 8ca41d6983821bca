#pragma once

#include "store/CustomDataSource.h"
#include "store/ListClasses.h"
#include "store/RecordFields.h"

// A room of the hotel (table Room). Status 0 is "Available", anything else "Unavailable".
class TRoom {
public:
    TRoom() = default;
    virtual ~TRoom() = default;

    void LoadFromDataSet(const TDataSet& dataSet);
    void Assign(const TRoom& other);
    static const TFieldBindings<TRoom>& Fields();

    OSTRAKON_FIELD(QString, ID)
    OSTRAKON_FIELD(QString, Name)
    OSTRAKON_FIELD(QString, Phone)
    OSTRAKON_FIELD(QString, RoomTypeID)
    OSTRAKON_FIELD(QString, RoomType)
    OSTRAKON_FIELD(QString, RoomSize)
    OSTRAKON_FIELD(int, Status)
    OSTRAKON_FIELD(QString, Description)
    OSTRAKON_FIELD(QString, UpdateTime)
    OSTRAKON_FIELD(int, IsDelete)
};

class TRoomList : public TOwningList<TRoom> {
public:
    using TOwningList<TRoom>::Delete;
};

// The hotel's rooms, in the rooms section and in the room picker.
class TRoomDataSource : public TListDataSource<TRoomList> {
public:
    static constexpr int ColumnTotal = 6;
    using TListDataSource::TListDataSource;

protected:
    int ColumnCount() const override { return ColumnTotal; }
    QVariant RecordValue(const TRoom& record, int column) const override;
};
