/*
 * Checks the conversions between double and text. GeneralText writes up to 15 significant digits,
 * LeadingNumber reads the number a text starts with, and WholeTextNumber takes a text only when
 * all of it is a number. One test writes and reads in turn, so a change to either side can break
 * it.
 */
#include "common/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TextCase {
    double value;
    const char* text;
};

TEST(GeneralText, PlainDecimalsAndExponentForms)
{
    // Plain digits last as long as 15 of them reach: 999999999999999 stays plain and 1e15 switches
    // to an exponent. At the small end 0.0001 is plain and 0.00005 is not.
    const TextCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {12, "12"},
        {-4, "-4"},
        {0.5, "0.5"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1234.5, "1234.5"},
        {0.0001, "0.0001"},
        {0.00005, "5E-05"},
        {1.5e-7, "1.5E-07"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {-2.5e300, "-2.5E+300"},
        {100.28999999999999, "100.29"},
        {123456789012345678.0, "1.23456789012346E+17"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(qwerl::GeneralText(c.value), c.text) << c.value;
}

TEST(GeneralText, ReadsBackToTheValueRoundedTo15Digits)
{
    // 0.1 + 0.2 is written as 0.3 and reads back as a slightly different double, so the texts are
    // compared exactly and the values only within a tolerance.
    const double values[] = {1.0 / 3,  2.0 / 3,   1e-300,  1.7976931348623157e308,
                             4.9e-324, 0.1 + 0.2, -123.456};
    for (double v : values) {
        const double back = qwerl::LeadingNumber(qwerl::GeneralText(v));
        EXPECT_EQ(qwerl::GeneralText(back), qwerl::GeneralText(v)) << v;
        // For 4.9e-324 the tolerance itself underflows to 0, so that value has to come back
        // exactly.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
    }
}

struct ReadCase {
    const char* text;
    double value;
};

TEST(LeadingNumber, StrictReadingOfTypedEntries)
{
    // Reading stops at the first character that does not fit, and an exponent without digits is
    // dropped, so "2E+" gives 2. Leading blanks and a plus sign count as no number here.
    const ReadCase cases[] = {
        {"0.", 0},     {"-", 0},        {".", 0},       {"-.", 0},  {"12.50", 12.5}, {"-0.5", -0.5},
        {"1E3", 1000}, {"1e-2x", 0.01}, {"2E", 2},      {"2E+", 2}, {"12abc", 12},   {"abc", 0},
        {" 16", 0},    {"+5", 0},       {"1.2.3", 1.2}, {"", 0},
    };
    for (const ReadCase& c : cases)
        EXPECT_DOUBLE_EQ(qwerl::LeadingNumber(c.text), c.value) << c.text;
}

TEST(LeadingNumber, OptionsForTheOtherReadings)
{
    // Blanks are skipped only before the number: "1 2" still ends at the inner blank and gives 1.
    qwerl::NumberReading blanks;
    blanks.skipLeadingBlanks = true;
    EXPECT_DOUBLE_EQ(qwerl::LeadingNumber("  \t-7.5", blanks), -7.5);
    EXPECT_DOUBLE_EQ(qwerl::LeadingNumber("1 2", blanks), 1);

    // Here whitespace inside the number is passed over too, so "1 2\n3" gives 123, and D works as
    // E: "1D2" is 100.
    qwerl::NumberReading loose;
    loose.ignoreWhitespace = true;
    loose.allowPlus = true;
    loose.allowDExponent = true;
    const ReadCase cases[] = {
        {" 16", 16}, {"1 2\n3", 123}, {"+4", 4}, {"1D2", 100}, {"- 5", -5}, {"12.", 12}, {"abc", 0},
    };
    for (const ReadCase& c : cases)
        EXPECT_DOUBLE_EQ(qwerl::LeadingNumber(c.text, loose), c.value) << c.text;
}

TEST(LeadingNumber, OutOfRangeGivesInfinityOrZero)
{
    EXPECT_EQ(qwerl::LeadingNumber("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(qwerl::LeadingNumber("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(qwerl::LeadingNumber(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(qwerl::LeadingNumber("1e-999"), 0.0);
    // A zero mantissa stays zero however large the exponent is.
    EXPECT_EQ(qwerl::LeadingNumber("0.000e99999"), 0.0);
}

TEST(WholeTextNumber, AcceptsOnlyACompleteNumber)
{
    EXPECT_EQ(qwerl::WholeTextNumber("12."), 12.0);
    EXPECT_EQ(qwerl::WholeTextNumber(" 16"), 16.0);
    EXPECT_EQ(qwerl::WholeTextNumber("-1.5E3 "), -1500.0);
    EXPECT_EQ(qwerl::WholeTextNumber("+2"), 2.0);
    // "1E" is refused here, although LeadingNumber would read the digit before the E.
    for (const char* bad : {"-", "", " ", "abc", "1x", "1E", "1.2.3", "--1"})
        EXPECT_FALSE(qwerl::WholeTextNumber(bad).has_value()) << bad;
}

} // namespace
