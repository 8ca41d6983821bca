#pragma once

#include "store/ListClasses.h"

#include <QAbstractTableModel>
#include <type_traits>
#include <utility>

// Base of the grid data sources: presents one record list to a grid without copying it. The
// model column is the grid column's fixed identity and the row is the record's index in the list.
// A change of the list resets the model, once per change, or once at the end of an open update
// bracket, so a reload repaints the grid a single time.
class TCustomDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TCustomDataSource(QObject* parent = nullptr);

    // Update bracket; brackets nest. The model resets once when the outermost bracket closes,
    // if the list changed inside it.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return FUpdateCount > 0; }

    // The list changed: the grid re-reads the count and every value (now, or at EndUpdate).
    void DataChanged();
    // One record changed in place (an edited copy assigned back): only its row is re-read.
    void RowChanged(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    virtual int RecordCount() const = 0;
    virtual int ColumnCount() const = 0;
    // The value of a cell: text, integer or floating-point number; an invalid QVariant for no value.
    virtual QVariant Value(int row, int column) const = 0;

private:
    int FUpdateCount = 0;
    bool FChangedWhileLocked = false;
};

// A data source bound to one record list, which it does not own and which must outlive it. While
// the data source lives it is the list's observer: every insertion into or removal from the list
// makes the grid re-read. Subclasses hold only their value table, RecordValue, which turns a
// record and a column identity into a cell value.
template <typename TList> class TListDataSource : public TCustomDataSource {
public:
    using TRecord = std::remove_pointer_t<decltype(std::declval<const TList&>().Items(0))>;

    explicit TListDataSource(TList& list, QObject* parent = nullptr) : TCustomDataSource(parent), FList(list)
    {
        // The observer gets the item only as a token (on a removal it may already be gone), and
        // the grid re-reads everything anyway, so both arguments are ignored.
        FList.OnNotify = [this](void*, TListNotification) { DataChanged(); };
    }
    ~TListDataSource() override { FList.OnNotify = nullptr; }

    TList& List() const { return FList; }

protected:
    int RecordCount() const override { return FList.Count(); }
    QVariant Value(int row, int column) const override { return RecordValue(*FList.Items(row), column); }
    // The cell of the record in the given column; an identity outside the table gives no value.
    virtual QVariant RecordValue(const TRecord& record, int column) const = 0;

private:
    TList& FList;
};
