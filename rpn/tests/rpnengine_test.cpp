/*
 * Checks RpnEngine from outside by typing key scripts and comparing what the engine then shows.
 * Press turns a script into PressKey calls and collects the events other than None; ExpectState
 * compares the stack, LastX and the entry line. The tables of scripts run each row in a fresh
 * Session, so rows do not depend on each other. CheckRows also demands that no event is raised,
 * while the error tables name the one they expect.
 */
#include "rpn/rpnengine.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace qwerl {
// Failures name a key by its code.
void PrintTo(RpnKey key, std::ostream* out) { *out << "key " << static_cast<int>(key); }
} // namespace qwerl

using qwerl::RpnEngine;
using qwerl::RpnEvent;
using qwerl::RpnKey;

namespace {

// Key sequences are written as words separated by blanks: "Enter", "BS" (Backspace), "Chs"
// (change sign), "Up", "Down"; any other word is typed one key code per character, so "12.5"
// types four keys and "+" is the plus key.
struct Session {
    RpnEngine engine;
    std::vector<RpnEvent> events;
};

// Adds to the session and resets nothing, so a test can press a setup, look at the state and press
// one more key. Blanks never reach the engine: "5 3 +" types 53.
void Press(Session& run, std::string_view keys)
{
    std::istringstream words{std::string(keys)};
    std::string word;
    while (words >> word) {
        std::vector<RpnKey> codes;
        if (word == "Enter")
            codes = {RpnKey::KEY_ENTER};
        else if (word == "BS")
            codes = {RpnKey::KEY_BACKSPACE};
        else if (word == "Chs")
            codes = {RpnKey::KEY_CHANGESIGN};
        else if (word == "Up")
            codes = {RpnKey::KEY_ROLLUP};
        else if (word == "Down")
            codes = {RpnKey::KEY_ROLLDOWN};
        else
            for (char c : word)
                codes.push_back(RpnKey{static_cast<unsigned char>(c)});
        for (RpnKey code : codes)
            if (const RpnEvent event = run.engine.PressKey(code); event != RpnEvent::None)
                run.events.push_back(event);
    }
}

// The whole visible state: the four levels, LastX and the entry line.
struct State {
    double x, y, z, t, lastX;
    std::string entry;
};

// Compares with ==, without tolerance: an expected 0.3 means the double nearest to 0.3. Zero and
// negative zero count as equal.
void ExpectState(const RpnEngine& engine, const State& want)
{
    EXPECT_EQ(engine.X(), want.x) << "X";
    EXPECT_EQ(engine.Y(), want.y) << "Y";
    EXPECT_EQ(engine.Z(), want.z) << "Z";
    EXPECT_EQ(engine.T(), want.t) << "T";
    EXPECT_EQ(engine.LastX(), want.lastX) << "LastX";
    EXPECT_EQ(engine.EntryLine(), want.entry) << "EntryLine";
}

State StateOf(const RpnEngine& engine)
{
    return {engine.X(), engine.Y(), engine.Z(), engine.T(), engine.LastX(), engine.EntryLine()};
}

struct Row {
    std::string keys;
    State want;
};

void CheckRows(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE("keys: " + row.keys);
        Session run;
        Press(run, row.keys);
        ExpectState(run.engine, row.want);
        EXPECT_TRUE(run.events.empty());
    }
}

// "1" followed by `zeros` zeros: the only way to type a huge number without an exponent key.
std::string PowerOfTen(int zeros)
{
    // 308 zeros give 1e308, below the largest double of about 1.798e308; 309 zeros give 1e309,
    // which is too large. The error tests use both sides of this limit.
    return "1" + std::string(static_cast<std::size_t>(zeros), '0');
}

// "0." and `zeros` zeros, then "1": 10 to the power -(zeros + 1).
std::string TinyPowerOfTen(int zeros)
{
    // 308 zeros give 1e-309, which a double still holds as a subnormal, but whose reciprocal,
    // 1e309, overflows.
    return "0." + std::string(static_cast<std::size_t>(zeros), '0') + "1";
}

const double PI10 = 3.141592654;

TEST(RpnEngineStart, AllRegistersZeroNothingTyped)
{
    RpnEngine engine;
    for (double value : engine.Stack())
        EXPECT_EQ(value, 0);
    EXPECT_EQ(engine.EntryLine(), "");
    EXPECT_FALSE(engine.DecimalEntered());
    EXPECT_EQ(engine.ReadoutText(""), "0");
}

// The stack and LastX stay 0 until Enter moves the number there. A point typed first gets a 0
// before it, a second point is ignored, and a leading zero stays in the text but not in the value:
// 05 becomes 5.
TEST(RpnEngineEntry, TypingBuildsTheEntryLineAsTyped)
{
    CheckRows({
        {"5", {0, 0, 0, 0, 0, "5"}},
        {".", {0, 0, 0, 0, 0, "0."}},
        {". .", {0, 0, 0, 0, 0, "0."}},
        {". 5", {0, 0, 0, 0, 0, "0.5"}},
        {"5.5 . 5", {0, 0, 0, 0, 0, "5.55"}},
        {"0 5", {0, 0, 0, 0, 0, "05"}},
        {"0 5 Enter", {5, 0, 0, 0, 5, ""}},
        {"12.3 BS BS .", {0, 0, 0, 0, 0, "12."}},
        {"12.3 BS BS BS", {0, 0, 0, 0, 0, "1"}},
        {"12 BS BS", {0, 0, 0, 0, 0, ""}},
        {"12 BS BS 7", {0, 0, 0, 0, 0, "7"}},
        {"5 C", {0, 0, 0, 0, 0, "5"}},
    });
}

// The flag follows the text: backspace turns 5.5 into 5. and leaves it set, but turns 5. into 5
// and clears it. Enter or an operator ends the entry and clears it too.
TEST(RpnEngineEntry, DecimalEnteredFollowsTheTypedPoint)
{
    const std::vector<std::pair<std::string, bool>> rows = {
        {".", true},      {"5", false},        {"5.", true},    {"5. BS", false},
        {"5.5 BS", true}, {"5. Enter", false}, {"5. +", false}, {"5. BS BS .", true},
    };
    for (const auto& [keys, decimal] : rows) {
        SCOPED_TRACE("keys: " + keys);
        Session run;
        Press(run, keys);
        EXPECT_EQ(run.engine.DecimalEntered(), decimal);
    }
}

// An operator first pushes the number being typed, and T is copied as the stack drops: T=4, Z=3,
// Y=2 and a typed 1 give X=3, Y=3, Z=4, T=4. In the last row DBL_MAX begins 1.7976931348623157;
// rounded up to 15 digits, 1.79769313486232e308 would exceed the largest double, so the expected
// value ends in 231.
TEST(RpnEngineStack, EnterAndTheTwoOperandKeys)
{
    CheckRows({
        {"5 Enter 3 +", {8, 0, 0, 0, 3, ""}},
        {"5 Enter Enter", {5, 5, 0, 0, 5, ""}},
        {"5 3 +", {53, 0, 0, 0, 53, ""}},
        {"7 Enter 2 -", {5, 0, 0, 0, 2, ""}},
        {"7 Enter 2 - L", {2, 5, 0, 0, 2, ""}},
        {"6 Enter 7 *", {42, 0, 0, 0, 7, ""}},
        {"6 Enter 8 /", {0.75, 0, 0, 0, 8, ""}},
        {"4 Enter 3 Enter 2 Enter 1 +", {3, 3, 4, 4, 1, ""}},
        {"4 Enter 3 Enter 2 Enter 1 *", {2, 3, 4, 4, 1, ""}},
        // The duplicate in Y keeps every digit; X comes back through the 15-digit text.
        {"1 Enter 3 / Enter", {0.333333333333333, 1.0 / 3, 0, 0, 0.333333333333333, ""}},
        // The largest double survives the trip through its text.
        {"17976931348623157" + std::string(292, '0') + " Enter Enter",
         {1.79769313486231e308, DBL_MAX, 0, 0, 1.79769313486231e308, ""}},
    });
}

// Plain binary arithmetic gives 0.30000000000000004 for 0.1 + 0.2. The expected values are exact,
// so the engine has to tidy a sum or difference before it reaches X.
TEST(RpnEngineStack, SumsAndDifferencesLeaveNoBinaryResidue)
{
    CheckRows({
        {"0.3 Enter 0.1 - 0.2 -", {0, 0, 0, 0, 0.2, ""}},
        {"0.1 Enter 0.2 +", {0.3, 0, 0, 0, 0.2, ""}},
        {"1.1 Enter 2.2 +", {3.3, 0, 0, 0, 2.2, ""}},
        {"504.99 Enter 375 - 35 - 5 - 30 - 59.99 -", {0, 0, 0, 0, 59.99, ""}},
    });
}

// In the rows built on `full` the 4 is still being typed, so the tested key first pushes it and
// LastX becomes 4. Down moves X to T and Up moves T to X, so four of either restore the stack.
TEST(RpnEngineStack, SwapRollsAndBackspace)
{
    const std::string full = "1 Enter 2 Enter 3 Enter 4"; // T=1, Z=2, Y=3, X=4 once completed
    CheckRows({
        {full + " Down", {3, 2, 1, 4, 4, ""}},
        {full + " Up", {1, 4, 3, 2, 4, ""}},
        {full + " Down Down Down Down", {4, 3, 2, 1, 4, ""}},
        {full + " Up Up Up Up", {4, 3, 2, 1, 4, ""}},
        {full + " Up Down", {4, 3, 2, 1, 4, ""}},
        {full + " =", {3, 4, 2, 1, 4, ""}},
        {full + " = =", {4, 3, 2, 1, 4, ""}},
        {"1 Enter 2 =", {1, 2, 0, 0, 2, ""}},
        {"7 Enter 2 - =", {0, 5, 0, 0, 2, ""}},
        // Backspace with nothing typed pushes 0.
        {"7 + BS", {0, 7, 0, 0, 0, ""}},
        {"7 Enter BS BS", {0, 0, 7, 0, 0, ""}},
    });
}

// A typed operand is pushed first and becomes LastX; then the function replaces X. Change sign
// does not edit the entry line: 1 2 Chs finishes the number as -12, a following 5 starts a new
// one, and plus gives -7.
TEST(RpnEngineFunctions, OneOperandKeysPiAndLastX)
{
    CheckRows({
        {"2 X", {0.5, 0, 0, 0, 2, ""}},
        {"4 Enter X", {0.25, 0, 0, 0, 4, ""}},
        {"3 S", {9, 0, 0, 0, 3, ""}},
        // Square, root and change sign leave LastX alone.
        {"2 Enter 3 + S", {25, 0, 0, 0, 3, ""}},
        {"7 Enter 9 + R", {4, 0, 0, 0, 9, ""}},
        {"7 Enter 2 - Chs", {-5, 0, 0, 0, 2, ""}},
        {"9 Chs R", {3, 0, 0, 0, 9, ""}},
        {"2 R", {1.4142135623730951, 0, 0, 0, 2, ""}},
        {"3 Enter Chs", {-3, 0, 0, 0, 3, ""}},
        {"1 2 Chs", {-12, 0, 0, 0, 12, ""}},
        {"1 2 Chs 5", {-12, 0, 0, 0, 12, "5"}},
        {"1 2 Chs 5 +", {-7, 0, 0, 0, 5, ""}},
        {"P", {PI10, 0, 0, 0, PI10, ""}},
        {"2 P", {PI10, 2, 0, 0, PI10, ""}},
        {"3 L", {3, 3, 0, 0, 3, ""}},
        {"L", {0, 0, 0, 0, 0, ""}},
        {"1 Enter 3 / L", {3, 1.0 / 3, 0, 0, 3, ""}},
    });
}

TEST(RpnEngineKeys, CodesWithoutAnActionChangeNothing)
{
    // From a mid-entry state with a full stack, so an accidental EnterNumber would show.
    const std::string setup = "1 Enter 2 Enter 3 Enter 4.5";
    // PressKey is called directly below because a blank cannot be written as a word for Press.
    // Were the entry pushed by mistake, X would go from 3 to 4.5 and the entry line would empty.
    for (int code : {int('C'), int('p'), int('x'), int('s'), int('A'), int(' '), 0, 27, 255}) {
        SCOPED_TRACE("code " + std::to_string(code));
        Session run;
        Press(run, setup);
        const State before = StateOf(run.engine);
        EXPECT_EQ(run.engine.PressKey(RpnKey{code}), RpnEvent::None);
        ExpectState(run.engine, before);
        EXPECT_TRUE(run.engine.DecimalEntered());
    }
}

// Letters fold to the upper-case code, so x and X are one key. The code 'P' exists as a key, yet
// neither p nor P maps to it, and a carriage return does not map to Enter.
TEST(RpnEngineKeys, KeyboardCharactersMapToKeyCodes)
{
    const std::vector<std::pair<char32_t, std::optional<RpnKey>>> rows = {
        {U'7', RpnKey{'7'}},           {U'.', RpnKey{'.'}},
        {U'+', RpnKey{'+'}},           {U'-', RpnKey{'-'}},
        {U'*', RpnKey{'*'}},           {U'/', RpnKey{'/'}},
        {U'=', RpnKey{'='}},           {U'x', RpnKey{'X'}},
        {U'X', RpnKey{'X'}},           {U's', RpnKey{'S'}},
        {U'r', RpnKey{'R'}},           {U'l', RpnKey{'L'}},
        {U'c', RpnKey{'C'}},           {U'\b', RpnKey::KEY_BACKSPACE},
        {U'p', std::nullopt},          {U'P', std::nullopt},
        {U' ', std::nullopt},          {U'\r', std::nullopt},
        {U'e', std::nullopt},          {U'\u00b1', std::nullopt},
        {char32_t(241), std::nullopt}, {char32_t(30), std::nullopt},
        {char32_t(27), std::nullopt},
    };
    for (const auto& [character, code] : rows) {
        SCOPED_TRACE("character " + std::to_string(static_cast<unsigned>(character)));
        EXPECT_EQ(RpnEngine::KeyForCharacter(character), code);
    }
}

// A number being typed looks the same in both formats. For X the fixed format groups thousands,
// rounds to four decimals and drops the zero before the point: 0.25 gives .2500 and 0.00005 gives
// .0001. Zero keeps its 0, and changing its sign shows no minus.
TEST(RpnEngineReadout, EntryAsTypedOtherwiseXInTheFormat)
{
    struct ReadoutRow {
        std::string keys;
        std::string general;
        std::string fixed;
    };
    const std::vector<ReadoutRow> rows = {
        {"", "0", "0.0000"},
        {"1234.5 Enter", "1234.5", "1,234.5000"},
        {"1234.5 Chs", "-1234.5", "-1,234.5000"},
        {".25 Enter", "0.25", ".2500"},
        {"1234567890 Enter", "1234567890", "1,234,567,890.0000"},
        {"0.00005 Enter", "5E-05", ".0001"},
        {"0 Chs", "0", "0.0000"},
        {"1 Enter 3 /", "0.333333333333333", ".3333"},
        {"10 S S S S", "1E+16", "10,000,000,000,000,000.0000"},
        {"12.", "12.", "12."},
        {"0 5", "05", "05"},
        {".", "0.", "0."},
    };
    for (const ReadoutRow& row : rows) {
        SCOPED_TRACE("keys: " + row.keys);
        Session run;
        Press(run, row.keys);
        EXPECT_EQ(run.engine.ReadoutText(""), row.general);
        EXPECT_EQ(run.engine.ReadoutText(RpnEngine::FIXED_FORMAT), row.fixed);
    }
}

// An operation that fails leaves the stack and LastX as they were just before it ran.
TEST(RpnEngineErrors, FailedOperationsLeaveTheStack)
{
    const std::string big = PowerOfTen(308);
    const std::string power256 = "10 S S S S S S S S"; // 10^256
    struct ErrorRow {
        std::string setup;
        std::string key;
        RpnEvent event;
    };
    // Each setup ends with Enter or S, so no number is being typed and the tested key has nothing
    // to push before it fails. For the limits, 1e308 + 1e308 is 2e308 and 1e308 / 0.1 is 1e309.
    const std::vector<ErrorRow> rows = {
        {"6 Enter 0 Enter", "/", RpnEvent::DivideByZero},
        {"6 Enter 0 Chs Enter", "/", RpnEvent::DivideByZero},
        {"6 Enter 0 Enter", "X", RpnEvent::DivideByZero},
        {power256, "S", RpnEvent::Overflow},
        {power256 + " Enter", "*", RpnEvent::Overflow},
        {big + " Enter Enter", "+", RpnEvent::Overflow},
        {big + " Chs " + big + " Enter", "-", RpnEvent::Overflow},
        {big + " Enter 0.1 Enter", "/", RpnEvent::Overflow},
        {TinyPowerOfTen(308) + " Enter", "X", RpnEvent::Overflow},
    };
    for (const ErrorRow& row : rows) {
        SCOPED_TRACE("keys: " + row.setup + " " + row.key);
        Session run;
        Press(run, row.setup);
        // Leaves the whole test if the setup itself raised an event, as the comparison below would
        // then prove nothing.
        ASSERT_TRUE(run.events.empty());
        const State before = StateOf(run.engine);
        Press(run, row.key);
        EXPECT_EQ(run.events, std::vector<RpnEvent>{row.event});
        ExpectState(run.engine, before);
        for (const std::string_view format : {std::string_view(""), RpnEngine::FIXED_FORMAT}) {
            const std::string shown = run.engine.ReadoutText(format);
            EXPECT_EQ(shown.find("inf"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("nan"), std::string::npos) << shown;
        }
    }
}

// A number being typed is pushed before the operation fails, just as Enter would push it.
// A typed number too large for a double is not pushed at all and the entry is discarded.
TEST(RpnEngineErrors, TypedNumbersAroundAFailure)
{
    const std::string huge = PowerOfTen(309);
    struct TypedRow {
        std::string keys;
        RpnEvent event;
        State want;
    };
    // In 6 Enter 0 / 3 + the failed division leaves X=0 and Y=6; the 3 is pushed, and plus adds it
    // to the 0, giving X=3, Y=6. After a number that is too large, the key that ended it is not
    // carried out: L would have put a second 7 in Y, yet Y stays 0.
    const std::vector<TypedRow> rows = {
        {"6 Enter 0 /", RpnEvent::DivideByZero, {0, 6, 0, 0, 0, ""}},
        {"0 X", RpnEvent::DivideByZero, {0, 0, 0, 0, 0, ""}},
        {"6 Enter 0 / 3 +", RpnEvent::DivideByZero, {3, 6, 0, 0, 3, ""}},
        {PowerOfTen(308) + " Enter 10 *", RpnEvent::Overflow, {10, 1e308, 0, 0, 10, ""}},
        {"7 Enter " + huge + " Enter", RpnEvent::Overflow, {7, 0, 0, 0, 7, ""}},
        {"7 Enter " + huge + " +", RpnEvent::Overflow, {7, 0, 0, 0, 7, ""}},
        {"7 Enter " + huge + " L", RpnEvent::Overflow, {7, 0, 0, 0, 7, ""}},
        {"7 Enter " + huge + " Down", RpnEvent::Overflow, {7, 0, 0, 0, 7, ""}},
        {"7 Enter " + huge + " Enter 5", RpnEvent::Overflow, {7, 0, 0, 0, 7, "5"}},
        {"7 Enter " + huge + ". Enter .", RpnEvent::Overflow, {7, 0, 0, 0, 7, "0."}},
    };
    for (const TypedRow& row : rows) {
        SCOPED_TRACE("keys: " + row.keys);
        Session run;
        Press(run, row.keys);
        EXPECT_EQ(run.events, std::vector<RpnEvent>{row.event});
        ExpectState(run.engine, row.want);
    }
}

// The root ignores the sign of X: 16 Chs makes -16 and R gives 4, with no event.
TEST(RpnEngineErrors, NegativeRootIsNotAnError)
{
    Session run;
    Press(run, "16 Chs R");
    EXPECT_TRUE(run.events.empty());
    EXPECT_EQ(run.engine.X(), 4);
}

} // namespace
