#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <functional>

// The values a printed document is filled with: single fields, and blocks of rows (a room per
// row, a payment per row). A block with no row drops out of the page with everything in it.
struct TDocumentValues {
    using TRow = QMap<QString, QString>;
    TRow Fields;
    QMap<QString, QList<TRow>> Blocks;
};

// A caption by its name, with the English default: the caption table's text when it has one.
using TCaptionLookup = std::function<QString(const QString& captionName, const QString& defaultText)>;

// Fills a document template (HTML):
//   {{Name}}                the field (inside a block: the row's field first), HTML-escaped;
//                           line breaks in it become <br>
//   {{@Name|Default text}}  the caption Name, Default text when the table has none, escaped
//   {{#Block}}...{{/Block}} the part repeated for every row of the block; blocks do not nest
// An unknown field gives empty text, so a template asks only for what it shows.
QString FillDocumentTemplate(const QString& templateText, const TDocumentValues& values,
                             const TCaptionLookup& caption);

// The template text kept as a resource, ":/documents/<name>.html"; empty when there is none.
QString DocumentTemplateText(const QString& name);
