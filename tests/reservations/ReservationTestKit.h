/*
 * Builds a small hotel for tests on top of a TTestDatabase. The constructor logs in with the given
 * role and inserts one room type named "Double". AddRoom inserts rooms of that type and records
 * each name's ID in FRooms, and Line, Book and Occupation look rooms up there by name. Book saves
 * a reservation and one line per named room in a single FrameManager call, so occupation rows are
 * written as part of that save. Occupation and Snapshot read the stored rows back so tests can
 * compare them. A room must be added before Line or Book names it, because RoomID gives an empty
 * string for an unknown name.
 */
#pragma once

// A hotel for the reservation screens' tests: rooms of one type, and reservations stored through
// the data manager as the editor stores them, with their lines and occupation.

#include "common/SectionTestKit.h"
#include "common/TestDatabase.h"
#include "core/DateUtils.h"
#include "store/FrameManagerClasses.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"

#include <QDate>
#include <QStringList>
#include <memory>

namespace ReservationTestKit {

// Offsets count from the clock at each call, so Day(3) called on a Monday is the Thursday.
inline QDate Day(int fromToday)
{
    return QDate::currentDate().addDays(fromToday);
}

// Uses the same yyyy-MM-dd form that ReservationEditorKit::TypeDate types, so stored and typed
// dates compare as equal text.
inline QString DayText(int fromToday)
{
    return Day(fromToday).toString(QStringLiteral("yyyy-MM-dd"));
}

// Both values are day offsets, and CheckOut is expected to be after CheckIn. The default is one
// night from today, and {3, 5} is two nights.
struct TStay {
    int CheckIn = 0; // days from today
    int CheckOut = 1;
};

class TBookingDatabase : public TTestDatabase {
public:
    // Logs in first, so the inserts and later FrameManager calls run under the given role; FTypeID
    // is then shared by every room and line.
    explicit TBookingDatabase(int roleID = 1)
    {
        SectionTestKit::LogIn(roleID);
        FTypeID = NewID();
        Insert("RoomType", {{"ID", FTypeID}, {"Name", "Double"}});
    }

    // The phone is "7" followed by the name, so room "101" gets "7101". Adding a name twice
    // inserts two rows, and FRooms keeps only the later ID.
    QString AddRoom(const QString& name, int status = 0)
    {
        const QString id = NewID();
        Insert("Room", {{"ID", id},
                        {"Name", name},
                        {"Phone", "7" + name},
                        {"RoomTypeID", FTypeID},
                        {"RoomType", "Double"},
                        {"RoomSize", "20"},
                        {"Status", status},
                        {"Description", ""},
                        {"IsDelete", 0}});
        FRooms[name] = id;
        return id;
    }
    QString RoomID(const QString& name) const { return FRooms.value(name); }

    // A line for the room, as the room-guest editor makes one.
    std::unique_ptr<TReservationRoomGuest> Line(const QString& room, const QString& guest,
                                                int adults = 1) const
    {
        // Sets both the IDs and the display names of room and type, since the line carries both;
        // the caller owns the returned object.
        auto line = std::make_unique<TReservationRoomGuest>();
        line->SetRoomID(RoomID(room));
        line->SetRoom(room);
        line->SetRoomTypeID(FTypeID);
        line->SetRoomType("Double");
        line->SetGuestName(guest);
        line->SetAdultNum(adults);
        return line;
    }

    // A reservation stored with its lines and occupation; returns its ID.
    QString Book(const QString& code, TStay stay, const QStringList& rooms, const QString& firstName = "Anna",
                 const QString& lastName = "Berg", int bookedDaysAgo = 0, int status = 1)
    {
        // Fills the fields directly. DayNum is CheckOut minus CheckIn, so {3, 5} gives 2. RoomNum
        // is the number of names. BookTime is bookedDaysAgo days before today. Each line's guest
        // is the booker, "Anna Berg" by default.
        TReservation reservation;
        reservation.SetCode(code);
        reservation.SetStatus(status);
        reservation.SetCheckInDate(DayText(stay.CheckIn));
        reservation.SetCheckOutDate(DayText(stay.CheckOut));
        reservation.SetDayNum(stay.CheckOut - stay.CheckIn);
        reservation.SetRoomNum(rooms.size());
        reservation.SetHasCar(1);
        reservation.SetFirstName(firstName);
        reservation.SetLastName(lastName);
        reservation.SetBookTime(DayText(-bookedDaysAgo));
        TReservationRoomGuestList lines;
        for (const QString& room : rooms)
            lines.Add(Line(room, firstName + " " + lastName).release());
        FrameManager->SaveReservationWithRoomGuests(reservation, lines);
        // The ID is read after the save, so it is whatever the save left on the object.
        return reservation.ID();
    }

    // The stored occupation of a reservation as "room night" texts, sorted.
    QStringList Occupation(const QString& reservationID)
    {
        // Runs one query per known room, so rooms not added through AddRoom are never reported.
        // Entries look like "101 <night>", and the final sort orders them by room name, then night
        // text.
        QStringList nights;
        for (const QString& room : FRooms.keys()) {
            for (const QString& night : Rows("Select BookTime From RoomOccupation Where ReservationID = ? "
                                             "And RoomID = ? Order By BookTime",
                                             {reservationID, FRooms[room]}))
                nights << room + " " + night;
        }
        nights.sort();
        return nights;
    }

    // Everything stored about reservations, lines and occupation, to compare before and after.
    QString Snapshot()
    {
        // Joins the three tables' rows with newlines and a "#" line between tables, so a single
        // string comparison shows any change in any of them.
        return (Rows("Select ID, Code, CheckInDate, CheckOutDate, Paid, IsDelete From Reservation Order By "
                     "ID") +
                QStringList{"#"} +
                Rows("Select ID, ReservationID, RoomID, GuestName From ReservationRoomGuest Order By ID") +
                QStringList{"#"} +
                Rows("Select RoomID, BookTime, ReservationID From RoomOccupation "
                     "Order By RoomID, BookTime, ReservationID"))
            .join('\n');
    }

private:
    QString FTypeID;
    QMap<QString, QString> FRooms;
};

} // namespace ReservationTestKit
