#pragma once

// The RPN calculator: a four-level stack (X, Y, Z, T) with a LastX register, an entry line for
// the number being typed, and one dispatcher, PressKey, that carries out one key code at a time.
//
// Guarantees: every register always holds a finite number, so the readout never shows "inf" or
// "nan". An operation that would leave the double range is not carried out; it reports Overflow
// and the stack stays as it was before the operation. Division by zero (and the reciprocal of
// zero) reports DivideByZero the same way. The engine never shows anything itself: the window
// turns the returned event into a message box, then redraws from the engine's state.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qwerl {

// What a key asks the window to report, besides redrawing.
enum class RpnEvent {
    None,
    DivideByZero, // "Attempted Devide by zero."
    Overflow,     // the result or a typed number does not fit a double
};

// A key code: the engine's whole input vocabulary. Most codes are the characters themselves,
// written RpnKey{'5'}: "0"-"9", ".", "+", "-", "*", "/", "=" (swap), "X" (1/X), "S" (square),
// "R" (root), "L" (LastX), "P" (pi), "C" (accepted from the keyboard, no action). The codes that
// are not printable characters have names. Any other code is a key without an action.
enum class RpnKey : int {
    KEY_BACKSPACE = 8,
    KEY_ENTER = 13,
    KEY_ROLLUP = 30,
    KEY_ROLLDOWN = 31,
    KEY_CHANGESIGN = 241,
};

class RpnEngine {
public:
    // Indexes into Stack().
    static constexpr int STACK_LASTX = 0;
    static constexpr int STACK_X = 1;
    static constexpr int STACK_Y = 2;
    static constexpr int STACK_Z = 3;
    static constexpr int STACK_T = 4;
    static constexpr int STACK_SCRATCH = 5; // used only by swap and the two rolls

    // The fixed four-decimal readout format of the "Fix 4" switch.
    static constexpr std::string_view FIXED_FORMAT =
        "###,###,###.0000;\\-###,###,###.0000;0.0000;0.0";

    // Start-up: every register 0, nothing typed.
    RpnEngine();

    // Carries out one key code, the only way the user changes the engine; codes without an
    // action change nothing.
    [[nodiscard]] RpnEvent PressKey(RpnKey key);

    // The key code a typed character stands for, or nothing when the keyboard swallows it.
    // Letters count in either case; the change-sign code and "P" have no key of their own.
    static std::optional<RpnKey> KeyForCharacter(char32_t character);

    const std::array<double, 6>& Stack() const { return m_stack; }
    double X() const { return m_stack[STACK_X]; }
    double Y() const { return m_stack[STACK_Y]; }
    double Z() const { return m_stack[STACK_Z]; }
    double T() const { return m_stack[STACK_T]; }
    double LastX() const { return m_stack[STACK_LASTX]; }

    // The number being typed, exactly as typed; "" when nothing is typed.
    const std::string& EntryLine() const { return m_entryLine; }
    bool DecimalEntered() const { return m_decimalEntered; }

    // What the readout shows: the entry line while a number is typed, otherwise X in the given
    // format ("" for the general form, or a pattern such as FIXED_FORMAT).
    std::string ReadoutText(std::string_view readoutFormat) const;

private:
    // Pushes the number being typed onto the stack (X := its value, LastX := X) and ends the
    // entry; does nothing when nothing is typed. A number beyond the double range is not pushed:
    // the entry is discarded and Overflow reported.
    [[nodiscard]] RpnEvent EnterNumber();

    void StackLift(); // T := Z, Z := Y, Y := X
    void StackDrop(); // X := Y, Y := Z, Z := T (T stays, so it is duplicated into Z)
    void RollUp();    // T goes to X, every other level moves up one
    void RollDown();  // X goes to T, every other level moves down one

    [[nodiscard]] RpnEvent TwoOperand(char operation);
    [[nodiscard]] RpnEvent EnterText(std::string text);

    std::array<double, 6> m_stack{};
    std::string m_entryLine;
    bool m_decimalEntered = false;
};

} // namespace qwerl
