// Runs the built program as a separate process on a data folder of its own: a copy of the
// executable in a temporary folder with an Install.ini beside it that names the data folder, and
// a runtime folder of its own for the single-instance lock. The program shows its windows on the
// offscreen platform, where no one can click; a termination request (SIGTERM) closes its front
// window the way the close box would.

#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "core/ConfigManagerClasses.h"
#include "core/IniFile.h"
#include "store/DatabaseSetup.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <unistd.h>

namespace {

// Generous: the machine may be busy. No test waits for this long when the program behaves.
const int PatienceMs = 60000;

class TInstallation {
public:
    TInstallation()
    {
        QDir root(FRoot.path());
        root.mkpath(QStringLiteral("bin"));
        root.mkpath(QStringLiteral("data"));
        root.mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(RuntimeFolder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Ready = QFile::copy(QStringLiteral(OSTRAKON_BINARY_DIR "/ostrakon"), Executable());
        TIniFile(root.filePath(QStringLiteral("bin/Install.ini")))
            .WriteString(QStringLiteral("Install"), QStringLiteral("DBFolder"), DataFolder());
    }

    QString Executable() const { return FRoot.filePath(QStringLiteral("bin/ostrakon")); }
    QString ProgramFolder() const { return FRoot.filePath(QStringLiteral("bin")); }
    QString Root() const { return FRoot.path(); }
    QString DataFolder() const { return FRoot.filePath(QStringLiteral("data")) + QLatin1Char('/'); }
    QString DatabasePath() const { return DataFolder() + QStringLiteral("ZDB.db"); }
    QString RuntimeFolder() const { return FRoot.filePath(QStringLiteral("runtime")); }

    std::unique_ptr<QProcess> Start() const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(FRoot.path());
        process->start(Executable(), QStringList());
        return process;
    }

    // Asks the running copy to come forward, as a second copy does; the name of the window it
    // raised, or a null text when no copy answers.
    QString AskToComeForward() const
    {
        QLocalSocket socket;
        socket.connectToServer(QDir(RuntimeFolder()).filePath(QStringLiteral("Quellmoor-%1").arg(getuid())));
        if (!socket.waitForConnected(1000))
            return QString();
        socket.write("raise\n");
        while (!socket.canReadLine()) {
            if (!socket.waitForReadyRead(PatienceMs))
                return QString();
        }
        return QString::fromUtf8(socket.readLine()).trimmed();
    }

    // Waits until the running copy shows the window of that name in front.
    bool WaitForWindow(const QString& name, QProcess& process) const
    {
        QDeadlineTimer deadline(PatienceMs);
        while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
            if (AskToComeForward() == name)
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    // Makes the database the program opens, once: a new database file, or, when the tests run on
    // a PostgreSQL server, a new database there that the data folder's Config.ini names.
    void MakeDatabase()
    {
        if (!TTestDatabase::OnServer()) {
            if (!QFileInfo::exists(DatabasePath()))
                CreateDatabaseFile(DatabasePath());
            return;
        }
        if (FServerDatabase)
            return;
        FServerDatabase = std::make_unique<TTestDatabase>(TTestDatabase::WithoutFrameManager);
        QFile::copy(FServerDatabase->DataFolder() + QStringLiteral("Config.ini"),
                    DataFolder() + QStringLiteral("Config.ini"));
    }

    TTestDatabase& ServerDatabase() { return *FServerDatabase; }

    // Starts the program on a new database and waits for its login dialog; null when the
    // dialog never came.
    std::unique_ptr<QProcess> StartAtLogin()
    {
        MakeDatabase();
        std::unique_ptr<QProcess> process = Start();
        if (!WaitForWindow(QStringLiteral("LoginForm"), *process)) {
            process->kill();
            process->waitForFinished(PatienceMs);
            return nullptr;
        }
        return process;
    }

    bool Ready = false;

private:
    QTemporaryDir FRoot;
    std::unique_ptr<TTestDatabase> FServerDatabase;
};

bool RunOn(const QString& path, const QString& statement)
{
    bool ok = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("startup-test"));
        db.setDatabaseName(path);
        ok = db.open() && QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("startup-test"));
    return ok;
}

// Reads the program's error output until it holds the text; what was read goes to seenText.
bool WaitForErrorOutput(QProcess& process, const QString& text, QString* seenText = nullptr)
{
    QDeadlineTimer deadline(PatienceMs);
    QByteArray seen;
    while (!deadline.hasExpired()) {
        seen += process.readAllStandardError();
        if (seenText)
            *seenText = QString::fromUtf8(seen);
        if (QString::fromUtf8(seen).contains(text))
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(200);
    }
    return false;
}

} // namespace

class TStartupTest : public QObject {
    Q_OBJECT
private slots:
    void unusableDatabaseEndsWithAnErrorAndExitCode1_data()
    {
        QTest::addColumn<QString>("database"); // how the database file is made
        QTest::addColumn<QString>("reason");   // the line under "database error"; %1 is the file
        QTest::newRow("missing file") << "none"
                                      << "The database file %1 does not exist.";
        QTest::newRow("no live user") << "no live user"
                                      << "The database file %1 has no user who can log in.";
        QTest::newRow("not a database") << "text"
                                        << "The file %1 is not a database of this program.";
        QTest::newRow("locked by another program") << "locked"
                                                   << "The database file %1 is locked by another program.";
    }

    void unusableDatabaseEndsWithAnErrorAndExitCode1()
    {
        QFETCH(QString, database);
        QFETCH(QString, reason);
        if (TTestDatabase::OnServer())
            QSKIP("about the database file; a server's own message is checked on its own");
        TInstallation installation;
        QVERIFY(installation.Ready);
        QSqlDatabase holder;
        if (database == QLatin1String("no live user")) {
            CreateDatabaseFile(installation.DatabasePath());
            QVERIFY(RunOn(installation.DatabasePath(), QStringLiteral("UPDATE SysUser SET IsDelete = 1")));
        } else if (database == QLatin1String("text")) {
            QFile file(installation.DatabasePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a database at all, just some words in a file\n");
        } else if (database == QLatin1String("locked")) {
            CreateDatabaseFile(installation.DatabasePath());
            holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lock-holder"));
            holder.setDatabaseName(installation.DatabasePath());
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            QVERIFY(lock.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
            QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(lock.exec(QStringLiteral("UPDATE SysUser SET Code = 'held'")));
        }
        std::unique_ptr<QProcess> program = installation.Start();
        if (database == QLatin1String("none")) {
            // A first start: the tool is offered first; a termination request closes the offer
            // as its close box would, which refuses it.
            QVERIFY(WaitForErrorOutput(*program, QStringLiteral("There is no hotel database yet")));
            program->terminate();
        }

        // The first line as always, the file and what is wrong with it under it.
        QVERIFY(WaitForErrorOutput(*program, QStringLiteral("database error\n") +
                                                 reason.arg(installation.DatabasePath())));
        // The error box is in front, and no login dialog came.
        QCOMPARE(installation.AskToComeForward(), QString(""));
        program->terminate();
        QVERIFY(program->waitForFinished(PatienceMs));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 1);
        if (database == QLatin1String("none"))
            QVERIFY(!QFile::exists(installation.DatabasePath())); // never created empty
        if (holder.isOpen()) {
            holder.close();
            holder = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("lock-holder"));
        }
    }

    // A server that cannot serve the program: the first line as always, under it what the server
    // said in words a receptionist can act on (naming the server and the database), and exit
    // code 1.
    void unusableServerDatabaseEndsWithItsMessage_data()
    {
        QTest::addColumn<QString>("database");
        QTest::newRow("missing database") << "missing";
        QTest::newRow("no live user") << "no live user";
    }

    void unusableServerDatabaseEndsWithItsMessage()
    {
        QFETCH(QString, database);
        if (!TTestDatabase::OnServer())
            QSKIP("runs on a PostgreSQL server (OSTRAKON_TEST_DRIVER=QPSQL)");
        TInstallation installation;
        QVERIFY(installation.Ready);
        installation.MakeDatabase();
        const QString missing =
            QStringLiteral("ostrakon_test_missing_%1").arg(QCoreApplication::applicationPid());
        if (database == QLatin1String("missing")) {
            TConfigManager(installation.DataFolder())
                .WriteString(QStringLiteral("Database"), QStringLiteral("Name"), missing);
        } else {
            installation.ServerDatabase().Exec(QStringLiteral("UPDATE SysUser SET IsDelete = 1"));
        }
        std::unique_ptr<QProcess> program = installation.Start();

        QString output;
        if (database == QLatin1String("missing")) {
            QVERIFY2(WaitForErrorOutput(
                         *program,
                         QStringLiteral("The database server on this computer has no database named \"%1\".")
                             .arg(missing),
                         &output),
                     qPrintable(output));
            QVERIFY2(output.contains(QStringLiteral("database error\n\n")), qPrintable(output));
        } else {
            QVERIFY2(WaitForErrorOutput(*program, QStringLiteral("database error"), &output),
                     qPrintable(output));
        }
        QCOMPARE(installation.AskToComeForward(), QString(""));
        program->terminate();
        QVERIFY(program->waitForFinished(PatienceMs));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 1);
    }

    void closingTheLoginDialogEndsTheProgram()
    {
        TInstallation installation;
        QVERIFY(installation.Ready);
        std::unique_ptr<QProcess> program = installation.StartAtLogin();
        QVERIFY(program);

        // Had a main window appeared, it would ask its exit question and keep the program alive.
        program->terminate();
        QVERIFY(program->waitForFinished(PatienceMs));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        QCOMPARE(installation.AskToComeForward(), QString());
    }

    void secondCopyBringsTheFirstForwardAndEnds()
    {
        TInstallation installation;
        QVERIFY(installation.Ready);
        std::unique_ptr<QProcess> first = installation.StartAtLogin();
        QVERIFY(first);

        std::unique_ptr<QProcess> second = installation.Start();
        QVERIFY(second->waitForFinished(PatienceMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(QString::fromUtf8(second->readAllStandardError())
                     .contains(QLatin1String("brought its LoginForm forward")),
                 "the first copy did not answer the second");

        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(installation.AskToComeForward(), QStringLiteral("LoginForm"));
        first->terminate();
        QVERIFY(first->waitForFinished(PatienceMs));
        QCOMPARE(first->exitCode(), 0);
    }

    // The run script lets the set-up tool find the database the program opens: the tool reads
    // Install.ini by the program's rules, so a byte-order mark or a DBFolder without its final
    // slash sends both to the same file.
    void setUpToolMakesTheDatabaseTheProgramOpens_data()
    {
        QTest::addColumn<QString>("dbFolder"); // under the installation's root
        QTest::addColumn<QString>("database"); // where both look for the database
        QTest::newRow("folder with its final slash") << "data/"
                                                     << "data/ZDB.db";
        QTest::newRow("folder without its final slash") << "data"
                                                        << "dataZDB.db";
    }

    void setUpToolMakesTheDatabaseTheProgramOpens()
    {
        QFETCH(QString, dbFolder);
        QFETCH(QString, database);
        if (TTestDatabase::OnServer())
            QSKIP("about where the database file is made");
        TInstallation installation;
        QVERIFY(installation.Ready);
        QFile ini(QDir(installation.ProgramFolder()).filePath(QStringLiteral("Install.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("\xEF\xBB\xBF[Install]\r\nDBFolder=" + (installation.Root() + '/' + dbFolder).toUtf8() +
                  "\r\n");
        ini.close();
        const QString expected = QDir(installation.Root()).filePath(database);
        const QStringList arguments{"--demo", "--if-missing", "--program-folder",
                                    installation.ProgramFolder()};

        QProcess tool;
        tool.start(QStringLiteral(OSTRAKON_BINARY_DIR "/tools/ostrakon-initdb"), arguments);
        QVERIFY(tool.waitForFinished(PatienceMs));
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY2(QFileInfo::exists(expected), qPrintable(QString::fromUtf8(tool.readAll())));
        const QDateTime made = QFileInfo(expected).lastModified();
        tool.start(QStringLiteral(OSTRAKON_BINARY_DIR "/tools/ostrakon-initdb"), arguments);
        QVERIFY(tool.waitForFinished(PatienceMs));
        QCOMPARE(tool.exitCode(), 0); // there already: left alone, and no error
        QCOMPARE(QFileInfo(expected).lastModified(), made);

        std::unique_ptr<QProcess> program = installation.Start();
        QVERIFY2(installation.WaitForWindow(QStringLiteral("LoginForm"), *program),
                 qPrintable(QString::fromUtf8(program->readAllStandardError())));
        program->terminate();
        QVERIFY(program->waitForFinished(PatienceMs));
    }

    void lockOfACopyThatDiedDoesNotKeepTheProgramAway()
    {
        TInstallation installation;
        QVERIFY(installation.Ready);
        std::unique_ptr<QProcess> crashed = installation.StartAtLogin();
        QVERIFY(crashed);
        crashed->kill();
        QVERIFY(crashed->waitForFinished(PatienceMs));

        std::unique_ptr<QProcess> program = installation.StartAtLogin();
        QVERIFY(program);
        program->terminate();
        QVERIFY(program->waitForFinished(PatienceMs));
        QCOMPARE(program->exitCode(), 0);
    }
};

OSTRAKON_TEST(TStartupTest);
#include "tst_Startup.moc"
