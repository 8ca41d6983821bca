/*
 * Keeps a reservation's per-room line prices, built from the room types' rate cards, while the
 * reservation is edited, and loads its payments alongside. Load reads the cards and any stored
 * prices. Reprice recomputes the lines only when the stay key (both dates plus the sorted room
 * IDs) changes, and carries a typed one-price line over to the new dates. PriceLine, Override and
 * UseRates change one room's line, while Subtotal, PriceOf, UnpricedRooms and HasRates read
 * FPrices, which is keyed by room ID.
 */
#include "store/ReservationAccount.h"

#include "store/FrameManagerClasses.h"
#include "store/Money.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"

#include <QSet>

namespace {

QDate DateOf(const QString& text)
{
    // Only the first ten characters are parsed, so "yyyy-mm-dd hh:nn:ss" text gives its date; text
    // that does not parse gives an invalid QDate.
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

void TReservationAccount::Load(const TReservation& reservation, const TReservationRoomGuestList& lines)
{
    FCards.clear();
    // Cards are keyed by room type ID, so a later card with the same ID replaces an earlier one.
    for (TRateCard& card : FrameManager->LoadRateCards())
        FCards[card.RoomTypeID] = card;
    FCheckIn = DateOf(reservation.CheckInDate());
    FCheckOut = DateOf(reservation.CheckOutDate());
    FPrices.clear();
    FPayments.Clear();
    if (!reservation.ID().isEmpty()) {
        FPrices = FrameManager->LoadReservationPrices(reservation.ID());
        FrameManager->LoadPayments(FPayments, reservation);
    }
    // Recording the loaded stay as already priced makes a later Reprice with the same dates and
    // rooms return false, which keeps the stored prices.
    FPricedStay = StayKey(FCheckIn, FCheckOut, lines);
    // A new booking started with rooms (from the chart) is priced at once.
    if (reservation.ID().isEmpty() && lines.Count() > 0) {
        // Cleared so Reprice cannot take this stay for one already priced.
        FPricedStay.clear();
        Reprice(FCheckIn, FCheckOut, lines);
    }
}

QString TReservationAccount::StayKey(const QDate& checkIn, const QDate& checkOut,
                                     const TReservationRoomGuestList& lines) const
{
    QStringList rooms;
    for (int i = 0; i < lines.Count(); ++i)
        rooms << lines.Items(i)->RoomID();
    // Sorted so the same rooms listed in another order give the same key.
    rooms.sort();
    return checkIn.toString(Qt::ISODate) + QLatin1Char('/') + checkOut.toString(Qt::ISODate) +
           QLatin1Char('/') + rooms.join(QLatin1Char(','));
}

bool TReservationAccount::Reprice(const QDate& checkIn, const QDate& checkOut,
                                  const TReservationRoomGuestList& lines)
{
    const QString key = StayKey(checkIn, checkOut, lines);
    if (key == FPricedStay)
        return false;
    FPricedStay = key;
    FCheckIn = checkIn;
    FCheckOut = checkOut;
    std::map<QString, TLinePrice> before;
    // The old lines move into before, so rooms no longer in the list drop out of FPrices.
    before.swap(FPrices);
    for (int i = 0; i < lines.Count(); ++i) {
        const TReservationRoomGuest& line = *lines.Items(i);
        const auto old = before.find(line.RoomID());
        // Only a typed price that was the same for every night carries over to the new dates; any
        // other room is priced from its card.
        if (old != before.end() && old->second.Overridden && old->second.UniformPrice())
            FPrices[line.RoomID()] = PriceStayAt(*old->second.UniformPrice(), checkIn, checkOut);
        else
            PriceLine(line.RoomID(), line.RoomTypeID());
    }
    return true;
}

void TReservationAccount::PriceLine(const QString& roomID, const QString& roomTypeID)
{
    const auto card = FCards.find(roomTypeID);
    if (card == FCards.end() || !card->second.IsDefined()) {
        // Erasing the line leaves the room unpriced, so UnpricedRooms lists it and Subtotal leaves
        // it out.
        FPrices.erase(roomID);
        return;
    }
    FPrices[roomID] = PriceStay(card->second, FCheckIn, FCheckOut);
}

void TReservationAccount::Override(const QString& roomID, double nightPrice)
{
    // The typed price is rounded first, so every run and the line amount use the four-place price.
    FPrices[roomID] = PriceStayAt(RoundMoney(nightPrice), FCheckIn, FCheckOut);
}

void TReservationAccount::UseRates(const QString& roomID, const QString& roomTypeID)
{
    PriceLine(roomID, roomTypeID);
}

double TReservationAccount::Subtotal() const
{
    double sum = 0;
    for (const auto& entry : FPrices)
        sum += entry.second.Amount;
    // Each line amount is already rounded; their sum is rounded once more.
    return RoundMoney(sum);
}

const TLinePrice* TReservationAccount::PriceOf(const QString& roomID) const
{
    const auto price = FPrices.find(roomID);
    return price == FPrices.end() ? nullptr : &price->second;
}

QStringList TReservationAccount::UnpricedRooms(const TReservationRoomGuestList& lines) const
{
    QStringList rooms;
    for (int i = 0; i < lines.Count(); ++i) {
        if (!PriceOf(lines.Items(i)->RoomID()))
            rooms << lines.Items(i)->Room();
    }
    return rooms;
}

bool TReservationAccount::HasRates(const QString& roomTypeID) const
{
    const auto card = FCards.find(roomTypeID);
    return card != FCards.end() && card->second.IsDefined();
}
