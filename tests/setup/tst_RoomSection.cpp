/*
 * Exercises the rooms section form against a fresh test database. In it, TRoomDatabase writes
 * rooms and room types directly and logs the user in under a chosen role. Each test shows the
 * section and drives it through its commands, buttons, keys or a scripted room editor supplied by
 * TScriptedUi. It then checks the grid, the section's list and the Room table. Covered are add,
 * edit and soft delete with their confirmations and focus rules, name checks, the role gate,
 * filtering and navigation, column widths kept in the config store, export, and captions read from
 * the SysCaption table.
 */
#include "common/ScriptedUi.h"
#include "common/SectionTestKit.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "core/ConfigManagerClasses.h"
#include "setup/RoomSectionFrm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace SectionTestKit;

namespace {

enum { colName, colPhone, colRoomType, colRoomSize, colStatus, colDescription };

// A fresh database with the administrator logged in (with the given role), and room types and
// rooms stored directly, as an installed database holds them.
class TRoomDatabase : public TTestDatabase {
public:
    // Logs in with role 1 by default; under role 0 the add, edit and delete commands are disabled,
    // as withoutRoleNothingChanges shows.
    explicit TRoomDatabase(int roleID = 1) { LogIn(roleID); }

    // Stores a room type with a fresh ID; a type with isDelete 1 is not offered by the room
    // editor.
    QString AddType(const QString& name, int isDelete = 0)
    {
        const QString id = NewID();
        Insert("RoomType", {{"ID", id}, {"Name", name}, {"IsDelete", isDelete}});
        return id;
    }
    // Stores a room with its type's ID and a separate type name, which need not match the type's
    // current name. Status 0 is shown as Available and 1 as Unavailable, per the editor checks
    // below.
    QString AddRoom(const QString& name, const QString& typeID, const QString& typeName, int isDelete = 0)
    {
        const QString id = NewID();
        Insert("Room", {{"ID", id},
                        {"Name", name},
                        {"Phone", ""},
                        {"RoomTypeID", typeID},
                        {"RoomType", typeName},
                        {"RoomSize", ""},
                        {"Status", 0},
                        {"Description", ""},
                        {"IsDelete", isDelete}});
        return id;
    }
};

} // namespace

class TestRoomSection : public QObject {
    Q_OBJECT
private slots:
    void addStoresTheRoomAndFocusesIt();
    void cancelledAddChangesNothing();
    void editAssignsBackAndSaves();
    void editorTitleAndEntries();
    void okNeedsNameAndType_data();
    void okNeedsNameAndType();
    void duplicateNames_data();
    void duplicateNames();
    void deleteAsksAndFocusesThePreviousRow_data();
    void deleteAsksAndFocusesThePreviousRow();
    void deleteOnASortedGridFocusesTheRowDisplayedAbove_data();
    void deleteOnASortedGridFocusesTheRowDisplayedAbove();
    void deletingTheOnlyRoomDisablesEditAndDelete();
    void withoutRoleNothingChanges();
    void filter_data();
    void filter();
    void enterInFilterAndSearchButtonSearch();
    void selectPriorAndNextStopAtTheEnds();
    void columnWidthsComeFromAndGoToConfig();
    void unwritableWidthsAreReportedAndTheSectionStillGoes();
    void exportImageOpensTheExportChooser();
    void captionsComeFromTheCaptionTable();
};

// Two rooms of type Suite exist, and Single is offered as a second type for the new room.
void TestRoomSection::addStoresTheRoomAndFocusesIt()
{
    TRoomDatabase db;
    const QString suite = db.AddType("Suite");
    db.AddType("Single");
    db.AddRoom("B1", suite, "Suite");
    db.AddRoom("C1", suite, "Suite");
    auto section = ShownSection<TRoomSectionForm>();
    // Sorted by name the new room lands between the others, not at the end.
    section->MainGrid->SortByColumn(colName, Qt::AscendingOrder);

    TScriptedUi ui;
    // Scripted editor entries; choosing Unavailable is stored as Status 1 in the row checked
    // below.
    ui.Dialogs = {FillAndOk({{"edtName", "B2"},
                             {"edtPhone", "555-12"},
                             {"cbbType", "Single"},
                             {"edtRoomSize", "20 m2"},
                             {"cbbStatus", "Unavailable"},
                             {"memDescription", "Sea view"}})};
    section->AddRecord();

    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"RoomEditForm"});
    QCOMPARE(ui.Asked.first().Title, QString("Add Room"));
    QCOMPARE(db.Count("Room", "IsDelete = 0"), 3);
    const QString id = db.Value("Select ID From Room Where Name = 'B2'");
    QCOMPARE(id.size(), 38);
    QCOMPARE(
        db.Value("Select Phone || '|' || RoomTypeID || '|' || RoomType || '|' || RoomSize || '|' || Status "
                 "|| '|' || Description From Room Where ID = ?",
                 {id}),
        "555-12|" + db.Value("Select ID From RoomType Where Name = 'Single'") + "|Single|20 m2|1|Sea view");
    // Saving stamps UpdateTime on the new row.
    QVERIFY(!db.Value("Select UpdateTime From Room Where ID = ?", {id}).isEmpty());

    TGridView* grid = section->MainGrid;
    QCOMPARE(ColumnTexts(grid, colName), (QStringList{"B1", "B2", "C1"}));
    QCOMPARE(FocusedText(grid, colName), QString("B2"));
    QCOMPARE(FocusedText(grid, colStatus), QString("Unavailable"));
    // B1 and C1 are list items 0 and 1, so B2 is item 2 of the list while the sorted grid shows it
    // at row 1.
    QCOMPARE(section->SelectedIndex(), 2); // appended to the list, shown second
    QVERIFY(section->EditAction->isEnabled());
}

void TestRoomSection::cancelledAddChangesNothing()
{
    TRoomDatabase db;
    db.AddRoom("A1", db.AddType("Suite"), "Suite");
    auto section = ShownSection<TRoomSectionForm>();

    TScriptedUi ui;
    // Fills the editor, then clicks Cancel and returns whatever result that left on the dialog.
    ui.Dialogs = {[](QDialog& dialog) {
        Fill(dialog, {{"edtName", "A2"}, {"cbbType", "Suite"}});
        QTest::mouseClick(Child<QPushButton>(&dialog, "btnCancel"), Qt::LeftButton);
        return dialog.result();
    }};
    section->AddRecord();

    QCOMPARE(ui.Texts(TScriptedUi::Dialog).size(), 1);
    // Only the pre-existing room is in the table, so the cancelled entries were never stored.
    QCOMPARE(db.Count("Room"), 1);
    QCOMPARE(ColumnTexts(section->MainGrid, colName), QStringList{"A1"});
}

void TestRoomSection::editAssignsBackAndSaves()
{
    TRoomDatabase db;
    const QString suite = db.AddType("Suite");
    db.AddType("Double");
    db.AddRoom("A1", suite, "Suite");
    const QString id = db.AddRoom("A2", suite, "Suite");
    auto section = ShownSection<TRoomSectionForm>();
    TGridView* grid = section->MainGrid;
    // Row 1 is A2, the room being edited.
    grid->FocusRow(1);

    TScriptedUi ui;
    ui.Dialogs = {FillAndOk({{"edtName", "A2 north"}, {"cbbType", "Double"}, {"cbbStatus", "Unavailable"}})};
    // A double-click on the row runs the edit command.
    DoubleClickRow(grid, 1);

    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"RoomEditForm"});
    QCOMPARE(ui.Asked.first().Title, QString("Edit Room"));
    // The stored type name follows the newly chosen type, so A2 reads Double while A1 keeps Suite.
    QCOMPARE(db.Value("Select Name || '|' || RoomType || '|' || Status From Room Where ID = ?", {id}),
             QString("A2 north|Double|1"));
    QCOMPARE(db.Count("Room"), 2);
    QCOMPARE(ColumnTexts(grid, colName), (QStringList{"A1", "A2 north"}));
    QCOMPARE(ColumnTexts(grid, colRoomType), (QStringList{"Suite", "Double"}));
    // The list item's UpdateTime matches the first 19 characters of the stored value, so the saved
    // stamp is carried back into the list.
    QCOMPARE(section->List().Items(1)->UpdateTime(),
             db.Value("Select UpdateTime From Room Where ID = ?", {id}).left(19));
    QCOMPARE(grid->FocusedRow(), 1);
}

// The editor shows the stored room with the room types' current names; a type that is gone
// leaves the type empty and OK disabled.
void TestRoomSection::editorTitleAndEntries()
{
    TRoomDatabase db;
    const QString suite = db.AddType("Suite");
    const QString gone = db.AddType("Gone", 1);
    // A1's stored type name differs from its type's current name, and A2 points at a deleted type.
    const QString room = db.AddRoom("A1", suite, "Old suite name");
    db.Exec("Update Room Set Phone = '12', RoomSize = '30', Status = 1, Description = 'd' Where ID = ?",
            {room});
    db.AddRoom("A2", gone, "Gone");
    auto section = ShownSection<TRoomSectionForm>();

    TScriptedUi ui;
    QStringList seen;
    const auto look = [&seen](QDialog& d) {
        seen << Child<QLineEdit>(&d, "edtName")->text() + "|" + Child<QLineEdit>(&d, "edtPhone")->text() +
                    "|" + Child<TPickCombo>(&d, "cbbType")->Text() + "|" +
                    Child<QLineEdit>(&d, "edtRoomSize")->text() + "|" +
                    Child<TPickCombo>(&d, "cbbStatus")->Text() + "|" +
                    Child<QPlainTextEdit>(&d, "memDescription")->toPlainText() + "|" +
                    QString::number(Child<QPushButton>(&d, "btnOK")->isEnabled()) + "|" +
                    QString::number(Child<TPickCombo>(&d, "cbbType")->count());
    };
    // The three handlers are used in order: edit A1, edit A2 after SelectNext, then add.
    ui.Dialogs = {Inspect(look), Inspect(look), Inspect(look)};
    section->EditActionExecute();
    section->SelectNext();
    section->EditActionExecute();
    section->AddActionExecute();

    // A1 shows Suite, its type's current name, with OK enabled. A2 and the new room show an empty
    // type, Available status and OK disabled. cbbType holds one entry each time because the
    // deleted type is not offered.
    QCOMPARE(seen,
             (QStringList{"A1|12|Suite|30|Unavailable|d|1|1", "A2||||Available||0|1", "||||Available||0|1"}));
    // The grid still shows the type names stored in the rooms, not the current ones.
    QCOMPARE(ColumnTexts(section->MainGrid, colRoomType), (QStringList{"Old suite name", "Gone"}));
}

void TestRoomSection::okNeedsNameAndType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("both") << "A1"
                          << "Suite" << true;
    QTest::newRow("no name") << ""
                             << "Suite" << false;
    QTest::newRow("no type") << "A1"
                             << "" << false;
    // A name of blanks only counts as none, while blanks around a name keep OK enabled and are
    // stored untrimmed.
    QTest::newRow("blanks only are no name") << "  "
                                             << "Suite" << false;
    QTest::newRow("blanks around a name") << " A1 "
                                          << "Suite" << true;
}

void TestRoomSection::okNeedsNameAndType()
{
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(bool, enabled);
    TRoomDatabase db;
    db.AddType("Suite");
    auto section = ShownSection<TRoomSectionForm>();

    TScriptedUi ui;
    // Starts as the opposite of the expected value, so a handler that never runs fails the
    // comparison.
    bool okEnabled = !enabled;
    ui.Dialogs = {[&](QDialog& d) {
        Fill(d, {{"edtName", name}, {"cbbType", type}});
        okEnabled = Child<QPushButton>(&d, "btnOK")->isEnabled();
        QTest::keyClick(Child<QLineEdit>(&d, "edtName"), Qt::Key_Return); // Enter is OK when enabled
        return d.result();
    }};
    section->AddRecord();

    QCOMPARE(okEnabled, enabled);
    // Only an enabled OK lets Return store the room.
    QCOMPARE(db.Count("Room"), enabled ? 1 : 0);
    if (enabled)
        QCOMPARE(db.Value("Select Name From Room"), name); // stored as typed
}

void TestRoomSection::duplicateNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    // Names match regardless of letter case, and deleted rooms are not compared. A trailing blank
    // makes a different name, and a room may keep its own name when edited.
    QTest::newRow("same name") << "A1" << true;
    QTest::newRow("other letter case") << "a1" << true;
    QTest::newRow("name of a deleted room") << "Old" << false;
    QTest::newRow("blank added is another name") << "A1 " << false;
    QTest::newRow("own name unchanged") << "B1" << false;
}

void TestRoomSection::duplicateNames()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    TRoomDatabase db;
    const QString suite = db.AddType("Suite");
    db.AddRoom("A1", suite, "Suite");
    db.AddRoom("Old", suite, "Suite", 1);
    const QString edited = db.AddRoom("B1", suite, "Suite");
    auto section = ShownSection<TRoomSectionForm>();
    // The deleted room Old is not listed, so one step from A1 reaches the room edited below.
    section->SelectNext(); // B1

    TScriptedUi ui;
    TOkAttempt attempt;
    ui.Dialogs = {TryOk({{"edtName", typed}}, attempt)};
    section->EditActionExecute();

    QCOMPARE(ui.Texts(TScriptedUi::Information), refused ? QStringList{"This room exists"} : QStringList());
    // A refused name keeps the editor open and leaves the stored name as B1; otherwise the typed
    // name is saved.
    QCOMPARE(attempt.StillOpen, refused);
    QCOMPARE(db.Value("Select Name From Room Where ID = ?", {edited}), refused ? QString("B1") : typed);
    // The refusal message is parented to the editor rather than to the section.
    if (refused)
        QCOMPARE(ui.Asked.last().Owner, attempt.Editor);
}

void TestRoomSection::deleteAsksAndFocusesThePreviousRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("focused");
    // Focus goes to the row above the deleted one. A deleted first row has none above, so the new
    // first row takes the focus, and a declined delete keeps row 1 focused.
    QTest::newRow("no keeps the room") << 1 << false << QStringList{"A1", "A2", "A3"} << "A2";
    QTest::newRow("middle row") << 1 << true << QStringList{"A1", "A3"} << "A1";
    QTest::newRow("last row") << 2 << true << QStringList{"A1", "A2"} << "A2";
    QTest::newRow("first row") << 0 << true << QStringList{"A2", "A3"} << "A2";
}

void TestRoomSection::deleteAsksAndFocusesThePreviousRow()
{
    QFETCH(int, row);
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    QFETCH(QString, focused);
    TRoomDatabase db;
    const QString suite = db.AddType("Suite");
    for (const char* name : {"A1", "A2", "A3"})
        db.AddRoom(name, suite, "Suite");
    auto section = ShownSection<TRoomSectionForm>();
    section->MainGrid->FocusRow(row);

    TScriptedUi ui;
    ui.Answers = {yes};
    section->DeleteRecord();

    QCOMPARE(ui.Texts(TScriptedUi::Question), QStringList{"Are you sure you want to delete this room?"});
    // The question is owned by the section form.
    QCOMPARE(ui.Asked.first().Owner, section.get());
    QCOMPARE(ColumnTexts(section->MainGrid, colName), left);
    QCOMPARE(FocusedText(section->MainGrid, colName), focused);
    QCOMPARE(db.Count("Room", "IsDelete = 0"), left.size());
    QCOMPARE(db.Count("Room"), 3); // a soft delete
}

void TestRoomSection::deleteOnASortedGridFocusesTheRowDisplayedAbove_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("focused");
    const int ascending = Qt::AscendingOrder;
    const int descending = Qt::DescendingOrder;
    // The rooms are stored C, A, D, B; the grid shows them sorted by name.
    QTest::newRow("A, first of A B C D") << ascending << "A"
                                         << "B";
    QTest::newRow("C of A B C D") << ascending << "C"
                                  << "B";
    QTest::newRow("D of A B C D") << ascending << "D"
                                  << "C";
    QTest::newRow("A of D C B A") << descending << "A"
                                  << "B";
    QTest::newRow("D, first of D C B A") << descending << "D"
                                         << "C";
    QTest::newRow("B of D C B A") << descending << "B"
                                  << "C";
}

void TestRoomSection::deleteOnASortedGridFocusesTheRowDisplayedAbove()
{
    QFETCH(int, order);
    QFETCH(QString, deleted);
    QFETCH(QString, focused);
    TRoomDatabase db;
    const QString suite = db.AddType("Suite");
    // Stored out of name order, so the list order differs from the order the sorted grid displays.
    for (const char* name : {"C", "A", "D", "B"})
        db.AddRoom(name, suite, "Suite");
    auto section = ShownSection<TRoomSectionForm>();
    // The data row carries the sort order as an int, converted back here.
    section->MainGrid->SortByColumn(colName, static_cast<Qt::SortOrder>(order));
    // Focuses the grid row that shows the room to delete, found by its displayed position.
    section->MainGrid->FocusRow(ColumnTexts(section->MainGrid, colName).indexOf(deleted));

    TScriptedUi ui;
    ui.Answers = {true, true};
    section->DeleteRecord();
    QCOMPARE(FocusedText(section->MainGrid, colName), focused);
    // Delete stays enabled for the newly focused row.
    QVERIFY(section->DeleteAction->isEnabled());

    // A second Delete removes the room the user now sees focused.
    section->DeleteRecord();
    // The two deleted names joined in name order: deleting D in ascending order focuses C, so the
    // second delete leaves "CD".
    QCOMPARE(db.Rows("Select Name From Room Where IsDelete = 1 Order By Name").join(""),
             QString(deleted < focused ? deleted + focused : focused + deleted));
    QCOMPARE(ColumnTexts(section->MainGrid, colName).size(), 2);
}

void TestRoomSection::deletingTheOnlyRoomDisablesEditAndDelete()
{
    TRoomDatabase db;
    db.AddRoom("A1", db.AddType("Suite"), "Suite");
    auto section = ShownSection<TRoomSectionForm>();
    QVERIFY(section->DeleteAction->isEnabled());

    TScriptedUi ui;
    ui.Answers = {true};
    QTest::mouseClick(Child<QPushButton>(section.get(), "btnDelete"), Qt::LeftButton);

    QCOMPARE(section->MainGrid->RowCount(), 0);
    // With no room left the section has no selected item (-1), Edit and Delete are disabled as
    // action and button, and only Add remains available.
    QCOMPARE(section->SelectedIndex(), -1);
    QVERIFY(!section->EditAction->isEnabled());
    QVERIFY(!section->DeleteAction->isEnabled());
    QVERIFY(!Child<QPushButton>(section.get(), "btnEdit")->isEnabled());
    QVERIFY(section->AddAction->isEnabled());
}

void TestRoomSection::withoutRoleNothingChanges()
{
    // Role 0: the user can see the room but the change buttons are disabled.
    TRoomDatabase db(0);
    db.AddRoom("A1", db.AddType("Suite"), "Suite");
    auto section = ShownSection<TRoomSectionForm>();
    for (const char* button : {"btnAdd", "btnEdit", "btnDelete"})
        QVERIFY2(!Child<QPushButton>(section.get(), button)->isEnabled(), button);

    TScriptedUi ui;
    // Answers and an editor are scripted so that any question or dialog could proceed; the checks
    // below show none is asked.
    ui.Answers = {true, true};
    ui.Dialogs = {FillAndOk({{"edtName", "X"}, {"cbbType", "Suite"}})};
    // Calling the commands directly, clicking the buttons and double-clicking a row all change
    // nothing.
    section->AddRecord();
    section->DeleteRecord();
    for (const char* button : {"btnAdd", "btnEdit", "btnDelete"})
        QTest::mouseClick(Child<QPushButton>(section.get(), button), Qt::LeftButton);
    TGridView* grid = section->MainGrid;
    DoubleClickRow(grid, 0);

    QVERIFY(ui.Asked.isEmpty());
    QCOMPARE(db.Count("Room", "IsDelete = 0"), 1);
    QCOMPARE(grid->RowCount(), 1);
}

void TestRoomSection::filter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    // The filter matches room name or room type name, ignoring case for the type, treats a typed %
    // as a wildcard, and never shows the deleted room 103.
    QTest::newRow("empty lists every live room") << "" << QStringList{"101", "102", "201"};
    QTest::newRow("whole name") << "102" << QStringList{"102"};
    QTest::newRow("room type, any case") << "single" << QStringList{"101", "201"};
    QTest::newRow("typed wildcard") << "10%" << QStringList{"101", "102"};
    QTest::newRow("no match") << "9" << QStringList{};
}

void TestRoomSection::filter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    TRoomDatabase db;
    const QString single = db.AddType("Single");
    const QString twin = db.AddType("Double");
    db.AddRoom("101", single, "Single");
    db.AddRoom("102", twin, "Double");
    db.AddRoom("201", single, "Single");
    db.AddRoom("103", single, "Single", 1);
    auto section = ShownSection<TRoomSectionForm>();

    Child<QLineEdit>(section.get(), "edtFilter")->setText(filter);
    // Setting the text alone does not search; RefreshSection applies the filter.
    section->RefreshSection();

    QCOMPARE(ColumnTexts(section->MainGrid, colName), names);
    // The first match becomes selected, or none (-1) when nothing matches, and Edit is enabled
    // only with a match.
    QCOMPARE(section->SelectedIndex(), names.isEmpty() ? -1 : 0);
    QCOMPARE(section->EditAction->isEnabled(), !names.isEmpty());
}

void TestRoomSection::enterInFilterAndSearchButtonSearch()
{
    TRoomDatabase db;
    const QString single = db.AddType("Single");
    db.AddRoom("101", single, "Single");
    auto section = ShownSection<TRoomSectionForm>();
    // Room 102 is stored after the section loaded, so it appears only once a search reloads the
    // rooms.
    db.AddRoom("102", single, "Single");

    auto* filter = Child<QLineEdit>(section.get(), "edtFilter");
    QTest::keyClicks(filter, "102");
    QCOMPARE(ColumnTexts(section->MainGrid, colName), QStringList{"101"}); // typing alone does not search
    // Return in the filter runs the search, which also picks up the newly stored 102.
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(ColumnTexts(section->MainGrid, colName), QStringList{"102"});

    filter->clear();
    // With the filter cleared, the Search button lists both rooms.
    QTest::mouseClick(Child<QPushButton>(section.get(), "btnSearch"), Qt::LeftButton);
    QCOMPARE(ColumnTexts(section->MainGrid, colName), (QStringList{"101", "102"}));
}

void TestRoomSection::selectPriorAndNextStopAtTheEnds()
{
    TRoomDatabase db;
    const QString single = db.AddType("Single");
    db.AddRoom("101", single, "Single");
    db.AddRoom("102", single, "Single");
    auto section = ShownSection<TRoomSectionForm>();
    TGridView* grid = section->MainGrid;

    QStringList walk;
    // Starting on 101, Prior stays on the first row, Next moves to 102, Next again stays on the
    // last row, and Prior returns to 101.
    for (auto step : {&TRoomSectionForm::SelectPrior, &TRoomSectionForm::SelectNext,
                      &TRoomSectionForm::SelectNext, &TRoomSectionForm::SelectPrior}) {
        (section.get()->*step)();
        walk << FocusedText(grid, colName);
    }
    QCOMPARE(walk, (QStringList{"101", "102", "102", "101"}));
}

void TestRoomSection::columnWidthsComeFromAndGoToConfig()
{
    TTestDatabase db;
    LogIn();
    // A numeric width and a non-numeric one are stored before the section is built, so it reads
    // them on construction.
    ConfigManager->WriteString("Room", "colPhone", "90");
    ConfigManager->WriteString("Room", "colStatus", "wide");
    auto section = std::make_unique<TRoomSectionForm>();
    TGridView* grid = section->MainGrid;
    QCOMPARE(grid->Column(colPhone)->Width(), 90);
    // The non-numeric width falls back to 64, the same width that columns without a stored value
    // get.
    QCOMPARE(grid->Column(colStatus)->Width(), 64);
    grid->Column(colDescription)->SetWidth(150);

    // Destroying the section writes the widths of all six columns back, including ones never
    // stored before.
    section.reset();

    const QStringList names{"colName",     "colPhone",  "colRoomType",
                            "colRoomSize", "colStatus", "colDescription"};
    QStringList stored;
    for (const QString& name : names)
        stored << ConfigManager->ReadString("Room", name, "none");
    QCOMPARE(stored, (QStringList{"64", "90", "64", "64", "64", "150"}));
}

// At shutdown a settings file that cannot be written is reported; the section goes all the same.
void TestRoomSection::unwritableWidthsAreReportedAndTheSectionStillGoes()
{
    TRoomDatabase db;
    auto section = std::make_unique<TRoomSectionForm>();
    const QString configFile = ConfigManager->ConfigFileName();
    QFile::remove(configFile);
    // Replaces the config file with a folder of the same path, so the write at shutdown fails.
    QVERIFY(QDir().mkpath(configFile)); // a folder where the file should be

    TScriptedUi ui;
    section.reset();

    // Destruction still completes; the failure shows as one error message naming the file.
    QCOMPARE(ui.Texts(TScriptedUi::Error), QStringList{"Unable to write to " + configFile});
}

void TestRoomSection::exportImageOpensTheExportChooser()
{
    TTestDatabase db;
    LogIn();
    auto section = ShownSection<TRoomSectionForm>();
    auto* image = Child<QWidget>(section.get(), "ExportImage");
    // The export image is a 32 by 32 target with a pointing-hand cursor and an Export tooltip; a
    // click opens ExportForm as a dialog.
    QCOMPARE(image->size(), QSize(32, 32));
    QCOMPARE(image->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(image->toolTip(), QString("Export"));

    TScriptedUi ui;
    QTest::mouseClick(image, Qt::LeftButton);
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"ExportForm"});
}

void TestRoomSection::captionsComeFromTheCaptionTable()
{
    TTestDatabase db;
    // Two captions for language index 1 override the phone column and the Add action; LoadCaptions
    // reads them before the user logs in and the section is built.
    db.Insert("SysCaption", {{"LangIndex", 1},
                             {"SectionName", "RoomSectionForm"},
                             {"CaptionName", "colPhone"},
                             {"Value", "Telefon"}});
    db.Insert("SysCaption", {{"LangIndex", 1},
                             {"SectionName", "RoomSectionForm"},
                             {"CaptionName", "AddAction"},
                             {"Value", "Neu..."}});
    FrameManager->LoadCaptions();
    LogIn();
    auto section = ShownSection<TRoomSectionForm>();

    QCOMPARE(section->MainGrid->Column(colPhone)->Caption(), QString("Telefon"));
    // Items without a SysCaption row keep their built-in captions.
    QCOMPARE(section->MainGrid->Column(colName)->Caption(), QString("Name"));
    QCOMPARE(section->MainGrid->Column(colDescription)->Caption(), QString("Addtional Details"));
    QCOMPARE(Child<QPushButton>(section.get(), "btnAdd")->text(), QString("Neu..."));
    QCOMPARE(Child<QPushButton>(section.get(), "btnDelete")->text(), QString("&Delete"));
    QCOMPARE(Child<QGroupBox>(section.get(), "grpGroups")->title(), QString("Rooms/Beds"));
    QCOMPARE(Child<QWidget>(section.get(), "GridTable"), section->MainGrid->Table());
    QCOMPARE(Child<QTabWidget>(section.get(), "MainPages")->tabText(0), QString("Data"));
}

OSTRAKON_TEST(TestRoomSection);
#include "tst_RoomSection.moc"
