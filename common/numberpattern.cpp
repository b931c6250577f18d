/*
 * Turns a double into display text in two stages, reading the pattern once and then applying it to
 * values. The constructor splits the pattern and parses up to three sections into place strings,
 * literals and flags. format renders the value's decimal digits with the positive section first
 * and lets the outcome choose: all zeros go to the zero section, a remaining negative value to the
 * negative section or a plain minus sign. Rendering works on copies of the digits, so one
 * section's rounding cannot reach another.
 */
#include "common/numberpattern.h"

#include "common/decimaldigits.h"
#include "common/decimalround.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qwerl {
namespace {

using detail::PatternSection;

// Keeps the backslash of an escape, since Parse resolves it later; here it only stops an escaped
// semicolon from splitting. The result has at least one element, even for an empty pattern, and
// the constructor relies on that for sections[0].
std::vector<std::string> SplitSections(std::string_view pattern)
{
    std::vector<std::string> sections(1);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            sections.back() += c;
            sections.back() += pattern[++i];
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

// The position of the last "0" counts, so a "#" before it is fixed too: "#0#" gives 2.
int MinimumDecimals(const std::string& places)
{
    const std::size_t last = places.find_last_of('0');
    return last == std::string::npos ? 0 : static_cast<int>(last) + 1;
}

// A literal between two digit places lands in the suffix: "0-0" is read as places "00" with suffix
// "-".
PatternSection Parse(std::string_view text)
{
    PatternSection s;
    bool seenPlace = false;
    bool afterPoint = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            (seenPlace ? s.suffix : s.prefix) += text[++i];
        } else if ((c == '0' || c == '#') && !s.scientific) {
            seenPlace = true;
            (afterPoint ? s.decPlaces : s.intPlaces) += c;
        } else if (c == '.' && !afterPoint && !s.scientific) {
            seenPlace = true;
            afterPoint = true;
            s.point = true;
        } else if (c == ',' && seenPlace && !afterPoint && !s.scientific) {
            s.grouping = true;
        } else if ((c == 'E' || c == 'e') && seenPlace && !s.scientific && i + 1 < text.size()
                   && (text[i + 1] == '+' || text[i + 1] == '-')) {
            s.scientific = true;
            s.exponentLetter = c;
            s.exponentPlus = text[i + 1] == '+';
            ++i;
            while (i + 1 < text.size() && text[i + 1] == '0') {
                ++s.exponentDigits;
                ++i;
            }
        } else {
            (seenPlace ? s.suffix : s.prefix) += c;
        }
    }
    s.minInt = static_cast<int>(std::count(s.intPlaces.begin(), s.intPlaces.end(), '0'));
    s.minDec = MinimumDecimals(s.decPlaces);
    return s;
}

std::string Group(const std::string& digits)
{
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // Counts from the right: with 7 digits, commas go before indexes 1 and 4, giving
        // 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Formats a magnitude given by its 15 significant digits; sets allZero when no shown digit is 1-9.
std::string FormatMagnitude(detail::DecimalDigits d, const PatternSection& s, bool& allZero)
{
    const int maxDec = static_cast<int>(s.decPlaces.size());
    const int minDec = s.minDec;
    const int minInt = s.minInt;
    std::string intPart;
    std::string decPart;
    std::string exponentText;
    if (s.scientific) {
        const int mantissaInt = std::max<int>(1, static_cast<int>(s.intPlaces.size()));
        detail::RoundDigits(d, mantissaInt + maxDec);
        // The exponent counts from the last integer digit of the mantissa: 12340 with "##0.0E+0"
        // has exponent 4, less 2, which gives 123.4E+2.
        int exponent = d.digits == "0" ? 0 : d.exponent - (mantissaInt - 1);
        std::string digits = d.digits;
        if (digits == "0")
            digits.clear();
        digits.resize(static_cast<std::size_t>(mantissaInt + maxDec), '0');
        intPart = digits.substr(0, mantissaInt);
        decPart = digits.substr(mantissaInt);
        exponentText += s.exponentLetter;
        if (exponent < 0)
            exponentText += '-';
        else if (s.exponentPlus)
            exponentText += '+';
        std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        if (static_cast<int>(e.size()) < s.exponentDigits)
            e.insert(0, static_cast<std::size_t>(s.exponentDigits) - e.size(), '0');
        exponentText += e;
    } else {
        // Keep the digits down to the last decimal place shown.
        detail::RoundDigits(d, d.exponent + 1 + maxDec);
        if (d.digits != "0") {
            const int n = static_cast<int>(d.digits.size());
            // 1234.5 has digits 12345 and exponent 3, so four digits stand before the point; 1200
            // has only 12 and gets two zeros; 0.05 has intCount -1 and gets one zero ahead of its
            // 5.
            const int intCount = d.exponent + 1; // digits before the point
            if (intCount > 0) {
                intPart = d.digits.substr(0, std::min(n, intCount));
                if (n < intCount)
                    intPart.append(static_cast<std::size_t>(intCount - n), '0');
                if (n > intCount)
                    decPart = d.digits.substr(intCount);
            } else {
                decPart.assign(static_cast<std::size_t>(-intCount), '0');
                decPart += d.digits;
            }
        }
        decPart.resize(static_cast<std::size_t>(maxDec), '0');
    }
    // The decimals now have full width, so optional zeros are cut back again: 1.5 with "0.0##"
    // goes from 500 to 5.
    while (static_cast<int>(decPart.size()) > minDec && decPart.back() == '0')
        decPart.pop_back();
    if (static_cast<int>(intPart.size()) < minInt)
        intPart.insert(0, static_cast<std::size_t>(minInt) - intPart.size(), '0');
    allZero = intPart.find_first_of("123456789") == std::string::npos
              && decPart.find_first_of("123456789") == std::string::npos;
    std::string out;
    out.reserve(s.prefix.size() + intPart.size() * 4 / 3 + 1 + decPart.size() + exponentText.size()
                + s.suffix.size());
    out += s.prefix;
    // Padding precedes grouping, so filled-in zeros are grouped too: 12 with "0,000" gives 0,012.
    out += s.grouping ? Group(intPart) : intPart;
    if (s.point)
        out += '.';
    out += decPart;
    out += exponentText;
    out += s.suffix;
    return out;
}

} // namespace

NumberPattern::NumberPattern(std::string_view pattern)
{
    // The lowered copy serves only the name comparison; other patterns are parsed as given, so
    // literals keep their case.
    std::string lower(pattern);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const std::vector<std::string> sections =
        SplitSections(lower == "standard" ? std::string_view("#,##0.00") : pattern);
    m_positive = Parse(sections[0]);
    // An empty section stays unset, which format treats as absent; sections past the third are
    // ignored.
    if (sections.size() >= 2 && !sections[1].empty())
        m_negative = Parse(sections[1]);
    if (sections.size() >= 3 && !sections[2].empty())
        m_zero = Parse(sections[2]);
}

std::string NumberPattern::format(double value) const
{
    if (!std::isfinite(value))
        return "";
    // The value rounded to 15 significant digits has these digits, and its sign.
    detail::DecimalDigits digits = detail::ToDecimalDigits(value, 15);
    const bool negative = digits.negative;
    digits.negative = false;
    bool allZero = false;
    const std::string plain = FormatMagnitude(digits, m_positive, allZero);
    bool unused = false;
    // Comes before the sign test, so -0.001 under "0.00" gets no minus. The zero section is given
    // a true zero, so the small remainder cannot show up in its places.
    if (allZero && m_zero)
        return FormatMagnitude(detail::ToDecimalDigits(0.0, 15), *m_zero, unused);
    if (negative && !allZero) {
        if (m_negative)
            return FormatMagnitude(digits, *m_negative, unused);
        return "-" + plain;
    }
    return plain;
}

std::string FormatPattern(double value, std::string_view pattern)
{
    return NumberPattern(pattern).format(value);
}

} // namespace qwerl
