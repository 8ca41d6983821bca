/*
 * Keeps the room search chart current. TakeChangedRows swaps a freshly built chart's nights into
 * the existing rows, so only those rows repaint. The data source maps each row to its room, its
 * type and one cell per night.
 */
#include "store/RoomSearchDSClasses.h"

#include <algorithm>

bool TRoomSearchList::TakeChangedRows(TRoomSearchList& fresh, QVector<int>& changed)
{
    changed.clear();
    // The first loop checks the whole shape before anything is swapped, so a mismatch leaves both
    // lists untouched and changed empty.
    if (fresh.Count() != Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        const TRoomSearch& mine = *Items(i);
        const TRoomSearch& theirs = *fresh.Items(i);
        if (mine.ID() != theirs.ID() || mine.Name() != theirs.Name() ||
            mine.RoomType() != theirs.RoomType() || mine.Days().size() != theirs.Days().size())
            return false;
    }
    for (int i = 0; i < Count(); ++i) {
        TRoomSearch& mine = *Items(i);
        TRoomSearch& theirs = *fresh.Items(i);
        if (mine.Days() == theirs.Days() && mine.Nights() == theirs.Nights())
            continue;
        // Swapped rather than copied, so fresh ends up holding the old nights. For rows 0 to 2
        // where only row 1 differs, changed is {1}.
        mine.Days().swap(theirs.Days());
        mine.Nights().swap(theirs.Nights());
        changed << i;
    }
    FReservations.swap(fresh.FReservations);
    return true;
}

void TRoomSearchDataSource::SetDayCount(int count)
{
    // A count of -3 becomes 0. An unchanged count returns without DataChanged, which spares a full
    // re-read.
    count = std::max(count, 0);
    if (count == FDayCount)
        return;
    FDayCount = count;
    DataChanged();
}

QVariant TRoomSearchDataSource::RecordValue(const TRoomSearch& record, int column) const
{
    if (column == RoomColumn)
        return record.Name();
    if (column == RoomTypeColumn)
        return record.RoomType();
    // Column 5 gives night 3; a night past the end of this row's Days shows empty.
    const int day = column - FirstNightColumn;
    if (day < 0 || day >= record.Days().size())
        return {};
    return record.Days().at(day);
}
