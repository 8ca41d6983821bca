#pragma once

// Small builders for the data manager tests: records saved through FrameManager, so that the
// rows they leave are the rows the program itself would write.

#include "core/DateUtils.h"
#include "store/FrameManagerClasses.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/RoomDSClasses.h"
#include "store/RoomTypeDSClasses.h"

#include "core/MainDM.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

inline QString DayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

inline TRoom SaveTestRoom(const QString& name, const QString& roomType = QStringLiteral("Double"))
{
    TRoom room;
    room.SetName(name);
    room.SetRoomType(roomType);
    FrameManager->SaveRoom(room);
    return room;
}

// A saved reservation with one line per room. Each line's guest is guestName, or "Guest <room
// name>" when guestName is empty.
struct TTestBooking {
    QString ID;
    QStringList RoomIDs;
};

inline TTestBooking SaveTestBooking(const QList<TRoom>& rooms, const QDate& checkIn, const QDate& checkOut,
                                    int status = 1, const QString& guestName = QString())
{
    TReservation reservation;
    reservation.SetCode(QStringLiteral("T") + DayText(checkIn));
    reservation.SetStatus(status);
    reservation.SetCheckInDate(DayText(checkIn));
    reservation.SetCheckOutDate(DayText(checkOut));
    reservation.SetBookTime(DayText(checkIn.addDays(-3)));
    TReservationRoomGuestList lines;
    TTestBooking booking;
    for (const TRoom& room : rooms) {
        auto* line = new TReservationRoomGuest;
        line->SetRoomID(room.ID());
        line->SetRoom(room.Name());
        line->SetGuestName(guestName.isEmpty() ? QStringLiteral("Guest ") + room.Name() : guestName);
        line->SetAdultNum(1);
        lines.Add(line);
        booking.RoomIDs << room.ID();
    }
    FrameManager->SaveReservationWithRoomGuests(reservation, lines);
    booking.ID = reservation.ID();
    return booking;
}

// A database as older versions left it: without the index that holds a room once per night, so
// it can hold double bookings.
inline void DropOccupationIndex()
{
    // Run as it stands: PostgreSQL prepares only queries and data changes.
    QSqlQuery(MainDataModule->Database()).exec(QStringLiteral("Drop Index If Exists OccupationOncePerNight"));
}

// A booking written as a program without the double-booking check wrote it: the reservation and
// the occupation of its rooms, nothing refused (no lines). Nights already taken need
// DropOccupationIndex() first.
inline QString SaveUncheckedBooking(const QList<TRoom>& rooms, const QDate& checkIn, const QDate& checkOut,
                                    int status, const QString& guestName)
{
    TReservation reservation;
    reservation.SetCode(QStringLiteral("T") + DayText(checkIn));
    reservation.SetStatus(status);
    reservation.SetCheckInDate(DayText(checkIn));
    reservation.SetCheckOutDate(DayText(checkOut));
    FrameManager->SaveReservation(reservation);
    if (status != 5)
        for (const TRoom& room : rooms)
            FrameManager->AddOccupation(room.ID(), reservation.ID(), DateTimeFromQDate(checkIn),
                                        DateTimeFromQDate(checkOut), guestName);
    return reservation.ID();
}

// The names of a list's items, sorted, for comparing lists loaded in the store's order.
template <typename L> QStringList Names(const L& list)
{
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Items(i)->Name();
    return names;
}

template <typename L> QStringList SortedNames(const L& list)
{
    QStringList names = Names(list);
    std::sort(names.begin(), names.end());
    return names;
}
