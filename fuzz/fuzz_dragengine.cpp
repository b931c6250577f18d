// The drag-and-drop calculator's engine under any sequence of buttons, drops, pastes, notes and
// list selections. Each step is a command byte and its arguments; texts from outside (clipboard,
// drops, notes) are taken from the input. After every step the state is checked: a refused key
// changed nothing, lists and selections agree, computed values are finite, a function or a
// computation never writes "inf" or "nan" into the display, and no such text shows unless the
// user brought it in.
#include "dragcalc/dragengine.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzinput.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using qwerl::DragEngine;
using qwerl::DragValue;
using Entry = DragEngine::Entry;

// A short text: a length byte (below 24), then that many bytes.
std::string ShortText(FuzzInput& in)
{
    return std::string(in.text(in.byte() % 24));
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

class Clipboard : public qwerl::DragClipboard {
public:
    std::string text;
    std::string Text() override { return text; }
    void SetText(const std::string& t) override { text = t; }
};

class Messages : public qwerl::DragMessageSink {
public:
    int shown = 0;
    void ShowExclamation(const std::string& title, const std::string& text) override
    {
        FUZZ_CHECK(title == DragEngine::AppTitle && text == DragEngine::DivideByZeroMessage,
                   "message %s: %s", title.c_str(), text.c_str());
        ++shown;
    }
};

class Prompt : public qwerl::DragInputPrompt {
public:
    std::string answer;
    std::string AskText(const std::string& title, const std::string& prompt) override
    {
        FUZZ_CHECK(title == DragEngine::AppTitle && prompt == DragEngine::NotePrompt, "prompt %s: %s",
                   title.c_str(), prompt.c_str());
        return answer;
    }
};

struct Snapshot {
    std::string display;
    std::vector<std::string> memory;
    int memorySelection;
    std::vector<std::string> trace;
    int traceSelection;
    bool traceOn;
    bool pointEntered;
    int operandCount;
    Entry entryState;
    std::string pendingOperator;
    DragValue runningValue;
    DragValue secondOperand;
    std::string displaySnapshot;

    explicit Snapshot(const DragEngine& e)
        : display(e.Display()), memory(e.Memory()), memorySelection(e.MemorySelection()),
          trace(e.Trace()), traceSelection(e.TraceSelection()), traceOn(e.TraceOn()),
          pointEntered(e.PointEntered()), operandCount(e.OperandCount()), entryState(e.EntryState()),
          pendingOperator(e.PendingOperator()), runningValue(e.RunningValue()),
          secondOperand(e.SecondOperand()), displaySnapshot(e.DisplaySnapshot())
    {
    }
    bool operator==(const Snapshot&) const = default;
};

void CheckValue(const DragValue& value, const char* name)
{
    if (const double* number = std::get_if<double>(&value))
        FUZZ_CHECK(std::isfinite(*number), "%s holds %g", name, *number);
}

void CheckState(const DragEngine& e, const Outside& outside)
{
    FUZZ_CHECK(e.OperandCount() >= 0 && e.OperandCount() <= 2, "operand count %d", e.OperandCount());
    const int entry = int(e.EntryState());
    FUZZ_CHECK(entry >= int(Entry::NONE) && entry <= int(Entry::OPS), "entry state %d", entry);
    const std::string& op = e.PendingOperator();
    FUZZ_CHECK(op == " " || op == "/" || op == "+" || op == "X" || op == "-" || op == "=",
               "pending operator %s", op.c_str());
    const int memory = int(e.Memory().size());
    FUZZ_CHECK(e.MemorySelection() >= -1 && e.MemorySelection() < memory, "memory selection %d of %d",
               e.MemorySelection(), memory);
    FUZZ_CHECK(e.SelectedMemoryText() == (e.MemorySelection() < 0 ? std::string() : e.Memory()[std::size_t(e.MemorySelection())]),
               "selected memory text %s", e.SelectedMemoryText().c_str());
    const int trace = int(e.Trace().size());
    FUZZ_CHECK(e.TraceSelection() >= -1 && e.TraceSelection() < trace, "trace selection %d of %d",
               e.TraceSelection(), trace);
    CheckValue(e.RunningValue(), "running value");
    CheckValue(e.SecondOperand(), "second operand");
    FUZZ_CHECK(outside.explains(e.Display()), "display %s", e.Display().c_str());
    for (const std::string& line : e.Trace())
        FUZZ_CHECK(outside.explains(line), "trace %s", line.c_str());
}

// A function's result is written as function text: a blank or "-", at most 15 significant digits.
void CheckFunctionText(const DragEngine& e)
{
    if (e.KeyRefused())
        return;
    const std::string& text = e.Display();
    FUZZ_CHECK(!ShowsInfOrNan(text), "function gave %s", text.c_str());
    FUZZ_CHECK(!text.empty() && (text[0] == ' ' || text[0] == '-'), "function gave %s", text.c_str());
    FUZZ_CHECK(text.size() <= 23, "function text of %zu characters: %s", text.size(), text.c_str());
}

void Step(DragEngine& e, FuzzInput& in, Clipboard& clipboard, Prompt& prompt, Outside& outside)
{
    static const char* const operators[] = {"/", "+", "X", "-", "=", "x", ""};
    switch (in.byte() % 20) {
    case 0: case 1: case 2: case 3:
        e.PressDigit(in.byte() % 11);
        break;
    case 4:
        e.PressPoint();
        break;
    case 5: case 6: case 7: {
        const std::string op = operators[in.byte() % 7];
        e.PressOperator(op);
        // A computed running value goes to the display as result text.
        if (!e.KeyRefused() && e.OperandCount() == 1 && std::holds_alternative<double>(e.RunningValue())) {
            const std::string& text = e.Display();
            FUZZ_CHECK(!ShowsInfOrNan(text) && !text.empty() && text.size() <= 22,
                       "result text %s", text.c_str());
        }
        break;
    }
    case 8:
        e.ClearAll();
        break;
    case 9:
        e.ClearEntry();
        break;
    case 10: {
        switch (in.byte() % 4) {
        case 0: e.SquareDisplay(); break;
        case 1: e.SquareRootDisplay(); break;
        case 2: e.AbsDisplay(); break;
        default: e.IntDisplay(); break;
        }
        CheckFunctionText(e);
        break;
    }
    case 11:
        e.ToggleTrace();
        break;
    case 12:
        prompt.answer = outside.add(ShortText(in));
        e.AddNote();
        break;
    case 13:
        e.CopyDisplay();
        break;
    case 14:
        clipboard.text = outside.add(ShortText(in));
        e.PasteDisplay();
        break;
    case 15:
        e.DeleteMemoryEntry();
        break;
    case 16:
        e.DropOnDisplay(outside.add(ShortText(in)));
        break;
    case 17:
        e.DropOnMemory(outside.add(ShortText(in)));
        break;
    case 18:
        e.SelectMemoryEntry(static_cast<std::int8_t>(in.byte()));
        break;
    case 19:
        e.SelectTraceEntry(static_cast<std::int8_t>(in.byte()));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Clipboard clipboard;
    Messages messages;
    Prompt prompt;
    Outside outside;
    DragEngine engine(clipboard, messages, prompt);
    CheckState(engine, outside);
    FuzzInput in(data, size);
    while (!in.empty()) {
        const Snapshot before(engine);
        const int shown = messages.shown;
        Step(engine, in, clipboard, prompt, outside);
        if (engine.KeyRefused()) {
            FUZZ_CHECK(Snapshot(engine) == before, "a refused key changed the state");
            FUZZ_CHECK(messages.shown == shown, "a refused key showed a message");
        }
        CheckState(engine, outside);
    }
    return 0;
}
