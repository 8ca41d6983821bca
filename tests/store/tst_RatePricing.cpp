/*
 * Tests for pricing a stay night by night. PriceStay prices each night from a rate card, which
 * holds a base price, per-weekday prices and dated seasons. It groups consecutive nights of equal
 * price into runs and sums them into one line. PriceStayAt gives every night one typed price
 * instead. The helpers build a fixed summer card, render runs as text and print doubles in full,
 * so that each check compares exact values rather than near ones.
 */
#include "common/TestRegistry.h"
#include "store/RatePricing.h"

#include <QStringList>
#include <QTest>

namespace {

QDate Day(const char* text)
{
    // Qt::ISODate expects yyyy-MM-dd; text in any other shape gives an invalid QDate rather than
    // an error.
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Base 100 a night, Friday and Saturday 130, a summer season from 1 July to 31 August at 150.
TRateCard SummerCard()
{
    TRateCard card;
    card.BasePrice = 100;
    card.WeekdayPrices = {{Qt::Friday, 130}, {Qt::Saturday, 130}};
    // A season price beats a weekday price: the Friday 2027-07-02 lies in this season and the rows
    // below expect it at 150, not 130.
    card.Seasons = {{Day("2027-07-01"), Day("2027-08-31"), 150}};
    return card;
}

// "first night x nights @ price" per run, joined by "; ".
QString RunsText(const TLinePrice& line)
{
    // No runs give an empty string, which is what the rows with no night expect.
    QStringList runs;
    for (const TPriceRun& run : line.Runs)
        runs << QStringLiteral("%1 x%2 @%3")
                    .arg(run.FirstNight.toString(Qt::ISODate))
                    .arg(run.Nights)
                    .arg(run.Price);
    return runs.join(QStringLiteral("; "));
}

// Exactly the double, not one a hair away.
QString Exact(double value)
{
    // Seventeen significant digits are enough to tell any two distinct doubles apart, so equal
    // text means equal values, unlike QCOMPARE's fuzzy compare for doubles.
    return QString::number(value, 'g', 17);
}

} // namespace

class TRatePricingTest : public QObject {
    Q_OBJECT

private slots:
    void pricesEveryNightOfTheStay_data()
    {
        QTest::addColumn<QDate>("checkIn");
        QTest::addColumn<QDate>("checkOut");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<double>("amount");

        // 2027-06-28 is a Monday; 2027-07-02 and 2027-09-03 are Fridays.
        QTest::newRow("weekdays before the season")
            << Day("2027-06-28") << Day("2027-07-01") << "2027-06-28 x3 @100" << 300.0;
        // Thursday 24 June is 100, Friday and Saturday form one run of 2 at 130, and Sunday is 100
        // again: 100 + 260 + 100 = 460. A run ends wherever the price changes.
        QTest::newRow("over a weekend")
            << Day("2027-06-24") << Day("2027-06-28")
            << "2027-06-24 x1 @100; 2027-06-25 x2 @130; 2027-06-27 x1 @100" << 460.0;
        // 30 June is 100. 1 and 2 July fall in the season and form one run at 150, so the total is
        // 400.
        QTest::newRow("into the season, its Friday at the season's price")
            << Day("2027-06-30") << Day("2027-07-03") << "2027-06-30 x1 @100; 2027-07-01 x2 @150" << 400.0;
        // 30 and 31 August are 150 each (300). 1 and 2 September are 100 each (200). Friday 3
        // September is 130. The total is 630, and the check-out day 4 September is not priced.
        QTest::newRow("out of the season into a weekend")
            << Day("2027-08-30") << Day("2027-09-04")
            << "2027-08-30 x2 @150; 2027-09-01 x2 @100; 2027-09-03 x1 @130" << 630.0;
        QTest::newRow("check-out is not a night")
            << Day("2027-07-01") << Day("2027-07-02") << "2027-07-01 x1 @150" << 150.0;
        // An empty span and a reversed span both give no runs and an amount of 0, rather than an
        // error.
        QTest::newRow("no night") << Day("2027-07-01") << Day("2027-07-01") << "" << 0.0;
        QTest::newRow("check-out before check-in") << Day("2027-07-03") << Day("2027-07-01") << "" << 0.0;
    }

    void pricesEveryNightOfTheStay()
    {
        QFETCH(QDate, checkIn);
        QFETCH(QDate, checkOut);
        QFETCH(QString, runs);
        QFETCH(double, amount);
        const TLinePrice line = PriceStay(SummerCard(), checkIn, checkOut);
        QCOMPARE(RunsText(line), runs);
        QCOMPARE(Exact(line.Amount), Exact(amount));
        // The night count is the day difference clamped at zero: 3 July to 1 July gives daysTo of
        // -2 and is expected to give 0 nights.
        QCOMPARE(line.Nights, std::max<qint64>(0, checkIn.daysTo(checkOut)));
        // A stay priced from the card is never marked as overridden; only PriceStayAt sets that
        // flag.
        QVERIFY(!line.Overridden);
    }

    // The line is rounded once, after the nights are summed: three nights at 0.1 cost 0.3, not
    // the 0.30000000000000004 that adding binary fractions leaves.
    void roundsTheLineOnceToFourDecimals_data()
    {
        QTest::addColumn<double>("nightPrice");
        QTest::addColumn<int>("nights");
        QTest::addColumn<QString>("amount");
        // Three nights at 0.1 summed in binary give 0.30000000000000004; after rounding they must
        // be exactly 0.3.
        QTest::newRow("binary residue") << 0.1 << 3 << Exact(0.3);
        QTest::newRow("four decimals kept") << 33.3333 << 3 << Exact(99.9999);
        // One night at 0.00005 must come out as 0.0001, not 0: half of the fifth decimal rounds
        // away from zero.
        QTest::newRow("fifth decimal rounded half away") << 0.00005 << 1 << Exact(0.0001);
        // Thirty nights at 89.99 must give exactly 2699.7, with no residue left from thirty binary
        // additions.
        QTest::newRow("long stay") << 89.99 << 30 << Exact(2699.7);
    }

    void roundsTheLineOnceToFourDecimals()
    {
        QFETCH(double, nightPrice);
        QFETCH(int, nights);
        QFETCH(QString, amount);
        // The card has only a base price, so every night costs nightPrice and the stay forms a
        // single run.
        TRateCard card;
        card.BasePrice = nightPrice;
        const TLinePrice line = PriceStay(card, Day("2027-03-01"), Day("2027-03-01").addDays(nights));
        QCOMPARE(Exact(line.Amount), amount);
    }

    void seasonThatBeginsLatestWinsWhereSeasonsOverlap()
    {
        TRateCard card = SummerCard();
        // This later season lies wholly inside the summer one. Tracing the stay: 9 August is 150,
        // 10 to 12 August are 3 nights at 200, and 13 August is back at 150.
        card.Seasons.push_back({Day("2027-08-10"), Day("2027-08-12"), 200});
        QCOMPARE(RunsText(PriceStay(card, Day("2027-08-09"), Day("2027-08-14"))),
                 QString("2027-08-09 x1 @150; 2027-08-10 x3 @200; 2027-08-13 x1 @150"));
        // OverlappingSeasons names an overlapping pair by their indices in Seasons, here 0 and 1.
        // The plain summer card has a single season, so it reports nothing.
        QVERIFY(card.OverlappingSeasons().has_value());
        QCOMPARE(card.OverlappingSeasons()->first, 0);
        QCOMPARE(card.OverlappingSeasons()->second, 1);
        QVERIFY(!SummerCard().OverlappingSeasons().has_value());
    }

    void typedPriceAppliesToEveryNight()
    {
        // 3 nights at 120.5 give 361.5.
        const TLinePrice line = PriceStayAt(120.5, Day("2027-07-01"), Day("2027-07-04"));
        QVERIFY(line.Overridden);
        QCOMPARE(line.Nights, 3);
        QCOMPARE(Exact(line.Amount), Exact(361.5));
        // value_or(-1) turns a missing uniform price into a failed compare, rather than an access
        // to an empty optional.
        QCOMPARE(line.UniformPrice().value_or(-1), 120.5);
    }

    void cardWithoutPricesIsNotDefined()
    {
        // A default card has no prices and is not defined, while one weekday price alone is enough
        // to define it.
        QVERIFY(!TRateCard().IsDefined());
        QVERIFY(SummerCard().IsDefined());
        TRateCard weekendOnly;
        weekendOnly.WeekdayPrices[Qt::Saturday] = 90;
        QVERIFY(weekendOnly.IsDefined());
        // The weekend stay mixes 100 and 130, so it has no single uniform price.
        QVERIFY(!PriceStay(SummerCard(), Day("2027-06-24"), Day("2027-06-28")).UniformPrice().has_value());
    }
};

OSTRAKON_TEST(TRatePricingTest);
#include "tst_RatePricing.moc"
