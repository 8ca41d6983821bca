#pragma once

#include "store/CustomDataSource.h"
#include "store/ListClasses.h"
#include "store/RecordFields.h"

// One booking of one customer (table Reservation). Stay dates and BookTime are dates held as
// "yyyy-mm-dd" text; the check-out day is the day of departure, not a night of the stay.
class TReservation {
public:
    TReservation() = default;
    virtual ~TReservation() = default;

    void LoadFromDataSet(const TDataSet& dataSet);
    void Assign(const TReservation& other);
    static const TFieldBindings<TReservation>& Fields();

    OSTRAKON_FIELD(QString, ID)
    OSTRAKON_FIELD(QString, Code)
    OSTRAKON_FIELD(int, Status)
    OSTRAKON_FIELD(QString, CheckInDate)
    OSTRAKON_FIELD(QString, CheckOutDate)
    OSTRAKON_FIELD(int, DayNum)
    OSTRAKON_FIELD(int, RoomNum)
    OSTRAKON_FIELD(int, AdultNum)
    OSTRAKON_FIELD(int, ChildNum)
    OSTRAKON_FIELD(int, HasCar)
    OSTRAKON_FIELD(QString, GuestTitle)
    OSTRAKON_FIELD(QString, FirstName)
    OSTRAKON_FIELD(QString, MiddleName)
    OSTRAKON_FIELD(QString, LastName)
    OSTRAKON_FIELD(QString, CompanyName)
    OSTRAKON_FIELD(QString, HouseNo)
    OSTRAKON_FIELD(QString, Address1)
    OSTRAKON_FIELD(QString, Address2)
    OSTRAKON_FIELD(QString, City)
    OSTRAKON_FIELD(QString, Country)
    OSTRAKON_FIELD(QString, PostCode)
    OSTRAKON_FIELD(QString, Phone)
    OSTRAKON_FIELD(QString, Email)
    OSTRAKON_FIELD(QString, PayMethodID)
    OSTRAKON_FIELD(QString, PayMethod)
    OSTRAKON_FIELD(QString, NameOnCard)
    OSTRAKON_FIELD(QString, CardNo)
    OSTRAKON_FIELD(QString, SecurityCode)
    OSTRAKON_FIELD(int, ExpireYear)
    OSTRAKON_FIELD(int, ExpireMonth)
    OSTRAKON_FIELD(QString, ReferNo)
    OSTRAKON_FIELD(double, Total)
    OSTRAKON_FIELD(double, Discount)
    OSTRAKON_FIELD(double, Tax)
    OSTRAKON_FIELD(double, FinalTotal)
    OSTRAKON_FIELD(double, Paid)
    OSTRAKON_FIELD(double, Balance)
    OSTRAKON_FIELD(QString, InvoiceNo)
    OSTRAKON_FIELD(QString, SpecialDetails)
    OSTRAKON_FIELD(QString, BookTime)
    OSTRAKON_FIELD(QString, UpdateTime)
    OSTRAKON_FIELD(int, IsDelete)
};

class TReservationList : public TOwningList<TReservation> {
public:
    using TOwningList<TReservation>::Delete;
};

// The word of a reservation state ("Pending" ... "Cancel" for 0 to 5); no value for other numbers.
QVariant ReservationStatusText(int status);

// The customer's first and last name, as the desk calls the guest: "Anna Berg".
QString ReservationGuestName(const TReservation& reservation);

// The reservation list's grid: one row per reservation, the stay, the head count, the customer's
// contact and the amount due; then (identity 15) the customer's name, by which a desk finds a
// booking.
class TReservationDataSource : public TListDataSource<TReservationList> {
public:
    static constexpr int ColumnTotal = 16;
    using TListDataSource::TListDataSource;

protected:
    int ColumnCount() const override { return ColumnTotal; }
    QVariant RecordValue(const TReservation& record, int column) const override;
};
