/*
 * Builds the chart in two passes over the frame manager's main query. First it reads every live
 * room, in name order, into the cleared list. It also builds a matching list of RoomID
 * placeholders and values. Then, for each night, it appends an empty cell to every room and issues
 * one occupation query for that day, writing each guest into the cell of the matching room.
 */
#include "common/RoomSearchPerNight.h"

#include "core/MainDM.h"
#include "store/FrameManagerClasses.h"
#include "store/RoomSearchDSClasses.h"
#include "core/SqlDialect.h"

#include <cmath>
#include <memory>
#include <vector>

void LoadRoomSearchPerNight(TRoomSearchList& list, TDateTime startDate, TDateTime endDate)
{
    list.Clear();
    // A reversed range leaves the list empty.
    if (endDate < startDate)
        return;
    FrameManager->Query(QStringLiteral("Select * From Room Where IsDelete = 0 Order By Name "));
    TDataSet& rooms = FrameManager->MainQuery();
    QString condition;
    QVariantList roomIDs;
    for (rooms.First(); !rooms.Eof(); rooms.Next()) {
        auto room = std::make_unique<TRoomSearch>();
        room->SetID(rooms.FieldAsString(QStringLiteral("ID")));
        room->SetName(rooms.FieldAsString(QStringLiteral("Name")));
        room->SetRoomTypeID(rooms.FieldAsString(QStringLiteral("RoomTypeID")));
        room->SetRoomType(rooms.FieldAsString(QStringLiteral("RoomType")));
        // Each room adds one placeholder, so placeholders and roomIDs stay in the same order when
        // bound.
        condition += condition.isEmpty() ? QStringLiteral("RoomID = ? ") : QStringLiteral("Or RoomID = ? ");
        roomIDs << room->ID();
        list.Add(room.release());
    }
    // With no live rooms no room filter is added, but the list is empty, so no row is placed.
    if (!condition.isEmpty())
        condition = QStringLiteral("And (") + condition + QStringLiteral(") ");

    // Example: start 10.75 and end 13.25 give trunc(2.5) = 2, so nights 0 to 2, three cells from
    // day 10.
    const int lastNight = static_cast<int>(std::trunc(endDate - startDate));
    for (int night = 0; night <= lastNight; ++night) {
        for (int i = 0; i < list.Count(); ++i)
            list.Items(i)->Days() << QString();
        // Marks rooms whose cell already holds a guest this night, so a later row for that room is
        // joined with " / ".
        std::vector<bool> taken(static_cast<size_t>(list.Count()), false);
        // The day value comes first, matching the BookTime placeholder, and the room IDs follow.
        QVariantList params{TSqlDialect::DayValue(std::trunc(startDate) + night)};
        params << roomIDs;
        FrameManager->Query(
            QStringLiteral(
                "Select GuestName, RoomID From RoomOccupation Where IsDelete = 0 And BookTime = ? ") +
                condition + QStringLiteral("Order By GuestName "),
            params);
        TDataSet& rows = FrameManager->MainQuery();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const QString roomID = rows.FieldAsString(QStringLiteral("RoomID"));
            for (int i = 0; i < list.Count(); ++i) {
                if (list.Items(i)->ID() != roomID)
                    continue;
                // Index night is the cell appended at the top of this pass.
                QString& entry = list.Items(i)->Days()[night];
                const QString guest = rows.FieldAsString(QStringLiteral("GuestName"));
                entry = taken[static_cast<size_t>(i)] ? entry + QStringLiteral(" / ") + guest : guest;
                taken[static_cast<size_t>(i)] = true;
                break;
            }
        }
    }
}
