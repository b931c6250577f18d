// The tape window's key table: each key as its key-down step and then its character step read it.
#include "tape/tapekeys.h"

#include "tape/tapeengine.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace qwerl {

// gtest finds this printer through the namespace of its argument's type, so it has to stand in
// qwerl beside TapeKeys. Without it a failed row would print as raw bytes.
void PrintTo(const TapeKeys& keys, std::ostream* os)
{
    *os << "{swallowed " << keys.swallowed << ", key-down button " << keys.keyDownButton
        << ", character " << keys.character << ", its button " << keys.characterButton << "}";
}

} // namespace qwerl

namespace {

using qwerl::TapeKeys;

// One key press and what both steps must make of it. Key and text are given separately since the
// text alone doesn't decide the result: Delete carries \x7f and still has to give no character.
struct KeyRow {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    // In the order swallowed, key-down button, character, the character's button; -1 stands for
    // none. F3 is {false, BTN_SQRT, -1, -1}: the first step finds the button and no character
    // follows.
    TapeKeys steps;
};

// No row has both a key-down button and a character, so one press can't click twice. A digit's
// button number is its value, '5' giving 5, while a letter or Space arrives as a character that
// has no button.
TEST(TapeKeys, KeyDownStepFirstThenTheCharacter)
{
    const Qt::KeyboardModifiers none;
    const KeyRow rows[] = {
        // Enter and Space are swallowed; Enter goes on as character 13, "=".
        {"Return", Qt::Key_Return, none, "\r", {true, -1, 13, qwerl::BTN_EQUALS}},
        {"keypad Enter",
         Qt::Key_Enter,
         Qt::KeypadModifier,
         "\r",
         {true, -1, 13, qwerl::BTN_EQUALS}},
        {"Space", Qt::Key_Space, none, " ", {true, -1, ' ', -1}},
        {"Delete", Qt::Key_Delete, none, "\x7f", {false, qwerl::BTN_CLEARENTRY, -1, -1}},
        {"F2", Qt::Key_F2, none, "", {false, qwerl::BTN_SIGN, -1, -1}},
        {"F3", Qt::Key_F3, none, "", {false, qwerl::BTN_SQRT, -1, -1}},
        {"F4", Qt::Key_F4, none, "", {false, qwerl::BTN_RECIP, -1, -1}},
        {"F5", Qt::Key_F5, none, "", {false, qwerl::BTN_MCLEAR, -1, -1}},
        {"F6", Qt::Key_F6, none, "", {false, qwerl::BTN_MRECALL, -1, -1}},
        {"F7", Qt::Key_F7, none, "", {false, qwerl::BTN_MSTORE, -1, -1}},
        {"F8", Qt::Key_F8, none, "", {false, qwerl::BTN_MPLUS, -1, -1}},
        {"F9", Qt::Key_F9, none, "", {false, qwerl::BTN_ADVANCE, -1, -1}},
        {"Shift+F2", Qt::Key_F2, Qt::ShiftModifier, "", {false, qwerl::BTN_SIGN, -1, -1}},
        {"F1", Qt::Key_F1, none, "", {false, -1, -1, -1}},
        {"F10", Qt::Key_F10, none, "", {false, -1, -1, -1}},
        {"Right", Qt::Key_Right, none, "", {false, -1, -1, -1}},
        {"5", Qt::Key_5, none, "5", {false, -1, '5', 5}},
        {"keypad 5", Qt::Key_5, Qt::KeypadModifier, "5", {false, -1, '5', 5}},
        {"+", Qt::Key_Plus, Qt::ShiftModifier, "+", {false, -1, '+', qwerl::BTN_ADD}},
        {"%", Qt::Key_Percent, Qt::ShiftModifier, "%", {false, -1, '%', qwerl::BTN_PERCENT}},
        {"^", Qt::Key_AsciiCircum, Qt::ShiftModifier, "^", {false, -1, '^', qwerl::BTN_POW}},
        {"Escape", Qt::Key_Escape, none, "\x1b", {false, -1, 27, qwerl::BTN_CLEAR}},
        {"Backspace", Qt::Key_Backspace, none, "\b", {false, -1, 8, qwerl::BTN_BACKSPACE}},
        {"a letter", Qt::Key_A, none, "a", {false, -1, 'a', -1}},
        // Combinations with Ctrl, Alt or Meta type nothing.
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", {false, -1, -1, -1}},
        {"Alt+5", Qt::Key_5, Qt::AltModifier, "5", {false, -1, -1, -1}},
        {"Meta+5", Qt::Key_5, Qt::MetaModifier, "5", {false, -1, -1, -1}},
        {"two characters at once", Qt::Key_unknown, none, "55", {false, -1, -1, -1}},
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Latin-1 maps each byte to one character, so "\x1b" arrives as the single character 27
        // and "" as no text at all.
        const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers,
                              QString::fromLatin1(row.text));
        // Compares the whole struct, so a row also fails when a field that should stay -1 gets a
        // value.
        EXPECT_EQ(TapeKeys::Of(event), row.steps);
    }
}

} // namespace
