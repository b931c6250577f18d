/*
 * Drives a DragEngine through lines of keys and compares the state it ends in with expected texts,
 * values and lists. Calc splits a line into keys, Key turns each one into engine calls, and Take
 * stores the outcome, so a test reads state() for results and last or messages for beeps and
 * prompts. The parameterised suites keep their cases in tables, and a row that needs a calculator
 * builds a fresh one, so nothing carries over between rows. Within a line the order matters,
 * because a key acts on what the earlier keys left behind. Refusals are checked by copying the
 * state before a key and comparing it afterwards.
 */
#include "dragcalc/dragengine.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qwerl::DragEngine;
using qwerl::DragOperator;
using qwerl::DragOutcome;
using Entry = qwerl::EntryState;
using Trace = std::vector<std::string>;

// A calculator driven by a line of keys, standing in for its window:
//   "12.5"  digits and points, typed one by one      + - X / =  operators
//   C CE sq sqr abs int trace del                     the buttons of the same captions
//   note   the next of noteAnswers (or "") as the answer to the note's prompt
//   copy   the display goes to the clipboard unless it is empty, as the window copies
//   paste  the clipboard's text is pasted             paste:abc  "abc" is pasted
//   drop:abc  "abc" dropped on the display            mem:abc    "abc" dropped on the memory list
// In the texts after ":" a "_" stands for a blank.
struct Calc {
    DragEngine engine;
    // Has no value until the first copy or paste:text. A plain paste before that hands the engine
    // an empty text. C does not touch it, which is what "4 copy C paste" relies on.
    std::optional<std::string> clipboard;
    // Used up from the front, one for each note key, so it has to be filled before the line that
    // presses note.
    std::deque<std::string> noteAnswers;
    // The outcome of the last key, and every message the keys asked for.
    DragOutcome last;
    // Grows over the whole life of the Calc, while last is overwritten by each outcome. A message
    // raised in the middle of a line can therefore still be counted at its end.
    std::vector<DragOutcome> messages;

    // Returns a reference to the live state. A test that wants to compare before and after must
    // store a copy, as the refusal tests do; a stored reference would change along with the
    // engine.
    const qwerl::DragState& state() const { return engine.state(); }
    // Tells about the latest outcome only. In "5 + 3 =" a beep from the + would already be
    // overwritten by the time the line ends.
    bool beeped() const { return last.action == DragOutcome::Action::Beep; }

    // Keys splits its line at blanks, so a dropped or pasted text can't contain one directly.
    // "drop:_1_2_" stays one key and reaches the engine as " 1 2 ".
    static std::string Blanks(std::string text)
    {
        for (char& c : text) {
            if (c == '_')
                c = ' ';
        }
        return text;
    }

    void Take(DragOutcome outcome)
    {
        last = outcome;
        if (outcome.action == DragOutcome::Action::Message)
            messages.push_back(outcome);
    }

    void Key(const std::string& key)
    {
        // Only keys made up entirely of digits and points are typed. A number such as 1E300 has
        // letters in it and can't be typed this way, which is why the tables bring it in with
        // drop:.
        if (key.find_first_not_of("0123456789.") == std::string::npos) {
            // Each character is its own press with its own outcome, so "12.5" makes four engine
            // calls and last ends up holding the one for the 5.
            for (char c : key)
                Take(c == '.' ? engine.PressPoint() : engine.PressDigit(c - '0'));
        } else if (const std::optional<DragOperator> op = qwerl::OperatorOfCaption(key)) {
            Take(engine.PressOperator(*op));
        } else if (key == "C") {
            Take(engine.ClearAll());
        } else if (key == "CE") {
            Take(engine.ClearEntry());
        } else if (key == "sq") {
            Take(engine.SquareDisplay());
        } else if (key == "sqr") {
            Take(engine.SquareRootDisplay());
        } else if (key == "abs") {
            Take(engine.AbsDisplay());
        } else if (key == "int") {
            Take(engine.IntDisplay());
        } else if (key == "trace") {
            Take(engine.ToggleTrace());
        } else if (key == "note") {
            std::string answer;
            if (!noteAnswers.empty()) {
                answer = noteAnswers.front();
                noteAnswers.pop_front();
            }
            Take(engine.AddNote(answer));
        } else if (key == "copy") {
            // Copying is done here without calling the engine, so last keeps the outcome of the
            // key before it. An empty display leaves the earlier clipboard text in place.
            if (!state().display.empty())
                clipboard = state().display;
        } else if (key == "paste") {
            Take(engine.PasteDisplay(clipboard.value_or("")));
        } else if (key == "del") {
            Take(engine.DeleteMemoryEntry());
        } else if (key.starts_with("paste:")) {
            clipboard = Blanks(key.substr(6));
            Take(engine.PasteDisplay(*clipboard));
        } else if (key.starts_with("drop:")) {
            Take(engine.DropOnDisplay(Blanks(key.substr(5))));
        } else if (key.starts_with("mem:")) {
            Take(engine.DropOnMemory(Blanks(key.substr(4))));
        } else {
            // Marks the test as failed but does not stop it; the remaining keys of the line are
            // still pressed.
            ADD_FAILURE() << "unknown key " << key;
        }
    }

    void Keys(const std::string& keys)
    {
        std::istringstream in(keys);
        // Extraction skips runs of blanks and yields nothing for an empty line, so the row with ""
        // checks a calculator on which no key was pressed.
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

// GoogleTest finds this overload through the parameter's namespace and prints the keys for a
// failed row instead of the raw bytes of the struct.
void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.keys; }

class Calculation : public testing::TestWithParam<CalcCase> {};

// Both entry states are compared as texts, so that a failure shows readable names. The beep check
// covers the last key only, whereas the message check covers the whole line.
TEST_P(Calculation, ShowsTheDisplayAndEntryState)
{
    const CalcCase& c = GetParam();
    Calc calc;
    calc.Keys(c.keys);
    EXPECT_EQ(calc.state().display, c.display) << c.keys;
    EXPECT_EQ(qwerl::EntryStateText(calc.state().entryState), qwerl::EntryStateText(c.entry))
        << c.keys;
    EXPECT_FALSE(calc.beeped()) << c.keys;
    EXPECT_TRUE(calc.messages.empty()) << c.keys;
}

// A typed number keeps its point on the display even without decimals, so 12 shows as "12.".
// Further points change nothing: "..5" gives "0.5". CE and C both show "0." but leave different
// entry states.
INSTANTIATE_TEST_SUITE_P(
    Typing, Calculation,
    testing::Values(CalcCase{"", "0.", Entry::NONE}, CalcCase{"1", "1.", Entry::NUMS},
                    CalcCase{"12", "12.", Entry::NUMS}, CalcCase{"12.5", "12.5", Entry::NUMS},
                    CalcCase{"..", "0.", Entry::NUMS}, CalcCase{"..5", "0.5", Entry::NUMS},
                    CalcCase{"007", "007.", Entry::NUMS}, CalcCase{"12.5 CE", "0.", Entry::CE},
                    CalcCase{"12.5 C", "0.", Entry::NONE}));

// Operators have no precedence: 2 + 3 X 4 is (2 + 3) X 4 = 20. A second operator in a row replaces
// the first, so 2 + X 3 is 6. After =, a typed number starts afresh ("2 + 3 = 4 + 1 =" is 5),
// while an operator goes on with the result ("2 + 3 = - 1 =" is 4). In "12 + 5 CE + 3 =" the 12
// does not survive the CE, so the result is 3 and not 15.
INSTANTIATE_TEST_SUITE_P(
    LeftToRight, Calculation,
    testing::Values(
        CalcCase{"7 + 8 =", "15", Entry::OPS}, CalcCase{"2 + 3 X 4 =", "20", Entry::OPS},
        CalcCase{"2 + 3 X", "5", Entry::OPS}, CalcCase{"10 / 4 =", "2.5", Entry::OPS},
        CalcCase{"1 / 3 =", "0.333333333333333", Entry::OPS},
        CalcCase{"1 / 3 X 3 =", "1", Entry::OPS}, CalcCase{"9 - 12 =", "-3", Entry::OPS},
        CalcCase{"2 + X 3 =", "6", Entry::OPS}, CalcCase{"2 + 3 = 4 + 1 =", "5", Entry::OPS},
        CalcCase{"2 + 3 = 4 =", "4.", Entry::OPS}, CalcCase{"2 + 3 = - 1 =", "4", Entry::OPS},
        CalcCase{"12 + 5 CE + 3 =", "3", Entry::OPS},
        CalcCase{"0.3 - 0.1 - 0.2 =", "0", Entry::OPS}, CalcCase{"0.1 + 0.2 =", "0.3", Entry::OPS},
        CalcCase{"1.1 X 1.1 =", "1.21", Entry::OPS}));

// ---- Rounding: a sum carries no binary residue in its value, not only in its text --------------

struct RoundingCase {
    const char* keys;
    const char* display;
    double value; // the running value after the keys
};

void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.keys; }

class Rounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(Rounding, KeepsTheRoundedRunningValue)
{
    const RoundingCase& c = GetParam();
    Calc calc;
    calc.Keys(c.keys);
    EXPECT_EQ(calc.state().display, c.display) << c.keys;
    // The running value can hold something other than a double, in which case get_if returns null.
    // The assertion after it has to stop the test before the pointer is dereferenced.
    const double* value = std::get_if<double>(&calc.state().runningValue);
    ASSERT_NE(value, nullptr) << c.keys;
    // The comparison is exact on purpose of the suite: with a tolerance, 0.30000000000000004 would
    // pass for 0.3 and the rounding would go unchecked.
    EXPECT_EQ(*value, c.value) << c.keys;
}

// In the last row the product's text is 0.123456789012345, and adding 1E-16 still rounds to that.
// Adding to the unrounded 0.12345678901234549 would give 0.12345678901234559, which rounds to
// 0.123456789012346.
INSTANTIATE_TEST_SUITE_P(
    Sums, Rounding,
    testing::Values(
        // "+" rounds its result: 0.1 + 0.2 is 0.30000000000000004 in binary.
        RoundingCase{"0.1 + 0.2 =", "0.3", 0.3}, RoundingCase{"1.1 + 2.2 =", "3.3", 3.3},
        // "-" rounds its result: 0.3 - 0.1 is 0.19999999999999998 in binary.
        RoundingCase{"0.3 - 0.1 =", "0.2", 0.2}, RoundingCase{"0.3 - 0.1 - 0.2 =", "0", 0.0},
        // "+" takes a computed running value as its 15-digit result text: unrounded, the product's
        // 16th and 17th digits would round the sum up.
        RoundingCase{"drop:0.12345678901234549 X 1 + drop:1E-16 =", "0.123456789012345",
                     0.123456789012345}));

// A minus where an operand is due is a sign, so 5 - - 3 is 5 - (-3) = 8. Pressing it again keeps
// the sign: 5 + - - 3 is 2. Another operator drops the sign and also replaces the waiting
// operator, so 5 + - X 3 is 5 X 3 = 15, and after the X the display is back at "5.".
INSTANTIATE_TEST_SUITE_P(
    Minus, Calculation,
    testing::Values(CalcCase{"-", "-0.", Entry::NEG}, CalcCase{"- 5", "-5.", Entry::NUMS},
                    CalcCase{"- 5 X 2 =", "-10", Entry::OPS},
                    CalcCase{"- .5 + 1 =", "0.5", Entry::OPS},
                    CalcCase{"12 X - 3 =", "-36", Entry::OPS}, CalcCase{"12 X -", "-", Entry::NEG},
                    CalcCase{"5 + - X 3 =", "15", Entry::OPS},
                    CalcCase{"5 + - X", "5.", Entry::OPS}, CalcCase{"5 + - - 3 =", "2", Entry::OPS},
                    CalcCase{"5 + - -", "-", Entry::NEG}, CalcCase{"5 X - + 3 =", "8", Entry::OPS},
                    CalcCase{"2 + 3 X - / 2 =", "2.5", Entry::OPS},
                    CalcCase{"5 - - 3 =", "8", Entry::OPS}));

// A function result that is not negative starts with a blank, as in " 16"; a negative one has its
// sign there. Digits typed after the result are appended only once a point has been entered: "4 sq
// 5" stays " 16", but "4. sq 5" gives " 165". int rounds downwards, so -2.5 becomes -3. For sq and
// int a text like abc counts as 0. The root of 2 has 15 digits, 1.41421356237310, and loses its
// final zero.
INSTANTIATE_TEST_SUITE_P(
    Functions, Calculation,
    testing::Values(
        CalcCase{"4 sq", " 16", Entry::NUMS}, CalcCase{"4 sq 5", " 16", Entry::NUMS},
        CalcCase{"4. sq 5", " 165", Entry::NUMS}, CalcCase{"4 sq . 5", " 165", Entry::NUMS},
        CalcCase{"- 3 sq", " 9", Entry::NUMS}, CalcCase{"9 sqr", " 3", Entry::NUMS},
        CalcCase{"2 sqr", " 1.4142135623731", Entry::NUMS}, CalcCase{"- 4 abs", " 4", Entry::NUMS},
        CalcCase{"- 2.5 int", "-3", Entry::NUMS}, CalcCase{"2.5 int", " 2", Entry::NUMS},
        CalcCase{"4 sq + 1 =", "17", Entry::OPS}, CalcCase{"4 sq X 2 =", "32", Entry::OPS},
        CalcCase{"drop:abc sq", " 0", Entry::NUMS}, CalcCase{"drop:abc int", " 0", Entry::NUMS},
        CalcCase{"7 + sq", " 49", Entry::OPS}));

// + takes the number a text begins with, or 0 if there is none: "3apples" adds as 3 and "abc" as
// 0. Blanks inside are skipped, and D works as an exponent mark, so 1D2 is 100. A drop counts as
// an entry, but a paste leaves the entry state alone. That is why "4 copy C paste + 1 =" gives
// "1.": the pasted 4 never became an operand.
INSTANTIATE_TEST_SUITE_P(PasteAndDrop, Calculation,
                         testing::Values(CalcCase{"2 + 5 paste:abc =", "2", Entry::OPS},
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
    // A beep left over from the setup keys would make the check after the refused key meaningless,
    // so the test stops here.
    ASSERT_FALSE(calc.beeped());
    // A copy, not a reference, because the refused key is pressed on the same engine before the
    // two are compared.
    const qwerl::DragState before = calc.state();
    calc.Key(c.key);
    EXPECT_TRUE(calc.beeped());
    EXPECT_TRUE(calc.state() == before) << "display now «" << calc.state().display << "»";
    EXPECT_TRUE(calc.messages.empty());
    // The next key is taken again.
    calc.Key("C");
    EXPECT_FALSE(calc.beeped());
}

// Unlike +, the operators -, X and / need both sides to be whole numbers, so "12x" is refused here
// although "3apples" can be added. sqr and abs refuse such texts too, as well as a lone "-". "abc
// / 0" beeps without a message, so the operand is checked before the division by zero. In the last
// row the root is taken of -4, a computed result.
INSTANTIATE_TEST_SUITE_P(
    NotANumber, Refusal,
    testing::Values(RefusalCase{"drop:abc X 2", "="}, RefusalCase{"drop:abc - 2", "="},
                    RefusalCase{"drop:abc / 2", "="}, RefusalCase{"trace 5 / drop:abc", "="},
                    RefusalCase{"trace drop:abc / 0", "="}, RefusalCase{"2 X 3 paste:12x", "="},
                    RefusalCase{"5 + -", "sqr"}, RefusalCase{"5 + -", "abs"},
                    RefusalCase{"drop:abc", "sqr"}, RefusalCase{"drop:1.2.3", "abs"},
                    RefusalCase{"- 4", "sqr"}, RefusalCase{"- 0.5 X 8 =", "sqr"}));

// A double reaches to about 1.8E308, so 1E300 X 1E300 and even 1E308 + 1E308 fall outside it.
// 1E999 does not fit by itself, and sq, int and + refuse it rather than taking it as 0 the way
// they take abc.
INSTANTIATE_TEST_SUITE_P(OutOfRange, Refusal,
                         testing::Values(RefusalCase{"drop:1E300 X drop:1E300", "="},
                                         RefusalCase{"drop:1E308 + drop:1E308", "="},
                                         RefusalCase{"drop:-1E308 - drop:1E308", "="},
                                         RefusalCase{"drop:1E300 / drop:1E-300", "="},
                                         RefusalCase{"drop:1E100 sq", "sq"},
                                         RefusalCase{"drop:1E999", "int"},
                                         RefusalCase{"drop:1E999", "sq"},
                                         RefusalCase{"drop:1E999 X 2", "="},
                                         RefusalCase{"drop:1E999 + 2", "="}));

// Squaring 1E100 gives 1E200, which fits; squaring that gives 1E400, which does not. A plain TEST
// runs in a suite named Refusal, while the rows above run under NotANumber/Refusal and
// OutOfRange/Refusal, so a test filter must name them separately.
TEST(Refusal, AFunctionBeyondRangeKeepsTheLastResult)
{
    Calc calc;
    calc.Keys("drop:1E100 sq");
    EXPECT_EQ(calc.state().display, " 1E+200");
    calc.Keys("sq");
    EXPECT_TRUE(calc.beeped());
    EXPECT_EQ(calc.state().display, " 1E+200");
}

TEST(Refusal, AKeyTheKeypadDoesNotHaveIsRefused)
{
    Calc calc;
    calc.Keys("1 + 2");
    const qwerl::DragState before = calc.state();
    // These calls bypass Take, so their outcomes are compared directly. 10 and -1 lie just outside
    // the valid digits 0 to 9.
    EXPECT_EQ(calc.engine.PressDigit(10), DragOutcome::Beep());
    EXPECT_EQ(calc.engine.PressDigit(-1), DragOutcome::Beep());
    EXPECT_EQ(calc.engine.PressOperator(DragOperator::OP_NONE), DragOutcome::Beep());
    EXPECT_TRUE(calc.state() == before);
}

// ---- Operators and their captions --------------------------------------------------------------

struct CaptionCase {
    const char* caption;
    std::optional<DragOperator> op;
};

void PrintTo(const CaptionCase& c, std::ostream* os) { *os << "«" << c.caption << "»"; }

class Caption : public testing::TestWithParam<CaptionCase> {};

TEST_P(Caption, NamesItsOperator)
{
    const CaptionCase& c = GetParam();
    EXPECT_EQ(qwerl::OperatorOfCaption(c.caption), c.op);
    // The way back from operator to caption is checked only where the caption has an operator;
    // dereferencing an empty optional would be undefined.
    if (c.op) {
        EXPECT_EQ(qwerl::OperatorCaption(*c.op), c.caption);
    }
}

// Captions match exactly and in upper case: "X" multiplies, but "x" and "*" are no operators.
INSTANTIATE_TEST_SUITE_P(
    Operators, Caption,
    testing::Values(CaptionCase{"/", DragOperator::OP_DIVIDE},
                    CaptionCase{"+", DragOperator::OP_ADD},
                    CaptionCase{"X", DragOperator::OP_MULTIPLY},
                    CaptionCase{"-", DragOperator::OP_SUBTRACT},
                    CaptionCase{"=", DragOperator::OP_EQUALS},
                    // The blank pending operator of a fresh calculation is no button.
                    CaptionCase{" ", std::nullopt}, CaptionCase{"x", std::nullopt},
                    CaptionCase{"*", std::nullopt}, CaptionCase{"", std::nullopt},
                    CaptionCase{"++", std::nullopt}));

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
    // The first note key of a row gets "rent" and the second an empty text, which is still added
    // as an entry.
    calc.noteAnswers = {"rent", ""};
    calc.Keys(c.keys);
    EXPECT_EQ(calc.state().trace, c.trace) << c.keys;
    EXPECT_EQ(calc.state().traceSelection, c.selection) << c.keys;
    calc.noteAnswers.clear();
}

// A typed number is logged when the next operator is pressed, so 23 appears once as "23.". A sign
// after an operator logs two lines, the key and the display; in "5 + - - 3" both dashes come from
// the first minus and the second logs nothing. Switching the trace off keeps the list, and
// switching it on again empties it without disturbing the calculation: 1 + 23 still gives 24.
// Logged steps move the selection to the newest line, but a note leaves it where it was. Notes are
// added even with the trace off.
INSTANTIATE_TEST_SUITE_P(
    Trace, TraceLog,
    testing::Values(
        TraceCase{"7 + 8 =", {}, -1}, TraceCase{"trace 1 + 2 =", {"1.", "+", "2.", "=", "3"}, 4},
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
        TraceCase{"note note", {"rent", ""}, -1}, TraceCase{"trace 4 sq CE drop:9 paste", {}, -1}));

// ---- Messages, notes and paste ----------------------------------------------------------------

TEST(DivideByZero, AsksForTheMessageAndGoesOnWithTheRunningValue)
{
    Calc calc;
    calc.Keys("5 / 0 =");
    ASSERT_EQ(calc.messages.size(), 1u);
    EXPECT_EQ(calc.last, DragOutcome::Message("Qwerl", "Can't divide by zero",
                                              qwerl::DragMessageKind::Exclamation));
    // The failed division leaves the running 5 untouched, and the = still becomes the pending
    // operator, so the calculation can go on from there.
    EXPECT_EQ(calc.state().display, "5.");
    EXPECT_EQ(calc.state().pendingOperator, DragOperator::OP_EQUALS);

    Calc goesOn;
    goesOn.Keys("5 / 0.0 + 2 =");
    EXPECT_EQ(goesOn.messages.size(), 1u);
    EXPECT_EQ(goesOn.state().display, "7");

    // The running value at the division is 2 + 3 = 5. It survives the zero, and X 2 then gives 10.
    Calc computed;
    computed.Keys("2 + 3 / 0 X 2 =");
    EXPECT_EQ(computed.messages.size(), 1u);
    EXPECT_EQ(computed.state().display, "10");
}

TEST(Note, AddsTheAnswerUnchangedAndKeepsTheSelection)
{
    Calc calc;
    calc.Keys("trace 1 +");
    // Set after the first line, since only the note key pressed next takes it. The blanks at both
    // ends must come back untrimmed.
    calc.noteAnswers = {"  a note  "};
    calc.Keys("note");
    EXPECT_EQ(calc.state().trace.back(), "  a note  ");
    EXPECT_EQ(calc.state().traceSelection, 1);
}

TEST(Clipboard, PasteKeepsTheEntryFields)
{
    Calc calc;
    calc.Keys("1 + 2.");
    calc.Keys("paste:7");
    EXPECT_EQ(calc.state().display, "7");
    // The point belongs to the typed "2." and stays set although the pasted "7" has none. The
    // following 5 is therefore appended to make 75, and 1 + 75 = 76.
    EXPECT_TRUE(calc.state().pointEntered);
    EXPECT_EQ(calc.state().operandCount, 1);
    EXPECT_EQ(calc.state().entryState, Entry::NUMS);
    calc.Keys("5 =");
    EXPECT_EQ(calc.state().display, "76");
}

// ---- Long texts: the display, each list entry and a note hold at most LongestText characters ----

// The four ways a text from outside reaches the calculator.
enum class Route { Paste, DropOnDisplay, DropOnMemory, Note };

DragOutcome Bring(DragEngine& engine, Route route, const std::string& text)
{
    switch (route) {
    case Route::Paste: return engine.PasteDisplay(text);
    case Route::DropOnDisplay: return engine.DropOnDisplay(text);
    case Route::DropOnMemory: return engine.DropOnMemory(text);
    case Route::Note: return engine.AddNote(text);
    }
    // Reached only for a value outside the four enumerators. With no default label in the switch,
    // a compiler can warn when a new Route is not handled.
    return DragOutcome::Nothing();
}

// GoogleTest puts the returned text into the test's name, so it must be unique for each row and
// made of letters and digits only.
std::string RouteName(const testing::TestParamInfo<Route>& row)
{
    switch (row.param) {
    case Route::Paste: return "Paste";
    case Route::DropOnDisplay: return "DropOnDisplay";
    case Route::DropOnMemory: return "DropOnMemory";
    case Route::Note: return "Note";
    }
    return "Unknown";
}

// The fill constructor of std::string repeats a single char, which is not enough for a character
// of two bytes.
std::string Repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

class LongText : public testing::TestWithParam<Route> {};

TEST_P(LongText, ALongerTextIsRefusedWholeAndTheLongestIsTaken)
{
    Calc calc;
    // Leaves a trace, a pending +, a memory entry and a typed number behind, so there is something
    // to disturb on every route.
    calc.Keys("trace 1 + mem:a 2");
    const qwerl::DragState before = calc.state();
    const std::string tooLong[] = {std::string(DragEngine::LongestText + 1, '7'),
                                   std::string(10'000'000, '7'),
                                   Repeated("\u00e9", DragEngine::LongestText + 1)};
    // Each refusal has to leave the state as it was, so all the long texts can be compared with
    // the same copy.
    for (const std::string& text : tooLong) {
        calc.Take(Bring(calc.engine, GetParam(), text));
        EXPECT_TRUE(calc.beeped()) << text.size() << " bytes";
        EXPECT_TRUE(calc.state() == before) << text.size() << " bytes";
    }
    // Characters count, not bytes: an e with an accent is one character of two bytes.
    const std::string longest[] = {std::string(DragEngine::LongestText, '7'),
                                   Repeated("\u00e9", DragEngine::LongestText)};
    for (const std::string& text : longest) {
        calc.Take(Bring(calc.engine, GetParam(), text));
        EXPECT_FALSE(calc.beeped()) << text.size() << " bytes";
    }
    // Shows that the accepted texts really arrived; an engine that ignored them without a beep
    // would pass the loop above.
    EXPECT_FALSE(calc.state() == before);
}

INSTANTIATE_TEST_SUITE_P(FromOutside, LongText,
                         testing::Values(Route::Paste, Route::DropOnDisplay, Route::DropOnMemory,
                                         Route::Note),
                         RouteName);

// The typed point makes each further 1 lengthen the display by one character. All characters here
// are single bytes, so size() can be compared with LongestText directly.
TEST(LongText, TypingStopsAtTheLongestDisplay)
{
    Calc calc;
    calc.Keys("5.");
    while (calc.state().display.size() < DragEngine::LongestText) {
        calc.Keys("1");
        // Also ends the loop: if a key were refused too early, the display would stop growing and
        // the condition would stay true.
        ASSERT_FALSE(calc.beeped());
    }
    const qwerl::DragState before = calc.state();
    calc.Keys("1");
    EXPECT_TRUE(calc.beeped());
    EXPECT_TRUE(calc.state() == before);
    calc.Keys("+ 2 =");
    // A full display is still a usable operand. The sum is cut to 15 significant digits.
    EXPECT_EQ(calc.state().display, "7.11111111111111");
}

// The paste leaves the entry state of a fresh calculation, so the minus is a sign put in front of
// the text. That would make it one character longer than LongestText.
TEST(LongText, TheSignOfTheLongestDisplayIsRefused)
{
    Calc calc;
    calc.Key("paste:" + std::string(DragEngine::LongestText, '5'));
    ASSERT_FALSE(calc.beeped());
    const qwerl::DragState before = calc.state();
    calc.Keys("-");
    EXPECT_TRUE(calc.beeped());
    EXPECT_TRUE(calc.state() == before);
}

// ---- Memory -------------------------------------------------------------------------------------

struct MemoryCase {
    const char* keys;
    // -1 can't serve as the marker because it is a real selection, meaning that no entry is
    // selected.
    int selectBefore; // selection set by the user before the last key; -2 = leave it
    const char* lastKey;
    std::vector<std::string> memory;
    int selection;
};

void PrintTo(const MemoryCase& c, std::ostream* os)
{
    *os << c.keys << " [" << c.selectBefore << "] " << c.lastKey;
}

class MemoryList : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryList, KeepsEntriesAndSelection)
{
    const MemoryCase& c = GetParam();
    Calc calc;
    calc.Keys(c.keys);
    // Selecting an entry has no key of its own, so it happens between the two lines. Its outcome
    // goes through Take like any other.
    if (c.selectBefore != -2)
        calc.Take(calc.engine.SelectMemoryEntry(c.selectBefore));
    calc.Keys(c.lastKey);
    EXPECT_EQ(calc.state().memory, c.memory);
    EXPECT_EQ(calc.state().memorySelection, c.selection);
    EXPECT_FALSE(calc.beeped());
}

// The first entry added becomes selected, and later ones leave an existing selection alone.
// Deleting moves the selection to 0, or to -1 once the list is empty. With nothing selected, del
// removes nothing but selects entry 0. The index 5 in a list of two behaves the same way: had the
// old selection 0 been kept, "a" would be gone.
INSTANTIATE_TEST_SUITE_P(Memory, MemoryList,
                         testing::Values(MemoryCase{"", -2, "mem:12.", {"12."}, 0},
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
    // Passes the display on as it stands, so the leading blank of " 16" is kept in the list and
    // comes back from SelectedMemoryText.
    calc.Take(calc.engine.DropOnMemory(calc.state().display));
    calc.Keys("mem:x");
    EXPECT_EQ(calc.engine.SelectedMemoryText(), " 16");
    calc.Take(calc.engine.SelectMemoryEntry(1));
    calc.Keys("C");
    calc.Take(calc.engine.DropOnDisplay(calc.engine.SelectedMemoryText()));
    EXPECT_EQ(calc.state().display, "x");
    calc.Take(calc.engine.SelectMemoryEntry(-1));
    EXPECT_EQ(calc.engine.SelectedMemoryText(), "");
}

TEST(ClearAll, ResetsTheCalculationButNotTheLists)
{
    Calc calc;
    calc.Keys("mem:a trace 2 + 3 C");
    EXPECT_EQ(calc.state().display, "0.");
    EXPECT_EQ(calc.state().operandCount, 0);
    EXPECT_EQ(calc.state().pendingOperator, DragOperator::OP_NONE);
    EXPECT_FALSE(calc.state().pointEntered);
    // Compares the kind of value as well as its amount: a running value holding text would not
    // equal this double.
    EXPECT_EQ(calc.state().runningValue, qwerl::DragValue(0.0));
    EXPECT_EQ(calc.state().memory, std::vector<std::string>{"a"});
    EXPECT_TRUE(calc.state().traceOn);
    // After C the minus has to be a sign again. With no operator pending, = leaves the single
    // operand as it was typed, "-4." with its point.
    calc.Keys("- 4 =");
    EXPECT_EQ(calc.state().display, "-4.");
}

} // namespace
