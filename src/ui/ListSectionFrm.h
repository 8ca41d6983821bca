#pragma once

#include "ui/SectionBaseFrm.h"

#include <QStringList>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class TGridView;
class TImageButton;

// The names that differ between the list sections built on TListSectionForm.
struct TListSectionParts {
    // Rooms and room types show the grid on the page DataPage of MainPages; the users section
    // puts it straight on the panel named here.
    bool DataPage = true;
    // The filter label, box and search button of the rooms, room types and users; a section with
    // filter controls of its own (the reservation list's dates) fills grpGroups itself.
    bool FilterBox = true;
    QString GridPanel = QStringLiteral("Panel1");
    QString ButtonPanel = QStringLiteral("ButtonPanel");
    QStringList ButtonNames{QStringLiteral("btnAdd"), QStringLiteral("btnEdit"), QStringLiteral("btnDelete")};
    QString AddCaption = QStringLiteral("&Add...");
    QString EditCaption = QStringLiteral("&Edit...");
    QString DeleteCaption = QStringLiteral("&Delete");
};

// What the rooms, room types and users sections share: a filter panel on the left (heading,
// filter label and box, search button), a splitter, the grid, and under it the Add, Edit and
// Delete buttons of the section's actions and the export picture. Enter in the filter box and
// the search button run RefreshSection; a double-click (or Enter) on a row executes EditAction;
// Up, Down, Insert and Delete of the main window move the focus and execute AddAction and
// DeleteAction. Disabled actions do nothing, whichever way they are triggered.
//
// A descendant builds its columns on MainGrid, connects the three actions' triggered signals to
// its AddActionExecute, EditActionExecute and DeleteActionExecute, implements ListCount and
// ExportImageClick, and calls InitSection at the end of its constructor.
class TListSectionForm : public TSectionBaseForm {
    Q_OBJECT
public:
    TListSectionForm(const QString& windowName, const TListSectionParts& parts = {},
                     QWidget* parent = nullptr);

    void SelectPrior() override;
    void SelectNext() override;
    void AddRecord() override;
    void DeleteRecord() override;

    // The record index of the first selected row when it lies in the list, else -1.
    int SelectedIndex() const;
    // Add needs MayAddOrEdit; Edit needs it and a selected record; Delete needs MayChange and a
    // selected record.
    void UpdateActionStates();

    QWidget* LeftPanel;
    QGroupBox* grpGroups;
    QLabel* lblFilter = nullptr; // none without the filter box
    QLineEdit* edtFilter = nullptr;
    QPushButton* btnSearch = nullptr;
    QSplitter* CaptionSplitter;
    QTabWidget* MainPages = nullptr; // none in the users section
    QWidget* DataPage;               // the page, or the users section's grid panel
    TGridView* MainGrid;
    QWidget* ButtonPanel;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    TImageButton* ExportImage;
    QAction* AddAction;
    QAction* EditAction;
    QAction* DeleteAction;

protected:
    // The texts of the shared controls, the filter group's heading being the section's own.
    void SetListCaptions(const QString& groupHeading);

    // The number of records in the section's list.
    virtual int ListCount() const = 0;
    // Whether the current user may add, edit and delete here: an administrator (role 1).
    virtual bool MayChange() const;
    // Whether the current user may add and edit here; in most sections only who may change.
    virtual bool MayAddOrEdit() const { return MayChange(); }
    virtual void ExportImageClick() = 0;

    // Removes the selected record with the given operation on the list; the row displayed above
    // it takes the focus, the first row when there is none.
    template <typename TRemove> void RemoveSelectedRecord(TRemove removeFromList)
    {
        const int index = SelectedIndex();
        if (index >= 0)
            RemoveGridRecord(index, [&] { removeFromList(index); });
    }

private:
    void BuildFilterPanel(QWidget* parent, bool filterBox);
    QWidget* BuildGridPanel(const TListSectionParts& parts);
    QWidget* BuildButtonPanel(const TListSectionParts& parts, QWidget* parent);
    void ConnectParts();
    void RemoveGridRecord(int index, const std::function<void()>& remove);

    TRecordActions* FActions;
};
