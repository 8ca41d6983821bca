/*
 * Tests for the room picker and the room-guest line editor. For the picker they check which rooms
 * it offers for a stay given other bookings and the open reservation's own nights and lines, the
 * 600 ms input timer and F5, keys in the filter, and copying the chosen room on OK. For the line
 * editor they check its required room and name, the new ID it gives on OK, and that cancelling
 * after picking a room adds no line. TPicker binds a picker to a stay given in day offsets and
 * shows it; its Query triggers QueryAction directly rather than waiting for the timer, and reads
 * back the rooms listed.
 */
#include "ReservationEditorKit.h"
#include "ReservationTestKit.h"
#include "common/TestRegistry.h"
#include "reservations/ReservationRoomGuestEditFrm.h"
#include "reservations/RoomSelectFrm.h"
#include "store/RoomDSClasses.h"

#include <QLabel>
#include <QTimer>

using namespace ReservationTestKit;
using namespace ReservationEditorKit;
using SectionTestKit::Child;

namespace {

// A picker for a stay of the reservation with the given ID and lines, shown.
struct TPicker {
    // Room is the target the form fills on OK. As it is declared before Form, it is built first
    // and destroyed after it, so it outlives the form bound to it.
    TRoom Room;
    TRoomSelectForm Form;
    TPicker(const TReservationRoomGuestList& lines, TStay stay, const QString& reservationID = QString())
    {
        // An empty reservationID means the picker treats every other booking's nights as taken.
        Form.BindRoomSelect(Room, lines, DateTimeFromQDate(Day(stay.CheckIn)),
                            DateTimeFromQDate(Day(stay.CheckOut)), reservationID);
        Form.show();
    }
    QStringList Query()
    {
        Child<QAction>(&Form, "QueryAction")->trigger();
        return PickerRooms(Form);
    }
};

} // namespace

class TestRoomSelect : public QObject {
    Q_OBJECT
private slots:
    void offersRoomsFreeOverTheWholeStay();
    void ownNightsAndOpenLines();
    void stayThatBeganInThePastIsCheckedEveryNight();
    void typingQueriesAfterTheTimerAndF5AtOnce();
    void upAndDownInTheFilterMoveTheGrid();
    void okCopiesTheChosenRoom();
    void newLineNeedsARoomAndAName();
    void okGivesTheLineANewID();
    void cancelAfterPickingLeavesTheLinesAlone();
};

void TestRoomSelect::offersRoomsFreeOverTheWholeStay()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    // Room 103 is marked unavailable but is still listed. Room 101's booking from day 3 to 5 holds
    // night +3, which the stay from 1 to 4 (nights +1 to +3) also needs.
    db.AddRoom("103", 1);                     // unavailable, still offered
    db.Book("202401010001", {3, 5}, {"101"}); // the last night of the stay below
    TReservationRoomGuestList none;
    TPicker picker(none, {1, 4});
    // Nothing is said before the first query: "0 rooms free" would be read as a full hotel.
    QCOMPARE(Child<QLabel>(&picker.Form, "lblFreeRooms")->text(), QString());
    QCOMPARE(picker.Query(), (QStringList{"102", "103"}));
    QCOMPARE(SectionTestKit::ColumnTexts(Child<TGridView>(&picker.Form, "cxGrid1"), 4),
             (QStringList{"Available", "Unavailable"}));
    // The room marked Unavailable is listed but not counted as free.
    QCOMPARE(Child<QLabel>(&picker.Form, "lblFreeRooms")->text(), QString("1 room(s) free for the stay"));
    QCOMPARE(picker.Form.windowTitle(), QString("Select a room"));

    // The day of departure is no night of the stay: a booking from then on does not count.
    TPicker before(none, {1, 3});
    // The stay from 1 to 3 uses nights +1 and +2, so the booking from +3 on leaves 101 free.
    QCOMPARE(before.Query(), (QStringList{"101", "102", "103"}));
}

void TestRoomSelect::ownNightsAndOpenLines()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    db.AddRoom("103");
    // The booking holds rooms 101 and 102 for nights +1 and +2.
    const QString id = db.Book("202401010001", {1, 3}, {"101", "102"});
    // The open reservation still has the line of 102; the line of 101 was removed in the editor.
    TReservationRoomGuestList lines;
    lines.Add(db.Line("102", "Bo").release());
    TPicker picker(lines, {1, 3}, id);
    // With its own ID the picker ignores the reservation's stored nights. 102 is still held by an
    // open line, so only 101 and 103 are offered.
    QCOMPARE(picker.Query(), (QStringList{"101", "103"}));
    // Another reservation's nights do hide them.
    TPicker other(lines, {1, 3}, QString());
    // As another reservation, both stored nights count, so only 103 is free.
    QCOMPARE(other.Query(), QStringList{"103"});
}

void TestRoomSelect::stayThatBeganInThePastIsCheckedEveryNight()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    const QString inHouse = db.Book("IN", {-2, 3}, {"101"});
    db.Book("OTHER", {1, 2}, {"102"}); // tomorrow night only
    TReservationRoomGuestList none;
    // The stay runs from two days back to day 3, and every night from -2 on is checked, not only
    // those from today.
    TPicker picker(none, {-2, 3}, inHouse);
    QCOMPARE(picker.Query(), QStringList{"101"}); // its own room; 102 is taken tomorrow
}

void TestRoomSelect::typingQueriesAfterTheTimerAndF5AtOnce()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    TReservationRoomGuestList none;
    TPicker picker(none, {1, 2});
    // The timer starts on show, so no rooms are listed until it fires. The test calls
    // InputTimerTimer itself instead of waiting 600 ms.
    QCOMPARE(picker.Form.InputTimer()->interval(), 600);
    QVERIFY(picker.Form.InputTimer()->isActive()); // the first query waits for the timer
    QCOMPARE(picker.Form.Rooms().Count(), 0);

    picker.Form.InputTimerTimer(); // the timer fires
    QCOMPARE(PickerRooms(picker.Form), (QStringList{"101", "102"}));
    QVERIFY(!picker.Form.InputTimer()->isActive());

    auto* filter = Child<QLineEdit>(&picker.Form, "edtFilter");
    QTest::keyClicks(filter, "102");
    QCOMPARE(PickerRooms(picker.Form), (QStringList{"101", "102"})); // not on every keystroke
    // Each keystroke restarts the timer instead of querying.
    QVERIFY(picker.Form.InputTimer()->isActive());
    picker.Form.InputTimerTimer(); // the timer fires
    QCOMPARE(PickerRooms(picker.Form), QStringList{"102"});

    QTest::keyClick(filter, Qt::Key_Backspace);
    picker.Form.activateWindow();
    // F5 is a window shortcut, so the window must be active before the key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&picker.Form));
    QTest::keyClick(filter, Qt::Key_F5);
    QCOMPARE(PickerRooms(picker.Form), (QStringList{"101", "102"})); // "10" is part of both names
}

void TestRoomSelect::upAndDownInTheFilterMoveTheGrid()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    db.AddRoom("103");
    TReservationRoomGuestList none;
    TPicker picker(none, {1, 2});
    picker.Query();
    auto* filter = Child<QLineEdit>(&picker.Form, "edtFilter");
    auto* grid = Child<TGridView>(&picker.Form, "cxGrid1");
    filter->setFocus();
    QCOMPARE(grid->FocusedRow(), 0);
    // Down and Up typed in the filter move the grid's focused row, from 0 to 2 and back to 1,
    // while the filter keeps the keyboard focus.
    QTest::keyClick(filter, Qt::Key_Down);
    QTest::keyClick(filter, Qt::Key_Down);
    QCOMPARE(grid->FocusedRow(), 2);
    QTest::keyClick(filter, Qt::Key_Up);
    QCOMPARE(grid->FocusedRow(), 1);
    QVERIFY(filter->hasFocus() || !QApplication::focusWidget());
}

void TestRoomSelect::okCopiesTheChosenRoom()
{
    TBookingDatabase db;
    db.AddRoom("101");
    const QString id = db.AddRoom("102");
    TReservationRoomGuestList none;
    TPicker picker(none, {1, 2});
    auto* ok = Child<QPushButton>(&picker.Form, "btnOK");
    // OK stays disabled until a query has listed a room to choose.
    QVERIFY(!ok->isEnabled());
    picker.Query();
    Child<TGridView>(&picker.Form, "cxGrid1")->FocusRow(1);
    // A double click on a row accepts the form (result 1) and copies the room's ID, name and type
    // into picker.Room.
    SectionTestKit::DoubleClickRow(Child<TGridView>(&picker.Form, "cxGrid1"), 1);
    QCOMPARE(picker.Form.result(), 1);
    QCOMPARE(picker.Room.ID(), id);
    QCOMPARE(picker.Room.Name(), QString("102"));
    QCOMPARE(picker.Room.RoomType(), QString("Double"));
}

void TestRoomSelect::newLineNeedsARoomAndAName()
{
    TBookingDatabase db;
    db.AddRoom("101");
    TReservationRoomGuestList lines;
    TReservationRoomGuest line;
    TReservationRoomGuestEditForm editor;
    editor.BindRoomGuest(line, lines, DateTimeFromQDate(Day(1)), DateTimeFromQDate(Day(2)));
    editor.show();
    // An unbound line gets the "Add" title and the default guest name. The room can only be set
    // through the picker, since its field is read-only.
    QCOMPARE(editor.windowTitle(), QString("Add Room-Guest"));
    QCOMPARE(Text(&editor, "edtGuestName"), QString("No Name"));
    QVERIFY(Child<QLineEdit>(&editor, "edtRoom")->isReadOnly());
    auto* ok = Child<QPushButton>(&editor, "btnOK");
    // OK needs both a room and a guest name that is not blank.
    QVERIFY(!ok->isEnabled());

    TScriptedUi ui;
    ui.Dialogs = {PickRoom("101")};
    Click(&editor, "btnRoom");
    QCOMPARE(Text(&editor, "edtRoom"), QString("101"));
    QCOMPARE(Text(&editor, "edtRoomType"), QString("Double"));
    QVERIFY(ok->isEnabled());
    // A name of only spaces counts as empty. A name with leading spaces counts and is stored with
    // its spaces kept.
    SectionTestKit::Fill(editor, {{"edtGuestName", "   "}});
    QVERIFY(!ok->isEnabled());
    SectionTestKit::Fill(editor, {{"edtGuestName", "  Eva"}, {"edtPhone", "555"}});
    QVERIFY(ok->isEnabled());
    Click(&editor, "btnOK");
    QCOMPARE(editor.result(), 1);
    QCOMPARE(line.GuestName(), QString("  Eva"));
    QCOMPARE(line.Phone(), QString("555"));
    QCOMPARE(line.RoomID(), db.RoomID("101"));
    // A new line defaults to one adult.
    QCOMPARE(line.AdultNum(), 1);
}

void TestRoomSelect::okGivesTheLineANewID()
{
    TBookingDatabase db;
    db.AddRoom("101");
    TReservationRoomGuestList lines;
    auto line = db.Line("101", "Ann");
    // Giving the line an ID makes the editor open it as an existing line, titled "Edit
    // Room-Guest".
    line->SetID(TTestDatabase::NewID());
    const QString oldID = line->ID();
    TReservationRoomGuestEditForm editor;
    editor.BindRoomGuest(*line, lines, DateTimeFromQDate(Day(1)), DateTimeFromQDate(Day(2)));
    editor.show();
    QCOMPARE(editor.windowTitle(), QString("Edit Room-Guest"));
    QCOMPARE(Text(&editor, "edtRoom"), QString("101"));
    Click(&editor, "btnOK");
    // OK replaces the ID with a fresh one of 38 characters, even when nothing was changed.
    QCOMPARE(line->ID().size(), 38);
    QVERIFY(line->ID() != oldID);
}

void TestRoomSelect::cancelAfterPickingLeavesTheLinesAlone()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    TReservation reservation;
    auto editor = OpenEditor(reservation);
    TScriptedUi ui;
    // The first line, for room 101, is added through the scripted dialogs.
    AddLine(ui, editor.get(), "101", "Ann");
    // The second line editor picks 102 through the picker, then is cancelled, so no line is added
    // and the room count stays 1.
    ui.Dialogs << [](QDialog& lineEditor) {
        Click(&lineEditor, "btnRoom");
        Click(&lineEditor, "btnCancel");
        return lineEditor.result();
    } << PickRoom("102");
    Click(editor.get(), "btnRoomGuestAdd");
    QCOMPARE(LineRooms(editor.get()), QStringList{"101"});
    QCOMPARE(reservation.RoomNum(), 1);
}

OSTRAKON_TEST(TestRoomSelect);
#include "tst_RoomSelect.moc"
