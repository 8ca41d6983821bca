/*
 * Checks that a reservation or room type save refuses values the store cannot hold, and that a
 * read-only SQLite database is reported when the frame manager starts. TBadValuesTest builds one
 * valid booking with MakeBooking and lets a data-driven TSpoil lambda break one field. It then
 * saves through FrameManager and expects an EAppError whose message gives the reason, quotes
 * neither the guest name nor SQL text, and leaves the reservation tables empty.
 * TReadOnlyDatabaseTest locks the database file or its folder with the scoped TReadOnly guard,
 * starts the frame manager and checks the EDatabaseError text, then starts it again once the guard
 * has released the lock.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "core/AppErrors.h"
#include "store/FrameManagerClasses.h"
#include "store/RoomTypeDSClasses.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <unistd.h>

namespace {

using TSpoil = std::function<void(TReservation&, TReservationRoomGuestList&)>;

// A reservation of one room over two nights, as the editor would save it.
void MakeBooking(const TRoom& room, TReservation& r, TReservationRoomGuestList& lines)
{
    r.SetCode(QStringLiteral("203104010001"));
    r.SetStatus(1);
    r.SetCheckInDate(QStringLiteral("2031-04-01"));
    r.SetCheckOutDate(QStringLiteral("2031-04-03"));
    // Two nights between 2031-04-01 and 2031-04-03 agree with DayNum 2, so the unspoilt booking
    // passes every check and each row adds exactly one fault.
    r.SetDayNum(2);
    r.SetRoomNum(1);
    r.SetAdultNum(1);
    r.SetBookTime(QStringLiteral("2031-03-01"));
    // This surname and the guest name below are the marker the test later searches error messages
    // for: a message that contains them would be quoting customer data.
    r.SetLastName(QStringLiteral("Privatename"));
    auto* line = new TReservationRoomGuest;
    // The line refers to the saved test room by its ID and name, so the unspoilt booking names a
    // room of this hotel.
    line->SetRoomID(room.ID());
    line->SetRoom(room.Name());
    line->SetGuestName(QStringLiteral("Privatename"));
    line->SetAdultNum(1);
    lines.Add(line);
}

// Returns the booking's first room line; every list built by MakeBooking holds exactly one line,
// so index 0 is always present.
TReservationRoomGuest& FirstLine(TReservationRoomGuestList& lines)
{
    return *lines.Items(0);
}

} // namespace

// Registers the lambda type with Qt's meta-type system so QTest::addColumn and QFETCH can carry it
// as row data.
Q_DECLARE_METATYPE(TSpoil)

class TBadValuesTest : public QObject {
    Q_OBJECT

private slots:
    // Each value is refused with a reason before anything is written, on both engines, and the
    // reason never quotes the customer's data.
    void badValuesAreRefusedAndNothingIsWritten_data()
    {
        // Each row pairs a spoil lambda, which breaks one field of the valid booking, with a
        // fragment that the refusal message must contain.
        QTest::addColumn<TSpoil>("spoil");
        QTest::addColumn<QString>("reason");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        // Check-out on the same day and check-out before check-in give the same reason, so the
        // date rule is strictly "after".
        QTest::newRow("check-out on the check-in")
            << TSpoil([](TReservation& r, TReservationRoomGuestList&) { r.SetCheckOutDate("2031-04-01"); })
            << "is not after the check-in date";
        QTest::newRow("check-out before the check-in")
            << TSpoil([](TReservation& r, TReservationRoomGuestList&) { r.SetCheckOutDate("2031-03-20"); })
            << "is not after the check-in date";
        // An empty ID and a fresh unknown ID fail the same way, so the room must exist in the
        // hotel, not merely be named.
        QTest::newRow("empty room") << TSpoil([](TReservation&, TReservationRoomGuestList& l) {
            FirstLine(l).SetRoomID(QString());
        }) << "names no room of this hotel";
        QTest::newRow("unknown room") << TSpoil([](TReservation&, TReservationRoomGuestList& l) {
            FirstLine(l).SetRoomID(TTestDatabase::NewID());
        }) << "names no room of this hotel";
        // 6 and -1 probe just past both ends of the accepted statuses.
        QTest::newRow("status 6") << TSpoil([](TReservation& r, TReservationRoomGuestList&) {
            r.SetStatus(6);
        }) << "is not one of the six statuses";
        QTest::newRow("status -1") << TSpoil([](TReservation& r, TReservationRoomGuestList&) {
            r.SetStatus(-1);
        }) << "is not one of the six statuses";
        QTest::newRow("negative adults")
            << TSpoil([](TReservation& r, TReservationRoomGuestList&) { r.SetAdultNum(-2); }) << "negative";
        QTest::newRow("negative children on a line")
            << TSpoil([](TReservation&, TReservationRoomGuestList& l) { FirstLine(l).SetChildNum(-1); })
            << "negative";
        // A single space counts as no code, so blanks alone do not make a code.
        QTest::newRow("empty code") << TSpoil([](TReservation& r, TReservationRoomGuestList&) {
            r.SetCode(" ");
        }) << "has no code";
        // NaN and negative infinity both get the "not a number" reason; the lambdas capture the
        // values by copy.
        QTest::newRow("NaN total") << TSpoil([nan](TReservation& r, TReservationRoomGuestList&) {
            r.SetTotal(nan);
        }) << "not a number";
        QTest::newRow("infinite paid")
            << TSpoil([infinity](TReservation& r, TReservationRoomGuestList&) { r.SetPaid(-infinity); })
            << "not a number";
        // The NUL sits inside the name; the reason names the field's caption, not its contents.
        QTest::newRow("NUL in a name") << TSpoil([](TReservation& r, TReservationRoomGuestList&) {
            r.SetFirstName(QStringLiteral("Private") + QChar(0) + QStringLiteral("name"));
        }) << "\"First Name\" holds a character that cannot be stored";
        // 0xD800 is a high surrogate with no low half after it.
        QTest::newRow("lone surrogate in a guest") << TSpoil([](TReservation&, TReservationRoomGuestList& l) {
            FirstLine(l).SetGuestName(QStringLiteral("Private") + QChar(0xD800) + QStringLiteral("name"));
        }) << "\"Guest Name\" holds a character that cannot be stored";
        // Both halves are present but low before high, so the check must look at their order, not
        // only at whether both occur.
        QTest::newRow("a swapped surrogate pair") << TSpoil([](TReservation& r, TReservationRoomGuestList&) {
            r.SetCity(QStringLiteral("x") + QChar(0xDC00) + QChar(0xD800));
        }) << "\"City\" holds a character";
        QTest::newRow("a name of thousands of characters")
            << TSpoil([](TReservation&, TReservationRoomGuestList& l) {
                   // 11 characters repeated 400 times give 4400, far past the 255 limit.
                   FirstLine(l).SetGuestName(QStringLiteral("Privatename").repeated(400));
               })
            << "\"Guest Name\" is longer than 255 characters";
    }

    void badValuesAreRefusedAndNothingIsWritten()
    {
        QFETCH(TSpoil, spoil);
        QFETCH(QString, reason);
        // A new database for every row, so the counts at the end reflect only this row's save.
        TTestDatabase db;
        const TRoom room = SaveTestRoom(QStringLiteral("101"));
        TReservation r;
        TReservationRoomGuestList lines;
        MakeBooking(room, r, lines);
        // Spoiling after MakeBooking changes one field of a booking that would otherwise be saved.
        spoil(r, lines);
        // Stays empty if no exception is thrown; contains(reason) then fails and the empty text is
        // printed.
        QString message;
        try {
            FrameManager->SaveReservationWithRoomGuests(r, lines);
        } catch (const EAppError& e) {
            message = e.Message();
        }
        QVERIFY2(message.contains(reason), qPrintable(message));
        // "Insert" catches a message that quotes the SQL statement; the other term catches one
        // that quotes the guest's name.
        QVERIFY2(!message.contains(QLatin1String("Privatename")) &&
                     !message.contains(QLatin1String("Insert")),
                 qPrintable(message));
        // A refused save writes no reservation, no room line and no room occupation.
        QCOMPARE(db.Count("Reservation"), 0);
        QCOMPARE(db.Count("ReservationRoomGuest"), 0);
        QCOMPARE(db.Count("RoomOccupation"), 0);
    }

    // The same texts within the rules are stored as they are, on both engines.
    void textsWithinTheRulesAreStoredUnchanged()
    {
        TTestDatabase db;
        const TRoom room = SaveTestRoom(QStringLiteral("101"));
        TReservation r;
        TReservationRoomGuestList lines;
        MakeBooking(room, r, lines);
        // The emoji lies outside the Basic Multilingual Plane and is held as a correctly ordered
        // surrogate pair, the legal form of the pairs refused above.
        const QString pair =
            QStringLiteral("Zoë ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" Ørsted");
        // 255 characters is the longest text the rule accepts.
        const QString longest = QStringLiteral("x").repeated(255);
        r.SetFirstName(pair);
        FirstLine(lines).SetGuestName(longest);
        // "Late arrival.\n" is 14 characters, so 100 repeats give the 1400 checked below: a long
        // text with line breaks is stored whole.
        r.SetSpecialDetails(QStringLiteral("Late arrival.\n").repeated(100));
        FrameManager->SaveReservationWithRoomGuests(r, lines);
        QCOMPARE(db.Value("Select FirstName From Reservation"), pair);
        QCOMPARE(db.Value("Select GuestName From ReservationRoomGuest"), longest);
        QCOMPARE(db.Value("Select SpecialDetails From Reservation").size(), 1400);
    }

    // Every save checks its texts: a room type's name too.
    void setupNamesFollowTheSameRule()
    {
        TTestDatabase db;
        TRoomType type;
        // The same NUL rule as for reservation names applies here.
        type.SetName(QStringLiteral("Suite") + QChar(0));
        QVERIFY_THROWS_EXCEPTION(EAppError, FrameManager->SaveRoomType(type));
        // 256 characters is one past the limit of 255.
        type.SetName(QStringLiteral("S").repeated(256));
        QVERIFY_THROWS_EXCEPTION(EAppError, FrameManager->SaveRoomType(type));
        // Neither refused attempt leaves a room type row.
        QCOMPARE(db.Count("RoomType"), 0);
    }
};

namespace {

// Makes a file or folder unwritable for this user, also for root (who ignores permissions, but not
// the immutable attribute), and writable again when the scope ends.
class TReadOnly {
public:
    explicit TReadOnly(const QString& path) : FPath(path)
    {
        // Root bypasses permission bits, so root sets the immutable attribute with chattr; Done is
        // false when chattr or setPermissions fails.
        if (getuid() == 0)
            FDone = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        else
            FDone = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~TReadOnly()
    {
        // Reverses the constructor: clears the immutable attribute, or gives the owner read, write
        // and execute again.
        if (getuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), FPath});
        else
            QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Callers skip the test when this is false, since nothing was made read-only.
    bool Done() const { return FDone; }

private:
    QString FPath;
    // Starts false so a failed lock is reported as not done.
    bool FDone = false;
};

} // namespace

// A database that cannot be written is told at start, naming the file or folder, instead of
// failing every save with "attempt to write a readonly database".
class TReadOnlyDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    // init runs before each test function; these checks concern the SQLite file, so they are
    // skipped on a server engine.
    void init()
    {
        if (TTestDatabase::OnServer())
            QSKIP("about the SQLite file");
    }

    void aReadOnlyDatabaseIsToldAtStart_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("file") << false;
        QTest::newRow("folder") << true;
    }

    void aReadOnlyDatabaseIsToldAtStart()
    {
        QFETCH(bool, folder);
        // The frame manager is not started here, so its start, which must report the read-only
        // state, can run inside the locked scope.
        TTestDatabase db(TTestDatabase::WithoutFrameManager);
        // The folder row locks the directory holding the database instead of the file itself.
        const QString path = folder ? QFileInfo(db.DatabasePath()).absolutePath() : db.DatabasePath();
        QString message;
        {
            // The inner scope ends before the checks, so the guard's destructor restores write
            // access before the second start.
            TReadOnly readOnly(path);
            if (!readOnly.Done())
                QSKIP("this file system cannot make the file read-only");
            try {
                db.StartFrameManager();
            } catch (const EDatabaseError& e) {
                message = e.Message();
            }
        }
        // The expected path is made absolute, as the message names it.
        QVERIFY2(message.startsWith(QStringLiteral("database error\n")), qPrintable(message));
        QVERIFY2(message.contains(QFileInfo(path).absoluteFilePath() +
                                  (folder ? " that holds the database is read-only" : " is read-only")),
                 qPrintable(message));
        // Writable again, it starts.
        db.StartFrameManager();
        // A non-null FrameManager shows that the second start succeeded.
        QVERIFY(FrameManager);
    }
};

OSTRAKON_TEST(TBadValuesTest);
OSTRAKON_TEST(TReadOnlyDatabaseTest);
#include "tst_BadValues.moc"
