#pragma once

#include <QString>
#include <Qt>

class TGridView;

// One column of a grid view. Its identity is the model column it shows and never changes: the
// user may move, resize or hide the column, and the data source still answers by identity.
// The view owns its columns; a section keeps pointers to them (colCode, colTotal, ...).
class TGridColumn {
public:
    TGridColumn(TGridView* view, int identity, const QString& name, const QString& caption);

    int Identity() const { return FIdentity; }
    // The component name: key of the column width in Config.ini and of the caption lookup.
    const QString& Name() const { return FName; }

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // A second header line under the caption (a weekday, a month); only the caption is exported,
    // grouped by or looked up.
    const QString& SubCaption() const { return FSubCaption; }
    void SetSubCaption(const QString& subCaption);

    // Width in pixels: what the screen shows while the column is visible, else the width it
    // will get back when shown again. While the columns fill the grid's width it is the width the
    // column asks for: the columns share the grid's width in proportion to these, and none gets
    // less than its texts need unless the user chose a narrower width for it.
    int Width() const;
    void SetWidth(int width);
    // Whether the user chose the width: by dragging the header's border, or as kept in Config.ini
    // from an earlier run (where any width but the default is one the user left).
    bool WidthChosen() const { return FWidthChosen; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);

    // Position among the columns as displayed, 0 for the leftmost.
    int VisualIndex() const;

    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment);

    // A numeric display format (",0", "$,0.00;$-,0.00") applied to numeric values; empty shows
    // values as they are.
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format);

    // Draws the value as a check box, ticked for 1, instead of as text.
    bool CheckBox() const { return FCheckBox; }
    void SetCheckBox(bool checkBox);

    // Cells of a column that is not focusable can be neither focused nor selected.
    bool Focusable() const { return FFocusable; }
    void SetFocusable(bool focusable);

private:
    friend class TGridView;
    void Changed();

    TGridView* FView;
    int FIdentity;
    QString FName;
    QString FCaption;
    QString FSubCaption;
    int FWidth = 64;
    bool FWidthChosen = false;
    bool FVisible = true;
    Qt::Alignment FAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString FDisplayFormat;
    bool FCheckBox = false;
    bool FFocusable = true;
};
