/*
 * Builds a demonstration hotel by saving room types with rate cards, rooms, staff and reservations
 * through FrameManager. Every random choice comes from one seeded Mersenne Twister, so a seed
 * repeats the same choices. AddRoomType records each type's nightly rate in FRates, and RateOf
 * reads it back to price reservation lines; pay methods are loaded from the lookups once, on first
 * use. FillBookings repeatedly takes the rooms that free up soonest and books them through
 * AddReservation, which gets the customer from MakeReservation and adds lines, amounts and a code.
 * It then moves those rooms' free day forward, until every room is free only after the last day.
 * CreateDemoHotel puts these steps together inside one transaction.
 */
#include "store/DemoHotel.h"

#include "core/MainDM.h"
#include "store/FrameManagerClasses.h"
#include "store/PasswordUtils.h"
#include "store/RatePricing.h"
#include "store/ReservationRoomGuestDSClasses.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const FirstNames[] = {"Anna",  "Ben",   "Clara", "David", "Elena", "Farid",  "Grace", "Hugo",
                                  "Ines",  "Jonas", "Kai",   "Lena",  "Marta", "Noah",   "Olga",  "Pavel",
                                  "Quinn", "Rosa",  "Sven",  "Tara",  "Uma",   "Viktor", "Wen",   "Yusuf"};
const char* const LastNames[] = {"Berg",    "Costa",  "Dubois",   "Eriksen", "Fischer", "García", "Horvat",
                                 "Ivanova", "Jensen", "Kowalski", "Larsen",  "Moreau",  "Novak",  "O'Brien",
                                 "Petrov",  "Rossi",  "Schmidt",  "Tanaka",  "Varga",   "Weber"};
const char* const Cities[][2] = {{"Dublin", "Ireland"},       {"Lyon", "France"},    {"Porto", "Portugal"},
                                 {"Graz", "Austria"},         {"Aarhus", "Denmark"}, {"Kraków", "Poland"},
                                 {"Leeds", "United Kingdom"}, {"Bologna", "Italy"}};
const char* const Titles[] = {"Mr", "Ms", "Mrs", "Dr"};

// Wraps a non-negative index onto the array by modulo, so one number can index lists of different
// lengths; e.g. index 30 in the 24 first names gives "Grace" (30 % 24 = 6).
template <typename T, size_t N> const T& Pick(const T (&items)[N], int index)
{
    return items[static_cast<size_t>(index) % N];
}

// Rounds to whole cents before each amount is stored, e.g. a tax of 0.729 becomes 0.73.
double Cents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

} // namespace

TDemoHotel::TDemoHotel(quint32 seed) : FRandom(seed) {}

// Both bounds are inclusive, so Random(0, 3) has four outcomes and Random(0, 3) == 0 is a
// one-in-four chance.
int TDemoHotel::Random(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(FRandom);
}

TRoomType TDemoHotel::AddRoomType(const QString& name, double nightlyRate)
{
    TRoomType type;
    type.SetName(name);
    FrameManager->SaveRoomType(type);
    // The price list says what the bookings below are charged, so the editor's pricing agrees.
    TRateCard card;
    // The rate card and the FRates entry are keyed by the ID the type has after SaveRoomType.
    card.RoomTypeID = type.ID();
    card.BasePrice = nightlyRate;
    FrameManager->SaveRateCard(card);
    // RateOf looks up this list; a room whose type was not added here is priced at the 80
    // fallback.
    FRates << qMakePair(type.ID(), nightlyRate);
    return type;
}

TRoom TDemoHotel::AddRoom(const QString& name, const TRoomType& type, const QString& size, bool available)
{
    TRoom room;
    room.SetName(name);
    // The room phone is "5" followed by the room name, e.g. room 103 gets 5103.
    room.SetPhone(QStringLiteral("5%1").arg(name));
    room.SetRoomTypeID(type.ID());
    room.SetRoomType(type.Name());
    room.SetRoomSize(size);
    // Status is 0 for an available room and 1 otherwise, and only the unavailable one gets a
    // description.
    room.SetStatus(available ? 0 : 1);
    room.SetDescription(available ? QString() : QStringLiteral("Closed for repainting"));
    FrameManager->SaveRoom(room);
    return room;
}

TSysUser TDemoHotel::AddStaff(const QString& name, const QString& code, int roleID)
{
    TSysUser user;
    user.SetName(name);
    user.SetCode(code);
    // The hash of an empty string, so the account has no password until one is set.
    user.SetPassword(PasswordHash(QString()));
    user.SetStatus(1);
    user.SetRoleID(roleID);
    FrameManager->SaveUser(user);
    return user;
}

double TDemoHotel::RateOf(const TRoom& room) const
{
    // A linear search by room type ID, where the first match wins; 80 is the price for a type that
    // has no entry.
    for (const auto& rate : FRates)
        if (rate.first == room.RoomTypeID())
            return rate.second;
    return 80.0;
}

const TLookup* TDemoHotel::PayMethod()
{
    // LoadLookups with 4 runs at most once per TDemoHotel; an empty result still sets the flag, so
    // later calls return nullptr without querying again.
    if (!FPayMethodsLoaded) {
        FrameManager->LoadLookups(FPayMethods, 4);
        FPayMethodsLoaded = true;
    }
    if (FPayMethods.Count() == 0)
        return nullptr;
    return FPayMethods.Items(Random(0, FPayMethods.Count() - 1));
}

TReservation TDemoHotel::MakeReservation(const QDate& bookDay, const QDate& checkIn, int nights, int status)
{
    TReservation r;
    r.SetStatus(status);
    r.SetBookTime(bookDay.toString(QStringLiteral("yyyy-MM-dd")));
    r.SetCheckInDate(checkIn.toString(QStringLiteral("yyyy-MM-dd")));
    r.SetCheckOutDate(checkIn.addDays(nights).toString(QStringLiteral("yyyy-MM-dd")));
    r.SetDayNum(nights);

    const int customer = Random(0, 1000);
    r.SetGuestTitle(QLatin1String(Pick(Titles, customer)));
    r.SetFirstName(QString::fromUtf8(Pick(FirstNames, customer)));
    r.SetLastName(QString::fromUtf8(Pick(LastNames, customer / 7)));
    const auto& city = Pick(Cities, customer / 3);
    r.SetCity(QString::fromUtf8(city[0]));
    r.SetCountry(QString::fromUtf8(city[1]));
    r.SetHouseNo(QString::number(1 + customer % 120));
    r.SetAddress1(QStringLiteral("Harbour Street"));
    // Multiplication binds before %, so the post code stays between 10000 and 99998.
    r.SetPostCode(QStringLiteral("%1").arg(10000 + customer * 37 % 89999));
    r.SetPhone(QStringLiteral("+353 1 555 %1").arg(customer, 4, 10, QLatin1Char('0')));
    r.SetEmail(QStringLiteral("%1.%2@example.com").arg(r.FirstName().toLower()).arg(customer));
    r.SetHasCar(Random(0, 3) == 0 ? 1 : 0);
    if (const TLookup* pay = PayMethod()) {
        r.SetPayMethodID(pay->ID());
        r.SetPayMethod(pay->Name());
        // Card details are made only for pay methods whose lookup name is none of these three
        // texts; card expiry falls 1 to 4 years after the check-in year.
        if (pay->Name() != QLatin1String("Cash") && pay->Name() != QLatin1String("Bank Transfer") &&
            pay->Name() != QLatin1String("Cheque")) {
            r.SetNameOnCard(r.FirstName() + QLatin1Char(' ') + r.LastName());
            r.SetCardNo(QStringLiteral("4000 0000 0000 %1").arg(customer, 4, 10, QLatin1Char('0')));
            r.SetExpireYear(checkIn.year() + Random(1, 4));
            r.SetExpireMonth(Random(1, 12));
        }
    }
    return r;
}

TReservation TDemoHotel::AddReservation(const QList<TRoom>& rooms, const QDate& bookDay, const QDate& checkIn,
                                        int nights, int status)
{
    TReservation r = MakeReservation(bookDay, checkIn, nights, status);
    // The code is the booking day as yyyyMMdd followed by the counter zero-padded to four digits,
    // e.g. counter 17 gives the day followed by 0017.
    r.SetCode(bookDay.toString(QStringLiteral("yyyyMMdd")) +
              QStringLiteral("%1").arg(FrameManager->NextNameCount(QStringLiteral("Reservation")), 4, 10,
                                       QLatin1Char('0')));
    // A separate draw for the companions, so each line after the first has the booker's last name
    // and FirstNames[(companions + 5 * i) % 24].
    const int companions = Random(0, 1000);

    TReservationRoomGuestList lines;
    double total = 0;
    int adults = 0;
    int children = 0;
    for (int i = 0; i < rooms.size(); ++i) {
        const TRoom& room = rooms[i];
        auto* line = new TReservationRoomGuest;
        line->SetRoomID(room.ID());
        line->SetRoom(room.Name());
        line->SetRoomTypeID(room.RoomTypeID());
        line->SetRoomType(room.RoomType());
        line->SetGuestName(i == 0 ? r.FirstName() + QLatin1Char(' ') + r.LastName()
                                  : QString::fromUtf8(Pick(FirstNames, companions + 5 * i)) +
                                        QLatin1Char(' ') + r.LastName());
        line->SetAdultNum(Random(1, 2));
        line->SetChildNum(Random(0, 4) == 0 ? 1 : 0);
        adults += line->AdultNum();
        children += line->ChildNum();
        // Each line costs its type's nightly rate times the nights, e.g. a Twin and a Suite for 2
        // nights total (90 + 180) * 2 = 540.
        total += RateOf(room) * nights;
        lines.Add(line);
    }
    r.SetRoomNum(rooms.size());
    r.SetAdultNum(adults);
    r.SetChildNum(children);
    r.SetTotal(Cents(total));
    // One reservation in five gets 10% off, and tax is 9% of the discounted amount. For 540 with
    // the discount: 54 off, tax 486 * 0.09 = 43.74, final total 529.74.
    r.SetDiscount(Random(0, 4) == 0 ? Cents(total * 0.1) : 0.0);
    r.SetTax(Cents((r.Total() - r.Discount()) * 0.09));
    r.SetFinalTotal(Cents(r.Total() - r.Discount() + r.Tax()));
    const bool settled = status == 3;
    // Status 3 pays the final total in full and status 5 pays nothing. Any other status pays 0,
    // 1/4, 1/2 or 3/4 of it, and the balance is the rest.
    r.SetPaid(settled ? r.FinalTotal() : (status == 5 ? 0.0 : Cents(r.FinalTotal() * Random(0, 3) / 4.0)));
    r.SetBalance(Cents(r.FinalTotal() - r.Paid()));
    if (settled)
        r.SetInvoiceNo(QStringLiteral("INV-%1").arg(r.Code()));
    if (Random(0, 5) == 0)
        r.SetSpecialDetails(QStringLiteral("Late arrival, around 22:00.\nQuiet room if possible."));

    // The reservation and all its lines are saved in one call.
    FrameManager->SaveReservationWithRoomGuests(r, lines);
    return r;
}

int TDemoHotel::StatusFor(const QDate& checkIn, int nights, const QDate& today)
{
    // A roll below 6 gives 5 whatever the dates. A stay that ends on or before today gives 4 for
    // rolls 6 to 11 and 3 above that. A stay that has begun gives 2. A future stay gives 0 for
    // rolls 6 to 44 and 1 from 45.
    const int roll = Random(0, 99);
    if (roll < 6)
        return 5; // cancelled
    const QDate checkOut = checkIn.addDays(nights);
    if (checkOut <= today)
        return roll < 12 ? 4 : 3; // a few no-shows, the rest checked out
    if (checkIn <= today)
        return 2;
    return roll < 45 ? 0 : 1;
}

int TDemoHotel::FillBookings(const QList<TRoom>& rooms, const QDate& from, const QDate& to,
                             const QDate& today, double occupancy, int maxNights, int maxRooms,
                             TProgress& progress)
{
    if (rooms.isEmpty())
        return 0;
    // The gap after a stay averages what keeps a room taken for the wanted share of nights.
    const double averageStay = (1 + maxNights) / 2.0;
    const int maxGap =
        std::max(0, static_cast<int>(std::lround(2 * averageStay * (1 - occupancy) / occupancy)));
    std::vector<QDate> freeFrom;
    for (int i = 0; i < rooms.size(); ++i)
        freeFrom.push_back(from.addDays(Random(0, maxGap)));
    std::vector<int> order(static_cast<size_t>(rooms.size()));

    // All of it in one transaction: a fill is all or nothing, and much faster.
    TTransaction transaction(*MainDataModule);
    int made = 0;
    // Stops once even the soonest-free room is free only after to.
    for (;;) {
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        // The order is rebuilt and stable-sorted each round by the day each room frees up, with
        // ties kept in room-list order, so the first count entries are the rooms free soonest.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return freeFrom[a] < freeFrom[b]; });
        if (freeFrom[static_cast<size_t>(order[0])] > to)
            break;
        const int count = std::min<int>(Random(1, maxRooms), rooms.size());
        QList<TRoom> booked;
        QDate checkIn = freeFrom[static_cast<size_t>(order[0])];
        for (int i = 0; i < count; ++i) {
            booked << rooms[order[static_cast<size_t>(i)]];
            // A booking of several rooms checks in when the last of them is free, so the others
            // may stand empty for a few days first.
            checkIn = std::max(checkIn, freeFrom[static_cast<size_t>(order[static_cast<size_t>(i)])]);
        }
        progress.Advance(from.daysTo(checkIn));
        const int nights = Random(1, maxNights);
        // Booked 0 to 45 days ahead, so a book day can come before from.
        const QDate bookDay = checkIn.addDays(-Random(0, 45));
        AddReservation(booked, bookDay, checkIn, nights, StatusFor(checkIn, nights, today));
        ++made;
        // Each booked room is free again after the stay plus a fresh gap of 0 to maxGap days.
        for (int i = 0; i < count; ++i)
            freeFrom[static_cast<size_t>(order[static_cast<size_t>(i)])] =
                checkIn.addDays(nights + Random(0, maxGap));
    }
    transaction.Commit();
    return made;
}

void CreateDemoHotel(const QDate& today, TProgress& progress)
{
    // Three weeks either side of today, which makes 43 days for the progress stage.
    const QDate from = today.addDays(-21);
    const QDate to = today.addDays(21);
    TProgressStage stage(
        progress, ProgressText(QStringLiteral("DemoHotel"), QStringLiteral("Making the demonstration hotel")),
        from.daysTo(to) + 1, false);
    TDemoHotel hotel;
    // This transaction covers the whole setup; FillBookings opens its own TTransaction inside it.
    TTransaction transaction(*MainDataModule);
    const TRoomType single = hotel.AddRoomType(QStringLiteral("Single"), 65);
    const TRoomType twin = hotel.AddRoomType(QStringLiteral("Twin"), 90);
    const TRoomType dbl = hotel.AddRoomType(QStringLiteral("Double"), 95);
    const TRoomType suite = hotel.AddRoomType(QStringLiteral("Suite"), 180);
    struct {
        const TRoomType& Type;
        const char* Size;
        int Count;
    } const floors[] = {{single, "14 m2", 6}, {twin, "20 m2", 7}, {dbl, "22 m2", 9}, {suite, "38 m2", 3}};

    QList<TRoom> rooms;
    int number = 0;
    for (const auto& floor : floors) {
        for (int i = 0; i < floor.Count; ++i, ++number) {
            // Rooms are numbered across all types, ten per floor: number 0 gives 101, 9 gives 110
            // and 10 gives 201, so the 25 rooms run from 101 to 305.
            const QString name =
                QStringLiteral("%1%2").arg(1 + number / 10).arg(number % 10 + 1, 2, 10, QLatin1Char('0'));
            // One double is out of use; it still shows in the lists.
            const bool available = !(floor.Type.ID() == dbl.ID() && i == 4);
            TRoom room = hotel.AddRoom(name, floor.Type, QLatin1String(floor.Size), available);
            if (available)
                rooms << room;
        }
    }

    hotel.AddStaff(QStringLiteral("Maria Lindqvist"), QStringLiteral("ML"), 1);
    hotel.AddStaff(QStringLiteral("Tomás Ferreira"), QStringLiteral("TF"), 1);
    hotel.AddStaff(QStringLiteral("Night Desk"), QStringLiteral("ND"), 2);

    // Stays of 1 to 6 nights in one or two rooms, aiming at 35% of the room-nights.
    hotel.FillBookings(rooms, from, to, today, 0.35, 6, 2, progress);
    transaction.Commit();
}
