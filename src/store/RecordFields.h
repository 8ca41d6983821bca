#pragma once

#include "core/AppErrors.h"
#include "core/MainDM.h"

#include <QString>
#include <vector>

// One field of a record: a getter named like the column and a setter that stores the value only
// when it differs from the current one. OSTRAKON_FIELD_INIT gives the field a starting value.
#define OSTRAKON_FIELD_INIT(Type, Name, Initial)                                                             \
public:                                                                                                      \
    Type Name() const                                                                                        \
    {                                                                                                        \
        return F##Name;                                                                                      \
    }                                                                                                        \
    void Set##Name(const Type& value)                                                                        \
    {                                                                                                        \
        if (F##Name != value)                                                                                \
            F##Name = value;                                                                                 \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type F##Name = Initial;

#define OSTRAKON_FIELD(Type, Name) OSTRAKON_FIELD_INIT(Type, Name, Type())

// How a record field is read from a column of a query result.
enum class TFieldKind { Text, DateTime, Integer, Float };

// A field of record class R bound to the column of the same name. Exactly one member pointer is
// set, the one that matches Kind (Text and DateTime both use Text).
template <typename R> struct TFieldBinding {
    const char* Name;
    TFieldKind Kind;
    QString R::*Text = nullptr;
    int R::*Integer = nullptr;
    double R::*Float = nullptr;
};

template <typename R> using TFieldBindings = std::vector<TFieldBinding<R>>;

template <typename R> TFieldBinding<R> TextField(const char* name, QString R::*member)
{
    return {name, TFieldKind::Text, member, nullptr, nullptr};
}
template <typename R> TFieldBinding<R> DateTimeField(const char* name, QString R::*member)
{
    return {name, TFieldKind::DateTime, member, nullptr, nullptr};
}
template <typename R> TFieldBinding<R> IntegerField(const char* name, int R::*member)
{
    return {name, TFieldKind::Integer, nullptr, member, nullptr};
}
template <typename R> TFieldBinding<R> FloatField(const char* name, double R::*member)
{
    return {name, TFieldKind::Float, nullptr, nullptr, member};
}

// Raises EDatabaseError "Field '<name>' not found".
[[noreturn]] void RaiseFieldNotFound(const char* name);

// Reads records of class R from the rows of one query result. Column names are resolved once,
// when the reader is made, so a long result costs one look-up per column, not per cell. A
// column missing from the result raises when a row is read, after the fields before it were set.
template <typename R> class TRecordReader {
public:
    explicit TRecordReader(const TDataSet& dataSet) : FDataSet(dataSet), FBindings(R::Fields())
    {
        FColumns.reserve(FBindings.size());
        for (const TFieldBinding<R>& binding : FBindings)
            FColumns.push_back(dataSet.FieldIndex(QLatin1String(binding.Name)));
    }

    // Sets every field of the record, in declaration order, from the current row.
    void Read(R& record) const
    {
        for (size_t i = 0; i < FBindings.size(); ++i) {
            const TFieldBinding<R>& binding = FBindings[i];
            const int column = FColumns[i];
            if (column < 0)
                RaiseFieldNotFound(binding.Name);
            switch (binding.Kind) {
            case TFieldKind::Text:
                record.*binding.Text = FDataSet.AsString(column);
                break;
            case TFieldKind::DateTime:
                record.*binding.Text = FDataSet.AsDateText(column);
                break;
            case TFieldKind::Integer:
                record.*binding.Integer = FDataSet.AsInteger(column);
                break;
            case TFieldKind::Float:
                record.*binding.Float = FDataSet.AsFloat(column);
                break;
            }
        }
    }

private:
    const TDataSet& FDataSet;
    const TFieldBindings<R>& FBindings;
    std::vector<int> FColumns;
};

// Refills the list with one new record of class R per row of the result, from the first row on,
// leaving out the records that keep turns down. A row that cannot be read ends the filling with
// an error; the rows read before it stay.
template <typename R, typename L, typename TKeep>
void FillListFromDataSet(L& list, TDataSet& dataSet, const TKeep& keep)
{
    list.Clear();
    TRecordReader<R> reader(dataSet);
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        auto record = std::make_unique<R>();
        reader.Read(*record);
        if (keep(*record))
            list.Add(record.release());
    }
}

template <typename R, typename L> void FillListFromDataSet(L& list, TDataSet& dataSet)
{
    FillListFromDataSet<R>(list, dataSet, [](const R&) { return true; });
}
