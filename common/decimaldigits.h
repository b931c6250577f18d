#pragma once

// The decimal digits of a double, as the shared conversions work on them: exact, locale-free
// (Qt programs run under the user's locale, which would give printf a "," for the point).
#include <string>

namespace qwerl::detail {

struct DecimalDigits {
    bool negative = false;
    std::string digits; // significant digits, no leading zeros; "0" for zero
    int exponent = 0;   // value = 0.d1d2d3... * 10^(exponent + 1), i.e. d1 stands at 10^exponent
};

// value (finite) correctly rounded to `significant` digits (1 to 17).
DecimalDigits ToDecimalDigits(double value, int significant);

// Rounds the digit string at `keep` digits (halves away from zero), carrying into the exponent.
// keep <= 0 rounds to either zero ("0") or one unit at the first dropped place.
void RoundDigits(DecimalDigits& d, int keep);

} // namespace qwerl::detail
