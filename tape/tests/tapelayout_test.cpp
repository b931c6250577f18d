/*
 * Checks the tape grid's geometry by handing measured sizes to plain functions, so no window or
 * real font is involved. LayoutTape turns one input into column widths, row height, row count and
 * number pattern; ScientificPattern is also called alone, with the digit widths that fit across.
 * Text is measured in pixels and the grid in twips, so the expected widths and heights depend on
 * the twips per pixel given last in each input.
 */
#include "tape/tapelayout.h"

#include <gtest/gtest.h>

namespace {

// The input of one layout and its expected results. The inputs in this table leave the mark
// measurements at their defaults, and column 1 is then four digit widths.
struct LayoutCase {
    const char* name;
    qwerl::TapeLayoutInput input;
    int digitWidth;
    int column0;
    int column1;
    int rowHeight;
    int visibleRows;
    int gridHeight;
    int charsAcross;
    const char* scientific;
};

TEST(LayoutTape, FollowsTheTapeFont)
{
    // The first row by numbers: 70 pixels of text make a digit 7 wide, column 1 is 4 * 7 * 15 =
    // 420, and column 0 is 4050 - 16 * 15 - 420 = 3390. A row is (16 + 2) * 15 = 270 high, 3165 /
    // 270 gives 11 whole rows, and 4050 / (7 * 15) gives 38 digits across. Digit width and row
    // count never fall below 1, even where nothing was measured or one row is taller than the
    // area.
    const LayoutCase cases[] = {
        {"70 x 16 pixels",
         {70, 16, 4050, 3165, 16, 15},
         7,
         3390,
         420,
         270,
         11,
         2970,
         38,
         "0.00000000000000E+00"},
        {"100 x 16 pixels",
         {100, 16, 4050, 3165, 16, 15},
         10,
         3210,
         600,
         270,
         11,
         2970,
         27,
         "0.0000000000000E+00"},
        {"79 x 16: digit width truncated",
         {79, 16, 4050, 3165, 16, 15},
         7,
         3390,
         420,
         270,
         11,
         2970,
         38,
         "0.00000000000000E+00"},
        {"20 point font",
         {150, 32, 4050, 3165, 16, 15},
         15,
         2910,
         900,
         510,
         6,
         3060,
         18,
         "0.0000E+00"},
        {"too wide for scientific decimals",
         {300, 40, 4050, 3165, 16, 15},
         30,
         2010,
         1800,
         630,
         5,
         3150,
         9,
         "0.E+00"},
        {"taller than the tape area",
         {70, 300, 4050, 3165, 16, 15},
         7,
         3390,
         420,
         4530,
         1,
         4530,
         38,
         "0.00000000000000E+00"},
        {"nothing measured",
         {0, 0, 4050, 3165, 16, 15},
         1,
         3750,
         60,
         30,
         105,
         3150,
         270,
         "0.00000000000000E+00"},
        {"twice the pixel density",
         {140, 32, 4050, 3165, 32, 7},
         14,
         3434,
         392,
         238,
         13,
         3094,
         41,
         "0.00000000000000E+00"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const qwerl::TapeLayout layout = qwerl::LayoutTape(c.input);
        EXPECT_EQ(layout.digitWidthPixels, c.digitWidth);
        EXPECT_EQ(layout.column0WidthTwips, c.column0);
        EXPECT_EQ(layout.column1WidthTwips, c.column1);
        EXPECT_EQ(layout.rowHeightTwips, c.rowHeight);
        EXPECT_EQ(layout.TapeVisibleRows, c.visibleRows);
        EXPECT_EQ(layout.gridHeightTwips, c.gridHeight);
        EXPECT_EQ(layout.TapeCharsAcross, c.charsAcross);
        EXPECT_EQ(layout.scientificPattern, c.scientific);
    }
}

// The mark column keeps four digit widths while every mark fits there with a margin on each side.
// A wider mark widens it by up to one digit width whatever it costs (with a small font the number
// column is short of TapeCharsAcross - 6 digit widths already), and beyond that only into the room
// the number column has beyond those digits; the number column takes what is left. TapeCharsAcross
// stays the grid's width in digit widths.
TEST(LayoutTape, MarkColumnGrowsOnlyForAMarkThatDoesNotFit)
{
    struct MarkCase {
        const char* name;
        int textWidth;
        int widestMark;
        int column0;
        int column1;
        int charsAcross;
    };
    // With 7 pixel digits, a 26 pixel mark and two margins fill 28 pixels, exactly four digits,
    // while 27 needs 29 pixels, or 435 twips. At 40 the column stops at five digits, 35 * 15 =
    // 525.
    const MarkCase cases[] = {
        {"every mark fits four digits", 70, 20, 3390, 420, 38},
        {"a mark exactly four digits wide with its margins", 70, 26, 3390, 420, 38},
        {"one pixel too wide", 70, 27, 3375, 435, 38},
        {"as wide as five digits", 70, 33, 3285, 525, 38},
        {"wider than five digits, no room beside the numbers", 70, 40, 3285, 525, 38},
        {"room beside the numbers lets it grow further", 300, 190, 1410, 2400, 9},
        {"room beside the numbers, but the mark needs less", 300, 130, 1830, 1980, 9},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        qwerl::TapeLayoutInput input{c.textWidth, 16, 4050, 3165, 16, 15};
        input.widestMarkPixels = c.widestMark;
        input.cellMarginPixels = 1;
        input.frameWidthPixels = 2;
        const qwerl::TapeLayout layout = qwerl::LayoutTape(input);
        EXPECT_EQ(layout.column1WidthTwips, c.column1);
        EXPECT_EQ(layout.column0WidthTwips, c.column0);
        // Whatever the mark column gains the number column must lose, so that both columns and the
        // 240 twips set aside still fill the grid.
        EXPECT_EQ(layout.column0WidthTwips + layout.column1WidthTwips + 16 * 15, 4050);
        EXPECT_EQ(layout.TapeCharsAcross, c.charsAcross);
    }
}

TEST(LayoutTape, ScientificPatternDecimals)
{
    // The decimals are the width less 14, held between 0 and 14: 17 leaves 3, and 28 already
    // reaches the upper end.
    const std::pair<int, const char*> cases[] = {
        {17, "0.000E+00"},
        {14, "0.E+00"},
        {3, "0.E+00"},
        {-20, "0.E+00"},
        {28, "0.00000000000000E+00"},
        {500, "0.00000000000000E+00"},
    };
    for (const auto& [across, pattern] : cases) {
        SCOPED_TRACE(across);
        EXPECT_EQ(qwerl::ScientificPattern(across), pattern);
    }
}

} // namespace
