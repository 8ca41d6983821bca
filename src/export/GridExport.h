#pragma once

#include "export/ExportTable.h"
#include "store/Progress.h"

#include <QByteArray>
#include <QString>

// Writing a grid's list to a file in one of the three export formats. Each writer replaces an
// existing file of that name; the content goes to a temporary file in the same folder first, so a
// failed write leaves the old file (or none) rather than half a file. Failures are EAppError
// exceptions whose message names the file and the reason. The progress is told every row
// written; when the user stops it (ECancelled) the file is left as it was.

// The file name with the given extension ("xls" or ".xls"): a name without extension gets it
// appended, any other extension is replaced. A leading dot of a name does not start an extension.
QString ForceExtension(const QString& fileName, const QString& extension);

// A classic Excel workbook (.xls) with numbers as numbers and texts as texts. Refuses, writing
// nothing, a list that does not fit on one worksheet (65,535 rows below the header, 256 columns).
void WriteExcelFile(const TExportTable& table, const QString& fileName, TProgress& progress = NoProgress());
// An HTML page titled with the file's base name, cells as displayed.
void WriteHtmlFile(const TExportTable& table, const QString& fileName, TProgress& progress = NoProgress());
// Tab-separated lines of the displayed texts, header line first, in UTF-8 with "\n" line ends.
void WriteTextFile(const TExportTable& table, const QString& fileName, TProgress& progress = NoProgress());

// Replaces the file's content by the bytes, all or nothing.
void SaveFileContent(const QString& fileName, const QByteArray& content);
