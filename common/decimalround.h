#pragma once

// A double carries about 15 significant decimal digits; what lies beyond is binary noise that no
// adding machine shows. These helpers cut it off.
namespace qwerl {

// value rounded to `digits` significant decimal digits (halves away from zero, decided on the
// exact decimal expansion of the double). Zero, infinities and NaN come back unchanged.
double RoundToSignificant(double value, int digits = 15);

// The result of a + b or a - b rounded to 15 significant digits of the larger operand's magnitude,
// so cancellation leaves no residue: 504.99 - 375 - 35 - 5 - 30 - 59.99 totals exactly 0, and
// 0.3 - 0.1 - 0.2 is 0. Non-finite results come back unchanged.
double RoundSum(double result, double a, double b);

} // namespace qwerl
