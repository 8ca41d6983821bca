#include "ReservationEditorKit.h"
#include "ReservationTestKit.h"
#include "common/TestRegistry.h"
#include "reservations/ReservationEditFrm.h"
#include "ui/widgets/PickCombo.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace ReservationTestKit;
using namespace ReservationEditorKit;
using SectionTestKit::Child;

namespace {

// The last reservation number handed out.
QString ReservationCounter(TTestDatabase& db)
{
    return db.Value(QString("Select %1 From NameCount Where Name = 'Reservation'")
                        .arg(TSqlDialect::QuoteIdentifier("Count")));
}

} // namespace

class TestReservationEdit : public QObject {
    Q_OBJECT
private slots:
    void newReservationStartsWithTodayAndDrawsACode();
    void codeHasAtLeastFourDigits_data();
    void codeHasAtLeastFourDigits();
    void dateRules();
    void changingTheStayEmptiesTheLines();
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
};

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
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtDayNum")->Value(), 1);
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtRoomNum")->Value(), 0);
    QCOMPARE(Child<TPickCombo>(editor.get(), "cbbStatus")->Text(), QString("Pending"));
    QCOMPARE(Child<TPickCombo>(editor.get(), "cbbHasCar")->Text(), QString("Yes"));
    QCOMPARE(Text(editor.get(), "edtBookTime"), DayText(0));
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtBalance")->DisplayText(), QString("$0.00"));
    QVERIFY(Child<QLineEdit>(editor.get(), "edtCode")->isReadOnly());
    QVERIFY(Child<QPushButton>(editor.get(), "btnOK")->isEnabled());
    QVERIFY(!Child<QPushButton>(editor.get(), "btnRoomGuestEdit")->isEnabled());
    editor.reset();

    // The next editor draws the next number, whether or not the first one saved.
    TReservation second;
    QCOMPARE(Text(OpenEditor(second).get(), "edtCode"), today + "0002");
}

void TestReservationEdit::codeHasAtLeastFourDigits_data()
{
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
    db.Insert("NameCount", {{"Name", "Reservation"}, {"Count", counter}});
    TReservation reservation;
    auto editor = OpenEditor(reservation);
    QCOMPARE(Text(editor.get(), "edtCode"), QDate::currentDate().toString("yyyyMMdd") + number);
    QCOMPARE(ReservationCounter(db), QString::number(counter + 1));
}

void TestReservationEdit::dateRules()
{
    TBookingDatabase db;
    TReservation reservation;
    auto editor = OpenEditor(reservation);

    TypeDate(editor.get(), "edtCheckInDate", Day(-3));
    QCOMPARE(Text(editor.get(), "edtCheckInDate"), DayText(0));

    TypeDate(editor.get(), "edtCheckOutDate", Day(5));
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtDayNum")->Value(), 5);
    TypeDate(editor.get(), "edtCheckInDate", Day(7));
    QCOMPARE(Text(editor.get(), "edtCheckOutDate"), DayText(8));
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtDayNum")->Value(), 1);

    TypeDate(editor.get(), "edtCheckOutDate", Day(7));
    QCOMPARE(Text(editor.get(), "edtCheckOutDate"), DayText(8));
    QCOMPARE(reservation.CheckInDate(), DayText(7));
    QCOMPARE(reservation.CheckOutDate(), DayText(8));
    QCOMPARE(reservation.DayNum(), 1);
}

void TestReservationEdit::changingTheStayEmptiesTheLines()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    TReservation reservation;
    auto editor = OpenEditor(reservation);
    TScriptedUi ui;
    AddLine(ui, editor.get(), "101", "Ann");
    AddLine(ui, editor.get(), "102", "Bo");
    QCOMPARE(LineRooms(editor.get()), (QStringList{"101", "102"}));
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtRoomNum")->Value(), 2);

    TypeDate(editor.get(), "edtCheckOutDate", Day(3));
    QCOMPARE(LineRooms(editor.get()), QStringList());
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtRoomNum")->Value(), 0);
    QCOMPARE(reservation.RoomNum(), 0);
}

void TestReservationEdit::amountsFollowEveryKeystroke()
{
    TBookingDatabase db;
    TReservation reservation;
    auto editor = OpenEditor(reservation);
    TypeAmount(editor.get(), "edtTotal", "100");
    TypeAmount(editor.get(), "edtDiscount", "10");
    TypeAmount(editor.get(), "edtTax", "5");
    TypeAmount(editor.get(), "edtPaid", "5");
    QCOMPARE(reservation.Balance(), 90.0);
    QTest::keyClick(Child<TCurrencyEdit>(editor.get(), "edtPaid"), Qt::Key_0); // "50", no leaving the box
    QCOMPARE(reservation.FinalTotal(), 95.0);
    QCOMPARE(reservation.Balance(), 45.0);
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtFinalTotal")->DisplayText(), QString("$95.00"));
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtBalance")->DisplayText(), QString("$45.00"));

    // Full precision in the record, two decimals on the screen; a large discount goes negative.
    TypeAmount(editor.get(), "edtTotal", "33.333");
    TypeAmount(editor.get(), "edtDiscount", "100");
    QCOMPARE(reservation.Total(), 33.333);
    QCOMPARE(reservation.FinalTotal(), (33.333 - 100) + 5);
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtFinalTotal")->DisplayText(), QString("$-61.67"));
}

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

void TestReservationEdit::newReservationWithTwoRoomsIsStored()
{
    TBookingDatabase db;
    db.AddRoom("101");
    db.AddRoom("102");
    TReservation reservation;
    auto editor = OpenEditor(reservation);
    TypeDate(editor.get(), "edtCheckOutDate", Day(3));
    TScriptedUi ui;
    AddLine(ui, editor.get(), "101", "Ann Lee");
    QStringList offered;
    AddLine(ui, editor.get(), "102", "Bo Lee", &offered);
    QCOMPARE(offered, QStringList{"102"}); // the first line's room is not offered again
    SectionTestKit::Fill(*editor, {{"edtFirstName", "Ann"},
                                   {"edtLastName", "Lee"},
                                   {"cbbStatus", "Confirmed"},
                                   {"cbbHasCar", "No"},
                                   {"edtCardNo", "4111"},
                                   {"memSpecialDetails", "Late arrival"}});
    TypeAmount(editor.get(), "edtTotal", "300");
    Click(editor.get(), "btnOK");

    QCOMPARE(editor->result(), 1);
    QCOMPARE(reservation.ID().size(), 38);
    QCOMPARE(db.Count("Reservation"), 1);
    QCOMPARE(
        db.Rows(
            "Select Code, Status, CheckInDate, CheckOutDate, DayNum, RoomNum, AdultNum, HasCar, FirstName, "
            "SpecialDetails, FinalTotal From Reservation"),
        QStringList{reservation.Code() + "|1|" + DayText(0) + "|" + DayText(3) +
                    "|3|2|2|0|Ann|Late arrival|300"});
    QCOMPARE(Stored(reservation.ID())->CardNo(), QString("4111"));
    QCOMPARE(db.Count("ReservationRoomGuest", "ReservationID = ?", {reservation.ID()}), 2);
    QCOMPARE(db.Occupation(reservation.ID()),
             (QStringList{"101 " + DayText(0), "101 " + DayText(1), "101 " + DayText(2), "102 " + DayText(0),
                          "102 " + DayText(1), "102 " + DayText(2)}));
}

// Stored: stay from three days ago to two days ahead, two rooms, amounts.
static QString BookInHouseGuest(TBookingDatabase& db)
{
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

    QCOMPARE(editor->windowTitle(), QString("Edit Reservation"));
    QCOMPARE(Text(editor.get(), "edtCheckInDate"), DayText(-3));
    QCOMPARE(Text(editor.get(), "edtCheckOutDate"), DayText(2));
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtDayNum")->Value(), 5);
    QCOMPARE(LineRooms(editor.get()), (QStringList{"101", "102"}));
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtRoomNum")->Value(), 2);
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtDiscount")->Value(), 20.0);
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtPaid")->Value(), 100.0);
    QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtBalance")->DisplayText(), QString("$390.00"));
    QCOMPARE(reservation->CheckInDate(), DayText(-3));
}

// Recording a payment of an in-house guest: only the paid amount changes in the database.
void TestReservationEdit::okWithoutTouchingTheStayWritesTheSameStay()
{
    TBookingDatabase db;
    const QString id = BookInHouseGuest(db);
    const QStringList occupation = db.Occupation(id);
    QCOMPARE(occupation.size(), 10);
    const QStringList lines = db.Rows("Select ID, RoomID, GuestName From ReservationRoomGuest Order By ID");
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    TypeAmount(editor.get(), "edtPaid", "490");
    Click(editor.get(), "btnOK");

    QCOMPARE(editor->result(), 1);
    QCOMPARE(db.Rows("Select CheckInDate, CheckOutDate, DayNum, Paid, Balance From Reservation Where ID = ?",
                     {id}),
             QStringList{DayText(-3) + "|" + DayText(2) + "|5|490|0"});
    QCOMPARE(db.Occupation(id), occupation);
    QCOMPARE(db.Rows("Select ID, RoomID, GuestName From ReservationRoomGuest Order By ID"), lines);
}

void TestReservationEdit::userMovingCheckInIntoThePastGetsToday()
{
    TBookingDatabase db;
    db.AddRoom("101");
    const QString id = db.Book("202401010001", {2, 4}, {"101"});
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    TypeDate(editor.get(), "edtCheckInDate", Day(-2));
    QCOMPARE(Text(editor.get(), "edtCheckInDate"), DayText(0));
    QCOMPARE(Text(editor.get(), "edtCheckOutDate"), DayText(4));
    QCOMPARE(LineRooms(editor.get()), QStringList()); // the stay changed: rooms are picked again
}

// A booking whose second room cannot be written: nothing of it is kept, the editor stays open
// with what the user entered, and OK once the cause is gone stores it once.
void TestReservationEdit::failedSaveKeepsTheDatabaseAndTheEditor()
{
    TBookingDatabase db;
    db.AddRoom("101");
    const QString blocked = db.AddRoom("102");
    db.Book("202401010001", {5, 6}, {"101"}, "Other", "Guest");
    const QString before = db.Snapshot();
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
    QVERIFY(ui.Texts(TScriptedUi::Error).first().contains("forced failure"));
    QCOMPARE(editor->result(), 0);
    QVERIFY(editor->isVisible());
    QCOMPARE(db.Snapshot(), before);
    QCOMPARE(Text(editor.get(), "edtFirstName"), QString("Ann"));
    QCOMPARE(LineRooms(editor.get()), (QStringList{"101", "102"}));

    db.StopFailing("NoRoom102", "RoomOccupation");
    Click(editor.get(), "btnOK");
    QCOMPARE(editor->result(), 1);
    QCOMPARE(db.Count("Reservation", "Code = ?", {reservation.Code()}), 1);
    QCOMPARE(db.Count("ReservationRoomGuest", "ReservationID = ?", {reservation.ID()}), 2);
    QCOMPARE(db.Occupation(reservation.ID()).size(), 4);
}

void TestReservationEdit::failedSaveOfAStoredReservationKeepsItsLines()
{
    TBookingDatabase db;
    db.AddRoom("101");
    const QString blocked = db.AddRoom("102");
    const QString id = db.Book("202401010001", {1, 3}, {"101"});
    const QString before = db.Snapshot();
    db.FailOn("NoRoom102", "Insert", "RoomOccupation", QString("New.RoomID = '%1'").arg(blocked));
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    TScriptedUi ui;
    AddLine(ui, editor.get(), "102", "Bo");
    TypeAmount(editor.get(), "edtPaid", "70");
    Click(editor.get(), "btnOK");

    QCOMPARE(editor->result(), 0);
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
    reservation.SetCheckInDate(DayText(1));
    reservation.SetCheckOutDate(DayText(3));
    TReservationRoomGuestList prefill;
    prefill.Add(db.Line("101", "No Name").release());
    auto editor = OpenEditor(reservation, &prefill);
    QCOMPARE(LineRooms(editor.get()), QStringList{"101"});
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
    QCOMPARE(offered, QStringList{"102"});
    Click(editor.get(), "btnOK");
    QCOMPARE(editor->result(), 1);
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
    AddLine(ui, editor.get(), "101", "Ann");
    Click(editor.get(), "btnCancel");
    QCOMPARE(editor->result(), 2);
    QCOMPARE(db.Snapshot(), before);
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
    const QString visa = db.Value("Select ID From Lookup Where Name = 'Visa'");
    QVERIFY(!visa.isEmpty());
    db.Exec("Update Reservation Set PayMethodID = ?, PayMethod = 'Visa' Where ID = ?", {visa, id});
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    auto* payMethod = Child<TPickCombo>(editor.get(), "cbbPayMethod");
    QCOMPARE(payMethod->Text(), QString("Visa"));
    QCOMPARE(payMethod->itemText(0), QString());

    TScriptedUi ui;
    Click(editor.get(), "btnPayMethod");
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"LookupEditForm"});
    QCOMPARE(payMethod->ItemIndex(), 0);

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
    QCOMPARE(db.Value("Select ExpireMonth || '|' || ExpireYear From Reservation Where ID = ?", {id}),
             QString("0|0"));
    db.Exec("Update Reservation Set ExpireMonth = 4, ExpireYear = 2061 Where ID = ?", {id});
    auto reservation = Stored(id);
    auto editor = OpenEditor(*reservation);
    QCOMPARE(Child<TPickCombo>(editor.get(), "cbbExpireMonth")->Text(), QString("4"));
    QCOMPARE(Child<TPickCombo>(editor.get(), "cbbExpireYear")->Text(), QString("2061"));
    QCOMPARE(Child<TPickCombo>(editor.get(), "cbbExpireYear")->itemText(1), QString("2011"));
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
    grid->FocusRow(0);

    TScriptedUi ui;
    Click(editor.get(), "btnRoomGuestDelete");
    QCOMPARE(ui.Texts(TScriptedUi::Question),
             QStringList{"Are you sure you want to delete this room-guest?"});
    QCOMPARE(LineRooms(editor.get()).size(), 2);

    ui.Answers = {true};
    Click(editor.get(), "btnRoomGuestDelete");
    QCOMPARE(LineRooms(editor.get()), QStringList{"102"});
    QCOMPARE(Child<TSpinEdit>(editor.get(), "edtRoomNum")->Value(), 1);
    QCOMPARE(reservation->AdultNum(), 1);
    Click(editor.get(), "btnOK");
    QCOMPARE(db.Occupation(id), (QStringList{"102 " + DayText(1), "102 " + DayText(2)}));
}

OSTRAKON_TEST(TestReservationEdit);
#include "tst_ReservationEdit.moc"
