/*
 * Converts between doubles and text. GeneralText lays out up to 15 decimal digits in plain or
 * exponent form. The two readers share one path: a scanner collects sign and mantissa, the caller
 * gathers the exponent, and Convert hands both to from_chars and settles range errors. They differ
 * in what they make of text that does not fit: LeadingNumber keeps the prefix read so far, while
 * WholeTextNumber gives no value.
 */
#include "common/numbertext.h"

#include "common/decimaldigits.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qwerl {

std::string GeneralText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return "0";
    detail::DecimalDigits d = detail::ToDecimalDigits(value, 15);
    if (std::fabs(value) > 1.79769313486231e308) {
        // Rounded up to 15 digits the largest doubles would read back as infinity: cut instead.
        d = detail::ToDecimalDigits(value, 17);
        // A double above that bound begins with the digits 179769313486231, so this only cuts and
        // never pads; the largest one becomes 1.79769313486231E+308.
        d.digits.resize(15);
        while (d.digits.size() > 1 && d.digits.back() == '0')
            d.digits.pop_back();
    }
    std::string out = d.negative ? "-" : "";
    const std::string& digits = d.digits;
    const int n = static_cast<int>(digits.size());
    // d.exponent is the power of ten of the first digit. 0.00012 has exponent -4 and gets three
    // zeros after "0."; 1200 has digits 12 and exponent 3 and gets two zeros; 12.5 has exponent 1
    // and splits after its second digit.
    if (d.exponent >= -4 && d.exponent < 15) {
        if (d.exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
            out += digits;
        } else if (n <= d.exponent + 1) {
            out += digits;
            out.append(static_cast<std::size_t>(d.exponent + 1 - n), '0');
        } else {
            out += digits.substr(0, d.exponent + 1);
            out += '.';
            out += digits.substr(d.exponent + 1);
        }
        return out;
    }
    out += digits[0];
    if (n > 1) {
        out += '.';
        out += digits.substr(1);
    }
    const int e = d.exponent;
    out += e < 0 ? "E-" : "E+";
    const int mag = e < 0 ? -e : e;
    if (mag < 10)
        out += '0';
    out += std::to_string(mag);
    return out;
}

namespace {

// Unlike IsWhite it excludes line ends, so WholeTextNumber rejects a text that ends in a newline.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The scanned parts of a number, ready for from_chars.
struct Scanned {
    bool negative = false;
    std::string mantissa; // digits and at most one "."
    bool hasDigit = false;
    std::string exponent; // optional sign and digits, "" when none
    std::size_t end = 0;  // index after the last character taken
};

// The sign is taken even when no digit follows, so callers must test hasDigit before using the
// result. A second point ends the number: "1.2.3" yields "1.2". The 0 that next returns at the end
// is neither digit nor point, so it stops the loop.
template <typename Next>
Scanned Scan(Next&& next, const NumberReading& how)
{
    // next(peek) returns the next character (0 at the end) and advances unless peeking.
    Scanned s;
    char c = next(true);
    if (c == '-' || (how.allowPlus && c == '+')) {
        s.negative = c == '-';
        next(false);
        c = next(true);
    }
    bool point = false;
    while (IsDigit(c) || (c == '.' && !point)) {
        if (c == '.')
            point = true;
        else
            s.hasDigit = true;
        s.mantissa += c;
        next(false);
        c = next(true);
    }
    return s;
}

// Scan for text read as it stands (no whitespace dropped inside), from pos on: the same parts,
// taken by one pass over the text instead of a call per character.
Scanned ScanText(std::string_view text, std::size_t& pos, const NumberReading& how)
{
    Scanned s;
    if (pos < text.size() && (text[pos] == '-' || (how.allowPlus && text[pos] == '+'))) {
        s.negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t start = pos;
    bool point = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (static_cast<unsigned char>(c - '0') < 10) // a digit, in one compare
            s.hasDigit = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    s.mantissa.assign(text.substr(start, pos - start));
    return s;
}

// The mantissa arrives without its sign because from_chars rejects a leading plus; the minus is
// applied at the end, also to infinity and zero.
double Convert(const Scanned& s, const std::string& exponent)
{
    if (!s.hasDigit)
        return 0.0;
    std::string text = s.mantissa;
    if (!exponent.empty())
        text += "e" + exponent;
    double value = 0;
    const auto res =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars leaves value unchanged on a range error, so the result has to be worked out here.
    if (res.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the decimal exponent of the first digit.
        long long e = 0;
        if (!exponent.empty()) {
            const std::string digits =
                exponent[0] == '+' || exponent[0] == '-' ? exponent.substr(1) : exponent;
            for (char c : digits) {
                e = e * 10 + (c - '0');
                // Stops a very long exponent before it can overflow e.
                if (e > 100000000)
                    break;
            }
            if (exponent[0] == '-')
                e = -e;
        }
        long long lead = 0;
        const std::size_t point = s.mantissa.find('.');
        const std::size_t intLen = point == std::string::npos ? s.mantissa.size() : point;
        std::size_t first = s.mantissa.find_first_of("123456789");
        if (first == std::string::npos)
            return 0.0;
        // Only the sign of e + lead matters, as range errors lie far from zero on both sides.
        // 1e400 gives 400 + 1 and infinity; 0.001e-400 gives -400 - 3 and zero.
        lead = first < intLen ? static_cast<long long>(intLen - first)
                              : -static_cast<long long>(first - intLen);
        value = e + lead > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return s.negative ? -value : value;
}

} // namespace

double LeadingNumber(std::string_view text, const NumberReading& how)
{
    std::size_t pos = 0;
    auto skip = [&] {
        if (how.ignoreWhitespace) {
            while (pos < text.size() && IsWhite(text[pos]))
                ++pos;
        }
    };
    if (how.skipLeadingBlanks || how.ignoreWhitespace) {
        while (pos < text.size()
               && (how.ignoreWhitespace ? IsWhite(text[pos]) : IsBlank(text[pos])))
            ++pos;
    }
    // Skips whitespace before each character when ignoreWhitespace is set, so "1 2" reads as 12.
    // It moves the same pos that ScanText moves, so the exponent is read right after the mantissa
    // whichever scanner ran.
    auto next = [&](bool peek) -> char {
        skip();
        if (pos >= text.size())
            return 0;
        const char c = text[pos];
        if (!peek)
            ++pos;
        return c;
    };
    Scanned s = how.ignoreWhitespace ? Scan(next, how) : ScanText(text, pos, how);
    if (!s.hasDigit)
        return 0.0;
    // The exponent is taken only when digits follow its letter (and optional sign).
    const std::size_t save = pos;
    std::string exponent;
    char c = next(true);
    // The letter itself is not stored: Convert writes its own "e", so a D exponent reaches
    // from_chars in a form it knows.
    const bool letter = c == 'E' || c == 'e' || (how.allowDExponent && (c == 'D' || c == 'd'));
    if (letter) {
        next(false);
        c = next(true);
        if (c == '+' || c == '-') {
            exponent += c;
            next(false);
            c = next(true);
        }
        bool any = false;
        while (IsDigit(c)) {
            any = true;
            exponent += c;
            next(false);
            c = next(true);
        }
        if (!any) {
            // Drops a sign taken without digits behind it, so "5E+x" reads as 5.
            exponent.clear();
            pos = save;
        }
    }
    return Convert(s, exponent);
}

std::optional<double> WholeTextNumber(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    const std::string_view body = text.substr(b, e - b);
    std::size_t pos = 0;
    NumberReading how;
    how.allowPlus = true;
    Scanned s = ScanText(body, pos, how);
    if (!s.hasDigit)
        return std::nullopt;
    std::string exponent;
    if (pos < body.size() && (body[pos] == 'E' || body[pos] == 'e')) {
        ++pos;
        if (pos < body.size() && (body[pos] == '+' || body[pos] == '-'))
            exponent += body[pos++];
        bool any = false;
        while (pos < body.size() && IsDigit(body[pos])) {
            exponent += body[pos++];
            any = true;
        }
        // Stricter than LeadingNumber: a letter without digits makes the whole text invalid, so
        // "5E" has no value.
        if (!any)
            return std::nullopt;
    }
    // A leftover character refuses the text, including a blank inside it as in "1 2".
    if (pos != body.size())
        return std::nullopt;
    return Convert(s, exponent);
}

} // namespace qwerl
