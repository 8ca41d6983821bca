#pragma once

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
