#pragma once

#include "store/LookupDSClasses.h"
#include "store/Progress.h"
#include "store/ReservationDSClasses.h"
#include "store/RoomDSClasses.h"
#include "store/RoomTypeDSClasses.h"
#include "store/SysUserDSClasses.h"

#include <QDate>
#include <QList>
#include <random>

// Builds a believable hotel through the data manager, so that every row obeys the same rules as
// rows the program writes: room types, rooms, staff and reservations with their lines,
// occupation, customers, amounts, pay methods and codes. The set-up tool uses it for a
// demonstration database and the benchmark for its large fixtures. Needs FrameManager. The
// choices are drawn from a seeded generator, so one seed always gives the same hotel.
class TDemoHotel {
public:
    explicit TDemoHotel(quint32 seed = 20240305);

    TRoomType AddRoomType(const QString& name, double nightlyRate);
    TRoom AddRoom(const QString& name, const TRoomType& type, const QString& size, bool available = true);
    // A staff account with an empty password, as the user editor makes one.
    TSysUser AddStaff(const QString& name, const QString& code, int roleID);

    // A reservation with a made-up customer and pay method for the stay, not saved: no code, no
    // lines and no amounts yet.
    TReservation MakeReservation(const QDate& bookDay, const QDate& checkIn, int nights, int status);

    // Saves one reservation with a line per room (reservation, lines and occupation together).
    // Customer, guests, pay method and amounts are made up; the code is the booking day followed
    // by the next "Reservation" counter value.
    TReservation AddReservation(const QList<TRoom>& rooms, const QDate& bookDay, const QDate& checkIn,
                                int nights, int status);

    // Books rooms over [from, to]: stays of 1 to maxNights nights in 1 to maxRooms rooms, with
    // gaps chosen so that about the given share of room-nights is taken. The status follows the
    // stay's place against today: past stays are checked out (a few no-shows), current ones
    // checked in, future ones pending or confirmed; a few of each are cancelled. Returns how
    // many reservations were made. The progress counts the days of [from, to] booked so far.
    int FillBookings(const QList<TRoom>& rooms, const QDate& from, const QDate& to, const QDate& today,
                     double occupancy, int maxNights, int maxRooms, TProgress& progress = NoProgress());

    // A status for a stay from checkIn for nights nights, seen on day today.
    int StatusFor(const QDate& checkIn, int nights, const QDate& today);
    int Random(int low, int high);

private:
    double RateOf(const TRoom& room) const;
    const TLookup* PayMethod();

    std::mt19937 FRandom;
    QList<QPair<QString, double>> FRates;
    TLookupList FPayMethods;
    bool FPayMethodsLoaded = false;
};

// The content of a demonstration database around the given day: four room types, 25 rooms (one
// unavailable), three more staff (one without the maintenance role) and a few dozen reservations
// in every state from three weeks before to three weeks after that day. The progress counts the
// days booked.
void CreateDemoHotel(const QDate& today, TProgress& progress = NoProgress());
