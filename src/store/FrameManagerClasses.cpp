#include "store/FrameManagerClasses.h"

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/HashClasses.h"
#include "core/HashStrDSClasses.h"
#include "core/MainDM.h"
#include "store/CardDataCipher.h"
#include "store/DatabaseFileCheck.h"
#include "store/GUIDUtils.h"
#include "store/LookupDSClasses.h"
#include "store/PasswordUtils.h"
#include "store/RecordFields.h"
#include "store/ReportDSClasses.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/RoomDSClasses.h"
#include "store/RoomSearchDSClasses.h"
#include "store/RoomTypeDSClasses.h"
#include "store/SqlDialect.h"
#include "store/SysUserDSClasses.h"
#include "store/TextFilter.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <cmath>

TFrameManager* FrameManager = nullptr;

QString RoomSearchStatement()
{
    // The reservations come in rows of their own, once each, rather than joined to every night:
    // a year of a large hotel holds tens of thousands of nights but a few thousand reservations.
    // Both parts have the same columns; the first says which kind of row it is.
    return QStringLiteral(
        "Select 0 As RowKind, RoomOccupation.BookTime, RoomOccupation.RoomID, "
        "RoomOccupation.GuestName, RoomOccupation.ReservationID, Null As Status, Null As CheckOutDate "
        "From RoomOccupation "
        "Where RoomOccupation.IsDelete = 0 And RoomOccupation.BookTime >= ? "
        "And RoomOccupation.BookTime <= ? "
        "Union All "
        "Select 1, Reservation.CheckInDate, Reservation.Code, Null, Reservation.ID, Reservation.Status, "
        "Reservation.CheckOutDate "
        "From Reservation Where Reservation.ID In (Select RoomOccupation.ReservationID "
        "From RoomOccupation Where RoomOccupation.IsDelete = 0 And RoomOccupation.BookTime >= ? "
        "And RoomOccupation.BookTime <= ?) ");
}

QVariantList RoomSearchValues(TDateTime firstNight, TDateTime lastNight)
{
    const QVariant first = TSqlDialect::DayValue(firstNight);
    const QVariant last = TSqlDialect::DayValue(lastNight);
    return {first, last, first, last};
}

namespace {

const int CancelStatus = 5;

// Text values are bound as text even when empty: a null QString would be stored as NULL.
QVariant TextValue(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// Leading and trailing blanks and control characters go; inner ones stay.
QString TrimBlanksAndControls(const QString& text)
{
    int first = 0;
    int last = text.size() - 1;
    while (first <= last && text.at(first).unicode() <= ' ')
        ++first;
    while (last >= first && text.at(last).unicode() <= ' ')
        --last;
    return text.mid(first, last - first + 1);
}

// A whole day of a date-time value, truncated toward zero.
TDateTime WholeDay(TDateTime value)
{
    return std::trunc(value);
}

// One column a save writes, with the value bound for it.
struct TColumnValue {
    QString Name;
    QVariant Value;
};
using TColumnValues = std::vector<TColumnValue>;

TColumnValue Text(const char* name, const QString& value)
{
    return {QLatin1String(name), TextValue(value)};
}
TColumnValue DateTime(const char* name, const QString& value)
{
    return {QLatin1String(name), TSqlDialect::DateTimeValue(value)};
}
TColumnValue Integer(const char* name, int value)
{
    return {QLatin1String(name), value};
}
TColumnValue Float(const char* name, double value)
{
    return {QLatin1String(name), value};
}

QString UpdateStatement(const QString& table, const TColumnValues& columns)
{
    QStringList assignments;
    for (const TColumnValue& column : columns)
        assignments << TSqlDialect::QuoteIdentifier(column.Name) + QStringLiteral(" = ?");
    return QStringLiteral("Update %1 Set %2 Where IsDelete = 0 And ID = ? ")
        .arg(table, assignments.join(", "));
}

QString InsertStatement(const QString& table, const TColumnValues& columns)
{
    QStringList names;
    QStringList marks;
    for (const TColumnValue& column : columns) {
        names << TSqlDialect::QuoteIdentifier(column.Name);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("Insert Into %1(%2) Values(%3) ").arg(table, names.join(", "), marks.join(", "));
}

QVariantList ValuesOf(const TColumnValues& columns)
{
    QVariantList values;
    values.reserve(static_cast<int>(columns.size()) + 1);
    for (const TColumnValue& column : columns)
        values << column.Value;
    return values;
}

// The record-writing procedure of every save: the live row with the record's ID is updated when
// there is one, otherwise a row is inserted. The columns are written in the order given.
void WriteRecord(TFrameManager& manager, const QString& table, const QString& selectLiveRow,
                 const QString& id, const TColumnValues& columns)
{
    manager.Query(selectLiveRow, {TextValue(id)});
    const bool found = manager.MainQuery().RecordCount() > 0;
    QVariantList values = ValuesOf(columns);
    if (found) {
        values << TextValue(id);
        manager.Execute(UpdateStatement(table, columns), values);
    } else {
        manager.Execute(InsertStatement(table, columns), values);
    }
}

bool HasRows(TFrameManager& manager, const QString& sql, const QVariantList& params)
{
    manager.Query(sql, params);
    return manager.MainQuery().RecordCount() > 0;
}

// The guests of a night held by more than one live booking, with their reservations.
using TSharedNight = QVector<QPair<QString, QString>>;

// A night held twice shows all its guests joined with " / " in the order of their names, and
// the reservation of the first of them.
void JoinSharedNight(TRoomSearch& row, int night, TSharedNight& guests)
{
    std::stable_sort(guests.begin(), guests.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    QStringList names;
    for (const auto& guest : guests)
        names << guest.first;
    row.Days()[night] = names.join(QStringLiteral(" / "));
    row.Nights()[night].ReservationID = guests.first().second;
}

// Gives every booked night its reservation's status and keeps the reservations met on the chart.
// A room's consecutive nights mostly belong to one reservation, which is then looked up once.
void ResolveReservations(TRoomSearchList& list, const QHash<QString, TRoomSearchReservation>& read)
{
    QHash<QString, TRoomSearchReservation>& met = list.Reservations();
    for (int i = 0; i < list.Count(); ++i) {
        const TRoomSearchNight* previous = nullptr;
        for (TRoomSearchNight& night : list.Items(i)->Nights()) {
            if (night.BookingCount == 0)
                continue;
            if (previous && previous->ReservationID == night.ReservationID) {
                night.ReservationID = previous->ReservationID;
                night.Status = previous->Status;
            } else {
                auto known = met.constFind(night.ReservationID);
                if (known == met.constEnd()) {
                    // A night whose reservation is gone has no status, and no code or stay.
                    const auto stored = read.constFind(night.ReservationID);
                    known = met.insert(night.ReservationID,
                                       stored == read.constEnd() ? TRoomSearchReservation() : *stored);
                }
                // The key shares its characters with every night of the reservation.
                night.ReservationID = known.key();
                night.Status = known->Status;
            }
            previous = &night;
        }
    }
}

// A guest staying on shares the text of the night before: a year's chart then holds a name per
// stay rather than per night, and clears that much faster.
void SetGuestOfNight(TRoomSearch& row, int night, const QString& guest)
{
    QStringList& days = row.Days();
    if (night > 0 && days.at(night - 1) == guest)
        days[night] = days.at(night - 1);
    else
        days[night] = guest;
}

// Reads the occupation of every night of the range in one statement and puts each guest name
// into its room's entry for the night, with the booking's reservation and status beside it. A
// night matches only occupation stored at that day's midnight, as an equality test per night
// would; rows of rooms not in the list (deleted rooms) are read and ignored, which costs less
// than asking the store to leave them out. The rows come in no promised order, but mostly night
// after night, so the night of the previous row is tried first.
void FillRoomSearchNights(TFrameManager& manager, TRoomSearchList& list, TDateTime firstNight, int nights)
{
    enum { RowKind, Night, RoomOrCode, GuestName, ReservationID, Status, CheckOutDate };
    QHash<QString, int> nightByDay;
    nightByDay.reserve(nights);
    for (int night = 0; night < nights; ++night)
        nightByDay.insert(FormatDateYMD(firstNight + night), night);
    // The first room with an ID takes that ID's occupation, as a scan from the start would.
    QHash<QString, int> roomByID;
    roomByID.reserve(list.Count());
    for (int i = list.Count() - 1; i >= 0; --i)
        roomByID.insert(list.Items(i)->ID(), i);

    manager.Query(RoomSearchStatement(), RoomSearchValues(firstNight, firstNight + nights - 1));
    TDataSet& rows = manager.MainQuery();
    QHash<QString, TRoomSearchReservation> reservations;
    QHash<QPair<int, int>, TSharedNight> sharedNights;
    QString day;
    int night = -1;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (rows.AsInteger(RowKind) != 0) {
            reservations.insert(rows.AsString(ReservationID),
                                {rows.AsString(RoomOrCode), rows.AsDateText(Night),
                                 rows.AsDateText(CheckOutDate), rows.AsInteger(Status)});
            continue;
        }
        // A midnight reads as the day alone, whatever the engine keeps.
        const QString rowDay = rows.AsDateText(Night);
        if (rowDay != day) {
            day = rowDay;
            night = nightByDay.value(day, -1);
        }
        if (night < 0)
            continue;
        const auto room = roomByID.constFind(rows.AsString(RoomOrCode));
        if (room == roomByID.constEnd())
            continue;
        TRoomSearch& row = *list.Items(*room);
        TRoomSearchNight& booking = row.Nights()[night];
        if (booking.BookingCount++ == 0) {
            SetGuestOfNight(row, night, rows.AsString(GuestName));
            booking.ReservationID = rows.AsString(ReservationID);
            continue;
        }
        TSharedNight& guests = sharedNights[{*room, night}];
        if (guests.isEmpty())
            guests.append({row.Days()[night], booking.ReservationID});
        guests.append({rows.AsString(GuestName), rows.AsString(ReservationID)});
    }
    for (auto shared = sharedNights.begin(); shared != sharedNights.end(); ++shared)
        JoinSharedNight(*list.Items(shared.key().first), shared.key().second, shared.value());
    ResolveReservations(list, reservations);
}

// Two date-time texts for the same moment ("2024-06-01" and "2024-06-01 00:00:00" are one).
bool SameMoment(const QString& a, const QString& b)
{
    try {
        return TSqlDialect::DateTimeValue(a) == TSqlDialect::DateTimeValue(b);
    } catch (const EAppError&) {
        return a == b;
    }
}

// The room as a message names it: its name on the line, else its identifier.
QString RoomNameOf(const TReservationRoomGuest& line)
{
    return line.Room().isEmpty() ? line.RoomID() : line.Room();
}

// Every save moves the stored stamp on, also within the second of the save before it: a desk
// that opened the reservation before this save must find a stamp other than the one it holds.
QString UpdateStampAfter(const QString& openedAt)
{
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QDateTime opened = QDateTime::fromString(openedAt, format);
    if (!opened.isValid())
        opened = QDateTime(QDate::fromString(openedAt, Qt::ISODate), QTime(0, 0));
    const QDateTime now = QDateTime::fromString(NowStamp(), format);
    return (opened.isValid() && opened >= now ? opened.addSecs(1) : now).toString(format);
}

// A save that did not reach the database leaves the record's UpdateTime as it was opened, so
// that trying again is not taken for a save over another desk's work.
class TRestoreUpdateTime {
public:
    TRestoreUpdateTime(TReservation& reservation, const QString& openedAt)
        : FReservation(reservation), FOpenedAt(openedAt)
    {
    }
    ~TRestoreUpdateTime()
    {
        if (!FKept)
            FReservation.SetUpdateTime(FOpenedAt);
    }
    void Keep() { FKept = true; }

private:
    TReservation& FReservation;
    QString FOpenedAt;
    bool FKept = false;
};

QString PasswordColumn()
{
    return TSqlDialect::QuoteIdentifier(QStringLiteral("Password"));
}

const QStringList& LeadTimeDateColumns()
{
    static const QStringList columns{QStringLiteral("Reservation.BookTime"),
                                     QStringLiteral("Reservation.CheckInDate"),
                                     QStringLiteral("Reservation.CheckOutDate")};
    return columns;
}

} // namespace

// --- construction and statement runners ---------------------------------------------------

TFrameManager::TFrameManager()
    : FCurrentUser(std::make_unique<TSysUser>()), FCaptions(std::make_unique<THashTable>())
{
    MainDataModule->Connect();
    try {
        LoadUsers();
    } catch (const EDatabaseError&) {
        MainDataModule->Disconnect();
        // A server says why in its own words; a database file is looked at to tell the user.
        if (MainDataModule->IsServerDatabase())
            throw;
        throw EDatabaseError(StartupErrorText());
    }
    try {
        LoadCaptions();
        EnsureOccupationIndex();
    } catch (...) {
        MainDataModule->Disconnect();
        throw;
    }
}

// "database error" stays the first line; under it the file and what is wrong with it, so that
// the user can act.
QString TFrameManager::StartupErrorText() const
{
    const QString path = MainDataModule->ConnectedDatabasePath();
    const QString problem = DatabaseFileStateText(CheckDatabaseFile(path), path);
    const QString first = QStringLiteral("database error");
    return problem.isEmpty() ? first : first + QLatin1Char('\n') + problem;
}

TFrameManager::~TFrameManager()
{
    FCurrentUser.reset();
    FUsers.reset();
    FCaptions.reset();
    MainDataModule->Disconnect();
}

void TFrameManager::Query(const QString& sql, const QVariantList& params)
{
    MainDataModule->OpenSQL(MainQuery(), sql, params);
}

void TFrameManager::Execute(const QString& sql, const QVariantList& params)
{
    MainDataModule->ExecSQL(MainQuery(), sql, params);
}

TDataSet& TFrameManager::MainQuery() const
{
    return MainDataModule->MainQuery();
}

// --- users -----------------------------------------------------------------------------------

TSysUserList* TFrameManager::LoadUsers()
{
    FUsers = std::make_unique<TSysUserList>();
    try {
        Query(QStringLiteral("Select * From SysUser Where IsDelete = 0 ") + TSqlDialect::StoredOrder());
        FillListFromDataSet<TSysUser>(*FUsers, MainQuery());
    } catch (...) {
        // A database that cannot be read is told apart only by having no users.
    }
    if (FUsers->Count() == 0) {
        // A database or server that would not open says why in its own words.
        const QString reason = MainDataModule->Connected() ? QString() : MainDataModule->LastConnectError();
        throw EDatabaseError(reason.isEmpty() ? QStringLiteral("database error")
                                              : QStringLiteral("database error\n\n") + reason);
    }
    return FUsers.get();
}

TSysUser* TFrameManager::CurrentUser() const
{
    return FCurrentUser.get();
}

TSysUserList* TFrameManager::Users() const
{
    return FUsers.get();
}

QString TFrameManager::Login(const QString& userID, const QString& password)
{
    try {
        Query(QStringLiteral("Select * From SysUser Where IsDelete = 0 And ID = ? "), {TextValue(userID)});
        if (MainQuery().RecordCount() == 1) {
            TSysUser user;
            user.LoadFromDataSet(MainQuery());
            if (PasswordMatches(user.Password(), password)) {
                UpgradeStoredPassword(user, password);
                FCurrentUser->Assign(user);
                return userID;
            }
        }
    } catch (...) {
        // A failed login is an empty result, whatever the cause.
    }
    return QString();
}

// An old digest, or a hash of a lower cost, is replaced now that the password is known. The
// stored value is part of the condition, so a change made meanwhile elsewhere is kept. The login
// itself does not depend on it: a database that cannot be written still lets the user in.
void TFrameManager::UpgradeStoredPassword(TSysUser& user, const QString& password)
{
    if (!PasswordNeedsRehash(user.Password()))
        return;
    try {
        const QString hash = PasswordHash(password);
        Execute(QStringLiteral("Update SysUser Set %1 = ? Where ID = ? And %1 = ? ").arg(PasswordColumn()),
                {hash, TextValue(user.ID()), TextValue(user.Password())});
        user.SetPassword(hash);
    } catch (...) {
        // The old form keeps working; the next login tries again.
    }
}

void TFrameManager::ChangePassword(const QString& oldPassword, const QString& newPassword)
{
    Query(QStringLiteral("Select %1 From SysUser Where IsDelete = 0 And ID = ? ").arg(PasswordColumn()),
          {TextValue(FCurrentUser->ID())});
    if (MainQuery().RecordCount() != 1 ||
        !PasswordMatches(MainQuery().FieldAsString(QStringLiteral("Password")), oldPassword))
        throw EAppError(QString());
    Execute(QStringLiteral("Update SysUser Set %1 = ? Where ID = ? ").arg(PasswordColumn()),
            {PasswordHash(newPassword), TextValue(FCurrentUser->ID())});
}

// The filters of the lists are matched here rather than by the database, whose LIKE ignores the
// case of A to Z only.
void TFrameManager::LoadUserList(TSysUserList& list, const QString& filter)
{
    const TTextFilter nameFilter(filter);
    Query(QStringLiteral("Select * From SysUser Where IsDelete = 0 ") + TSqlDialect::StoredOrder());
    FillListFromDataSet<TSysUser>(list, MainQuery(),
                                  [&](const TSysUser& user) { return nameFilter.Matches(user.Name()); });
}

bool TFrameManager::UserNameExists(const QString& id, const QString& name)
{
    return HasRows(*this,
                   QStringLiteral("Select ID From SysUser Where IsDelete = 0 And ID <> ? And Name = ? "),
                   {TextValue(id), TextValue(name)});
}

void TFrameManager::SaveUser(TSysUser& user)
{
    if (user.ID().isEmpty())
        user.SetID(NewGUIDString());
    WriteRecord(*this, QStringLiteral("SysUser"),
                QStringLiteral("Select * From SysUser Where IsDelete = 0 And ID = ? "), user.ID(),
                {Text("ID", user.ID()), Text("Name", user.Name()), Text("Code", user.Code()),
                 Text("Password", user.Password()), Text("Phone", user.Phone()),
                 Integer("Status", user.Status()), Integer("RoleID", user.RoleID())});
}

void TFrameManager::DeleteUser(const QString& id)
{
    Execute(QStringLiteral("Update SysUser Set IsDelete = 1 Where ID = ? "), {TextValue(id)});
}

bool TFrameManager::OtherAdministratorExists(const QString& id)
{
    return HasRows(*this,
                   QStringLiteral("Select ID From SysUser Where IsDelete = 0 And RoleID = ? And Status = 1 "
                                  "And ID <> ? "),
                   {TSysUser::AdministratorRole, TextValue(id)});
}

// --- room types, rooms, lookup items -------------------------------------------------------

void TFrameManager::LoadRoomTypes(TRoomTypeList& list, const QString& filter)
{
    const TTextFilter nameFilter(TrimBlanksAndControls(filter));
    Query(QStringLiteral("Select * From RoomType Where IsDelete = 0 ") + TSqlDialect::StoredOrder());
    FillListFromDataSet<TRoomType>(list, MainQuery(),
                                   [&](const TRoomType& type) { return nameFilter.Matches(type.Name()); });
}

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
    roomType.SetUpdateTime(NowStamp());
    TTransaction transaction(*MainDataModule);
    WriteRecord(*this, QStringLiteral("RoomType"),
                QStringLiteral("Select * From RoomType Where IsDelete = 0 And ID = ?"), roomType.ID(),
                {Text("ID", roomType.ID()), Text("Name", roomType.Name()),
                 DateTime("UpdateTime", roomType.UpdateTime()), Integer("IsDelete", roomType.IsDelete())});
    Execute(QStringLiteral("Update Room Set RoomType = ? Where RoomTypeID = ? "),
            {TextValue(roomType.Name()), TextValue(roomType.ID())});
    transaction.Commit();
}

bool TFrameManager::DeleteRoomType(const QString& id)
{
    Query(QStringLiteral("Select Count(ID) From Room Where IsDelete = 0 And RoomTypeID = ? "),
          {TextValue(id)});
    if (MainQuery().AsInteger(0) > 0)
        return false;
    Execute(QStringLiteral("Update RoomType Set IsDelete = 1 Where ID = ? "), {TextValue(id)});
    return true;
}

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
    WriteRecord(*this, QStringLiteral("Room"),
                QStringLiteral("Select * From Room Where IsDelete = 0 And ID = ? "), room.ID(),
                {Text("ID", room.ID()), Text("Name", room.Name()), Text("Phone", room.Phone()),
                 Text("RoomTypeID", room.RoomTypeID()), Text("RoomType", room.RoomType()),
                 Text("RoomSize", room.RoomSize()), Integer("Status", room.Status()),
                 Text("Description", room.Description()), DateTime("UpdateTime", room.UpdateTime()),
                 Integer("IsDelete", room.IsDelete())});
}

void TFrameManager::DeleteRoom(const QString& id)
{
    Execute(QStringLiteral("Update Room Set IsDelete = 1 Where ID = ? "), {TextValue(id)});
}

void TFrameManager::LoadLookups(TLookupList& list, int lookupKind)
{
    list.Clear();
    try {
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
    return HasRows(
        *this,
        QStringLiteral("Select ID From Lookup Where IsDelete = 0 And ID <> ? And LookupID = ? And Name = ? "),
        {TextValue(id), lookupKind, TextValue(name)});
}

void TFrameManager::SaveLookup(TLookup& lookup)
{
    if (lookup.ID().isEmpty())
        lookup.SetID(NewGUIDString());
    WriteRecord(*this, QStringLiteral("Lookup"),
                QStringLiteral("Select * From Lookup Where IsDelete = 0 And ID = ? "), lookup.ID(),
                {Text("ID", lookup.ID()), Text("Name", lookup.Name()), Text("Code", lookup.Code()),
                 Text("Description", lookup.Description()), Integer("IsSystem", lookup.IsSystem()),
                 Integer("LookupID", lookup.LookupID())});
}

void TFrameManager::DeleteLookup(const QString& id)
{
    Execute(QStringLiteral("Update Lookup Set IsDelete = 1 Where ID = ? "), {TextValue(id)});
}

// --- reservations and occupation -----------------------------------------------------------

void TFrameManager::LoadReservations(TReservationList& list, TDateTime fromDate, TDateTime toDate)
{
    Query(QStringLiteral("Select * From Reservation Where IsDelete = 0 And (BookTime Between ? And ?) ") +
              TSqlDialect::StoredOrder(),
          {TSqlDialect::DayStart(fromDate), TSqlDialect::DayEnd(toDate)});
    FillListFromDataSet<TReservation>(list, MainQuery());
    TCardDataCipher cipher;
    for (int i = 0; i < list.Count(); ++i) {
        TReservation& r = *list.Items(i);
        r.SetCardNo(cipher.Open(r.CardNo()));
        r.SetSecurityCode(cipher.Open(r.SecurityCode()));
    }
}

bool TFrameManager::LoadReservation(TReservation& reservation, const QString& id)
{
    Query(QStringLiteral("Select * From Reservation Where IsDelete = 0 And ID = ?"), {TextValue(id)});
    TDataSet& rows = MainQuery();
    rows.First();
    if (rows.Eof())
        return false;
    reservation.LoadFromDataSet(rows);
    return true;
}

// A reservation saved over another desk's save (or deletion) since it was opened would undo that
// desk's work without a word: its stored UpdateTime must still be the one the record was
// opened with.
void TFrameManager::RefuseReservationChangedElsewhere(const TReservation& r)
{
    Query(QStringLiteral("Select UpdateTime, IsDelete From Reservation Where ID = ? "), {TextValue(r.ID())});
    TDataSet& rows = MainQuery();
    bool changed = false;
    for (rows.First(); !rows.Eof() && !changed; rows.Next())
        changed = rows.AsInteger(1) != 0 || !SameMoment(rows.AsDateText(0), r.UpdateTime());
    rows.Close();
    if (!changed)
        return;
    throw EAppError(
        Message(QStringLiteral("ReservationChanged"),
                QStringLiteral("This reservation was changed at another desk after you opened it. "
                               "Close it and open it again to see the changes, then make yours.")));
}

void TFrameManager::SaveReservation(TReservation& r)
{
    // Sealed before anything is changed: without a key nothing is written at all.
    TCardDataCipher cipher;
    const QString cardNo = cipher.Seal(r.CardNo());
    const QString securityCode = cipher.Seal(r.SecurityCode());
    // The check and the write under one write lock: no other desk can save in between.
    TTransaction transaction(*MainDataModule);
    const QString openedAt = r.UpdateTime();
    if (r.ID().isEmpty())
        r.SetID(NewGUIDString());
    else
        RefuseReservationChangedElsewhere(r);
    r.SetUpdateTime(UpdateStampAfter(openedAt));
    TRestoreUpdateTime restore(r, openedAt);
    WriteRecord(*this, QStringLiteral("Reservation"),
                QStringLiteral("Select * From Reservation Where IsDelete = 0 And ID = ?"), r.ID(),
                {Text("ID", r.ID()),
                 Text("Code", r.Code()),
                 Integer("Status", r.Status()),
                 DateTime("CheckInDate", r.CheckInDate()),
                 DateTime("CheckOutDate", r.CheckOutDate()),
                 Integer("DayNum", r.DayNum()),
                 Integer("RoomNum", r.RoomNum()),
                 Integer("AdultNum", r.AdultNum()),
                 Integer("ChildNum", r.ChildNum()),
                 Integer("HasCar", r.HasCar()),
                 Text("GuestTitle", r.GuestTitle()),
                 Text("FirstName", r.FirstName()),
                 Text("MiddleName", r.MiddleName()),
                 Text("LastName", r.LastName()),
                 Text("CompanyName", r.CompanyName()),
                 Text("HouseNo", r.HouseNo()),
                 Text("Address1", r.Address1()),
                 Text("Address2", r.Address2()),
                 Text("City", r.City()),
                 Text("Country", r.Country()),
                 Text("PostCode", r.PostCode()),
                 Text("Phone", r.Phone()),
                 Text("Email", r.Email()),
                 Text("PayMethodID", r.PayMethodID()),
                 Text("PayMethod", r.PayMethod()),
                 Text("NameOnCard", r.NameOnCard()),
                 Text("CardNo", cardNo),
                 Text("SecurityCode", securityCode),
                 Integer("ExpireYear", r.ExpireYear()),
                 Integer("ExpireMonth", r.ExpireMonth()),
                 Text("ReferNo", r.ReferNo()),
                 Float("Total", r.Total()),
                 Float("Discount", r.Discount()),
                 Float("Tax", r.Tax()),
                 Float("FinalTotal", r.FinalTotal()),
                 Float("Paid", r.Paid()),
                 Float("Balance", r.Balance()),
                 Text("InvoiceNo", r.InvoiceNo()),
                 Text("SpecialDetails", r.SpecialDetails()),
                 DateTime("BookTime", r.BookTime()),
                 DateTime("UpdateTime", r.UpdateTime()),
                 Integer("IsDelete", r.IsDelete())});
    transaction.Commit();
    restore.Keep();
}

void TFrameManager::DeleteReservation(const QString& id)
{
    // Both or neither: occupation left behind by a deleted reservation would block its rooms.
    TTransaction transaction(*MainDataModule);
    Execute(QStringLiteral("Update Reservation Set IsDelete = 1 Where ID = ? "), {TextValue(id)});
    Execute(QStringLiteral("Delete From RoomOccupation Where ReservationID = ? "), {TextValue(id)});
    transaction.Commit();
}

void TFrameManager::LoadReservationRoomGuests(TReservationRoomGuestList& list, const QString& reservationID)
{
    Query(QStringLiteral("Select * From ReservationRoomGuest Where IsDelete = 0 And ReservationID = ? ") +
              TSqlDialect::StoredOrder(),
          {TextValue(reservationID)});
    FillListFromDataSet<TReservationRoomGuest>(list, MainQuery());
}

void TFrameManager::SaveReservationRoomGuests(TReservationRoomGuestList& lines, TReservation& reservation)
{
    CheckStayOfLines(reservation, lines);
    // The lines and the occupation are rewritten as a whole: an error leaves the stored ones as
    // they were rather than half of each.
    TTransaction transaction(*MainDataModule);
    const QVariant reservationID = TextValue(reservation.ID());
    Execute(QStringLiteral("Delete From ReservationRoomGuest Where ReservationID = ? "), {reservationID});
    Execute(QStringLiteral("Delete From RoomOccupation Where ReservationID = ? "), {reservationID});
    TDateTime checkIn = 0;
    TDateTime checkOut = 0;
    TryParseDateYMD(reservation.CheckInDate(), checkIn);
    TryParseDateYMD(reservation.CheckOutDate(), checkOut);
    for (int i = 0; i < lines.Count(); ++i) {
        TReservationRoomGuest& line = *lines.Items(i);
        line.SetReservationID(reservation.ID());
        if (line.ID().isEmpty())
            line.SetID(NewGUIDString());
        WriteRecord(
            *this, QStringLiteral("ReservationRoomGuest"),
            QStringLiteral("Select * From ReservationRoomGuest Where IsDelete = 0 And ID = ? "), line.ID(),
            {Text("ID", line.ID()), Text("ReservationID", line.ReservationID()),
             Text("RoomID", line.RoomID()), Text("Room", line.Room()), Text("RoomTypeID", line.RoomTypeID()),
             Text("RoomType", line.RoomType()), Text("GuestName", line.GuestName()),
             Text("Phone", line.Phone()), Text("Email", line.Email()), Integer("AdultNum", line.AdultNum()),
             Integer("ChildNum", line.ChildNum()), DateTime("UpdateTime", line.UpdateTime()),
             Integer("IsDelete", line.IsDelete())});
        if (reservation.Status() != CancelStatus)
            OccupyNightsOfLine(line, reservation.ID(), checkIn, checkOut);
    }
    transaction.Commit();
}

void TFrameManager::SaveReservationWithRoomGuests(TReservation& reservation, TReservationRoomGuestList& lines)
{
    // Checked before the reservation is written, so a refused save leaves the record untouched.
    CheckStayOfLines(reservation, lines);
    TRestoreUpdateTime restore(reservation, reservation.UpdateTime());
    TTransaction transaction(*MainDataModule);
    SaveReservation(reservation);
    SaveReservationRoomGuests(lines, reservation);
    transaction.Commit();
    restore.Keep();
}

void TFrameManager::AddOccupation(const QString& roomID, const QString& reservationID, TDateTime checkIn,
                                  TDateTime checkOut, const QString& guestName)
{
    // A stay from the 1st to the 4th occupies the nights of the 1st, 2nd and 3rd.
    const TDateTime first = WholeDay(checkIn);
    const TDateTime last = WholeDay(checkOut) - 1;
    for (TDateTime night = first; night <= last; night += 1) {
        Execute(
            QStringLiteral("Insert Into RoomOccupation(RoomID, BookTime, ReservationID, GuestName, IsDelete) "
                           "Values(?, ?, ?, ?, 0) "),
            {TextValue(roomID), TSqlDialect::DayValue(night), TextValue(reservationID),
             TextValue(guestName)});
    }
}

void TFrameManager::CheckStayOfLines(const TReservation& reservation,
                                     const TReservationRoomGuestList& lines) const
{
    // Occupation is written night by night from the stay's dates: a date that cannot be read
    // would count as day zero and book every night since 1899.
    if (lines.Count() == 0)
        return;
    TDateTime day = 0;
    if (TryParseDateYMD(reservation.CheckInDate(), day) && TryParseDateYMD(reservation.CheckOutDate(), day))
        return;
    throw EAppError(Message(QStringLiteral("StayNotReadable"),
                            QStringLiteral("Rooms cannot be saved for this stay: the check-in date \"%1\" "
                                           "or the check-out date \"%2\" is not a valid date."))
                        .arg(reservation.CheckInDate(), reservation.CheckOutDate()));
}

void TFrameManager::OccupyNightsOfLine(const TReservationRoomGuest& line, const QString& reservationID,
                                       TDateTime checkIn, TDateTime checkOut)
{
    RefuseNightsTaken(line, checkIn, checkOut);
    try {
        AddOccupation(line.RoomID(), reservationID, checkIn, checkOut, line.GuestName());
    } catch (const EUniqueViolation&) {
        // Reached only when a row appeared between the check and the insert.
        throw EAppError(
            Message(QStringLiteral("RoomAlreadyBookedInStay"),
                    QStringLiteral("Room %1 is already booked on a night from %2 to %3."))
                .arg(RoomNameOf(line), FormatDateYMD(checkIn), FormatDateYMD(WholeDay(checkOut) - 1)));
    }
}

void TFrameManager::RefuseNightsTaken(const TReservationRoomGuest& line, TDateTime checkIn,
                                      TDateTime checkOut)
{
    if (WholeDay(checkOut) <= WholeDay(checkIn))
        return;
    // The reservation's own rows were removed before its lines are written, so every live row
    // found here belongs to another booking (or to an earlier line of this one).
    Query(QStringLiteral("Select BookTime From RoomOccupation Where IsDelete = 0 And RoomID = ? "
                         "And BookTime >= ? And BookTime < ? Order By BookTime "),
          {TextValue(line.RoomID()), TSqlDialect::DayValue(checkIn), TSqlDialect::DayValue(checkOut)});
    QStringList nights;
    TDataSet& rows = MainQuery();
    for (rows.First(); !rows.Eof(); rows.Next())
        nights << rows.AsDateText(0);
    rows.Close();
    if (nights.isEmpty())
        return;
    nights.removeDuplicates();
    throw EAppError(
        Message(QStringLiteral("RoomAlreadyBooked"), QStringLiteral("Room %1 is already booked on %2."))
            .arg(RoomNameOf(line), nights.join(QStringLiteral(", "))));
}

void TFrameManager::EnsureOccupationIndex()
{
    // A database made before the index gets it here. Where double bookings stored earlier make
    // the index impossible, the database still opens and shows them; the check in every save
    // keeps new ones out. The index is looked up first: creating it, even "if not exists", would
    // lock the table against the other desks' saves on every start.
    try {
        if (HasRows(*this, TSqlDialect::IndexLookup(), {QStringLiteral("OccupationOncePerNight")}))
            return;
        MainDataModule->ExecSchemaSQL(
            QStringLiteral("Create Unique Index If Not Exists OccupationOncePerNight "
                           "On RoomOccupation (RoomID, BookTime) Where IsDelete = 0 "));
    } catch (const EDatabaseError&) {
    }
}

// --- queries -------------------------------------------------------------------------------

void TFrameManager::LoadRooms(TRoomList& list, const QString& filter, const QString& reservationID,
                              TDateTime checkIn, TDateTime checkOut, const TReservationRoomGuestList* lines)
{
    QString sql = QStringLiteral("Select * From Room Where IsDelete = 0 ");
    QVariantList params;
    const TTextFilter textFilter(TrimBlanksAndControls(filter));
    // Every stay with a night is checked, one that began in the past too: an in-house guest's
    // stay may still be extended or given another room, and nights already taken stay taken.
    if (WholeDay(checkOut) > WholeDay(checkIn)) {
        sql += QStringLiteral(
            "And ID Not In (Select RoomID From RoomOccupation Where BookTime >= ? And BookTime < ? "
            "And ReservationID <> ?) ");
        params << TSqlDialect::DayValue(checkIn) << TSqlDialect::DayValue(checkOut)
               << TextValue(reservationID);
    }
    if (lines) {
        for (int i = 0; i < lines->Count(); ++i) {
            sql += QStringLiteral("And ID <> ? ");
            params << TextValue(lines->Items(i)->RoomID());
        }
    }
    Query(sql + TSqlDialect::StoredOrder(), params);
    FillListFromDataSet<TRoom>(list, MainQuery(), [&](const TRoom& room) {
        return textFilter.Matches(room.Name()) || textFilter.Matches(room.Phone()) ||
               textFilter.Matches(room.RoomType()) || textFilter.Matches(room.Description());
    });
}

void TFrameManager::LoadRoomSearch(TRoomSearchList& list, TDateTime startDate, TDateTime endDate)
{
    list.Clear();
    list.Reservations().clear();
    if (endDate < startDate)
        return;
    const int nights = static_cast<int>(std::trunc(endDate - startDate)) + 1;

    // The whole room list is read before the occupation statement runs: they share one query.
    Query(QStringLiteral("Select * From Room Where IsDelete = 0 Order By Name "));
    TDataSet& rooms = MainQuery();
    for (rooms.First(); !rooms.Eof(); rooms.Next()) {
        auto room = std::make_unique<TRoomSearch>();
        room->SetID(rooms.FieldAsString(QStringLiteral("ID")));
        room->SetName(rooms.FieldAsString(QStringLiteral("Name")));
        room->SetRoomTypeID(rooms.FieldAsString(QStringLiteral("RoomTypeID")));
        room->SetRoomType(rooms.FieldAsString(QStringLiteral("RoomType")));
        room->Days().fill(QString(), nights);
        room->Nights().resize(nights);
        list.Add(room.release());
    }
    FillRoomSearchNights(*this, list, WholeDay(startDate), nights);
}

void TFrameManager::LoadLeadTimeReport(TReportList& list, const QString& dateColumn, TDateTime fromDate,
                                       TDateTime toDate)
{
    // The column name becomes part of the statement, so only the report's own choices pass.
    if (!LeadTimeDateColumns().contains(dateColumn))
        throw EAppError(QStringLiteral("Unknown date column '%1'").arg(dateColumn));
    const QString leadTime = TSqlDialect::DayDifference(QStringLiteral("Reservation.BookTime"),
                                                        QStringLiteral("Reservation.CheckInDate"));
    const QString sql =
        QStringLiteral("Select %1 As LeadTime, Count(Reservation.ID) As CountID From Reservation "
                       "Where %2 Between ? And ? ")
            .arg(leadTime, dateColumn) +
        QStringLiteral("And Reservation.IsDelete = 0 And Reservation.Status <> 5 ") +
        QStringLiteral("Group By %1 ").arg(leadTime) +
        // Equally frequent lead times come shortest first: a server returns its groups in any order,
        // and the rows are numbered as they come.
        QStringLiteral("Order By Count(Reservation.ID) Desc, %1 ").arg(leadTime);
    Query(sql, {TSqlDialect::DayStart(fromDate), TSqlDialect::DayEnd(toDate)});
    list.Clear();
    TDataSet& rows = MainQuery();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto row = std::make_unique<TReport>(list.Count() + 1);
        row->Values() << rows.FieldAsString(QStringLiteral("LeadTime"))
                      << rows.FieldAsString(QStringLiteral("CountID"));
        list.Add(row.release());
    }
}

int TFrameManager::NextNameCount(const QString& name)
{
    // One statement takes the number and moves the counter on, under the write lock, so two
    // desks drawing at once never get the same number, and a failed update hands out nothing.
    TTransaction transaction(*MainDataModule);
    const QString count = TSqlDialect::QuoteIdentifier(QStringLiteral("Count"));
    Query(QStringLiteral("Update NameCount Set %1 = %1 + 1 Where Name = ? Returning %1 ").arg(count),
          {TextValue(name)});
    int result = 1;
    if (!MainQuery().Eof()) {
        result = MainQuery().AsInteger(0) - 1;
        MainQuery().Close();
    } else {
        MainQuery().Close();
        Execute(QStringLiteral("Insert Into NameCount(Name, %1) Values(?, ?) ").arg(count),
                {TextValue(name), 2});
    }
    transaction.Commit();
    return result;
}

// --- captions ------------------------------------------------------------------------------

void TFrameManager::LoadCaptions()
{
    FCaptions->Clear();
    const int language = ConfigManager->ReadInteger(QStringLiteral("Config"), QStringLiteral("LangIndex"), 1);
    Query(QStringLiteral("Select SectionName, CaptionName, Value From SysCaption Where LangIndex = ? "),
          {language});
    TDataSet& rows = MainQuery();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto caption = std::make_unique<THashStr>();
        try {
            caption->SetValue(rows.FieldAsString(QStringLiteral("Value")));
            const QString key = rows.FieldAsString(QStringLiteral("SectionName")) + QLatin1Char('_') +
                                rows.FieldAsString(QStringLiteral("CaptionName"));
            FCaptions->Add(key, caption.release());
        } catch (...) {
            // A row that cannot be read is skipped; the others still load.
        }
    }
}

QString TFrameManager::Message(const QString& captionName, const QString& defaultText) const
{
    QString text;
    GetCaption(QStringLiteral("FrameManager"), captionName, text, defaultText);
    return text;
}

void TFrameManager::GetCaption(const QString& sectionName, const QString& captionName, QString& text,
                               const QString& defaultText) const
{
    text = defaultText;
    const auto* caption =
        static_cast<const THashStr*>(FCaptions->Get(sectionName + QLatin1Char('_') + captionName));
    if (caption)
        text = caption->Value();
}
