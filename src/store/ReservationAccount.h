#pragma once

#include "store/PaymentDSClasses.h"
#include "store/RatePricing.h"

#include <QDate>
#include <QStringList>
#include <map>

class TReservation;
class TReservationRoomGuestList;

// What a reservation costs and what was paid for it, while it is being edited: the price of
// each room (by room ID) from the rates of its type or as the user typed it, and the payments.
// Nothing is stored until the reservation is saved (TFrameManager::SaveReservationAccount).
class TReservationAccount {
public:
    // The rate cards, and for a stored reservation the prices its rooms were booked at and its
    // payments. The stored prices stand until the stay or the rooms change.
    void Load(const TReservation& reservation, const TReservationRoomGuestList& lines);

    // After a change of the stay or of the rooms: the rooms whose price the user typed keep
    // that night price over the new nights; the others are priced from their type's rates, or
    // have no price when the type has none. False when neither the stay nor the rooms changed.
    bool Reprice(const QDate& checkIn, const QDate& checkOut, const TReservationRoomGuestList& lines);
    // The user's night price for the room, kept through changes of the stay.
    void Override(const QString& roomID, double nightPrice);
    // The room priced from the rates again.
    void UseRates(const QString& roomID, const QString& roomTypeID);

    // Whether any room has a price: the subtotal is then their sum, else it is typed.
    bool IsPriced() const { return !FPrices.empty(); }
    double Subtotal() const;
    const TLinePrice* PriceOf(const QString& roomID) const;
    const std::map<QString, TLinePrice>& Prices() const { return FPrices; }
    // The rooms of the lines that have no price (their type has no rates), by room name.
    QStringList UnpricedRooms(const TReservationRoomGuestList& lines) const;
    bool HasRates(const QString& roomTypeID) const;

    TPaymentList& Payments() { return FPayments; }
    const TPaymentList& Payments() const { return FPayments; }

private:
    QString StayKey(const QDate& checkIn, const QDate& checkOut,
                    const TReservationRoomGuestList& lines) const;
    void PriceLine(const QString& roomID, const QString& roomTypeID);

    std::map<QString, TRateCard> FCards; // by room type ID
    std::map<QString, TLinePrice> FPrices;
    TPaymentList FPayments;
    QDate FCheckIn;
    QDate FCheckOut;
    QString FPricedStay;
};
