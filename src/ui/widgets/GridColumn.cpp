/*
 * Setters store the new value and tell the owning view, which does the real work. Width and
 * visibility go to the view's apply methods, the subcaption to the header, and the look-affecting
 * settings through Changed to ColumnLookChanged. Width and VisualIndex are asked of the view each
 * time rather than read from fields.
 */
#include "ui/widgets/GridColumn.h"

#include "ui/widgets/GridView.h"

TGridColumn::TGridColumn(TGridView* view, int identity, const QString& name, const QString& caption)
    : FView(view), FIdentity(identity), FName(name), FCaption(caption)
{
}

void TGridColumn::SetCaption(const QString& caption)
{
    FCaption = caption;
    Changed();
}

void TGridColumn::SetSubCaption(const QString& subCaption)
{
    // Unlike the other setters, an unchanged subcaption returns early, so the header hears only of
    // a real change.
    if (subCaption == FSubCaption)
        return;
    FSubCaption = subCaption;
    FView->ColumnHeaderChanged(*this);
}

int TGridColumn::Width() const
{
    return FView->ColumnDisplayWidth(*this);
}

void TGridColumn::SetWidth(int width)
{
    // A negative width is clamped to 0; FWidthChosen is left as it was here.
    FWidth = qMax(0, width);
    FView->ApplyColumnWidth(*this);
}

void TGridColumn::SetVisible(bool visible)
{
    FVisible = visible;
    FView->ApplyColumnVisibility(*this);
}

int TGridColumn::VisualIndex() const
{
    return FView->ColumnVisualIndex(*this);
}

void TGridColumn::SetAlignment(Qt::Alignment alignment)
{
    FAlignment = alignment;
    Changed();
}

void TGridColumn::SetDisplayFormat(const QString& format)
{
    FDisplayFormat = format;
    Changed();
}

void TGridColumn::SetCheckBox(bool checkBox)
{
    FCheckBox = checkBox;
    Changed();
}

void TGridColumn::SetFocusable(bool focusable)
{
    FFocusable = focusable;
    Changed();
}

void TGridColumn::Changed()
{
    FView->ColumnLookChanged(*this);
}
