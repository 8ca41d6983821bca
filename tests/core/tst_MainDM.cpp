/*
 * Tests TMainDataModule on SQLite database files that a separate fixture connection builds inside
 * a fresh temporary folder for each test. init creates that folder and a TConfigManager over it,
 * publishes the manager through the global ConfigManager, then builds the module; cleanup takes
 * them down in reverse order, so the module is destroyed while the global still points at a live
 * manager. Each test drives the module's shared query through OpenSQL and ExecSQL and checks
 * connection handling, row walking and counting, typed and date reads of columns, bound
 * parameters, errors thrown as EDatabaseError, and nested TTransaction scopes.
 */
#include "common/TestRegistry.h"
#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Makes a database file the way the set-up tool would, on a connection of its own.
void CreateDatabase(const QString& path, const QStringList& statements)
{
    {
        // A named connection, so the default one is left alone; the inner scope ends the last
        // QSqlDatabase handle before removeDatabase, as Qt expects when dropping a connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // The fixture need not survive a power cut; skipping the disk syncs keeps it quick.
        QVERIFY(query.exec(QStringLiteral("PRAGMA synchronous=OFF")));
        // A failing statement records a failure with the driver's text, and, as with any QVERIFY
        // in a void helper, only returns from here.
        for (const QString& sql : statements)
            QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

// Rows: '{1}' has a midnight time, '{2}' a real time and a whole price, '{3}' NULL in every column
// after Name, '{4}' empty time text, '{5}' a date alone. Name uses NOCASE, so comparisons on it
// ignore case.
const QStringList Schema = {
    QStringLiteral("CREATE TABLE Room (ID TEXT, Name TEXT COLLATE NOCASE, Status INTEGER, Price REAL, "
                   "UpdateTime TEXT)"),
    QStringLiteral("INSERT INTO Room VALUES ('{1}', '101', 0, 80.5, '2024-06-01 00:00:00')"),
    QStringLiteral("INSERT INTO Room VALUES ('{2}', '102', 1, 95, '2024-06-01 08:05:00')"),
    QStringLiteral("INSERT INTO Room VALUES ('{3}', '103', NULL, NULL, NULL)"),
    QStringLiteral("INSERT INTO Room VALUES ('{4}', '104', 0, 1, '')"),
    QStringLiteral("INSERT INTO Room VALUES ('{5}', '105', 0, 2, '2024-06-01')"),
};

// Returns the message of an EDatabaseError thrown by action, "(no text)" if that message is empty,
// and an empty string if nothing is thrown, so isEmpty() means the action did not raise; other
// exceptions pass through.
template <typename F> QString RaisedDatabaseError(F action)
{
    try {
        action();
    } catch (const EDatabaseError& error) {
        return error.Message().isEmpty() ? QStringLiteral("(no text)") : error.Message();
    }
    return QString();
}

} // namespace

class TestMainDM : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    // Owned here; between init and cleanup the global ConfigManager borrows FConfig.
    std::unique_ptr<TConfigManager> FConfig;
    std::unique_ptr<TMainDataModule> FModule;

    // Ends with a slash because file names are appended directly.
    QString DataFolder() const { return FDir->path() + u'/'; }
    // The file the module opens while the configuration names none.
    QString DefaultPath() const { return DataFolder() + QStringLiteral("ZDB.db"); }
    // The module's single shared query; every helper and test reuses it, so opening a statement
    // replaces the previous result.
    TDataSet& Q() { return FModule->MainQuery(); }
    int CountRooms()
    {
        FModule->OpenSQL(Q(), QStringLiteral("SELECT count(*) FROM Room"));
        // Reads the first column of the first row.
        return Q().AsInteger(0);
    }
    void InsertRoom(const QString& id)
    {
        // Binds the id both as ID and as Name.
        FModule->ExecSQL(Q(), QStringLiteral("INSERT INTO Room (ID, Name) VALUES (?, ?)"), {id, id});
    }

private slots:
    void init()
    {
        // A fresh folder per test, so database files never carry over.
        FDir = std::make_unique<QTemporaryDir>();
        FConfig = std::make_unique<TConfigManager>(DataFolder());
        ConfigManager = FConfig.get();
        FModule = std::make_unique<TMainDataModule>();
    }

    void cleanup()
    {
        // Reverse order of init.
        FModule.reset();
        ConfigManager = nullptr;
        FConfig.reset();
        FDir.reset();
    }

    void databaseNameComesFromConfig()
    {
        // Before any DBName is written, the path is ZDB.db in the data folder.
        QCOMPARE(FModule->DatabasePath(), DefaultPath());
        // A name with a blank and a hash sign is used verbatim as a file in the data folder.
        QVERIFY(FConfig->WriteString(QStringLiteral("Config"), QStringLiteral("DBName"),
                                     QStringLiteral("My Hotel#1.db")));
        QCOMPARE(FModule->GetDBName(), QStringLiteral("My Hotel#1.db"));
        CreateDatabase(DataFolder() + QStringLiteral("My Hotel#1.db"), Schema);
        QVERIFY(FModule->Connect());
        QCOMPARE(CountRooms(), 5);
    }

    void connectToAMissingFileFailsWithoutCreatingIt()
    {
        // Connect reports failure by returning false rather than throwing, and must not create the
        // file.
        QVERIFY(!FModule->Connect());
        QVERIFY(!FModule->Connected());
        QVERIFY(!QFile::exists(DefaultPath()));
        // The next statement tries once more and reports the driver's error.
        QVERIFY(!RaisedDatabaseError([&] { CountRooms(); }).isEmpty());
        // Even the retry leaves no file behind.
        QVERIFY(!QFile::exists(DefaultPath()));
    }

    void connectToAFileThatIsNoDatabaseFails()
    {
        QFile file(DefaultPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 64 copies of a 32-byte text give 2048 bytes that are not a SQLite database; Connect must
        // fail on them, not merely open the file.
        file.write(QByteArray("Standard Jet DB, or so it says. ").repeated(64));
        file.close();
        QVERIFY(!FModule->Connect());
        QVERIFY(!FModule->Connected());
    }

    // Disconnecting when never connected counts as success.
    void disconnectWithoutConnectIsTrue() { QVERIFY(FModule->Disconnect()); }

    void statementReopensAClosedConnection()
    {
        CreateDatabase(DefaultPath(), Schema);
        // No Connect call: the first statement connects on demand, and after Disconnect the next
        // one reconnects.
        QCOMPARE(CountRooms(), 5);
        QVERIFY(FModule->Connected());
        QVERIFY(FModule->Disconnect());
        QVERIFY(!FModule->Connected());
        QCOMPARE(CountRooms(), 5);
    }

    void keepsTheRollbackJournal()
    {
        // The fixture leaves the file in WAL mode; after Connect the module must report the
        // rollback journal mode "delete".
        CreateDatabase(DefaultPath(), Schema + QStringList{QStringLiteral("PRAGMA journal_mode=WAL")});
        QVERIFY(FModule->Connect());
        FModule->OpenSQL(Q(), QStringLiteral("PRAGMA journal_mode"));
        QCOMPARE(Q().AsString(0), QStringLiteral("delete"));
    }

    void executeClosesTheResult()
    {
        CreateDatabase(DefaultPath(), Schema);
        FModule->OpenSQL(Q(), QStringLiteral("SELECT * FROM Room"));
        QVERIFY(Q().IsOpen());
        // Running a statement on the same dataset closes the open SELECT; afterwards it sits at
        // Eof and reads by name or index throw.
        FModule->ExecSQL(Q(), QStringLiteral("UPDATE Room SET Status = ? WHERE ID = ?"),
                         {2, QStringLiteral("{1}")});
        QVERIFY(!Q().IsOpen());
        QVERIFY(Q().Eof());
        QVERIFY(!RaisedDatabaseError([&] { Q().FieldAsString(QStringLiteral("Name")); }).isEmpty());
        QVERIFY(!RaisedDatabaseError([&] { Q().AsInteger(0); }).isEmpty());
    }

    void emptyResult()
    {
        CreateDatabase(DefaultPath(), Schema);
        // A query matching nothing: count 0, Eof at once, and reads throw.
        FModule->OpenSQL(Q(), QStringLiteral("SELECT * FROM Room WHERE Name = ?"), {QStringLiteral("999")});
        QCOMPARE(Q().RecordCount(), 0);
        QVERIFY(Q().Eof());
        QVERIFY(!RaisedDatabaseError([&] { Q().FieldAsString(QStringLiteral("Name")); }).isEmpty());
    }

    void countIsExactBeforeAndWhileWalking()
    {
        CreateDatabase(DefaultPath(), Schema);
        FModule->OpenSQL(Q(), QStringLiteral("SELECT Name FROM Room ORDER BY Name"));
        // The count is exact before the first Next.
        QCOMPARE(Q().RecordCount(), 5);
        QStringList names;
        for (; !Q().Eof(); Q().Next())
            names << Q().FieldAsString(QStringLiteral("Name"));
        QCOMPARE(names, QStringList({"101", "102", "103", "104", "105"}));
        Q().First();
        // Field names match in any case, and First rewinds after reaching Eof.
        QCOMPARE(Q().FieldAsString(QStringLiteral("name")), QStringLiteral("101"));

        // Counting half way through keeps the position and the rows still to come.
        FModule->OpenSQL(Q(), QStringLiteral("SELECT Name FROM Room ORDER BY Name"));
        // Two Next calls put the dataset on the third row; counting there must neither move it nor
        // use up the rows still to come.
        Q().Next();
        Q().Next();
        QCOMPARE(Q().RecordCount(), 5);
        QCOMPARE(Q().AsString(0), QStringLiteral("103"));
        Q().Next();
        Q().Next();
        QCOMPARE(Q().AsString(0), QStringLiteral("105"));
        Q().Next();
        QVERIFY(Q().Eof());
        Q().First();
        QCOMPARE(Q().AsString(0), QStringLiteral("101"));
        // First goes back to the start, and the count stays right.
        QCOMPARE(Q().RecordCount(), 5);
    }

    void firstAfterWalkingWithoutCount()
    {
        CreateDatabase(DefaultPath(), Schema);
        // The filter leaves 103, 104 and 105; First after a Next must return to 103 although no
        // count was taken beforehand.
        FModule->OpenSQL(Q(), QStringLiteral("SELECT Name FROM Room WHERE Name > ? ORDER BY Name"),
                         {QStringLiteral("102")});
        Q().Next();
        QCOMPARE(Q().AsString(0), QStringLiteral("104"));
        Q().First();
        QCOMPARE(Q().AsString(0), QStringLiteral("103"));
        QCOMPARE(Q().RecordCount(), 3);
    }

    void columnsAsTextNumbersAndDates_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("updateTime");
        // Rows follow Schema: a midnight timestamp reads as the date alone, any other time is
        // kept, and NULL reads as empty text and zero numbers.
        QTest::newRow("midnight is a date alone") << "{1}" << 0 << 80.5 << "2024-06-01";
        QTest::newRow("a time is kept") << "{2}" << 1 << 95.0 << "2024-06-01 08:05:00";
        QTest::newRow("NULL reads as empty and zero") << "{3}" << 0 << 0.0 << "";
        // Empty text in UpdateTime reads as an empty date; the whole 95 in a REAL column reads as
        // 95.0.
        QTest::newRow("empty text") << "{4}" << 0 << 1.0 << "";
        QTest::newRow("a date without time") << "{5}" << 0 << 2.0 << "2024-06-01";
    }

    void columnsAsTextNumbersAndDates()
    {
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(double, price);
        QFETCH(QString, updateTime);
        CreateDatabase(DefaultPath(), Schema);
        FModule->OpenSQL(Q(), QStringLiteral("SELECT * FROM Room WHERE ID = ?"), {id});
        QCOMPARE(Q().RecordCount(), 1);
        QCOMPARE(Q().FieldAsInteger(QStringLiteral("Status")), status);
        // Only the all-NULL row '{3}' gives empty text for Status and Price; a stored 0 reads as
        // "0".
        QCOMPARE(Q().FieldAsString(QStringLiteral("Status")),
                 id == QLatin1String("{3}") ? QString() : QString::number(status));
        QCOMPARE(Q().FieldAsString(QStringLiteral("Price")).isEmpty(), id == QLatin1String("{3}"));
        // "PRICE" in upper case still finds the column.
        QCOMPARE(Q().FieldAsFloat(QStringLiteral("PRICE")), price);
        QCOMPARE(Q().FieldAsDateText(QStringLiteral("UpdateTime")), updateTime);
        // Index 4 is UpdateTime in SELECT *, so the by-index and by-name date reads must agree.
        QCOMPARE(Q().AsDateText(4), updateTime);
    }

    void missingColumnRaises()
    {
        CreateDatabase(DefaultPath(), Schema);
        FModule->OpenSQL(Q(), QStringLiteral("SELECT ID, Name FROM Room"));
        // FieldIndex ignores case and returns -1 for an unknown name, while a by-name read of that
        // column throws with this exact message.
        QCOMPARE(Q().FieldIndex(QStringLiteral("name")), 1);
        QCOMPARE(Q().FieldIndex(QStringLiteral("Phone")), -1);
        QCOMPARE(RaisedDatabaseError([&] { Q().FieldAsString(QStringLiteral("Phone")); }),
                 QStringLiteral("Field 'Phone' not found"));
    }

    void statementErrorsRaise()
    {
        CreateDatabase(DefaultPath(), Schema);
        // The thrown message includes the driver's text, which names the missing table; an
        // incomplete statement also throws with text.
        QVERIFY(RaisedDatabaseError([&] {
                    FModule->OpenSQL(Q(), QStringLiteral("SELECT * FROM Nowhere"));
                }).contains(QStringLiteral("Nowhere")));
        QVERIFY(!RaisedDatabaseError([&] {
                     FModule->ExecSQL(Q(), QStringLiteral("UPDATE Room SET"));
                 }).isEmpty());
    }

    void boundValuesAreNeverSpliced()
    {
        CreateDatabase(DefaultPath(), Schema);
        // Quotes, a semicolon and a comment marker must be stored as plain data through a bound
        // parameter.
        const QString name = QStringLiteral("O'Brien's \"suite\"; DROP TABLE Room; --");
        FModule->ExecSQL(Q(),
                         QStringLiteral("INSERT INTO Room (ID, Name, Status, Price) VALUES (?, ?, ?, ?)"),
                         {QStringLiteral("{9}"), name, 3, 12.25});
        FModule->OpenSQL(Q(), QStringLiteral("SELECT ID, Status, Price FROM Room WHERE Name = ?"),
                         {name.toUpper()});
        QCOMPARE(Q().RecordCount(), 1);
        QCOMPARE(Q().AsString(0), QStringLiteral("{9}"));
        QCOMPARE(Q().AsInteger(1), 3);
        QCOMPARE(Q().AsFloat(2), 12.25);
    }

    void emptyTextIsTextAndAnInvalidValueIsNull()
    {
        CreateDatabase(DefaultPath(), Schema);
        FModule->ExecSQL(Q(), QStringLiteral("INSERT INTO Room (ID, Name, UpdateTime) VALUES (?, ?, ?)"),
                         {QStringLiteral("{9}"), QString(), QVariant()});
        FModule->OpenSQL(
            Q(), QStringLiteral("SELECT Name IS NULL, Name = '', UpdateTime IS NULL FROM Room WHERE ID = ?"),
            {QStringLiteral("{9}")});
        QCOMPARE(Q().AsInteger(0), 0);
        QCOMPARE(Q().AsInteger(1), 1);
        QCOMPARE(Q().AsInteger(2), 1);
    }

    void transactionCommitsAtTheOutermostLevel()
    {
        CreateDatabase(DefaultPath(), Schema);
        {
            TTransaction outer(*FModule);
            InsertRoom(QStringLiteral("{a}"));
            {
                TTransaction inner(*FModule);
                InsertRoom(QStringLiteral("{b}"));
                // Committing the inner scope does not end the transaction; only the outer Commit
                // does.
                inner.Commit();
            }
            QVERIFY(FModule->InTransaction());
            outer.Commit();
        }
        QVERIFY(!FModule->InTransaction());
        // Disconnecting before counting shows both rows reached the file: 5 + 2 = 7.
        QVERIFY(FModule->Disconnect());
        QCOMPARE(CountRooms(), 7);
    }

    void commitWhileAResultIsOpen()
    {
        CreateDatabase(DefaultPath(), Schema);
        TTransaction transaction(*FModule);
        InsertRoom(QStringLiteral("{a}"));
        FModule->OpenSQL(Q(), QStringLiteral("SELECT Name FROM Room ORDER BY Name"));
        // The result opened inside the transaction survives the Commit and can still be walked.
        QCOMPARE(Q().AsString(0), QStringLiteral("101"));
        transaction.Commit();
        Q().Next();
        QCOMPARE(Q().AsString(0), QStringLiteral("102"));
        QVERIFY(FModule->Disconnect());
        // The 5 fixture rows plus '{a}'.
        QCOMPARE(CountRooms(), 6);
    }

    void exceptionRollsBack()
    {
        CreateDatabase(DefaultPath(), Schema);
        try {
            TTransaction transaction(*FModule);
            InsertRoom(QStringLiteral("{a}"));
            // This throws; the TTransaction is destroyed uncommitted while unwinding and rolls
            // back, so '{a}' is gone too.
            FModule->ExecSQL(Q(), QStringLiteral("INSERT INTO Nowhere VALUES (1)"));
            transaction.Commit();
        } catch (const EDatabaseError&) {
        }
        QVERIFY(!FModule->InTransaction());
        QCOMPARE(CountRooms(), 5);
    }

    void innerRollbackUndoesTheWholeTransaction()
    {
        CreateDatabase(DefaultPath(), Schema);
        TTransaction outer(*FModule);
        InsertRoom(QStringLiteral("{a}"));
        {
            TTransaction inner(*FModule);
            // The inner scope ends without Commit, which rolls back the whole transaction, '{a}'
            // included.
            InsertRoom(QStringLiteral("{b}"));
        }
        // The outer Commit then throws, and no transaction stays open.
        QVERIFY(!RaisedDatabaseError([&] { outer.Commit(); }).isEmpty());
        QVERIFY(!FModule->InTransaction());
        QCOMPARE(CountRooms(), 5);
    }
};

OSTRAKON_TEST(TestMainDM);
#include "tst_MainDM.moc"
