#pragma once

#include <QPageSize>
#include <QString>

class QWidget;

// Prints a filled document template (HTML) through Qt Print Support: a PDF file, or the print
// preview with its printer dialog. The page is laid out for the paper size given; the
// templates are one column wide and fit A4 as well as Letter.
class TDocumentPrinter {
public:
    TDocumentPrinter(const QString& html, const QString& title, QPageSize::PageSizeId paper);

    // Writes the document as a PDF file; false when the file cannot be written.
    bool PrintToPdf(const QString& path) const;
    // The print preview, modal, with the system's printers and PDF among its targets.
    void Preview(QWidget* parent) const;

    // The paper of the documents' settings (Config.ini "Documents"/"Paper": "A4" or "Letter"),
    // Letter where the user's locale measures in inches when it is not set.
    static QPageSize::PageSizeId ConfiguredPaper();

private:
    QString FHtml;
    QString FTitle;
    QPageSize::PageSizeId FPaper;
};
