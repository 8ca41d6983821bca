/*
 * Builds the frame shared by the date-range sections. A horizontal splitter holds the filter group
 * on the left and a tab page with the grid on the right; AddDateRangeControls makes the filter
 * controls, and the form copies them into its fields. Every search goes through SearchAction: the
 * button, Enter in a date box, F5 with focus inside the section and RefreshSection all trigger it,
 * and the descendant's SearchActionExecute does the work. SelectPreset fills the preset box and
 * forces a selection change so that From and To are set.
 */
#include "ui/DateRangeSectionFrm.h"

#include "ui/UiUtils.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/PickCombo.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Starting width of the filter panel; the data page starts at 600.
const int FilterPanelWidth = 180;

template <typename T> T* Named(T* object, const QString& name)
{
    object->setObjectName(name);
    return object;
}

bool IsSearchKey(const QKeyEvent* key)
{
    // The keypad modifier is masked off. Any other modifier, such as Shift+F5 or Ctrl+F5, does not
    // count.
    return key->key() == Qt::Key_F5 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsEnter(const QKeyEvent* key)
{
    // Return is the main keyboard's key and Enter is the keypad's; both count.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TDateRangeSectionForm::TDateRangeSectionForm(const QString& windowName, const TDateRangeSectionParts& parts,
                                             QWidget* parent)
    : TSectionBaseForm(windowName, parent), FKind(parts.Kind)
{
    SearchAction = Named(new QAction(this), QStringLiteral("SearchAction"));
    // Shown, not registered: the key is caught below while the focus is inside the section, as a
    // registered shortcut would clash with the main window's F5.
    SearchAction->setShortcut(QKeySequence(Qt::Key_F5));
    connect(SearchAction, &QAction::triggered, this, &TDateRangeSectionForm::SearchActionExecute);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CaptionSplitter = Named(new QSplitter(Qt::Horizontal, this), QStringLiteral("CaptionSplitter"));
    layout->addWidget(CaptionSplitter);
    BuildFilterPanel(parts);
    BuildDataPage();
    // The date boxes exist only after BuildFilterPanel, so their Enter handling is installed here.
    for (QWidget* date : {static_cast<QWidget*>(edtFrom), static_cast<QWidget*>(edtTo)})
        SearchOnEnter(date);
    // Extra width goes to the data page while the filter panel keeps its width.
    CaptionSplitter->setStretchFactor(1, 1);
    CaptionSplitter->setSizes({FilterPanelWidth, 600});
}

TDateRangeControls AddDateRangeControls(QGroupBox* group, QVBoxLayout* layout,
                                        const TDateRangeSectionParts& parts, QAction* search)
{
    TDateRangeControls c;
    // An empty label name leaves lblPreset null, and the later null checks rely on that.
    if (!parts.PresetLabelName.isEmpty())
        c.lblPreset = Named(new QLabel(group), parts.PresetLabelName);
    c.cbbPreset = Named(new TPickCombo(group), parts.PresetName);
    c.lblFrom = Named(new QLabel(group), QStringLiteral("lblFrom"));
    c.edtFrom = Named(new TDateEdit(group), QStringLiteral("edtFrom"));
    c.lblTo = Named(new QLabel(group), QStringLiteral("lblTo"));
    c.edtTo = Named(new TDateEdit(group), QStringLiteral("edtTo"));
    c.cxButton1 = Named(new QPushButton(group), QStringLiteral("cxButton1"));
    // Not auto-default, so focusing the button does not make it the default button.
    c.cxButton1->setAutoDefault(false);
    BindButtonToAction(c.cxButton1, search);
    if (c.lblPreset) {
        c.lblPreset->setBuddy(c.cbbPreset);
        layout->addWidget(c.lblPreset);
    }
    c.lblFrom->setBuddy(c.edtFrom);
    c.lblTo->setBuddy(c.edtTo);
    for (QWidget* control :
         {static_cast<QWidget*>(c.cbbPreset), static_cast<QWidget*>(c.lblFrom),
          static_cast<QWidget*>(c.edtFrom), static_cast<QWidget*>(c.lblTo), static_cast<QWidget*>(c.edtTo)})
        layout->addWidget(control);
    layout->addWidget(c.cxButton1, 0, Qt::AlignRight);
    // The wiring comes last, once every control it connects exists.
    ConnectDateRange(parts.Kind, c.cbbPreset, c.edtFrom, c.edtTo);
    return c;
}

void TDateRangeSectionForm::BuildFilterPanel(const TDateRangeSectionParts& parts)
{
    LeftPanel = Named(new QWidget(CaptionSplitter), QStringLiteral("LeftPanel"));
    CaptionSplitter->addWidget(LeftPanel);
    auto* outer = new QVBoxLayout(LeftPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    grpGroups = Named(new QGroupBox(LeftPanel), QStringLiteral("grpGroups"));
    FilterLayout = new QVBoxLayout(grpGroups);
    const TDateRangeControls controls = AddDateRangeControls(grpGroups, FilterLayout, parts, SearchAction);
    lblPreset = controls.lblPreset;
    cbbPreset = controls.cbbPreset;
    lblFrom = controls.lblFrom;
    edtFrom = controls.edtFrom;
    lblTo = controls.lblTo;
    edtTo = controls.edtTo;
    cxButton1 = controls.cxButton1;
    outer->addWidget(grpGroups);
    outer->addStretch(1);
}

void TDateRangeSectionForm::BuildDataPage()
{
    MainPages = Named(new QTabWidget(CaptionSplitter), QStringLiteral("MainPages"));
    CaptionSplitter->addWidget(MainPages);
    // Created without a parent; addTab reparents the page to MainPages.
    DataPage = Named(new QWidget, QStringLiteral("DataPage"));
    MainPages->addTab(DataPage, QString());
    DataLayout = new QVBoxLayout(DataPage);
    DataLayout->setContentsMargins(0, 0, 0, 0);
    // GridRow gets its owner when DataLayout adds it.
    GridRow = new QHBoxLayout;
    MainGrid = Named(new TGridView(DataPage), QStringLiteral("MainGrid"));
    GridRow->addWidget(MainGrid, 1);
    DataLayout->addLayout(GridRow, 1);
}

void TDateRangeSectionForm::SetDateRangeCaptions(const QString& groupHeading, const QString& presetLabel)
{
    SetCaption(grpGroups, groupHeading);
    // Only a section whose parts named a label has one to caption.
    if (lblPreset)
        SetCaption(lblPreset, presetLabel);
    SetCaption(lblFrom, QStringLiteral("&From"));
    SetCaption(lblTo, QStringLiteral("&To"));
    SetCaption(SearchAction, QStringLiteral("Search(F5)"));
    SetCaption(DataPage, QStringLiteral("Data"));
}

void TDateRangeSectionForm::SelectPreset(int index)
{
    if (FKind == TDateRangeKind::Past)
        FillPastDateRanges(cbbPreset);
    else
        FillFutureDateRanges(cbbPreset);
    // Filling selected the first item already; a change of selection applies the preset.
    cbbPreset->setCurrentIndex(-1);
    cbbPreset->setCurrentIndex(index);
}

// Shown from the ribbon or refreshed by the main window's F5 (the focus still on the ribbon),
// the section searches, as the list sections do.
void TDateRangeSectionForm::RefreshSection()
{
    // Triggering the action rather than calling SearchActionExecute runs the same path as the
    // button and F5.
    SearchAction->trigger();
}

void TDateRangeSectionForm::SearchOnEnter(QWidget* control)
{
    FEnterControls << control;
    // The controls' key presses now reach eventFilter first.
    control->installEventFilter(this);
}

bool TDateRangeSectionForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is checked first, so the cast to QKeyEvent is valid.
    if (event->type() == QEvent::KeyPress && FEnterControls.contains(static_cast<QWidget*>(watched)) &&
        IsEnter(static_cast<QKeyEvent*>(event))) {
        // The date box commits its typed text before the search runs.
        if (auto* date = qobject_cast<TDateEdit*>(watched))
            date->CommitTypedText();
        SearchAction->trigger();
        // Returning true consumes the key, so the control never sees it.
        return true;
    }
    return TSectionBaseForm::eventFilter(watched, event);
}

// F5 anywhere in the section is the section's own: accepting the override turns it into a key
// press that comes up to the section instead of reaching the main window's shortcut.
bool TDateRangeSectionForm::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && IsSearchKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver F5 as an ordinary key press instead of firing a
        // shortcut.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && IsSearchKey(static_cast<QKeyEvent*>(event))) {
        // This is the key press that the accepted override produced.
        SearchAction->trigger();
        return true;
    }
    return TSectionBaseForm::event(event);
}
