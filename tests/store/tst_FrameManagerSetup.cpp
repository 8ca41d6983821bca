/*
 * Checks the setup side of the data manager, reached through the global FrameManager. It covers
 * loading room types, rooms, users and lookup lists with name filters, checking for duplicate
 * names, saving, soft-deleting, and listing rows in the order they were stored. Each test first
 * builds a TTestDatabase, which the tests expect to hold a seeded user named Admin and six pay
 * methods of lookup kind 4. Rows are added either straight into tables with db.Insert or through
 * FrameManager's own Save methods. Results are read back through its Load methods or by querying
 * db directly.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "core/AppErrors.h"
#include "store/FrameManagerClasses.h"
#include "store/LookupDSClasses.h"
#include "store/RoomDSClasses.h"
#include "store/RoomTypeDSClasses.h"
#include "store/SysUserDSClasses.h"

#include <QDateTime>
#include <QTest>

namespace {

// Writes a room type row directly, bypassing FrameManager, so a test can set IsDelete itself.
// Returns the new ID so rooms can point at it through RoomTypeID.
QString InsertRoomType(TTestDatabase& db, const QString& name, int isDelete = 0)
{
    const QString id = TTestDatabase::NewID();
    db.Insert("RoomType", {{"ID", id}, {"Name", name}, {"IsDelete", isDelete}});
    return id;
}

// Stores a record of each name through the data manager, then renames the second one stored and
// saves it again; the names the list then shows, in its order.
template <typename R, typename L, typename Init, typename Save, typename Load>
QStringList StoreEditAndList(const QStringList& names, Init init, Save save, Load load)
{
    // The vector is sized once, before any save, so the references handed to save stay valid. The
    // save also stamps the record, which lets the second save of records[1] update its row instead
    // of adding one.
    std::vector<R> records(names.size());
    for (int i = 0; i < names.size(); ++i) {
        init(records[i]);
        records[i].SetName(names[i]);
        save(records[i]);
    }
    // Needs at least two names. Editing the middle record gives it the latest update time, so a
    // list ordered by that time would show it last, which the callers' expected result rules out.
    records[1].SetName(names[1] + " (edited)");
    save(records[1]);
    L list;
    load(list);
    // Names keeps the list's own order, unlike SortedNames, because the order is what the callers
    // compare.
    return Names(list);
}

} // namespace

class TFrameManagerSetupTest : public QObject {
    Q_OBJECT

private slots:
    // Rooms, room types and users are filtered alike: any part of a name, the letter case of every
    // alphabet ignored, and the wildcards a user may type still standing for other characters.
    void filtersMatchAnyPartInEveryAlphabet_data()
    {
        // The list column picks which of three loaders runs. The expected names are compared
        // sorted, so the row order is not checked here.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        // Each list holds "Double", "Émile Suite", "Öko-Zimmer" and "Двухместный".
        for (const char* list : {"room types", "rooms", "users"}) {
            const QByteArray l(list);
            QTest::newRow(l + ": beginning, other case") << list << "doub" << QStringList{"Double"};
            QTest::newRow(l + ": accented capital") << list << "émile" << QStringList{"Émile Suite"};
            QTest::newRow(l + ": umlaut inside") << list << "ko-ZIMMER" << QStringList{"Öko-Zimmer"};
            QTest::newRow(l + ": umlaut capital") << list << "öko" << QStringList{"Öko-Zimmer"};
            QTest::newRow(l + ": Cyrillic") << list << "ДВУХ" << QStringList{"Двухместный"};
            // "d%e" finds "Double" only because % stands for any run of characters between d and
            // e; no stored name contains the text literally.
            QTest::newRow(l + ": typed %") << list << "d%e" << QStringList{"Double"};
            // Likewise _ stands for exactly one character, here the u of "Suite".
            QTest::newRow(l + ": typed _") << list << "s_ite" << QStringList{"Émile Suite"};
            QTest::newRow(l + ": no match") << list << "triple" << QStringList{};
        }
    }

    void filtersMatchAnyPartInEveryAlphabet()
    {
        QFETCH(QString, list);
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        TTestDatabase db;
        // The names span plain Latin, accented capitals, umlauts and Cyrillic, so case folding is
        // checked beyond ASCII.
        const QStringList stored{"Double", "Émile Suite", "Öko-Zimmer", "Двухместный"};
        QStringList found;
        // Room types and users go in as raw rows and rooms through SaveTestRoom. All three then
        // pass through their FrameManager loader with the same filter.
        if (list == "room types") {
            for (const QString& name : stored)
                InsertRoomType(db, name);
            TRoomTypeList types;
            FrameManager->LoadRoomTypes(types, filter);
            found = SortedNames(types);
        } else if (list == "rooms") {
            for (const QString& name : stored)
                SaveTestRoom(name, "Kind");
            TRoomList rooms;
            // Only the name filter varies. The other LoadRooms arguments are held at empty, zero
            // and null in every test here.
            FrameManager->LoadRooms(rooms, filter, QString(), 0, 0, nullptr);
            found = SortedNames(rooms);
        } else {
            for (const QString& name : stored)
                db.Insert("SysUser", {{"ID", TTestDatabase::NewID()}, {"Name", name}, {"IsDelete", 0}});
            TSysUserList users;
            FrameManager->LoadUserList(users, filter);
            found = SortedNames(users);
            // The seeded Admin user is dropped because the expected lists name only the four
            // stored users.
            found.removeAll("Admin");
        }
        // Both sides are sorted, so the loader's row order plays no part in this check.
        names.sort();
        QCOMPARE(found, names);
    }

    void loadRoomTypesMatchesAnywhereAfterTrimming_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        // Live: Double, Twin double, Single, Queen's; deleted: Double deluxe.
        QTest::newRow("empty lists all") << "" << QStringList({"Double", "Queen's", "Single", "Twin double"});
        // " OU " is trimmed to "OU", which matches case-insensitively inside "Double" and "Twin
        // double".
        QTest::newRow("blanks around two letters") << " OU " << QStringList({"Double", "Twin double"});
        // Tab, CR and LF are trimmed like blanks, leaving "sin", which finds only "Single".
        QTest::newRow("control characters trimmed") << "\tsin\r\n" << QStringList({"Single"});
        QTest::newRow("only blanks lists all")
            << "   " << QStringList({"Double", "Queen's", "Single", "Twin double"});
        // A quote in the filter is matched as a literal character and must not break the query.
        QTest::newRow("quote") << "n's" << QStringList({"Queen's"});
        // Only the ends are trimmed: "n d" keeps its inner blank and matches the "n d" spanning
        // "Twin double".
        QTest::newRow("inner blank kept") << "n d" << QStringList({"Twin double"});
    }

    void loadRoomTypesMatchesAnywhereAfterTrimming()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        TTestDatabase db;
        for (const char* name : {"Double", "Twin double", "Single", "Queen's"})
            InsertRoomType(db, name);
        InsertRoomType(db, "Double deluxe", 1);
        TRoomTypeList list;
        FrameManager->LoadRoomTypes(list, filter);
        QCOMPARE(SortedNames(list), names);
    }

    void nameChecksIgnoreCaseAndDeletedRows_data()
    {
        // The table column picks which name check runs and which table gets the two rows. ownID
        // passes the live row's own ID, as when that record is being edited.
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("ownID");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        // Each table holds a live "Sea View" and a deleted "Old Wing".
        for (const char* table : {"RoomType", "Room", "Lookup"}) {
            const QByteArray t(table);
            // A new record (null ID) asking for "SEA VIEW" clashes with the live "Sea View"
            // because the check ignores case.
            QTest::newRow(t + ": other case, new record") << table << false << "SEA VIEW" << true;
            // The same name under the row's own ID is no clash, so a record can be saved again
            // without being renamed.
            QTest::newRow(t + ": own name, own id") << table << true << "Sea View" << false;
            // Soft-deleted rows give up their names, so "Old Wing" may be used again.
            QTest::newRow(t + ": deleted name") << table << false << "Old Wing" << false;
            // "Sea' View" differs from "Sea View" and must be compared as text without breaking
            // the query.
            QTest::newRow(t + ": quote in name") << table << false << "Sea' View" << false;
        }
    }

    void nameChecksIgnoreCaseAndDeletedRows()
    {
        QFETCH(QString, table);
        QFETCH(bool, ownID);
        QFETCH(QString, name);
        QFETCH(bool, exists);
        TTestDatabase db;
        const QString id = TTestDatabase::NewID();
        QVariantMap live{{"ID", id}, {"Name", "Sea View"}};
        QVariantMap deleted{{"ID", TTestDatabase::NewID()}, {"Name", "Old Wing"}, {"IsDelete", 1}};
        // Lookup rows also need a kind. Both rows go under kind 4, the kind later passed to
        // LookupNameExists, and the chained assignment sets it in both maps.
        if (table == "Lookup")
            live["LookupID"] = deleted["LookupID"] = 4;
        db.Insert(table, live);
        db.Insert(table, deleted);
        // An empty QString is passed for a record not yet stored.
        const QString ask = ownID ? id : QString();
        bool result = false;
        if (table == "RoomType")
            result = FrameManager->RoomTypeNameExists(ask, name);
        else if (table == "Room")
            result = FrameManager->RoomNameExists(ask, name);
        else
            result = FrameManager->LookupNameExists(ask, 4, name);
        QCOMPARE(result, exists);
    }

    void lookupNameExistsOnlyWithinItsKind()
    {
        TTestDatabase db;
        // "visa" clashes with the seeded pay method "Visa" of kind 4 despite the case. Under kind
        // 3 the same name is free, so names are unique only within a kind.
        QVERIFY(FrameManager->LookupNameExists(QString(), 4, "visa"));
        QVERIFY(!FrameManager->LookupNameExists(QString(), 3, "Visa"));
    }

    void saveRoomTypeStampsTimeAndID()
    {
        TTestDatabase db;
        // Taken one second back because the stamp keeps whole seconds only. For example, a save at
        // 10:00:00.7 is stamped 10:00:00, which is earlier than a "before" read at 10:00:00.5.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        TRoomType type;
        type.SetName("Suite");
        FrameManager->SaveRoomType(type);
        // 38 characters is a GUID wrapped in braces: 32 hex digits, 4 dashes and 2 braces.
        QCOMPARE(type.ID().size(), 38);
        const QDateTime stamped = QDateTime::fromString(type.UpdateTime(), "yyyy-MM-dd HH:mm:ss");
        QVERIFY2(stamped >= before && stamped <= QDateTime::currentDateTime(), qPrintable(type.UpdateTime()));
        // The stamp set on the object is the same value written to the row.
        QCOMPARE(db.Value("Select UpdateTime From RoomType Where ID = ?", {type.ID()}), type.UpdateTime());

        type.SetName("Grand Suite");
        // Saving the same object again updates its row, so only "Grand Suite" is listed and not
        // "Suite" as well.
        FrameManager->SaveRoomType(type);
        TRoomTypeList list;
        FrameManager->LoadRoomTypes(list, "suite");
        QCOMPARE(SortedNames(list), QStringList({"Grand Suite"}));
    }

    void deleteRoomTypeRefusedWhileLiveRoomsUseIt_data()
    {
        // roomIsDelete holds the IsDelete flag of each room pointing at the type. deleted says
        // whether DeleteRoomType should succeed.
        QTest::addColumn<QList<int>>("roomIsDelete");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("no rooms") << QList<int>() << true;
        QTest::newRow("only deleted rooms") << QList<int>({1, 1}) << true;
        QTest::newRow("one live room") << QList<int>({1, 0}) << false;
    }

    void deleteRoomTypeRefusedWhileLiveRoomsUseIt()
    {
        QFETCH(QList<int>, roomIsDelete);
        QFETCH(bool, deleted);
        TTestDatabase db;
        const QString typeID = InsertRoomType(db, "Twin");
        for (int isDelete : roomIsDelete)
            db.Insert("Room",
                      {{"ID", TTestDatabase::NewID()}, {"RoomTypeID", typeID}, {"IsDelete", isDelete}});
        // Deletion is refused only while a room with IsDelete 0 refers to the type; soft-deleted
        // rooms do not block it.
        QCOMPARE(FrameManager->DeleteRoomType(typeID), deleted);
        // A successful delete is soft: the row stays with IsDelete 1. A refused delete leaves the
        // flag at 0.
        QCOMPARE(db.Count("RoomType", "ID = ? And IsDelete = 1", {typeID}), deleted ? 1 : 0);
    }

    void savedRoomLoadsBackWithEveryColumn()
    {
        TTestDatabase db;
        TRoom room;
        // The quote in the name is also used as the filter below, so quoting is exercised on both
        // save and load.
        room.SetName("O'Hara 1");
        room.SetPhone("201");
        // No room type row is inserted; the ID and the RoomType text are expected back exactly as
        // saved.
        room.SetRoomTypeID("{TYPE}");
        room.SetRoomType("Double");
        room.SetRoomSize("24 m2");
        room.SetStatus(1);
        room.SetDescription("Sea view; quiet");
        FrameManager->SaveRoom(room);
        QVERIFY(!room.UpdateTime().isEmpty());

        TRoomList list;
        // Filtering on the full name makes this room the only match.
        FrameManager->LoadRooms(list, "O'Hara 1", QString(), 0, 0, nullptr);
        QCOMPARE(list.Count(), 1);
        const TRoom& loaded = *list.Items(0);
        QCOMPARE(loaded.ID(), room.ID());
        QCOMPARE(loaded.Phone(), QStringLiteral("201"));
        QCOMPARE(loaded.RoomTypeID(), QStringLiteral("{TYPE}"));
        QCOMPARE(loaded.RoomType(), QStringLiteral("Double"));
        QCOMPARE(loaded.RoomSize(), QStringLiteral("24 m2"));
        QCOMPARE(loaded.Status(), 1);
        QCOMPARE(loaded.Description(), QStringLiteral("Sea view; quiet"));
        QCOMPARE(loaded.UpdateTime(), room.UpdateTime());
    }

    void deletedRoomIsInvisible()
    {
        TTestDatabase db;
        const TRoom room = SaveTestRoom("301");
        FrameManager->DeleteRoom(room.ID());
        TRoomList list;
        FrameManager->LoadRooms(list, "", QString(), 0, 0, nullptr);
        QCOMPARE(list.Count(), 0);
        // The row stays in the table marked deleted; only the loaders hide it.
        QCOMPARE(db.Count("Room", "IsDelete = 1"), 1);
    }

    void savingARecordWhoseRowWasDeletedIsRejected()
    {
        TTestDatabase db;
        TRoom room = SaveTestRoom("401");
        FrameManager->DeleteRoom(room.ID());
        // room still carries its ID, but its row is now marked deleted, so SaveRoom throws
        // EDatabaseError instead of writing.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, FrameManager->SaveRoom(room));
        // The rejected save must not have inserted a second row under the same ID.
        QCOMPARE(db.Count("Room", "ID = ?", {room.ID()}), 1);
    }

    // A list shows its rows in the order they were first stored, whatever was edited since: a
    // room, say, does not move to the end of the list because its phone number changed.
    void listsKeepTheOrderRowsWereStoredIn_data()
    {
        QTest::addColumn<QString>("list");
        // The same store, edit and list flow runs for each of four lists.
        for (const char* list : {"room types", "rooms", "users", "pay methods"})
            QTest::newRow(list) << list;
    }

    void listsKeepTheOrderRowsWereStoredIn()
    {
        QFETCH(QString, list);
        TTestDatabase db;
        const QStringList stored{"Bravo", "Alpha", "Charlie"};
        QStringList shown;
        if (list == "room types") {
            shown = StoreEditAndList<TRoomType, TRoomTypeList>(
                stored, [](TRoomType&) {}, [](TRoomType& t) { FrameManager->SaveRoomType(t); },
                [](TRoomTypeList& l) { FrameManager->LoadRoomTypes(l, ""); });
        } else if (list == "rooms") {
            shown = StoreEditAndList<TRoom, TRoomList>(
                stored, [](TRoom&) {}, [](TRoom& r) { FrameManager->SaveRoom(r); },
                [](TRoomList& l) { FrameManager->LoadRooms(l, "", QString(), 0, 0, nullptr); });
        } else if (list == "users") {
            shown = StoreEditAndList<TSysUser, TSysUserList>(
                stored, [](TSysUser&) {}, [](TSysUser& u) { FrameManager->SaveUser(u); },
                [](TSysUserList& l) { FrameManager->LoadUserList(l, ""); });
            // Drops the seeded Admin user, which is not among the stored names.
            shown.removeAll("Admin");
        } else {
            shown = StoreEditAndList<TLookup, TLookupList>(
                stored, [](TLookup& p) { p.SetLookupID(4); }, [](TLookup& p) { FrameManager->SaveLookup(p); },
                [](TLookupList& l) { FrameManager->LoadLookups(l, 4); });
            shown = shown.mid(6); // after the six seeded ones
        }
        // Alpha was edited last yet keeps second place.
        QCOMPARE(shown, (QStringList{"Bravo", "Alpha (edited)", "Charlie"}));
    }

    void seededPayMethodsLoad()
    {
        TTestDatabase db;
        TLookupList list;
        FrameManager->LoadLookups(list, 4);
        QCOMPARE(SortedNames(list),
                 QStringList({"American Express", "Bank Transfer", "Cash", "Cheque", "MasterCard", "Visa"}));
        for (int i = 0; i < list.Count(); ++i) {
            QCOMPARE(list.Items(i)->LookupID(), 4);
            // Among the seeded pay methods, only "Cash" is flagged as a system item.
            QCOMPARE(list.Items(i)->IsSystem(), list.Items(i)->Name() == "Cash" ? 1 : 0);
        }
    }

    void newLookupIsStoredAsSystemItem()
    {
        TTestDatabase db;
        TLookup lookup;
        lookup.SetName("Voucher");
        lookup.SetLookupID(4);
        FrameManager->SaveLookup(lookup);
        TLookupList list;
        FrameManager->LoadLookups(list, 4);
        const QString id = list.IDByName("Voucher");
        QCOMPARE(id, lookup.ID());
        // Both flags are read in one value. A lookup added through SaveLookup is stored with
        // IsSystem 1 and IsDelete 0.
        QCOMPARE(db.Value("Select IsSystem || '/' || IsDelete From Lookup Where ID = ?", {id}),
                 QStringLiteral("1/0"));

        FrameManager->DeleteLookup(id);
        // Reloading into the same list must drop the deleted entry left from the earlier load.
        FrameManager->LoadLookups(list, 4);
        QCOMPARE(list.IDByName("Voucher"), QString());
    }

    void loadLookupsSwallowsErrors()
    {
        TTestDatabase db;
        TLookupList list;
        // The pre-filled item shows that the list is emptied even when the query cannot run.
        list.Add(new TLookup);
        db.Exec("Drop Table Lookup");
        // LoadLookups raises nothing on a missing table, whereas LoadUserList throws in the same
        // case.
        FrameManager->LoadLookups(list, 4);
        QCOMPARE(list.Count(), 0);
    }
};

OSTRAKON_TEST(TFrameManagerSetupTest);
#include "tst_FrameManagerSetup.moc"
