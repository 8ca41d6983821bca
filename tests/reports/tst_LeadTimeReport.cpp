/*
 * Tests the lead-time report section: its defaults, the search run when it is shown, how today's
 * reservations are grouped by lead time into grid, chart and summary label, the date-field choice,
 * keys, popup, the statistics helper and captions. Most tests fill a TTestDatabase through
 * AddReservation with dates relative to today, then build or show a section and read it back
 * through Rows and Bars. The statistics test builds a TReportList from "lead time:count" strings
 * instead and needs no database.
 */
#include "common/ScriptedUi.h"
#include "common/SectionTestKit.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "reports/LeadTimeReportSectionFrm.h"
#include "ui/widgets/DateEdit.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QValueAxis>

using namespace SectionTestKit;

namespace {

// MainGrid column indices used by Rows and the caption checks: 0 is the row number, 1 the lead
// time, 2 the reservation count.
enum { colNo, colLeadTime, colCount };

QString Day(const QDate& day)
{
    // Every stored date is a midnight timestamp, so lead times between two of them are whole days.
    return day.toString("yyyy-MM-dd") + " 00:00:00";
}

// A reservation booked on one day for a stay from another.
void AddReservation(TTestDatabase& db, const QDate& booked, const QDate& checkIn, int status = 1,
                    int isDelete = 0)
{
    // Check-out always falls two days after check-in; status 1 with IsDelete 0 is a booking the
    // report counts, while status 5 or IsDelete 1 are left out, as
    // searchListsLeadTimesMostFrequentFirstWithChart shows.
    db.Insert("Reservation", {{"ID", TTestDatabase::NewID()},
                              {"Code", "R"},
                              {"Status", status},
                              {"BookTime", Day(booked)},
                              {"CheckInDate", Day(checkIn)},
                              {"CheckOutDate", Day(checkIn.addDays(2))},
                              {"IsDelete", isDelete}});
}

// Rows as shown: "lead time: count".
QStringList Rows(const TLeadTimeReportSectionForm& section)
{
    QStringList rows;
    // Uses display text, so values appear as the grid formats them; a lead time of 1200 reads
    // "1,200".
    for (int row = 0; row < section.MainGrid->RowCount(); ++row)
        rows << section.MainGrid->DisplayText(row, colNo) + ". " +
                    section.MainGrid->DisplayText(row, colLeadTime) + ": " +
                    section.MainGrid->DisplayText(row, colCount);
    return rows;
}

// The bars as drawn: "lead time: count", left to right; days no reservation has are left out
// unless asked for.
QStringList Bars(const TLeadTimeReportSectionForm& section, bool withEmptyDays = false)
{
    const auto series = section.Chart()->series();
    // Any other count of series gives one marker string, so the comparison fails with a readable
    // message instead of casting a wrong series.
    if (series.size() != 1)
        return {"series: " + QString::number(series.size())};
    // The static_cast relies on the single series being a QBarSeries.
    auto* bars = static_cast<QBarSeries*>(series.first());
    const auto axes = bars->attachedAxes();
    const QBarCategoryAxis* categories = nullptr;
    // If several category axes are attached the last one wins; with none, each label becomes "?".
    for (QAbstractAxis* axis : axes) {
        if (auto* found = qobject_cast<QBarCategoryAxis*>(axis))
            categories = found;
    }
    QStringList shown;
    // value(0) yields null when there is no bar set, so the loop is skipped and an empty list
    // comes back.
    const QBarSet* set = bars->barSets().value(0);
    for (int i = 0; set && i < set->count(); ++i) {
        // Zero-height bars are skipped by default, so the list holds the same lead times as the
        // grid rows.
        if (withEmptyDays || set->at(i) != 0)
            shown << (categories ? categories->at(i) : QString("?")) + ": " + QString::number(set->at(i));
    }
    return shown;
}

// The day so many days from today.
QDate FromToday(int offset = 0)
{
    // Offsets from the current date keep the tests independent of the day they run, matching the
    // section's "Today" period.
    return QDate::currentDate().addDays(offset);
}

} // namespace

class TestLeadTimeReport : public QObject {
    Q_OBJECT
private slots:
    void startsWithBookDateAndToday();
    void showingTheSectionRunsTheReport();
    void searchListsLeadTimesMostFrequentFirstWithChart();
    void dateFieldChoosesTheFilteredColumn_data();
    void dateFieldChoosesTheFilteredColumn();
    void fromAfterToGivesAnEmptyReport();
    void f5AndEnterInTheDateFieldRunTheReport();
    void typingADateSwitchesToCustom();
    void popupOffersExportOnRightAndDoubleClick();
    void statistics_data();
    void statistics();
    void captionsComeFromTheCaptionTable();
};

// Only construction defaults are checked: the section is never shown, so no search runs.
void TestLeadTimeReport::startsWithBookDateAndToday()
{
    TTestDatabase db;
    TLeadTimeReportSectionForm section;

    QCOMPARE(section.cbbDateField->count(), 3);
    QCOMPARE(section.cbbDateField->itemText(0), QString("Book Date"));
    QCOMPARE(section.cbbDateField->itemText(1), QString("CheckIn Date"));
    QCOMPARE(section.cbbDateField->itemText(2), QString("CheckOut Date"));
    QCOMPARE(section.cbbDateField->currentIndex(), 0);
    QCOMPARE(section.cbbPeriod->currentText(), QString("Today"));
    QCOMPARE(section.edtFrom->Date(), FromToday());
    QCOMPARE(section.edtTo->Date(), FromToday());
    QCOMPARE(section.MainGrid->Column(colNo)->Caption(), QString("No."));
    QCOMPARE(section.MainGrid->Column(colLeadTime)->Caption(), QString("Lead Time"));
    QCOMPARE(section.MainGrid->Column(colCount)->Caption(), QString("Reservation Num"));
    QCOMPARE(section.MainGrid->SelectionMode(), TGridSelectionMode::WholeRow);
    QVERIFY(section.MainGrid->ShowFooter());
    QVERIFY(!section.MainGrid->ShowGroupByBox());
    QCOMPARE(section.SearchAction->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(section.cxButton1->text(), QString("Search(F5)"));
    QCOMPARE(section.ExportExcelAction->text(), QString("&Export..."));
}

// Shown, the report runs at once, as the other sections search when shown; shown again it
// runs again.
void TestLeadTimeReport::showingTheSectionRunsTheReport()
{
    TTestDatabase db;
    // Booked today for a stay in three days gives lead time 3, hence the single row "1. 3: 1".
    AddReservation(db, FromToday(), FromToday(3));
    auto section = ShownSection<TLeadTimeReportSectionForm>();
    QCOMPARE(Rows(*section), QStringList{"1. 3: 1"});
    QVERIFY(!section->lblLeadTimeSummary->text().isEmpty());

    db.Exec("Delete From Reservation");
    // RefreshSection runs the search again, so the emptied table now gives no rows.
    section->RefreshSection();
    QCOMPARE(section->MainGrid->RowCount(), 0);
}

// Lead times 2 (three times), 5 (twice), 0 and 1200 (once each) among today's bookings; a
// cancelled and a deleted booking do not count.
void TestLeadTimeReport::searchListsLeadTimesMostFrequentFirstWithChart()
{
    TTestDatabase db;
    // Seven counted bookings made today; their lead times are the offsets.
    for (int days : {2, 5, 2, 0, 2, 5, 1200})
        AddReservation(db, FromToday(), FromToday(days));
    // Status 5 is not counted, the next one is deleted, and the one booked yesterday falls outside
    // today's range, so the footer stays at 7.
    AddReservation(db, FromToday(), FromToday(2), 5);
    AddReservation(db, FromToday(), FromToday(2), 1, 1);
    AddReservation(db, FromToday(-1), FromToday(2));
    auto section = ShownSection<TLeadTimeReportSectionForm>();
    section->SearchAction->trigger();

    const QStringList rows = Rows(*section);
    // Equally frequent lead times come shortest first.
    QCOMPARE(rows, QStringList({"1. 2: 3", "2. 5: 2", "3. 0: 1", "4. 1,200: 1"}));
    QCOMPARE(section->MainGrid->FooterText(colCount), QString("7 Reservation(s)"));
    QCOMPARE(section->MainGrid->FocusedRow(), 0);

    // The chart orders bars by lead time ascending, unlike the grid, which orders by frequency.
    QCOMPARE(Bars(*section), QStringList({"0: 1", "2: 3", "5: 2", "1200: 1"}));
    // Every day between has its place, on a scale of days.
    QCOMPARE(Bars(*section, true).size(), 1201);
    // 1201 bars cover days 0 to 1200 inclusive; days 1 and 3 have no booking and hold 0.
    QCOMPARE(Bars(*section, true).mid(0, 4), QStringList({"0: 1", "1: 0", "2: 3", "3: 0"}));
    const auto* scale = section->Chart()->findChild<QValueAxis*>("LeadTimeScale");
    QVERIFY(scale && scale->isVisible());
    // Half a day of margin on each side keeps the bars at 0 and 1200 inside the scale.
    QCOMPARE(scale->min(), -0.5);
    QCOMPARE(scale->max(), 1200.5);
    // (0 + 2*3 + 5*2 + 1200) / 7 = 173.7; the fourth of seven is 2.
    QCOMPARE(section->lblLeadTimeSummary->text(),
             QString("Average lead time: 173.7 days    Median: 2.0 days"));
}

void TestLeadTimeReport::dateFieldChoosesTheFilteredColumn_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QStringList>("rows");
    // Booked today for tomorrow (lead time 1); booked a week ago for today (7); booked 10 days ago
    // for two days ago, so leaving today (8).
    QTest::newRow("Book Date") << 0 << QStringList{"1. 1: 1"};
    // Each data row picks the one reservation whose chosen date field equals today.
    QTest::newRow("CheckIn Date") << 1 << QStringList{"1. 7: 1"};
    QTest::newRow("CheckOut Date") << 2 << QStringList{"1. 8: 1"};
}

void TestLeadTimeReport::dateFieldChoosesTheFilteredColumn()
{
    QFETCH(int, field);
    QFETCH(QStringList, rows);
    TTestDatabase db;
    // Each booking has exactly one date field on today: the first its book date, the second its
    // check-in, the third its check-out (two days after check-in). Lead time is check-in minus
    // book date: 1, 7 and 8.
    AddReservation(db, FromToday(), FromToday(1));
    AddReservation(db, FromToday(-7), FromToday());
    AddReservation(db, FromToday(-10), FromToday(-2));
    auto section = ShownSection<TLeadTimeReportSectionForm>();
    section->cbbDateField->setCurrentIndex(field);
    section->SearchAction->trigger();
    QCOMPARE(Rows(*section), rows);
    // The combo index maps to the Reservation column in the same order as the combo items.
    QCOMPARE(section->DateFieldExpression(),
             QStringList({"Reservation.BookTime", "Reservation.CheckInDate", "Reservation.CheckOutDate"})
                 .at(field));
}

void TestLeadTimeReport::fromAfterToGivesAnEmptyReport()
{
    TTestDatabase db;
    AddReservation(db, FromToday(), FromToday(4));
    auto section = ShownSection<TLeadTimeReportSectionForm>();
    section->SearchAction->trigger();
    QCOMPARE(section->MainGrid->RowCount(), 1);

    // From becomes tomorrow while To stays today, an inverted range; the search still runs and
    // clears grid, footer, chart and summary.
    section->edtFrom->SetDate(FromToday(1));
    section->SearchAction->trigger();
    QCOMPARE(section->MainGrid->RowCount(), 0);
    QCOMPARE(section->MainGrid->FooterText(colCount), QString("0 Reservation(s)"));
    QCOMPARE(Bars(*section), QStringList());
    QCOMPARE(section->lblLeadTimeSummary->text(), QString("No reservations in this period"));
}

void TestLeadTimeReport::f5AndEnterInTheDateFieldRunTheReport()
{
    TTestDatabase db;
    AddReservation(db, FromToday(), FromToday(4));
    auto section = ShownSection<TLeadTimeReportSectionForm>();
    // The window is activated so the simulated keys reach the focused widgets.
    section->activateWindow();

    section->MainGrid->Table()->setFocus();
    QTest::keyClick(section->MainGrid->Table(), Qt::Key_F5);
    QCOMPARE(Rows(*section), QStringList{"1. 4: 1"});

    // This booking only shows up after Return, so two rows (lead times 4 and 6) prove Return in
    // the date-field combo ran a search.
    AddReservation(db, FromToday(), FromToday(6));
    section->cbbDateField->setFocus();
    QTest::keyClick(section->cbbDateField, Qt::Key_Return);
    QCOMPARE(section->MainGrid->RowCount(), 2);

    // Enter in a date box searches with the date as typed, also one typed without leading zeros.
    AddReservation(db, FromToday(), FromToday(9));
    // Booked 40 days ago, so only a From moved back 40 days brings it in; with lead times 4, 6, 9
    // and 10 the grid has four rows.
    AddReservation(db, FromToday(-40), FromToday(-30));
    section->edtFrom->setFocus();
    section->edtFrom->selectAll();
    const QDate from = FromToday(-40);
    // arg() with plain ints adds no leading zeros, so a month of 3 is typed as "3".
    QTest::keyClicks(section->edtFrom,
                     QString("%1-%2-%3").arg(from.year()).arg(from.month()).arg(from.day()));
    QTest::keyClick(section->edtFrom, Qt::Key_Return);
    QCOMPARE(section->edtFrom->Date(), from);
    QCOMPARE(section->MainGrid->RowCount(), 4);
}

void TestLeadTimeReport::typingADateSwitchesToCustom()
{
    TTestDatabase db;
    TLeadTimeReportSectionForm section;
    section.edtFrom->selectAll();
    // Typing alone runs no search; the period switches to Custom and To keeps today.
    QTest::keyClicks(section.edtFrom, FromToday(-3).toString("yyyy-MM-dd"));
    QCOMPARE(section.cbbPeriod->currentText(), QString("Custom"));
    QCOMPARE(section.edtFrom->Date(), FromToday(-3));
    QCOMPARE(section.edtTo->Date(), FromToday());
}

void TestLeadTimeReport::popupOffersExportOnRightAndDoubleClick()
{
    TTestDatabase db;
    AddReservation(db, FromToday(), FromToday(4));
    auto section = ShownSection<TLeadTimeReportSectionForm>();
    section->SearchAction->trigger();
    QMenu* menu = section->GridPopupMenu;
    // The grid popup holds the export action and nothing else.
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->objectName(), QString("barExportExcel"));
    QCOMPARE(menu->actions().first()->text(), QString("&Export..."));

    DoubleClickRow(section->MainGrid, 0);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();

    const QRect cell =
        section->MainGrid->Table()->visualRect(section->MainGrid->RowsModel()->index(0, colCount));
    // The event carries the centre of the first row's count cell in viewport coordinates along
    // with the matching global position.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, cell.center(),
                                 section->MainGrid->Table()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(section->MainGrid->Table()->viewport(), &rightClick);
    QTRY_VERIFY(menu->isVisible());
    menu->hide();

    // TScriptedUi records dialogs instead of showing them, so triggering export records the
    // ExportForm dialog by name.
    TScriptedUi ui;
    menu->actions().first()->trigger();
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"ExportForm"});
}

void TestLeadTimeReport::statistics_data()
{
    QTest::addColumn<QStringList>("rows"); // "lead time:count"
    QTest::addColumn<int>("reservations");
    QTest::addColumn<double>("average");
    QTest::addColumn<double>("median");
    QTest::newRow("none") << QStringList() << 0 << 0.0 << 0.0;
    QTest::newRow("one") << QStringList{"4:1"} << 1 << 4.0 << 4.0;
    // Counts 1, 1 and 2 make 4 reservations; (10 + 1 + 3*2) / 4 = 4.25; sorted 1, 3, 3, 10, the
    // middle two average (3 + 3) / 2 = 3.
    QTest::newRow("even count takes the middle two") << QStringList{"10:1", "1:1", "3:2"} << 4 << 4.25 << 3.0;
    QTest::newRow("middle between two lead times") << QStringList{"2:1", "6:1"} << 2 << 4.0 << 4.0;
    // (-2*3 + 5) / 4 = -0.25; sorted -2, -2, -2, 5, the middle two are both -2.
    QTest::newRow("negative lead times") << QStringList{"-2:3", "5:1"} << 4 << -0.25 << -2.0;
    // The unreadable count drops its row, leaving two reservations of lead time 7.
    QTest::newRow("count that is no number") << QStringList{"3:x", "7:2"} << 2 << 7.0 << 7.0;
}

void TestLeadTimeReport::statistics()
{
    QFETCH(QStringList, rows);
    QFETCH(int, reservations);
    QFETCH(double, average);
    QFETCH(double, median);
    TReportList report;
    for (const QString& row : rows) {
        // Each item is numbered by position and holds the lead time then the count as strings, the
        // same order as the grid columns.
        auto* item = new TReport(report.Count() + 1);
        item->Values() << row.section(':', 0, 0) << row.section(':', 1, 1);
        report.Add(item);
    }
    const TLeadTimeStatistics statistics = LeadTimeStatistics(report);
    QCOMPARE(statistics.Reservations, reservations);
    QCOMPARE(statistics.Average, average);
    QCOMPARE(statistics.Median, median);
}

void TestLeadTimeReport::captionsComeFromTheCaptionTable()
{
    TTestDatabase db;
    // Captions for language 1 and this section override a date-field item, a grid column, a group
    // box and the export action.
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"CheckInDate", "Anreise"},
                                      {"colLeadTime", "Vorlauf"},
                                      {"grpGroups", "Vorlaufbericht"},
                                      {"ExportExcelAction", "Ausfuhr"}})
        db.Insert("SysCaption", {{"LangIndex", 1},
                                 {"SectionName", "LeadTimeReportSectionForm"},
                                 {"CaptionName", name},
                                 {"Value", value}});
    // Captions are loaded before the section is built, so its construction picks them up.
    FrameManager->LoadCaptions();
    TLeadTimeReportSectionForm section;
    QCOMPARE(section.cbbDateField->itemText(1), QString("Anreise"));
    QCOMPARE(section.MainGrid->Column(colLeadTime)->Caption(), QString("Vorlauf"));
    QCOMPARE(Child<QGroupBox>(&section, "grpGroups")->title(), QString("Vorlaufbericht"));
    // The export command's text is fixed.
    QCOMPARE(section.ExportExcelAction->text(), QString("&Export..."));
}

OSTRAKON_TEST(TestLeadTimeReport);
#include "tst_LeadTimeReport.moc"
