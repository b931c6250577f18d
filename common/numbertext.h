#pragma once

// Text <-> number conversions shared by the three calculators.
//
// GeneralText is the one number-to-text form of the suite: at most 15 significant digits, no
// trailing zeros, no grouping, "-" in front of a negative value, "0" before the point below 1,
// plain decimals for magnitudes in [1E-04, 1E+15), an exponent form otherwise («1E+15», «5E-05»,
// «1.5E-07», «-2.5E+300»). Zero is always "0". Reading the text back with LeadingNumber gives the
// value rounded to 15 significant digits. Infinity and NaN have no text: callers check first.
#include <optional>
#include <string>
#include <string_view>

namespace qwerl {

std::string GeneralText(double value);

// How LeadingNumber reads the start of a text. The default is the strict form the tape and RPN
// calculators type: an optional "-", digits with at most one ".", an optional exponent.
struct NumberReading {
    bool skipLeadingBlanks = false; // blanks (and tabs) before the number are skipped
    bool ignoreWhitespace = false;  // blanks, tabs, CR and LF are ignored wherever they stand
    bool allowPlus = false;         // a leading "+" is accepted as a sign
    bool allowDExponent = false;    // "D"/"d" works as an exponent letter like "E"/"e"
};

// The value of the longest numeric prefix of text; a text without a digit there reads as 0
// («-», «.», «-.», «abc»). An exponent letter not followed by digits ends the number before it.
// A prefix beyond the double range gives +-infinity (callers that must not show it check
// std::isfinite); a tiny one underflows to 0.
double LeadingNumber(std::string_view text, const NumberReading& how = {});

// The whole text, apart from surrounding blanks, must be a number (sign, digits, one point,
// exponent); otherwise there is no value. «12.», « 16», «-1.5E3» convert; «-», «», «abc», «1x»
// do not. Out-of-range magnitudes give +-infinity as above.
std::optional<double> WholeTextNumber(std::string_view text);

} // namespace qwerl
