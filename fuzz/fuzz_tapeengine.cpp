// The tape calculator's engine under any sequence of keys: keypad indexes, typed characters,
// key-down keys, pastes, format and layout changes, tape lengths and new tapes, in any order.
//
// Input: byte 0 picks how the rest is read (low two bits) and the number format (next two bits);
// byte 1 the tape length and byte 2 the tape's width in digits. Then, by the mode:
//   0: every byte is a keypad index (values past 28 are keys that do not exist);
//   1: every byte is a typed character;
//   2: a stream of commands, each a command byte and its arguments; with bit 5 of byte 0 set,
//      also corrections (checked against typing the corrected keys into a fresh engine, and
//      against the engine itself when the entry is corrected to the number typed for it), undo
//      and redo (checked against the engine before and after the step);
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
#include <vector>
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
std::vector<TapeKey> PastedKeys(std::string_view text, PasteAddWhere where, int what)
{
    const char op = "+-*/"[std::clamp(what, 0, 3)];
    std::vector<TapeKey> keys;
    const auto type = [&](char c) {
        if (const std::optional<TapeKey> key = KeyForCharacter(static_cast<unsigned char>(c)))
            keys.push_back(*key);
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
    return keys;
}

TapeOutcome TypeText(TapeEngine& engine, std::string_view text, PasteAddWhere where, int what)
{
    TapeOutcome outcome;
    for (const TapeKey key : PastedKeys(text, where, what)) {
        const TapeOutcome typed = engine.TypeKey(key);
        outcome.beeped = outcome.beeped || typed.beeped;
        outcome.pressedButton = typed.pressedButton;
    }
    return outcome;
}

// Two engines that went through the same keys: the same state and display.
void CheckSameCalculator(const TapeEngine& pasted, const TapeEngine& typed)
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
}

// The same state and display, and the same tape, row for row.
void CheckSame(const TapeEngine& pasted, const TapeEngine& typed)
{
    CheckSameCalculator(pasted, typed);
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

// ---- The record: corrections, undo and redo ---------------------------------------------------

// What the engine was told, in order: its keys (each key that reached the keypad, pasted ones
// one by one) and the window's changes between them.
struct Told {
    enum Kind { KEY, FORMAT, WIDTH, LAYOUT, LENGTH, NEW_TAPE } kind;
    TapeKey key = BTN_POINT;
    int value = 0;
    TapeLayout layout{};
};

struct Log {
    int tapeLength = 0;
    int format = 0;
    int width = 0;
    std::vector<Told> told;
    // False once an undo or redo took keys away: the log no longer says what the tape came from.
    bool valid = true;

    void key(std::optional<TapeKey> key)
    {
        if (key && KeyIndex(*key) < KeyCount)
            told.push_back({Told::KEY, *key});
    }
};

// A fresh engine told the same, as the window tells it.
TapeEngine Replay(const Log& log, const std::vector<Told>& told)
{
    TapeEngine engine(log.tapeLength);
    engine.SetNumberFormatMode(log.format);
    engine.SetTapeCharsAcross(log.width);
    for (const Told& t : told) {
        switch (t.kind) {
        case Told::KEY: static_cast<void>(engine.DispatchKey(t.key)); break;
        case Told::FORMAT:
            engine.SetNumberFormatMode(t.value);
            engine.reformatDisplay();
            break;
        case Told::WIDTH:
            engine.SetTapeCharsAcross(t.value);
            engine.reformatDisplay();
            break;
        case Told::LAYOUT:
            engine.applyLayout(t.layout);
            engine.reformatDisplay();
            break;
        case Told::LENGTH: engine.SetTapeLength(t.value); break;
        case Told::NEW_TAPE: engine.newTape(); break;
        }
    }
    return engine;
}

bool IsAside(TapeKey key)
{
    return key == BTN_MPLUS || key == BTN_MSTORE || key == BTN_MCLEAR || key == BTN_ADVANCE;
}

// The log with the entry's number typed anew, as the engine documents a correction: CE, the
// digits and point, ± for a negative number in place of the run's keys, the run's memory keys and
// paper advance after them, and the window's changes during the run just before the printing key.
std::vector<Told> Corrected(const std::vector<Told>& told, TapeEngine::EntryKeys entry,
                            const std::string& text)
{
    std::vector<Told> number{{Told::KEY, BTN_CLEARENTRY}};
    for (const char c : text)
        if (c != '-')
            number.push_back({Told::KEY, c == '.' ? BTN_POINT : DigitKey(c - '0')});
    if (text.front() == '-')
        number.push_back({Told::KEY, BTN_SIGN});
    std::vector<Told> out;
    std::vector<Told> aside;
    std::uint64_t keys = 0;
    for (const Told& t : told) {
        const bool inRun = t.kind == Told::KEY ? keys >= entry.runStart && keys < entry.printKey
                                               : keys > entry.runStart && keys <= entry.printKey;
        if (t.kind == Told::KEY && keys == entry.printKey) {
            out.insert(out.end(), number.begin(), number.end());
            out.insert(out.end(), aside.begin(), aside.end());
        }
        if (!inRun)
            out.push_back(t);
        else if (t.kind != Told::KEY || IsAside(t.key))
            aside.push_back(t);
        keys += t.kind == Told::KEY ? 1 : 0;
    }
    return out;
}

std::uint64_t KeysIn(const std::vector<Told>& told)
{
    return static_cast<std::uint64_t>(
        std::count_if(told.begin(), told.end(), [](const Told& t) { return t.kind == Told::KEY; }));
}

// A corrected engine against a fresh one told the corrected log. Rows that fell off the top of
// the tape before the correction do not come back, so on such a tape only the rows both hold are
// compared.
void CheckCorrected(const TapeEngine& engine, const TapeEngine& typed, bool trimmed)
{
    if (!trimmed) {
        CheckSame(engine, typed);
        return;
    }
    CheckSameCalculator(engine, typed);
    const PaperTape& a = engine.tape();
    const PaperTape& b = typed.tape();
    const int rows = std::min(a.rowCount(), b.rowCount());
    for (int r = 1; r <= rows; ++r)
        FUZZ_CHECK(a.row(a.rowCount() - r) == b.row(b.rowCount() - r), "row %d from the bottom", r);
}

// A number a correction may type: a sign, up to nine digits, a point somewhere or nowhere.
std::string NumberText(FuzzInput& in)
{
    const std::uint8_t shape = in.byte();
    std::string text = shape & 1 ? "-" : "";
    const int digits = 1 + shape / 2 % 9;
    const int point = shape / 32 % 8;
    for (int i = 0; i < digits; ++i) {
        if (i == point)
            text += '.';
        text += static_cast<char>('0' + in.byte() % 10);
    }
    return text;
}

bool IsEntryMark(std::string_view mark)
{
    for (const std::string_view entry : {" +", " -", " *", " /", " ^", " =", " SQ", " 1/", " %="})
        if (mark == entry)
            return true;
    return false;
}

// Corrects a random row. A correctable entry corrected to a typed number equals the corrected log
// typed afresh; corrected to the number typed for it in the first place, nothing changes.
void Correct(TapeEngine& engine, FuzzInput& in, Log& log)
{
    const int row = static_cast<int>(static_cast<unsigned>(in.word()) % 65536u
                                     % static_cast<unsigned>(engine.tape().rowCount()));
    const bool same = in.byte() & 1;
    const std::optional<TapeEngine::EntryKeys> entry = engine.entryKeysOf(row);
    if (!entry) {
        FUZZ_CHECK(!engine.CorrectEntry(row, "1"), "row %d corrected", row);
        return;
    }
    // A row the engine offers to correct holds a number the user gave: not "Overflow", a total or
    // paper.
    const TapeRow& cells = engine.tape().row(row);
    FUZZ_CHECK(IsEntryMark(cells.markCell) && cells.numberCell != "Overflow",
               "row %d '%s%s' offered as an entry", row, cells.numberCell.c_str(),
               cells.markCell.c_str());
    std::string text = NumberText(in);
    bool unchanged = false;
    if (same && log.valid) {
        // The number as typed: the entry just before its printing key, from number keys alone.
        std::vector<Told> upTo;
        std::uint64_t keys = 0;
        bool plain = true;
        for (const Told& t : log.told) {
            if (t.kind == Told::KEY && keys == entry->printKey)
                break;
            if (t.kind == Told::KEY && keys >= entry->runStart)
                plain = plain && t.key != BTN_MRECALL && !IsAside(t.key);
            keys += t.kind == Told::KEY ? 1 : 0;
            upTo.push_back(t);
        }
        const std::string typed = Replay(log, upTo).EntryText();
        if (plain && entry->runStart < entry->printKey && !TapeEngine::EntryTextProblem(typed)) {
            text = typed;
            unchanged = true;
        }
    }
    const TapeEngine before = engine;
    const bool trimmed = engine.tape().rowsRemovedFromTop() > 0;
    FUZZ_CHECK(engine.CorrectEntry(row, text), "entry %d not corrected to %s", row, text.c_str());
    if (unchanged)
        CheckSame(engine, before);
    if (!log.valid)
        return;
    log.told = Corrected(log.told, *entry, text);
    FUZZ_CHECK(KeysIn(log.told) == engine.keysCarriedOut(), "%llu keys logged, %llu carried out",
               static_cast<unsigned long long>(KeysIn(log.told)),
               static_cast<unsigned long long>(engine.keysCarriedOut()));
    CheckCorrected(engine, Replay(log, log.told), trimmed);
}

TapeOutcome Command(TapeEngine& engine, FuzzInput& in, Checker& check, Log& log, bool record);

// One step, undone and done again: the undo gives back the engine before it exactly, the redo
// the engine after it.
void UndoAndRedo(TapeEngine& engine, FuzzInput& in, Checker& check, Log& log)
{
    const TapeEngine before = engine;
    const std::uint8_t kind = in.byte() % 4;
    bool stepped = true;
    if (kind == 0) {
        const TapeKey key = static_cast<TapeKey>(in.byte() % KeyCount);
        stepped = !engine.DispatchKey(key).beeped;
        log.key(key);
    } else if (kind == 1) {
        const int what = in.byte() % 4;
        const std::string_view text = in.text(in.byte() % 48);
        static_cast<void>(engine.paste(text, PasteAddWhere::PASTE_ADD_AFTER_LINE, what));
        for (const TapeKey key : PastedKeys(text, PasteAddWhere::PASTE_ADD_AFTER_LINE, what))
            log.key(key);
    } else if (kind == 2) {
        engine.newTape();
        log.told.push_back({Told::NEW_TAPE});
    } else {
        const int rows = engine.tape().rowCount();
        const int row = rows - 1 - in.byte() % std::max(1, rows);
        const std::optional<TapeEngine::EntryKeys> entry = engine.entryKeysOf(row);
        const std::string text = NumberText(in);
        stepped = engine.CorrectEntry(row, text);
        if (stepped)
            log.told = Corrected(log.told, *entry, text);
    }
    if (!stepped)
        return;
    const TapeEngine after = engine;
    FUZZ_CHECK(engine.undo(), "step %d not undone", kind);
    CheckSame(engine, before);
    check.full(engine);
    FUZZ_CHECK(engine.redo(), "step %d not redone", kind);
    CheckSame(engine, after);
}

TapeOutcome Command(TapeEngine& engine, FuzzInput& in, Checker& check, Log& log, bool record)
{
    const int command = in.byte() % (record ? 16 : 12);
    // A change of format, layout or tape: what was printed before it is checked first.
    if (command >= 7)
        check.full(engine);
    switch (command) {
    case 0:
    case 1: {
        const auto key = static_cast<TapeKey>(in.byte() % 32);
        log.key(key);
        return engine.DispatchKey(key);
    }
    case 2:
    case 3: {
        const std::optional<TapeKey> key = KeyForCharacter(in.byte());
        log.key(key);
        return engine.TypeKey(key);
    }
    case 4: {
        const std::optional<TapeKey> key = KeyDownKeyOf(in.byte());
        log.key(key);
        return engine.TypeKey(key);
    }
    case 5:
        // Released the button shown pressed; the pressed look is the window's now.
        break;
    case 6: {
        const int where = static_cast<std::int8_t>(in.byte());
        const int what = static_cast<std::int8_t>(in.byte());
        const std::string_view text = in.text(in.byte() % 64);
        for (const TapeKey key : PastedKeys(text, PasteAddWhereOf(where), what))
            log.key(key);
        return PasteAndCompare(engine, text, PasteAddWhereOf(where), what);
    }
    case 7: {
        const int mode = static_cast<std::int8_t>(in.byte());
        engine.SetNumberFormatMode(mode);
        engine.reformatDisplay();
        log.told.push_back({Told::FORMAT, BTN_POINT, mode});
        break;
    }
    case 8: {
        // A font the window measured: any size a face may have, from nothing to huge.
        TapeLayoutInput layout;
        layout.textWidthPixels = in.byte() * 4;
        layout.textHeightPixels = in.byte();
        layout.gridWidthTwips = in.byte() * 64;
        layout.tapeAreaHeightTwips = in.byte() * 64;
        layout.scrollBarWidthPixels = in.byte() % 40;
        const TapeLayout laid = LayoutTape(layout);
        engine.applyLayout(laid);
        engine.reformatDisplay();
        log.told.push_back({Told::LAYOUT, BTN_POINT, 0, laid});
        break;
    }
    case 9: {
        const int chars = in.word();
        engine.SetTapeCharsAcross(chars);
        engine.reformatDisplay();
        log.told.push_back({Told::WIDTH, BTN_POINT, chars});
        break;
    }
    case 10: {
        const int length = in.word();
        engine.SetTapeLength(length);
        log.told.push_back({Told::LENGTH, BTN_POINT, length});
        break;
    }
    case 11:
        engine.newTape();
        log.told.push_back({Told::NEW_TAPE});
        break;
    case 12: Correct(engine, in, log); break;
    case 13: UndoAndRedo(engine, in, check, log); break;
    case 14:
    case 15: log.valid = log.valid && !(command == 14 ? engine.undo() : engine.redo()); break;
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
    const int tapeLength = in.byte() * 4;
    const int width = in.byte() % 64;
    TapeEngine engine(tapeLength);
    engine.SetNumberFormatMode((mode >> 2) & 3);
    engine.SetTapeCharsAcross(width);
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
    case 2: {
        // Bit 5 adds corrections, undo and redo to the commands.
        Log log{tapeLength, (mode >> 2) & 3, width, {}, true};
        while (!in.empty()) {
            check.outcome(Command(engine, in, check, log, mode & 0x20));
            check.step(engine);
        }
        break;
    }
    case 3:
        check.outcome(PasteAndCompare(engine, in.text(size), PasteAddWhereOf((mode >> 4) & 3),
                                      (mode >> 6) & 3));
        break;
    }
    check.full(engine);
    return 0;
}
