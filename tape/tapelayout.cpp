#include "tape/tapelayout.h"

#include <algorithm>

namespace qwerl {

TapeLayout LayoutTape(const TapeLayoutInput& input)
{
    const int tpp = std::max(1, input.twipsPerPixel);
    TapeLayout layout;
    // A font too small to measure still gets one pixel per digit, so nothing divides by zero.
    layout.digitWidthPixels = std::max(1, input.textWidthPixels / 10);
    layout.column1WidthTwips = layout.digitWidthPixels * 4 * tpp;
    layout.column0WidthTwips = std::max(
        0, input.gridWidthTwips - layout.column1WidthTwips - input.scrollBarWidthPixels * tpp);
    layout.rowHeightTwips = (std::max(0, input.textHeightPixels) + 2) * tpp;
    layout.TapeVisibleRows = std::max(1, input.tapeAreaHeightTwips / layout.rowHeightTwips);
    layout.gridHeightTwips = layout.TapeVisibleRows * layout.rowHeightTwips;
    layout.TapeCharsAcross = std::max(0, input.gridWidthTwips / tpp / layout.digitWidthPixels);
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
