#include "store/ReportDSClasses.h"

#include "core/DateUtils.h"

QVariant TLeadTimeReportDataSource::RecordValue(const TReport& record, int column) const
{
    const QStringList& values = record.Values();
    switch (column) {
    case 0:
        return record.RowNo();
    case 1:
        return values.size() > 0 ? QVariant(values.at(0)) : QVariant();
    case 2:
        // The count arrives as text; anything that is not a number counts as none.
        return values.size() > 1 ? QVariant(StrToIntOrZero(values.at(1))) : QVariant();
    default:
        return {};
    }
}
