#pragma once

// The tape's geometry follows its font: how wide a digit is decides the column widths and how many
// digits fit across (which in turn decides when numbers switch to scientific notation), and the
// font's height decides how many whole rows fit into the area the window gives the tape.
// LayoutTape is pure arithmetic: the window measures the font, the engine applies the result.
#include <string>

namespace qwerl {

struct TapeLayoutInput {
    int textWidthPixels = 0;        // width of "0123456789" in the tape font
    int textHeightPixels = 0;       // height of that text
    int gridWidthTwips = 4050;      // the tape grid's width
    int tapeAreaHeightTwips = 3165; // TapeAreaHeight: the height available to the grid
    int scrollBarWidthPixels = 0;   // width of a vertical scroll bar
    int twipsPerPixel = 15;
    int widestMarkPixels = 0; // the widest mark cell (" %=", " SQ", ...) in the tape font
    int cellMarginPixels = 0; // blank on each side of a cell's text
    int frameWidthPixels = 0; // the grid's frame, both sides together
};

struct TapeLayout {
    int digitWidthPixels = 1;
    int column0WidthTwips = 0; // number column: what the mark column and the scroll bar leave
    int column1WidthTwips = 0; // mark column: four digits wide, or as wide as the widest mark
    int rowHeightTwips = 0;
    int TapeVisibleRows = 1;       // whole rows that fit into the tape area (at least one)
    int gridHeightTwips = 0;       // TapeVisibleRows rows exactly, so no row is cut
    int TapeCharsAcross = 0;       // the grid's width in digit widths
    std::string scientificPattern; // "0." + n zeros + "E+00", n = TapeCharsAcross - 14 in 0..14
};

TapeLayout LayoutTape(const TapeLayoutInput& input);

// The scientific display pattern for a tape TapeCharsAcross digits wide: as many decimals as the
// width allows beyond fourteen characters, at most 14 and never fewer than none.
std::string ScientificPattern(int tapeCharsAcross);

} // namespace qwerl
