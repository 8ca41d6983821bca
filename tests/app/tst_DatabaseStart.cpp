// A first start after installation: no database file yet. The program offers to have the set-up
// tool make an empty hotel or the demo hotel; refused, or when the tool cannot be run, start-up
// ends with "database error", the reason and the command to run. A database that exists but
// cannot be used ends with "database error" and its reason, in the error box.

#include "app/DatabaseStart.h"
#include "common/ScriptedUi.h"
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "core/MainDM.h"
#include "store/FrameManagerClasses.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

const QString InitDbProgram = QStringLiteral(OSTRAKON_BINARY_DIR "/tools/ostrakon-initdb");
const QStringList OfferButtons{"&Empty hotel", "&Demo hotel", "&Quit"};

} // namespace

class TDatabaseStartTest : public QObject {
    Q_OBJECT
private slots:
    void theToolIsFoundBesideTheProgramOrInItsToolsFolder()
    {
        QCOMPARE(TDatabaseStart::FindInitDbProgram(QStringLiteral(OSTRAKON_BINARY_DIR)), InitDbProgram);
        QCOMPARE(TDatabaseStart::FindInitDbProgram(QStringLiteral(OSTRAKON_BINARY_DIR "/tools")),
                 InitDbProgram);
    }

    void aMissingDatabaseIsMadeAsChosen_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("demo");
        QTest::newRow("empty hotel") << 0 << false;
        QTest::newRow("demo hotel") << 1 << true;
    }

    void aMissingDatabaseIsMadeAsChosen()
    {
        QFETCH(int, choice);
        QFETCH(bool, demo);
        if (TTestDatabase::OnServer())
            QSKIP("a database file; on a server the set-up is the server keeper's");
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        QVERIFY(QFile::remove(db.DatabasePath()));
        QVERIFY(TDatabaseStart::DatabaseMissing());
        TScriptedUi ui;
        ui.Choices = {choice};

        QVERIFY(TDatabaseStart::OfferNewDatabase(InitDbProgram));

        QCOMPARE(ui.ChoiceButtons, QList<QStringList>{OfferButtons});
        QVERIFY(ui.Texts(TScriptedUi::Choice).value(0).contains(db.DatabasePath() + " does not exist"));
        QVERIFY(ui.Texts(TScriptedUi::Error).isEmpty());
        QVERIFY(!TDatabaseStart::DatabaseMissing());
        QVERIFY(TDatabaseStart::StartDataManager());
        QCOMPARE(db.Count("SysUser", "IsDelete = 0") > 1, demo);
        QCOMPARE(db.Count("Reservation") > 0, demo);
        QCOMPARE(db.Count("Room") > 0, demo);
    }

    // Refused, or the tool cannot be found: nothing is made, and the error box names the file,
    // what is wrong and the command that makes a database in the program's data folder.
    void withoutANewDatabaseTheStartEndsWithTheCommandToRun_data()
    {
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused") << QList<int>{2} << InitDbProgram << QString();
        QTest::newRow("box closed") << QList<int>{} << InitDbProgram << QString();
        QTest::newRow("no tool") << QList<int>{1} << QString()
                                 << "The set-up tool ostrakon-initdb was found neither beside the program "
                                    "nor on the PATH.";
        QTest::newRow("tool fails") << QList<int>{1} << QStringLiteral("/bin/false") << "/bin/false failed";
    }

    void withoutANewDatabaseTheStartEndsWithTheCommandToRun()
    {
        QFETCH(QList<int>, choices);
        QFETCH(QString, program);
        QFETCH(QString, reason);
        if (TTestDatabase::OnServer())
            QSKIP("a database file; on a server the set-up is the server keeper's");
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        QVERIFY(QFile::remove(db.DatabasePath()));
        TScriptedUi ui;
        ui.Choices = choices;

        QVERIFY(!TDatabaseStart::OfferNewDatabase(program));

        QVERIFY(!QFileInfo::exists(db.DatabasePath()));
        const QStringList errors = ui.Texts(TScriptedUi::Error);
        QCOMPARE(errors.size(), 1);
        const QStringList lines = errors.first().split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("database error"));
        QCOMPARE(lines.value(1),
                 QStringLiteral("The database file %1 does not exist.").arg(db.DatabasePath()));
        if (!reason.isEmpty())
            QVERIFY2(errors.first().contains(reason), qPrintable(errors.first()));
        QVERIFY2(errors.first().endsWith(
                     QStringLiteral("To make it, run:\nostrakon-initdb [--demo] '%1'").arg(db.DataFolder())),
                 qPrintable(errors.first()));
    }

    // A file that is there but is no database of the program: no offer, the error box with
    // "database error" and the reason.
    void anUnusableDatabaseEndsWithItsReasonInTheErrorBox()
    {
        if (TTestDatabase::OnServer())
            QSKIP("a database file; a server's own message is checked by the start-up tests");
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        {
            QFile file(db.DatabasePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not a database at all\n");
        }
        QVERIFY(!TDatabaseStart::DatabaseMissing());
        TScriptedUi ui;

        QVERIFY(!TDatabaseStart::StartDataManager());

        QVERIFY(!FrameManager);
        QVERIFY(ui.Texts(TScriptedUi::Choice).isEmpty());
        QCOMPARE(ui.Texts(TScriptedUi::Error),
                 QStringList{QStringLiteral("database error\nThe file %1 is not a database of this program.")
                                 .arg(db.DatabasePath())});
    }
};

OSTRAKON_TEST(TDatabaseStartTest);
#include "tst_DatabaseStart.moc"
