/*
 * Exercises TIniFile against a real file inside a temporary folder that lives as long as the test
 * object, deleting that file before each test so no test sees another's content. Reads go through
 * ReadValue, ReadString and ReadInteger with table-driven rows covering trimming, case-insensitive
 * names, comments, duplicate sections, line breaks, byte order marks and UTF-8. Writes are checked
 * by comparing the exact bytes left on disk and then reading back through the same object. Further
 * tests cover a missing file or folder, an unreadable file and text that would break the line
 * structure, where writing must throw EAppError and leave the file as it was.
 */
#include "common/TestRegistry.h"
#include "core/AppErrors.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

void WriteText(const QString& path, const QByteArray& text)
{
    // Writes the bytes as given, with no line-break conversion. A failed open records a test
    // failure but only returns from this helper, so the caller goes on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray ReadText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so it compares equal to a file with no
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    // The same path serves every test; only the removal in init keeps content from carrying
    // between them.
    QString IniPath() const { return FDir.filePath(QStringLiteral("Config.ini")); }

private slots:
    // Runs before each test function, so every test starts from a missing file unless it writes
    // one.
    void init() { QFile::remove(IniPath()); }

    void readValue_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("expected");

        // Shared by most rows: the first line is a comment, DBName has blanks on both sides of its
        // value, Currency is empty, and colName sits under [Room], not [Config].
        const QByteArray config =
            "; settings\n[Config]\nDBName = Hotel.db \nCurrency=\nLangIndex=2\n[Room]\ncolName=80\n";
        QTest::newRow("plain") << config << "Config"
                               << "LangIndex" << true << "2";
        QTest::newRow("blanks around the value are dropped") << config << "Config"
                                                             << "DBName" << true << "Hotel.db";
        // An empty value counts as present, so ReadString returns "" rather than its default.
        QTest::newRow("empty value is present") << config << "Config"
                                                << "Currency" << true << "";
        // Section and key names match without regard to case.
        QTest::newRow("section in another case") << config << "CONFIG"
                                                 << "LangIndex" << true << "2";
        QTest::newRow("key in another case") << config << "Config"
                                             << "dbname" << true << "Hotel.db";
        // A key is found only under its own section.
        QTest::newRow("key of another section") << config << "Config"
                                                << "colName" << false << "";
        QTest::newRow("missing section") << config << "Admin"
                                         << "colName" << false << "";
        QTest::newRow("missing key") << config << "Room"
                                     << "colPhone" << false << "";
        // Only the first equals sign splits key from value; the rest belongs to the value.
        QTest::newRow("text after the first equals sign") << QByteArray("[A]\nk=b=c\n") << "A"
                                                          << "k" << true << "b=c";
        // A line starting with a semicolon is a comment, not a key named ";k".
        QTest::newRow("comment is not a key") << QByteArray("[A]\n;k=1\n") << "A"
                                              << ";k" << false << "";
        // Two sections equal apart from case do not merge: the first one answers.
        QTest::newRow("first of two equal sections") << QByteArray("[A]\nk=1\n[a]\nk=2\n") << "A"
                                                     << "k" << true << "1";
        QTest::newRow("windows line breaks") << QByteArray("[A]\r\nk=1\r\nj=2\r\n") << "A"
                                             << "k" << true << "1";
        // A leading UTF-8 byte order mark is skipped, so the first section is still found.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << "A"
                                         << "k" << true << "1";
        // Blanks around the bracketed section name and around the key are dropped as well.
        QTest::newRow("blanks around names") << QByteArray("  [ A ]\n  k  = 1\n") << "A"
                                             << "k" << true << "1";
        QTest::newRow("utf-8 text") << QByteArray("[A]\nk=caf\xC3\xA9\n") << "A"
                                    << "k" << true << QString::fromUtf8("caf\xC3\xA9");
    }

    void readValue()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, present);
        QFETCH(QString, expected);
        WriteText(IniPath(), content);
        // Each read uses a fresh TIniFile over the same path.
        const std::optional<QString> value = TIniFile(IniPath()).ReadValue(section, key);
        QCOMPARE(value.has_value(), present);
        if (present)
            QCOMPARE(*value, expected);
        // ReadString must give the stored value when present, even an empty one over the non-empty
        // default, and the default otherwise.
        QCOMPARE(TIniFile(IniPath()).ReadString(section, key, QStringLiteral("dflt")),
                 present ? expected : QStringLiteral("dflt"));
    }

    void missingFileReadsAsAbsent()
    {
        // The folder does not exist, so reads act as if the key were absent and fall back to the
        // default.
        const TIniFile ini(FDir.filePath(QStringLiteral("nowhere/Config.ini")));
        QVERIFY(!ini.ReadValue(QStringLiteral("Config"), QStringLiteral("DBName")));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("LangIndex"), 7), 7);
    }

    void longValueIsCut()
    {
        // A 3000-character value reads back as only its first 2047 characters.
        WriteText(IniPath(), "[A]\nk=" + QByteArray(3000, 'x') + "\n");
        QCOMPARE(TIniFile(IniPath()).ReadString(QStringLiteral("A"), QStringLiteral("k"), {}),
                 QString(2047, u'x'));
    }

    void readInteger_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        // Each row is stored under [Room] colName and read with default 64, so 64 in a row marks
        // text ReadInteger rejects; accepted forms are an optional sign with decimal digits, or 0x
        // or 0X with hex digits.
        QTest::newRow("decimal") << "120" << 120;
        QTest::newRow("negative") << "-5" << -5;
        QTest::newRow("plus sign") << "+7" << 7;
        QTest::newRow("hex") << "0x50" << 80;
        QTest::newRow("hex upper X and digits") << "0X1f" << 31;
        // Hex is taken as 32 bits, so eight F digits give -1.
        QTest::newRow("hex all bits") << "0xFFFFFFFF" << -1;
        QTest::newRow("hex prefix alone") << "0x" << 64;
        // Text that is not wholly a number yields the default: a bare prefix, a bad digit,
        // trailing letters, an empty value or a fraction.
        QTest::newRow("hex with a bad digit") << "0x5g" << 64;
        QTest::newRow("word") << "wide" << 64;
        QTest::newRow("digits then letters") << "12abc" << 64;
        QTest::newRow("empty") << "" << 64;
        // One past the int range is rejected, while the int minimum itself is read.
        QTest::newRow("too big") << "2147483648" << 64;
        QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
        QTest::newRow("fraction") << "1.5" << 64;
    }

    void readInteger()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        WriteText(IniPath(), ("[Room]\ncolName=" + stored + "\n").toUtf8());
        QCOMPARE(TIniFile(IniPath()).ReadInteger(QStringLiteral("Room"), QStringLiteral("colName"), 64),
                 expected);
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("after");

        // The source starts with a comment and has a blank line between its two sections; every
        // row writes "V".
        const QByteArray two = "; kept\n[Config]\nDBName=a.db\nOther=1\n\n[Room]\ncolName=80\n";
        // Replacing keeps the line in place and every other line byte for byte.
        QTest::newRow("replace keeps the rest")
            << two << "Config"
            << "DBName" << QByteArray("; kept\n[Config]\nDBName=V\nOther=1\n\n[Room]\ncolName=80\n");
        // A match found in another case leaves the section header as it stands but rewrites the
        // key line with the key as passed.
        QTest::newRow("replace in another case")
            << two << "config"
            << "DBNAME" << QByteArray("; kept\n[Config]\nDBNAME=V\nOther=1\n\n[Room]\ncolName=80\n");
        // A new key goes right after the last line of its section, ahead of the blank line that
        // separates sections.
        QTest::newRow("append at the end of its section")
            << two << "Config"
            << "Currency"
            << QByteArray("; kept\n[Config]\nDBName=a.db\nOther=1\nCurrency=V\n\n[Room]\ncolName=80\n");
        QTest::newRow("append to the last section")
            << two << "Room"
            << "colPhone"
            << QByteArray("; kept\n[Config]\nDBName=a.db\nOther=1\n\n[Room]\ncolName=80\ncolPhone=V\n");
        // An unknown section is appended at the end of the file together with its key.
        QTest::newRow("new section at the end")
            << two << "Admin"
            << "colCode"
            << QByteArray(
                   "; kept\n[Config]\nDBName=a.db\nOther=1\n\n[Room]\ncolName=80\n[Admin]\ncolCode=V\n");
        // New lines follow the file's CR LF breaks, while an empty file gets LF.
        QTest::newRow("windows line breaks stay") << QByteArray("[A]\r\nk=1\r\n") << "A"
                                                  << "j" << QByteArray("[A]\r\nk=1\r\nj=V\r\n");
        QTest::newRow("empty file") << QByteArray() << "Config"
                                    << "Currency" << QByteArray("[Config]\nCurrency=V\n");
    }

    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QByteArray, after);
        WriteText(IniPath(), before);
        TIniFile ini(IniPath());
        ini.WriteString(section, key, QStringLiteral("V"));
        QCOMPARE(ReadText(IniPath()), after);
        // The same object reads right after writing, so it must see the new content.
        QCOMPARE(ini.ReadString(section, key, {}), QStringLiteral("V"));
    }

    void writeCreatesTheFile()
    {
        // init removed the file, so the first write creates it; each write adds its section after
        // those already there.
        TIniFile ini(IniPath());
        ini.WriteInteger(QStringLiteral("Room"), QStringLiteral("colName"), -12);
        // A non-ASCII value with a trailing blank is written as UTF-8 bytes with the blank kept;
        // writing does no trimming.
        ini.WriteString(QStringLiteral("Config"), QStringLiteral("Currency"),
                        QString::fromUtf8("\xE2\x82\xAC "));
        QCOMPARE(ReadText(IniPath()), QByteArray("[Room]\ncolName=-12\n[Config]\nCurrency=\xE2\x82\xAC \n"));
        QCOMPARE(ini.ReadInteger(QStringLiteral("Room"), QStringLiteral("colName"), 0), -12);
    }

    void unreadableFileIsNotReplaced()
    {
        WriteText(IniPath(), "[Config]\nDBName=a.db\n");
        // Only owner write permission is left. Some users or platforms can still read, so the test
        // probes with QFile first and skips rather than fails.
        QFile::setPermissions(IniPath(), QFileDevice::WriteOwner);
        const bool readable = QFile(IniPath()).open(QIODevice::ReadOnly);
        TIniFile ini(IniPath());
        bool raised = false;
        if (!readable) {
            try {
                // A write must read the file first; when it cannot, it throws instead of replacing
                // the content with the new key alone.
                ini.WriteString(QStringLiteral("Config"), QStringLiteral("Currency"), QStringLiteral("$"));
            } catch (const EAppError&) {
                raised = true;
            }
        }
        // Read permission comes back before skipping or comparing, so ReadText can check the
        // content and the temporary folder can be removed.
        QFile::setPermissions(IniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (readable)
            QSKIP("permissions do not keep this user from reading");
        QVERIFY(raised);
        QCOMPARE(ReadText(IniPath()), QByteArray("[Config]\nDBName=a.db\n"));
    }

    void writeNeverCreatesTheFolder()
    {
        const QString folder = FDir.filePath(QStringLiteral("missing"));
        // The parent folder does not exist, and the write must not make it.
        TIniFile ini(folder + QStringLiteral("/Config.ini"));
        try {
            ini.WriteString(QStringLiteral("Config"), QStringLiteral("DBName"), QStringLiteral("x.db"));
            QFAIL("the write into a missing folder succeeded");
        } catch (const EAppError& error) {
            // The message carries the full path as passed.
            QCOMPARE(error.Message(),
                     QStringLiteral("Unable to write to ") + folder + QStringLiteral("/Config.ini"));
        }
        QVERIFY(!QDir(folder).exists());
    }

    void writeRefusesTextThatWouldBreakTheLine_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Written verbatim, each row would change the line structure: a break in the value would
        // start a new key or section, an equals sign in the key would move the split, and a
        // bracket with a break would end the section header early.
        QTest::newRow("value with a new line") << "Config"
                                               << "Currency"
                                               << "$\nDBName=other.db";
        QTest::newRow("value with a carriage return") << "Config"
                                                      << "Currency"
                                                      << "$\r[Admin]";
        QTest::newRow("key with an equals sign") << "Config"
                                                 << "DBName=x"
                                                 << "1";
        QTest::newRow("section with a bracket") << "Config]\n[X"
                                                << "k"
                                                << "1";
    }

    void writeRefusesTextThatWouldBreakTheLine()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        WriteText(IniPath(), "[Config]\nDBName=a.db\n");
        TIniFile ini(IniPath());
        // Every such write throws EAppError and leaves the file byte for byte as before.
        QVERIFY_THROWS_EXCEPTION(EAppError, ini.WriteString(section, key, value));
        QCOMPARE(ReadText(IniPath()), QByteArray("[Config]\nDBName=a.db\n"));
    }
};

OSTRAKON_TEST(TestIniFile);
#include "tst_IniFile.moc"
