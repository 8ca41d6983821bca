/*
 * Tests the program's own editor widgets (date box, currency box, spin box, pick combo, key guard
 * and balloon hint) by driving them with simulated keys, clicks and focus moves, then checking
 * their values, texts and change signals. Most tests place the editor in a shown, active window
 * beside a push button, so that focusing the button makes the editor lose focus the way a user
 * would. Formatted texts are compared under the US English default locale, which initTestCase sets
 * and cleanupTestCase restores. Each data-driven test pairs a _data method that builds named rows
 * with a test method that fetches the row's values by column name.
 */
#include "common/TestRegistry.h"
#include "ui/widgets/BalloonHint.h"
#include "ui/widgets/CurrencyEdit.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/EditKeys.h"
#include "ui/widgets/PickCombo.h"
#include "ui/widgets/SpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with an editor and a button to move the focus to, active so that focus changes and
// window shortcuts behave as on a desktop.
template <typename TEditor> class TEditorWindow : public QWidget {
public:
    // The constructor already shows and activates the window, so a test only has to wait for it
    // through Activate before sending keys that depend on focus.
    TEditorWindow()
    {
        auto* layout = new QVBoxLayout(this);
        Editor = new TEditor(this);
        Other = new QPushButton(QStringLiteral("other"), this);
        layout->addWidget(Editor);
        layout->addWidget(Other);
        show();
        activateWindow();
    }
    // Returns false if the window is not active within QTest's default wait; tests QVERIFY it
    // because focus changes and window shortcuts are unreliable in an inactive window.
    bool Activate() { return QTest::qWaitForWindowActive(this); }
    // Giving focus to the button takes it from the editor, which is what makes a date box commit
    // its typed text or a currency box switch back to its display format.
    void Leave() { Other->setFocus(); }
    TEditor* Editor;
    QPushButton* Other;
};

// Read once when the test binary starts; every row or check that expects today compares against
// this one value.
const QDate TodayDate = QDate::currentDate();

} // namespace

class TEditorsTest : public QObject {
    Q_OBJECT
private slots:
    // A fixed locale keeps separators and date parts predictable, so expected texts such as
    // $1,234.50 hold on any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    // Columns: the date set before typing, the text typed into the cleared box, the date expected
    // after leaving, and how many DateChanged signals that produces. Retyping the same date gives
    // 0 changes; unreadable text or a day that does not exist (2023 has no 29 February) falls back
    // to today; an empty box yields a null date and counts as one change.
    void dateBoxTyping_data()
    {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<int>("changes");
        QTest::newRow("complete date into an empty box") << QDate() << "2024-03-05" << QDate(2024, 3, 5) << 1;
        QTest::newRow("short form taken on leaving") << QDate() << "2024-3-5" << QDate(2024, 3, 5) << 1;
        QTest::newRow("same date again") << QDate(2024, 3, 5) << "2024-03-05" << QDate(2024, 3, 5) << 0;
        QTest::newRow("another date") << QDate(2024, 3, 5) << "2024-12-31" << QDate(2024, 12, 31) << 1;
        QTest::newRow("unreadable becomes today") << QDate(2024, 3, 5) << "tomorrow" << TodayDate << 1;
        QTest::newRow("impossible day becomes today") << QDate(2024, 3, 5) << "2023-02-29" << TodayDate << 1;
        QTest::newRow("cleared stays empty") << QDate(2024, 3, 5) << "" << QDate() << 1;
    }
    // After leaving, the text must be the canonical yyyy-MM-dd form of the date, so the short form
    // 2024-3-5 has to read back as 2024-03-05, and a null date must read back as an empty text.
    void dateBoxTyping()
    {
        QFETCH(QDate, initial);
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        QFETCH(int, changes);
        TEditorWindow<TDateEdit> window;
        QVERIFY(window.Activate());
        TDateEdit* edit = window.Editor;
        edit->SetDate(initial);
        // The spy is created after SetDate, so only changes caused by the typing are counted.
        QSignalSpy changed(edit, &TDateEdit::DateChanged);

        edit->setFocus();
        edit->selectAll();
        // Select-all followed by Backspace empties the box first, so the typed text replaces the
        // old date instead of being added to it.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        window.Leave();

        QCOMPARE(edit->Date(), expected);
        QCOMPARE(edit->text(),
                 expected.isNull() ? QString() : expected.toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(changed.count(), changes);
    }

    // "2024-05-1" is not yet a full date, so the box stays empty; the final 5 completes
    // 2024-05-15, which is taken at once without leaving the box and reported once.
    void dateBoxTakesACompleteDateWhileTyping()
    {
        TDateEdit edit;
        QSignalSpy changed(&edit, &TDateEdit::DateChanged);
        QTest::keyClicks(&edit, QStringLiteral("2024-05-1"));
        QVERIFY(edit.IsEmpty());
        QTest::keyClicks(&edit, QStringLiteral("5"));
        QCOMPARE(edit.Date(), QDate(2024, 5, 15));
        QCOMPARE(changed.count(), 1);
    }

    // The second set adds half a day to the same date, and the box still reports only one change.
    // DateTime then reads back the bare day, so the box keeps the date and drops the fraction.
    // Clearing the box afterwards is a real change and raises the count to 2.
    void dateBoxReportsOnlyRealChangesOfProgramValues()
    {
        TDateEdit edit;
        QSignalSpy changed(&edit, &TDateEdit::DateChanged);
        edit.SetDate(QDate(2024, 2, 29));
        edit.SetDateTime(DateTimeFromQDate(QDate(2024, 2, 29)) + 0.5); // same day, afternoon
        QCOMPARE(changed.count(), 1);
        QCOMPARE(edit.text(), QStringLiteral("2024-02-29"));
        QCOMPARE(edit.DateTime(), DateTimeFromQDate(QDate(2024, 2, 29)));

        edit.SetDate(QDate());
        QCOMPARE(changed.count(), 2);
        QVERIFY(edit.text().isEmpty());
        QCOMPARE(edit.DateTime(), 0.0); // an empty box reads as a date long past
    }

    // F4 opens the calendar popup. Its today button is found by the object name btnToday and
    // clicked with the mouse, which must set today's date.
    void calendarTodayButtonPicksToday()
    {
        TEditorWindow<TDateEdit> window;
        TDateEdit* edit = window.Editor;
        edit->SetDate(QDate(2020, 1, 1));
        QTest::keyClick(edit, Qt::Key_F4);
        QVERIFY(edit->Calendar());
        auto* today = edit->Calendar()->findChild<QPushButton*>(QStringLiteral("btnToday"));
        QVERIFY(today);
        QTest::mouseClick(today, Qt::LeftButton);
        QCOMPARE(edit->Date(), TodayDate);
        // Either outcome passes: the popup may be destroyed, leaving Calendar() null, or it may
        // only be hidden.
        QVERIFY(!edit->Calendar() || !edit->Calendar()->isVisible());
    }

    // With the today button switched off, the popup holds no push button at all. The day is picked
    // by emitting the calendar's clicked signal directly, so no day cell has to be located on
    // screen.
    void calendarPickSetsTheDate()
    {
        TDateEdit edit;
        edit.SetShowTodayButton(false);
        edit.ShowCalendar();
        QVERIFY(edit.Calendar());
        QVERIFY(!edit.Calendar()->findChild<QPushButton*>());
        auto* calendar = edit.Calendar()->findChild<QCalendarWidget*>();
        emit calendar->clicked(QDate(2025, 7, 14));
        QCOMPARE(edit.Date(), QDate(2025, 7, 14));
    }

    // In a read-only box, typing leaves the date unchanged and ShowCalendar creates no popup at
    // all.
    void readOnlyDateBoxRefusesTypingAndCalendar()
    {
        TDateEdit edit;
        edit.SetDate(QDate(2024, 3, 5));
        edit.setReadOnly(true);
        QTest::keyClicks(&edit, QStringLiteral("1999"));
        edit.ShowCalendar();
        QCOMPARE(edit.Date(), QDate(2024, 3, 5));
        QVERIFY(!edit.Calendar());
    }

    // Every editor paired with Up, Down, Insert or Delete expects the window command not to run,
    // because the editor keeps the key. Two control rows expect it to run: a plain button does not
    // claim Delete, and the date box passes Ctrl+Up on to the window.
    void editorsKeepTheirKeysFromWindowCommands_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("commandRuns");
        const QStringList editors{"line", "date", "currency", "spin", "combo"};
        for (const QString& editor : editors) {
            // Row names join the editor name and the key's text from QKeySequence, so each row is
            // distinguishable in the test output.
            for (int key : {int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_Insert), int(Qt::Key_Delete)})
                QTest::addRow("%s %s", qPrintable(editor), qPrintable(QKeySequence(key).toString()))
                    << editor << key << false;
        }
        QTest::newRow("button lets Delete through") << "button" << int(Qt::Key_Delete) << true;
        // toCombined packs the modifier and the key into a single int so that they fit the int
        // column; the test splits them apart again before pressing.
        QTest::newRow("date box lets Ctrl+Up through")
            << "date" << (Qt::CTRL | Qt::Key_Up).toCombined() << true;
    }
    void editorsKeepTheirKeysFromWindowCommands()
    {
        QFETCH(QString, editor);
        QFETCH(int, key);
        QFETCH(bool, commandRuns);
        // The guard is installed on the whole application before the window exists, so it sees the
        // key before the window's shortcut handling does.
        TEditorKeyGuard::InstallOnApplication();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QWidget* focused = nullptr;
        if (editor == QLatin1String("line"))
            focused = new QLineEdit(&window);
        else if (editor == QLatin1String("date"))
            focused = new TDateEdit(&window);
        else if (editor == QLatin1String("currency"))
            focused = new TCurrencyEdit(&window);
        else if (editor == QLatin1String("spin"))
            focused = new TSpinEdit(&window);
        else if (editor == QLatin1String("combo"))
            focused = new TPickCombo(&window);
        else
            focused = new QPushButton(&window);
        layout->addWidget(focused);
        // A window action bound to the same key stands in for a menu command; its triggered spy
        // shows whether the key reached the window or stayed in the editor.
        auto* command = new QAction(&window);
        command->setShortcut(QKeySequence(key));
        window.addAction(command);
        QSignalSpy triggered(command, &QAction::triggered);
        window.show();
        window.activateWindow();
        // Shortcuts are only matched in the active window, so the row cannot be judged before
        // activation succeeds.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        focused->setFocus();

        // Splits the combined int back into its key and modifiers, as keyClick takes them
        // separately.
        const QKeyCombination combination = QKeyCombination::fromCombined(key);
        QTest::keyClick(focused, combination.key(), combination.keyboardModifiers());

        QCOMPARE(triggered.count(), commandRuns ? 1 : 0);
    }

    // Columns: the value, the display format with a positive section and a negative section split
    // by ';', the text shown without focus, and the text shown while editing. 0.125 shows rounded
    // as $0.13 but edits as 0.125, so rounding only affects the display. With no format, both
    // texts are the plain number.
    void currencyBoxShowsFormatUnfocusedAndNumberFocused_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("edited");
        const QString currency = QStringLiteral("$,0.00;$-,0.00");
        QTest::newRow("positive") << 1234.5 << currency << "$1,234.50"
                                  << "1234.5";
        QTest::newRow("negative") << -1234.5 << currency << "$-1,234.50"
                                  << "-1234.5";
        QTest::newRow("zero") << 0.0 << currency << "$0.00"
                              << "0";
        QTest::newRow("full precision kept") << 0.125 << currency << "$0.13"
                                             << "0.125";
        QTest::newRow("no format") << 95.0 << QString() << "95"
                                   << "95";
    }
    void currencyBoxShowsFormatUnfocusedAndNumberFocused()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QFETCH(QString, edited);
        TEditorWindow<TCurrencyEdit> window;
        QVERIFY(window.Activate());
        TCurrencyEdit* edit = window.Editor;
        // Focus is moved away before the value is set, so the first text compared is the
        // unfocused, formatted one.
        window.Leave();
        edit->SetDisplayFormat(format);
        edit->SetValue(value);
        QCOMPARE(edit->text(), shown);
        edit->setFocus();
        // Focusing switches to the raw number, and leaving must bring back exactly the formatted
        // text. Value must survive that round trip unchanged.
        QCOMPARE(edit->text(), edited);
        window.Leave();
        QCOMPARE(edit->text(), shown);
        QCOMPARE(edit->Value(), value);
    }

    void currencyBoxValueFollowsTyping()
    {
        TEditorWindow<TCurrencyEdit> window;
        QVERIFY(window.Activate());
        TCurrencyEdit* edit = window.Editor;
        edit->SetDisplayFormat(QStringLiteral("$,0.00;$-,0.00"));
        edit->SetValue(7);
        // Spying starts after SetValue(7), so only the typed changes are counted.
        QSignalSpy changed(edit, &TCurrencyEdit::ValueChanged);
        edit->setFocus();
        // Select-all makes the first typed digit replace the 7.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1x2.5")); // the letter is refused
        QCOMPARE(edit->Value(), 12.5);
        // 7 -> 1 -> 12 -> (12. is still 12) -> 12.5
        QCOMPARE(changed.count(), 3);
        window.Leave();
        // On leaving, the new value is shown in the format set above.
        QCOMPARE(edit->text(), QStringLiteral("$12.50"));

        // Setting the value the box already holds emits no ValueChanged, so the count stays 3.
        edit->SetValue(12.5);
        QCOMPARE(changed.count(), 3);
    }

    // A value below the lower limit is raised to the limit (0 becomes 1), while a value above it
    // is kept as given.
    void spinEditKeepsItsLowerLimit()
    {
        TSpinEdit edit;
        edit.SetMinValue(1);
        edit.SetValue(0);
        QCOMPARE(edit.Value(), 1);
        edit.SetValue(40);
        QCOMPARE(edit.Value(), 40);
    }

    // SetText selects the item whose text matches. Setting Confirmed a second time is no change;
    // an unknown text clears the selection to index -1 and counts as a change, which makes 2
    // signals in all.
    void pickComboSelectsByTextAndReportsRealChanges()
    {
        TPickCombo combo;
        combo.addItems({QStringLiteral("Pending"), QStringLiteral("Confirmed"), QStringLiteral("Cancel")});
        QVERIFY(!combo.isEditable());
        QSignalSpy changed(&combo, &TPickCombo::ItemChanged);
        combo.SetText(QStringLiteral("Confirmed"));
        combo.SetText(QStringLiteral("Confirmed"));
        QCOMPARE(combo.ItemIndex(), 1);
        combo.SetText(QStringLiteral("Unknown"));
        QCOMPARE(combo.ItemIndex(), -1);
        QCOMPARE(changed.count(), 2);
    }

    // The balloon is placed so its top edge is at the anchor's y and its horizontal span covers
    // the anchor's x. It carries no window title, and moving focus to another widget hides it.
    void balloonShowsAtItsPointAndHidesOnFocusChange()
    {
        TEditorWindow<QLineEdit> window;
        QVERIFY(window.Activate());
        window.Editor->setFocus();
        TBalloonHint balloon(&window);
        // ShowHint takes screen coordinates, so the window-local point is mapped to global
        // coordinates first.
        const QPoint anchor = window.mapToGlobal(QPoint(96, 160));
        balloon.ShowHint(anchor, QStringLiteral("Incorrect password."));

        QVERIFY(balloon.isVisible());
        QCOMPARE(balloon.Text(), QStringLiteral("Incorrect password."));
        QVERIFY(balloon.windowTitle().isEmpty());
        QCOMPARE(balloon.geometry().top(), anchor.y());
        QVERIFY(balloon.geometry().left() <= anchor.x() && balloon.geometry().right() > anchor.x());

        window.Leave();
        QVERIFY(!balloon.isVisible());
    }

    // Moving the owner window must hide a balloon that is showing, so the balloon cannot be left
    // behind at its old position.
    void balloonHidesWhenItsOwnerMoves()
    {
        QWidget owner;
        owner.show();
        TBalloonHint balloon(&owner);
        balloon.ShowHint(QPoint(100, 100), QStringLiteral("hint"));
        owner.move(owner.pos() + QPoint(30, 30));
        QVERIFY(!balloon.isVisible());
    }
};

OSTRAKON_TEST(TEditorsTest);
#include "tst_Editors.moc"
