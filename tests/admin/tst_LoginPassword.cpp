/*
 * Drives the login and password-change dialogs with real key and mouse events on windows shown on
 * screen. The tests check which user becomes current, when the balloon hint shows, how failed
 * attempts are counted, and what ends up in SysUser.Password. TLoginScreen and TPasswordScreen
 * find the dialogs' child widgets by object name and wrap the keystrokes a person would send.
 * AddUser and AddCaption insert rows and reload the data manager's lists, so dialogs built
 * afterwards see them. TScriptedUi records every message box. Passwords seeded by AddUser are MD5
 * hex digests; after a change the stored value is an argon2id string, checked with
 * PasswordMatches.
 */
#include "common/ScriptedUi.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"

#include "admin/LoginFrm.h"
#include "admin/PasswordFrm.h"
#include "store/FrameManagerClasses.h"
#include "store/MD5Utils.h"
#include "store/PasswordUtils.h"
#include "store/SysUserDSClasses.h"
#include "ui/widgets/BalloonHint.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The value expected in Admin's Password column while Admin's password is left alone.
const QString EmptyDigest = QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");
// These texts apply when no caption row overrides them.
const QString DefaultLoginError = QStringLiteral("Incorrect password. Please, try again.\n"
                                                 "All user have an empty default password.");
const QString DefaultPasswordError = QStringLiteral("The old password do not match.");

// A live user added after start-up; the data manager's user list is read again so that the
// login dialog offers it.
QString AddUser(TTestDatabase& db, const QString& name, const QString& password)
{
    // The row is live (IsDelete 0), and its password is stored as MD5Hex of the given text. Every
    // test calls this before building a dialog.
    const QString id = TTestDatabase::NewID();
    db.Insert("SysUser", {{"ID", id},
                          {"Name", name},
                          {"Code", ""},
                          {"Password", MD5Hex(password)},
                          {"Status", 1},
                          {"RoleID", 1},
                          {"IsDelete", 0}});
    FrameManager->LoadUsers();
    return id;
}

// LangIndex 1 is the language of every caption row these tests insert.
void AddCaption(TTestDatabase& db, const QString& section, const QString& name, const QString& value)
{
    db.Insert("SysCaption",
              {{"SectionName", section}, {"CaptionName", name}, {"Value", value}, {"LangIndex", 1}});
    FrameManager->LoadCaptions();
}

// The ID is bound as a parameter, and the raw stored digest is returned.
QString StoredDigest(TTestDatabase& db, const QString& userID)
{
    return db.Value(QStringLiteral("SELECT Password FROM SysUser WHERE ID = ?"), {userID});
}

// The box is cleared first, so old text does not prefix what is typed.
void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
}

// Notes whether the watched object receives an event of the given type.
class TEventWatch : public QObject {
public:
    // The filter is installed as soon as the watch is built, so only events after construction
    // count.
    TEventWatch(QObject* watched, QEvent::Type type) : FType(type) { watched->installEventFilter(this); }
    bool Seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == FType)
            Seen = true;
        // Returning false lets every event reach the watched object as usual.
        return false;
    }

private:
    QEvent::Type FType;
};

// The login dialog on screen, and the keystrokes of someone logging in.
struct TLoginScreen {
    TLoginForm Form;
    QComboBox* cbbUserName;
    QLineEdit* edtPassword;
    QPushButton* btnOK;
    TBalloonHint* MainHint;

    // Members are initialised in declaration order, so Form exists before findChild runs. A wrong
    // object name leaves a null pointer.
    TLoginScreen()
        : cbbUserName(Form.findChild<QComboBox*>("cbbUserName")),
          edtPassword(Form.findChild<QLineEdit*>("edtPassword")),
          btnOK(Form.findChild<QPushButton*>("btnOK")), MainHint(Form.findChild<TBalloonHint*>("MainHint"))
    {
    }

    bool Show()
    {
        Form.show();
        Form.activateWindow();
        // This returns false if the window does not become active in time. Tests check it because
        // keyboard input goes to the active window.
        return QTest::qWaitForWindowActive(&Form);
    }

    // Picks the user by position in the list, types the password and presses Enter.
    void Attempt(int userIndex, const QString& password)
    {
        cbbUserName->setCurrentIndex(userIndex);
        TypeInto(edtPassword, password);
        // Return is sent to the password box, as a person pressing Enter there would.
        QTest::keyClick(edtPassword, Qt::Key_Return);
    }

    // Keys as the keyboard sends them: to whichever control has the focus.
    void TypeOnKeyboard(const QString& text)
    {
        // Keys go to the window handle, so Qt delivers them to whichever widget has focus.
        // toLatin1 limits the text to Latin-1 characters.
        for (const QChar c : text)
            QTest::keyClick(Form.windowHandle(), c.toLatin1());
    }
    void PressOnKeyboard(Qt::Key key) { QTest::keyClick(Form.windowHandle(), key); }

    static QRect ScreenRect(const QWidget* widget)
    {
        // This gives the rectangle in global coordinates, the space the test compares with the
        // balloon's geometry().
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    }

    // The ID is empty while nobody is logged in.
    QString CurrentUserID() const { return FrameManager->CurrentUser()->ID(); }
};

// The password dialog on screen for the logged-in user.
struct TPasswordScreen {
    TPasswordForm Form;

    TPasswordScreen() { Form.show(); }

    // The three boxes are filled in order, then OK is clicked with the mouse rather than pressed
    // with Enter.
    void Enter(const QString& oldPassword, const QString& newPassword, const QString& confirmation)
    {
        TypeInto(Form.findChild<QLineEdit*>("edtOldPassword"), oldPassword);
        TypeInto(Form.findChild<QLineEdit*>("edtNewPassword"), newPassword);
        TypeInto(Form.findChild<QLineEdit*>("edtConfirmPassword"), confirmation);
        QTest::mouseClick(Form.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    }
};

} // namespace

class TLoginPasswordTest : public QObject {
    Q_OBJECT

private slots:
    void okWaitsUntilTheUserListIsFilled()
    {
        TTestDatabase db;
        AddUser(db, "Bea", "pw");
        TLoginScreen screen;
        // OK stays disabled until the dialog is shown and the user list is filled.
        QVERIFY(!screen.btnOK->isEnabled());
        QVERIFY(screen.Show());
        QVERIFY(screen.btnOK->isEnabled());
        QVERIFY(screen.btnOK->isDefault());
        QCOMPARE(screen.Form.windowTitle(), QStringLiteral("Ostrakon Lite Version"));
        // The list has one entry per live user: the seeded Admin, then Bea.
        QCOMPARE(screen.cbbUserName->count(), 2);
        QCOMPARE(screen.cbbUserName->itemText(0), QStringLiteral("Admin"));
        QCOMPARE(screen.cbbUserName->itemText(1), QStringLiteral("Bea"));
        QCOMPARE(screen.cbbUserName->currentIndex(), 0);
        QVERIFY(!screen.cbbUserName->isEditable());
        QCOMPARE(screen.edtPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(screen.edtPassword->maxLength(), 255);
    }

    void theChosenEntryLogsInItsOwnUser_data()
    {
        QTest::addColumn<int>("userIndex");
        QTest::addColumn<QString>("password");
        // Two users share the name Maria, so only the position in the list tells them apart.
        QTest::addColumn<QString>("user"); // "Admin", "first" or "second"
        // Users in list order: Admin (empty password), Maria ("one"), Maria ("two").
        QTest::newRow("Admin, empty password") << 0 << ""
                                               << "Admin";
        QTest::newRow("first Maria") << 1 << "one"
                                     << "first";
        QTest::newRow("second Maria") << 2 << "two"
                                      << "second";
    }

    void theChosenEntryLogsInItsOwnUser()
    {
        QFETCH(int, userIndex);
        QFETCH(QString, password);
        QFETCH(QString, user);
        TTestDatabase db;
        const QMap<QString, QString> ids{{"Admin", TTestDatabase::AdminID},
                                         {"first", AddUser(db, "Maria", "one")},
                                         {"second", AddUser(db, "Maria", "two")}};
        TLoginScreen screen;
        QVERIFY(screen.Show());
        screen.Attempt(userIndex, password);
        QVERIFY(!screen.Form.isVisible());
        QCOMPARE(screen.Form.result(), int(TDialogBaseForm::mrOk));
        // The current user is the entry that was picked, not the first user with that name.
        QCOMPARE(screen.CurrentUserID(), ids.value(user));
        QVERIFY(!screen.MainHint->isVisible());
    }

    void anotherUsersPasswordDoesNotLogIn()
    {
        TTestDatabase db;
        AddUser(db, "Maria", "one");
        AddUser(db, "Maria", "two");
        TLoginScreen screen;
        QVERIFY(screen.Show());
        // The second Maria's password, typed for the first, must not log in.
        screen.Attempt(1, "two");
        QVERIFY(screen.Form.isVisible());
        QVERIFY(screen.CurrentUserID().isEmpty());
        QVERIFY(screen.MainHint->isVisible());
    }

    void fiveFailuresEachShowTheBalloonAndTheSixthTryMaySucceed()
    {
        TTestDatabase db;
        AddUser(db, "Bea", "right");
        TLoginScreen screen;
        QVERIFY(screen.Show());
        for (int failure = 1; failure <= 5; ++failure) {
            // The balloon is hidden before each attempt, so its visibility proves this failure
            // showed it again.
            screen.MainHint->hide();
            screen.Attempt(1, "wrong" + QString::number(failure));
            QVERIFY2(screen.MainHint->isVisible(), qPrintable(QString("failure %1").arg(failure)));
            QVERIFY(screen.Form.isVisible());
        }
        QCOMPARE(screen.MainHint->Text(), DefaultLoginError);
        // After a failure the wrong password stays in the box.
        QCOMPARE(screen.edtPassword->text(), QStringLiteral("wrong5"));
        QVERIFY(screen.CurrentUserID().isEmpty());

        screen.Attempt(1, "right");
        QVERIFY(!screen.Form.isVisible());
        QCOMPARE(screen.Form.result(), int(TDialogBaseForm::mrOk));
        // A correct sixth attempt logs in Bea, at list position 1.
        QCOMPARE(screen.CurrentUserID(), FrameManager->Users()->Items(1)->ID());
    }

    void theSixthFailureSaysSoAndClosesWithoutABalloon()
    {
        TTestDatabase db;
        TScriptedUi ui;
        TLoginScreen screen;
        QVERIFY(screen.Show());
        // Five failures leave the dialog open and show no message box.
        for (int failure = 1; failure <= 5; ++failure)
            screen.Attempt(0, "wrong");
        QVERIFY(screen.Form.isVisible());
        QVERIFY(ui.Asked.isEmpty());
        screen.MainHint->hide();
        QSignalSpy closed(&screen.Form, &QDialog::finished);
        // The watch goes on after the balloon is hidden, so any Show event from the sixth attempt
        // would be caught.
        TEventWatch balloonShown(screen.MainHint, QEvent::Show);

        screen.Attempt(0, "wrong");
        QCOMPARE(ui.Texts(TScriptedUi::Error),
                 QStringList{"The password was wrong 6 times. The program will close now."});
        QCOMPARE(ui.Asked.first().Owner, &screen.Form);
        QCOMPARE(ui.Asked.first().Title, QStringLiteral("Ostrakon Lite Version"));
        // finished is emitted exactly once: the dialog closes itself after the error.
        QCOMPARE(closed.count(), 1);
        QVERIFY(!screen.Form.isVisible());
        QVERIFY(!balloonShown.Seen);
        QVERIFY(screen.CurrentUserID().isEmpty());
    }

    void theKeyboardStartsInThePasswordBox()
    {
        TTestDatabase db;
        AddUser(db, "Tom", "secret");
        TLoginScreen screen;
        QVERIFY(screen.Show());
        // The password box starts with the focus instead of the user list.
        QCOMPARE(QApplication::focusWidget(), screen.edtPassword);

        // "T" would pick Tom in the user list; in the password box it is a letter of the password.
        screen.TypeOnKeyboard("Tx");
        QCOMPARE(screen.cbbUserName->currentIndex(), 0);
        QCOMPARE(screen.edtPassword->text(), QStringLiteral("Tx"));
    }

    void afterAFailureWhatIsTypedReplacesTheWrongPassword()
    {
        TTestDatabase db;
        const QString bea = AddUser(db, "Bea", "right");
        TLoginScreen screen;
        QVERIFY(screen.Show());
        screen.cbbUserName->setCurrentIndex(1);
        screen.TypeOnKeyboard("wrong");
        screen.PressOnKeyboard(Qt::Key_Return);
        QVERIFY(screen.MainHint->isVisible());
        QCOMPARE(QApplication::focusWidget(), screen.edtPassword);
        // After a failure the wrong text is selected, so the next keystroke replaces it.
        QCOMPARE(screen.edtPassword->selectedText(), QStringLiteral("wrong"));

        screen.TypeOnKeyboard("right");
        QCOMPARE(screen.edtPassword->text(), QStringLiteral("right"));
        screen.PressOnKeyboard(Qt::Key_Return);
        QVERIFY(!screen.Form.isVisible());
        QCOMPARE(screen.CurrentUserID(), bea);
    }

    void theBalloonIsCutToItsShapeAndCoversNeitherThePasswordBoxNorOK()
    {
        TTestDatabase db;
        TLoginScreen screen;
        QVERIFY(screen.Show());
        screen.Attempt(0, "wrong");
        TBalloonHint* balloon = screen.MainHint;
        QVERIFY(balloon->isVisible());

        const QRect area = balloon->geometry();
        QVERIFY(!area.intersects(TLoginScreen::ScreenRect(screen.edtPassword)));
        QVERIFY(!area.intersects(TLoginScreen::ScreenRect(screen.btnOK)));
        // It still points at the password box: its callout touches the box's top or bottom edge.
        const QRect box = TLoginScreen::ScreenRect(screen.edtPassword);
        // QRect's bottom() is inclusive, so bottom()+1 is the first row below. The balloon sits
        // either directly above the box or directly below it.
        QVERIFY(area.bottom() + 1 == box.top() || area.top() == box.bottom() + 1);

        // Opaque, with the rounded corners cut away by the mask rather than left transparent.
        QVERIFY(!balloon->testAttribute(Qt::WA_TranslucentBackground));
        const QRegion shape = balloon->mask();
        QVERIFY(!shape.isEmpty());
        QVERIFY(shape.contains(balloon->rect().center()));
        // The body's first and last rows leave out the band the callout takes, on whichever side
        // CalloutAtBottom reports.
        const int bodyTop = balloon->CalloutAtBottom() ? 0 : 12;
        const int bodyBottom = balloon->CalloutAtBottom() ? balloon->height() - 13 : balloon->height() - 1;
        for (const QPoint corner : {QPoint(0, bodyTop), QPoint(balloon->width() - 1, bodyTop),
                                    QPoint(0, bodyBottom), QPoint(balloon->width() - 1, bodyBottom)})
            QVERIFY2(!shape.contains(corner),
                     qPrintable(QString("corner %1,%2").arg(corner.x()).arg(corner.y())));
    }

    void theCountStartsAfreshEachTimeTheDialogIsShown()
    {
        TTestDatabase db;
        TLoginScreen screen;
        QVERIFY(screen.Show());
        for (int failure = 1; failure <= 5; ++failure)
            screen.Attempt(0, "wrong");
        // Hiding and showing again resets the count, so the next failure counts as the first, not
        // the sixth, and the dialog stays open.
        screen.Form.hide();
        QVERIFY(screen.Show());
        screen.Attempt(0, "wrong");
        QVERIFY(screen.Form.isVisible());
        QVERIFY(screen.MainHint->isVisible());
    }

    void theBalloonGoesWhenTheWindowIsRepaintedOrActivated_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("staysVisible");
        // A repaint of a single child keeps the balloon. A repaint of the whole window, or the
        // window being activated again, hides it.
        QTest::newRow("the OK button redraws") << "button repaint" << true;
        QTest::newRow("the whole window repaints") << "window repaint" << false;
        QTest::newRow("the window is activated again") << "activation" << false;
    }

    void theBalloonGoesWhenTheWindowIsRepaintedOrActivated()
    {
        QFETCH(QString, event);
        QFETCH(bool, staysVisible);
        TTestDatabase db;
        TLoginScreen screen;
        QVERIFY(screen.Show());
        screen.Attempt(0, "wrong");
        QVERIFY(screen.MainHint->isVisible());
        if (event == "button repaint") {
            screen.btnOK->repaint();
        } else if (event == "window repaint") {
            screen.Form.repaint();
        } else {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            screen.MainHint->show(); // whatever leaving the window did, only the return counts here
            QVERIFY(screen.Show());
        }
        QCOMPARE(screen.MainHint->isVisible(), staysVisible);
    }

    void closingWithoutLoginLeavesNoCurrentUser()
    {
        TTestDatabase db;
        TLoginScreen screen;
        QVERIFY(screen.Show());
        // Esc is sent to the password box while the dialog is active.
        QTest::keyClick(screen.edtPassword, Qt::Key_Escape);
        QVERIFY2(screen.Form.isVisible(), "Esc must not close a dialog without a cancel button");
        // close() is the path used to end the dialog without logging in.
        screen.Form.close();
        QVERIFY(!screen.Form.isVisible());
        QVERIFY(screen.CurrentUserID().isEmpty());
    }

    // Each row sets PasswordError for one window only; the other window must keep its default
    // text.
    void passwordErrorCaptionsBelongToTheirOwnWindow_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("balloon");
        QTest::addColumn<QString>("message");
        QTest::newRow("LoginForm row") << "LoginForm"
                                       << "Falsches Passwort." << DefaultPasswordError;
        QTest::newRow("PasswordForm row") << "PasswordForm" << DefaultLoginError << "Falsches Passwort.";
    }

    void passwordErrorCaptionsBelongToTheirOwnWindow()
    {
        QFETCH(QString, section);
        QFETCH(QString, balloon);
        QFETCH(QString, message);
        TTestDatabase db;
        AddCaption(db, section, "PasswordError", "Falsches Passwort.");

        TLoginScreen login;
        QVERIFY(login.Show());
        login.Attempt(0, "wrong");
        QCOMPARE(login.MainHint->Text(), balloon);
        // An empty password logs Admin in, so the password dialog that follows has a current user.
        login.Attempt(0, "");
        QCOMPARE(FrameManager->CurrentUser()->ID(), QString(TTestDatabase::AdminID));

        TScriptedUi ui;
        TPasswordScreen password;
        password.Enter("wrong", "new", "new");
        QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList{message});
    }

    void passwordDialogTakesItsTextsFromTheCaptionTable()
    {
        TTestDatabase db;
        AddCaption(db, "PasswordForm", "Caption", "Passwort ändern");
        AddCaption(db, "PasswordForm", "lblConfirmPassword", "&Bestätigen");
        TPasswordForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Passwort ändern"));
        QCOMPARE(form.findChild<QLabel*>("lblConfirmPassword")->text(), QStringLiteral("&Bestätigen"));
        // Labels without a caption row keep their built-in texts.
        QCOMPARE(form.findChild<QLabel*>("lblOldPassword")->text(), QStringLiteral("O&ld Password"));
        QCOMPARE(form.findChild<QPushButton*>("btnCancel")->text(), QStringLiteral("&Cancel"));
    }

    void confirmationMustMatchExactly()
    {
        TTestDatabase db;
        QVERIFY(!FrameManager->Login(TTestDatabase::AdminID, "").isEmpty());
        const QString before = StoredDigest(db, TTestDatabase::AdminID);
        TScriptedUi ui;
        TPasswordScreen screen;
        // The confirmation differs only in case, and the check still rejects it.
        screen.Enter("", "Secret", "secret");
        QCOMPARE(ui.Texts(TScriptedUi::Information),
                 QStringList{"The password was not correctly confirmed. Please ensure that the password and "
                             "confirmation match exactly."});
        QCOMPARE(ui.Asked.first().Owner, &screen.Form);
        QVERIFY(screen.Form.isVisible());
        QCOMPARE(StoredDigest(db, TTestDatabase::AdminID), before);
    }

    void aWrongOldPasswordStoresNothing()
    {
        TTestDatabase db;
        const QString id = AddUser(db, "Bea", "old");
        QVERIFY(!FrameManager->Login(id, "old").isEmpty());
        const QString before = StoredDigest(db, id);
        TScriptedUi ui;
        TPasswordScreen screen;
        // The old password is compared case-sensitively. The typed new password stays in its box.
        screen.Enter("OLD", "new", "new");
        QCOMPARE(ui.Texts(TScriptedUi::Information), QStringList{DefaultPasswordError});
        QVERIFY(screen.Form.isVisible());
        QCOMPARE(screen.Form.findChild<QLineEdit*>("edtNewPassword")->text(), QStringLiteral("new"));
        QCOMPARE(StoredDigest(db, id), before);
    }

    void aConfirmedChangeStoresTheHashOfTheNewPassword_data()
    {
        QTest::addColumn<QString>("newPassword");
        QTest::newRow("a new password") << "n3w Pass";
        // An empty new password is accepted and stored hashed like any other.
        QTest::newRow("empty") << "";
    }

    void aConfirmedChangeStoresTheHashOfTheNewPassword()
    {
        QFETCH(QString, newPassword);
        TTestDatabase db;
        const QString id = AddUser(db, "Bea", "old");
        QVERIFY(!FrameManager->Login(id, "old").isEmpty());
        TScriptedUi ui;
        TPasswordScreen screen;
        screen.Enter("old", newPassword, newPassword);
        QCOMPARE(ui.Texts(TScriptedUi::Information),
                 QStringList{"The password has been updated successfully."});
        QVERIFY(!screen.Form.isVisible());
        QCOMPARE(screen.Form.result(), int(TDialogBaseForm::mrOk));
        // The change stores an argon2id string that matches the new password and not the old one.
        QVERIFY(StoredDigest(db, id).startsWith("$argon2id$"));
        QVERIFY(PasswordMatches(StoredDigest(db, id), newPassword));
        QVERIFY(!PasswordMatches(StoredDigest(db, id), "old"));
        // Admin's row keeps EmptyDigest, so the change touched only the logged-in user's row.
        QCOMPARE(StoredDigest(db, TTestDatabase::AdminID), EmptyDigest);
    }

    void cancelChangesNothing()
    {
        TTestDatabase db;
        QVERIFY(!FrameManager->Login(TTestDatabase::AdminID, "").isEmpty());
        const QString before = StoredDigest(db, TTestDatabase::AdminID);
        TScriptedUi ui;
        TPasswordScreen screen;
        TypeInto(screen.Form.findChild<QLineEdit*>("edtNewPassword"), "x");
        TypeInto(screen.Form.findChild<QLineEdit*>("edtConfirmPassword"), "x");
        // Esc cancels the password dialog, unlike the login dialog, and no message box is shown.
        QTest::keyClick(&screen.Form, Qt::Key_Escape);
        QVERIFY(!screen.Form.isVisible());
        QCOMPARE(screen.Form.result(), int(TDialogBaseForm::mrCancel));
        QVERIFY(ui.Asked.isEmpty());
        QCOMPARE(StoredDigest(db, TTestDatabase::AdminID), before);
    }
};

OSTRAKON_TEST(TLoginPasswordTest);

#include "tst_LoginPassword.moc"
