#pragma once

#include "export/ExportTable.h"
#include "store/Progress.h"

#include <QByteArray>
#include <QString>

// Encodes a table as an HTML5 page in UTF-8: the headers in the table head, one table row per row,
// every cell as the grid displays it, numbers aligned right.
class THtmlWriter {
public:
    // The progress is told every row written (TProgress::Step); ECancelled leaves it.
    static QByteArray Encode(const TExportTable& table, const QString& title,
                             TProgress& progress = NoProgress());
};
