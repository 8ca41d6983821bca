// ostrakon-desks: several desks booking the same few rooms and nights at the same moment, as
// separate processes on one database, on each engine in turn:
//
//     ostrakon-desks [--desks N] [--seconds S] [sqlite] [postgres]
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
#include "core/MainDM.h"
#include "store/DataSession.h"
#include "core/DateUtils.h"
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
#include <QTextStream>
#include <memory>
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
    QMap<QString, int> Messages; // every refusal and error text, with how often it came

    void Add(const TDeskTally& other)
    {
        Attempts += other.Attempts;
        Saved += other.Saved;
        RoomTaken += other.RoomTaken;
        Busy += other.Busy;
        Other += other.Other;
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

void SaveOneBooking(const QList<TRoom>& rooms, QRandomGenerator& random, int desk, int attempt)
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
    FrameManager->SaveReservationWithRoomGuests(reservation, lines);
}

// One desk: books until the time is up and prints its tally on one line per figure.
int RunDesk(const QString& folder, int seconds, int desk)
{
    TDeskTally tally;
    try {
        TDataSession session(folder);
        const QList<TRoom> rooms = LoadAllRooms();
        QRandomGenerator random(static_cast<quint32>(desk * 7919 + 17));
        const QDeadlineTimer deadline(seconds * 1000);
        while (!deadline.hasExpired()) {
            ++tally.Attempts;
            try {
                SaveOneBooking(rooms, random, desk, tally.Attempts);
                ++tally.Saved;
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
    QTextStream out(stdout);
    out << "tally " << tally.Attempts << ' ' << tally.Saved << ' ' << tally.RoomTaken << ' ' << tally.Busy
        << ' ' << tally.Other << '\n';
    for (auto it = tally.Messages.cbegin(); it != tally.Messages.cend(); ++it)
        out << "message " << it.value() << ' ' << it.key().simplified() << '\n';
    return 0;
}

TDeskTally ReadTally(QProcess& desk)
{
    TDeskTally tally;
    const QStringList lines = QString::fromUtf8(desk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList words = line.split(' ');
        if (words.value(0) == QLatin1String("tally") && words.size() == 6) {
            tally.Attempts = words[1].toInt();
            tally.Saved = words[2].toInt();
            tally.RoomTaken = words[3].toInt();
            tally.Busy = words[4].toInt();
            tally.Other = words[5].toInt();
        } else if (words.value(0) == QLatin1String("message")) {
            tally.Messages[words.mid(2).join(' ')] += words.value(1).toInt();
        }
    }
    return tally;
}

int CountOf(const QString& sql)
{
    FrameManager->Query(sql);
    return FrameManager->MainQuery().AsInteger(0);
}

void RunEngine(TSqlEngine engine, const QString& engineName, int desks, int seconds)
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
    TDeskTally total;
    for (auto& process : running) {
        process->waitForFinished(seconds * 1000 + 120000);
        total.Add(ReadTally(*process));
    }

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
        << total.Other << "\n"
        << "  stored reservations " << reservations << " (saved " << total.Saved
        << "), rooms held twice on a night " << doubleBookings << ", codes handed out twice "
        << duplicateCodes << ", lines without their nights " << linesWithoutNights << "\n"
        << "  messages:\n";
    for (auto it = total.Messages.cbegin(); it != total.Messages.cend(); ++it)
        Out << "    " << it.value() << " x \"" << it.key() << "\"\n";
    const bool sound = doubleBookings == 0 && duplicateCodes == 0 && linesWithoutNights == 0 &&
                       total.Other == 0 && reservations == total.Saved;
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
    const bool all = args.isEmpty();
    try {
        if (all || args.contains(QLatin1String("sqlite")))
            RunEngine(TSqlEngine::SQLite, QStringLiteral("SQLite"), desks, seconds);
        if (all || args.contains(QLatin1String("postgres"))) {
            QString error;
            if (TTestDatabase::ServerReachable(error))
                RunEngine(TSqlEngine::PostgreSQL, QStringLiteral("PostgreSQL"), desks, seconds);
            else
                Out << "PostgreSQL: no server (" << error.trimmed() << "); left out\n";
        }
    } catch (const EAppError& e) {
        Out << "failed: " << e.Message() << "\n";
        return 1;
    }
    return 0;
}
