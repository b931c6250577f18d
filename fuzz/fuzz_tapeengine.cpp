// The tape calculator's engine under any sequence of keys: keypad indexes, typed characters,
// key-down keys, pastes, format and layout changes, tape lengths and new tapes, in any order.
//
// Input: byte 0 picks how the rest is read (low two bits) and the number format (next two bits);
// byte 1 the tape length and byte 2 the tape's width in digits. Then, by the mode:
//   0: every byte is a keypad index (values past 28 are keys that do not exist);
//   1: every byte is a typed character;
//   2: a stream of commands, each a command byte and its arguments;
//   3: the rest is pasted as one text, with byte 0's high bits as the paste options.
// Modes 0 to 2 with bit 4 of byte 0 set read sums and products instead, checked against exact
// decimals. Every paste is checked against typing its characters into a copy of the engine.
// After every step the engine's state is checked, not only that it survived: the cheap checks
// every time, the full ones at intervals and at the end.
#include "fuzz/decimaloracle.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzinput.h"
#include "tape/tapeengine.h"
#include "tape/tapelayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace qwerl;
using enum CalcState;
using enum Operator;
using enum DisplaySync;
using enum TapeKey;

// The index of the button an outcome shows pressed; -1 for none.
int PressedIndex(const TapeOutcome& outcome)
{
    return outcome.pressedButton ? static_cast<int>(KeyIndex(*outcome.pressedButton)) : -1;
}

// The caption fits the tape's number column, or is the scientific form: sign, one digit, point,
// at most 14 decimals, "E", sign and up to three exponent digits.
std::size_t LongestCaption(const TapeEngine& engine)
{
    return std::max<std::size_t>(std::size_t(std::max(0, engine.TapeCharsAcross() - 6)), 23);
}

// How many steps go by between the full checks: the cheap ones run after every step, the full
// ones (formatting the display, scanning the entry and the new tape rows) every CheckEvery steps,
// before a change of format, layout or tape and at the end.
constexpr int CheckEvery = 64;

class Checker {
public:
    void tape(const PaperTape& tape)
    {
        FUZZ_CHECK(tape.TapeLength() >= PaperTape::MinTapeLength
                       && tape.TapeLength() <= PaperTape::MaxTapeLength,
                   "tape length %d", tape.TapeLength());
        // Rows of advanced paper after the newest printed row may stand beyond the length; the
        // printed row itself was added to a tape of at most TapeLength rows. Advanced paper has an
        // empty number cell (an operator right after it may still rewrite its mark).
        int advanced = 0;
        for (int row = tape.rowCount() - 1; row >= 0 && tape.row(row).numberCell.empty(); --row)
            ++advanced;
        if (advanced < tape.rowCount())
            FUZZ_CHECK(tape.rowCount() <= tape.TapeLength() + advanced,
                       "%d rows, length %d, %d advanced", tape.rowCount(), tape.TapeLength(),
                       advanced);
        FUZZ_CHECK(tape.firstVisibleRow() >= 0 && tape.firstVisibleRow() <= tape.rowCount(),
                   "first visible row %d of %d", tape.firstVisibleRow(), tape.rowCount());

        // Every row printed since the last check, and the last row, whose mark may be rewritten.
        const std::uint64_t added = tape.resetGeneration() == m_generation
                                        ? tape.rowsAppended() - m_appended
                                        : std::uint64_t(tape.rowCount());
        m_generation = tape.resetGeneration();
        m_appended = tape.rowsAppended();
        const int first =
            std::max<int>(0, tape.rowCount() - int(std::min<std::uint64_t>(added + 1, 100000)));
        for (int r = first; r < tape.rowCount(); ++r) {
            const TapeRow& printed = tape.row(r);
            if (printed.numberCell.empty())
                continue;
            FUZZ_CHECK(!printed.markCell.empty() && printed.markCell.front() == ' ', "mark '%s'",
                       printed.markCell.c_str());
            FUZZ_CHECK(!ShowsInfOrNan(printed.numberCell), "row %s", printed.numberCell.c_str());
            FUZZ_CHECK(printed.numberCell.size() <= m_longestRow, "row of %zu characters: %s",
                       printed.numberCell.size(), printed.numberCell.c_str());
        }
    }

    // The cheap checks after every step, the full ones every CheckEvery steps.
    void step(const TapeEngine& engine)
    {
        cheap(engine);
        if (++m_steps % CheckEvery == 0)
            full(engine);
    }

    // Everything, including the display text and every tape row printed since the last time.
    void full(const TapeEngine& engine)
    {
        cheap(engine);
        // Tape rows keep the caption of their moment, formatted for the width of that moment.
        m_longestRow = std::max(m_longestRow, LongestCaption(engine));
        const CalcState state = engine.CalcState();
        const std::string& caption = engine.displayCaption();
        FUZZ_CHECK(!ShowsInfOrNan(caption), "display %s", caption.c_str());
        FUZZ_CHECK(!ShowsInfOrNan(engine.EntryText()), "entry %s", engine.EntryText().c_str());
        if (state == STATE_ERROR) {
            FUZZ_CHECK(caption == "Overflow", "error state shows %s", caption.c_str());
        } else {
            FUZZ_CHECK(caption != "Overflow", "Overflow shown in state %d",
                       static_cast<int>(state));
            FUZZ_CHECK(caption.size() <= LongestCaption(engine), "display of %zu characters: %s",
                       caption.size(), caption.c_str());
            // What a number's caption begins with.
            FUZZ_CHECK(caption.empty() || caption[0] == '-'
                           || (caption[0] >= '0' && caption[0] <= '9'),
                       "display %s", caption.c_str());
            // Zero shows no sign unless a negative number is being typed.
            if (engine.CurrentValue() == 0 && !caption.empty() && caption[0] == '-')
                FUZZ_CHECK(!engine.EntryText().empty() && engine.EntryText()[0] == '-',
                           "display %s for entry %s", caption.c_str(), engine.EntryText().c_str());
        }
        for (const TapeKey key : AllKeys) {
            if (engine.isOperatorHighlighted(key))
                FUZZ_CHECK(key >= BTN_ADD && key <= BTN_POW, "key %zu highlighted", KeyIndex(key));
        }
        tape(engine.tape());
    }

    // What a step asked of the window: a beep, and a keypad button or none.
    void outcome(TapeOutcome outcome)
    {
        FUZZ_CHECK(PressedIndex(outcome) < KeyCount, "pressed %d", PressedIndex(outcome));
    }

private:
    static void cheap(const TapeEngine& engine)
    {
        const CalcState state = engine.CalcState();
        FUZZ_CHECK(state >= STATE_READY && state <= STATE_ERROR, "state %d",
                   static_cast<int>(state));
        FUZZ_CHECK(engine.PendingOp() >= OP_NONE && engine.PendingOp() <= OP_POW, "op %d",
                   static_cast<int>(engine.PendingOp()));
        FUZZ_CHECK(engine.NumberFormatMode() >= 0 && engine.NumberFormatMode() <= 2, "mode %d",
                   engine.NumberFormatMode());
        FUZZ_CHECK(std::isfinite(engine.CurrentValue()), "current value %g", engine.CurrentValue());
        FUZZ_CHECK(std::isfinite(engine.Accumulator()), "accumulator %g", engine.Accumulator());
        FUZZ_CHECK(std::isfinite(engine.MemoryValue()), "memory %g", engine.MemoryValue());
        FUZZ_CHECK(engine.isOverflowShown() == (state == STATE_ERROR), "overflow shown in state %d",
                   static_cast<int>(state));
        if (state != STATE_ERROR)
            FUZZ_CHECK(engine.DisplaySync() == SYNC_DONE, "sync %d after a key",
                       static_cast<int>(engine.DisplaySync()));
    }

    std::size_t m_longestRow = 23;
    std::uint64_t m_appended = 0;
    std::uint64_t m_generation = ~std::uint64_t(0);
    std::uint64_t m_steps = 0;
};

// The keypad key of a key-down key, read from the byte as the committed corpus spells it:
// Delete 0x2E, F2 0x71 .. F9 0x78 (the codes of the desktop the tape calculator came from).
std::optional<TapeKey> KeyDownKeyOf(std::uint8_t code)
{
    switch (code) {
    case 0x2E: return BTN_CLEARENTRY;
    case 0x71: return BTN_SIGN;
    case 0x72: return BTN_SQRT;
    case 0x73: return BTN_RECIP;
    case 0x74: return BTN_MCLEAR;
    case 0x75: return BTN_MRECALL;
    case 0x76: return BTN_MSTORE;
    case 0x77: return BTN_MPLUS;
    case 0x78: return BTN_ADVANCE;
    default: return std::nullopt;
    }
}

// The paste rules spelt out as a user would type them: digits, ".", "%", "=", "+", "-", "*", "/"
// and "^" are typed, commas are skipped, any other character presses the chosen operator after
// each one (after a number) or once per line end (CR LF, CR or LF, after a line). The bytes after
// the first of a UTF-8 character are no characters of their own.
TapeOutcome TypeText(TapeEngine& engine, std::string_view text, PasteAddWhere where, int what)
{
    const char op = "+-*/"[std::clamp(what, 0, 3)];
    TapeOutcome outcome;
    const auto type = [&](char c) {
        const TapeOutcome typed = engine.TypeKey(KeyForCharacter(static_cast<unsigned char>(c)));
        outcome.beeped = outcome.beeped || typed.beeped;
        outcome.pressedButton = typed.pressedButton;
    };
    bool afterReturn = false;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
            continue;
        if (std::string_view("0123456789.%=+-*/^").find(c) != std::string_view::npos)
            type(c);
        else if (c == ',')
            ;
        else if (where == PasteAddWhere::PASTE_ADD_AFTER_NUMBER)
            type(op);
        else if (where == PasteAddWhere::PASTE_ADD_AFTER_LINE
                 && (c == '\r' || (c == '\n' && !afterReturn)))
            type(op);
        afterReturn = c == '\r';
    }
    return outcome;
}

// Two engines that went through the same keys: the same state, display and tape, row for row.
void CheckSame(const TapeEngine& pasted, const TapeEngine& typed)
{
    FUZZ_CHECK(pasted.CalcState() == typed.CalcState() && pasted.PendingOp() == typed.PendingOp()
                   && pasted.DisplaySync() == typed.DisplaySync(),
               "state %d/%d, op %d/%d", int(pasted.CalcState()), int(typed.CalcState()),
               int(pasted.PendingOp()), int(typed.PendingOp()));
    FUZZ_CHECK(SameBits(pasted.CurrentValue(), typed.CurrentValue())
                   && SameBits(pasted.Accumulator(), typed.Accumulator())
                   && SameBits(pasted.MemoryValue(), typed.MemoryValue()),
               "values %.17g/%.17g, accumulator %.17g/%.17g", pasted.CurrentValue(),
               typed.CurrentValue(), pasted.Accumulator(), typed.Accumulator());
    FUZZ_CHECK(pasted.EntryText() == typed.EntryText(), "entry %s / %s", pasted.EntryText().c_str(),
               typed.EntryText().c_str());
    FUZZ_CHECK(pasted.displayCaption() == typed.displayCaption(), "display %s / %s",
               pasted.displayCaption().c_str(), typed.displayCaption().c_str());
    FUZZ_CHECK(pasted.memoryIndicatorVisible() == typed.memoryIndicatorVisible(),
               "memory indicator");
    for (const TapeKey key : OperatorKeys)
        FUZZ_CHECK(pasted.isOperatorHighlighted(key) == typed.isOperatorHighlighted(key),
                   "highlight %zu", KeyIndex(key));
    const PaperTape& a = pasted.tape();
    const PaperTape& b = typed.tape();
    FUZZ_CHECK(a.rowCount() == b.rowCount() && a.rowsAppended() == b.rowsAppended()
                   && a.rowsRemovedFromTop() == b.rowsRemovedFromTop()
                   && a.markChanges() == b.markChanges(),
               "tape of %d/%d rows", a.rowCount(), b.rowCount());
    for (int r = 0; r < a.rowCount(); ++r)
        FUZZ_CHECK(a.row(r).numberCell == b.row(r).numberCell
                       && a.row(r).markCell == b.row(r).markCell,
                   "row %d: '%s%s' / '%s%s'", r, a.row(r).numberCell.c_str(),
                   a.row(r).markCell.c_str(), b.row(r).numberCell.c_str(),
                   b.row(r).markCell.c_str());
}

// Pastes text and types the same characters into a copy of the engine: both must end alike.
TapeOutcome PasteAndCompare(TapeEngine& engine, std::string_view text, PasteAddWhere where,
                            int what)
{
    TapeEngine typed = engine;
    const TapeOutcome pasted = engine.paste(text, where, what);
    const TapeOutcome keys = TypeText(typed, text, where, what);
    FUZZ_CHECK(pasted == keys, "paste beeped %d pressed %d, typing beeped %d pressed %d",
               pasted.beeped, PressedIndex(pasted), keys.beeped, PressedIndex(keys));
    CheckSame(engine, typed);
    return pasted;
}

TapeOutcome Command(TapeEngine& engine, FuzzInput& in, Checker& check)
{
    const int command = in.byte() % 12;
    // A change of format, layout or tape: what was printed before it is checked first.
    if (command >= 7)
        check.full(engine);
    switch (command) {
    case 0:
    case 1: return engine.DispatchKey(static_cast<TapeKey>(in.byte() % 32));
    case 2:
    case 3: return engine.TypeKey(KeyForCharacter(in.byte()));
    case 4: return engine.TypeKey(KeyDownKeyOf(in.byte()));
    case 5:
        // Released the button shown pressed; the pressed look is the window's now.
        break;
    case 6: {
        const int where = static_cast<std::int8_t>(in.byte());
        const int what = static_cast<std::int8_t>(in.byte());
        return PasteAndCompare(engine, in.text(in.byte() % 64), PasteAddWhereOf(where), what);
    }
    case 7:
        engine.SetNumberFormatMode(static_cast<std::int8_t>(in.byte()));
        engine.reformatDisplay();
        break;
    case 8: {
        // A font the window measured: any size a face may have, from nothing to huge.
        TapeLayoutInput layout;
        layout.textWidthPixels = in.byte() * 4;
        layout.textHeightPixels = in.byte();
        layout.gridWidthTwips = in.byte() * 64;
        layout.tapeAreaHeightTwips = in.byte() * 64;
        layout.scrollBarWidthPixels = in.byte() % 40;
        engine.applyLayout(LayoutTape(layout));
        engine.reformatDisplay();
        break;
    }
    case 9:
        engine.SetTapeCharsAcross(in.word());
        engine.reformatDisplay();
        break;
    case 10: engine.tape().SetTapeLength(in.word()); break;
    case 11: engine.newTape(); break;
    }
    return {};
}

// ---- Arithmetic checked against exact decimals ------------------------------------------------

void Type(TapeEngine& engine, std::string_view keys)
{
    for (const char c : keys)
        static_cast<void>(engine.TypeKey(KeyForCharacter(static_cast<unsigned char>(c))));
}

// The total row and the blank row after it, at the end of the tape.
void CheckTotalRows(const TapeEngine& engine, double total)
{
    const PaperTape& tape = engine.tape();
    FUZZ_CHECK(tape.rowCount() >= 2, "no total rows");
    const TapeRow& row = tape.row(tape.rowCount() - 2);
    const TapeRow& blank = tape.row(tape.rowCount() - 1);
    FUZZ_CHECK(row.markCell == " T" && row.numberCell == engine.FormatDisplayNumber(total),
               "total row '%s%s' for %.17g", row.numberCell.c_str(), row.markCell.c_str(), total);
    FUZZ_CHECK(blank.numberCell == " " && blank.markCell == " ", "no blank row after the total");
}

// Sums: number (+|-) number ... ending in "=" after the last number, or "=" right after an
// operator (which totals what stands); each running sum is exact, so the engine's 15-digit
// rounding must give the double nearest to it. The operator that would leave 10^12 is turned.
void CheckSum(TapeEngine& engine, FuzzInput& in)
{
    OracleNumber first = ReadNumber(in, 12);
    Type(engine, first.text);
    Hundredths sum = first.value;
    const int terms = 1 + in.byte() % 24;
    for (int t = 0; t < terms; ++t) {
        const OracleNumber next = ReadNumber(in, 12);
        const bool add = AddWithinLimit(in.byte() & 1, sum, next.value);
        // The operator computes what was pending: the display shows the running sum.
        Type(engine, add ? "+" : "-");
        FUZZ_CHECK(SameBits(engine.CurrentValue(), NearestDouble(sum))
                       && (t == 0 || SameBits(engine.Accumulator(), NearestDouble(sum))),
                   "running sum %.17g / %.17g for %s", engine.CurrentValue(), engine.Accumulator(),
                   DecimalText(sum).c_str());
        Type(engine, next.text);
        sum = add ? sum + next.value : sum - next.value;
        FUZZ_CHECK(SameBits(engine.CurrentValue(), NearestDouble(next.value)), "typed %.17g for %s",
                   engine.CurrentValue(), next.text.c_str());
    }
    if (in.byte() & 1) {
        Type(engine, "=");
    } else {
        Type(engine, "+");
        Type(engine, "=");
        FUZZ_CHECK(engine.tape().row(engine.tape().rowCount() - 3).markCell == " =",
                   "mark not turned to =");
    }
    const double total = NearestDouble(sum);
    FUZZ_CHECK(engine.CalcState() == STATE_RESULT && SameBits(engine.Accumulator(), total)
                   && SameBits(engine.CurrentValue(), total),
               "total %.17g / %.17g for %s", engine.Accumulator(), engine.CurrentValue(),
               DecimalText(sum).c_str());
    CheckTotalRows(engine, total);
    FUZZ_CHECK(engine.displayCaption() == engine.FormatDisplayNumber(total), "display %s",
               engine.displayCaption().c_str());
}

// Products a * b = of integers below 10^7: exact in a double.
void CheckProduct(TapeEngine& engine, FuzzInput& in)
{
    std::int64_t factors[2];
    for (std::int64_t& f : factors) {
        f = 0;
        for (int i = 0; i < 3; ++i)
            f = f << 8 | in.byte();
        f %= 10000000;
        f >>= in.byte() % 24; // small factors too
    }
    Type(engine, std::to_string(factors[0]) + "*" + std::to_string(factors[1]) + "=");
    const double product = double(factors[0] * factors[1]);
    FUZZ_CHECK(engine.CalcState() == STATE_RESULT && engine.Accumulator() == product,
               "%lld * %lld gave %.17g", static_cast<long long>(factors[0]),
               static_cast<long long>(factors[1]), engine.Accumulator());
    CheckTotalRows(engine, product);
}

// Oracle inputs: after the three header bytes, a series of sums and products, each started on a
// fresh entry (a digit after a total starts anew).
void CheckArithmetic(TapeEngine& engine, FuzzInput& in, Checker& check)
{
    while (!in.empty()) {
        if (in.byte() % 4 == 0)
            CheckProduct(engine, in);
        else
            CheckSum(engine, in);
        check.step(engine);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t mode = in.byte();
    TapeEngine engine(in.byte() * 4);
    engine.SetNumberFormatMode((mode >> 2) & 3);
    engine.SetTapeCharsAcross(in.byte() % 64);
    Checker check;
    check.full(engine);
    // Modes 0 to 2 leave the high bits free: with bit 4 set the input is arithmetic with an oracle.
    if ((mode & 3) != 3 && (mode & 0x10)) {
        engine.SetNumberFormatMode(0);
        engine.SetTapeCharsAcross(TapeEngine::DefaultTapeCharsAcross);
        CheckArithmetic(engine, in, check);
        check.full(engine);
        return 0;
    }
    switch (mode & 3) {
    case 0:
        while (!in.empty()) {
            // Any byte, so values beyond the keypad are tried as well.
            check.outcome(engine.DispatchKey(static_cast<TapeKey>(in.byte())));
            check.step(engine);
        }
        break;
    case 1:
        while (!in.empty()) {
            check.outcome(engine.TypeKey(KeyForCharacter(in.byte())));
            check.step(engine);
        }
        break;
    case 2:
        while (!in.empty()) {
            check.outcome(Command(engine, in, check));
            check.step(engine);
        }
        break;
    case 3:
        check.outcome(PasteAndCompare(engine, in.text(size), PasteAddWhereOf((mode >> 4) & 3),
                                      (mode >> 6) & 3));
        break;
    }
    check.full(engine);
    return 0;
}
