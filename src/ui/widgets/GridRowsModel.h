#pragma once

#include "ui/widgets/GridColumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

using TGridColumnList = std::vector<std::unique_ptr<TGridColumn>>;

// A count or sum shown in the group rows or in the footer under a column.
struct TGridSummaryItem {
    enum TKind { Count, Sum };
    enum TPlace { GroupRow, Footer };
    TKind Kind = Count;
    TPlace Place = Footer;
    QString Format;
    int Column = -1; // summed column; for a footer item also the column it stands under
};

// Extra roles the grid's rows model answers besides the display text.
enum TGridRole {
    NativeValueRole = Qt::UserRole + 1, // the data source's value, no format applied
    RecordIndexRole,                    // record index of a data row, -1 for a group row
    IsGroupRowRole,
    GroupLevelRole,
    GroupExpandedRole,
    BoldRole,
};

// The rows a grid shows for its data source: the records in the displayed order (sorted by
// the user's column, grouped by the group-by columns) with a group row heading each group.
// Values are read from the source on demand; only the order and the group structure are kept.
class TGridRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TGridRowsModel(const TGridColumnList& columns, QObject* parent = nullptr);

    void SetSourceModel(QAbstractItemModel* source);
    QAbstractItemModel* SourceModel() const { return FSource; }

    // While locked, changes of the source are collected and applied once at the unlock.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FLockCount > 0; }

    // Sorting by one column (-1: the source's order). Only the displayed order changes.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortOrder() const { return FSortOrder; }

    // Shows only the records the filter accepts (by record index); none shows every record. The
    // summaries count and add up the records shown.
    void SetRecordFilter(std::function<bool(int record)> filter);
    bool HasRecordFilter() const { return bool(FRecordFilter); }

    // Grouping by columns, outermost first. New groups start collapsed.
    void SetGroupColumns(const QVector<int>& columns);
    const QVector<int>& GroupColumns() const { return FGroupColumns; }
    bool IsGroupRow(int row) const;
    int GroupLevel(int row) const;
    bool IsExpanded(int row) const;
    void SetExpanded(int row, bool expanded);
    void SetAllExpanded(bool expanded);
    // Opens every group the record lies in.
    void ExpandGroupsOf(int record);
    // "Status : Confirmed (3 Reservation(s), Total $1,234.00)"
    QString GroupRowText(int row) const;

    void AddSummary(const TGridSummaryItem& item);
    const QVector<TGridSummaryItem>& Summaries() const { return FSummaries; }
    // The footer summaries under a column, joined with ", "; empty when it has none.
    QString FooterText(int column) const;

    // Rows and records.
    int RecordCount() const;
    int RecordAt(int row) const;       // -1 for a group row or a row out of range
    int RowOfRecord(int record) const; // -1 when hidden in a collapsed group
    // Every record in displayed order as if every group were expanded.
    const QVector<int>& RecordsInDisplayOrder() const { return FOrder; }

    // A cell by record index and column identity.
    QVariant Value(int record, int column) const;
    // The text shown for it: the display format applied to numbers, check-box values as they are.
    QString CellText(int record, int column) const;

    void SetBoldCellCallback(std::function<bool(int record, int column)> callback);
    // Answered as Qt::BackgroundRole and Qt::ToolTipRole of data rows.
    void SetCellColorCallback(std::function<QColor(int record, int column)> callback);
    void SetCellHintCallback(std::function<QString(int record, int column)> callback);

    // The view's column list changed: columns appended or removed at the end, or their look.
    void ColumnsAppended(int first, int last);
    void ColumnsRemoved(int first, int last);
    void ColumnLookChanged(int column);
    // Only the column's header text changed.
    void ColumnHeaderChanged(int column);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The footer or group summaries may show other values.
    void SummariesChanged();

private:
    struct TRow {
        int Record; // -1 for a group row
        int Group;  // index into FGroups for a group row
    };
    struct TGroup {
        int Level;
        int Column;
        QVariant Value;
        QString Key; // the values of the group and of its parents; keeps expansion over reloads
        int First;   // range in FOrder
        int Last;
    };

    struct TLayout {
        QVector<TGroup> Groups;
        QVector<TRow> Rows;
        QVector<int> RowOfRecord;
    };

    const TGridColumn* Column(int identity) const;
    QVariant SortKey(int record, int column) const;
    QString GroupKeyPart(int record, int column) const;
    static int CompareKeys(const QVariant& a, const QVariant& b);
    void SourceChanged(bool structural);
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void ResetRows();
    void RelayoutRows();
    void Rebuild();
    QVector<int> SortedOrder() const;
    TLayout BuildLayout(const QVector<int>& order) const;
    void AppendRows(TLayout& layout, const QVector<int>& order, int level, int first, int last,
                    const QString& parentKey) const;
    QString SummaryText(const TGridSummaryItem& item, int first, int last) const;
    double ColumnSum(int column, int first, int last) const;
    QString RowKey(int row) const;
    void ClearSummaryTexts();
    void SummariesMayHaveChanged();

    const TGridColumnList& FColumns;
    QPointer<QAbstractItemModel> FSource;
    QVector<QMetaObject::Connection> FSourceConnections;
    int FLockCount = 0;
    bool FDirty = false;
    bool FStructuralChange = false;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    QVector<int> FGroupColumns;
    QSet<QString> FExpandedKeys;
    QVector<TGridSummaryItem> FSummaries;
    std::function<bool(int, int)> FBoldCell;
    std::function<QColor(int, int)> FCellColor;
    std::function<QString(int, int)> FCellHint;
    std::function<bool(int)> FRecordFilter;

    QVector<int> FOrder;                      // record indexes in displayed order, all groups expanded
    TLayout FLayout;                          // the rows shown, groups collapsed as the user left them
    mutable QHash<int, QString> FFooterTexts; // by column
    mutable QHash<int, QString> FGroupTexts;  // by group
};
