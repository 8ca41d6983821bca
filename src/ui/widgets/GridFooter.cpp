#include "ui/widgets/GridFooter.h"

#include "ui/widgets/GridTable.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <qdrawutil.h>

TGridFooter::TGridFooter(TGridTable* table, const TGridColumnList& columns, QWidget* parent)
    : QWidget(parent), FTable(table), FColumns(columns)
{
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    QHeaderView* header = table->horizontalHeader();
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QSize TGridFooter::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 10);
}

// The table's rows start right of its frame; the footer lines its cells up with them.
int TGridFooter::ViewportLeft() const
{
    return FTable->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
}

QRect TGridFooter::CellRect(int column) const
{
    const QHeaderView* header = FTable->horizontalHeader();
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return {};
    return QRect(ViewportLeft() + header->sectionViewportPosition(column), 2, header->sectionSize(column),
                 height() - 4);
}

void TGridFooter::paintEvent(QPaintEvent*)
{
    const TGridRowsModel* rows = FTable->RowsModel();
    if (!rows)
        return;
    QPainter painter(this);
    painter.setClipRect(QRect(ViewportLeft(), 0, FTable->viewport()->width(), height()));
    for (int column = 0; column < int(FColumns.size()); ++column) {
        const QString text = rows->FooterText(column);
        const QRect cell = CellRect(column);
        if (text.isEmpty() || cell.isEmpty())
            continue;
        qDrawShadePanel(&painter, cell.adjusted(1, 0, -1, 0), palette(), true, 1);
        const QRect textRect = cell.adjusted(4, 0, -4, 0);
        const Qt::Alignment horizontal = FColumns[column]->Alignment() & Qt::AlignHorizontal_Mask;
        painter.drawText(textRect, horizontal | Qt::AlignVCenter,
                         fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
}
