#pragma once

#include "export/ExportTable.h"
#include "store/Progress.h"

#include <QByteArray>

// Encodes a table as a classic Excel workbook (.xls, BIFF8 inside a compound document) with one
// worksheet: the header row in bold, then the rows. Numbers stay numbers, texts are texts and
// empty cells are left out.
//
// A worksheet of this format holds 65,536 rows and 256 columns: a table that does not fit is
// refused as a whole (EAppError) rather than cut short, so that no file silently lacks rows; the
// other formats take any size. A text longer than 32,767 characters, the most a cell holds, is cut
// at that length.
class TXlsWriter {
public:
    static constexpr int MaxRows = 65536; // the header row included
    static constexpr int MaxColumns = 256;
    static constexpr int MaxTextLength = 32767;

    // The progress is told every row written (TProgress::Step); ECancelled leaves it.
    static QByteArray Encode(const TExportTable& table, TProgress& progress = NoProgress());
    // The "Workbook" stream alone, as it goes into the compound document.
    static QByteArray EncodeWorkbookStream(const TExportTable& table, TProgress& progress = NoProgress());
};
