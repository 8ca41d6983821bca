/*
 * Tests how a reservation's card number and security code are sealed in the database with a key
 * file kept beside it, and how loading opens them again. The helpers save a fixed reservation
 * through FrameManager and find it again in the reloaded list for its booking day. Each test can
 * then compare the stored column text with what loading returns. The cases cover the key's
 * creation and permissions, a nonce per value, empty fields and clear text from older rows. They
 * also cover a missing, wrong or malformed key file, older sealed values without a fingerprint,
 * tampering, backups and the list's data source.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"

#include "core/AppErrors.h"
#include "store/CardDataCipher.h"
#include "store/DatabaseBackup.h"
#include "store/FrameManagerClasses.h"
#include "store/ReservationDSClasses.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString CardNo = QStringLiteral("4111 1111 1111 1234");
const QString SecurityCode = QStringLiteral("737");

// The defaults give the standard card; empty strings test empty fields. Returns the ID, read after
// the save.
QString SaveReservationWithCard(const QString& cardNo = CardNo, const QString& securityCode = SecurityCode)
{
    TReservation r;
    r.SetCode("202406010001");
    r.SetFirstName("Ada");
    r.SetNameOnCard("Ada Lovelace");
    r.SetCardNo(cardNo);
    r.SetSecurityCode(securityCode);
    r.SetBookTime("2024-06-01");
    r.SetCheckInDate("2024-06-10");
    r.SetCheckOutDate("2024-06-12");
    FrameManager->SaveReservation(r);
    return r.ID();
}

// Lists reservations booked on 2024-06-01, the BookTime every helper save uses, and returns a copy
// made with Assign so it outlives the local list; nullptr when no reservation of that day has the
// ID.
std::unique_ptr<TReservation> LoadReservation(const QString& id)
{
    TReservationList list;
    FrameManager->LoadReservations(list, ParseDateTimeYMD("2024-06-01"), ParseDateTimeYMD("2024-06-01"));
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Items(i)->ID() == id) {
            auto copy = std::make_unique<TReservation>();
            copy->Assign(*list.Items(i));
            return copy;
        }
    }
    return nullptr;
}

// The name is appended directly, so DataFolder() must end with a separator.
QString KeyFile(const TTestDatabase& db)
{
    return db.DataFolder() + TCardDataCipher::KeyFileName();
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // Empty bytes for a missing or unreadable file, so comparisons treat both as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TCardDataTest : public QObject {
    Q_OBJECT

private slots:
    void cardDataIsStoredSealedAndLoadsInClear()
    {
        TTestDatabase db;
        // No key file exists before the first card is sealed.
        QVERIFY(!QFile::exists(KeyFile(db)));
        const QString id = SaveReservationWithCard();

        const QString storedCard = db.Value("Select CardNo From Reservation Where ID = ?", {id});
        const QString storedCode = db.Value("Select SecurityCode From Reservation Where ID = ?", {id});
        // "sbx2:" marks the sealed form of both values.
        QVERIFY2(storedCard.startsWith("sbx2:"), qPrintable(storedCard));
        QVERIFY(storedCode.startsWith("sbx2:"));
        // Neither the card's last digits nor the code appear in the stored text.
        QVERIFY(!storedCard.contains("1234") && !storedCode.contains("737"));
        // The rest of the reservation is stored as before.
        QCOMPARE(db.Value("Select NameOnCard From Reservation Where ID = ?", {id}), QString("Ada Lovelace"));

        // The key was made on first use, beside the database, for its owner only.
        QCOMPARE(QFileInfo(KeyFile(db)).size(), qint64(32));
        // The key file is 32 bytes long; the owner's bits are allowed, but no read or write bit
        // for group or others.
        const QFile::Permissions others =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QCOMPARE(QFile::permissions(KeyFile(db)) & others, QFile::Permissions());

        const auto loaded = LoadReservation(id);
        QVERIFY(loaded);
        QCOMPARE(loaded->CardNo(), CardNo);
        QCOMPARE(loaded->SecurityCode(), SecurityCode);
    }

    // The chart opens a reservation by its ID, the list by booking day: both show its card.
    void everyWayOfLoadingOpensTheCard()
    {
        TTestDatabase db;
        const QString id = SaveReservationWithCard();
        const auto fromList = LoadReservation(id);
        QVERIFY(fromList);
        TReservation byID;
        // Loading by ID must give the same clear card and the same other fields as the list path.
        QVERIFY(FrameManager->LoadReservation(byID, id));
        QCOMPARE(byID.CardNo(), CardNo);
        QCOMPARE(byID.SecurityCode(), SecurityCode);
        QCOMPARE(byID.NameOnCard(), fromList->NameOnCard());
        QCOMPARE(byID.UpdateTime(), fromList->UpdateTime());
        QCOMPARE(byID.BookTime(), fromList->BookTime());
    }

    void everyValueHasANonceOfItsOwn()
    {
        TTestDatabase db;
        const QString first = SaveReservationWithCard();
        const QString second = SaveReservationWithCard();
        // The same card saved twice is stored as two different texts, since each value is sealed
        // with a nonce of its own.
        QVERIFY(db.Value("Select CardNo From Reservation Where ID = ?", {first}) !=
                db.Value("Select CardNo From Reservation Where ID = ?", {second}));
        // An empty text here means no reservation stores an empty card number.
        QCOMPARE(db.Value("Select CardNo From Reservation Where CardNo = ''"), QString());
    }

    void emptyCardFieldsStayEmpty()
    {
        TTestDatabase db;
        const QString id = SaveReservationWithCard(QString(), QString());
        // Empty fields are stored empty, leaving only the separator.
        QCOMPARE(db.Value("Select CardNo || '|' || SecurityCode From Reservation Where ID = ?", {id}),
                 QString("|"));
        // Nothing needed sealing, so no key was made.
        QVERIFY(!QFile::exists(KeyFile(db)));
    }

    void clearTextOfOlderVersionsLoadsAndIsSealedAtTheNextSave()
    {
        TTestDatabase db;
        const QString id = TTestDatabase::NewID();
        // Inserted directly, so card and code are stored in clear, as older versions wrote them.
        db.Insert("Reservation", {{"ID", id},
                                  {"Code", "old"},
                                  {"CardNo", CardNo},
                                  {"SecurityCode", SecurityCode},
                                  {"BookTime", "2024-06-01 00:00:00"}});
        auto loaded = LoadReservation(id);
        QVERIFY(loaded);
        // Clear text loads as it is.
        QCOMPARE(loaded->CardNo(), CardNo);
        QCOMPARE(loaded->SecurityCode(), SecurityCode);

        // The next save seals both values.
        FrameManager->SaveReservation(*loaded);
        QVERIFY(db.Value("Select CardNo From Reservation Where ID = ?", {id}).startsWith("sbx2:"));
        QVERIFY(db.Value("Select SecurityCode From Reservation Where ID = ?", {id}).startsWith("sbx2:"));
        QCOMPARE(LoadReservation(id)->CardNo(), CardNo);
    }

    void withoutTheKeyFileTheCardIsUnavailableAndNothingElseIsLost()
    {
        TTestDatabase db;
        const QString id = SaveReservationWithCard();
        // The key bytes are kept to restore the file later.
        const QByteArray key = FileBytes(KeyFile(db));
        const QString sealed = db.Value("Select CardNo From Reservation Where ID = ?", {id});
        QVERIFY(QFile::remove(KeyFile(db)));

        auto loaded = LoadReservation(id);
        QVERIFY(loaded);
        // Without the key, loading returns the sealed text unchanged while the other fields load
        // normally.
        QVERIFY(TCardDataCipher::IsSealed(loaded->CardNo()));
        QVERIFY(TCardDataCipher::IsSealed(loaded->SecurityCode()));
        QCOMPARE(loaded->FirstName(), QString("Ada"));
        QCOMPARE(loaded->NameOnCard(), QString("Ada Lovelace"));

        // Saved again without the key, the sealed values stay as they were, so they open again
        // once the old key file is back.
        loaded->SetPhone("555");
        // Saving another change keeps the sealed value exactly as it was stored.
        FrameManager->SaveReservation(*loaded);
        QCOMPARE(db.Value("Select CardNo From Reservation Where ID = ?", {id}), sealed);
        QCOMPARE(db.Value("Select Phone From Reservation Where ID = ?", {id}), QString("555"));
        // A new card is refused rather than sealed with a new key, which would split the card
        // data: nothing of that reservation is written, and no key file is made.
        QString refusal;
        // A new card is refused and the message names the missing key file's path.
        try {
            SaveReservationWithCard("5500 0000 0000 0004", "123");
        } catch (const EAppError& e) {
            refusal = e.Message();
        }
        QVERIFY2(refusal.contains(KeyFile(db) + " is missing"), qPrintable(refusal));
        QCOMPARE(db.Count("Reservation"), 1);
        QVERIFY(!QFile::exists(KeyFile(db)));
        loaded->SetCardNo("5500 0000 0000 0004");
        // Changing the card of a stored reservation is refused too, and its sealed value stays.
        QVERIFY_THROWS_EXCEPTION(EAppError, FrameManager->SaveReservation(*loaded));
        QCOMPARE(db.Value("Select CardNo From Reservation Where ID = ?", {id}), sealed);

        QFile file(KeyFile(db));
        // Writing the old bytes back opens the stored card again and keeps the phone change.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(key);
        file.close();
        QCOMPARE(LoadReservation(id)->CardNo(), CardNo);
        QCOMPARE(LoadReservation(id)->Phone(), QString("555"));
        // With its key back, new cards are sealed with the same key.
        const QString other = SaveReservationWithCard("5500 0000 0000 0004", "123");
        QCOMPARE(LoadReservation(other)->CardNo(), QString("5500 0000 0000 0004"));
        // The new card is sealed with the restored key, which is left byte for byte as it was.
        QCOMPARE(FileBytes(KeyFile(db)), key);
    }

    // Another key file in place of the right one is told apart from a missing one by the key's
    // fingerprint in every sealed value, and seals nothing.
    void aWrongKeyFileIsNamedAndSealsNothing()
    {
        TTestDatabase db;
        const QString id = SaveReservationWithCard();
        const QString sealed = db.Value("Select CardNo From Reservation Where ID = ?", {id});
        QVERIFY(QFile::remove(KeyFile(db)));
        QFile file(KeyFile(db));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 32 bytes is the right size for a key, but these are not the key that sealed the value.
        file.write(QByteArray(32, 'k'));
        file.close();
        // Loading with the wrong key returns the sealed text unchanged.
        QCOMPARE(LoadReservation(id)->CardNo(), sealed);
        QString refusal;
        try {
            SaveReservationWithCard("5500 0000 0000 0004", "123");
        } catch (const EAppError& e) {
            refusal = e.Message();
        }
        // The refusal names the file as the wrong key, not as a missing one, and nothing new is
        // written.
        QVERIFY2(refusal.contains(KeyFile(db) + " is not the key"), qPrintable(refusal));
        QCOMPARE(db.Count("Reservation"), 1);
    }

    // Values sealed by earlier versions carry no fingerprint: their key is told by opening one.
    void aKeyIsCheckedAgainstValuesWithoutFingerprint()
    {
        TTestDatabase db;
        const QString id = SaveReservationWithCard();
        const QString sealed = db.Value("Select CardNo From Reservation Where ID = ?", {id});
        // "sbx2:" + 16 digits + ":" is what the fingerprint adds to the older form.
        db.Exec("Update Reservation Set CardNo = ?, SecurityCode = '' Where ID = ?",
                {"sbx1:" + sealed.mid(22), id});
        // The older form still opens with the right key.
        QCOMPARE(LoadReservation(id)->CardNo(), CardNo);
        // A second card is sealed with that key, so the count rises to 2.
        SaveReservationWithCard("5500 0000 0000 0004", "123");
        QCOMPARE(db.Count("Reservation"), 2);
        QVERIFY(QFile::remove(KeyFile(db)));
        QFile file(KeyFile(db));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(32, 'k'));
        file.close();
        // Clears every other card value, so only the value without a fingerprint is left to test
        // the wrong key against; the new save must be refused.
        db.Exec("Update Reservation Set CardNo = '', SecurityCode = '' Where ID <> ?", {id});
        QVERIFY_THROWS_EXCEPTION(EAppError, SaveReservationWithCard("4000 0000 0000 0002", "999"));
        QCOMPARE(db.Count("Reservation"), 2);
    }

    void aKeyFileReadableByOthersIsNarrowedWhenRead()
    {
        TTestDatabase db;
        const QString id = SaveReservationWithCard();
        // Group and others are given read access on purpose.
        QVERIFY(QFile::setPermissions(KeyFile(db), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                       QFile::ReadOther));
        QCOMPARE(LoadReservation(id)->CardNo(), CardNo);
        const QFile::Permissions others =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        // Reading the key narrowed its permissions back to the owner only.
        QCOMPARE(QFile::permissions(KeyFile(db)) & others, QFile::Permissions());
    }

    void aBackupWithoutTheKeyGivesUpNoCardData()
    {
        TTestDatabase db;
        SaveReservationWithCard();
        QTemporaryDir elsewhere;
        const QString backup = elsewhere.filePath("copy.bak");
        // The backup succeeds, and copy.bak is the only file in its folder, so the key file is not
        // copied beside it.
        QCOMPARE(TDatabaseBackup::BackupTo(backup), TBackupOutcome::Done);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"copy.bak"});
        // Neither the backup nor the database holds the card's digits in clear.
        QVERIFY(!FileBytes(backup).contains("1111 1234"));
        QVERIFY(!FileBytes(db.DatabasePath()).contains("1111 1234"));
    }

    void aKeyFileThatIsNotAKeyIsNeverReplaced()
    {
        TTestDatabase db;
        QFile file(KeyFile(db));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Five bytes cannot be a key: the save is refused, no reservation is written and the file
        // keeps its bytes.
        file.write("short");
        file.close();
        QVERIFY_THROWS_EXCEPTION(EAppError, SaveReservationWithCard());
        QCOMPARE(db.Count("Reservation"), 0);
        QCOMPARE(FileBytes(KeyFile(db)), QByteArray("short"));
    }

    void aSealedValueThatWasTamperedWithStaysUnavailable()
    {
        TTestDatabase db;
        const QString id = SaveReservationWithCard();
        QString sealed = db.Value("Select CardNo From Reservation Where ID = ?", {id});
        // Changes the third character from the end to 'A' or 'B', whichever differs from it, so
        // the stored text is sure to change.
        sealed[sealed.size() - 3] = sealed[sealed.size() - 3] == 'A' ? 'B' : 'A';
        db.Exec("Update Reservation Set CardNo = ? Where ID = ?", {sealed, id});
        // The altered card stays sealed, while the untouched security code still opens.
        QCOMPARE(LoadReservation(id)->CardNo(), sealed);
        QCOMPARE(LoadReservation(id)->SecurityCode(), SecurityCode);
    }

    void noListColumnShowsCardData()
    {
        // No database is needed: the data source wraps a list held in memory.
        TReservationList list;
        auto* r = new TReservation;
        r->SetCardNo(CardNo);
        r->SetSecurityCode("987");
        list.Add(r);
        TReservationDataSource source(list);
        // The display text of every column in the row is checked for the card's digits and the
        // code.
        for (int column = 0; column < source.columnCount(); ++column) {
            const QString shown = source.data(source.index(0, column)).toString();
            QVERIFY2(!shown.contains("1234") && !shown.contains("987"), qPrintable(shown));
        }
    }
};

OSTRAKON_TEST(TCardDataTest);
#include "tst_CardData.moc"
