#pragma once

#include "ui/DateRangeControls.h"
#include "ui/SectionBaseFrm.h"

#include <QList>

class QAction;
class QBoxLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QVBoxLayout;
class TDateEdit;
class TGridView;
class TPickCombo;

// The names that differ between the sections searched by a date range.
struct TDateRangeSectionParts {
    TDateRangeKind Kind = TDateRangeKind::Past;
    QString PresetName = QStringLiteral("cbbBookTime");
    // The label over the preset box; none when empty.
    QString PresetLabelName = QStringLiteral("lblBookTime");
};

// The controls of a date filter: the preset box (with its label when the parts name one), the
// From and To date boxes and the search button.
struct TDateRangeControls {
    QLabel* lblPreset = nullptr;
    TPickCombo* cbbPreset = nullptr;
    QLabel* lblFrom = nullptr;
    TDateEdit* edtFrom = nullptr;
    QLabel* lblTo = nullptr;
    TDateEdit* edtTo = nullptr;
    QPushButton* cxButton1 = nullptr;
};

// Puts the date filter's controls into the group's layout, top to bottom, the button running
// the search action; the preset box, From and To wired as every date filter is. The reservation
// list, a list section of its own kind, shares them with the sections below.
TDateRangeControls AddDateRangeControls(QGroupBox* group, QVBoxLayout* layout,
                                        const TDateRangeSectionParts& parts, QAction* search);

// What the sections searched by a date range share (room search center, lead time report): on
// the left a group with the preset box, the From and To date boxes and the search button; a
// splitter; on the right the page DataPage of MainPages with the grid. The preset box, From and
// To are wired as every date filter is; the search button runs SearchAction. F5 runs
// SearchAction whenever the keyboard focus is inside the section, so it also works in a section
// whose showing does not search.
//
// A descendant adds its own controls (FilterLayout above the date boxes, GridRow beside the
// grid, DataLayout under it), implements SearchActionExecute and calls InitSection at the end of
// its constructor.
class TDateRangeSectionForm : public TSectionBaseForm {
    Q_OBJECT
public:
    TDateRangeSectionForm(const QString& windowName, const TDateRangeSectionParts& parts,
                          QWidget* parent = nullptr);

    virtual void SearchActionExecute() = 0;
    void RefreshSection() override;

    QWidget* LeftPanel;
    QGroupBox* grpGroups;
    QLabel* lblPreset = nullptr;
    TPickCombo* cbbPreset;
    QLabel* lblFrom;
    TDateEdit* edtFrom;
    QLabel* lblTo;
    TDateEdit* edtTo;
    QPushButton* cxButton1;
    QSplitter* CaptionSplitter;
    QTabWidget* MainPages;
    QWidget* DataPage;
    TGridView* MainGrid;
    QAction* SearchAction;

protected:
    // The texts of the shared controls; the group's heading and the preset label are the
    // section's own.
    void SetDateRangeCaptions(const QString& groupHeading, const QString& presetLabel = QString());
    // Fills the preset box with its kind's presets and selects one, which sets From and To.
    void SelectPreset(int index);
    // Enter (the carriage return) in the control runs SearchAction.
    void SearchOnEnter(QWidget* control);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QVBoxLayout* FilterLayout; // the group's controls, top to bottom
    QBoxLayout* GridRow;       // the grid, and what stands beside it
    QVBoxLayout* DataLayout;   // GridRow, and what stands under it

private:
    void BuildFilterPanel(const TDateRangeSectionParts& parts);
    void BuildDataPage();

    TDateRangeKind FKind;
    QList<QWidget*> FEnterControls;
};
