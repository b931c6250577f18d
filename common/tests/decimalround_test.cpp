#include "common/decimalround.h"

#include <gtest/gtest.h>

namespace {

TEST(RoundSum, CancellationLeavesNoResidue)
{
    double total = 504.99;
    for (double v : {375.0, 35.0, 5.0, 30.0, 59.99})
        total = qwerl::RoundSum(total - v, total, v);
    EXPECT_EQ(total, 0.0);

    double r = qwerl::RoundSum(0.3 - 0.1, 0.3, 0.1);
    r = qwerl::RoundSum(r - 0.2, r, 0.2);
    EXPECT_EQ(r, 0.0);
}

TEST(RoundSum, KeepsTheDigitsOfTheLargerOperand)
{
    EXPECT_EQ(qwerl::RoundSum(0.1 + 0.2, 0.1, 0.2), 0.3);
    EXPECT_EQ(qwerl::RoundSum(1e-20 + 1e-21, 1e-20, 1e-21), 1.1e-20);
    // Small digits of a large sum are beyond 15 significant digits and go.
    EXPECT_EQ(qwerl::RoundSum(1e15 + 0.4, 1e15, 0.4), 1e15);
    EXPECT_EQ(qwerl::RoundSum(123456.789 + 1, 123456.789, 1), 123457.789);
}

TEST(RoundToSignificant, CutsBinaryNoise)
{
    EXPECT_EQ(qwerl::RoundToSignificant(3 * 33.43), 100.29);
    // 2.675 is stored as 2.67499999999999982...: rounded directly it goes down (the pattern
    // formatter, which rounds its 15-digit text, shows it as 2.68).
    EXPECT_EQ(qwerl::RoundToSignificant(2.675, 3), 2.67);
    EXPECT_EQ(qwerl::RoundToSignificant(0.0), 0.0);
    EXPECT_EQ(qwerl::RoundToSignificant(-1.23456, 2), -1.2);
}

} // namespace
