/*
 * Turns stored HTML into printed pages. Each print path builds a high-resolution QPrinter, and
 * Prepare gives it the document name and a portrait page of the chosen paper with 18 mm margins on
 * every side. Render then lays the HTML out through a QTextDocument. PrintToPdf renders once into
 * a file, while Preview lets its dialog call Render whenever it needs pages. ConfiguredPaper picks
 * the paper from the settings, else from the locale.
 */
#include "ui/DocumentPrinter.h"

#include "core/ConfigManagerClasses.h"

#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace {

void Render(const QString& html, const QString& title, QPrinter& printer)
{
    QTextDocument document;
    document.setHtml(html);
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    // The document lives only for this call; print lays the HTML out on the printer's page and
    // splits it into pages.
    document.print(&printer);
}

void Prepare(QPrinter& printer, const QString& title, QPageSize::PageSizeId paper)
{
    printer.setDocName(title);
    printer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                      QPageLayout::Millimeter));
}

} // namespace

TDocumentPrinter::TDocumentPrinter(const QString& html, const QString& title, QPageSize::PageSizeId paper)
    : FHtml(html), FTitle(title), FPaper(paper)
{
}

bool TDocumentPrinter::PrintToPdf(const QString& path) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    Prepare(printer, FTitle, FPaper);
    Render(FHtml, FTitle, printer);
    // A PDF file that cannot be opened or written leaves the printer in the Error state, so that
    // state is the only failure reported here.
    return printer.printerState() != QPrinter::Error;
}

void TDocumentPrinter::Preview(QWidget* parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    Prepare(printer, FTitle, FPaper);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(FTitle);
    // The preview may ask for pages more than once, and each request re-renders from the stored
    // HTML. Capturing this is fine because exec below blocks until the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [this](QPrinter* target) { Render(FHtml, FTitle, *target); });
    dialog.exec();
}

QPageSize::PageSizeId TDocumentPrinter::ConfiguredPaper()
{
    QString paper;
    if (ConfigManager)
        paper = ConfigManager->ReadString(QStringLiteral("Documents"), QStringLiteral("Paper"), QString());
    // The comparison ignores case, so "letter" and "a4" match too. An empty or unknown value, or
    // no ConfigManager, falls through to the locale.
    if (paper.compare(QStringLiteral("Letter"), Qt::CaseInsensitive) == 0)
        return QPageSize::Letter;
    if (paper.compare(QStringLiteral("A4"), Qt::CaseInsensitive) == 0)
        return QPageSize::A4;
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}
