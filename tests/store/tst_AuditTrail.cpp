/*
 * Tests the audit trail FrameManager keeps by saving, changing and deleting records through it as
 * the administrator on a fresh test database, then reading the AuditLog rows of each record.
 * Checks cover the entries written per field and per room line, that card data and passwords never
 * appear, that a failed change leaves no entry and a failed entry undoes the change, and that the
 * audit list filters by day and user. FailOn and StopFailing on the test database make chosen
 * inserts fail to drive the all-or-nothing cases.
 */
#include "common/TestDatabase.h"
#include "common/TestRegistry.h"
#include "store/StoreTestHelpers.h"

#include "core/AppErrors.h"
#include "store/AuditDSClasses.h"
#include "store/LookupDSClasses.h"
#include "store/SysUserDSClasses.h"

#include <QTest>

namespace {

// A fixed check-in night, so the bookings do not depend on the current date.
const QDate FirstNight(2031, 3, 10);

// The trail of one record: action, field, old value, new value, user.
QStringList TrailOf(TTestDatabase& db, const QString& recordID)
{
    // Each row comes back as its columns joined by "|", with empty columns giving empty segments,
    // ordered by ID so entries appear in writing order.
    return db.Rows("Select Action, Field, OldValue, NewValue, UserName From AuditLog Where RecordID = ? "
                   "Order By ID",
                   {recordID});
}

void LogInAsAdministrator()
{
    // Passes when Login reports no error or a user is set anyway; the next line then requires that
    // user to be Admin.
    QVERIFY(FrameManager->Login(TTestDatabase::AdminID, QString()).isEmpty() ||
            !FrameManager->CurrentUser()->ID().isEmpty());
    QCOMPARE(FrameManager->CurrentUser()->Name(), QString("Admin"));
}

TReservation StoredReservation(const QString& id)
{
    TReservation r;
    FrameManager->LoadReservation(r, id);
    return r;
}

// The caller owns the returned list; AdultNum 2 makes these lines show as "(2 + 0)", unlike the
// "(1 + 0)" of SaveTestBooking.
TReservationRoomGuestList* LinesFor(const QList<TRoom>& rooms, const QString& guest)
{
    auto* lines = new TReservationRoomGuestList;
    for (const TRoom& room : rooms) {
        auto* line = new TReservationRoomGuest;
        line->SetRoomID(room.ID());
        line->SetRoom(room.Name());
        line->SetGuestName(guest);
        line->SetAdultNum(2);
        lines->Add(line);
    }
    return lines;
}

} // namespace

// Who did what: every change is written to AuditLog with its user and desk in the transaction of
// the change; passwords and card data never appear in it.
class TAuditTrailTest : public QObject {
    Q_OBJECT

private slots:
    void aReservationsLifeIsWrittenFieldByField()
    {
        TTestDatabase db;
        LogInAsAdministrator();
        const TRoom room101 = SaveTestRoom("101");
        const TRoom room102 = SaveTestRoom("102");
        const TTestBooking booking = SaveTestBooking({room101}, FirstNight, FirstNight.addDays(2));
        // Creating the booking writes one Created entry and one Room added entry giving room,
        // guest and adult + child count.
        QCOMPARE(TrailOf(db, booking.ID),
                 QStringList({"Created||||Admin", "Room added|Room||101 Guest 101 (1 + 0)|Admin"}));

        TReservation r = StoredReservation(booking.ID);
        r.SetStatus(2);
        r.SetFirstName("Anna");
        // Card number and security code are set only to prove below that no entry contains them.
        r.SetCardNo("4111111111111111");
        r.SetSecurityCode("737");
        std::unique_ptr<TReservationRoomGuestList> lines(LinesFor({room102}, "Anna Berg"));
        FrameManager->SaveReservationWithRoomGuests(r, *lines);
        // Skipping the two creation entries, one save yields the status change, the first name,
        // and the room swap as a removal and an addition.
        QCOMPARE(TrailOf(db, booking.ID).mid(2),
                 QStringList({"Changed|Status|Confirmed|Check In|Admin", "Changed|FirstName||Anna|Admin",
                              "Room removed|Room|101 Guest 101 (1 + 0)||Admin",
                              "Room added|Room||102 Anna Berg (2 + 0)|Admin"}));

        // Saved again unchanged: nothing to write.
        r = StoredReservation(booking.ID);
        FrameManager->SaveReservationWithRoomGuests(r, *lines);
        // Two creation entries plus four from the change make six; saving unchanged adds none.
        QCOMPARE(TrailOf(db, booking.ID).size(), 6);

        FrameManager->DeleteReservation(booking.ID);
        QCOMPARE(TrailOf(db, booking.ID).last(), QString("Deleted||||Admin"));
        QCOMPARE(db.Count("AuditLog",
                          "OldValue Like '%4111%' Or NewValue Like '%4111%' Or OldValue Like '%737%' "
                          "Or NewValue Like '%737%' Or Field Like 'Card%' Or Field = 'SecurityCode'"),
                 0);
        // Every entry must carry a desk.
        QCOMPARE(db.Count("AuditLog", "Desk = '' Or Desk Is Null"), 0);
        const QString code = r.Code();
        // All entries of the reservation are filed as kind Reservation with its code as record
        // name.
        QCOMPARE(db.Count("AuditLog", "RecordKind = 'Reservation' And RecordName = ?", {code}),
                 TrailOf(db, booking.ID).size());
    }

    void setupDataAndUsersAreWritten()
    {
        TTestDatabase db;
        LogInAsAdministrator();
        TRoomType suite;
        suite.SetName("Suite");
        FrameManager->SaveRoomType(suite);
        suite.SetName("Junior Suite");
        FrameManager->SaveRoomType(suite);
        TRoom room = SaveTestRoom("201", "Junior Suite");
        room.SetDescription("Sea view");
        FrameManager->SaveRoom(room);
        FrameManager->DeleteRoom(room.ID());
        TLookup voucher;
        voucher.SetName("Voucher");
        voucher.SetLookupID(4);
        voucher.SetIsSystem(0);
        FrameManager->SaveLookup(voucher);
        FrameManager->DeleteLookup(voucher.ID());
        TSysUser clerk;
        clerk.SetName("Clerk");
        clerk.SetPassword("not shown");
        clerk.SetStatus(1);
        clerk.SetRoleID(TSysUser::StaffRole);
        FrameManager->SaveUser(clerk);
        clerk.SetRoleID(TSysUser::AdministratorRole);
        FrameManager->SaveUser(clerk);
        FrameManager->ChangePassword(QString(), "s3cret-word");

        // Each record's full expected trail; the password change is filed under the
        // administrator's own ID.
        const struct {
            QString RecordID;
            QStringList Trail;
        } cases[] = {
            {suite.ID(), {"Created||||Admin", "Changed|Name|Suite|Junior Suite|Admin"}},
            {room.ID(), {"Created||||Admin", "Changed|Description||Sea view|Admin", "Deleted||||Admin"}},
            {voucher.ID(), {"Created||||Admin", "Deleted||||Admin"}},
            {clerk.ID(), {"Created||||Admin", "Changed|RoleID|2|1|Admin"}},
            {TTestDatabase::AdminID, {"Password changed||||Admin"}},
        };
        for (const auto& c : cases)
            QCOMPARE(TrailOf(db, c.RecordID), c.Trail);
        // Neither the stored password nor either plaintext password may appear as an old or new
        // value.
        const QString storedPassword =
            db.Value("Select Password From SysUser Where ID = ?", {QString(TTestDatabase::AdminID)});
        QCOMPARE(db.Count("AuditLog", "OldValue In (?, ?, ?) Or NewValue In (?, ?, ?)",
                          {storedPassword, "s3cret-word", "not shown", storedPassword, "s3cret-word",
                           "not shown"}),
                 0);
    }

    void aFailedSaveWritesNoEntryAndAFailedEntrySavesNothing()
    {
        TTestDatabase db;
        LogInAsAdministrator();
        const TRoom room = SaveTestRoom("301");
        const TTestBooking booking = SaveTestBooking({room}, FirstNight, FirstNight.addDays(1));
        const int entries = db.Count("AuditLog");

        // Inserting reservation lines now fails, so the save throws and must leave the entry count
        // unchanged.
        db.FailOn("failLines", "Insert", "ReservationRoomGuest");
        TReservation r = StoredReservation(booking.ID);
        r.SetFirstName("Refused");
        std::unique_ptr<TReservationRoomGuestList> lines(LinesFor({room}, "Refused"));
        QVERIFY_THROWS_EXCEPTION(EAppError, FrameManager->SaveReservationWithRoomGuests(r, *lines));
        QCOMPARE(db.Count("AuditLog"), entries);
        db.StopFailing("failLines", "ReservationRoomGuest");

        // With audit inserts failing, both the save and the room delete throw, and the data must
        // stay as before.
        db.FailOn("failTrail", "Insert", "AuditLog");
        r = StoredReservation(booking.ID);
        r.SetFirstName("Unrecorded");
        QVERIFY_THROWS_EXCEPTION(EAppError, FrameManager->SaveReservationWithRoomGuests(r, *lines));
        QVERIFY_THROWS_EXCEPTION(EAppError, FrameManager->DeleteRoom(room.ID()));
        db.StopFailing("failTrail", "AuditLog");
        // FirstName is still empty: neither "Refused" nor "Unrecorded" was stored.
        QCOMPARE(StoredReservation(booking.ID).FirstName(), QString());
        QCOMPARE(db.Count("Room", "IsDelete = 0 And ID = ?", {room.ID()}), 1);
        QCOMPARE(db.Count("AuditLog"), entries);
    }

    void theListFiltersByDayAndUser()
    {
        TTestDatabase db;
        LogInAsAdministrator();
        SaveTestRoom("401");
        const QDate today = QDate::currentDate();
        // An entry by another user three days back, inserted directly, so the filters have
        // something to exclude.
        db.Exec(
            "Insert Into AuditLog(LogTime, UserID, UserName, Desk, Action, RecordKind, RecordID, RecordName, "
            "Field, OldValue, NewValue) Values(?, '', 'Nora', 'desk2', 'Created', 'Room', 'x', '402', '', "
            "'', '')",
            {today.addDays(-3).toString("yyyy-MM-dd") + " 09:00:00"});
        TAuditList list;
        // A today-to-today range with no user gives only the entry from saving room 401.
        FrameManager->LoadAuditEntries(list, ParseDateTimeYMD(DayText(today)),
                                       ParseDateTimeYMD(DayText(today)), QString());
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.Items(0)->RecordName(), QString("401"));
        // A week-long range filtered to Nora gives only her entry.
        FrameManager->LoadAuditEntries(list, ParseDateTimeYMD(DayText(today.addDays(-7))),
                                       ParseDateTimeYMD(DayText(today)), "Nora");
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.Items(0)->Desk(), QString("desk2"));
        // The audit user names are expected as Admin then Nora.
        QCOMPARE(FrameManager->AuditUserNames(), QStringList({"Admin", "Nora"}));
    }
};

OSTRAKON_TEST(TAuditTrailTest);
#include "tst_AuditTrail.moc"
