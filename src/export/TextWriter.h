#pragma once

#include "export/ExportTable.h"
#include "store/Progress.h"

#include <QByteArray>

// Encodes a table as plain text in UTF-8 without byte order mark: the header line, then one line per
// row, cells as the grid displays them separated by tabs, each line ended by "\n" (the line end of
// this platform). A tab or line break inside a cell would break the layout, so it becomes a space.
class TTextWriter {
public:
    // The progress is told every row written (TProgress::Step); ECancelled leaves it.
    static QByteArray Encode(const TExportTable& table, TProgress& progress = NoProgress());
};
