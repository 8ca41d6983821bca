/*
 * Reads the rows of the day's lists into TTodayEntry through the field bindings and turns each
 * entry into the ten grid columns of a Today list.
 */
#include "store/TodayDSClasses.h"

#include "store/ReservationDSClasses.h"

void TTodayEntry::LoadFromDataSet(const TDataSet& dataSet)
{
    TRecordReader<TTodayEntry>(dataSet).Read(*this);
}

void TTodayEntry::Assign(const TTodayEntry& other)
{
    *this = other;
}

const TFieldBindings<TTodayEntry>& TTodayEntry::Fields()
{
    using R = TTodayEntry;
    // The names are the data set's column names; Rooms and Guests have no binding here.
    static const TFieldBindings<R> fields{
        TextField<R>("ID", &R::FID),
        TextField<R>("Code", &R::FCode),
        IntegerField<R>("Status", &R::FStatus),
        DateTimeField<R>("CheckInDate", &R::FCheckInDate),
        DateTimeField<R>("CheckOutDate", &R::FCheckOutDate),
        IntegerField<R>("DayNum", &R::FDayNum),
        IntegerField<R>("AdultNum", &R::FAdultNum),
        IntegerField<R>("ChildNum", &R::FChildNum),
        TextField<R>("FirstName", &R::FFirstName),
        TextField<R>("LastName", &R::FLastName),
        FloatField<R>("Balance", &R::FBalance),
        TextField<R>("SpecialDetails", &R::FSpecialDetails),
        DateTimeField<R>("UpdateTime", &R::FUpdateTime),
    };
    return fields;
}

QVariant TTodayDataSource::RecordValue(const TTodayEntry& record, int column) const
{
    // The cases follow the column order of TTodayDataSource and of the Columns table of the Today
    // section, so a change to one must be made in all three.
    switch (column) {
    case 0:
        return record.Code();
    case 1:
        return record.Guests();
    case 2:
        return record.Rooms();
    case 3:
        return record.CheckInDate();
    case 4:
        return record.CheckOutDate();
    case 5:
        return record.DayNum();
    case 6:
        // Two adults and one child show as "2 / 1".
        return QStringLiteral("%1 / %2").arg(record.AdultNum()).arg(record.ChildNum());
    // The balance stays a number so that the currency display format the grid sets on this column
    // applies.
    case BalanceColumn:
        return record.Balance();
    case 8:
        // One line in a grid row.
        return record.SpecialDetails().simplified();
    case 9:
        return ReservationStatusText(record.Status());
    default:
        return {};
    }
}
