/*
 * Tests pricing, payments, invoices and rate setup for reservations. SaveWeekendRates stores 100 a
 * night with 130 on Friday and Saturday, and stays start on NextThursday, so a three-night stay
 * costs 100 + 130 + 130 = 360. TReservationAccount is tested directly for typed prices and
 * repricing, and the editor shows its totals. Payments and invoices go through dialog scripts in
 * TScriptedUi that run when the editor's btnAccount opens the account dialog. PdfText reads
 * printed invoices with the pdftotext tool. The last two tests drive the room type editor's rate
 * and season fields.
 */
#include "common/TestRegistry.h"
#include "reservations/ReservationEditorKit.h"
#include "reservations/ReservationTestKit.h"

#include "reservations/ReservationAccountFrm.h"
#include "reservations/ReservationAccountLink.h"
#include "setup/RatePanel.h"
#include "setup/RoomTypeEditFrm.h"
#include "store/RatePricing.h"
#include "store/RoomTypeDSClasses.h"

#include "ui/widgets/CurrencyEdit.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace ReservationEditorKit;
using namespace ReservationTestKit;

namespace {

// Days from today to the next Thursday at least a week ahead: a stay from it to the Sunday has
// a Thursday, a Friday and a Saturday night.
int NextThursday()
{
    // Starts at 7 and steps forward, so the result is between 7 and 13. Today a Thursday gives 7;
    // today a Friday gives 13.
    int days = 7;
    while (Day(days).dayOfWeek() != Qt::Thursday)
        ++days;
    return days;
}

// Double rooms: 100 a night, Friday and Saturday 130.
void SaveWeekendRates(TTestDatabase& db)
{
    // The only room type is the one TBookingDatabase inserts, so the bare Select picks it. Days
    // without a weekday price use BasePrice.
    TRateCard card;
    card.RoomTypeID = db.Value("Select ID From RoomType");
    card.BasePrice = 100;
    card.WeekdayPrices = {{Qt::Friday, 130}, {Qt::Saturday, 130}};
    FrameManager->SaveRateCard(card);
}

TReservation NewStay(int checkIn, int checkOut)
{
    // Sets only the dates; all other fields keep TReservation's defaults.
    TReservation r;
    r.SetCheckInDate(DayText(checkIn));
    r.SetCheckOutDate(DayText(checkOut));
    return r;
}

QString PdfText(const QString& path)
{
    // Runs pdftotext with -layout, writing to standard output, and waits up to 60 seconds. NFKC
    // normalization and simplified whitespace let contains() match text however the layout spaces
    // it. If the tool cannot run, the text is empty and the contains checks fail.
    QProcess process;
    process.start("pdftotext", {"-layout", path, "-"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

} // namespace

class TReservationAccountTest : public QObject {
    Q_OBJECT

private slots:
    // Thursday to Sunday is 100 + 130 + 130 = 360. The price rows are "1|100|0" (one night at 100)
    // and "2|130|0" (two nights at 130), neither overridden.
    void threeNightsArePricedFromTheRates()
    {
        TBookingDatabase db;
        db.AddRoom("101");
        SaveWeekendRates(db);
        const int thursday = NextThursday();
        TReservation r = NewStay(thursday, thursday + 3);
        TReservationRoomGuestList lines;
        lines.Add(db.Line("101", "Anna Berg").release());
        auto editor = OpenEditor(r, &lines);

        QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtTotal")->Value(), 360.0);
        QVERIFY(Child<QLabel>(editor.get(), "lblPricing")->text().contains("$360.00"));
        // One room is on the stay, so OK asks no question and needs no TScriptedUi.
        Click(editor.get(), "btnOK");
        QCOMPARE(editor->result(), 1);
        QCOMPARE(db.Value("Select Total From Reservation").toDouble(), 360.0);
        QCOMPARE(db.Rows("Select Nights, Price, IsOverride From ReservationRoomPrice Order By FirstNight"),
                 QStringList({"1|100|0", "2|130|0"}));
    }

    // A price typed for a room stays when the stay changes; the other rooms follow the rates.
    void typedPriceIsKeptAndOtherRoomsRepriced()
    {
        // Two rooms at 360 each give 720. The typed 90 is per night: 360 + 3 × 90 = 630.
        TBookingDatabase db;
        db.AddRoom("101");
        db.AddRoom("102");
        SaveWeekendRates(db);
        const int thursday = NextThursday();
        TReservation r = NewStay(thursday, thursday + 3);
        TReservationRoomGuestList lines;
        lines.Add(db.Line("101", "Anna Berg").release());
        lines.Add(db.Line("102", "Ben Berg").release());
        TReservationAccount account;
        account.Load(r, lines);
        QCOMPARE(account.Subtotal(), 720.0);
        account.Override(db.RoomID("102"), 90);
        QCOMPARE(account.Subtotal(), 630.0);
        QVERIFY(account.PriceOf(db.RoomID("102"))->Overridden);

        // One night longer, to the Monday: the Sunday night costs 100 by the rates, 90 as typed.
        QVERIFY(account.Reprice(Day(thursday), Day(thursday + 4), lines));
        // To Monday, room 101 is 360 + 100 = 460 and room 102 is 4 × 90 = 360, giving 820.
        // Repricing to the same dates again returns false.
        QCOMPARE(account.PriceOf(db.RoomID("101"))->Amount, 460.0);
        QCOMPARE(account.PriceOf(db.RoomID("102"))->Amount, 360.0);
        QVERIFY(account.PriceOf(db.RoomID("102"))->Overridden);
        QCOMPARE(account.Subtotal(), 820.0);
        QVERIFY(!account.Reprice(Day(thursday), Day(thursday + 4), lines));

        // Priced from the rates again on request.
        account.UseRates(db.RoomID("102"), lines.Items(1)->RoomTypeID());
        // UseRates returns room 102 to 460, giving 460 + 460 = 920.
        QCOMPARE(account.Subtotal(), 920.0);
    }

    void withoutRatesTheSubtotalIsTyped()
    {
        // No rate card is saved here, so the total box stays editable. The typed 250 is stored,
        // and no price rows are written.
        TBookingDatabase db;
        db.AddRoom("101");
        TReservation r = NewStay(3, 5);
        TReservationRoomGuestList lines;
        lines.Add(db.Line("101", "Anna Berg").release());
        auto editor = OpenEditor(r, &lines);
        // The editor's bottom row: History, Prices & Payments and the pricing note side by side.
        const QRect history = Child<QPushButton>(editor.get(), "btnHistory")->geometry();
        const QRect account = Child<QPushButton>(editor.get(), "btnAccount")->geometry();
        const QRect note = Child<QLabel>(editor.get(), "lblPricing")->geometry();
        QVERIFY(!history.intersects(account) && !account.intersects(note) && !history.intersects(note));
        auto* total = Child<TCurrencyEdit>(editor.get(), "edtTotal");
        QVERIFY(!total->isReadOnly());
        TypeAmount(editor.get(), "edtTotal", "250");
        Click(editor.get(), "btnOK");
        QCOMPARE(db.Value("Select Total From Reservation").toDouble(), 250.0);
        QCOMPARE(db.Count("ReservationRoomPrice"), 0);
    }

    // A deposit, the rest, and a refund with its reason, through the Payments page: Paid and
    // Balance in the reservation's columns, each payment a row.
    void paymentsEnteredInTheEditorAreStoredWithIt()
    {
        // The totals are set by SQL after Book, so the balance offered in the dialog is 200. Page
        // 1 of pgcAccount is the Payments page.
        TBookingDatabase db;
        db.AddRoom("101");
        const QString id = db.Book("R1", {3, 5}, {"101"});
        db.Exec("Update Reservation Set Total = 200, FinalTotal = 200, Balance = 200 Where ID = ?", {id});
        TReservation r;
        QVERIFY(FrameManager->LoadReservation(r, id));
        auto editor = OpenEditor(r);

        TScriptedUi ui;
        double offered = 0;
        QString shown;
        ui.Dialogs = {[&offered, &shown](QDialog& d) -> int {
            Child<QTabWidget>(&d, "pgcAccount")->setCurrentIndex(1);
            auto* amount = Child<TCurrencyEdit>(&d, "edtAmount");
            offered = amount->Value();
            shown = amount->text();
            // Focusing and selecting all before typing makes each amount replace the last one in
            // the box.
            const auto type = [amount](const char* text) {
                amount->setFocus();
                amount->selectAll();
                QTest::keyClicks(amount, QLatin1String(text));
            };
            type("50");
            Click(&d, "btnPaymentAdd");
            type("150");
            Click(&d, "btnPaymentAdd");
            type("20");
            // The refused refund leaves 20 in the amount box, so the second click refunds 20 with
            // the note. Paid is 50 + 150 − 20 = 180, and the balance is 200 − 180 = 20.
            Click(&d, "btnRefund"); // refused: no reason
            Child<QLineEdit>(&d, "edtNote")->setText("Breakfast not taken");
            Click(&d, "btnRefund");
            return 1;
        }};
        Click(editor.get(), "btnAccount");
        // The balance is offered, shown in the hotel's currency.
        QCOMPARE(offered, 200.0);
        QCOMPARE(shown, QStringLiteral("$200.00"));
        // Only the refused refund shows a message; the two payments and the accepted refund show
        // none.
        QCOMPARE(ui.Texts(TScriptedUi::Information),
                 QStringList{"Type the reason for the refund in the note."});
        QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtPaid")->Value(), 180.0);
        QCOMPARE(Child<TCurrencyEdit>(editor.get(), "edtBalance")->Value(), 20.0);
        Click(editor.get(), "btnOK");
        QCOMPARE(editor->result(), 1);
        // Rows joins columns with "|". The refund is stored as a negative amount.
        QCOMPARE(db.Rows("Select Paid, Balance From Reservation"), QStringList{"180|20"});
        QCOMPARE(db.Rows("Select Amount, Note, UserName From ReservationPayment Order By Number"),
                 QStringList({"50||Admin", "150||Admin", "-20|Breakfast not taken|Admin"}));
    }

    // A payment is added in the account dialog, but the editor is then cancelled, and no payment
    // row may remain.
    void cancelledEditorStoresNoPayment()
    {
        TBookingDatabase db;
        db.AddRoom("101");
        TReservation r;
        QVERIFY(FrameManager->LoadReservation(r, db.Book("R1", {3, 5}, {"101"})));
        auto editor = OpenEditor(r);
        TScriptedUi ui;
        ui.Dialogs = {[](QDialog& d) -> int {
            Child<TCurrencyEdit>(&d, "edtAmount")->SetValue(30);
            Click(&d, "btnPaymentAdd");
            return 1;
        }};
        Click(editor.get(), "btnAccount");
        editor->btnCancelClick();
        QCOMPARE(db.Count("ReservationPayment"), 0);
    }

    // The first print issues the number; a later print is the same invoice, marked "Copy".
    void invoiceIsNumberedOnceAndReprintedAsCopy()
    {
        // Both prints happen inside one dialog. The first issues number 000001, and the second
        // repeats it with "Copy". Only one invoice row is stored, and the editor's invoice box
        // shows the number.
        TBookingDatabase db;
        db.AddRoom("101");
        FrameManager->SaveHotelSettings({{"HotelName", "Hotel Quellmoor"}});
        TReservation r;
        QVERIFY(FrameManager->LoadReservation(r, db.Book("R1", {3, 5}, {"101"})));
        auto editor = OpenEditor(r);
        TScriptedUi ui;
        QTemporaryDir dir;
        bool printed = false;
        ui.Dialogs = {[&dir, &printed](QDialog& d) -> int {
            // The script receives the dialog btnAccount opens, which is cast to the account form
            // to reach its print method.
            auto& form = static_cast<TReservationAccountForm&>(d);
            printed = form.PrintDocumentToPdf(TDocumentKind::Invoice, dir.filePath("first.pdf")) &&
                      form.PrintDocumentToPdf(TDocumentKind::Invoice, dir.filePath("again.pdf"));
            return 1;
        }};
        Click(editor.get(), "btnAccount");
        QVERIFY(printed);
        const QString first = PdfText(dir.filePath("first.pdf"));
        const QString again = PdfText(dir.filePath("again.pdf"));
        QVERIFY2(first.contains("Invoice No. 000001") && first.contains("Hotel Quellmoor"),
                 qPrintable(first));
        QVERIFY2(!first.contains("Copy"), qPrintable(first));
        QVERIFY2(again.contains("Invoice No. 000001") && again.contains("Copy"), qPrintable(again));
        QCOMPARE(Text(editor.get(), "edtInvoiceNo"), QString("000001"));
        QCOMPARE(db.Count("ReservationInvoice"), 1);
    }

    void newReservationGetsNoInvoiceBeforeItIsSaved()
    {
        // printed starts true, so the check proves the print call returned false. The message and
        // the empty invoice table show that nothing was issued for an unsaved reservation.
        TBookingDatabase db;
        TReservation r = NewStay(3, 5);
        auto editor = OpenEditor(r);
        TScriptedUi ui;
        bool printed = true;
        ui.Dialogs = {[&printed](QDialog& d) -> int {
            // The directory belongs to the script, so it is removed when the script returns.
            QTemporaryDir dir;
            printed = static_cast<TReservationAccountForm&>(d).PrintDocumentToPdf(TDocumentKind::Invoice,
                                                                                  dir.filePath("x.pdf"));
            return 1;
        }};
        Click(editor.get(), "btnAccount");
        QVERIFY(!printed);
        QCOMPARE(ui.Texts(TScriptedUi::Information),
                 QStringList{"Save the reservation first: an invoice is issued for a stored one."});
        QCOMPARE(db.Count("ReservationInvoice"), 0);
    }

    // An administrator sets the rates in the room type editor.
    void roomTypeEditorSavesTheRates()
    {
        // Ticking chkWeekday6 turns on the Saturday price; Qt::Saturday is 6. Only that day
        // appears in WeekdayPrices, at 150.5.
        TBookingDatabase db;
        TRoomType type;
        TRoomTypeEditForm editor;
        editor.BindRoomType(type);
        editor.show();
        QTest::keyClicks(Child<QLineEdit>(&editor, "edtName"), "Family");
        Child<TCurrencyEdit>(&editor, "edtBasePrice")->SetValue(120);
        QTest::mouseClick(Child<QCheckBox>(&editor, "chkWeekday6"), Qt::LeftButton);
        Child<TCurrencyEdit>(&editor, "edtWeekday6")->SetValue(150.5);
        Click(&editor, "btnOK");
        QCOMPARE(editor.result(), 1);
        const TRateCard card = FrameManager->LoadRateCard(type.ID());
        QCOMPARE(card.BasePrice, 120.0);
        QCOMPARE(card.WeekdayPrices, (std::map<int, double>{{Qt::Saturday, 150.5}}));
    }

    void overlappingSeasonsAreRefused()
    {
        // Adds two seasons, then sets row 1's first date cell to row 0's second date cell so the
        // two share a night. OK is refused with one message. RoomType holds only the database's
        // own row, and no rate rows are written.
        TBookingDatabase db;
        TRoomType type;
        TRoomTypeEditForm editor;
        editor.BindRoomType(type);
        editor.show();
        QTest::keyClicks(Child<QLineEdit>(&editor, "edtName"), "Suite");
        TScriptedUi ui;
        Click(&editor, "btnSeasonAdd");
        Click(&editor, "btnSeasonAdd");
        auto* grid = Child<QTableWidget>(&editor, "gridSeasons");
        static_cast<QDateEdit*>(grid->cellWidget(1, 0))
            ->setDate(static_cast<QDateEdit*>(grid->cellWidget(0, 1))->date());
        Click(&editor, "btnOK");
        QCOMPARE(ui.Texts(TScriptedUi::Information).size(), 1);
        QVERIFY(ui.Texts(TScriptedUi::Information).first().contains("share nights"));
        QCOMPARE(db.Count("RoomType"), 1);
        QCOMPARE(db.Count("RoomRate"), 0);
    }
};

// Registers the class with the project's test runner.
OSTRAKON_TEST(TReservationAccountTest);
#include "tst_ReservationAccount.moc"
