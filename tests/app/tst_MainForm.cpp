/*
 * Exercises the main window with QTest across its life: construction, first showing, section
 * switching by Ctrl+digit keys and ribbon buttons, command keys routed to the current section,
 * dialogs opened from buttons, and shutdown after the exit question. Most tests build a TFixture,
 * whose factory gives the window TRecordingSection objects that only count calls, so the window's
 * routing can be checked without real data. The last tests build the window with its own sections
 * on a test database. TScriptedUi takes scripted Answers, Dialogs callbacks and UrlOpens before an
 * action and records the texts it was shown by kind. The tests check the global FrameManager,
 * ConfigManager and ResourceManager for null to see when the window creates and frees them.
 */
#include "admin/LoginFrm.h"
#include "admin/OptionBaseFrm.h"
#include "admin/OptionFrm.h"
#include "app/MainFrm.h"
#include "common/ScriptedUi.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "core/ConfigManagerClasses.h"
#include "core/IniFile.h"
#include "store/FrameManagerClasses.h"
#include "store/ResourceManagerClasses.h"
#include "store/SysUserDSClasses.h"
#include "ui/SectionBaseFrm.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/Ribbon.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <tuple>

namespace {

// The default kinds for TFixture; with all six present, the first showing is expected to build
// exactly six sections.
const QList<TSectionKind> AllKinds{TSectionKind::Reservation,    TSectionKind::RoomSearch,
                                   TSectionKind::RoomType,       TSectionKind::Room,
                                   TSectionKind::LeadTimeReport, TSectionKind::Admin};

// Indexed by static_cast<int> of a TSectionKind, so position i must hold the button of the kind
// whose value is i. For example, SectionButtons[static_cast<int>(first)] is taken as the one
// button pressed after the first showing.
const char* const SectionButtons[] = {"barReservation", "barRoomSearchCenter", "barRoomType",
                                      "barRoom",        "barLeadTime",         "barStaff"};

// A section that counts what the main window asks of it and, like the list sections, writes a
// setting while it is destroyed, noting whether the data manager was still there.
class TRecordingSection : public TSectionBaseForm {
public:
    // Builds one focusable widget of each sort that the key tests need: a button that is not an
    // editor, a line edit, and a combo box.
    explicit TRecordingSection(const QString& name) : TSectionBaseForm(name)
    {
        auto* layout = new QVBoxLayout(this);
        btnGrid = new QPushButton(QStringLiteral("grid"), this);
        btnGrid->setObjectName(QStringLiteral("btnGrid"));
        edtFilter = new QLineEdit(this);
        edtFilter->setObjectName(QStringLiteral("edtFilter"));
        cbbKind = new QComboBox(this);
        cbbKind->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        // Starting in the middle of three items lets the editor test move both down (to 2) and up
        // (to 0) and see each move.
        cbbKind->setCurrentIndex(1);
        layout->addWidget(btnGrid);
        layout->addWidget(edtFilter);
        layout->addWidget(cbbKind);
        // Called from the most derived constructor, this virtual call reaches this class's
        // override, so each section counts one Init on creation. The first-showing test expects
        // exactly one, so the window must not call InitSection again.
        InitSection();
    }
    ~TRecordingSection() override
    {
        // The written value tells which managers outlived the section. The shutdown test expects
        // "120" from every section, which means ConfigManager was still set but FrameManager was
        // already null when the sections were destroyed.
        if (ConfigManager)
            ConfigManager->WriteString(objectName(), QStringLiteral("Width"),
                                       FrameManager ? QStringLiteral("data manager alive")
                                                    : QStringLiteral("120"));
    }

    // Each override only counts. Count() returns 0 for a call never made, because QMap::value
    // gives a default-constructed int for a missing key.
    void InitSection() override { ++Calls[QStringLiteral("Init")]; }
    void RefreshSection() override { ++Calls[QStringLiteral("Refresh")]; }
    void SelectPrior() override { ++Calls[QStringLiteral("Prior")]; }
    void SelectNext() override { ++Calls[QStringLiteral("Next")]; }
    void AddRecord() override { ++Calls[QStringLiteral("Add")]; }
    void DeleteRecord() override { ++Calls[QStringLiteral("Delete")]; }

    int Count(const QString& call) const { return Calls.value(call); }

    QPushButton* btnGrid;
    QLineEdit* edtFilter;
    QComboBox* cbbKind;
    // Keyed by the names Init, Refresh, Prior, Next, Add and Delete.
    QMap<QString, int> Calls;
};

// Gives each recording section a distinct object name, and so a distinct settings group. A kind
// whose value is 3 yields "Section3".
QString SectionName(TSectionKind kind)
{
    return QStringLiteral("Section%1").arg(static_cast<int>(kind));
}

// The main window of a logged-in user on a fresh database, with recording sections of the given
// kinds. Members are destroyed in reverse order: the window before the database.
class TFixture {
public:
    explicit TFixture(const QList<TSectionKind>& kinds = AllKinds)
    {
        // The window asks the factory for each kind when it builds its sections. Captures kinds by
        // value because the lambda outlives the constructor argument.
        form = std::make_unique<TMainForm>([this, kinds](TSectionKind kind) -> TSectionBaseForm* {
            // Returning nullptr leaves the kind out of the program. The tests then expect no
            // button for it, and its Ctrl+digit key does nothing.
            if (!kinds.contains(kind))
                return nullptr;
            auto* section = new TRecordingSection(SectionName(kind));
            // Kept only so tests can inspect the section. The pointer goes to the window, and
            // Sections stays empty until the window builds its sections.
            Sections[kind] = section;
            return section;
        });
    }

    // Returns whether the window became active within QTest's timeout. Keyboard tests check this
    // first so their keys start from an active window.
    bool Show()
    {
        form->show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form.get());
    }

    // The cast holds only while every section came from this fixture's factory.
    TRecordingSection* Current() const { return static_cast<TRecordingSection*>(form->CurrentSection()); }
    TRibbonButton* Button(const QString& name) const { return form->Ribbon()->Button(name); }

    // Lists the section buttons that are checked. A null Button() result, for a kind the program
    // lacks, is skipped rather than dereferenced.
    QStringList PressedButtons() const
    {
        QStringList pressed;
        for (const char* name : SectionButtons) {
            if (TRibbonButton* button = Button(QLatin1String(name)); button && button->isChecked())
                pressed << QLatin1String(name);
        }
        return pressed;
    }

    TTestDatabase db;
    TScriptedUi ui;
    QMap<TSectionKind, TRecordingSection*> Sections;
    std::unique_ptr<TMainForm> form;
};

// Collects object names of descendants whose class inherits className, in the order findChildren
// returns them. Tests compare the whole list, so order counts.
QStringList ChildNames(const QWidget* parent, const char* className)
{
    QStringList names;
    const auto children = parent->findChildren<QWidget*>(QString(), Qt::FindChildrenRecursively);
    for (const QWidget* child : children) {
        if (child->inherits(className))
            names << child->objectName();
    }
    return names;
}

} // namespace

// Lets TSectionKind and QList<TSectionKind> be stored in QTest data columns and read back with
// QFETCH.
Q_DECLARE_METATYPE(TSectionKind)

class TMainFormTest : public QObject {
    Q_OBJECT
private slots:
    // Before show(), nothing is built: no sections, no ResourceManager, and the listed actions are
    // disabled. Size, minimum size and title are already set.
    void commandsAndSectionsWaitForTheFirstShowing()
    {
        TFixture f;
        QVERIFY(f.Sections.isEmpty());
        QVERIFY(!ResourceManager);
        for (const char* name : {"RoomAction", "RefreshAction", "HelpAction", "BackupDBAction"})
            QVERIFY2(!f.form->Action(QLatin1String(name))->isEnabled(), name);
        QCOMPARE(f.form->size(), QSize(800, 580));
        QCOMPARE(f.form->minimumSize(), QSize(700, 500));
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Ostrakon Lite Version"));

        // The first showing is what creates ResourceManager, builds all six sections (each with
        // its one Init), and enables the actions.
        QVERIFY(f.Show());
        QVERIFY(ResourceManager);
        QCOMPARE(f.Sections.size(), 6);
        for (TRecordingSection* section : std::as_const(f.Sections))
            QCOMPARE(section->Count("Init"), 1);
        for (const char* name : {"RoomAction", "RefreshAction", "HelpAction", "BackupDBAction"})
            QVERIFY2(f.form->Action(QLatin1String(name))->isEnabled(), name);

        // Asking for 300 by 200 must not go under the 700 by 500 minimum set earlier.
        f.form->resize(300, 200);
        QVERIFY(f.form->width() >= 700 && f.form->height() >= 500);
    }

    // Each row lists which kinds the program has, which section should come up first, and which
    // buttons the Hotel group then holds in order.
    void firstShowingShowsTheFirstSectionLoadedOnce_data()
    {
        QTest::addColumn<QList<TSectionKind>>("kinds");
        QTest::addColumn<TSectionKind>("first");
        QTest::addColumn<QStringList>("hotelButtons");
        // With every kind present, the room search center comes first. barPayMethod is present in
        // every row because it does not depend on a section.
        QTest::newRow("every section")
            << AllKinds << TSectionKind::RoomSearch << QStringList{"barRoomType", "barRoom", "barPayMethod"};
        // Without the room search center the rooms section comes first, even though room types is
        // listed before it.
        QTest::newRow("no room search center")
            << QList<TSectionKind>{TSectionKind::RoomType, TSectionKind::Room, TSectionKind::Admin}
            << TSectionKind::Room << QStringList{"barRoomType", "barRoom", "barPayMethod"};
        QTest::newRow("rooms alone") << QList<TSectionKind>{TSectionKind::Room} << TSectionKind::Room
                                     << QStringList{"barRoom", "barPayMethod"};
        QTest::newRow("users alone") << QList<TSectionKind>{TSectionKind::Admin} << TSectionKind::Admin
                                     << QStringList{"barPayMethod"};
    }

    // After the first showing, exactly one section is current, refreshed once, visible and placed
    // in MainPanel. Every other section has no Refresh yet.
    void firstShowingShowsTheFirstSectionLoadedOnce()
    {
        QFETCH(QList<TSectionKind>, kinds);
        QFETCH(TSectionKind, first);
        QFETCH(QStringList, hotelButtons);
        TFixture f(kinds);
        QVERIFY(f.Show());

        QCOMPARE(f.form->CurrentSection(), f.form->Section(first));
        QCOMPARE(f.Current()->Count("Refresh"), 1);
        QVERIFY(f.Current()->isVisible());
        QCOMPARE(f.Current()->parentWidget()->objectName(), QStringLiteral("MainPanel"));
        // Only the first section's button may be down. For example, the "every section" row
        // expects {"barRoomSearchCenter"}.
        QCOMPARE(f.PressedButtons(), QStringList{SectionButtons[static_cast<int>(first)]});
        for (TRecordingSection* section : std::as_const(f.Sections)) {
            if (section != f.Current())
                QCOMPARE(section->Count("Refresh"), 0);
        }
        // A section the program does not have has no button, and its key does nothing.
        for (TSectionKind kind : AllKinds) {
            const QString button = QLatin1String(SectionButtons[static_cast<int>(kind)]);
            QCOMPARE(f.Button(button) != nullptr, kinds.contains(kind));
        }
        const auto* hotel = f.form->Ribbon()->findChild<TRibbonGroup*>(QStringLiteral("HotelBar"));
        QVERIFY(hotel);
        QCOMPARE(ChildNames(hotel, "TRibbonButton"), hotelButtons);
        // The Reservation group exists only if room search or reservations is present.
        QCOMPARE(f.form->Ribbon()->findChild<TRibbonGroup*>(QStringLiteral("ReservationBar")) != nullptr,
                 kinds.contains(TSectionKind::RoomSearch) || kinds.contains(TSectionKind::Reservation));
        // Ctrl+1 belongs to a section this test expects to stay put. In rows without it the key
        // must change nothing, and in the first row it selects the section that is already
        // current.
        QTest::keyClick(f.form.get(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(f.form->CurrentSection(), f.form->Section(first));
    }

    // At the window's first size, before any window manager makes it larger, every button of the
    // Home tab shows its whole text, on one line or two.
    void ribbonButtonsShowTheirWholeTextAtTheFirstSize()
    {
        TFixture f;
        QVERIFY(f.Show());
        // Leaves any maximised state and asks for the first size. QTRY_COMPARE waits, because a
        // window manager may apply the resize later.
        f.form->showNormal();
        f.form->resize(800, 580);
        QTRY_COMPARE(f.form->width(), 800);
        const auto buttons = f.form->Ribbon()->widget(0)->findChildren<TRibbonButton*>();
        for (const TRibbonButton* button : buttons) {
            const QFontMetrics metrics = button->fontMetrics();
            // The '&' is stripped before measuring because it marks a mnemonic and is not drawn.
            // Each line of a two-line caption must fit on its own.
            for (const QString& line : button->ShownText().split(QLatin1Char('\n')))
                QVERIFY2(metrics.horizontalAdvance(QString(line).remove(QLatin1Char('&'))) <= button->width(),
                         qPrintable(QStringLiteral("%1: %2 wide").arg(line).arg(button->width())));
        }
    }

    // Fixes the ribbon layout: two tabs with Home current, the group order, the button order on
    // each tab, and which buttons can stay pressed.
    void ribbonHoldsTheGroupsAndButtonsInOrder()
    {
        TFixture f;
        QVERIFY(f.Show());
        TRibbon* ribbon = f.form->Ribbon();
        QCOMPARE(ribbon->count(), 2);
        QCOMPARE(ribbon->currentIndex(), 0);
        QCOMPARE(ribbon->tabText(0), QStringLiteral("Home"));
        QCOMPARE(ribbon->tabText(1), QStringLiteral("Maintenance"));
        QCOMPARE(ChildNames(ribbon->widget(0), "TRibbonGroup"),
                 (QStringList{"ReservationBar", "HotelBar", "AdminBar", "HelpBar"}));
        QCOMPARE(ChildNames(ribbon->widget(0), "TRibbonButton"),
                 (QStringList{"barRoomSearchCenter", "barReservation", "barRoomType", "barRoom",
                              "barPayMethod", "barStaff", "barChangePassword", "barCommonOption",
                              "barLeadTime", "barHelp", "barAbout"}));
        QCOMPARE(ChildNames(ribbon->widget(1), "TRibbonButton"),
                 (QStringList{"barBackupDB", "barRestoreDB", "barAuditTrail"}));
        QCOMPARE(ribbon->findChild<TRibbonGroup*>(QStringLiteral("HotelBar"))->Caption(),
                 QStringLiteral("Hotel Management"));
        QCOMPARE(ribbon->findChild<TRibbonGroup*>(QStringLiteral("MaintenanceBar"))->Caption(),
                 QStringLiteral("Maintenance"));
        // Only section buttons are checkable, so they can show the current section. Buttons that
        // open dialogs or run a command are not.
        for (const char* name : SectionButtons)
            QVERIFY2(f.Button(QLatin1String(name))->isCheckable(), name);
        for (const char* name : {"barPayMethod", "barChangePassword", "barCommonOption", "barHelp",
                                 "barAbout", "barBackupDB", "barRestoreDB", "barAuditTrail"})
            QVERIFY2(!f.Button(QLatin1String(name))->isCheckable(), name);
    }

    // The screen tip header repeats the text without its '&' mnemonic marker, e.g. "Ab&out" gives
    // "About". Only backup and restore carry a description.
    void buttonsShowTheirTextsAndScreenTips_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tipHeader");
        QTest::addColumn<QString>("tipDescription");
        QTest::newRow("room search") << "barRoomSearchCenter"
                                     << "Room Search Center"
                                     << "Room Search Center" << QString();
        QTest::newRow("rooms") << "barRoom"
                               << "Rooms/Beds"
                               << "Rooms/Beds" << QString();
        QTest::newRow("users") << "barStaff"
                               << "Users"
                               << "Users" << QString();
        QTest::newRow("help") << "barHelp"
                              << "Online &Help"
                              << "Online Help" << QString();
        QTest::newRow("pay methods") << "barPayMethod"
                                     << "Pay Methods"
                                     << "Pay Methods" << QString();
        QTest::newRow("change password") << "barChangePassword"
                                         << "Change Password"
                                         << "Change Password" << QString();
        QTest::newRow("about") << "barAbout"
                               << "Ab&out"
                               << "About" << QString();
        QTest::newRow("settings") << "barCommonOption"
                                  << "Settings"
                                  << "Settings" << QString();
        QTest::newRow("backup") << "barBackupDB"
                                << "Backup Database"
                                << "Backup Database"
                                << "You can backup your database to a specified folder or a movable disk.";
        QTest::newRow("restore") << "barRestoreDB"
                                 << "Restore Database"
                                 << "Restore Database"
                                 << "You can restore your database backup file.";
    }

    void buttonsShowTheirTextsAndScreenTips()
    {
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(QString, tipHeader);
        QFETCH(QString, tipDescription);
        TFixture f;
        QVERIFY(f.Show());
        TRibbonButton* shown = f.Button(button);
        QVERIFY(shown);
        QCOMPARE(shown->text(), text);
        QCOMPARE(shown->ScreenTipHeader(), tipHeader);
        QCOMPARE(shown->ScreenTipDescription(), tipDescription);
    }

    // Caption rows for the MainForm section replace texts by name: captions on actions and groups,
    // tab titles, screen tip strings, and the exit question.
    void captionTableReplacesTheTexts()
    {
        TFixture f;
        const QList<QStringList> rows{{"RoomAction", "Zimmer"},
                                      {"stRoom", "Alle Zimmer"},
                                      {"HotelBar", "Hotel"},
                                      {"MaintenanceTab", "Wartung"},
                                      {"stBackupDBDescription", "Sichern Sie die Datenbank."},
                                      {"ExitApplication", "Wirklich beenden?"}};
        // The form already exists when these rows go in, so the changed texts show that captions
        // are taken from the table after the form is built.
        for (const QStringList& row : rows)
            f.db.Insert(
                "SysCaption",
                {{"SectionName", "MainForm"}, {"CaptionName", row[0]}, {"Value", row[1]}, {"LangIndex", 1}});
        // Reloads the captions so the rows just inserted are seen.
        FrameManager->LoadCaptions();
        QVERIFY(f.Show());

        QCOMPARE(f.Button("barRoom")->text(), QStringLiteral("Zimmer"));
        QCOMPARE(f.Button("barRoom")->ScreenTipHeader(), QStringLiteral("Alle Zimmer"));
        QCOMPARE(f.form->Ribbon()->findChild<TRibbonGroup*>(QStringLiteral("HotelBar"))->Caption(),
                 QStringLiteral("Hotel"));
        QCOMPARE(f.form->Ribbon()->tabText(1), QStringLiteral("Wartung"));
        QCOMPARE(f.Button("barBackupDB")->ScreenTipDescription(),
                 QStringLiteral("Sichern Sie die Datenbank."));
        // A name without a row keeps its built-in text.
        QCOMPARE(f.Button("barRestoreDB")->text(), QStringLiteral("Restore Database"));

        // The exit question also comes from the table, shown here in place of the default "Are you
        // sure you want to exit?".
        f.form->close();
        QCOMPARE(f.ui.Texts(TScriptedUi::Question), QStringList{"Wirklich beenden?"});
    }

    void switchingSections_data()
    {
        QTest::addColumn<int>("how"); // 0 Ctrl+digit, 1 Ctrl+numeric-pad digit, 2 button
        QTest::addColumn<TSectionKind>("target");
        QTest::addColumn<Qt::Key>("digit");
        // Each target section with its Ctrl+digit key. The same key is used with the keypad
        // modifier in the second way.
        const std::tuple<const char*, TSectionKind, Qt::Key> targets[] = {
            {"reservations", TSectionKind::Reservation, Qt::Key_2},
            {"room types", TSectionKind::RoomType, Qt::Key_3},
            {"rooms", TSectionKind::Room, Qt::Key_4},
            {"lead time", TSectionKind::LeadTimeReport, Qt::Key_6},
            {"users", TSectionKind::Admin, Qt::Key_8},
        };
        const char* const ways[] = {"Ctrl+digit", "Ctrl+pad digit", "button"};
        // Three ways times five targets makes fifteen rows, named like "rooms by button".
        for (int how = 0; how < 3; ++how) {
            for (const auto& [name, kind, digit] : targets)
                QTest::addRow("%s by %s", name, ways[how]) << how << kind << digit;
        }
    }

    // Switches to a section twice by one way, then back and forth by key, to check refresh counts,
    // visibility, parenting and kept contents.
    void switchingSections()
    {
        QFETCH(int, how);
        QFETCH(TSectionKind, target);
        QFETCH(Qt::Key, digit);
        TFixture f;
        QVERIFY(f.Show());
        TRecordingSection* before = f.Current();
        const QString button = QLatin1String(SectionButtons[static_cast<int>(target)]);
        // Text set on the target before it is shown, to prove later that the same object is reused
        // and not rebuilt.
        f.Sections[target]->edtFilter->setText(QStringLiteral("kept"));

        // Round 0 shows and refreshes the target once. Round 1 must leave Refresh at 1 and the
        // same button pressed.
        for (int round = 0; round < 2; ++round) {
            if (how == 0)
                QTest::keyClick(f.form.get(), digit, Qt::ControlModifier);
            else if (how == 1)
                QTest::keyClick(f.form.get(), digit, Qt::ControlModifier | Qt::KeypadModifier);
            else
                QTest::mouseClick(f.Button(button), Qt::LeftButton);
            // The second time the section is current already: no reload, its button stays down.
            QCOMPARE(f.Current(), f.Sections[target]);
            QCOMPARE(f.Current()->Count("Refresh"), 1);
            QCOMPARE(f.PressedButtons(), QStringList{button});
        }
        QVERIFY(f.Current()->isVisible());
        QVERIFY(!before->isVisible());
        // The hidden section is taken out of the window's widget tree, not only hidden.
        QVERIFY(!f.form->isAncestorOf(before));

        // Going back reloads the earlier section, which kept its contents while hidden.
        QTest::keyClick(f.form.get(), Qt::Key_1, Qt::ControlModifier);
        // Refresh is 2 here: one from the first showing and one from coming back.
        QCOMPARE(f.Current(), before);
        QCOMPARE(before->Count("Refresh"), 2);
        QTest::keyClick(f.form.get(), digit, Qt::ControlModifier);
        // Returning to the target keeps "kept" and adds one Refresh, giving 2.
        QCOMPARE(f.Current()->edtFilter->text(), QStringLiteral("kept"));
        QCOMPARE(f.Current()->Count("Refresh"), 2);
    }

    // Each command key and the counter it should bump on the current section.
    void keysReachTheCurrentSection_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("call");
        QTest::newRow("F5") << Qt::Key_F5 << "Refresh";
        QTest::newRow("Insert") << Qt::Key_Insert << "Add";
        QTest::newRow("Delete") << Qt::Key_Delete << "Delete";
        QTest::newRow("Up") << Qt::Key_Up << "Prior";
        QTest::newRow("Down") << Qt::Key_Down << "Next";
    }

    void keysReachTheCurrentSection()
    {
        QFETCH(Qt::Key, key);
        QFETCH(QString, call);
        TFixture f;
        QVERIFY(f.Show());
        // Moves to rooms first, so the key goes to a section other than the one shown first.
        QTest::keyClick(f.form.get(), Qt::Key_4, Qt::ControlModifier);
        TRecordingSection* rooms = f.Current();
        // Counts are taken after the switch, because switching itself calls Refresh on rooms.
        QMap<TSectionKind, int> before;
        for (TSectionKind kind : AllKinds)
            before[kind] = f.Sections[kind]->Count(call);
        // Focus on a push button, which is not an editor, so the window handles the command keys.
        rooms->btnGrid->setFocus();

        // Only rooms may gain one call; every other section's count must stay the same.
        QTest::keyClick(rooms->btnGrid, key);
        for (TSectionKind kind : AllKinds)
            QCOMPARE(f.Sections[kind]->Count(call), before[kind] + (kind == TSectionKind::Room ? 1 : 0));
    }

    // Editing keys go to a focused line edit or combo box, not to the section's commands. F5 and
    // Ctrl+digit still reach the window.
    void focusedEditorsKeepTheirEditingKeys()
    {
        TFixture f;
        QVERIFY(f.Show());
        TRecordingSection* section = f.Current();
        QLineEdit* edit = section->edtFilter;
        edit->setFocus();
        // "abc", then Home and Delete removes the 'a' to give "bc". Insert, Up and Down leave the
        // text alone.
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Insert);
        QTest::keyClick(edit, Qt::Key_Up);
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(edit->text(), QStringLiteral("bc"));

        QComboBox* combo = section->cbbKind;
        combo->setFocus();
        // Down moves the combo from 1 to 2. The two Ups then move it to 0, showing each key
        // reached the combo.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), 2);
        QTest::keyClick(combo, Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(combo->currentIndex(), 0);

        for (const char* call : {"Add", "Delete", "Prior", "Next"})
            QVERIFY2(section->Count(call) == 0, call);
        // The other commands still work from inside an editor.
        QTest::keyClick(combo, Qt::Key_F5);
        // 2 is the first showing's Refresh plus this F5.
        QCOMPARE(section->Count("Refresh"), 2);
        // Switching sections still works with a combo box focused.
        QTest::keyClick(combo, Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(f.Current(), f.Sections[TSectionKind::Room]);
    }

    // While a modal dialog of the window is active, keys typed in the dialog must not switch
    // sections, refresh or add.
    void modalDialogBlocksTheCommands()
    {
        TFixture f;
        QVERIFY(f.Show());
        QDialog dialog(f.form.get());
        auto* edit = new QLineEdit(&dialog);
        (new QVBoxLayout(&dialog))->addWidget(edit);
        dialog.setModal(true);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();

        QTest::keyClick(edit, Qt::Key_4, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_F5);
        QTest::keyClick(edit, Qt::Key_Insert);
        // Still the first section, with only its first-showing Refresh and no Add.
        QCOMPARE(f.Current(), f.Sections[TSectionKind::RoomSearch]);
        QCOMPARE(f.Current()->Count("Refresh"), 1);
        QCOMPARE(f.Current()->Count("Add"), 0);
        dialog.hide();
    }

    void exitQuestionAnsweredNoKeepsEverything()
    {
        TFixture f;
        QVERIFY(f.Show());
        // One scripted "no" answers the exit question, so close() must return false.
        f.ui.Answers = {false};
        QVERIFY(!f.form->close());
        QCOMPARE(f.ui.Texts(TScriptedUi::Question), QStringList{"Are you sure you want to exit?"});
        QVERIFY(f.form->isVisible());
        // A refused close frees no manager and drops no section, and keys still work afterwards.
        QVERIFY(FrameManager && ConfigManager && ResourceManager);
        QVERIFY(f.form->Section(TSectionKind::Room));
        QTest::keyClick(f.form.get(), Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(f.Current(), f.Sections[TSectionKind::Room]);
    }

    void exitQuestionAnsweredYesShutsDownInOrder()
    {
        TFixture f;
        QVERIFY(f.Show());
        // Read before closing, because ConfigManager is null after shutdown.
        const QString configFile = ConfigManager->ConfigFileName();
        f.ui.Answers = {true};
        QVERIFY(f.form->close());

        // After a "yes", all three managers are freed and the window holds no sections.
        QVERIFY(!FrameManager);
        QVERIFY(!ResourceManager);
        QVERIFY(!ConfigManager);
        QVERIFY(!f.form->CurrentSection());
        for (TSectionKind kind : AllKinds)
            QVERIFY(!f.form->Section(kind));
        // Every section wrote its setting after the data manager was gone.
        TIniFile config(configFile);
        // Reads the file after ConfigManager is gone, so the values were written to disk during
        // shutdown.
        for (TSectionKind kind : AllKinds)
            QCOMPARE(config.ReadString(SectionName(kind), QStringLiteral("Width"), QString()),
                     QStringLiteral("120"));
    }

    // F1 and the Help button both open the same help address once each. Only if the address cannot
    // be opened is the user told where it is.
    void helpOpensTheOnlineHelpPage()
    {
        TFixture f;
        QVERIFY(f.Show());
        // F1 is sent with a non-editor focused in the current section.
        f.Current()->btnGrid->setFocus();
        QTest::keyClick(f.Current()->btnGrid, Qt::Key_F1);
        QTest::mouseClick(f.Button(QStringLiteral("barHelp")), Qt::LeftButton);
        const QStringList urls = f.ui.Texts(TScriptedUi::Url);
        // Two URLs: one from F1 and one from the button. Only the start and the page name are
        // checked.
        QCOMPARE(urls.size(), 2);
        QVERIFY(urls[0].startsWith(QLatin1String("http")));
        QVERIFY(urls[0].endsWith(QLatin1String("/litehelp.htm")));
        QCOMPARE(urls[1], urls[0]);
        QCOMPARE(f.ui.Texts(TScriptedUi::Information), QStringList());

        // Without a browser the desk is told so, and where the help is.
        f.ui.UrlOpens = false;
        QTest::keyClick(f.Current()->btnGrid, Qt::Key_F1);
        QCOMPARE(f.ui.Texts(TScriptedUi::Information),
                 QStringList{"No web browser could be opened. The online help is at " + urls[0]});
    }

    void settingsOpenOnTheCommonPage()
    {
        TFixture f;
        QVERIFY(f.Show());
        QString shownPage;
        // The callback sees the dialog while it runs, records its current page, and returns 2 as
        // the dialog's result.
        f.ui.Dialogs = {[&shownPage](QDialog& dialog) {
            auto& options = static_cast<TOptionForm&>(dialog);
            shownPage = options.CurrentPage() ? options.CurrentPage()->objectName() : QString();
            return 2;
        }};
        QTest::mouseClick(f.Button(QStringLiteral("barCommonOption")), Qt::LeftButton);
        // The Dialog texts hold the object names of the dialogs that were run.
        QCOMPARE(f.ui.Texts(TScriptedUi::Dialog), QStringList{"OptionForm"});
        QCOMPARE(shownPage, QStringLiteral("CommonOptionFrame"));
    }
    void dialogsOpenFromTheirButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("title");
        QTest::newRow("about") << "barAbout"
                               << "AboutForm"
                               << "About Varnholt Ostrakon Lite Version";
        QTest::newRow("pay methods") << "barPayMethod"
                                     << "LookupEditForm"
                                     << "Pay Methods";
        QTest::newRow("change password") << "barChangePassword"
                                         << "PasswordForm"
                                         << "Change Password";
    }

    // Clicks a button and checks which dialog ran and its title. The callback returns 2 without
    // touching the dialog.
    void dialogsOpenFromTheirButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, dialog);
        QFETCH(QString, title);
        TFixture f;
        QVERIFY(f.Show());
        QString shownTitle;
        f.ui.Dialogs = {[&shownTitle](QDialog& shown) {
            shownTitle = shown.windowTitle();
            return 2;
        }};
        QTest::mouseClick(f.Button(button), Qt::LeftButton);
        QCOMPARE(f.ui.Texts(TScriptedUi::Dialog), QStringList{dialog});
        QCOMPARE(shownTitle, title);
    }

    // Role IDs set on the logged-in user, with whether the restore button should then be enabled.
    void onlyAdministratorsMayRestore_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("restores");
        QTest::newRow("administrator") << 1 << true;
        QTest::newRow("other staff") << 2 << false;
    }

    // A restore replaces every desk's data; backup, settings and pay methods stay open to all. An
    // administrator's click asks for the backup file, or on a server says how to restore there.
    void onlyAdministratorsMayRestore()
    {
        // Logs in as the test administrator with an empty password, then overwrites the role
        // before showing. The button states must therefore follow the role the user has at the
        // first showing.
        QFETCH(int, role);
        QFETCH(bool, restores);
        TFixture f;
        QVERIFY(!FrameManager->Login(QLatin1String(TTestDatabase::AdminID), QString()).isEmpty());
        FrameManager->CurrentUser()->SetRoleID(role);
        QVERIFY(f.Show());

        QCOMPARE(f.Button("barRestoreDB")->isEnabled(), restores);
        for (const char* open : {"barBackupDB", "barCommonOption", "barPayMethod", "barChangePassword"})
            QVERIFY2(f.Button(QLatin1String(open))->isEnabled(), open);
        // Clicked in both rows. On the disabled button for other staff the click must produce
        // neither a file dialog nor a message.
        QTest::mouseClick(f.Button("barRestoreDB"), Qt::LeftButton);
        const bool onServer = TTestDatabase::OnServer();
        // For an administrator, exactly one of the two happens, chosen by
        // TTestDatabase::OnServer(): off a server a file is asked for, on a server an information
        // message is shown.
        QCOMPARE(f.ui.Texts(TScriptedUi::OpenFile).size(), restores && !onServer ? 1 : 0);
        QCOMPARE(f.ui.Texts(TScriptedUi::Information).size(), restores && onServer ? 1 : 0);
    }

    // Runs the password dialog from its button, fills both new-password fields with the same value
    // and accepts it. Login must then fail with the old empty password and succeed with the new
    // one.
    void changedPasswordLetsTheUserLogInWithIt()
    {
        TFixture f;
        QVERIFY(!FrameManager->Login(QLatin1String(TTestDatabase::AdminID), QString()).isEmpty());
        QVERIFY(f.Show());
        f.ui.Dialogs = {[](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("edtNewPassword"))->setText(QStringLiteral("s3cret"));
            dialog.findChild<QLineEdit*>(QStringLiteral("edtConfirmPassword"))
                ->setText(QStringLiteral("s3cret"));
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            // Returns the result the dialog set from the OK click, so the window sees what the
            // real dialog decided.
            return dialog.result();
        }};
        QTest::mouseClick(f.Button(QStringLiteral("barChangePassword")), Qt::LeftButton);

        QCOMPARE(f.ui.Texts(TScriptedUi::Dialog), QStringList{"PasswordForm"});
        QCOMPARE(f.ui.Texts(TScriptedUi::Information),
                 QStringList{"The password has been updated successfully."});
        // An empty result from Login means the old empty password was refused.
        QVERIFY(FrameManager->Login(QLatin1String(TTestDatabase::AdminID), QString()).isEmpty());
        QCOMPARE(FrameManager->Login(QLatin1String(TTestDatabase::AdminID), QStringLiteral("s3cret")),
                 QLatin1String(TTestDatabase::AdminID));
    }

    // The start-up path: the window exists before the login and is shown only after it.
    void loginThenMainWindow()
    {
        // The window is built first, then the login dialog runs through the scripted UI, which
        // clicks OK with the default fields.
        TFixture f;
        TLoginForm login;
        f.ui.Dialogs = {[](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            return dialog.result();
        }};
        RunModal(login);
        QCOMPARE(FrameManager->CurrentUser()->ID(), QLatin1String(TTestDatabase::AdminID));
        // Logging in alone does not build sections; only the later show does.
        QVERIFY(f.Sections.isEmpty());

        // Maximised showing must still build all six sections, with the room search center
        // current.
        f.form->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        QCOMPARE(f.Sections.size(), 6);
        QCOMPARE(f.form->CurrentSection(), f.Sections[TSectionKind::RoomSearch]);
        QVERIFY(f.form->windowState() & Qt::WindowMaximized);
    }
    // The program's own sections: rooms first while there is no room search center.
    // The program's own sections: the desk's day first (Ctrl+0), searched once; every section has
    // its button and its key, and only the current section's button is pressed.
    void programSectionsComeUpWithTheDeskDayFirst()
    {
        // Uses the window's own section factory on a fresh database, not recording sections.
        TTestDatabase db;
        TScriptedUi ui;
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.CurrentSection()->objectName(), QStringLiteral("TodaySectionForm"));
        TRibbon* ribbon = form.Ribbon();
        QVERIFY(ribbon->Button(QStringLiteral("barToday"))->isChecked());
        for (const char* button : SectionButtons)
            QVERIFY2(ribbon->Button(QLatin1String(button)), button);

        // Each key with the object name of the section it should make current and the one button
        // that should then be down. The list ends back on Ctrl+0.
        const std::tuple<Qt::Key, const char*, const char*> switches[] = {
            {Qt::Key_2, "ReservationSectionForm", "barReservation"},
            {Qt::Key_3, "RoomTypeSectionForm", "barRoomType"},
            {Qt::Key_4, "RoomSectionForm", "barRoom"},
            {Qt::Key_6, "LeadTimeReportSectionForm", "barLeadTime"},
            {Qt::Key_8, "AdminSectionForm", "barStaff"},
            {Qt::Key_1, "RoomSearchSectionForm", "barRoomSearchCenter"},
            {Qt::Key_0, "TodaySectionForm", "barToday"}};
        for (const auto& [digit, name, pressed] : switches) {
            QTest::keyClick(&form, digit, Qt::ControlModifier);
            QCOMPARE(form.CurrentSection()->objectName(), QLatin1String(name));
            // Exactly one section button is checked after each switch: the one whose name equals
            // pressed.
            for (const char* button : SectionButtons)
                QCOMPARE(ribbon->Button(QLatin1String(button))->isChecked(), qstrcmp(button, pressed) == 0);
        }
    }

    // F5 inside the lead time report runs its report again; showing it runs it too.
    void f5RunsTheLeadTimeReportInside()
    {
        // One live reservation with today's check-in, so the report shows one row when first run.
        TTestDatabase db;
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        db.Insert("Reservation", {{"ID", TTestDatabase::NewID()},
                                  {"Status", 1},
                                  {"BookTime", today},
                                  {"CheckInDate", today},
                                  {"IsDelete", 0}});
        TScriptedUi ui;
        TMainForm form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Switches to the lead time report the way its action does. Showing it runs the report.
        form.LeadTimeReportActionExecute();
        auto* grid = form.CurrentSection()->findChild<QAbstractItemView*>(QStringLiteral("GridTable"));
        QVERIFY(grid);
        QCOMPARE(grid->model()->rowCount(), 1);
        // Second reservation with check-in two days ahead. It must appear only after the report is
        // run again.
        db.Insert("Reservation",
                  {{"ID", TTestDatabase::NewID()},
                   {"Status", 1},
                   {"BookTime", today},
                   {"CheckInDate", QDate::currentDate().addDays(2).toString("yyyy-MM-dd 00:00:00")},
                   {"IsDelete", 0}});
        grid->setFocus();
        // F5 with the grid focused reruns the report, giving 2 rows.
        QTest::keyClick(grid, Qt::Key_F5);
        QCOMPARE(grid->model()->rowCount(), 2);
    }

    void insertAndDeleteRunTheRoomsCommands()
    {
        TTestDatabase db;
        // Logs in before the window exists so the room commands run as the test administrator.
        QVERIFY(!FrameManager->Login(QLatin1String(TTestDatabase::AdminID), QString()).isEmpty());
        db.Insert("Room", {{"ID", TTestDatabase::NewID()}, {"Name", "101"}, {"IsDelete", 0}});
        TScriptedUi ui;
        TMainForm form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.RoomActionExecute();
        auto* grid = form.CurrentSection()->findChild<QAbstractItemView*>(QStringLiteral("GridTable"));
        QVERIFY(grid);
        QCOMPARE(grid->model()->rowCount(), 1);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));

        // Insert on the focused grid opens the room edit dialog.
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(ui.Texts(TScriptedUi::Dialog), QStringList{"RoomEditForm"});
        // A scripted "yes" confirms the delete question.
        ui.Answers = {true};
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(ui.Texts(TScriptedUi::Question), QStringList{"Are you sure you want to delete this room?"});
        // The room row stays in the table with IsDelete set, so no rows with IsDelete = 0 remain,
        // and the grid shows none.
        QCOMPARE(db.Count("Room", "IsDelete = 0"), 0);
        QCOMPARE(grid->model()->rowCount(), 0);
    }

    void shutdownWritesTheColumnWidthsOfTheSections()
    {
        TTestDatabase db;
        TScriptedUi ui;
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.RoomActionExecute();
        auto* grid = form.CurrentSection()->findChild<TGridView*>();
        QVERIFY(grid);
        // Widens the first column by 40 so the stored value differs from any default, and checks
        // it is not yet stored under Room.
        grid->SetColumnWidth(0, grid->ColumnWidth(0) + 40);
        const int width = grid->ColumnWidth(0);
        const QString column = grid->ColumnName(0);
        const QString configFile = ConfigManager->ConfigFileName();
        QVERIFY(!TIniFile(configFile).ReadValue(QStringLiteral("Room"), column));

        ui.Answers = {true};
        QVERIFY(form.close());
        QVERIFY(!ConfigManager);
        TIniFile config(configFile);
        // The -1 default makes a missing entry fail the comparison. The value is written only at
        // shutdown.
        QCOMPARE(config.ReadInteger(QStringLiteral("Room"), column, -1), width);
        // The sections that were never shown write theirs as well.
        QVERIFY(config.ReadValue(QStringLiteral("RoomType"), QStringLiteral("colName")));
        // RoomType and Admin were never shown, yet they too store colName at shutdown.
        QVERIFY(config.ReadValue(QStringLiteral("Admin"), QStringLiteral("colName")));
    }
};

OSTRAKON_TEST(TMainFormTest);
#include "tst_MainForm.moc"
