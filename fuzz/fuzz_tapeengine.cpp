// The tape calculator's engine under any sequence of keys: keypad indexes, typed characters,
// key-down keys, pastes, format and layout changes, tape lengths and new tapes, in any order.
//
// Input: byte 0 picks how the rest is read (low two bits) and the number format (next two bits);
// byte 1 the tape length and byte 2 the tape's width in digits. Then, by the mode:
//   0: every byte is a keypad index (values past 28 are keys that do not exist);
//   1: every byte is a typed character;
//   2: a stream of commands, each a command byte and its arguments;
//   3: the rest is pasted as one text, with byte 0's high bits as the paste options.
// After every step the engine's state is checked, not only that it survived.
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzinput.h"
#include "tape/tapeengine.h"
#include "tape/tapelayout.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace qwerl;
using enum CalcState;
using enum Operator;
using enum DisplaySync;

// The caption fits the tape's number column, or is the scientific form: sign, one digit, point,
// at most 14 decimals, "E", sign and up to three exponent digits.
std::size_t LongestCaption(const TapeEngine& engine)
{
    return std::max<std::size_t>(std::size_t(std::max(0, engine.TapeCharsAcross() - 6)), 23);
}

// Checks after every step; remembers how far the tape had been checked.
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
                       "%d rows, length %d, %d advanced", tape.rowCount(), tape.TapeLength(), advanced);
        FUZZ_CHECK(tape.firstVisibleRow() >= 0 && tape.firstVisibleRow() <= tape.rowCount(),
                   "first visible row %d of %d", tape.firstVisibleRow(), tape.rowCount());

        // Every row printed since the last step, and the last row, whose mark may be rewritten.
        const std::uint64_t added = tape.resetGeneration() == m_generation
            ? tape.rowsAppended() - m_appended
            : std::uint64_t(tape.rowCount());
        m_generation = tape.resetGeneration();
        m_appended = tape.rowsAppended();
        const int first = std::max<int>(0, tape.rowCount() - int(std::min<std::uint64_t>(added + 1, 100000)));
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

    void engine(const TapeEngine& engine)
    {
        // Tape rows keep the caption of their moment, formatted for the width of that moment.
        m_longestRow = std::max(m_longestRow, LongestCaption(engine));
        const CalcState state = engine.CalcState();
        FUZZ_CHECK(state >= STATE_READY && state <= STATE_ERROR, "state %d", static_cast<int>(state));
        FUZZ_CHECK(engine.PendingOp() >= OP_NONE && engine.PendingOp() <= OP_POW, "op %d",
                   static_cast<int>(engine.PendingOp()));
        FUZZ_CHECK(engine.NumberFormatMode() >= 0 && engine.NumberFormatMode() <= 2, "mode %d",
                   engine.NumberFormatMode());
        FUZZ_CHECK(std::isfinite(engine.CurrentValue()), "current value %g", engine.CurrentValue());
        FUZZ_CHECK(std::isfinite(engine.Accumulator()), "accumulator %g", engine.Accumulator());
        FUZZ_CHECK(std::isfinite(engine.MemoryValue()), "memory %g", engine.MemoryValue());

        const std::string& caption = engine.displayCaption();
        FUZZ_CHECK(!ShowsInfOrNan(caption), "display %s", caption.c_str());
        FUZZ_CHECK(!ShowsInfOrNan(engine.EntryText()), "entry %s", engine.EntryText().c_str());
        if (state == STATE_ERROR) {
            FUZZ_CHECK(caption == "Overflow", "error state shows %s", caption.c_str());
            FUZZ_CHECK(engine.isOverflowShown(), "error state without overflow");
        } else {
            FUZZ_CHECK(engine.DisplaySync() == SYNC_DONE, "sync %d after a key",
                       static_cast<int>(engine.DisplaySync()));
            FUZZ_CHECK(caption != "Overflow", "Overflow shown in state %d", static_cast<int>(state));
            FUZZ_CHECK(caption.size() <= LongestCaption(engine), "display of %zu characters: %s",
                       caption.size(), caption.c_str());
            // What a number's caption begins with.
            FUZZ_CHECK(caption.empty() || caption[0] == '-' || (caption[0] >= '0' && caption[0] <= '9'),
                       "display %s", caption.c_str());
            // Zero shows no sign unless a negative number is being typed.
            if (engine.CurrentValue() == 0 && !caption.empty() && caption[0] == '-')
                FUZZ_CHECK(!engine.EntryText().empty() && engine.EntryText()[0] == '-',
                           "display %s for entry %s", caption.c_str(), engine.EntryText().c_str());
        }
        for (int key = 0; key < KeyCount; ++key) {
            if (engine.isOperatorHighlighted(key))
                FUZZ_CHECK(key >= BTN_ADD && key <= BTN_POW, "key %d highlighted", key);
        }
        tape(engine.tape());
    }

    // What a step asked of the window: a beep, and a keypad button or none.
    void outcome(TapeOutcome outcome)
    {
        FUZZ_CHECK(outcome.pressedButton >= -1 && outcome.pressedButton < KeyCount, "pressed %d",
                   outcome.pressedButton);
    }

private:
    std::size_t m_longestRow = 23;
    std::uint64_t m_appended = 0;
    std::uint64_t m_generation = ~std::uint64_t(0);
};

// The keypad index of a key-down key, read from the byte as the committed corpus spells it:
// Delete 0x2E, F2 0x71 .. F9 0x78 (the codes of the desktop the tape calculator came from).
int KeyDownKeyOf(std::uint8_t code)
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
    default: return -1;
    }
}

TapeOutcome Command(TapeEngine& engine, FuzzInput& in)
{
    switch (in.byte() % 12) {
    case 0:
    case 1:
        return engine.DispatchKey(in.byte() % 32);
    case 2:
    case 3:
        return engine.TypeKey(KeyForCharacter(in.byte()));
    case 4:
        return engine.TypeKey(KeyDownKeyOf(in.byte()));
    case 5:
        // Released the button shown pressed; the pressed look is the window's now.
        break;
    case 6: {
        const int where = static_cast<std::int8_t>(in.byte());
        const int what = static_cast<std::int8_t>(in.byte());
        return engine.paste(in.text(in.byte() % 64), PasteAddWhereOf(where), what);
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
    case 10:
        engine.tape().SetTapeLength(in.word());
        break;
    case 11:
        engine.newTape();
        break;
    }
    return {};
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
    check.engine(engine);
    switch (mode & 3) {
    case 0:
        while (!in.empty()) {
            check.outcome(engine.DispatchKey(in.byte()));
            check.engine(engine);
        }
        break;
    case 1:
        while (!in.empty()) {
            check.outcome(engine.TypeKey(KeyForCharacter(in.byte())));
            check.engine(engine);
        }
        break;
    case 2:
        while (!in.empty()) {
            check.outcome(Command(engine, in));
            check.engine(engine);
        }
        break;
    case 3:
        check.outcome(engine.paste(in.text(size), PasteAddWhereOf((mode >> 4) & 3), (mode >> 6) & 3));
        check.engine(engine);
        break;
    }
    return 0;
}
