// The tape window's key table: each key as its key-down step and then its character step read it.
#include "tape/tapekeys.h"

#include "tape/tapeengine.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using qwerl::TapeKey;
using qwerl::TapeKeys;

// What the two steps make of a key: the key-down step's reading, and the button the character
// step reaches with the character.
struct Steps {
    // True for Return, keypad Enter and Space only; their characters 13 and ' ' are expected all
    // the same, so swallowing does not end the character step.
    bool swallowed;
    std::optional<TapeKey> keyDownButton;
    // The character typed, or -1 when the key types none. The -1 is still passed to
    // KeyForCharacter, which must then give no button.
    int character;
    std::optional<TapeKey> characterButton;

    // Lets EXPECT_EQ compare all four fields at once, so a row fails if either step reads its key
    // differently.
    bool operator==(const Steps&) const = default;
};

// The Steps overload calls this for both of its buttons. An empty optional prints as "none", so it
// can't be mistaken for the button with index 0.
void PrintTo(const std::optional<TapeKey>& key, std::ostream* os)
{
    if (key)
        *os << qwerl::KeyIndex(*key);
    else
        *os << "none";
}

// GoogleTest finds this overload through the type of its argument, so a failing row prints its
// four fields instead of raw bytes.
void PrintTo(const Steps& steps, std::ostream* os)
{
    *os << "{swallowed " << steps.swallowed << ", key-down button ";
    PrintTo(steps.keyDownButton, os);
    *os << ", character " << steps.character << ", its button ";
    PrintTo(steps.characterButton, os);
    *os << "}";
}

// Chains the two steps: the character that TapeKeys::Of reads is looked up whatever the key-down
// button was. For Return this gives swallowed, no key-down button, character 13 and BTN_EQUALS.
Steps StepsOf(const QKeyEvent& event)
{
    const TapeKeys keys = TapeKeys::Of(event);
    return {keys.swallowed, keys.keyDownButton, keys.character,
            qwerl::KeyForCharacter(keys.character)};
}

constexpr std::nullopt_t noKey = std::nullopt;

// One key press and what must come of it. The text is UTF-8 and is what Qt would report as typed,
// which need not be the character expected: Delete carries "\x7f" but must give -1, as its button
// comes from the key-down step.
struct KeyRow {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    Steps steps;
};

TEST(TapeKeys, KeyDownStepFirstThenTheCharacter)
{
    // A default-constructed flag set is empty, the same as Qt::NoModifier.
    const Qt::KeyboardModifiers none;
    const KeyRow rows[] = {
        // Enter and Space are swallowed; Enter goes on as character 13, "=".
        {"Return", Qt::Key_Return, none, "\r", {true, noKey, 13, TapeKey::BTN_EQUALS}},
        {"keypad Enter",
         Qt::Key_Enter,
         Qt::KeypadModifier,
         "\r",
         {true, noKey, 13, TapeKey::BTN_EQUALS}},
        {"Space", Qt::Key_Space, none, " ", {true, noKey, ' ', noKey}},
        {"Delete", Qt::Key_Delete, none, "\x7f", {false, TapeKey::BTN_CLEARENTRY, -1, noKey}},
        {"F2", Qt::Key_F2, none, "", {false, TapeKey::BTN_SIGN, -1, noKey}},
        {"F3", Qt::Key_F3, none, "", {false, TapeKey::BTN_SQRT, -1, noKey}},
        {"F4", Qt::Key_F4, none, "", {false, TapeKey::BTN_RECIP, -1, noKey}},
        {"F5", Qt::Key_F5, none, "", {false, TapeKey::BTN_MCLEAR, -1, noKey}},
        {"F6", Qt::Key_F6, none, "", {false, TapeKey::BTN_MRECALL, -1, noKey}},
        {"F7", Qt::Key_F7, none, "", {false, TapeKey::BTN_MSTORE, -1, noKey}},
        {"F8", Qt::Key_F8, none, "", {false, TapeKey::BTN_MPLUS, -1, noKey}},
        {"F9", Qt::Key_F9, none, "", {false, TapeKey::BTN_ADVANCE, -1, noKey}},
        {"Shift+F2", Qt::Key_F2, Qt::ShiftModifier, "", {false, TapeKey::BTN_SIGN, -1, noKey}},
        {"F1", Qt::Key_F1, none, "", {false, noKey, -1, noKey}},
        {"F10", Qt::Key_F10, none, "", {false, noKey, -1, noKey}},
        {"Right", Qt::Key_Right, none, "", {false, noKey, -1, noKey}},
        {"5", Qt::Key_5, none, "5", {false, noKey, '5', qwerl::DigitKey(5)}},
        {"keypad 5", Qt::Key_5, Qt::KeypadModifier, "5", {false, noKey, '5', qwerl::DigitKey(5)}},
        {"+", Qt::Key_Plus, Qt::ShiftModifier, "+", {false, noKey, '+', TapeKey::BTN_ADD}},
        {"%", Qt::Key_Percent, Qt::ShiftModifier, "%", {false, noKey, '%', TapeKey::BTN_PERCENT}},
        {"^", Qt::Key_AsciiCircum, Qt::ShiftModifier, "^", {false, noKey, '^', TapeKey::BTN_POW}},
        {"Escape", Qt::Key_Escape, none, "\x1b", {false, noKey, 27, TapeKey::BTN_CLEAR}},
        {"Backspace", Qt::Key_Backspace, none, "\b", {false, noKey, 8, TapeKey::BTN_BACKSPACE}},
        {"a letter", Qt::Key_A, none, "a", {false, noKey, 'a', noKey}},
        // The keypad's decimal key types "." whatever character the layout gives it; the main
        // keyboard's comma stays a comma, which reaches no button.
        {"keypad decimal point",
         Qt::Key_Period,
         Qt::KeypadModifier,
         ".",
         {false, noKey, '.', TapeKey::BTN_POINT}},
        {"keypad decimal comma (German layout)",
         Qt::Key_Comma,
         Qt::KeypadModifier,
         ",",
         {false, noKey, '.', TapeKey::BTN_POINT}},
        {"keypad Arabic decimal separator",
         Qt::Key(0x066B),
         Qt::KeypadModifier,
         "\u066b",
         {false, noKey, '.', TapeKey::BTN_POINT}},
        {"keypad decimal with Ctrl",
         Qt::Key_Comma,
         Qt::KeypadModifier | Qt::ControlModifier,
         ",",
         {false, noKey, -1, noKey}},
        {"comma", Qt::Key_Comma, none, ",", {false, noKey, ',', noKey}},
        {"period", Qt::Key_Period, none, ".", {false, noKey, '.', TapeKey::BTN_POINT}},
        // Combinations with Ctrl, Alt or Meta type nothing.
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", {false, noKey, -1, noKey}},
        {"Alt+5", Qt::Key_5, Qt::AltModifier, "5", {false, noKey, -1, noKey}},
        {"Meta+5", Qt::Key_5, Qt::MetaModifier, "5", {false, noKey, -1, noKey}},
        {"two characters at once", Qt::Key_unknown, none, "55", {false, noKey, -1, noKey}},
    };
    for (const KeyRow& row : rows) {
        // Adds the row's name to a failure message; since the check is an EXPECT, the remaining
        // rows still run.
        SCOPED_TRACE(row.name);
        // Decoding as UTF-8 matters for the Arabic separator: its two bytes become one character.
        // Read byte by byte it would look like two characters typed at once, which the last row
        // expects to type nothing.
        const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers,
                              QString::fromUtf8(row.text));
        EXPECT_EQ(StepsOf(event), row.steps);
    }
}

} // namespace
