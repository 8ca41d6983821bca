#pragma once

#include "store/CustomDataSource.h"
#include "store/ListClasses.h"
#include "store/RecordFields.h"

#include <vector>

// The day's lists of the front desk (the Today section).
enum class TTodayListKind {
    Arrivals,   // check-in on the day, Pending or Confirmed
    InHouse,    // checked in
    Departures, // check-out on the day, checked in
    Overdue,    // arrivals of earlier days never checked in, departures never checked out
};

// A reservation as the day's lists show it: its own columns, and the rooms and guests of its
// lines joined into one text each.
class TTodayEntry {
public:
    TTodayEntry() = default;
    virtual ~TTodayEntry() = default;

    void LoadFromDataSet(const TDataSet& dataSet);
    void Assign(const TTodayEntry& other);
    static const TFieldBindings<TTodayEntry>& Fields();

    OSTRAKON_FIELD(QString, ID)
    OSTRAKON_FIELD(QString, Code)
    OSTRAKON_FIELD(int, Status)
    OSTRAKON_FIELD(QString, CheckInDate)
    OSTRAKON_FIELD(QString, CheckOutDate)
    OSTRAKON_FIELD(int, DayNum)
    OSTRAKON_FIELD(int, AdultNum)
    OSTRAKON_FIELD(int, ChildNum)
    OSTRAKON_FIELD(QString, FirstName)
    OSTRAKON_FIELD(QString, LastName)
    OSTRAKON_FIELD(double, Balance)
    OSTRAKON_FIELD(QString, SpecialDetails)
    OSTRAKON_FIELD(QString, UpdateTime)
    // From the lines: "101, 102" and "Anna Berg, Tom Berg" (the customer when no line names one).
    OSTRAKON_FIELD(QString, Rooms)
    OSTRAKON_FIELD(QString, Guests)
};

class TTodayList : public TOwningList<TTodayEntry> {
public:
    using TOwningList<TTodayEntry>::Delete;
};

// One grid of the Today section: code, guests, rooms, arrival, departure, nights,
// adults / children, balance due, notes, status.
class TTodayDataSource : public TListDataSource<TTodayList> {
public:
    static constexpr int ColumnTotal = 10;
    static constexpr int BalanceColumn = 7;
    using TListDataSource::TListDataSource;

protected:
    int ColumnCount() const override { return ColumnTotal; }
    QVariant RecordValue(const TTodayEntry& record, int column) const override;
};

// A night a desk action freed, kept to give it back on undo.
struct TFreedNight {
    QString RoomID;
    QString Night;
    QString GuestName;
};

// What one desk action (check-in, check-out, no-show) changed, so that the desk can undo it.
struct TTodayAction {
    QString Action; // the audit trail's word for it
    QString ReservationID;
    QString Code;
    int StatusBefore = 0;
    int StatusAfter = 0;
    QString CheckOutBefore;
    QString CheckOutAfter;
    int DayNumBefore = 0;
    int DayNumAfter = 0;
    std::vector<TFreedNight> FreedNights;
    // The reservation's stamp after the action: an undo is refused once it moved on.
    QString UpdateTimeAfter;
};
