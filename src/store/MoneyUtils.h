#pragma once

// Money is kept at four decimal places, the precision of a fixed-point currency: a value is
// rounded (half away from zero) once where it is made, so what is stored is what is shown.
double RoundMoney(double value);
