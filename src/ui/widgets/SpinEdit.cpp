/*
 * A spin box ranging from 0 up to the largest int; the shared editor key filter sees each event
 * first.
 */
#include "ui/widgets/SpinEdit.h"

#include "ui/widgets/EditKeys.h"

#include <limits>

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, std::numeric_limits<int>::max());
}

bool TSpinEdit::event(QEvent* event)
{
    if (AcceptEditorKeyOverride(event))
        return true;
    return QSpinBox::event(event);
}
