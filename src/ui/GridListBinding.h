#pragma once

#include "ui/UiUtils.h"
#include "ui/widgets/GridView.h"

#include <QString>
#include <functional>
#include <memory>

// Holds a grid's update lock for one scope, so a failing load or edit never leaves the grid
// frozen.
class TGridUpdateLock {
public:
    explicit TGridUpdateLock(TGridView* grid) : FGrid(grid) { FGrid->BeginUpdate(); }
    ~TGridUpdateLock() { FGrid->EndUpdate(); }
    TGridUpdateLock(const TGridUpdateLock&) = delete;
    TGridUpdateLock& operator=(const TGridUpdateLock&) = delete;

private:
    TGridView* FGrid;
};

// The first selected record of the grid, or -1 when nothing is selected or the selection lies
// beyond the list (a grid that has not re-read a shortened list yet).
int SelectedListIndex(const TGridView& grid, int recordCount);

// Runs an editor bound to a record (the editor writes the database on OK) and tells whether it
// saved. The bind step is the editor's own (BindRoom, BindLookup, ...).
template <typename TEditor, typename TBind> bool RunRecordEditor(QWidget* owner, TBind bind)
{
    TEditor editor(owner);
    bind(editor);
    return RunModal(editor) == 1;
}

// A record list, its data source and the grid that shows it. The binding owns the list and the
// data source (the data source goes first) and keeps the grid's focus where the screens expect
// it after a reload, an add, an edit and a delete. The list changes only in memory here; the
// screen does the database work.
template <typename TList, typename TDataSource> class TGridListBinding {
public:
    using TRecord = typename TDataSource::TRecord;

    explicit TGridListBinding(TGridView* grid) : FGrid(grid), FDataSource(FList)
    {
        FGrid->SetDataSource(&FDataSource);
    }
    ~TGridListBinding() { FGrid->SetDataSource(nullptr); }
    TGridListBinding(const TGridListBinding&) = delete;
    TGridListBinding& operator=(const TGridListBinding&) = delete;

    TList& List() { return FList; }
    const TList& List() const { return FList; }
    TDataSource& DataSource() { return FDataSource; }

    int SelectedIndex() const { return SelectedListIndex(*FGrid, FList.Count()); }

    // Refills the list with the grid locked, then focuses the first row.
    void Reload(const std::function<void(TList&)>& load)
    {
        {
            TGridUpdateLock lock(FGrid);
            load(FList);
        }
        FGrid->FocusFirstRow();
    }

    // Appends a saved record and focuses it wherever the grid's sorting placed it.
    void AppendAndFocus(std::unique_ptr<TRecord> record)
    {
        int index;
        {
            TGridUpdateLock lock(FGrid);
            index = FList.Add(record.release());
        }
        FGrid->FocusRecord(index);
    }

    // Runs the editor on a new record; when it saved, appends the record and focuses it.
    template <typename TEditor, typename TBind>
    bool AddWithEditor(QWidget* owner, std::unique_ptr<TRecord> record, TBind bind)
    {
        if (!RunRecordEditor<TEditor>(owner, [&](TEditor& editor) { bind(editor, *record); }))
            return false;
        AppendAndFocus(std::move(record));
        return true;
    }

    // Runs the editor on a copy of the record at the index; when it saved, the record takes the
    // copy's values (the editor's save may have set some, such as the update time).
    template <typename TEditor, typename TBind> void EditWithEditor(QWidget* owner, int index, TBind bind)
    {
        TRecord copy;
        copy.Assign(*FList.Items(index));
        if (RunRecordEditor<TEditor>(owner, [&](TEditor& editor) { bind(editor, copy); }))
            AssignBack(index, copy);
    }

    // Copies the edited values into the record shown at the index and repaints its row.
    void AssignBack(int index, const TRecord& edited)
    {
        TGridUpdateLock lock(FGrid);
        FList.Items(index)->Assign(edited);
        FDataSource.RowChanged(index);
    }

    // Frees the record at the index; the row displayed above it takes the focus, the first row
    // when there is none.
    void RemoveAt(int index)
    {
        FGrid->RemoveRecord(index, [&] { FList.Delete(index); });
    }

private:
    TGridView* FGrid;
    TList FList;
    TDataSource FDataSource;
};
