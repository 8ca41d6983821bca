/*
 * Tests for the store's record and list classes. The lists take records by pointer, free them,
 * send OnNotify on add and delete, check indexes, and find names and IDs. Each record class
 * exposes its columns as bindings through Fields(). TTrackedRoom and the shared FreedRooms list
 * show which rooms a list frees and in what order. TObservedRooms logs each notification together
 * with the list's count at that moment. The template helpers fill, read and name any record's
 * fields through its bindings, so one check covers every record class. The last tests insert rows
 * into a TTestDatabase and load them through MainDataModule's query to check date handling, nulls
 * and a missing column.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"

#include "core/MainDM.h"
#include "store/LookupDSClasses.h"
#include "store/ReportDSClasses.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/RoomDSClasses.h"
#include "store/RoomSearchDSClasses.h"
#include "store/RoomTypeDSClasses.h"
#include "store/SysUserDSClasses.h"

#include <QTest>
#include <functional>
#include <map>

namespace {

// A room that records when it is freed, so tests can see what a list frees and in which order.
QStringList FreedRooms;

// Used only by TObservedRooms, whose constructor clears FreedRooms. Tests that read FreedRooms
// therefore see just their own list.
class TTrackedRoom : public TRoom {
public:
    explicit TTrackedRoom(const QString& name) { SetName(name); }
    // The room appends its name as it is destroyed, so FreedRooms gives the order in which a list
    // frees its rooms.
    ~TTrackedRoom() override { FreedRooms << Name(); }
};

struct TNotice {
    // Only compared with pointers in Added, never dereferenced: Clear frees the rooms before it
    // sends their notices.
    void* Item;
    TListNotification Action;
    // The list's Count() at the moment of the notice, which shows whether the item had already
    // left the list.
    int CountAtNotice;
};

// Fills a room list with rooms "a", "b", "c" and records every notification it sends.
struct TObservedRooms {
    // Declared before the list: the list's destructor still notifies.
    std::vector<TNotice> Notices;
    // The stored pointers as Items reads them back; they are used only to identify the item in a
    // notice.
    std::vector<TRoom*> Added;
    TRoomList List;

    TObservedRooms()
    {
        FreedRooms.clear();
        // The handler captures this, so the struct is used where it was built.
        List.OnNotify = [this](void* item, TListNotification action) {
            Notices.push_back({item, action, List.Count()});
        };
        for (const char* name : {"a", "b", "c"})
            Added.push_back(List.Items(List.Add(new TTrackedRoom(QLatin1String(name)))));
        // Drops the three add notices, so each test sees only the notices of its own action.
        Notices.clear();
    }
};

template <typename R> void FillDistinctValues(R& record, int seed)
{
    // A running counter starting at seed + 1 gives each field its own value. With seeds 100 and
    // 500, the source and the copy differ in every field.
    int n = seed;
    for (const TFieldBinding<R>& field : R::Fields()) {
        ++n;
        switch (field.Kind) {
        case TFieldKind::Text:
            record.*field.Text = QStringLiteral("%1-%2").arg(QLatin1String(field.Name)).arg(n);
            break;
        case TFieldKind::DateTime:
            // Day n % 28 + 1 is always a valid March day. For n = 101 it gives 2024-03-18. Seeds
            // 400 apart shift the day by 400 % 28 = 8, so the two records never share a date.
            record.*field.Text =
                QStringLiteral("2024-03-%1 08:05:00").arg(n % 28 + 1, 2, 10, QLatin1Char('0'));
            break;
        case TFieldKind::Integer:
            record.*field.Integer = n;
            break;
        case TFieldKind::Float:
            // Adding 0.25 keeps each float exact in binary and distinct from the integer fields.
            record.*field.Float = n + 0.25;
            break;
        }
    }
}

template <typename R> QStringList FieldValues(const R& record)
{
    QStringList values;
    for (const TFieldBinding<R>& field : R::Fields()) {
        // Both Text and DateTime fields are read through the Text member. Fields with neither a
        // Text nor an Integer binding are read as Float.
        if (field.Text)
            values << record.*field.Text;
        else if (field.Integer)
            values << QString::number(record.*field.Integer);
        else
            values << QString::number(record.*field.Float);
    }
    return values;
}

template <typename R> QStringList FieldNames()
{
    QStringList names;
    for (const TFieldBinding<R>& field : R::Fields())
        names << QLatin1String(field.Name);
    return names;
}

// The copy starts with different values in every field, so any field that Assign skips keeps its
// 500-series value and fails the compare.
template <typename R> void CheckAssignCopiesEveryField()
{
    R source;
    FillDistinctValues(source, 100);
    R copy;
    FillDistinctValues(copy, 500);
    copy.Assign(source);
    QCOMPARE(FieldValues(copy), FieldValues(source));
}

QString ErrorOf(const std::function<void()>& action)
{
    // Returns the EListError message, or "no error" when the action succeeds. Any other exception
    // passes through to the test.
    try {
        action();
    } catch (const EListError& e) {
        return e.Message();
    }
    return QStringLiteral("no error");
}

} // namespace

class TRecordsListsTest : public QObject {
    Q_OBJECT

private slots:
    void addReturnsIndexAndNotifies()
    {
        std::vector<std::pair<void*, TListNotification>> notices;
        TRoomList list;
        // The handler records the item pointer and the action in the order the list sends them.
        list.OnNotify = [&](void* item, TListNotification action) { notices.push_back({item, action}); };
        auto* first = new TRoom;
        auto* second = new TRoom;
        QCOMPARE(list.Add(first), 0);
        QCOMPARE(list.Add(second), 1);
        QCOMPARE(list.Count(), 2);
        QCOMPARE(list.Items(1), second);
        QCOMPARE(notices.size(), size_t(2));
        QCOMPARE(notices[0].first, static_cast<void*>(first));
        QCOMPARE(notices[1].second, lnAdded);
    }

    void clearFreesFrontToBackThenNotifiesLastFirst()
    {
        TObservedRooms rooms;
        rooms.List.Clear();
        // Clear frees the rooms front to back: a, then b, then c.
        QCOMPARE(FreedRooms, QStringList({"a", "b", "c"}));
        QCOMPARE(rooms.Notices.size(), size_t(3));
        for (int i = 0; i < 3; ++i) {
            // The notices then come back to front. Their counts of 2, 1 and 0 show that each item
            // has left the list before its notice is sent.
            QCOMPARE(rooms.Notices[i].Item, static_cast<void*>(rooms.Added[2 - i]));
            QCOMPARE(rooms.Notices[i].Action, lnDeleted);
            QCOMPARE(rooms.Notices[i].CountAtNotice, 2 - i);
        }
        QCOMPARE(rooms.List.Count(), 0);
    }

    void deleteFreesOneItemAndNotifies()
    {
        TObservedRooms rooms;
        rooms.List.Delete(1);
        QCOMPARE(FreedRooms, QStringList({"b"}));
        QCOMPARE(rooms.List.Count(), 2);
        // After b is freed, c moves down to index 1.
        QCOMPARE(rooms.List.Items(1)->Name(), QStringLiteral("c"));
        QCOMPARE(rooms.Notices.size(), size_t(1));
        QCOMPARE(rooms.Notices[0].Item, static_cast<void*>(rooms.Added[1]));
        QCOMPARE(rooms.Notices[0].Action, lnDeleted);
    }

    void destroyingListFreesEveryRecord()
    {
        {
            // Leaving this block destroys the list, which must free all three rooms.
            TObservedRooms rooms;
        }
        QCOMPARE(FreedRooms, QStringList({"a", "b", "c"}));
    }

    void indexErrors_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        const QString ok = QStringLiteral("no error");
        // Room and report lists reject any index below 0 or at count or above, and the message
        // names the index given.
        QTest::newRow("room Items -1") << "room Items" << 3 << -1 << "List index out of bounds (-1)";
        QTest::newRow("room Items past end") << "room Items" << 3 << 3 << "List index out of bounds (3)";
        QTest::newRow("room Items last") << "room Items" << 3 << 2 << ok;
        QTest::newRow("room Delete past end") << "room Delete" << 3 << 3 << "List index out of bounds (3)";
        QTest::newRow("room Delete -2") << "room Delete" << 3 << -2 << "List index out of bounds (-2)";
        QTest::newRow("report Items on empty") << "report Items" << 0 << 0 << "List index out of bounds (0)";
        QTest::newRow("lookup Items -1") << "lookup Items" << 3 << -1 << "List index out of bounds (-1)";
        // A lookup list clamps Items past the end to the last item, so 5 on three items is not an
        // error; a negative index still fails.
        QTest::newRow("lookup Items past end") << "lookup Items" << 3 << 5 << ok;
        // Clamped to the last index, which on an empty list is -1, so the message names -1 rather
        // than the 0 passed.
        QTest::newRow("lookup Items on empty") << "lookup Items" << 0 << 0 << "List index out of bounds (-1)";
        QTest::newRow("lookup Items -1 on empty")
            << "lookup Items" << 0 << -1 << "List index out of bounds (-1)";
        // Clamping applies only to Items: Delete past the end still fails and names the index
        // given.
        QTest::newRow("lookup Delete past end")
            << "lookup Delete" << 3 << 3 << "List index out of bounds (3)";
    }

    void indexErrors()
    {
        QFETCH(QString, operation);
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(QString, expected);
        TRoomList rooms;
        TLookupList lookups;
        TReportList reports;
        // All three lists get count items, so each row can run its chosen operation on a filled or
        // an empty list.
        for (int i = 0; i < count; ++i) {
            rooms.Add(new TRoom);
            lookups.Add(new TLookup);
            reports.Add(new TReport(i + 1));
        }
        const std::map<QString, std::function<void()>> operations{
            {"room Items", [&] { rooms.Items(index); }},
            {"room Delete", [&] { rooms.Delete(index); }},
            {"report Items", [&] { reports.Items(index); }},
            {"lookup Items", [&] { lookups.Items(index); }},
            {"lookup Delete", [&] { lookups.Delete(index); }},
        };
        QCOMPARE(ErrorOf(operations.at(operation)), expected);
        // A refused Delete removes nothing.
        QCOMPARE(rooms.Count(), count);
        QCOMPARE(lookups.Count(), count);
    }

    void lookupItemsBeyondLastGivesLast_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << "one";
        QTest::newRow("last") << 2 << "three";
        QTest::newRow("one past") << 3 << "three";
        QTest::newRow("far past") << 5 << "three";
    }

    void lookupItemsBeyondLastGivesLast()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        TLookupList list;
        for (const char* n : {"one", "two", "three"}) {
            auto* item = new TLookup;
            item->SetName(QLatin1String(n));
            list.Add(item);
        }
        // Indexes 3 and 5 both give "three", the last item.
        QCOMPARE(list.Items(index)->Name(), name);
    }

    void namedLookups_data()
    {
        QTest::addColumn<QString>("lookup");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Items: {A} Single, {B} Double, {C} Double, {D} "" (no name).
        QTest::newRow("name of known id") << "NameByID"
                                          << "{B}"
                                          << "Double";
        QTest::newRow("name of unknown id") << "NameByID"
                                            << "{X}"
                                            << "";
        QTest::newRow("id in other case") << "NameByID"
                                          << "{b}"
                                          << "";
        QTest::newRow("id of name") << "IDByName"
                                    << "Single"
                                    << "{A}";
        // {B} and {C} share the name Double; IDByName returns the one added first.
        QTest::newRow("duplicate name gives first") << "IDByName"
                                                    << "Double"
                                                    << "{B}";
        // Matching is case-sensitive for both names and IDs, so "single" and "{b}" find nothing.
        QTest::newRow("name in other case") << "IDByName"
                                            << "single"
                                            << "";
        // {D} is the only item without a name, so an empty search name finds it.
        QTest::newRow("empty name matches empty") << "IDByName"
                                                  << ""
                                                  << "{D}";
        QTest::newRow("empty id matches nothing") << "NameByID"
                                                  << ""
                                                  << "";
    }

    void namedLookups()
    {
        QFETCH(QString, lookup);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TRoomTypeList types;
        TLookupList lookups;
        const QList<QPair<QString, QString>> items{
            {"{A}", "Single"}, {"{B}", "Double"}, {"{C}", "Double"}, {"{D}", ""}};
        for (const auto& [id, name] : items) {
            auto* type = new TRoomType;
            type->SetID(id);
            type->SetName(name);
            types.Add(type);
            auto* item = new TLookup;
            item->SetID(id);
            item->SetName(name);
            lookups.Add(item);
        }
        // TRoomTypeList and TLookupList must give the same answer for every row.
        if (lookup == "NameByID") {
            QCOMPARE(types.NameByID(key), expected);
            QCOMPARE(lookups.NameByID(key), expected);
        } else {
            QCOMPARE(types.IDByName(key), expected);
            QCOMPARE(lookups.IDByName(key), expected);
        }
    }

    void lookupsOnEmptyListGiveEmptyText()
    {
        TLookupList list;
        // An empty list gives an empty QString for either lookup rather than an error.
        QCOMPARE(list.NameByID(""), QString());
        QCOMPARE(list.IDByName("Cash"), QString());
    }

    void newRecordsStartEmpty()
    {
        TLookup lookup;
        // IsSystem is the one field that starts at 1.
        QCOMPARE(lookup.IsSystem(), 1);
        // In Fields() order, the four text fields are empty, LookupID and IsDelete are 0, and
        // IsSystem is 1.
        QCOMPARE(FieldValues(lookup), QStringList({"", "", "", "", "0", "1", "0"}));
        TReservation reservation;
        QCOMPARE(reservation.Total(), 0.0);
        QCOMPARE(reservation.ID(), QString());
        TReport report(7);
        // The row number passed to the constructor is kept.
        QCOMPARE(report.RowNo(), 7);
        QVERIFY(report.Values().isEmpty());
        TRoomSearch search;
        QVERIFY(search.Days().isEmpty());
    }

    void recordsReadTheirColumnsInOrder()
    {
        // Pinning the full list means that adding, dropping or reordering a binding fails here,
        // not later in a load.
        QCOMPARE(
            FieldNames<TReservation>(),
            QStringList(
                {"ID",         "Code",       "Status",         "CheckInDate",  "CheckOutDate", "DayNum",
                 "RoomNum",    "AdultNum",   "ChildNum",       "HasCar",       "GuestTitle",   "FirstName",
                 "MiddleName", "LastName",   "CompanyName",    "HouseNo",      "Address1",     "Address2",
                 "City",       "Country",    "PostCode",       "Phone",        "Email",        "PayMethodID",
                 "PayMethod",  "NameOnCard", "CardNo",         "SecurityCode", "ExpireYear",   "ExpireMonth",
                 "ReferNo",    "Total",      "Discount",       "Tax",          "FinalTotal",   "Paid",
                 "Balance",    "InvoiceNo",  "SpecialDetails", "BookTime",     "UpdateTime",   "IsDelete"}));
        QCOMPARE(FieldNames<TReservationRoomGuest>(),
                 QStringList({"ID", "ReservationID", "RoomID", "Room", "RoomTypeID", "RoomType", "GuestName",
                              "Phone", "Email", "AdultNum", "ChildNum", "UpdateTime", "IsDelete"}));
        QCOMPARE(FieldNames<TRoom>(),
                 QStringList({"ID", "Name", "Phone", "RoomTypeID", "RoomType", "RoomSize", "Status",
                              "Description", "UpdateTime", "IsDelete"}));
        QCOMPARE(FieldNames<TRoomType>(), QStringList({"ID", "Name", "UpdateTime", "IsDelete"}));
        QCOMPARE(FieldNames<TLookup>(),
                 QStringList({"ID", "Code", "Name", "Description", "LookupID", "IsSystem", "IsDelete"}));
        QCOMPARE(FieldNames<TSysUser>(),
                 QStringList({"ID", "Name", "Code", "Password", "Phone", "Status", "RoleID", "IsDelete"}));
    }

    void assignCopiesEveryField()
    {
        CheckAssignCopiesEveryField<TReservation>();
        CheckAssignCopiesEveryField<TReservationRoomGuest>();
        CheckAssignCopiesEveryField<TRoom>();
        CheckAssignCopiesEveryField<TRoomType>();
        CheckAssignCopiesEveryField<TLookup>();
        CheckAssignCopiesEveryField<TSysUser>();
    }

    // The money fields are checked by name as well, beside the generic check in
    // assignCopiesEveryField.
    void assignCopiesMoneyFields()
    {
        TReservation source;
        source.SetTotal(100.5);
        source.SetDiscount(10.25);
        source.SetTax(8.75);
        source.SetFinalTotal(99);
        source.SetPaid(40);
        source.SetBalance(59);
        TReservation copy;
        copy.Assign(source);
        QCOMPARE(copy.Total(), 100.5);
        QCOMPARE(copy.Discount(), 10.25);
        QCOMPARE(copy.Tax(), 8.75);
        QCOMPARE(copy.FinalTotal(), 99.0);
        QCOMPARE(copy.Paid(), 40.0);
        QCOMPARE(copy.Balance(), 59.0);
    }

    void dateTimeColumnsLoadWithoutMidnight_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("loaded");
        // A stored time of exactly midnight loads as the date alone; one second earlier, the time
        // is kept.
        QTest::newRow("midnight") << QVariant("2024-03-05 00:00:00") << "2024-03-05";
        QTest::newRow("five past eight") << QVariant("2024-03-05 08:05:00") << "2024-03-05 08:05:00";
        QTest::newRow("one second to midnight") << QVariant("2024-03-05 23:59:59") << "2024-03-05 23:59:59";
        // A null column loads as empty text.
        QTest::newRow("null") << QVariant() << "";
    }

    void dateTimeColumnsLoadWithoutMidnight()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, loaded);
        TTestDatabase db;
        db.Insert("RoomType", {{"ID", "{T}"}, {"Name", "Suite"}, {"UpdateTime", stored}});
        TDataSet& query = MainDataModule->MainQuery();
        // OpenSQL binds "{T}" to the placeholder. LoadFromDataSet reads the current row, the only
        // one here.
        MainDataModule->OpenSQL(query, "SELECT * FROM RoomType WHERE ID = ?", {"{T}"});
        TRoomType type;
        type.LoadFromDataSet(query);
        QCOMPARE(type.UpdateTime(), loaded);
        QCOMPARE(type.Name(), QStringLiteral("Suite"));
    }

    void loadReadsEveryKindAndNulls()
    {
        TTestDatabase db;
        db.Insert("Reservation", {{"ID", "{R}"},
                                  {"LastName", "O'Brien"},
                                  {"Status", 3},
                                  {"Total", 120.5},
                                  {"CheckInDate", "2024-03-05 00:00:00"},
                                  {"BookTime", "2024-03-01 00:00:00"}});
        TDataSet& query = MainDataModule->MainQuery();
        MainDataModule->OpenSQL(query, "SELECT * FROM Reservation");
        TReservation reservation;
        // The stale values must be overwritten by the load, even though their columns are null in
        // the row.
        reservation.SetFirstName("stale");
        reservation.SetAdultNum(9);
        reservation.LoadFromDataSet(query);
        QCOMPARE(reservation.ID(), QStringLiteral("{R}"));
        QCOMPARE(reservation.LastName(), QStringLiteral("O'Brien"));
        QCOMPARE(reservation.Status(), 3);
        QCOMPARE(reservation.Total(), 120.5);
        QCOMPARE(reservation.CheckInDate(), QStringLiteral("2024-03-05"));
        // CheckOutDate was not inserted, so its null gives empty text, and the midnight
        // CheckInDate above loads as the date alone.
        QCOMPARE(reservation.CheckOutDate(), QString());
        QCOMPARE(reservation.FirstName(), QString());
        // A null integer column loads as 0, replacing the 9 set before the load.
        QCOMPARE(reservation.AdultNum(), 0);
    }

    void loadWithMissingColumnRaisesAfterEarlierFields()
    {
        TTestDatabase db;
        db.Insert("Room", {{"ID", "{R}"}, {"Name", "101"}, {"Phone", "555"}});
        TDataSet& query = MainDataModule->MainQuery();
        // The query leaves out Phone and every column after it.
        MainDataModule->OpenSQL(query, "SELECT ID, Name FROM Room");
        TRoom room;
        room.SetPhone("old");
        // Fields load in binding order and stop at the first missing column: ID and Name are
        // already set when Phone's lookup throws. Phone keeps "old", since nothing is undone.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, room.LoadFromDataSet(query));
        QCOMPARE(room.ID(), QStringLiteral("{R}"));
        QCOMPARE(room.Name(), QStringLiteral("101"));
        QCOMPARE(room.Phone(), QStringLiteral("old"));
    }
};

OSTRAKON_TEST(TRecordsListsTest);
#include "tst_RecordsLists.moc"
