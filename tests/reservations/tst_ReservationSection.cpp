/*
 * Qt Test cases that drive the reservation section against a seeded booking database. They cover
 * the period search and its booking-time presets, the room-guest detail grid that follows the
 * focused booking, and add, edit and delete through scripted dialogs and questions. They also
 * cover delete rights tied to the database's role, the find box that looks past the period,
 * grouping footers, keys, and column widths kept in configuration. Each test seeds a
 * TBookingDatabase with BookFour first and only then shows a fresh section, because the section is
 * expected to list the seeded rows as soon as it is shown. A TScriptedUi created later handles the
 * dialogs and yes/no questions the section raises, taking its Dialogs and Answers in order.
 */
#include "ReservationEditorKit.h"
#include "ReservationTestKit.h"
#include "common/TestRegistry.h"
#include "reservations/ReservationSectionFrm.h"
#include "ui/widgets/GridView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace ReservationTestKit;
using namespace ReservationEditorKit;
using SectionTestKit::ColumnTexts;
using SectionTestKit::FocusedText;

namespace {

// Column indexes of the main grid's model. colGuestName comes last here, yet the search test
// expects it to be displayed right after colGuestTitle.
enum {
    colCode,
    colStatus,
    colCheckInDate,
    colCheckOutDate,
    colDayNum,
    colRoomNum,
    colAdultNum,
    colChildNum,
    colHasCar,
    colGuestTitle,
    colCompanyName,
    colPhone,
    colEmail,
    colTotal,
    colBookTime,
    colGuestName
};

// The section must be created after the database is seeded, since it lists the period's bookings
// as soon as it is shown.
std::unique_ptr<TReservationSectionForm> ShownSection()
{
    return SectionTestKit::ShownSection<TReservationSectionForm>();
}

// Three bookings made today, one a week ago, in rooms 101 to 103.
void BookFour(TBookingDatabase& db)
{
    for (const char* room : {"101", "102", "103"})
        db.AddRoom(room);
    // Each booking takes its stay as check-in and check-out day offsets, then its rooms and guest
    // name. OLD's trailing 7 makes it the week-old booking, and A3's trailing arguments make it
    // the booking the tests expect with status Cancel.
    db.Book("A1", {1, 3}, {"101"}, "Anna", "Berg");
    db.Book("A2", {1, 2}, {"102", "103"}, "Åsa", "Öberg");
    db.Book("A3", {4, 6}, {"101"}, "Carl", "Dahl", 0, 5);
    db.Book("OLD", {2, 3}, {"102"}, "Dora", "Ek", 7);
}

} // namespace

class TestReservationSection : public QObject {
    Q_OBJECT
private slots:
    void searchListsTheBookingsOfTheDays();
    void emptyRangeDisablesEditAndDelete();
    void detailFollowsTheFocusedReservation();
    void addListsTheNewBookingUntilTheNextSearch();
    void cancelledAddChangesNothing();
    void editAssignsBackAndReloadsTheRooms();
    void deleteAsksRemovesAndFreesTheRooms();
    void onlyRoleOneDeletes();
    // Supplies the typed text and the sorted codes expected for each find case.
    void findSearchesAllDatesIgnoringLetterCase_data();
    void findSearchesAllDatesIgnoringLetterCase();
    void enterInTheFindBoxOpensTheBookingAndEmptyingReturnsToThePeriod();
    void groupingByStatusShowsCountsAndTotals();
    void enterInTheFilterSearches();
    void keysOfTheMainWindowAct();
    void columnWidthsAreKept();
};

void TestReservationSection::searchListsTheBookingsOfTheDays()
{
    TBookingDatabase db;
    BookFour(db);
    auto section = ShownSection();
    TGridView* grid = section->MainGrid;
    // "Today" is the preset on show, so only A1 to A3 are listed in code order, and OLD, booked
    // seven days ago, is left out.
    QCOMPARE(section->cbbBookTime->currentText(), QString("Today"));
    QCOMPARE(ColumnTexts(grid, colCode), (QStringList{"A1", "A2", "A3"}));
    QCOMPARE(ColumnTexts(grid, colStatus), (QStringList{"Confirmed", "Confirmed", "Cancel"}));
    QCOMPARE(ColumnTexts(grid, colGuestName), (QStringList{"Anna Berg", "Åsa Öberg", "Carl Dahl"}));
    // The guest name is displayed immediately to the right of the guest title, whatever its place
    // in the model.
    QCOMPARE(grid->VisibleColumns().indexOf(colGuestName), grid->VisibleColumns().indexOf(colGuestTitle) + 1);
    QCOMPARE(grid->FooterText(colCode), QString("3 Reservation(s)"));
    // The total is $0.00 because none of the seeded bookings has a FinalTotal set.
    QCOMPARE(grid->FooterText(colTotal), QString("Total $0.00"));
    QVERIFY(section->EditAction->isEnabled());

    // Choosing a preset and then changing the dates by hand turns the preset into "Custom".
    section->cbbBookTime->setCurrentIndex(section->cbbBookTime->findText("Last week"));
    section->edtFrom->SetDate(Day(-7));
    section->edtTo->SetDate(Day(0));
    QCOMPARE(section->cbbBookTime->currentText(), QString("Custom"));
    QCOMPARE(ColumnTexts(grid, colCode).size(), 3); // the filter alone does not search
    // Clicking cxButton1 runs the search over Day(-7) to Day(0), which now reaches OLD.
    section->cxButton1->click();
    QStringList codes = ColumnTexts(grid, colCode);
    codes.sort(); // the store's order
    QCOMPARE(codes, (QStringList{"A1", "A2", "A3", "OLD"}));
}

void TestReservationSection::emptyRangeDisablesEditAndDelete()
{
    TBookingDatabase db;
    BookFour(db);
    auto section = ShownSection();
    section->edtFrom->SetDate(Day(1));
    section->edtTo->SetDate(Day(0));
    // From is tomorrow and To is today, so the range is empty. Both grids are left without rows.
    section->RefreshSection();
    QCOMPARE(section->MainGrid->RecordCount(), 0);
    QCOMPARE(section->cxGrid1->RecordCount(), 0);
    // Add needs no focused booking, while Edit and Delete do, so only Add stays enabled.
    QVERIFY(section->AddAction->isEnabled());
    QVERIFY(!section->EditAction->isEnabled());
    QVERIFY(!section->DeleteAction->isEnabled());
}

void TestReservationSection::detailFollowsTheFocusedReservation()
{
    TBookingDatabase db;
    BookFour(db);
    auto section = ShownSection();
    // The first row (A1) is focused on show, so the detail grid lists its single room.
    QCOMPARE(ColumnTexts(section->cxGrid1, 0), QStringList{"101"});
    section->MainGrid->FocusRow(1);
    // Focusing A2 reloads the detail with its two lines. The footer counts rooms, and column 2
    // repeats the reservation's guest for each line.
    QCOMPARE(ColumnTexts(section->cxGrid1, 0), (QStringList{"102", "103"}));
    QCOMPARE(section->cxGrid1->FooterText(0), QString("2 Room(s)"));
    QCOMPARE(ColumnTexts(section->cxGrid1, 2), (QStringList{"Åsa Öberg", "Åsa Öberg"}));

    // A click moves the focus before the selection; the rooms shown are those of the clicked row.
    const QRect cell = section->MainGrid->Table()->visualRect(section->MainGrid->RowsModel()->index(0, 0));
    QTest::mouseClick(section->MainGrid->Table()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(FocusedText(section->MainGrid, colCode), QString("A1"));
    QCOMPARE(ColumnTexts(section->cxGrid1, 0), QStringList{"101"});
}

void TestReservationSection::addListsTheNewBookingUntilTheNextSearch()
{
    TBookingDatabase db;
    BookFour(db);
    auto section = ShownSection();
    // The descending sort shows that the new booking is focused wherever it lands, not by its
    // position.
    section->MainGrid->SortByColumn(colCode, Qt::DescendingOrder);

    TScriptedUi ui;
    // The first handler works the reservation editor. Its room-guest add opens the second dialog
    // (FillLine), which in turn opens the room picker (PickRoom). The editor then fills the names
    // and confirms.
    ui.Dialogs = {[](QDialog& editor) {
                      TypeDate(&editor, "edtBookTime", Day(-30)); // booked outside the searched days
                      Click(&editor, "btnRoomGuestAdd");
                      SectionTestKit::Fill(editor, {{"edtFirstName", "Eva"}, {"edtLastName", "Falk"}});
                      Click(&editor, "btnOK");
                      return editor.result();
                  },
                  FillLine("Eva Falk"), PickRoom("102")};
    section->AddRecord();

    QCOMPARE(ui.Texts(TScriptedUi::Dialog),
             (QStringList{"ReservationEditForm", "ReservationRoomGuestEditForm", "RoomSelectForm"}));
    // The booking is saved with a booking time 30 days back, outside "Today", yet it is appended
    // to the list and focused. The next RefreshSection reruns the search and drops it, so the
    // count goes 4, then 3.
    QCOMPARE(db.Count("Reservation", "FirstName = 'Eva'"), 1);
    QCOMPARE(section->Reservations().Count(), 4);
    QCOMPARE(FocusedText(section->MainGrid, colGuestName), QString("Eva Falk"));
    QCOMPARE(ColumnTexts(section->cxGrid1, 0), QStringList{"102"});
    section->RefreshSection();
    QCOMPARE(section->Reservations().Count(), 3);
}

void TestReservationSection::cancelledAddChangesNothing()
{
    TBookingDatabase db;
    BookFour(db);
    auto section = ShownSection();
    section->MainGrid->FocusRow(2);
    // With no Dialogs scripted, the editor ends cancelled. The list, the focused row 2 and the
    // four stored reservations stay as they were.
    TScriptedUi ui; // the editor is cancelled
    section->AddActionExecute();
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"ReservationEditForm"});
    QCOMPARE(ColumnTexts(section->MainGrid, colCode), (QStringList{"A1", "A2", "A3"}));
    QCOMPARE(section->MainGrid->FocusedRow(), 2);
    QCOMPARE(db.Count("Reservation"), 4);
}

void TestReservationSection::editAssignsBackAndReloadsTheRooms()
{
    TBookingDatabase db;
    BookFour(db);
    auto section = ShownSection();
    section->MainGrid->FocusRow(1);
    TScriptedUi ui;
    // Focusing row 0 of the editor's line grid before deleting removes A2's line for room 102 and
    // leaves 103.
    ui.Dialogs = {[](QDialog& editor) {
        auto* grid = Child<TGridView>(&editor, "cxGrid1");
        grid->FocusRow(0);
        Click(&editor, "btnRoomGuestDelete");
        SectionTestKit::Fill(editor, {{"edtCompanyName", "Nordic AB"}, {"cbbStatus", "Pending"}});
        Click(&editor, "btnOK");
        return editor.result();
    }};
    // The single true answers the question titled "Edit Reservation" that the edit raises before
    // saving.
    ui.Answers = {true};
    SectionTestKit::DoubleClickRow(section->MainGrid, 1);

    QCOMPARE(ui.Asked.first().Title, QString("Edit Reservation"));
    QCOMPARE(FocusedText(section->MainGrid, colCompanyName), QString("Nordic AB"));
    QCOMPARE(FocusedText(section->MainGrid, colStatus), QString("Pending"));
    // The room count is derived from the remaining lines: two minus the deleted one gives 1.
    QCOMPARE(FocusedText(section->MainGrid, colRoomNum), QString("1"));
    QCOMPARE(ColumnTexts(section->cxGrid1, 0), QStringList{"103"});
    QCOMPARE(db.Value("Select CompanyName From Reservation Where Code = 'A2'"), QString("Nordic AB"));
}

void TestReservationSection::deleteAsksRemovesAndFreesTheRooms()
{
    TBookingDatabase db;
    BookFour(db);
    auto section = ShownSection();
    // With the descending sort, row 1 is A2, the booking with two rooms.
    section->MainGrid->SortByColumn(colCode, Qt::DescendingOrder); // A3, A2, A1
    section->MainGrid->FocusRow(1);
    const QString id = section->SelectedReservation()->ID();

    TScriptedUi ui;
    // With no answer scripted, the confirmation is declined and all three rows remain.
    section->DeleteRecord();
    QCOMPARE(ui.Texts(TScriptedUi::Question),
             QStringList{"Are you sure you want to delete this reservation?"});
    QCOMPARE(section->Reservations().Count(), 3);

    ui.Answers = {true};
    section->DeleteRecord();
    QCOMPARE(ColumnTexts(section->MainGrid, colCode), (QStringList{"A3", "A1"}));
    // After the deletion the focus goes to the row above the removed one, here A3.
    QCOMPARE(FocusedText(section->MainGrid, colCode), QString("A3")); // the row shown above it
    // The reservation is only flagged as deleted. Its room occupation rows are removed, while its
    // two room-guest lines for 102 and 103 stay.
    QCOMPARE(db.Value("Select IsDelete From Reservation Where ID = ?", {id}), QString("1"));
    QCOMPARE(db.Count("RoomOccupation", "ReservationID = ?", {id}), 0);
    QCOMPARE(db.Count("ReservationRoomGuest", "ReservationID = ?", {id}), 2);

    // Two more confirmed deletions empty the list, after which Edit and Delete are disabled like
    // for an empty range.
    ui.Answers = {true, true};
    section->DeleteRecord();
    section->DeleteRecord();
    QCOMPARE(section->MainGrid->RecordCount(), 0);
    QCOMPARE(section->cxGrid1->RecordCount(), 0);
    QVERIFY(!section->EditAction->isEnabled());
    QVERIFY(!section->DeleteAction->isEnabled());
}

void TestReservationSection::onlyRoleOneDeletes()
{
    // A database built with 2 leaves Delete disabled. DeleteRecord then asks nothing, even with a
    // yes ready, and all four bookings stay undeleted.
    TBookingDatabase db(2);
    BookFour(db);
    auto section = ShownSection();
    QVERIFY(section->AddAction->isEnabled());
    QVERIFY(section->EditAction->isEnabled());
    QVERIFY(!section->DeleteAction->isEnabled());
    TScriptedUi ui;
    ui.Answers = {true};
    section->DeleteRecord();
    QVERIFY(ui.Asked.isEmpty());
    QCOMPARE(db.Count("Reservation", "IsDelete = 0"), 4);
}

void TestReservationSection::findSearchesAllDatesIgnoringLetterCase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    // Matching ignores case even for letters such as Å, Ö and É. "berg" finds Berg, Öberg and OLD,
    // whose last name the test changes to Berg.
    QTest::newRow("code") << "a3" << QStringList{"A3"};
    QTest::newRow("first and last name") << "anna berg" << QStringList{"A1"};
    QTest::newRow("letters beyond English") << "ÅSA ÖBERG" << QStringList{"A2"};
    QTest::newRow("part of a name, any date") << "berg" << QStringList{"A1", "A2", "OLD"};
    QTest::newRow("booked last month") << "lind" << QStringList{"LAST"};
    QTest::newRow("part of a room guest's name") << "ylvi" << QStringList{"LAST"};
    QTest::newRow("room guest beyond English") << "ÉLODIE" << QStringList{"A2"};
    QTest::newRow("company") << "nordic" << QStringList{"A3"};
    QTest::newRow("phone") << "555-77" << QStringList{"A1"};
    QTest::newRow("email") << "DAHL@" << QStringList{"A3"};
    QTest::newRow("no match") << "zzz" << QStringList{};
}

// The find box looks through the bookings of every date, not only the period's, and says so.
void TestReservationSection::findSearchesAllDatesIgnoringLetterCase()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    TBookingDatabase db;
    BookFour(db);
    // OLD is renamed so that a partial name also matches a booking outside the period.
    db.Exec("Update Reservation Set LastName = 'Berg' Where Code = 'OLD'");
    // LAST stays from 30 to 28 days back and, like OLD's 7, is booked 35 days back, well outside
    // "Today".
    const QString last = db.Book("LAST", {-30, -28}, {"103"}, "Dora", "Lind", 35);
    db.Exec("Update ReservationRoomGuest Set GuestName = 'Sylvia Lind' Where ReservationID = ?", {last});
    // Only A2's line in room 103 gets the non-English room guest name, so "ÉLODIE" must match
    // through the room-guest lines.
    db.Exec("Update ReservationRoomGuest Set GuestName = 'Élodie Roux' Where RoomID = ? And ReservationID In "
            "(Select ID From Reservation Where Code = 'A2')",
            {db.RoomID("103")});
    db.Exec("Update Reservation Set CompanyName = 'Nordic Tours', Email = 'carl.dahl@example.org' Where Code "
            "= 'A3'");
    db.Exec("Update Reservation Set Phone = '555-7788' Where Code = 'A1'");
    auto section = ShownSection();
    // The scope label stays hidden until a find has run.
    QVERIFY(section->lblFindScope->isHidden());
    section->FindAction->trigger();
    // In a run without an active window nothing may hold focus, so both outcomes count.
    QVERIFY(section->edtFind->hasFocus() || !QApplication::focusWidget());
    QTest::keyClicks(section->edtFind, typed);
    // The check waits with QTRY because the find may run after the typing rather than on each key.
    QTRY_VERIFY(section->lblFindScope->isVisibleTo(section.get()));
    QStringList shown = ColumnTexts(section->MainGrid, colCode);
    shown.sort();
    QCOMPARE(shown, codes);
    QCOMPARE(section->lblFindScope->text(), QString("Found among bookings of all dates"));
    QCOMPARE(section->MainGrid->FooterText(colCode), QString("%1 Reservation(s)").arg(codes.size()));
    // Edit is enabled only when the find lists at least one booking, so "zzz" disables it.
    QCOMPARE(section->EditAction->isEnabled(), !codes.isEmpty());
}

void TestReservationSection::enterInTheFindBoxOpensTheBookingAndEmptyingReturnsToThePeriod()
{
    TBookingDatabase db;
    BookFour(db);
    auto section = ShownSection();
    // With no Dialogs scripted, the editor that Return opens is cancelled right away.
    TScriptedUi ui;
    section->FindAction->trigger();
    QTest::keyClicks(section->edtFind, "dora");
    // "dora" matches only OLD, and Return opens that match in the editor.
    QTest::keyClick(section->edtFind, Qt::Key_Return);
    QCOMPARE(ColumnTexts(section->MainGrid, colCode), QStringList{"OLD"});
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"ReservationEditForm"});

    // Emptying the box hides the scope label and returns the list to the period's three bookings.
    section->edtFind->clear();
    QTRY_VERIFY(section->lblFindScope->isHidden());
    QCOMPARE(ColumnTexts(section->MainGrid, colCode), (QStringList{"A1", "A2", "A3"}));
}

void TestReservationSection::groupingByStatusShowsCountsAndTotals()
{
    TBookingDatabase db;
    BookFour(db);
    // A1 and A2 get 120.5 each, so Confirmed totals $241.00 while the cancelled A3 stays at $0.00.
    db.Exec("Update Reservation Set FinalTotal = 120.5 Where Code In ('A1', 'A2')");
    auto section = ShownSection();
    // After grouping, the grid shows two group rows, with Cancel sorted before Confirmed.
    section->MainGrid->GroupByColumn(colStatus);
    QCOMPARE(section->MainGrid->RowCount(), 2);
    QCOMPARE(section->MainGrid->GroupRowText(0), QString("Status : Cancel (1 Reservation(s), Total $0.00)"));
    QCOMPARE(section->MainGrid->GroupRowText(1),
             QString("Status : Confirmed (2 Reservation(s), Total $241.00)"));
    QCOMPARE(section->MainGrid->FooterText(colTotal), QString("Total $241.00"));
}

void TestReservationSection::enterInTheFilterSearches()
{
    TBookingDatabase db;
    BookFour(db);
    auto section = ShownSection();
    auto* from = section->edtFrom;
    from->setFocus();
    from->selectAll();
    QTest::keyClick(from, Qt::Key_Delete);
    // The date typed is taken only when the box receives Return, which then searches a week back
    // and lists 4 bookings.
    QTest::keyClicks(from, Day(-7).toString("yyyy-M-d")); // read when the box takes Enter
    QTest::keyClick(from, Qt::Key_Return);
    // Lets queued handling of the Return finish before the count is read.
    QCoreApplication::processEvents();
    QCOMPARE(section->Reservations().Count(), 4);

    // Preset index 0 followed by Return searches again and brings the list back to today's three
    // bookings.
    section->cbbBookTime->setCurrentIndex(0);
    QTest::keyClick(section->cbbBookTime, Qt::Key_Return);
    QCOMPARE(section->Reservations().Count(), 3);
}

// Insert adds, Delete deletes, Up and Down move, as in the other lists.
void TestReservationSection::keysOfTheMainWindowAct()
{
    TBookingDatabase db;
    BookFour(db);
    auto section = ShownSection();
    // The focus starts on A1, so two moves down reach A3 and one up returns to A2.
    section->SelectNext();
    section->SelectNext();
    QCOMPARE(FocusedText(section->MainGrid, colCode), QString("A3"));
    section->SelectPrior();
    QCOMPARE(FocusedText(section->MainGrid, colCode), QString("A2"));
    TScriptedUi ui;
    // With nothing scripted, the editor is cancelled and the delete confirmation is declined, so
    // each key raises exactly one dialog or question.
    section->AddRecord();
    section->DeleteRecord();
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"ReservationEditForm"});
    QCOMPARE(ui.Texts(TScriptedUi::Question).size(), 1);
}

void TestReservationSection::columnWidthsAreKept()
{
    TBookingDatabase db;
    {
        auto section = ShownSection();
        // Auto width is turned off first so that the width set by hand is not recomputed.
        section->MainGrid->SetColumnAutoWidth(false);
        section->MainGrid->ColumnByName("colCode")->SetWidth(123);
        section->cxGrid1->SetColumnAutoWidth(false);
        section->cxGrid1->ColumnByName("colRoomGuestGuestName")->SetWidth(77);
    }
    // The widths are written under the "Reservation" section, keyed by column name, when the
    // section is destroyed at the end of the inner scope.
    QCOMPARE(ConfigManager->ReadInteger("Reservation", "colCode", 0), 123);
    QCOMPARE(ConfigManager->ReadInteger("Reservation", "colRoomGuestGuestName", 0), 77);
}

OSTRAKON_TEST(TestReservationSection);
#include "tst_ReservationSection.moc"
