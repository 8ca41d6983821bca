#pragma once

#include "ui/widgets/GridItemDelegate.h"

#include <QString>
#include <functional>

// Where a booked night stands in its booking's bar: whether the bar starts or ends on this
// night, whether the bar runs on past the first or last night shown, the first and last columns
// of the bar as shown, and the guest it names.
struct TBarPart {
    bool Booked = false;
    bool Starts = false;
    bool Ends = false;
    bool ContinuesBefore = false;
    bool ContinuesAfter = false;
    int FirstColumn = -1;
    int LastColumn = -1;
    QString Guest;
};

// Paints the chart's booked nights as bars, as on a paper tape chart: one bar in the booking's
// colour across its nights, rounded where the stay begins and ends, marked where it runs on past
// the nights shown, the guest's name once from the bar's first night on (cut where the bar
// ends). Free nights are painted as every grid paints its cells.
class TRoomSearchBarDelegate : public TGridItemDelegate {
    Q_OBJECT
public:
    // part tells, for a record and a column identity, how its night belongs to a bar.
    TRoomSearchBarDelegate(TGridTable* table, std::function<TBarPart(int record, int column)> part);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The width a bar needs across its nights to show its guest's name in full in that font.
    static int NameWidth(const TBarPart& part, const QFont& font);
    // Between the bar's first night's left edge and the name, and between the name and the bar's
    // last night's right edge.
    static int NameIndentLeft(const TBarPart& part);
    static int NameIndentRight(const TBarPart& part);

private:
    TBarPart PartAt(const QModelIndex& index) const;

    TGridTable* FBarTable;
    std::function<TBarPart(int, int)> FPart;
};
