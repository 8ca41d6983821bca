// The data manager's prices: the rate card of each room type and the prices a reservation's
// rooms were booked at.
#include "store/FrameManagerClasses.h"

#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/FrameManagerSql.h"
#include "store/Money.h"
#include "store/RatePricing.h"
#include "store/RoomTypeDSClasses.h"

using namespace FrameManagerSql;

namespace {

// A rate row is the base price (Weekday 0, no nights), a weekday's price (Weekday 1 to 7) or a
// season (its first and last night).
const int BaseRow = 0;

// Takes the first ten characters as yyyy-MM-dd, so any time part is dropped. A shorter or
// differently shaped text gives an invalid QDate, which LoadRateCards uses to tell a season row
// from a base or weekday row.
QDate NightOf(const QString& text)
{
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

// Goes through DateTimeFromQDate so a night is bound in the dialect's day form.
QVariant NightValue(const QDate& night)
{
    return TSqlDialect::DayValue(DateTimeFromQDate(night));
}

} // namespace

// Builds one card per room type from rows sorted by type. A row with a valid first night becomes a
// season; otherwise Weekday 0 sets the base price and 1 to 7 set that weekday's price.
std::vector<TRateCard> TFrameManager::LoadRateCards()
{
    Query(QStringLiteral("Select RoomTypeID, Weekday, FirstNight, LastNight, Price From RoomRate "
                         "Order By RoomTypeID, FirstNight, Weekday "));
    std::vector<TRateCard> cards;
    TDataSet& rows = MainQuery();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString type = rows.AsString(0);
        // Relies on the Order By RoomTypeID. Unsorted rows would split one type over several
        // cards, and LoadRateCard would find only the first.
        if (cards.empty() || cards.back().RoomTypeID != type) {
            cards.emplace_back();
            cards.back().RoomTypeID = type;
        }
        TRateCard& card = cards.back();
        const int weekday = rows.AsInteger(1);
        const QDate first = NightOf(rows.AsDateText(2));
        const double price = rows.AsFloat(4);
        if (first.isValid())
            card.Seasons.push_back({first, NightOf(rows.AsDateText(3)), price});
        else if (weekday == BaseRow)
            card.BasePrice = price;
        else
            card.WeekdayPrices[weekday] = price;
    }
    rows.Close();
    return cards;
}

// Reads every card and returns the one for this type. A type without rate rows gets an empty card
// carrying only its ID.
TRateCard TFrameManager::LoadRateCard(const QString& roomTypeID)
{
    for (TRateCard& card : LoadRateCards()) {
        if (card.RoomTypeID == roomTypeID)
            return card;
    }
    TRateCard empty;
    empty.RoomTypeID = roomTypeID;
    return empty;
}

// Replaces all of the type's rows inside one transaction. Seasons are stored with Weekday BaseRow
// and real nights, so they are read back as seasons and not as the base price.
void TFrameManager::SaveRateCard(const TRateCard& card)
{
    TTransaction transaction(*MainDataModule);
    Execute(QStringLiteral("Delete From RoomRate Where RoomTypeID = ? "), {TextValue(card.RoomTypeID)});
    const QString insert = QStringLiteral(
        "Insert Into RoomRate(RoomTypeID, Weekday, FirstNight, LastNight, Price) Values(?, ?, ?, ?, ?) ");
    const QVariant noNight = TSqlDialect::DateTimeValue(QString());
    if (card.IsDefined())
        Execute(insert, {TextValue(card.RoomTypeID), BaseRow, noNight, noNight, card.BasePrice});
    for (const auto& [weekday, price] : card.WeekdayPrices)
        Execute(insert, {TextValue(card.RoomTypeID), weekday, noNight, noNight, price});
    for (const TSeasonRate& season : card.Seasons)
        Execute(insert, {TextValue(card.RoomTypeID), BaseRow, NightValue(season.First),
                         NightValue(season.Last), season.Price});
    transaction.Commit();
}

// Groups rows by room. For runs of 2 nights at 80.5 and 1 at 100, Nights is 3 and Amount is 261.
// Amount is rounded once per room, after every run is added.
std::map<QString, TLinePrice> TFrameManager::LoadReservationPrices(const QString& reservationID)
{
    Query(QStringLiteral("Select RoomID, FirstNight, Nights, Price, IsOverride From ReservationRoomPrice "
                         "Where ReservationID = ? Order By RoomID, FirstNight "),
          {TextValue(reservationID)});
    std::map<QString, TLinePrice> prices;
    TDataSet& rows = MainQuery();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TLinePrice& line = prices[rows.AsString(0)];
        const TPriceRun run{NightOf(rows.AsDateText(1)), rows.AsInteger(2), rows.AsFloat(3)};
        line.Runs.push_back(run);
        line.Nights += run.Nights;
        line.Amount += run.Nights * run.Price;
        // Each row overwrites the flag, so the room's last run decides it.
        line.Overridden = rows.AsInteger(4) != 0;
    }
    rows.Close();
    for (auto& entry : prices)
        entry.second.Amount = RoundMoney(entry.second.Amount);
    return prices;
}

// Deletes then rewrites every run. Each row carries its line's Overridden flag, which
// LoadReservationPrices reads back.
void TFrameManager::SaveReservationPrices(const QString& reservationID,
                                          const std::map<QString, TLinePrice>& prices)
{
    TTransaction transaction(*MainDataModule);
    Execute(QStringLiteral("Delete From ReservationRoomPrice Where ReservationID = ? "),
            {TextValue(reservationID)});
    for (const auto& [roomID, line] : prices) {
        for (const TPriceRun& run : line.Runs) {
            Execute(
                QStringLiteral("Insert Into ReservationRoomPrice(ReservationID, RoomID, FirstNight, Nights, "
                               "Price, IsOverride) Values(?, ?, ?, ?, ?, ?) "),
                {TextValue(reservationID), TextValue(roomID), NightValue(run.FirstNight), run.Nights,
                 run.Price, line.Overridden ? 1 : 0});
        }
    }
    transaction.Commit();
}

// Saves the type and its rates in one transaction. The card takes the ID the type holds after
// SaveRoomType. On any exception, the type's earlier ID is restored and the exception rethrown.
void TFrameManager::SaveRoomTypeWithRates(TRoomType& roomType, TRateCard card)
{
    const QString idBefore = roomType.ID();
    try {
        TTransaction transaction(*MainDataModule);
        SaveRoomType(roomType);
        card.RoomTypeID = roomType.ID();
        SaveRateCard(card);
        transaction.Commit();
    } catch (...) {
        roomType.SetID(idBefore); // a new type tried again is inserted once, as a new one
        throw;
    }
}
