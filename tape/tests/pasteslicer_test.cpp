// A paste typed in slices against the same text pasted at once: the same state, display and tape,
// whatever the slice size, the paste options and the line ends at the slice edges.
#include "tape/pasteslicer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

using qwerl::PasteAddWhere;
using qwerl::PasteSlicer;
using qwerl::TapeEngine;
using qwerl::TapeOutcome;

// A short tape, so that the slices also drop rows at its length.
constexpr int TapeLength = 40;

// Everything of the engine a user can see or that decides the next key.
struct Snapshot {
    std::string caption;
    int state = 0;
    int pendingOp = 0;
    int displaySync = 0;
    std::string entry;
    double current = 0;
    double accumulator = 0;
    double memory = 0;
    std::string highlighted;
    bool memoryShown = false;
    std::string tape;
    int rows = 0;
    bool beeped = false;
    // Stays -1 when the outcome names no pressed button.
    int pressedButton = -1;

    // Compares every member, the doubles exactly. A member added later is compared too, but Snap
    // must fill it, or both sides keep the default and a difference goes unnoticed.
    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* os)
{
    *os << "{caption \"" << s.caption << "\", state " << s.state << ", op " << s.pendingOp
        << ", sync " << s.displaySync << ", entry \"" << s.entry << "\", current " << s.current
        << ", accumulator " << s.accumulator << ", memory " << s.memory << ", highlighted "
        << s.highlighted << ", memory shown " << s.memoryShown << ", rows " << s.rows << ", beeped "
        << s.beeped << ", pressed " << s.pressedButton << ", tape\n"
        << s.tape << "}";
}

// The beep and the pressed button are not read from the engine but from the outcome of the paste,
// so the caller hands that in as well.
Snapshot Snap(const TapeEngine& engine, TapeOutcome outcome)
{
    Snapshot s;
    s.caption = engine.displayCaption();
    s.state = static_cast<int>(engine.CalcState());
    s.pendingOp = static_cast<int>(engine.PendingOp());
    s.displaySync = static_cast<int>(engine.DisplaySync());
    s.entry = engine.EntryText();
    s.current = engine.CurrentValue();
    s.accumulator = engine.Accumulator();
    s.memory = engine.MemoryValue();
    // One digit for each operator key, in the order of OperatorKeys, so a mismatch shows which key
    // differs.
    for (const qwerl::TapeKey key : qwerl::OperatorKeys)
        s.highlighted += engine.isOperatorHighlighted(key) ? '1' : '0';
    s.memoryShown = engine.memoryIndicatorVisible();
    s.tape = engine.tape().GetTapeText();
    // Compared besides the text because GetTapeText leaves out the empty rows at the top, so a
    // different number of them would not show there.
    s.rows = engine.tape().rowCount();
    s.beeped = outcome.beeped;
    s.pressedButton =
        outcome.pressedButton ? static_cast<int>(qwerl::KeyIndex(*outcome.pressedButton)) : -1;
    return s;
}

// A fresh engine as the window loads it.
TapeEngine Fresh()
{
    // Both sides of a comparison start from an engine of their own, so nothing typed on one can
    // reach the other.
    TapeEngine engine(TapeLength);
    engine.newTape();
    return engine;
}

// Line ends of every kind, a CR LF split over a blank line, multi-byte characters of two, three
// and four bytes (next to digits, CRs and LFs), thousands separators, letters, percent and power,
// repeated so that every slice edge meets each of them; then an error, after which keys beep.
std::string MixedText()
{
    // The literal is broken after some multi-byte characters because a hex escape takes in every
    // hex digit that follows: "\xAC9" would be read as one escape, not as a byte and the digit 9.
    const std::string once = "12\r\n30\r\n=\r\n"
                             "1\r2\r3\r\r"
                             "4\n5\n\n6\n"
                             "7\r\n\r\n8\xC3\xA9\r\n"
                             "\xE2\x82\xAC"
                             "9\r\xE2\x82\xAC\n"
                             "\xF0\x9D\x84\x9E"
                             "1,234.5\t-6 abc\r\n"
                             "200+10%\r\n2^10\r\n=";
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += once;
    // The division by zero comes once, after all the repeats; inside the loop it would leave the
    // later repeats to be typed in the error state.
    return text + "5/0=7+1\r\n";
}

// The reference for the sliced runs: the same text and options, given to a fresh engine in one
// call.
Snapshot PastedAtOnce(std::string_view text, PasteAddWhere where, int what)
{
    TapeEngine engine = Fresh();
    const TapeOutcome outcome = engine.paste(text, where, what);
    return Snap(engine, outcome);
}

struct SliceEndCase {
    const char* name;
    std::string text;
    std::size_t from;
    std::size_t bytes;
    // An offset from the start of the text, not from `from`: the position just after the slice,
    // where the next one begins.
    std::size_t end;
};

void PrintTo(const SliceEndCase& row, std::ostream* os) { *os << row.name; }

class PasteSliceEnd : public ::testing::TestWithParam<SliceEndCase> {};

// A cut that would fall between CR and LF or inside a multi-byte character moves forward, never
// back. In "12\r\n34\r\n5", 3 bytes from offset 4 would end at 7, between CR and LF, so the slice
// ends at 8. Between two CRs the cut may stay.
TEST_P(PasteSliceEnd, CutsOnlyWhereTheTwoPartsTypeAsTheWhole)
{
    const SliceEndCase& row = GetParam();
    EXPECT_EQ(PasteSlicer::SliceEnd(row.text, row.from, row.bytes), row.end);
}

// A request beyond the text ends at its last byte, and one for zero bytes still takes a character;
// without that progress, a loop until finished() would never end.
INSTANTIATE_TEST_SUITE_P(
    Edges, PasteSliceEnd,
    ::testing::Values(SliceEndCase{"BeforeTheCr", "12\r\n34", 0, 2, 2},
                      SliceEndCase{"NotBetweenCrAndLf", "12\r\n34", 0, 3, 4},
                      SliceEndCase{"AfterCrLf", "12\r\n34", 0, 4, 4},
                      SliceEndCase{"BetweenCrAndCr", "1\r\r\n", 0, 2, 2},
                      SliceEndCase{"LoneLf", "1\n\n2", 0, 2, 2},
                      SliceEndCase{"CrThenOtherCharacter", "1\r2", 0, 2, 2},
                      SliceEndCase{"NotInsideTwoBytes",
                                   "1\xC3\xA9"
                                   "2",
                                   0, 2, 3},
                      SliceEndCase{"NotInsideFourBytes",
                                   "\xF0\x9D\x84\x9E"
                                   "2",
                                   0, 1, 4},
                      SliceEndCase{"BeforeAMultiByteCharacter", "1\xE2\x82\xAC", 0, 1, 1},
                      SliceEndCase{"FromTheMiddle", "12\r\n34\r\n5", 4, 3, 8},
                      SliceEndCase{"PastTheEnd", "12\r\n", 1, 100, 4},
                      SliceEndCase{"ZeroBytesStillMoves", "12", 0, 0, 1}),
    [](const ::testing::TestParamInfo<SliceEndCase>& row) { return std::string(row.param.name); });

using Options = std::tuple<int, int, std::size_t>; // PasteAddWhere, PasteAddWhat, slice bytes

class PasteSlices : public ::testing::TestWithParam<Options> {
protected:
    PasteAddWhere where() const { return qwerl::PasteAddWhereOf(std::get<0>(GetParam())); }
    int what() const { return std::get<1>(GetParam()); }
    std::size_t sliceBytes() const { return std::get<2>(GetParam()); }
};

// The outcome is taken from the slicer after the last slice, so it has to stand for the whole
// paste and not just for that slice.
TEST_P(PasteSlices, AllSlicesEqualOnePaste)
{
    const std::string text = MixedText();
    TapeEngine engine = Fresh();
    PasteSlicer slicer(engine, text, where(), what(), sliceBytes());
    int slices = 0;
    while (!slicer.finished()) {
        slicer.typeSlice();
        ++slices;
    }
    // Guards the test itself: with a text that fits into one slice, the comparison would say
    // nothing about slicing.
    EXPECT_GT(slices, 1);
    EXPECT_EQ(slicer.typedBytes(), text.size());
    EXPECT_EQ(Snap(engine, slicer.outcome()), PastedAtOnce(text, where(), what()));
}

TEST_P(PasteSlices, StoppingAfterAnySliceEqualsPastingWhatWasTyped)
{
    const std::string text = MixedText();
    // Every round starts over with a new engine and types one slice more, so the state is compared
    // at each slice edge and not only at the end.
    for (int stopAfter = 1;; ++stopAfter) {
        TapeEngine engine = Fresh();
        PasteSlicer slicer(engine, text, where(), what(), sliceBytes());
        for (int i = 0; i < stopAfter; ++i)
            slicer.typeSlice();
        // The reference is only the part typed so far. It can be pasted alone because a slice does
        // not end inside a CR LF or a character.
        const std::string_view typed = std::string_view(text).substr(0, slicer.typedBytes());
        ASSERT_EQ(Snap(engine, slicer.outcome()), PastedAtOnce(typed, where(), what()))
            << "stopped after " << stopAfter << " slices, " << typed.size() << " bytes";
        // Leaves after the round that typed the last slice, so the whole text is compared too.
        if (slicer.finished())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Options, PasteSlices,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(0, 2),
                                            ::testing::Values(1, 2, 3, 7, 64)),
                         [](const ::testing::TestParamInfo<Options>& row) {
                             // Gives names such as Where0What2Slice7; GoogleTest accepts no spaces
                             // or punctuation in them, and each must be unique.
                             return "Where" + std::to_string(std::get<0>(row.param)) + "What"
                                    + std::to_string(std::get<1>(row.param)) + "Slice"
                                    + std::to_string(std::get<2>(row.param));
                         });

TEST(PasteSlicer, ATextOfOneSliceIsTypedAtOnce)
{
    const std::string text = "12\r\n30\r\n=";
    TapeEngine engine = Fresh();
    // No slice size is passed, so the default applies, and these 9 bytes fit into it.
    PasteSlicer slicer(engine, text, PasteAddWhere::PASTE_ADD_AFTER_LINE, 0);
    slicer.typeSlice();
    EXPECT_TRUE(slicer.finished());
    EXPECT_EQ(Snap(engine, slicer.outcome()),
              PastedAtOnce(text, PasteAddWhere::PASTE_ADD_AFTER_LINE, 0));
    // Typing on after the end must change nothing: the tape still holds 12 + 30 = 42 once, with no
    // second total.
    slicer.typeSlice();
    EXPECT_EQ(engine.tape().GetTapeText(), "12.\t +\r\n30.\t =\r\n42.\t T\r\n \t \r\n");
}

} // namespace
