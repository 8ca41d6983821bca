/*
 * Tests the room search section, a chart with one row per room and one column per night, starting
 * today. Each test builds a THotel database, shows a section, then drives it through its actions,
 * grid selection, mouse and keys. It checks the grid texts, colours and hints, and what the
 * reservation editor receives. TScriptedUi answers each modal dialog with the next script in
 * Dialogs: Capture copies the editor's fields into a TEditorView through Look, and ClickOk saves.
 * RowOf and Night turn a room name and a night number into the grid index that the checks use.
 */
#include "common/ScriptedUi.h"
#include "common/SectionTestKit.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "reservations/ReservationEditFrm.h"
#include "roomsearch/RoomSearchSectionFrm.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/StoreTestHelpers.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/GridFrozenView.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/ImageButton.h"

#include <QAction>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace SectionTestKit;

namespace {

// All fixture dates and expected texts are offsets from the current date, so the tests hold
// whatever day they run; 0 is today, and a negative offset reaches back.
QDate FromToday(int offset = 0)
{
    return QDate::currentDate().addDays(offset);
}

// The column of the n-th night of the search (1: the first).
int Night(int n)
{
    // For example, Night(1) is FirstNightColumn and Night(3) is FirstNightColumn + 2; this is the
    // model column, which does not change when a column is moved on screen.
    return TRoomSearchDataSource::FirstNightColumn + n - 1;
}

QString Text(const QDate& day)
{
    // The tests expect both the night headers and the editor's date fields in this form.
    return day.toString("yyyy-MM-dd");
}

// The headers of the shown night columns, left to right.
QStringList DayHeaders(const TRoomSearchSectionForm& section)
{
    QStringList headers;
    // Only visible columns count, so night columns hidden after a shorter search drop out, and the
    // index test drops the room and room-type columns in front of the nights.
    for (int column : section.MainGrid->VisibleColumns()) {
        if (column >= Night(1))
            headers << section.MainGrid->Column(column)->Caption();
    }
    return headers;
}

// The displayed row of the room with that name.
int RowOf(const TRoomSearchSectionForm& section, const QString& room)
{
    // Gives -1 when no row shows that name, as for the deleted room 104 or after a search with no
    // nights; Cell then yields an invalid index.
    return ColumnTexts(section.MainGrid, 0).indexOf(room);
}

QModelIndex Cell(const TRoomSearchSectionForm& section, const QString& room, int dayColumn)
{
    // dayColumn is a night number starting at 1, not a grid column; the row is the displayed one,
    // and the column is the night's model column.
    return section.MainGrid->RowsModel()->index(RowOf(section, room), Night(dayColumn));
}

// Selects the block from one cell to another as a drag would, by rows and
// columns as displayed.
void SelectBlock(TRoomSearchSectionForm& section, const QModelIndex& from, const QModelIndex& to)
{
    QItemSelectionModel* selection = section.MainGrid->Table()->selectionModel();
    // Clearing first keeps an earlier selection from merging into the new block.
    selection->clearSelection();
    // Moves the current cell to the start of the block without selecting it, as the anchor of a
    // drag would.
    selection->setCurrentIndex(from, QItemSelectionModel::NoUpdate);
    // The corners are normalised, so the block may be given in any direction: from (row 2, col 5)
    // to (row 0, col 4) selects top-left (0,4) to bottom-right (2,5).
    const QModelIndex topLeft = section.MainGrid->RowsModel()->index(std::min(from.row(), to.row()),
                                                                     std::min(from.column(), to.column()));
    const QModelIndex bottomRight = section.MainGrid->RowsModel()->index(
        std::max(from.row(), to.row()), std::max(from.column(), to.column()));
    selection->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::Select);
}

// Clicks one cell, then Shift-clicks another: the block between them, on the
// screen.
void DragSelect(TRoomSearchSectionForm& section, const QModelIndex& from, const QModelIndex& to)
{
    QWidget* viewport = section.MainGrid->Table()->viewport();
    // Clicks at the centres of the cells' visual rectangles, so the block follows columns as
    // displayed: after a column move it covers the displayed columns between the two cells, not a
    // range of model columns.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, section.MainGrid->Table()->visualRect(from).center());
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier,
                      section.MainGrid->Table()->visualRect(to).center());
}

// What the editor was given: its stay and its lines ("room guest adults").
struct TEditorView {
    QString CheckIn;
    QString CheckOut;
    QStringList Lines;
    // The reservation code field tells an opened booking (R-ANN) from a new one.
    QString Code;
};

TEditorView Look(QDialog& dialog)
{
    // The scripted dialog is taken to be the reservation editor, and its room-guest lines are read
    // from the form's own list rather than from widgets.
    auto& editor = static_cast<TReservationEditForm&>(dialog);
    TEditorView view;
    view.CheckIn = Child<TDateEdit>(&dialog, "edtCheckInDate")->text();
    view.CheckOut = Child<TDateEdit>(&dialog, "edtCheckOutDate")->text();
    view.Code = Child<QLineEdit>(&dialog, "edtCode")->text();
    // One line per room-guest item, in the editor's order, for example "101 No Name 1" for a new
    // line of room 101.
    for (int i = 0; i < editor.RoomGuests().Count(); ++i) {
        const TReservationRoomGuest& line = *editor.RoomGuests().Items(i);
        view.Lines << QStringLiteral("%1 %2 %3").arg(line.Room(), line.GuestName()).arg(line.AdultNum());
    }
    return view;
}

// A script that notes what the editor shows and cancels it.
std::function<int(QDialog&)> Capture(TEditorView& view)
{
    // The view is captured by reference, so each test declares it before triggering the action
    // that opens the dialog.
    return Inspect([&view](QDialog& dialog) { view = Look(dialog); });
}

std::function<int(QDialog&)> ClickOk()
{
    return [](QDialog& dialog) {
        QTest::mouseClick(Child<QPushButton>(&dialog, "btnOK"), Qt::LeftButton);
        // Hands the scripted UI the result the editor was left with after the OK click.
        return dialog.result();
    };
}

// Rooms 101 to 104; 102 booked for the nights of tomorrow and the day after
// (Ann, confirmed); 103 booked the night after tomorrow (Bo, checked in); 104
// deleted.
class THotel : public TTestDatabase {
public:
    // Bookings end on their check-out day, which is no night: Ann, from tomorrow to three days on,
    // holds nights 2 and 3 of the chart, and Bo holds night 3. The fourth argument of
    // SaveTestBooking is the status number; the hint test shows 1 as Confirmed.
    THotel()
    {
        // The log-in comes before any saving.
        LogIn();
        for (const char* name : {"101", "102", "103", "104"})
            Rooms[name] = SaveTestRoom(name);
        Ann = SaveTestBooking({Rooms["102"]}, FromToday(1), FromToday(3), 1, "Ann");
        Bo = SaveTestBooking({Rooms["103"]}, FromToday(2), FromToday(3), 2, "Bo");
        // The code is set directly in the table, so hints and the opened editor can be recognised
        // by it.
        Exec("Update Reservation Set Code = 'R-ANN' Where ID = ?", {Ann.ID});
        // Room 104 is deleted through the frame manager, so the chart must leave it out.
        FrameManager->DeleteRoom(Rooms["104"].ID());
    }
    // Saved rooms by name, used by tests to add further bookings and to compare room types.
    QMap<QString, TRoom> Rooms;
    TTestBooking Ann;
    TTestBooking Bo;
};

} // namespace

class TestRoomSearchSection : public QObject {
    Q_OBJECT
private slots:
    void startsTodayForSevenNights();
    void cellsShowTheGuestsAndTheirBookings();
    void cellColoursAndHints();
    void dayColumnsAreReusedAndHidden();
    void roomColumnsStayWhileTheNightsScroll();
    void roomColumnsCanBeHiddenAndAreRemembered();
    void toDateBeforeTodayShowsNothing();
    void enterInTheFilterControlsSearches();
    void newReservationTakesTheSelectedNightsAndFreeRooms();
    // QtTest runs the test of the same name once for each row added here.
    void newReservationChecksEveryNightOfTheStay_data();
    void newReservationChecksEveryNightOfTheStay();
    void newReservationWithoutSelectedNightsOpensTheEditorsDefaults();
    void selectionFollowsSortingAndMovedColumns();
    void savedReservationShowsInTheChart();
    void doubleClickOpensTheBookingOrStartsOne();
    void enterOnACellActsAsADoubleClick();
    void popupAndExport();
    void captionsComeFromTheCaptionTable();
};

void TestRoomSearchSection::startsTodayForSevenNights()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();

    // The default period is seven days, which gives the nights today through today + 6.
    QCOMPARE(section->cbbBookTime->currentText(), QString("In 7 days"));
    QCOMPARE(section->edtFrom->Date(), FromToday());
    QCOMPARE(section->edtTo->Date(), FromToday(6));
    QVERIFY(section->edtFrom->isReadOnly());
    QCOMPARE(DayHeaders(*section).size(), 7);
    QCOMPARE(DayHeaders(*section).first(), Text(FromToday()));
    QCOMPARE(DayHeaders(*section).last(), Text(FromToday(6)));
    // Only three rows show: the deleted 104 does not.
    QCOMPARE(ColumnTexts(section->MainGrid, 0), QStringList({"101", "102", "103"}));
    // The room names and today's column are bold, the other nights not.
    const auto bold = [&](int column) {
        // Reads the bold flag of the first row in the given column.
        return section->MainGrid->RowsModel()->index(0, column).data(BoldRole).toBool();
    };
    QVERIFY(bold(0));
    QVERIFY(!bold(1));
    QVERIFY(bold(Night(1)));
    QVERIFY(!bold(Night(2)));
    QCOMPARE(section->MainGrid->RowHeight(), 50);
    QCOMPARE(section->MainGrid->SelectionMode(), TGridSelectionMode::CellBlock);
    // Neither room column takes focus; only the nights do.
    QVERIFY(!section->MainGrid->Column(0)->Focusable());
    QVERIFY(!section->MainGrid->Column(1)->Focusable());
    QVERIFY(section->MainGrid->EmptyText().isEmpty());
    // Today and the month under the first night, weekdays under the others.
    QCOMPARE(section->MainGrid->Column(Night(1))->SubCaption(),
             "Today, " + QLocale().toString(FromToday(), "MMM yyyy"));
    // The weekday form is only checked when tomorrow is not the first day of a month.
    if (FromToday(1).day() != 1)
        QCOMPARE(section->MainGrid->Column(Night(2))->SubCaption(), QLocale().toString(FromToday(1), "ddd"));
}

void TestRoomSearchSection::cellsShowTheGuestsAndTheirBookings()
{
    THotel db;
    // Status 5 booking of 101 for night 5, which the chart must not show (checked below).
    SaveTestBooking({db.Rooms["101"]}, FromToday(4), FromToday(5), 5, "Cancelled");
    auto section = ShownSection<TRoomSearchSectionForm>();
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "102"), Night(2)), QString("Ann"));
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "102"), Night(3)), QString("Ann"));
    // Night 4 is Ann's check-out day, not one of her nights, so it stays empty.
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "102"), Night(4)), QString());
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "103"), Night(3)), QString("Bo"));
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "101"), Night(5)), QString());
}

void TestRoomSearchSection::cellColoursAndHints()
{
    THotel db;
    // A second live booking of 103 on the night Bo has it.
    DropOccupationIndex();
    // With the index dropped, the database takes a second occupation of 103 on Bo's night, and the
    // unchecked save skips the usual availability check.
    SaveUncheckedBooking({db.Rooms["103"]}, FromToday(2), FromToday(3), 0, "Cy");
    auto section = ShownSection<TRoomSearchSectionForm>();
    const auto colour = [&](const QString& room, int column) {
        return Cell(*section, room, column).data(Qt::BackgroundRole).value<QColor>();
    };
    QCOMPARE(colour("102", 2), TRoomSearchSectionForm::StatusColor(1));
    QCOMPARE(colour("103", 3), TRoomSearchSectionForm::DoubleBookingColor());
    // Both guests of a double-booked night are joined with " / ".
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "103"), Night(3)), QString("Bo / Cy"));
    // Today's free night has a colour of its own, week-end nights after it theirs.
    QCOMPARE(colour("101", 1), TRoomSearchSectionForm::TodayColor());
    for (int column = 2; column <= 7; ++column) {
        // Night column c is the date FromToday(c - 1); in Qt, dayOfWeek 6 and 7 are Saturday and
        // Sunday. A weekday night without a booking has no background at all.
        const bool weekEnd = FromToday(column - 1).dayOfWeek() >= 6;
        QCOMPARE(colour("101", column).isValid(), weekEnd);
        if (weekEnd)
            QCOMPARE(colour("101", column), TRoomSearchSectionForm::WeekEndColor());
    }
    // Each status its own colour.
    QSet<QRgb> colours;
    for (int status = 0; status <= 4; ++status)
        colours << TRoomSearchSectionForm::StatusColor(status).rgb();
    colours << TRoomSearchSectionForm::DoubleBookingColor().rgb()
            << TRoomSearchSectionForm::WeekEndColor().rgb() << TRoomSearchSectionForm::TodayColor().rgb();
    // Five statuses plus the double-booking, week-end and today colours: eight distinct colours.
    QCOMPARE(colours.size(), 8);

    // CellHint takes a point in the viewport, so it is given the centre of the cell's visual
    // rectangle.
    const QString hint = section->MainGrid->Table()->CellHint(
        section->MainGrid->Table()->visualRect(Cell(*section, "102", 2)).center());
    // The stay in the hint runs from the check-in to the check-out date, which is the day after
    // Ann's last night.
    QCOMPARE(hint, QString("Guest: Ann\nReservation: R-ANN\nStay: %1 to %2\nStatus: Confirmed")
                       .arg(Text(FromToday(1)), Text(FromToday(3))));
    const QString twice = Cell(*section, "103", 3).data(Qt::ToolTipRole).toString();
    QVERIFY2(twice.startsWith("Booked twice: Bo / Cy\n"), qPrintable(twice));
    // A free night carries no tooltip.
    QVERIFY(Cell(*section, "101", 1).data(Qt::ToolTipRole).toString().isEmpty());
}

void TestRoomSearchSection::dayColumnsAreReusedAndHidden()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    section->cbbBookTime->setCurrentIndex(section->cbbBookTime->findText("In 1 year"));
    section->SearchAction->trigger();
    // A one-year search covers the days from today to the same date next year, 365 or 366 nights;
    // the last header is then FromToday(nights - 1).
    const int nights = int(FromToday().daysTo(FromToday().addMonths(12)));
    QCOMPARE(DayHeaders(*section).size(), nights);
    QCOMPARE(section->DayColumnCount(), nights);
    QCOMPARE(DayHeaders(*section).last(), Text(FromToday(nights - 1)));
    // The last column is kept so that later the very same object can be checked as reused.
    TGridColumn* lastColumn = section->MainGrid->Column(Night(nights));

    section->cbbBookTime->setCurrentIndex(section->cbbBookTime->findText("In 3 days"));
    section->SearchAction->trigger();
    QCOMPARE(DayHeaders(*section), QStringList({Text(FromToday()), Text(FromToday(1)), Text(FromToday(2))}));
    // After a shorter search the column count stays at the year's: the columns beyond night 3 are
    // hidden, not removed.
    QCOMPARE(section->DayColumnCount(), nights);
    QVERIFY(!section->MainGrid->Column(Night(4))->Visible());
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "102"), Night(2)), QString("Ann"));

    section->cbbBookTime->setCurrentIndex(section->cbbBookTime->findText("In 1 year"));
    section->SearchAction->trigger();
    QCOMPARE(DayHeaders(*section).size(), nights);
    QCOMPARE(section->DayColumnCount(), nights);
    // The longer search brings back the same column objects rather than creating new ones.
    QCOMPARE(section->MainGrid->Column(Night(nights)), lastColumn);
}

// The room and its type stay at the left edge, in the order of the rows, however far the nights
// are scrolled; a night reached with the keys is never left under them.
void TestRoomSearchSection::roomColumnsStayWhileTheNightsScroll()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    // The section is made narrow enough that a year of nights must scroll across.
    section->resize(900, 600);
    section->cbbBookTime->setCurrentIndex(section->cbbBookTime->findText("In 1 year"));
    section->SearchAction->trigger();
    TGridTable* table = section->MainGrid->Table();
    QScrollBar* across = table->horizontalScrollBar();
    across->setValue(across->maximum());
    // Lets the scroll and the frozen view's layout settle before they are measured.
    QCoreApplication::processEvents();
    QVERIFY(across->value() > 0);

    TGridFrozenView* frozen = table->FrozenView();
    QVERIFY(frozen && frozen->isVisible());
    QCOMPARE(frozen->FrozenWidth(), section->colRoom->Width() + section->colRoomType->Width());
    // What is painted at the left edge of the rows: the frozen view, showing room names.
    const int frame = table->frameWidth();
    for (const char* room : {"101", "102", "103"}) {
        const int y =
            table->viewport()->mapTo(table, table->visualRect(Cell(*section, room, 1)).center()).y();
        QCOMPARE(table->childAt(frame + 2, y), frozen->viewport());
        const QPoint inFrozen = frozen->viewport()->mapFrom(table, QPoint(frame + 2, y));
        const QModelIndex shown = frozen->indexAt(inFrozen);
        QCOMPARE(shown.column(), 0);
        QCOMPARE(frozen->visualRect(shown).left(), 0);
        QCOMPARE(shown.data().toString(), room);
        // Moving right by the room column's width lands in the room-type column of the same row.
        const QModelIndex type = frozen->indexAt(inFrozen + QPoint(section->colRoom->Width(), 0));
        QCOMPARE(type.column(), 1);
        QCOMPARE(type.data().toString(), db.Rooms[room].RoomType());
    }
    // The last night shown is the year's last, and scrolled back by keys each night comes out
    // to the right of the room columns.
    table->setFocus();
    // The current cell starts at the last night; 20 Left keys move it back 20 nights, to
    // Night(count - 20).
    table->setCurrentIndex(Cell(*section, "102", section->DayColumnCount()));
    for (int step = 0; step < 20; ++step)
        QTest::keyClick(table, Qt::Key_Left);
    const QModelIndex current = table->currentIndex();
    QCOMPARE(current.column(), Night(section->DayColumnCount() - 20));
    // A column position at or past the frozen width means the night is not left hidden under the
    // room columns.
    QVERIFY(table->columnViewportPosition(current.column()) >= frozen->FrozenWidth());
    // Home of the row goes back to the first night, with nothing scrolled across.
    table->setCurrentIndex(Cell(*section, "102", 1));
    // With nothing scrolled, the first night starts right where the frozen columns end.
    QCOMPARE(table->columnViewportPosition(Night(1)), frozen->FrozenWidth());
    QCOMPARE(across->value(), 0);
}

// Each room column hides from the grid's menu; the choice is kept for the next time the chart
// is made, and the nights then start where the shown room columns end.
void TestRoomSearchSection::roomColumnsCanBeHiddenAndAreRemembered()
{
    THotel db;
    {
        // Each block destroys its section at the closing brace; the next ShownSection builds a new
        // one, which has to pick up the remembered choice.
        auto section = ShownSection<TRoomSearchSectionForm>();
        QVERIFY(section->ShowRoomAction->isChecked());
        QVERIFY(section->ShowRoomTypeAction->isChecked());
        QVERIFY(section->GridPopupMenu->actions().contains(section->ShowRoomTypeAction));
        section->ShowRoomTypeAction->trigger();
        QVERIFY(!section->colRoomType->Visible());
        TGridTable* table = section->MainGrid->Table();
        // With the type column hidden, the frozen part is just the room column, and the nights
        // start right after it.
        QCOMPARE(table->FrozenWidth(), section->colRoom->Width());
        QCOMPARE(table->columnViewportPosition(Night(1)), section->colRoom->Width());
    }
    {
        auto section = ShownSection<TRoomSearchSectionForm>();
        QVERIFY(!section->colRoomType->Visible());
        QVERIFY(!section->ShowRoomTypeAction->isChecked());
        section->ShowRoomAction->trigger();
        QVERIFY(!section->colRoom->Visible());
        TGridTable* table = section->MainGrid->Table();
        // With both room columns hidden, nothing is frozen, the frozen view hides, and the nights
        // start at x 0.
        QCOMPARE(table->FrozenWidth(), 0);
        QVERIFY(!table->FrozenView()->isVisible());
        QCOMPARE(table->columnViewportPosition(Night(1)), 0);
        // Both columns are turned back on, and the third section checks that this choice is
        // remembered too.
        section->ShowRoomTypeAction->trigger();
        section->ShowRoomAction->trigger();
    }
    auto section = ShownSection<TRoomSearchSectionForm>();
    QVERIFY(section->colRoom->Visible() && section->colRoomType->Visible());
    QCOMPARE(section->MainGrid->Table()->FrozenWidth(),
             section->colRoom->Width() + section->colRoomType->Width());
}

void TestRoomSearchSection::toDateBeforeTodayShowsNothing()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    // Setting the To date by hand switches the period to Custom.
    section->edtTo->SetDate(FromToday(-1));
    QCOMPARE(section->cbbBookTime->currentText(), QString("Custom"));
    section->SearchAction->trigger();
    QCOMPARE(DayHeaders(*section), QStringList());
    QCOMPARE(section->MainGrid->RowCount(), 0);

    // The command still opens the editor, with its own stay and no room.
    TScriptedUi ui;
    TEditorView view;
    ui.Dialogs = {Capture(view)};
    section->ReservationAction->trigger();
    // Texts lists the names of the dialogs shown, in order.
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"ReservationEditForm"});
    QCOMPARE(view.Lines, QStringList());
}

void TestRoomSearchSection::enterInTheFilterControlsSearches()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    // Each step moves To one day further, so every count proves that a fresh search ran: To at
    // today + 1 gives two nights, today and tomorrow.
    section->edtTo->SetDate(FromToday(1));
    QTest::keyClick(section->edtTo, Qt::Key_Return);
    QCOMPARE(DayHeaders(*section).size(), 2);
    section->edtTo->SetDate(FromToday(2));
    QTest::keyClick(section->cbbBookTime, Qt::Key_Return);
    QCOMPARE(DayHeaders(*section).size(), 3);
    section->edtTo->SetDate(FromToday(3));
    QTest::keyClick(section->edtFrom, Qt::Key_Return);
    QCOMPARE(DayHeaders(*section).size(), 4);
    section->edtTo->SetDate(FromToday(4));
    section->MainGrid->Table()->setFocus();
    // F5 in the grid searches as well.
    QTest::keyClick(section->MainGrid->Table(), Qt::Key_F5);
    QCOMPARE(DayHeaders(*section).size(), 5);
}

// 101 and 103 for tonight and tomorrow night, both free: a stay of two nights
// that ends the day after the last selected night.
void TestRoomSearchSection::newReservationTakesTheSelectedNightsAndFreeRooms()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    TScriptedUi ui;
    TEditorView view;
    ui.Dialogs = {Capture(view)};
    // The block for 101 is made first, then 103's nights are added with Select, which does not
    // clear; the check-out is the day after the last selected night, FromToday(1) + 1.
    SelectBlock(*section, Cell(*section, "101", 1), Cell(*section, "101", 2));
    section->MainGrid->Table()->selectionModel()->select(
        QItemSelection(Cell(*section, "103", 1), Cell(*section, "103", 2)), QItemSelectionModel::Select);
    section->ReservationAction->trigger();

    QCOMPARE(view.CheckIn, Text(FromToday()));
    QCOMPARE(view.CheckOut, Text(FromToday(2)));
    // Each new line has the guest "No Name" and one adult, in row order.
    QCOMPARE(view.Lines, QStringList({"101 No Name 1", "103 No Name 1"}));

    // One night: a stay of one night.
    ui.Dialogs = {Capture(view)};
    // A single cell, night 4, is FromToday(3), so the check-out is FromToday(4).
    SelectBlock(*section, Cell(*section, "101", 4), Cell(*section, "101", 4));
    section->ReservationAction->trigger();
    QCOMPARE(view.CheckIn, Text(FromToday(3)));
    QCOMPARE(view.CheckOut, Text(FromToday(4)));
    QCOMPARE(view.Lines, QStringList({"101 No Name 1"}));
}

void TestRoomSearchSection::newReservationChecksEveryNightOfTheStay_data()
{
    QTest::addColumn<QStringList>("cells"); // "room:column", each selected on its own
    QTest::addColumn<QString>("checkIn");
    QTest::addColumn<QString>("checkOut");
    QTest::addColumn<QStringList>("lines");
    // Row one: nights 1 to 3 give a stay from today to t3, and Bo holds 103 on night 3. Row three:
    // nights 1 and 4 give a stay from today to t4, covering nights 2 and 3, which Ann holds in
    // 102. Across all selected cells, the stay runs from the earliest night to the day after the
    // latest.
    const QString t0 = Text(FromToday()), t3 = Text(FromToday(3)), t4 = Text(FromToday(4));
    // 103 is taken only on the third night (Bo): left out of a block over it.
    QTest::newRow("a room with one occupied night left out")
        << QStringList{"101:1", "101:2", "101:3", "103:1", "103:2", "103:3"} << t0 << t3
        << QStringList{"101 No Name 1"};
    // The last selected night belongs to the stay: 103 is taken on it.
    QTest::newRow("the last selected night counts")
        << QStringList{"103:2", "103:3", "101:2", "101:3"} << Text(FromToday(1)) << t3
        << QStringList{"101 No Name 1"};
    // Nights 1 and 3 selected with Ctrl: the stay covers night 2 too, which Ann
    // holds in 102.
    QTest::newRow("a night between selected ones counts")
        << QStringList{"102:1", "102:4", "101:1", "101:4"} << t0 << t4 << QStringList{"101 No Name 1"};
    // 102 night 2 and 103 night 3 give a stay over nights 2 and 3; Ann holds 102 and Bo holds 103
    // then, so no line is made.
    QTest::newRow("no room free") << QStringList{"102:2", "103:3"} << Text(FromToday(1)) << t3
                                  << QStringList();
}

void TestRoomSearchSection::newReservationChecksEveryNightOfTheStay()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, checkIn);
    QFETCH(QString, checkOut);
    QFETCH(QStringList, lines);
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    QItemSelectionModel* selection = section->MainGrid->Table()->selectionModel();
    selection->clearSelection();
    // The room is the text before the colon and the night number the text after it; each cell is
    // added to the selection without clearing.
    for (const QString& cell : cells)
        selection->select(Cell(*section, cell.section(':', 0, 0), cell.section(':', 1).toInt()),
                          QItemSelectionModel::Select);
    TScriptedUi ui;
    TEditorView view;
    ui.Dialogs = {Capture(view)};
    section->ReservationAction->trigger();
    QCOMPARE(view.CheckIn, checkIn);
    QCOMPARE(view.CheckOut, checkOut);
    QCOMPARE(view.Lines, lines);
}

void TestRoomSearchSection::newReservationWithoutSelectedNightsOpensTheEditorsDefaults()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    // Only the room-name cell of 101 is left selected, so no row has a night and
    // SelectionForReservation yields no rooms.
    section->MainGrid->ClearSelection();
    // A room cell cannot be selected: rows with it alone have no night.
    section->MainGrid->Table()->selectionModel()->select(
        section->MainGrid->RowsModel()->index(RowOf(*section, "101"), 0), QItemSelectionModel::Select);
    QCOMPARE(section->SelectionForReservation().Rooms, QVector<int>());
    TScriptedUi ui;
    TEditorView view;
    ui.Dialogs = {Capture(view)};
    section->ReservationAction->trigger();
    // With no nights, the editor keeps a stay from today to tomorrow.
    QCOMPARE(view.CheckIn, Text(FromToday()));
    QCOMPARE(view.CheckOut, Text(FromToday(1)));
    QCOMPARE(view.Lines, QStringList());
}

void TestRoomSearchSection::selectionFollowsSortingAndMovedColumns()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    // Rooms in descending name order, and tonight's column dragged behind the
    // fourth night.
    section->MainGrid->SortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(ColumnTexts(section->MainGrid, 0), QStringList({"103", "102", "101"}));
    // Tonight's column goes behind the fourth night, so the displayed night order becomes 2, 3, 4,
    // 1 while the model columns stay put.
    section->MainGrid->MoveColumn(Night(1), Night(4));
    QCOMPARE(DayHeaders(*section).mid(0, 4),
             QStringList({Text(FromToday(1)), Text(FromToday(2)), Text(FromToday(3)), Text(FromToday())}));

    // On the screen: all three rows, from the first shown night (tomorrow) to the
    // third shown: 103 and 102 are taken in that stay.
    TScriptedUi ui;
    TEditorView view;
    ui.Dialogs = {Capture(view)};
    // The drag covers the displayed nights 2 to 4, tomorrow to FromToday(3), so the check-out is
    // FromToday(4); Bo holds 103 and Ann holds 102 within it, leaving only 101.
    DragSelect(*section, Cell(*section, "103", 2), Cell(*section, "101", 4));
    section->ReservationAction->trigger();
    QCOMPARE(view.CheckIn, Text(FromToday(1)));
    QCOMPARE(view.CheckOut, Text(FromToday(4)));
    QCOMPARE(view.Lines, QStringList({"101 No Name 1"}));

    // The moved column (tonight) alone, in the rows of 102 and 101.
    ui.Dialogs = {Capture(view)};
    // Night 1 is free in both rows; the lines follow the displayed row order, which after the
    // descending sort puts 102 before 101.
    DragSelect(*section, Cell(*section, "102", 1), Cell(*section, "101", 1));
    section->ReservationAction->trigger();
    QCOMPARE(view.CheckIn, Text(FromToday()));
    QCOMPARE(view.CheckOut, Text(FromToday(1)));
    QCOMPARE(view.Lines, QStringList({"102 No Name 1", "101 No Name 1"}));
}

void TestRoomSearchSection::savedReservationShowsInTheChart()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    TScriptedUi ui;
    // This time the editor is confirmed, so the reservation is saved.
    ui.Dialogs = {ClickOk()};
    DragSelect(*section, Cell(*section, "101", 5), Cell(*section, "101", 6));
    section->ReservationAction->trigger();
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"ReservationEditForm"});
    // Two nights selected give two occupation rows, one for each night.
    QCOMPARE(db.Count("RoomOccupation", "RoomID = ?", {db.Rooms["101"].ID()}), 2);
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "101"), Night(5)), QString("No Name"));
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "101"), Night(6)), QString("No Name"));
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "101"), Night(7)), QString());
    // The new reservation shows in the colour of status 0.
    QCOMPARE(Cell(*section, "101", 5).data(Qt::BackgroundRole).value<QColor>(),
             TRoomSearchSectionForm::StatusColor(0));
}

void TestRoomSearchSection::doubleClickOpensTheBookingOrStartsOne()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    TScriptedUi ui;
    TEditorView view;
    ui.Dialogs = {Capture(view)};
    // Double-clicking one of Ann's nights opens her booking rather than a new one.
    QTest::mouseDClick(section->MainGrid->Table()->viewport(), Qt::LeftButton, {},
                       section->MainGrid->Table()->visualRect(Cell(*section, "102", 3)).center());
    QCOMPARE(view.Code, QString("R-ANN"));
    QCOMPARE(view.CheckIn, Text(FromToday(1)));
    QCOMPARE(view.Lines, QStringList({"102 Ann 1"}));

    // Cancelled, the chart stays as it was; saved, it is searched again (and
    // shows a booking made elsewhere meanwhile).
    SaveTestBooking({db.Rooms["101"]}, FromToday(4), FromToday(5), 1, "Elsewhere");
    // The "Elsewhere" booking is saved behind the section's back; a cancelled editor must not
    // refresh the chart, a saved one must.
    const QPoint ann = section->MainGrid->Table()->visualRect(Cell(*section, "102", 2)).center();
    // The empty inspection cancels the editor.
    ui.Dialogs = {Inspect([](QDialog&) {})};
    QTest::mouseDClick(section->MainGrid->Table()->viewport(), Qt::LeftButton, {}, ann);
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "101"), Night(5)), QString());
    ui.Dialogs = {ClickOk()};
    QTest::mouseDClick(section->MainGrid->Table()->viewport(), Qt::LeftButton, {}, ann);
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "101"), Night(5)), QString("Elsewhere"));
    QCOMPARE(section->MainGrid->DisplayText(RowOf(*section, "102"), Night(2)), QString("Ann"));

    // A free night: a new reservation of that room for that night.
    ui.Dialogs = {Capture(view)};
    // A double-click on a free night starts a new one-night reservation of that room.
    QTest::mouseDClick(section->MainGrid->Table()->viewport(), Qt::LeftButton, {},
                       section->MainGrid->Table()->visualRect(Cell(*section, "101", 6)).center());
    QCOMPARE(view.CheckIn, Text(FromToday(5)));
    QCOMPARE(view.CheckOut, Text(FromToday(6)));
    QCOMPARE(view.Lines, QStringList({"101 No Name 1"}));
    QVERIFY(view.Code != QString("R-ANN"));
}

void TestRoomSearchSection::enterOnACellActsAsADoubleClick()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    TScriptedUi ui;
    TEditorView view;
    ui.Dialogs = {Capture(view)};
    section->MainGrid->Table()->setFocus();
    section->MainGrid->Table()->setCurrentIndex(Cell(*section, "103", 3));
    // Return on the current cell opens Bo's booking, as a double-click would.
    QTest::keyClick(section->MainGrid->Table(), Qt::Key_Return);
    QCOMPARE(view.Lines, QStringList({"103 Bo 1"}));
}

void TestRoomSearchSection::popupAndExport()
{
    THotel db;
    auto section = ShownSection<TRoomSearchSectionForm>();
    // The first of the four popup items is the new-reservation command, with the same text as
    // btnAdd.
    QCOMPARE(section->GridPopupMenu->actions().size(), 4);
    QAction* item = section->GridPopupMenu->actions().first();
    QCOMPARE(item->objectName(), QString("barReservation"));
    QCOMPARE(item->text(), QString("New &Reservation"));
    QCOMPARE(section->btnAdd->text(), QString("New &Reservation"));
    TScriptedUi ui;
    // The popup item and the button each open the editor, and ExportImage opens the export form;
    // Texts records all three in order.
    item->trigger();
    QTest::mouseClick(section->btnAdd, Qt::LeftButton);
    QTest::mouseClick(section->ExportImage, Qt::LeftButton);
    QCOMPARE(ui.Texts(TScriptedUi::Dialog),
             QStringList({"ReservationEditForm", "ReservationEditForm", "ExportForm"}));
}

void TestRoomSearchSection::captionsComeFromTheCaptionTable()
{
    // A plain test database is enough, as no rooms are needed to check captions.
    TTestDatabase db;
    for (const auto& [name, value] : {std::pair<const char*, const char*>{"colRoom", "Zimmer"},
                                      {"ReservationAction", "Neue Buchung"},
                                      {"grpGroups", "Zimmersuche"}})
        db.Insert("SysCaption", {{"LangIndex", 1},
                                 {"SectionName", "RoomSearchSectionForm"},
                                 {"CaptionName", name},
                                 {"Value", value}});
    // Captions are loaded before the form is built, so the form picks up the new rows for
    // LangIndex 1.
    FrameManager->LoadCaptions();
    TRoomSearchSectionForm section;
    QCOMPARE(section.MainGrid->Column(0)->Caption(), QString("Zimmer"));
    QCOMPARE(section.btnAdd->text(), QString("Neue Buchung"));
    QCOMPARE(Child<QGroupBox>(&section, "grpGroups")->title(), QString("Zimmersuche"));
    // Controls without a caption row keep their own texts.
    QCOMPARE(Child<QLabel>(&section, "lblBookTime")->text(), QString("&Check In"));
    QCOMPARE(section.cxButton1->text(), QString("Search(F5)"));
}

OSTRAKON_TEST(TestRoomSearchSection);
#include "tst_RoomSearchSection.moc"
