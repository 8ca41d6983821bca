/*
 * Checks FormatFloat against format strings of up to three ';'-separated sections: positive,
 * negative and zero. In these strings 0 is a digit place, ',' asks for thousands groups and '.'
 * marks the decimals; every other character, quotes and # included, is shown as it stands.
 * Rounding is half away from zero on the value as typed in decimal. An empty format gives a
 * general form of at most 15 significant digits, using E notation for very large or small values.
 * The default locale supplies the separators, so it is reset to C before and after each test.
 */
#include "common/TestRegistry.h"
#include "store/FormatUtils.h"

#include <QLocale>
#include <QTest>
#include <limits>

class TestFormatFloat : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // Restores C after usesTheLocaleSeparators switches to German, so later rows keep '.' and ','.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void format_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");

        const QString currency = QStringLiteral("$,0.00;$-,0.00");
        QTest::newRow("currency") << currency << 1234.5 << "$1,234.50";
        QTest::newRow("currency negative") << currency << -1234.5 << "$-1,234.50";
        QTest::newRow("currency zero") << currency << 0.0 << "$0.00";
        // -0.001 rounds to 0.00, and a zero result takes the first section without a minus sign.
        QTest::newRow("currency rounding to zero has no minus") << currency << -0.001 << "$0.00";
        QTest::newRow("total") << "Total $,0.00;Total $-,0.00" << 1234.5 << "Total $1,234.50";
        QTest::newRow("empty currency symbol") << ",0.00;-,0.00" << -5.0 << "-5.00";
        // With only one section, a negative value gets a minus in front of the whole result,
        // symbol included.
        QTest::newRow("one section negative") << "$,0.00" << -1234.5 << "-$1,234.50";

        QTest::newRow("count") << ",0" << 1234.0 << "1,234";
        QTest::newRow("count zero") << ",0" << 0.0 << "0";
        QTest::newRow("count negative") << ",0" << -1234.0 << "-1,234";
        QTest::newRow("count rounds") << ",0" << 1234.5 << "1,235";
        QTest::newRow("count summary") << ",0 Reservation(s)" << 1234.0 << "1,234 Reservation(s)";
        QTest::newRow("count summary small") << ",0 Reservation(s)" << 1.0 << "1 Reservation(s)";
        QTest::newRow("no thousands") << "0" << 1234567.0 << "1234567";
        QTest::newRow("big") << ",0" << 1234567890123.0 << "1,234,567,890,123";
        QTest::newRow("very big") << ",0" << 1e20 << "100,000,000,000,000,000,000";

        QTest::newRow("half a cent up") << "0.00" << 0.005 << "0.01";
        // As a binary double, 2.675 lies just below 2.675, yet the result follows the typed
        // decimal and rounds up to 2.68.
        QTest::newRow("2.675 as typed") << "0.00" << 2.675 << "2.68";
        QTest::newRow("negative half away from zero") << "0.00" << -2.675 << "-2.68";
        QTest::newRow("just below half") << "0.00" << 1.004999 << "1.00";
        QTest::newRow("carry into a new digit") << "0.00" << 9.995 << "10.00";
        // 999999.995 rounds to 1000000.00, and the carry adds a digit and a new group.
        QTest::newRow("carry across groups") << ",0.00" << 999999.995 << "1,000,000.00";
        QTest::newRow("tiny") << "0.00" << 1e-300 << "0.00";

        const QString threeSections = QStringLiteral("0.00;(0.00);Nil");
        QTest::newRow("negative section") << threeSections << -3.5 << "(3.50)";
        QTest::newRow("zero section") << threeSections << 0.0 << "Nil";
        QTest::newRow("rounds to the zero section") << threeSections << -0.001 << "Nil";
        // An empty negative section falls back to the first section with a leading minus.
        QTest::newRow("empty negative section") << "0.00;;Nil" << -3.5 << "-3.50";

        QTest::newRow("leading zeros") << "000" << 7.0 << "007";
        QTest::newRow("literal between digits") << "00-00" << 1234.0 << "12-34";
        QTest::newRow("integer digits before a bare point") << ".00" << 12.5 << "12.50";

        // A currency symbol is pasted into the format unquoted: only 0 . , ; act, the rest shows.
        QTest::newRow("hash symbol") << "#,0.00;#-,0.00" << 1234.5 << "#1,234.50";
        QTest::newRow("hash symbol negative") << "#,0.00;#-,0.00" << -1234.5 << "#-1,234.50";
        QTest::newRow("hash between digits") << "0#0" << 12.0 << "1#2";
        QTest::newRow("apostrophe symbol") << "',0.00;'-,0.00" << 1234.5 << "'1,234.50";
        QTest::newRow("apostrophe symbol negative") << "',0.00;'-,0.00" << -7.0 << "'-7.00";
        QTest::newRow("double quote symbol") << "\",0.00;\"-,0.00" << -7.0 << "\"-7.00";
        // Quotes do not group text, so the ';' inside them still splits the sections. -3 takes the
        // section "b'0" and shows "b'3".
        QTest::newRow("quotes do not hide a separator") << "'a;b'0" << -3.0 << "b'3";
        QTest::newRow("quoted symbol") << "Total 'CHF',0.00" << 5.0 << "Total 'CHF'5.00";
        QTest::newRow("no digit places") << "Many" << 5.0 << "Many";
        QTest::newRow("infinity") << "0.00" << std::numeric_limits<double>::infinity() << "INF";

        QTest::newRow("general zero") << "" << 0.0 << "0";
        QTest::newRow("general") << "" << 1234.5 << "1234.5";
        QTest::newRow("general negative") << "" << -0.25 << "-0.25";
        // 0.1 + 0.2 is 0.30000000000000004, which rounds to 0.3 at 15 significant digits.
        QTest::newRow("general sum") << "" << 0.1 + 0.2 << "0.3";
        QTest::newRow("general fifteen digits") << "" << 123456789012345.0 << "123456789012345";
        // Sixteen integer digits exceed fifteen, so the value switches to E notation, rounded to
        // 1.23456789012346.
        QTest::newRow("general scientific") << "" << 1234567890123456.0 << "1.23456789012346E15";
        QTest::newRow("general small") << "" << 0.00001 << "0.00001";
        QTest::newRow("general tiny") << "" << 1.5e-7 << "1.5E-7";
        QTest::newRow("general huge") << "" << 1e20 << "1E20";
    }

    void format()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatFloat(format, value), expected);
    }

    void usesTheLocaleSeparators()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(FormatFloat(QStringLiteral("$,0.00;$-,0.00"), -1234.5), QStringLiteral("$-1.234,50"));
        // The general form also takes the locale's decimal comma.
        QCOMPARE(FormatFloat(QString(), 0.5), QStringLiteral("0,5"));
    }
};

OSTRAKON_TEST(TestFormatFloat);
#include "tst_FormatUtils.moc"
