/*
 * Qt Test cases for the user administration section. Each creates a TTestDatabase, calls LogIn and
 * lets a TScriptedUi answer dialogs and messages while recording what was asked. Tests drive the
 * section through its buttons, grid rows and action methods. They then check the SysUser rows, the
 * grid's texts and which commands are enabled. Data-driven cases cover roles, availability,
 * duplicate names, the rule that keeps the last available administrator, and name filtering; the
 * last case checks that column widths are read from and written to the configuration.
 */
#include "admin/AdminSectionFrm.h"
#include "common/ScriptedUi.h"
#include "common/SectionTestKit.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "core/ConfigManagerClasses.h"
#include "store/MD5Utils.h"
#include "store/PasswordUtils.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace SectionTestKit;

namespace {

// Grid column indices as the tests use them; colStatus is the "Available" check-box column.
enum { colName, colCode, colPhone, colStatus };

// Inserts a user straight into SysUser with the password stored as MD5Hex("secret") and the code
// taken from the first two letters in capitals, so "Bob" gets "BO". The defaults are available,
// role 0 and not deleted. Returns the new ID.
QString AddUser(TTestDatabase& db, const QString& name, int status = 1, int isDelete = 0, int roleID = 0)
{
    const QString id = TTestDatabase::NewID();
    db.Insert("SysUser", {{"ID", id},
                          {"Name", name},
                          {"Code", name.left(2).toUpper()},
                          {"Password", MD5Hex("secret")},
                          {"Phone", ""},
                          {"Status", status},
                          {"RoleID", roleID},
                          {"IsDelete", isDelete}});
    return id;
}

// The first matching row as the tests read it, fields split by '|'. QList::value gives an empty
// string when no row matches.
QString UserRow(TTestDatabase& db, const QString& where, const QVariantList& params)
{
    return db.Rows("Select Name, Code, Phone, Status, RoleID, Password From SysUser Where " + where, params)
        .value(0);
}

} // namespace

class TestAdminSection : public QObject {
    Q_OBJECT
private slots:
    void layoutAndCaptions();
    void addStoresANewAccount_data();
    void addStoresANewAccount();
    void editKeepsThePasswordAndTakesTheRoleFromTheBox_data();
    void editKeepsThePasswordAndTakesTheRoleFromTheBox();
    void builtInAdministratorStaysOne();
    void lastAvailableAdministratorStays_data();
    void lastAvailableAdministratorStays();
    void duplicateNamesAreRefused_data();
    void duplicateNamesAreRefused();
    void builtInAdministratorIsNotDeleted();
    void deleteSoftDeletesAndLeavesTheCommandsAsTheyWere();
    void withoutRoleNothingChanges();
    void filterMatchesAnyPartOfTheName_data();
    void filterMatchesAnyPartOfTheName();
    void keysOfTheMainWindowActHere();
    void columnWidthsGoToConfig();
};

void TestAdminSection::layoutAndCaptions()
{
    TTestDatabase db;
    LogIn();
    // Bob is unavailable (status 0) yet still listed after the built-in Admin.
    AddUser(db, "Bob", 0);
    auto section = ShownSection<TAdminSectionForm>();

    QCOMPARE(section->objectName(), QString("AdminSectionForm"));
    QVERIFY(!section->findChild<QWidget*>("MainPages"));
    QCOMPARE(Child<QWidget>(section.get(), "MainGrid")->parent(), Child<QWidget>(section.get(), "Panel1"));
    QCOMPARE(Child<QWidget>(section.get(), "StaffTable"), section->MainGrid->Table());
    QStringList buttons;
    for (const char* name : {"cxButton2", "cxButton3", "cxButton4"}) {
        auto* button = Child<QPushButton>(section.get(), name);
        QCOMPARE(button->parent(), Child<QWidget>(section.get(), "Panel2"));
        buttons << button->text();
    }
    QCOMPARE(buttons, (QStringList{"&Add...", "&Edit...", "Delete"}));
    QCOMPARE(Child<QGroupBox>(section.get(), "grpGroups")->title(), QString("Users"));
    TGridView* grid = section->MainGrid;
    QCOMPARE(grid->Column(colStatus)->Caption(), QString("Available"));
    QVERIFY(grid->Column(colStatus)->CheckBox());
    QCOMPARE(ColumnTexts(grid, colName), (QStringList{"Admin", "Bob"}));
}

void TestAdminSection::addStoresANewAccount_data()
{
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("administrator");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("role");
    // An empty "ticked" or "administrator" leaves that box untouched. The expected role is 1 only
    // when the administrator box is ticked, and 2 otherwise.
    QTest::newRow("boxes left alone") << ""
                                      << "" << 0 << 2;
    QTest::newRow("available ticked") << "1"
                                      << "" << 1 << 2;
    QTest::newRow("administrator ticked") << ""
                                          << "1" << 0 << 1;
}

// A new account has the empty password and starts as other staff (role 2); it is not offered at
// login before the next start, since the login list is read once.
void TestAdminSection::addStoresANewAccount()
{
    QFETCH(QString, ticked);
    QFETCH(QString, administrator);
    QFETCH(int, status);
    QFETCH(int, role);
    TTestDatabase db;
    LogIn();
    const int loginUsers = FrameManager->Users()->Count();
    auto section = ShownSection<TAdminSectionForm>();

    TScriptedUi ui;
    QMap<QString, QString> entries{{"edtName", "Carla"}, {"edtCode", "CA"}, {"edtPhone", "77"}};
    if (!ticked.isEmpty())
        entries.insert("edtStatus", ticked);
    if (!administrator.isEmpty())
        entries.insert("edtAdministrator", administrator);
    bool startsUnticked = false;
    // Before filling, the hook records the new dialog's start state: both boxes unticked and the
    // administrator box enabled.
    ui.Dialogs = {[&](QDialog& d) {
        startsUnticked = !Child<QCheckBox>(&d, "edtStatus")->isChecked() &&
                         !Child<QCheckBox>(&d, "edtAdministrator")->isChecked() &&
                         Child<QCheckBox>(&d, "edtAdministrator")->isEnabled();
        return FillAndOk(entries)(d);
    }};
    QTest::mouseClick(Child<QPushButton>(section.get(), "cxButton2"), Qt::LeftButton);

    QVERIFY(startsUnticked);
    QCOMPARE(ui.Asked.first().Title, QString("Add User"));
    const QString row = UserRow(db, "Name = ?", {"Carla"});
    // The first five fields, for example "Carla|CA|77|1|2" in the "available ticked" row.
    QCOMPARE(row.section('|', 0, 4), QString("Carla|CA|77|%1|%2").arg(status).arg(role));
    // A new user logs in with an empty password, stored salted and slow like any other.
    QVERIFY(row.section('|', 5).startsWith("$argon2id$"));
    QVERIFY(PasswordMatches(row.section('|', 5), QString()));
    QCOMPARE(FocusedText(section->MainGrid, colName), QString("Carla"));
    QCOMPARE(section->MainGrid->DisplayText(section->MainGrid->FocusedRow(), colCode), QString("CA"));
    QCOMPARE(FrameManager->Users()->Count(), loginUsers);
    // After the add, the new row has focus and Delete is enabled.
    QVERIFY(section->DeleteAction->isEnabled());
}

void TestAdminSection::editKeepsThePasswordAndTakesTheRoleFromTheBox_data()
{
    QTest::addColumn<int>("storedRole");
    QTest::addColumn<QString>("administrator"); // what the box is set to; empty leaves it
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("savedRole");
    // "shown" is the dialog's start state: name, code, available box and administrator box.
    // AddUser stores an available user with an empty phone.
    QTest::newRow("staff stays staff") << 2 << ""
                                       << "Bob|BO|1|0" << 2;
    QTest::newRow("staff made administrator") << 2 << "1"
                                              << "Bob|BO|1|0" << 1;
    QTest::newRow("administrator stays one") << 1 << ""
                                             << "Bob|BO|1|1" << 1;
    QTest::newRow("administrator demoted") << 1 << "0"
                                           << "Bob|BO|1|1" << 2;
}

void TestAdminSection::editKeepsThePasswordAndTakesTheRoleFromTheBox()
{
    QFETCH(int, storedRole);
    QFETCH(QString, administrator);
    QFETCH(QString, shown);
    QFETCH(int, savedRole);
    TTestDatabase db;
    LogIn();
    const QString id = AddUser(db, "Bob", 1, 0, storedRole);
    auto section = ShownSection<TAdminSectionForm>();
    section->SelectNext();

    TScriptedUi ui;
    QString seen;
    // Renames Bob and unticks available; the code is left as it is.
    QMap<QString, QString> entries{{"edtName", "Robert"}, {"edtStatus", "0"}};
    if (!administrator.isEmpty())
        entries.insert("edtAdministrator", administrator);
    ui.Dialogs = {[&](QDialog& d) {
        seen = Child<QLineEdit>(&d, "edtName")->text() + "|" + Child<QLineEdit>(&d, "edtCode")->text() + "|" +
               QString::number(Child<QCheckBox>(&d, "edtStatus")->isChecked()) + "|" +
               QString::number(Child<QCheckBox>(&d, "edtAdministrator")->isChecked());
        return FillAndOk(entries)(d);
    }};
    DoubleClickRow(section->MainGrid, 1);

    QCOMPARE(seen, shown);
    QCOMPARE(ui.Asked.first().Title, QString("Edit User"));
    // The phone stays empty, status becomes 0 and the role follows the box, for example
    // "Robert|BO||0|1|..." when Bob is made administrator. The stored MD5 password is kept
    // unchanged by an edit.
    QCOMPARE(UserRow(db, "ID = ?", {id}), QString("Robert|BO||0|%1|").arg(savedRole) + MD5Hex("secret"));
    QCOMPARE(ColumnTexts(section->MainGrid, colName), (QStringList{"Admin", "Robert"}));
    // The section's in-memory list takes the new status as well, not just the database.
    QCOMPARE(section->List().Items(1)->Status(), 0);
}

void TestAdminSection::builtInAdministratorStaysOne()
{
    TTestDatabase db;
    // Every existing account, the built-in Admin among them, is set to role 2. Bob is then added
    // as an available administrator, so the last-administrator rule plays no part.
    db.Exec("Update SysUser Set RoleID = 2");
    AddUser(db, "Bob", 1, 0, 1);
    LogIn();
    auto section = ShownSection<TAdminSectionForm>();

    TScriptedUi ui;
    bool boxLocked = false;
    ui.Dialogs = {[&](QDialog& d) {
        auto* box = Child<QCheckBox>(&d, "edtAdministrator");
        // The test expects the built-in account's box to show ticked and disabled even with role 2
        // stored. The click that follows is ignored by the disabled box.
        boxLocked = box->isChecked() && !box->isEnabled();
        QTest::mouseClick(box, Qt::LeftButton);
        return FillAndOk({{"edtCode", "AD"}})(d);
    }};
    // Edits the focused row, the built-in account at the top, and saving is expected to store role
    // 1 for it again.
    section->EditActionExecute();

    QVERIFY(boxLocked);
    QCOMPARE(db.Value("Select RoleID From SysUser Where ID = ?", {QString(TTestDatabase::AdminID)}),
             QString("1"));
}

// The last available administrator can be neither demoted, nor made unavailable, nor deleted;
// another available administrator lets each of these go through.
void TestAdminSection::lastAvailableAdministratorStays_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("adminAvailable"); // the built-in administrator, also one
    QTest::addColumn<bool>("refused");
    // Each change to Bob comes in two rows, as the last available administrator and with Admin
    // also available. Two more rows make Admin unavailable.
    for (const char* change : {"demote Bob", "make Bob unavailable", "delete Bob"}) {
        const QByteArray c(change);
        QTest::newRow(c + ", the last one") << change << false << true;
        QTest::newRow(c + ", Admin still there") << change << true << false;
    }
    QTest::newRow("make Admin unavailable, the last one") << "make Admin unavailable" << false << true;
    QTest::newRow("make Admin unavailable, Bob still there") << "make Admin unavailable" << true << false;
}

void TestAdminSection::lastAvailableAdministratorStays()
{
    QFETCH(QString, change);
    QFETCH(bool, adminAvailable);
    QFETCH(bool, refused);
    TTestDatabase db;
    const bool changesAdmin = change.contains("Admin");
    // The one other than the changed account is an available administrator only when asked.
    db.Exec(QString("Update SysUser Set Status = %1").arg(changesAdmin || adminAvailable ? 1 : 0));
    const QString bob = AddUser(db, "Bob", !changesAdmin || adminAvailable ? 1 : 0, 0, 1);
    LogIn();
    auto section = ShownSection<TAdminSectionForm>();
    // Admin is listed at row 0 and Bob at row 1.
    const int row = changesAdmin ? 0 : 1;
    section->MainGrid->FocusRow(row);
    const QString id = changesAdmin ? QString(TTestDatabase::AdminID) : bob;

    TScriptedUi ui;
    // Confirms the delete question if one is asked.
    ui.Answers = {true};
    TOkAttempt attempt;
    if (change.startsWith("delete")) {
        section->DeleteActionExecute();
    } else {
        const QString box = change.startsWith("demote") ? "edtAdministrator" : "edtStatus";
        // TryOk sets the box to "0" and presses OK; attempt.StillOpen reports whether the editor
        // stayed open after a refusal.
        ui.Dialogs = {TryOk({{box, "0"}}, attempt)};
        section->EditActionExecute();
        QCOMPARE(attempt.StillOpen, refused);
    }

    const QString stored =
        db.Rows("Select IsDelete, RoleID, Status From SysUser Where ID = ?", {id}).value(0);
    if (refused) {
        // "0|1|1" means not deleted, role 1 and available, that is, unchanged.
        QCOMPARE(stored, QString("0|1|1"));
        const QString message = change.startsWith("delete")
                                    ? "The last available administrator can not be deleted!"
                                    : "This is the last available administrator: it must stay an available "
                                      "administrator.";
        QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList{message});
        // A refused delete shows its message without asking for confirmation first.
        QVERIFY(ui.Texts(TScriptedUi::Question).isEmpty());
    } else {
        // Any difference from "0|1|1" shows the change went through.
        QVERIFY(stored != "0|1|1");
        QVERIFY(ui.Texts(TScriptedUi::Information).isEmpty());
    }
}

void TestAdminSection::duplicateNamesAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    // Names match against live users regardless of letter case, so "admin" clashes with Admin. A
    // deleted user's name is free, and a trailing blank makes a different name.
    QTest::newRow("live user") << "Bob" << true;
    QTest::newRow("other letter case") << "admin" << true;
    QTest::newRow("deleted user") << "Old" << false;
    QTest::newRow("with a blank") << "Bob " << false;
}

void TestAdminSection::duplicateNamesAreRefused()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    TTestDatabase db;
    LogIn();
    AddUser(db, "Bob");
    AddUser(db, "Old", 1, 1);
    auto section = ShownSection<TAdminSectionForm>();

    TScriptedUi ui;
    TOkAttempt attempt;
    ui.Dialogs = {TryOk({{"edtName", typed}}, attempt)};
    section->AddRecord();

    QCOMPARE(ui.Texts(TScriptedUi::Information), refused ? QStringList{"This user exists"} : QStringList());
    QCOMPARE(attempt.StillOpen, refused);
    if (refused)
        QCOMPARE(ui.Asked.last().Owner, attempt.Editor);
    // Admin and Bob make 2 live users; an accepted name makes 3.
    QCOMPARE(db.Count("SysUser", "IsDelete = 0"), refused ? 2 : 3);
}

void TestAdminSection::builtInAdministratorIsNotDeleted()
{
    TTestDatabase db;
    LogIn();
    auto section = ShownSection<TAdminSectionForm>();

    TScriptedUi ui;
    ui.Answers = {true};
    section->DeleteActionExecute();

    QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList{"The system user can not be deleted!"});
    // The refusal belongs to the section itself, since no dialog is open.
    QCOMPARE(ui.Asked.first().Owner, section.get());
    QVERIFY(ui.Texts(TScriptedUi::Question).isEmpty());
    QCOMPARE(db.Count("SysUser", "IsDelete = 0"), 1);
    QCOMPARE(ColumnTexts(section->MainGrid, colName), QStringList{"Admin"});
}

// After a delete the commands are not re-evaluated: with the list emptied they stay enabled,
// and do nothing.
void TestAdminSection::deleteSoftDeletesAndLeavesTheCommandsAsTheyWere()
{
    TTestDatabase db;
    LogIn();
    const QString id = AddUser(db, "Bob");
    auto section = ShownSection<TAdminSectionForm>();
    auto* filter = Child<QLineEdit>(section.get(), "edtFilter");
    // Return applies the filter, so only Bob is listed and focused.
    filter->setText("Bo");
    QTest::keyClick(filter, Qt::Key_Return);

    TScriptedUi ui;
    // The first question is declined and the row stays; the second is accepted and IsDelete
    // becomes 1.
    ui.Answers = {false, true};
    section->DeleteRecord();
    QCOMPARE(db.Value("Select IsDelete From SysUser Where ID = ?", {id}), QString("0"));
    section->DeleteRecord();

    QCOMPARE(ui.Texts(TScriptedUi::Question), (QStringList{"Are you sure you want to delete this user?",
                                                           "Are you sure you want to delete this user?"}));
    QCOMPARE(db.Value("Select IsDelete From SysUser Where ID = ?", {id}), QString("1"));
    QCOMPARE(section->MainGrid->RowCount(), 0);
    QVERIFY(section->EditAction->isEnabled());
    QVERIFY(section->DeleteAction->isEnabled());
    section->EditActionExecute();
    section->DeleteActionExecute();
    // On the empty list, Edit and Delete add nothing to what was asked, so only the two questions
    // are recorded.
    QCOMPARE(ui.Asked.size(), 2);
}

void TestAdminSection::withoutRoleNothingChanges()
{
    TTestDatabase db;
    // Role 0 gives no rights. Add, delete, double click and the three buttons all do nothing:
    // nothing is asked, and Admin and Bob stay the 2 live users.
    LogIn(0);
    AddUser(db, "Bob");
    auto section = ShownSection<TAdminSectionForm>();
    section->SelectNext();

    TScriptedUi ui;
    ui.Answers = {true};
    ui.Dialogs = {FillAndOk({{"edtName", "X"}})};
    section->AddRecord();
    section->DeleteRecord();
    DoubleClickRow(section->MainGrid, 1);
    for (const char* name : {"cxButton2", "cxButton3", "cxButton4"}) {
        auto* button = Child<QPushButton>(section.get(), name);
        QVERIFY2(!button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QVERIFY(ui.Asked.isEmpty());
    QCOMPARE(db.Count("SysUser", "IsDelete = 0"), 2);
}

void TestAdminSection::filterMatchesAnyPartOfTheName_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    // The filter is a case-insensitive substring match over live users; the deleted "Bobo" never
    // shows.
    QTest::newRow("empty") << "" << QStringList{"Admin", "Bob", "Bobby", "Rob"};
    QTest::newRow("start of the name") << "Bo" << QStringList{"Bob", "Bobby"};
    QTest::newRow("any letter case") << "bob" << QStringList{"Bob", "Bobby"};
    QTest::newRow("inside the name") << "ob" << QStringList{"Bob", "Bobby", "Rob"};
}

void TestAdminSection::filterMatchesAnyPartOfTheName()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    TTestDatabase db;
    LogIn();
    for (const char* name : {"Bob", "Bobby", "Rob"})
        AddUser(db, name);
    AddUser(db, "Bobo", 1, 1);
    auto section = ShownSection<TAdminSectionForm>();

    Child<QLineEdit>(section.get(), "edtFilter")->setText(filter);
    QTest::mouseClick(Child<QPushButton>(section.get(), "btnSearch"), Qt::LeftButton);

    QCOMPARE(ColumnTexts(section->MainGrid, colName), names);
    // After a search the commands are re-evaluated, so Edit is enabled only when some user is
    // listed.
    QCOMPARE(section->EditAction->isEnabled(), !names.isEmpty());
}

// Insert, Delete, Up and Down of the main window act in this section too.
void TestAdminSection::keysOfTheMainWindowActHere()
{
    TTestDatabase db;
    LogIn();
    AddUser(db, "Bob");
    auto section = ShownSection<TAdminSectionForm>();

    section->SelectNext();
    QCOMPARE(FocusedText(section->MainGrid, colName), QString("Bob"));
    section->SelectPrior();
    QCOMPARE(FocusedText(section->MainGrid, colName), QString("Admin"));

    TScriptedUi ui;
    section->AddRecord();
    section->SelectNext();
    section->DeleteRecord();
    // With nothing scripted, the recorded dialog is identified by its object name.
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"SysUserEditForm"});
    QCOMPARE(ui.Texts(TScriptedUi::Question), QStringList{"Are you sure you want to delete this user?"});
}

void TestAdminSection::columnWidthsGoToConfig()
{
    TTestDatabase db;
    LogIn();
    // Width 40 is stored for colCode before the form is built, so the form reads it when created;
    // the form is constructed directly instead of shown.
    ConfigManager->WriteString("Admin", "colCode", "40");
    auto section = std::make_unique<TAdminSectionForm>();
    QCOMPARE(section->MainGrid->Column(colCode)->Width(), 40);
    section->MainGrid->Column(colStatus)->SetWidth(30);
    // Destroying the form writes every column width back. The columns with no stored value come
    // out as "64", and "none" would reveal a width that was never written.
    section.reset();

    QStringList stored;
    for (const char* name : {"colName", "colCode", "colPhone", "colStatus"})
        stored << ConfigManager->ReadString("Admin", name, "none");
    QCOMPARE(stored, (QStringList{"64", "40", "64", "30"}));
}

OSTRAKON_TEST(TestAdminSection);
#include "tst_AdminSection.moc"
