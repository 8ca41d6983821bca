// The data manager's audit trail: who changed what, when, at which desk.
#include "store/FrameManagerClasses.h"

#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/AuditDSClasses.h"
#include "store/FrameManagerSql.h"
#include "store/RecordFields.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/SysUserDSClasses.h"

#include <QSysInfo>

using namespace FrameManagerSql;

namespace {

// Looked up on the first call, then reused for every audit row.
QString DeskName()
{
    static const QString name = QSysInfo::machineHostName();
    return name;
}

// Codes shown as the words the screens use.
QString ValueText(const QString& recordKind, const QString& field, const QString& value)
{
    // Only a Reservation's Status is translated; when ReservationStatusText gives an invalid
    // QVariant for the number, the raw code is kept.
    if (recordKind == QLatin1String("Reservation") && field == QLatin1String("Status")) {
        const QVariant word = ReservationStatusText(value.toInt());
        return word.isValid() ? word.toString() : value;
    }
    return value;
}

// A line as the trail names it: "101 Anna Berg (2 + 1)".
QString LineText(const TReservationRoomGuest& line)
{
    // AuditLineChanges compares these texts, so a changed room name, guest name or head count
    // shows as a change, while other line fields do not.
    return QStringLiteral("%1 %2 (%3 + %4)")
        .arg(line.Room(), line.GuestName())
        .arg(line.AdultNum())
        .arg(line.ChildNum());
}

// Lines are matched by room ID: the first match wins, and nullptr means no line has that room.
const TReservationRoomGuest* LineOfRoom(const TReservationRoomGuestList& lines, const QString& roomID)
{
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines.Items(i)->RoomID() == roomID)
            return lines.Items(i);
    }
    return nullptr;
}

} // namespace

void TFrameManager::AuditLineChanges(const TReservation& reservation, const TReservationRoomGuestList& before,
                                     const TReservationRoomGuestList& after)
{
    const QString kind = QStringLiteral("Reservation");
    // Lines of before that are missing from after are logged as removed, and those whose text
    // differs as changed; the second loop logs lines of after whose room is not in before as
    // added. A line moved to another room therefore shows as one removal and one addition.
    for (int i = 0; i < before.Count(); ++i) {
        const TReservationRoomGuest& old = *before.Items(i);
        const TReservationRoomGuest* now = LineOfRoom(after, old.RoomID());
        if (!now)
            Audit(QLatin1String(AuditAction::LineRemoved), kind, reservation.ID(), reservation.Code(),
                  QStringLiteral("Room"), LineText(old), QString());
        else if (LineText(*now) != LineText(old))
            Audit(QLatin1String(AuditAction::LineChanged), kind, reservation.ID(), reservation.Code(),
                  QStringLiteral("Room"), LineText(old), LineText(*now));
    }
    for (int i = 0; i < after.Count(); ++i) {
        const TReservationRoomGuest& now = *after.Items(i);
        if (!LineOfRoom(before, now.RoomID()))
            Audit(QLatin1String(AuditAction::LineAdded), kind, reservation.ID(), reservation.Code(),
                  QStringLiteral("Room"), QString(), LineText(now));
    }
}

void TFrameManager::Audit(const QString& action, const QString& recordKind, const QString& recordID,
                          const QString& recordName, const QString& field, const QString& oldValue,
                          const QString& newValue)
{
    // One row per call, stamped with NowStamp, the current user's ID and name and this machine's
    // host name. Old and new values pass through ValueText, so reservation statuses are stored as
    // words. FCurrentUser must be set.
    Execute(
        QStringLiteral("Insert Into AuditLog(LogTime, UserID, UserName, Desk, Action, RecordKind, RecordID, "
                       "RecordName, Field, OldValue, NewValue) Values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "),
        {TSqlDialect::DateTimeValue(NowStamp()), TextValue(FCurrentUser->ID()),
         TextValue(FCurrentUser->Name()), TextValue(DeskName()), TextValue(action), TextValue(recordKind),
         TextValue(recordID), TextValue(recordName), TextValue(field),
         TextValue(ValueText(recordKind, field, oldValue)),
         TextValue(ValueText(recordKind, field, newValue))});
}

void TFrameManager::AuditRecordSaved(const QString& recordKind, const QString& recordID,
                                     const QString& recordName, const TRecordChanges& changes)
{
    // A new record gets a single Created row with no field values; otherwise each changed field
    // gets its own Changed row, and an empty Fields list writes nothing.
    if (changes.Created) {
        Audit(QLatin1String(AuditAction::Created), recordKind, recordID, recordName);
        return;
    }
    for (const TFieldChange& change : changes.Fields)
        Audit(QLatin1String(AuditAction::Changed), recordKind, recordID, recordName, change.Name,
              change.OldValue, change.NewValue);
}

void TFrameManager::AuditDeleted(const QString& recordKind, const QString& table, const QString& nameColumn,
                                 const QString& id)
{
    // The table and column are the program's own names, never a user's text.
    Query(QStringLiteral("Select %1 From %2 Where ID = ? ").arg(nameColumn, table), {TextValue(id)});
    // The name is read from the row itself, so this must run while the row still exists; a missing
    // row gives an empty name.
    const QString name = MainQuery().Eof() ? QString() : MainQuery().AsString(0);
    // MainQuery is closed before Audit runs its insert.
    MainQuery().Close();
    Audit(QLatin1String(AuditAction::Deleted), recordKind, id, name);
}

void TFrameManager::LoadAuditEntries(TAuditList& list, TDateTime fromDate, TDateTime toDate,
                                     const QString& userName)
{
    QString sql = QStringLiteral("Select * From AuditLog Where LogTime Between ? And ? ");
    // The bounds are the results of DayStart and DayEnd for the two dates; an empty userName
    // leaves out the user condition, so every user's rows are listed.
    QVariantList params{TSqlDialect::DayStart(fromDate), TSqlDialect::DayEnd(toDate)};
    if (!userName.isEmpty()) {
        sql += QStringLiteral("And UserName = ? ");
        params << TextValue(userName);
    }
    Query(sql + QStringLiteral("Order By ID "), params);
    FillListFromDataSet<TAuditEntry>(list, MainQuery());
}

void TFrameManager::LoadRecordHistory(TAuditList& list, const QString& recordID)
{
    // Every row for the ID, whatever its record kind, in ID order.
    Query(QStringLiteral("Select * From AuditLog Where RecordID = ? Order By ID "), {TextValue(recordID)});
    FillListFromDataSet<TAuditEntry>(list, MainQuery());
}

QStringList TFrameManager::AuditUserNames()
{
    // The names as they were stored when each row was written, deduplicated and sorted, so a
    // renamed user appears under each name used.
    Query(QStringLiteral("Select Distinct UserName From AuditLog Order By UserName "));
    QStringList names;
    TDataSet& rows = MainQuery();
    for (rows.First(); !rows.Eof(); rows.Next())
        names << rows.AsString(0);
    rows.Close();
    return names;
}
