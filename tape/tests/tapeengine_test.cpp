// The tape engine's keys: operators, totals, percent, roots, memory, entry editing, errors.
#include "tape/tests/tapeenginetesting.h"

namespace {

using namespace tapeenginetest;

// Keys apply strictly left to right, with no precedence: each operator first finishes the pending
// one. The row for an operand is written when the following operator or = is pressed, because its
// mark names that key, so "12 + 3 -" has printed "3. -" while the display already shows the
// running 15.
TEST(TapeEngineKeys, OperatorsTotalsAndChains)
{
    // A second operator in a row replaces the first and rewrites the mark of the row already
    // printed, so "12 + * 3 =" shows "12. *" and gives 36. "12 + =" does the same with the equals
    // mark and totals 12 without adding anything. The cases ending in 0.0 and 0.3 also compare the
    // stored total exactly, since a binary residue such as 0.30000000000000004 would still display
    // as 0.3. The paper advance adds a row of empty cells, unlike Blank, whose cells hold a space,
    // and leaves the pending + alone.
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

// What percent does depends on the pending operator. With + or - it takes that share of the first
// operand and finishes the sum: 200 + 10 % adds 20 and prints the total 220. With nothing pending
// it divides the shown value by 100 and prints no row.
TEST(TapeEngineKeys, PercentInEachState)
{
    // After a total, percent works on that total, 15 becoming 0.15, and the state returns to
    // STATE_READY. With * pending, or with no second operand given yet, the display, state and
    // tape stay as they were.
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
    // Refused percents leave no trace in the cases above, so the beeps are counted here: one for
    // the percent after a multiplication and one for the percent straight after +.
    TapeEngine beeping;
    EXPECT_EQ(Press(beeping, "10 * 5 % 10 + %"), 2);
    // The total from a percent must use up the pending +, just as = does after a full sum;
    // otherwise the next operator could apply it a second time.
    TapeEngine after;
    Press(after, "200 + 10 %");
    EXPECT_EQ(after.PendingOp(), Operator::OP_NONE);
}

// With no second operand under way, a root or reciprocal prints its operand marked SQ or 1/ and
// leaves the answer on the display in STATE_RESULT. The answer reaches the tape only with a later
// key such as =, and a digit typed next starts a new number instead of extending it.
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
    // Neither the rows nor the display reveal a leftover operator, so it is asked for directly. It
    // matters because "+ =" by itself ends in STATE_RESULT with its operator still pending.
    TapeEngine engine;
    Press(engine, "12 + = sqrt");
    EXPECT_EQ(engine.PendingOp(), Operator::OP_NONE);
}

// Once an operator waits for its second operand, a root or reciprocal changes only that operand.
// The first operand and the operator stay, and the state is STATE_SECOND, not STATE_RESULT.
TEST(TapeEngineKeys, RootAndReciprocalWorkOnThePendingSecondOperand)
{
    // Straight after an operator the root takes the number still shown, so "9 + sqrt =" adds 3 to
    // 9 and gives 12. The root's answer is not editable text: a digit or point replaces it, and
    // backspace turns it into 0 instead of cutting a digit, while the sign key does negate it,
    // giving 9 - 4 = 5. The last case shows the order of work: 9 - 4 is finished by ^, then 5 is
    // raised to the root 4, giving 625.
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
    // The accumulator must still hold 9 while the display shows the root. Storing then takes the
    // root, 4, not the first operand; typing 2 replaces it, and the recall brings 4 back, so the
    // total is 9 + 4 = 13.
    TapeEngine engine;
    Press(engine, "9 + 16 sqrt");
    EXPECT_EQ(engine.PendingOp(), Operator::OP_ADD);
    EXPECT_EQ(engine.Accumulator(), 9);
    Press(engine, "MS 2 MR =");
    EXPECT_EQ(engine.displayCaption(), "13.");
}

// Clear entry or the sign key right after an operator starts a second operand of 0 or -0 and moves
// to STATE_SECOND. Acting on the number still displayed would wipe or negate the first operand
// instead.
TEST(TapeEngineKeys, ClearEntryAndSignRightAfterAnOperatorKeepTheFirstOperand)
{
    // The zero left by clear entry counts as a real operand. In "12 + CE +" the second + therefore
    // finishes 12 + 0 and prints a "0. +" row, where "12 + +" without it would only replace the
    // operator. The minus sign put on the empty operand is kept for the digits that follow: -3
    // gives 12 - 3 = 9.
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

// Entry text and display are checked separately because the text keeps what formatting drops:
// "12.50" is shown as "12.5", and grouping commas exist only on the display.
TEST(TapeEngineKeys, EntryEditing)
{
    struct EditCase {
        const char* keys;
        const char* entry;
        const char* display;
    };
    // Backspacing the last digit also drops the sign, so "-5" becomes "0", not "-". Clear entry
    // leaves the text empty where backspace leaves "0", though both display "0.". In the exponent
    // cases three percents turn 1 into 0.000001, and the typed 5 lands behind its last digit,
    // giving 0.0000015. The large recalled numbers keep their added digit in the text even though
    // the display, limited to 15 significant digits, cannot show it.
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
    // The table shows that a second point leaves "1.2" unchanged; this checks that the key is
    // refused with a beep and not silently ignored.
    TapeEngine twoPoints;
    EXPECT_EQ(Press(twoPoints, "1 . 2 ."), 1);
}

// Memory outlives clear and an overflow, and only MC in these cases turns the indicator off.
TEST(TapeEngineKeys, MemoryKeys)
{
    struct MemoryCase {
        const char* keys;
        double memory;
        bool indicator;
        const char* display;
    };
    // A repeated M+ adds the number still on display, hence 10 from a single 5. The last case
    // expects the plain binary sum 0.1 + 0.2 in memory, not the 0.3 that the same addition leaves
    // as a total; the display rounds the difference away.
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

// A number still being typed has no row yet, so "12 + 3 C" loses the 3 and prints only "12. +" and
// the clear row. After a clear, "4 =" has nothing pending: it prints the total alone, without an
// equals row, and stays in STATE_READY.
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
    // Clear drops the operator, the accumulator and the entry, which becomes "0", but the 9 in
    // memory and its indicator remain.
    TapeEngine engine;
    Press(engine, "9 M+ 12 + 3 C");
    EXPECT_EQ(engine.PendingOp(), Operator::OP_NONE);
    EXPECT_EQ(engine.Accumulator(), 0);
    EXPECT_EQ(engine.EntryText(), "0");
    EXPECT_EQ(engine.MemoryValue(), 9);
    EXPECT_TRUE(engine.memoryIndicatorVisible());
}

// Where an operator or = fails, the operand's row is printed before the overflow row. A failed
// root, reciprocal or M+ prints the overflow row alone, so the operand that caused it does not
// appear on the tape.
TEST(TapeEngineErrors, EveryFailureShowsOverflowAndPrintsOneRow)
{
    // The large cases pass the largest double, about 1.8E+308: storing 1E+308 and adding it again
    // would need 2E+308, and the percent case multiplies two such numbers. In the last case 10 to
    // the power -310 displays as 0., and its reciprocal would be 1E+310.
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
    // The sum has to be checked before it is stored: a failed M+ leaves the earlier 1E+308 in
    // memory and no infinity.
    TapeEngine memory;
    Press(memory, "10 ^ 308 = MS M+");
    EXPECT_EQ(memory.MemoryValue(), 1e308);
}

// A number of 308 nines is just below 1E+308 and still fits a double; the next 9 takes it past the
// range while it is being typed, before any operator is pressed. The second 9 then meets the error
// state and must not print another overflow row.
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

// This value is far below the smallest double and becomes 0. Such an underflow must not be treated
// like the overflow above, although number parsers commonly report both as out of range; the entry
// stays usable, and adding 1 gives 1.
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

// In the error state other keys beep and change nothing, neither tape nor memory.
TEST(TapeEngineErrors, OnlyClearAndClearEntryLeaveTheErrorState)
{
    // Digits 0 and 7 stand for the digit keys. Each key gets a fresh engine, so one that wrongly
    // left the error state could not hide a failure of the next.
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
    // Here clear entry does as much as clear: it also drops the operator and the first operand,
    // which it keeps outside an error. Clear in turn prints no row, unlike in normal use. The sum
    // at the end shows that nothing of the failed division is carried over.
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

// The highlight marks an operator just pressed: a second operator moves it, and starting the
// second operand or pressing = puts it out. An operator whose calculation overflows, as in "5 / 0
// +", does not light up.
TEST(TapeEngineKeys, OperatorHighlight)
{
    struct HighlightCase {
        const char* keys;
        std::set<TapeKey> lit;
    };
    const HighlightCase cases[] = {
        {"12 +", {qwerl::TapeKey::BTN_ADD}},
        {"12 + *", {qwerl::TapeKey::BTN_MUL}},
        {"12 + 3", {}},
        {"12 + 3 -", {qwerl::TapeKey::BTN_SUB}},
        {"12 + 3 =", {}},
        {"12 + =", {}},
        {"12 + 3 = ^", {qwerl::TapeKey::BTN_POW}},
        {"12 + CE", {}},
        {"12 + +/-", {}},
        {"12 + sqrt", {}},
        {"5 / 0 +", {}},
        // Nothing but an operator's own completion clears a highlight.
        {"12 + C", {qwerl::TapeKey::BTN_ADD}},
    };
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(c.keys);
        TapeEngine engine;
        Press(engine, c.keys);
        // All keys are asked, not just the expected one, so a highlight left behind on a replaced
        // operator also fails the test.
        for (const TapeKey key : qwerl::AllKeys)
            EXPECT_EQ(engine.isOperatorHighlighted(key), c.lit.count(key) == 1) << KeyIndex(key);
    }
}

// State and pending operator are checked together because neither follows from the other: "5 - ="
// reaches STATE_RESULT with the subtraction still pending, while "5 - 2 =" reaches it with none.
TEST(TapeEngineKeys, StateAndPendingOperatorAfterEachKind)
{
    struct StateCase {
        const char* keys;
        CalcState state;
        Operator pending;
    };
    // The empty key string checks a new engine. Recall and backspace count as starting the second
    // operand just as a digit does, while a paper advance and a memory store leave both values
    // untouched.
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

// The conversion works on the text, moving the point by the exponent and filling with zeros, so
// the digits stay exactly as written: 1.2345E+02 becomes 123.45, and -1.5E-07 gains zeros after
// its sign. Text without a usable exponent comes back unchanged.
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
    // The keys on both sides of the operator range and values that are no key at all must give
    // OP_NONE, so a caller may ask about any key without checking it first.
    const std::pair<TapeKey, Operator> keys[] = {
        {qwerl::TapeKey::BTN_ADVANCE, Operator::OP_NONE}, // 23, the key before the operators
        {qwerl::TapeKey::BTN_ADD, Operator::OP_ADD},      // 24
        {qwerl::TapeKey::BTN_SUB, Operator::OP_SUB},
        {qwerl::TapeKey::BTN_MUL, Operator::OP_MUL},
        {qwerl::TapeKey::BTN_DIV, Operator::OP_DIV},
        {qwerl::TapeKey::BTN_POW, Operator::OP_POW}, // 28
        {TapeKey{qwerl::KeyCount}, Operator::OP_NONE},
        {TapeKey{0}, Operator::OP_NONE},
        {TapeKey{-1}, Operator::OP_NONE},
    };
    for (const auto& [key, op] : keys) {
        SCOPED_TRACE(static_cast<int>(key));
        EXPECT_EQ(qwerl::OperatorOfKey(key), op);
    }
    // The symbol is bare and empty for no operator; the mark cells on the tape carry a leading
    // space, as in " ^".
    EXPECT_EQ(qwerl::OperatorSymbol(Operator::OP_NONE), "");
    EXPECT_EQ(qwerl::OperatorSymbol(Operator::OP_POW), "^");
}

} // namespace
