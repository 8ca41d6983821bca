/*
 * Checks the grid data sources, which present record lists as Qt item models. It covers their
 * column counts, each cell's value and variant type, the text shown for status and car codes, the
 * room search's night columns, the reset signals sent inside BeginUpdate/EndUpdate brackets, and
 * how a source detaches from its list when destroyed. MakeRecord builds one record of each kind
 * with distinct field values. TOneRowFixture puts one such record in a list with a source over it,
 * for reading single cells. ExerciseWithModelTester puts each source through additions, deletions,
 * clears and a bracketed reload under QAbstractItemModelTester.
 */
#include "common/TestRegistry.h"

#include "store/LookupDSClasses.h"
#include "store/ReportDSClasses.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/RoomDSClasses.h"
#include "store/RoomSearchDSClasses.h"
#include "store/RoomTypeDSClasses.h"
#include "store/SysUserDSClasses.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <type_traits>

namespace {

// Compares the kind of value as well as the value: the grid formats an integer, a number and a
// text differently, and an invalid value is an empty cell.
void CompareCell(const QVariant& actual, const QVariant& expected)
{
    // QVariant equality can hold across numeric kinds, such as int 3 and double 3.0, so the type
    // id is compared first.
    QCOMPARE(actual.typeId(), expected.typeId());
    QCOMPARE(actual, expected);
}

QVariant Cell(const QAbstractItemModel& model, int row, int column)
{
    return model.data(model.index(row, column));
}

// One record of each kind whose fields all differ, the n-th of a list.
template <typename R> R* MakeRecord(int n);

// The code is the date followed by n padded to four digits: n = 1 gives "202406010001", the value
// the reservation tests expect in column 0.
template <> TReservation* MakeRecord<TReservation>(int n)
{
    auto* r = new TReservation;
    r->SetCode(QStringLiteral("20240601%1").arg(n, 4, 10, QLatin1Char('0')));
    r->SetStatus(1);
    r->SetCheckInDate(QStringLiteral("2024-06-01"));
    r->SetCheckOutDate(QStringLiteral("2024-06-04"));
    r->SetDayNum(3);
    r->SetRoomNum(2);
    r->SetAdultNum(4);
    r->SetChildNum(1);
    r->SetHasCar(1);
    r->SetGuestTitle(QStringLiteral("Mrs"));
    r->SetFirstName(QStringLiteral("Ada"));
    r->SetLastName(QStringLiteral("Lovelace"));
    r->SetCompanyName(QStringLiteral("Lovelace Ltd"));
    r->SetPhone(QStringLiteral("555-0101"));
    r->SetEmail(QStringLiteral("ada@example.org"));
    // Total and final total differ, so a test can tell which of the two the grid shows.
    r->SetTotal(120.0);
    r->SetFinalTotal(99.5);
    r->SetBookTime(QStringLiteral("2024-05-20 09:15:00"));
    return r;
}

template <> TReservationRoomGuest* MakeRecord<TReservationRoomGuest>(int n)
{
    auto* r = new TReservationRoomGuest;
    // n = 1 gives room "101".
    r->SetRoom(QStringLiteral("10%1").arg(n));
    r->SetRoomType(QStringLiteral("Double"));
    r->SetGuestName(QStringLiteral("Bo Lind"));
    r->SetPhone(QStringLiteral("555-0102"));
    r->SetEmail(QStringLiteral("bo@example.org"));
    r->SetAdultNum(2);
    r->SetChildNum(3);
    return r;
}

template <> TRoom* MakeRecord<TRoom>(int n)
{
    auto* r = new TRoom;
    // n = 1 gives "201", which roomValues expects in the name column.
    r->SetName(QStringLiteral("20%1").arg(n));
    r->SetPhone(QStringLiteral("2201"));
    r->SetRoomType(QStringLiteral("Suite"));
    r->SetRoomSize(QStringLiteral("40 m2"));
    r->SetStatus(0);
    r->SetDescription(QStringLiteral("Sea view"));
    return r;
}

template <> TRoomType* MakeRecord<TRoomType>(int n)
{
    auto* r = new TRoomType;
    r->SetName(QStringLiteral("Type %1").arg(n));
    return r;
}

template <> TLookup* MakeRecord<TLookup>(int n)
{
    auto* r = new TLookup;
    // The id ends in n, so n = 1 gives the id that the lookup id row expects.
    r->SetID(QStringLiteral("{00000000-0000-0000-0000-00000000000%1}").arg(n));
    r->SetCode(QStringLiteral("VS"));
    r->SetName(QStringLiteral("Visa %1").arg(n));
    r->SetDescription(QStringLiteral("Credit card"));
    return r;
}

template <> TSysUser* MakeRecord<TSysUser>(int n)
{
    auto* r = new TSysUser;
    r->SetName(QStringLiteral("Clerk %1").arg(n));
    r->SetCode(QStringLiteral("C%1").arg(n));
    r->SetPassword(QStringLiteral("D495655882F9D46F63A4F23FEACB0C09"));
    r->SetPhone(QStringLiteral("555-0103"));
    r->SetStatus(1);
    return r;
}

template <> TRoomSearch* MakeRecord<TRoomSearch>(int n)
{
    auto* r = new TRoomSearch;
    r->SetName(QStringLiteral("30%1").arg(n));
    r->SetRoomType(QStringLiteral("Twin"));
    // Three nights: occupied, free as an empty string, occupied. With a day count of 5, the fourth
    // and fifth night columns lie beyond the row.
    r->Days() << QStringLiteral("Cy Moss") << QString() << QStringLiteral("Di Holm");
    return r;
}

template <> TReport* MakeRecord<TReport>(int n)
{
    // For n = 1 the constructor gets 2, the value the lead-time row-number column shows. The
    // values are the lead time n * 7 as text ("7") and the count "12".
    auto* r = new TReport(n + 1);
    r->Values() << QString::number(n * 7) << QStringLiteral("12");
    return r;
}

// A list with one record and a data source over it; the data source goes first.
template <typename TList, typename TSource> struct TOneRowFixture {
    // List is declared before Source, so it is constructed first and destroyed last. The explicit
    // reset in the destructor also removes the source before the list goes.
    TList List;
    std::unique_ptr<TSource> Source;

    explicit TOneRowFixture(typename TSource::TRecord* record)
    {
        List.Add(record);
        Source = std::make_unique<TSource>(List);
    }
    ~TOneRowFixture() { Source.reset(); }
    // Reads the single row, row 0, at the given column.
    QVariant At(int column) const { return Cell(*Source, 0, column); }
};

// Binds a data source and a model tester to a list and puts the list through every change a
// screen makes: single additions and deletions, a clear, and a bracketed reload. The tester
// checks the model after each reset; then the data source is destroyed and the list must work on
// without an observer.
template <typename TList, typename TSource>
void ExerciseWithModelTester(const std::function<void(TSource&)>& setUp)
{
    using TRecord = typename TSource::TRecord;
    // The list is declared outside the source's scope, so it outlives the source and can be
    // checked after the source has detached.
    TList list;
    {
        TSource source(list);
        if (setUp)
            setUp(source);
        // In Fatal mode the tester stops the test at the first inconsistency it finds between the
        // model's signals and its data.
        QAbstractItemModelTester tester(&source, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QCOMPARE(source.rowCount(), 0);

        for (int n = 0; n < 3; ++n)
            list.Add(MakeRecord<TRecord>(n));
        QCOMPARE(source.rowCount(), 3);
        QVERIFY(Cell(source, 2, 0).isValid());

        // Room search and report lists are only cleared here. The other kinds are also put through
        // single deletions by index.
        if constexpr (std::is_same_v<TList, TRoomSearchList> || std::is_same_v<TList, TReportList>) {
            list.Clear();
        } else {
            // From three rows, deleting index 1 leaves 2. Deleting index 0 then adding one record
            // leaves 2 again.
            list.Delete(1);
            QCOMPARE(source.rowCount(), 2);
            list.Delete(0);
            list.Add(MakeRecord<TRecord>(4));
            QCOMPARE(source.rowCount(), 2);
            list.Clear();
        }
        QCOMPARE(source.rowCount(), 0);

        // The four additions inside the bracket are checked for a consistent model once EndUpdate
        // has run.
        source.BeginUpdate();
        for (int n = 0; n < 4; ++n)
            list.Add(MakeRecord<TRecord>(n));
        source.EndUpdate();
        QCOMPARE(source.rowCount(), 4);
        // Signals a change to the last of the four rows, which the tester checks against the row
        // range.
        source.RowChanged(3);
    }
    // With the source gone, the list must have no notify hook left. The following Add and Clear
    // then run with no observer.
    QVERIFY(!list.OnNotify);
    list.Add(MakeRecord<TRecord>(9));
    QCOMPARE(list.Count(), 5);
    list.Clear();
    QCOMPARE(list.Count(), 0);
}

// Rooms that know whether they are still alive, to catch a grid reading a freed record.
QSet<const TRoom*> LiveRooms;

// The constructor and destructor record each instance in LiveRooms, so a test can tell whether a
// pointer still held by the list refers to a live object.
class TLiveRoom : public TRoom {
public:
    TLiveRoom() { LiveRooms.insert(this); }
    ~TLiveRoom() override { LiveRooms.remove(this); }
};

} // namespace

class TDataSourcesTest : public QObject {
    Q_OBJECT

private slots:
    void everySourcePassesTheModelTester_data()
    {
        QTest::addColumn<QString>("source");
        // Each name is matched by a branch of the test below. An unmatched name fails the test.
        for (const char* name : {"Reservation", "ReservationRoomGuest", "RoomSearch", "Room", "RoomType",
                                 "Lookup", "SysUser", "LeadTimeReport"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everySourcePassesTheModelTester()
    {
        QFETCH(QString, source);
        if (source == "Reservation")
            ExerciseWithModelTester<TReservationList, TReservationDataSource>({});
        else if (source == "ReservationRoomGuest")
            ExerciseWithModelTester<TReservationRoomGuestList, TReservationRoomGuestDataSource>({});
        else if (source == "RoomSearch")
            ExerciseWithModelTester<TRoomSearchList, TRoomSearchDataSource>(
                [](TRoomSearchDataSource& s) { s.SetDayCount(5); });
        else if (source == "Room")
            ExerciseWithModelTester<TRoomList, TRoomDataSource>({});
        else if (source == "RoomType")
            ExerciseWithModelTester<TRoomTypeList, TRoomTypeDataSource>({});
        else if (source == "Lookup")
            ExerciseWithModelTester<TLookupList, TLookupDataSource>({});
        else if (source == "SysUser")
            ExerciseWithModelTester<TSysUserList, TSysUserDataSource>({});
        else if (source == "LeadTimeReport")
            ExerciseWithModelTester<TReportList, TLeadTimeReportDataSource>({});
        else
            QFAIL("unknown data source");
    }

    void columnCounts_data()
    {
        QTest::addColumn<int>("actual");
        QTest::addColumn<int>("expected");
        TReservationList reservations;
        TReservationRoomGuestList lines;
        TRoomList rooms;
        TRoomTypeList roomTypes;
        TLookupList lookups;
        TSysUserList users;
        TReportList report;
        // Each source is a temporary over an empty list and is destroyed at the end of its
        // statement. Only the column count it returned is kept as row data.
        QTest::newRow("reservation") << TReservationDataSource(reservations).columnCount() << 16;
        QTest::newRow("room guest") << TReservationRoomGuestDataSource(lines).columnCount() << 7;
        QTest::newRow("room") << TRoomDataSource(rooms).columnCount() << 6;
        QTest::newRow("room type") << TRoomTypeDataSource(roomTypes).columnCount() << 1;
        QTest::newRow("lookup") << TLookupDataSource(lookups).columnCount() << 4;
        QTest::newRow("user") << TSysUserDataSource(users).columnCount() << 4;
        QTest::newRow("lead time") << TLeadTimeReportDataSource(report).columnCount() << 3;
    }

    void columnCounts()
    {
        QFETCH(int, actual);
        QFETCH(int, expected);
        QCOMPARE(actual, expected);
    }

    void reservationValues_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("code") << 0 << QVariant(QStringLiteral("202406010001"));
        // Status 1 shows as text, not as the number.
        QTest::newRow("status") << 1 << QVariant(QStringLiteral("Confirmed"));
        QTest::newRow("check-in") << 2 << QVariant(QStringLiteral("2024-06-01"));
        QTest::newRow("check-out") << 3 << QVariant(QStringLiteral("2024-06-04"));
        QTest::newRow("nights") << 4 << QVariant(3);
        QTest::newRow("rooms") << 5 << QVariant(2);
        QTest::newRow("adults") << 6 << QVariant(4);
        QTest::newRow("children") << 7 << QVariant(1);
        QTest::newRow("car") << 8 << QVariant(QStringLiteral("Yes"));
        QTest::newRow("title") << 9 << QVariant(QStringLiteral("Mrs"));
        QTest::newRow("company") << 10 << QVariant(QStringLiteral("Lovelace Ltd"));
        QTest::newRow("phone") << 11 << QVariant(QStringLiteral("555-0101"));
        QTest::newRow("email") << 12 << QVariant(QStringLiteral("ada@example.org"));
        // Column 13 must show the final total 99.5, not the total 120.
        QTest::newRow("final total, not total") << 13 << QVariant(99.5);
        QTest::newRow("booked") << 14 << QVariant(QStringLiteral("2024-05-20 09:15:00"));
        // The guest column joins first and last name. The title has its own column, 9.
        QTest::newRow("guest") << 15 << QVariant(QStringLiteral("Ada Lovelace"));
    }

    void reservationValues()
    {
        QFETCH(int, column);
        QFETCH(QVariant, expected);
        TOneRowFixture<TReservationList, TReservationDataSource> grid(MakeRecord<TReservation>(1));
        CompareCell(grid.At(column), expected);
    }

    void reservationStatusAndCar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("hasCar");
        QTest::addColumn<QVariant>("statusCell");
        QTest::addColumn<QString>("carCell");
        // Statuses 0 to 5 have names, and 6, 7 and -1 give an invalid, empty cell. Only hasCar 1
        // reads "Yes": 0, 2 and -1 all read "No".
        QTest::newRow("pending, no car") << 0 << 0 << QVariant(QStringLiteral("Pending")) << "No";
        QTest::newRow("confirmed") << 1 << 1 << QVariant(QStringLiteral("Confirmed")) << "Yes";
        QTest::newRow("check in") << 2 << 1 << QVariant(QStringLiteral("Check In")) << "Yes";
        QTest::newRow("check out") << 3 << 1 << QVariant(QStringLiteral("Check Out")) << "Yes";
        QTest::newRow("no show") << 4 << 1 << QVariant(QStringLiteral("No Show")) << "Yes";
        QTest::newRow("cancel, car 2") << 5 << 2 << QVariant(QStringLiteral("Cancel")) << "No";
        QTest::newRow("unknown status 7") << 7 << -1 << QVariant() << "No";
        QTest::newRow("negative status") << -1 << 1 << QVariant() << "Yes";
        QTest::newRow("status 6") << 6 << 1 << QVariant() << "Yes";
    }

    void reservationStatusAndCar()
    {
        QFETCH(int, status);
        QFETCH(int, hasCar);
        QFETCH(QVariant, statusCell);
        QFETCH(QString, carCell);
        auto* reservation = MakeRecord<TReservation>(1);
        reservation->SetStatus(status);
        reservation->SetHasCar(hasCar);
        TOneRowFixture<TReservationList, TReservationDataSource> grid(reservation);
        CompareCell(grid.At(1), statusCell);
        // The car cell is compared as a text variant.
        CompareCell(grid.At(8), QVariant(carCell));
    }

    void roomGuestValues_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("room") << 0 << QVariant(QStringLiteral("101"));
        QTest::newRow("room type") << 1 << QVariant(QStringLiteral("Double"));
        QTest::newRow("guest") << 2 << QVariant(QStringLiteral("Bo Lind"));
        QTest::newRow("phone") << 3 << QVariant(QStringLiteral("555-0102"));
        QTest::newRow("email") << 4 << QVariant(QStringLiteral("bo@example.org"));
        QTest::newRow("adults") << 5 << QVariant(2);
        QTest::newRow("children") << 6 << QVariant(3);
    }

    void roomGuestValues()
    {
        QFETCH(int, column);
        QFETCH(QVariant, expected);
        TOneRowFixture<TReservationRoomGuestList, TReservationRoomGuestDataSource> grid(
            MakeRecord<TReservationRoomGuest>(1));
        CompareCell(grid.At(column), expected);
    }

    void roomValues_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("name") << 0 << 0 << QVariant(QStringLiteral("201"));
        QTest::newRow("phone") << 0 << 1 << QVariant(QStringLiteral("2201"));
        QTest::newRow("type name") << 0 << 2 << QVariant(QStringLiteral("Suite"));
        QTest::newRow("size") << 0 << 3 << QVariant(QStringLiteral("40 m2"));
        // Only status 0 reads "Available". 1, 2 and -1 all read "Unavailable".
        QTest::newRow("status 0") << 0 << 4 << QVariant(QStringLiteral("Available"));
        QTest::newRow("status 1") << 1 << 4 << QVariant(QStringLiteral("Unavailable"));
        QTest::newRow("status 2") << 2 << 4 << QVariant(QStringLiteral("Unavailable"));
        QTest::newRow("status -1") << -1 << 4 << QVariant(QStringLiteral("Unavailable"));
        QTest::newRow("description") << 0 << 5 << QVariant(QStringLiteral("Sea view"));
    }

    void roomValues()
    {
        QFETCH(int, status);
        QFETCH(int, column);
        QFETCH(QVariant, expected);
        auto* room = MakeRecord<TRoom>(1);
        room->SetStatus(status);
        TOneRowFixture<TRoomList, TRoomDataSource> grid(room);
        CompareCell(grid.At(column), expected);
    }

    void roomTypeLookupAndUserValues_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("room type name") << "RoomType" << 0 << QVariant(QStringLiteral("Type 1"));
        QTest::newRow("lookup name") << "Lookup" << 0 << QVariant(QStringLiteral("Visa 1"));
        QTest::newRow("lookup code") << "Lookup" << 1 << QVariant(QStringLiteral("VS"));
        QTest::newRow("lookup description") << "Lookup" << 2 << QVariant(QStringLiteral("Credit card"));
        QTest::newRow("lookup id") << "Lookup" << 3
                                   << QVariant(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
        QTest::newRow("user name") << "SysUser" << 0 << QVariant(QStringLiteral("Clerk 1"));
        QTest::newRow("user code") << "SysUser" << 1 << QVariant(QStringLiteral("C1"));
        QTest::newRow("user phone") << "SysUser" << 2 << QVariant(QStringLiteral("555-0103"));
        // The user's status stays an integer, unlike the reservation's and the room's.
        QTest::newRow("user status") << "SysUser" << 3 << QVariant(1);
    }

    void roomTypeLookupAndUserValues()
    {
        QFETCH(QString, source);
        QFETCH(int, column);
        QFETCH(QVariant, expected);
        QVariant actual;
        // Each fixture is a temporary. The cell is copied into actual before the fixture and its
        // source are destroyed.
        if (source == "RoomType")
            actual = TOneRowFixture<TRoomTypeList, TRoomTypeDataSource>(MakeRecord<TRoomType>(1)).At(column);
        else if (source == "Lookup")
            actual = TOneRowFixture<TLookupList, TLookupDataSource>(MakeRecord<TLookup>(1)).At(column);
        else
            actual = TOneRowFixture<TSysUserList, TSysUserDataSource>(MakeRecord<TSysUser>(1)).At(column);
        CompareCell(actual, expected);
    }

    void leadTimeValues_data()
    {
        QTest::addColumn<QString>("countText");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("expected");
        // Row number 2 comes from the constructor argument n + 1. The lead time is returned as the
        // stored text "7", while the count is turned into an integer, with 0 for text that is not
        // a number or is empty.
        QTest::newRow("row number") << "12" << 0 << QVariant(2);
        QTest::newRow("lead time stays text") << "12" << 1 << QVariant(QStringLiteral("7"));
        QTest::newRow("count 12") << "12" << 2 << QVariant(12);
        QTest::newRow("count not a number") << "x" << 2 << QVariant(0);
        QTest::newRow("count empty") << "" << 2 << QVariant(0);
    }

    void leadTimeValues()
    {
        QFETCH(QString, countText);
        QFETCH(int, column);
        QFETCH(QVariant, expected);
        auto* row = MakeRecord<TReport>(1);
        // Replaces the count value "12" with the text under test.
        row->Values()[1] = countText;
        TOneRowFixture<TReportList, TLeadTimeReportDataSource> grid(row);
        CompareCell(grid.At(column), expected);
    }

    void roomSearchShowsEachNightUpToTheRowsLength_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("room") << 0 << QVariant(QStringLiteral("301"));
        QTest::newRow("room type") << 1 << QVariant(QStringLiteral("Twin"));
        QTest::newRow("first night") << 2 << QVariant(QStringLiteral("Cy Moss"));
        QTest::newRow("free night is empty text") << 3 << QVariant(QString());
        QTest::newRow("third night") << 4 << QVariant(QStringLiteral("Di Holm"));
        QTest::newRow("fourth beyond the row") << 5 << QVariant();
        QTest::newRow("fifth beyond the row") << 6 << QVariant();
    }

    void roomSearchShowsEachNightUpToTheRowsLength()
    {
        QFETCH(int, column);
        QFETCH(QVariant, expected);
        TOneRowFixture<TRoomSearchList, TRoomSearchDataSource> grid(MakeRecord<TRoomSearch>(1));
        grid.Source->SetDayCount(5);
        // Two fixed columns plus one per night: 5 nights give 7 columns.
        QCOMPARE(grid.Source->columnCount(), 7);
        CompareCell(grid.At(column), expected);
    }

    void roomSearchDayCountResetsOnlyOnChange_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("resets");
        // Worked cases: 3 then 5 resets twice and leaves 7 columns, while 3 then 3 resets once.
        // Setting 0 then -4 on a new source resets never and leaves 2 columns, so a fresh source
        // already counts no nights and a negative count counts as none.
        QTest::newRow("grow") << 3 << 5 << 7 << 2;
        QTest::newRow("same again") << 3 << 3 << 5 << 1;
        QTest::newRow("shrink to none") << 3 << 0 << 2 << 2;
        QTest::newRow("negative means none") << 0 << -4 << 2 << 0;
    }

    void roomSearchDayCountResetsOnlyOnChange()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, columns);
        QFETCH(int, resets);
        TRoomSearchList list;
        TRoomSearchDataSource source(list);
        QSignalSpy resetSpy(&source, &QAbstractItemModel::modelReset);
        source.SetDayCount(first);
        source.SetDayCount(second);
        QCOMPARE(source.columnCount(), columns);
        QCOMPARE(resetSpy.count(), resets);
    }

    // A reload inside an update bracket repaints the grid once, however many records change.
    void bracketedReloadResetsOnce_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("nested");
        QTest::addColumn<bool>("changeDays");
        QTest::addColumn<int>("resets");
        // Whatever happens inside the bracket, only the outermost EndUpdate resets, and only once.
        // With nothing changed it does not reset at all.
        QTest::newRow("fill an empty list") << 0 << 4 << false << false << 1;
        QTest::newRow("refill") << 3 << 5 << false << false << 1;
        QTest::newRow("reload to empty") << 3 << 0 << false << false << 1;
        QTest::newRow("nested brackets") << 3 << 2 << true << false << 1;
        QTest::newRow("new range of nights") << 3 << 2 << false << true << 1;
        QTest::newRow("nothing changed") << 0 << 0 << false << false << 0;
    }

    void bracketedReloadResetsOnce()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(bool, nested);
        QFETCH(bool, changeDays);
        QFETCH(int, resets);
        TRoomSearchList list;
        for (int n = 0; n < before; ++n)
            list.Add(MakeRecord<TRoomSearch>(n));
        TRoomSearchDataSource source(list);
        source.SetDayCount(3);
        QAbstractItemModelTester tester(&source, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy resetSpy(&source, &QAbstractItemModel::modelReset);

        source.BeginUpdate();
        if (nested)
            source.BeginUpdate();
        if (changeDays)
            source.SetDayCount(7);
        // The clear is left out when both counts are zero, so the nothing-changed row makes no
        // call on the list at all.
        if (before > 0 || after > 0)
            list.Clear();
        for (int n = 0; n < after; ++n)
            list.Add(MakeRecord<TRoomSearch>(n));
        if (nested) {
            source.EndUpdate();
            // Closing the inner bracket must not reset while the outer one is still open.
            QCOMPARE(resetSpy.count(), 0);
        }
        source.EndUpdate();

        QCOMPARE(resetSpy.count(), resets);
        QCOMPARE(source.rowCount(), after);
        // 2 fixed columns plus 7 nights give 9, and plus 3 nights give 5.
        QCOMPARE(source.columnCount(), changeDays ? 9 : 5);
    }

    // Outside a bracket the grid re-reads at every removal of a clear; each time it must find the
    // list shorter and every record it can still reach alive.
    void clearOutsideABracketNeverShowsAFreedRecord()
    {
        LiveRooms.clear();
        TRoomList list;
        for (int n = 0; n < 3; ++n)
            list.Add(new TLiveRoom);
        TRoomDataSource source(list);
        QList<int> rowCounts;
        int freedSeen = 0;
        // Runs at each reset the clear causes. It records the row count and counts every reachable
        // record that is no longer in LiveRooms.
        connect(&source, &QAbstractItemModel::modelReset, this, [&] {
            rowCounts << source.rowCount();
            for (int row = 0; row < source.rowCount(); ++row) {
                if (!LiveRooms.contains(list.Items(row)))
                    ++freedSeen;
            }
        });
        list.Clear();
        // Three removals, three resets, each seeing one row fewer. Every removed record must
        // already be out of the list's reach when the grid re-reads.
        QCOMPARE(rowCounts, QList<int>({2, 1, 0}));
        QCOMPARE(freedSeen, 0);
        // The clear destroyed every TLiveRoom, so the list frees the records it holds.
        QVERIFY(LiveRooms.isEmpty());
    }

    void destroyedSourceLeavesTheListUsable()
    {
        TRoomList list;
        list.Add(MakeRecord<TRoom>(1));
        auto source = std::make_unique<TRoomDataSource>(list);
        // Creating a source sets the list's notify hook, and destroying it clears the hook again.
        QVERIFY(list.OnNotify);
        source.reset();
        QVERIFY(!list.OnNotify);
        list.Add(MakeRecord<TRoom>(2));
        list.Delete(0);
        QCOMPARE(list.Count(), 1);
        // After adding "202" and deleting index 0, only "202" remains.
        QCOMPARE(list.Items(0)->Name(), QStringLiteral("202"));

        // A new data source over the same list sees it as it is now.
        TRoomDataSource again(list);
        QCOMPARE(again.rowCount(), 1);
        CompareCell(Cell(again, 0, 0), QVariant(QStringLiteral("202")));
    }
};

OSTRAKON_TEST(TDataSourcesTest);

#include "tst_DataSources.moc"
