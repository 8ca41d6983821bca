/*
 * Checks the date filters the screens share: the preset functions PastDateRange and
 * FutureDateRange on fixed dates around week, month and year ends and leap days, the order of the
 * preset lists, and the wiring ConnectDateRange makes between a preset combo and its two date
 * boxes. Choosing a preset fills both dates, while changing a date by hand switches the combo to
 * Custom, the last entry, and leaves the other date as it was. TDateFilter builds these controls
 * the way the screens do, plus a button used only to take the focus away from a date box.
 */
#include "common/TestRegistry.h"
#include "ui/DateRangeControls.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/PickCombo.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The three controls of a date filter, wired as every screen wires them.
struct TDateFilter : QWidget {
    // The combo is filled and set to no selection before ConnectDateRange, so building the filter
    // applies no preset.
    explicit TDateFilter(TDateRangeKind kind)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(cbbDateRange = new TPickCombo(this));
        layout->addWidget(edtFromDate = new TDateEdit(this));
        layout->addWidget(edtToDate = new TDateEdit(this));
        // Only used as a place to move the focus to.
        layout->addWidget(btnOther = new QPushButton(this));
        if (kind == TDateRangeKind::Past)
            FillPastDateRanges(cbbDateRange);
        else
            FillFutureDateRanges(cbbDateRange);
        cbbDateRange->setCurrentIndex(-1);
        ConnectDateRange(kind, cbbDateRange, edtFromDate, edtToDate);
    }
    // These widgets have the filter as parent, which deletes them.
    TPickCombo* cbbDateRange;
    TDateEdit* edtFromDate;
    TDateEdit* edtToDate;
    QPushButton* btnOther;
};

// A Wednesday in mid-May 2024, away from any month or year end.
const QDate Wednesday(2024, 5, 15);

} // namespace

class TDateRangePresetsTest : public QObject {
    Q_OBJECT
private slots:
    void pastRanges_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("index");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("today") << Wednesday << 0 << Wednesday << Wednesday;
        // The day before 1 January falls in the previous year.
        QTest::newRow("yesterday across a year end")
            << QDate(2024, 1, 1) << 1 << QDate(2023, 12, 31) << QDate(2023, 12, 31);
        // Weeks run Monday to Sunday: from Wednesday 15 May last week is 6 to 12 May and this week
        // 13 to 19 May, and the rows below give the same from the Sunday or Monday at either end.
        QTest::newRow("last week, Wednesday") << Wednesday << 2 << QDate(2024, 5, 6) << QDate(2024, 5, 12);
        QTest::newRow("this week, Wednesday") << Wednesday << 3 << QDate(2024, 5, 13) << QDate(2024, 5, 19);
        QTest::newRow("this week ends on Sunday")
            << QDate(2024, 5, 19) << 3 << QDate(2024, 5, 13) << QDate(2024, 5, 19);
        QTest::newRow("last week from Sunday")
            << QDate(2024, 5, 19) << 2 << QDate(2024, 5, 6) << QDate(2024, 5, 12);
        QTest::newRow("this week starts on Monday")
            << QDate(2024, 5, 13) << 3 << QDate(2024, 5, 13) << QDate(2024, 5, 19);
        QTest::newRow("last month, Wednesday") << Wednesday << 4 << QDate(2024, 4, 1) << QDate(2024, 4, 30);
        // Last month is the whole previous month whatever today's day is, ending on 29 February in
        // a leap year and on 28 February otherwise.
        QTest::newRow("last month of 31 March, leap year")
            << QDate(2024, 3, 31) << 4 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("last month of 31 March")
            << QDate(2023, 3, 31) << 4 << QDate(2023, 2, 1) << QDate(2023, 2, 28);
        QTest::newRow("last month in January")
            << QDate(2024, 1, 10) << 4 << QDate(2023, 12, 1) << QDate(2023, 12, 31);
        QTest::newRow("this month, leap February")
            << QDate(2024, 2, 10) << 5 << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // From 29 February 2024 last year is all of 2023.
        QTest::newRow("last year on 29 February")
            << QDate(2024, 2, 29) << 6 << QDate(2023, 1, 1) << QDate(2023, 12, 31);
        QTest::newRow("this year") << Wednesday << 7 << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    }
    void pastRanges()
    {
        QFETCH(QDate, today);
        QFETCH(int, index);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        TDateRange range;
        QVERIFY(PastDateRange(index, today, range));
        QCOMPARE(range.From, from);
        QCOMPARE(range.To, to);
    }

    void futureRanges_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("index");
        QTest::addColumn<QDate>("to");
        // Future ranges start today and count today as their first day: in 3 days from 15 May ends
        // on 17 May, in 7 days from 28 December ends on 3 January.
        QTest::newRow("today") << Wednesday << 0 << Wednesday;
        QTest::newRow("in 3 days counts today") << Wednesday << 1 << QDate(2024, 5, 17);
        QTest::newRow("in 7 days") << QDate(2024, 12, 28) << 2 << QDate(2025, 1, 3);
        // Month-based ranges end one day before the date the period lands on, clamped to the
        // month's end: 15 May plus a month is 15 June, so 14 June; 31 March plus a month is 30
        // April, so 29 April; 31 December plus two months is 28 February, so 27 February.
        QTest::newRow("in 1 month, Wednesday") << Wednesday << 3 << QDate(2024, 6, 14);
        QTest::newRow("in 1 month from 31 March") << QDate(2024, 3, 31) << 3 << QDate(2024, 4, 29);
        QTest::newRow("in 1 month from 31 January") << QDate(2024, 1, 31) << 3 << QDate(2024, 2, 28);
        QTest::newRow("in 2 months from 31 December") << QDate(2024, 12, 31) << 4 << QDate(2025, 2, 27);
        QTest::newRow("in 1 quarter from 30 November") << QDate(2024, 11, 30) << 5 << QDate(2025, 2, 27);
        QTest::newRow("in 1 year, Wednesday") << Wednesday << 6 << QDate(2025, 5, 14);
        // A year from 29 February 2024 lands on 28 February 2025, so the range ends on 27
        // February.
        QTest::newRow("in 1 year from 29 February") << QDate(2024, 2, 29) << 6 << QDate(2025, 2, 27);
    }
    void futureRanges()
    {
        QFETCH(QDate, today);
        QFETCH(int, index);
        QFETCH(QDate, to);
        TDateRange range;
        QVERIFY(FutureDateRange(index, today, range));
        QCOMPARE(range.From, today);
        QCOMPARE(range.To, to);
    }

    void customAndNoSelectionGiveNoRange()
    {
        TDateRange range;
        // The last index in each list, Custom, and -1 for no selection both give no range and
        // return false.
        QVERIFY(!PastDateRange(8, Wednesday, range));
        QVERIFY(!PastDateRange(-1, Wednesday, range));
        QVERIFY(!FutureDateRange(7, Wednesday, range));
        QVERIFY(!FutureDateRange(-1, Wednesday, range));
    }

    void presetListsInOrder()
    {
        TDateFilter past(TDateRangeKind::Past);
        TDateFilter future(TDateRangeKind::Future);
        QStringList pastItems, futureItems;
        for (int i = 0; i < past.cbbDateRange->count(); ++i)
            pastItems << past.cbbDateRange->itemText(i);
        for (int i = 0; i < future.cbbDateRange->count(); ++i)
            futureItems << future.cbbDateRange->itemText(i);
        // These positions are the indexes the data rows above use.
        QCOMPARE(pastItems, (QStringList{"Today", "Yesterday", "Last week", "This week", "Last month",
                                         "This month", "Last year", "This year", "Custom"}));
        QCOMPARE(futureItems, (QStringList{"Today", "In 3 days", "In 7 days", "In 1 month", "In 2 months",
                                           "In 1 quarter", "In 1 year", "Custom"}));
    }

    // Choosing any preset, after any other, ends with its dates and its name shown, although
    // setting the dates selects "Custom" on the way.
    void choosingAPresetEndsWithItsDatesAndName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("chosen");
        for (int kind : {int(TDateRangeKind::Past), int(TDateRangeKind::Future)}) {
            // Custom is the last entry, so the presets are 0 to 7 in the past list and 0 to 6 in
            // the future one.
            const int custom = kind == int(TDateRangeKind::Past) ? 8 : 7;
            for (int chosen = 0; chosen < custom; ++chosen)
                QTest::addRow("%s %d after %d", kind ? "future" : "past", chosen, custom - 1 - chosen)
                    << kind << custom - 1 - chosen << chosen;
        }
    }
    void choosingAPresetEndsWithItsDatesAndName()
    {
        QFETCH(int, kind);
        QFETCH(int, before);
        QFETCH(int, chosen);
        TDateFilter filter{TDateRangeKind(kind)};
        filter.cbbDateRange->setCurrentIndex(before);
        filter.cbbDateRange->setCurrentIndex(chosen);

        TDateRange expected;
        // The filter uses the real current date, so the expected range is worked out from it with
        // the functions tested above.
        const QDate today = QDate::currentDate();
        QVERIFY(kind == int(TDateRangeKind::Past) ? PastDateRange(chosen, today, expected)
                                                  : FutureDateRange(chosen, today, expected));
        QCOMPARE(filter.cbbDateRange->currentIndex(), chosen);
        QCOMPARE(filter.edtFromDate->Date(), expected.From);
        QCOMPARE(filter.edtToDate->Date(), expected.To);
    }

    void choosingCustomOrTheShownPresetKeepsTheDates()
    {
        TDateFilter filter(TDateRangeKind::Past);
        filter.cbbDateRange->setCurrentIndex(7); // this year
        filter.edtFromDate->SetDate(QDate(2001, 2, 3));
        // Editing the from date switched the combo to Custom.
        QCOMPARE(filter.cbbDateRange->currentText(), QStringLiteral("Custom"));
        QSignalSpy fromChanged(filter.edtFromDate, &TDateEdit::DateChanged);
        QSignalSpy toChanged(filter.edtToDate, &TDateEdit::DateChanged);
        // Custom is already shown, so choosing it again must keep both dates and emit no
        // DateChanged.
        filter.cbbDateRange->setCurrentIndex(8);
        QCOMPARE(filter.edtFromDate->Date(), QDate(2001, 2, 3));
        // The to date is still the one This year set.
        QCOMPARE(filter.edtToDate->Date(), QDate(QDate::currentDate().year(), 12, 31));
        QCOMPARE(fromChanged.count() + toChanged.count(), 0);
    }

    void typingADateSelectsCustomAndKeepsIt()
    {
        TDateFilter filter(TDateRangeKind::Future);
        filter.cbbDateRange->setCurrentIndex(2);
        filter.edtFromDate->selectAll();
        QTest::keyClicks(filter.edtFromDate, QStringLiteral("2030-01-02"));
        QCOMPARE(filter.cbbDateRange->currentText(), QStringLiteral("Custom"));
        QCOMPARE(filter.edtFromDate->Date(), QDate(2030, 1, 2));
        // Typing replaced only the from date; the to date keeps the In 7 days end, today plus six.
        QCOMPARE(filter.edtToDate->Date(), QDate::currentDate().addDays(6));
    }

    void leavingAnEmptiedDateBoxFillsInToday()
    {
        TDateFilter filter(TDateRangeKind::Past);
        filter.show();
        filter.activateWindow();
        // The window must be active for the focus changes below to happen.
        QVERIFY(QTest::qWaitForWindowActive(&filter));
        filter.cbbDateRange->setCurrentIndex(6); // last year
        filter.edtToDate->setFocus();
        filter.edtToDate->selectAll();
        QTest::keyClick(filter.edtToDate, Qt::Key_Delete);
        // Leaving the emptied box fills in today, which also switches the combo to Custom.
        filter.btnOther->setFocus();
        QCOMPARE(filter.edtToDate->Date(), QDate::currentDate());
        QCOMPARE(filter.edtFromDate->Date(), QDate(QDate::currentDate().year() - 1, 1, 1));
        QCOMPARE(filter.cbbDateRange->currentText(), QStringLiteral("Custom"));
    }

    void defaultToTodayLeavesADateAlone()
    {
        TDateEdit date;
        date.SetDate(QDate(2024, 5, 15));
        // A box that already holds a date keeps it; only an empty one gets today.
        DefaultToToday(&date);
        QCOMPARE(date.Date(), QDate(2024, 5, 15));
        date.clear();
        DefaultToToday(&date);
        QCOMPARE(date.Date(), QDate::currentDate());
    }
};

OSTRAKON_TEST(TDateRangePresetsTest);
#include "tst_DateRangePresets.moc"
