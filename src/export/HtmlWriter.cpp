/*
 * Builds an HTML5 page from an export table in one QString and returns it as UTF-8 bytes. Encode
 * appends, in order, the head with title and inline style, the opening table tag, the header row,
 * the body rows and the closing tags, with every helper appending to the same string. Every text
 * passes through HtmlText before it is added.
 */
#include "export/HtmlWriter.h"

#include "export/ExportValue.h"

namespace {

// Escaped for element content; a line break inside a cell stays a line break on the page.
QString HtmlText(const QString& text)
{
    // Escaping comes first because, if it ran after the replacements, it would turn each inserted
    // <br> into visible text.
    QString escaped = text.toHtmlEscaped();
    // Line ends are reduced to \n before the <br> step, so "\r\n" gives one <br> rather than two;
    // the order of these three replacements matters.
    escaped.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    escaped.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return escaped;
}

void AppendHead(QString& html, const QString& title)
{
    html += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>");
    html += HtmlText(title);
    html += QLatin1String("</title>\n<style>\n"
                          "table { border-collapse: collapse; }\n"
                          "th, td { border: 1px solid #a0a0a0; padding: 2px 6px; text-align: left; }\n"
                          "td.num { text-align: right; }\n"
                          "</style>\n</head>\n<body>\n");
}

// An empty head or body is left out: a table section without rows has no use on the page.
void AppendTableHead(QString& html, const QStringList& headers)
{
    if (headers.isEmpty())
        return;
    html += QLatin1String("<thead>\n<tr>");
    for (const QString& header : headers)
        html += QLatin1String("<th>") + HtmlText(header) + QLatin1String("</th>");
    html += QLatin1String("</tr>\n</thead>\n");
}

void AppendTableBody(QString& html, const QVector<QVector<TExportCell>>& rows, TProgress& progress)
{
    if (rows.isEmpty())
        return;
    html += QLatin1String("<tbody>\n");
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // Step gets the zero-based row index before that row is appended.
        progress.Step(r);
        const auto& row = rows.at(r);
        html += QLatin1String("<tr>");
        for (const TExportCell& cell : row) {
            // Right alignment goes by the cell's stored value, while the text shown is its
            // DisplayText.
            html += IsNumericExportValue(cell.Value) ? QLatin1String("<td class=\"num\">")
                                                     : QLatin1String("<td>");
            html += HtmlText(cell.DisplayText) + QLatin1String("</td>");
        }
        html += QLatin1String("</tr>\n");
    }
    html += QLatin1String("</tbody>\n");
}

} // namespace

QByteArray THtmlWriter::Encode(const TExportTable& table, const QString& title, TProgress& progress)
{
    QString html;
    AppendHead(html, title);
    html += QLatin1String("<table>\n");
    AppendTableHead(html, table.Headers);
    AppendTableBody(html, table.Rows, progress);
    html += QLatin1String("</table>\n</body>\n</html>\n");
    return html.toUtf8();
}
