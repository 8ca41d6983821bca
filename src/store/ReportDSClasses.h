#pragma once

#include "store/CustomDataSource.h"
#include "store/ListClasses.h"

#include <QStringList>

// One row of the lead-time report: Values[0] is the lead time in days, Values[1] the number of
// reservations with that lead time, both as text. RowNo counts from 1.
class TReport {
public:
    explicit TReport(int rowNo) : FRowNo(rowNo) {}
    virtual ~TReport() = default;

    int RowNo() const { return FRowNo; }
    QStringList& Values() { return FValues; }
    const QStringList& Values() const { return FValues; }

private:
    int FRowNo;
    QStringList FValues;
};

class TReportList : public TOwningList<TReport> {};

// The lead-time report: row number, lead time in days and the number of reservations booked that
// many days ahead.
class TLeadTimeReportDataSource : public TListDataSource<TReportList> {
public:
    static constexpr int ColumnTotal = 3;
    using TListDataSource::TListDataSource;

protected:
    int ColumnCount() const override { return ColumnTotal; }
    QVariant RecordValue(const TReport& record, int column) const override;
};
