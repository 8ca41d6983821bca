#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <optional>
#include <vector>

// A season of a room type's rates: every night from First to Last (both included) costs Price.
struct TSeasonRate {
    QDate First;
    QDate Last;
    double Price = 0;

    bool Covers(const QDate& night) const { return First <= night && night <= Last; }
};

// The price list of one room type: a base price per night, prices for some weekdays (Qt's day
// numbers, Monday 1 to Sunday 7) and seasons. For a night a season wins over a weekday price,
// and a weekday price over the base; where seasons overlap, the one that begins latest wins (the
// narrower offer laid over a longer one).
class TRateCard {
public:
    QString RoomTypeID;
    double BasePrice = 0;
    std::map<int, double> WeekdayPrices;
    std::vector<TSeasonRate> Seasons;

    // A card without a base price, weekday price or season prices nothing: the booking's
    // subtotal is then typed, as before rates existed.
    bool IsDefined() const;
    double NightPrice(const QDate& night) const;
    // The first pair of seasons that share a night, as indexes into Seasons, or none.
    std::optional<std::pair<int, int>> OverlappingSeasons() const;
};

// Consecutive nights of a line at one price.
struct TPriceRun {
    QDate FirstNight;
    int Nights = 0;
    double Price = 0;

    QDate LastNight() const { return FirstNight.addDays(Nights - 1); }
};

// The price of one room over a stay: the nights grouped into runs of one price, and the amount,
// their sum rounded once to the currency precision.
struct TLinePrice {
    std::vector<TPriceRun> Runs;
    int Nights = 0;
    double Amount = 0;
    // Set when the user typed the night price; the rates then are not asked again.
    bool Overridden = false;

    // The one price of every night, or none when the nights cost differently.
    std::optional<double> UniformPrice() const;
};

// The nights from checkIn up to the night before checkOut priced from the card. A stay of no
// night (checkOut on or before checkIn) costs nothing.
TLinePrice PriceStay(const TRateCard& card, const QDate& checkIn, const QDate& checkOut);
// The same nights at a price the user typed.
TLinePrice PriceStayAt(double nightPrice, const QDate& checkIn, const QDate& checkOut);
