/*
 * Tests caption lookup from the SysCaption table, start-up failure when that table is missing,
 * TSqlDialect's date-time texts, and the creation and seeding of a new database. The caption tests
 * first write rows and the language setting with the frame manager stopped, then start it, so both
 * are in place when it starts. The setup tests check the new file's permissions and seeded rows.
 * They also check that CreateDatabaseFile refuses an existing file and that ReadSqlScript splits
 * the bundled scripts into statements.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"

#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "store/DatabaseSetup.h"
#include "store/FrameManagerClasses.h"
#include "core/SqlDialect.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TCaptionsAndSetupTest : public QObject {
    Q_OBJECT

private slots:
    void getCaption_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // Rows: language 1 LoginForm_btnOK "Anmelden", LoginForm_lblUser "" (empty),
        // loginform_btnCancel "lower"; language 2 LoginForm_btnOK "Entrar".
        QTest::newRow("stored text") << ""
                                     << "LoginForm"
                                     << "btnOK"
                                     << "Anmelden";
        // A stored empty text is returned as it is, not replaced by the default.
        QTest::newRow("empty text is shown empty") << ""
                                                   << "LoginForm"
                                                   << "lblUser"
                                                   << "";
        QTest::newRow("no row gives the default") << ""
                                                  << "LoginForm"
                                                  << "btnHelp"
                                                  << "default";
        // The only btnCancel row has section "loginform", so section lookup is case-sensitive and
        // falls back to the default.
        QTest::newRow("section in other case is another key") << ""
                                                              << "LoginForm"
                                                              << "btnCancel"
                                                              << "default";
        QTest::newRow("caption in other case is another key") << ""
                                                              << "LoginForm"
                                                              << "BTNOK"
                                                              << "default";
        // "2" is written to Config/LangIndex and selects language 2's row; rows with an empty
        // language write no setting and read language 1's texts.
        QTest::newRow("language from the settings") << "2"
                                                    << "LoginForm"
                                                    << "btnOK"
                                                    << "Entrar";
        // Language 3 has no rows, so the default is given, not language 1's text.
        QTest::newRow("language without rows") << "3"
                                               << "LoginForm"
                                               << "btnOK"
                                               << "default";
    }

    void getCaption()
    {
        QFETCH(QString, language);
        QFETCH(QString, section);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        const QList<QVariantList> rows{{"LoginForm", "btnOK", "Anmelden", 1},
                                       {"LoginForm", "lblUser", "", 1},
                                       {"loginform", "btnCancel", "lower", 1},
                                       {"LoginForm", "btnOK", "Entrar", 2}};
        for (const QVariantList& row : rows)
            db.Exec("Insert Into SysCaption(SectionName, CaptionName, Value, LangIndex) Values(?, ?, ?, ?)",
                    row);
        // The setting is written only for rows that name a language.
        if (!language.isEmpty())
            ConfigManager->WriteString("Config", "LangIndex", language);
        // Started only after the rows and the setting exist.
        db.StartFrameManager();
        // Starting from "untouched" shows that GetCaption always sets the output, even to empty
        // text.
        QString shown = "untouched";
        FrameManager->GetCaption(section, caption, shown, "default");
        QCOMPARE(shown, text);
    }

    void nullCaptionValueReadsAsEmptyText()
    {
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        // A Null value must read as empty text, not as the default.
        db.Exec("Insert Into SysCaption(SectionName, CaptionName, Value, LangIndex) Values('MainForm', "
                "'Exit', Null, 1)");
        db.StartFrameManager();
        QString shown;
        FrameManager->GetCaption("MainForm", "Exit", shown, "default");
        QCOMPARE(shown, QString(""));
    }

    void missingCaptionTableEndsStartUp()
    {
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        db.Exec("Drop Table SysCaption");
        // Without SysCaption the start throws EDatabaseError and leaves FrameManager null.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.StartFrameManager());
        QVERIFY(FrameManager == nullptr);
    }

    void dateTimeValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("stored");
        // A bare date gets midnight and short parts are padded, so "2024-3-5 8:05" becomes
        // "2024-03-05 08:05:00"; empty text becomes a null QVariant.
        QTest::newRow("date") << "2024-03-05" << QVariant("2024-03-05 00:00:00");
        QTest::newRow("date and time") << "2024-03-05 08:05:00" << QVariant("2024-03-05 08:05:00");
        QTest::newRow("short parts") << "2024-3-5 8:05" << QVariant("2024-03-05 08:05:00");
        QTest::newRow("empty is null") << "" << QVariant();
        // Month 13, 30 February in a leap year, hour 24 and letters each throw EDatabaseError.
        QTest::newRow("month 13") << "2024-13-01" << QVariant("error");
        QTest::newRow("30 February") << "2024-02-30" << QVariant("error");
        QTest::newRow("hour 24") << "2024-03-05 24:00:00" << QVariant("error");
        QTest::newRow("letters") << "today" << QVariant("error");
    }

    void dateTimeValues()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, stored);
        QVariant result;
        try {
            result = TSqlDialect::DateTimeValue(text);
        } catch (const EDatabaseError&) {
            // The error becomes the text "error" so a single QCOMPARE covers both outcomes.
            result = "error";
        }
        QCOMPARE(result, stored);
    }

    void dayBounds()
    {
        // From 15:30 on 5 March, DayStart and DayValue drop to midnight and DayEnd gives the last
        // whole second of that day.
        const TDateTime day = DateTimeFromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(15, 30)));
        QCOMPARE(TSqlDialect::DayStart(day), QStringLiteral("2024-03-05 00:00:00"));
        QCOMPARE(TSqlDialect::DayEnd(day), QStringLiteral("2024-03-05 23:59:59"));
        QCOMPARE(TSqlDialect::DayValue(day), QStringLiteral("2024-03-05 00:00:00"));
    }

    void newDatabaseIsPrivateAndSeeded()
    {
        TTestDatabase db;
        if (!TTestDatabase::OnServer()) {
            const QFileDevice::Permissions rights = QFile::permissions(db.DatabasePath());
            QVERIFY(rights.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            // Every group and other bit: none may be set on the new file.
            const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;
            QVERIFY(!(rights & others));
        }
        // Joins four columns of the admin user into one text so a single comparison checks them
        // all.
        QCOMPARE(
            db.Value(
                "Select Name || '/' || Status || '/' || RoleID || '/' || Password From SysUser Where ID = ?",
                {TTestDatabase::AdminID}),
            QStringLiteral("Admin/1/1/D41D8CD98F00B204E9800998ECF8427E"));
        // Seeding leaves six active entries under LookupID 4 and exactly one system entry, named
        // Cash.
        QCOMPARE(db.Count("Lookup", "LookupID = 4 And IsDelete = 0"), 6);
        QCOMPARE(db.Count("Lookup", "IsSystem = 1"), 1);
        QCOMPARE(db.Value("Select Name From Lookup Where IsSystem = 1"), QStringLiteral("Cash"));
    }

    void existingDatabaseIsNeverTouched()
    {
        // A file with known bytes stands where the database would go; CreateDatabaseFile must
        // throw and leave those bytes as they were.
        QTemporaryDir folder;
        const QString path = folder.filePath("ZDB.db");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
        file.close();
        QVERIFY_THROWS_EXCEPTION(EAppError, CreateDatabaseFile(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }

    void scriptsSplitIntoStatements()
    {
        const QStringList schema = ReadSqlScript(":/db/schema.sqlite.sql");
        // The pattern allows comment and blank lines before CREATE TABLE; nine statements create
        // tables, and each statement keeps its closing semicolon.
        QCOMPARE(schema.filter(QRegularExpression("^((--[^\\n]*)?\\n)*CREATE TABLE")).size(), 9);
        for (const QString& statement : schema)
            QVERIFY2(statement.endsWith(';'), qPrintable(statement));
        // The seed script splits into two statements.
        QCOMPARE(ReadSqlScript(":/db/seed.sql").size(), 2);
    }
};

OSTRAKON_TEST(TCaptionsAndSetupTest);
#include "tst_CaptionsAndSetup.moc"
