/*
 * Reads payments from query rows through their field bindings, totals a list's amounts, and gives
 * a payment grid five columns per payment.
 */
#include "store/PaymentDSClasses.h"

#include "store/Money.h"

void TPayment::LoadFromDataSet(const TDataSet& dataSet)
{
    TRecordReader<TPayment>(dataSet).Read(*this);
}

void TPayment::Assign(const TPayment& other)
{
    *this = other;
}

const TFieldBindings<TPayment>& TPayment::Fields()
{
    using R = TPayment;
    // Static because TRecordReader keeps only a reference to these bindings.
    static const TFieldBindings<R> fields{
        TextField<R>("ID", &R::FID),
        TextField<R>("ReservationID", &R::FReservationID),
        DateTimeField<R>("PayTime", &R::FPayTime),
        TextField<R>("PayMethodID", &R::FPayMethodID),
        TextField<R>("PayMethod", &R::FPayMethod),
        FloatField<R>("Amount", &R::FAmount),
        TextField<R>("Note", &R::FNote),
        TextField<R>("UserName", &R::FUserName),
        IntegerField<R>("IsDelete", &R::FIsDelete),
    };
    return fields;
}

double TPaymentList::Sum() const
{
    // The amounts are summed in full and rounded once at the end. For example, 0.1 and 0.2 sum to
    // 0.30000000000000004, which RoundMoney turns into 0.3.
    double sum = 0;
    for (int i = 0; i < Count(); ++i)
        sum += Items(i)->Amount();
    return RoundMoney(sum);
}

QVariant TPaymentDataSource::RecordValue(const TPayment& record, int column) const
{
    switch (column) {
    case 0:
        // PayTime goes to the grid as its stored "yyyy-mm-dd hh:nn:ss" text, not as a date value.
        return record.PayTime();
    case 1:
        return record.PayMethod();
    case 2:
        return record.Amount();
    case 3:
        return record.Note();
    case 4:
        return record.UserName();
    default:
        return {};
    }
}
