/*
 * Builds in code the layout the list sections share and wires it to their record actions. The
 * constructor creates the actions first, then a splitter holding the filter panel and the grid
 * panel, and connects the signals last, once every widget they use exists. Optional widgets (the
 * filter controls and MainPages) stay null when the parts leave them out, and the later methods
 * test for that. The action states follow MayAddOrEdit, MayChange and a selection that
 * SelectedIndex clamps to ListCount.
 */
#include "ui/ListSectionFrm.h"

#include "store/FrameManagerClasses.h"
#include "store/SysUserDSClasses.h"
#include "ui/UiUtils.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/ImageButton.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const int FilterPanelWidth = 180;

// Returns the same pointer with its type kept, so a widget can be created, named and assigned in
// one expression.
template <typename T> T* Named(T* object, const QString& name)
{
    object->setObjectName(name);
    return object;
}

} // namespace

TListSectionForm::TListSectionForm(const QString& windowName, const TListSectionParts& parts, QWidget* parent)
    : TSectionBaseForm(windowName, parent)
{
    // Created before the panels because BuildButtonPanel binds the buttons to these actions; the
    // three pointers are kept for descendants to connect.
    FActions = new TRecordActions(this, parts.AddCaption, parts.EditCaption, parts.DeleteCaption);
    AddAction = FActions->AddAction();
    EditAction = FActions->EditAction();
    DeleteAction = FActions->DeleteAction();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CaptionSplitter = Named(new QSplitter(Qt::Horizontal, this), QStringLiteral("CaptionSplitter"));
    layout->addWidget(CaptionSplitter);
    LeftPanel = Named(new QWidget(CaptionSplitter), QStringLiteral("LeftPanel"));
    BuildFilterPanel(LeftPanel, parts.FilterBox);
    CaptionSplitter->addWidget(LeftPanel);
    CaptionSplitter->addWidget(BuildGridPanel(parts));
    CaptionSplitter->setStretchFactor(1, 1);
    // The grid side takes all extra width. The sizes are scaled to the splitter's width, keeping
    // the filter panel at the 180:600 proportion.
    CaptionSplitter->setSizes({FilterPanelWidth, 600});
    ConnectParts();
}

void TListSectionForm::BuildFilterPanel(QWidget* parent, bool filterBox)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    grpGroups = Named(new QGroupBox(parent), QStringLiteral("grpGroups"));
    auto* group = new QVBoxLayout(grpGroups);
    layout->addWidget(grpGroups);
    // The stretch keeps the group box at the top of the panel. Without the filter box, grpGroups
    // stays empty for a descendant to fill.
    layout->addStretch(1);
    if (!filterBox)
        return;
    lblFilter = Named(new QLabel(grpGroups), QStringLiteral("lblFilter"));
    edtFilter = Named(new QLineEdit(grpGroups), QStringLiteral("edtFilter"));
    btnSearch = Named(new QPushButton(grpGroups), QStringLiteral("btnSearch"));
    lblFilter->setBuddy(edtFilter);
    group->addWidget(lblFilter);
    group->addWidget(edtFilter);
    group->addWidget(btnSearch, 0, Qt::AlignRight);
}

QWidget* TListSectionForm::BuildGridPanel(const TListSectionParts& parts)
{
    QWidget* panel;
    QWidget* outer;
    if (parts.DataPage) {
        MainPages = Named(new QTabWidget(CaptionSplitter), QStringLiteral("MainPages"));
        // Created without a parent; addTab takes it into the tab widget.
        panel = Named(new QWidget, QStringLiteral("DataPage"));
        MainPages->addTab(panel, QString());
        outer = MainPages;
    } else {
        panel = Named(new QWidget(CaptionSplitter), parts.GridPanel);
        outer = panel;
    }
    // DataPage holds either the page or the bare panel, so descendants reach the grid's container
    // the same way in both layouts.
    DataPage = panel;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    MainGrid = Named(new TGridView(panel), QStringLiteral("MainGrid"));
    layout->addWidget(MainGrid, 1);
    layout->addWidget(BuildButtonPanel(parts, panel));
    return outer;
}

QWidget* TListSectionForm::BuildButtonPanel(const TListSectionParts& parts, QWidget* parent)
{
    ButtonPanel = Named(new QWidget(parent), parts.ButtonPanel);
    auto* layout = new QHBoxLayout(ButtonPanel);
    // value() gives an empty name when ButtonNames has fewer than three entries, rather than
    // reading past the end.
    btnAdd = Named(new QPushButton(ButtonPanel), parts.ButtonNames.value(0));
    btnEdit = Named(new QPushButton(ButtonPanel), parts.ButtonNames.value(1));
    btnDelete = Named(new QPushButton(ButtonPanel), parts.ButtonNames.value(2));
    ExportImage = CreateExportImage(this);
    ExportImage->setParent(ButtonPanel);
    for (QPushButton* button : {btnAdd, btnEdit, btnDelete}) {
        // Not auto-default, so none of these buttons becomes a default button that Enter would
        // press.
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    // The stretch pushes the export picture to the right end of the row.
    layout->addStretch(1);
    layout->addWidget(ExportImage);
    FActions->BindButtons(btnAdd, btnEdit, btnDelete);
    return ButtonPanel;
}

void TListSectionForm::ConnectParts()
{
    // btnSearch and edtFilter are created together, only when the parts ask for the filter box.
    if (btnSearch) {
        connect(btnSearch, &QPushButton::clicked, this, &TListSectionForm::RefreshSection);
        // Only the carriage return searches; the filter box keeps every other key.
        connect(edtFilter, &QLineEdit::returnPressed, this, &TListSectionForm::RefreshSection);
    }
    MainGrid->SetEnterActsAsDoubleClick(true);
    // Enter on a row arrives here as well, through SetEnterActsAsDoubleClick. A negative record is
    // ignored, and a disabled EditAction ignores the trigger.
    connect(MainGrid, &TGridView::RowDoubleClicked, this, [this](int record) {
        if (record >= 0)
            EditAction->trigger();
    });
    connect(ExportImage, &TImageButton::clicked, this, &TListSectionForm::ExportImageClick);
}

void TListSectionForm::SetListCaptions(const QString& groupHeading)
{
    SetCaption(grpGroups, groupHeading);
    // lblFilter and btnSearch exist together, so one test covers both.
    if (lblFilter) {
        SetCaption(lblFilter, QStringLiteral("&Filter"));
        SetCaption(btnSearch, QStringLiteral("Search(F5)"));
    }
    // Only a tab page shows a caption; the users section's bare panel has none to set.
    if (MainPages)
        SetCaption(DataPage, QStringLiteral("Data"));
    FActions->SetCaptions();
    SetHint(ExportImage, QStringLiteral("Export"));
}

void TListSectionForm::SelectPrior()
{
    MainGrid->FocusPriorRow();
}

void TListSectionForm::SelectNext()
{
    MainGrid->FocusNextRow();
}

void TListSectionForm::AddRecord()
{
    // Going through the action means its enabled state decides whether the add runs.
    AddAction->trigger();
}

void TListSectionForm::DeleteRecord()
{
    DeleteAction->trigger();
}

int TListSectionForm::SelectedIndex() const
{
    const int index = MainGrid->SelectedIndex();
    // Uses the descendant's ListCount as the bound. For example, a selection of 5 with ListCount 5
    // (a grid still showing a shortened list) gives -1.
    return index >= 0 && index < ListCount() ? index : -1;
}

bool TListSectionForm::MayChange() const
{
    // Returns false when there is no frame manager or no logged-in user, before IsAdministrator is
    // asked.
    return FrameManager && FrameManager->CurrentUser() && FrameManager->CurrentUser()->IsAdministrator();
}

void TListSectionForm::UpdateActionStates()
{
    // An out-of-range selection counts as none here, so Edit and Delete stay disabled.
    FActions->UpdateStates(MayAddOrEdit(), MayChange(), SelectedIndex() != -1);
}

void TListSectionForm::RemoveGridRecord(int index, const std::function<void()>& remove)
{
    // The list removal runs inside the grid's RemoveRecord, which also moves the focus as the
    // header describes.
    MainGrid->RemoveRecord(index, remove);
}
