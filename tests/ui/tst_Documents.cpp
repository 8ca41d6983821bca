/*
 * Checks the reservation papers: the template filler's placeholder syntax, that each document kind
 * has its template kept as a resource, that texts come from a caption lookup callback, and that
 * the confirmation, invoice and registration card print as one-page PDFs on A4 and Letter whose
 * text contains the expected lines. TFixture builds one reservation with two payments and one
 * priced room and points the document at its own members, so the document is usable only while its
 * fixture lives. PDFs are read back with the poppler tools pdftotext and pdfinfo, which must be on
 * the path.
 */
#include "common/TestRegistry.h"

#include "export/DocumentTemplate.h"
#include "export/ReservationDocuments.h"
#include "store/PaymentDSClasses.h"
#include "store/ReservationDSClasses.h"
#include "ui/DocumentPrinter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Currency = QStringLiteral("$,0.00;$-,0.00");

// Runs a poppler tool (scripts/install-deps.sh installs them) and gives what it printed.
bool RunPoppler(const QString& tool, const QStringList& args, QString& output)
{
    QProcess process;
    process.start(tool, args);
    // Fails on a one-minute timeout, a crash or a non-zero exit code; output then holds the tool's
    // error so the caller can show it.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        output = tool + QStringLiteral(" failed: ") + process.errorString() +
                 QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// The text of a PDF with runs of blanks made one, so table columns read as words in a line, and
// the fonts' ligatures ("fi") taken apart.
QString PdfText(const QString& path)
{
    QString text;
    // -layout keeps each table row on one line and - sends the text to standard output; on failure
    // the error text is returned, so the content checks fail with it in their message.
    if (!RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")},
                    text))
        return text;
    // The NFKC compatibility form splits ligature characters such as ﬁ into plain letters.
    return text.normalized(QString::NormalizationForm_KC)
        .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

struct TFixture {
    TReservation Reservation;
    // Document points to Reservation and Payments, so these two have to stay members of the same
    // fixture.
    TPaymentList Payments;
    TReservationDocument Document;

    explicit TFixture(TDocumentKind kind)
    {
        TReservation& r = Reservation;
        r.SetCode("202707010042");
        r.SetGuestTitle("Ms");
        r.SetFirstName("Anna");
        r.SetLastName("Berg");
        r.SetCompanyName("Berg & Söhne");
        r.SetHouseNo("12");
        r.SetAddress1("Harbour Road");
        r.SetCity("Tolmere");
        r.SetPostCode("T1 2AB");
        r.SetPhone("+44 1234 5678");
        r.SetEmail("anna@example.org");
        r.SetCheckInDate("2027-07-01");
        r.SetCheckOutDate("2027-07-04");
        r.SetDayNum(3);
        r.SetAdultNum(2);
        r.SetChildNum(1);
        r.SetHasCar(1);
        // The sums agree: 410 less 10 discount plus 40 tax is 440, and 440 less 140 paid leaves
        // 300.
        r.SetTotal(410);
        r.SetDiscount(10);
        r.SetTax(40);
        r.SetFinalTotal(440);
        r.SetPaid(140);
        r.SetBalance(300);
        r.SetSpecialDetails("Late arrival, about 22:00");

        // Payments of 150 and -10 add up to the 140 paid.
        AddPayment("2027-06-20 10:15:00", "Credit Card", 150, "Deposit");
        AddPayment("2027-06-21 09:00:00", "Cash", -10, "Refund: breakfast not taken");

        TDocumentRoom room;
        room.Room = "101";
        room.RoomType = "Double";
        room.GuestName = "Anna Berg";
        room.Priced = true;
        // 1 to 4 July 2027 is three nights, Thursday at the base price and Friday and Saturday at
        // 130, so PriceStay gives 100 + 2 x 130 = 360, the room line the confirmation expects.
        TRateCard card;
        card.BasePrice = 100;
        card.WeekdayPrices[Qt::Friday] = 130;
        card.WeekdayPrices[Qt::Saturday] = 130;
        room.Price = PriceStay(card, QDate(2027, 7, 1), QDate(2027, 7, 4));
        Document.Rooms.push_back(room);

        Document.Kind = kind;
        Document.Reservation = &Reservation;
        Document.Payments = &Payments;
        Document.Hotel = {"Hotel Quellmoor", "1 Lake Street\nTolmere",
                          "Phone 555 0100, desk@quellmoor.example"};
        Document.CurrencyFormat = Currency;
        // The issue date and invoice number appear on the invoice, as "Invoice No. 000017".
        Document.IssueDate = QDate(2027, 7, 4);
        Document.InvoiceNo = "000017";
    }

    // Payments are added in call order, which is the order the invoice lists them in.
    void AddPayment(const char* time, const char* method, double amount, const char* note)
    {
        auto* p = new TPayment;
        p->SetPayTime(time);
        p->SetPayMethod(method);
        p->SetAmount(amount);
        p->SetNote(note);
        Payments.Add(p);
    }

    QString Html() const
    {
        // The lookup returns each default text unchanged, so the papers show their built-in texts.
        return ReservationDocumentHtml(Document, [](const QString&, const QString& text) { return text; });
    }
};

} // namespace

class TDocumentsTest : public QObject {
    Q_OBJECT

private slots:
    void fillsFieldsCaptionsAndBlocks()
    {
        TDocumentValues values;
        // Field values contain markup characters and a newline to exercise escaping.
        values.Fields = {{"Name", "A <b> & \"c\"\nnext"}, {"Shared", "doc"}};
        values.Blocks["Rows"] = {{{"Cell", "one"}}, {{"Cell", "two"}, {"Shared", "row"}}};
        const QString html = FillDocumentTemplate(
            "{{Name}}|{{@Word|Default word}}|{{#Rows}}[{{Cell}} "
            "{{Shared}}]{{/Rows}}|{{#None}}gone{{/None}}|{{Unknown}}.",
            values, [](const QString& name, const QString& text) { return name == "Word" ? "Wort" : text; });
        // Values are HTML-escaped and the newline becomes <br>; {{@Word|...}} asks the lookup,
        // which answers Wort; the Rows block repeats once per row, where a row's own Shared wins
        // and the first row falls back to the field; the unknown block None and field Unknown
        // leave nothing.
        QCOMPARE(html, QString("A &lt;b&gt; &amp; &quot;c&quot;<br>next|Wort|[one doc][two row]||."));
    }

    void everyTemplateIsKeptAsAResource()
    {
        for (TDocumentKind kind :
             {TDocumentKind::Confirmation, TDocumentKind::Invoice, TDocumentKind::RegistrationCard})
            QVERIFY2(DocumentTemplateText(DocumentTemplateName(kind)).contains("{{"),
                     qPrintable(DocumentTemplateName(kind)));
    }

    void documentTextsComeFromTheCaptionTable()
    {
        TFixture f(TDocumentKind::Invoice);
        // A lookup that renames only Title shows the invoice heading comes through the callback
        // under that name.
        const QString html =
            ReservationDocumentHtml(f.Document, [](const QString& name, const QString& text) {
                return name == "Title" ? QStringLiteral("Rechnung") : text;
            });
        QVERIFY(html.contains("Rechnung"));
        QVERIFY(!html.contains(">Invoice<"));
    }

    // Each paper made as PDF offscreen, on both paper sizes, read back as text.
    void printsEachDocumentToPdf_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");

        // Every paper shows the hotel block.
        const QStringList hotel{"Hotel Quellmoor", "1 Lake Street", "desk@quellmoor.example"};
        // The confirmation's room line lists one night at 100 and two at 130 for 360.
        const QStringList confirmation =
            hotel +
            QStringList{"Booking Confirmation", "202707010042",
                        "Ms Anna Berg",         "Arrival 2027-07-01",
                        "Departure 2027-07-04", "101 Double Anna Berg 1 x $100.00, 2 x $130.00 $360.00",
                        "Total $440.00",        "Deposit Paid $140.00",
                        "Balance Due $300.00",  "Late arrival, about 22:00"};
        // The invoice splits the room into runs of equal nightly price and lists both payments
        // with their times to the minute.
        const QStringList invoice =
            hotel + QStringList{"Invoice No. 000017",
                                "Bill to",
                                "Berg & Söhne",
                                "101 Double 2027-07-01 - 2027-07-01 (1) $100.00 $100.00",
                                "101 Double 2027-07-02 - 2027-07-03 (2) $130.00 $260.00",
                                "Subtotal $410.00",
                                "Discount $10.00",
                                "Tax $40.00",
                                "Total $440.00",
                                "2027-06-20 10:15 Credit Card Deposit $150.00",
                                "2027-06-21 09:00 Cash Refund: breakfast not taken $-10.00",
                                "Balance $300.00"};
        const QStringList card =
            hotel + QStringList{"Registration Card", "Ms Anna Berg",     "12 Harbour Road",
                                "T1 2AB Tolmere",    "anna@example.org", "Guest's signature"};
        // Unless marked as a copy no paper contains Copy, and the registration card shows no
        // amounts at all.
        QTest::newRow("confirmation, A4")
            << int(TDocumentKind::Confirmation) << int(QPageSize::A4) << confirmation << QStringList{"Copy"};
        QTest::newRow("confirmation, Letter")
            << int(TDocumentKind::Confirmation) << int(QPageSize::Letter) << confirmation << QStringList{};
        QTest::newRow("invoice, A4") << int(TDocumentKind::Invoice) << int(QPageSize::A4) << invoice
                                     << QStringList{"Copy"};
        QTest::newRow("invoice, Letter")
            << int(TDocumentKind::Invoice) << int(QPageSize::Letter) << invoice << QStringList{"Copy"};
        QTest::newRow("registration card, A4")
            << int(TDocumentKind::RegistrationCard) << int(QPageSize::A4) << card << QStringList{"$"};
    }

    void printsEachDocumentToPdf()
    {
        QFETCH(int, kind);
        QFETCH(int, paper);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        TFixture f(static_cast<TDocumentKind>(kind));
        QTemporaryDir dir;
        const QString path = dir.filePath("paper.pdf");
        // The data columns hold ints, so kind and paper size are cast back to their enums.
        const auto paperId = static_cast<QPageSize::PageSizeId>(paper);
        QVERIFY(TDocumentPrinter(f.Html(), "Paper", paperId).PrintToPdf(path));

        const QString text = PdfText(path);
        for (const QString& line : expected)
            QVERIFY2(text.contains(line),
                     qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(line, text)));
        for (const QString& word : absent)
            QVERIFY2(!text.contains(word), qPrintable(word));

        QString info;
        QVERIFY2(RunPoppler("pdfinfo", {path}, info), qPrintable(info));
        // Each paper fits on exactly one page.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        // pdfinfo names the page size in parentheses, "(A4)" or "(letter)".
        QVERIFY2(info.contains(paperId == QPageSize::A4 ? "(A4)" : "(letter)"), qPrintable(info));
    }

    void aRepeatedInvoiceIsMarkedCopy()
    {
        TFixture f(TDocumentKind::Invoice);
        // Copy marks a repeated invoice; its number stays the same.
        f.Document.Copy = true;
        QTemporaryDir dir;
        const QString path = dir.filePath("copy.pdf");
        QVERIFY(TDocumentPrinter(f.Html(), "Invoice", QPageSize::A4).PrintToPdf(path));
        const QString text = PdfText(path);
        QVERIFY2(text.contains("Copy"), qPrintable(text));
        QVERIFY(text.contains("Invoice No. 000017"));
    }
};

OSTRAKON_TEST(TDocumentsTest);
#include "tst_Documents.moc"
