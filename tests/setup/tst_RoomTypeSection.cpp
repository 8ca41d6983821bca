/*
 * Tests the room type setup section by building a fresh test database for each case, logging in,
 * inserting RoomType rows directly, and then driving a shown section through its methods or
 * simulated clicks. A TScriptedUi replays queued dialog scripts and yes/no answers and records
 * every message the section asks. Assertions read the database and the grid's first column to
 * check trimming, duplicate refusal, the in-use check on delete, the role check, filtering, and
 * the column width kept in the config. The helpers write rows without going through the section,
 * so each case starts from exactly the rows it inserted.
 */
#include "common/ScriptedUi.h"
#include "common/SectionTestKit.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "core/ConfigManagerClasses.h"
#include "setup/RoomTypeSectionFrm.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace SectionTestKit;

namespace {

// Inserts a RoomType row with a fresh ID and returns that ID so rooms or reservation lines can
// point to it; isDelete 1 gives a soft-deleted type, which the tests expect the section to leave
// out of its list.
QString AddType(TTestDatabase& db, const QString& name, int isDelete = 0)
{
    const QString id = TTestDatabase::NewID();
    db.Insert("RoomType", {{"ID", id}, {"Name", name}, {"IsDelete", isDelete}});
    return id;
}

void AddRoom(TTestDatabase& db, const QString& typeID, int isDelete)
{
    // Room names come from the current room count, so successive calls give R0, R1 and so on
    // without repeats in one database; Status is fixed at 0 and only IsDelete varies.
    db.Insert("Room", {{"ID", TTestDatabase::NewID()},
                       {"Name", "R" + QString::number(db.Count("Room"))},
                       {"RoomTypeID", typeID},
                       {"Status", 0},
                       {"IsDelete", isDelete}});
}

QStringList Names(const TRoomTypeSectionForm& section)
{
    // Column 0 is the name column; the list keeps the grid's display order, which the tests
    // compare exactly.
    return ColumnTexts(section.MainGrid, 0);
}

} // namespace

class TestRoomTypeSection : public QObject {
    Q_OBJECT
private slots:
    void addTrimsTheNameAndFocusesTheType();
    void editRenamesTheTypeOnItsRoomsButNotOnBookedLines();
    void names_data();
    void names();
    void typeInUseIsNotDeleted_data();
    void typeInUseIsNotDeleted();
    void withoutRoleNothingChanges();
    void filterIsTrimmedAndMatchedAnywhere_data();
    void filterIsTrimmedAndMatchedAnywhere();
    void columnWidthsGoToConfig();
};

// The typed name has blanks on both sides; it must be stored and shown trimmed, appended after the
// existing types, focused, and leave delete enabled.
void TestRoomTypeSection::addTrimsTheNameAndFocusesTheType()
{
    TTestDatabase db;
    LogIn();
    AddType(db, "Double");
    AddType(db, "Single");
    auto section = ShownSection<TRoomTypeSectionForm>();

    TScriptedUi ui;
    ui.Dialogs = {FillAndOk({{"edtName", "  Family  "}})};
    section->AddRecord();

    QCOMPARE(ui.Asked.first().Title, QString("Add Room Type"));
    QCOMPARE(db.Value("Select Name From RoomType Where Name Like 'Fam%'"), QString("Family"));
    // The section generates this ID itself; only its length is compared.
    QCOMPARE(db.Value("Select ID From RoomType Where Name = 'Family'").size(), 38);
    QCOMPARE(Names(*section), (QStringList{"Double", "Single", "Family"}));
    QCOMPARE(FocusedText(section->MainGrid, 0), QString("Family"));
    QVERIFY(section->DeleteAction->isEnabled());
}

// The rooms list shows the new name at once; a stored reservation keeps the name it was booked
// under.
void TestRoomTypeSection::editRenamesTheTypeOnItsRoomsButNotOnBookedLines()
{
    TTestDatabase db;
    LogIn();
    const QString id = AddType(db, "Suite");
    const QString otherID = AddType(db, "Attic");
    // Rooms keep a RoomType text copy next to RoomTypeID, so an edit must rewrite that copy on
    // rooms of the edited type only.
    db.Insert("Room",
              {{"ID", TTestDatabase::NewID()}, {"Name", "A1"}, {"RoomTypeID", id}, {"RoomType", "Suite"}});
    db.Insert(
        "Room",
        {{"ID", TTestDatabase::NewID()}, {"Name", "B1"}, {"RoomTypeID", otherID}, {"RoomType", "Attic"}});
    db.Insert("ReservationRoomGuest", {{"ID", TTestDatabase::NewID()},
                                       {"ReservationID", TTestDatabase::NewID()},
                                       {"RoomTypeID", id},
                                       {"RoomType", "Suite"},
                                       {"IsDelete", 0}});
    auto section = ShownSection<TRoomTypeSectionForm>();

    TScriptedUi ui;
    // The script appends to the name the editor opened with, so the stored "Suite de luxe" also
    // shows that the editor was filled from the focused row.
    ui.Dialogs = {[](QDialog& d) {
        const QString shown = Child<QLineEdit>(&d, "edtName")->text();
        Fill(d, {{"edtName", shown + " de luxe"}});
        QTest::mouseClick(Child<QPushButton>(&d, "btnOK"), Qt::LeftButton);
        return d.result();
    }};
    // The click goes through the button's connection rather than a direct call to the edit method.
    QTest::mouseClick(Child<QPushButton>(section.get(), "btnEdit"), Qt::LeftButton);

    QCOMPARE(ui.Asked.first().Title, QString("Edit Room Type"));
    QCOMPARE(db.Value("Select Name From RoomType Where ID = ?", {id}), QString("Suite de luxe"));
    QCOMPARE(db.Value("Select RoomType From Room Where Name = 'A1'"), QString("Suite de luxe"));
    QCOMPARE(db.Value("Select RoomType From Room Where Name = 'B1'"), QString("Attic"));
    // The reservation line keeps the name it was booked under although its RoomTypeID matches the
    // edited type.
    QCOMPARE(db.Value("Select RoomType From ReservationRoomGuest"), QString("Suite"));
    QCOMPARE(Names(*section), (QStringList{"Suite de luxe", "Attic"}));
}

// Names are compared and stored trimmed; letter case does not make a new name.
void TestRoomTypeSection::names_data()
{
    // okEnabled says whether OK is clickable after typing, refused whether a save is rejected as a
    // duplicate, and stored the name expected as the last grid row after a save.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("okEnabled");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("stored");
    QTest::newRow("same name") << "Suite" << true << true << "";
    QTest::newRow("other letter case") << "SUITE" << true << true << "";
    QTest::newRow("blanks around") << "  Suite " << true << true << "";
    QTest::newRow("longer name") << "Suites" << true << false << "Suites";
    // Attic exists only as a soft-deleted row, so it does not count as a duplicate.
    QTest::newRow("name of a deleted type") << "Attic" << true << false << "Attic";
    QTest::newRow("blanks only") << "   " << false << false << "";
    QTest::newRow("nothing typed") << "" << false << false << "";
}

void TestRoomTypeSection::names()
{
    QFETCH(QString, typed);
    QFETCH(bool, okEnabled);
    QFETCH(bool, refused);
    QFETCH(QString, stored);
    TTestDatabase db;
    LogIn();
    AddType(db, "Suite");
    AddType(db, "Attic", 1);
    // A widget with this object name stands in the role of the main window, which the duplicate
    // message is expected to be owned by.
    QWidget mainForm;
    mainForm.setObjectName("MainForm");
    auto section = ShownSection<TRoomTypeSectionForm>();

    TScriptedUi ui;
    TOkAttempt attempt;
    // TryOk fills the fields and tries OK, recording in attempt whether OK was enabled and whether
    // the dialog stayed open.
    ui.Dialogs = {TryOk({{"edtName", typed}}, attempt)};
    section->AddRecord();

    QCOMPARE(attempt.OkEnabled, okEnabled);
    // The dialog stays open both when OK was disabled and when the duplicate was refused.
    QCOMPARE(attempt.StillOpen, refused || !okEnabled);
    // The duplicate message belongs to the main window, not to the editor.
    QCOMPARE(ui.Texts(TScriptedUi::Information),
             refused ? QStringList{"This roomtype exist"} : QStringList());
    if (refused)
        QCOMPARE(ui.Asked.last().Owner, &mainForm);
    const bool saved = okEnabled && !refused;
    // Suite is the only live type at the start, so a save makes two live rows and anything else
    // leaves one.
    QCOMPARE(db.Count("RoomType", "IsDelete = 0"), saved ? 2 : 1);
    if (saved)
        QCOMPARE(Names(*section).last(), stored);
}

void TestRoomTypeSection::typeInUseIsNotDeleted_data()
{
    // Rooms of Suite are added live (IsDelete 0) or deleted (IsDelete 1); only live ones are
    // expected to block deletion.
    QTest::addColumn<int>("liveRooms");
    QTest::addColumn<int>("deletedRooms");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("unused") << 0 << 0 << true;
    QTest::newRow("used by a live room") << 1 << 0 << false;
    QTest::newRow("used by deleted rooms only") << 0 << 2 << true;
}

void TestRoomTypeSection::typeInUseIsNotDeleted()
{
    QFETCH(int, liveRooms);
    QFETCH(int, deletedRooms);
    QFETCH(bool, deleted);
    TTestDatabase db;
    LogIn();
    AddType(db, "Double");
    const QString id = AddType(db, "Suite");
    for (int i = 0; i < liveRooms; ++i)
        AddRoom(db, id, 0);
    for (int i = 0; i < deletedRooms; ++i)
        AddRoom(db, id, 1);
    auto section = ShownSection<TRoomTypeSectionForm>();
    // Focus starts on Double, the first row; SelectNext moves it to Suite, the type being deleted.
    section->SelectNext();

    TScriptedUi ui;
    // One queued yes answers the confirmation question.
    ui.Answers = {true};
    section->DeleteRecord();

    QCOMPARE(ui.Texts(TScriptedUi::Question), QStringList{"Are you sure you want to delete this room type?"});
    QCOMPARE(ui.Texts(TScriptedUi::Information),
             deleted ? QStringList()
                     : QStringList{"This room type is in use by rooms and cannot be deleted."});
    if (!deleted)
        QCOMPARE(ui.Asked.last().Owner, section.get());
    // Deleting is soft: the row stays, with IsDelete set to 1.
    QCOMPARE(db.Value("Select IsDelete From RoomType Where ID = ?", {id}),
             deleted ? QString("1") : QString("0"));
    QCOMPARE(Names(*section), deleted ? QStringList{"Double"} : (QStringList{"Double", "Suite"}));
    // After a delete the focus falls on Double, the only row left; a refused delete leaves it on
    // Suite.
    QCOMPARE(FocusedText(section->MainGrid, 0), deleted ? QString("Double") : QString("Suite"));
}

void TestRoomTypeSection::withoutRoleNothingChanges()
{
    TTestDatabase db;
    // LogIn(0) logs in without the role, so the actions are disabled and calling the methods
    // directly must neither ask anything nor write.
    LogIn(0);
    AddType(db, "Suite");
    auto section = ShownSection<TRoomTypeSectionForm>();

    TScriptedUi ui;
    ui.Answers = {true};
    ui.Dialogs = {FillAndOk({{"edtName", "Other"}})};
    section->AddRecord();
    section->EditActionExecute();
    section->DeleteRecord();

    QVERIFY(!section->AddAction->isEnabled());
    QVERIFY(!section->EditAction->isEnabled());
    QVERIFY(!section->DeleteAction->isEnabled());
    QVERIFY(ui.Asked.isEmpty());
    QCOMPARE(db.Count("RoomType", "IsDelete = 0 And Name = 'Suite'"), 1);
    // Counting every row, deleted ones included, shows that no row was added or soft-deleted.
    QCOMPARE(db.Count("RoomType"), 1);
}

void TestRoomTypeSection::filterIsTrimmedAndMatchedAnywhere_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    // An empty or blank filter shows all live types in insert order; the soft-deleted "Sin bin"
    // stays hidden even when "SIN" matches it.
    QTest::newRow("empty") << "" << QStringList{"Double", "Suite", "Single"};
    QTest::newRow("inside the name") << "ui" << QStringList{"Suite"};
    QTest::newRow("blanks around, other case") << "  SIN " << QStringList{"Single"};
    QTest::newRow("blanks only") << "   " << QStringList{"Double", "Suite", "Single"};
}

void TestRoomTypeSection::filterIsTrimmedAndMatchedAnywhere()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    TTestDatabase db;
    LogIn();
    AddType(db, "Double");
    AddType(db, "Suite");
    AddType(db, "Single");
    AddType(db, "Sin bin", 1);
    auto section = ShownSection<TRoomTypeSectionForm>();

    auto* edit = Child<QLineEdit>(section.get(), "edtFilter");
    edit->setText(filter);
    // Enter in the filter box applies the typed filter.
    QTest::keyClick(edit, Qt::Key_Enter);

    QCOMPARE(Names(*section), names);
}

void TestRoomTypeSection::columnWidthsGoToConfig()
{
    TTestDatabase db;
    LogIn();
    // The stored value under RoomType/colName sets the column's starting width.
    ConfigManager->WriteString("RoomType", "colName", "0x50");
    auto section = std::make_unique<TRoomTypeSectionForm>();
    QCOMPARE(section->MainGrid->Column(0)->Width(), 80);
    section->MainGrid->Column(0)->SetWidth(210);
    // The width is read back only after the form is destroyed, when the section has written it to
    // the config.
    section.reset();
    QCOMPARE(ConfigManager->ReadInteger("RoomType", "colName", 0), 210);
}

OSTRAKON_TEST(TestRoomTypeSection);
#include "tst_RoomTypeSection.moc"
