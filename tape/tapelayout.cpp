#include "tape/tapelayout.h"

#include <algorithm>

namespace qwerl {

namespace {

// Four digit widths, unless a mark does not fit there between the margins. Then the column grows
// by up to one digit width whatever it costs: with a small font the truncated digit width makes
// TapeCharsAcross - 6 digits more than the number column holds anyway, and a number too wide for
// its cell is drawn smaller, while a cut mark is lost. Beyond that it grows only into the room the
// number column has beyond TapeCharsAcross - 6 digits and its margins.
int MarkColumnPixels(const TapeLayoutInput& input, const TapeLayout& layout)
{
    const int digit = layout.digitWidthPixels;
    const int four = digit * 4;
    const int needed =
        std::max(0, input.widestMarkPixels) + 2 * std::max(0, input.cellMarginPixels);
    if (needed <= four)
        return four;
    const int gridPixels = input.gridWidthTwips / std::max(1, input.twipsPerPixel);
    const int numbersAtFour =
        gridPixels - four - input.scrollBarWidthPixels - input.frameWidthPixels;
    const int numbersNeed =
        std::max(0, layout.TapeCharsAcross - 6) * digit + 2 * input.cellMarginPixels;
    const int room = std::max(0, numbersAtFour - numbersNeed);
    return std::min(needed, four + std::max(digit, room));
}

} // namespace

TapeLayout LayoutTape(const TapeLayoutInput& input)
{
    const int tpp = std::max(1, input.twipsPerPixel);
    TapeLayout layout;
    // A font too small to measure still gets one pixel per digit, so nothing divides by zero.
    layout.digitWidthPixels = std::max(1, input.textWidthPixels / 10);
    layout.TapeCharsAcross = std::max(0, input.gridWidthTwips / tpp / layout.digitWidthPixels);
    layout.column1WidthTwips = MarkColumnPixels(input, layout) * tpp;
    layout.column0WidthTwips = std::max(0, input.gridWidthTwips - layout.column1WidthTwips
                                               - input.scrollBarWidthPixels * tpp);
    layout.rowHeightTwips = (std::max(0, input.textHeightPixels) + 2) * tpp;
    layout.TapeVisibleRows = std::max(1, input.tapeAreaHeightTwips / layout.rowHeightTwips);
    layout.gridHeightTwips = layout.TapeVisibleRows * layout.rowHeightTwips;
    layout.scientificPattern = ScientificPattern(layout.TapeCharsAcross);
    return layout;
}

std::string ScientificPattern(int tapeCharsAcross)
{
    const int decimals = std::clamp(tapeCharsAcross - 14, 0, 14);
    std::string pattern = "0.";
    pattern.append(static_cast<std::size_t>(decimals), '0');
    pattern += "E+00";
    return pattern;
}

} // namespace qwerl
