/*
 * Tests the shared list-section form through TNameSection, a small subclass that shows a fixed
 * list of names in its grid through TNameSource. The subclass counts searches, adds, edits and
 * exports, so each test can check which commands actually ran. While Administrator holds a value
 * it decides MayChange; once reset, the base form decides from the logged-in user. Tests first set
 * AllNames or Administrator, then call RefreshSection so the grid rows and the action states
 * reflect those settings before any command is tried.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/CustomDataSource.h"
#include "store/FrameManagerClasses.h"
#include "ui/ListSectionFrm.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/ImageButton.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <optional>

namespace {

// A list of names presented to the grid, as the record lists are.
class TNameSource : public TCustomDataSource {
public:
    // Rows the grid shows: RefreshSection replaces them, Append adds to them and Remove deletes
    // from them, each followed by DataChanged.
    QStringList Names;

protected:
    int RecordCount() const override { return Names.size(); }
    int ColumnCount() const override { return 1; }
    // The column is ignored because ColumnCount is 1; row must lie within Names.
    QVariant Value(int row, int) const override { return Names.at(row); }
};

class TNameSection : public TListSectionForm {
public:
    // Empty parts give the standard layout (a "Data" tab page, btnAdd, btnEdit and btnDelete);
    // UsersParts gives the other layout.
    explicit TNameSection(const TListSectionParts& parts = {})
        : TListSectionForm(QStringLiteral("NameSectionForm"), parts)
    {
        MainGrid->AddColumn(QStringLiteral("colName"), QStringLiteral("Name"));
        MainGrid->SetDataSource(&Source);
        connect(AddAction, &QAction::triggered, this, [this] { ++Added; });
        connect(EditAction, &QAction::triggered, this, [this] { ++Edited; });
        // Deleting goes through RemoveSelectedRecord, which passes the callback the record index
        // to drop; where focus lands afterwards is tested in
        // deletingFocusesThePreviousRowOrTheFirst.
        connect(DeleteAction, &QAction::triggered, this,
                [this] { RemoveSelectedRecord([this](int i) { Remove(i); }); });
        // Calling it here, after the base constructor has finished, reaches this override; a
        // virtual call made inside the base constructor would not.
        InitSection();
    }
    // The group box grpGroups takes this caption, as sharedControlsCarryTheirNamesAndTexts checks.
    void InitSection() override { SetListCaptions(QStringLiteral("Names")); }
    void RefreshSection() override
    {
        ++Searches;
        MainGrid->BeginUpdate();
        // QStringList::filter keeps names containing the text, case-sensitively: "10" keeps 101,
        // 102 and 103 but drops 201, and an empty filter keeps all four.
        Source.Names = AllNames.filter(edtFilter->text());
        Source.DataChanged();
        MainGrid->EndUpdate();
        MainGrid->FocusFirstRow();
        // This runs last so that Edit and Delete see the new row count and focus; an empty result
        // leaves nothing to edit or delete.
        UpdateActionStates();
    }
    void Append(const QString& name)
    {
        MainGrid->BeginUpdate();
        Source.Names << name;
        Source.DataChanged();
        MainGrid->EndUpdate();
        // Focus goes by record index rather than grid row, so the new name is found even when the
        // grid is sorted.
        MainGrid->FocusRecord(Source.Names.size() - 1);
        UpdateActionStates();
    }
    QString FocusedName() const
    {
        const int record = MainGrid->FocusedRecordIndex();
        // With no focused record this returns a null QString, which the delete tests compare
        // against their null "focused" value.
        return record < 0 ? QString() : Source.Names.at(record);
    }

    TNameSource Source;
    QStringList AllNames{"101", "102", "103", "201"};
    // Holding a value overrides MayChange; reset() hands the decision back to
    // TListSectionForm::MayChange.
    std::optional<bool> Administrator = true; // none: the logged-in user decides
    int Searches = 0;
    int Added = 0;
    int Edited = 0;
    int Exports = 0;

protected:
    // Counts the rows shown after filtering, not AllNames.
    int ListCount() const override { return Source.Names.size(); }
    bool MayChange() const override { return Administrator ? *Administrator : TListSectionForm::MayChange(); }
    void ExportImageClick() override { ++Exports; }

private:
    void Remove(int index)
    {
        Source.Names.removeAt(index);
        Source.DataChanged();
    }
};

// The users section has no data page, so no tab widget is made; its panels and buttons take these
// names, with cxButton2 becoming btnAdd and cxButton4 showing the Delete caption.
TListSectionParts UsersParts()
{
    TListSectionParts parts;
    parts.DataPage = false;
    parts.GridPanel = QStringLiteral("Panel1");
    parts.ButtonPanel = QStringLiteral("Panel2");
    parts.ButtonNames = QStringList{"cxButton2", "cxButton3", "cxButton4"};
    parts.DeleteCaption = QStringLiteral("Delete");
    return parts;
}

} // namespace

class TListSectionTest : public QObject {
    Q_OBJECT
private slots:
    void sharedControlsCarryTheirNamesAndTexts()
    {
        TNameSection section;
        QCOMPARE(section.findChild<QGroupBox*>(QStringLiteral("grpGroups"))->title(),
                 QStringLiteral("Names"));
        QCOMPARE(section.findChild<QLabel*>(QStringLiteral("lblFilter"))->text(), QStringLiteral("&Filter"));
        // The label is the filter field's buddy, so its &F mnemonic moves focus into edtFilter.
        QCOMPARE(section.findChild<QLabel*>(QStringLiteral("lblFilter"))->buddy(), section.edtFilter);
        QCOMPARE(section.findChild<QPushButton*>(QStringLiteral("btnSearch"))->text(),
                 QStringLiteral("Search(F5)"));
        QCOMPARE(section.MainPages->tabText(0), QStringLiteral("Data"));
        QCOMPARE(section.findChild<QWidget*>(QStringLiteral("DataPage")), section.DataPage);
        QVERIFY(section.findChild<TGridView*>(QStringLiteral("MainGrid")));
        QCOMPARE(section.findChild<QPushButton*>(QStringLiteral("btnAdd"))->text(),
                 QStringLiteral("&Add..."));
        QCOMPARE(section.findChild<QPushButton*>(QStringLiteral("btnEdit"))->text(),
                 QStringLiteral("&Edit..."));
        QCOMPARE(section.findChild<QPushButton*>(QStringLiteral("btnDelete"))->text(),
                 QStringLiteral("&Delete"));
        auto* image = section.findChild<TImageButton*>(QStringLiteral("ExportImage"));
        QCOMPARE(image->parentWidget(), section.ButtonPanel);
        // The export picture is a 32 by 32 image button on the button panel, not a push button.
        QCOMPARE(image->size(), QSize(32, 32));
        QCOMPARE(image->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(image->toolTip(), QStringLiteral("Export"));
    }

    void usersSectionNamesItsPanelsAndButtonsItsOwnWay()
    {
        TNameSection section(UsersParts());
        QVERIFY(!section.MainPages);
        QVERIFY(!section.findChild<QTabWidget*>());
        QCOMPARE(section.MainGrid->parentWidget()->objectName(), QStringLiteral("Panel1"));
        QCOMPARE(section.ButtonPanel->objectName(), QStringLiteral("Panel2"));
        QCOMPARE(section.findChild<QPushButton*>(QStringLiteral("cxButton4"))->text(),
                 QStringLiteral("Delete"));
        QCOMPARE(section.btnAdd->objectName(), QStringLiteral("cxButton2"));
    }

    // Typing alone never searches; Enter in the filter searches once and the Search button once
    // more, giving 2.
    void searchRunsOnEnterInTheFilterAndOnTheButton()
    {
        TNameSection section;
        QTest::keyClicks(section.edtFilter, QStringLiteral("10"));
        QCOMPARE(section.Searches, 0);
        QTest::keyClick(section.edtFilter, Qt::Key_Return);
        // Enter ran RefreshSection with "10", so 201 is filtered out.
        QCOMPARE(section.Source.Names, (QStringList{"101", "102", "103"}));
        QTest::mouseClick(section.btnSearch, Qt::LeftButton);
        QCOMPARE(section.Searches, 2);
    }

    void exportPictureClickExports()
    {
        TNameSection section;
        QTest::mouseClick(section.ExportImage, Qt::LeftButton);
        QCOMPARE(section.Exports, 1);
    }

    // Whether by key command, button or double-click, a command the user may not run does nothing.
    void commandsFollowTheActionStates_data()
    {
        // Adding depends only on the administrator flag; editing and deleting also need at least
        // one row.
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<bool>("canEditDelete");
        QTest::newRow("administrator with rows") << true << true << true << true;
        QTest::newRow("administrator, empty list") << true << false << true << false;
        QTest::newRow("other user with rows") << false << true << false << false;
    }
    // Each command is tried twice by different routes: AddRecord plus btnAdd, Enter on the table
    // plus btnEdit. Allowed commands therefore count 2, and the single DeleteRecord removes one
    // row.
    void commandsFollowTheActionStates()
    {
        QFETCH(bool, administrator);
        QFETCH(bool, rows);
        QFETCH(bool, canAdd);
        QFETCH(bool, canEditDelete);
        TNameSection section;
        section.Administrator = administrator;
        if (!rows)
            section.AllNames.clear();
        // Refreshing applies the new Administrator value and row count to the action states before
        // any command is tried.
        section.RefreshSection();
        section.show();

        section.AddRecord();
        QTest::mouseClick(section.btnAdd, Qt::LeftButton);
        QTest::keyClick(section.MainGrid->Table(), Qt::Key_Return); // Enter acts as a double-click
        QTest::mouseClick(section.btnEdit, Qt::LeftButton);
        section.DeleteRecord();

        QCOMPARE(section.Added, canAdd ? 2 : 0);
        QCOMPARE(section.Edited, canEditDelete ? 2 : 0);
        // AllNames keeps all its names; only Source loses the deleted row, so with rows 4 becomes
        // 3.
        QCOMPARE(section.Source.Names.size(), section.AllNames.size() - (canEditDelete ? 1 : 0));
    }

    // Only an administrator (role 1) may change the list; the built-in administrator has role 1.
    void theLoggedInUsersRoleDecides_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("canChange");
        QTest::newRow("administrator") << 1 << true;
        QTest::newRow("desk clerk") << 2 << false;
        QTest::newRow("no role") << 0 << false;
    }
    void theLoggedInUsersRoleDecides()
    {
        QFETCH(int, role);
        QFETCH(bool, canChange);
        TTestDatabase db;
        // Gives the built-in administrator the row's role; the test then requires Login to return
        // a non-empty string before going on.
        db.Exec(QStringLiteral("UPDATE SysUser SET RoleID = ? WHERE ID = ?"), {role, TTestDatabase::AdminID});
        QVERIFY(!FrameManager->Login(TTestDatabase::AdminID, QString()).isEmpty());
        TNameSection section;
        // Reset so that MayChange falls back to the logged-in user's role.
        section.Administrator.reset();
        section.RefreshSection();
        QCOMPARE(section.btnAdd->isEnabled(), canChange);
        QCOMPARE(section.btnEdit->isEnabled(), canChange);
        QCOMPARE(section.btnDelete->isEnabled(), canChange);
    }

    void nobodyLoggedInMayNotChange()
    {
        TNameSection section;
        section.Administrator.reset();
        section.RefreshSection();
        QVERIFY(!section.btnAdd->isEnabled());
    }

    void captionRowsReplaceTheDefaults()
    {
        // Captions are inserted before the frame manager starts, and the section is built after it
        // starts, so the section reads them. A row keyed on AddAction relabels btnAdd, while
        // btnEdit, having no row, keeps its default.
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        db.Insert(QStringLiteral("SysCaption"), {{"SectionName", "NameSectionForm"},
                                                 {"CaptionName", "btnSearch"},
                                                 {"Value", "Suchen(F5)"},
                                                 {"LangIndex", 1}});
        db.Insert(QStringLiteral("SysCaption"), {{"SectionName", "NameSectionForm"},
                                                 {"CaptionName", "AddAction"},
                                                 {"Value", "&Neu..."},
                                                 {"LangIndex", 1}});
        db.StartFrameManager();
        TNameSection section;
        QCOMPARE(section.btnSearch->text(), QStringLiteral("Suchen(F5)"));
        QCOMPARE(section.btnAdd->text(), QStringLiteral("&Neu..."));
        QCOMPARE(section.btnEdit->text(), QStringLiteral("&Edit..."));
    }

    // Prior on the first row stays on 101; five Next steps over four rows stop at 201; one Prior
    // from there gives 103.
    void upAndDownStopAtTheEnds()
    {
        TNameSection section;
        section.RefreshSection();
        section.SelectPrior();
        QCOMPARE(section.FocusedName(), QStringLiteral("101"));
        for (int i = 0; i < 5; ++i)
            section.SelectNext();
        QCOMPARE(section.FocusedName(), QStringLiteral("201"));
        section.SelectPrior();
        QCOMPARE(section.FocusedName(), QStringLiteral("103"));
    }

    void deletingFocusesThePreviousRowOrTheFirst_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("focused");
        // The previous row takes focus; deleting the first row leaves 102 first, and deleting the
        // only row leaves nothing focused.
        QTest::newRow("middle row") << QStringList{"101", "102", "103"} << "102"
                                    << "101";
        QTest::newRow("last row") << QStringList{"101", "102", "103"} << "103"
                                  << "102";
        QTest::newRow("first row") << QStringList{"101", "102", "103"} << "101"
                                   << "102";
        QTest::newRow("only row") << QStringList{"101"} << "101" << QString();
    }
    void deletingFocusesThePreviousRowOrTheFirst()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, deleted);
        QFETCH(QString, focused);
        TNameSection section;
        section.AllNames = names;
        section.RefreshSection();
        // With an empty filter the grid rows follow the names' order, so the position in names is
        // the record index.
        section.MainGrid->FocusRecord(names.indexOf(deleted));
        section.DeleteRecord();
        // Called again here so that btnDelete reflects the state after the deletion.
        section.UpdateActionStates();

        QVERIFY(!section.Source.Names.contains(deleted));
        QCOMPARE(section.FocusedName(), focused);
        QCOMPARE(section.SelectedIndex() >= 0, !focused.isNull());
        QCOMPARE(section.btnDelete->isEnabled(), !focused.isNull());
    }

    void anAddedRecordIsFocusedWhereverTheGridShowsIt()
    {
        TNameSection section;
        section.RefreshSection();
        section.MainGrid->SortByColumn(0, Qt::DescendingOrder);
        section.Append(QStringLiteral("150"));
        QCOMPARE(section.FocusedName(), QStringLiteral("150"));
        // Descending order is 201, 150, 103, 102, 101, so the appended 150 sits in row 1 although
        // it is record 4.
        QCOMPARE(section.MainGrid->FocusedRow(), 1); // 201, 150, 103, ...
    }
};

OSTRAKON_TEST(TListSectionTest);
#include "tst_ListSection.moc"
