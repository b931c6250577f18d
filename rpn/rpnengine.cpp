/*
 * Turns key codes into changes of an entry line and a stack of doubles. PressKey edits the entry
 * line for digits, the point and Backspace; for an action it first pushes the typed number through
 * EnterNumber, then works on the registers. Pi, LastX, an idle Enter and the initial zero go
 * through EnterText, so they lift the stack and set LastX just as typed numbers do. A result that
 * could overflow is tested before it is stored.
 */
#include "rpn/rpnengine.h"

#include "common/decimalround.h"
#include "common/numberpattern.h"
#include "common/numbertext.h"

#include <cmath>

namespace qwerl {

namespace {

// Pi as the keypad has always given it: ten significant digits.
constexpr std::string_view PI_TEXT = "3.141592654";

// The characters the keyboard passes on (after folding to upper case).
constexpr std::u32string_view KEYBOARD_KEYS = U"0123456789XSRLC.+-*/=";

// The engine dispatches on the code itself: most key codes are characters without a name.
constexpr int Code(RpnKey key) { return static_cast<int>(key); }

} // namespace

RpnEngine::RpnEngine()
{
    // "0" always fits, so completing it reports nothing.
    static_cast<void>(EnterText("0"));
}

// Folds a letter to upper case before the lookup: 's' becomes 'S' and is found, while 'p' becomes
// 'P', which is not in the list, and yields nothing.
std::optional<RpnKey> RpnEngine::KeyForCharacter(char32_t character)
{
    if (character == Code(RpnKey::KEY_BACKSPACE))
        return RpnKey::KEY_BACKSPACE;
    if (character >= U'a' && character <= U'z')
        character = character - U'a' + U'A';
    if (KEYBOARD_KEYS.find(character) != std::u32string_view::npos)
        return RpnKey{static_cast<int>(character)};
    return std::nullopt;
}

RpnEvent RpnEngine::EnterNumber()
{
    if (m_entryLine.empty())
        return RpnEvent::None;
    const double value = LeadingNumber(m_entryLine, NumberReading{.skipLeadingBlanks = true});
    // Whatever happens, the entry is over: a number too large to hold is dropped rather than
    // left standing, so the next digit starts afresh instead of reporting the error again.
    m_entryLine.clear();
    m_decimalEntered = false;
    if (!std::isfinite(value))
        return RpnEvent::Overflow;
    StackLift();
    m_stack[STACK_X] = value;
    m_stack[STACK_LASTX] = value;
    return RpnEvent::None;
}

// Copies from the top level down, so each level is read before it is overwritten. X keeps its
// value until the caller stores a new one.
void RpnEngine::StackLift()
{
    m_stack[STACK_T] = m_stack[STACK_Z];
    m_stack[STACK_Z] = m_stack[STACK_Y];
    m_stack[STACK_Y] = m_stack[STACK_X];
}

void RpnEngine::StackDrop()
{
    m_stack[STACK_X] = m_stack[STACK_Y];
    m_stack[STACK_Y] = m_stack[STACK_Z];
    m_stack[STACK_Z] = m_stack[STACK_T];
}

// T is saved first because StackLift overwrites it. With X, Y, Z, T holding 4, 3, 2, 1 the result
// is 1, 4, 3, 2.
void RpnEngine::RollUp()
{
    m_stack[STACK_SCRATCH] = m_stack[STACK_T];
    StackLift();
    m_stack[STACK_X] = m_stack[STACK_SCRATCH];
}

void RpnEngine::RollDown()
{
    m_stack[STACK_SCRATCH] = m_stack[STACK_X];
    StackDrop();
    m_stack[STACK_T] = m_stack[STACK_SCRATCH];
}

// Replaces the entry line outright, so it is called only when nothing is being typed.
RpnEvent RpnEngine::EnterText(std::string text)
{
    m_entryLine = std::move(text);
    return EnterNumber();
}

// Puts the result in Y and lets StackDrop bring it to X: with X = 3 and Y = 6, '/' stores 3 in
// LastX and 2 in Y, then drops. Both error returns come before the first write to the stack.
RpnEvent RpnEngine::TwoOperand(char operation)
{
    const double x = m_stack[STACK_X];
    const double y = m_stack[STACK_Y];
    double result = 0;
    switch (operation) {
    case '+': result = RoundSum(y + x, y, x); break;
    case '-': result = RoundSum(y - x, y, x); break;
    case '*': result = y * x; break;
    case '/':
        if (x == 0)
            return RpnEvent::DivideByZero;
        result = y / x;
        break;
    }
    if (!std::isfinite(result))
        return RpnEvent::Overflow;
    m_stack[STACK_LASTX] = x;
    m_stack[STACK_Y] = result;
    StackDrop();
    return RpnEvent::None;
}

RpnEvent RpnEngine::PressKey(RpnKey key)
{
    const int code = Code(key);
    if (code >= '0' && code <= '9') {
        m_entryLine += static_cast<char>(code);
        return RpnEvent::None;
    }
    if (code == '.') {
        if (m_entryLine.empty())
            m_entryLine = "0.";
        else if (!m_decimalEntered)
            m_entryLine += '.';
        m_decimalEntered = true;
        return RpnEvent::None;
    }
    if (key == RpnKey::KEY_BACKSPACE) {
        if (m_entryLine.empty())
            return EnterText("0");
        // Deleting the point must allow a new one: "12." goes back to "12", and '.' works again.
        if (m_entryLine.back() == '.')
            m_decimalEntered = false;
        m_entryLine.pop_back();
        return RpnEvent::None;
    }

    // Codes without an action leave here, before the entry is pushed, so such a key does not end
    // the typing. A new action needs a case both here and in the switch below.
    switch (code) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '=':
    case 'X':
    case 'S':
    case 'R':
    case 'L':
    case 'P':
    case Code(RpnKey::KEY_CHANGESIGN):
    case Code(RpnKey::KEY_ROLLUP):
    case Code(RpnKey::KEY_ROLLDOWN):
    case Code(RpnKey::KEY_ENTER): break;
    default: return RpnEvent::None;
    }

    // Every other action works on the stack, so a number being typed goes onto it first.
    const bool typing = !m_entryLine.empty();
    // An entry that overflows cancels the action too. One that fits stays pushed even if the
    // action then fails: 6, Enter, 0, '/' leaves X = 0 and Y = 6.
    if (const RpnEvent entered = EnterNumber(); entered != RpnEvent::None)
        return entered;

    double& x = m_stack[STACK_X];
    switch (code) {
    case '+':
    case '-':
    case '*':
    case '/': return TwoOperand(static_cast<char>(code));
    case '=':
        m_stack[STACK_SCRATCH] = x;
        x = m_stack[STACK_Y];
        m_stack[STACK_Y] = m_stack[STACK_SCRATCH];
        return RpnEvent::None;
    case 'X': {
        if (x == 0)
            return RpnEvent::DivideByZero;
        // A tiny X can overflow here: 1 / 1e-309 is beyond the double range.
        const double reciprocal = 1 / x;
        if (!std::isfinite(reciprocal))
            return RpnEvent::Overflow;
        m_stack[STACK_LASTX] = x;
        x = reciprocal;
        return RpnEvent::None;
    }
    case 'S': {
        const double square = x * x;
        if (!std::isfinite(square))
            return RpnEvent::Overflow;
        x = square;
        return RpnEvent::None;
    }
    // The absolute value keeps the root of a negative X from being NaN: -9 gives 3.
    case 'R': x = std::sqrt(std::fabs(x)); return RpnEvent::None;
    // A number typed just before has already become LastX, so 5 followed by L gives X = 5 and Y =
    // 5.
    case 'L': return EnterText(GeneralText(m_stack[STACK_LASTX]));
    case 'P': return EnterText(std::string(PI_TEXT));
    case Code(RpnKey::KEY_CHANGESIGN): x = -x; return RpnEvent::None;
    case Code(RpnKey::KEY_ROLLUP): RollUp(); return RpnEvent::None;
    case Code(RpnKey::KEY_ROLLDOWN): RollDown(); return RpnEvent::None;
    case Code(RpnKey::KEY_ENTER):
        // After typing, Enter only pushes the typed number; with nothing typed it duplicates X.
        if (typing)
            return RpnEvent::None;
        return EnterText(GeneralText(x));
    }
    return RpnEvent::None;
}

std::string RpnEngine::ReadoutText(std::string_view readoutFormat) const
{
    if (!m_entryLine.empty())
        return m_entryLine;
    if (readoutFormat.empty())
        return GeneralText(m_stack[STACK_X]);
    if (readoutFormat == FIXED_FORMAT) {
        static const NumberPattern fixed(FIXED_FORMAT);
        return fixed.format(m_stack[STACK_X]);
    }
    return FormatPattern(m_stack[STACK_X], readoutFormat);
}

} // namespace qwerl
