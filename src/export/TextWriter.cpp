/*
 * Builds the whole text in one QString, a header line then one line per row from each cell's
 * DisplayText, and returns it as UTF-8.
 */
#include "export/TextWriter.h"

namespace {

QString SingleLine(QString text)
{
    // The "\r\n" pair is replaced first, so it becomes one space, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

void AppendLine(QString& text, const QStringList& cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\t');
        text += SingleLine(cells.at(i));
    }
    text += QLatin1Char('\n');
}

} // namespace

QByteArray TTextWriter::Encode(const TExportTable& table, TProgress& progress)
{
    QString text;
    // The header line is written even with no headers, as an empty line.
    AppendLine(text, table.Headers);
    for (qsizetype r = 0; r < table.Rows.size(); ++r) {
        progress.Step(r);
        const auto& row = table.Rows.at(r);
        QStringList cells;
        cells.reserve(row.size());
        for (const TExportCell& cell : row)
            cells.append(cell.DisplayText);
        AppendLine(text, cells);
    }
    return text.toUtf8();
}
