#pragma once

#include "ui/DialogBaseFrm.h"

#include <memory>

class TGridView;

namespace Ui {
class TExportForm;
}

// The export chooser: the user picks a file format, then a file name in the save dialog, and the
// bound grid is written as it is shown. The chooser closes after an export or a cancelled save
// dialog; when writing fails the error is reported and the chooser stays open for another try.
// The caller creates it, binds its grid (which it never frees), runs it modally and frees it:
//
//     TExportForm form;
//     form.BindGrid(MainGrid);
//     RunModal(form);
class TExportForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TExportForm(QWidget* parent = nullptr);
    ~TExportForm() override;

    // Sets the font and texts, chooses the Excel format and remembers the grid.
    void BindGrid(TGridView* grid);

    void btnExportClick();
    void btnCancelClick();

private:
    void SetTexts();
    void ExportInChosenFormat();

    std::unique_ptr<Ui::TExportForm> ui;
    TGridView* FGrid = nullptr;
};

// The export chooser for the grid, owned by the owner, run modally and freed: what the export
// picture and export command of every section do.
void ShowExportForm(QWidget* owner, TGridView* grid);

// Ask for a file name in the save dialog (owned by the owner, else by the grid's window) and
// write the grid as shown to it, its extension forced to .xls, .html or .txt. Nothing is written
// when the user cancels. Write errors are raised (EAppError) to the caller.
void ExportGridToExcelFile(TGridView* grid, QWidget* owner = nullptr);
void ExportGridToHtmlFile(TGridView* grid, QWidget* owner = nullptr);
void ExportGridToTextFile(TGridView* grid, QWidget* owner = nullptr);

// A file dialog filter in the "description|pattern|description|pattern" form, as in
// "Excel Files(*.xls)|*.xls", turned into Qt's "description (pattern);;..." form. A description
// that already ends with its pattern in brackets is kept as it is.
QString QtFileFilter(const QString& filter);
