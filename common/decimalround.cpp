#include "common/decimalround.h"

#include "common/decimaldigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qwerl {
namespace detail {

DecimalDigits ToDecimalDigits(double value, int significant)
{
    DecimalDigits d;
    if (value == 0) {
        d.digits = "0";
        return d;
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   std::clamp(significant, 1, 17) - 1);
    const std::string s(buf, res.ptr);
    std::size_t i = 0;
    if (s[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t ePos = s.find('e');
    for (std::size_t j = i; j < ePos; ++j) {
        if (s[j] != '.')
            d.digits += s[j];
    }
    d.exponent = std::atoi(s.c_str() + ePos + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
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

double RoundToSignificant(double value, int digits)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    const detail::DecimalDigits d = detail::ToDecimalDigits(value, digits);
    std::string text =
        (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent + 1);
    double out = value;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

double RoundSum(double result, double a, double b)
{
    const double larger = std::max(std::fabs(a), std::fabs(b));
    if (larger == 0 || result == 0 || !std::isfinite(result) || !std::isfinite(larger))
        return result;
    // The last of the larger operand's 15 significant digits stands at 10^(e - 14).
    const int e = detail::ToDecimalDigits(larger, 17).exponent;
    const int resultExponent = detail::ToDecimalDigits(result, 17).exponent;
    const int keep = resultExponent - (e - 14) + 1;
    if (keep >= 17)
        return result;
    detail::DecimalDigits d = detail::ToDecimalDigits(result, 17);
    detail::RoundDigits(d, keep);
    if (d.digits == "0")
        return 0.0;
    std::string text =
        (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent + 1);
    double out = result;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

} // namespace qwerl
