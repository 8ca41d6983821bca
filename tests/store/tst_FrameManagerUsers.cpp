/*
 * Checks the user side of the data manager. It covers a start-up that needs a live user, login by
 * user ID, the upgrade of stored MD5 digests to salted argon2id hashes, password changes, and
 * loading, name-checking, saving and soft-deleting users. Tests that need users present at
 * start-up build TTestDatabase with WithoutFrameManager, insert rows and then call
 * StartFrameManager, because start-up loads the live users into FrameManager's own list. The other
 * tests let TTestDatabase start the manager, with Admin's password stored as the digest of the
 * empty text. The password helpers are also checked directly.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "core/AppErrors.h"
#include "store/FrameManagerClasses.h"
#include "store/MD5Utils.h"
#include "store/PasswordUtils.h"
#include "store/SysUserDSClasses.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Equal to MD5Hex(""), as the digest tests in the helpers show. It is the value held for Admin's
// empty password.
const QString EmptyDigest = QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");

// Inserts a user row directly, storing the password as its MD5 digest, the older form that Login
// is expected to upgrade. Status and RoleID are fixed at 1.
QString InsertUser(TTestDatabase& db, const QString& name, const QString& password = QString(),
                   int isDelete = 0)
{
    const QString id = TTestDatabase::NewID();
    db.Insert("SysUser", {{"ID", id},
                          {"Name", name},
                          {"Password", MD5Hex(password)},
                          {"Status", 1},
                          {"RoleID", 1},
                          {"IsDelete", isDelete}});
    return id;
}

} // namespace

class TFrameManagerUsersTest : public QObject {
    Q_OBJECT

private slots:
    void constructionNeedsALiveUser_data()
    {
        QTest::addColumn<QString>("breakage");
        // Each row breaks the user table a different way before start-up, and all three must make
        // StartFrameManager throw.
        QTest::newRow("every user deleted") << "Update SysUser Set IsDelete = 1";
        QTest::newRow("no user at all") << "Delete From SysUser";
        QTest::newRow("no user table") << "Drop Table SysUser";
    }

    void constructionNeedsALiveUser()
    {
        QFETCH(QString, breakage);
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        db.Exec(breakage);
        try {
            db.StartFrameManager();
            // Reached only if start-up did not throw.
            QFAIL("the data manager started without a live user");
        } catch (const EAppError& e) {
            // Only the text before the first newline is compared.
            QCOMPARE(e.Message().section('\n', 0, 0), QStringLiteral("database error"));
        }
        // A failed start must leave the global FrameManager null.
        QVERIFY(FrameManager == nullptr);
    }

    void constructionLoadsLiveUsersAndNoCurrentUser()
    {
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        // This deleted user with an empty password is inserted before start-up so that start-up
        // could see it.
        InsertUser(db, "Gone", "", 1);
        InsertUser(db, "Bea");
        db.StartFrameManager();
        TSysUserList* users = FrameManager->Users();
        // Only live users are loaded at start; "Gone" is left out.
        QCOMPARE(SortedNames(*users), QStringList({"Admin", "Bea"}));
        // No one is logged in after start: the current user object exists but has an empty ID.
        QVERIFY(FrameManager->CurrentUser()->ID().isEmpty());
    }

    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("succeeds");
        // Users: Admin (empty password), Bea ("Se'cret"), Cy ("pw", deleted after start-up).
        QTest::newRow("admin, empty password") << "Admin"
                                               << "" << true;
        // A single blank is not the empty password and is refused.
        QTest::newRow("admin, any other password") << "Admin"
                                                   << " " << false;
        QTest::newRow("right password with a quote") << "Bea"
                                                     << "Se'cret" << true;
        QTest::newRow("password in other case") << "Bea"
                                                << "se'cret" << false;
        QTest::newRow("deleted after start-up") << "Cy"
                                                << "pw" << false;
        QTest::newRow("unknown user") << "nobody"
                                      << "" << false;
    }

    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, succeeds);
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        // Bea and Cy are inserted before StartFrameManager so start-up loads them. "nobody" gets a
        // fresh ID that no row holds. Login takes an ID, not a name.
        QMap<QString, QString> ids{{"Admin", TTestDatabase::AdminID},
                                   {"Bea", InsertUser(db, "Bea", "Se'cret")},
                                   {"Cy", InsertUser(db, "Cy", "pw")},
                                   {"nobody", TTestDatabase::NewID()}};
        db.StartFrameManager();
        // Cy is deleted after start-up, so the loaded user list still holds Cy. The failing row
        // shows that Login refuses this user anyway.
        db.Exec("Update SysUser Set IsDelete = 1 Where Name = 'Cy'");

        // On success Login returns the user's ID and makes that user current. On failure it
        // returns an empty string and the current user stays as it was, here the empty one from
        // start-up.
        const QString result = FrameManager->Login(ids[user], password);
        QCOMPARE(result, succeeds ? ids[user] : QString());
        QCOMPARE(FrameManager->CurrentUser()->ID(), result);
        QCOMPARE(FrameManager->CurrentUser()->Name(), succeeds ? user : QString());
    }

    void failedLoginKeepsCurrentUserAndNeverRaises()
    {
        TTestDatabase db;
        QCOMPARE(FrameManager->Login(TTestDatabase::AdminID, ""), QString(TTestDatabase::AdminID));
        QCOMPARE(FrameManager->Login(TTestDatabase::AdminID, "wrong"), QString());
        // With the user table gone, Login returns empty instead of throwing.
        db.Exec("Drop Table SysUser");
        QCOMPARE(FrameManager->Login(TTestDatabase::AdminID, ""), QString());
        // Both failed logins leave Admin, from the first login, as the current user.
        QCOMPARE(FrameManager->CurrentUser()->Name(), QStringLiteral("Admin"));
    }

    void changePasswordNeedsTheOldOne()
    {
        TTestDatabase db;
        FrameManager->Login(TTestDatabase::AdminID, "");
        const auto stored = [&] {
            return db.Value("Select Password From SysUser Where ID = ?", {TTestDatabase::AdminID});
        };
        const QString before = stored();

        try {
            FrameManager->ChangePassword("wrong", "new");
            QFAIL("a wrong old password was accepted");
        } catch (const EAppError& e) {
            // The refusal is an EAppError with an empty message.
            QCOMPARE(e.Message(), QString());
        }
        // The stored password is untouched by the refused change.
        QCOMPARE(stored(), before);

        // The old password is the empty one. The new one holds a quote to check that it is stored
        // and matched unaltered.
        FrameManager->ChangePassword("", "n'ew");
        QVERIFY(stored().startsWith("$argon2id$"));
        QVERIFY(PasswordMatches(stored(), "n'ew"));
        QCOMPARE(FrameManager->Login(TTestDatabase::AdminID, "n'ew"), QString(TTestDatabase::AdminID));
        // The old empty password no longer logs in.
        QCOMPARE(FrameManager->Login(TTestDatabase::AdminID, ""), QString());
    }

    void changePasswordAcceptsAnOldDigestAsTheOldPassword()
    {
        TTestDatabase db;
        FrameManager->Login(TTestDatabase::AdminID, "");
        // Gives Admin the MD5 digest of "old", as an account not yet upgraded would hold.
        db.Exec("Update SysUser Set Password = ? Where ID = ?", {MD5Hex("old"), TTestDatabase::AdminID});
        // The old password is accepted against that digest, and the new one is written as an
        // argon2id hash.
        FrameManager->ChangePassword("old", "fresh");
        const QString stored =
            db.Value("Select Password From SysUser Where ID = ?", {TTestDatabase::AdminID});
        QVERIFY(stored.startsWith("$argon2id$"));
        QVERIFY(PasswordMatches(stored, "fresh"));
    }

    void loginReplacesAnOldDigestWithASaltedHash_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty default password") << "" << MD5Hex("");
        QTest::newRow("plain letters") << "Se'cret" << MD5Hex("Se'cret");
        // A non-ASCII password checks that Login hashes the text with the same encoding MD5Hex
        // uses.
        QTest::newRow("8-bit letters")
            << QString::fromUtf8("M\u00fcller\u20ac") << MD5Hex(QString::fromUtf8("M\u00fcller\u20ac"));
        // A digest stored in lower-case hex still matches, so the comparison ignores the case of
        // the hex digits.
        QTest::newRow("digest stored in lower case") << "pw" << MD5Hex("pw").toLower();
    }

    void loginReplacesAnOldDigestWithASaltedHash()
    {
        QFETCH(QString, password);
        QFETCH(QString, digest);
        TTestDatabase db;
        db.Exec("Update SysUser Set Password = ? Where ID = ?", {digest, TTestDatabase::AdminID});
        const auto stored = [&] {
            return db.Value("Select Password From SysUser Where ID = ?", {TTestDatabase::AdminID});
        };

        // A wrong password fails and leaves the digest as it was; only a successful login upgrades
        // it.
        QCOMPARE(FrameManager->Login(TTestDatabase::AdminID, password + "x"), QString());
        QCOMPARE(stored(), digest);

        // The right password logs in, and the digest is replaced by an argon2id hash that the
        // current user object carries too.
        QCOMPARE(FrameManager->Login(TTestDatabase::AdminID, password), QString(TTestDatabase::AdminID));
        const QString upgraded = stored();
        QVERIFY2(upgraded.startsWith("$argon2id$"), qPrintable(upgraded));
        QCOMPARE(FrameManager->CurrentUser()->Password(), upgraded);

        // The new form lets the same password in, and only that one, and is kept from now on.
        QCOMPARE(FrameManager->Login(TTestDatabase::AdminID, password), QString(TTestDatabase::AdminID));
        QCOMPARE(stored(), upgraded);
        QCOMPARE(FrameManager->Login(TTestDatabase::AdminID, password + "x"), QString());
    }

    void loginSucceedsWhenTheDigestCannotBeReplaced()
    {
        TTestDatabase db;
        db.FailOn("NoWrites", "Update", "SysUser");
        // Login still succeeds when the upgraded hash cannot be written, and the stored digest
        // stays as it was.
        QCOMPARE(FrameManager->Login(TTestDatabase::AdminID, ""), QString(TTestDatabase::AdminID));
        QCOMPARE(db.Value("Select Password From SysUser Where ID = ?", {TTestDatabase::AdminID}),
                 EmptyDigest);
    }

    void equalPasswordsAreStoredDifferently()
    {
        // Two hashes of the same password differ, each having its own salt, yet both verify and
        // neither accepts another case.
        const QString first = PasswordHash("same");
        const QString second = PasswordHash("same");
        QVERIFY(first != second);
        QVERIFY(PasswordMatches(first, "same") && PasswordMatches(second, "same"));
        QVERIFY(!PasswordMatches(first, "Same"));
        // A fresh argon2id hash needs no rehash, while an MD5 digest does.
        QVERIFY(!PasswordNeedsRehash(first));
        QVERIFY(PasswordNeedsRehash(MD5Hex("same")));
        // Empty, plain-text and malformed argon2id values never match, even when the plain text
        // equals the password.
        for (const QString& stored : {QString(), QString("plain text"), QString("$argon2id$broken")})
            QVERIFY(!PasswordMatches(stored, "plain text"));
    }

    void loadUserListMatchesAnyPartOfNames_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("names");
        // Live users: Admin, Anna, anton, Banan, " Ann"; deleted: Andy.
        QTest::newRow("empty lists all") << "" << QStringList({" Ann", "Admin", "Anna", "Banan", "anton"});
        // "an" matches anywhere and in either case: at the start of "anton", inside "Banan", after
        // the blank in " Ann". "Admin" holds no "an".
        QTest::newRow("two letters anywhere, either case")
            << "an" << QStringList({" Ann", "Anna", "Banan", "anton"});
        // _ stands for one character, so "n_n" matches the "nan" in "Banan".
        QTest::newRow("one-character wildcard") << "n_n" << QStringList({"Banan"});
        // Unlike the room type loader, the user filter is not trimmed: " A" finds only the name
        // with a blank before an A.
        QTest::newRow("leading blank is kept") << " A" << QStringList({" Ann"});
        QTest::newRow("no match") << "x" << QStringList();
        // A quote finds nothing and does not break the query.
        QTest::newRow("quote") << "O'" << QStringList();
    }

    void loadUserListMatchesAnyPartOfNames()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, names);
        TTestDatabase db;
        for (const char* name : {"Anna", "anton", "Banan", " Ann"})
            InsertUser(db, name);
        InsertUser(db, "Andy", "", 1);
        TSysUserList list;
        // The pre-filled empty user never appears in the expected names, so LoadUserList replaces
        // what the list held.
        list.Add(new TSysUser);
        FrameManager->LoadUserList(list, filter);
        QCOMPARE(SortedNames(list), names);
    }

    void userNameExists_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        // Live: Admin, O'Neil; deleted: Gone.
        QTest::newRow("own name, own id") << "O'Neil"
                                          << "O'Neil" << false;
        QTest::newRow("own name, new record") << ""
                                              << "O'Neil" << true;
        // Another user's name in a different case clashes even while editing one's own record.
        QTest::newRow("other user's name in other case") << "O'Neil"
                                                         << "ADMIN" << true;
        QTest::newRow("deleted user's name") << ""
                                             << "Gone" << false;
        QTest::newRow("unused name") << ""
                                     << "Zed" << false;
    }

    void userNameExists()
    {
        QFETCH(QString, who);
        QFETCH(QString, name);
        QFETCH(bool, exists);
        TTestDatabase db;
        const QString id = InsertUser(db, "O'Neil");
        InsertUser(db, "Gone", "", 1);
        QCOMPARE(FrameManager->UserNameExists(who.isEmpty() ? QString() : id, name), exists);
    }

    void saveUserInsertsThenUpdatesTheLiveRow()
    {
        TTestDatabase db;
        TSysUser user;
        user.SetName("Dee");
        user.SetCode("D1");
        // The password is given as a digest already. SaveUser stores it as given, since it reads
        // back as EmptyDigest.
        user.SetPassword(MD5Hex(""));
        user.SetPhone("555");
        user.SetStatus(1);
        user.SetRoleID(2);
        FrameManager->SaveUser(user);
        // The new ID is an upper-case GUID in braces.
        QVERIFY(QRegularExpression("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")
                    .match(user.ID())
                    .hasMatch());

        user.SetName("Dee Dee");
        FrameManager->SaveUser(user);
        // The second save updated the same row instead of adding one.
        QCOMPARE(db.Count("SysUser", "ID = ?", {user.ID()}), 1);

        TSysUserList list;
        FrameManager->LoadUserList(list, "Dee");
        QCOMPARE(list.Count(), 1);
        const TSysUser& saved = *list.Items(0);
        QCOMPARE(saved.Name(), QStringLiteral("Dee Dee"));
        QCOMPARE(saved.Code(), QStringLiteral("D1"));
        QCOMPARE(saved.Password(), EmptyDigest);
        QCOMPARE(saved.Phone(), QStringLiteral("555"));
        QCOMPARE(saved.Status(), 1);
        QCOMPARE(saved.RoleID(), 2);
        QCOMPARE(saved.IsDelete(), 0);
    }

    void deleteUserIsSoft()
    {
        TTestDatabase db;
        const QString id = InsertUser(db, "Eve");
        // Deletion is soft: the row stays, flagged IsDelete 1.
        FrameManager->DeleteUser(id);
        QCOMPARE(db.Count("SysUser", "ID = ? And IsDelete = 1", {id}), 1);
        TSysUserList list;
        FrameManager->LoadUserList(list, "");
        QCOMPARE(SortedNames(list), QStringList({"Admin"}));
        // A deleted user's name is free again.
        QVERIFY(!FrameManager->UserNameExists(QString(), "Eve"));
    }

    void loadUserListLeavesTheListWhenTheQueryFails()
    {
        TTestDatabase db;
        TSysUserList list;
        // The first load succeeds and leaves Admin in the list.
        FrameManager->LoadUserList(list, "");
        db.Exec("Drop Table SysUser");
        // Unlike LoadLookups, LoadUserList passes the database error on.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, FrameManager->LoadUserList(list, ""));
        // The list keeps what the earlier load put in it.
        QCOMPARE(SortedNames(list), QStringList({"Admin"}));
    }
};

OSTRAKON_TEST(TFrameManagerUsersTest);
#include "tst_FrameManagerUsers.moc"
