#include "store/Money.h"

#include "store/ReservationDSClasses.h"

#include <cmath>

namespace {

const double TenThousandths = 10000.0;

// A value too large (or not a number) for whole ten-thousandths is left as it is: refusing it
// is the business of the save's checks.
bool Representable(double value)
{
    return std::isfinite(value) && std::fabs(value) < 9e14;
}

double Units(double value)
{
    return std::round(value * TenThousandths);
}

} // namespace

double RoundMoney(double value)
{
    return Representable(value) ? Units(value) / TenThousandths : value;
}

void ComputeReservationAmounts(TReservation& r)
{
    r.SetTotal(RoundMoney(r.Total()));
    r.SetDiscount(RoundMoney(r.Discount()));
    r.SetTax(RoundMoney(r.Tax()));
    r.SetPaid(RoundMoney(r.Paid()));
    // Whole ten-thousandths add up exactly in a double.
    r.SetFinalTotal(RoundMoney((Units(r.Total()) - Units(r.Discount()) + Units(r.Tax())) / TenThousandths));
    r.SetBalance(RoundMoney((Units(r.FinalTotal()) - Units(r.Paid())) / TenThousandths));
}

void RoundReservationAmounts(TReservation& r)
{
    r.SetTotal(RoundMoney(r.Total()));
    r.SetDiscount(RoundMoney(r.Discount()));
    r.SetTax(RoundMoney(r.Tax()));
    r.SetFinalTotal(RoundMoney(r.FinalTotal()));
    r.SetPaid(RoundMoney(r.Paid()));
    r.SetBalance(RoundMoney(r.Balance()));
}
