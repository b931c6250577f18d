// The tape engine's keyboard, display formats, layout widths and new tapes.
#include "tape/tests/tapeenginetesting.h"

namespace {

using namespace tapeenginetest;

// Checks the character table in both directions: characters that must press a button and
// neighbours that must not. Carriage return (13) presses equals while line feed (10) presses
// nothing, and a comma has no key.
TEST(TapeEngineKeyboard, CharactersReachTheirButtons)
{
    const std::pair<int, std::optional<TapeKey>> characters[] = {
        {8, qwerl::TapeKey::BTN_BACKSPACE},
        {27, qwerl::TapeKey::BTN_CLEAR},
        {'%', qwerl::TapeKey::BTN_PERCENT},
        {'*', qwerl::TapeKey::BTN_MUL},
        {'+', qwerl::TapeKey::BTN_ADD},
        {'-', qwerl::TapeKey::BTN_SUB},
        {'.', qwerl::TapeKey::BTN_POINT},
        {'/', qwerl::TapeKey::BTN_DIV},
        {'0', qwerl::DigitKey(0)},
        {'9', qwerl::DigitKey(9)},
        {'=', qwerl::TapeKey::BTN_EQUALS},
        {13, qwerl::TapeKey::BTN_EQUALS},
        {'^', qwerl::TapeKey::BTN_POW},
        {'a', std::nullopt},
        {' ', std::nullopt},
        {',', std::nullopt},
        {10, std::nullopt},
        {127, std::nullopt},
    };
    for (const auto& [character, key] : characters) {
        // The character is held as an int, so a failure is traced by its code: 97 for 'a'.
        SCOPED_TRACE(character);
        EXPECT_EQ(qwerl::KeyForCharacter(character), key);
    }
}

// Feeds the same digit through TypeKey and DispatchKey. Both must leave the same display and entry
// text; the outcomes differ in that TypeKey also names the button, while DispatchKey returns a
// default outcome.
TEST(TapeEngineKeyboard, ATypedKeyWorksAsAClickAndNamesItsButton)
{
    TapeEngine typed;
    TapeEngine clicked;
    const TapeKey five = qwerl::DigitKey(5);
    EXPECT_EQ(typed.TypeKey(five), (TapeOutcome{false, five}));
    EXPECT_EQ(clicked.DispatchKey(five), TapeOutcome{});
    EXPECT_EQ(typed.displayCaption(), clicked.displayCaption());
    EXPECT_EQ(typed.EntryText(), clicked.EntryText());

    EXPECT_EQ(typed.TypeKey(qwerl::TapeKey::BTN_ADD),
              (TapeOutcome{false, qwerl::TapeKey::BTN_ADD}));
    // A key with no button does nothing; a refused key beeps and still shows its button.
    EXPECT_EQ(typed.TypeKey(std::nullopt), TapeOutcome{});
    // KeyCount used as a key value must be treated like no key at all: no beep and no button.
    EXPECT_EQ(typed.TypeKey(TapeKey{qwerl::KeyCount}), TapeOutcome{});
    EXPECT_EQ(typed.TypeKey(qwerl::TapeKey::BTN_PERCENT),
              (TapeOutcome{true, qwerl::TapeKey::BTN_PERCENT}));
    // Neither the two ignored keys nor the refused percent may disturb the state: the addition
    // begun with 5 is still waiting for its second number.
    EXPECT_EQ(typed.CalcState(), CalcState::STATE_OPERATOR);

    // The sign key changes the entry and not the operator, so the sum ends as 5 + (-3) = 2.
    const TapeKey three = qwerl::DigitKey(3);
    EXPECT_EQ(typed.TypeKey(three), (TapeOutcome{false, three}));
    EXPECT_EQ(typed.TypeKey(qwerl::TapeKey::BTN_SIGN),
              (TapeOutcome{false, qwerl::TapeKey::BTN_SIGN}));
    EXPECT_EQ(typed.displayCaption(), "-3.");
    EXPECT_EQ(typed.TypeKey(qwerl::TapeKey::BTN_EQUALS),
              (TapeOutcome{false, qwerl::TapeKey::BTN_EQUALS}));
    EXPECT_EQ(typed.displayCaption(), "2.");
}

// A new engine shows an empty caption, not zero. A character without a key leaves it empty, while
// even a memory key, which enters no number, brings up "0.".
TEST(TapeEngineDisplay, EmptyUntilTheFirstKey)
{
    TapeEngine engine;
    EXPECT_EQ(engine.displayCaption(), "");
    EXPECT_EQ(engine.TypeKey(qwerl::KeyForCharacter('a')), TapeOutcome{});
    EXPECT_EQ(engine.displayCaption(), "");
    EXPECT_EQ(engine.DispatchKey(qwerl::TapeKey::BTN_MCLEAR), TapeOutcome{});
    EXPECT_EQ(engine.displayCaption(), "0.");
}

// Mode 0 is the floating format, 1 gives two decimals and 2 gives four. With 39 characters across,
// W is 33: 1e20 takes 28 characters with its commas and fits, but 1e30 would take 42 and turns
// scientific.
TEST(TapeEngineDisplay, FormatDisplayNumber)
{
    struct FormatCase {
        double value;
        int mode;
        int charsAcross;
        const char* text;
    };
    // 2.675 is stored as a double slightly below that value, yet 2.68 is expected, so rounding
    // must not work from the exact binary value. At W = 10, "1,234,567." just fits with its point
    // as the tenth character, whereas the fixed "1,234,567.13" is too long and is not cut but
    // turns scientific.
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
        // Mode and width are settings of the engine that FormatDisplayNumber reads, so both must
        // be set before the call.
        engine.SetNumberFormatMode(c.mode);
        engine.SetTapeCharsAcross(c.charsAcross);
        EXPECT_EQ(engine.FormatDisplayNumber(c.value), c.text);
    }
}

// A sign typed before any digit must stay visible, in the fixed formats too. It goes when
// backspace removes the last digit, and a zero that comes from a calculation, as in 5 - 5, has no
// sign.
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

TEST(TapeEngineDisplay, DisplayValueTextIsTheShownNumberPlain)
{
    struct ValueCase {
        const char* keys;
        int mode;
        int charsAcross;
        const char* text;
    };
    const ValueCase cases[] = {
        {"", 0, 39, ""},
        {"1005", 0, 39, "1005"},
        {"1234567 * 1000 =", 0, 39, "1234567000"},
        {". 5 +/-", 0, 39, "-0.5"},
        {"+/-", 0, 39, "0"},
        {"1 / 3 =", 0, 39, "0.333333333333333"},
        {"12 + 3 =", 1, 39, "15"},
        // What the display shows, as a fixed format rounds it.
        {"1.23456", 1, 39, "1.23"},
        {"2 / 3 =", 2, 39, "0.6667"},
        {"1 / 3 =", 0, 20, "0.333333333333"},
        {"1000000000 * 1000000000 * 1000 =", 0, 39, "1E+21"},
        {"5 / 0 =", 0, 39, ""},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keys << " mode " << c.mode);
        TapeEngine engine;
        engine.SetNumberFormatMode(c.mode);
        engine.SetTapeCharsAcross(c.charsAcross);
        Press(engine, c.keys);
        EXPECT_EQ(engine.DisplayValueText(), c.text) << "display " << engine.displayCaption();
    }
}

// SetNumberFormatMode stores the mode and reformatDisplay applies it to the caption, so a caller
// needs both, in that order. Rows already printed keep their old text.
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
    // Redrawing must not replace the overflow message with a number or clear the overflow state.
    overflow.reformatDisplay();
    EXPECT_EQ(overflow.displayCaption(), "Overflow");
    EXPECT_TRUE(overflow.isOverflowShown());

    TapeEngine outOfRange;
    // Modes outside 0 to 2 are pulled to the nearest end: 7 becomes 2 and -1 becomes 0.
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
    // Without reformatDisplay the caption stays "1,234.5", and that is what the plus key prints.
    // The next entry and the total already use four decimals.
    engine.SetNumberFormatMode(2);
    Press(engine, "+");
    EXPECT_EQ(Printed(engine.tape()), (Rows{{"1,234.5", " +"}}));
    Press(engine, "2 =");
    EXPECT_EQ(Printed(engine.tape()),
              (Rows{{"1,234.5", " +"}, {"2.0000", " ="}, {"1,236.5000", " T"}, Blank}));
}

// 27 across gives W = 21. 1e20 needs 28 characters with commas, so it turns scientific here
// although it is written out in full at 39 across.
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
    // Taken after a first newTape, so the later one is compared with a tape fresh under the same
    // layout.
    const int freshRows = engine.tape().rowCount();
    EXPECT_EQ(freshRows, 12);
    Press(engine, "5 MS");
    // Each round prints four rows (two entries, total, blank), 120 in all, so the tape of 40 has
    // long been dropping old rows when it is replaced.
    for (int i = 0; i < 30; ++i)
        Press(engine, "1 + 2 =");
    // Leaves 12 and a pending plus, so that newTape has an accumulator and an operator to clear.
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
    // The recalled 5 must be usable as the first number of a sum, which shows that nothing of the
    // abandoned 12 + is carried over.
    Press(engine, "MR");
    EXPECT_EQ(engine.displayCaption(), "5.");
    Press(engine, "+ 1 =");
    EXPECT_EQ(engine.displayCaption(), "6.");
}

} // namespace
