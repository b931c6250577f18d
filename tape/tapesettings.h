#pragma once

// The tape calculator's settings in "ROLLSUM.INI" as the tape window uses them (read and written
// by TapeSettingsStore), and the pulling of a window back onto the screen after its position is
// read.
#include "tape/tapelimits.h"

#include <cstdint>
#include <string>

namespace qwerl {

struct TapeSettings {
    // [Options]
    bool tapeVisible = true;
    int fixedFloat = 0;                 // NumberFormatMode 0..2; any other value loads as 0
    int tapeLength = TapeLengthDefault; // clamped into TapeLengthMin..TapeLengthMax at load
    int pasteAddWhere = 0;              // 0..2; any other value loads as 0
    int pasteAddWhat = 0;               // 0..3; any other value loads as 0
    bool keepTape = false;              // the tape kept between runs; absent or 0 is off
    // [Position], twips, outer frame's top-left corner, 32-bit
    std::int32_t mainLeft = 120;
    std::int32_t mainTop = 120;
    std::int32_t optionsLeft = 240;
    std::int32_t optionsTop = 240;
    // [Font]
    bool fontBold = true;
    bool fontItalic = false;
    int fontSize = 8; // integer part of the stored size, clamped into 6..20 at load
    std::string fontName = "MS Sans Serif"; // at most 79 characters

    bool operator==(const TapeSettings&) const = default;
};

struct ScreenPosition {
    std::int32_t left = 0;
    std::int32_t top = 0;
    bool operator==(const ScreenPosition&) const = default;
};

// Pulls a window back onto the screen after its position is read, all in twips: a right edge
// past the screen moves it left so that edge touches the screen's right edge, and likewise for
// the bottom edge. Left and top edges are not tested, so a window wider than the screen ends
// with a negative left edge.
ScreenPosition PullOntoScreen(std::int32_t left, std::int32_t top, std::int32_t width,
                              std::int32_t height, std::int32_t screenWidth,
                              std::int32_t screenHeight);

} // namespace qwerl
