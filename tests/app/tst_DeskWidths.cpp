#include "app/MainFrm.h"
#include "common/ScriptedUi.h"
#include "common/SectionTestKit.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "core/ConfigManagerClasses.h"
#include "reservations/ReservationSectionFrm.h"
#include "roomsearch/RoomSearchSectionFrm.h"
#include "store/StoreTestHelpers.h"
#include "ui/widgets/GridFooter.h"
#include "ui/widgets/GridHeader.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/PickCombo.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>

namespace {

// A maximised main window on a screen of 1600 by 1000 pixels. The offscreen screen is smaller, so
// the window is given that size.
const QSize MaximisedSize(1600, 1000);
const int ListedBookings = 12;
const QString FirstName = QStringLiteral("Maximiliane");
const QString LastName = QStringLiteral("Oberhausen-Lindqvist");
// A guest checking in today, whose name the chart shows bold in today's column.
const QString TodaysGuest = QStringLiteral("Ines Schmidt");

// Every column of the reservation list, with the width a list section that was never laid out
// leaves in Config.ini.
const char* const ReservationColumns[] = {"colCode",   "colStatus",     "colCheckInDate", "colCheckOutDate",
                                          "colDayNum", "colRoomNum",    "colAdultNum",    "colChildNum",
                                          "colHasCar", "colGuestTitle", "colCompanyName", "colPhone",
                                          "colEmail",  "colTotal",      "colBookTime",    "colGuestName"};

QString CodeOf(int booking)
{
    return QStringLiteral("W-20261126-000%1").arg(booking, 2, 10, QLatin1Char('0'));
}

// Bookings made today for three days from now, in rooms 101 to 112 (the list's default period is
// what was booked today); and Ines Schmidt in room 113 since yesterday, leaving tomorrow: the
// chart starts today, so her bar's one night shown is marked as going on before it.
void BookTheDesk(TTestDatabase& db)
{
    SectionTestKit::LogIn();
    for (int i = 0; i < ListedBookings; ++i) {
        const TRoom room = SaveTestRoom(QString::number(101 + i));
        const QDate checkIn = QDate::currentDate().addDays(3);
        const TTestBooking booking = SaveTestBooking({room}, checkIn, checkIn.addDays(1), 1, FirstName);
        db.Exec(QStringLiteral("Update Reservation Set Code = ?, FirstName = ?, LastName = ?, FinalTotal = ? "
                               "Where ID = ?"),
                {CodeOf(i), FirstName, LastName, 1234.56, booking.ID});
    }
    const TRoom room = SaveTestRoom(QStringLiteral("113"));
    SaveTestBooking({room}, QDate::currentDate().addDays(-1), QDate::currentDate().addDays(1), 2,
                    TodaysGuest);
}

// The room the grid's painter keeps between a cell's edges and its text.
int CellTextMargins(const TGridView& grid)
{
    const QWidget* table = grid.Table();
    return 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
}

int TextWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

QString Shown(const TGridView& grid, int column)
{
    return QStringLiteral("%1 is %2 pixels wide")
        .arg(grid.Column(column)->Name())
        .arg(grid.Header()->sectionSize(column));
}

} // namespace

class TDeskWidthsTest : public QObject {
    Q_OBJECT
private slots:
    // A code, a guest's name, the count and the total under the reservation list: each in full at
    // the widths a maximised window starts with, although Config.ini holds 64 for every column.
    void theReservationListShowsCodesNamesAndFootersInFull()
    {
        TTestDatabase db;
        BookTheDesk(db);
        for (const char* column : ReservationColumns)
            ConfigManager->WriteString(QStringLiteral("Reservation"), QLatin1String(column),
                                       QStringLiteral("64"));
        TScriptedUi ui;
        TMainForm form;
        ShowMaximised(form);
        form.ReservationActionExecute();
        TGridView& grid = *static_cast<TReservationSectionForm*>(form.CurrentSection())->MainGrid;
        QCOMPARE(grid.RecordCount(), ListedBookings);

        const QFont font = grid.Table()->font();
        const int code = grid.ColumnByName(QStringLiteral("colCode"))->Identity();
        const int guest = grid.ColumnByName(QStringLiteral("colGuestName"))->Identity();
        const int total = grid.ColumnByName(QStringLiteral("colTotal"))->Identity();
        QTRY_VERIFY2(grid.Header()->sectionSize(guest) >=
                         TextWidth(font, FirstName + ' ' + LastName) + CellTextMargins(grid),
                     qPrintable(Shown(grid, guest)));
        QVERIFY2(grid.Header()->sectionSize(code) >= TextWidth(font, CodeOf(0)) + CellTextMargins(grid),
                 qPrintable(Shown(grid, code)));

        const TGridFooter& footer = *grid.Footer();
        QCOMPARE(grid.FooterText(code), QStringLiteral("%1 Reservation(s)").arg(ListedBookings));
        QVERIFY(grid.FooterText(total).contains(QStringLiteral("14,814.72")));
        for (int column : {code, total}) {
            // The footer draws its text 4 pixels inside each edge of the cell.
            QVERIFY2(footer.CellRect(column).width() >= TextWidth(footer.font(), grid.FooterText(column)) + 8,
                     qPrintable(Shown(grid, column) + ", under it: " + grid.FooterText(column)));
        }
        // Every other column still shows its header.
        for (int column : grid.VisibleColumns())
            QVERIFY2(grid.Header()->sectionSize(column) >= grid.Header()->sectionSizeHint(column),
                     qPrintable(Shown(grid, column)));
    }

    // A month in the availability chart: the night columns are wide enough for a one-night guest's
    // name in bold in today's column (bars keep a 6-pixel margin inside each end, and 8 pixels more
    // for the mark of a stay begun before the first night shown).
    void theChartShowsTodaysBoldNamesInFull()
    {
        TTestDatabase db;
        BookTheDesk(db);
        TScriptedUi ui;
        TMainForm form;
        ShowMaximised(form);
        form.RoomSearchCenterActionExecute();
        auto* chart = static_cast<TRoomSearchSectionForm*>(form.CurrentSection());
        chart->cbbBookTime->setCurrentIndex(chart->cbbBookTime->findText(QStringLiteral("In 1 month")));
        chart->SearchAction->trigger();
        TGridView& grid = *chart->MainGrid;
        const int today = TRoomSearchDataSource::FirstNightColumn;
        QVERIFY(grid.RowsModel()->index(0, today).data(BoldRole).toBool());
        QFont bold = grid.Table()->font();
        bold.setBold(true);
        // The name as the bar cuts it: in the room between the margins, at the text's exact width.
        const auto shownName = [&] {
            return QFontMetrics(bold).elidedText(TodaysGuest, Qt::ElideRight,
                                                 grid.Header()->sectionSize(today) - 2 * 6 - 8);
        };
        QTRY_VERIFY2(shownName() == TodaysGuest, qPrintable(Shown(grid, today) + ", showing " + shownName()));
        // Every night as wide as today.
        for (int night = today + 1; night < today + chart->DayColumnCount(); ++night) {
            if (grid.Column(night)->Visible())
                QCOMPARE(grid.Header()->sectionSize(night), grid.Header()->sectionSize(today));
        }
    }

    // In the window a desk without a window manager gives (about 800 by 580), the chart's legend
    // runs on in a second row instead of cutting its words.
    void theChartLegendKeepsItsWordsWholeInASmallWindow()
    {
        TTestDatabase db;
        SectionTestKit::LogIn();
        TScriptedUi ui;
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.setWindowState(Qt::WindowNoState);
        form.resize(800, 580);
        form.RoomSearchCenterActionExecute();
        auto* chart = static_cast<TRoomSearchSectionForm*>(form.CurrentSection());
        QWidget* legend = chart->findChild<QWidget*>(QStringLiteral("Legend"));
        QVERIFY(legend);
        const QList<QLabel*> labels =
            legend->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^lblLegend")));
        QCOMPARE(labels.size(), 7);
        QTRY_VERIFY(legend->isVisible() && legend->width() < 800);
        QSet<int> rows;
        for (const QLabel* label : labels) {
            const QRect inLegend(label->mapTo(legend, QPoint(0, 0)), label->size());
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            QVERIFY2(legend->rect().contains(inLegend), qPrintable(label->text()));
            rows.insert(inLegend.top());
        }
        QVERIFY(rows.size() > 1);
    }

private:
    static void ShowMaximised(TMainForm& form)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.setWindowState(Qt::WindowNoState);
        form.setGeometry(QRect(QPoint(0, 0), MaximisedSize));
        QTRY_COMPARE(form.size(), MaximisedSize);
    }
};

OSTRAKON_TEST(TDeskWidthsTest);
#include "tst_DeskWidths.moc"
