/*
 * Drives the reservation editor through its widgets against a test booking database and checks
 * both what the dialog shows and what it writes. Each test builds a fresh TBookingDatabase and
 * opens an editor on a new TReservation or on a copy loaded by Stored or LoadReservation. It then
 * acts through typed dates, amounts, clicks and keys, and compares the dialog's result, its boxes
 * and the stored rows. TScriptedUi records the questions, errors and dialogs the editor raises and
 * answers them from Answers, so a test fills Answers before the click that should be confirmed. A
 * Snapshot taken before an action and compared after it shows that a refused or failed save left
 * the database as it was.
 */
#include "ReservationEditorKit.h"
#include "ReservationTestKit.h"
#include "common/TestRegistry.h"
#include "reservations/ReservationEditFrm.h"
#include "ui/widgets/PickCombo.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace ReservationTestKit;
using namespace ReservationEditorKit;
using SectionTestKit::Child;

namespace {

// The last reservation number handed out.
QString ReservationCounter(TTestDatabase& db)
{
    // Count is also the name of an SQL aggregate, so the column is quoted through the dialect
    // rather than written bare. The value comes back as text, which is why callers compare it with
    // QString::number.
    return db.Value(QString("Select %1 From NameCount Where Name = 'Reservation'")
                        .arg(TSqlDialect::QuoteIdentifier("Count")));
}

// Finds a stored reservation by loading the reservations listed for the last 30 days up to today
// and matching the ID. The match is copied with Assign because the list is local and its items go
// away on return. It returns null when the ID is not among the loaded ones.
static std::unique_ptr<TReservation> Stored(const QString& id)
{
    TReservationList list;
    FrameManager->LoadReservations(list, Today() - 30, Today());
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Items(i)->ID() == id) {
            auto copy = std::make_unique<TReservation>();
            copy->Assign(*list.Items(i));
            return copy;
        }
    }
    return nullptr;
}

} // namespace

// QtTest runs each private slot as a test on its own; a slot ending in _data supplies the rows
// that its namesake fetches with QFETCH, and that slot then runs once per row.
class TestReservationEdit : public QObject {
    Q_OBJECT
private slots:
    void newReservationStartsWithTodayAndDrawsACode();
    void codeHasAtLeastFourDigits_data();
    void codeHasAtLeastFourDigits();
    void dateRules();
    void changingTheStayKeepsTheLines();
    void aStayOntoATakenNightMarksTheLineAndIsRefused();
    void amountsFollowEveryKeystroke();
    void newReservationWithTwoRoomsIsStored();
    void storedReservationOpensWithItsStoredStay();
    void okWithoutTouchingTheStayWritesTheSameStay();
    void userMovingCheckInIntoThePastGetsToday();
    void failedSaveKeepsTheDatabaseAndTheEditor();
    void failedSaveOfAStoredReservationKeepsItsLines();
    void doubleBookingIsRefusedWithTheRoomAndNight();
    void cancelledNewReservationOnlyUsesItsNumber();
    void cancelStatusKeepsLinesWithoutOccupation();
    void payMethodShownAndResetByTheListManager();
    void expiryChoices();
    void lineDeleteAsksAndUpdatesCounts();
    void anEmptyBookTimeIsNeverStoredNorShownAsTheCalendarStart();
    void amountsAreStoredAsShown();
    void halfFinishedBookingsAreRefusedOrAsked_data();
    void halfFinishedBookingsAreRefusedOrAsked();
    void closingWithChangesAsks();
    void anExistingLineOpensInTheGuestNameAndTabPassesReadOnlyBoxes();
};

// With an empty database the first number drawn is today's date followed by 0001, and the code is
// written into the reservation as well as shown.
void TestReservationEdit::newReservationStartsWithTodayAndDrawsACode()
{
    TBookingDatabase db;
    TReservation first;
    auto editor = OpenEditor(first);
    QCOMPARE(editor->windowTitle(), QString("Add Reservation"));
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    QCOMPARE(Text(editor.get(), "edtCode"), today + "0001");
    QCOMPARE(first.Code(), today + "0001");
    QCOMPARE(Text(editor.get(), "edtCheckInDate"), DayText(0));
    QCOMPARE(Text(editor.get(), "edtCheckOutDate"), DayText(1));
    // A new stay runs from today to tomorrow, so the night count starts at 1, while no line exists
    // yet, so the room count starts at 0.
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtDayNum")->Value(), 1);
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtRoomNum")->Value(), 0);
    QCOMPARE(Child<TPickCombo>(editor.get(), "cbbStatus")->Text(), QString("Pending"));
    QCOMPARE(Child<TPickCombo>(editor.get(), "cbbHasCar")->Text(), QString("Yes"));
    QCOMPARE(Text(editor.get(), "edtBookTime"), DayText(0));
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtBalance")->DisplayText(), QString("$0.00"));
    QVERIFY(Child<QLineEdit>(editor.get(), "edtCode")->isReadOnly());
    QVERIFY(Child<QPushButton>(editor.get(), "btnOK")->isEnabled());
    // Editing a room-guest line needs a selected line, and a new reservation has none.
    QVERIFY(!Child<QPushButton>(editor.get(), "btnRoomGuestEdit")->isEnabled());
    // Destroying the first editor without pressing OK shows that drawing a number does not wait
    // for the save.
    editor.reset();

    // The next editor draws the next number, whether or not the first one saved.
    TReservation second;
    QCOMPARE(Text(OpenEditor(second).get(), "edtCode"), today + "0002");
}

void TestReservationEdit::codeHasAtLeastFourDigits_data()
{
    // Each row pairs the stored counter with the digits expected after the date: the number is
    // zero-padded to four digits and grows past four without being cut.
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("number");
    QTest::newRow("37th") << 37 << "0037";
    QTest::newRow("9999th") << 9999 << "9999";
    QTest::newRow("past 9999") << 12345 << "12345";
}

void TestReservationEdit::codeHasAtLeastFourDigits()
{
    QFETCH(int, counter);
    QFETCH(QString, number);
    TBookingDatabase db;
    // Seeds the counter so that the next draw starts from a known value; with 37 stored, the
    // editor shows ...0037 and leaves 38 behind.
    db.Insert("NameCount", {{"Name", "Reservation"}, {"Count", counter}});
    TReservation reservation;
    auto editor = OpenEditor(reservation);
    QCOMPARE(Text(editor.get(), "edtCode"), QDate::currentDate().toString("yyyyMMdd") + number);
    // The counter is read back as text, so 12345 must come back as "12346".
    QCOMPARE(ReservationCounter(db), QString::number(counter + 1));
}

void TestReservationEdit::dateRules()
{
    TBookingDatabase db;
    TReservation reservation;
    auto editor = OpenEditor(reservation);

    // A check-in date three days back is not kept; the box falls back to today.
    TypeDate(editor.get(), "edtCheckInDate", Day(-3));
    QCOMPARE(Text(editor.get(), "edtCheckInDate"), DayText(0));

    // With check-in today, a check-out five days on gives 5 nights.
    TypeDate(editor.get(), "edtCheckOutDate", Day(5));
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtDayNum")->Value(), 5);
    // Moving check-in to day 7, past the check-out on day 5, pushes check-out to the day after it
    // (day 8) and resets the night count to 1.
    TypeDate(editor.get(), "edtCheckInDate", Day(7));
    QCOMPARE(Text(editor.get(), "edtCheckOutDate"), DayText(8));
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtDayNum")->Value(), 1);

    // A check-out on the check-in day is not allowed either; it is moved to the next day. The
    // reservation record follows the boxes, not just the screen.
    TypeDate(editor.get(), "edtCheckOutDate", Day(7));
    QCOMPARE(Text(editor.get(), "edtCheckOutDate"), DayText(8));
    QCOMPARE(reservation.CheckInDate(), DayText(7));
    QCOMPARE(reservation.CheckOutDate(), DayText(8));
    QCOMPARE(reservation.DayNum(), 1);
}

// The lines' background, row by row: whether each is marked as not free.
static QList<bool> MarkedLines(QWidget* editor)
{
    // A row counts as marked when its first cell has a background colour; a row without a
    // BackgroundRole yields an invalid QColor and reads as false.
    auto* grid = Child<TGridView>(editor, "cxGrid1");
    QList<bool> marked;
    for (int row = 0; row < grid->RowCount(); ++row)
        marked << grid->RowsModel()->index(row, 0).data(Qt::BackgroundRole).value<QColor>().isValid();
    return marked;
}

// The label that names the rooms and nights that are taken; an empty text means every line is free
// for the current stay.
static QString RoomNotFreeText(QWidget* editor)
{
    return Child<QLabel>(editor, "lblRoomNotFree")->text();
}

// A family in two rooms stays a night longer: both rooms and guests are kept, the reservation's
// own nights do not count against it, and OK stores the new nights.
void TestReservationEdit::changingTheStayKeepsTheLines()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    // Book with {1, 3} stores a stay from day 1 to day 3, in other words the nights of days 1 and
    // 2, for each listed room.
    const QString id = db.Book("202401010001", {1, 3}, {"101", "102"});
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    // Moving check-out to day 4 adds the night of day 3. The rooms' own occupation for days 1 and
    // 2 must not count as a clash, so neither line is marked.
    TypeDate(editor.get(), "edtCheckOutDate", Day(4));
    QCOMPARE(LineRooms(editor.get()), (QStringList{"101", "102"}));
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtRoomNum")->Value(), 2);
    QCOMPARE(MarkedLines(editor.get()), (QList<bool>{false, false}));
    QCOMPARE(RoomNotFreeText(editor.get()), QString());

    TScriptedUi ui;
    Click(editor.get(), "btnOK");
    QCOMPARE(editor->result(), 1);
    // Nothing is asked on OK, so the save needs no confirmation when every line is free.
    QCOMPARE(ui.Asked.size(), 0);
    QStringList nights;
    // The expected occupation is room by room and then night by night: 2 rooms × 3 nights gives 6
    // entries.
    for (const char* room : {"101", "102"})
        for (int day = 1; day <= 3; ++day)
            nights << QString(room) + " " + DayText(day);
    QCOMPARE(db.Occupation(id), nights);
    // Both lines keep the guest name that Book wrote, which shows the lines are carried over
    // rather than rebuilt.
    QCOMPARE(
        db.Rows("Select GuestName From ReservationRoomGuest Where ReservationID = ? Order By Room", {id}),
        (QStringList{"Anna Berg", "Anna Berg"}));
}

// Extending onto a night another booking holds for one of the rooms: that line is marked at
// once and the room and night are named; OK refuses with them, stores nothing and stays open;
// another room for that line saves the whole new stay.
void TestReservationEdit::aStayOntoATakenNightMarksTheLineAndIsRefused()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    db.AddRoom("103");
    const QString id = db.Book("202401010001", {1, 3}, {"101", "102"});
    // A second booking holds room 102 for the nights of days 4 and 5, exactly the nights the
    // extension to day 6 adds.
    db.Book("OTHER", {4, 6}, {"102"}, "Other", "Desk");
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    TypeDate(editor.get(), "edtCheckOutDate", Day(6));
    QCOMPARE(LineRooms(editor.get()), (QStringList{"101", "102"}));
    // Only the second line, room 102, is marked; room 101 is free on the added nights.
    QCOMPARE(MarkedLines(editor.get()), (QList<bool>{false, true}));
    QCOMPARE(RoomNotFreeText(editor.get()),
             "Room 102 is not free on " + DayText(4) + ", " + DayText(5) + ".");

    const QString before = db.Snapshot();
    TScriptedUi ui;
    Click(editor.get(), "btnOK");
    // The refusal names the room and each taken night, in the same order as the label.
    QCOMPARE(ui.Texts(TScriptedUi::Error),
             QStringList{"Room 102 is already booked on " + DayText(4) + ", " + DayText(5) + "."});
    QCOMPARE(editor->result(), 0);
    QVERIFY(editor->isVisible());
    // An unchanged snapshot shows the refused save wrote nothing, neither the reservation nor its
    // occupation.
    QCOMPARE(db.Snapshot(), before);

    // Back to free nights, the mark goes; out again, it returns.
    TypeDate(editor.get(), "edtCheckOutDate", Day(4));
    QCOMPARE(MarkedLines(editor.get()), (QList<bool>{false, false}));
    TypeDate(editor.get(), "edtCheckOutDate", Day(5));
    QCOMPARE(MarkedLines(editor.get()), (QList<bool>{false, true}));

    Child<TGridView>(editor.get(), "cxGrid1")->FocusRow(1);
    ui.Answers = {true};
    Click(editor.get(), "btnRoomGuestDelete");
    AddLine(ui, editor.get(), "103", "Bo");
    QCOMPARE(RoomNotFreeText(editor.get()), QString());
    Click(editor.get(), "btnOK");
    QCOMPARE(editor->result(), 1);
    QStringList nights;
    // The stay still ends on day 5, so each kept room holds the nights of days 1 to 4, which gives
    // 8 entries.
    for (const char* room : {"101", "103"})
        for (int day = 1; day <= 4; ++day)
            nights << QString(room) + " " + DayText(day);
    QCOMPARE(db.Occupation(id), nights);
}

void TestReservationEdit::amountsFollowEveryKeystroke()
{
    TBookingDatabase db;
    TReservation reservation;
    auto editor = OpenEditor(reservation);
    // Final total is total − discount + tax and balance is final total − paid: 100 − 10 + 5 = 95,
    // with nothing paid.
    TypeAmount(editor.get(), "edtTotal", "100");
    TypeAmount(editor.get(), "edtDiscount", "10");
    TypeAmount(editor.get(), "edtTax", "5");
    QCOMPARE(reservation.Balance(), 95.0);
    // The key goes to the box without leaving it, so the tax becomes 50 and the totals update
    // while typing: 100 − 10 + 50 = 140.
    QTest::keyClick(Child<TCurrencyEdit>(editor.get(), "edtTax"), Qt::Key_0); // "50", no leaving the box
    QCOMPARE(reservation.FinalTotal(), 140.0);
    QCOMPARE(reservation.Balance(), 140.0);
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtFinalTotal")->DisplayText(), QString("$140.00"));
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtBalance")->DisplayText(), QString("$140.00"));
    // Tax is set back to 5 so that the next check starts from a known tax.
    TypeAmount(editor.get(), "edtTax", "5");

    // Full precision in the record, two decimals on the screen; a large discount goes negative.
    TypeAmount(editor.get(), "edtTotal", "33.333");
    // 33.333 − 100 + 5 = −61.667 stays in the record at full precision, while the box rounds it to
    // two places, −61.67.
    TypeAmount(editor.get(), "edtDiscount", "100");
    QCOMPARE(reservation.Total(), 33.333);
    QCOMPARE(reservation.FinalTotal(), (33.333 - 100) + 5);
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtFinalTotal")->DisplayText(), QString("$-61.67"));
}

void TestReservationEdit::newReservationWithTwoRoomsIsStored()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    TReservation reservation;
    auto editor = OpenEditor(reservation);
    // Check-out on day 3 with check-in today gives 3 nights, which is the DayNum expected in the
    // stored row.
    TypeDate(editor.get(), "edtCheckOutDate", Day(3));
    TScriptedUi ui;
    AddLine(ui, editor.get(), "101", "Ann Lee");
    QStringList offered;
    // The rooms offered for the second line are collected, so the test can see what the room
    // picker lists.
    AddLine(ui, editor.get(), "102", "Bo Lee", &offered);
    QCOMPARE(offered, QStringList{"102"}); // the first line's room is not offered again
    SectionTestKit::Fill(*editor, {{"edtFirstName", "Ann"},
                                   {"edtLastName", "Lee"},
                                   {"cbbStatus", "Confirmed"},
                                   {"cbbHasCar", "No"},
                                   {"edtCardNo", "4111"},
                                   {"memSpecialDetails", "Late arrival"}});
    // No discount or tax is typed, so the final total equals the 300 entered.
    TypeAmount(editor.get(), "edtTotal", "300");
    Click(editor.get(), "btnOK");

    QCOMPARE(editor->result(), 1);
    // The new ID is checked only for length, since its value is generated at save time.
    QCOMPARE(reservation.ID().size(), 38);
    QCOMPARE(db.Count("Reservation"), 1);
    // Status Confirmed is stored as 1 and HasCar No as 0. Two lines give RoomNum 2 and AdultNum 2,
    // and the row's fields are joined with "|".
    QCOMPARE(
        db.Rows(
            "Select Code, Status, CheckInDate, CheckOutDate, DayNum, RoomNum, AdultNum, HasCar, FirstName, "
            "SpecialDetails, FinalTotal From Reservation"),
        QStringList{reservation.Code() + "|1|" + DayText(0) + "|" + DayText(3) +
                    "|3|2|2|0|Ann|Late arrival|300"});
    // The card number is read back through Stored rather than selected, so it is checked as the
    // loaded reservation returns it.
    QCOMPARE(Stored(reservation.ID())->CardNo(), QString("4111"));
    QCOMPARE(db.Count("ReservationRoomGuest", "ReservationID = ?", {reservation.ID()}), 2);
    // 2 rooms × 3 nights (days 0 to 2) give 6 occupation entries, sorted by room and then by day.
    QCOMPARE(db.Occupation(reservation.ID()),
             (QStringList{"101 " + DayText(0), "101 " + DayText(1), "101 " + DayText(2), "102 " + DayText(0),
                          "102 " + DayText(1), "102 " + DayText(2)}));
}

// Stored: stay from three days ago to two days ahead, two rooms, amounts.
static QString BookInHouseGuest(TBookingDatabase& db)
{
    // The stay from day −3 to day 2 covers 5 nights, so with two rooms the occupation holds 10
    // entries. The amounts give a final total of 500 − 20 + 10 = 490 and, with 100 paid, a balance
    // of 390.
    db.AddRoom("101");
    db.AddRoom("102");
    const QString id = db.Book("202401010001", {-3, 2}, {"101", "102"});
    db.Exec("Update Reservation Set Total = 500, Discount = 20, Tax = 10, Paid = 100 Where ID = ?", {id});
    return id;
}

void TestReservationEdit::storedReservationOpensWithItsStoredStay()
{
    TBookingDatabase db;
    const QString id = BookInHouseGuest(db);
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);

    // A reservation loaded from the database opens under the edit title rather than the add title.
    QCOMPARE(editor->windowTitle(), QString("Edit Reservation"));
    // Check-in three days back is shown as stored. The rule that moves a past check-in to today
    // applies only to a date the user types.
    QCOMPARE(Text(editor.get(), "edtCheckInDate"), DayText(-3));
    QCOMPARE(Text(editor.get(), "edtCheckOutDate"), DayText(2));
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtDayNum")->Value(), 5);
    QCOMPARE(LineRooms(editor.get()), (QStringList{"101", "102"}));
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtRoomNum")->Value(), 2);
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtDiscount")->Value(), 20.0);
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtPaid")->Value(), 100.0);
    // 490 − 100 = 390, computed on opening from the stored amounts.
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtBalance")->DisplayText(), QString("$390.00"));
    QCOMPARE(reservation->CheckInDate(), DayText(-3));
}

// A discount for an in-house guest: only the amounts change in the database.
void TestReservationEdit::okWithoutTouchingTheStayWritesTheSameStay()
{
    TBookingDatabase db;
    const QString id = BookInHouseGuest(db);
    // The occupation and the line rows are captured before the edit, so the comparison after OK
    // can show that they were written back unchanged.
    const QStringList occupation = db.Occupation(id);
    QCOMPARE(occupation.size(), 10);
    const QStringList lines = db.Rows("Select ID, RoomID, GuestName From ReservationRoomGuest Order By ID");
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    TypeAmount(editor.get(), "edtDiscount", "0");
    Click(editor.get(), "btnOK");

    QCOMPARE(editor->result(), 1);
    // With the discount at 0 the balance becomes 500 + 10 − 100 = 410; the dates, night count and
    // paid amount stay as stored.
    QCOMPARE(db.Rows("Select CheckInDate, CheckOutDate, DayNum, Paid, Balance From Reservation Where ID = ?",
                     {id}),
             QStringList{DayText(-3) + "|" + DayText(2) + "|5|100|410"});
    QCOMPARE(db.Occupation(id), occupation);
    QCOMPARE(db.Rows("Select ID, RoomID, GuestName From ReservationRoomGuest Order By ID"), lines);
}

void TestReservationEdit::userMovingCheckInIntoThePastGetsToday()
{
    TBookingDatabase db;
    db.AddRoom("101");
    // A stay on days 2 to 4, both in the future, which the user then tries to start two days back.
    const QString id = db.Book("202401010001", {2, 4}, {"101"});
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    TypeDate(editor.get(), "edtCheckInDate", Day(-2));
    // The typed date is replaced by today, and check-out stays on day 4 because it is still after
    // check-in.
    QCOMPARE(Text(editor.get(), "edtCheckInDate"), DayText(0));
    QCOMPARE(Text(editor.get(), "edtCheckOutDate"), DayText(4));
    QCOMPARE(LineRooms(editor.get()), QStringList{"101"}); // the stay changed, the room is kept
}

// A booking whose second room cannot be written: nothing of it is kept, the editor stays open
// with what the user entered, and OK once the cause is gone stores it once.
void TestReservationEdit::failedSaveKeepsTheDatabaseAndTheEditor()
{
    TBookingDatabase db;
    db.AddRoom("101");
    // AddRoom returns the room's ID, which the failure rule needs, since it matches on RoomID
    // rather than on the room name.
    const QString blocked = db.AddRoom("102");
    // An unrelated booking of room 101 on day 5 puts existing rows into the snapshot, so the
    // comparison also covers rows that were there before.
    db.Book("202401010001", {5, 6}, {"101"}, "Other", "Guest");
    const QString before = db.Snapshot();
    // Makes any insert of occupation for room 102 fail. Room 101's rows are written before that
    // within the same save, so an unchanged snapshot shows they were rolled back too.
    db.FailOn("NoRoom102", "Insert", "RoomOccupation", QString("New.RoomID = '%1'").arg(blocked));

    TReservation reservation;
    auto editor = OpenEditor(reservation);
    TypeDate(editor.get(), "edtCheckOutDate", Day(2));
    TScriptedUi ui;
    AddLine(ui, editor.get(), "101", "Ann");
    AddLine(ui, editor.get(), "102", "Bo");
    SectionTestKit::Fill(*editor, {{"edtFirstName", "Ann"}});
    Click(editor.get(), "btnOK");

    QCOMPARE(ui.Texts(TScriptedUi::Error).size(), 1);
    // The error shown carries the database's own failure text.
    QVERIFY(ui.Texts(TScriptedUi::Error).first().contains("forced failure"));
    QCOMPARE(editor->result(), 0);
    QVERIFY(editor->isVisible());
    QCOMPARE(db.Snapshot(), before);
    // The typed name and both lines are still in the editor after the failure, so the user can
    // press OK again without entering anything anew.
    QCOMPARE(Text(editor.get(), "edtFirstName"), QString("Ann"));
    QCOMPARE(LineRooms(editor.get()), (QStringList{"101", "102"}));

    // With the failure removed, the same editor saves the same reservation. A count of one row for
    // its code shows the failed attempt left nothing behind to double up.
    db.StopFailing("NoRoom102", "RoomOccupation");
    Click(editor.get(), "btnOK");
    QCOMPARE(editor->result(), 1);
    QCOMPARE(db.Count("Reservation", "Code = ?", {reservation.Code()}), 1);
    QCOMPARE(db.Count("ReservationRoomGuest", "ReservationID = ?", {reservation.ID()}), 2);
    // Two rooms × 2 nights (days 0 and 1) give 4 occupation entries.
    QCOMPARE(db.Occupation(reservation.ID()).size(), 4);
}

void TestReservationEdit::failedSaveOfAStoredReservationKeepsItsLines()
{
    TBookingDatabase db;
    db.AddRoom("101");
    const QString blocked = db.AddRoom("102");
    const QString id = db.Book("202401010001", {1, 3}, {"101"});
    const QString before = db.Snapshot();
    // The stored reservation already has room 101. Adding 102 and changing the paid amount makes
    // the save write both, and the insert for 102 fails.
    db.FailOn("NoRoom102", "Insert", "RoomOccupation", QString("New.RoomID = '%1'").arg(blocked));
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    TScriptedUi ui;
    AddLine(ui, editor.get(), "102", "Bo");
    TypeAmount(editor.get(), "edtPaid", "70");
    Click(editor.get(), "btnOK");

    QCOMPARE(editor->result(), 0);
    // The paid amount and the existing line for 101 are left as they were in the database, since
    // the whole save is undone.
    QCOMPARE(db.Snapshot(), before);
    QCOMPARE(ui.Texts(TScriptedUi::Error).size(), 1);
}

// Another desk takes the room for a night of the stay while the editor is open (the lines came
// from the room search chart): the save is refused with the room and the night, nothing is
// stored, and the editor stays open for another room.
void TestReservationEdit::doubleBookingIsRefusedWithTheRoomAndNight()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    TReservation reservation;
    // Dates set on the reservation before the editor opens are used as the stay: the nights of
    // days 1 and 2.
    reservation.SetCheckInDate(DayText(1));
    reservation.SetCheckOutDate(DayText(3));
    TReservationRoomGuestList prefill;
    // The prefilled line is handed over as a raw pointer taken from the unique_ptr, so the list
    // now owns it.
    prefill.Add(db.Line("101", "No Name").release());
    auto editor = OpenEditor(reservation, &prefill);
    QCOMPARE(LineRooms(editor.get()), QStringList{"101"});
    // Booked after the editor has opened, so the clash appears only when OK checks the stay again.
    // The other booking's nights are days 2 and 3, and only day 2 overlaps.
    db.Book("OTHER", {2, 4}, {"101"}, "Other", "Desk");
    const QString before = db.Snapshot();

    TScriptedUi ui;
    Click(editor.get(), "btnOK");
    QCOMPARE(ui.Texts(TScriptedUi::Error), QStringList{"Room 101 is already booked on " + DayText(2) + "."});
    QCOMPARE(editor->result(), 0);
    QVERIFY(editor->isVisible());
    QCOMPARE(db.Snapshot(), before);

    Child<TGridView>(editor.get(), "cxGrid1")->FocusRow(0);
    ui.Answers = {true};
    Click(editor.get(), "btnRoomGuestDelete");
    QStringList offered;
    AddLine(ui, editor.get(), "102", "Eva", &offered);
    // Room 101 is not offered because it is taken on day 2, and it is no longer a line either, so
    // 102 is the only choice.
    QCOMPARE(offered, QStringList{"102"});
    Click(editor.get(), "btnOK");
    QCOMPARE(editor->result(), 1);
    // The replacement room holds the reservation's own two nights and nothing of the clashing
    // booking's.
    QCOMPARE(db.Occupation(reservation.ID()), (QStringList{"102 " + DayText(1), "102 " + DayText(2)}));
}

void TestReservationEdit::cancelledNewReservationOnlyUsesItsNumber()
{
    TBookingDatabase db;
    db.AddRoom("101");
    const QString before = db.Snapshot();
    TReservation reservation;
    auto editor = OpenEditor(reservation);
    TScriptedUi ui;
    // A line is added so that the editor has changes; with changes, Cancel asks before closing.
    AddLine(ui, editor.get(), "101", "Ann");
    ui.Answers = {true};
    Click(editor.get(), "btnCancel");
    QCOMPARE(ui.Texts(TScriptedUi::Question),
             QStringList{"Discard the changes you made to this reservation?"});
    // Result 2 is what the editor gives after a confirmed cancel, as opposed to 1 after a save and
    // 0 while it stays open.
    QCOMPARE(editor->result(), 2);
    QCOMPARE(db.Snapshot(), before);
    // The counter read on its own shows that the number drawn on opening stays used even though
    // the reservation was dropped.
    QCOMPARE(ReservationCounter(db), QString("2"));
}

void TestReservationEdit::cancelStatusKeepsLinesWithoutOccupation()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    const QString id = db.Book("202401010001", {1, 3}, {"101", "102"});
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    // With the status set to Cancel the save keeps the room-guest lines but writes no nights for
    // them; the status is stored as 5.
    SectionTestKit::Fill(*editor, {{"cbbStatus", "Cancel"}});
    Click(editor.get(), "btnOK");
    QCOMPARE(editor->result(), 1);
    QCOMPARE(db.Value("Select Status From Reservation Where ID = ?", {id}), QString("5"));
    QCOMPARE(db.Count("ReservationRoomGuest", "ReservationID = ?", {id}), 2);
    QCOMPARE(db.Count("RoomOccupation", "ReservationID = ?", {id}), 0);
}

void TestReservationEdit::payMethodShownAndResetByTheListManager()
{
    TBookingDatabase db;
    db.AddRoom("101");
    const QString id = db.Book("202401010001", {1, 3}, {"101"});
    // The lookup ID for Visa must exist in the seeded data, or the update below would store an
    // empty ID.
    const QString visa = db.Value("Select ID From Lookup Where Name = 'Visa'");
    QVERIFY(!visa.isEmpty());
    db.Exec("Update Reservation Set PayMethodID = ?, PayMethod = 'Visa' Where ID = ?", {visa, id});
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    auto* payMethod = Child<TPickCombo>(editor.get(), "cbbPayMethod");
    QCOMPARE(payMethod->Text(), QString("Visa"));
    // The first entry of the pay-method list is empty, which is what the list falls back to after
    // being reset.
    QCOMPARE(payMethod->itemText(0), QString());

    TScriptedUi ui;
    // The list manager opens as a dialog. After it closes, the combo is back on the empty first
    // entry instead of the earlier Visa.
    Click(editor.get(), "btnPayMethod");
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"LookupEditForm"});
    QCOMPARE(payMethod->ItemIndex(), 0);

    // The name and the lookup ID are stored together, and the ID is checked against the one the
    // lookup table holds for MasterCard.
    SectionTestKit::Fill(*editor, {{"cbbPayMethod", "MasterCard"}});
    Click(editor.get(), "btnOK");
    QCOMPARE(db.Value("Select PayMethod || '|' || PayMethodID From Reservation Where ID = ?", {id}),
             "MasterCard|" + db.Value("Select ID From Lookup Where Name = 'MasterCard'"));
}

// Never chosen is stored as 0; a stored year the list does not offer is shown and kept.
void TestReservationEdit::expiryChoices()
{
    TBookingDatabase db;
    db.AddRoom("101");
    const QString id = db.Book("202401010001", {1, 3}, {"101"});
    // Book leaves both expiry fields at 0, and 0|0 is what the database holds before any choice.
    QCOMPARE(db.Value("Select ExpireMonth || '|' || ExpireYear From Reservation Where ID = ?", {id}),
             QString("0|0"));
    db.Exec("Update Reservation Set ExpireMonth = 4, ExpireYear = 2061 Where ID = ?", {id});
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    QCOMPARE(Child<TPickCombo>(editor.get(), "cbbExpireMonth")->Text(), QString("4"));
    QCOMPARE(Child<TPickCombo>(editor.get(), "cbbExpireYear")->Text(), QString("2061"));
    // The second entry of the year list is 2011, which pins where the offered years begin.
    QCOMPARE(Child<TPickCombo>(editor.get(), "cbbExpireYear")->itemText(1), QString("2011"));
    // OK without touching the expiry writes the shown month and year back as they were.
    Click(editor.get(), "btnOK");
    QCOMPARE(db.Value("Select ExpireMonth || '|' || ExpireYear From Reservation Where ID = ?", {id}),
             QString("4|2061"));
}

void TestReservationEdit::lineDeleteAsksAndUpdatesCounts()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    const QString id = db.Book("202401010001", {1, 3}, {"101", "102"});
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    auto* grid = Child<TGridView>(editor.get(), "cxGrid1");
    // The delete acts on the focused row, here room 101.
    grid->FocusRow(0);

    TScriptedUi ui;
    // With no answers queued the question is answered No, and both lines remain.
    Click(editor.get(), "btnRoomGuestDelete");
    QCOMPARE(ui.Texts(TScriptedUi::Question),
             QStringList{"Are you sure you want to delete this room-guest?"});
    QCOMPARE(LineRooms(editor.get()).size(), 2);

    ui.Answers = {true};
    Click(editor.get(), "btnRoomGuestDelete");
    QCOMPARE(LineRooms(editor.get()), QStringList{"102"});
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtRoomNum")->Value(), 1);
    // Deleting a line lowers AdultNum by one in the record while the editor is still open, and the
    // room count along with it.
    QCOMPARE(reservation->AdultNum(), 1);
    Click(editor.get(), "btnOK");
    // Only room 102's nights of days 1 and 2 remain after OK; 101's occupation is removed.
    QCOMPARE(db.Occupation(id), (QStringList{"102 " + DayText(1), "102 " + DayText(2)}));
}

// Stored without a book date (emptied before this was fixed): the box shows empty, not the day
// the calendar starts, and OK stores today, as an emptied box does in a new reservation.
void TestReservationEdit::anEmptyBookTimeIsNeverStoredNorShownAsTheCalendarStart()
{
    TBookingDatabase db;
    db.AddRoom("101");
    const QString id = db.Book("202401010001", {1, 3}, {"101"});
    // Clears the book time after booking, so the editor opens a reservation that has none.
    db.Exec("Update Reservation Set BookTime = NULL Where ID = ?", {id});
    TReservation stored;
    // Loads by ID directly rather than through Stored, which goes through the dated list.
    QVERIFY(FrameManager->LoadReservation(stored, id));
    auto editor = OpenEditor(stored);
    QCOMPARE(Text(editor.get(), "edtBookTime"), QString());
    Click(editor.get(), "btnOK");
    QCOMPARE(editor->result(), 1);
    TReservation reloaded;
    QVERIFY(FrameManager->LoadReservation(reloaded, id));
    // OK writes today into the empty book time, and reloading by ID shows it.
    QCOMPARE(reloaded.BookTime(), DayText(0));

    TReservation fresh;
    auto newEditor = OpenEditor(fresh);
    TScriptedUi ui;
    AddLine(ui, newEditor.get(), "101", "Ann");
    // The window has to be active for the focus and key events below to reach the date box.
    newEditor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(newEditor.get()));
    auto* bookTime = Child<TDateEdit>(newEditor.get(), "edtBookTime");
    bookTime->setFocus();
    bookTime->selectAll();
    // Selecting everything and pressing Delete empties the box. Tab then leaves it, so the editor
    // sees the empty value before OK.
    QTest::keyClick(bookTime, Qt::Key_Delete);
    QTest::keyClick(bookTime, Qt::Key_Tab);
    QVERIFY(bookTime->IsEmpty());
    Click(newEditor.get(), "btnOK");
    QCOMPARE(newEditor->result(), 1);
    QVERIFY(FrameManager->LoadReservation(reloaded, fresh.ID()));
    QCOMPARE(reloaded.BookTime(), DayText(0));
    // No reservation row ends up with a null book time, neither the loaded one nor the new one.
    QCOMPARE(db.Count("Reservation", "BookTime Is Null"), 0);
}

// A total and balance shown as $-106.28 (0.1 - 106.58 + 0.2) are stored as -106.28, not with
// the binary residue of the sums.
void TestReservationEdit::amountsAreStoredAsShown()
{
    TBookingDatabase db;
    db.AddRoom("101");
    TReservation reservation;
    auto editor = OpenEditor(reservation);
    TScriptedUi ui;
    AddLine(ui, editor.get(), "101", "Ann");
    TypeAmount(editor.get(), "edtTotal", "0.1");
    TypeAmount(editor.get(), "edtTax", "0.2");
    TypeAmount(editor.get(), "edtDiscount", "106.58");
    // 0.1 + 0.2 − 106.58 = −106.28 on screen; in binary doubles the sum is not exactly −106.28, so
    // the stored values are compared as text.
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtBalance")->DisplayText(), QString("$-106.28"));
    Click(editor.get(), "btnOK");
    QCOMPARE(editor->result(), 1);
    // Paid stays 0, so final total and balance are the same amount.
    QCOMPARE(db.Rows("Select Total, Discount, Tax, FinalTotal, Paid, Balance From Reservation"),
             QStringList{"0.1|106.58|0.2|-106.28|0|-106.28"});
}

void TestReservationEdit::halfFinishedBookingsAreRefusedOrAsked_data()
{
    // Each row names the room to add, the status, the check-in offset in days, the amount box and
    // value to type, and the expected refusal or question. An empty text means that step is
    // skipped or nothing is expected.
    QTest::addColumn<QString>("room"); // none, an available one (101) or one marked Unavailable (104)
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("checkIn");
    QTest::addColumn<QString>("amountBox");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("question");
    const QString noRoom = "This reservation has no room. Save it anyway?";
    QTest::newRow("no room") << ""
                             << "Pending" << 0 << ""
                             << ""
                             << "" << noRoom;
    // With status Cancel a reservation without a room is saved without asking.
    QTest::newRow("no room, cancelled") << ""
                                        << "Cancel" << 0 << ""
                                        << ""
                                        << ""
                                        << "";
    QTest::newRow("negative subtotal") << "101"
                                       << "Pending" << 0 << "edtTotal"
                                       << "-5"
                                       << "Subtotal cannot be negative."
                                       << "";
    QTest::newRow("negative discount") << "101"
                                       << "Pending" << 0 << "edtDiscount"
                                       << "-1"
                                       << "Discount cannot be negative."
                                       << "";
    QTest::newRow("negative tax") << "101"
                                  << "Pending" << 0 << "edtTax"
                                  << "-0.5"
                                  << "Tax cannot be negative."
                                  << "";
    // The limit is 1,000,000,000 inclusive, as the next row shows for the total: one cent over is
    // refused.
    QTest::newRow("discount beyond a billion") << "101"
                                               << "Pending" << 0 << "edtDiscount"
                                               << "1000000000.01"
                                               << "Discount cannot be more than 1,000,000,000."
                                               << "";
    QTest::newRow("a billion") << "101"
                               << "Pending" << 0 << "edtTotal"
                               << "1000000000"
                               << ""
                               << "";
    // Check-in is moved to day 2, so setting the status to Check In today comes before arrival and
    // is refused.
    QTest::newRow("check in before arrival")
        << "101"
        << "Check In" << 2 << ""
        << ""
        << "The guest cannot check in before the arrival date, " + DayText(2) + "."
        << "";
    QTest::newRow("check in on arrival") << "101"
                                         << "Check In" << 0 << ""
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("unavailable room") << "104"
                                      << "Pending" << 0 << ""
                                      << ""
                                      << ""
                                      << "Room 104 (Under repair) is marked Unavailable. Book it anyway?";
}

// Enter pressed twice on a half-filled booking: impossible entries are refused with the reason
// and nothing is saved; doubtful ones are asked about, No keeping the editor open, Yes saving.
void TestReservationEdit::halfFinishedBookingsAreRefusedOrAsked()
{
    QFETCH(QString, room);
    QFETCH(QString, status);
    QFETCH(int, checkIn);
    QFETCH(QString, amountBox);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    QFETCH(QString, question);
    TBookingDatabase db;
    db.AddRoom("101");
    // Room 104 is added with a second argument that the Unavailable row relies on, and it is given
    // the description the question quotes.
    db.AddRoom("104", 1);
    db.Exec("Update Room Set Description = 'Under repair' Where Name = '104'");
    TReservation reservation;
    auto editor = OpenEditor(reservation);
    TScriptedUi ui;
    // Check-in is typed before the line is added, so the room is chosen for the final stay.
    if (checkIn != 0)
        TypeDate(editor.get(), "edtCheckInDate", Day(checkIn));
    if (!room.isEmpty())
        AddLine(ui, editor.get(), room, "Ann");
    SectionTestKit::Fill(*editor, {{"cbbStatus", status}});
    if (!amountBox.isEmpty())
        TypeAmount(editor.get(), amountBox, amount);
    // Enter on the focused OK button has to go through the same checks as a click.
    QTest::keyClick(Child<QPushButton>(editor.get(), "btnOK"), Qt::Key_Return);

    // A refusal is shown as an information message and a doubtful entry as a question; at most one
    // of them is expected per row.
    QCOMPARE(ui.Texts(TScriptedUi::Information), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QCOMPARE(ui.Texts(TScriptedUi::Question), question.isEmpty() ? QStringList() : QStringList{question});
    // A row with neither a refusal nor a question saves on the first press. Every other row stores
    // nothing and leaves the result at 0.
    const bool savedAtOnce = refusal.isEmpty() && question.isEmpty();
    QCOMPARE(editor->result(), savedAtOnce ? 1 : 0);
    QCOMPARE(db.Count("Reservation"), savedAtOnce ? 1 : 0);
    // Refused rows end here. Only questioned rows go on to confirm a second OK with Yes.
    if (question.isEmpty())
        return;
    // The first question got the default No, which keeps the editor open with nothing stored.
    QVERIFY(editor->isVisible());
    ui.Answers = {true};
    Click(editor.get(), "btnOK");
    QCOMPARE(editor->result(), 1);
    QCOMPARE(db.Count("Reservation"), 1);
}

// Esc, Cancel or the close box on an editor with changes asks (No keeps it open); without
// changes (revealing the card is none) it closes at once.
void TestReservationEdit::closingWithChangesAsks()
{
    TBookingDatabase db;
    db.AddRoom("101");
    const QString id = db.Book("202401010001", {1, 3}, {"101"});
    TReservation stored;
    QVERIFY(FrameManager->LoadReservation(stored, id));
    // The snapshot covers both editors opened below; neither closes with a save, so nothing may
    // change.
    const QString before = db.Snapshot();
    {
        auto editor = OpenEditor(stored);
        TScriptedUi ui;
        // Revealing the card number is not a change, so Escape right after it closes the editor
        // without a question.
        Click(editor.get(), "btnShowCard");
        QTest::keyClick(editor.get(), Qt::Key_Escape);
        QCOMPARE(ui.Asked.size(), 0);
        QCOMPARE(editor->result(), 2);
    }
    auto editor = OpenEditor(stored);
    TScriptedUi ui;
    auto* firstName = Child<QLineEdit>(editor.get(), "edtFirstName");
    firstName->setFocus();
    // One typed character is enough to count as a change.
    QTest::keyClicks(firstName, "x");
    const QString discard = "Discard the changes you made to this reservation?";
    // Escape, Cancel and the window's close each raise the same question. Answered No, each leaves
    // the editor open, so three questions build up.
    QTest::keyClick(firstName, Qt::Key_Escape);
    QCOMPARE(ui.Texts(TScriptedUi::Question), QStringList{discard});
    QVERIFY(editor->isVisible());
    Click(editor.get(), "btnCancel");
    QVERIFY(editor->isVisible());
    editor->close();
    QVERIFY(editor->isVisible());
    QCOMPARE(ui.Texts(TScriptedUi::Question).size(), 3);
    // With Yes queued, closing goes through and ends with the same result as a confirmed Cancel.
    ui.Answers = {true};
    editor->close();
    QVERIFY(!editor->isVisible());
    QCOMPARE(editor->result(), 2);
    QCOMPARE(db.Snapshot(), before);
}

// Walks the focus with Tab from the window's focused control; the names of the controls reached.
static QStringList TabThrough(QWidget* window, int presses)
{
    QStringList reached;
    // Stops early when the window has nothing focused, since the Tab key needs a target widget.
    for (int i = 0; i < presses && window->focusWidget(); ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        // The name is taken after each press, so the list holds the controls reached and not the
        // one the walk started from.
        reached << window->focusWidget()->objectName();
    }
    return reached;
}

// Editing a line opens in the guest's name, the cursor after it: a space typed goes into the
// name instead of pressing OK. Tab passes the boxes that cannot be typed in.
void TestReservationEdit::anExistingLineOpensInTheGuestNameAndTabPassesReadOnlyBoxes()
{
    TBookingDatabase db;
    db.AddRoom("101");
    const QString id = db.Book("202401010001", {1, 3}, {"101"});
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    Child<TGridView>(editor.get(), "cxGrid1")->FocusRow(0);
    TScriptedUi ui;
    QString focused;
    QStringList lineTabs;
    // Runs when the line dialog opens. It records which control has focus, then types " Jr" into
    // it. If focus were on a button the space would press it and the dialog would close, which the
    // visibility checks below allow for.
    ui.Dialogs << [&](QDialog& line) {
        focused = line.focusWidget() ? line.focusWidget()->objectName() : QString();
        if (line.focusWidget())
            QTest::keyClicks(line.focusWidget(), " Jr");
        if (line.isVisible())
            lineTabs = TabThrough(&line, 10);
        if (line.isVisible())
            Click(&line, "btnOK");
        return line.result();
    };
    Click(editor.get(), "btnRoomGuestEdit");
    QCOMPARE(focused, QString("edtGuestName"));
    // The typed text lands after the existing name, so the cursor starts at the end of
    // edtGuestName and the edited line's name is saved back into the editor's list.
    QCOMPARE(editor->RoomGuests().Items(0)->GuestName(), QString("Anna Berg Jr"));
    QVERIFY2(lineTabs.contains("edtPhone"), qPrintable(lineTabs.join(",")));
    QVERIFY2(!lineTabs.contains("edtRoom") && !lineTabs.contains("edtRoomType"),
             qPrintable(lineTabs.join(",")));

    // The walk starts from the total box; 60 presses are meant to cover the editor's controls. The
    // discount box must be reached and none of the read-only amount or code boxes.
    Child<QWidget>(editor.get(), "edtTotal")->setFocus();
    const QStringList editorTabs = TabThrough(editor.get(), 60);
    QVERIFY2(editorTabs.contains("edtDiscount"), qPrintable(editorTabs.join(",")));
    // Paid is the payments' sum, entered through Prices & Payments.
    for (const char* readOnly : {"edtFinalTotal", "edtBalance", "edtCode", "edtPaid"})
        QVERIFY2(!editorTabs.contains(readOnly), readOnly);
}

// The class is declared in this .cpp file with Q_OBJECT, so the moc output included below supplies
// its meta-object, which QtTest needs to find the private slots.
OSTRAKON_TEST(TestReservationEdit);
#include "tst_ReservationEdit.moc"
