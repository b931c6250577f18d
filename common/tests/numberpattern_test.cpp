/*
 * Checks FormatPattern against tables of a value, a pattern and the exact text expected. The
 * tables cover plain, scientific and sectioned patterns, and with them rounding, digit grouping
 * and the sign. The checks do not stop at a failing row, so one run shows every row that is wrong.
 */
#include "common/numberpattern.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct PatternCase {
    double value;
    const char* pattern;
    const char* text;
};

// The point is always written while each # digit is optional, so 12 gives "12." and 0.5 gives
// "0.5".
constexpr const char* Floating = "#,,0.###############";
constexpr const char* Fixed4 = "#,,0.0000";
// Sections for positive, negative and zero values come first, in that order. A # before the point
// writes no leading zero, so 0.25 gives ".2500".
constexpr const char* Rpn = "###,###,###.0000;\\-###,###,###.0000;0.0000;0.0";

TEST(FormatPattern, FloatingAndFixedTapePatterns)
{
    // Halves round on the decimal digits: 2.675 is stored slightly below that value and still
    // gives 2.68. -0.001 rounds to zero and loses its sign.
    const PatternCase cases[] = {
        {12, Floating, "12."},
        {12, "Standard", "12.00"},
        {12, Fixed4, "12.0000"},
        {1234.5, Floating, "1,234.5"},
        {1234.5, "Standard", "1,234.50"},
        {-1234.5, Floating, "-1,234.5"},
        {0.5, Floating, "0.5"},
        {0, Floating, "0."},
        {0, "Standard", "0.00"},
        {1.0 / 3, Floating, "0.333333333333333"},
        {2.0 / 3, Floating, "0.666666666666667"},
        {1.0 / 3, "Standard", "0.33"},
        {1e20, Floating, "100,000,000,000,000,000,000."},
        {3 * 33.43, Floating, "100.29"},
        {0.125, "Standard", "0.13"},
        {2.675, "Standard", "2.68"},
        {-0.001, "Standard", "0.00"},
        {999.999, "Standard", "1,000.00"},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(qwerl::FormatPattern(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

TEST(FormatPattern, ScientificPatterns)
{
    // At two decimals -9.999e99 rounds up to a mantissa of 10.00, which becomes -1.00 with the
    // exponent raised to 100, wider than its two places. With E- a positive exponent has no plus
    // sign.
    const PatternCase cases[] = {
        {1e30, "0.00000000000000E+00", "1.00000000000000E+30"},
        {123456789.5, "0.00E+00", "1.23E+08"},
        {0.000123, "0.000E+00", "1.230E-04"},
        {-9.999e99, "0.00E+00", "-1.00E+100"},
        {0, "0.000E+00", "0.000E+00"},
        {5, "0.E+00", "5.E+00"},
        {1234, "0.0E-00", "1.2E03"},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(qwerl::FormatPattern(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

TEST(FormatPattern, SectionedPattern)
{
    // 0.00001 rounds to zero at four places and has to read "0.0000"; the positive section would
    // give ".0000".
    const PatternCase cases[] = {
        {1234.5, Rpn, "1,234.5000"},
        {-1234.5, Rpn, "-1,234.5000"},
        {0.25, Rpn, ".2500"},
        {0, Rpn, "0.0000"},
        {1234567890, Rpn, "1,234,567,890.0000"},
        {0.00001, Rpn, "0.0000"},
        {-0.00001, Rpn, "0.0000"},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(qwerl::FormatPattern(c.value, c.pattern), c.text) << c.value;
}

TEST(FormatPattern, NonFiniteGivesNoText)
{
    EXPECT_EQ(qwerl::FormatPattern(std::numeric_limits<double>::infinity(), Floating), "");
    EXPECT_EQ(qwerl::FormatPattern(std::numeric_limits<double>::quiet_NaN(), Floating), "");
}

} // namespace
