/*
 * Tests how card numbers are masked, shown, revealed and stored through the reservation editor. A
 * data-driven test checks the masking function on its own. The other tests save a reservation with
 * a card through FrameManager, reload it the way the list does, and drive the editor: masked
 * read-only boxes, the Show button revealing the card for editing, a missing key file leaving the
 * sealed value untouched, and a new reservation taking a card at once. Each test creates a fresh
 * TBookingDatabase, and a TScriptedUi answers the question the editor asks when OK is clicked with
 * no room.
 */
#include "ReservationEditorKit.h"
#include "ReservationTestKit.h"
#include "common/TestRegistry.h"
#include "reservations/CardFields.h"
#include "store/CardDataCipher.h"

#include <QFile>
#include <QTest>

using namespace ReservationTestKit;
using namespace ReservationEditorKit;
using SectionTestKit::Child;

namespace {

// Shared by StoredWithCard's default and the expectations; its last four digits give the mask
// "**** 1234".
const QString CardNo = QStringLiteral("4111 1111 1111 1234");

// A reservation with a card saved today, loaded back as the list hands it to the editor.
std::unique_ptr<TReservation> StoredWithCard(const QString& cardNo = CardNo, const QString& code = "737")
{
    // Books today with a one-night stay from tomorrow. After saving, it reloads today's list and
    // copies the matching item with Assign, so the returned object outlives the list. It returns
    // null if the saved ID is not among the loaded ones, which callers check with QVERIFY.
    TReservation r;
    r.SetCode("card");
    r.SetBookTime(FormatDateYMD(Today()));
    r.SetCheckInDate(FormatDateYMD(Today() + 1));
    r.SetCheckOutDate(FormatDateYMD(Today() + 2));
    r.SetDayNum(1);
    r.SetNameOnCard("Ada Lovelace");
    r.SetCardNo(cardNo);
    r.SetSecurityCode(code);
    FrameManager->SaveReservation(r);
    TReservationList list;
    FrameManager->LoadReservations(list, Today(), Today());
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Items(i)->ID() == r.ID()) {
            auto copy = std::make_unique<TReservation>();
            copy->Assign(*list.Items(i));
            return copy;
        }
    }
    return nullptr;
}

QLineEdit* Box(const QWidget* editor, const char* name)
{
    return Child<QLineEdit>(editor, name);
}

} // namespace

class TestCardFields : public QObject {
    Q_OBJECT
private slots:
    // The expected mask is "**** " followed by the last four digits, with blanks and dashes
    // ignored. For example, "3782-822463-10005" ends in the digits 0005. Four digits or fewer, or
    // no digits at all, give "****" alone.
    void maskKeepsTheLastFourDigits_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with blanks") << "4111 1111 1111 1234"
                                     << "**** 1234";
        QTest::newRow("digits only") << "5500000000000004"
                                     << "**** 0004";
        QTest::newRow("with dashes") << "3782-822463-10005"
                                     << "**** 0005";
        QTest::newRow("four digits hide all") << "1234"
                                              << "****";
        QTest::newRow("letters only") << "unknown"
                                      << "****";
    }

    void maskKeepsTheLastFourDigits()
    {
        QFETCH(QString, number);
        QFETCH(QString, shown);
        QCOMPARE(TCardFields::MaskedCardNumber(number), shown);
    }

    // The security code is masked as three stars whatever its length. OK without touching the
    // boxes must leave the stored card unchanged.
    void aStoredCardShowsMaskedAndOkKeepsIt()
    {
        TBookingDatabase db;
        auto reservation = StoredWithCard();
        QVERIFY(reservation);
        auto editor = OpenEditor(*reservation);

        QCOMPARE(Box(editor.get(), "edtCardNo")->text(), QString("**** 1234"));
        QCOMPARE(Box(editor.get(), "edtSecurityCode")->text(), QString("***"));
        QVERIFY(Box(editor.get(), "edtCardNo")->isReadOnly());
        QVERIFY(Box(editor.get(), "edtSecurityCode")->isReadOnly());
        QVERIFY(Child<QPushButton>(editor.get(), "btnShowCard")->isEnabled());
        QCOMPARE(Child<QPushButton>(editor.get(), "btnShowCard")->text(), QString("Show"));

        TScriptedUi ui;
        ui.Answers = {true}; // saved without a room
        Click(editor.get(), "btnOK");
        QCOMPARE(editor->result(), 1);
        // A second card saved after OK means both reservations load back. The sorted list shows
        // the first one still holds its original number and code, not the masked text.
        const auto saved = StoredWithCard("5500 0000 0000 0004", "1");
        TReservationList list;
        FrameManager->LoadReservations(list, Today(), Today());
        QStringList cards;
        for (int i = 0; i < list.Count(); ++i)
            cards << list.Items(i)->CardNo() + "/" + list.Items(i)->SecurityCode();
        cards.sort();
        QCOMPARE(cards, (QStringList{CardNo + "/737", "5500 0000 0000 0004/1"}));
    }

    // After Show, the full number and code appear, the number box is editable and focused, and
    // Show is disabled. The retyped number reaches the bound reservation, and the stored column
    // holds it sealed.
    void showRevealsTheCardForAChange()
    {
        TBookingDatabase db;
        auto reservation = StoredWithCard();
        auto editor = OpenEditor(*reservation);
        Click(editor.get(), "btnShowCard");

        QCOMPARE(Box(editor.get(), "edtCardNo")->text(), CardNo);
        QCOMPARE(Box(editor.get(), "edtSecurityCode")->text(), QString("737"));
        QVERIFY(!Box(editor.get(), "edtCardNo")->isReadOnly());
        QVERIFY(!Child<QPushButton>(editor.get(), "btnShowCard")->isEnabled());
        QCOMPARE(editor->focusWidget(), Box(editor.get(), "edtCardNo"));

        // Selecting first makes the typed digits replace the revealed number rather than add to
        // it.
        Box(editor.get(), "edtCardNo")->selectAll();
        QTest::keyClicks(Box(editor.get(), "edtCardNo"), "5500 0000 0000 0004");
        TScriptedUi ui;
        ui.Answers = {true}; // saved without a room
        Click(editor.get(), "btnOK");
        QCOMPARE(editor->result(), 1);
        QCOMPARE(reservation->CardNo(), QString("5500 0000 0000 0004"));
        QVERIFY(TCardDataCipher::IsSealed(
            db.Value("Select CardNo From Reservation Where ID = ?", {reservation->ID()})));
    }

    // Removes the key file after a card is stored, so the reload cannot open the sealed values.
    // QVERIFY on remove makes sure the file was there. The name on the card is still shown, and OK
    // must write back the sealed text byte for byte.
    void withoutTheKeyTheCardIsUnavailableAndKept()
    {
        TBookingDatabase db;
        const QString id = StoredWithCard()->ID();
        const QString sealed = db.Value("Select CardNo From Reservation Where ID = ?", {id});
        QVERIFY(QFile::remove(db.DataFolder() + TCardDataCipher::KeyFileName()));
        TReservationList list;
        FrameManager->LoadReservations(list, Today(), Today());
        QCOMPARE(list.Count(), 1);
        TReservation reservation;
        reservation.Assign(*list.Items(0));
        auto editor = OpenEditor(reservation);

        QCOMPARE(Box(editor.get(), "edtCardNo")->text(), QString("(unavailable)"));
        QCOMPARE(Box(editor.get(), "edtSecurityCode")->text(), QString("(unavailable)"));
        QVERIFY(Box(editor.get(), "edtCardNo")->isReadOnly());
        QVERIFY(!Child<QPushButton>(editor.get(), "btnShowCard")->isEnabled());
        QCOMPARE(Box(editor.get(), "edtNameOnCard")->text(), QString("Ada Lovelace"));

        TScriptedUi ui;
        ui.Answers = {true}; // saved without a room
        Click(editor.get(), "btnOK");
        QCOMPARE(editor->result(), 1);
        QCOMPARE(db.Value("Select CardNo From Reservation Where ID = ?", {id}), sealed);
    }

    // A new reservation has no stored card, so the boxes are editable from the start and there is
    // nothing to reveal. Loading the list back over yesterday to tomorrow returns the number and
    // code as typed, while the column holds them sealed.
    void aNewReservationTakesTheCardAtOnce()
    {
        TBookingDatabase db;
        TReservation reservation;
        auto editor = OpenEditor(reservation);
        QVERIFY(!Box(editor.get(), "edtCardNo")->isReadOnly());
        QVERIFY(!Child<QPushButton>(editor.get(), "btnShowCard")->isEnabled());
        QTest::keyClicks(Box(editor.get(), "edtCardNo"), CardNo);
        QTest::keyClicks(Box(editor.get(), "edtSecurityCode"), "321");
        TScriptedUi ui;
        ui.Answers = {true}; // saved without a room
        Click(editor.get(), "btnOK");
        QCOMPARE(editor->result(), 1);
        QVERIFY(TCardDataCipher::IsSealed(
            db.Value("Select CardNo From Reservation Where ID = ?", {reservation.ID()})));
        TReservationList list;
        FrameManager->LoadReservations(list, Today() - 1, Today() + 1);
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.Items(0)->CardNo(), CardNo);
        QCOMPARE(list.Items(0)->SecurityCode(), QString("321"));
    }
};

// Registers the class with the project's test runner.
OSTRAKON_TEST(TestCardFields);
#include "tst_CardFields.moc"
