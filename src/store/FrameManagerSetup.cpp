// The data manager's setup data: room types, rooms and lookup items.
#include "store/FrameManagerClasses.h"

#include "store/ChangeFeed.h"

#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/AuditDSClasses.h"
#include "store/FrameManagerSql.h"
#include "store/GUIDUtils.h"
#include "store/LookupDSClasses.h"
#include "store/RecordFields.h"
#include "store/RoomDSClasses.h"
#include "store/RoomTypeDSClasses.h"
#include "store/TextFilter.h"

using namespace FrameManagerSql;

// --- room types, rooms, lookup items -------------------------------------------------------

void TFrameManager::LoadRoomTypes(TRoomTypeList& list, const QString& filter)
{
    // Blanks and control characters are trimmed from the filter first. The match then runs on each
    // row's Name in memory, not in the SQL, so every live row is read.
    const TTextFilter nameFilter(TrimBlanksAndControls(filter));
    Query(QStringLiteral("Select * From RoomType Where IsDelete = 0 ") + TSqlDialect::StoredOrder());
    FillListFromDataSet<TRoomType>(list, MainQuery(),
                                   [&](const TRoomType& type) { return nameFilter.Matches(type.Name()); });
}

// Rows with the record's own ID are left out, so saving a type under its unchanged name is not
// taken for a clash.
bool TFrameManager::RoomTypeNameExists(const QString& id, const QString& name)
{
    return HasRows(*this,
                   QStringLiteral("Select ID From RoomType Where IsDelete = 0 And ID <> ? And Name = ? "),
                   {TextValue(id), TextValue(name)});
}

// The rooms of the type take its new name with it, so no list shows the old one; the lines of
// stored reservations keep the name they were booked under.
void TFrameManager::SaveRoomType(TRoomType& roomType)
{
    if (roomType.ID().isEmpty())
        roomType.SetID(NewGUIDString());
    // The new stamp is written as it is; the stored UpdateTime is not read or compared here.
    roomType.SetUpdateTime(NowStamp());
    TTransaction transaction(*MainDataModule);
    const TRecordChanges changes = WriteRecord(
        *this, QStringLiteral("RoomType"),
        QStringLiteral("Select * From RoomType Where IsDelete = 0 And ID = ?"), roomType.ID(),
        {Text("ID", roomType.ID()), Text("Name", roomType.Name()),
         DateTime("UpdateTime", roomType.UpdateTime()), Integer("IsDelete", roomType.IsDelete())});
    AuditRecordSaved(QStringLiteral("Room type"), roomType.ID(), roomType.Name(), changes);
    // This update has no IsDelete condition, so rooms already deleted also take the new name. It
    // runs in the same transaction as the type's own write.
    Execute(QStringLiteral("Update Room Set RoomType = ? Where RoomTypeID = ? "),
            {TextValue(roomType.Name()), TextValue(roomType.ID())});
    transaction.Commit();
}

// The count runs before the transaction and covers live rooms only. While any live room uses the
// type, the call returns false and writes nothing, not even an audit entry.
bool TFrameManager::DeleteRoomType(const QString& id)
{
    Query(QStringLiteral("Select Count(ID) From Room Where IsDelete = 0 And RoomTypeID = ? "),
          {TextValue(id)});
    if (MainQuery().AsInteger(0) > 0)
        return false;
    TTransaction transaction(*MainDataModule);
    // The audit entry and the IsDelete flag are written in one transaction, so neither is kept
    // without the other.
    AuditDeleted(QStringLiteral("Room type"), QStringLiteral("RoomType"), QStringLiteral("Name"), id);
    Execute(QStringLiteral("Update RoomType Set IsDelete = 1 Where ID = ? "), {TextValue(id)});
    transaction.Commit();
    return true;
}

// As with room types, the room's own ID is excluded, so keeping its name is no clash.
bool TFrameManager::RoomNameExists(const QString& id, const QString& name)
{
    return HasRows(*this, QStringLiteral("Select ID From Room Where IsDelete = 0 And ID <> ? And Name = ? "),
                   {TextValue(id), TextValue(name)});
}

void TFrameManager::SaveRoom(TRoom& room)
{
    if (room.ID().isEmpty())
        room.SetID(NewGUIDString());
    room.SetUpdateTime(NowStamp());
    TTransaction transaction(*MainDataModule);
    const TRecordChanges changes =
        WriteRecord(*this, QStringLiteral("Room"),
                    QStringLiteral("Select * From Room Where IsDelete = 0 And ID = ? "), room.ID(),
                    {Text("ID", room.ID()), Text("Name", room.Name()), Text("Phone", room.Phone()),
                     Text("RoomTypeID", room.RoomTypeID()), Text("RoomType", room.RoomType()),
                     Text("RoomSize", room.RoomSize()), Integer("Status", room.Status()),
                     Memo("Description", room.Description()), DateTime("UpdateTime", room.UpdateTime()),
                     Integer("IsDelete", room.IsDelete())});
    AuditRecordSaved(QStringLiteral("Room"), room.ID(), room.Name(), changes);
    // Other desks are told of the room before the commit; if the commit fails, the announcement
    // has already gone out.
    FChanges->Announce(TChangeFeed::RoomKind, room.ID());
    transaction.Commit();
}

// Only the IsDelete flag is set; RoomOccupation rows for the room are left as they are.
void TFrameManager::DeleteRoom(const QString& id)
{
    TTransaction transaction(*MainDataModule);
    AuditDeleted(QStringLiteral("Room"), QStringLiteral("Room"), QStringLiteral("Name"), id);
    Execute(QStringLiteral("Update Room Set IsDelete = 1 Where ID = ? "), {TextValue(id)});
    FChanges->Announce(TChangeFeed::RoomKind, id);
    transaction.Commit();
}

void TFrameManager::LoadLookups(TLookupList& list, int lookupKind)
{
    // The list is cleared before the read, so after a failure it holds only the rows read up to
    // that point.
    list.Clear();
    try {
        // The kind is bound as a plain integer and compared with LookupID, so each kind's items
        // are listed apart.
        Query(QStringLiteral("Select * From Lookup Where IsDelete = 0 And LookupID = ? ") +
                  TSqlDialect::StoredOrder(),
              {lookupKind});
        FillListFromDataSet<TLookup>(list, MainQuery());
    } catch (...) {
        // A list of choices that cannot be read is offered as far as it was read.
    }
}

bool TFrameManager::LookupNameExists(const QString& id, int lookupKind, const QString& name)
{
    // A name must be unique only within its lookup kind; the same name under another kind is no
    // clash.
    return HasRows(
        *this,
        QStringLiteral("Select ID From Lookup Where IsDelete = 0 And ID <> ? And LookupID = ? And Name = ? "),
        {TextValue(id), lookupKind, TextValue(name)});
}

void TFrameManager::SaveLookup(TLookup& lookup)
{
    if (lookup.ID().isEmpty())
        lookup.SetID(NewGUIDString());
    TTransaction transaction(*MainDataModule);
    // Unlike rooms and room types, no UpdateTime or IsDelete is written here, and no change is
    // announced.
    const TRecordChanges changes =
        WriteRecord(*this, QStringLiteral("Lookup"),
                    QStringLiteral("Select * From Lookup Where IsDelete = 0 And ID = ? "), lookup.ID(),
                    {Text("ID", lookup.ID()), Text("Name", lookup.Name()), Text("Code", lookup.Code()),
                     Memo("Description", lookup.Description()), Integer("IsSystem", lookup.IsSystem()),
                     Integer("LookupID", lookup.LookupID())});
    // The audit label is "Pay method" whatever the lookup's LookupID is.
    AuditRecordSaved(QStringLiteral("Pay method"), lookup.ID(), lookup.Name(), changes);
    transaction.Commit();
}

void TFrameManager::DeleteLookup(const QString& id)
{
    TTransaction transaction(*MainDataModule);
    AuditDeleted(QStringLiteral("Pay method"), QStringLiteral("Lookup"), QStringLiteral("Name"), id);
    // Only the flag is set. No change is announced, so other desks see the deletion only when they
    // read the list again.
    Execute(QStringLiteral("Update Lookup Set IsDelete = 1 Where ID = ? "), {TextValue(id)});
    transaction.Commit();
}
