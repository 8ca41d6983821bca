#pragma once

#include "store/ListClasses.h"
#include "store/RecordFields.h"

#include <QStringList>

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

private:
    QStringList FDays;
};

class TRoomSearchList : public TOwningList<TRoomSearch> {};
