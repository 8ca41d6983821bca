/*
 * Checks the small helpers. Date values count days from day zero, 1899-12-30, with the time of day
 * as the fraction; they are converted to and from text and Qt dates. The helpers also cover
 * integer and yes/no conversions, new GUID strings and MD5 hex digests. Each data-driven slot
 * reads its rows from the matching _data slot. conversionsAgree runs each moment through several
 * helpers at once so that they must agree with each other.
 */
#include "common/TestRegistry.h"
#include "core/DateUtils.h"
#include "store/GUIDUtils.h"
#include "store/MD5Utils.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <limits>

class TestDateUtils : public QObject {
    Q_OBJECT

private slots:
    void formatDate_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Day zero is 1899-12-30; 45444 days later is 2024-06-01.
        QTest::newRow("day zero") << 0.0 << "1899-12-30";
        QTest::newRow("a day") << 45444.0 << "2024-06-01";
        QTest::newRow("the time of day is dropped") << 45444.99 << "2024-06-01";
        // Before day zero the integer part still names the day and the fraction counts away from
        // day zero. So -1 is 1899-12-29, and -1.5 is noon of that day.
        QTest::newRow("the day before day zero") << -1.0 << "1899-12-29";
        QTest::newRow("noon the day before day zero") << -1.5 << "1899-12-29";
        // -0.75 has integer part 0, so it is a time on day zero itself.
        QTest::newRow("a time on day zero") << -0.75 << "1899-12-30";
        QTest::newRow("long ago") << -36522.25 << "1800-01-01";
        // The range runs from -693593, which is 0001-01-01, to 2958465.75, a time on 9999-12-31.
        // One day beyond either end gives empty text.
        QTest::newRow("first real day") << -693593.0 << "0001-01-01";
        QTest::newRow("last real day") << 2958465.75 << "9999-12-31";
        QTest::newRow("the day after the last") << 2958466.0 << "";
        QTest::newRow("the day before the first") << -693594.0 << "";
        // Values beyond any integer, infinities and NaN also give empty text.
        QTest::newRow("far beyond any integer") << 1e35 << "";
        QTest::newRow("far before any integer") << -1e35 << "";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
    }

    void formatDate()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatDateYMD(value), expected);
        // Empty expected text parses to an invalid QDate, so out-of-range values must also give an
        // invalid date from QDateFromDateTime.
        QCOMPARE(QDateFromDateTime(value), QDate::fromString(expected, QStringLiteral("yyyy-MM-dd")));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // 8:05 as a fraction of a day: 29100 seconds over 86400.
        const double eightOhFive = (8 * 3600 + 5 * 60) / 86400.0;
        QTest::newRow("date alone is midnight") << "2024-06-01" << 45444.0;
        QTest::newRow("date and time") << "2024-06-01 08:05:00" << 45444 + eightOhFive;
        QTest::newRow("single digit month and day") << "2024-6-1" << 45444.0;
        QTest::newRow("time without seconds") << "2024-06-01 08:05" << 45444 + eightOhFive;
        QTest::newRow("time alone is on day zero") << "08:05:00" << eightOhFive;
        // Noon on 1899-12-29 is day -1 plus a half day counted further from day zero, giving -1.5.
        QTest::newRow("before day zero the time counts away") << "1899-12-29 12:00:00" << -1.5;
        // Any invalid text gives 0, the same value as midnight on day zero; TryParseDateYMD tells
        // the two apart.
        QTest::newRow("month 13") << "2024-13-01" << 0.0;
        QTest::newRow("february 30") << "2024-02-30" << 0.0;
        QTest::newRow("hour 25") << "2024-06-01 25:00:00" << 0.0;
        QTest::newRow("letters") << "yesterday" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("other separators") << "2024/06/01" << 0.0;
        // Trailing characters make the whole text invalid.
        QTest::newRow("trailing text") << "2024-06-01x" << 0.0;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(ParseDateTimeYMD(text), expected);
    }

    void tryParseTellsDayZeroFromNoDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("holdsADate");
        // Day zero counts as a date even though its value is 0.
        QTest::newRow("day zero") << "1899-12-30" << true;
        // TryParseDateYMD accepts blanks around the text.
        QTest::newRow("a day with a time") << " 2024-06-01 08:05 " << true;
        QTest::newRow("empty") << "" << false;
        // A time alone parses with ParseDateTimeYMD but holds no date, so TryParseDateYMD refuses
        // it.
        QTest::newRow("a time alone") << "08:05:00" << false;
        QTest::newRow("month 13") << "2024-13-01" << false;
        QTest::newRow("letters") << "yesterday" << false;
    }

    void tryParseTellsDayZeroFromNoDate()
    {
        QFETCH(QString, text);
        QFETCH(bool, holdsADate);
        // Starting at -1 lets the check see that a failed parse leaves value untouched. A
        // successful parse must write the same value ParseDateTimeYMD returns.
        TDateTime value = -1;
        QCOMPARE(TryParseDateYMD(text, value), holdsADate);
        QCOMPARE(value, holdsADate ? ParseDateTimeYMD(text) : -1.0);
    }

    void conversionsAgree_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<double>("value");
        QTest::newRow("afternoon") << QDateTime(QDate(2024, 6, 1), QTime(18, 0)) << 45444.75;
        // 06:00 on 1899-12-29 is -1.25: day -1 and a quarter day counted away from day zero.
        QTest::newRow("morning before day zero") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
        QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    }

    void conversionsAgree()
    {
        QFETCH(QDateTime, moment);
        QFETCH(double, value);
        QCOMPARE(DateTimeFromQDateTime(moment), value);
        QCOMPARE(QDateTimeFromDateTime(value), moment);
        // DateTimeFromQDate gives the whole day, matching truncation toward zero: -1.25 becomes
        // -1, still 1899-12-29, and 45444.75 becomes 45444.
        QCOMPARE(DateTimeFromQDate(moment.date()), std::trunc(value));
        // Formatting a moment as text, parsing it and formatting the date again gives back the
        // same date.
        QCOMPARE(FormatDateYMD(ParseDateTimeYMD(moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))),
                 moment.toString(QStringLiteral("yyyy-MM-dd")));
    }

    void todayAndStamp()
    {
        // Today() is the current date as a whole-day value, and Now() falls within that day.
        QCOMPARE(QDateFromDateTime(Today()), QDate::currentDate());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(NowStamp())
                    .hasMatch());
        QVERIFY(Now() >= Today() && Now() < Today() + 1);
    }

    void strToIntOrZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("digits") << "12" << 12;
        QTest::newRow("signed") << "-3" << -3;
        QTest::newRow("plus") << "+4" << 4;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letter after digits") << "12a" << 0;
        // A leading blank makes the text invalid; only a bare integer, optionally signed, is read.
        QTest::newRow("blank before") << " 5" << 0;
        // A number beyond the int range gives 0.
        QTest::newRow("too big") << "99999999999" << 0;
    }

    void strToIntOrZero()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(StrToIntOrZero(text), expected);
    }

    void yesNo_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("valueOfIndex");
        // YesNoIndex maps 1 to index 0 and every other value shown to index 1. YesNoValue maps
        // index 0 to 1 and the other values shown to 0.
        QTest::newRow("1") << 1 << 0 << 0;
        QTest::newRow("0") << 0 << 1 << 1;
        QTest::newRow("2") << 2 << 1 << 0;
        QTest::newRow("-1") << -1 << 1 << 0;
    }

    void yesNo()
    {
        QFETCH(int, value);
        QFETCH(int, index);
        QFETCH(int, valueOfIndex);
        QCOMPARE(YesNoIndex(value), index);
        // The same number read as an index of the choice.
        QCOMPARE(YesNoValue(value), valueOfIndex);
    }
};

class TestIdentifiersAndDigests : public QObject {
    Q_OBJECT

private slots:
    void guidsAreInRegistryFormatAndNew()
    {
        const QRegularExpression format(
            QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
        QSet<QString> seen;
        // 100 new GUIDs must all have the braced upper-case form, and no two may be equal.
        for (int i = 0; i < 100; ++i) {
            const QString id = NewGUIDString();
            QVERIFY2(format.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        QCOMPARE(seen.size(), 100);
    }

    void md5_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        // Digests are upper-case hex.
        QTest::newRow("empty") << ""
                               << "D41D8CD98F00B204E9800998ECF8427E";
        QTest::newRow("a") << "a"
                           << "0CC175B9C0F1B6A831C399E269772661";
        QTest::newRow("abc") << "abc"
                             << "900150983CD24FB0D6963F7D28E17F72";
        QTest::newRow("message digest") << "message digest"
                                        << "F96B697D7CB7938D525A2F31AAF161D0";
        QTest::newRow("alphabet") << "abcdefghijklmnopqrstuvwxyz"
                                  << "C3FCD3D76192E4007DFB496CCA67E13B";
        QTest::newRow("alphanumeric") << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                      << "D174AB98D277D9F5A5611C2C9F419D9F";
        QTest::newRow("digits")
            << "12345678901234567890123456789012345678901234567890123456789012345678901234567890"
            << "57EDF4A22BE3C955AC49DA2E2107B67A";
        // Text whose letters all fit the Windows-1252 code page is hashed as those single bytes: é
        // as one byte and € as byte 0x80.
        QTest::newRow("latin-1 letter as one byte")
            << QString::fromUtf8("\xC3\xA9") << "3406877694691DDD1DFB0ACA54681407";
        QTest::newRow("euro sign as byte 0x80")
            << QString::fromUtf8("\xE2\x82\xAC") << "8D39DD7EEF115EA6975446EF4082951F";
        QTest::newRow("mixed windows-1252 text")
            << QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC") << "22601339BB7CC8FB5075EC9B37704E30";
        // U+0081, a position the code page leaves unassigned, still hashes as its own single byte.
        QTest::newRow("gap of the code page keeps its byte")
            << QString(QChar(0x81)) << "CD25041F9F36811B04AB3015805FE816";
        // A letter outside the code page makes the whole text hash as UTF-8, so é then counts as
        // two bytes.
        QTest::newRow("greek letter as utf-8")
            << QString::fromUtf8("\xCE\xA9") << "66118552832DC1B8223D8B3ABD7BF821";
        QTest::newRow("one foreign letter makes it all utf-8")
            << QString::fromUtf8("caf\xC3\xA9 \xCE\xA9") << "44BCE208CA857DD5056F3FCF5EBE71A2";
    }

    void md5()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(MD5Hex(text), digest);
    }
};

OSTRAKON_TEST(TestDateUtils);
OSTRAKON_TEST(TestIdentifiersAndDigests);
#include "tst_Helpers.moc"
