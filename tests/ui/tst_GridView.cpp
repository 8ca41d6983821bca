/*
 * Drives a TGridView through its public calls and through mouse drags, clicks and key presses in
 * offscreen windows, then checks what it shows, selects, focuses, exports and stores. Most tests
 * build a TReservationGrid, whose TVectorDataSource holds five reservation rows in list order. The
 * grid maps those record indexes to display rows through sorting, grouping and column moves, and
 * the tests compare record indexes against display rows to tell the two apart. The view learns of
 * data edits only through the source's DataChanged and RowChanged notices. The C locale is set
 * once at the start, so formatted numbers such as $1,000.50 come out the same on every machine.
 */
#include "common/TestRegistry.h"

#include "core/ConfigManagerClasses.h"
#include "store/CustomDataSource.h"
#include "ui/GridSummaries.h"
#include "ui/UiColors.h"
#include "ui/widgets/GridFooter.h"
#include "ui/widgets/GridHeader.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/GroupByBox.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A data source over rows kept in a vector, as the record lists are kept.
class TVectorDataSource : public TCustomDataSource {
public:
    // Takes the row vector by value and moves it in. The column count is kept apart from the rows,
    // so a row may be shorter than the count.
    TVectorDataSource(int columns, QVector<QVariantList> rows) : Rows(std::move(rows)), FColumns(columns) {}

    // Each change calls DataChanged after editing, so the view reads the whole list again; the
    // lock test expects many such notices under BeginUpdate to yield a single reset.
    void Append(const QVariantList& row)
    {
        Rows << row;
        DataChanged();
    }
    void RemoveAt(int index)
    {
        Rows.removeAt(index);
        DataChanged();
    }
    // Removes from the end one row at a time, so each removal sends its own DataChanged; clearing
    // five rows gives five notices rather than one.
    void Clear()
    {
        while (!Rows.isEmpty())
            RemoveAt(Rows.size() - 1);
    }
    // Writes in place with no bounds check, so row and column must exist. Only RowChanged for that
    // row is sent, so the footer and grouping tests show that a single-row notice is enough for
    // the view to refresh.
    void SetValue(int row, int column, const QVariant& value)
    {
        Rows[row][column] = value;
        RowChanged(row);
    }
    // A new column count changes the shape of every row, so the whole list is announced again.
    void SetColumnCount(int columns)
    {
        FColumns = columns;
        DataChanged();
    }

    // Public so tests can read rows or overwrite them directly; such writes send no notice, so the
    // tests make them before the grid is shown.
    QVector<QVariantList> Rows;

protected:
    int RecordCount() const override { return Rows.size(); }
    int ColumnCount() const override { return FColumns; }
    // QList::value returns an invalid QVariant for a column past the row's end, so short rows read
    // as empty; the row itself is not checked.
    QVariant Value(int row, int column) const override { return Rows[row].value(column); }

private:
    int FColumns;
};

// Source columns of the reservation rows. The grid adds its columns in the same order, so these
// also serve as its logical column indexes.
enum { colCode, colStatus, colTotal, colNights };

// Five reservations: code, status, total, nights.
QVector<QVariantList> Reservations()
{
    // R4 has a negative total and no nights, and R5's status differs from R2's only in case, so
    // the sort and group tests can check signs, empty values and case-insensitive matching.
    return {
        {"R1", "Confirmed", 100.0, 2},       //
        {"R2", "Pending", 1000.5, 1},        //
        {"R3", "Confirmed", 250.0, 3},       //
        {"R4", "Cancel", -10.0, QVariant()}, //
        {"R5", "pending", 40.0, 5},          //
    };
}

// A grid shaped like the reservation list, shown offscreen so that it has real geometry.
struct TReservationGrid {
    // Declared before View, so it is built first and destroyed after the view that points at it.
    TVectorDataSource Source{4, Reservations()};
    TGridView View;

    TReservationGrid()
    {
        View.AddColumn("colCode", "Code", 80);
        View.AddColumn("colStatus", "Status", 90);
        // The format has a positive and a negative section with a thousands separator; the tests
        // expect 1000.5 to show as $1,000.50 and -10 as $-10.00.
        View.AddColumn("colTotal", "Total", 100)->SetDisplayFormat("$,0.00;$-,0.00");
        View.AddColumn("colNights", "Nights", 60);
        View.SetDataSource(&Source);
        // The declared widths sum to 80+90+100+60 = 330, well under 600, so the rows do not scroll
        // sideways until a test widens a column.
        View.resize(600, 300);
        View.show();
    }

    QHeaderView* Header() const { return View.Header(); }
    // Uses sectionViewportPosition, so the point follows moves and scrolling. For example, unmoved
    // Total starts at 80+90 = 170 and is 100 wide, giving x = 220.
    QPoint HeaderPoint(int column) const
    {
        return QPoint(Header()->sectionViewportPosition(column) + Header()->sectionSize(column) / 2,
                      Header()->height() / 2);
    }
    // Takes a display row, not a record, and returns the cell's centre in the table viewport's
    // coordinates, where the mouse events are sent.
    QPoint CellPoint(int row, int column) const
    {
        return View.Table()->visualRect(View.RowsModel()->index(row, column)).center();
    }
    // Lists the record shown at each display row. Group rows give -1, so an order such as 3, 4, 0,
    // 2, 1 means R4 is shown first.
    QVector<int> RecordOrder() const
    {
        QVector<int> records;
        for (int row = 0; row < View.RowCount(); ++row)
            records << View.RecordAtRow(row);
        return records;
    }
    // Grabs only the rows viewport, without the header or footer, so pixel checks are made in the
    // cells' own coordinates.
    QImage Rows() const { return View.Table()->viewport()->grab().toImage(); }
};

// Drags with the left button held, the way a user moves the mouse.
void Drag(QWidget* widget, const QPoint& from, const QPoint& to)
{
    // The two moves at a third and two thirds of the way let the widget see motion with the button
    // held before the release, as in a hand drag, rather than a bare press and release.
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, from + (to - from) / 3);
    QTest::mouseMove(widget, from + (to - from) * 2 / 3);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// Counts pixels with a grey level under 128 in an inclusive rectangle. The area must lie inside
// the image. Bolder text gives more dark pixels, which is how the bold test compares cells.
int DarkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return count;
}

} // namespace

// Each private slot is a QtTest case; a slot ending in _data supplies the rows for the test of the
// same name.
class TGridViewTest : public QObject {
    Q_OBJECT

private slots:
    // The C locale fixes the comma group separator and the dot decimal point that the formatted
    // totals are compared against.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each row gives whether to group, which record's code to remove, and which code should hold
    // the focus afterwards.
    void removingARecordFocusesTheRecordDisplayedAbove_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("focused");
        // By total: R4 -10, R5 40, R1 100, R3 250, R2 1000.5; the list order is R1..R5.
        QTest::newRow("middle") << false << "R1"
                                << "R5";
        // R4 is shown first, so nothing is above it, and R5, which takes its place, gets the
        // focus.
        QTest::newRow("first shown") << false << "R4"
                                     << "R5";
        // R2 is shown last, and the record above it, R3 at 250, takes the focus.
        QTest::newRow("last shown") << false << "R2"
                                    << "R3";
        // Grouped by status, groups open: Cancel (R4), Confirmed (R1, R3), ...
        QTest::newRow("first of a group") << true << "R1"
                                          << "R4";
        // R3 follows R1 in the Confirmed group by total, so removing R3 moves the focus up to R1.
        QTest::newRow("second of a group") << true << "R3"
                                           << "R1";
    }

    void removingARecordFocusesTheRecordDisplayedAbove()
    {
        QFETCH(bool, grouped);
        QFETCH(QString, removed);
        QFETCH(QString, focused);
        TReservationGrid grid;
        // Sorting first makes the display order differ from the list order, so "above" must be
        // decided by the screen and not by the record index.
        grid.View.SortByColumn(colTotal, Qt::AscendingOrder);
        if (grouped) {
            grid.View.GroupByColumn(colStatus);
            grid.View.ExpandAllGroups();
        }
        // Records are looked up by code because indexes shift on removal: removing R1 (record 0)
        // turns R5 from record 4 into record 3, and recordOf(focused) runs after the removal.
        const auto recordOf = [&](const QString& code) {
            for (int i = 0; i < grid.Source.Rows.size(); ++i)
                if (grid.Source.Rows[i].value(colCode) == code)
                    return i;
            return -1;
        };
        const int record = recordOf(removed);
        QVERIFY(grid.View.FocusRecord(record));
        // The spy starts after FocusRecord, so only the focus change caused by the removal is
        // counted.
        QSignalSpy followed(&grid.View, &TGridView::FocusedRecordChanged);

        // The source removal runs inside RemoveRecord's callback, not before it; the assertions
        // expect the neighbour chosen by screen order.
        grid.View.RemoveRecord(record, [&] { grid.Source.RemoveAt(record); });

        QCOMPARE(grid.View.DisplayText(grid.View.FocusedRow(), colCode), focused);
        QCOMPARE(grid.View.SelectedIndex(), recordOf(focused));
        // A screen that follows the focus hears of the new record only, never of a bystander.
        QCOMPARE(followed.count(), 1);
        // The signal carries the record index after the removal, for example 3 for R5 in the
        // middle case.
        QCOMPARE(followed.first().first().toInt(), recordOf(focused));
    }

    void movingAColumnKeepsItsIdentityAndValues()
    {
        TReservationGrid grid;
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        // Drops Total's section at x = 3, at the header's left edge, which the test expects to
        // make it the first visual column.
        Drag(grid.Header()->viewport(), grid.HeaderPoint(colTotal), QPoint(3, grid.Header()->height() / 2));

        // colTotal still names the Total column after the move; only its visual index changes.
        QCOMPARE(grid.View.Column(colTotal)->VisualIndex(), 0);
        QCOMPARE(grid.View.VisibleColumns(), QVector<int>({colTotal, colCode, colStatus, colNights}));
        // DisplayText takes a logical column, so row 1 (R2, unsorted) still reads $1,000.50
        // through colTotal.
        QCOMPARE(grid.View.DisplayText(1, colTotal), QString("$1,000.50"));
        QCOMPARE(grid.View.DisplayText(1, colCode), QString("R2"));
        // The export follows visual order, so Total comes first, and each cell carries both its
        // raw Value and its formatted DisplayText.
        const TExportTable table = grid.View.ExportTable();
        QCOMPARE(table.Headers, QStringList({"Total", "Code", "Status", "Nights"}));
        QCOMPARE(table.Rows[1][0].DisplayText, QString("$1,000.50"));
        QCOMPARE(table.Rows[1][1].Value, QVariant("R2"));
    }

    void sortingByHeaderClick_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QVector<int>>("records");
        // Totals 100, 1000.5, 250, -10 and 40 for records 0 to 4 sort to 3 (-10), 4 (40), 0, 2, 1.
        QTest::newRow("numbers ascending") << int(colTotal) << 1 << QVector<int>{3, 4, 0, 2, 1};
        // A second click on the same header reverses the order.
        QTest::newRow("numbers descending") << int(colTotal) << 2 << QVector<int>{1, 2, 0, 4, 3};
        // Equal texts (without regard to case) keep the list's order; no value sorts first.
        QTest::newRow("texts, stable") << int(colStatus) << 1 << QVector<int>{3, 0, 2, 1, 4};
        // Record 3 has no nights value and sorts ahead of 1 (one night), 0 (two), 2 (three) and 4
        // (five).
        QTest::newRow("empty first") << int(colNights) << 1 << QVector<int>{3, 1, 0, 2, 4};
    }

    void sortingByHeaderClick()
    {
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(QVector<int>, records);
        TReservationGrid grid;
        // Header clicks sort only once sorting is switched on; the next test checks the default.
        grid.View.SetSortingEnabled(true);
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        // Record 2 (R3) is focused before sorting, so the checks below can show that focus and
        // selection follow the record and not the row.
        grid.View.FocusRecord(2);

        for (int i = 0; i < clicks; ++i)
            QTest::mouseClick(grid.Header()->viewport(), Qt::LeftButton, {}, grid.HeaderPoint(column));

        QCOMPARE(grid.RecordOrder(), records);
        QCOMPARE(grid.View.SortColumn(), column);
        // Only the display changed: the list is as it was and the selection stays with its record.
        QCOMPARE(grid.Source.Rows[2][colCode], QVariant("R3"));
        QCOMPARE(grid.View.SelectedIndex(), 2);
        QCOMPARE(grid.View.FocusedRecordIndex(), 2);
    }

    // Without SetSortingEnabled, a header click must leave the list order as it is.
    void sortingIsOffUntilTheScreenAllowsIt()
    {
        TReservationGrid grid;
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        QTest::mouseClick(grid.Header()->viewport(), Qt::LeftButton, {}, grid.HeaderPoint(colTotal));
        QCOMPARE(grid.RecordOrder(), QVector<int>({0, 1, 2, 3, 4}));
    }

    void groupingByDraggingAHeaderIntoTheGroupByBox()
    {
        TReservationGrid grid;
        grid.View.SetShowGroupByBox(true);
        grid.View.SetSortingEnabled(true);
        // Summaries are added before grouping, so each group row gets a count and a total in its
        // own format, joined as "Status : value (count, total)".
        AddGroupCountSummary(&grid.View, ",0 Reservation(s)");
        AddGroupSumSummary(&grid.View, "Total $,0.00;Total $-,0.00", grid.View.Column(colTotal));
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        QWidget* header = grid.Header()->viewport();
        // Drag sends all its events to the header viewport, so the box centre is mapped from view
        // coordinates into that viewport's coordinates.
        const QPoint box = header->mapFrom(&grid.View, grid.View.GroupByBox()->geometry().center());

        QSignalSpy boxLit(grid.View.Header(), &TGridHeader::DropTargetHovered);
        Drag(header, grid.HeaderPoint(colStatus), box);

        QCOMPARE(boxLit.count(), 2); // lit while the header is over it, dark after the drop
        QCOMPARE(boxLit[0][0].toBool(), true);
        QCOMPARE(grid.View.GroupColumns(), QVector<int>({colStatus}));
        // Grouping by Status leaves that column in its place among the visible columns.
        QCOMPARE(grid.View.VisibleColumns(), QVector<int>({colCode, colStatus, colTotal, colNights}));
        // The press and release of the drag must not count as a header click, so no sort column is
        // set even though sorting is enabled.
        QCOMPARE(grid.View.SortColumn(), -1);
        QCOMPARE(grid.View.RowCount(), 3); // three collapsed groups
        // Cancel sums to -10 and takes the negative section. Confirmed gives 100+250 = 350.
        // Pending joins R5's lower-case "pending" and gives 1000.5+40 = $1,040.50.
        QCOMPARE(grid.View.GroupRowText(0), QString("Status : Cancel (1 Reservation(s), Total $-10.00)"));
        QCOMPARE(grid.View.GroupRowText(1), QString("Status : Confirmed (2 Reservation(s), Total $350.00)"));
        QCOMPARE(grid.View.GroupRowText(2), QString("Status : Pending (2 Reservation(s), Total $1,040.50)"));

        // A click on its box opens a group.
        QTest::mouseClick(grid.View.Table()->viewport(), Qt::LeftButton, {},
                          grid.View.Table()->ExpanderRect(1).center());
        // Opening Confirmed adds its two records to the three group rows.
        QCOMPARE(grid.View.RowCount(), 5);
        // Group rows report record -1, and the open group shows R1 (0) and then R3 (2).
        QCOMPARE(grid.RecordOrder(), QVector<int>({-1, -1, 0, 2, -1}));

        // Dragged out of the box, the column groups no more.
        TGroupByBox* groupBox = grid.View.GroupByBox();
        // The drop lands 40 pixels below the box, outside it, which ends the grouping; with no
        // sort set, the list order returns.
        Drag(groupBox, groupBox->ItemRect(colStatus).center(), QPoint(10, groupBox->height() + 40));
        QVERIFY(grid.View.GroupColumns().isEmpty());
        QCOMPARE(grid.RecordOrder(), QVector<int>({0, 1, 2, 3, 4}));
    }

    void groupRowsOpenAndClose_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("right") << "right" << true;
        // Right opens the group, then left closes it again.
        QTest::newRow("left after right") << "right left" << false;
        QTest::newRow("enter") << "enter" << true;
        QTest::newRow("double-click") << "double-click" << true;
    }

    void groupRowsOpenAndClose()
    {
        QFETCH(QString, action);
        QFETCH(bool, expanded);
        TReservationGrid grid;
        // Enter is set to act as a double-click, so the enter and double-click rows show that both
        // open a group row and still raise no RowDoubleClicked.
        grid.View.SetEnterActsAsDoubleClick(true);
        grid.View.GroupByColumn(colStatus);
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        // Groups start collapsed in the order Cancel, Confirmed, Pending, so row 1 is the
        // Confirmed group row.
        grid.View.FocusRow(1); // Confirmed
        QSignalSpy doubleClicks(&grid.View, &TGridView::RowDoubleClicked);
        for (const QString& step : action.split(' ')) {
            if (step == "right")
                QTest::keyClick(grid.View.Table(), Qt::Key_Right);
            else if (step == "left")
                QTest::keyClick(grid.View.Table(), Qt::Key_Left);
            else if (step == "enter")
                QTest::keyClick(grid.View.Table(), Qt::Key_Return);
            else
                QTest::mouseDClick(grid.View.Table()->viewport(), Qt::LeftButton, {},
                                   grid.CellPoint(1, colTotal));
        }
        QCOMPARE(grid.View.IsGroupExpanded(1), expanded);
        // The open Confirmed group adds two record rows to the three group rows.
        QCOMPARE(grid.View.RowCount(), expanded ? 5 : 3);
        QCOMPARE(grid.View.FocusedRow(), 1);
        QCOMPARE(doubleClicks.count(), 0); // a group row is no record to open
    }

    void groupRowsByApi_data()
    {
        QTest::addColumn<QVector<int>>("groupBy");
        QTest::addColumn<QStringList>("texts");
        // Record 3 has no nights value, so its group comes first and its text holds nothing
        // between "Nights : " and the count.
        QTest::newRow("nights, no value first")
            << QVector<int>{colNights}
            << QStringList{"Nights :  (1)", "Nights : 1 (1)", "Nights : 2 (1)", "Nights : 3 (1)",
                           "Nights : 5 (1)"};
        // Two levels nest Code groups inside each Status group; with only a count summary, each
        // text ends in (n).
        QTest::newRow("two levels") << QVector<int>{colStatus, colCode}
                                    << QStringList{"Status : Cancel (1)",    "Code : R4 (1)",
                                                   "Status : Confirmed (2)", "Code : R1 (1)",
                                                   "Code : R3 (1)",          "Status : Pending (2)",
                                                   "Code : R2 (1)",          "Code : R5 (1)"};
    }

    void groupRowsByApi()
    {
        QFETCH(QVector<int>, groupBy);
        QFETCH(QStringList, texts);
        TReservationGrid grid;
        AddGroupCountSummary(&grid.View, ",0");
        for (int column : groupBy)
            grid.View.GroupByColumn(column);
        grid.View.ExpandAllGroups();

        QStringList shown;
        for (int row = 0; row < grid.View.RowCount(); ++row) {
            if (grid.View.IsGroupRow(row))
                shown << grid.View.GroupRowText(row);
        }
        QCOMPARE(shown, texts);
        // Once every group is open, each record shows exactly once, so rows = group rows + 5: 5+5
        // = 10 for nights and 8+5 = 13 for two levels.
        QCOMPARE(grid.View.RowCount(), texts.size() + grid.Source.Rows.size());
    }

    void footerShowsCountsAndSumsInTheirFormat()
    {
        TReservationGrid grid;
        grid.View.SetShowFooter(true);
        // The count sits under Code and the sum under Total; Status has no summary, so its footer
        // text is empty.
        AddFooterCountSummary(&grid.View, ",0 Reservation(s)", grid.View.Column(colCode));
        AddFooterSumSummary(&grid.View, "Total $,0.00;Total $-,0.00", grid.View.Column(colTotal));
        QCOMPARE(grid.View.FooterText(colCode), QString("5 Reservation(s)"));
        // 100 + 1000.5 + 250 - 10 + 40 = 1380.5.
        QCOMPARE(grid.View.FooterText(colTotal), QString("Total $1,380.50"));
        QCOMPARE(grid.View.FooterText(colStatus), QString());

        // Append's DataChanged makes the footer recount: six records and 1380.5 + 2000 = 3380.5.
        grid.Source.Append({"R6", "Pending", 2000.0, 1});
        QCOMPARE(grid.View.FooterText(colCode), QString("6 Reservation(s)"));
        QCOMPARE(grid.View.FooterText(colTotal), QString("Total $3,380.50"));
        // Record 3's -10 becomes -5000, so 3380.5 + 10 - 5000 = -1609.5 takes the negative
        // section; a single RowChanged has to be enough to refresh the sum.
        grid.Source.SetValue(3, colTotal, -5000.0);
        QCOMPARE(grid.View.FooterText(colTotal), QString("Total $-1,609.50"));
    }

    void footerCellsStayUnderTheirColumns()
    {
        TReservationGrid grid;
        grid.View.SetShowFooter(true);
        AddFooterSumSummary(&grid.View, ",0.00", grid.View.Column(colTotal));
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        // Header and footer are separate widgets with their own origins, so both lambdas map their
        // left edges into view coordinates before comparing.
        const auto headerLeft = [&grid] {
            QHeaderView* header = grid.Header();
            return header->viewport()
                ->mapTo(&grid.View, QPoint(header->sectionViewportPosition(colTotal), 0))
                .x();
        };
        const auto footerLeft = [&grid] {
            return grid.View.Footer()
                ->mapTo(&grid.View, grid.View.Footer()->CellRect(colTotal).topLeft())
                .x();
        };
        QCOMPARE(footerLeft(), headerLeft());

        // After the move Total is the first column, so its footer cell must follow the header's
        // visual order.
        grid.View.MoveColumn(colTotal, 0);
        QCOMPARE(footerLeft(), headerLeft());
        grid.Header()->resizeSection(colCode, 400); // makes the rows scroll sideways
        // The offset of 120 shifts the header sections left, and the footer cell must shift with
        // them and keep the section's width.
        grid.View.Table()->horizontalScrollBar()->setValue(120);
        QCOMPARE(grid.View.Footer()->CellRect(colTotal).width(), grid.Header()->sectionSize(colTotal));
        QCOMPARE(footerLeft(), headerLeft());
    }

    void cellBlockSelection_data()
    {
        QTest::addColumn<bool>("sortDescending");
        QTest::addColumn<bool>("moveLastDayFirst");
        QTest::addColumn<QVector<int>>("records");
        QTest::addColumn<QVector<int>>("columns");
        // Columns are the logical indexes of the selected nights; the Room column 0 never appears
        // because it takes no focus.
        QTest::newRow("as loaded") << false << false << QVector<int>{1, 2} << QVector<int>{1, 2, 3};
        // Sorted descending by room, rows 0 and 1 show records 2 and 1, so the selection lists
        // them in that row order.
        QTest::newRow("rows sorted") << true << false << QVector<int>{2, 1} << QVector<int>{1, 2, 3};
        // With night 4 moved to visual column 1, visual columns 1 to 3 hold logical columns 4, 1
        // and 2.
        QTest::newRow("columns moved") << false << true << QVector<int>{1, 2} << QVector<int>{4, 1, 2};
    }

    // The availability chart: a room column that takes no focus, then one column per night.
    void cellBlockSelection()
    {
        QFETCH(bool, sortDescending);
        QFETCH(bool, moveLastDayFirst);
        QFETCH(QVector<int>, records);
        QFETCH(QVector<int>, columns);
        // Five columns, a room and then four nights; each row is given in full, so every cell has
        // a value.
        TVectorDataSource source(
            5, {{"101", "", "", "Ann", ""}, {"102", "", "", "", ""}, {"103", "", "", "", ""}});
        TGridView view;
        view.AddColumn("colRoom", "Room")->SetFocusable(false);
        for (int day = 1; day <= 4; ++day)
            view.AddColumn(QString(), QString("2026-05-0%1").arg(day));
        view.SetSelectionMode(TGridSelectionMode::CellBlock);
        view.SetDataSource(&source);
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (sortDescending)
            view.SortByColumn(0, Qt::DescendingOrder);
        if (moveLastDayFirst)
            view.MoveColumn(4, 1);
        // cell takes a visual column and maps it to a logical one through the header, so the
        // clicks land at the same screen places whatever the moves.
        const auto cell = [&view](int row, int visual) {
            return view.Table()
                ->visualRect(view.RowsModel()->index(row, view.Header()->logicalIndex(visual)))
                .center();
        };
        // Unsorted, records 1 and 2 are rows 1 and 2; sorted descending, they are rows 1 and 0, so
        // the block starts one row higher.
        const int firstRow = sortDescending ? 0 : 1;

        // From the room column across three nights: the room cells stay unselected.
        QTest::mouseClick(view.Table()->viewport(), Qt::LeftButton, {}, cell(firstRow, 0));
        // Shift-click extends the block from the first click to visual column 3 of the next row;
        // the anchor in the Room column adds no cells.
        QTest::mouseClick(view.Table()->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(firstRow + 1, 3));

        QCOMPARE(view.SelectedRecords(), records);
        QCOMPARE(view.SelectedColumns(), columns);
        // SelectedIndex is the first record listed, the one in the row where the block starts.
        QCOMPARE(view.SelectedIndex(), records.first());
        QVERIFY(view.FocusedRow() >= 0);
        // The current index must not be in the Room column, since that column takes no focus.
        QCOMPARE(view.Table()->currentIndex().column() == 0, false);
    }

    void updateLockReadsTheListOnce()
    {
        TReservationGrid grid;
        grid.View.FocusRecord(1);
        // Spying on the source through QAbstractItemModel::modelReset shows that TCustomDataSource
        // is an item model; both reset counts are checked after the lock ends.
        QSignalSpy sourceResets(&grid.Source, &QAbstractItemModel::modelReset);
        QSignalSpy gridResets(grid.View.RowsModel(), &QAbstractItemModel::modelReset);
        QSignalSpy focusChanges(&grid.View, &TGridView::FocusedRecordChanged);

        // Under the lock the source sends twelve notices (five removals and seven appends), yet
        // the test expects one reset from the source and one from the grid.
        grid.View.BeginUpdate();
        grid.Source.Clear();
        for (int i = 0; i < 7; ++i)
            grid.Source.Append({QString("N%1").arg(i), "Pending", 1.0, 1});
        // FocusRecord(0) under the lock only takes effect at EndUpdate, where the signal comes
        // once, carrying record 0.
        grid.View.FocusRecord(0);
        QCOMPARE(grid.View.RowCount(), 5); // nothing read yet
        QCOMPARE(focusChanges.count(), 0);
        grid.View.EndUpdate();

        QCOMPARE(sourceResets.count(), 1);
        QCOMPARE(gridResets.count(), 1);
        QCOMPARE(grid.View.RowCount(), 7);
        QCOMPARE(focusChanges.count(), 1);
        QCOMPARE(focusChanges[0][0].toInt(), 0);
    }

    void deletingUnderALockFocusesThePriorRecord()
    {
        TReservationGrid grid;
        // Record 3 is R4, which is also row 3 because nothing is sorted.
        grid.View.FocusRecord(3);
        grid.View.BeginUpdate();
        grid.Source.RemoveAt(3);
        // FocusPriorRow under the lock moves from row 3 to row 2, and record 2 must still hold the
        // focus once EndUpdate reads the shorter list.
        grid.View.FocusPriorRow();
        grid.View.EndUpdate();
        QCOMPARE(grid.View.FocusedRecordIndex(), 2);
        QCOMPARE(grid.View.SelectedIndex(), 2);

        // The last record deleted with nothing else focused: the new last record takes the focus.
        grid.View.FocusLastRow();
        grid.Source.RemoveAt(3);
        QCOMPARE(grid.View.FocusedRecordIndex(), 2);
        // An empty list leaves nothing to focus, so both indexes read -1.
        grid.Source.Clear();
        QCOMPARE(grid.View.FocusedRecordIndex(), -1);
        QCOMPARE(grid.View.SelectedIndex(), -1);
    }

    void columnWidthsAreStoredByColumnName()
    {
        // QTemporaryDir removes the folder and the saved settings when it goes out of scope.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        TConfigManager config(folder.path() + "/");
        {
            TReservationGrid grid;
            grid.View.Column(colStatus)->SetWidth(123);
            // Moving Nights to the front shows that widths are stored by column name and not by
            // position.
            grid.View.MoveColumn(colNights, 0);
            // resizeSection on logical colNights, as a drag on the header border would do, must
            // reach the column's stored width.
            grid.Header()->resizeSection(colNights, 77); // as the user drags the border
            grid.View.Column(colTotal)->SetWidth(111);
            grid.View.Column(colTotal)->SetVisible(false); // a hidden column keeps its width
            // The grid is destroyed when this block ends, so the reads below come only from what
            // was written.
            config.SaveColumnWidths("Reservation", grid.View);
        }
        QCOMPARE(config.ReadInteger("Reservation", "colStatus", 0), 123);
        QCOMPARE(config.ReadInteger("Reservation", "colNights", 0), 77);
        QCOMPARE(config.ReadInteger("Reservation", "colTotal", 0), 111);
        // Code was never changed and keeps its declared 80.
        QCOMPARE(config.ReadInteger("Reservation", "colCode", 0), 80);

        // A value that is not a number is written for Code, to see how loading copes with it.
        QVERIFY(config.WriteString("Reservation", "colCode", "wide"));
        TReservationGrid again;
        config.LoadColumnWidths("Reservation", again.View);
        QCOMPARE(again.View.Column(colStatus)->Width(), 123);
        QCOMPARE(again.View.Column(colNights)->Width(), 77);
        QCOMPARE(again.View.Column(colTotal)->Width(), 111);
        // The unreadable value leaves Code at 64 rather than its declared 80, as the test expects.
        QCOMPARE(again.View.Column(colCode)->Width(), 64);
    }

    void columnsFitTheWidth()
    {
        TReservationGrid grid;
        grid.View.SetColumnAutoWidth(true);
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        // The room is measured after the window is exposed, when the viewport has its real width.
        const int room = grid.View.Table()->viewport()->width();
        QCOMPARE(grid.Header()->length(), room);
        // Widths keep their proportions: Status was declared wider than Code.
        QVERIFY(grid.Header()->sectionSize(colStatus) > grid.Header()->sectionSize(colCode));

        // Widened by the user, the column keeps its new width and those right of it give way.
        const int widened = grid.Header()->sectionSize(colCode) + 50;
        // Code grows by 50 and keeps that width, and the total length stays at the room, so the
        // columns to its right give up the 50 between them.
        grid.Header()->resizeSection(colCode, widened);
        QCOMPARE(grid.Header()->length(), room);
        QCOMPARE(grid.Header()->sectionSize(colCode), widened);
        // Hiding Nights hands its share to the remaining columns, so together they still fill the
        // room.
        grid.View.Column(colNights)->SetVisible(false);
        QCOMPARE(grid.Header()->length(), room);
    }

    void fittedWidthsComeBackAsTheyWereSaved()
    {
        QTemporaryDir folder;
        TConfigManager config(folder.path() + "/");
        QVector<int> shown;
        {
            TReservationGrid grid;
            grid.View.SetColumnAutoWidth(true);
            QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
            // Status is set to 200 by hand, as a user drag on the border would do.
            grid.Header()->resizeSection(colStatus, 200);
            // shown keeps the widths seen on screen, indexed by logical column.
            for (int column = 0; column < grid.View.ColumnCount(); ++column)
                shown << grid.Header()->sectionSize(column);
            config.SaveColumnWidths("Room", grid.View);
        }
        TReservationGrid again;
        again.View.SetColumnAutoWidth(true);
        config.LoadColumnWidths("Room", again.View); // before the grid is first shown
        QVERIFY(QTest::qWaitForWindowExposed(&again.View));
        for (int column = 0; column < again.View.ColumnCount(); ++column)
            QCOMPARE(again.Header()->sectionSize(column), shown[column]);

        // A section the user never opened saves what it loaded, not what a hidden grid would give.
        TGridView neverShown;
        neverShown.SetColumnAutoWidth(true);
        for (const char* name : {"colCode", "colStatus", "colTotal", "colNights"})
            neverShown.AddColumn(name, name);
        config.LoadColumnWidths("Room", neverShown);
        // Saving right after loading must write back the loaded widths and not those of a header
        // that was never laid out.
        config.SaveColumnWidths("Room", neverShown);
        QCOMPARE(config.ReadInteger("Room", "colStatus", 0), shown[colStatus]);
        QCOMPARE(config.ReadInteger("Room", "colNights", 0), shown[colNights]);
    }

    // Fitted columns never cut what they hold while there is room: a long code, a bold name, the
    // footer's count. The 64 every column is given by a section that was never laid out is no
    // width the user chose; a narrower width the user dragged is kept, also after a restart.
    void fittedColumnsShowTheirTextsUnlessTheUserNarrowedThem()
    {
        QTemporaryDir folder;
        TConfigManager config(folder.path() + "/");
        const QString code = "GRP-2026-11-26-000042";
        const QString name = "Maximiliane Oberhausen";
        // The least width that shows a text uncut: its advance in the font, plus the focus frame's
        // horizontal margin and one pixel on each side.
        const auto narrowestFor = [](const TReservationGrid& grid, const QFont& font, const QString& text) {
            const QWidget* table = grid.View.Table();
            return QFontMetrics(font).horizontalAdvance(text) +
                   2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        };
        int narrowed = 0;
        {
            TReservationGrid grid;
            grid.Source.Rows[0] = {code, name, 100.0, 2};
            // Only record 0's Status cell is bold, so the Status column must widen to fit the bold
            // name.
            grid.View.SetBoldCellCallback(
                [](int record, int column) { return record == 0 && column == colStatus; });
            grid.View.SetShowFooter(true);
            // A long count text under Nights means that column must also widen for the footer's "5
            // Reservation(s) booked".
            AddFooterCountSummary(&grid.View, ",0 Reservation(s) booked", grid.View.Column(colNights));
            grid.View.SetColumnAutoWidth(true);
            // Every column is stored at 64, the width of a section that was never laid out, and
            // the fit must not treat these as widths the user chose.
            for (const char* column : {"colCode", "colStatus", "colTotal", "colNights"})
                config.WriteString("Reservation", column, "64");
            config.LoadColumnWidths("Reservation", grid.View);
            QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
            QFont bold = grid.View.Table()->font();
            bold.setBold(true);
            // QTRY_VERIFY retries because the fitting can finish after the window has appeared.
            QTRY_VERIFY(grid.Header()->sectionSize(colCode) >=
                        narrowestFor(grid, grid.View.Table()->font(), code));
            QVERIFY(grid.Header()->sectionSize(colStatus) >= narrowestFor(grid, bold, name));
            const TGridFooter& footer = *grid.View.Footer();
            QVERIFY(footer.CellRect(colNights).width() >=
                    QFontMetrics(footer.font()).horizontalAdvance("5 Reservation(s) booked") + 8);
            QCOMPARE(grid.Header()->length(), grid.View.Table()->viewport()->width());

            // Half the least width for the code gives a width that cuts it, set by hand.
            narrowed = narrowestFor(grid, grid.View.Table()->font(), code) / 2;
            grid.Header()->resizeSection(colCode, narrowed); // as the user drags the border
            QCOMPARE(grid.Header()->sectionSize(colCode), narrowed);
            // WidthChosen marks the width as the user's own, so later fits leave it alone.
            QVERIFY(grid.View.Column(colCode)->WidthChosen());
            // A one-row change with a longer code makes the grid measure again; qWait lets any
            // refit that is waiting run before the check.
            grid.Source.SetValue(1, colCode, code + "-B"); // a reload measures again
            QTest::qWait(1);
            QCOMPARE(grid.Header()->sectionSize(colCode), narrowed);
            config.SaveColumnWidths("Reservation", grid.View);
        }
        TReservationGrid again;
        again.Source.Rows[0] = {code, name, 100.0, 2};
        again.View.SetColumnAutoWidth(true);
        config.LoadColumnWidths("Reservation", again.View);
        QVERIFY(QTest::qWaitForWindowExposed(&again.View));
        QTest::qWait(1);
        QVERIFY(again.View.Column(colCode)->WidthChosen());
        // After the restart the saved narrow width still counts as chosen, and a difference of one
        // pixel is allowed.
        QVERIFY(qAbs(again.Header()->sectionSize(colCode) - narrowed) <= 1);
    }

    // In a window too narrow for it, a footer summary runs on into the empty footer cells right of
    // its column, and stops at the next summary.
    void aSummaryWiderThanItsColumnRunsIntoTheEmptyCellsRightOfIt()
    {
        TReservationGrid grid;
        grid.View.SetShowFooter(true);
        // A long count text goes under Code and a sum under Nights, with nothing under Status or
        // Total.
        AddFooterCountSummary(&grid.View, ",0 Reservation(s) in the period shown", grid.View.Column(colCode));
        AddFooterSumSummary(&grid.View, "$,0.00", grid.View.Column(colNights));
        grid.View.SetColumnAutoWidth(true);
        // A window 200 pixels wide is too narrow for the count text, so the summary cannot fit its
        // own cell.
        grid.View.resize(200, 300);
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        const TGridFooter& footer = *grid.View.Footer();
        QTRY_VERIFY(footer.CellRect(colCode).width() < footer.TextWidth(grid.View.FooterText(colCode)));
        const QRect summary = footer.SummaryRect(colCode);
        QCOMPARE(summary.left(), footer.CellRect(colCode).left());
        // The Status and Total footer cells are empty, so the Code summary spans up to Total's
        // right edge and stops before Nights, which holds its own sum.
        QCOMPARE(summary.right(), footer.CellRect(colTotal).right()); // up to the summed Nights
        // The Nights summary has a non-empty neighbour on no side that it needs, so it keeps
        // exactly its own cell.
        QCOMPARE(footer.SummaryRect(colNights), footer.CellRect(colNights));
        // Every column still in sight.
        QCOMPARE(grid.Header()->length(), grid.View.Table()->viewport()->width());
    }

    void aDataSourceFreedFirstLeavesAnEmptyGrid()
    {
        TGridView view;
        view.AddColumn("colCode", "Code");
        QSignalSpy focusChanges(&view, &TGridView::FocusedRecordChanged);
        {
            // The source lives only inside this block and is destroyed while the view still points
            // at it.
            TVectorDataSource source(1, {{"A"}, {"B"}});
            view.SetDataSource(&source);
            view.FocusLastRow();
            QCOMPARE(view.RowCount(), 2);
        }
        QCOMPARE(focusChanges.count(), 1); // focusing, and no call while the source goes
        // Once the source is gone, the test expects the view to hold no pointer to it, no rows and
        // no focus.
        QCOMPARE(view.DataSource(), nullptr);
        QCOMPARE(view.RowCount(), 0);
        QCOMPARE(view.FocusedRecordIndex(), -1);
        QVERIFY(view.ExportTable().Rows.isEmpty());
    }

    void exportTableHasEveryRowWithGroupsExpanded()
    {
        TReservationGrid grid;
        // Descending totals give R2 1000.5, R3 250, R1 100, R5 40, R4 -10.
        grid.View.SortByColumn(colTotal, Qt::DescendingOrder);
        grid.View.GroupByColumn(colStatus); // groups stay collapsed on the screen
        // The hidden Nights column is left out of the export, and the moved Total column comes
        // first.
        grid.View.Column(colNights)->SetVisible(false);
        grid.View.MoveColumn(colTotal, 0);
        QCOMPARE(grid.View.RowCount(), 3);

        const TExportTable table = grid.View.ExportTable();
        QCOMPARE(table.Headers, QStringList({"Total", "Code", "Status"}));
        QStringList codes;
        for (const auto& row : table.Rows)
            codes << row[1].DisplayText;
        // The export runs group by group (Cancel, Confirmed, Pending), by descending total within
        // each, with every group opened and no group rows: R4; R3, R1; R2, R5.
        QCOMPARE(codes, QStringList({"R4", "R3", "R1", "R2", "R5"}));
        // Row 3 is R2, whose raw value 1000.5 sits beside its formatted text.
        QCOMPARE(table.Rows[3][0].Value.toDouble(), 1000.5);
        QCOMPARE(table.Rows[3][0].DisplayText, QString("$1,000.50"));
        QCOMPARE(table.Rows[0][0].DisplayText, QString("$-10.00"));
    }

    void rowsAreStripedAndSelectedInTheGridColours_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("colour");
        // Rows count from 0, so row 2 is even and row 1 is odd.
        QTest::newRow("even row") << 2 << false << clGridEvenRow;
        QTest::newRow("odd row") << 1 << false << clGridOddRow;
        // Row 3 is odd but selected, and the selection colour must win over the stripe.
        QTest::newRow("selected odd row") << 3 << true << clGridSelection;
    }

    void rowsAreStripedAndSelectedInTheGridColours()
    {
        QFETCH(int, row);
        QFETCH(bool, selected);
        QFETCH(int, colour);
        TReservationGrid grid;
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        if (selected)
            grid.View.FocusRow(row);
        grid.View.Table()->clearFocus(); // the selection keeps its colour when the grid is inactive
        const QRect cell = grid.View.Table()->visualRect(grid.View.RowsModel()->index(row, colNights));
        const QImage image = grid.Rows();
        // Samples three pixels left of the cell's right edge for the row colour, and the edge
        // pixel itself for the grid line; the colours are stored as BGR integers and converted
        // with ColorFromBGR.
        QCOMPARE(image.pixelColor(cell.right() - 3, cell.center().y()), ColorFromBGR(colour));
        QCOMPARE(image.pixelColor(cell.right(), cell.center().y()), ColorFromBGR(clGridLines));
    }

    void colourValuesHaveRedInTheLowByte()
    {
        QCOMPARE(ColorFromBGR(16766935), QColor(215, 215, 255));
        QCOMPARE(ColorFromBGR(16768991), QColor(223, 223, 255));
        // 0x0000FF has only its lowest byte set, and ColorFromBGR reads that byte as red 255.
        QCOMPARE(ColorFromBGR(0x0000FF), QColor(255, 0, 0));
    }

    void boldCellsFollowTheCallback()
    {
        // Every cell holds the same text, so the ink differs only by weight.
        TVectorDataSource source(2, {{"WWWW", "WWWW"}, {"WWWW", "WWWW"}});
        TGridView view;
        view.AddColumn("colA", "A", 120);
        view.AddColumn("colB", "B", 120);
        view.SetDataSource(&source);
        view.SetBoldCellCallback([](int record, int column) { return record == 1 && column == 1; });
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage image = view.Table()->viewport()->grab().toImage();
        // Each cell is shrunk by one pixel at the top and left and two at the bottom and right,
        // which keeps the grid lines out of the count.
        const auto ink = [&](int row, int column) {
            return DarkPixels(
                image, view.Table()->visualRect(view.RowsModel()->index(row, column)).adjusted(1, 1, -2, -2));
        };
        QVERIFY(ink(0, 1) > 0);
        // Row 0 has no bold cell, so equal text gives equal ink.
        QCOMPARE(ink(0, 0), ink(0, 1));
        QVERIFY(ink(1, 1) > ink(1, 0));
    }

    void emptyGridShowsItsEmptyText_data()
    {
        QTest::addColumn<QString>("text");
        // An empty text must leave the rows area wholly white, while the default text must put
        // some ink on it.
        QTest::newRow("default text") << QString("<No data to display>");
        QTest::newRow("no text") << QString();
    }

    void emptyGridShowsItsEmptyText()
    {
        QFETCH(QString, text);
        TReservationGrid grid;
        // The source is cleared before the window is first painted, so the first paint already
        // shows an empty list.
        grid.Source.Clear();
        grid.View.SetEmptyText(text);
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        const QImage image = grid.Rows();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        }
        QCOMPARE(ink > 0, !text.isEmpty());
    }

    void keysMoveTheFocus_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::newRow("down") << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("up") << 1 << int(Qt::Key_Up) << 0;
        // Up on row 0 stays there and sends no focus change.
        QTest::newRow("up on the first") << 0 << int(Qt::Key_Up) << 0;
        QTest::newRow("end") << 1 << int(Qt::Key_End) << 4;
        QTest::newRow("home") << 3 << int(Qt::Key_Home) << 0;
        // Page down from row 0 is expected to reach the last row, since all five rows fit in the
        // 300-pixel window.
        QTest::newRow("page down") << 0 << int(Qt::Key_PageDown) << 4;
    }

    void keysMoveTheFocus()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, row);
        TReservationGrid grid;
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        grid.View.FocusRow(start);
        QSignalSpy focusChanges(&grid.View, &TGridView::FocusedRecordChanged);
        QTest::keyClick(grid.View.Table(), Qt::Key(key));
        QCOMPARE(grid.View.FocusedRow(), row);
        QCOMPARE(grid.View.SelectedRecords(), QVector<int>({row}));
        // Rows equal records here because nothing is sorted, and FocusedRecordChanged fires only
        // when the row actually moves.
        QCOMPARE(focusChanges.count(), row == start ? 0 : 1);
    }

    void focusHelpers()
    {
        TReservationGrid grid;
        // No call has focused anything yet, so the record index is -1.
        QCOMPARE(grid.View.FocusedRecordIndex(), -1);
        QVERIFY(!grid.View.IsFirstRowFocused());
        grid.View.FocusFirstRow();
        QVERIFY(grid.View.IsFirstRowFocused());
        // FocusPriorRow on the first row stays at row 0.
        grid.View.FocusPriorRow();
        QCOMPARE(grid.View.FocusedRow(), 0);
        grid.View.FocusLastRow();
        QVERIFY(grid.View.IsLastRowFocused());
        // FocusNextRow on the last row stays at row 4.
        grid.View.FocusNextRow();
        QCOMPARE(grid.View.FocusedRow(), 4);
        grid.View.FocusPriorRow();
        QCOMPARE(grid.View.FocusedRecordIndex(), 3);

        // A record in a collapsed group: its group opens.
        grid.View.GroupByColumn(colStatus);
        // Grouped and collapsed, record 4 has no display row, so RowOfRecord gives -1.
        QCOMPARE(grid.View.RowOfRecord(4), -1);
        QVERIFY(grid.View.FocusRecord(4));
        QCOMPARE(grid.View.FocusedRecordIndex(), 4);
        QCOMPARE(grid.View.SelectedIndex(), 4);
        // Record 5 does not exist among five records, so FocusRecord fails.
        QVERIFY(!grid.View.FocusRecord(5));
    }

    void enterActsAsDoubleClickWhereTheScreenWantsIt_data()
    {
        QTest::addColumn<bool>("enterActs");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void enterActsAsDoubleClickWhereTheScreenWantsIt()
    {
        QFETCH(bool, enterActs);
        TReservationGrid grid;
        grid.View.SetEnterActsAsDoubleClick(enterActs);
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        grid.View.FocusRow(2);
        QSignalSpy activations(&grid.View, &TGridView::RowDoubleClicked);
        QTest::keyClick(grid.View.Table(), Qt::Key_Return);
        QCOMPARE(activations.count(), enterActs ? 1 : 0);

        // A double-click raises the signal whatever the Enter setting, with the record index of
        // row 1.
        QTest::mouseDClick(grid.View.Table()->viewport(), Qt::LeftButton, {}, grid.CellPoint(1, colCode));
        QCOMPARE(activations.last()[0].toInt(), 1);
    }

    void keyHandlerSeesKeysFirst()
    {
        TReservationGrid grid;
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        QList<int> seen;
        // The handler sees each key before the table and returns true to consume it. Down is
        // swallowed, so the focus stays on row 1, while Up passes on and moves the focus to row 0.
        grid.View.SetKeyHandler([&seen](QKeyEvent* event) {
            seen << event->key();
            return event->key() == Qt::Key_Down;
        });
        grid.View.FocusRow(1);
        QTest::keyClick(grid.View.Table(), Qt::Key_Down);
        QCOMPARE(grid.View.FocusedRow(), 1);
        QTest::keyClick(grid.View.Table(), Qt::Key_Up);
        QCOMPARE(grid.View.FocusedRow(), 0);
        QCOMPARE(seen, QList<int>({Qt::Key_Down, Qt::Key_Up}));
    }

    void runTimeColumnsTakeTheNextIdentities()
    {
        TVectorDataSource source(3, {{"101", "Ann", "Bob"}, {"102", "", "Cy"}});
        TGridView view;
        view.AddColumn("colRoom", "Room");
        // Unnamed columns take identities counting on from the column count: 1, 2, and then 3 even
        // after the source has been set.
        QCOMPARE(view.AddColumn(QString(), "2026-05-01")->Identity(), 1);
        QCOMPARE(view.AddColumn(QString(), "2026-05-02")->Identity(), 2);
        view.SetDataSource(&source);
        TGridColumn* third = view.AddColumn(QString(), "2026-05-03");
        QCOMPARE(third->Identity(), 3);
        QCOMPARE(view.DisplayText(0, 2), QString("Bob"));
        QCOMPARE(view.DisplayText(0, 3), QString()); // beyond what the source knows: no value

        // Moving column 2 to visual 0 and hiding column 1 leaves the visible order 2, 0, 3.
        view.MoveColumn(2, 0);
        view.Column(1)->SetVisible(false);
        QCOMPARE(view.VisibleColumns(), QVector<int>({2, 0, 3}));
        // RemoveColumnsFrom(2) drops columns 2 and 3, leaving column 0 and hidden column 1; the
        // next column added takes identity 2 again and reads source column 2.
        view.RemoveColumnsFrom(2);
        QCOMPARE(view.ColumnCount(), 2);
        QCOMPARE(view.VisibleColumns(), QVector<int>({0}));
        QCOMPARE(view.AddColumn(QString(), "again")->Identity(), 2);
        QCOMPARE(view.DisplayText(1, 2), QString("Cy"));
    }

    void rowHeightIsFixedOrFollowsTheFont()
    {
        TReservationGrid grid;
        QFont big = grid.View.font();
        big.setPointSize(30);
        grid.View.setFont(big);
        // Without a fixed height, the row height is the font's line height plus 6.
        QCOMPARE(grid.View.RowHeight(), QFontMetrics(big).height() + 6);
        // A fixed height of 50 overrides the font, and a later font change must not alter it.
        grid.View.SetRowHeight(50);
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        QCOMPARE(grid.View.Table()->rowHeight(3), 50);
        grid.View.setFont(QFont());
        QCOMPARE(grid.View.Table()->rowHeight(3), 50);
    }

    void rightClickOpensThePopupMenu()
    {
        TReservationGrid grid;
        QMenu menu;
        menu.addAction("New &Reservation");
        grid.View.SetPopupMenu(&menu);
        QVERIFY(QTest::qWaitForWindowExposed(&grid.View));
        QWidget* rows = grid.View.Table()->viewport();
        // The event goes straight to the rows viewport, with both the local and the global
        // position of row 1 in the Code column.
        QContextMenuEvent click(QContextMenuEvent::Mouse, grid.CellPoint(1, colCode),
                                rows->mapToGlobal(grid.CellPoint(1, colCode)));
        QApplication::sendEvent(rows, &click);
        QVERIFY(menu.isVisible());
        menu.hide();
    }

    void cellHintsShowTheFullTextOfCutCells()
    {
        TVectorDataSource source(2, {{"A long guest name that does not fit", "Short"}});
        TGridView view;
        view.AddColumn("colName", "Name", 60);
        view.AddColumn("colCode", "Code", 200);
        view.SetDataSource(&source);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto at = [&view](int column) {
            return view.Table()->visualRect(view.RowsModel()->index(0, column)).center();
        };
        // The long name in a 60-pixel column is cut, so its hint is the full text; "Short" fits in
        // 200 pixels and gets no hint.
        QCOMPARE(view.Table()->CellHint(at(0)), QString("A long guest name that does not fit"));
        QCOMPARE(view.Table()->CellHint(at(1)), QString());
    }

    void checkBoxColumnShowsTheFlag()
    {
        TVectorDataSource source(2, {{"Ann", 1}, {"Bob", 0}});
        TGridView view;
        view.AddColumn("colName", "Name");
        view.AddColumn("colStatus", "Available")->SetCheckBox(true);
        view.SetDataSource(&source);
        // The value 1 shows as checked and 0 as unchecked through CheckStateRole, while the export
        // keeps the raw 1.
        QCOMPARE(view.RowsModel()->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(view.RowsModel()->index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(view.ExportTable().Rows[0][1].Value, QVariant(1));
    }

    void rowsModelStaysConsistent()
    {
        TReservationGrid grid;
        // QAbstractItemModelTester watches the rows model's signals and fails the test on any
        // inconsistent insertion, removal or reset during the steps below.
        QAbstractItemModelTester tester(grid.View.RowsModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.View.SortByColumn(colTotal, Qt::AscendingOrder);
        grid.View.GroupByColumn(colStatus);
        grid.View.SetGroupExpanded(1, true);
        grid.View.SetGroupExpanded(1, false);
        grid.View.ExpandAllGroups();
        // R1 (record 0) moves to Cancel, so by total the rows read: Cancel group, R4, R1, then the
        // Confirmed group at row 3 with only R3 in it.
        grid.Source.SetValue(0, colStatus, "Cancel"); // moves a row to another group
        QCOMPARE(grid.View.GroupRowText(3), QString("Status : Confirmed"));
        QCOMPARE(grid.View.RecordAtRow(2), 0);
        // A new status creates a new group; then the grouping is cleared and a column is added and
        // removed, each step watched by the tester.
        grid.Source.Append({"R6", "No Show", 1.0, 1});
        grid.View.ClearGrouping();
        grid.View.AddColumn("colExtra", "Extra");
        grid.View.RemoveColumnsFrom(4);
    }
};

OSTRAKON_TEST(TGridViewTest);

#include "tst_GridView.moc"
