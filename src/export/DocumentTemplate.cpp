/*
 * Expands HTML templates. FillDocumentTemplate cuts the text at its block markers, repeats each
 * block body once per row of the matching block, and hands every stretch to FillFields, which
 * replaces field and caption tokens. Template text outside the tokens is copied without escaping.
 * DocumentTemplateText loads a template from the resources.
 */
#include "export/DocumentTemplate.h"

#include <QFile>
#include <QRegularExpression>

namespace {

QString Escaped(const QString& text)
{
    // Escaping comes first so that the inserted <br> stays markup.
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// The fields and captions of one stretch of template, with the row's fields over the document's.
QString FillFields(const QString& text, const TDocumentValues::TRow* row, const TDocumentValues& values,
                   const TCaptionLookup& caption)
{
    // Group 1 is the @ that marks a caption, group 2 is the name, and group 3 is the optional text
    // after the bar.
    static const QRegularExpression token(QStringLiteral("\\{\\{(@?)([A-Za-z0-9_]+)(?:\\|([^}]*))?\\}\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString name = m.captured(2);
        if (!m.captured(1).isEmpty()) {
            out += Escaped(caption ? caption(name, m.captured(3)) : m.captured(3));
        } else if (row && row->contains(name)) {
            out += Escaped(row->value(name));
        } else {
            out += Escaped(values.Fields.value(name));
        }
    }
    out += text.mid(from);
    return out;
}

} // namespace

QString FillDocumentTemplate(const QString& templateText, const TDocumentValues& values,
                             const TCaptionLookup& caption)
{
    // The back-reference makes the closing marker carry the same name, and the lazy body stops at
    // the first such marker. For example, {{#Rooms}}<td>{{No}}</td>{{/Rooms}} with two rows gives
    // two cells.
    static const QRegularExpression block(QStringLiteral("\\{\\{#([A-Za-z0-9_]+)\\}\\}(.*?)\\{\\{/\\1\\}\\}"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype from = 0;
    for (auto it = block.globalMatch(templateText); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += FillFields(templateText.mid(from, m.capturedStart() - from), nullptr, values, caption);
        from = m.capturedEnd();
        const QString body = m.captured(2);
        // A block name with no rows yields an empty list, so the whole block is dropped.
        for (const TDocumentValues::TRow& row : values.Blocks.value(m.captured(1)))
            out += FillFields(body, &row, values, caption);
    }
    out += FillFields(templateText.mid(from), nullptr, values, caption);
    return out;
}

QString DocumentTemplateText(const QString& name)
{
    QFile file(QStringLiteral(":/documents/%1.html").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}
