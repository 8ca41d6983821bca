#include "ui/ExportFrm.h"

#include "core/AppErrors.h"
#include "export/GridExport.h"
#include "ui/ProgressDialog.h"
#include "ui/UiUtils.h"
#include "ui/widgets/GridView.h"

#include "ui_ExportFrm.h"

#include <QDir>

#include <QStringList>

namespace {

// One export format: what the save dialog offers, the extension the file gets and its writer.
struct TExportFormat {
    const char* Filter;
    const char* Extension;
    void (*Write)(const TExportTable& table, const QString& fileName, TProgress& progress);
};

const TExportFormat ExcelFormat{"Excel Files(*.xls)|*.xls", "xls", WriteExcelFile};
const TExportFormat HtmlFormat{"HTML Files(*.html)|*.html", "html", WriteHtmlFile};
const TExportFormat TextFormat{"TXT Files(*.txt)|*.txt", "txt", WriteTextFile};

// A long list is read from the grid and then written: each row counts once in each half. When
// the user stops it, no file is written and an existing one stays as it was.
// The rows written, or -1 when the user stopped the export (nothing is left behind then).
qsizetype WriteGridWithProgress(TGridView* grid, QWidget* owner, const TExportFormat& format,
                                const QString& fileName)
{
    TProgressDialog progress(owner);
    try {
        const qint64 records = grid->RecordCount();
        TProgressStage stage(progress,
                             ProgressText(QStringLiteral("Export"), QStringLiteral("Exporting the list...")),
                             2 * records, true);
        const TExportTable table = grid->ExportTable(progress);
        TProgressSlice writing(progress, records);
        format.Write(table, fileName, writing);
        return table.Rows.size();
    } catch (const ECancelled&) {
        return -1;
    }
}

void ExportGrid(TGridView* grid, QWidget* owner, const TExportFormat& format)
{
    TFileRequest request;
    request.Owner = owner ? owner : grid->window();
    request.Filter = QtFileFilter(QString::fromLatin1(format.Filter));
    const TFileAnswer answer = AskSaveFileName(request);
    if (answer.FileName.isEmpty())
        return;
    const QString fileName = ForceExtension(answer.FileName, QString::fromLatin1(format.Extension));
    const qsizetype rows = WriteGridWithProgress(grid, request.Owner, format, fileName);
    if (rows < 0)
        return;
    // The desk is told where the file went: the dialog may have opened in a folder it did not see.
    ShowInfo(request.Owner, GetCaptionText(QStringLiteral("ExportForm"), QStringLiteral("Exported"),
                                           QStringLiteral("%1 row(s) exported to %2"))
                                .arg(rows)
                                .arg(QDir::toNativeSeparators(fileName)));
}

QString QtFilterEntry(const QString& description, const QString& pattern)
{
    const QString patterns = QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString bracketed = QLatin1Char('(') + patterns + QLatin1Char(')');
    if (description.trimmed().endsWith(bracketed))
        return description;
    return description + QLatin1Char(' ') + bracketed;
}

} // namespace

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << QtFilterEntry(parts.at(i), parts.at(i + 1));
    return entries.join(QStringLiteral(";;"));
}

void ExportGridToExcelFile(TGridView* grid, QWidget* owner)
{
    ExportGrid(grid, owner, ExcelFormat);
}

void ExportGridToHtmlFile(TGridView* grid, QWidget* owner)
{
    ExportGrid(grid, owner, HtmlFormat);
}

void ExportGridToTextFile(TGridView* grid, QWidget* owner)
{
    ExportGrid(grid, owner, TextFormat);
}

TExportForm::TExportForm(QWidget* parent)
    : TDialogBaseForm(QStringLiteral("ExportForm"), parent), ui(std::make_unique<Ui::TExportForm>())
{
    ui->setupUi(this);
    SetDialogButtons(ui->btnExport, nullptr);
    connect(ui->btnExport, &QPushButton::clicked, this, &TExportForm::btnExportClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TExportForm::btnCancelClick);
}

TExportForm::~TExportForm() = default;

void TExportForm::BindGrid(TGridView* grid)
{
    ApplyDefaultFont(this);
    SetTexts();
    ui->edtExcel->setChecked(true);
    FGrid = grid;
}

void TExportForm::SetTexts()
{
    SetTitleCaption(QStringLiteral("Caption"), QStringLiteral("Export File Formats"));
    SetCaption(ui->grpExportFormat, QStringLiteral("Export File Formats"));
    SetCaption(ui->edtExcel, QStringLiteral("&Excel"));
    SetCaption(ui->edtHTML, QStringLiteral("&HTML"));
    SetCaption(ui->edtPlainText, QStringLiteral("&Plain Text"));
    SetCaption(ui->btnExport, QStringLiteral("E&xport..."));
    SetCaption(ui->btnCancel, QStringLiteral("&Cancel"));
}

void TExportForm::btnExportClick()
{
    try {
        ExportInChosenFormat();
    } catch (const EAppError& e) {
        // The general error report; the chooser stays open so the user can try another name.
        ShowError(this, e.Message());
        return;
    }
    done(mrOk);
}

void TExportForm::ExportInChosenFormat()
{
    if (ui->edtExcel->isChecked())
        ExportGridToExcelFile(FGrid, this);
    else if (ui->edtHTML->isChecked())
        ExportGridToHtmlFile(FGrid, this);
    else if (ui->edtPlainText->isChecked())
        ExportGridToTextFile(FGrid, this);
}

void TExportForm::btnCancelClick()
{
    done(mrCancel);
}

void ShowExportForm(QWidget* owner, TGridView* grid)
{
    TExportForm form(owner);
    form.BindGrid(grid);
    RunModal(form);
}
