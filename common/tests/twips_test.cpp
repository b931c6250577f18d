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
        {0, 0},
        {7, 0},
        {8, 1},
        {15, 1},
        {120, 8},
        {3345, 223},
        {-7, 0},
        {-8, -1},
        {-120, -8},
        {INT_MAX, 143165576},
        {INT_MIN, -143165577},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qwerl::TwipsToPixels(c.twips), c.pixels) << c.twips;
}

TEST(PixelsToTwips, SaturatesAtTheEndsOfTheIntRange)
{
    // A stored position of INT_MIN twips becomes -143165577 pixels; back in twips that is below
    // INT_MIN, and must come back as INT_MIN rather than wrap to a large positive number.
    struct Case {
        int pixels;
        int twips;
    } const cases[] = {
        {0, 0},
        {1, 15},
        {-1, -15},
        {143165576, 2147483640},
        {-143165576, -2147483640},
        {143165577, INT_MAX},
        {-143165577, INT_MIN},
        {INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qwerl::PixelsToTwips(c.pixels), c.twips) << c.pixels;
}

TEST(StoredTwips, KeepsThePlaceReadUntilTheWindowMoves)
{
    struct Case {
        int placedTwips;
        int nowPixels;
        int stored;
    } const cases[] = {
        {250, 17, 250}, // not moved: 250 twips is shown at 17 pixels
        {250, 18, 270}, // moved by a pixel
        {120, 8, 120},
        {1007, 67, 1007},
        {-7, 0, -7},
        {INT_MIN, -143165577, INT_MIN},
        {INT_MAX, 143165576, INT_MAX},
        {INT_MIN, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qwerl::StoredTwips(c.placedTwips, c.nowPixels), c.stored)
            << c.placedTwips << " at " << c.nowPixels;
}

} // namespace
