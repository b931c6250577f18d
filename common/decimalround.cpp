#include "common/decimalround.h"

#include "common/decimaldigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qwerl {
namespace detail {
namespace {

// The exponent of to_chars' scientific form, "e+05" or "e-300", from its "e" on.
int ExponentAfter(const char* e, const char* end)
{
    const char* p = e + 1;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    int exponent = 0;
    std::from_chars(p, end, exponent);
    return negative ? -exponent : exponent;
}

} // namespace

DecimalDigits ToDecimalDigits(double value, int significant)
{
    DecimalDigits d;
    if (value == 0) {
        d.digits = "0";
        return d;
    }
    // "-d.ddde+XX": at most 17 digits, read straight from the buffer (this runs for every number
    // the calculators show or round).
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   std::clamp(significant, 1, 17) - 1);
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    char digits[24];
    std::size_t n = 0;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits[n++] = *p;
    }
    d.exponent = ExponentAfter(p, res.ptr);
    while (n > 1 && digits[n - 1] == '0')
        --n;
    d.digits.assign(digits, n);
    return d;
}

void RoundDigits(DecimalDigits& d, int keep)
{
    if (d.digits == "0" || keep >= static_cast<int>(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits = "0";
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) {
        d.digits = "0";
        d.exponent = 0;
        d.negative = false;
    }
}

} // namespace detail

namespace {

// Where the first significant digit of a finite, non-zero value stands: ToDecimalDigits(value,
// 17).exponent, without building the digits.
int DecimalExponent(double value)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 16);
    return detail::ExponentAfter(std::find(buf, res.ptr, 'e'), res.ptr);
}

} // namespace

double RoundToSignificant(double value, int digits)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    // The correctly rounded digits, read back: a value out of range keeps the double it was.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   std::clamp(digits, 1, 17) - 1);
    double out = value;
    std::from_chars(buf, res.ptr, out);
    return out;
}

double RoundSum(double result, double a, double b)
{
    const double larger = std::max(std::fabs(a), std::fabs(b));
    if (larger == 0 || result == 0 || !std::isfinite(result) || !std::isfinite(larger))
        return result;
    // The last of the larger operand's 15 significant digits stands at 10^(e - 14).
    const int e = DecimalExponent(larger);
    detail::DecimalDigits d = detail::ToDecimalDigits(result, 17);
    const int keep = d.exponent - (e - 14) + 1;
    if (keep >= 17)
        return result;
    detail::RoundDigits(d, keep);
    if (d.digits == "0")
        return 0.0;
    // "-0.DIGITSeN": the rounded digits read back as a double.
    char text[64];
    char* p = text;
    if (d.negative)
        *p++ = '-';
    *p++ = '0';
    *p++ = '.';
    p = std::copy(d.digits.begin(), d.digits.end(), p);
    *p++ = 'e';
    p = std::to_chars(p, text + sizeof text, d.exponent + 1).ptr;
    double out = result;
    std::from_chars(text, p, out);
    return out;
}

} // namespace qwerl
