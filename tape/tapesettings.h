#pragma once

// The tape calculator's settings in "ROLLSUM.INI": what the tape window reads once while it
// loads, and the groups of keys it writes back the moment the user changes them.
//
// LoadTapeSettings always returns values the window can use directly: out-of-range numbers that
// reached the file from outside are corrected at load (see TapeSettings). The writers write one
// key at a time in a fixed order and report whether every write succeeded; a failed write is
// harmless and callers may ignore it.
#include "tape/profile.h"
#include "tape/tapelimits.h"

#include <cstdint>
#include <string>

namespace qwerl {

struct TapeSettings {
    // [Options]
    bool tapeVisible = true;
    int fixedFloat = 0;      // NumberFormatMode 0..2; any other value loads as 0
    int tapeLength = TapeLengthDefault; // clamped into TapeLengthMin..TapeLengthMax at load
    int pasteAddWhere = 0;   // 0..2; any other value loads as 0
    int pasteAddWhat = 0;    // 0..3; any other value loads as 0
    // [Position], twips, outer frame's top-left corner, 32-bit
    std::int32_t mainLeft = 120;
    std::int32_t mainTop = 120;
    std::int32_t optionsLeft = 240;
    std::int32_t optionsTop = 240;
    // [Font]
    bool fontBold = true;
    bool fontItalic = false;
    int fontSize = 8;        // integer part of the stored size, clamped into 6..20 at load
    std::string fontName = "MS Sans Serif";   // at most 79 characters

    bool operator==(const TapeSettings&) const = default;
};

// Reads every key in the order "TapeVisible", "FixedFloat", "TapeLength", "PasteAddWhere",
// "PasteAddWhat", "Main Left", "Main Top", "Options Left", "Options Top", "Bold", "Italic",
// "Size", "Name". A missing file, section or key gives the default above. `file` as for the
// profile functions: "ROLLSUM.INI" means the settings file in the profile directory.
TapeSettings LoadTapeSettings(const std::string& file = std::string(SettingsFileName));

// "Options" "TapeVisible" = -1 or 0.
bool WriteTapeVisible(bool visible, const std::string& file = std::string(SettingsFileName));

// "Options" "FixedFloat" = the number format mode.
bool WriteFixedFloat(int mode, const std::string& file = std::string(SettingsFileName));

// "Font" "Bold", "Italic", "Size", then "Name". The size is written as its shortest decimal text,
// which may carry a fraction («8.25», «10»).
bool WriteTapeFont(bool bold, bool italic, double size, const std::string& name,
                   const std::string& file = std::string(SettingsFileName));

// "Options" "TapeLength", "PasteAddWhere", "PasteAddWhat".
bool WritePasteOptions(int tapeLength, int pasteAddWhere, int pasteAddWhat,
                       const std::string& file = std::string(SettingsFileName));

// At close: "Position" "Main Top" then "Main Left" only when the tape window is in its normal
// state (neither minimised nor maximised), then "Options Top" and "Options Left" always.
bool WriteWindowPositions(bool mainWindowNormal, std::int32_t mainLeft, std::int32_t mainTop,
                          std::int32_t optionsLeft, std::int32_t optionsTop,
                          const std::string& file = std::string(SettingsFileName));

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
