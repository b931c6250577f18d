#pragma once

// The drag-and-drop calculator computes on the text of its display, strictly from left to right as
// the operators are pressed. Digits are inserted into a text that carries a decimal point while a
// number is typed; an operator takes its operand from the display text; results go back as text.
// Beside the display it keeps a memory list (values dropped on it) and a trace list (the log of
// the calculation, when switched on), each with its selected entry.
//
// Every user action returns a DragOutcome: what the window must do besides redrawing from state().
// The engine never shows, asks or copies anything itself: the window asks the note's prompt and
// reads the clipboard first and passes the text in, and copying is the window reading the display.
//
// Guarantees: no key ever shows "nan" or "inf". A key that would need a number where the text is
// none ("abc" X 2, the square root of a lone "-"), the root of a negative number, or a result
// beyond the range of a double is refused as a whole: every field and list stays as it was before
// the key and the outcome is a beep. Division by zero is not refused: the outcome is the message
// "Can't divide by zero" and the calculation goes on with the running value. No text grows beyond
// LongestText characters: a longer paste, drop or note, and a digit or sign that would lengthen the
// display past it, are refused in the same way.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qwerl {

// The state word of the entry, named as the calculator names it.
enum class EntryState {
    NONE, // nothing typed
    NUMS, // a number is being typed or was dropped
    NEG,  // a minus was entered as the sign of the next number
    CE,   // the entry was just cleared
    OPS,  // an operator was the last thing pressed
};

// The operators by the captions of their buttons; OP_NONE is the blank pending operator of a
// calculation that has taken none yet.
enum class DragOperator {
    OP_NONE,     // " "
    OP_DIVIDE,   // "/"
    OP_ADD,      // "+"
    OP_MULTIPLY, // "X"
    OP_SUBTRACT, // "-"
    OP_EQUALS,   // "="
};

// "NONE", "NUMS", "NEG", "CE" or "OPS".
std::string_view EntryStateText(EntryState entry);
// The caption the operator is shown with, in the trace among others: " ", "/", "+", "X", "-", "=".
std::string_view OperatorCaption(DragOperator op);
// The operator of a button caption; nothing for any other text (the blank of OP_NONE included).
std::optional<DragOperator> OperatorOfCaption(std::string_view caption);

// A running value or an operand: nothing yet, the text it was taken from, or a computed number.
using DragValue = std::variant<std::monostate, std::string, double>;

// Everything the calculator holds, as the window loads it.
struct DragState {
    std::string display = "0.";
    std::vector<std::string> memory;
    int memorySelection = -1; // -1 = none
    std::vector<std::string> trace;
    int traceSelection = -1;
    bool traceOn = false;
    bool pointEntered = false;
    int operandCount = 0;
    EntryState entryState = EntryState::NONE;
    DragOperator pendingOperator = DragOperator::OP_NONE;
    DragValue runningValue;
    DragValue secondOperand;
    std::string displaySnapshot;

    bool operator==(const DragState&) const = default;
};

// How a message box shows its message, beside its one OK button.
enum class DragMessageKind { Exclamation };

// What a user action asks of the window besides redrawing: nothing, a beep, or a message box.
// A message is shown before the window redraws, so the box stands in front of the state the
// window showed before the action.
struct [[nodiscard]] DragOutcome {
    enum class Action { Nothing, Beep, Message };

    Action action = Action::Nothing;
    // For a message: the box's title and text, which live as long as the program.
    std::string_view title;
    std::string_view text;
    DragMessageKind kind = DragMessageKind::Exclamation;

    static constexpr DragOutcome Nothing() { return {}; }
    static constexpr DragOutcome Beep()
    {
        return {Action::Beep, {}, {}, DragMessageKind::Exclamation};
    }
    static constexpr DragOutcome Message(std::string_view title, std::string_view text,
                                         DragMessageKind kind)
    {
        return {Action::Message, title, text, kind};
    }

    bool operator==(const DragOutcome&) const = default;
};

class DragEngine {
public:
    // The title of the calculator's message boxes and prompts.
    static constexpr std::string_view AppTitle = "Qwerl";
    static constexpr std::string_view DivideByZeroMessage = "Can't divide by zero";
    static constexpr std::string_view ClearAllTrace = "Clear all";
    // The most characters (not bytes of UTF-8) the display, a memory or trace entry and a note
    // hold: a longer text would only freeze the lists that show it, and no number needs more.
    static constexpr std::size_t LongestText = 1100;
    // The most bytes of UTF-8 that LongestText characters take: a longer text is too long whatever
    // it holds, and is refused from its size alone.
    static constexpr std::size_t LongestTextBytes = 4 * LongestText;

    // One call per button, drop or selection.
    DragOutcome PressDigit(int digit);
    DragOutcome PressPoint();
    DragOutcome PressOperator(DragOperator op);
    DragOutcome ClearAll();
    DragOutcome ClearEntry();
    DragOutcome SquareDisplay();
    DragOutcome SquareRootDisplay();
    DragOutcome AbsDisplay();
    DragOutcome IntDisplay();
    DragOutcome ToggleTrace();
    // note is the answer to the prompt "Enter Note: ", "" when the user cancelled.
    DragOutcome AddNote(const std::string& note);
    // text is the clipboard's text, "" when it holds none.
    DragOutcome PasteDisplay(const std::string& text);
    DragOutcome DeleteMemoryEntry();
    DragOutcome DropOnDisplay(const std::string& value);
    DragOutcome DropOnMemory(const std::string& value);
    // The user selected an entry of a list with the mouse or keyboard (-1 = none).
    DragOutcome SelectMemoryEntry(int index);
    DragOutcome SelectTraceEntry(int index);

    const DragState& state() const { return m_state; }
    // The selected memory entry's text, "" when none is selected: what a drag from the list
    // carries.
    std::string SelectedMemoryText() const;

private:
    enum class Computed { Done, DivideByZero, Refused };

    Computed Compute();
    void AddTrace(std::string_view first, std::string_view second);

    DragState m_state;
};

} // namespace qwerl
