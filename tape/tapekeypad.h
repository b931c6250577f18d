#pragma once

// The tape calculator's keypad (TCButton 0..28) as the window lays it out: each button's name,
// caption, place and font, and the colour of its caption.
#include "common/ui/controlrow.h"
#include "tape/tapeengine.h"

#include <QColor>

#include <array>

namespace qwerl {

struct Rgb {
    int red, green, blue;
};

inline QColor ToColor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

inline constexpr Rgb DigitBlue{0, 0, 128};
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb MemoryPurple{128, 0, 128};
inline constexpr Rgb ClearRed{192, 0, 0};
// The classic grey face of every key.
inline constexpr Rgb KeyFace{192, 192, 192};
// The face of the pending operator's key: dark enough for its white caption to read (a contrast
// of about 6 : 1).
inline constexpr Rgb LitKeyFace{96, 96, 96};

struct KeypadButton {
    ControlRow row;
    Rgb colour; // of the caption while its operator is not pending
};

// Indexed by key index.
extern const std::array<KeypadButton, KeyCount> TapeKeypad;

} // namespace qwerl
