#include "common/twips.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(TwipsToPixels, RoundsHalvesAwayFromZeroOverTheWholeRange)
{
    struct Case {
        int twips;
        int pixels;
    } const cases[] = {
        {0, 0}, {7, 0}, {8, 1}, {15, 1}, {120, 8}, {3345, 223}, {-7, 0}, {-8, -1}, {-120, -8},
        {INT_MAX, 143165576}, {INT_MIN, -143165577},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qwerl::TwipsToPixels(c.twips), c.pixels) << c.twips;
}

} // namespace
