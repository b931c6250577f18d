#include "dragcalc/dragengine.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qwerl::DragEngine;
using Entry = DragEngine::Entry;
using Trace = std::vector<std::string>;

class FakeClipboard final : public qwerl::DragClipboard {
public:
    std::optional<std::string> text;
    std::string Text() override { return text.value_or(""); }
    void SetText(const std::string& t) override { text = t; }
};

class FakeMessages final : public qwerl::DragMessageSink {
public:
    struct Message {
        std::string title;
        std::string text;
    };
    std::vector<Message> shown;
    void ShowExclamation(const std::string& title, const std::string& text) override
    {
        shown.push_back({title, text});
    }
};

class FakePrompt final : public qwerl::DragInputPrompt {
public:
    std::deque<std::string> answers;
    std::vector<std::string> asked;
    std::string AskText(const std::string& title, const std::string& prompt) override
    {
        asked.push_back(title + "|" + prompt);
        if (answers.empty())
            return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Everything a key may change, to check that a refused key changes nothing.
struct Snapshot {
    std::string display;
    std::vector<std::string> memory;
    int memorySelection;
    Trace trace;
    int traceSelection;
    bool traceOn;
    bool pointEntered;
    int operandCount;
    Entry entryState;
    std::string pendingOperator;
    qwerl::DragValue runningValue;
    qwerl::DragValue secondOperand;
    std::string displaySnapshot;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const DragEngine& e)
{
    return {e.Display(),        e.Memory(),       e.MemorySelection(), e.Trace(),
            e.TraceSelection(), e.TraceOn(),      e.PointEntered(),    e.OperandCount(),
            e.EntryState(),     e.PendingOperator(), e.RunningValue(), e.SecondOperand(),
            e.DisplaySnapshot()};
}

// A calculator with fakes behind it, driven by a line of keys:
//   "12.5"  digits and points, typed one by one      + - X / =  operators
//   C CE sq sqr abs int trace note copy paste del     the buttons of the same captions
//   paste:abc  the clipboard holds "abc", then paste   drop:abc  "abc" dropped on the display
//   mem:abc    "abc" dropped on the memory list
// In the texts after ":" a "_" stands for a blank.
struct Calc {
    FakeClipboard clipboard;
    FakeMessages messages;
    FakePrompt prompt;
    DragEngine engine{clipboard, messages, prompt};

    static std::string Blanks(std::string text)
    {
        for (char& c : text) {
            if (c == '_')
                c = ' ';
        }
        return text;
    }

    void Key(const std::string& key)
    {
        if (key.find_first_not_of("0123456789.") == std::string::npos) {
            for (char c : key) {
                if (c == '.')
                    engine.PressPoint();
                else
                    engine.PressDigit(c - '0');
            }
        } else if (key == "+" || key == "-" || key == "X" || key == "/" || key == "=") {
            engine.PressOperator(key);
        } else if (key == "C") {
            engine.ClearAll();
        } else if (key == "CE") {
            engine.ClearEntry();
        } else if (key == "sq") {
            engine.SquareDisplay();
        } else if (key == "sqr") {
            engine.SquareRootDisplay();
        } else if (key == "abs") {
            engine.AbsDisplay();
        } else if (key == "int") {
            engine.IntDisplay();
        } else if (key == "trace") {
            engine.ToggleTrace();
        } else if (key == "note") {
            engine.AddNote();
        } else if (key == "copy") {
            engine.CopyDisplay();
        } else if (key == "paste") {
            engine.PasteDisplay();
        } else if (key == "del") {
            engine.DeleteMemoryEntry();
        } else if (key.starts_with("paste:")) {
            clipboard.text = Blanks(key.substr(6));
            engine.PasteDisplay();
        } else if (key.starts_with("drop:")) {
            engine.DropOnDisplay(Blanks(key.substr(5)));
        } else if (key.starts_with("mem:")) {
            engine.DropOnMemory(Blanks(key.substr(4)));
        } else {
            ADD_FAILURE() << "unknown key " << key;
        }
    }

    void Keys(const std::string& keys)
    {
        std::istringstream in(keys);
        for (std::string key; in >> key;)
            Key(key);
    }
};

// ---- Calculations: the display and the entry state after a line of keys -------------------------

struct CalcCase {
    const char* keys;
    const char* display;
    Entry entry;
};

void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.keys; }

class Calculation : public testing::TestWithParam<CalcCase> {};

TEST_P(Calculation, ShowsTheDisplayAndEntryState)
{
    const CalcCase& c = GetParam();
    Calc calc;
    calc.Keys(c.keys);
    EXPECT_EQ(calc.engine.Display(), c.display) << c.keys;
    EXPECT_EQ(qwerl::EntryStateText(calc.engine.EntryState()), qwerl::EntryStateText(c.entry)) << c.keys;
    EXPECT_FALSE(calc.engine.KeyRefused()) << c.keys;
    EXPECT_TRUE(calc.messages.shown.empty()) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(Typing, Calculation, testing::Values(
    CalcCase{"", "0.", Entry::NONE},
    CalcCase{"1", "1.", Entry::NUMS},
    CalcCase{"12", "12.", Entry::NUMS},
    CalcCase{"12.5", "12.5", Entry::NUMS},
    CalcCase{"..", "0.", Entry::NUMS},
    CalcCase{"..5", "0.5", Entry::NUMS},
    CalcCase{"007", "007.", Entry::NUMS},
    CalcCase{"12.5 CE", "0.", Entry::CE},
    CalcCase{"12.5 C", "0.", Entry::NONE}));

INSTANTIATE_TEST_SUITE_P(LeftToRight, Calculation, testing::Values(
    CalcCase{"7 + 8 =", "15", Entry::OPS},
    CalcCase{"2 + 3 X 4 =", "20", Entry::OPS},
    CalcCase{"2 + 3 X", "5", Entry::OPS},
    CalcCase{"10 / 4 =", "2.5", Entry::OPS},
    CalcCase{"1 / 3 =", "0.333333333333333", Entry::OPS},
    CalcCase{"1 / 3 X 3 =", "1", Entry::OPS},
    CalcCase{"9 - 12 =", "-3", Entry::OPS},
    CalcCase{"2 + X 3 =", "6", Entry::OPS},
    CalcCase{"2 + 3 = 4 + 1 =", "5", Entry::OPS},
    CalcCase{"2 + 3 = 4 =", "4.", Entry::OPS},
    CalcCase{"2 + 3 = - 1 =", "4", Entry::OPS},
    CalcCase{"12 + 5 CE + 3 =", "3", Entry::OPS},
    CalcCase{"0.3 - 0.1 - 0.2 =", "0", Entry::OPS},
    CalcCase{"0.1 + 0.2 =", "0.3", Entry::OPS},
    CalcCase{"1.1 X 1.1 =", "1.21", Entry::OPS}));

INSTANTIATE_TEST_SUITE_P(Minus, Calculation, testing::Values(
    CalcCase{"-", "-0.", Entry::NEG},
    CalcCase{"- 5", "-5.", Entry::NUMS},
    CalcCase{"- 5 X 2 =", "-10", Entry::OPS},
    CalcCase{"- .5 + 1 =", "0.5", Entry::OPS},
    CalcCase{"12 X - 3 =", "-36", Entry::OPS},
    CalcCase{"12 X -", "-", Entry::NEG},
    CalcCase{"5 + - X 3 =", "15", Entry::OPS},
    CalcCase{"5 + - X", "5.", Entry::OPS},
    CalcCase{"5 + - - 3 =", "2", Entry::OPS},
    CalcCase{"5 + - -", "-", Entry::NEG},
    CalcCase{"5 X - + 3 =", "8", Entry::OPS},
    CalcCase{"2 + 3 X - / 2 =", "2.5", Entry::OPS},
    CalcCase{"5 - - 3 =", "8", Entry::OPS}));

INSTANTIATE_TEST_SUITE_P(Functions, Calculation, testing::Values(
    CalcCase{"4 sq", " 16", Entry::NUMS},
    CalcCase{"4 sq 5", " 16", Entry::NUMS},
    CalcCase{"4. sq 5", " 165", Entry::NUMS},
    CalcCase{"4 sq . 5", " 165", Entry::NUMS},
    CalcCase{"- 3 sq", " 9", Entry::NUMS},
    CalcCase{"9 sqr", " 3", Entry::NUMS},
    CalcCase{"2 sqr", " 1.4142135623731", Entry::NUMS},
    CalcCase{"- 4 abs", " 4", Entry::NUMS},
    CalcCase{"- 2.5 int", "-3", Entry::NUMS},
    CalcCase{"2.5 int", " 2", Entry::NUMS},
    CalcCase{"4 sq + 1 =", "17", Entry::OPS},
    CalcCase{"4 sq X 2 =", "32", Entry::OPS},
    CalcCase{"drop:abc sq", " 0", Entry::NUMS},
    CalcCase{"drop:abc int", " 0", Entry::NUMS},
    CalcCase{"7 + sq", " 49", Entry::OPS}));

INSTANTIATE_TEST_SUITE_P(PasteAndDrop, Calculation, testing::Values(
    CalcCase{"2 + 5 paste:abc =", "2", Entry::OPS},
    CalcCase{"2 + paste:abc", "abc", Entry::OPS},
    CalcCase{"C drop:12.5 3", "123.", Entry::NUMS},
    CalcCase{"1.5 drop:7 8", "78", Entry::NUMS},
    CalcCase{"drop:abc", "abc", Entry::NUMS},
    CalcCase{"drop:abc 5", "abc", Entry::NUMS},
    CalcCase{"drop:_1_2_ + 1 =", "13", Entry::OPS},
    CalcCase{"drop:1D2 + 1 =", "101", Entry::OPS},
    CalcCase{"drop:+5 + 1 =", "6", Entry::OPS},
    CalcCase{"drop:3apples + 1 =", "4", Entry::OPS},
    CalcCase{"drop:_16 X 2 =", "32", Entry::OPS},
    CalcCase{"drop:2 X drop:2.5 =", "5", Entry::OPS},
    CalcCase{"4 copy C paste", "4.", Entry::NONE},
    CalcCase{"4 copy C paste + 1 =", "1.", Entry::OPS}));

// ---- Refusals: a key that makes no sense leaves everything as it was ----------------------------

struct RefusalCase {
    const char* before; // the keys before the refused one
    const char* key;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.before << " " << c.key; }

class Refusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, ChangesNothingAndBeeps)
{
    const RefusalCase& c = GetParam();
    Calc calc;
    calc.Keys(c.before);
    ASSERT_FALSE(calc.engine.KeyRefused());
    const Snapshot before = Take(calc.engine);
    calc.Key(c.key);
    EXPECT_TRUE(calc.engine.KeyRefused());
    EXPECT_TRUE(Take(calc.engine) == before) << "display now «" << calc.engine.Display() << "»";
    EXPECT_TRUE(calc.messages.shown.empty());
    // The next key is taken again.
    calc.Key("C");
    EXPECT_FALSE(calc.engine.KeyRefused());
}

INSTANTIATE_TEST_SUITE_P(NotANumber, Refusal, testing::Values(
    RefusalCase{"drop:abc X 2", "="},
    RefusalCase{"drop:abc - 2", "="},
    RefusalCase{"drop:abc / 2", "="},
    RefusalCase{"trace 5 / drop:abc", "="},
    RefusalCase{"trace drop:abc / 0", "="},
    RefusalCase{"2 X 3 paste:12x", "="},
    RefusalCase{"5 + -", "sqr"},
    RefusalCase{"5 + -", "abs"},
    RefusalCase{"drop:abc", "sqr"},
    RefusalCase{"drop:1.2.3", "abs"},
    RefusalCase{"- 4", "sqr"},
    RefusalCase{"- 0.5 X 8 =", "sqr"}));

INSTANTIATE_TEST_SUITE_P(OutOfRange, Refusal, testing::Values(
    RefusalCase{"drop:1E300 X drop:1E300", "="},
    RefusalCase{"drop:1E308 + drop:1E308", "="},
    RefusalCase{"drop:-1E308 - drop:1E308", "="},
    RefusalCase{"drop:1E300 / drop:1E-300", "="},
    RefusalCase{"drop:1E100 sq", "sq"},
    RefusalCase{"drop:1E999", "int"},
    RefusalCase{"drop:1E999", "sq"},
    RefusalCase{"drop:1E999 X 2", "="},
    RefusalCase{"drop:1E999 + 2", "="}));

TEST(Refusal, AFunctionBeyondRangeKeepsTheLastResult)
{
    Calc calc;
    calc.Keys("drop:1E100 sq");
    EXPECT_EQ(calc.engine.Display(), " 1E+200");
    calc.Keys("sq");
    EXPECT_TRUE(calc.engine.KeyRefused());
    EXPECT_EQ(calc.engine.Display(), " 1E+200");
}

// ---- The trace ----------------------------------------------------------------------------------

struct TraceCase {
    const char* keys;
    Trace trace;
    int selection;
};

void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.keys; }

class TraceLog : public testing::TestWithParam<TraceCase> {};

TEST_P(TraceLog, RecordsTheCalculation)
{
    const TraceCase& c = GetParam();
    Calc calc;
    calc.prompt.answers = {"rent", ""};
    calc.Keys(c.keys);
    EXPECT_EQ(calc.engine.Trace(), c.trace) << c.keys;
    EXPECT_EQ(calc.engine.TraceSelection(), c.selection) << c.keys;
    calc.prompt.answers.clear();
}

INSTANTIATE_TEST_SUITE_P(Trace, TraceLog, testing::Values(
    TraceCase{"7 + 8 =", {}, -1},
    TraceCase{"trace 1 + 2 =", {"1.", "+", "2.", "=", "3"}, 4},
    TraceCase{"trace C", {"Clear all", "0."}, 1},
    TraceCase{"trace - 5 X 2 =", {"-", "-0.", "-5.", "X", "2.", "=", "-10"}, 6},
    TraceCase{"trace 12 X - 3 =", {"12.", "X", "-", "-", "-3.", "=", "-36"}, 6},
    TraceCase{"trace 5 + - X 3 =", {"5.", "+", "-", "-", "5.", "X", "3.", "=", "15"}, 8},
    TraceCase{"trace 5 + - - 3 =", {"5.", "+", "-", "-", "-3.", "=", "2"}, 6},
    TraceCase{"trace 5 / 0 =", {"5.", "/", "0.", "=", "5."}, 4},
    TraceCase{"trace 1 + trace 2 =", {"1.", "+"}, 1},
    TraceCase{"trace 1 + trace 2 = trace", {}, -1},
    TraceCase{"trace 1 + 2 trace trace 3 =", {"23.", "=", "24"}, 2},
    TraceCase{"trace 1 + note", {"1.", "+", "rent"}, 1},
    TraceCase{"note note", {"rent", ""}, -1},
    TraceCase{"trace 4 sq CE drop:9 paste", {}, -1}));

// ---- Messages, prompt and clipboard -------------------------------------------------------------

TEST(DivideByZero, ShowsTheMessageAndGoesOnWithTheRunningValue)
{
    Calc calc;
    calc.Keys("5 / 0 =");
    ASSERT_EQ(calc.messages.shown.size(), 1u);
    EXPECT_EQ(calc.messages.shown[0].title, "Qwerl");
    EXPECT_EQ(calc.messages.shown[0].text, "Can't divide by zero");
    EXPECT_EQ(calc.engine.Display(), "5.");
    EXPECT_EQ(calc.engine.PendingOperator(), "=");
    EXPECT_FALSE(calc.engine.KeyRefused());

    Calc goesOn;
    goesOn.Keys("5 / 0.0 + 2 =");
    EXPECT_EQ(goesOn.messages.shown.size(), 1u);
    EXPECT_EQ(goesOn.engine.Display(), "7");

    Calc computed;
    computed.Keys("2 + 3 / 0 X 2 =");
    EXPECT_EQ(computed.messages.shown.size(), 1u);
    EXPECT_EQ(computed.engine.Display(), "10");
}

TEST(Note, AsksWithTheNotePromptAndKeepsTheSelection)
{
    Calc calc;
    calc.Keys("trace 1 +");
    calc.prompt.answers = {"  a note  "};
    calc.Keys("note");
    ASSERT_EQ(calc.prompt.asked.size(), 1u);
    EXPECT_EQ(calc.prompt.asked[0], "Qwerl|Enter Note: ");
    EXPECT_EQ(calc.engine.Trace().back(), "  a note  ");
    EXPECT_EQ(calc.engine.TraceSelection(), 1);
}

TEST(Clipboard, CopiesTheDisplayUnlessItIsEmpty)
{
    Calc calc;
    calc.Keys("4 sq copy");
    EXPECT_EQ(calc.clipboard.text, " 16");
    calc.clipboard.text.reset();
    calc.Keys("paste copy");
    EXPECT_EQ(calc.engine.Display(), "");
    EXPECT_FALSE(calc.clipboard.text.has_value());
}

TEST(Clipboard, PasteKeepsTheEntryFields)
{
    Calc calc;
    calc.Keys("1 + 2.");
    calc.Keys("paste:7");
    EXPECT_EQ(calc.engine.Display(), "7");
    EXPECT_TRUE(calc.engine.PointEntered());
    EXPECT_EQ(calc.engine.OperandCount(), 1);
    EXPECT_EQ(calc.engine.EntryState(), Entry::NUMS);
    calc.Keys("5 =");
    EXPECT_EQ(calc.engine.Display(), "76");
}

// ---- Memory -------------------------------------------------------------------------------------

struct MemoryCase {
    const char* keys;
    int selectBefore; // selection set by the user before the last key; -2 = leave it
    const char* lastKey;
    std::vector<std::string> memory;
    int selection;
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.keys << " [" << c.selectBefore << "] " << c.lastKey; }

class MemoryList : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryList, KeepsEntriesAndSelection)
{
    const MemoryCase& c = GetParam();
    Calc calc;
    calc.Keys(c.keys);
    if (c.selectBefore != -2)
        calc.engine.SelectMemoryEntry(c.selectBefore);
    calc.Keys(c.lastKey);
    EXPECT_EQ(calc.engine.Memory(), c.memory);
    EXPECT_EQ(calc.engine.MemorySelection(), c.selection);
    EXPECT_FALSE(calc.engine.KeyRefused());
}

INSTANTIATE_TEST_SUITE_P(Memory, MemoryList, testing::Values(
    MemoryCase{"", -2, "mem:12.", {"12."}, 0},
    MemoryCase{"mem:a", -2, "mem:b", {"a", "b"}, 0},
    MemoryCase{"mem:a mem:b", 1, "mem:c", {"a", "b", "c"}, 1},
    MemoryCase{"mem:a mem:b", -1, "mem:c", {"a", "b", "c"}, 0},
    MemoryCase{"mem:a mem:b mem:c", 1, "del", {"a", "c"}, 0},
    MemoryCase{"mem:a mem:b mem:c", 0, "del", {"b", "c"}, 0},
    MemoryCase{"mem:a mem:b", -1, "del", {"a", "b"}, 0},
    MemoryCase{"mem:a", -2, "del", {}, -1},
    MemoryCase{"", -2, "del", {}, -1},
    MemoryCase{"mem:a mem:b", 5, "del", {"a", "b"}, 0}));

TEST(Memory, SelectedTextIsWhatADragFromTheListCarries)
{
    Calc calc;
    EXPECT_EQ(calc.engine.SelectedMemoryText(), "");
    calc.Keys("4 sq");
    calc.engine.DropOnMemory(calc.engine.Display());
    calc.Keys("mem:x");
    EXPECT_EQ(calc.engine.SelectedMemoryText(), " 16");
    calc.engine.SelectMemoryEntry(1);
    calc.Keys("C");
    calc.engine.DropOnDisplay(calc.engine.SelectedMemoryText());
    EXPECT_EQ(calc.engine.Display(), "x");
    calc.engine.SelectMemoryEntry(-1);
    EXPECT_EQ(calc.engine.SelectedMemoryText(), "");
}

TEST(ClearAll, ResetsTheCalculationButNotTheLists)
{
    Calc calc;
    calc.Keys("mem:a trace 2 + 3 C");
    EXPECT_EQ(calc.engine.Display(), "0.");
    EXPECT_EQ(calc.engine.OperandCount(), 0);
    EXPECT_EQ(calc.engine.PendingOperator(), " ");
    EXPECT_FALSE(calc.engine.PointEntered());
    EXPECT_EQ(calc.engine.RunningValue(), qwerl::DragValue(0.0));
    EXPECT_EQ(calc.engine.Memory(), std::vector<std::string>{"a"});
    EXPECT_TRUE(calc.engine.TraceOn());
    calc.Keys("- 4 =");
    EXPECT_EQ(calc.engine.Display(), "-4.");
}

} // namespace
