// ostrakon-bench: prints timings of the data manager's heavy operations on large fixtures, each
// beside the straightforward form of the same work measured in the same run:
//   1. LoadRoomSearch over 366 nights of 200 rooms booked for a year at about 60 %, in a database
//      that also holds 100,000 other reservations, against one occupation statement per night,
//      against a bare forward-only read of the occupation rows of the range (room, night, guest:
//      the floor of anything read through Qt SQL) and against the engine's own scan of them; then
//      the room search center on that chart, offscreen: the first search painted, the same search
//      again when nothing changed, the chart after a save on this desk, and one screen painted
//      after a scroll;
//   2. saving a reservation with 10 lines over 30 nights (300 occupation rows) in one
//      transaction, against the same statements each committed on its own;
//   3. LoadReservations of a year holding 100,000 reservations, against stepping through the raw
//      rows of the same statement without making records;
//   4. the reservation list's search over that year, from the search to the grid ready to paint
//      (rows, focus, footer summaries, the focused booking's rooms), against LoadReservations
//      alone; and grouping that grid by status, against sorting the records by status directly;
//   5. OK of the reservation editor on a booking of 10 rooms over 30 nights, from the button to
//      the closed editor, against SaveReservationWithRoomGuests alone.
// The fixtures live in a temporary folder that is removed at the end.

#include "common/RoomSearchPerNight.h"
#include "common/TestDatabase.h"
#include "core/AppErrors.h"
#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "export/GridExport.h"
#include "reservations/ReservationEditFrm.h"
#include "reservations/ReservationSectionFrm.h"
#include "roomsearch/RoomSearchSectionFrm.h"
#include "store/DataSession.h"
#include "store/DatabaseBackup.h"
#include "store/DatabaseRestore.h"
#include "store/DatabaseSetup.h"
#include "store/DemoHotel.h"
#include "store/FrameManagerClasses.h"
#include "store/GUIDUtils.h"
#include "store/Progress.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/RoomSearchDSClasses.h"
#include "store/SchemaSteps.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/GridColumn.h"
#include "ui/widgets/GridTable.h"
#include "ui/widgets/GridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace {

QTextStream Out(stdout);

const QDate FirstDay(2031, 1, 1);
const QDate LastDay(2031, 12, 31);

// The program's globals on a new database in a folder of its own.
// The engine the data manager's parts run on now: SQLite, then PostgreSQL when a server answers.
TSqlEngine Engine = TSqlEngine::SQLite;

const int YearOfReservations = 100000;
void FillYearOfReservations(TDemoHotel& hotel, int count);

class TBenchDatabase {
public:
    TBenchDatabase() : FDatabase(TTestDatabase::WithFrameManager, Engine) {}

private:
    TTestDatabase FDatabase;
};

double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The time a piece of work takes: elapsed (wall clock) and the processor time of this process.
// On a machine shared with other work the processor time is the steadier figure; waits for the
// disk show only in the elapsed time.
struct TTiming {
    double WallMs;
    double CpuMs;
};

// The median of several runs, by elapsed time.
TTiming Median(int runs, const std::function<void()>& work)
{
    std::vector<TTiming> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = ProcessCpuMs();
        work();
        times.push_back({timer.nsecsElapsed() / 1e6, ProcessCpuMs() - cpu});
    }
    std::sort(times.begin(), times.end(),
              [](const TTiming& a, const TTiming& b) { return a.WallMs < b.WallMs; });
    return times[times.size() / 2];
}

QString Ms(const TTiming& t)
{
    return QStringLiteral("%1 ms elapsed, %2 ms processor").arg(t.WallMs, 0, 'f', 2).arg(t.CpuMs, 0, 'f', 2);
}

// Every timing of the data manager's parts, by what was measured and on which engine, for the
// table that sets the engines side by side at the end.
struct TEngineTimings {
    QString What;
    TTiming ByEngine[2];
    bool Measured[2] = {false, false};
};
std::vector<TEngineTimings> Timings;

void Note(const QString& what, const TTiming& t)
{
    auto row =
        std::find_if(Timings.begin(), Timings.end(), [&](const TEngineTimings& r) { return r.What == what; });
    if (row == Timings.end())
        row = Timings.insert(Timings.end(), TEngineTimings{what, {}});
    const int engine = Engine == TSqlEngine::PostgreSQL ? 1 : 0;
    row->ByEngine[engine] = t;
    row->Measured[engine] = true;
}

QString Cell(const TEngineTimings& row, int engine)
{
    if (!row.Measured[engine])
        return QStringLiteral("-");
    const TTiming& t = row.ByEngine[engine];
    return QStringLiteral("%1 / %2").arg(t.WallMs, 0, 'f', 1).arg(t.CpuMs, 0, 'f', 1);
}

void PrintSideBySide()
{
    Out << "=== Both engines (ms elapsed / ms processor of this program) ===\n\n";
    int width = 0;
    for (const TEngineTimings& row : Timings)
        width = std::max(width, int(row.What.size()));
    Out << "  " << QStringLiteral("").leftJustified(width) << "  "
        << QStringLiteral("SQLite").leftJustified(18) << "  PostgreSQL\n";
    for (const TEngineTimings& row : Timings)
        Out << "  " << row.What.leftJustified(width) << "  " << Cell(row, 0).leftJustified(18) << "  "
            << Cell(row, 1) << "\n";
    Out << "\n";
    Out.flush();
}

void Report(const QString& what, const TTiming& t, const QString& baseline, const TTiming& b,
            const QString& target)
{
    Note(what, t);
    Note(baseline, b);
    Out << "  " << what << ": " << Ms(t) << "\n"
        << "  " << baseline << ": " << Ms(b) << "\n"
        << "  ratio: " << QString::number(b.WallMs / t.WallMs, 'f', 1) << "x faster elapsed, "
        << QString::number(b.CpuMs / t.CpuMs, 'f', 1) << "x processor   (target " << target << ")\n\n";
    Out.flush();
}

TDateTime Day(const QDate& date)
{
    return DateTimeFromQDate(date);
}

QList<TRoom> BuildRooms(TDemoHotel& hotel, int count)
{
    const TRoomType types[] = {hotel.AddRoomType("Single", 65), hotel.AddRoomType("Twin", 90),
                               hotel.AddRoomType("Double", 95), hotel.AddRoomType("Suite", 180)};
    QList<TRoom> rooms;
    for (int i = 0; i < count; ++i)
        rooms << hotel.AddRoom(
            QStringLiteral("%1%2").arg(1 + i / 40).arg(i % 40 + 1, 2, 10, QLatin1Char('0')), types[i % 4],
            "20 m2");
    return rooms;
}

bool SameChart(const TRoomSearchList& a, const TRoomSearchList& b)
{
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (a.Items(i)->ID() != b.Items(i)->ID() || a.Items(i)->Days() != b.Items(i)->Days())
            return false;
    return true;
}

// The occupation rows of the chart's range as the plainest reading gets them: the room, the night
// and the guest of each row through a forward-only Qt query, each value read, nothing made of
// them. Anything read through Qt SQL costs at least this.
int ReadOccupationRaw(const QDate& first, const QDate& last)
{
    QSqlQuery query(MainDataModule->Database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("Select RoomID, BookTime, GuestName From RoomOccupation "
                                 "Where IsDelete = 0 And BookTime >= ? And BookTime <= ? "));
    query.addBindValue(TSqlDialect::DayValue(Day(first)));
    query.addBindValue(TSqlDialect::DayValue(Day(last)));
    if (!query.exec())
        throw EDatabaseError(query.lastError().text());
    int rows = 0;
    while (query.next()) {
        for (int c = 0; c < 3; ++c)
            query.value(c);
        ++rows;
    }
    return rows;
}

// The engine's own scan of the same rows and values, with one row handed back: what the range
// costs inside the database, without Qt.
void ScanOccupationInEngine(const QDate& first, const QDate& last)
{
    QSqlQuery query(MainDataModule->Database());
    query.setForwardOnly(true);
    query.prepare(
        QStringLiteral("Select Count(*), Max(RoomID), Max(BookTime), Max(GuestName) From RoomOccupation "
                       "Where IsDelete = 0 And BookTime >= ? And BookTime <= ? "));
    query.addBindValue(TSqlDialect::DayValue(Day(first)));
    query.addBindValue(TSqlDialect::DayValue(Day(last)));
    if (!query.exec() || !query.next())
        throw EDatabaseError(query.lastError().text());
}

void Line(const QString& what, const TTiming& t, const QString& target)
{
    Note(what, t);
    Out << "  " << what << ": " << Ms(t) << "   (target " << target << ")\n";
    Out.flush();
}

// Runs work timed, after an untimed preparation, several times; the median by elapsed time.
TTiming MedianAfter(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<TTiming> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        const double cpu = ProcessCpuMs();
        work();
        times.push_back({timer.nsecsElapsed() / 1e6, ProcessCpuMs() - cpu});
    }
    std::sort(times.begin(), times.end(),
              [](const TTiming& a, const TTiming& b) { return a.WallMs < b.WallMs; });
    return times[times.size() / 2];
}

// The moment a widget's first paint ends, from a given start: the paint is delivered from here,
// so that the time is read as soon as it returns and not after whatever the event loop does next.
class TFirstPaintClock final : public QObject {
public:
    explicit TFirstPaintClock(QWidget* widget) : FWidget(widget) { widget->installEventFilter(this); }
    void Start()
    {
        FTimer.start();
        FStartCpu = ProcessCpuMs();
    }
    bool Painted() const { return FPainted; }
    TTiming Taken() const { return FTaken; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != FWidget || event->type() != QEvent::Paint || FPainted)
            return false;
        FWidget->removeEventFilter(this);
        QCoreApplication::sendEvent(FWidget, event);
        FTaken = {FTimer.nsecsElapsed() / 1e6, ProcessCpuMs() - FStartCpu};
        FPainted = true;
        return true;
    }

private:
    QWidget* FWidget;
    QElapsedTimer FTimer;
    double FStartCpu = 0;
    bool FPainted = false;
    TTiming FTaken;
};

// The room search center over the chart from today: a search and one paint of the section, with
// the nights in sight read before it; the rest of the range read from the event loop; the same
// search again; the chart after this desk saved a change of one booking; scrolling.
void BenchRoomSearchScreen(const QDate& last, const TRoomSearchList& whole)
{
    TRoomSearchSectionForm section;
    section.resize(1280, 800);
    section.show();
    section.edtTo->SetDate(last);
    QApplication::processEvents();
    TFirstPaintClock firstPaint(section.MainGrid->Table()->viewport());
    QElapsedTimer timer;
    timer.start();
    const double cpu = ProcessCpuMs();
    firstPaint.Start();
    section.RefreshSection();
    // What the search left for the event loop (the columns fitted to the names) comes before the
    // paint, as on the screen; the time ends when the chart's cells have been painted once.
    QApplication::processEvents();
    if (!firstPaint.Painted())
        section.grab();
    const TTiming firstSearch = firstPaint.Taken();
    Out << "  the chart's cells first painted by the event loop, as on a screen: "
        << (firstPaint.Painted() ? "yes" : "NO") << "\n";
    // The nights in sight when it was painted, each room's as a whole load reads them.
    const auto* table = section.MainGrid->Table();
    const int lastColumn = table->columnAt(table->viewport()->width() - 1);
    const int inSight =
        lastColumn < 0 ? section.DayColumnCount() : lastColumn - TRoomSearchDataSource::FirstNightColumn + 1;
    bool sightComplete = section.Rooms().Count() == whole.Count();
    for (int i = 0; sightComplete && i < whole.Count(); ++i)
        sightComplete =
            section.Rooms().Items(i)->Days().mid(0, inSight) == whole.Items(i)->Days().mid(0, inSight);
    while (section.NightsPending())
        QApplication::processEvents();
    const TTiming wholeRange{timer.nsecsElapsed() / 1e6, ProcessCpuMs() - cpu};
    Out << "  night columns: " << section.DayColumnCount() << ", rows: " << section.MainGrid->RowCount()
        << "\n";
    Line("first search, painted", firstSearch, "< 60 ms");
    Out << "  the " << inSight
        << " nights in sight were read before that paint: " << (sightComplete ? "yes" : "NO") << "\n";
    Line("first search, whole range read (the rest from the event loop)", wholeRange, "-");
    Out << "  the whole chart read that way is the one LoadRoomSearch reads: "
        << (SameChart(section.Rooms(), whole) ? "yes" : "NO") << "\n";
    QWidget* viewport = section.MainGrid->Table()->viewport();
    Line("same search again, nothing changed", Median(9, [&] { section.RefreshSection(); }), "< 5 ms");

    // A booking of the first room shown, its guest renamed and saved here as the editor's OK
    // saves it; then the chart brought up to date and the grid painted.
    const TRoomSearch& first = *section.Rooms().Items(0);
    QString reservationID;
    for (const TRoomSearchNight& night : first.Nights())
        if (night.BookingCount == 1 && reservationID.isEmpty())
            reservationID = night.ReservationID;
    TReservation reservation;
    FrameManager->LoadReservation(reservation, reservationID);
    TReservationRoomGuestList lines;
    FrameManager->LoadReservationRoomGuests(lines, reservationID);
    int saves = 0;
    const TTiming afterSave = MedianAfter(
        7,
        [&] {
            for (int i = 0; i < lines.Count(); ++i)
                lines.Items(i)->SetGuestName(QStringLiteral("Guest %1").arg(++saves));
            FrameManager->SaveReservationWithRoomGuests(reservation, lines);
        },
        [&] {
            section.RefreshSection();
            viewport->grab();
        });
    const bool shown = section.Rooms().Items(0)->Days().contains(QStringLiteral("Guest %1").arg(saves));
    Line("after a save here, the changed booking re-read and painted", afterSave, "< 20 ms");
    Out << "  the chart shows the saved guest: " << (shown ? "yes" : "NO") << "\n";

    QScrollBar* across = section.MainGrid->Table()->horizontalScrollBar();
    QScrollBar* down = section.MainGrid->Table()->verticalScrollBar();
    viewport->grab();
    Line("one screen painted after a scroll across",
         Median(9,
                [&] {
                    across->setValue(across->value() + across->pageStep());
                    viewport->grab();
                }),
         "< 16 ms");
    Line("one screen painted after a scroll down",
         Median(9,
                [&] {
                    down->setValue(down->value() >= down->maximum() ? 0 : down->value() + down->pageStep());
                    viewport->grab();
                }),
         "< 16 ms");
    Out << "\n";
}

void BenchRoomSearch()
{
    // The chart always starts today, so the bookings do too.
    const QDate first = QDate::currentDate();
    const QDate last = first.addDays(365);
    Out << "Room search chart: 200 rooms, 366 nights, beside " << YearOfReservations
        << " other reservations\n";
    TBenchDatabase db;
    TDemoHotel hotel;
    const QList<TRoom> rooms = BuildRooms(hotel, 200);
    QElapsedTimer fill;
    fill.start();
    const int reservations = hotel.FillBookings(rooms, first, last, first.addDays(180), 0.66, 14, 3);
    // History: the chart must not slow as the other reservations grow.
    FillYearOfReservations(hotel, YearOfReservations);
    TRoomSearchList chart;
    FrameManager->LoadRoomSearch(chart, Day(first), Day(last));
    int taken = 0;
    for (int i = 0; i < chart.Count(); ++i)
        for (const QString& night : chart.Items(i)->Days())
            taken += night.isEmpty() ? 0 : 1;
    Out << "  fixture: " << reservations << " reservations on the chart, " << taken << " room-nights taken ("
        << QString::number(100.0 * taken / (200 * 366), 'f', 0) << " %), built in "
        << QString::number(fill.elapsed() / 1000.0, 'f', 1) << " s\n";

    // For a profiler: the load alone, that many times, and nothing else.
    if (const int loops = qEnvironmentVariableIntValue("OSTRAKON_BENCH_PROFILE_LOADS"); loops > 0) {
        for (int i = 0; i < loops; ++i)
            FrameManager->LoadRoomSearch(chart, Day(first), Day(last));
        return;
    }
    TRoomSearchList reference;
    LoadRoomSearchPerNight(reference, Day(first), Day(last));
    Out << "  same chart both ways: " << (SameChart(chart, reference) ? "yes" : "NO") << "\n";

    const TTiming fast = Median(7, [&] { FrameManager->LoadRoomSearch(chart, Day(first), Day(last)); });
    const TTiming slow = Median(3, [&] { LoadRoomSearchPerNight(reference, Day(first), Day(last)); });
    Report("LoadRoomSearch", fast, "one statement per night", slow, "< 50 ms");
    int rawRows = 0;
    const TTiming raw = Median(7, [&] { rawRows = ReadOccupationRaw(first, last); });
    const TTiming scan = Median(7, [&] { ScanOccupationInEngine(first, last); });
    Note(QStringLiteral("bare read of the occupation rows (RoomID, BookTime, GuestName)"), raw);
    Note(QStringLiteral("the engine's own scan of those rows"), scan);
    Out << "  bare forward-only read of the " << rawRows
        << " occupation rows (RoomID, BookTime, GuestName): " << Ms(raw) << "\n"
        << "  the engine's own scan of those rows (one row back): " << Ms(scan) << "\n"
        << "  LoadRoomSearch takes " << QString::number(fast.WallMs / raw.WallMs, 'f', 2)
        << "x the bare read elapsed, " << QString::number(fast.CpuMs / raw.CpuMs, 'f', 2)
        << "x processor   (target <= 1.5x)\n";
    BenchRoomSearchScreen(last, chart);
}

// The reservation's lines and occupation written the straightforward way: the same statements
// as SaveReservationRoomGuests, but outside a transaction, so the store commits each one.
void SaveLinesStatementByStatement(TReservationRoomGuestList& lines, TReservation& reservation)
{
    FrameManager->SaveReservation(reservation);
    FrameManager->Execute("Delete From ReservationRoomGuest Where ReservationID = ? ", {reservation.ID()});
    FrameManager->Execute("Delete From RoomOccupation Where ReservationID = ? ", {reservation.ID()});
    for (int i = 0; i < lines.Count(); ++i) {
        TReservationRoomGuest& line = *lines.Items(i);
        line.SetReservationID(reservation.ID());
        if (line.ID().isEmpty())
            line.SetID(NewGUIDString());
        FrameManager->Query("Select * From ReservationRoomGuest Where IsDelete = 0 And ID = ? ", {line.ID()});
        FrameManager->Execute("Insert Into ReservationRoomGuest(ID, ReservationID, RoomID, Room, RoomTypeID, "
                              "RoomType, GuestName, Phone, Email, AdultNum, ChildNum, UpdateTime, IsDelete) "
                              "Values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ",
                              {line.ID(), line.ReservationID(), line.RoomID(), line.Room(), line.RoomTypeID(),
                               line.RoomType(), line.GuestName(), line.Phone(), line.Email(), line.AdultNum(),
                               line.ChildNum(), QVariant(), line.IsDelete()});
        FrameManager->AddOccupation(line.RoomID(), reservation.ID(),
                                    ParseDateTimeYMD(reservation.CheckInDate()),
                                    ParseDateTimeYMD(reservation.CheckOutDate()), line.GuestName());
    }
}

// One line per room, each with a guest of its own.
void AddLineForEachRoom(TReservationRoomGuestList& lines, const QList<TRoom>& rooms)
{
    for (const TRoom& room : rooms) {
        auto* line = new TReservationRoomGuest;
        line->SetRoomID(room.ID());
        line->SetRoom(room.Name());
        line->SetGuestName("Guest " + room.Name());
        lines.Add(line);
    }
}

void BenchSaveReservation()
{
    Out << "Saving a reservation: 10 lines, 30 nights (300 occupation rows)\n";
    TBenchDatabase db;
    TDemoHotel hotel;
    const QList<TRoom> rooms = BuildRooms(hotel, 10);
    TReservation reservation = hotel.MakeReservation(FirstDay, FirstDay.addDays(10), 30, 1);
    TReservationRoomGuestList lines;
    AddLineForEachRoom(lines, rooms);
    const TTiming fast = Median(9, [&] { FrameManager->SaveReservationWithRoomGuests(reservation, lines); });
    const TTiming slow = Median(3, [&] { SaveLinesStatementByStatement(lines, reservation); });
    FrameManager->Query("Select Count(*) From RoomOccupation");
    Out << "  occupation rows stored: " << FrameManager->MainQuery().AsInteger(0) << "\n";
    Report("one transaction", fast, "one commit per statement", slow, "< 20 ms");
}

// Binds every column of the reservation, in field order, to the prepared insert and runs it.
void InsertReservation(QSqlQuery& insert, const TReservation& r)
{
    int position = 0;
    for (const TFieldBinding<TReservation>& field : TReservation::Fields()) {
        QVariant value;
        switch (field.Kind) {
        case TFieldKind::Text:
            value = r.*field.Text;
            break;
        case TFieldKind::DateTime:
            value = TSqlDialect::DateTimeValue(r.*field.Text);
            break;
        case TFieldKind::Integer:
            value = r.*field.Integer;
            break;
        case TFieldKind::Float:
            value = r.*field.Float;
            break;
        }
        insert.bindValue(position++, value);
    }
    if (!insert.exec())
        throw EDatabaseError(insert.lastError().text());
}

// A year of reservations, booked evenly over its days, written through one prepared statement:
// saving them one by one would take minutes and add nothing to what is measured.
void FillYearOfReservations(TDemoHotel& hotel, int count)
{
    TTransaction transaction(*MainDataModule);
    QSqlQuery insert(MainDataModule->Database());
    QStringList names;
    for (const TFieldBinding<TReservation>& field : TReservation::Fields())
        names << TSqlDialect::QuoteIdentifier(QLatin1String(field.Name));
    insert.prepare(QStringLiteral("Insert Into Reservation(%1) Values(%2)")
                       .arg(names.join(", "), QStringList(names.size(), "?").join(", ")));
    for (int i = 0; i < count; ++i) {
        const QDate bookDay = FirstDay.addDays(i % 365);
        TReservation r = hotel.MakeReservation(bookDay, bookDay.addDays(hotel.Random(0, 60)),
                                               hotel.Random(1, 14), hotel.Random(0, 5));
        r.SetCode(bookDay.toString("yyyyMMdd") + QString::number(i));
        r.SetRoomNum(1);
        r.SetAdultNum(2);
        r.SetTotal(100.0 + i % 500);
        r.SetFinalTotal(r.Total());
        r.SetBalance(r.Total());
        r.SetID(NewGUIDString());
        r.SetUpdateTime(NowStamp());
        InsertReservation(insert, r);
    }
    transaction.Commit();
}

void BenchLoadReservations()
{
    const int count = YearOfReservations;
    Out << "Loading a year of reservations: " << count << " reservations\n";
    TBenchDatabase db;
    TDemoHotel hotel;
    QElapsedTimer fill;
    fill.start();
    FillYearOfReservations(hotel, count);
    Out << "  fixture built in " << QString::number(fill.elapsed() / 1000.0, 'f', 1) << " s\n";

    TReservationList list;
    const TTiming load =
        Median(3, [&] { FrameManager->LoadReservations(list, Day(FirstDay), Day(LastDay)); });
    const int rows = list.Count();
    int rawRows = 0;
    const TTiming raw = Median(3, [&] {
        QSqlQuery query(MainDataModule->Database());
        query.setForwardOnly(true);
        query.prepare("Select * From Reservation Where IsDelete = 0 And (BookTime Between ? And ?) ");
        query.addBindValue(TSqlDialect::DayStart(Day(FirstDay)));
        query.addBindValue(TSqlDialect::DayEnd(Day(LastDay)));
        query.exec();
        const int columns = query.record().count();
        rawRows = 0;
        while (query.next()) {
            for (int c = 0; c < columns; ++c)
                query.value(c);
            ++rawRows;
        }
    });
    Out << "  rows: " << rows << " loaded as records, " << rawRows << " read raw\n";
    Note(QStringLiteral("LoadReservations"), load);
    Note(QStringLiteral("reservations' raw statement, no records"), raw);
    Out << "  LoadReservations: " << Ms(load) << ", " << QString::number(rows / load.CpuMs * 1000.0, 'f', 0)
        << " rows/s of processor time\n"
        << "  raw statement, no records: " << Ms(raw) << ", "
        << QString::number(rawRows / raw.CpuMs * 1000.0, 'f', 0) << " rows/s of processor time\n"
        << "  ratio: records take " << QString::number(load.WallMs / raw.WallMs, 'f', 2)
        << "x the raw time elapsed, " << QString::number(load.CpuMs / raw.CpuMs, 'f', 2)
        << "x processor   (target <= 2x)\n\n";
    Out.flush();
}

// The search of the reservation list section as the desk runs it, and what the grid's first paint
// asks next: the footer's count and total.
void SearchReservationList(TReservationSectionForm& section)
{
    section.RefreshSection();
    section.MainGrid->FooterText(0);
    section.MainGrid->FooterText(section.colTotal->Identity());
}

// The list shown at a desk's size and searched over the bench's year.
void ShowTheYearsList(TReservationSectionForm& section)
{
    section.resize(1200, 800);
    section.show();
    section.edtFrom->SetDate(FirstDay);
    section.edtTo->SetDate(LastDay);
    SearchReservationList(section);
}

void BenchReservationList()
{
    Out << "Reservation list over a year: " << YearOfReservations << " reservations\n";
    TBenchDatabase db;
    TDemoHotel hotel;
    FillYearOfReservations(hotel, YearOfReservations);
    TReservationSectionForm section;
    ShowTheYearsList(section);
    Out << "  rows shown: " << section.MainGrid->RecordCount()
        << ", footer: " << section.MainGrid->FooterText(0) << "\n";

    TReservationList list;
    const TTiming load =
        Median(5, [&] { FrameManager->LoadReservations(list, Day(FirstDay), Day(LastDay)); });
    const TTiming search = Median(5, [&] { SearchReservationList(section); });
    Out << "  search to the grid ready to paint: " << Ms(search) << "\n"
        << "  LoadReservations alone: " << Ms(load) << "\n"
        << "  ratio: the search takes " << QString::number(search.WallMs / load.WallMs, 'f', 2)
        << "x LoadReservations elapsed, " << QString::number(search.CpuMs / load.CpuMs, 'f', 2)
        << "x processor   (target <= 2x)\n";

    const int statusColumn = 1;
    const TTiming group = Median(5, [&] {
        section.MainGrid->ClearGrouping();
        section.MainGrid->GroupByColumn(statusColumn);
        section.MainGrid->GroupRowText(0);
    });
    // The plain form: the record indexes put in status order straight from the records.
    const TTiming sort = Median(5, [&] {
        const TReservationList& shown = section.Reservations();
        std::vector<int> order(shown.Count());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return shown.Items(a)->Status() < shown.Items(b)->Status(); });
    });
    Out << "  grouping the grid by status: " << Ms(group) << "   (target < 300 ms)\n"
        << "  sorting the records by status directly: " << Ms(sort) << "\n"
        << "  groups: " << section.MainGrid->RowCount() << ", first: " << section.MainGrid->GroupRowText(0)
        << "\n\n";
    Out.flush();
}

// Stands in for the progress dialog: counts the reports, and how many of them a display would
// have shown (after its first half second, a few times a second), over the stages of one piece of
// work.
class TProgressProbe final : public TProgress {
public:
    void Start(const QString&, qint64, bool) override { FPace.Restart(); }
    bool Advance(qint64) override
    {
        ++Reports;
        if (FPace.Due())
            ++Shown;
        return true;
    }
    void Finish() override {}
    qint64 Reports = 0;
    qint64 Shown = 0;

private:
    TProgressPace FPace;
};

// One line of figures; the probe starts counting anew for the next piece of work.
void LongWorkLine(const QString& what, qint64 ms, TProgressProbe& probe, const QString& more = {})
{
    Out << "  " << what << ": " << ms << " ms" << more << ", " << probe.Reports << " progress reports, "
        << probe.Shown << " display updates\n";
    Out.flush();
    probe.Reports = probe.Shown = 0;
}

// The database as the version before the latest left it: without the tables of the last step
// and its row in SchemaVersion.
void MakeOneVersionOlder()
{
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE (\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const QString& statement : SchemaSteps().back().Statements(TSqlEngine::SQLite)) {
        const QRegularExpressionMatch match = createTable.match(statement);
        if (match.hasMatch())
            MainDataModule->ExecSchemaSQL(QStringLiteral("DROP TABLE ") + match.captured(1));
    }
    MainDataModule->ExecSQL(MainDataModule->ControlQuery(),
                            QStringLiteral("DELETE FROM SchemaVersion WHERE Version = ?"),
                            {LatestSchemaVersion()});
}

// The work that shows a progress dialog, on a database of a year of 100,000 reservations: the
// backup, the export of the reservation list, and making the demonstration hotel.
void BenchLongWork()
{
    Out << "Long work with progress: " << YearOfReservations << " reservations\n";
    TProgressProbe probe;
    QElapsedTimer clock;
    {
        TBenchDatabase db;
        TDemoHotel hotel;
        FillYearOfReservations(hotel, YearOfReservations);
        QTemporaryDir dir;

        clock.start();
        const TBackupOutcome outcome =
            TDatabaseBackup::BackupTo(dir.filePath(QStringLiteral("hotel.bak")), probe);
        LongWorkLine(QStringLiteral("backup"), clock.elapsed(), probe,
                     QStringLiteral(" (%1, %2 MB)")
                         .arg(outcome == TBackupOutcome::Done ? "done" : "FAILED")
                         .arg(QFileInfo(dir.filePath(QStringLiteral("hotel.bak"))).size() / 1e6, 0, 'f', 1));

        // Reading the backup back as a restore does, up to the moment it would be put in place.
        {
            QTemporaryDir dataFolder;
            clock.restart();
            TDatabaseRestore restore(dir.filePath(QStringLiteral("hotel.bak")),
                                     dataFolder.path() + QLatin1Char('/'));
            const TDatabaseFileState state = restore.Prepare(probe);
            LongWorkLine(QStringLiteral("restore of that backup, read and built"), clock.elapsed(), probe,
                         QStringLiteral(" (%1, %2 reservations)")
                             .arg(state == TDatabaseFileState::Usable ? "done" : "FAILED")
                             .arg(restore.RowCount(QStringLiteral("Reservation"))));
        }

        // The upgrade at start of a database one version older: its backup beside the file, then the
        // steps.
        MakeOneVersionOlder();
        delete FrameManager;
        FrameManager = nullptr;
        TFrameManager::SetUpgradeProgress(&probe);
        clock.restart();
        FrameManager = new TFrameManager();
        LongWorkLine(QStringLiteral("schema upgrade at start, its backup included"), clock.elapsed(), probe);
        TFrameManager::SetUpgradeProgress(nullptr);

        TReservationSectionForm section;
        ShowTheYearsList(section);
        const qint64 records = section.MainGrid->RecordCount();
        for (const char* format : {"txt", "html"}) {
            const QString path = dir.filePath(QStringLiteral("list.") + QLatin1String(format));
            clock.restart();
            {
                TProgressStage stage(probe, QString(), 2 * records, true);
                const TExportTable table = section.MainGrid->ExportTable(probe);
                TProgressSlice writing(probe, records);
                if (qstrcmp(format, "txt") == 0)
                    WriteTextFile(table, path, writing);
                else
                    WriteHtmlFile(table, path, writing);
            }
            LongWorkLine(QStringLiteral("export of the reservation list as %1").arg(QLatin1String(format)),
                         clock.elapsed(), probe,
                         QStringLiteral(" (%1 rows, %2 MB)")
                             .arg(records)
                             .arg(QFileInfo(path).size() / 1e6, 0, 'f', 1));
        }
    }

    // The set-up tool's part, on a new database of its own.
    TBenchDatabase demo;
    clock.restart();
    CreateDemoHotel(QDate::currentDate(), probe);
    LongWorkLine(QStringLiteral("the demonstration hotel"), clock.elapsed(), probe);
    Out << "\n";
}

void BenchReservationOk()
{
    Out << "OK of the reservation editor: 10 rooms, 30 nights\n";
    TBenchDatabase db;
    TDemoHotel hotel;
    const QList<TRoom> rooms = BuildRooms(hotel, 10);
    TReservation stored = hotel.MakeReservation(FirstDay, FirstDay.addDays(10), 30, 1);
    stored.SetCode(QStringLiteral("203012010001")); // the editor's OK needs a code
    TReservationRoomGuestList lines;
    AddLineForEachRoom(lines, rooms);
    FrameManager->SaveReservationWithRoomGuests(stored, lines);

    TReservation edited;
    edited.Assign(stored);
    TReservationEditForm editor;
    editor.BindReservation(edited);
    QPushButton* ok = editor.findChild<QPushButton*>(QStringLiteral("btnOK"));
    const TTiming button = Median(9, [&] {
        editor.show();
        ok->click();
    });
    const int result = editor.result();
    TReservation copy;
    copy.Assign(edited);
    const TTiming save =
        Median(9, [&] { FrameManager->SaveReservationWithRoomGuests(copy, editor.RoomGuests()); });
    FrameManager->Query("Select Count(*) From RoomOccupation");
    Out << "  editor closed with " << result
        << ", occupation rows stored: " << FrameManager->MainQuery().AsInteger(0) << "\n";
    Out << "  OK from the button to the closed editor: " << Ms(button) << "   (target < 50 ms)\n"
        << "  SaveReservationWithRoomGuests alone: " << Ms(save) << "\n\n";
    Out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    // The screens are measured offscreen unless a display is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#ifndef NDEBUG
    Out << "(a debug build: for real figures build in Release)\n\n";
#endif
    // Parts may be chosen by name: roomsearch, save, load, reslist, resok (all when none is named).
    const QStringList parts = app.arguments().mid(1);
    const auto wanted = [&](const char* part) {
        return parts.isEmpty() || parts.contains(QLatin1String(part));
    };
    // The data manager's parts run on SQLite and then, when a server answers (PGHOST, PGPORT,
    // PGUSER), on PostgreSQL with the same fixtures, one engine after the other.
    QString error;
    std::vector<TSqlEngine> engines{TSqlEngine::SQLite};
    if (TTestDatabase::ServerReachable(error))
        engines.push_back(TSqlEngine::PostgreSQL);
    for (TSqlEngine engine : engines) {
        Engine = engine;
        Out << "=== " << (engine == TSqlEngine::PostgreSQL ? "PostgreSQL" : "SQLite") << " ===\n\n";
        if (wanted("roomsearch"))
            BenchRoomSearch();
        if (wanted("save"))
            BenchSaveReservation();
        if (wanted("load"))
            BenchLoadReservations();
    }
    if (engines.size() > 1)
        PrintSideBySide();
    Engine = TSqlEngine::SQLite;
    if (wanted("reslist"))
        BenchReservationList();
    if (wanted("resok"))
        BenchReservationOk();
    if (wanted("longwork"))
        BenchLongWork();
    return 0;
}
