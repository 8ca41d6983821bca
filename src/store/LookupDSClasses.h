#pragma once

#include "store/CustomDataSource.h"
#include "store/ListClasses.h"
#include "store/RecordFields.h"

// An item of a short list of choices (table Lookup); kind 4 is the list of pay methods. A new
// item is a system item (IsSystem 1) until told otherwise.
class TLookup {
public:
    TLookup() = default;
    virtual ~TLookup() = default;

    void LoadFromDataSet(const TDataSet& dataSet);
    void Assign(const TLookup& other);
    static const TFieldBindings<TLookup>& Fields();

    OSTRAKON_FIELD(QString, ID)
    OSTRAKON_FIELD(QString, Code)
    OSTRAKON_FIELD(QString, Name)
    OSTRAKON_FIELD(QString, Description)
    OSTRAKON_FIELD(int, LookupID)
    OSTRAKON_FIELD_INIT(int, IsSystem, 1)
    OSTRAKON_FIELD(int, IsDelete)
};

// Items beyond the last one give the last item: combo boxes ask with their item index, which
// may run past a list that lost items.
class TLookupList : public TNamedItemList<TLookup> {
public:
    using TOwningList<TLookup>::Delete;
    TLookup* Items(int index) const override;
};

// The items of one lookup list; the last column, the identifier, is kept hidden by the grid.
class TLookupDataSource : public TListDataSource<TLookupList> {
public:
    static constexpr int ColumnTotal = 4;
    using TListDataSource::TListDataSource;

protected:
    int ColumnCount() const override { return ColumnTotal; }
    QVariant RecordValue(const TLookup& record, int column) const override;
};
