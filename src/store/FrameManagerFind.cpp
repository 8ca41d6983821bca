// The data manager's search for bookings of every date by what the desk knows of the guest.
#include "store/FrameManagerClasses.h"

#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/FrameManagerSql.h"
#include "store/RecordFields.h"
#include "store/ReservationDSClasses.h"
#include "store/TextFilter.h"

#include <QSet>

using namespace FrameManagerSql;

namespace {

bool ReservationMatches(const TReservation& r, const TTextFilter& filter)
{
    for (const QString& text : {r.Code(), ReservationGuestName(r), r.FirstName(), r.MiddleName(),
                                r.LastName(), r.CompanyName(), r.Phone(), r.Email()}) {
        if (filter.Matches(text))
            return true;
    }
    return false;
}

} // namespace

// Matched here rather than with Like: the database ignores letter case only for A to Z, and a
// guest named "Åsa" must be found by "åsa".
void TFrameManager::LoadReservationsFound(TReservationList& list, const QString& text)
{
    const TTextFilter filter(TrimBlanksAndControls(text));
    QSet<QString> byRoomGuest;
    Query(QStringLiteral("Select ReservationID, GuestName From ReservationRoomGuest Where IsDelete = 0 "));
    TDataSet& lines = MainQuery();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (filter.Matches(lines.AsString(1)))
            byRoomGuest.insert(lines.AsString(0));
    }
    lines.Close();
    Query(QStringLiteral("Select * From Reservation Where IsDelete = 0 ") + TSqlDialect::StoredOrder());
    FillListFromDataSet<TReservation>(list, MainQuery(), [&](const TReservation& r) {
        return byRoomGuest.contains(r.ID()) || ReservationMatches(r, filter);
    });
    for (int i = 0; i < list.Count(); ++i)
        OpenCardFields(*list.Items(i));
}
