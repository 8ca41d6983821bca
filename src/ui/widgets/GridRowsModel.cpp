/*
 * Turns a flat source model of records into the rows a grid shows. SortedOrder filters record
 * indexes and stable-sorts them by the group columns and then the sort column into FOrder.
 * BuildLayout walks that order, adding a group row per run of equal keys and the rows under it
 * only when its key is in FExpandedKeys. Source signals lead either to a model reset or to
 * RelayoutRows, which keeps persistent indexes on the same records and groups. BeginUpdate and
 * EndUpdate defer that work. Cell values are read from the source on demand, and summary texts are
 * cached until the next change.
 */
#include "ui/widgets/GridRowsModel.h"

#include "store/FormatUtils.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace {

bool IsNumber(const QVariant& value)
{
    // Only these six types count as numbers; any other type, text included, goes through the text
    // paths.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A number for a numeric value, and for a text that reads as one (the lead time report hands
// its lead times over as texts); no value otherwise.
QVariant AsNumber(const QVariant& value)
{
    if (IsNumber(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // Trimmed first, so " 12 " reads as 12, while "12 days" gives no value.
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    return {};
}

// Every group key part starts with this character, and RowKey puts it in front of group-row keys.
// Record keys are plain decimal numbers, which never start with it, so the two kinds of key cannot
// clash.
const QChar KeySeparator(0x1F);

} // namespace

TGridRowsModel::TGridRowsModel(const TGridColumnList& columns, QObject* parent)
    : QAbstractTableModel(parent), FColumns(columns)
{
}

void TGridRowsModel::SetSourceModel(QAbstractItemModel* source)
{
    // Old connections are dropped first so that a previous source no longer drives this model.
    for (const auto& connection : FSourceConnections)
        disconnect(connection);
    FSourceConnections.clear();
    FSource = source;
    if (source) {
        const auto structural = [this] { SourceChanged(true); };
        // Every structural signal leads to a full reset; only dataChanged gets the finer handler.
        // When the source is destroyed, the connections are dropped and the rows emptied.
        FSourceConnections << connect(source, &QAbstractItemModel::modelReset, this, structural)
                           << connect(source, &QAbstractItemModel::layoutChanged, this, structural)
                           << connect(source, &QAbstractItemModel::rowsInserted, this, structural)
                           << connect(source, &QAbstractItemModel::rowsRemoved, this, structural)
                           << connect(source, &QAbstractItemModel::rowsMoved, this, structural)
                           << connect(source, &QAbstractItemModel::columnsInserted, this, structural)
                           << connect(source, &QAbstractItemModel::columnsRemoved, this, structural)
                           << connect(source, &QAbstractItemModel::dataChanged, this,
                                      &TGridRowsModel::SourceDataChanged)
                           << connect(source, &QObject::destroyed, this, [this] { SetSourceModel(nullptr); });
    }
    // During an update the new source is recorded as a structural change, so the outermost
    // EndUpdate resets.
    if (IsUpdating()) {
        FDirty = FStructuralChange = true;
        return;
    }
    ResetRows();
}

void TGridRowsModel::BeginUpdate()
{
    ++FLockCount;
}

void TGridRowsModel::EndUpdate()
{
    // An EndUpdate with no matching BeginUpdate is ignored. Only the outermost call applies the
    // change, and only if one arrived. For example: Begin, Begin, rowsInserted, End (count 1,
    // nothing happens), End (count 0, reset).
    if (FLockCount == 0 || --FLockCount > 0 || !FDirty)
        return;
    FDirty = false;
    // Reads and clears the flag in one step, so the next batch starts with a non-structural state.
    if (std::exchange(FStructuralChange, false))
        ResetRows();
    else
        RelayoutRows();
}

void TGridRowsModel::SourceChanged(bool structural)
{
    if (IsUpdating()) {
        FDirty = true;
        FStructuralChange = FStructuralChange || structural;
        return;
    }
    if (structural)
        ResetRows();
    else
        RelayoutRows();
}

// Records edited in place. Unsorted and ungrouped, their rows stay where they are and only they
// are read again; otherwise an edited value may move its row or change its group.
void TGridRowsModel::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (IsUpdating() || FSortColumn >= 0 || !FGroupColumns.isEmpty()) {
        SourceChanged(false);
        return;
    }
    // Both ends of the source range are looked up in the layout. If either is not shown, no
    // dataChanged is emitted, but the summaries are still refreshed.
    const int first = RowOfRecord(topLeft.row());
    const int last = RowOfRecord(bottomRight.row());
    if (first >= 0 && last >= first)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    SummariesMayHaveChanged();
}

void TGridRowsModel::ResetRows()
{
    // The reset brackets the rebuild, so views drop every index and the selection.
    beginResetModel();
    Rebuild();
    endResetModel();
    SummariesMayHaveChanged();
}

QString TGridRowsModel::RowKey(int row) const
{
    const TRow& entry = FLayout.Rows[row];
    // Names a row in a way that outlives a relayout. A data row uses its record index (record 7
    // gives "7"); a group row uses its full key behind one separator.
    return entry.Record >= 0 ? QString::number(entry.Record) : KeySeparator + FLayout.Groups[entry.Group].Key;
}

// The same rows in another order (sorting, or values edited in place): selection and focus stay
// with their records and groups.
void TGridRowsModel::RelayoutRows()
{
    QVector<int> order = SortedOrder();
    TLayout layout = BuildLayout(order);
    // Equal row counts are taken as the same rows in a new order. A different count cannot be
    // followed by persistent indexes, so a reset is done instead.
    if (layout.Rows.size() != FLayout.Rows.size()) {
        // An edited value made or merged a group: these are other rows now.
        beginResetModel();
        FOrder = std::move(order);
        FLayout = std::move(layout);
        ClearSummaryTexts();
        endResetModel();
        SummariesMayHaveChanged();
        return;
    }
    emit layoutAboutToBeChanged();
    // Keys are taken before FLayout is replaced, because RowKey reads the current layout.
    const QModelIndexList before = persistentIndexList();
    QStringList keys;
    keys.reserve(before.size());
    for (const QModelIndex& index : before)
        keys << RowKey(index.row());
    FOrder = std::move(order);
    FLayout = std::move(layout);
    ClearSummaryTexts();
    QHash<QString, int> rowOfKey;
    for (int row = 0; row < FLayout.Rows.size(); ++row)
        rowOfKey.insert(RowKey(row), row);
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        // A key that no longer exists maps to an invalid index, which drops that entry from the
        // selection.
        const int row = rowOfKey.value(keys[i], -1);
        after << (row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
    SummariesMayHaveChanged();
}

void TGridRowsModel::Rebuild()
{
    FOrder = SortedOrder();
    FLayout = BuildLayout(FOrder);
    ClearSummaryTexts();
}

// Summaries add up many records; they are worked out once per change, not once per paint.
void TGridRowsModel::ClearSummaryTexts()
{
    FFooterTexts.clear();
    FGroupTexts.clear();
}

void TGridRowsModel::SummariesMayHaveChanged()
{
    ClearSummaryTexts();
    emit SummariesChanged();
}

QVector<int> TGridRowsModel::SortedOrder() const
{
    const int count = RecordCount();
    QVector<int> order;
    // The filter is asked once per record. With no filter, iota fills the order with 0 to count-1.
    if (FRecordFilter) {
        for (int record = 0; record < count; ++record) {
            if (FRecordFilter(record))
                order << record;
        }
    } else {
        order.resize(count);
        std::iota(order.begin(), order.end(), 0);
    }
    // Group columns come first so that each group's records end up contiguous; the sort column
    // orders records inside the innermost group. A sort column that is also a group column is not
    // added twice.
    QVector<int> keyColumns = FGroupColumns;
    if (FSortColumn >= 0 && !keyColumns.contains(FSortColumn))
        keyColumns << FSortColumn;
    if (keyColumns.isEmpty())
        return order;
    // Read every key once: the comparisons then cost no calls into the data source.
    std::vector<QVector<QVariant>> keys(keyColumns.size(), QVector<QVariant>(count));
    for (int k = 0; k < keyColumns.size(); ++k) {
        for (int record : order)
            keys[k][record] = SortKey(record, keyColumns[k]);
    }
    // A stable sort keeps the source order among records whose keys are all equal.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k = 0; k < keyColumns.size(); ++k) {
            int result = CompareKeys(keys[k][a], keys[k][b]);
            // Only the sort column's result is negated. The other group columns always stay
            // ascending.
            if (keyColumns[k] == FSortColumn && FSortOrder == Qt::DescendingOrder)
                result = -result;
            if (result != 0)
                return result < 0;
        }
        return false;
    });
    return order;
}

TGridRowsModel::TLayout TGridRowsModel::BuildLayout(const QVector<int>& order) const
{
    TLayout layout;
    // With an empty order, last is -1 and no rows are added. Any record that is filtered out or
    // collapsed keeps -1 in RowOfRecord.
    AppendRows(layout, order, 0, 0, order.size() - 1, QString());
    layout.RowOfRecord.fill(-1, RecordCount());
    for (int row = 0; row < layout.Rows.size(); ++row) {
        if (layout.Rows[row].Record >= 0)
            layout.RowOfRecord[layout.Rows[row].Record] = row;
    }
    return layout;
}

void TGridRowsModel::AppendRows(TLayout& layout, const QVector<int>& order, int level, int first, int last,
                                const QString& parentKey) const
{
    if (level >= FGroupColumns.size()) {
        for (int i = first; i <= last; ++i)
            layout.Rows.push_back({order[i], -1});
        return;
    }
    const int column = FGroupColumns[level];
    int start = first;
    while (start <= last) {
        const QVariant key = SortKey(order[start], column);
        int end = start;
        // The order is already sorted by this column within the range, so equal keys are adjacent.
        // For example, keys a, a, b give groups [0,1] and [2,2].
        while (end < last && CompareKeys(SortKey(order[end + 1], column), key) == 0)
            ++end;
        TGroup group;
        group.Level = level;
        group.Column = column;
        group.Value = Value(order[start], column);
        // Each key chains the parent key with this level's part, so the same value under two
        // parents gives two distinct keys.
        group.Key = parentKey + GroupKeyPart(order[start], column);
        group.First = start;
        group.Last = end;
        layout.Groups.push_back(group);
        layout.Rows.push_back({-1, int(layout.Groups.size()) - 1});
        // Children are added only when the group is expanded. First and Last still span the whole
        // range in FOrder, so summaries include collapsed records.
        if (FExpandedKeys.contains(group.Key))
            AppendRows(layout, order, level + 1, start, end, group.Key);
        start = end + 1;
    }
}

const TGridColumn* TGridRowsModel::Column(int identity) const
{
    return identity >= 0 && identity < int(FColumns.size()) ? FColumns[identity].get() : nullptr;
}

// What a cell is ordered and grouped by: numbers as numbers (also texts that read as one in a
// column with a numeric format), texts folded to one case, so "pending" and "Pending" group
// together.
QVariant TGridRowsModel::SortKey(int record, int column) const
{
    const QVariant value = Value(record, column);
    // Numbers become doubles. In a column with a display format, a text "12" also becomes 12.0;
    // any other text is case-folded. A missing value stays invalid.
    if (IsNumber(value))
        return value.toDouble();
    const TGridColumn* col = Column(column);
    if (col && !col->DisplayFormat().isEmpty()) {
        const QVariant number = AsNumber(value);
        if (number.isValid())
            return number;
    }
    return value.isValid() ? QVariant(value.toString().toCaseFolded()) : QVariant();
}

// No value sorts first, numbers by value, texts alphabetically.
int TGridRowsModel::CompareKeys(const QVariant& a, const QVariant& b)
{
    // When only one side is invalid, the missing value sorts first; two missing values are equal.
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // A number compared with a text falls to string comparison, so 10.0 is compared as "10". Texts
    // are already case-folded by SortKey.
    return QString::compare(a.toString(), b.toString());
}

void TGridRowsModel::sort(int column, Qt::SortOrder order)
{
    if (column == FSortColumn && order == FSortOrder)
        return;
    FSortColumn = column;
    FSortOrder = order;
    // A relayout instead of a reset, so the selection follows its records into the new order.
    RelayoutRows();
}

void TGridRowsModel::SetRecordFilter(std::function<bool(int)> filter)
{
    FRecordFilter = std::move(filter);
    // The filter changes which records exist at all, so the rows are reset.
    ResetRows();
}

void TGridRowsModel::SetGroupColumns(const QVector<int>& columns)
{
    if (columns == FGroupColumns)
        return;
    FGroupColumns = columns;
    ResetRows();
}

bool TGridRowsModel::IsGroupRow(int row) const
{
    return row >= 0 && row < FLayout.Rows.size() && FLayout.Rows[row].Record < 0;
}

int TGridRowsModel::GroupLevel(int row) const
{
    if (IsGroupRow(row))
        return FLayout.Groups[FLayout.Rows[row].Group].Level;
    // Data rows report the number of group columns, which is one level deeper than the innermost
    // group.
    return FGroupColumns.size();
}

bool TGridRowsModel::IsExpanded(int row) const
{
    return IsGroupRow(row) && FExpandedKeys.contains(FLayout.Groups[FLayout.Rows[row].Group].Key);
}

void TGridRowsModel::SetExpanded(int row, bool expanded)
{
    if (!IsGroupRow(row) || IsExpanded(row) == expanded)
        return;
    const QString key = FLayout.Groups[FLayout.Rows[row].Group].Key;
    if (expanded)
        FExpandedKeys.insert(key);
    else
        FExpandedKeys.remove(key);
    // Only the rows under this group come or go, right below it.
    TLayout next = BuildLayout(FOrder);
    // The rows that come or go are the difference in row count, and they sit directly under the
    // group. For example, collapsing from 10 rows to 7 removes rows row+1 to row+3. Expanding also
    // brings back subgroups that are still remembered as expanded.
    const int changed = std::abs(next.Rows.size() - FLayout.Rows.size());
    if (changed > 0) {
        if (expanded)
            beginInsertRows(QModelIndex(), row + 1, row + changed);
        else
            beginRemoveRows(QModelIndex(), row + 1, row + changed);
        // The layout is swapped between begin and end; FOrder stays the same because only the
        // expansion changed.
        FLayout = std::move(next);
        ClearSummaryTexts();
        if (expanded)
            endInsertRows();
        else
            endRemoveRows();
    }
    // The group row itself is repainted so that its expander sign changes.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TGridRowsModel::SetAllExpanded(bool expanded)
{
    if (FGroupColumns.isEmpty())
        return;
    FExpandedKeys.clear();
    // Level by level, so that the groups inside newly expanded parents are reached too.
    for (int level = 0; expanded && level < FGroupColumns.size(); ++level) {
        for (const TGroup& group : BuildLayout(FOrder).Groups)
            FExpandedKeys.insert(group.Key);
    }
    ResetRows();
}

void TGridRowsModel::ExpandGroupsOf(int record)
{
    // Nothing to do for an invalid record, one already shown, or one the filter hides.
    if (record < 0 || record >= RecordCount() || RowOfRecord(record) >= 0 ||
        (FRecordFilter && !FRecordFilter(record)))
        return;
    QString key;
    for (int column : FGroupColumns) {
        // Keys are built cumulatively in the same way AppendRows builds them, so each level's
        // group opens.
        key += GroupKeyPart(record, column);
        FExpandedKeys.insert(key);
    }
    ResetRows();
}

QString TGridRowsModel::GroupKeyPart(int record, int column) const
{
    // Built from SortKey, so values equal for grouping, such as "Pending" and "pending", give the
    // same key part.
    return KeySeparator + SortKey(record, column).toString();
}

QString TGridRowsModel::GroupRowText(int row) const
{
    if (!IsGroupRow(row))
        return {};
    const int groupIndex = FLayout.Rows[row].Group;
    // Cached by group index. Every layout change clears the cache, so an index never refers to an
    // old group.
    const auto known = FGroupTexts.constFind(groupIndex);
    if (known != FGroupTexts.constEnd())
        return *known;
    const TGroup& group = FLayout.Groups[groupIndex];
    const TGridColumn* column = Column(group.Column);
    QString text =
        (column ? column->Caption() : QString()) + " : " + CellText(FOrder[group.First], group.Column);
    QStringList summaries;
    for (const TGridSummaryItem& item : FSummaries) {
        if (item.Place == TGridSummaryItem::GroupRow)
            summaries << SummaryText(item, group.First, group.Last);
    }
    if (!summaries.isEmpty())
        text += " (" + summaries.join(", ") + ")";
    FGroupTexts.insert(groupIndex, text);
    return text;
}

void TGridRowsModel::AddSummary(const TGridSummaryItem& item)
{
    FSummaries << item;
    SummariesMayHaveChanged();
    // Group-row texts carry these summaries, so every row is repainted whenever any groups exist.
    if (item.Place == TGridSummaryItem::GroupRow && !FLayout.Groups.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString TGridRowsModel::FooterText(int column) const
{
    const auto known = FFooterTexts.constFind(column);
    if (known != FFooterTexts.constEnd())
        return *known;
    QStringList texts;
    for (const TGridSummaryItem& item : FSummaries) {
        if (item.Place == TGridSummaryItem::Footer && item.Column == column)
            texts << SummaryText(item, 0, FOrder.size() - 1);
    }
    FFooterTexts.insert(column, texts.join(", "));
    return texts.join(", ");
}

QString TGridRowsModel::SummaryText(const TGridSummaryItem& item, int first, int last) const
{
    const double value =
        item.Kind == TGridSummaryItem::Count ? double(last - first + 1) : ColumnSum(item.Column, first, last);
    return FormatFloat(item.Format, value);
}

double TGridRowsModel::ColumnSum(int column, int first, int last) const
{
    double sum = 0;
    for (int i = first; i <= last; ++i)
        sum += AsNumber(Value(FOrder[i], column)).toDouble();
    return sum;
}

int TGridRowsModel::RecordCount() const
{
    return FSource ? FSource->rowCount() : 0;
}

int TGridRowsModel::RecordAt(int row) const
{
    return row >= 0 && row < FLayout.Rows.size() ? FLayout.Rows[row].Record : -1;
}

int TGridRowsModel::RowOfRecord(int record) const
{
    return record >= 0 && record < FLayout.RowOfRecord.size() ? FLayout.RowOfRecord[record] : -1;
}

QVariant TGridRowsModel::Value(int record, int column) const
{
    // The data source answers the identities it knows; a column beyond them shows no value.
    if (!FSource || record < 0 || column < 0 || column >= FSource->columnCount())
        return {};
    return FSource->data(FSource->index(record, column), Qt::DisplayRole);
}

QString TGridRowsModel::CellText(int record, int column) const
{
    const QVariant value = Value(record, column);
    if (!value.isValid())
        return {};
    const TGridColumn* col = Column(column);
    // Check-box columns are not formatted; their values are shown as they are.
    if (col && !col->DisplayFormat().isEmpty() && !col->CheckBox()) {
        const QVariant number = AsNumber(value);
        if (number.isValid())
            return FormatFloat(col->DisplayFormat(), number.toDouble());
    }
    return value.toString();
}

void TGridRowsModel::SetBoldCellCallback(std::function<bool(int, int)> callback)
{
    FBoldCell = std::move(callback);
    // The whole grid is repainted because any cell's boldness may change. The hint callback below
    // needs no repaint.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TGridRowsModel::SetCellColorCallback(std::function<QColor(int, int)> callback)
{
    FCellColor = std::move(callback);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TGridRowsModel::SetCellHintCallback(std::function<QString(int, int)> callback)
{
    FCellHint = std::move(callback);
}

void TGridRowsModel::ColumnHeaderChanged(int column)
{
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void TGridRowsModel::ColumnsAppended(int first, int last)
{
    // The column list is shared with the view, not owned by this model; these calls only tell
    // views about changes to it.
    beginInsertColumns(QModelIndex(), first, last);
    endInsertColumns();
}

void TGridRowsModel::ColumnsRemoved(int first, int last)
{
    beginRemoveColumns(QModelIndex(), first, last);
    endRemoveColumns();
}

void TGridRowsModel::ColumnLookChanged(int column)
{
    // A look change can alter the display format, which changes summaries, header text and cell
    // text alike.
    SummariesMayHaveChanged();
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TGridRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FLayout.Rows.size();
}

int TGridRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TGridRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= FLayout.Rows.size())
        return {};
    const int row = index.row();
    const int record = FLayout.Rows[row].Record;
    const TGridColumn* column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (record < 0)
            return GroupRowText(row);
        // Check-box cells have no text; their state comes through Qt::CheckStateRole.
        return column && column->CheckBox() ? QVariant() : QVariant(CellText(record, index.column()));
    case NativeValueRole:
        return Value(record, index.column());
    case RecordIndexRole:
        return record;
    case IsGroupRowRole:
        return record < 0;
    case GroupLevelRole:
        return GroupLevel(row);
    case GroupExpandedRole:
        return IsExpanded(row);
    case BoldRole:
        // Group rows are always bold.
        return record < 0 || (FBoldCell && FBoldCell(record, index.column()));
    case Qt::BackgroundRole:
        return record >= 0 && FCellColor ? QVariant(FCellColor(record, index.column())) : QVariant();
    case Qt::ToolTipRole:
        return record >= 0 && FCellHint ? QVariant(FCellHint(record, index.column())) : QVariant();
    case Qt::CheckStateRole:
        if (record >= 0 && column && column->CheckBox())
            return int(Value(record, index.column()).toInt() == 1 ? Qt::Checked : Qt::Unchecked);
        return {};
    case Qt::TextAlignmentRole:
        if (record < 0 || !column)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(column->Alignment());
    default:
        return {};
    }
}

QVariant TGridRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const TGridColumn* column = orientation == Qt::Horizontal ? Column(section) : nullptr;
    if (!column)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return column->SubCaption().isEmpty() ? column->Caption()
                                              : column->Caption() + QLatin1Char('\n') + column->SubCaption();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TGridRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const TGridColumn* column = Column(index.column());
    // In a non-focusable column, cells of data rows cannot be selected; group rows can always be
    // selected.
    if (!IsGroupRow(index.row()) && column && !column->Focusable())
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
