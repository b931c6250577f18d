// The pattern formatter: any double through the calculators' own patterns and through arbitrary
// ones. Short fixed-point patterns ("#,##0.00", "0.0#", "#") built from the input are checked
// against an exact decimal computation: the double's exact decimal value rounded to 15
// significant digits, then to the pattern's last decimal place with halves away from zero, must
// be the number shown, with its sign, its grouping and between the pattern's least and most
// decimals.
//
// Input: 8 bytes of a double, then the pattern's bytes. The same 8 bytes also make a decimal
// number of up to 12 digits with up to 8 decimals («2.9999», «0.125»), read as the nearest
// double, so that values next to a rounding step are common.
#include "fuzz/fuzzcheck.h"
#include "common/numberpattern.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A non-negative decimal: its digits, most significant first, and how many of them stand after
// the point.
struct Decimal {
    std::string digits;
    int decimals = 0;
};

// The exact value of a finite double's magnitude: m * 2^e is m * 5^-e / 10^-e.
Decimal ExactDecimal(double value)
{
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    while (mantissa != 0 && mantissa % 2 == 0) {
        mantissa /= 2;
        ++exponent;
    }
    std::vector<int> little; // digits, least significant first
    for (; mantissa != 0; mantissa /= 10)
        little.push_back(int(mantissa % 10));
    const auto multiply = [&little](int factor) {
        int carry = 0;
        for (int& digit : little) {
            const int product = digit * factor + carry;
            digit = product % 10;
            carry = product / 10;
        }
        for (; carry != 0; carry /= 10)
            little.push_back(carry % 10);
    };
    for (int i = 0; i < exponent; ++i)
        multiply(2);
    for (int i = 0; i < -exponent; ++i)
        multiply(5);
    Decimal exact;
    for (auto digit = little.rbegin(); digit != little.rend(); ++digit)
        exact.digits += char('0' + *digit);
    if (exact.digits.empty())
        exact.digits = "0";
    exact.decimals = exponent < 0 ? -exponent : 0;
    return exact;
}

void AddOne(std::string& digits)
{
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Keeps `keep` leading digits of d, rounding up or down; the dropped places become zeros before
// the point or disappear after it.
Decimal Cut(const Decimal& d, std::size_t keep, bool up)
{
    const std::size_t dropped = d.digits.size() - keep;
    Decimal cut{d.digits.substr(0, keep), d.decimals - int(dropped)};
    if (cut.digits.empty())
        cut.digits = "0";
    if (up)
        AddOne(cut.digits);
    if (cut.decimals < 0) {
        cut.digits.append(std::size_t(-cut.decimals), '0');
        cut.decimals = 0;
    }
    return cut;
}

std::string WithoutLeadingZeros(std::string digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// d rounded to 15 significant digits: one result, or both neighbours of an exact half.
std::vector<Decimal> RoundToFifteen(const Decimal& d)
{
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos || d.digits.size() - first <= 15)
        return {d};
    const std::size_t keep = first + 15;
    const char next = d.digits[keep];
    const bool beyondHalf = d.digits.find_first_not_of('0', keep + 1) != std::string::npos;
    if (next == '5' && !beyondHalf)
        return {Cut(d, keep, false), Cut(d, keep, true)};
    return {Cut(d, keep, next >= '5')};
}

// The digits of d rounded to `decimals` places, halves away from zero, without the point and
// without leading zeros ("0" for zero).
std::string RoundToPlaces(Decimal d, int decimals)
{
    if (d.decimals < decimals) {
        d.digits.append(std::size_t(decimals - d.decimals), '0');
        d.decimals = decimals;
    }
    const std::size_t dropped = std::size_t(d.decimals - decimals);
    if (d.digits.size() <= dropped)
        d.digits.insert(0, dropped + 1 - d.digits.size(), '0');
    const std::size_t keep = d.digits.size() - dropped;
    return WithoutLeadingZeros(dropped == 0 ? d.digits
                                            : Cut(d, keep, d.digits[keep] >= '5').digits);
}

// A short fixed-point pattern: one to four integer places ("0" or "#", a "," among them groups
// the digits), then maybe a point and up to five decimal places.
struct ShortPattern {
    std::string text;
    bool grouping = false;
    bool point = false;
    int minInt = 0;
    int minDec = 0; // decimals up to the last "0"
    int maxDec = 0;
};

ShortPattern MakePattern(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    const auto next = [&] { return at < size ? data[at++] : std::uint8_t(0); };
    ShortPattern p;
    const int places = 1 + next() % 4;
    for (int i = 0; i < places; ++i) {
        const int shape = next() % 4;
        if (i > 0 && shape == 3) {
            p.text += ',';
            p.grouping = true;
        }
        p.text += shape == 1 ? '0' : '#';
        p.minInt += shape == 1;
    }
    const int decimals = next() % 7 - 1;
    p.point = decimals >= 0;
    if (p.point)
        p.text += '.';
    for (int i = 0; i < decimals; ++i) {
        const bool zero = next() % 2 == 0;
        p.text += zero ? '0' : '#';
        if (zero)
            p.minDec = i + 1;
    }
    p.maxDec = std::max(decimals, 0);
    return p;
}

std::string Grouped(const std::string& digits)
{
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

void CheckAgainstExact(double value, const ShortPattern& p)
{
    const std::string text = qwerl::FormatPattern(value, p.text);
    // Far beyond any place a short pattern shows: the exact value is not worth computing.
    if (std::fabs(value) >= 1e30)
        return;
    std::vector<std::string> wanted;
    if (std::fabs(value) < 1e-30) {
        wanted.push_back("0");
    } else {
        for (const Decimal& rounded : RoundToFifteen(ExactDecimal(value)))
            wanted.push_back(RoundToPlaces(rounded, p.maxDec));
    }

    std::string_view shown = text;
    const bool minus = shown.starts_with('-');
    if (minus)
        shown.remove_prefix(1);
    const std::size_t point = shown.find('.');
    FUZZ_CHECK((point != std::string_view::npos) == p.point, "%.17g with %s gave %s", value,
               p.text.c_str(), text.c_str());
    const std::string_view whole = shown.substr(0, point);
    const std::string_view places =
        point == std::string_view::npos ? std::string_view() : shown.substr(point + 1);
    std::string digits(whole);
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    FUZZ_CHECK(digits.find_first_not_of("0123456789") == std::string::npos
                   && places.find_first_not_of("0123456789") == std::string_view::npos,
               "%.17g with %s gave %s", value, p.text.c_str(), text.c_str());
    FUZZ_CHECK(whole == (p.grouping ? Grouped(digits) : digits), "%.17g with %s grouped as %s",
               value, p.text.c_str(), text.c_str());
    FUZZ_CHECK(int(digits.size()) >= p.minInt && int(places.size()) >= p.minDec
                   && int(places.size()) <= p.maxDec,
               "%.17g with %s gave %s", value, p.text.c_str(), text.c_str());

    std::string number = digits + std::string(places);
    number.append(std::size_t(p.maxDec) - places.size(), '0');
    // "#" shows nothing at all for zero.
    number = WithoutLeadingZeros(number);
    const auto match = std::find(wanted.begin(), wanted.end(), number);
    FUZZ_CHECK(match != wanted.end(), "%.17g with %s gave %s, not %s (%d decimals)", value,
               p.text.c_str(), text.c_str(), wanted.front().c_str(), p.maxDec);
    FUZZ_CHECK(minus == (value < 0 && *match != "0"), "%.17g with %s gave %s", value,
               p.text.c_str(), text.c_str());
}

// The nearest double to a decimal of up to 12 digits with up to 8 of them after the point.
double DecimalValue(std::uint64_t bits)
{
    const std::uint64_t digits = bits % 1000000000000ULL;
    const int decimals = int((bits >> 40) % 9);
    std::string text = std::to_string(digits) + "e-" + std::to_string(decimals);
    if (bits >> 63)
        text.insert(0, "-");
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double))
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const std::string pattern(reinterpret_cast<const char*>(data + sizeof value),
                              size - sizeof value);
    static const char* const own[] = {
        "#,,0.###############", "Standard", "#,,0.0000",
        "0.00000000000000E+00", "0.E+00",   "###,###,###.0000;\\-###,###,###.0000;0.0000;0.0",
    };
    for (const char* p : own) {
        const std::string text = qwerl::FormatPattern(value, p);
        if (!std::isfinite(value)) {
            FUZZ_CHECK(text.empty(), "%s", text.c_str());
            continue;
        }
        FUZZ_CHECK(!text.empty(), "%.17g with %s", value, p);
        FUZZ_CHECK(text.find_first_of("ni") == std::string::npos, "%s", text.c_str());
        // At most 309 integer digits, their groups, the pattern's decimals and its other
        // characters.
        FUZZ_CHECK(text.size() <= 450, "%zu characters for %.17g", text.size(), value);
    }
    if (pattern.size() <= 4096) {
        const std::string text = qwerl::FormatPattern(value, pattern);
        FUZZ_CHECK(text.size() <= 2 * pattern.size() + 450, "%zu characters", text.size());
    }

    const ShortPattern shortPattern = MakePattern(data + sizeof value, size - sizeof value);
    // The tape calculator's fixed format and the named one are short patterns too.
    const ShortPattern fixedFour{"#,,0.0000", true, true, 1, 4, 4};
    const ShortPattern standard{"Standard", true, true, 1, 2, 2};
    for (const double v : {value, DecimalValue(bits)}) {
        if (!std::isfinite(v))
            continue;
        for (const ShortPattern* p : {&shortPattern, &fixedFour, &standard})
            CheckAgainstExact(v, *p);
    }
    return 0;
}
