#pragma once

// Positions and sizes of the layouts are in twips (1/1440 inch). At the standard 96 dpi there are
// 15 twips to a pixel; Qt scales device-independent pixels on high-dpi screens by itself.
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

constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

} // namespace qwerl
