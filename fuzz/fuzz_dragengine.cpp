// The drag-and-drop calculator's engine under any sequence of buttons, drops, pastes, notes and
// list selections. Each step is a command byte and its arguments; texts from outside (clipboard,
// drops, notes) are taken from the input. After every step the outcome and the state are checked
// (the entries of the memory and trace lists that the step may have added; all of them every
// CheckEvery steps and at the end):
// a refused key changed nothing, the only message is the division by zero, lists and selections
// agree, no text holds more than the longest the calculator takes (a longer one from outside is
// refused, a shorter one taken), computed values are finite, a function or a computation never
// writes "inf" or "nan" into the display, and no such text shows unless the user brought it in.
#include "dragcalc/dragengine.h"
#include "common/numbertext.h"
#include "fuzz/decimaloracle.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzinput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace qwerl;

using Entry = qwerl::EntryState;

// A text from outside: a length byte below 24, then that many bytes. A length byte of 24 or more
// makes a long text: a count byte, then a piece of (length % 24) bytes repeated 1 to 64 times, so
// that a few bytes of input run past the longest text the calculator holds.
std::string OutsideText(FuzzInput& in)
{
    const std::size_t length = in.byte();
    if (length < 24)
        return std::string(in.text(length));
    const std::size_t times = in.byte() % 64 + 1;
    const std::string_view piece = in.text(length % 24);
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Characters of UTF-8 text, counted apart from the engine's own count.
std::size_t Characters(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) >> 6) != 2 ? 1 : 0;
    return count;
}

// No text has more characters than bytes: only a long one is counted.
bool Fits(std::string_view text)
{
    return text.size() <= DragEngine::LongestText || Characters(text) <= DragEngine::LongestText;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return lower;
}

// Texts that came from outside: whatever the user pasted, dropped or typed as a note.
struct Outside {
    std::vector<std::string> texts;
    std::string add(std::string text)
    {
        texts.push_back(Lower(text));
        return text;
    }
    // "inf" or "nan" in a shown text must stem from one of them.
    bool explains(std::string_view shown) const
    {
        if (!qwerl::ShowsInfOrNan(shown))
            return true;
        const std::string lower = Lower(shown);
        for (const char* word : {"inf", "nan"}) {
            if (lower.find(word) == std::string::npos)
                continue;
            bool found = false;
            for (const std::string& t : texts)
                found = found || t.find(word) != std::string::npos;
            if (!found)
                return false;
        }
        return true;
    }
};

void CheckValue(const DragValue& value, const char* name)
{
    if (const double* number = std::get_if<double>(&value))
        FUZZ_CHECK(std::isfinite(*number), "%s holds %g", name, *number);
}

// How many steps go by between the checks of every memory and trace entry; in between, each
// step checks the entries it may have added (both lists only grow at the end, by at most two).
constexpr int CheckEvery = 64;

// Entries of a list that a step may have added: those past its size at the last check, and the
// last two.
std::size_t FirstNew(std::size_t size, std::size_t sizeBefore)
{
    return std::min(sizeBefore, size < 2 ? 0 : size - 2);
}

// The list sizes at the last check.
struct Checked {
    std::size_t memory = 0;
    std::size_t trace = 0;
};

void CheckState(const DragEngine& engine, const Outside& outside, Checked& checked,
                bool everything = true)
{
    const DragState& e = engine.state();
    FUZZ_CHECK(e.operandCount >= 0 && e.operandCount <= 2, "operand count %d", e.operandCount);
    const int entry = int(e.entryState);
    FUZZ_CHECK(entry >= int(Entry::NONE) && entry <= int(Entry::OPS), "entry state %d", entry);
    const int op = int(e.pendingOperator);
    FUZZ_CHECK(op >= int(qwerl::DragOperator::OP_NONE) && op <= int(qwerl::DragOperator::OP_EQUALS),
               "pending operator %d", op);
    const int memory = int(e.memory.size());
    FUZZ_CHECK(e.memorySelection >= -1 && e.memorySelection < memory, "memory selection %d of %d",
               e.memorySelection, memory);
    const std::string selected =
        e.memorySelection < 0 ? std::string() : e.memory[std::size_t(e.memorySelection)];
    FUZZ_CHECK(engine.SelectedMemoryText() == selected, "selected memory text %s",
               engine.SelectedMemoryText().c_str());
    const int trace = int(e.trace.size());
    FUZZ_CHECK(e.traceSelection >= -1 && e.traceSelection < trace, "trace selection %d of %d",
               e.traceSelection, trace);
    FUZZ_CHECK(Fits(e.display), "display of %zu characters", Characters(e.display));
    for (std::size_t i = everything ? 0 : FirstNew(e.memory.size(), checked.memory);
         i < e.memory.size(); ++i)
        FUZZ_CHECK(Fits(e.memory[i]), "memory entry of %zu characters", Characters(e.memory[i]));
    for (std::size_t i = everything ? 0 : FirstNew(e.trace.size(), checked.trace);
         i < e.trace.size(); ++i) {
        FUZZ_CHECK(Fits(e.trace[i]), "trace entry of %zu characters", Characters(e.trace[i]));
        FUZZ_CHECK(outside.explains(e.trace[i]), "trace %s", e.trace[i].c_str());
    }
    checked.memory = e.memory.size();
    checked.trace = e.trace.size();
    CheckValue(e.runningValue, "running value");
    CheckValue(e.secondOperand, "second operand");
    FUZZ_CHECK(outside.explains(e.display), "display %s", e.display.c_str());
}

bool Beeps(const DragOutcome& outcome) { return outcome.action == DragOutcome::Action::Beep; }

// What a refused key must leave as it was. Short lists are kept whole; of long ones only the size
// and the last entry (entries are only added at the end or removed), so that a step does not copy
// a long trace.
class StateBefore {
public:
    explicit StateBefore(const DragState& s)
    {
        if (s.memory.size() + s.trace.size() <= 32)
            m_whole = s;
        else
            m_parts = PartsOf(s);
    }
    bool same(const DragState& s) const { return m_whole ? *m_whole == s : *m_parts == PartsOf(s); }

private:
    struct Parts {
        DragState rest; // every field but the lists
        std::size_t memorySize = 0;
        std::size_t traceSize = 0;
        std::string lastMemory;
        std::string lastTrace;
        bool operator==(const Parts&) const = default;
    };
    static Parts PartsOf(const DragState& s)
    {
        Parts p;
        p.rest.display = s.display;
        p.rest.memorySelection = s.memorySelection;
        p.rest.traceSelection = s.traceSelection;
        p.rest.traceOn = s.traceOn;
        p.rest.pointEntered = s.pointEntered;
        p.rest.operandCount = s.operandCount;
        p.rest.entryState = s.entryState;
        p.rest.pendingOperator = s.pendingOperator;
        p.rest.runningValue = s.runningValue;
        p.rest.secondOperand = s.secondOperand;
        p.rest.displaySnapshot = s.displaySnapshot;
        p.memorySize = s.memory.size();
        p.traceSize = s.trace.size();
        p.lastMemory = s.memory.empty() ? std::string() : s.memory.back();
        p.lastTrace = s.trace.empty() ? std::string() : s.trace.back();
        return p;
    }
    std::optional<DragState> m_whole;
    std::optional<Parts> m_parts;
};

// A text from outside is refused exactly when it is too long.
DragOutcome CheckTaken(const DragOutcome& outcome, const std::string& text)
{
    FUZZ_CHECK(Beeps(outcome) == !Fits(text), "a text of %zu characters was %s", Characters(text),
               Beeps(outcome) ? "refused" : "taken");
    return outcome;
}

// A function's result is written as function text: a blank or "-", at most 15 significant digits.
void CheckFunctionText(const DragEngine& e, const DragOutcome& outcome)
{
    if (Beeps(outcome))
        return;
    const std::string& text = e.state().display;
    FUZZ_CHECK(!ShowsInfOrNan(text), "function gave %s", text.c_str());
    FUZZ_CHECK(!text.empty() && (text[0] == ' ' || text[0] == '-'), "function gave %s",
               text.c_str());
    FUZZ_CHECK(text.size() <= 23, "function text of %zu characters: %s", text.size(), text.c_str());
}

// ---- Sums checked against exact decimals ----------------------------------------------------

void Type(DragEngine& e, std::string_view number)
{
    for (const char c : number)
        FUZZ_CHECK(!Beeps(c == '.' ? e.PressPoint() : e.PressDigit(c - '0')), "key %c refused", c);
}

// The running value is the double nearest to the exact sum, and the display shows its text.
void CheckRunning(const DragEngine& e, Hundredths sum)
{
    const DragState& s = e.state();
    const double* running = std::get_if<double>(&s.runningValue);
    const double expected = NearestDouble(sum);
    FUZZ_CHECK(running && SameBits(*running, expected), "running value %.17g for %s",
               running ? *running : 0.0, DecimalText(sum).c_str());
    FUZZ_CHECK(s.display == qwerl::GeneralText(expected), "display %s for %s", s.display.c_str(),
               DecimalText(sum).c_str());
}

// "C", then a (+|-) b (+|-) c ... "=", left to right: every operator after the second number
// shows the running sum, "=" the total. The operator that would leave 10^12 is turned.
void CheckSum(DragEngine& e, FuzzInput& in)
{
    FUZZ_CHECK(!Beeps(e.ClearAll()), "C refused");
    const OracleNumber first = ReadNumber(in, 12);
    Type(e, first.text);
    Hundredths sum = first.value;
    const int terms = 1 + in.byte() % 24;
    for (int t = 0; t < terms; ++t) {
        const OracleNumber next = ReadNumber(in, 12);
        const bool add = AddWithinLimit(in.byte() & 1, sum, next.value);
        const DragOutcome outcome =
            e.PressOperator(add ? qwerl::DragOperator::OP_ADD : qwerl::DragOperator::OP_SUBTRACT);
        FUZZ_CHECK(outcome == DragOutcome::Nothing(), "operator after %s refused",
                   DecimalText(sum).c_str());
        if (t > 0)
            CheckRunning(e, sum);
        Type(e, next.text);
        sum = add ? sum + next.value : sum - next.value;
    }
    FUZZ_CHECK(e.PressOperator(qwerl::DragOperator::OP_EQUALS) == DragOutcome::Nothing(),
               "= refused");
    CheckRunning(e, sum);
}

// One step; the window's part (the clipboard, the note's prompt) is played here. A command byte
// of 255 is a checked sum.
DragOutcome Step(DragEngine& e, FuzzInput& in, std::string& clipboard, Outside& outside)
{
    static const char* const operators[] = {"/", "+", "X", "-", "=", "x", ""};
    const std::uint8_t command = in.byte();
    if (command == 255) {
        CheckSum(e, in);
        return DragOutcome::Nothing();
    }
    switch (command % 20) {
    case 0:
    case 1:
    case 2:
    case 3: return e.PressDigit(in.byte() % 11);
    case 4: return e.PressPoint();
    case 5:
    case 6:
    case 7: {
        // "x" and "" are no operator's caption: no button sends them.
        const std::optional<qwerl::DragOperator> op =
            qwerl::OperatorOfCaption(operators[in.byte() % 7]);
        if (!op)
            return DragOutcome::Nothing();
        const DragOutcome outcome = e.PressOperator(*op);
        // A computed running value goes to the display as result text.
        const DragState& s = e.state();
        if (!Beeps(outcome) && s.operandCount == 1
            && std::holds_alternative<double>(s.runningValue)) {
            const std::string& text = s.display;
            FUZZ_CHECK(!ShowsInfOrNan(text) && !text.empty() && text.size() <= 22, "result text %s",
                       text.c_str());
        }
        return outcome;
    }
    case 8: return e.ClearAll();
    case 9: return e.ClearEntry();
    case 10: {
        DragOutcome outcome;
        switch (in.byte() % 4) {
        case 0: outcome = e.SquareDisplay(); break;
        case 1: outcome = e.SquareRootDisplay(); break;
        case 2: outcome = e.AbsDisplay(); break;
        default: outcome = e.IntDisplay(); break;
        }
        CheckFunctionText(e, outcome);
        return outcome;
    }
    case 11: return e.ToggleTrace();
    case 12: {
        const std::string note = outside.add(OutsideText(in));
        return CheckTaken(e.AddNote(note), note);
    }
    case 13:
        // Copying is the window reading the display.
        if (!e.state().display.empty())
            clipboard = e.state().display;
        return DragOutcome::Nothing();
    case 14:
        clipboard = outside.add(OutsideText(in));
        return CheckTaken(e.PasteDisplay(clipboard), clipboard);
    case 15: return e.DeleteMemoryEntry();
    case 16: {
        const std::string value = outside.add(OutsideText(in));
        return CheckTaken(e.DropOnDisplay(value), value);
    }
    case 17: {
        const std::string value = outside.add(OutsideText(in));
        return CheckTaken(e.DropOnMemory(value), value);
    }
    case 18: return e.SelectMemoryEntry(static_cast<std::int8_t>(in.byte()));
    default: return e.SelectTraceEntry(static_cast<std::int8_t>(in.byte()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string clipboard;
    Outside outside;
    DragEngine engine;
    Checked checked;
    CheckState(engine, outside, checked);
    FuzzInput in(data, size);
    for (int steps = 1; !in.empty(); ++steps) {
        const StateBefore before(engine.state());
        const DragOutcome outcome = Step(engine, in, clipboard, outside);
        switch (outcome.action) {
        case DragOutcome::Action::Nothing: break;
        case DragOutcome::Action::Beep:
            FUZZ_CHECK(before.same(engine.state()), "a refused key changed the state");
            break;
        case DragOutcome::Action::Message:
            FUZZ_CHECK(outcome.title == DragEngine::AppTitle
                           && outcome.text == DragEngine::DivideByZeroMessage
                           && outcome.kind == qwerl::DragMessageKind::Exclamation,
                       "message %.*s: %.*s", int(outcome.title.size()), outcome.title.data(),
                       int(outcome.text.size()), outcome.text.data());
            break;
        }
        CheckState(engine, outside, checked, steps % CheckEvery == 0);
    }
    CheckState(engine, outside, checked);
    return 0;
}
