#pragma once

#include "store/CustomDataSource.h"
#include "store/ListClasses.h"
#include "store/RecordFields.h"

// One payment taken for a reservation (table ReservationPayment); a refund is a payment with a
// negative amount, its reason in the note. PayTime is "yyyy-mm-dd hh:nn:ss"; the user is the
// name of the member of staff who entered it.
class TPayment {
public:
    TPayment() = default;
    virtual ~TPayment() = default;

    void LoadFromDataSet(const TDataSet& dataSet);
    void Assign(const TPayment& other);
    static const TFieldBindings<TPayment>& Fields();

    OSTRAKON_FIELD(QString, ID)
    OSTRAKON_FIELD(QString, ReservationID)
    OSTRAKON_FIELD(QString, PayTime)
    OSTRAKON_FIELD(QString, PayMethodID)
    OSTRAKON_FIELD(QString, PayMethod)
    OSTRAKON_FIELD(double, Amount)
    OSTRAKON_FIELD(QString, Note)
    OSTRAKON_FIELD(QString, UserName)
    OSTRAKON_FIELD(int, IsDelete)
};

class TPaymentList : public TOwningList<TPayment> {
public:
    using TOwningList<TPayment>::Delete;
    // The amounts summed and rounded once to the currency precision.
    double Sum() const;
};

// A reservation's payments: time, pay method, amount, note, user.
class TPaymentDataSource : public TListDataSource<TPaymentList> {
public:
    static constexpr int ColumnTotal = 5;
    using TListDataSource::TListDataSource;

protected:
    int ColumnCount() const override { return ColumnTotal; }
    QVariant RecordValue(const TPayment& record, int column) const override;
};
