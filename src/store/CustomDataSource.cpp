#include "store/CustomDataSource.h"

TCustomDataSource::TCustomDataSource(QObject* parent) : QAbstractTableModel(parent) {}

void TCustomDataSource::BeginUpdate()
{
    ++FUpdateCount;
}

void TCustomDataSource::EndUpdate()
{
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0 && FChangedWhileLocked) {
        FChangedWhileLocked = false;
        DataChanged();
    }
}

void TCustomDataSource::DataChanged()
{
    if (IsUpdating()) {
        FChangedWhileLocked = true;
        return;
    }
    // The list has already changed when it tells us, so there is nothing to announce beforehand:
    // a reset makes every view read the count and the values afresh.
    beginResetModel();
    endResetModel();
}

void TCustomDataSource::RowChanged(int row)
{
    if (IsUpdating()) {
        FChangedWhileLocked = true;
        return;
    }
    if (row < 0 || row >= rowCount())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TCustomDataSource::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RecordCount();
}

int TCustomDataSource::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant TCustomDataSource::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= RecordCount() || index.column() >= ColumnCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return Value(index.row(), index.column());
}
