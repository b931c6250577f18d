#pragma once

// The drag-and-drop calculator computes on the text of its display, strictly from left to right as
// the operators are pressed. Digits are inserted into a text that carries a decimal point while a
// number is typed; an operator takes its operand from the display text; results go back as text.
// Beside the display it keeps a memory list (values dropped on it) and a trace list (the log of
// the calculation, when switched on), each with its selected entry.
//
// Guarantees: no key ever shows "nan" or "inf". A key that would need a number where the text is
// none ("abc" X 2, the square root of a lone "-"), the root of a negative number, or a result beyond
// the range of a double is refused as a whole: every field and list stays as it was before the key
// and KeyRefused() tells the window to beep. Division by zero is not refused: it shows the message
// "Can't divide by zero" and the calculation goes on with the running value.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qwerl {

// What the engine needs from its window: the system clipboard, a message box with an exclamation
// icon and an OK button, and an input prompt. Tests give fakes.
class DragClipboard {
public:
    virtual ~DragClipboard() = default;
    // The clipboard's text, "" when it holds none.
    virtual std::string Text() = 0;
    virtual void SetText(const std::string& text) = 0;
};

class DragMessageSink {
public:
    virtual ~DragMessageSink() = default;
    virtual void ShowExclamation(const std::string& title, const std::string& text) = 0;
};

class DragInputPrompt {
public:
    virtual ~DragInputPrompt() = default;
    // The typed text; "" when the user cancels.
    virtual std::string AskText(const std::string& title, const std::string& prompt) = 0;
};

// A running value or an operand: nothing yet, the text it was taken from, or a computed number.
using DragValue = std::variant<std::monostate, std::string, double>;

class DragEngine {
public:
    // The state word of the entry, named as the calculator names it.
    enum class Entry {
        NONE, // nothing typed
        NUMS, // a number is being typed or was dropped
        NEG,  // a minus was entered as the sign of the next number
        CE,   // the entry was just cleared
        OPS,  // an operator was the last thing pressed
    };

    static constexpr std::string_view AppTitle = "Qwerl";
    static constexpr std::string_view DivideByZeroMessage = "Can't divide by zero";
    static constexpr std::string_view NotePrompt = "Enter Note: ";
    static constexpr std::string_view ClearAllTrace = "Clear all";

    DragEngine(DragClipboard& clipboard, DragMessageSink& messages, DragInputPrompt& prompt);

    // One call per button or drop.
    void PressDigit(int digit);
    void PressPoint();
    // op is the caption of the operator button: "/", "+", "X", "-" or "=".
    void PressOperator(std::string_view op);
    void ClearAll();
    void ClearEntry();
    void SquareDisplay();
    void SquareRootDisplay();
    void AbsDisplay();
    void IntDisplay();
    void ToggleTrace();
    void AddNote();
    void CopyDisplay();
    void PasteDisplay();
    void DeleteMemoryEntry();
    void DropOnDisplay(const std::string& value);
    void DropOnMemory(const std::string& value);
    // The user selected an entry of a list with the mouse or keyboard (-1 = none).
    void SelectMemoryEntry(int index);
    void SelectTraceEntry(int index);

    // True when the last call was refused: nothing changed and the window beeps.
    bool KeyRefused() const { return m_refused; }

    const std::string& Display() const { return m_state.display; }
    const std::vector<std::string>& Memory() const { return m_state.memory; }
    int MemorySelection() const { return m_state.memorySelection; }
    // The selected memory entry's text, "" when none is selected.
    std::string SelectedMemoryText() const;
    const std::vector<std::string>& Trace() const { return m_state.trace; }
    int TraceSelection() const { return m_state.traceSelection; }
    bool TraceOn() const { return m_state.traceOn; }
    bool PointEntered() const { return m_state.pointEntered; }
    int OperandCount() const { return m_state.operandCount; }
    Entry EntryState() const { return m_state.entryState; }
    const std::string& PendingOperator() const { return m_state.pendingOperator; }
    const DragValue& RunningValue() const { return m_state.runningValue; }
    const DragValue& SecondOperand() const { return m_state.secondOperand; }
    const std::string& DisplaySnapshot() const { return m_state.displaySnapshot; }

private:
    struct State {
        std::string display = "0.";
        std::vector<std::string> memory;
        int memorySelection = -1;
        std::vector<std::string> trace;
        int traceSelection = -1;
        bool traceOn = false;
        bool pointEntered = false;
        int operandCount = 0;
        Entry entryState = Entry::NONE;
        std::string pendingOperator = " ";
        DragValue runningValue;
        DragValue secondOperand;
        std::string displaySnapshot;
    };

    enum class Outcome { Done, DivideByZero, Refused };

    Outcome Compute();
    void AddTrace(std::string_view first, std::string_view second);
    void Refuse(const State& before);

    DragClipboard& m_clipboard;
    DragMessageSink& m_messages;
    DragInputPrompt& m_prompt;
    State m_state;
    bool m_refused = false;
};

// "NONE", "NUMS", "NEG", "CE" or "OPS".
std::string_view EntryStateText(DragEngine::Entry entry);

} // namespace qwerl
