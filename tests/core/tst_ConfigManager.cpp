/*
 * Tests TConfigManager reading and writing Config.ini in a temporary folder, and GetDataFolder
 * choosing the data folder from an optional Install.ini beside the executable. TColumns implements
 * IColumnWidthList over a plain vector, so LoadColumnWidths and SaveColumnWidths can be checked
 * without widgets, with each width matched by column name. Each class's init deletes the ini file
 * it uses, so every test function starts without that file while the temporary folder lasts for
 * the whole class. Both classes register through OSTRAKON_TEST and run from the shared registry.
 */
#include "common/TestRegistry.h"
#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/InstallFolderUtils.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // On failure, QVERIFY records the failure and returns only from this helper. The calling test
    // then goes on, and its own comparisons fail.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A grid's columns as the column-width settings see them.
class TColumns : public IColumnWidthList {
public:
    struct TColumn {
        QString Name;
        int Width;
    };
    std::vector<TColumn> Columns;

    int ColumnCount() const override { return static_cast<int>(Columns.size()); }
    QString ColumnName(int index) const override { return Columns.at(index).Name; }
    int ColumnWidth(int index) const override { return Columns.at(index).Width; }
    // Writes go straight into the vector, which is how the tests see what LoadColumnWidths set.
    void SetColumnWidth(int index, int width) override { Columns.at(index).Width = width; }
};

// Three columns sharing one starting width, so a changed width shows that the load set it.
TColumns RoomColumns(int width)
{
    TColumns columns;
    for (const char* name : {"colName", "colPhone", "colRoomType"})
        columns.Columns.push_back({QString::fromLatin1(name), width});
    return columns;
}

} // namespace

class TestConfigManager : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    QString DataFolder() const { return FDir.path() + u'/'; }

private slots:
    // The temporary folder lives as long as the test object, so without this a file would carry
    // over between test functions.
    void init() { QFile::remove(FDir.filePath(QStringLiteral("Config.ini"))); }

    void readsDefaultsWithoutAFile()
    {
        const TConfigManager config(DataFolder());
        QCOMPARE(config.ConfigFileName(), DataFolder() + QStringLiteral("Config.ini"));
        QCOMPARE(config.ReadString(QStringLiteral("Config"), QStringLiteral("Currency"), QStringLiteral("$")),
                 QStringLiteral("$"));
        QCOMPARE(config.ReadInteger(QStringLiteral("Config"), QStringLiteral("LangIndex"), 1), 1);
        // Reading alone never creates the file.
        QVERIFY(!QFile::exists(config.ConfigFileName()));
    }

    void writtenValueIsReadBackByTheNextRun()
    {
        TConfigManager first(DataFolder());
        QVERIFY(first.WriteString(QStringLiteral("Config"), QStringLiteral("DBName"),
                                  QStringLiteral("ZDB20240601.db")));
        // The text "0x2" reads back as the integer 2, so ReadInteger accepts the hexadecimal form.
        QVERIFY(
            first.WriteString(QStringLiteral("Config"), QStringLiteral("LangIndex"), QStringLiteral("0x2")));
        const TConfigManager next(DataFolder());
        // Section and key are found even when given in another case, so lookup ignores case.
        QCOMPARE(
            next.ReadString(QStringLiteral("CONFIG"), QStringLiteral("dbname"), QStringLiteral("ZDB.db")),
            QStringLiteral("ZDB20240601.db"));
        QCOMPARE(next.ReadInteger(QStringLiteral("Config"), QStringLiteral("LangIndex"), 1), 2);
    }

    void writeIntoAMissingFolderReportsFalse()
    {
        // The folder "gone/" does not exist, and the failed write does not create it.
        TConfigManager config(FDir.filePath(QStringLiteral("gone/")));
        QVERIFY(
            !config.WriteString(QStringLiteral("Config"), QStringLiteral("Currency"), QStringLiteral("EUR")));
        QVERIFY(!QDir(FDir.filePath(QStringLiteral("gone"))).exists());
    }

    void columnWidthsLoad()
    {
        // The section "room" and keys in other cases still match "Room" and the column names. 0x50
        // reads as 80, while the unparsable "wide" and the absent colRoomType both become 64, not
        // the starting 10.
        WriteText(DataFolder() + QStringLiteral("Config.ini"), "[room]\ncolname=0x50\nCOLPHONE=wide\n");
        const TConfigManager config(DataFolder());
        TColumns columns = RoomColumns(10);
        config.LoadColumnWidths(QStringLiteral("Room"), columns);
        QCOMPARE(columns.Columns[0].Width, 80);
        QCOMPARE(columns.Columns[1].Width, 64);
        QCOMPARE(columns.Columns[2].Width, 64);
    }

    void columnWidthsRoundTrip()
    {
        TConfigManager config(DataFolder());
        TColumns saved = RoomColumns(0);
        saved.Columns[0].Width = 120;
        saved.Columns[1].Width = 33;
        saved.Columns[2].Width = 7;
        config.SaveColumnWidths(QStringLiteral("Room"), saved);
        TColumns loaded = RoomColumns(0);
        // A fresh manager shows the widths came from the file, not from the first manager's
        // memory.
        TConfigManager(DataFolder()).LoadColumnWidths(QStringLiteral("Room"), loaded);
        for (size_t i = 0; i < saved.Columns.size(); ++i)
            QCOMPARE(loaded.Columns[i].Width, saved.Columns[i].Width);
        TColumns otherSection = RoomColumns(0);
        // A section with no entries gives its columns the default of 64.
        config.LoadColumnWidths(QStringLiteral("Admin"), otherSection);
        QCOMPARE(otherSection.Columns[0].Width, 64);
    }

    void columnWidthsThatCannotBeWrittenRaise()
    {
        const QString folder = FDir.filePath(QStringLiteral("gone/"));
        TConfigManager config(folder);
        const TColumns columns = RoomColumns(50);
        // The exception's message carries the full path of the Config.ini that could not be
        // written.
        try {
            config.SaveColumnWidths(QStringLiteral("Room"), columns);
            QFAIL("saving into a missing folder succeeded");
        } catch (const EAppError& error) {
            QCOMPARE(error.Message(),
                     QStringLiteral("Unable to write to ") + folder + QStringLiteral("Config.ini"));
        }
    }
};

class TestDataFolder : public QObject {
    Q_OBJECT

    QTemporaryDir FExeDir;
    QString InstallIni() const { return FExeDir.filePath(QStringLiteral("Install.ini")); }

private slots:
    void init() { QFile::remove(InstallIni()); }

    void sharedFolderWithoutInstallIni()
    {
        const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // Without Install.ini, the data folder lies under the shared data location whether or not
        // an executable folder is passed.
        QCOMPARE(GetDataFolder(FExeDir.path()), shared + QStringLiteral("/Varnholt/Tolmere/"));
        QCOMPARE(GetDataFolder(), shared + QStringLiteral("/Varnholt/Tolmere/"));
    }

    void installIniOverrides_data()
    {
        QTest::addColumn<QByteArray>("installIni");
        QTest::addColumn<QString>("configFile");
        // DBFolder is used as written; without a trailing slash the file name is glued straight
        // on, as the second row shows.
        QTest::newRow("folder with its slash")
            << QByteArray("[Install]\nDBFolder=/srv/HotelData/\n") << "/srv/HotelData/Config.ini";
        QTest::newRow("names glue onto a folder without a slash")
            << QByteArray("[Install]\nDBFolder=/srv/HotelData\n") << "/srv/HotelDataConfig.ini";
        QTest::newRow("names in another case")
            << QByteArray("[INSTALL]\ndbfolder=/srv/x/\n") << "/srv/x/Config.ini";
    }

    void installIniOverrides()
    {
        QFETCH(QByteArray, installIni);
        QFETCH(QString, configFile);
        WriteText(InstallIni(), installIni);
        // The executable's folder may be given with or without its final slash.
        QCOMPARE(TConfigManager(GetDataFolder(FExeDir.path() + u'/')).ConfigFileName(), configFile);
        QCOMPARE(TConfigManager(GetDataFolder(FExeDir.path())).ConfigFileName(), configFile);
    }

    void installIniIsReadOnEveryCall()
    {
        // Install.ini is read again on each call and not cached, so the second write changes the
        // result.
        WriteText(InstallIni(), "[Install]\nDBFolder=/first/\n");
        QCOMPARE(GetDataFolder(FExeDir.path()), QStringLiteral("/first/"));
        WriteText(InstallIni(), "[Install]\nDBFolder=/second/\n");
        QCOMPARE(GetDataFolder(FExeDir.path()), QStringLiteral("/second/"));
    }
};

// Each macro defines a static registrar whose constructor adds the class to TestRegistry before
// main runs.
OSTRAKON_TEST(TestConfigManager);
OSTRAKON_TEST(TestDataFolder);
#include "tst_ConfigManager.moc"
