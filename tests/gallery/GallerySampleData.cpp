/*
 * Builds sample reservations for the gallery without any randomness: every field of a record comes
 * from its index through Pick and a few fixed tables, and the dates come from the day passed in.
 * FillSampleReservations adds one record per index, from 0 up to count - 1, in order.
 */
#include "GallerySampleData.h"

#include "store/ReservationDSClasses.h"

#include <QStringList>
#include <memory>

namespace {

const QStringList Titles = {"Mr.", "Mrs.", "Ms.", "Dr."};
const QStringList Companies = {
    "", "Northwind Traders", "Blue Harbour Ltd", "", "Aster & Sons", "Meadow Tours", ""};
const QStringList LastNames = {"Walker", "Okafor",  "Lindqvist", "Moreau", "Tanaka",
                               "Novak",  "Fischer", "Costa",     "Byrne"};

QString DayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// Spreads the values with a fixed stride so that neighbouring rows differ without any
// randomness: the picture of the gallery stays the same from run to run.
int Pick(int index, int stride, int range)
{
    // The result is in [0, range) for a non-negative index. The index / range term shifts the
    // cycle by one each time the index passes a multiple of range. For example, Pick(4, 3, 7) = 12
    // % 7 = 5, and Pick(7, 3, 7) = (21 + 1) % 7 = 1.
    return (index * stride + index / range) % range;
}

std::unique_ptr<TReservation> SampleReservation(int index, const QDate& around)
{
    auto reservation = std::make_unique<TReservation>();
    const int nights = 1 + Pick(index, 3, 7);
    const int rooms = 1 + Pick(index, 5, 3);
    // Check-in falls between 10 days before and 19 days after the given day, because Pick gives 0
    // to 29.
    const QDate checkIn = around.addDays(Pick(index, 7, 30) - 10);
    // Booking comes 2 to 41 days before check-in.
    const QDate booked = checkIn.addDays(-(2 + Pick(index, 11, 40)));
    const QString lastName = LastNames.at(Pick(index, 4, LastNames.size()));
    // The room-night rate is 59, 74, 89, 104 or 119. Index 0 gets 1 night, 1 room and rate 59, so
    // discount 5.9, tax 3.717 and a final total of 56.817.
    const double roomTotal = nights * rooms * (59.0 + 15 * Pick(index, 2, 5));
    // Every fourth record (indexes 0, 4, 8 and so on) gets 10 percent off. Tax is 7 percent of the
    // discounted amount.
    const double discount = index % 4 == 0 ? roomTotal * 0.1 : 0;
    const double tax = (roomTotal - discount) * 0.07;

    reservation->SetID(QStringLiteral("{sample-%1}").arg(index + 1));
    reservation->SetCode(QStringLiteral("R%1").arg(1000 + index + 1));
    // Status values run from 0 to 5, so the grouped grid shows several status groups.
    reservation->SetStatus(Pick(index, 5, 6));
    reservation->SetCheckInDate(DayText(checkIn));
    reservation->SetCheckOutDate(DayText(checkIn.addDays(nights)));
    reservation->SetDayNum(nights);
    reservation->SetRoomNum(rooms);
    reservation->SetAdultNum(1 + Pick(index, 3, 4));
    reservation->SetChildNum(Pick(index, 2, 3));
    reservation->SetHasCar(index % 3 == 0 ? 1 : 0);
    reservation->SetGuestTitle(Titles.at(Pick(index, 3, Titles.size())));
    reservation->SetLastName(lastName);
    reservation->SetCompanyName(Companies.at(Pick(index, 5, Companies.size())));
    // The number part is 100 + 17 × index, padded with zeros to four digits.
    reservation->SetPhone(QStringLiteral("+44 20 7946 %1").arg(100 + index * 17, 4, 10, QChar('0')));
    reservation->SetEmail(QStringLiteral("%1.%2@example.com").arg(lastName.toLower()).arg(index + 1));
    reservation->SetTotal(roomTotal);
    reservation->SetDiscount(discount);
    reservation->SetTax(tax);
    reservation->SetFinalTotal(roomTotal - discount + tax);
    reservation->SetBookTime(DayText(booked));
    return reservation;
}

} // namespace

void FillSampleReservations(TReservationList& list, const QDate& around, int count)
{
    for (int index = 0; index < count; ++index)
        list.Add(SampleReservation(index, around));
}
