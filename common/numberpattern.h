#pragma once

// A small formatter for the display patterns of the calculators. The pattern language:
//   "0"  a digit that is always shown
//   "#"  a digit shown only when significant (integer digits before the first "0" only if the
//        number has them; decimals only up to the last non-zero one)
//   ","  between digit places: group the integer digits by thousands with ","
//   "."  the decimal point, always written when the pattern has one
//   "E+00" / "E-00" (also "e"): scientific form, "E", the exponent's sign ("+" always shows it,
//        "-" only for negative exponents), at least as many exponent digits as zeros
//   "\x" the literal character x; any other character is copied as it stands
//   ";"  separates sections: positive;negative;zero;empty. With a negative section, a negative
//        value is formatted from its magnitude with that section (which writes its own sign); with
//        only one section a negative value gets "-" in front. A zero section serves values that
//        round to zero in the positive section.
//   "Standard" is the named format "#,##0.00".
// The value is rounded to 15 significant digits first, then to the last place the pattern shows
// (halves away from zero). Grouping is "," and the point "." whatever the system locale. A value
// whose shown digits are all zero carries no "-". Infinity and NaN are not formatted (callers
// check first); the function returns "" for them.
#include <optional>
#include <string>
#include <string_view>

namespace qwerl {

std::string FormatPattern(double value, std::string_view pattern);

namespace detail {

// One section of a pattern, as read.
struct PatternSection {
    std::string prefix;    // literal text before the number
    std::string suffix;    // literal text after it
    std::string intPlaces; // "0" and "#" before the point (or the mantissa's)
    std::string decPlaces; // "0" and "#" after the point
    bool point = false;
    bool grouping = false;
    bool scientific = false;
    bool exponentPlus = false; // "E+": the sign is always written
    int exponentDigits = 0;
    char exponentLetter = 'E';
    int minInt = 0; // "0" places before the point
    int minDec = 0; // decimals up to the last "0" place
};

} // namespace detail

// A pattern read once, for callers that format many numbers with it: format(value) gives what
// FormatPattern(value, pattern) gives.
class NumberPattern {
public:
    explicit NumberPattern(std::string_view pattern);
    std::string format(double value) const;

private:
    detail::PatternSection m_positive;
    std::optional<detail::PatternSection> m_negative; // a non-empty second section
    std::optional<detail::PatternSection> m_zero;     // a non-empty third section
};

} // namespace qwerl
