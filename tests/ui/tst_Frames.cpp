/*
 * Tests the shared dialog and section base forms together with the UI helper functions: message
 * boxes, title width, file dialogs, captions, fonts, read-only styling and record actions. Some
 * tests let real modal boxes open and answer them from a zero-delay timer that fires once the
 * modal loop is running. Others install TScriptedUi, whose Asked list records each request and
 * whose Answers, FileNames, UrlOpens and Dialogs supply the replies. TOkCancelDialog and
 * TTestSection are small subclasses of the base forms that give the helpers named buttons to work
 * on.
 */
#include "common/ScriptedUi.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "ui/DialogBaseFrm.h"
#include "ui/SectionBaseFrm.h"
#include "ui/UiUtils.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// Presses a key in the modal window that opens next, once the event loop runs it.
void PressInNextModal(Qt::Key key)
{
    // A zero-delay timer fires only once control returns to an event loop, which here is the loop
    // the next modal box runs. So activeModalWidget is that box, and if no box is open the key is
    // simply not sent.
    QTimer::singleShot(0, [key] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal)
            QTest::keyClick(modal, key);
    });
}

// A dialog with OK (accepting) and Cancel, as every editor of the program has them.
class TOkCancelDialog : public TDialogBaseForm {
public:
    // The name given to the base is what the scripted UI records for each dialog it runs, so it
    // appears twice in the RunModal test's expected list.
    TOkCancelDialog() : TDialogBaseForm(QStringLiteral("TestEditForm"))
    {
        auto* layout = new QVBoxLayout(this);
        edtName = new QLineEdit(this);
        btnOK = new QPushButton(QStringLiteral("&OK"), this);
        btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
        layout->addWidget(edtName);
        layout->addWidget(btnOK);
        layout->addWidget(btnCancel);
        // Registers the OK and Cancel buttons with the base form. Only OK is wired to accept here,
        // and the tests expect Esc and the close box to end the dialog with 2.
        SetDialogButtons(btnOK, btnCancel);
        connect(btnOK, &QPushButton::clicked, this, &TDialogBaseForm::accept);
    }
    QLineEdit* edtName;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

class TTestSection : public TSectionBaseForm {
public:
    // Actions is built with the section as its parent. BindButtons links the three buttons to its
    // Add, Edit and Delete actions, and the counters record how often each action actually fires.
    TTestSection() : TSectionBaseForm(QStringLiteral("TestSectionForm")), Actions(this)
    {
        btnAdd = new QPushButton(this);
        btnEdit = new QPushButton(this);
        btnDelete = new QPushButton(this);
        Actions.BindButtons(btnAdd, btnEdit, btnDelete);
        connect(Actions.AddAction(), &QAction::triggered, this, [this] { ++Added; });
        connect(Actions.EditAction(), &QAction::triggered, this, [this] { ++Edited; });
        connect(Actions.DeleteAction(), &QAction::triggered, this, [this] { ++Deleted; });
    }
    TRecordActions Actions;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    int Added = 0;
    int Edited = 0;
    int Deleted = 0;
};

} // namespace

class TFramesTest : public QObject {
    Q_OBJECT
private slots:
    void askYesNoRealBoxAnswersNoOnEnterAndEsc_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void askYesNoRealBoxAnswersNoOnEnterAndEsc()
    {
        QFETCH(int, key);
        QWidget owner;
        owner.show();
        QString title;
        // This timer is queued before PressInNextModal's, and both have zero delay, so the title
        // is read while the box is still open, before the key closes it.
        QTimer::singleShot(0, [&title] { title = QApplication::activeModalWidget()->windowTitle(); });
        PressInNextModal(Qt::Key(key));
        // Both Enter and Esc must answer No, so the real box's default answer is No.
        QVERIFY(!AskYesNo(&owner, QStringLiteral("Are you sure?")));
        QCOMPARE(title, QStringLiteral("Ostrakon Lite Version"));
    }

    void askYesNoRealBoxAnswersYesOnY()
    {
        // Y acts as the box's shortcut for Yes.
        PressInNextModal(Qt::Key_Y);
        QVERIFY(AskYesNo(nullptr, QStringLiteral("Delete it?")));
    }

    // The window manager cuts a title wider than its window ("Ostr... sion"): real boxes with a
    // short text are still wide enough for the application title.
    void realBoxesAreWideEnoughForTheirTitle_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("information") << "information";
        QTest::newRow("error") << "error";
        QTest::newRow("question") << "question";
    }
    void realBoxesAreWideEnoughForTheirTitle()
    {
        QFETCH(QString, kind);
        int width = 0;
        // Records the box's width, then presses Esc so the blocking call returns and the test can
        // go on.
        QTimer::singleShot(0, [&width] {
            QWidget* box = QApplication::activeModalWidget();
            width = box->width();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        if (kind == "question")
            AskYesNo(nullptr, QStringLiteral("OK?"));
        else if (kind == "error")
            ShowError(nullptr, QStringLiteral("No."));
        else
            ShowInfo(nullptr, QStringLiteral("Done."));
        // The required width must exceed the bare text advance of the title, leaving room around
        // the text. QVERIFY2 prints the measured width if the box is narrower than required.
        QVERIFY(TitleMinimumWidth(ApplicationTitle()) >
                QFontMetrics(QApplication::font()).horizontalAdvance(ApplicationTitle()));
        QVERIFY2(width >= TitleMinimumWidth(ApplicationTitle()), qPrintable(QString::number(width)));
    }

    // A fixed-size dialog grows to its title; what spans its width grows along, the rest moves to
    // stay centred.
    void fixedDialogGrowsToItsTitle()
    {
        QDialog dialog;
        dialog.setFixedSize(200, 100);
        auto* banner = new QWidget(&dialog);
        banner->setGeometry(0, 0, 200, 20);
        auto* edit = new QLineEdit(&dialog);
        edit->setGeometry(20, 40, 160, 21);
        dialog.setWindowTitle(QStringLiteral("A title that a narrow window would cut"));
        const int needed = TitleMinimumWidth(dialog.windowTitle());
        QVERIFY(needed > 200);

        KeepTitleVisible(&dialog);
        QCOMPARE(dialog.width(), needed);
        QCOMPARE(dialog.minimumWidth(), dialog.maximumWidth());
        QCOMPARE(banner->geometry(), QRect(0, 0, needed, 20));
        QCOMPARE(edit->geometry(), QRect(20 + (needed - 200) / 2, 40, 160, 21));

        // A shorter title afterwards does not shrink the dialog back.
        dialog.setWindowTitle(QStringLiteral("Short"));
        KeepTitleVisible(&dialog);
        QCOMPARE(dialog.width(), needed);
    }

    void dialogWithTheProgramsBaseGrowsToItsTitle()
    {
        TOkCancelDialog dialog;
        dialog.setWindowTitle(QStringLiteral("A rather long title for such a small dialog with one box"));
        dialog.show();
        // The program's base form applies the same growth by the time the dialog is shown, without
        // an explicit KeepTitleVisible call.
        QVERIFY(dialog.width() >= TitleMinimumWidth(dialog.windowTitle()));
    }

    // A stored text longer than its box shows its beginning, not its end, when the dialog opens.
    void longTextsShowTheirBeginningWhenTheDialogOpens()
    {
        TOkCancelDialog dialog;
        dialog.edtName->setFixedWidth(60);
        dialog.edtName->setText(QStringLiteral("clara.weber.554@example.com"));
        // setText leaves the cursor after the last character, which would show the end of the
        // text; after show the cursor must be at 0.
        QCOMPARE(dialog.edtName->cursorPosition(), dialog.edtName->text().size());
        dialog.show();
        QCOMPARE(dialog.edtName->cursorPosition(), 0);
    }

    void messagesGoThroughTheHandlersWithTheApplicationTitle()
    {
        TScriptedUi ui;
        // The two queued answers go to the first two questions in order; the third question finds
        // none left and answers No.
        ui.Answers = {true, false};
        QWidget owner;
        owner.setObjectName(QStringLiteral("MainForm"));

        ShowInfo(&owner, QStringLiteral("info"));
        ShowAppInfo(QStringLiteral("app info"));
        ShowError(&owner, QStringLiteral("failed"));
        QVERIFY(AskYesNo(&owner, QStringLiteral("first?")));
        QVERIFY(!AskYesNo(&owner, QStringLiteral("second?")));
        QVERIFY(!AskYesNo(&owner, QStringLiteral("unanswered?")));

        QCOMPARE(ui.Texts(TScriptedUi::Information), (QStringList{"info", "app info"}));
        QCOMPARE(ui.Texts(TScriptedUi::Error), QStringList{"failed"});
        QCOMPARE(ui.Texts(TScriptedUi::Question), (QStringList{"first?", "second?", "unanswered?"}));
        for (const auto& asked : ui.Asked) {
            QCOMPARE(asked.Title, QStringLiteral("Ostrakon Lite Version"));
            QCOMPARE(asked.Owner, &owner); // ShowAppInfo finds the window named MainForm
        }
    }

    void scopeRestoresThePreviousHandlers()
    {
        // Nested scripted UIs: the inner one captures messages while it lives, and once it is
        // destroyed the outer one receives them again. The outer one must not have seen the
        // message sent to the inner.
        TScriptedUi outer;
        {
            TScriptedUi inner;
            ShowInfo(nullptr, QStringLiteral("inner"));
            QCOMPARE(inner.Asked.size(), 1);
        }
        ShowInfo(nullptr, QStringLiteral("outer"));
        QCOMPARE(outer.Texts(TScriptedUi::Information), QStringList{"outer"});
    }

    void fileDialogsAndAddressesGoThroughTheHandlers()
    {
        TScriptedUi ui;
        // Only one file name is scripted, so the save request gets it and the open request that
        // follows finds the list empty and is treated as cancelled, with an empty name.
        ui.FileNames = {QStringLiteral("/tmp/a.bak")};
        // With UrlOpens false, OpenUrl reports failure, while the address is still recorded.
        ui.UrlOpens = false;
        TFileRequest request;
        request.FileName = QStringLiteral("ZDB.bak");
        request.Filter = QStringLiteral("Backup files (*.bak);;All files (*)");

        const TFileAnswer chosen = AskSaveFileName(request);
        const TFileAnswer cancelled = AskOpenFileName(request);
        QVERIFY(!OpenUrl(QUrl(QStringLiteral("mailto:desk@example.com"))));

        QCOMPARE(chosen.FileName, QStringLiteral("/tmp/a.bak"));
        // The answer carries the first ';;'-separated entry of the request's filter.
        QCOMPARE(chosen.Filter, QStringLiteral("Backup files (*.bak)"));
        QVERIFY(cancelled.FileName.isEmpty());
        // For each file dialog the scripted UI records the suggested file name of the request.
        QCOMPARE(ui.Texts(TScriptedUi::SaveFile), QStringList{"ZDB.bak"});
        QCOMPARE(ui.Texts(TScriptedUi::OpenFile), QStringList{"ZDB.bak"});
        QCOMPARE(ui.Texts(TScriptedUi::Url), QStringList{"mailto:desk@example.com"});
    }

    // File dialogs open in the documents folder (home where there is none), then where the last
    // file was chosen while that folder is there; never in the folder the program was started
    // from, and never with a missing folder's name as the file name.
    void fileDialogsOpenInTheDocumentsFolderThenTheLastOne()
    {
        TTestDatabase db;
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The expected start folder is the documents folder if it exists as a directory, otherwise
        // the home folder.
        const QString start = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        QCOMPARE(FileDialogStartPath(QStringLiteral("ZDB.bak")), QDir(start).filePath("ZDB.bak"));
        QCOMPARE(FileDialogStartPath(QString()), QDir(start).filePath(QString()));
        // A bare name, or an empty one, is joined to the start folder; a name that already has a
        // folder is returned as it is.
        QCOMPARE(FileDialogStartPath(QStringLiteral("/var/tmp/a.bak")), QStringLiteral("/var/tmp/a.bak"));

        // Held in a unique_ptr so the folder can be deleted part-way through, which shows that a
        // vanished last folder falls back to the start folder.
        auto exports = std::make_unique<QTemporaryDir>();
        TScriptedUi ui;
        ui.FileNames = {exports->filePath(QStringLiteral("rooms.xls"))};
        AskSaveFileName(TFileRequest());
        QCOMPARE(FileDialogStartPath(QStringLiteral("ZDB.bak")),
                 exports->filePath(QStringLiteral("ZDB.bak")));
        exports.reset();
        QCOMPARE(FileDialogStartPath(QStringLiteral("ZDB.bak")), QDir(start).filePath("ZDB.bak"));
    }

    void runModalLetsAScriptDriveTheDialog()
    {
        TScriptedUi ui;
        // The one script types a name, clicks OK and returns the dialog's result. The first
        // RunModal uses it and gets 1; the second finds no script left and gets 2.
        ui.Dialogs = {[](QDialog& d) {
            auto* dialog = static_cast<TOkCancelDialog*>(&d);
            QTest::keyClicks(dialog->edtName, QStringLiteral("Room 12"));
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
            return dialog->result();
        }};
        TOkCancelDialog edited;
        TOkCancelDialog unscripted;

        QCOMPARE(RunModal(edited), 1);
        QCOMPARE(edited.edtName->text(), QStringLiteral("Room 12"));
        QCOMPARE(RunModal(unscripted), 2);
        QCOMPARE(ui.Texts(TScriptedUi::Dialog), (QStringList{"TestEditForm", "TestEditForm"}));
    }

    void dialogModalResults_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("okEnabled");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter clicks OK") << int(Qt::Key_Return) << true << 1;
        QTest::newRow("Esc cancels") << int(Qt::Key_Escape) << true << 2;
        // Enter on a disabled OK does nothing; the Esc that follows ends the run.
        QTest::newRow("Enter with OK disabled") << int(Qt::Key_Return) << false << 2;
    }
    void dialogModalResults()
    {
        QFETCH(int, key);
        QFETCH(bool, okEnabled);
        QFETCH(int, result);
        TOkCancelDialog dialog;
        dialog.btnOK->setEnabled(okEnabled);
        // Runs once exec's loop has started. The extra Esc is sent only if the first key left the
        // dialog open, so exec always returns and the row cannot hang.
        QTimer::singleShot(0, [&dialog, key] {
            QTest::keyClick(dialog.edtName, Qt::Key(key));
            if (dialog.isVisible())
                QTest::keyClick(dialog.edtName, Qt::Key_Escape);
        });
        QCOMPARE(dialog.exec(), result);
    }

    void dialogCloseBoxCancels()
    {
        TOkCancelDialog dialog;
        // Closing the window from the outside must end exec with 2, the same result as Cancel.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
        QCOMPARE(dialog.exec(), 2);
    }

    void dialogIsFixedSizeAndTitledWithItsCaption()
    {
        TOkCancelDialog dialog;
        // The caption is given as a key together with a default text, and with no stored caption
        // the default becomes the window title.
        dialog.SetTitleCaption(QStringLiteral("AddCaption"), QStringLiteral("Add Room"));
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Room"));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.font().pointSize(), 8);
    }

    void dialogOpensCentredOnTheMainWindow()
    {
        QWidget mainForm;
        mainForm.setObjectName(QStringLiteral("MainForm"));
        mainForm.setGeometry(40, 60, 700, 500);
        mainForm.show();
        TOkCancelDialog dialog;
        dialog.show();
        const QPoint offset = dialog.frameGeometry().center() - mainForm.frameGeometry().center();
        // The frame centres may differ by at most one pixel, which allows for integer rounding
        // when halving odd sizes.
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void defaultFontIsEightPoint()
    {
        QWidget window;
        // The font must be 8 points in the family that DefaultFont names.
        ApplyDefaultFont(&window);
        QCOMPARE(window.font().pointSize(), 8);
        QCOMPARE(window.font().family(), DefaultFont().family());
    }

    // Only line edits and editable combo boxes that are direct children of the panel get the
    // 255-character limit. A line edit inside a group box keeps its own limit of 20, and the plain
    // text editor takes 300 characters without limit.
    void limitEditLengthsVisitsOnlyDirectTextEditors()
    {
        QWidget panel;
        auto* edit = new QLineEdit(&panel);
        auto* combo = new QComboBox(&panel);
        combo->setEditable(true);
        auto* memo = new QPlainTextEdit(&panel);
        auto* subPanel = new QGroupBox(&panel);
        auto* nested = new QLineEdit(subPanel);
        nested->setMaxLength(20);

        LimitEditLengths(&panel);

        QCOMPARE(edit->maxLength(), 255);
        QCOMPARE(combo->lineEdit()->maxLength(), 255);
        QCOMPARE(nested->maxLength(), 20);
        QTest::keyClicks(memo, QString(300, QLatin1Char('x')));
        QCOMPARE(memo->toPlainText().size(), 300);
        QTest::keyClicks(edit, QString(300, QLatin1Char('x')));
        QCOMPARE(edit->text().size(), 255);
    }

    void setEditReadOnlyTogglesEditingAndBackground_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("line edit") << "line";
        QTest::newRow("spin box") << "spin";
    }
    void setEditReadOnlyTogglesEditingAndBackground()
    {
        QFETCH(QString, kind);
        std::unique_ptr<QWidget> edit;
        if (kind == QLatin1String("line"))
            edit = std::make_unique<QLineEdit>();
        else
            edit = std::make_unique<QSpinBox>();
        // Captured before any change, so turning read-only off can be checked against the original
        // background.
        const QColor normal = edit->palette().color(QPalette::Base);
        auto readOnly = [&] {
            if (auto* line = qobject_cast<QLineEdit*>(edit.get()))
                return line->isReadOnly();
            return static_cast<QSpinBox*>(edit.get())->isReadOnly();
        };

        SetEditReadOnly(edit.get(), true);
        QVERIFY(readOnly());
        // While read-only, the editor's Base colour is the application's Button colour; turning
        // read-only off restores the colour captured above.
        QCOMPARE(edit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));

        SetEditReadOnly(edit.get(), false);
        QVERIFY(!readOnly());
        QCOMPARE(edit->palette().color(QPalette::Base), normal);
    }

    void captionsFallBackToTheDefaultsAndReachEveryKindOfComponent()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("RoomSectionForm"));
        auto* label = new QLabel(&window);
        auto* group = new QGroupBox(&window);
        auto* button = new QPushButton(&window);
        auto* action = new QAction(&window);
        auto* tabs = new QTabWidget(&window);
        auto* page = new QWidget;
        tabs->addTab(page, QString());
        label->setObjectName(QStringLiteral("lblFilter"));

        // With no stored caption for the label, ComponentCaption returns the default it is given.
        QCOMPARE(ComponentCaption(&window, label, QStringLiteral("&Filter")), QStringLiteral("&Filter"));
        // SetComponentCaption picks the property that fits each kind of component: label text,
        // group title, button text, action text, or the tab text of the tab holding the page.
        // SetComponentHint sets the button's tooltip.
        SetComponentCaption(&window, label, QStringLiteral("&Filter"));
        SetComponentCaption(&window, group, QStringLiteral("Rooms/Beds"));
        SetComponentCaption(&window, button, QStringLiteral("Search(F5)"));
        SetComponentCaption(&window, action, QStringLiteral("&Add..."));
        SetComponentCaption(&window, page, QStringLiteral("Data"));
        SetComponentHint(&window, button, QStringLiteral("Export"));

        QCOMPARE(label->text(), QStringLiteral("&Filter"));
        QCOMPARE(group->title(), QStringLiteral("Rooms/Beds"));
        QCOMPARE(button->text(), QStringLiteral("Search(F5)"));
        QCOMPARE(action->text(), QStringLiteral("&Add..."));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Data"));
        QCOMPARE(button->toolTip(), QStringLiteral("Export"));
    }

    void sectionBaseOperationsDoNothingAndKeepTheWindowName()
    {
        TSectionBaseForm section(QStringLiteral("ReservationSectionForm"));
        // Every base operation runs without effect, and the section keeps its name and creates no
        // child widgets.
        section.InitSection();
        section.RefreshSection();
        section.SelectPrior();
        section.SelectNext();
        section.AddRecord();
        section.DeleteRecord();
        QCOMPARE(section.objectName(), QStringLiteral("ReservationSectionForm"));
        QVERIFY(section.findChildren<QWidget*>().isEmpty());
    }

    // In every row, Add follows mayAddOrEdit, Edit needs mayAddOrEdit and a selected row, and
    // Delete needs mayChange and a selected row.
    void recordActionStates_data()
    {
        QTest::addColumn<bool>("mayAddOrEdit");
        QTest::addColumn<bool>("mayChange");
        QTest::addColumn<bool>("hasSelection");
        QTest::addColumn<bool>("addEnabled");
        QTest::addColumn<bool>("editEnabled");
        QTest::addColumn<bool>("deleteEnabled");
        QTest::newRow("administrator, row selected") << true << true << true << true << true << true;
        QTest::newRow("administrator, no row") << true << true << false << true << false << false;
        QTest::newRow("other user, row selected") << false << false << true << false << false << false;
        QTest::newRow("other user, no row") << false << false << false << false << false << false;
        QTest::newRow("anyone adds and edits, row selected")
            << true << false << true << true << true << false;
        QTest::newRow("anyone adds and edits, no row") << true << false << false << true << false << false;
    }
    void recordActionStates()
    {
        QFETCH(bool, mayAddOrEdit);
        QFETCH(bool, mayChange);
        QFETCH(bool, hasSelection);
        QFETCH(bool, addEnabled);
        QFETCH(bool, editEnabled);
        QFETCH(bool, deleteEnabled);
        TTestSection section;
        section.Actions.UpdateStates(mayAddOrEdit, mayChange, hasSelection);

        QCOMPARE(section.btnAdd->isEnabled(), addEnabled);
        QCOMPARE(section.btnEdit->isEnabled(), editEnabled);
        QCOMPARE(section.btnDelete->isEnabled(), deleteEnabled);

        // Every way in (button, key command, double-click) ends in a trigger of the action.
        section.Actions.AddAction()->trigger();
        // The actions are triggered directly whatever their state; the counters must stay 0 for
        // each action that UpdateStates disabled.
        section.Actions.EditAction()->trigger();
        section.Actions.DeleteAction()->trigger();
        QCOMPARE(section.Added, addEnabled ? 1 : 0);
        QCOMPARE(section.Edited, editEnabled ? 1 : 0);
        QCOMPARE(section.Deleted, deleteEnabled ? 1 : 0);
    }

    void recordButtonsShowTheActionCaptionsAndTriggerThem()
    {
        TTestSection section;
        section.Actions.UpdateStates(true, true, true);
        // The bound buttons take their captions from the actions, and clicking the Edit button
        // triggers the Edit action once.
        QCOMPARE(section.btnAdd->text(), QStringLiteral("&Add..."));
        QCOMPARE(section.btnEdit->text(), QStringLiteral("&Edit..."));
        QCOMPARE(section.btnDelete->text(), QStringLiteral("&Delete"));
        QTest::mouseClick(section.btnEdit, Qt::LeftButton);
        QCOMPARE(section.Edited, 1);
    }
};

OSTRAKON_TEST(TFramesTest);
#include "tst_Frames.moc"
