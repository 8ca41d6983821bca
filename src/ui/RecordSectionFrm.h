#pragma once

#include "ui/GridListBinding.h"
#include "ui/ListSectionFrm.h"

#include <QString>
#include <memory>
#include <vector>

// A grid column of a record section: its component name, default header and whether its value
// is drawn as a check box.
struct TListColumn {
    QString Name;
    QString Caption;
    bool CheckBox = false;
};

// What tells one record section from another: names, texts, columns and the few rules in which
// they differ.
struct TRecordSectionSetup {
    QString WindowName;    // "RoomSectionForm"; the caption lookups use it
    QString WidthsSection; // Config.ini section of the column widths ("Room")
    QString GroupCaption;  // default heading of the filter group
    TListSectionParts Parts;
    QString ViewName = QStringLiteral("GridTable"); // the rows of MainGrid ("StaffTable")
    QString DeleteQuestionName;                     // caption name of the delete confirmation
    QString DeleteQuestion;                         // its default text
    std::vector<TListColumn> Columns;
    // The users section leaves its commands as they were after a delete.
    bool UpdateActionsAfterDelete = true;
};

// A list section over saved records (rooms, room types, users). The grid shows the list as last
// searched and changed in memory since: only a search re-reads the database. Adding, editing
// and deleting need a user with role 1; Add and Edit run the record's editor, which saves, and
// Delete asks first. The column widths are read when the section is built and written when it
// goes. The record kind is supplied by TRecordListSection below.
class TRecordSectionForm : public TListSectionForm {
    Q_OBJECT
public:
    explicit TRecordSectionForm(const TRecordSectionSetup& setup, QWidget* parent = nullptr);

    void InitSection() override;
    void RefreshSection() override;

    void AddActionExecute();
    void EditActionExecute();
    void DeleteActionExecute();
    void ExportImageClick() override;
    // Writes the column widths; a settings file that cannot be written is reported and the
    // section goes anyway.
    void FormDestroy();

protected:
    // The list and its data source, made by InitSection and freed by FormDestroy.
    virtual void CreateList() = 0;
    virtual void FreeList() = 0;
    virtual void LoadList(const QString& filter) = 0;
    // Runs the editor on a new record; on OK appends and focuses it and returns true.
    virtual bool AddWithEditor() = 0;
    // Runs the editor on a copy of the record at the index; on OK copies it back.
    virtual void EditWithEditor(int index) = 0;
    // May the record be deleted at all? Tells the user why not.
    virtual bool MayDelete(int index) = 0;
    // Deletes the record from the database; false when the database refused.
    virtual bool DeleteFromDatabase(int index) = 0;
    virtual void RemoveFromList(int index) = 0;

private:
    void SetupGrid();
    void SetTexts();

    TRecordSectionSetup FSetup;
    bool FListCreated = false;
};

// A record section over one record kind: TList of records shown through TDataSource and edited
// with TEditor, whose Bind method (BindRoom, BindUser, ...) takes the record. A section supplies
// only its setup and its load and delete statements (and, where it has one, its delete rule);
// its constructor calls InitSection.
template <typename TList, typename TDataSource, typename TEditor, auto Bind>
class TRecordListSection : public TRecordSectionForm {
public:
    using TRecord = typename TDataSource::TRecord;
    using TRecordSectionForm::TRecordSectionForm;
    ~TRecordListSection() override { FormDestroy(); }

    TList& List() { return FBinding->List(); }
    TDataSource& DataSource() { return FBinding->DataSource(); }

protected:
    virtual void LoadRecords(TList& list, const QString& filter) = 0;
    virtual bool DeleteRecordFromDatabase(const TRecord& record) = 0;
    virtual bool MayDeleteRecord(const TRecord&) { return true; }

    int ListCount() const override { return FBinding ? FBinding->List().Count() : 0; }
    void CreateList() override { FBinding = std::make_unique<TBinding>(MainGrid); }
    void FreeList() override { FBinding.reset(); }
    void LoadList(const QString& filter) override
    {
        FBinding->Reload([this, &filter](TList& list) { LoadRecords(list, filter); });
    }
    bool AddWithEditor() override
    {
        return FBinding->template AddWithEditor<TEditor>(this, std::make_unique<TRecord>(), BindEditor);
    }
    void EditWithEditor(int index) override
    {
        FBinding->template EditWithEditor<TEditor>(this, index, BindEditor);
    }
    bool MayDelete(int index) override { return MayDeleteRecord(*List().Items(index)); }
    bool DeleteFromDatabase(int index) override { return DeleteRecordFromDatabase(*List().Items(index)); }
    void RemoveFromList(int) override
    {
        RemoveSelectedRecord([this](int index) { List().Delete(index); });
    }

private:
    using TBinding = TGridListBinding<TList, TDataSource>;
    static void BindEditor(TEditor& editor, TRecord& record) { (editor.*Bind)(record); }
    std::unique_ptr<TBinding> FBinding;
};
