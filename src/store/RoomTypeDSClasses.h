/*
 * Declares the room type record, its list and its grid source. Fields binds the table's columns to
 * the members that the OSTRAKON_FIELD lines declare.
 */
#pragma once

#include "store/CustomDataSource.h"
#include "store/ListClasses.h"
#include "store/RecordFields.h"

// A kind of room (table RoomType).
class TRoomType {
public:
    TRoomType() = default;
    virtual ~TRoomType() = default;

    void LoadFromDataSet(const TDataSet& dataSet);
    void Assign(const TRoomType& other);
    static const TFieldBindings<TRoomType>& Fields();

    OSTRAKON_FIELD(QString, ID)
    OSTRAKON_FIELD(QString, Name)
    OSTRAKON_FIELD(QString, UpdateTime)
    OSTRAKON_FIELD(int, IsDelete)
};

// The using-declaration needs TOwningList<TRoomType> as a base of TNamedItemList, and it makes
// Delete public here.
class TRoomTypeList : public TNamedItemList<TRoomType> {
public:
    using TOwningList<TRoomType>::Delete;
};

// The room types by name.
class TRoomTypeDataSource : public TListDataSource<TRoomTypeList> {
public:
    // Matches RecordValue, which answers only column 0.
    static constexpr int ColumnTotal = 1;
    using TListDataSource::TListDataSource;

protected:
    int ColumnCount() const override { return ColumnTotal; }
    QVariant RecordValue(const TRoomType& record, int column) const override;
};
