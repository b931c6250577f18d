#pragma once

// How the tape window's key preview reads one key, in the order it acts on it: first the key-down
// step (Enter and Space are kept from the focused control, Delete and F2..F9 press their keypad
// button), then, for a key that types a character, the character step (KeyForCharacter).
#include "tape/tapeengine.h"

#include <optional>

class QKeyEvent;

namespace qwerl {

struct TapeKeys {
    bool swallowed = false;               // Enter and Space: the focused control never acts on them
    std::optional<TapeKey> keyDownButton; // the key of Delete and F2..F9; nothing for the others
    int character = -1; // the character it types (Enter 13, Esc 27, Backspace 8); -1 none

    static TapeKeys Of(const QKeyEvent& key);

    bool operator==(const TapeKeys&) const = default;
};

} // namespace qwerl
