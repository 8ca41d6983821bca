#include "export/XlsWriter.h"

#include "core/AppErrors.h"
#include "export/BiffStream.h"
#include "export/CompoundFile.h"
#include "export/ExportValue.h"
#include "export/SharedStringTable.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr quint16 BofRecord = 0x0809;
constexpr quint16 EofRecord = 0x000A;
constexpr quint16 CodepageRecord = 0x0042;
constexpr quint16 Window1Record = 0x003D;
constexpr quint16 DateModeRecord = 0x0022;
constexpr quint16 FontRecord = 0x0031;
constexpr quint16 XfRecord = 0x00E0;
constexpr quint16 StyleRecord = 0x0293;
constexpr quint16 BoundSheetRecord = 0x0085;
constexpr quint16 DimensionsRecord = 0x0200;
constexpr quint16 Window2Record = 0x023E;
constexpr quint16 NumberRecord = 0x0203;
constexpr quint16 LabelSstRecord = 0x00FD;

constexpr quint16 GlobalsSubstream = 0x0005;
constexpr quint16 WorksheetSubstream = 0x0010;
constexpr quint16 Utf16Codepage = 1200;

// Fonts 0 to 3 are written (index 4 does not exist in this format); the header uses font 1.
constexpr quint16 NormalFont = 0;
constexpr quint16 BoldFont = 1;
// Excel expects the 15 style formats 0-14 before the cell formats; cells use 15 and 16.
constexpr int StyleXfCount = 15;
constexpr quint16 CellXf = 15;
constexpr quint16 HeaderXf = 16;

const QString SheetName = QStringLiteral("Sheet1");

QString CellLimitedText(const QString& text)
{
    if (text.size() <= TXlsWriter::MaxTextLength)
        return text;
    qsizetype length = TXlsWriter::MaxTextLength;
    if (text.at(length - 1).isHighSurrogate())
        --length; // never keep half of a character
    return text.left(length);
}

void WriteNumberCell(TBiffStream& sheet, quint16 row, quint16 column, double value)
{
    TByteBuffer data;
    data.AppendU16(row);
    data.AppendU16(column);
    data.AppendU16(CellXf);
    data.AppendDouble(value);
    sheet.AppendRecord(NumberRecord, data);
}

void WriteTextCell(TBiffStream& sheet, quint16 row, quint16 column, quint16 xf, quint32 stringIndex)
{
    TByteBuffer data;
    data.AppendU16(row);
    data.AppendU16(column);
    data.AppendU16(xf);
    data.AppendU32(stringIndex);
    sheet.AppendRecord(LabelSstRecord, data);
}

// Writes the table's cells to the sheet, row by row, the texts going into the shared string table.
class TSheetCellWriter {
public:
    TSheetCellWriter(TBiffStream& sheet, TSharedStringTable& strings) : FSheet(sheet), FStrings(strings) {}

    void AddHeaders(const QStringList& headers)
    {
        for (qsizetype c = 0; c < headers.size(); ++c)
            AddText(0, quint16(c), HeaderXf, headers.at(c));
    }

    void AddRow(quint16 row, const QVector<TExportCell>& cells)
    {
        for (qsizetype c = 0; c < cells.size(); ++c)
            AddValue(row, quint16(c), cells.at(c));
    }

private:
    // Numbers in their native type, texts as texts; a value of another kind (a date, a yes/no) or
    // none at all as the text the grid shows for it.
    void AddValue(quint16 row, quint16 column, const TExportCell& cell)
    {
        const QVariant& value = cell.Value;
        if (IsNumericExportValue(value) && std::isfinite(value.toDouble()))
            WriteNumberCell(FSheet, row, column, value.toDouble());
        else if (value.typeId() == QMetaType::QString)
            AddText(row, column, CellXf, value.toString());
        else
            AddText(row, column, CellXf, cell.DisplayText);
    }

    void AddText(quint16 row, quint16 column, quint16 xf, const QString& text)
    {
        if (!text.isEmpty())
            WriteTextCell(FSheet, row, column, xf, FStrings.Add(CellLimitedText(text)));
    }

    TBiffStream& FSheet;
    TSharedStringTable& FStrings;
};

void WriteBof(TBiffStream& stream, quint16 substreamType)
{
    TByteBuffer data;
    data.AppendU16(0x0600); // BIFF8
    data.AppendU16(substreamType);
    data.AppendU16(0x0DBB); // build
    data.AppendU16(1996);   // build year
    data.AppendU32(0);      // file history flags
    data.AppendU32(0x0006); // lowest BIFF version that can read the file
    stream.AppendRecord(BofRecord, data);
}

void WriteEof(TBiffStream& stream)
{
    stream.AppendRecord(EofRecord, TByteBuffer());
}

void WriteU16Record(TBiffStream& stream, quint16 type, quint16 value)
{
    TByteBuffer data;
    data.AppendU16(value);
    stream.AppendRecord(type, data);
}

void WriteWindow1(TBiffStream& stream)
{
    TByteBuffer data;
    data.AppendU16(0x0168); // window position and size in twips
    data.AppendU16(0x001E);
    data.AppendU16(0x4000);
    data.AppendU16(0x2000);
    data.AppendU16(0x0038); // horizontal and vertical scroll bars, sheet tabs
    data.AppendU16(0);      // active sheet
    data.AppendU16(0);      // first visible tab
    data.AppendU16(1);      // selected sheets
    data.AppendU16(600);    // tab bar width ratio in per mille
    stream.AppendRecord(Window1Record, data);
}

// A short string with an 8-bit character count, as in font and sheet names.
void AppendShortString(TByteBuffer& data, const QString& text)
{
    const bool wide = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
    data.AppendU8(quint8(text.size()));
    data.AppendU8(wide ? 1 : 0);
    if (wide)
        data.AppendUtf16(text);
    else
        data.AppendLatin1(text);
}

void WriteFont(TBiffStream& stream, bool bold)
{
    TByteBuffer data;
    data.AppendU16(200);               // height in twentieths of a point: 10 pt
    data.AppendU16(bold ? 0x0001 : 0); // the old bold flag, kept in step with the weight
    data.AppendU16(0x7FFF);            // automatic colour
    data.AppendU16(bold ? 700 : 400);  // weight
    data.AppendU16(0);                 // no super- or subscript
    data.AppendU8(0);                  // no underline
    data.AppendU8(0);                  // font family
    data.AppendU8(0);                  // character set
    data.AppendU8(0);                  // reserved
    AppendShortString(data, QStringLiteral("Arial"));
    stream.AppendRecord(FontRecord, data);
}

void WriteXf(TBiffStream& stream, quint16 font, bool styleXf)
{
    TByteBuffer data;
    data.AppendU16(font);
    data.AppendU16(0); // number format 0, "General"
    // Locked; a style format has the style bit and no parent, a cell format has parent style 0.
    data.AppendU16(styleXf ? 0xFFF5 : 0x0001);
    data.AppendU8(0x20); // general horizontal alignment, bottom vertical alignment
    data.AppendU8(0);    // no rotation
    data.AppendU8(0);    // no indent, no shrink to fit
    // A cell format marks the attributes it sets apart from its style: here only the font.
    data.AppendU8(!styleXf && font != NormalFont ? 0x08 : 0);
    data.AppendU32(0); // no borders
    data.AppendU32(0);
    data.AppendU16(0x20C0); // pattern colours: automatic foreground (64) and background (65)
    stream.AppendRecord(XfRecord, data);
}

void WriteNormalStyle(TBiffStream& stream)
{
    TByteBuffer data;
    data.AppendU16(0x8000); // built-in style on format 0
    data.AppendU8(0);       // "Normal"
    data.AppendU8(0xFF);    // no outline level
    stream.AppendRecord(StyleRecord, data);
}

// Returns where the sheet's stream offset is to be patched in once it is known.
qsizetype WriteBoundSheet(TBiffStream& stream)
{
    const qsizetype offsetField = stream.Position() + TBiffStream::RecordHeaderSize;
    TByteBuffer data;
    data.AppendU32(0); // stream offset of the sheet's BOF, patched later
    data.AppendU8(0);  // visible
    data.AppendU8(0);  // worksheet
    AppendShortString(data, SheetName);
    stream.AppendRecord(BoundSheetRecord, data);
    return offsetField;
}

qsizetype WriteGlobals(TBiffStream& stream, const TSharedStringTable& strings)
{
    WriteBof(stream, GlobalsSubstream);
    WriteU16Record(stream, CodepageRecord, Utf16Codepage);
    WriteWindow1(stream);
    WriteU16Record(stream, DateModeRecord, 0); // dates count from 1900
    WriteFont(stream, false);
    WriteFont(stream, true);
    WriteFont(stream, false);
    WriteFont(stream, false);
    for (int i = 0; i < StyleXfCount; ++i)
        WriteXf(stream, NormalFont, true);
    WriteXf(stream, NormalFont, false);
    WriteXf(stream, BoldFont, false);
    WriteNormalStyle(stream);
    const qsizetype sheetOffsetField = WriteBoundSheet(stream);
    if (!strings.IsEmpty())
        strings.WriteTo(stream);
    WriteEof(stream);
    return sheetOffsetField;
}

void WriteDimensions(TBiffStream& stream, int rowCount, int columnCount)
{
    TByteBuffer data;
    data.AppendU32(0);
    data.AppendU32(quint32(rowCount)); // one past the last row
    data.AppendU16(0);
    data.AppendU16(quint16(columnCount)); // one past the last column
    data.AppendU16(0);
    stream.AppendRecord(DimensionsRecord, data);
}

void WriteWindow2(TBiffStream& stream)
{
    TByteBuffer data;
    // Gridlines, row and column headings, zero values, default header colour, outline symbols,
    // the sheet selected and shown.
    data.AppendU16(0x06B6);
    data.AppendU16(0);  // top row
    data.AppendU16(0);  // left column
    data.AppendU16(64); // automatic gridline colour
    data.AppendU16(0);
    data.AppendU16(0); // zoom levels: default
    data.AppendU16(0);
    data.AppendU32(0);
    stream.AppendRecord(Window2Record, data);
}

int ColumnCount(const TExportTable& table)
{
    qsizetype count = table.Headers.size();
    for (const auto& row : table.Rows)
        count = std::max(count, row.size());
    return int(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
}

void CheckFitsOnOneSheet(const TExportTable& table, int columnCount)
{
    const QLocale locale(QLocale::English);
    if (table.Rows.size() > TXlsWriter::MaxRows - 1)
        throw EAppError(QStringLiteral("The list has %1 rows; an Excel sheet holds at most %2 rows below its "
                                       "header. Export it as HTML or plain text instead.")
                            .arg(locale.toString(qlonglong(table.Rows.size())),
                                 locale.toString(TXlsWriter::MaxRows - 1)));
    if (columnCount > TXlsWriter::MaxColumns)
        throw EAppError(QStringLiteral("The list has %1 columns; an Excel sheet holds at most %2 columns. "
                                       "Export it as HTML or plain text instead.")
                            .arg(columnCount)
                            .arg(TXlsWriter::MaxColumns));
}

} // namespace

QByteArray TXlsWriter::EncodeWorkbookStream(const TExportTable& table, TProgress& progress)
{
    const int columnCount = ColumnCount(table);
    CheckFitsOnOneSheet(table, columnCount);

    // The sheet is written first: its texts fill the string table, which the globals carry.
    TSharedStringTable strings;
    TBiffStream sheet;
    WriteBof(sheet, WorksheetSubstream);
    WriteDimensions(sheet, columnCount > 0 ? int(table.Rows.size()) + 1 : 0, columnCount);
    TSheetCellWriter cells(sheet, strings);
    cells.AddHeaders(table.Headers);
    for (qsizetype r = 0; r < table.Rows.size(); ++r) {
        progress.Step(r);
        cells.AddRow(quint16(r + 1), table.Rows.at(r));
    }
    WriteWindow2(sheet);
    WriteEof(sheet);

    TBiffStream workbook;
    const qsizetype sheetOffsetField = WriteGlobals(workbook, strings);
    workbook.PatchU32(sheetOffsetField, quint32(workbook.Position()));
    workbook.AppendStream(sheet);
    // Excel pads small workbooks the same way, keeping them out of the mini stream.
    workbook.PadTo(TCompoundFileWriter::MiniStreamCutoff);
    return workbook.Bytes();
}

QByteArray TXlsWriter::Encode(const TExportTable& table, TProgress& progress)
{
    return TCompoundFileWriter::Build(QStringLiteral("Workbook"), EncodeWorkbookStream(table, progress));
}
