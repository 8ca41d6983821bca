#include "store/RoomSearchDSClasses.h"

#include <algorithm>

void TRoomSearchDataSource::SetDayCount(int count)
{
    count = std::max(count, 0);
    if (count == FDayCount)
        return;
    FDayCount = count;
    DataChanged();
}

QVariant TRoomSearchDataSource::RecordValue(const TRoomSearch& record, int column) const
{
    if (column == 0)
        return record.Name();
    const int day = column - 1;
    if (day < 0 || day >= record.Days().size())
        return {};
    return record.Days().at(day);
}
