/*
 * Exercises the form that keeps the items of one lookup kind, here pay methods, against a test
 * database seeded with six of them. Each test builds a fresh TTestDatabase, opens the form through
 * OpenManager, and drives it with clicks, keys or direct action calls. Meanwhile a TScriptedUi
 * supplies the scripted dialog handlers and question answers and records the dialogs, questions
 * and messages shown. Results are checked both in the grid, through the name column in display
 * order, and in the Lookup table, where a delete sets IsDelete instead of removing the row. The
 * last tests cover EditLookupList, which runs the form as a dialog, and FillLookupCombo.
 */
#include "common/ScriptedUi.h"
#include "common/SectionTestKit.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "setup/LookupEditFrm.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace SectionTestKit;

namespace {

// LookupID value of the pay method rows; the count checks below filter on LookupID = 4 for the
// same kind.
const int PayMethods = 4;
// Grid column indexes; colID is a hidden column, as the first test checks.
enum { colName, colCode, colDescription, colID };

// The seeded pay methods, by name.
const QStringList SeededNames{"American Express", "Bank Transfer", "Cash", "Cheque", "MasterCard", "Visa"};

// Writes a Lookup row straight into the table with a fresh ID and empty code and description,
// without going through the form. The kind goes to LookupID, and the two flags default to a live,
// non-system item. Returns the new ID so callers can refer to the row.
QString AddItem(TTestDatabase& db, const QString& name, int kind, int isSystem = 0, int isDelete = 0)
{
    const QString id = TTestDatabase::NewID();
    db.Insert("Lookup", {{"ID", id},
                         {"Code", ""},
                         {"Name", name},
                         {"Description", ""},
                         {"LookupID", kind},
                         {"IsSystem", isSystem},
                         {"IsDelete", isDelete}});
    return id;
}

// Binds the form to kind 4, with "Pay Methods" as window title and caption and "Pay Method" as the
// name column caption, then shows it; the caller owns the form through the returned pointer.
std::unique_ptr<TLookupEditForm> OpenManager()
{
    auto form = std::make_unique<TLookupEditForm>();
    form->BindLookupKind(PayMethods, "Pay Methods", "Pay Method");
    form->show();
    return form;
}

// Name column texts in the order the grid displays them, so they follow its sort rather than the
// store's order.
QStringList Names(const TLookupEditForm& form)
{
    return ColumnTexts(form.Grid(), colName);
}

// Display row of the named item, or -1 when the grid does not show it.
int RowOf(const TLookupEditForm& form, const QString& name)
{
    return Names(form).indexOf(name);
}

} // namespace

class TestLookupEdit : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheKindSortedByName();
    void columnsFillTheGridsWidth();
    void addSavesAUserItemAndFocusesIt_data();
    void addSavesAUserItemAndFocusesIt();
    void editShowsAndSavesTheItem();
    void duplicateNames_data();
    void duplicateNames();
    void systemItemIsNotDeleted();
    void deleteAsksThenRemoves();
    void deleteFocusesTheRowDisplayedAbove_data();
    void deleteFocusesTheRowDisplayedAbove();
    void deletingTheLastItemDisablesEditAndDelete();
    void keysActOnTheList();
    void editLookupListRunsTheManager();
    void fillLookupCombo_data();
    void fillLookupCombo();
};

// An item of kind 5 and a soft-deleted pay method are stored first to prove neither appears: the
// grid lists only the six seeded live names, sorted, with row 0 focused, and Add and Edit stay
// enabled for role 0.
void TestLookupEdit::opensOnTheKindSortedByName()
{
    TTestDatabase db;
    AddItem(db, "Voucher", 5);
    AddItem(db, "Old card", PayMethods, 0, 1);
    FrameManager->CurrentUser()->SetRoleID(0); // every user may keep these lists
    auto form = OpenManager();

    QCOMPARE(form->objectName(), QString("LookupEditForm"));
    QCOMPARE(Child<QWidget>(form.get(), "GridTable"), form->Grid()->Table());
    QCOMPARE(form->windowTitle(), QString("Pay Methods"));
    QCOMPARE(Child<QLabel>(form.get(), "lblCaption")->text(), QString("Pay Methods"));
    QCOMPARE(form->Grid()->Column(colName)->Caption(), QString("Pay Method"));
    QCOMPARE(form->Grid()->Column(colCode)->Caption(), QString("Code"));
    QCOMPARE(form->Grid()->Column(colDescription)->Caption(), QString("Description"));
    QVERIFY(!form->Grid()->Column(colID)->Visible());
    QCOMPARE(Names(*form), SeededNames);
    QCOMPARE(form->Grid()->FocusedRow(), 0);
    QVERIFY(form->AddAction()->isEnabled());
    QVERIFY(form->EditAction()->isEnabled());
    QStringList buttons;
    for (const char* name : {"btnAdd", "btnEdit", "btnDelete", "btnClose"})
        buttons << Child<QPushButton>(form.get(), name)->text();
    QCOMPARE(buttons, (QStringList{"&Add...", "&Edit...", "&Delete", "&Close"}));
}

void TestLookupEdit::columnsFillTheGridsWidth()
{
    TTestDatabase db;
    auto form = OpenManager();
    // The header is measured only after the window is exposed, when its viewport has a real width.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    QHeaderView* header = form->Grid()->Table()->horizontalHeader();
    // The sections together span exactly the viewport width, so the columns stretch to fill the
    // grid.
    QCOMPARE(header->length(), header->viewport()->width());
    // The longest seeded name is shown whole.
    const int nameWidth = header->sectionSize(header->logicalIndex(0));
    QVERIFY(nameWidth > form->Grid()->Table()->fontMetrics().horizontalAdvance("American Express"));
}

void TestLookupEdit::addSavesAUserItemAndFocusesIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    // Expected rows count the new item among the six seeded names: "Aardvark Pay" sorts before
    // "American Express" (0), "Coupon" after "Cheque" (4), and "Wire" after "Visa" as the seventh
    // row (6).
    QTest::newRow("sorts first") << "Aardvark Pay" << 0;
    QTest::newRow("sorts inside") << "Coupon" << 4;
    QTest::newRow("sorts last") << "Wire" << 6;
}

void TestLookupEdit::addSavesAUserItemAndFocusesIt()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    TTestDatabase db;
    auto form = OpenManager();

    TScriptedUi ui;
    ui.Dialogs = {FillAndOk({{"edtName", name}, {"edtCode", "NEW"}, {"memDescription", "added"}})};
    QTest::mouseClick(Child<QPushButton>(form.get(), "btnAdd"), Qt::LeftButton);

    // Add opens the type editor titled with "Add" before the list caption, and the stored row
    // carries the typed code and description, kind 4, and both flags 0.
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"TypeEditForm"});
    QCOMPARE(ui.Asked.first().Title, QString("Add Pay Methods"));
    QCOMPARE(
        db.Value("Select Code || '|' || Description || '|' || LookupID || '|' || IsSystem || '|' || IsDelete "
                 "From Lookup Where Name = ?",
                 {name}),
        QString("NEW|added|4|0|0"));
    // The new item sits at its sorted position and takes the focus, rather than going to the end
    // of the list.
    QCOMPARE(RowOf(*form, name), row);
    QCOMPARE(form->Grid()->FocusedRow(), row);
    QCOMPARE(form->Grid()->DisplayText(row, colCode), QString("NEW"));
}

void TestLookupEdit::editShowsAndSavesTheItem()
{
    TTestDatabase db;
    // Cash is a seeded system item with code CASH; a description is added so that all three editor
    // fields can be checked as loaded.
    db.Exec("Update Lookup Set Description = 'notes and coins' Where Name = 'Cash'");
    auto form = OpenManager();
    form->Grid()->FocusRow(RowOf(*form, "Cash"));

    TScriptedUi ui;
    QString shown;
    // The handler records what the editor showed before overwriting name and code and pressing OK;
    // the description is left as loaded.
    ui.Dialogs = {[&](QDialog& d) {
        shown = Child<QLineEdit>(&d, "edtName")->text() + "|" + Child<QLineEdit>(&d, "edtCode")->text() +
                "|" + Child<QPlainTextEdit>(&d, "memDescription")->toPlainText();
        return FillAndOk({{"edtName", "Cash (EUR)"}, {"edtCode", "EUR"}})(d);
    }};
    DoubleClickRow(form->Grid(), RowOf(*form, "Cash"));

    QCOMPARE(shown, QString("Cash|CASH|notes and coins"));
    QCOMPARE(ui.Asked.first().Title, QString("Edit Pay Methods"));
    // A system item may be edited and stays a system item.
    QCOMPARE(db.Value("Select Name || '|' || Code || '|' || IsSystem From Lookup Where Code = 'EUR'"),
             QString("Cash (EUR)|EUR|1"));
    QVERIFY(Names(*form).contains("Cash (EUR)"));
    // Editing changes the row in place, so six live pay methods remain.
    QCOMPARE(db.Count("Lookup", "IsDelete = 0 And LookupID = 4"), 6);
}

// Only a live item of the same kind is a duplicate.
void TestLookupEdit::duplicateNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same kind") << "Visa" << true;
    QTest::newRow("same kind, other case") << "VISA" << true;
    QTest::newRow("name of another kind") << "Voucher" << false;
    QTest::newRow("name of a deleted item") << "Old card" << false;
    QTest::newRow("nothing typed: OK stays disabled") << "" << false;
}

void TestLookupEdit::duplicateNames()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    TTestDatabase db;
    AddItem(db, "Voucher", 5);
    AddItem(db, "Old card", PayMethods, 0, 1);
    auto form = OpenManager();

    TScriptedUi ui;
    TOkAttempt attempt;
    ui.Dialogs = {TryOk({{"edtName", typed}}, attempt)};
    form->AddActionExecute();

    QCOMPARE(ui.Texts(TScriptedUi::Information),
             refused ? QStringList{"This Pay Methods exists"} : QStringList());
    // Only a non-empty name that no live pay method has is stored. An empty name never gets that
    // far because OK stays disabled, and a refused name keeps the editor open.
    const bool saved = !refused && !typed.isEmpty();
    QCOMPARE(attempt.OkEnabled, !typed.isEmpty());
    QCOMPARE(attempt.StillOpen, !saved);
    if (refused)
        QCOMPARE(ui.Asked.last().Owner, attempt.Editor);
    QCOMPARE(db.Count("Lookup", "IsDelete = 0 And LookupID = 4"), saved ? 7 : 6);
}

// Cash is a system item: Delete shows an information message owned by the form and never asks the
// question, so the scripted yes goes unused and nothing is deleted.
void TestLookupEdit::systemItemIsNotDeleted()
{
    TTestDatabase db;
    auto form = OpenManager();
    form->Grid()->FocusRow(RowOf(*form, "Cash"));

    TScriptedUi ui;
    ui.Answers = {true};
    form->DeleteActionExecute();

    QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList{"The system record can not be deleted!"});
    QCOMPARE(ui.Asked.first().Owner, form.get());
    QVERIFY(ui.Texts(TScriptedUi::Question).isEmpty());
    QCOMPARE(db.Count("Lookup", "IsDelete = 0"), 6);
    QCOMPARE(Names(*form), SeededNames);
}

void TestLookupEdit::deleteAsksThenRemoves()
{
    TTestDatabase db;
    auto form = OpenManager();
    form->Grid()->FocusRow(RowOf(*form, "MasterCard"));

    TScriptedUi ui;
    // The first question is answered no, leaving the list as it was; the second is answered yes.
    ui.Answers = {false, true};
    form->DeleteActionExecute();
    QCOMPARE(Names(*form), SeededNames);
    form->DeleteActionExecute();

    QCOMPARE(ui.Texts(TScriptedUi::Question),
             (QStringList{"Are you sure you want to delete this Pay Methods?",
                          "Are you sure you want to delete this Pay Methods?"}));
    // The row remains in the table with IsDelete set to 1.
    QCOMPARE(db.Value("Select IsDelete From Lookup Where Name = 'MasterCard'"), QString("1"));
    QCOMPARE(Names(*form), (QStringList{"American Express", "Bank Transfer", "Cash", "Cheque", "Visa"}));
    // After MasterCard goes, focus lands on Cheque, the row displayed just above it in the sorted
    // grid.
    QCOMPARE(FocusedText(form->Grid(), colName), QString("Cheque"));
}

// The grid is sorted by name while the list keeps the store's order (Cash, Visa, MasterCard,
// American Express, Bank Transfer, Cheque): the focus follows what the user sees.
void TestLookupEdit::deleteFocusesTheRowDisplayedAbove_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Visa") << "Visa"
                          << "MasterCard";
    // The first displayed row has none above it, so focus goes to the row that now comes first.
    QTest::newRow("the first row") << "American Express"
                                   << "Bank Transfer";
    QTest::newRow("MasterCard") << "MasterCard"
                                << "Cheque";
    QTest::newRow("Bank Transfer") << "Bank Transfer"
                                   << "American Express";
}

void TestLookupEdit::deleteFocusesTheRowDisplayedAbove()
{
    QFETCH(QString, deleted);
    QFETCH(QString, focused);
    TTestDatabase db;
    auto form = OpenManager();
    form->Grid()->FocusRow(RowOf(*form, deleted));

    TScriptedUi ui;
    ui.Answers = {true, true};
    form->DeleteActionExecute();
    QCOMPARE(FocusedText(form->Grid(), colName), focused);

    // A second Delete removes the row the user now sees focused, and nothing else.
    form->DeleteActionExecute();
    // Expected list: the seeded names minus both deleted ones. Exactly two rows carry IsDelete =
    // 1, so nothing else was deleted.
    QStringList left = SeededNames;
    left.removeOne(deleted);
    left.removeOne(focused);
    QCOMPARE(Names(*form), left);
    QCOMPARE(db.Count("Lookup", "IsDelete = 1 And Name In (?, ?)", {deleted, focused}), 2);
    QCOMPARE(db.Count("Lookup", "IsDelete = 1"), 2);
}

void TestLookupEdit::deletingTheLastItemDisablesEditAndDelete()
{
    TTestDatabase db;
    // Leaves Visa as the only live pay method, so one delete empties the grid.
    db.Exec("Update Lookup Set IsDelete = 1 Where Name <> 'Visa'");
    auto form = OpenManager();
    QVERIFY(form->DeleteAction()->isEnabled());

    TScriptedUi ui;
    ui.Answers = {true};
    QTest::mouseClick(Child<QPushButton>(form.get(), "btnDelete"), Qt::LeftButton);

    // With no rows left, Edit and Delete are disabled while Add stays available.
    QCOMPARE(form->Grid()->RowCount(), 0);
    QVERIFY(!form->EditAction()->isEnabled());
    QVERIFY(!form->DeleteAction()->isEnabled());
    QVERIFY(form->AddAction()->isEnabled());
}

// Insert adds, Delete deletes, Up and Down move, Esc closes.
void TestLookupEdit::keysActOnTheList()
{
    TTestDatabase db;
    auto form = OpenManager();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWidget* table = form->Grid()->Table();
    table->setFocus();

    // From row 0, two Downs and one Up land on row 1, Bank Transfer; two more Ups stop at row 0.
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(FocusedText(form->Grid(), colName), QString("Bank Transfer"));
    QTest::keyClick(table, Qt::Key_Up);
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(form->Grid()->FocusedRow(), 0);

    TScriptedUi ui;
    ui.Answers = {false};
    // Insert opens the type editor, and Delete asks the delete question, answered no, so nothing
    // is removed.
    QTest::keyClick(table, Qt::Key_Insert);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"TypeEditForm"});
    QCOMPARE(ui.Texts(TScriptedUi::Question),
             QStringList{"Are you sure you want to delete this Pay Methods?"});

    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), 2);
}

void TestLookupEdit::editLookupListRunsTheManager()
{
    TTestDatabase db;
    TScriptedUi ui;
    QStringList seen;
    // The handler stands in for running the form: it reads the caption and names the bound form
    // shows, then returns 2 as the dialog result.
    ui.Dialogs = {[&seen](QDialog& d) {
        auto& form = static_cast<TLookupEditForm&>(d);
        seen = Names(form);
        seen.prepend(form.Grid()->Column(colName)->Caption());
        return 2;
    }};
    // EditLookupList builds a lookup form for the kind and runs it as a dialog titled with the
    // list caption.
    EditLookupList(PayMethods, "Pay Methods", "Pay Method");

    QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"LookupEditForm"});
    QCOMPARE(ui.Asked.first().Title, QString("Pay Methods"));
    QCOMPARE(seen, QStringList{"Pay Method"} + SeededNames);
}

void TestLookupEdit::fillLookupCombo_data()
{
    QTest::addColumn<bool>("withItems");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("items");
    // Mode 0 puts "[All]" first, mode 1 an empty entry, and mode 2 the names alone. With an empty
    // list only the leading entry remains, or none in mode 2.
    QTest::newRow("all first") << true << 0 << QStringList{"[All]", "Cash", "Visa"};
    QTest::newRow("empty first") << true << 1 << QStringList{"", "Cash", "Visa"};
    QTest::newRow("names only") << true << 2 << QStringList{"Cash", "Visa"};
    QTest::newRow("empty list, all") << false << 0 << QStringList{"[All]"};
    QTest::newRow("empty list, empty item") << false << 1 << QStringList{""};
    QTest::newRow("empty list, nothing") << false << 2 << QStringList{};
}

void TestLookupEdit::fillLookupCombo()
{
    QFETCH(bool, withItems);
    QFETCH(int, mode);
    QFETCH(QStringList, items);
    TTestDatabase db;
    // Leaves Cash and Visa as the only live pay methods, so a loaded list holds those two.
    db.Exec("Update Lookup Set IsDelete = 1 Where Name Not In ('Cash', 'Visa')");
    TLookupList list;
    if (withItems)
        FrameManager->LoadLookups(list, PayMethods);
    QComboBox combo;
    // The stale entries, with index 1 current, show that the fill clears old items, and they give
    // the current index something to change from.
    combo.addItems({"stale", "entries"});
    combo.setCurrentIndex(1);
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);

    FillLookupCombo(&combo, list, mode);

    QStringList shown;
    for (int i = 0; i < combo.count(); ++i)
        shown << combo.itemText(i);
    QCOMPARE(shown, items);
    // The first item becomes current, or none (-1) when nothing is added, and currentIndexChanged
    // fires exactly once for the whole fill.
    QCOMPARE(combo.currentIndex(), items.isEmpty() ? -1 : 0);
    QCOMPARE(changes.size(), 1);
}

OSTRAKON_TEST(TestLookupEdit);
#include "tst_LookupEdit.moc"
