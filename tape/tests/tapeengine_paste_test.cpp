// The tape engine's paste: what is typed, the additions chosen, long pastes.
#include "tape/tests/tapeenginetesting.h"

namespace {

using namespace tapeenginetest;

// A setting below 0 means no additions and one above 2 means after each line, so a bad stored
// value still yields a valid choice.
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

struct PasteCase {
    const char* name;
    std::string text;
    // Where an operator is pressed for the user: nowhere, at characters that are not part of a
    // number, or at line ends.
    PasteAddWhere where;
    // Index of the operator to add: 0 plus, 1 minus, 2 times, 3 divide. It has no effect when
    // nothing is added.
    int what;
    const char* display;
    Rows rows;
    // One beep however many characters were refused; the last typed character's button.
    TapeOutcome outcome;
};

// Each case pastes into a fresh engine and checks outcome, display and printed rows together.
// Characters without a key are skipped or, depending on the option, press the operator; commas are
// skipped under every option.
TEST(TapeEnginePaste, TypesTheTextWithTheChosenAdditions)
{
    using TapeKey::BTN_EQUALS;
    // The line end after 30 presses plus and prints "30. +"; the equals that follows finds no new
    // number, so it rewrites that mark to " =" and prints the total.
    const Rows twelvePlusThirty{{"12.", " +"}, {"30.", " ="}, {"42.", " T"}, Blank};
    // With no additions, 12 and 30 run together as 1,230. A leading minus is the operator key, so
    // "-5" prints "0 -" and then shows a positive 5. 200+10% adds ten percent of 200, giving 220.
    // The multi-byte text is split into two literals because the hex escape would otherwise take
    // in the following 3.
    const PasteCase cases[] = {
        {"1,234.5 none",
         "1,234.5",
         PasteAddWhere::PASTE_ADD_NONE,
         0,
         "1,234.5",
         {},
         {false, qwerl::DigitKey(5)}},
        {"1,234.5 after each number",
         "1,234.5",
         PasteAddWhere::PASTE_ADD_AFTER_NUMBER,
         0,
         "1,234.5",
         {},
         {false, qwerl::DigitKey(5)}},
        {"1,234.5 after each line",
         "1,234.5",
         PasteAddWhere::PASTE_ADD_AFTER_LINE,
         0,
         "1,234.5",
         {},
         {false, qwerl::DigitKey(5)}},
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
        {"-5",
         "-5",
         PasteAddWhere::PASTE_ADD_NONE,
         0,
         "5.",
         {{"0", " -"}},
         {false, qwerl::DigitKey(5)}},
        {"abc none", "abc", PasteAddWhere::PASTE_ADD_NONE, 2, "", {}, {false, std::nullopt}},
        {"abc after each number, *",
         "abc",
         PasteAddWhere::PASTE_ADD_AFTER_NUMBER,
         2,
         "0.",
         {{"0", " *"}},
         {false, TapeKey::BTN_MUL}},
        {"abc after each line",
         "abc",
         PasteAddWhere::PASTE_ADD_AFTER_LINE,
         2,
         "",
         {},
         {false, std::nullopt}},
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
         {false, TapeKey::BTN_DIV}},
        {"lines, after each line, *",
         "12\n3\n",
         PasteAddWhere::PASTE_ADD_AFTER_LINE,
         2,
         "36.",
         {{"12.", " *"}, {"3.", " *"}},
         {false, TapeKey::BTN_MUL}},
        {"percent",
         "200+10%",
         PasteAddWhere::PASTE_ADD_NONE,
         0,
         "220.",
         {{"200.", " +"}, {"10.", " %="}, {"220.", " T"}, Blank},
         {false, TapeKey::BTN_PERCENT}},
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
         {false, qwerl::DigitKey(3)}},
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
         {true, TapeKey::BTN_POINT}},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        TapeEngine engine;
        // The outcome is compared whole: after an overflow the remaining keys are refused and set
        // the beep, yet the last one, equals, is still named as the button.
        EXPECT_EQ(engine.paste(c.text, c.where, c.what), c.outcome);
        EXPECT_EQ(engine.displayCaption(), c.display);
        EXPECT_EQ(Printed(engine.tape()), c.rows);
    }
}

// Uses markChanges to see extra operator presses that the sum alone would hide, since pressing
// plus again without a new number adds nothing.
TEST(TapeEnginePaste, ALineEndPressesTheOperatorOnce)
{
    // A second press would rewrite the mark of the row just printed.
    const char* texts[] = {"1\r\n2\r\n3\r\n", "1\n2\n3\n", "1\r2\r3\r"};
    for (const char* text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        TapeEngine engine;
        EXPECT_EQ(engine.paste(text, PasteAddWhere::PASTE_ADD_AFTER_LINE, 0),
                  (TapeOutcome{false, TapeKey::BTN_ADD}));
        EXPECT_EQ(engine.displayCaption(), "6.");
        EXPECT_EQ(engine.tape().markChanges(), 0u);
        EXPECT_EQ(Printed(engine.tape()), (Rows{{"1.", " +"}, {"2.", " +"}, {"3.", " +"}}));
    }
    // A blank line is a line end of its own. It presses plus a second time, which rewrites the
    // mark of the row for 1 once and leaves the sum at 3.
    TapeEngine blankLine;
    EXPECT_FALSE(blankLine.paste("1\r\n\r\n2\r\n", PasteAddWhere::PASTE_ADD_AFTER_LINE, 0).beeped);
    EXPECT_EQ(blankLine.tape().markChanges(), 1u);
    EXPECT_EQ(blankLine.displayCaption(), "3.");

    // After each number, CR and LF count as two separate characters. Each of the two lines
    // therefore presses plus twice, giving one rewritten mark per line.
    TapeEngine afterNumber;
    EXPECT_FALSE(afterNumber.paste("1\r\n2\r\n", PasteAddWhere::PASTE_ADD_AFTER_NUMBER, 0).beeped);
    EXPECT_EQ(afterNumber.tape().markChanges(), 2u);
    EXPECT_EQ(afterNumber.displayCaption(), "3.");
}

// 1000 entries, the total and a blank make 1002 rows, of which the last 40 stay. From the bottom
// these are the blank, the total 1000 * 1001 / 2 = 500,500, and the entry 1,000, whose plus the
// equals has rewritten.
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
    EXPECT_EQ(outcome.pressedButton, TapeKey::BTN_EQUALS);
}

// The paste rules typed key by key, as a user following them would: the reference for a paste.
void TypeCharacters(TapeEngine& engine, const std::string& text, PasteAddWhere where, int what)
{
    // Here what must be 0 to 3. Unlike paste, which accepts values out of range, this index is not
    // checked.
    const char op = "+-*/"[what];
    // Lets the LF of a CR LF pair pass without a second press in the after-line mode. The
    // after-number mode does not look at it, so there both characters press the operator.
    bool afterReturn = false;
    for (const char c : text) {
        if (std::string_view("0123456789.%=+-*/^").find(c) != std::string_view::npos)
            static_cast<void>(engine.TypeKey(qwerl::KeyForCharacter(c)));
        else if (c != ','
                 && (where == PasteAddWhere::PASTE_ADD_AFTER_NUMBER
                     || (where == PasteAddWhere::PASTE_ADD_AFTER_LINE
                         && (c == '\r' || (c == '\n' && !afterReturn)))))
            static_cast<void>(engine.TypeKey(qwerl::KeyForCharacter(op)));
        // Updated for every character, whether it pressed a key or not, so only an LF directly
        // after a CR is skipped.
        afterReturn = c == '\r';
    }
}

// Reads the tape from its top row to its last, numbers and marks, so that two tapes can be
// compared in one step.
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

// Builds count numbers, each followed by end. value(i) gives hundredths: 1250 becomes "12.50". It
// must not be negative, as the remainder would then put a minus sign after the point.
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
    // The cases vary line ends, operator, tape length, format and width. Their row counts exceed
    // their tape lengths, so rows are dropped during the paste. One text begins with 2000 nines, a
    // number beyond the range of a double, and another goes on after a percent and ends in two
    // equals.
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
        // Copied after 12+3 was typed, so both engines start from the same half-entered number. In
        // the first case the pasted 1000.37 continues the 3, making the entry 31000.37.
        TapeEngine typed = pasted;
        static_cast<void>(pasted.paste(c.text, c.where, c.what));
        TypeCharacters(typed, c.text, c.where, c.what);
        EXPECT_EQ(TapeRows(pasted), TapeRows(typed));
        // Counts rows already dropped as well, so a difference that has scrolled off the tape
        // still shows.
        EXPECT_EQ(pasted.tape().rowsAppended(), typed.tape().rowsAppended());
        EXPECT_EQ(pasted.displayCaption(), typed.displayCaption());
        EXPECT_EQ(pasted.EntryText(), typed.EntryText());
        EXPECT_EQ(pasted.CalcState(), typed.CalcState());
        // Compared exactly, without a tolerance: the paste must do the same arithmetic in the same
        // order as single keys.
        EXPECT_EQ(pasted.Accumulator(), typed.Accumulator());
    }
}

// Checks fixed texts instead of comparing two engines, so a mistake shared by pasting and typing
// would show here.
TEST(TapeEnginePaste, TheRowsKeptFromALongPasteHaveTheirNumbers)
{
    TapeEngine engine(1000);
    std::string text;
    for (int i = 1; i <= 20000; ++i)
        text += std::to_string(i) + "\r\n";
    static_cast<void>(engine.paste(text + "=", PasteAddWhere::PASTE_ADD_AFTER_LINE, 0));
    const Rows rows = TapeRows(engine);
    // Must stop the test on failure, because the checks below index up to row 999.
    ASSERT_EQ(rows.size(), 1000u);
    // 20,000 entries, a total and a blank make 20,002 rows. The oldest 19,002 are dropped, so the
    // first one kept is the entry 19,003.
    EXPECT_EQ(rows[0], (std::pair<std::string, std::string>("19,003.", " +")));
    EXPECT_EQ(rows[996], (std::pair<std::string, std::string>("19,999.", " +")));
    EXPECT_EQ(rows[997], (std::pair<std::string, std::string>("20,000.", " =")));
    // The sum of 1 to 20,000 is 20,000 * 20,001 / 2 = 200,010,000, so the entries that left the
    // tape still count in the total.
    EXPECT_EQ(rows[998], (std::pair<std::string, std::string>("200,010,000.", " T")));
    EXPECT_EQ(rows[999], (std::pair<std::string, std::string>(" ", " ")));
    EXPECT_EQ(engine.displayCaption(), "200,010,000.");
    EXPECT_EQ(engine.tape().rowsAppended(), 20002u);
}

} // namespace
