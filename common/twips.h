#pragma once

// Positions and sizes of the layouts are in twips (1/1440 inch). At the standard 96 dpi there are
// 15 twips to a pixel; Qt scales device-independent pixels on high-dpi screens by itself.
#include <algorithm>
#include <limits>

namespace qwerl {

inline constexpr int TwipsPerPixel = 15;

// Rounds to the nearest pixel, halves away from zero. Positions read from the settings file can
// be anything an int holds, so the arithmetic is done in 64 bits.
constexpr int TwipsToPixels(int twips)
{
    const long long t = twips;
    return static_cast<int>(t >= 0 ? (t + TwipsPerPixel / 2) / TwipsPerPixel
                                   : -((-t + TwipsPerPixel / 2) / TwipsPerPixel));
}

// A window placed from an extreme stored position can be millions of pixels off the screen; its
// place in twips saturates at what an int holds instead of wrapping round.
constexpr int PixelsToTwips(int pixels)
{
    const long long t = static_cast<long long>(pixels) * TwipsPerPixel;
    return static_cast<int>(
        std::clamp<long long>(t, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The place to store for a window placed at `placedTwips` that now stands at `nowPixels`: the
// place as it was read while the window has not moved, so that stored places do not drift by a
// pixel's rounding each time the window closes.
constexpr int StoredTwips(int placedTwips, int nowPixels)
{
    return TwipsToPixels(placedTwips) == nowPixels ? placedTwips : PixelsToTwips(nowPixels);
}

} // namespace qwerl
