/*
 * Rounds a money value to whole ten-thousandths with std::round.
 */
#include "store/MoneyUtils.h"

#include <cmath>

double RoundMoney(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}
