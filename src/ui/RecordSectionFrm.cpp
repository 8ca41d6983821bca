/*
 * Provides the list-section behaviour that the room, room type and user sections share, using a
 * TRecordSectionSetup that holds their names, texts and columns. The constructor builds the grid
 * columns and wires the Add, Edit and Delete actions. InitSection then creates the list and loads
 * the saved column widths, and FormDestroy saves them again and frees the list. The virtual steps
 * that a descendant supplies decide how records are loaded, edited and deleted.
 */
#include "ui/RecordSectionFrm.h"

#include "core/ConfigManagerClasses.h"
#include "ui/ExportFrm.h"
#include "ui/UiUtils.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"

#include <QAction>
#include <QLineEdit>
#include <exception>

TRecordSectionForm::TRecordSectionForm(const TRecordSectionSetup& setup, QWidget* parent)
    : TListSectionForm(setup.WindowName, setup.Parts, parent), FSetup(setup)
{
    // The columns have to exist before InitSection, because SetTexts looks each one up by name.
    SetupGrid();
    connect(AddAction, &QAction::triggered, this, &TRecordSectionForm::AddActionExecute);
    connect(EditAction, &QAction::triggered, this, &TRecordSectionForm::EditActionExecute);
    connect(DeleteAction, &QAction::triggered, this, &TRecordSectionForm::DeleteActionExecute);
}

// Read-only, whole rows, columns sharing the width, no group-by box, hints on long cells.
void TRecordSectionForm::SetupGrid()
{
    MainGrid->Table()->setObjectName(FSetup.ViewName);
    MainGrid->SetSelectionMode(TGridSelectionMode::WholeRow);
    MainGrid->SetColumnAutoWidth(true);
    MainGrid->SetShowGroupByBox(false);
    MainGrid->SetCellHints(true);
    for (const TListColumn& column : FSetup.Columns)
        MainGrid->AddColumn(column.Name, column.Caption)->SetCheckBox(column.CheckBox);
}

void TRecordSectionForm::SetTexts()
{
    SetListCaptions(FSetup.GroupCaption);
    for (const TListColumn& column : FSetup.Columns)
        MainGrid->ColumnByName(column.Name)->SetCaption(ComponentCaption(column.Name, column.Caption));
}

void TRecordSectionForm::InitSection()
{
    ApplyDefaultFont(this);
    SetTexts();
    // The list is created before the widths are loaded. Setting the flag here tells FormDestroy
    // that there is something to save and free.
    CreateList();
    FListCreated = true;
    ConfigManager->LoadColumnWidths(FSetup.WidthsSection, *MainGrid);
    UpdateActionStates();
}

void TRecordSectionForm::RefreshSection()
{
    LoadList(edtFilter->text());
    UpdateActionStates();
}

void TRecordSectionForm::AddActionExecute()
{
    // The action states are refreshed only when the editor returned true, that is, when a record
    // was added.
    if (AddAction->isEnabled() && AddWithEditor())
        UpdateActionStates();
}

void TRecordSectionForm::EditActionExecute()
{
    const int index = SelectedIndex();
    // Nothing is done without a selected row (index -1).
    if (EditAction->isEnabled() && index != -1)
        EditWithEditor(index);
}

void TRecordSectionForm::DeleteActionExecute()
{
    const int index = SelectedIndex();
    // The order is the record's own rule, then the user's confirmation, then the database. Each
    // step can stop the delete, and the later steps run only if the earlier ones passed.
    if (!DeleteAction->isEnabled() || index == -1 || !MayDelete(index))
        return;
    if (!AskYesNo(this, ComponentCaption(FSetup.DeleteQuestionName, FSetup.DeleteQuestion)))
        return;
    if (!DeleteFromDatabase(index))
        return;
    // The row leaves the in-memory list only after the database has accepted the delete, so a
    // refused delete leaves the grid unchanged.
    RemoveFromList(index);
    if (FSetup.UpdateActionsAfterDelete)
        UpdateActionStates();
}

void TRecordSectionForm::ExportImageClick()
{
    ShowExportForm(this, MainGrid);
}

// Shutdown goes on whatever happens here; the database is gone by now and is not touched.
void TRecordSectionForm::FormDestroy()
{
    // A section that never ran InitSection, or that has already been through here, skips the rest,
    // so a second call changes nothing.
    if (!FListCreated)
        return;
    FListCreated = false;
    try {
        ConfigManager->SaveColumnWidths(FSetup.WidthsSection, *MainGrid);
    } catch (const std::exception& error) {
        // The error has no owner window, because the section is being torn down.
        ShowError(nullptr, QString::fromUtf8(error.what()));
    }
    FreeList();
}
