/*
 * Store-level tests of rates, payments, invoices and hotel settings, run through FrameManager
 * against a fresh TTestDatabase in each test. They cover rate cards saved and loaded per room
 * type, the per-room prices of a reservation, and payments that keep a reservation's Paid and
 * Balance columns in step. They also cover invoice numbers issued once and repeated as copies, and
 * settings that merge key by key. The tests read the AuditLog table directly to check what each
 * action recorded. One test starts this same executable twice as child processes running the
 * "draw-invoices" task, so that two processes draw invoice numbers from one database at the same
 * time.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "core/AppErrors.h"
#include "store/DataSession.h"
#include "store/FrameManagerClasses.h"
#include "store/PaymentDSClasses.h"
#include "store/RatePricing.h"
#include "store/ReservationDSClasses.h"
#include "store/SysUserDSClasses.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTest>

namespace {

QDate Day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// A stored reservation of 440.00 in all (subtotal 410, discount 10, tax 40).
TReservation SaveAmounts(double paid = 0)
{
    // The amounts are consistent: 410 - 10 + 40 = 440, and Balance is 440 minus paid. With paid
    // set to 80 the balance is 360.
    TReservation r;
    r.SetCode("203107010001");
    r.SetStatus(1);
    r.SetCheckInDate("2031-07-01");
    r.SetCheckOutDate("2031-07-04");
    r.SetTotal(410);
    r.SetDiscount(10);
    r.SetTax(40);
    r.SetFinalTotal(440);
    // A nonzero Paid with no payment rows is how olderPaidIsCarriedOverOnce builds a reservation
    // from before payments were kept.
    r.SetPaid(paid);
    r.SetBalance(440 - paid);
    r.SetPayMethod("Cash");
    FrameManager->SaveReservation(r);
    return r;
}

std::unique_ptr<TPayment> Payment(double amount, const QString& note = QString())
{
    // A negative amount stands for a refund, as in paymentsSumToPaidAndBalance.
    auto p = std::make_unique<TPayment>();
    p->SetPayMethod("Cash");
    p->SetAmount(amount);
    p->SetNote(note);
    return p;
}

QString Exact(double value)
{
    return QString::number(value, 'g', 17);
}

// A second program on the test database drawing invoice numbers for new reservations; prints
// each number on a line.
const TChildTaskRegistrar drawInvoices("draw-invoices", [](const QStringList& args) {
    // The first argument is the database folder the parent passes in; the second is how many
    // numbers to draw.
    TDataSession session(args.value(0));
    const int count = args.value(1).toInt();
    QTextStream out(stdout);
    for (int i = 0; i < count; ++i)
        out << FrameManager->IssueInvoice(TTestDatabase::NewID()).InvoiceNo << '\n';
    return 0;
});

} // namespace

class TRatesPaymentsTest : public QObject {
    Q_OBJECT

private slots:
    void rateCardIsStoredPerRoomType()
    {
        TTestDatabase db;
        TRateCard card;
        card.RoomTypeID = TTestDatabase::NewID();
        card.BasePrice = 95.5;
        card.WeekdayPrices = {{Qt::Friday, 120}, {Qt::Saturday, 125.1234}};
        card.Seasons = {{Day("2031-07-01"), Day("2031-08-31"), 150},
                        {Day("2031-12-20"), Day("2032-01-02"), 180}};
        // Two cards for two different room types, so the re-save below can show that replacing one
        // card leaves the other alone.
        FrameManager->SaveRateCard(card);
        TRateCard other;
        other.RoomTypeID = TTestDatabase::NewID();
        other.BasePrice = 60;
        FrameManager->SaveRateCard(other);

        const TRateCard loaded = FrameManager->LoadRateCard(card.RoomTypeID);
        QCOMPARE(loaded.BasePrice, 95.5);
        // The Saturday price has four decimals, 125.1234, and must come back unchanged.
        QCOMPARE(loaded.WeekdayPrices, card.WeekdayPrices);
        QCOMPARE(int(loaded.Seasons.size()), 2);
        QCOMPARE(loaded.Seasons[1].First, Day("2031-12-20"));
        QCOMPARE(loaded.Seasons[1].Last, Day("2032-01-02"));
        QCOMPARE(loaded.Seasons[1].Price, 180.0);
        // Pricing the same week from the loaded card and the original card catches any weekday or
        // season price lost or altered in storage.
        QCOMPARE(PriceStay(loaded, Day("2031-06-26"), Day("2031-07-03")).Amount,
                 PriceStay(card, Day("2031-06-26"), Day("2031-07-03")).Amount);

        // Saved again with fewer prices: the card is replaced, the other type's kept.
        card.WeekdayPrices.clear();
        card.Seasons.pop_back();
        FrameManager->SaveRateCard(card);
        // The RoomRate row count for this type shows that the cleared weekday prices and the
        // dropped season are not left behind.
        QCOMPARE(db.Count("RoomRate", "RoomTypeID = ?", {card.RoomTypeID}), 2);
        QCOMPARE(FrameManager->LoadRateCard(other.RoomTypeID).BasePrice, 60.0);
        // An unknown room type loads as an undefined card, not as an error.
        QVERIFY(!FrameManager->LoadRateCard(TTestDatabase::NewID()).IsDefined());
        QCOMPARE(int(FrameManager->LoadRateCards().size()), 2);
    }

    void reservationPricesKeepRunsAndOverride()
    {
        TTestDatabase db;
        TRateCard card;
        card.BasePrice = 100;
        card.WeekdayPrices[Qt::Friday] = 130;
        // 2031-07-02 is a Wednesday, so ROOM-A runs as 2 nights at 100, Friday 4 July at 130, then
        // 1 night at 100. That gives 3 runs and 430. ROOM-B is 4 nights at 88.25, which is 353.
        std::map<QString, TLinePrice> prices{
            {"{ROOM-A}", PriceStay(card, Day("2031-07-02"), Day("2031-07-06"))},
            {"{ROOM-B}", PriceStayAt(88.25, Day("2031-07-02"), Day("2031-07-06"))}};
        FrameManager->SaveReservationPrices("{RES}", prices);
        FrameManager->SaveReservationPrices("{RES}", prices); // rewritten, not added to
        auto loaded = FrameManager->LoadReservationPrices("{RES}");
        // Two entries, not four, show that the second save replaced the first one's rows.
        QCOMPARE(int(loaded.size()), 2);
        QCOMPARE(int(loaded["{ROOM-A}"].Runs.size()), 3);
        QCOMPARE(loaded["{ROOM-A}"].Runs[1].FirstNight, Day("2031-07-04"));
        QCOMPARE(loaded["{ROOM-A}"].Amount, 430.0);
        QVERIFY(!loaded["{ROOM-A}"].Overridden);
        QVERIFY(loaded["{ROOM-B}"].Overridden);
        QCOMPARE(Exact(loaded["{ROOM-B}"].Amount), Exact(353));
        QCOMPARE(loaded["{ROOM-B}"].Nights, 4);
        // A reservation with no saved prices gives an empty map.
        QVERIFY(FrameManager->LoadReservationPrices("{OTHER}").empty());
    }

    // A deposit, the rest at check-out and a refund: Paid is their sum and Balance what is left,
    // in the reservation's own columns.
    void paymentsSumToPaidAndBalance()
    {
        TTestDatabase db;
        // Logging in sets the user that the payments and the audit trail are recorded under; the
        // first payment below is expected to carry the name "Admin".
        FrameManager->Login(TTestDatabase::AdminID, QString());
        TReservation r = SaveAmounts();
        TPaymentList payments;
        FrameManager->LoadPayments(payments, r);
        QCOMPARE(payments.Count(), 0);

        auto deposit = Payment(100.1, "Deposit");
        FrameManager->AddPayment(r, payments, *deposit);
        // AddPayment updates the reservation object passed in, so r's Paid and Balance change
        // right away: 440 - 100.1 leaves 339.9.
        QCOMPARE(Exact(r.Paid()), Exact(100.1));
        QCOMPARE(Exact(r.Balance()), Exact(339.9));
        auto rest = Payment(339.9);
        FrameManager->AddPayment(r, payments, *rest);
        // After 100.1 + 339.9, Paid is 440; the refund of -20.2 brings Paid to 419.8 and leaves
        // Balance at 20.2.
        auto refund = Payment(-20.2, "Refund: minibar charged twice");
        FrameManager->AddPayment(r, payments, *refund);

        // This reads the columns straight from the table, so the figures are checked as stored and
        // not only as held in r.
        QCOMPARE(db.Value("Select Paid From Reservation Where ID = ?", {r.ID()}).toDouble(), 419.8);
        QCOMPARE(db.Value("Select Balance From Reservation Where ID = ?", {r.ID()}).toDouble(), 20.2);
        TReservation stored;
        QVERIFY(FrameManager->LoadReservation(stored, r.ID()));
        // Exact requires the loaded Paid to be the very double 419.8, which QCOMPARE's fuzzy
        // double compare above would not prove.
        QCOMPARE(Exact(stored.Paid()), Exact(419.8));
        QCOMPARE(Exact(stored.Balance()), Exact(20.2));

        TPaymentList reloaded;
        FrameManager->LoadPayments(reloaded, stored);
        QCOMPARE(reloaded.Count(), 3);
        // Index 2 is the refund, so payments reload in the order they were taken.
        QCOMPARE(reloaded.Items(2)->Note(), QString("Refund: minibar charged twice"));
        QCOMPARE(reloaded.Items(2)->Amount(), -20.2);
        QCOMPARE(reloaded.Items(0)->UserName(), QString("Admin"));
        QVERIFY(!reloaded.Items(0)->PayTime().isEmpty());
        QCOMPARE(Exact(reloaded.Sum()), Exact(419.8));
    }

    void paymentRefusedWhenAnotherDeskChangedTheReservation()
    {
        TTestDatabase db;
        TReservation r = SaveAmounts();
        TReservation elsewhere;
        QVERIFY(FrameManager->LoadReservation(elsewhere, r.ID()));
        elsewhere.SetSpecialDetails("changed at the other desk");
        // Saving the reservation through a second copy leaves r out of date with what is stored.
        FrameManager->SaveReservation(elsewhere);

        TPaymentList payments;
        auto p = Payment(50);
        // The payment against the stale r throws EAppError, and the checks below show that neither
        // a payment row nor a new Paid was written.
        QVERIFY_THROWS_EXCEPTION(EAppError, FrameManager->AddPayment(r, payments, *p));
        QCOMPARE(db.Count("ReservationPayment"), 0);
        QCOMPARE(db.Value("Select Paid From Reservation Where ID = ?", {r.ID()}).toDouble(), 0.0);
    }

    // A reservation saved before payments were kept shows its Paid as one payment "carried over",
    // stored as such with the next save and never twice.
    void olderPaidIsCarriedOverOnce()
    {
        TTestDatabase db;
        TReservation r = SaveAmounts(80);
        TPaymentList payments;
        FrameManager->LoadPayments(payments, r);
        // The 80 already paid shows as one payment that has no ID and has no stored row yet, with
        // the reservation's own pay method.
        QCOMPARE(payments.Count(), 1);
        QCOMPARE(payments.Items(0)->Amount(), 80.0);
        QCOMPARE(payments.Items(0)->Note(), QString("carried over"));
        QCOMPARE(payments.Items(0)->PayMethod(), QString("Cash"));
        QVERIFY(payments.Items(0)->ID().isEmpty());
        QCOMPARE(db.Count("ReservationPayment"), 0);

        auto more = Payment(60);
        // This save stores the carried-over payment and the new one: two live rows and Paid of 80
        // + 60 = 140, not 80 counted twice.
        FrameManager->AddPayment(r, payments, *more);
        QCOMPARE(db.Count("ReservationPayment", "IsDelete = 0"), 2);
        QCOMPARE(r.Paid(), 140.0);
        TPaymentList reloaded;
        FrameManager->LoadPayments(reloaded, r);
        // The reload finds the stored carried-over row and does not make up another one.
        QCOMPARE(reloaded.Count(), 2);
        QCOMPARE(reloaded.Items(0)->Note(), QString("carried over"));
    }

    void removedPaymentIsMarkedDeleted()
    {
        TTestDatabase db;
        TReservation r = SaveAmounts();
        TPaymentList payments;
        auto a = Payment(10);
        auto b = Payment(20);
        FrameManager->AddPayment(r, payments, *a);
        FrameManager->AddPayment(r, payments, *b);
        // Delete only drops the payment from the list; SavePayments then marks its row IsDelete =
        // 1 instead of removing it.
        payments.Delete(0);
        FrameManager->SavePayments(payments, r);
        QCOMPARE(db.Count("ReservationPayment", "IsDelete = 1"), 1);
        TPaymentList reloaded;
        FrameManager->LoadPayments(reloaded, r);
        QCOMPARE(reloaded.Count(), 1);
        QCOMPARE(reloaded.Items(0)->Amount(), 20.0);
        // The trail names each payment taken and the one removed, with who did it.
        QCOMPARE(db.Rows("Select Action || ': ' || Coalesce(OldValue, '') || '>' || Coalesce(NewValue, '') "
                         "From AuditLog Where Field = 'Payment' And RecordID = ? Order By ID",
                         {r.ID()}),
                 QStringList({"Payment taken: >10.00 Cash", "Payment taken: >20.00 Cash",
                              "Payment removed: 10.00 Cash>"}));
        // All three trail rows carry the current user's name, both the two payments taken and the
        // one removed.
        QCOMPARE(
            db.Count("AuditLog", "Field = 'Payment' And UserName = ?", {FrameManager->CurrentUser()->Name()}),
            3);
    }

    void invoiceNumberIsIssuedOnceAndRepeatedAsCopy()
    {
        TTestDatabase db;
        const TInvoiceIssue first = FrameManager->IssueInvoice("{RES-1}");
        // Invoice numbers are six digits, zero-padded, and start at 1.
        QCOMPARE(first.InvoiceNo, QString("000001"));
        QVERIFY(!first.Copy);
        const TInvoiceIssue again = FrameManager->IssueInvoice("{RES-1}");
        QCOMPARE(again.InvoiceNo, first.InvoiceNo);
        // Issuing again for the same reservation returns the same number flagged as a copy,
        // without drawing a new one.
        QVERIFY(again.Copy);
        QCOMPARE(FrameManager->IssueInvoice("{RES-2}").InvoiceNo, QString("000002"));
        // The reservation code's counter is a counter of its own.
        QCOMPARE(FrameManager->NextNameCount("Reservation"), 1);
        // Two rows for three issues: the copy stores nothing new.
        QCOMPARE(db.Count("ReservationInvoice"), 2);
        // A number handed out is in the trail once; a copy is not a new issue.
        QCOMPARE(db.Rows("Select NewValue From AuditLog Where Action = 'Invoice issued' Order By ID"),
                 QStringList({"000001", "000002"}));
    }

    // Two programs drawing invoices at the same moment never get one number twice.
    void invoiceNumbersAreUniqueUnderTwoDesks()
    {
        TTestDatabase db;
        const int each = 25;
        std::vector<std::unique_ptr<QProcess>> desks;
        for (int i = 0; i < 2; ++i) {
            auto desk = std::make_unique<QProcess>();
            // The children's stderr passes through to this test's stderr, so stdout carries only
            // the drawn numbers.
            desk->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // The test executable starts itself with the child-task arguments. Both children start
            // before either is awaited, so their draws overlap in time.
            desk->start(QCoreApplication::applicationFilePath(),
                        ChildTaskArguments("draw-invoices", {db.DataFolder(), QString::number(each)}));
            desks.push_back(std::move(desk));
        }
        QSet<QString> numbers;
        for (auto& desk : desks) {
            // Each child gets up to 120 seconds, and it must exit with code 0 before its output is
            // counted.
            QVERIFY(desk->waitForFinished(120000));
            QCOMPARE(desk->exitCode(), 0);
            const QStringList drawn =
                QString::fromUtf8(desk->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            QCOMPARE(drawn.size(), each);
            for (const QString& n : drawn)
                numbers.insert(n);
        }
        // 50 distinct numbers across both children means that no number was handed out twice.
        QCOMPARE(numbers.size(), 2 * each);
        QCOMPARE(db.Count("ReservationInvoice"), 2 * each);
        QCOMPARE(db.Value("Select Count(Distinct InvoiceNo) From ReservationInvoice").toInt(), 2 * each);
    }

    void hotelDetailsAreSharedSettings()
    {
        TTestDatabase db;
        FrameManager->SaveHotelSettings(
            {{"HotelName", "Hotel Quellmoor"}, {"HotelAddress", "1 Lake Street"}});
        // Saving only HotelName leaves HotelAddress as it was: settings merge key by key instead
        // of replacing the whole set.
        FrameManager->SaveHotelSettings({{"HotelName", "Quellmoor Inn"}});
        const auto settings = FrameManager->LoadHotelSettings();
        QCOMPARE(settings.value("HotelName"), QString("Quellmoor Inn"));
        QCOMPARE(settings.value("HotelAddress"), QString("1 Lake Street"));
        // One row per key, even after HotelName was saved twice.
        QCOMPARE(db.Count("HotelSetting"), 2);
        // Each change is in the trail; saving a value unchanged writes nothing.
        FrameManager->SaveHotelSettings({{"HotelAddress", "1 Lake Street"}});
        // The first save of a key has an empty old value. The unchanged address saved last adds no
        // row, so there are three rows in all.
        QCOMPARE(db.Rows("Select Field || ': ' || Coalesce(OldValue, '') || '>' || NewValue From AuditLog "
                         "Where Action = 'Setting changed' Order By ID"),
                 QStringList({"HotelAddress: >1 Lake Street", "HotelName: >Hotel Quellmoor",
                              "HotelName: Hotel Quellmoor>Quellmoor Inn"}));
    }
};

OSTRAKON_TEST(TRatesPaymentsTest);
#include "tst_RatesPayments.moc"
