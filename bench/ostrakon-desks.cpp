// ostrakon-desks: several desks booking the same few rooms and nights at the same moment, as
// separate processes on one database, on each engine in turn:
//
//     ostrakon-desks [--desks N] [--seconds S] [--cut] [sqlite] [postgres]
//
// With --cut (PostgreSQL only) a second connection ends a random desk's server session every
// few dozen milliseconds, as pg_terminate_backend does when a pooler restarts or a network
// drops; every save is then judged against the database: reported saved and complete, not
// reported and absent (or complete: the cut fell after the commit), never reported saved and
// missing, and nothing left that belongs to no reservation.
//
// Each desk saves new reservations of one or two random rooms over one to three random nights
// as fast as it can, through the program's own data manager, and sorts every outcome: saved,
// refused because a room was taken (the message names room and nights), refused because
// another desk held the write lock for too long, or any other error (there should be none).
// Afterwards the database is searched for a room held twice on one night and for a reservation
// code handed out twice; both must be zero. PostgreSQL runs on the server that PGHOST, PGPORT
// and PGUSER name (scripts/test.sh shows how to start a private one); without one it is left out.

#include "common/TestDatabase.h"
#include "core/AppErrors.h"
#include "core/DateUtils.h"
#include "core/MainDM.h"
#include "store/DataSession.h"
#include "store/DemoHotel.h"
#include "store/FrameManagerClasses.h"
#include "store/ReservationDSClasses.h"
#include "store/ReservationRoomGuestDSClasses.h"
#include "store/RoomDSClasses.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

QTextStream Out(stdout);

const int RoomCount = 4;
const int NightCount = 8;
const QDate FirstNight(2031, 3, 1);

// What one desk saw.
struct TDeskTally {
    int Attempts = 0;
    int Saved = 0;
    int RoomTaken = 0;
    int Busy = 0;
    int Other = 0;
    int Lost = 0;
    QMap<QString, int> Messages; // every refusal and error text, with how often it came

    void Add(const TDeskTally& other)
    {
        Attempts += other.Attempts;
        Saved += other.Saved;
        RoomTaken += other.RoomTaken;
        Busy += other.Busy;
        Other += other.Other;
        Lost += other.Lost;
        for (auto it = other.Messages.cbegin(); it != other.Messages.cend(); ++it)
            Messages[it.key()] += it.value();
    }
};

QList<TRoom> LoadAllRooms()
{
    TRoomList list;
    FrameManager->LoadRooms(list, QString(), QString(), 0, 0, nullptr);
    QList<TRoom> rooms;
    for (int i = 0; i < list.Count(); ++i) {
        TRoom room;
        room.Assign(*list.Items(i));
        rooms << room;
    }
    return rooms;
}

// One save as the desk saw it: who, how many rooms over how many nights, and whether the desk
// was told it was saved.
struct TSaveOutcome {
    QString Marker;
    int Rooms = 0;
    int Nights = 0;
    bool ReportedSaved = false;
};

QTextStream& operator<<(QTextStream& out, const TSaveOutcome& save)
{
    return out << "save " << (save.ReportedSaved ? 1 : 0) << ' ' << save.Rooms << ' ' << save.Nights << ' '
               << save.Marker << '\n';
}

TSaveOutcome SaveOneBooking(const QList<TRoom>& rooms, QRandomGenerator& random, int desk, int attempt)
{
    const QDate checkIn = FirstNight.addDays(random.bounded(NightCount - 1));
    const QDate checkOut = checkIn.addDays(1 + random.bounded(3));
    TReservation reservation;
    reservation.SetStatus(1);
    reservation.SetCheckInDate(checkIn.toString("yyyy-MM-dd"));
    reservation.SetCheckOutDate(checkOut.toString("yyyy-MM-dd"));
    reservation.SetDayNum(static_cast<int>(checkIn.daysTo(checkOut)));
    reservation.SetBookTime(QDate::currentDate().toString("yyyy-MM-dd"));
    reservation.SetCode(
        QDate::currentDate().toString("yyyyMMdd") +
        QStringLiteral("%1").arg(FrameManager->NextNameCount("Reservation"), 4, 10, QLatin1Char('0')));
    reservation.SetLastName(QStringLiteral("Desk %1 #%2").arg(desk).arg(attempt));
    TReservationRoomGuestList lines;
    const int first = random.bounded(rooms.size());
    const int count = 1 + random.bounded(2);
    for (int i = 0; i < count; ++i) {
        const TRoom& room = rooms[(first + i) % rooms.size()];
        auto* line = new TReservationRoomGuest;
        line->SetRoomID(room.ID());
        line->SetRoom(room.Name());
        line->SetGuestName(reservation.LastName());
        line->SetAdultNum(1);
        lines.Add(line);
    }
    reservation.SetRoomNum(lines.Count());
    TSaveOutcome outcome{reservation.LastName(), lines.Count(), static_cast<int>(checkIn.daysTo(checkOut))};
    FrameManager->SaveReservationWithRoomGuests(reservation, lines);
    outcome.ReportedSaved = true;
    return outcome;
}

// One desk: books until the time is up and prints its tally on one line per figure.
int RunDesk(const QString& folder, int seconds, int desk)
{
    TDeskTally tally;
    QTextStream out(stdout);
    try {
        TDataSession session(folder);
        const QList<TRoom> rooms = LoadAllRooms();
        QRandomGenerator random(static_cast<quint32>(desk * 7919 + 17));
        const QDeadlineTimer deadline(seconds * 1000);
        while (!deadline.hasExpired()) {
            ++tally.Attempts;
            try {
                out << SaveOneBooking(rooms, random, desk, tally.Attempts);
                ++tally.Saved;
            } catch (const EConnectionLost& e) {
                ++tally.Lost;
                ++tally.Messages[e.Message()];
                out << TSaveOutcome{QStringLiteral("Desk %1 #%2").arg(desk).arg(tally.Attempts), 0, 0, false};
            } catch (const EDatabaseBusy& e) {
                ++tally.Busy;
                ++tally.Messages[e.Message()];
            } catch (const EAppError& e) {
                const bool taken = e.Message().contains(QLatin1String("already booked"));
                ++(taken ? tally.RoomTaken : tally.Other);
                // The nights differ from refusal to refusal; the wording is what is judged.
                ++tally.Messages[taken ? e.Message().section(QLatin1String(" on "), 0, 0) +
                                             QStringLiteral(" on ...")
                                       : e.Message()];
            }
        }
    } catch (const EAppError& e) {
        ++tally.Other;
        ++tally.Messages[QStringLiteral("desk could not start: ") + e.Message()];
    }
    out << "tally " << tally.Attempts << ' ' << tally.Saved << ' ' << tally.RoomTaken << ' ' << tally.Busy
        << ' ' << tally.Other << ' ' << tally.Lost << '\n';
    for (auto it = tally.Messages.cbegin(); it != tally.Messages.cend(); ++it)
        out << "message " << it.value() << ' ' << it.key().simplified() << '\n';
    return 0;
}

TDeskTally ReadTally(QProcess& desk, QList<TSaveOutcome>& saves)
{
    TDeskTally tally;
    const QStringList lines = QString::fromUtf8(desk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList words = line.split(' ');
        if (words.value(0) == QLatin1String("tally") && words.size() == 7) {
            tally.Attempts = words[1].toInt();
            tally.Saved = words[2].toInt();
            tally.RoomTaken = words[3].toInt();
            tally.Busy = words[4].toInt();
            tally.Other = words[5].toInt();
            tally.Lost = words[6].toInt();
        } else if (words.value(0) == QLatin1String("save") && words.size() > 4) {
            saves << TSaveOutcome{words.mid(4).join(' '), words[2].toInt(), words[3].toInt(),
                                  words[1] == "1"};
        } else if (words.value(0) == QLatin1String("message")) {
            tally.Messages[words.mid(2).join(' ')] += words.value(1).toInt();
        }
    }
    return tally;
}

int CountOf(const QString& sql, const QVariantList& values = {})
{
    FrameManager->Query(sql, values);
    return FrameManager->MainQuery().AsInteger(0);
}

// What the saves of a run with cut connections left: each save complete or absent, judged by
// its marker (the customer's and guests' name).
struct TCutFigures {
    int Saves = 0;
    int ReportedSaved = 0;
    int Complete = 0;
    int Absent = 0;
    int Partial = 0;
    int ReportedButMissing = 0;
};

TCutFigures JudgeSaves(const QList<TSaveOutcome>& saves)
{
    TCutFigures figures;
    for (const TSaveOutcome& save : saves) {
        ++figures.Saves;
        const int stored = CountOf("Select Count(*) From Reservation Where LastName = ?", {save.Marker});
        const int lines =
            CountOf("Select Count(*) From ReservationRoomGuest Where GuestName = ?", {save.Marker});
        const int nights = CountOf("Select Count(*) From RoomOccupation Where GuestName = ?", {save.Marker});
        const bool absent = stored == 0 && lines == 0 && nights == 0;
        const bool complete =
            stored == 1 && lines > 0 &&
            (!save.ReportedSaved || (lines == save.Rooms && nights == save.Rooms * save.Nights));
        figures.ReportedSaved += save.ReportedSaved ? 1 : 0;
        figures.Complete += complete ? 1 : 0;
        figures.Absent += absent ? 1 : 0;
        figures.Partial += !complete && !absent ? 1 : 0;
        figures.ReportedButMissing += save.ReportedSaved && !complete ? 1 : 0;
    }
    return figures;
}

// Ends a random desk's server session now and then until told to stop.
class TConnectionCutter {
public:
    explicit TConnectionCutter(const QString& mainConnection)
    {
        FThread = std::thread([this, mainConnection] {
            const QString name = QStringLiteral("desk-cutter");
            {
                QSqlDatabase db = QSqlDatabase::cloneDatabase(mainConnection, name);
                if (db.open()) {
                    QSqlQuery query(db);
                    QRandomGenerator random(4242);
                    while (!FStop) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(20 + random.bounded(130)));
                        if (query.exec("Select pg_terminate_backend(pid) From pg_stat_activity "
                                       "Where datname = current_database() And pid <> pg_backend_pid() "
                                       "Order By random() Limit 1") &&
                            query.next() && query.value(0).toBool())
                            ++FCuts;
                    }
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
    }
    int Stop()
    {
        FStop = true;
        FThread.join();
        return FCuts;
    }

private:
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::atomic<int> FCuts{0};
};

void RunEngine(TSqlEngine engine, const QString& engineName, int desks, int seconds, bool cut)
{
    TTestDatabase db(TTestDatabase::WithFrameManager, engine);
    TDemoHotel hotel;
    const TRoomType type = hotel.AddRoomType("Double", 95);
    for (int i = 0; i < RoomCount; ++i)
        hotel.AddRoom(QStringLiteral("%1").arg(101 + i), type, "20 m2");

    std::vector<std::unique_ptr<QProcess>> running;
    for (int desk = 1; desk <= desks; ++desk) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--desk"), db.DataFolder(), QString::number(seconds), QString::number(desk)});
        running.push_back(std::move(process));
    }
    std::unique_ptr<TConnectionCutter> cutter;
    if (cut)
        cutter = std::make_unique<TConnectionCutter>(MainDataModule->Database().connectionName());
    TDeskTally total;
    QList<TSaveOutcome> saves;
    for (auto& process : running) {
        process->waitForFinished(seconds * 1000 + 120000);
        total.Add(ReadTally(*process, saves));
    }
    const int cuts = cutter ? cutter->Stop() : 0;

    const int doubleBookings =
        CountOf("Select Count(*) From (Select RoomID, BookTime From RoomOccupation Where IsDelete = 0 "
                "Group By RoomID, BookTime Having Count(*) > 1) As Twice");
    const int duplicateCodes = CountOf("Select Count(*) - Count(Distinct Code) From Reservation");
    const int reservations = CountOf("Select Count(*) From Reservation");
    const int linesWithoutNights = CountOf(
        "Select Count(*) From ReservationRoomGuest g Where Not Exists (Select 1 From RoomOccupation o "
        "Where o.ReservationID = g.ReservationID And o.RoomID = g.RoomID)");

    Out << engineName << ": " << desks << " desks, " << seconds << " s, " << RoomCount << " rooms over "
        << NightCount << " nights\n"
        << "  attempts " << total.Attempts << ", saved " << total.Saved << ", refused (room taken) "
        << total.RoomTaken << ", refused (another desk busy) " << total.Busy << ", other errors "
        << total.Other << ", lost with the connection " << total.Lost << "\n"
        << "  stored reservations " << reservations << " (saved " << total.Saved
        << "), rooms held twice on a night " << doubleBookings << ", codes handed out twice "
        << duplicateCodes << ", lines without their nights " << linesWithoutNights << "\n"
        << "  messages:\n";
    for (auto it = total.Messages.cbegin(); it != total.Messages.cend(); ++it)
        Out << "    " << it.value() << " x \"" << it.key() << "\"\n";
    const int orphans =
        CountOf("Select Count(*) From ReservationRoomGuest Where ReservationID Not In (Select ID From "
                "Reservation)") +
        CountOf(
            "Select Count(*) From RoomOccupation Where ReservationID Not In (Select ID From Reservation)");
    bool sound = doubleBookings == 0 && duplicateCodes == 0 && linesWithoutNights == 0 && total.Other == 0 &&
                 orphans == 0;
    if (cut) {
        const TCutFigures figures = JudgeSaves(saves);
        Out << "  connection cuts " << cuts << ": saves " << figures.Saves << ", reported OK "
            << figures.ReportedSaved << ", complete " << figures.Complete << ", absent " << figures.Absent
            << ", partial " << figures.Partial << ", reported OK but missing " << figures.ReportedButMissing
            << ", orphans (lines and nights of no reservation) " << orphans << "\n";
        sound = sound && figures.Partial == 0 && figures.ReportedButMissing == 0;
    } else {
        sound = sound && reservations == total.Saved;
    }
    Out << "  " << (sound ? "sound" : "NOT SOUND") << "\n\n";
    Out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--desk"))
        return RunDesk(args.value(1), args.value(2).toInt(), args.value(3).toInt());

    int desks = 3;
    int seconds = 5;
    const auto option = [&](const char* name, int& value) {
        const int at = args.indexOf(QLatin1String(name));
        if (at >= 0 && at + 1 < args.size()) {
            value = qMax(1, args[at + 1].toInt());
            args.remove(at, 2);
        }
    };
    option("--desks", desks);
    option("--seconds", seconds);
    const bool cut = args.removeAll(QStringLiteral("--cut")) > 0;
    const bool all = args.isEmpty();
    try {
        if (all || args.contains(QLatin1String("sqlite")))
            RunEngine(TSqlEngine::SQLite, QStringLiteral("SQLite"), desks, seconds, false);
        if (all || args.contains(QLatin1String("postgres"))) {
            QString error;
            if (TTestDatabase::ServerReachable(error))
                RunEngine(TSqlEngine::PostgreSQL, QStringLiteral("PostgreSQL"), desks, seconds, cut);
            else
                Out << "PostgreSQL: no server (" << error.trimmed() << "); left out\n";
        }
    } catch (const EAppError& e) {
        Out << "failed: " << e.Message() << "\n";
        return 1;
    }
    return 0;
}
