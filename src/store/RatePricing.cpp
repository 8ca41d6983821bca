/*
 * Prices room nights from a rate card and groups a stay's nights into runs of one price.
 * NightPrice takes a covering season, else a weekday price, else the base. PriceNights walks the
 * nights once and merges equal consecutive prices. PriceStay and PriceStayAt both go through
 * PriceNights, and PriceStayAt also marks the line as typed.
 */
#include "store/RatePricing.h"

#include "store/Money.h"

bool TRateCard::IsDefined() const
{
    return BasePrice != 0 || !WeekdayPrices.empty() || !Seasons.empty();
}

double TRateCard::NightPrice(const QDate& night) const
{
    const TSeasonRate* season = nullptr;
    for (const TSeasonRate& s : Seasons) {
        // Only a strictly later First replaces the chosen season, so of two seasons starting on
        // the same day the earlier one in Seasons wins.
        if (s.Covers(night) && (!season || s.First > season->First))
            season = &s;
    }
    if (season)
        return season->Price;
    const auto weekday = WeekdayPrices.find(night.dayOfWeek());
    return weekday != WeekdayPrices.end() ? weekday->second : BasePrice;
}

std::optional<std::pair<int, int>> TRateCard::OverlappingSeasons() const
{
    const int count = static_cast<int>(Seasons.size());
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const TSeasonRate& a = Seasons[static_cast<size_t>(i)];
            const TSeasonRate& b = Seasons[static_cast<size_t>(j)];
            // Both ends are included, so seasons running 1 to 10 and 10 to 20 of a month overlap
            // on the 10th.
            if (a.First <= b.Last && b.First <= a.Last)
                return std::make_pair(i, j);
        }
    }
    return std::nullopt;
}

std::optional<double> TLinePrice::UniformPrice() const
{
    // A stay of no night has no runs, so it also gives none.
    if (Runs.size() != 1)
        return std::nullopt;
    return Runs.front().Price;
}

namespace {

template <typename PriceOf>
TLinePrice PriceNights(const QDate& checkIn, const QDate& checkOut, PriceOf priceOf)
{
    TLinePrice line;
    double sum = 0;
    // When checkOut is on or before checkIn the loop never runs, which leaves no runs, 0 nights
    // and Amount 0.
    for (QDate night = checkIn; night.isValid() && night < checkOut; night = night.addDays(1)) {
        const double price = priceOf(night);
        // For example, nights at 100, 100 and 120 give two runs: two nights at 100 from the first
        // night, then one night at 120.
        if (!line.Runs.empty() && line.Runs.back().Price == price)
            ++line.Runs.back().Nights;
        else
            line.Runs.push_back({night, 1, price});
        sum += price;
        ++line.Nights;
    }
    // Once per line, so the line shows what is summed into the subtotal.
    line.Amount = RoundMoney(sum);
    return line;
}

} // namespace

TLinePrice PriceStay(const TRateCard& card, const QDate& checkIn, const QDate& checkOut)
{
    return PriceNights(checkIn, checkOut, [&card](const QDate& night) { return card.NightPrice(night); });
}

TLinePrice PriceStayAt(double nightPrice, const QDate& checkIn, const QDate& checkOut)
{
    TLinePrice line = PriceNights(checkIn, checkOut, [nightPrice](const QDate&) { return nightPrice; });
    line.Overridden = true;
    return line;
}
