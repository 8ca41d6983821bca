/*
 * Tests the grid export writers for Excel, HTML and plain text, and ForceExtension. Table builders
 * shared by the tests feed TableCases, a map from case name to builder. Each Excel case is written
 * with WriteExcelFile, read back by an external reader script started through QProcess, and
 * compared cell by cell with ExpectedCells. Other tests inspect the encoded bytes directly: the
 * sector counts in the compound file header and the string index of the workbook stream.
 * TExportFileTest runs the same file-handling checks for all three writers: replacing a file,
 * stopping through a TProgress, and writing to a path that cannot be written.
 */
#include "common/TestRegistry.h"
#include "core/AppErrors.h"
#include "export/GridExport.h"
#include "export/XlsWriter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <functional>
#include <map>

// The exported files are read back by independent readers: two strict .xls readers (Perl's
// Spreadsheet::ParseExcel and Python's xlrd), HTML Tidy and the Python HTML parser.

namespace {

// The folder is fixed at build time from OSTRAKON_SOURCE_DIR, so the reader scripts are run from
// the source tree.
const QString ReadersFolder = QStringLiteral(OSTRAKON_SOURCE_DIR "/tests/reports/readers/");

TExportCell Number(double value, const QString& shown = QString())
{
    // Without a shown text, QString::number's default format is used. For example, 2.5 shows as
    // "2.5" and 1e300 as "1e+300".
    return {QVariant(value), shown.isEmpty() ? QString::number(value) : shown};
}

TExportCell Integer(qlonglong value)
{
    // The value is stored as a qlonglong, so ExpectedCells and ExpectedDump see LongLong and treat
    // it as a number.
    return {QVariant(value), QString::number(value)};
}

TExportCell Text(const QString& text)
{
    return {QVariant(text), text};
}

TExportCell Empty()
{
    // The QVariant is invalid and the text is empty. ExpectedCells drops it, and the text export
    // writes it as an empty field.
    return {QVariant(), QString()};
}

// ---------------------------------------------------------------------------------------------
// Tables used by several tests.

// Answers "stop" once the given step is reached and notes every step it was told.
class TStopAt final : public TProgress {
public:
    explicit TStopAt(qint64 step) : FStep(step) {}
    void Start(const QString&, qint64, bool) override {}
    // With FStep 1, step 0 answers continue and step 1 answers stop, so Seen ends as {0, 1}.
    bool Advance(qint64 done) override
    {
        Seen << done;
        return done < FStep;
    }
    void Finish() override {}
    QList<qint64> Seen;

private:
    qint64 FStep;
};

TExportTable SingleCellTable()
{
    return {{QStringLiteral("Name")}, {}};
}

// No text anywhere: the workbook has no shared string table at all.
TExportTable NumbersOnlyTable()
{
    // The headers are empty strings, which ExpectedCells leaves out. -0.0 shows as "-0" but is
    // compared by value.
    return {{"", ""}, {{Integer(1), Number(2.5)}, {Number(-0.0), Integer(-7)}}};
}

TExportTable MixedTable()
{
    TExportTable table;
    table.Headers = {"Room", "Guests", "Rate", "Note", "Arrival", "Balance"};
    // The date cell is neither a number nor a text, so it is expected as its shown text
    // "2024-06-01". The other cells cover zero, a value beyond 32 bits, 1e300, spaces at both ends
    // and markup characters.
    table.Rows = {
        {Text("101"),
         Integer(2),
         Number(89.5, "89.50"),
         Text("Sea view"),
         {QDate(2024, 6, 1), "2024-06-01"},
         Number(-12.25)},
        {Text("102"), Integer(0), Number(0.1), Empty(), Empty(), Number(1e300)},
        {Empty(), Integer(123456789012LL), Number(-2.5), Text("  spaced  "), Empty(), Empty()},
        {Text("Quote ' \" & <tag>"), Empty()}, // a shorter row: the rest stays empty
    };
    return table;
}

TExportTable UnicodeTable()
{
    TExportTable table;
    // The texts include characters outside the 16-bit range, such as the emoji and the ideograph
    // after "guest", so they are stored as surrogate pairs.
    table.Headers = {QString::fromUtf8("Gäste"), QString::fromUtf8("Preis €"), QString::fromUtf8("部屋")};
    table.Rows = {
        {Text(QString::fromUtf8("Müller, Zoë")), Text(QString::fromUtf8("€ 120")),
         Text(QString::fromUtf8("東京ホテル"))},
        {Text(QString::fromUtf8("Ὀδυσσεύς")), Number(99.99), Text(QString::fromUtf8("😀 guest 𠀀"))},
        {Text(QString::fromUtf8("Ça va: naïve façade")), Text(QString::fromUtf8("ÿ")),
         Text(QString::fromUtf8("Ω"))},
    };
    return table;
}

// Many distinct and repeated texts: the string table runs over many CONTINUE records.
TExportTable LargeTable()
{
    TExportTable table;
    table.Headers = {"No", "Guest", "Rate", "Room", "City", "Nights", "Balance", "Note"};
    // "Room" texts repeat every 40 rows, so the string table holds duplicates. Every third row
    // leaves the Nights cell empty.
    for (int r = 0; r < 3000; ++r) {
        QVector<TExportCell> row;
        row << Integer(r + 1) << Text(QString::fromUtf8("Guest %1 Ünïcödé").arg(r)) << Number(r * 1.25 + 0.01)
            << Text(QStringLiteral("Room %1").arg(100 + r % 40)) << Text(QString::fromUtf8("都市%1").arg(r))
            << (r % 3 == 0 ? Empty() : Integer(r % 14)) << Number(-r / 7.0)
            << Text(QStringLiteral("note %1 ").arg(r).repeated(4));
        table.Rows << row;
    }
    return table;
}

// Texts longer than a record: 8-bit and 16-bit texts split over records, one of them with a
// surrogate pair exactly where the first record fills up, and a text beyond a cell's limit.
TExportTable LongTextTable()
{
    TExportTable table;
    const QString emoji = QString::fromUtf8("😀");
    // The header is one character plus 10000 two-unit emoji, 20001 UTF-16 units in all.
    table.Headers = {QString::fromUtf8("中") + emoji.repeated(10000)};
    table.Rows = {
        {Text(QString::fromUtf8("abcdéfghij").repeated(2000))},
        {Text(QString::fromUtf8("長い文字列").repeated(1800))},
        {Text(QStringLiteral("x").repeated(40000))},
        {Text(QString::fromUtf8("中").repeated(32766) + emoji)},
    };
    return table;
}

TExportTable WidestTable()
{
    TExportTable table;
    QVector<TExportCell> row;
    // Exactly MaxColumns columns with one data row: the widest table that is still accepted.
    for (int c = 0; c < TXlsWriter::MaxColumns; ++c) {
        table.Headers << QStringLiteral("C%1").arg(c);
        row << Integer(c * 3);
    }
    table.Rows << row;
    return table;
}

TExportTable TallestTable()
{
    TExportTable table;
    table.Headers = {"No"};
    // MaxRows - 1 data rows plus the header fill all MaxRows rows of the sheet. Reserving space
    // avoids reallocations in the loop.
    table.Rows.reserve(TXlsWriter::MaxRows - 1);
    for (int r = 0; r < TXlsWriter::MaxRows - 1; ++r)
        table.Rows.append({Integer(r)});
    return table;
}

// A workbook stream of several megabytes: more FAT sectors than the file header can list.
TExportTable ManyFatSectorsTable()
{
    TExportTable table;
    table.Headers = {"Text"};
    // Each text is about 30000 two-byte characters, roughly 60 KB, so 130 rows come to about 7.8
    // MB of text.
    for (int r = 0; r < 130; ++r)
        table.Rows.append({Text(QStringLiteral("%1 ").arg(r) + QString::fromUtf8("文").repeated(30000))});
    return table;
}

const std::map<QString, std::function<TExportTable()>>& TableCases()
{
    // The map is built once on first use. std::map keeps the names sorted, so data rows are added
    // in name order, and each test calls a builder to get a fresh table.
    static const std::map<QString, std::function<TExportTable()>> cases = {
        {"empty list", [] { return TExportTable(); }},
        {"numbers only", NumbersOnlyTable},
        {"single cell", SingleCellTable},
        {"mixed types and empty cells", MixedTable},
        {"unicode", UnicodeTable},
        {"3000 rows x 8 columns", LargeTable},
        {"long texts", LongTextTable},
        {"256 columns", WidestTable},
        {"65535 rows", TallestTable},
        {"more FAT sectors than the header holds", ManyFatSectorsTable},
    };
    return cases;
}

// ---------------------------------------------------------------------------------------------
// What an .xls reader reports.

struct TReadCell {
    int Row = 0;
    int Column = 0;
    QString Type; // "N" number, "T" text, else the reader's name of another type
    bool Bold = false;
    QString Text;
    double NumberValue = 0;

    // Number cells are compared by value and all other cells by text, so a number cell's Text and
    // a text cell's NumberValue are ignored.
    bool operator==(const TReadCell& other) const
    {
        return Row == other.Row && Column == other.Column && Type == other.Type && Bold == other.Bold &&
               (Type == QLatin1String("N") ? NumberValue == other.NumberValue : Text == other.Text);
    }
};

QString Describe(const TReadCell& cell)
{
    // Numbers are printed with 17 significant digits, so two different doubles never print the
    // same. Texts are cut to 40 characters and followed by their full length.
    const QString value =
        cell.Type == QLatin1String("N")
            ? QString::number(cell.NumberValue, 'g', 17)
            : QLatin1Char('"') + cell.Text.left(40) + QStringLiteral("\" (%1 chars)").arg(cell.Text.size());
    return QStringLiteral("(%1,%2) %3%4 %5")
        .arg(cell.Row)
        .arg(cell.Column)
        .arg(cell.Type, cell.Bold ? QStringLiteral(" bold") : QString(), value);
}

struct TWorkbookContent {
    QStringList SheetNames;
    QVector<TReadCell> Cells;
};

// Cells as the workbook should hold them: the header row in bold, numbers as numbers, texts as
// texts (cut at a cell's limit), a value of another kind as its displayed text, empty cells absent.
QVector<TReadCell> ExpectedCells(const TExportTable& table)
{
    // Headers become row 0 in bold, and data row r becomes row r + 1. Int, LongLong and Double are
    // numbers. Texts and the shown texts of other values, such as the QDate cell, are cut at
    // MaxTextLength, and empty results are left out. An invalid value has an empty shown text, so
    // it is left out too.
    QVector<TReadCell> cells;
    auto addText = [&cells](int row, int column, const QString& text, bool bold) {
        QString kept = text.left(TXlsWriter::MaxTextLength);
        // If the cut ends on the high half of a surrogate pair, that half is dropped too. The
        // expected text is then one unit shorter than MaxTextLength.
        if (kept.size() < text.size() && kept.back().isHighSurrogate())
            kept.chop(1); // the cut never leaves half a character
        if (!kept.isEmpty())
            cells.append({row, column, "T", bold, kept, 0});
    };
    for (int c = 0; c < table.Headers.size(); ++c)
        addText(0, c, table.Headers.at(c), true);
    for (int r = 0; r < table.Rows.size(); ++r) {
        const auto& row = table.Rows.at(r);
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& value = row.at(c).Value;
            const int type = value.typeId();
            if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
                cells.append({r + 1, c, "N", false, QString(), value.toDouble()});
            else if (type == QMetaType::QString)
                addText(r + 1, c, value.toString(), false);
            else
                addText(r + 1, c, row.at(c).DisplayText, false);
        }
    }
    return cells;
}

QString DecodeHex(const QString& hex)
{
    // The readers print texts and sheet names as hexadecimal UTF-8, so tabs and line breaks in the
    // texts cannot break the tab-separated lines.
    return QString::fromUtf8(QByteArray::fromHex(hex.toLatin1()));
}

// Runs a reader script; false with the reason when it fails or rejects the file.
bool RunReader(const QString& program, const QStringList& arguments, QByteArray& output, QString& failure)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished(-1) waits without a time limit. A crash or a nonzero exit code counts as
    // failure, and the reason combines standard error with QProcess's error string.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        failure = QStringLiteral("%1 failed (exit %2): %3")
                      .arg(program)
                      .arg(process.exitCode())
                      .arg(QString::fromUtf8(process.readAllStandardError()) + process.errorString());
        return false;
    }
    // output is set only on success.
    output = process.readAllStandardOutput();
    return true;
}

bool ReadWorkbook(const QString& reader, const QString& path, TWorkbookContent& content, QString& failure)
{
    QByteArray output;
    // ParseExcel runs through perl with -CS so its standard streams are UTF-8. Any other reader
    // name runs the Python script.
    const bool ok =
        reader == QLatin1String("ParseExcel")
            ? RunReader("perl", {"-CS", ReadersFolder + "xls_cells.pl", path}, output, failure)
            : RunReader("/usr/bin/python3", {ReadersFolder + "xls_cells.py", path}, output, failure);
    if (!ok)
        return false;
    // Each line is either "SHEET" and a hex name, or five tab-separated fields: row, column, type,
    // bold flag ("1" for bold), and value, which is a number for "N" and hex text otherwise. Any
    // other line fails the read.
    for (const QByteArray& line : output.split('\n')) {
        if (line.isEmpty())
            continue;
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() == 2 && fields.at(0) == QLatin1String("SHEET")) {
            content.SheetNames << DecodeHex(fields.at(1));
            continue;
        }
        if (fields.size() != 5) {
            failure = QStringLiteral("unexpected reader line: ") + QString::fromUtf8(line);
            return false;
        }
        TReadCell cell{fields.at(0).toInt(), fields.at(1).toInt(), fields.at(2), fields.at(3) == "1", {}, 0};
        if (cell.Type == QLatin1String("N"))
            cell.NumberValue = fields.at(4).toDouble();
        else
            cell.Text = DecodeHex(fields.at(4));
        content.Cells << cell;
    }
    return true;
}

// The first difference between what was read and what was expected, or an empty text.
QString FirstDifference(const QVector<TReadCell>& actual, const QVector<TReadCell>& expected)
{
    // Cells are compared by position, so a reader must report them in the order ExpectedCells
    // builds them: row by row, left to right. The first mismatch is reported by index, then a
    // count difference; an empty result means the cells match.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        if (!(actual.at(i) == expected.at(i)))
            return QStringLiteral("cell %1: read %2, expected %3")
                .arg(i)
                .arg(Describe(actual.at(i)), Describe(expected.at(i)));
    }
    if (actual.size() != expected.size())
        return QStringLiteral("read %1 cells, expected %2").arg(actual.size()).arg(expected.size());
    return QString();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // The write counts as done only if every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// ---------------------------------------------------------------------------------------------

class TXlsExportTest : public QObject {
    Q_OBJECT

private slots:
    void readBackEveryCell_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("tableCase");
        // Every reader is paired with every table case, and each row is named "reader: case".
        for (const QString reader : {"ParseExcel", "xlrd"}) {
            for (const auto& [name, build] : TableCases())
                QTest::addRow("%s: %s", qPrintable(reader), qPrintable(name)) << reader << name;
        }
    }

    void readBackEveryCell()
    {
        QFETCH(QString, reader);
        QFETCH(QString, tableCase);
        const TExportTable table = TableCases().at(tableCase)();
        QTemporaryDir dir;
        const QString path = dir.filePath("list.xls");
        WriteExcelFile(table, path);

        TWorkbookContent content;
        QString failure;
        QVERIFY2(ReadWorkbook(reader, path, content, failure), qPrintable(failure));
        // The workbook must hold exactly one sheet, named "Sheet1".
        QCOMPARE(content.SheetNames, QStringList{"Sheet1"});
        const QString difference = FirstDifference(content.Cells, ExpectedCells(table));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The readers are strict: a file that is not a BIFF8 workbook, such as the same list written as
    // an HTML page, is refused, so a passing read-back proves the format.
    void readersRefuseWhatIsNotAWorkbook_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::newRow("ParseExcel") << "ParseExcel";
        QTest::newRow("xlrd") << "xlrd";
    }

    void readersRefuseWhatIsNotAWorkbook()
    {
        QFETCH(QString, reader);
        QTemporaryDir dir;
        const QString path = dir.filePath("list.xls");
        // An HTML page is written under an .xls name. Each reader must reject it and report no
        // cells.
        WriteHtmlFile(MixedTable(), path);
        TWorkbookContent content;
        QString failure;
        QVERIFY(!ReadWorkbook(reader, path, content, failure));
        QVERIFY(content.Cells.isEmpty());
    }

    // The case meant to need DIFAT sectors really does: its stream needs more than the 109 FAT
    // sectors the header lists (109 sectors of 128 entries of 512 bytes).
    void largeCaseOutgrowsTheHeaderFatList()
    {
        const QByteArray file = TXlsWriter::Encode(ManyFatSectorsTable());
        // These two header fields are read as the FAT and DIFAT sector counts.
        const quint32 fatSectors = qFromLittleEndian<quint32>(file.constData() + 0x2C);
        const quint32 difatSectors = qFromLittleEndian<quint32>(file.constData() + 0x48);
        QVERIFY2(fatSectors > 109, qPrintable(QString::number(fatSectors)));
        // The FAT sectors beyond 109 are rounded up to whole groups of 127. For example, 200 FAT
        // sectors give (91 + 126) / 127 = 1, and 237 give 254 / 127 = 2.
        QCOMPARE(difatSectors, (fatSectors - 109 + 126) / 127);
        // The file must end on a whole 512-byte sector.
        QCOMPARE(file.size() % 512, 0);
    }

    void tableBeyondOneSheetIsRefused_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("messagePart");
        // With the header, MaxRows data rows make one row more than a sheet holds. The message
        // shows the count with a thousands separator.
        QTest::newRow("65536 rows below the header") << TXlsWriter::MaxRows << 1 << "65,536 rows";
        QTest::newRow("257 columns") << 1 << TXlsWriter::MaxColumns + 1 << "257 columns";
    }

    // Nothing is written, and a file already there keeps its content.
    void tableBeyondOneSheetIsRefused()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QString, messagePart);
        TExportTable table;
        for (int c = 0; c < columns; ++c)
            table.Headers << QStringLiteral("C%1").arg(c);
        // Every row gets as many cells as the table has headers, each holding the integer 1.
        table.Rows.fill(QVector<TExportCell>(columns, Integer(1)), rows);
        QTemporaryDir dir;
        const QString path = dir.filePath("list.xls");
        // A file already exists at the target, so the test can show it is left alone.
        QVERIFY(WriteFile(path, "previous export"));

        try {
            WriteExcelFile(table, path);
            QFAIL("the table was written");
        } catch (const EAppError& error) {
            QVERIFY2(error.Message().contains(messagePart), qPrintable(error.Message()));
        }
        QCOMPARE(ReadFile(path), QByteArray("previous export"));
        // The directory listing includes hidden files, so a leftover temporary file would fail the
        // comparison.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.xls"});
    }

    // Each EXTSST bucket names the stream offset of its first string and that offset inside its
    // record; no reader checks it, but Excel relies on it to find strings.
    void stringIndexPointsAtBucketStarts()
    {
        const TExportTable table = LargeTable();
        // Only the workbook stream is encoded here, without the compound file around it, so record
        // offsets count from the start of the stream.
        const QByteArray stream = TXlsWriter::EncodeWorkbookStream(table);
        QStringList unique;
        for (const QString& header : table.Headers)
            unique << header;
        for (const auto& row : table.Rows) {
            for (const TExportCell& cell : row) {
                if (cell.Value.typeId() == QMetaType::QString)
                    unique << cell.Value.toString();
            }
        }
        // removeDuplicates keeps first occurrences. The test therefore expects the string table to
        // list headers and then texts in the order they first appear.
        unique.removeDuplicates();

        QSet<qsizetype> stringRecordStarts;
        qsizetype extSst = -1;
        // Every record starts with a 2-byte type and a 2-byte body size. The walk jumps 4 + size
        // bytes to the next record.
        for (qsizetype at = 0; at + 4 <= stream.size();) {
            const quint16 type = qFromLittleEndian<quint16>(stream.constData() + at);
            const quint16 size = qFromLittleEndian<quint16>(stream.constData() + at + 2);
            // No record body may exceed 8224 bytes.
            QVERIFY2(size <= 8224,
                     qPrintable(QStringLiteral("record %1 of %2 bytes").arg(type, 0, 16).arg(size)));
            // The start offsets of records of these two types are collected as the places where
            // string records begin.
            if (type == 0x00FC || type == 0x003C)
                stringRecordStarts << at;
            // extSst points at the body of the index record, just past its 4-byte record header.
            if (type == 0x00FF)
                extSst = at + 4;
            at += 4 + size;
        }
        QVERIFY(extSst > 0);
        QVERIFY(stringRecordStarts.size() > 10);
        // The body starts with the number of strings per bucket.
        const quint16 perBucket = qFromLittleEndian<quint16>(stream.constData() + extSst);
        QVERIFY(perBucket >= 8);
        // The bucket count is rounded up. For example, 20 strings at 8 per bucket give 3 buckets.
        const int buckets = int((unique.size() + perBucket - 1) / perBucket);
        for (int b = 0; b < buckets; ++b) {
            // Each bucket entry is 8 bytes after the 2-byte count: a 4-byte stream offset, then a
            // 2-byte offset inside the record. The remaining bytes are not read.
            const char* info = stream.constData() + extSst + 2 + 8 * b;
            const quint32 offset = qFromLittleEndian<quint32>(info);
            const quint16 inRecord = qFromLittleEndian<quint16>(info + 4);
            QVERIFY2(stringRecordStarts.contains(offset - inRecord), qPrintable(QString::number(b)));
            // The 2 bytes at the bucket's offset must give the character count of the bucket's
            // first string.
            QCOMPARE(qFromLittleEndian<quint16>(stream.constData() + offset),
                     quint16(unique.at(b * perBucket).size()));
        }
    }
};
OSTRAKON_TEST(TXlsExportTest);

// ---------------------------------------------------------------------------------------------

class THtmlExportTest : public QObject {
    Q_OBJECT

private slots:
    void pageIsValidAndHoldsTheDisplayedTexts_data()
    {
        QTest::addColumn<QString>("tableCase");
        QTest::newRow("single cell") << "single cell";
        QTest::newRow("mixed types and empty cells") << "mixed types and empty cells";
        QTest::newRow("unicode") << "unicode";
        QTest::newRow("markup and line breaks in texts") << "markup";
    }

    void pageIsValidAndHoldsTheDisplayedTexts()
    {
        QFETCH(QString, tableCase);
        TExportTable table;
        // The markup case is built here rather than taken from TableCases: it puts tags, quotes,
        // ampersands and a line break into the texts.
        if (tableCase == QLatin1String("markup")) {
            table.Headers = {"<b>Name</b>", "A & B"};
            table.Rows = {{Text("</td></tr><script>alert('x')</script>"), Text("\"quoted\" & 'single'")},
                          {Text("first line\nsecond line"), Text("&amp; stays literal")}};
        } else {
            table = TableCases().at(tableCase)();
        }
        QTemporaryDir dir;
        // The page title is expected to come from this file's base name; ExpectedDump expects
        // "Guest list".
        const QString path = dir.filePath("Guest list.html");
        WriteHtmlFile(table, path);

        const QByteArray page = ReadFile(path);
        QVERIFY(page.startsWith("<!DOCTYPE html>\n"));
        QByteArray tidyOutput;
        QString failure;
        // RunReader treats any nonzero exit as failure, so any problem tidy reports with its exit
        // code fails the test.
        QVERIFY2(RunReader("tidy", {"-q", "-e", "-utf8", path}, tidyOutput, failure), qPrintable(failure));

        QByteArray dump;
        QVERIFY2(RunReader("/usr/bin/python3", {ReadersFolder + "html_cells.py", path}, dump, failure),
                 qPrintable(failure));
        // The parser's dump must match line for line, so the cells and their order in the page are
        // checked along with the texts.
        QCOMPARE(QString::fromUtf8(dump).split('\n', Qt::SkipEmptyParts), ExpectedDump(table));
    }

    // Only the text that would otherwise be markup is escaped: the page shows the texts as they are.
    void markupCharactersAreEscaped()
    {
        TExportTable table{{"a<b"}, {{Text("x & y > \"z\"")}}};
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        WriteHtmlFile(table, path);
        const QByteArray page = ReadFile(path);
        QVERIFY(page.contains("<th>a&lt;b</th>"));
        // Ampersands, angle brackets and double quotes come out as entities inside the cells.
        QVERIFY(page.contains("<td>x &amp; y &gt; &quot;z&quot;</td>"));
    }

private:
    // The UTF-8 hex matches the form in which html_cells.py prints texts.
    static QString Hex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex()); }

    static QStringList ExpectedDump(const TExportTable& table)
    {
        // Every data cell gives a D line, including empty ones, and a shorter row gives fewer
        // lines. Number types are marked "num", and every cell's expected text is its shown text.
        QStringList lines{"CHARSET\tutf-8", "TITLE\t" + Hex("Guest list")};
        for (int c = 0; c < table.Headers.size(); ++c)
            lines << QStringLiteral("H\tthead\t0\t%1\t-\t%2").arg(c).arg(Hex(table.Headers.at(c)));
        for (int r = 0; r < table.Rows.size(); ++r) {
            for (int c = 0; c < table.Rows.at(r).size(); ++c) {
                const TExportCell& cell = table.Rows.at(r).at(c);
                const int type = cell.Value.typeId();
                const bool number =
                    type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
                lines << QStringLiteral("D\ttbody\t%1\t%2\t%3\t%4")
                             .arg(r)
                             .arg(c)
                             .arg(number ? "num" : "-", Hex(cell.DisplayText));
            }
        }
        return lines;
    }
};
OSTRAKON_TEST(THtmlExportTest);

// ---------------------------------------------------------------------------------------------

class TTextExportTest : public QObject {
    Q_OBJECT

private slots:
    void fileHoldsTabSeparatedDisplayTexts_data()
    {
        QTest::addColumn<QString>("tableCase");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("single cell") << "single cell" << QByteArray("Name\n");
        // The shorter last row ends after its own two cells, "Quote…" and an empty one, so it has
        // only one tab. It is not padded to the header's width.
        QTest::newRow("display texts, empty cells, a shorter row")
            << "mixed types and empty cells"
            << QByteArray("Room\tGuests\tRate\tNote\tArrival\tBalance\n"
                          "101\t2\t89.50\tSea view\t2024-06-01\t-12.25\n"
                          "102\t0\t0.1\t\t\t1e+300\n"
                          "\t123456789012\t-2.5\t  spaced  \t\t\n"
                          "Quote ' \" & <tag>\t\n");
        QTest::newRow("unicode in UTF-8") << "unicode"
                                          << QString::fromUtf8("Gäste\tPreis €\t部屋\n"
                                                               "Müller, Zoë\t€ 120\t東京ホテル\n"
                                                               "Ὀδυσσεύς\t99.99\t😀 guest 𠀀\n"
                                                               "Ça va: naïve façade\tÿ\tΩ\n")
                                                 .toUtf8();
        QTest::newRow("tabs and line breaks inside cells become spaces")
            << "separators" << QByteArray("a b\tc d\n1 2 3\tx  y\n");
    }

    void fileHoldsTabSeparatedDisplayTexts()
    {
        QFETCH(QString, tableCase);
        QFETCH(QByteArray, expected);
        // "\r\n" inside a cell becomes one space and "\t\n" becomes two. For example, "1\r\n2\r3"
        // becomes "1 2 3" and "x\t\ny" becomes "x  y".
        const TExportTable table = tableCase == QLatin1String("separators")
                                       ? TExportTable{{"a\tb", "c\nd"}, {{Text("1\r\n2\r3"), Text("x\t\ny")}}}
                                       : TableCases().at(tableCase)();
        QTemporaryDir dir;
        const QString path = dir.filePath("list.txt");
        WriteTextFile(table, path);
        QCOMPARE(ReadFile(path), expected);
    }
};
OSTRAKON_TEST(TTextExportTest);

// ---------------------------------------------------------------------------------------------

class TForceExtensionTest : public QObject {
    Q_OBJECT

private slots:
    // Only the last extension of the file name is replaced, or the extension is added. The case of
    // the old extension does not matter, a leading dot in the name or dots in folder names do not
    // count as an extension, a trailing dot is dropped, and an extension given with its dot is
    // accepted.
    void extensionIsAppendedOrReplaced_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no extension") << "/home/desk/rooms"
                                      << "xls"
                                      << "/home/desk/rooms.xls";
        QTest::newRow("no extension, html") << "/home/desk/rooms"
                                            << "html"
                                            << "/home/desk/rooms.html";
        QTest::newRow("txt chosen for Excel") << "/home/desk/rooms.txt"
                                              << "xls"
                                              << "/home/desk/rooms.xls";
        QTest::newRow("xls chosen for text") << "/home/desk/rooms.xls"
                                             << "txt"
                                             << "/home/desk/rooms.txt";
        QTest::newRow("right extension kept") << "/home/desk/rooms.html"
                                              << "html"
                                              << "/home/desk/rooms.html";
        QTest::newRow("upper-case extension") << "/home/desk/rooms.XLS"
                                              << "xls"
                                              << "/home/desk/rooms.xls";
        QTest::newRow("only the last extension") << "/home/desk/rooms.2024.txt"
                                                 << "xls"
                                                 << "/home/desk/rooms.2024.xls";
        QTest::newRow("dot in a folder name") << "/home/desk.v2/rooms"
                                              << "txt"
                                              << "/home/desk.v2/rooms.txt";
        QTest::newRow("trailing dot") << "/home/desk/rooms."
                                      << "xls"
                                      << "/home/desk/rooms.xls";
        QTest::newRow("hidden file name") << "/home/desk/.rooms"
                                          << "xls"
                                          << "/home/desk/.rooms.xls";
        QTest::newRow("relative name") << "rooms"
                                       << "txt"
                                       << "rooms.txt";
        QTest::newRow("extension given with its dot") << "rooms.txt"
                                                      << ".html"
                                                      << "rooms.html";
    }

    void extensionIsAppendedOrReplaced()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(ForceExtension(fileName, extension), expected);
    }
};
OSTRAKON_TEST(TForceExtensionTest);

// ---------------------------------------------------------------------------------------------

class TExportFileTest : public QObject {
    Q_OBJECT

    using TWriter = void (*)(const TExportTable&, const QString&, TProgress&);

private slots:
    void existingFileIsReplaced_data() { AddFormats(); }

    // The old content is gone entirely and no temporary file stays behind.
    void existingFileIsReplaced()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString path = dir.filePath("list." + format);
        // The old content is 100000 'z' bytes, larger than any new file here, so any leftover
        // would contain "zzzz".
        QVERIFY(WriteFile(path, QByteArray(100000, 'z')));
        Writer(format)(SingleCellTable(), path, NoProgress());
        const QByteArray content = ReadFile(path);
        QVERIFY(!content.contains("zzzz"));
        QVERIFY(content.contains("Name")); // an 8-bit text is stored as such in the workbook too
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list." + format});
    }

    void stoppedWriteLeavesTheFileAsItWas_data() { AddFormats(); }

    // The user stops the export at the second row: the file that was there is untouched and no
    // temporary file stays behind; every row was reported up to the stop.
    void stoppedWriteLeavesTheFileAsItWas()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString path = dir.filePath("list." + format);
        QVERIFY(WriteFile(path, "the earlier export"));
        // The writer is told to stop when it reports step 1, the second row.
        TStopAt progress(1);
        // Stopping makes the writer throw ECancelled rather than return.
        QVERIFY_THROWS_EXCEPTION(ECancelled, Writer(format)(MixedTable(), path, progress));
        QCOMPARE(progress.Seen, (QList<qint64>{0, 1}));
        QCOMPARE(ReadFile(path), QByteArray("the earlier export"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list." + format});
    }

    void unwritablePlaceIsReported_data() { AddFormats(); }

    void unwritablePlaceIsReported()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        // The path lies inside a folder that does not exist.
        const QString path = dir.filePath("missing folder/list." + format);
        try {
            Writer(format)(SingleCellTable(), path, NoProgress());
            QFAIL("no error");
        } catch (const EAppError& error) {
            QVERIFY2(error.Message().contains(path), qPrintable(error.Message()));
        }
        // Afterwards the directory is empty: no folder was created and no temporary file was left.
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

private:
    static void AddFormats()
    {
        QTest::addColumn<QString>("format");
        for (const char* format : {"xls", "html", "txt"})
            QTest::newRow(format) << QString::fromLatin1(format);
    }

    // "xls" and "html" get their own writers, and any other format gets the text writer.
    static TWriter Writer(const QString& format)
    {
        if (format == QLatin1String("xls"))
            return WriteExcelFile;
        return format == QLatin1String("html") ? WriteHtmlFile : WriteTextFile;
    }
};
OSTRAKON_TEST(TExportFileTest);

#include "tst_GridExport.moc"
