#pragma once

class TReservation;

// Money is kept at four decimal places, the precision of a fixed-point currency type: an amount
// is rounded where it is made, and sums are taken in whole ten-thousandths, so no binary residue
// (0.1 + 0.2 = 0.30000000000000004) is ever stored and what is stored is what is shown.
double RoundMoney(double value);

// The reservation's entered amounts (subtotal, discount, tax, paid) rounded to four places, and
// its total (subtotal - discount + tax) and balance (total - paid) made from them.
void ComputeReservationAmounts(TReservation& reservation);

// Every amount of the reservation rounded to four places, as it is stored.
void RoundReservationAmounts(TReservation& reservation);
