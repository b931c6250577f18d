#pragma once

// Positions and sizes of the layouts are in twips (1/1440 inch). At the standard 96 dpi there are
// 15 twips to a pixel; Qt scales device-independent pixels on high-dpi screens by itself.
namespace qwerl {

inline constexpr int TwipsPerPixel = 15;

// Rounds to the nearest pixel, halves away from zero.
constexpr int TwipsToPixels(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr int PixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

} // namespace qwerl
