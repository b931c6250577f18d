/*
 * Turns key presses and pasted text into arithmetic and tape rows. ProcessKeyInState picks a
 * handler by m_calcState; the handler deals with the keys its state treats differently and passes
 * the rest to ProcessKey. m_accumulator holds the first operand, m_currentValue the operand being
 * entered or the last result, and m_pendingOp the operator that ComputePending applies to them. A
 * handler returns false for a refused key, which callers report as a beep. A failed calculation is
 * not a refusal: it sets STATE_ERROR, so code that computes must check m_calcState before it moves
 * to another state.
 */
#include "tape/tapeengine.h"

#include "common/decimalround.h"
#include "common/numbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qwerl {

using enum CalcState;
using enum Operator;
using enum DisplaySync;
using enum PasteAddWhere;
using enum TapeKey;

namespace {

// Indexed by the clamped pasteAddWhat setting, so the order matters: 0 is "+", 3 is "/".
constexpr char PasteOperators[] = {'+', '-', '*', '/'};

// A double is settled by the first 1100 characters of a typed number (sign, up to ~330 leading
// zeros, then the ~770 digits that can still decide a rounding), so an entry longer than that
// keeps its value and its text stops growing; this keeps a pasted megabyte of digits linear.
constexpr std::size_t LongestUsefulEntry = 1100;
// No double has an exponent beyond this; the general text of one never shows a larger one.
constexpr int LargestExponent = 400;

// Relies on the digit keys having the indexes 0 to 9, as DigitOf does.
bool IsDigitKey(TapeKey key) { return KeyIndex(key) <= 9; }
// Relies on the operator keys lying together from BTN_ADD to BTN_POW; m_highlighted is indexed by
// the distance from BTN_ADD.
bool IsOperatorKey(TapeKey key) { return key >= BTN_ADD && key <= BTN_POW; }
// The digit character of a digit key.
char DigitOf(TapeKey key) { return static_cast<char>('0' + KeyIndex(key)); }
// The keys that begin a fresh number when the one shown is an operand already taken or a result.
// startNewEntry accepts just these keys.
bool StartsEntry(TapeKey key)
{
    return IsDigitKey(key) || key == BTN_POINT || key == BTN_BACKSPACE || key == BTN_MRECALL;
}

} // namespace

// Spells out a number in exponent form by collecting the mantissa's digits without the point and
// working out where the point belongs. Text without an "E", or with an exponent that is malformed
// or beyond LargestExponent, comes back unchanged.
std::string PlainDecimal(const std::string& text)
{
    const std::size_t e = text.find('E');
    if (e == std::string::npos)
        return text;
    // from_chars takes no "+"; an exponent that is not a whole number leaves the text as it is.
    const char* exponentBegin = text.data() + e + 1;
    const char* const exponentEnd = text.data() + text.size();
    if (exponentBegin != exponentEnd && *exponentBegin == '+')
        ++exponentBegin;
    int exponent = 0;
    const auto [end, error] = std::from_chars(exponentBegin, exponentEnd, exponent);
    // The exponent must be used up to the last character, so "1E5x" is left alone just as "1E" is.
    if (error != std::errc() || end != exponentEnd || std::abs(exponent) > LargestExponent)
        return text;
    const bool negative = text.front() == '-';
    std::string digits;
    int before = 0; // digits of the mantissa before its point
    bool point = false;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] == '.') {
            point = true;
        } else {
            digits += text[i];
            before += point ? 0 : 1;
        }
    }
    // The number of digits that stand before the point in the plain form; zero or less means the
    // number starts with "0.".
    const int place = before + exponent;
    std::string plain = negative ? "-" : "";
    // "2.5E-07" has the digits 25 and place 1 - 7 = -6, giving "0.", six zeros and 25: 0.00000025.
    if (place <= 0) {
        plain += "0.";
        plain.append(static_cast<std::size_t>(-place), '0');
        // "1.5E+20" has the digits 15 and place 21, so 19 zeros follow them.
        plain += digits;
    } else if (place >= static_cast<int>(digits.size())) {
        plain += digits;
        plain.append(static_cast<std::size_t>(place) - digits.size(), '0');
    } else {
        // "-1.234E+2" has the digits 1234 and place 3, giving -123.4.
        plain += digits.substr(0, static_cast<std::size_t>(place));
        plain += '.';
        plain += digits.substr(static_cast<std::size_t>(place));
    }
    return plain;
}

namespace {

// Narrower than KeyForCharacter on purpose of the paste rules: backspace, Escape and carriage
// return have keys when typed, but in pasted text they count as separators, so a line end cannot
// act as "=".
bool PassesOn(unsigned char c)
{
    switch (c) {
    case '%':
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
    case '=':
    case '^': return true;
    default: return c >= '0' && c <= '9';
    }
}

} // namespace

// A setting outside the enum's range becomes its nearest end, so the cast yields a value typeText
// can compare.
PasteAddWhere PasteAddWhereOf(int setting)
{
    return static_cast<PasteAddWhere>(std::clamp(setting, static_cast<int>(PASTE_ADD_NONE),
                                                 static_cast<int>(PASTE_ADD_AFTER_LINE)));
}

std::string OperatorSymbol(Operator op)
{
    switch (op) {
    case OP_ADD: return "+";
    case OP_SUB: return "-";
    case OP_MUL: return "*";
    case OP_DIV: return "/";
    case OP_POW: return "^";
    case OP_NONE: break;
    }
    return "";
}

Operator OperatorOfKey(TapeKey key)
{
    switch (key) {
    case BTN_ADD: return OP_ADD;
    case BTN_SUB: return OP_SUB;
    case BTN_MUL: return OP_MUL;
    case BTN_DIV: return OP_DIV;
    case BTN_POW: return OP_POW;
    default: return OP_NONE;
    }
}

// The codes 8, 13 and 27 are Backspace, Enter and Escape. A line feed has no key.
std::optional<TapeKey> KeyForCharacter(int keyAscii)
{
    if (keyAscii >= '0' && keyAscii <= '9')
        return DigitKey(keyAscii - '0');
    switch (keyAscii) {
    case 8: return BTN_BACKSPACE;
    case 27: return BTN_CLEAR;
    case 13:
    case '=': return BTN_EQUALS;
    case '%': return BTN_PERCENT;
    case '*': return BTN_MUL;
    case '+': return BTN_ADD;
    case '-': return BTN_SUB;
    case '.': return BTN_POINT;
    case '/': return BTN_DIV;
    case '^': return BTN_POW;
    default: return std::nullopt;
    }
}

TapeEngine::TapeEngine(int tapeLength) : m_tape(tapeLength)
{
    SetTapeCharsAcross(DefaultTapeCharsAcross);
}

// Runs one key as one undoable step. A key outside the range returns before the step is opened,
// without a beep.
TapeOutcome TapeEngine::DispatchKey(TapeKey key)
{
    if (KeyIndex(key) >= KeyCount)
        return {};
    beginStep(false);
    const bool accepted = RunKey({key, false});
    // A refused key changed nothing: nothing to undo.
    endStep(accepted);
    return {.beeped = !accepted, .pressedButton = std::nullopt};
}

// The button is reported as pressed even when the key is refused; only a missing or out-of-range
// key leaves it empty.
TapeOutcome TapeEngine::TypeKey(std::optional<TapeKey> key)
{
    if (!key || KeyIndex(*key) >= KeyCount)
        return {};
    return {.beeped = DispatchKey(*key).beeped, .pressedButton = key};
}

// The whole text is typed inside a single step, however many keys it holds.
TapeOutcome TapeEngine::paste(std::string_view text, PasteAddWhere where, int pasteAddWhat)
{
    beginStep(false).paste = true;
    const TapeOutcome outcome = typeText(text, where, pasteAddWhat);
    endStep(true);
    m_pasteMayContinue = true;
    return outcome;
}

// Types the text key by key. The outcome beeps if any key was refused and names the last key
// typed. With "+" added after each line, "12\r\n5" types 1, 2, +, 5.
TapeOutcome TapeEngine::typeText(std::string_view text, PasteAddWhere where, int pasteAddWhat)
{
    const char op = PasteOperators[std::clamp(pasteAddWhat, 0, 3)];
    TapeOutcome outcome;
    const auto type = [&](unsigned char c) {
        const std::optional<TapeKey> key = KeyForCharacter(c);
        if (!key)
            return;
        // RunKey stands on the left of the "or" so that it still runs after an earlier key has
        // beeped; the other way round, the first refusal would swallow the rest of the paste.
        outcome.beeped = !RunKey({*key, false}) || outcome.beeped;
        outcome.pressedButton = key;
    };
    bool afterCarriageReturn = false;
    // Rows are deferred for the length of the loop. The flag must be cleared again before
    // fillDeferredRows runs.
    m_deferRows = true;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // The lead byte alone stands for the character, so a three-byte currency sign between two
        // numbers adds one operator, not three.
        if ((c & 0xC0) == 0x80)
            continue; // the rest of a multi-byte character
        if (PassesOn(c))
            type(c);
        else if (c == ',')
            ; // thousands separators of pasted numbers do no harm
        else if (where == PASTE_ADD_AFTER_NUMBER)
            type(static_cast<unsigned char>(op));
        else if (where == PASTE_ADD_AFTER_LINE
                 && (c == '\r' || (c == '\n' && !afterCarriageReturn)))
            type(static_cast<unsigned char>(op));
        // Remembered so that "\r\n" counts as one line end while a lone "\r" or "\n" counts too.
        afterCarriageReturn = c == '\r';
    }
    m_deferRows = false;
    fillDeferredRows();
    return outcome;
}

// The display is refreshed after each key, refused or not. Handlers may change m_calcState; the
// choice of handler was made before that.
bool TapeEngine::ProcessKeyInState(TapeKey key)
{
    bool accepted = true;
    switch (m_calcState) {
    case STATE_READY: accepted = HandleKeyReady(key); break;
    case STATE_OPERATOR: accepted = HandleKeyOperator(key); break;
    case STATE_SECOND: accepted = HandleKeySecond(key); break;
    case STATE_RESULT: accepted = HandleKeyResult(key); break;
    case STATE_ERROR: accepted = HandleKeyError(key); break;
    }
    RefreshDisplay();
    return accepted;
}

// The operator test comes first because it keeps the index inside m_highlighted.
bool TapeEngine::isOperatorHighlighted(TapeKey key) const
{
    return IsOperatorKey(key) && m_highlighted[KeyIndex(key) - KeyIndex(BTN_ADD)];
}

// Puts the calculation back to its starting state along with the tape. The memory value and its
// indicator are not touched.
void TapeEngine::newTape()
{
    // The record goes with the rows; the step keeps both.
    beginStep(true);
    m_tape.reset();
    m_runOpen = false;
    setEntry({});
    m_currentValue = 0;
    m_accumulator = 0;
    m_displaySync = SYNC_DONE;
    m_caption.clear();
    m_captionPending = false;
    m_pendingOp = OP_NONE;
    m_calcState = STATE_READY;
    m_secondIsComputed = false;
    endStep(true);
}

// Here "=" prints a total without computing, and "%" just divides by 100, since there is no first
// operand to take a share of: 8 becomes 0.08.
bool TapeEngine::HandleKeyReady(TapeKey key)
{
    if (key == BTN_EQUALS) {
        totalLines();
    } else if (key == BTN_PERCENT) {
        m_currentValue /= 100;
        m_displaySync = SYNC_FROM_VALUE;
        RefreshDisplay();
    } else {
        return ProcessKey(key);
    }
    return true;
}

// An operator has been pressed and the second operand not yet begun. The first operand is still in
// m_currentValue, so each branch that starts a second one calls takeFirstOperand before it changes
// the value.
bool TapeEngine::HandleKeyOperator(TapeKey key)
{
    // A second operator corrects the first: nothing is computed, and the mark already on the tape
    // is rewritten. Highlights are cleared first because highlight() only ever switches one on.
    if (IsOperatorKey(key)) {
        ResetOperatorHighlight();
        highlight(key);
        m_pendingOp = OperatorOfKey(key);
        m_tape.ReplaceLastTapeMark(" " + OperatorSymbol(m_pendingOp));
    } else if (StartsEntry(key)) {
        takeFirstOperand();
        startNewEntry(key);
    } else if (key == BTN_CLEARENTRY) {
        // An empty second operand, as if "0" had been typed: the first operand stays.
        takeFirstOperand();
        setEntry({});
        m_currentValue = 0;
        m_displaySync = SYNC_FROM_ENTRY;
    } else if (key == BTN_SIGN) {
        takeFirstOperand();
        // A sign pressed before any digit starts a negative number: the next digit replaces the
        // zero, so 5 gives "-5".
        setEntry("-0");
        m_displaySync = SYNC_FROM_ENTRY;
    } else if (key == BTN_SQRT || key == BTN_RECIP) {
        // The first operand shown is taken, and its root (reciprocal) becomes the second.
        takeFirstOperand();
        // 16 + followed by the root key makes 4 the second operand, so "=" then gives 20.
        applyUnary(key);
    } else if (key == BTN_PERCENT) {
        return false;
    } else if (key == BTN_EQUALS) {
        ResetOperatorHighlight();
        m_tape.ReplaceLastTapeMark(" =");
        totalLines();
        m_calcState = STATE_RESULT;
    } else {
        return ProcessKey(key);
    }
    return true;
}

// Both operands are present, so an operator or "=" computes at once, strictly left to right: 2 + 3
// * 4 gives 5 at the "*" and 20 at the end.
bool TapeEngine::HandleKeySecond(TapeKey key)
{
    if (IsOperatorKey(key)) {
        // The row is printed before computing, because ComputePending replaces the operand with
        // the result.
        printCaption(OperatorSymbol(OperatorOfKey(key)));
        ComputePending();
        // Stored after ComputePending, which needs the old operator and clears it on success. The
        // highlight below also has to wait, since computing switches all highlights off.
        m_pendingOp = OperatorOfKey(key);
        if (m_calcState != STATE_ERROR) {
            m_calcState = STATE_OPERATOR;
            highlight(key);
        }
    } else if (key == BTN_EQUALS) {
        printCaption("=");
        ComputePending();
        if (m_calcState != STATE_ERROR) {
            totalLines();
            m_calcState = STATE_RESULT;
        }
    } else if (key == BTN_SQRT || key == BTN_RECIP) {
        applyUnary(key);
    } else if (m_secondIsComputed && StartsEntry(key)) {
        // A root or reciprocal is not typed text to be extended: a digit after it starts a new
        // operand.
        m_secondIsComputed = false;
        startNewEntry(key);
    } else {
        if (key == BTN_CLEARENTRY)
            m_secondIsComputed = false;
        return ProcessKey(key);
    }
    return true;
}

// A result is showing. A key that starts an entry begins a new calculation, while an operator goes
// on with the result as its first operand.
bool TapeEngine::HandleKeyResult(TapeKey key)
{
    if (key == BTN_EQUALS) {
        printCaption("=");
        // Without a pending operator ComputePending prints the total itself; calling totalLines
        // here as well would print it twice.
        if (m_pendingOp == OP_NONE) {
            ComputePending();
        } else {
            ComputePending();
            if (m_calcState != STATE_ERROR)
                totalLines();
        }
    } else if (StartsEntry(key)) {
        m_accumulator = 0;
        startNewEntry(key);
        m_calcState = STATE_READY;
    } else if (key == BTN_PERCENT) {
        // The state is changed first, as the key is then handled exactly as in the ready state: 50
        // becomes 0.5.
        m_calcState = STATE_READY;
        return HandleKeyReady(BTN_PERCENT);
    } else if (key == BTN_SQRT || key == BTN_RECIP) {
        m_pendingOp = OP_NONE;
        return ProcessKey(key);
    } else {
        return ProcessKey(key);
    }
    return true;
}

// Leaves the error state, and also serves ProcessKey as the common reset for Clear. Other keys are
// refused until the error is cleared.
bool TapeEngine::HandleKeyError(TapeKey key)
{
    if (key != BTN_CLEAR && key != BTN_CLEARENTRY)
        return false;
    setEntry({});
    m_accumulator = 0;
    m_displaySync = SYNC_FROM_ENTRY;
    m_pendingOp = OP_NONE;
    m_calcState = STATE_READY;
    m_secondIsComputed = false;
    return true;
}

// The handling shared by the states. It returns false for a second decimal point and for a percent
// key without a pending "+" or "-".
bool TapeEngine::ProcessKey(TapeKey key)
{
    // Only an entry in exponent form (a recalled memory) is spelt out again; a typed one is
    // already plain, and copying it for every digit would cost as much as the key itself.
    if ((IsDigitKey(key) || key == BTN_POINT || key == BTN_BACKSPACE)
        && entry().find('E') != std::string::npos)
        m_entryText = PlainDecimal(m_entryText);
    if (IsDigitKey(key)) {
        const char digit = DigitOf(key);
        // A lone zero is replaced, not extended, so 0 then 7 reads "7" and "-0" then 7 reads "-7".
        if (m_entryText == "0")
            setEntry(std::string(1, digit));
        else if (m_entryText == "-0")
            setEntry({'-', digit});
        else if (m_entryText.size() < LongestUsefulEntry)
            m_entryText += digit;
        else
            return true; // the entry and the value read from it stay as they are
        m_displaySync = SYNC_FROM_ENTRY;
        return true;
    }
    // Reached from the ready and result states only. The first operand stays in m_currentValue
    // until takeFirstOperand moves it to the accumulator.
    if (IsOperatorKey(key)) {
        highlight(key);
        m_pendingOp = OperatorOfKey(key);
        printCaption(OperatorSymbol(m_pendingOp));
        m_calcState = STATE_OPERATOR;
        return true;
    }
    switch (key) {
    case BTN_CLEARENTRY:
        setEntry({});
        m_currentValue = 0;
        break;
    case BTN_BACKSPACE:
        if (!m_entryText.empty())
            m_entryText.pop_back();
        // Deleting the last digit of "-5" must not leave a bare sign behind.
        if (m_entryText == "-")
            setEntry({});
        m_displaySync = SYNC_FROM_ENTRY;
        break;
    case BTN_POINT:
        if (m_entryText.find('.') != std::string::npos)
            return false;
        m_entryText += '.';
        m_displaySync = SYNC_FROM_ENTRY;
        break;
    case BTN_SIGN:
        if (entry().empty())
            setEntry("0");
        if (m_entryText.front() == '-')
            m_entryText.erase(0, 1);
        else
            m_entryText.insert(0, 1, '-');
        m_displaySync = SYNC_FROM_ENTRY;
        break;
    case BTN_MPLUS: {
        // Checked before it is stored, so an overflowing sum leaves the memory as it was.
        const double sum = m_memoryValue + m_currentValue;
        if (!std::isfinite(sum)) {
            enterErrorState();
            break;
        }
        m_memoryValue = sum;
        m_memoryVisible = true;
        break;
    }
    case BTN_MSTORE:
        m_memoryValue = m_currentValue;
        m_memoryVisible = true;
        break;
    case BTN_MRECALL:
        setEntry(GeneralText(m_memoryValue));
        m_currentValue = m_memoryValue;
        break;
    case BTN_MCLEAR:
        m_memoryValue = 0;
        m_memoryVisible = false;
        break;
    case BTN_ADVANCE: m_tape.AdvancePaper(); break;
    case BTN_SQRT:
    case BTN_RECIP:
        applyUnary(key);
        if (m_calcState != STATE_ERROR)
            m_calcState = STATE_RESULT;
        break;
    case BTN_PERCENT: {
        if (m_pendingOp != OP_ADD && m_pendingOp != OP_SUB)
            return false;
        // The percentage is taken of the first operand: 200 + 10 % makes the second operand 10 /
        // 100 * 200 = 20 and the result 220.
        const double share = m_currentValue / 100 * m_accumulator;
        if (std::isfinite(share))
            m_currentValue = share;
        // The row shows the percentage as typed; the display has not been refreshed yet.
        printCaption("%=");
        if (std::isfinite(share))
            ComputePending();
        else
            enterErrorState();
        if (m_calcState != STATE_ERROR) {
            totalLines();
            m_calcState = STATE_RESULT;
        }
        m_pendingOp = OP_NONE;
        break;
    }
    case BTN_CLEAR: m_tape.AddTapeLine("Clear", ""); return HandleKeyError(BTN_CLEAR);
    default: break;
    }
    return true;
}

// Applies m_pendingOp to the accumulator and the current value and leaves the result in both, so
// it can serve as the next first operand. With no operator pending it zeroes the accumulator and
// prints a total.
void TapeEngine::ComputePending()
{
    ResetOperatorHighlight();
    const double a = m_accumulator;
    const double b = m_currentValue;
    double r = 0;
    switch (m_pendingOp) {
    case OP_ADD: r = RoundSum(a + b, a, b); break;
    case OP_SUB: r = RoundSum(a - b, a, b); break;
    case OP_MUL: r = a * b; break;
    case OP_DIV: r = a / b; break;
    case OP_POW: r = std::pow(a, b); break;
    default:
        m_accumulator = 0;
        totalLines();
        return;
    }
    // Catches overflow, division by zero and powers without a real result, such as -8 ^ 0.5,
    // before either operand is overwritten.
    if (!std::isfinite(r)) {
        enterErrorState();
        return;
    }
    m_accumulator = r;
    m_currentValue = r;
    m_displaySync = SYNC_FROM_VALUE;
    RefreshDisplay();
    m_pendingOp = OP_NONE;
}

void TapeEngine::ResetOperatorHighlight() { m_highlighted.fill(false); }

// The key must be an operator key; callers check this, as the index is not tested here.
void TapeEngine::highlight(TapeKey key) { m_highlighted[KeyIndex(key) - KeyIndex(BTN_ADD)] = true; }

// Replaces the entry instead of editing it. The key must satisfy StartsEntry, since whatever is
// not named here is taken for a digit. Backspace has nothing of its own to delete and starts from
// "0".
void TapeEngine::startNewEntry(TapeKey key)
{
    if (key == BTN_BACKSPACE)
        setEntry("0");
    else if (key == BTN_POINT)
        setEntry("0.");
    else if (key == BTN_MRECALL)
        setEntry(GeneralText(m_memoryValue));
    else
        setEntry(std::string(1, DigitOf(key)));
    m_displaySync = SYNC_FROM_ENTRY;
}

// Must run before the entry or value changes, or the first operand would be lost.
void TapeEngine::takeFirstOperand()
{
    ResetOperatorHighlight();
    m_accumulator = m_currentValue;
    m_secondIsComputed = false;
    m_calcState = STATE_SECOND;
}

void TapeEngine::applyUnary(TapeKey key)
{
    const double operand = m_currentValue;
    const bool root = key == BTN_SQRT;
    const double r = root ? std::sqrt(operand) : 1 / operand;
    // The finite test also catches a reciprocal that overflows, such as that of 1E-310. An error
    // returns before the operation's own row is printed.
    if ((root && operand < 0) || (!root && operand == 0) || !std::isfinite(r)) {
        enterErrorState();
        return;
    }
    printCaption(root ? "SQ" : "1/");
    m_currentValue = r;
    m_displaySync = SYNC_FROM_VALUE;
    // Only a second operand needs the mark; elsewhere ProcessKey moves to the result state, where
    // a digit starts a new entry anyway.
    m_secondIsComputed = m_calcState == STATE_SECOND;
}

void TapeEngine::totalLines()
{
    printCaption("T");
    m_tape.AddTapeLine(" ", "");
}

// Shows the overflow text as the entry and prints it on the tape. It returns normally, so callers
// must test m_calcState before setting a state of their own, or the error would be lost.
void TapeEngine::enterErrorState()
{
    m_calcState = STATE_ERROR;
    setEntry(std::string(OverflowText));
    m_captionPending = false;
    m_caption = OverflowText;
    m_secondIsComputed = false;
    m_tape.AddTapeLine(OverflowText, "");
}

} // namespace qwerl
