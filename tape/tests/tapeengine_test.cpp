#include "tape/tapeengine.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qwerl {

void PrintTo(const TapeOutcome& outcome, std::ostream* os)
{
    *os << "{beeped " << outcome.beeped << ", pressed " << outcome.pressedButton << "}";
}

void PrintTo(CalcState state, std::ostream* os) { *os << "CalcState " << static_cast<int>(state); }
void PrintTo(Operator op, std::ostream* os) { *os << "Operator " << static_cast<int>(op); }
void PrintTo(DisplaySync sync, std::ostream* os)
{
    *os << "DisplaySync " << static_cast<int>(sync);
}
void PrintTo(PasteAddWhere where, std::ostream* os)
{
    *os << "PasteAddWhere " << static_cast<int>(where);
}

} // namespace qwerl

namespace {

using qwerl::CalcState;
using qwerl::DisplaySync;
using qwerl::Operator;
using qwerl::PasteAddWhere;
using qwerl::TapeEngine;
using qwerl::TapeOutcome;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Keys are written as the user reads them: "12 + 3 =", "9 + 16 sqrt", "12 + CE 3 =". A number is
// typed digit by digit; "+/-" is the sign key, "BS" backspace, "ADV" the paper advance.
int KeyOf(const std::string& token)
{
    static const std::pair<const char*, int> named[] = {
        {".", qwerl::BTN_POINT},   {"sqrt", qwerl::BTN_SQRT},     {"%", qwerl::BTN_PERCENT},
        {"1/x", qwerl::BTN_RECIP}, {"=", qwerl::BTN_EQUALS},      {"M+", qwerl::BTN_MPLUS},
        {"MS", qwerl::BTN_MSTORE}, {"MR", qwerl::BTN_MRECALL},    {"MC", qwerl::BTN_MCLEAR},
        {"C", qwerl::BTN_CLEAR},   {"CE", qwerl::BTN_CLEARENTRY}, {"BS", qwerl::BTN_BACKSPACE},
        {"+/-", qwerl::BTN_SIGN},  {"ADV", qwerl::BTN_ADVANCE},   {"+", qwerl::BTN_ADD},
        {"-", qwerl::BTN_SUB},     {"*", qwerl::BTN_MUL},         {"/", qwerl::BTN_DIV},
        {"^", qwerl::BTN_POW},
    };
    for (const auto& [name, key] : named)
        if (token == name)
            return key;
    ADD_FAILURE() << "unknown key " << token;
    return -1;
}

// Clicks the keys; returns how many of them beeped.
int Press(TapeEngine& engine, const std::string& keys)
{
    int beeps = 0;
    const auto click = [&](int key) {
        const TapeOutcome outcome = engine.DispatchKey(key);
        EXPECT_EQ(outcome.pressedButton, -1) << "a click shows no button pressed";
        beeps += outcome.beeped ? 1 : 0;
    };
    std::istringstream in(keys);
    std::string token;
    while (in >> token) {
        const bool number =
            token.find_first_not_of("0123456789.") == std::string::npos && token != ".";
        if (number) {
            for (const char c : token)
                click(c == '.' ? qwerl::BTN_POINT : c - '0');
        } else {
            click(KeyOf(token));
        }
    }
    return beeps;
}

// The rows printed so far: the tape from its first non-empty number cell on.
Rows Printed(const qwerl::PaperTape& tape)
{
    Rows rows;
    int i = 0;
    while (i < tape.rowCount() && tape.row(i).numberCell.empty())
        ++i;
    for (; i < tape.rowCount(); ++i)
        rows.emplace_back(tape.row(i).numberCell, tape.row(i).markCell);
    return rows;
}

const std::pair<std::string, std::string> Blank{" ", " "};
const std::pair<std::string, std::string> OverflowRow{"Overflow", " "};

struct KeyCase {
    const char* keys;
    const char* display;
    CalcState state;
    Rows rows;
    // The total itself, where the display would hide a residue of binary noise.
    std::optional<double> total = std::nullopt;
};

void CheckCases(const std::vector<KeyCase>& cases)
{
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        TapeEngine engine;
        Press(engine, c.keys);
        EXPECT_EQ(engine.displayCaption(), c.display);
        EXPECT_EQ(engine.CalcState(), c.state);
        EXPECT_EQ(Printed(engine.tape()), c.rows);
        if (c.total) {
            EXPECT_EQ(engine.Accumulator(), *c.total);
            EXPECT_EQ(engine.CurrentValue(), *c.total);
        }
    }
}

TEST(TapeEngineKeys, OperatorsTotalsAndChains)
{
    CheckCases({
        {"12 + 3 =",
         "15.",
         CalcState::STATE_RESULT,
         {{"12.", " +"}, {"3.", " ="}, {"15.", " T"}, Blank}},
        {"12 + 3 - 4 =",
         "11.",
         CalcState::STATE_RESULT,
         {{"12.", " +"}, {"3.", " -"}, {"4.", " ="}, {"11.", " T"}, Blank}},
        {"12 + 3 -", "15.", CalcState::STATE_OPERATOR, {{"12.", " +"}, {"3.", " -"}}},
        {"12 + * 3 =",
         "36.",
         CalcState::STATE_RESULT,
         {{"12.", " *"}, {"3.", " ="}, {"36.", " T"}, Blank}},
        {"12 + =", "12.", CalcState::STATE_RESULT, {{"12.", " ="}, {"12.", " T"}, Blank}},
        {"12 + 3 = =",
         "15.",
         CalcState::STATE_RESULT,
         {{"12.", " +"}, {"3.", " ="}, {"15.", " T"}, Blank, {"15.", " ="}, {"15.", " T"}, Blank}},
        {"12 + 3 = * 2 =",
         "30.",
         CalcState::STATE_RESULT,
         {{"12.", " +"},
          {"3.", " ="},
          {"15.", " T"},
          Blank,
          {"15.", " *"},
          {"2.", " ="},
          {"30.", " T"},
          Blank}},
        {"12 + 3 = 7 + 1 =",
         "8.",
         CalcState::STATE_RESULT,
         {{"12.", " +"},
          {"3.", " ="},
          {"15.", " T"},
          Blank,
          {"7.", " +"},
          {"1.", " ="},
          {"8.", " T"},
          Blank}},
        {"2 ^ 10 =",
         "1,024.",
         CalcState::STATE_RESULT,
         {{"2.", " ^"}, {"10.", " ="}, {"1,024.", " T"}, Blank}},
        {"7 / 2 =",
         "3.5",
         CalcState::STATE_RESULT,
         {{"7.", " /"}, {"2.", " ="}, {"3.5", " T"}, Blank}},
        {"3 * 33.43 =",
         "100.29",
         CalcState::STATE_RESULT,
         {{"3.", " *"}, {"33.43", " ="}, {"100.29", " T"}, Blank}},
        {"504.99 - 375 - 35 - 5 - 30 - 59.99 =",
         "0.",
         CalcState::STATE_RESULT,
         {{"504.99", " -"},
          {"375.", " -"},
          {"35.", " -"},
          {"5.", " -"},
          {"30.", " -"},
          {"59.99", " ="},
          {"0.", " T"},
          Blank},
         0.0},
        {"0.1 + 0.2 =",
         "0.3",
         CalcState::STATE_RESULT,
         {{"0.1", " +"}, {"0.2", " ="}, {"0.3", " T"}, Blank},
         0.3},
        {"=", "0.", CalcState::STATE_READY, {{"0", " T"}, Blank}},
        {"+", "0.", CalcState::STATE_OPERATOR, {{"0", " +"}}},
        {"5 + ADV 3 =",
         "8.",
         CalcState::STATE_RESULT,
         {{"5.", " +"}, {"", ""}, {"3.", " ="}, {"8.", " T"}, Blank}},
    });
}

TEST(TapeEngineKeys, PercentInEachState)
{
    CheckCases({
        {"200 + 10 %",
         "220.",
         CalcState::STATE_RESULT,
         {{"200.", " +"}, {"10.", " %="}, {"220.", " T"}, Blank}},
        {"200 - 10 %",
         "180.",
         CalcState::STATE_RESULT,
         {{"200.", " -"}, {"10.", " %="}, {"180.", " T"}, Blank}},
        {"50 %", "0.5", CalcState::STATE_READY, {}},
        {"50 % %", "0.005", CalcState::STATE_READY, {}},
        {"12 + 3 = %",
         "0.15",
         CalcState::STATE_READY,
         {{"12.", " +"}, {"3.", " ="}, {"15.", " T"}, Blank}},
        {"10 * 5 %", "5.", CalcState::STATE_SECOND, {{"10.", " *"}}},
        {"10 + %", "10.", CalcState::STATE_OPERATOR, {{"10.", " +"}}},
    });
    TapeEngine beeping;
    EXPECT_EQ(Press(beeping, "10 * 5 % 10 + %"), 2);
    TapeEngine after;
    Press(after, "200 + 10 %");
    EXPECT_EQ(after.PendingOp(), Operator::OP_NONE);
}

TEST(TapeEngineKeys, SquareRootAndReciprocal)
{
    CheckCases({
        {"12 sqrt =",
         "3.46410161513775",
         CalcState::STATE_RESULT,
         {{"12.", " SQ"}, {"3.46410161513775", " ="}, {"3.46410161513775", " T"}, Blank}},
        {"16 sqrt", "4.", CalcState::STATE_RESULT, {{"16.", " SQ"}}},
        {"4 1/x", "0.25", CalcState::STATE_RESULT, {{"4.", " 1/"}}},
        {"16 sqrt 5", "5.", CalcState::STATE_READY, {{"16.", " SQ"}}},
        {"12 + 3 = sqrt",
         "3.87298334620742",
         CalcState::STATE_RESULT,
         {{"12.", " +"}, {"3.", " ="}, {"15.", " T"}, Blank, {"15.", " SQ"}}},
        // After a total the root works on the total, and the operator left pending by "+ =" is
        // dropped.
        {"12 + = sqrt",
         "3.46410161513775",
         CalcState::STATE_RESULT,
         {{"12.", " ="}, {"12.", " T"}, Blank, {"12.", " SQ"}}},
    });
    TapeEngine engine;
    Press(engine, "12 + = sqrt");
    EXPECT_EQ(engine.PendingOp(), Operator::OP_NONE);
}

TEST(TapeEngineKeys, RootAndReciprocalWorkOnThePendingSecondOperand)
{
    CheckCases({
        {"9 + 16 sqrt + 1 =",
         "14.",
         CalcState::STATE_RESULT,
         {{"9.", " +"}, {"16.", " SQ"}, {"4.", " +"}, {"1.", " ="}, {"14.", " T"}, Blank}},
        {"9 + 16 sqrt sqrt =",
         "11.",
         CalcState::STATE_RESULT,
         {{"9.", " +"}, {"16.", " SQ"}, {"4.", " SQ"}, {"2.", " ="}, {"11.", " T"}, Blank}},
        {"9 + sqrt =",
         "12.",
         CalcState::STATE_RESULT,
         {{"9.", " +"}, {"9.", " SQ"}, {"3.", " ="}, {"12.", " T"}, Blank}},
        {"9 + 16 sqrt 5 =",
         "14.",
         CalcState::STATE_RESULT,
         {{"9.", " +"}, {"16.", " SQ"}, {"5.", " ="}, {"14.", " T"}, Blank}},
        {"9 + 16 sqrt . 5 =",
         "9.5",
         CalcState::STATE_RESULT,
         {{"9.", " +"}, {"16.", " SQ"}, {"0.5", " ="}, {"9.5", " T"}, Blank}},
        {"9 + 16 sqrt BS =",
         "9.",
         CalcState::STATE_RESULT,
         {{"9.", " +"}, {"16.", " SQ"}, {"0.", " ="}, {"9.", " T"}, Blank}},
        {"9 + 16 sqrt +/- =",
         "5.",
         CalcState::STATE_RESULT,
         {{"9.", " +"}, {"16.", " SQ"}, {"-4.", " ="}, {"5.", " T"}, Blank}},
        {"200 + 100 sqrt %",
         "220.",
         CalcState::STATE_RESULT,
         {{"200.", " +"}, {"100.", " SQ"}, {"10.", " %="}, {"220.", " T"}, Blank}},
        {"9 + 4 1/x =",
         "9.25",
         CalcState::STATE_RESULT,
         {{"9.", " +"}, {"4.", " 1/"}, {"0.25", " ="}, {"9.25", " T"}, Blank}},
        {"9 * 16 sqrt", "4.", CalcState::STATE_SECOND, {{"9.", " *"}, {"16.", " SQ"}}},
        {"9 - 4 ^ 16 sqrt =",
         "625.",
         CalcState::STATE_RESULT,
         {{"9.", " -"}, {"4.", " ^"}, {"16.", " SQ"}, {"4.", " ="}, {"625.", " T"}, Blank}},
    });
    TapeEngine engine;
    Press(engine, "9 + 16 sqrt");
    EXPECT_EQ(engine.PendingOp(), Operator::OP_ADD);
    EXPECT_EQ(engine.Accumulator(), 9);
    Press(engine, "MS 2 MR =");
    EXPECT_EQ(engine.displayCaption(), "13.");
}

TEST(TapeEngineKeys, ClearEntryAndSignRightAfterAnOperatorKeepTheFirstOperand)
{
    CheckCases({
        {"12 + CE 3 =",
         "15.",
         CalcState::STATE_RESULT,
         {{"12.", " +"}, {"3.", " ="}, {"15.", " T"}, Blank}},
        {"12 + CE =",
         "12.",
         CalcState::STATE_RESULT,
         {{"12.", " +"}, {"0.", " ="}, {"12.", " T"}, Blank}},
        {"12 + CE +", "12.", CalcState::STATE_OPERATOR, {{"12.", " +"}, {"0.", " +"}}},
        {"12 + CE", "0.", CalcState::STATE_SECOND, {{"12.", " +"}}},
        {"12 + +/- 3 =",
         "9.",
         CalcState::STATE_RESULT,
         {{"12.", " +"}, {"-3.", " ="}, {"9.", " T"}, Blank}},
        {"12 + +/-", "-0.", CalcState::STATE_SECOND, {{"12.", " +"}}},
        {"12 + 5 CE 3 =",
         "15.",
         CalcState::STATE_RESULT,
         {{"12.", " +"}, {"3.", " ="}, {"15.", " T"}, Blank}},
    });
    TapeEngine engine;
    Press(engine, "12 + CE +");
    EXPECT_EQ(engine.PendingOp(), Operator::OP_ADD);
    EXPECT_EQ(engine.Accumulator(), 12);
}

TEST(TapeEngineKeys, EntryEditing)
{
    struct EditCase {
        const char* keys;
        const char* entry;
        const char* display;
    };
    const EditCase cases[] = {
        {"+/-", "-0", "-0."},
        {"+/- 5", "-5", "-5."},
        {"+/- 5 BS", "0", "0."},
        {"+/- .", "-0.", "-0."},
        {"+/- . 2", "-0.2", "-0.2"},
        {"5 +/- +/-", "5", "5."},
        {"1 2 . 5 0", "12.50", "12.5"},
        {"1 . 2 .", "1.2", "1.2"},
        {"0 0 7", "7", "7."},
        {"1 2 3 BS", "12", "12."},
        {"5 BS BS", "0", "0."},
        {"1 2 CE", "", "0."},
        {"1 2 CE 3", "3", "3."},
        {".", ".", "0."},
        {". 5", ".5", "0.5"},
        {"1 2 3 4 5 6 7", "1234567", "1,234,567."},
        {"12 + 3 = 4", "4", "4."},
        {"12 + 3 = BS", "0", "0."},
        {"12 + 3 = .", "0.", "0."},
        // A value recalled or left in exponent form is edited as the digits it shows.
        {"10 ^ 20 = MS C MR 5", "1000000000000000000005", "1,000,000,000,000,000,000,000."},
        {"10 ^ 20 = MS C MR BS", "10000000000000000000", "10,000,000,000,000,000,000."},
        {"10 ^ 20 = MS C 1 + MR . 5", "100000000000000000000.5", "100,000,000,000,000,000,000."},
        {"0.00001 MS C MR 3", "0.000013", "0.000013"},
        {"1 % % % 5", "0.0000015", "0.0000015"},
        {"1.5 / 10000000 = MS C MR +/- 2", "-0.000000152", "-0.000000152"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.keys);
        TapeEngine engine;
        Press(engine, c.keys);
        EXPECT_EQ(engine.EntryText(), c.entry);
        EXPECT_EQ(engine.displayCaption(), c.display);
    }
    TapeEngine twoPoints;
    EXPECT_EQ(Press(twoPoints, "1 . 2 ."), 1);
}

TEST(TapeEngineKeys, MemoryKeys)
{
    struct MemoryCase {
        const char* keys;
        double memory;
        bool indicator;
        const char* display;
    };
    const MemoryCase cases[] = {
        {"5 M+ M+ MR", 10, true, "10."},
        {"5 MS 3 MR", 5, true, "5."},
        {"5 MS MC", 0, false, "5."},
        {"5 MS C", 5, true, "0."},
        {"5 MS 5 / 0 =", 5, true, "Overflow"},
        {"7 MS C 12 + MR =", 7, true, "19."},
        {"7 MS C 12 + 3 = MR +", 7, true, "7."},
        {"0.1 MS C 0.2 M+ MR", 0.1 + 0.2, true, "0.3"},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.keys);
        TapeEngine engine;
        Press(engine, c.keys);
        EXPECT_EQ(engine.MemoryValue(), c.memory);
        EXPECT_EQ(engine.memoryIndicatorVisible(), c.indicator);
        EXPECT_EQ(engine.displayCaption(), c.display);
    }
}

TEST(TapeEngineKeys, ClearWritesAClearRowAndKeepsTheMemory)
{
    CheckCases({
        {"3 C", "0.", CalcState::STATE_READY, {{"Clear", " "}}},
        {"12 + C", "0.", CalcState::STATE_READY, {{"12.", " +"}, {"Clear", " "}}},
        {"12 + 3 C", "0.", CalcState::STATE_READY, {{"12.", " +"}, {"Clear", " "}}},
        {"12 + 3 = C 4 =",
         "4.",
         CalcState::STATE_READY,
         {{"12.", " +"}, {"3.", " ="}, {"15.", " T"}, Blank, {"Clear", " "}, {"4.", " T"}, Blank}},
    });
    TapeEngine engine;
    Press(engine, "9 M+ 12 + 3 C");
    EXPECT_EQ(engine.PendingOp(), Operator::OP_NONE);
    EXPECT_EQ(engine.Accumulator(), 0);
    EXPECT_EQ(engine.EntryText(), "0");
    EXPECT_EQ(engine.MemoryValue(), 9);
    EXPECT_TRUE(engine.memoryIndicatorVisible());
}

TEST(TapeEngineErrors, EveryFailureShowsOverflowAndPrintsOneRow)
{
    CheckCases({
        {"5 / 0 =", "Overflow", CalcState::STATE_ERROR, {{"5.", " /"}, {"0.", " ="}, OverflowRow}},
        {"0 / 0 =", "Overflow", CalcState::STATE_ERROR, {{"0.", " /"}, {"0.", " ="}, OverflowRow}},
        {"5 / 0 +", "Overflow", CalcState::STATE_ERROR, {{"5.", " /"}, {"0.", " +"}, OverflowRow}},
        {"4 +/- sqrt", "Overflow", CalcState::STATE_ERROR, {OverflowRow}},
        {"0 1/x", "Overflow", CalcState::STATE_ERROR, {OverflowRow}},
        {"9 + 4 +/- sqrt", "Overflow", CalcState::STATE_ERROR, {{"9.", " +"}, OverflowRow}},
        {"9 + 0 1/x", "Overflow", CalcState::STATE_ERROR, {{"9.", " +"}, OverflowRow}},
        {"8 +/- ^ 0.5 =",
         "Overflow",
         CalcState::STATE_ERROR,
         {{"-8.", " ^"}, {"0.5", " ="}, OverflowRow}},
        {"0 ^ 1 +/- =",
         "Overflow",
         CalcState::STATE_ERROR,
         {{"0.", " ^"}, {"-1.", " ="}, OverflowRow}},
        {"10 ^ 400 =",
         "Overflow",
         CalcState::STATE_ERROR,
         {{"10.", " ^"}, {"400.", " ="}, OverflowRow}},
        {"10 ^ 308 = MS M+",
         "Overflow",
         CalcState::STATE_ERROR,
         {{"10.", " ^"}, {"308.", " ="}, {"1.00000000000000E+308", " T"}, Blank, OverflowRow}},
        {"10 ^ 308 = MS MR + MR %",
         "Overflow",
         CalcState::STATE_ERROR,
         {{"10.", " ^"},
          {"308.", " ="},
          {"1.00000000000000E+308", " T"},
          Blank,
          {"1.00000000000000E+308", " +"},
          {"1.00000000000000E+308", " %="},
          OverflowRow}},
        {"10 ^ 310 +/- = 1/x",
         "Overflow",
         CalcState::STATE_ERROR,
         {{"10.", " ^"}, {"-310.", " ="}, {"0.", " T"}, Blank, OverflowRow}},
    });
    TapeEngine memory;
    Press(memory, "10 ^ 308 = MS M+");
    EXPECT_EQ(memory.MemoryValue(), 1e308);
}

TEST(TapeEngineErrors, ATypedNumberBeyondTheDoubleRangeOverflows)
{
    TapeEngine engine;
    Press(engine, std::string(308, '9'));
    EXPECT_EQ(engine.CalcState(), CalcState::STATE_READY);
    Press(engine, "9 9");
    EXPECT_EQ(engine.displayCaption(), "Overflow");
    EXPECT_EQ(engine.CalcState(), CalcState::STATE_ERROR);
    EXPECT_EQ(Printed(engine.tape()), (Rows{OverflowRow}));
}

TEST(TapeEngineErrors, AVeryLongDecimalEntryStaysANumber)
{
    TapeEngine engine;
    Press(engine, "0." + std::string(5000, '0') + "5");
    EXPECT_EQ(engine.CalcState(), CalcState::STATE_READY);
    EXPECT_EQ(engine.CurrentValue(), 0);
    EXPECT_EQ(engine.displayCaption(), "0.");
    Press(engine, "+ 1 =");
    EXPECT_EQ(engine.displayCaption(), "1.");
}

TEST(TapeEngineErrors, OnlyClearAndClearEntryLeaveTheErrorState)
{
    const char* keys[] = {"0",  "7",  ".",   "sqrt", "%", "1/x", "=", "M+", "MS", "MR",
                          "MC", "BS", "+/-", "ADV",  "+", "-",   "*", "/",  "^"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        TapeEngine engine;
        Press(engine, "4 MS 5 / 0 =");
        const Rows before = Printed(engine.tape());
        EXPECT_EQ(Press(engine, key), 1);
        EXPECT_EQ(engine.displayCaption(), "Overflow");
        EXPECT_EQ(engine.CalcState(), CalcState::STATE_ERROR);
        EXPECT_EQ(Printed(engine.tape()), before);
        EXPECT_EQ(engine.MemoryValue(), 4);
    }
    for (const char* way : {"C", "CE"}) {
        SCOPED_TRACE(way);
        TapeEngine engine;
        Press(engine, "4 MS 5 / 0 =");
        const Rows before = Printed(engine.tape());
        Press(engine, way);
        EXPECT_EQ(engine.displayCaption(), "0.");
        EXPECT_EQ(engine.CalcState(), CalcState::STATE_READY);
        EXPECT_EQ(engine.PendingOp(), Operator::OP_NONE);
        EXPECT_EQ(engine.Accumulator(), 0);
        EXPECT_EQ(engine.CurrentValue(), 0);
        EXPECT_EQ(Printed(engine.tape()), before); // no "Clear" row
        EXPECT_EQ(engine.MemoryValue(), 4);
        Press(engine, "2 + 3 =");
        EXPECT_EQ(engine.displayCaption(), "5.");
    }
}

TEST(TapeEngineKeys, OperatorHighlight)
{
    struct HighlightCase {
        const char* keys;
        std::set<int> lit;
    };
    const HighlightCase cases[] = {
        {"12 +", {qwerl::BTN_ADD}},
        {"12 + *", {qwerl::BTN_MUL}},
        {"12 + 3", {}},
        {"12 + 3 -", {qwerl::BTN_SUB}},
        {"12 + 3 =", {}},
        {"12 + =", {}},
        {"12 + 3 = ^", {qwerl::BTN_POW}},
        {"12 + CE", {}},
        {"12 + +/-", {}},
        {"12 + sqrt", {}},
        {"5 / 0 +", {}},
        // Nothing but an operator's own completion clears a highlight.
        {"12 + C", {qwerl::BTN_ADD}},
    };
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(c.keys);
        TapeEngine engine;
        Press(engine, c.keys);
        for (int key = 0; key < qwerl::KeyCount; ++key)
            EXPECT_EQ(engine.isOperatorHighlighted(key), c.lit.count(key) == 1) << key;
    }
}

TEST(TapeEngineKeys, StateAndPendingOperatorAfterEachKind)
{
    struct StateCase {
        const char* keys;
        CalcState state;
        Operator pending;
    };
    const StateCase cases[] = {
        {"", CalcState::STATE_READY, Operator::OP_NONE},
        {"5", CalcState::STATE_READY, Operator::OP_NONE},
        {"5 -", CalcState::STATE_OPERATOR, Operator::OP_SUB},
        {"5 - /", CalcState::STATE_OPERATOR, Operator::OP_DIV},
        {"5 - 2", CalcState::STATE_SECOND, Operator::OP_SUB},
        {"5 - MR", CalcState::STATE_SECOND, Operator::OP_SUB},
        {"5 - BS", CalcState::STATE_SECOND, Operator::OP_SUB},
        {"5 - 2 ^", CalcState::STATE_OPERATOR, Operator::OP_POW},
        {"5 - 2 =", CalcState::STATE_RESULT, Operator::OP_NONE},
        {"5 - =", CalcState::STATE_RESULT, Operator::OP_SUB},
        {"5 - = 1", CalcState::STATE_READY, Operator::OP_SUB},
        {"5 - 2 = MR", CalcState::STATE_READY, Operator::OP_NONE},
        {"5 - 2 = *", CalcState::STATE_OPERATOR, Operator::OP_MUL},
        {"5 - 2 = 1/x", CalcState::STATE_RESULT, Operator::OP_NONE},
        {"5 - 2 ADV MS", CalcState::STATE_SECOND, Operator::OP_SUB},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.keys);
        TapeEngine engine;
        Press(engine, c.keys);
        EXPECT_EQ(engine.CalcState(), c.state);
        EXPECT_EQ(engine.PendingOp(), c.pending);
        EXPECT_EQ(engine.DisplaySync(), DisplaySync::SYNC_DONE);
    }
}

TEST(TapeEngineKeys, PlainDecimalSpellsOutTheExponent)
{
    const std::pair<std::string, std::string> rows[] = {
        {"1E+20", "100000000000000000000"},
        {"1E-05", "0.00001"},
        {"-1.5E-07", "-0.00000015"},
        {"1.25E+01", "12.5"},
        {"1.2345E+02", "123.45"},
        {"12.5", "12.5"},
        {"", ""},
        // No exponent a double has: the first two threw out of the program once.
        {"1E", "1E"},
        {"1E+99999999999", "1E+99999999999"},
        {"1E+x", "1E+x"},
        {"1E+5x", "1E+5x"},
        {"1E+401", "1E+401"},
    };
    for (const auto& [text, plain] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(qwerl::PlainDecimal(text), plain);
    }
}

TEST(TapeEngineKeys, OperatorOfEachOperatorKey)
{
    const std::pair<int, Operator> keys[] = {
        {qwerl::BTN_ADVANCE, Operator::OP_NONE}, // 23, the key before the operators
        {qwerl::BTN_ADD, Operator::OP_ADD},      // 24
        {qwerl::BTN_SUB, Operator::OP_SUB},
        {qwerl::BTN_MUL, Operator::OP_MUL},
        {qwerl::BTN_DIV, Operator::OP_DIV},
        {qwerl::BTN_POW, Operator::OP_POW}, // 28
        {qwerl::KeyCount, Operator::OP_NONE},
        {0, Operator::OP_NONE},
        {-1, Operator::OP_NONE},
    };
    for (const auto& [key, op] : keys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(qwerl::OperatorOfKey(key), op);
    }
    EXPECT_EQ(qwerl::OperatorSymbol(Operator::OP_NONE), "");
    EXPECT_EQ(qwerl::OperatorSymbol(Operator::OP_POW), "^");
}

TEST(TapeEnginePaste, StoredOptionsArePulledIntoRange)
{
    const std::pair<int, PasteAddWhere> settings[] = {
        {-4, PasteAddWhere::PASTE_ADD_NONE},        {0, PasteAddWhere::PASTE_ADD_NONE},
        {1, PasteAddWhere::PASTE_ADD_AFTER_NUMBER}, {2, PasteAddWhere::PASTE_ADD_AFTER_LINE},
        {9, PasteAddWhere::PASTE_ADD_AFTER_LINE},
    };
    for (const auto& [setting, where] : settings) {
        SCOPED_TRACE(setting);
        EXPECT_EQ(qwerl::PasteAddWhereOf(setting), where);
    }
}

TEST(TapeEngineKeyboard, CharactersReachTheirButtons)
{
    const std::pair<int, int> characters[] = {
        {8, qwerl::BTN_BACKSPACE},
        {27, qwerl::BTN_CLEAR},
        {'%', qwerl::BTN_PERCENT},
        {'*', qwerl::BTN_MUL},
        {'+', qwerl::BTN_ADD},
        {'-', qwerl::BTN_SUB},
        {'.', qwerl::BTN_POINT},
        {'/', qwerl::BTN_DIV},
        {'0', 0},
        {'9', 9},
        {'=', qwerl::BTN_EQUALS},
        {13, qwerl::BTN_EQUALS},
        {'^', qwerl::BTN_POW},
        {'a', -1},
        {' ', -1},
        {',', -1},
        {10, -1},
        {127, -1},
    };
    for (const auto& [character, key] : characters) {
        SCOPED_TRACE(character);
        EXPECT_EQ(qwerl::KeyForCharacter(character), key);
    }
}

TEST(TapeEngineKeyboard, ATypedKeyWorksAsAClickAndNamesItsButton)
{
    TapeEngine typed;
    TapeEngine clicked;
    EXPECT_EQ(typed.TypeKey(5), (TapeOutcome{false, 5}));
    EXPECT_EQ(clicked.DispatchKey(5), TapeOutcome{});
    EXPECT_EQ(typed.displayCaption(), clicked.displayCaption());
    EXPECT_EQ(typed.EntryText(), clicked.EntryText());

    EXPECT_EQ(typed.TypeKey(qwerl::BTN_ADD), (TapeOutcome{false, qwerl::BTN_ADD}));
    // A key with no button does nothing; a refused key beeps and still shows its button.
    EXPECT_EQ(typed.TypeKey(-1), TapeOutcome{});
    EXPECT_EQ(typed.TypeKey(qwerl::KeyCount), TapeOutcome{});
    EXPECT_EQ(typed.TypeKey(qwerl::BTN_PERCENT), (TapeOutcome{true, qwerl::BTN_PERCENT}));
    EXPECT_EQ(typed.CalcState(), CalcState::STATE_OPERATOR);

    EXPECT_EQ(typed.TypeKey(3), (TapeOutcome{false, 3}));
    EXPECT_EQ(typed.TypeKey(qwerl::BTN_SIGN), (TapeOutcome{false, qwerl::BTN_SIGN}));
    EXPECT_EQ(typed.displayCaption(), "-3.");
    EXPECT_EQ(typed.TypeKey(qwerl::BTN_EQUALS), (TapeOutcome{false, qwerl::BTN_EQUALS}));
    EXPECT_EQ(typed.displayCaption(), "2.");
}

TEST(TapeEngineDisplay, EmptyUntilTheFirstKey)
{
    TapeEngine engine;
    EXPECT_EQ(engine.displayCaption(), "");
    EXPECT_EQ(engine.TypeKey(qwerl::KeyForCharacter('a')), TapeOutcome{});
    EXPECT_EQ(engine.displayCaption(), "");
    EXPECT_EQ(engine.DispatchKey(qwerl::BTN_MCLEAR), TapeOutcome{});
    EXPECT_EQ(engine.displayCaption(), "0.");
}

TEST(TapeEngineDisplay, FormatDisplayNumber)
{
    struct FormatCase {
        double value;
        int mode;
        int charsAcross;
        const char* text;
    };
    const FormatCase cases[] = {
        {12, 0, 39, "12."},
        {12, 1, 39, "12.00"},
        {12, 2, 39, "12.0000"},
        {1234.5, 0, 39, "1,234.5"},
        {1234.5, 1, 39, "1,234.50"},
        {1234.5, 2, 39, "1,234.5000"},
        {-1234.5, 0, 39, "-1,234.5"},
        {0.5, 0, 39, "0.5"},
        {0, 0, 39, "0."},
        {1.0 / 3, 0, 39, "0.333333333333333"},
        {1.0 / 3, 1, 39, "0.33"},
        {2.0 / 3, 0, 39, "0.666666666666667"},
        {0.125, 1, 39, "0.13"},
        {2.675, 1, 39, "2.68"},
        {1e20, 0, 39, "100,000,000,000,000,000,000."},
        {1e30, 0, 39, "1.00000000000000E+30"},
        {-1e30, 0, 39, "-1.00000000000000E+30"},
        {1e30, 1, 39, "1.00000000000000E+30"},
        // W = TapeCharsAcross - 6 = 10: cut at the point when it lies within W, else scientific.
        {1234567.125, 0, 16, "1,234,567."},
        {123456789.5, 0, 16, "1.23E+08"},
        {1234.5678901, 0, 16, "1,234.5678"},
        {1234567.125, 1, 16, "1.23E+06"},
        {123456.5, 2, 16, "1.23E+05"},
        {123456.5, 1, 16, "123,456.50"},
        {1e30, 0, 16, "1.00E+30"},
        // Too narrow for any decimal of the scientific form.
        {123456789.5, 0, 10, "1.E+08"},
        {5, 0, 0, "5.E+00"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.value << " mode " << c.mode << " across " << c.charsAcross);
        TapeEngine engine;
        engine.SetNumberFormatMode(c.mode);
        engine.SetTapeCharsAcross(c.charsAcross);
        EXPECT_EQ(engine.FormatDisplayNumber(c.value), c.text);
    }
}

TEST(TapeEngineDisplay, NegativeZeroWhileTyping)
{
    struct NegativeZeroCase {
        const char* keys;
        int mode;
        const char* display;
    };
    const NegativeZeroCase cases[] = {
        {"+/-", 0, "-0."},     {"+/- .", 0, "-0."},   {"+/- . 0 0", 0, "-0."}, {"+/-", 1, "-0.00"},
        {"+/-", 2, "-0.0000"}, {"+/- 5", 1, "-5.00"}, {"+/- 5 BS", 0, "0."},   {"5 - 5 =", 0, "0."},
    };
    for (const NegativeZeroCase& c : cases) {
        SCOPED_TRACE(c.keys);
        TapeEngine engine;
        engine.SetNumberFormatMode(c.mode);
        Press(engine, c.keys);
        EXPECT_EQ(engine.displayCaption(), c.display);
    }
}

TEST(TapeEngineDisplay, ChoosingAFormatRedrawsTheDisplayButNotTheTape)
{
    TapeEngine engine;
    Press(engine, "1234.5 +");
    engine.SetNumberFormatMode(1);
    EXPECT_EQ(engine.displayCaption(), "1,234.5"); // until the window asks for a redraw
    engine.reformatDisplay();
    EXPECT_EQ(engine.displayCaption(), "1,234.50");
    EXPECT_EQ(Printed(engine.tape()), (Rows{{"1,234.5", " +"}}));
    Press(engine, "1 =");
    EXPECT_EQ(engine.displayCaption(), "1,235.50");

    TapeEngine overflow;
    Press(overflow, "5 / 0 =");
    overflow.SetNumberFormatMode(2);
    overflow.reformatDisplay();
    EXPECT_EQ(overflow.displayCaption(), "Overflow");
    EXPECT_TRUE(overflow.isOverflowShown());

    TapeEngine outOfRange;
    outOfRange.SetNumberFormatMode(7);
    EXPECT_EQ(outOfRange.NumberFormatMode(), 2);
    outOfRange.SetNumberFormatMode(-1);
    EXPECT_EQ(outOfRange.NumberFormatMode(), 0);
}

TEST(TapeEngineDisplay, TheTapeGetsTheTextTheDisplayShowed)
{
    // The format chosen while typing decides the row, even though the display was not redrawn.
    TapeEngine engine;
    Press(engine, "1234.5");
    engine.SetNumberFormatMode(2);
    Press(engine, "+");
    EXPECT_EQ(Printed(engine.tape()), (Rows{{"1,234.5", " +"}}));
    Press(engine, "2 =");
    EXPECT_EQ(Printed(engine.tape()),
              (Rows{{"1,234.5", " +"}, {"2.0000", " ="}, {"1,236.5000", " T"}, Blank}));
}

TEST(TapeEngineDisplay, LayoutDecidesTheWidthOfNumbers)
{
    qwerl::TapeLayoutInput input;
    input.textWidthPixels = 100; // digit width 10: 27 digits across, 13 scientific decimals
    input.textHeightPixels = 16;
    input.scrollBarWidthPixels = 16;
    TapeEngine engine;
    engine.applyLayout(qwerl::LayoutTape(input));
    EXPECT_EQ(engine.TapeCharsAcross(), 27);
    EXPECT_EQ(engine.FormatDisplayNumber(1e30), "1.0000000000000E+30");
    EXPECT_EQ(engine.FormatDisplayNumber(1e20), "1.0000000000000E+20");
    EXPECT_EQ(engine.tape().TapeVisibleRows(), 11);
}

TEST(TapeEngineNewTape, StartsAFreshTapeAndKeepsTheMemory)
{
    TapeEngine engine(40);
    qwerl::TapeLayoutInput input;
    input.textWidthPixels = 70;
    input.textHeightPixels = 16;
    engine.applyLayout(qwerl::LayoutTape(input));
    engine.newTape();
    const int freshRows = engine.tape().rowCount();
    EXPECT_EQ(freshRows, 12);
    Press(engine, "5 MS");
    for (int i = 0; i < 30; ++i)
        Press(engine, "1 + 2 =");
    Press(engine, "12 +");
    engine.newTape();
    EXPECT_EQ(engine.displayCaption(), "");
    EXPECT_EQ(engine.tape().rowCount(), freshRows);
    EXPECT_EQ(engine.tape().GetTapeText(), "");
    EXPECT_EQ(engine.CalcState(), CalcState::STATE_READY);
    EXPECT_EQ(engine.PendingOp(), Operator::OP_NONE);
    EXPECT_EQ(engine.EntryText(), "");
    EXPECT_EQ(engine.Accumulator(), 0);
    EXPECT_TRUE(engine.memoryIndicatorVisible());
    Press(engine, "MR");
    EXPECT_EQ(engine.displayCaption(), "5.");
    Press(engine, "+ 1 =");
    EXPECT_EQ(engine.displayCaption(), "6.");
}

struct PasteCase {
    const char* name;
    std::string text;
    PasteAddWhere where;
    int what;
    const char* display;
    Rows rows;
    // One beep however many characters were refused; the last typed character's button.
    TapeOutcome outcome;
};

TEST(TapeEnginePaste, TypesTheTextWithTheChosenAdditions)
{
    using qwerl::BTN_EQUALS;
    const Rows twelvePlusThirty{{"12.", " +"}, {"30.", " ="}, {"42.", " T"}, Blank};
    const PasteCase cases[] = {
        {"1,234.5 none", "1,234.5", PasteAddWhere::PASTE_ADD_NONE, 0, "1,234.5", {}, {false, 5}},
        {"1,234.5 after each number",
         "1,234.5",
         PasteAddWhere::PASTE_ADD_AFTER_NUMBER,
         0,
         "1,234.5",
         {},
         {false, 5}},
        {"1,234.5 after each line",
         "1,234.5",
         PasteAddWhere::PASTE_ADD_AFTER_LINE,
         0,
         "1,234.5",
         {},
         {false, 5}},
        {"CR LF lines, after each line",
         "12\r\n30\r\n=",
         PasteAddWhere::PASTE_ADD_AFTER_LINE,
         0,
         "42.",
         twelvePlusThirty,
         {false, BTN_EQUALS}},
        {"LF lines, after each line",
         "12\n30\n=",
         PasteAddWhere::PASTE_ADD_AFTER_LINE,
         0,
         "42.",
         twelvePlusThirty,
         {false, BTN_EQUALS}},
        {"CR lines, after each line",
         "12\r30\r=",
         PasteAddWhere::PASTE_ADD_AFTER_LINE,
         0,
         "42.",
         twelvePlusThirty,
         {false, BTN_EQUALS}},
        {"CR LF lines, after each number",
         "12\r\n30\r\n=",
         PasteAddWhere::PASTE_ADD_AFTER_NUMBER,
         0,
         "42.",
         twelvePlusThirty,
         {false, BTN_EQUALS}},
        {"CR LF lines, none",
         "12\r\n30\r\n=",
         PasteAddWhere::PASTE_ADD_NONE,
         0,
         "1,230.",
         {{"1,230.", " T"}, Blank},
         {false, BTN_EQUALS}},
        {"-5", "-5", PasteAddWhere::PASTE_ADD_NONE, 0, "5.", {{"0", " -"}}, {false, 5}},
        {"abc none", "abc", PasteAddWhere::PASTE_ADD_NONE, 2, "", {}, {false, -1}},
        {"abc after each number, *",
         "abc",
         PasteAddWhere::PASTE_ADD_AFTER_NUMBER,
         2,
         "0.",
         {{"0", " *"}},
         {false, qwerl::BTN_MUL}},
        {"abc after each line", "abc", PasteAddWhere::PASTE_ADD_AFTER_LINE, 2, "", {}, {false, -1}},
        {"letters within lines",
         "12 apples\r\n30 pears\r\n=",
         PasteAddWhere::PASTE_ADD_AFTER_LINE,
         0,
         "42.",
         twelvePlusThirty,
         {false, BTN_EQUALS}},
        {"tab separated, after each number, -",
         "12\t30\t=",
         PasteAddWhere::PASTE_ADD_AFTER_NUMBER,
         1,
         "-18.",
         {{"12.", " -"}, {"30.", " ="}, {"-18.", " T"}, Blank},
         {false, BTN_EQUALS}},
        {"lines, after each line, /",
         "12\n3\n",
         PasteAddWhere::PASTE_ADD_AFTER_LINE,
         3,
         "4.",
         {{"12.", " /"}, {"3.", " /"}},
         {false, qwerl::BTN_DIV}},
        {"lines, after each line, *",
         "12\n3\n",
         PasteAddWhere::PASTE_ADD_AFTER_LINE,
         2,
         "36.",
         {{"12.", " *"}, {"3.", " *"}},
         {false, qwerl::BTN_MUL}},
        {"percent",
         "200+10%",
         PasteAddWhere::PASTE_ADD_NONE,
         0,
         "220.",
         {{"200.", " +"}, {"10.", " %="}, {"220.", " T"}, Blank},
         {false, qwerl::BTN_PERCENT}},
        {"power",
         "2^8=",
         PasteAddWhere::PASTE_ADD_NONE,
         0,
         "256.",
         {{"2.", " ^"}, {"8.", " ="}, {"256.", " T"}, Blank},
         {false, BTN_EQUALS}},
        {"multi-byte letter counts once",
         "12\xC3\xA9"
         "3",
         PasteAddWhere::PASTE_ADD_AFTER_NUMBER,
         0,
         "3.",
         {{"12.", " +"}},
         {false, 3}},
        {"options out of range",
         "12\n30\n=",
         qwerl::PasteAddWhereOf(9),
         -4,
         "42.",
         twelvePlusThirty,
         {false, BTN_EQUALS}},
        {"error, then the rest only beeps",
         "5/0=7+1=",
         PasteAddWhere::PASTE_ADD_NONE,
         0,
         "Overflow",
         {{"5.", " /"}, {"0.", " ="}, OverflowRow},
         {true, BTN_EQUALS}},
        {"two points refused, one beep",
         "1..2..",
         PasteAddWhere::PASTE_ADD_NONE,
         0,
         "1.2",
         {},
         {true, qwerl::BTN_POINT}},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        TapeEngine engine;
        EXPECT_EQ(engine.paste(c.text, c.where, c.what), c.outcome);
        EXPECT_EQ(engine.displayCaption(), c.display);
        EXPECT_EQ(Printed(engine.tape()), c.rows);
    }
}

TEST(TapeEnginePaste, ALineEndPressesTheOperatorOnce)
{
    // A second press would rewrite the mark of the row just printed.
    const char* texts[] = {"1\r\n2\r\n3\r\n", "1\n2\n3\n", "1\r2\r3\r"};
    for (const char* text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        TapeEngine engine;
        EXPECT_EQ(engine.paste(text, PasteAddWhere::PASTE_ADD_AFTER_LINE, 0),
                  (TapeOutcome{false, qwerl::BTN_ADD}));
        EXPECT_EQ(engine.displayCaption(), "6.");
        EXPECT_EQ(engine.tape().markChanges(), 0u);
        EXPECT_EQ(Printed(engine.tape()), (Rows{{"1.", " +"}, {"2.", " +"}, {"3.", " +"}}));
    }
    TapeEngine blankLine;
    EXPECT_FALSE(blankLine.paste("1\r\n\r\n2\r\n", PasteAddWhere::PASTE_ADD_AFTER_LINE, 0).beeped);
    EXPECT_EQ(blankLine.tape().markChanges(), 1u);
    EXPECT_EQ(blankLine.displayCaption(), "3.");

    TapeEngine afterNumber;
    EXPECT_FALSE(afterNumber.paste("1\r\n2\r\n", PasteAddWhere::PASTE_ADD_AFTER_NUMBER, 0).beeped);
    EXPECT_EQ(afterNumber.tape().markChanges(), 2u);
    EXPECT_EQ(afterNumber.displayCaption(), "3.");
}

TEST(TapeEnginePaste, ALongColumnKeepsTheTapeLength)
{
    TapeEngine engine(40);
    std::string text;
    for (int i = 1; i <= 1000; ++i)
        text += std::to_string(i) + "\n";
    text += "=";
    const TapeOutcome outcome = engine.paste(text, PasteAddWhere::PASTE_ADD_AFTER_LINE, 0);
    EXPECT_EQ(engine.displayCaption(), "500,500.");
    EXPECT_EQ(engine.tape().rowCount(), 40);
    EXPECT_EQ(engine.tape().row(39).numberCell, " ");
    EXPECT_EQ(engine.tape().row(38).numberCell, "500,500.");
    EXPECT_EQ(engine.tape().row(37).numberCell, "1,000.");
    EXPECT_EQ(engine.tape().row(37).markCell, " =");
    EXPECT_EQ(outcome.pressedButton, qwerl::BTN_EQUALS);
}

// The paste rules typed key by key, as a user following them would: the reference for a paste.
void TypeCharacters(TapeEngine& engine, const std::string& text, PasteAddWhere where, int what)
{
    const char op = "+-*/"[what];
    bool afterReturn = false;
    for (const char c : text) {
        if (std::string_view("0123456789.%=+-*/^").find(c) != std::string_view::npos)
            static_cast<void>(engine.TypeKey(qwerl::KeyForCharacter(c)));
        else if (c != ','
                 && (where == PasteAddWhere::PASTE_ADD_AFTER_NUMBER
                     || (where == PasteAddWhere::PASTE_ADD_AFTER_LINE
                         && (c == '\r' || (c == '\n' && !afterReturn)))))
            static_cast<void>(engine.TypeKey(qwerl::KeyForCharacter(op)));
        afterReturn = c == '\r';
    }
}

Rows TapeRows(const TapeEngine& engine)
{
    Rows rows;
    for (int r = 0; r < engine.tape().rowCount(); ++r)
        rows.emplace_back(engine.tape().row(r).numberCell, engine.tape().row(r).markCell);
    return rows;
}

struct LongPasteCase {
    const char* name;
    std::string text;
    PasteAddWhere where;
    int what;
    int tapeLength;
    int format;
    int charsAcross;
};

std::string Lines(int count, const char* end, int (*value)(int))
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::to_string(value(i) / 100) + "." + std::to_string(value(i) % 100) + end;
    return text;
}

// A long paste prints its rows unformatted and formats those still on the tape at its end; the
// tape, the display and the state must be those of typing the same characters one by one.
TEST(TapeEnginePaste, ALongPasteEndsAsTypingTheSameCharacters)
{
    const LongPasteCase cases[] = {
        {"column of sums",
         Lines(20000, "\r\n", [](int i) { return 100000 + i * 37 % 900000; }) + "=",
         PasteAddWhere::PASTE_ADD_AFTER_LINE, 0, 1000, 0, 39},
        {"falling differences, narrow", Lines(5000, "\n", [](int i) { return i * i % 100003; }),
         PasteAddWhere::PASTE_ADD_AFTER_LINE, 1, 40, 0, 16},
        {"quotients, fixed 2", Lines(3000, " ", [](int i) { return i % 7 + 1; }) + "=",
         PasteAddWhere::PASTE_ADD_AFTER_NUMBER, 3, 255, 1, 39},
        {"products into overflow and on",
         std::string(2000, '9') + "*" + Lines(400, "*", [](int i) { return i; }),
         PasteAddWhere::PASTE_ADD_NONE, 2, 100, 2, 30},
        {"percent and totals",
         Lines(4000, "\r\n", [](int i) { return i; }) + "10%"
             + Lines(50, "\r", [](int i) { return i; }) + "==",
         PasteAddWhere::PASTE_ADD_AFTER_LINE, 0, 500, 0, 39},
    };
    for (const LongPasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        TapeEngine pasted(c.tapeLength);
        pasted.SetNumberFormatMode(c.format);
        pasted.SetTapeCharsAcross(c.charsAcross);
        // The paste starts in the middle of a number, with an operator pending.
        for (const char key : std::string("12+3"))
            static_cast<void>(pasted.TypeKey(qwerl::KeyForCharacter(key)));
        TapeEngine typed = pasted;
        static_cast<void>(pasted.paste(c.text, c.where, c.what));
        TypeCharacters(typed, c.text, c.where, c.what);
        EXPECT_EQ(TapeRows(pasted), TapeRows(typed));
        EXPECT_EQ(pasted.tape().rowsAppended(), typed.tape().rowsAppended());
        EXPECT_EQ(pasted.displayCaption(), typed.displayCaption());
        EXPECT_EQ(pasted.EntryText(), typed.EntryText());
        EXPECT_EQ(pasted.CalcState(), typed.CalcState());
        EXPECT_EQ(pasted.Accumulator(), typed.Accumulator());
    }
}

TEST(TapeEnginePaste, TheRowsKeptFromALongPasteHaveTheirNumbers)
{
    TapeEngine engine(1000);
    std::string text;
    for (int i = 1; i <= 20000; ++i)
        text += std::to_string(i) + "\r\n";
    static_cast<void>(engine.paste(text + "=", PasteAddWhere::PASTE_ADD_AFTER_LINE, 0));
    const Rows rows = TapeRows(engine);
    ASSERT_EQ(rows.size(), 1000u);
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>("19,003.", " +")));
    EXPECT_EQ(rows[996], (std::pair<std::string, std::string>("19,999.", " +")));
    EXPECT_EQ(rows[997], (std::pair<std::string, std::string>("20,000.", " =")));
    EXPECT_EQ(rows[998], (std::pair<std::string, std::string>("200,010,000.", " T")));
    EXPECT_EQ(rows[999], (std::pair<std::string, std::string>(" ", " ")));
    EXPECT_EQ(engine.displayCaption(), "200,010,000.");
    EXPECT_EQ(engine.tape().rowsAppended(), 20002u);
}

} // namespace
