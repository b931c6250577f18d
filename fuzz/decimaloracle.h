#pragma once

// Exact decimals for the fuzz targets' arithmetic oracles: numbers below 10^12 with up to two
// decimals, held in hundredths, so every sum of them is exact; the engines must show the double
// nearest to it.
#include "fuzz/fuzzinput.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace qwerl {

using Hundredths = std::int64_t;
// Sums stay below 10^12 (10^14 hundredths): an operator that would leave it is turned.
constexpr Hundredths OracleLimit = Hundredths(1000000000000) * 100;

// Whether to add next to sum: as wished, unless the result would leave 10^12; then the other way.
inline bool AddWithinLimit(bool add, Hundredths sum, Hundredths next)
{
    const Hundredths result = add ? sum + next : sum - next;
    return result >= OracleLimit || result <= -OracleLimit ? !add : add;
}

// "-12.05", "0.00": always two decimals.
inline std::string DecimalText(Hundredths value)
{
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    while (digits.size() < 3)
        digits.insert(digits.begin(), '0');
    digits.insert(digits.end() - 2, '.');
    return (negative ? "-" : "") + digits;
}

// The double nearest to a decimal, as the engines read a typed number.
inline double NearestDouble(Hundredths value)
{
    const std::string text = DecimalText(value);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

// A non-negative number with no, one or two decimals and up to maxDigits integer digits, and the
// text that types it ("7", "12.5", "3.05").
struct OracleNumber {
    Hundredths value = 0;
    std::string text;
};

inline OracleNumber ReadNumber(FuzzInput& in, int maxDigits)
{
    const int shape = in.byte();
    const int decimals = shape % 3;
    const int digits = 1 + (shape / 3) % maxDigits;
    std::uint64_t whole = 0;
    for (int i = 0; i < 5; ++i)
        whole = whole << 8 | in.byte();
    std::uint64_t scale = 1;
    for (int i = 0; i < digits; ++i)
        scale *= 10;
    whole %= scale;
    const int fraction = decimals == 0 ? 0 : decimals == 1 ? in.byte() % 10 : in.byte() % 100;
    OracleNumber n;
    n.value = Hundredths(whole) * 100 + (decimals == 1 ? fraction * 10 : fraction);
    n.text = std::to_string(whole);
    if (decimals == 1)
        n.text += "." + std::to_string(fraction);
    else if (decimals == 2)
        n.text += (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
    return n;
}

} // namespace qwerl
