/*
 * Checks THashTable and THashStr through their public calls: the fixed results of Hash, the sizing
 * rule of CapacityFor, fourfold growth that keeps every entry, exact key matching, which of two
 * equal keys Get finds before and after a resize, and that Clear and the table's destructor delete
 * the stored values. The helpers in the anonymous namespace fill a table with numbered keys and
 * read values back as text. Each test builds its own table and inspects it only through Get, Count
 * and Capacity.
 */
#include "common/TestRegistry.h"
#include "core/HashClasses.h"
#include "core/HashStrDSClasses.h"

#include <QTest>

namespace {

// Counts how many of its kind are alive, so the tests see the table free its values.
class TCountedValue : public THashValue {
public:
    // Each constructor raises it and each destructor lowers it, so it must return to 0 once a
    // table owning these values is cleared or destroyed; it is shared by every test, so a count
    // left above 0 carries into later tests.
    static int Alive;
    TCountedValue() { ++Alive; }
    ~TCountedValue() override { --Alive; }
};
int TCountedValue::Alive = 0;

QString ValueOf(const THashTable& table, const QString& key)
{
    // The cast assumes every value read this way was added as a THashStr.
    const auto* value = static_cast<const THashStr*>(table.Get(key));
    // "(none)" comes back both for a missing key and for a key stored with a null value, so tests
    // cannot tell those two apart through this helper.
    return value ? value->Value() : QStringLiteral("(none)");
}

void AddNumbered(THashTable& table, int from, int to)
{
    // Adds keys "key<from>" through "key<to-1>", each holding its own number as text; from 0 to 31
    // adds 31 entries.
    for (int i = from; i < to; ++i)
        table.Add(QStringLiteral("key%1").arg(i), new THashStr(QString::number(i)));
}

} // namespace

class TestHashTable : public QObject {
    Q_OBJECT

private slots:
    void hash_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint32>("hash");
        // The rows pin Hash's exact output, so any change to the hash function fails here; an
        // empty key hashes to 0.
        QTest::newRow("empty") << "" << 0u;
        QTest::newRow("a") << "a" << 3589u;
        QTest::newRow("abc") << "abc" << 111518u;
        // Long keys wrap around in 32 bits.
        QTest::newRow("wraps") << "LoginForm_btnOK_LoginForm_btnCancel" << 3094286403u;
        QTest::newRow("utf-8 bytes") << QString::fromUtf8("\xC3\xA9") << 42328u;
    }

    void hash()
    {
        QFETCH(QString, key);
        QFETCH(quint32, hash);
        QCOMPARE(THashTable::Hash(key), hash);
    }

    void capacityFor_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("capacity");
        // The rows expect the smallest power of two strictly above n: 63 gives 64, while 64 itself
        // gives 128.
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("2") << 2 << 4;
        QTest::newRow("63") << 63 << 64;
        QTest::newRow("64") << 64 << 128;
        QTest::newRow("256") << 256 << 512;
    }

    void capacityFor()
    {
        QFETCH(int, n);
        QFETCH(int, capacity);
        QCOMPARE(THashTable::CapacityFor(n), capacity);
    }

    void growsByFourAndKeepsEveryEntry()
    {
        THashTable table;
        // A new table starts at 32 slots and grows to four times its size when the entry count
        // reaches the capacity: the 32nd entry moves it from 32 to 128, the 128th from 128 to 512.
        QCOMPARE(table.Capacity(), 32);
        AddNumbered(table, 0, 31);
        QCOMPARE(table.Capacity(), 32);
        AddNumbered(table, 31, 32);
        QCOMPARE(table.Capacity(), 128);
        AddNumbered(table, 32, 127);
        QCOMPARE(table.Capacity(), 128);
        AddNumbered(table, 127, 128);
        QCOMPARE(table.Capacity(), 512);
        QCOMPARE(table.Count(), 128);
        // Every key must still be found after two resizes, and the key one past the last must not.
        for (int i = 0; i < 128; ++i)
            QCOMPARE(ValueOf(table, QStringLiteral("key%1").arg(i)), QString::number(i));
        QCOMPARE(ValueOf(table, QStringLiteral("key128")), QStringLiteral("(none)"));
    }

    void keysCompareExactly()
    {
        THashTable table;
        table.Add(QStringLiteral("LoginForm_Caption"), new THashStr(QStringLiteral("Sign in")));
        table.Add(QStringLiteral("LoginForm_Empty"), new THashStr(QString()));
        QCOMPARE(ValueOf(table, QStringLiteral("LoginForm_Caption")), QStringLiteral("Sign in"));
        // Lookup is case-sensitive, so the lower-case first letter finds nothing.
        QCOMPARE(ValueOf(table, QStringLiteral("loginform_Caption")), QStringLiteral("(none)"));
        // A stored empty string reads back as empty, not as "(none)".
        QCOMPARE(ValueOf(table, QStringLiteral("LoginForm_Empty")), QString());
    }

    void laterKeyShadowsUntilAResizeSwapsThem()
    {
        THashTable table;
        table.Add(QStringLiteral("MainForm_Caption"), new THashStr(QStringLiteral("A")));
        table.Add(QStringLiteral("MainForm_Caption"), new THashStr(QStringLiteral("B")));
        // Add does not replace an equal key: both entries count, and Get finds the later one
        // first.
        QCOMPARE(table.Count(), 2);
        QCOMPARE(ValueOf(table, QStringLiteral("MainForm_Caption")), QStringLiteral("B"));
        AddNumbered(table, 0, 29);
        QCOMPARE(table.Capacity(), 32);
        QCOMPARE(ValueOf(table, QStringLiteral("MainForm_Caption")), QStringLiteral("B"));
        // The 30th numbered key brings the count to 32, which triggers the resize; after it Get
        // finds the earlier entry "A".
        AddNumbered(table, 29, 30);
        QCOMPARE(table.Capacity(), 128);
        QCOMPARE(ValueOf(table, QStringLiteral("MainForm_Caption")), QStringLiteral("A"));
    }

    void clearFreesValuesAndKeepsTheCapacity()
    {
        {
            THashTable table;
            // With the null entry below this makes 41 entries, past the 32-slot limit, hence
            // capacity 128.
            for (int i = 0; i < 40; ++i)
                table.Add(QStringLiteral("k%1").arg(i), std::make_unique<TCountedValue>());
            // A null value is accepted as an entry, and Get returns null for it.
            table.Add(QStringLiteral("null value"), nullptr);
            QCOMPARE(TCountedValue::Alive, 40);
            QCOMPARE(table.Capacity(), 128);
            QVERIFY(!table.Get(QStringLiteral("null value")));
            // Clear deletes every value and empties the table but keeps its 128 slots; the table
            // stays usable afterwards.
            table.Clear();
            QCOMPARE(TCountedValue::Alive, 0);
            QCOMPARE(table.Count(), 0);
            QCOMPARE(table.Capacity(), 128);
            QVERIFY(!table.Get(QStringLiteral("k1")));
            table.Add(QStringLiteral("k1"), std::make_unique<TCountedValue>());
            QVERIFY(table.Get(QStringLiteral("k1")));
        }
        // The value added after Clear is deleted by the table's destructor when the inner scope
        // ends.
        QCOMPARE(TCountedValue::Alive, 0);
    }

    void hashStrValue()
    {
        // The text is kept verbatim, ampersand and CR LF included.
        THashStr value(QStringLiteral("&OK"));
        QCOMPARE(value.Value(), QStringLiteral("&OK"));
        value.SetValue(QStringLiteral("Line 1\r\nLine 2"));
        QCOMPARE(value.Value(), QStringLiteral("Line 1\r\nLine 2"));
    }
};

OSTRAKON_TEST(TestHashTable);
#include "tst_HashTable.moc"
