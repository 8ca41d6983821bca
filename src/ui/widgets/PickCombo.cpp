/*
 * A pick-only combo box: Qt's index change is re-emitted as ItemChanged, and the shared editor key
 * filter sees each event first.
 */
#include "ui/widgets/PickCombo.h"

#include "ui/widgets/EditKeys.h"

TPickCombo::TPickCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::currentIndexChanged, this, &TPickCombo::ItemChanged);
}

bool TPickCombo::event(QEvent* event)
{
    // A true result counts the event as handled, so QComboBox never receives it.
    if (AcceptEditorKeyOverride(event))
        return true;
    return QComboBox::event(event);
}
