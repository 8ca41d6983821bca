/*
 * Maps the Reservation table to TReservation, and each reservation to a row of the reservation
 * list's grid. Fields pairs each table column with the member it fills. LoadFromDataSet hands the
 * data set to TRecordReader for this type. RecordValue turns a record into one grid cell, using
 * the two helpers for the status word and the guest's name.
 */
#include "store/ReservationDSClasses.h"

#include <iterator>

// The reader fills this object in place; nothing else is changed here.
void TReservation::LoadFromDataSet(const TDataSet& dataSet)
{
    TRecordReader<TReservation>(dataSet).Read(*this);
}

// Uses the class's implicit copy assignment, so a field added to the class is copied without
// touching this method.
void TReservation::Assign(const TReservation& other)
{
    *this = other;
}

// Built once, on the first call, and shared by every caller. The stay dates and time stamps are
// date-time columns bound to QString members.
const TFieldBindings<TReservation>& TReservation::Fields()
{
    using R = TReservation;
    static const TFieldBindings<R> fields{
        TextField<R>("ID", &R::FID),
        TextField<R>("Code", &R::FCode),
        IntegerField<R>("Status", &R::FStatus),
        DateTimeField<R>("CheckInDate", &R::FCheckInDate),
        DateTimeField<R>("CheckOutDate", &R::FCheckOutDate),
        IntegerField<R>("DayNum", &R::FDayNum),
        IntegerField<R>("RoomNum", &R::FRoomNum),
        IntegerField<R>("AdultNum", &R::FAdultNum),
        IntegerField<R>("ChildNum", &R::FChildNum),
        IntegerField<R>("HasCar", &R::FHasCar),
        TextField<R>("GuestTitle", &R::FGuestTitle),
        TextField<R>("FirstName", &R::FFirstName),
        TextField<R>("MiddleName", &R::FMiddleName),
        TextField<R>("LastName", &R::FLastName),
        TextField<R>("CompanyName", &R::FCompanyName),
        TextField<R>("HouseNo", &R::FHouseNo),
        TextField<R>("Address1", &R::FAddress1),
        TextField<R>("Address2", &R::FAddress2),
        TextField<R>("City", &R::FCity),
        TextField<R>("Country", &R::FCountry),
        TextField<R>("PostCode", &R::FPostCode),
        TextField<R>("Phone", &R::FPhone),
        TextField<R>("Email", &R::FEmail),
        TextField<R>("PayMethodID", &R::FPayMethodID),
        TextField<R>("PayMethod", &R::FPayMethod),
        TextField<R>("NameOnCard", &R::FNameOnCard),
        TextField<R>("CardNo", &R::FCardNo),
        TextField<R>("SecurityCode", &R::FSecurityCode),
        IntegerField<R>("ExpireYear", &R::FExpireYear),
        IntegerField<R>("ExpireMonth", &R::FExpireMonth),
        TextField<R>("ReferNo", &R::FReferNo),
        FloatField<R>("Total", &R::FTotal),
        FloatField<R>("Discount", &R::FDiscount),
        FloatField<R>("Tax", &R::FTax),
        FloatField<R>("FinalTotal", &R::FFinalTotal),
        FloatField<R>("Paid", &R::FPaid),
        FloatField<R>("Balance", &R::FBalance),
        TextField<R>("InvoiceNo", &R::FInvoiceNo),
        TextField<R>("SpecialDetails", &R::FSpecialDetails),
        DateTimeField<R>("BookTime", &R::FBookTime),
        DateTimeField<R>("UpdateTime", &R::FUpdateTime),
        IntegerField<R>("IsDelete", &R::FIsDelete),
    };
    return fields;
}

// The number indexes the word table directly: 0 gives "Pending", 2 gives "Check In" and 5 gives
// "Cancel". Both -1 and 6 fall outside it and give an empty QVariant.
QVariant ReservationStatusText(int status)
{
    static const char* const words[] = {"Pending", "Confirmed", "Check In", "Check Out", "No Show", "Cancel"};
    if (status < 0 || status >= static_cast<int>(std::size(words)))
        return {};
    return QString::fromLatin1(words[status]);
}

// The middle name is never used. When only one name is present it is returned alone, with no stray
// space. A first name "Anna" with no last name gives "Anna"; both empty give an empty string.
QString ReservationGuestName(const TReservation& reservation)
{
    if (reservation.LastName().isEmpty())
        return reservation.FirstName();
    if (reservation.FirstName().isEmpty())
        return reservation.LastName();
    return reservation.FirstName() + QLatin1Char(' ') + reservation.LastName();
}

// The cases must stay in step with ColumnTotal (16); any column outside 0 to 15 gives an empty
// value.
QVariant TReservationDataSource::RecordValue(const TReservation& record, int column) const
{
    switch (column) {
    case 0:
        return record.Code();
    case 1:
        return ReservationStatusText(record.Status());
    case 2:
        return record.CheckInDate();
    case 3:
        return record.CheckOutDate();
    case 4:
        return record.DayNum();
    case 5:
        return record.RoomNum();
    case 6:
        return record.AdultNum();
    case 7:
        return record.ChildNum();
    case 8:
        // Only the stored value 1 reads "Yes"; 0, 2 or any other number shows "No".
        return record.HasCar() == 1 ? QStringLiteral("Yes") : QStringLiteral("No");
    case 9:
        return record.GuestTitle();
    case 10:
        return record.CompanyName();
    case 11:
        return record.Phone();
    case 12:
        return record.Email();
    case 13:
        // The amount the customer owes after discount and tax, not the room total.
        return record.FinalTotal();
    case 14:
        return record.BookTime();
    case 15:
        return ReservationGuestName(record);
    default:
        return {};
    }
}
