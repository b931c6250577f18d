/*
 * Checks the paper tape on its own: how printed lines and paper advances fill it, how its length
 * is kept within limits, what text can be taken from it and what its change counters report. Small
 * helpers build tapes with known contents, so the tests can compare single rows by index or whole
 * texts literally. Rows are counted from 0 at the top, and a new tape already holds empty rows, so
 * the first printed line stands below them. Near the end, a copy kept up to date through the
 * counters alone is compared with its tape after batches of pseudo-random steps.
 */
#include "tape/papertape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using qwerl::PaperTape;

// A tape of tapeLength rows whose rows are all printed, "1." to "<n>.".
PaperTape FullTape(int tapeLength, int visibleRows = 11)
{
    // The tape starts with visibleRows + 1 empty rows, and printing tapeLength lines must push
    // them all out at the top. For 40 and 11 that makes 12 + 40 = 52 rows, so 12 are dropped and
    // row 0 holds "1.". A tapeLength below 40 would be clamped to 40 and leave empty rows behind.
    PaperTape tape(tapeLength, visibleRows);
    for (int i = 1; i <= tapeLength; ++i)
        tape.AddTapeLine(std::to_string(i) + ".", "+");
    return tape;
}

TEST(PaperTape, StartsWithTheVisibleRowsPlusOneEmptyRows)
{
    PaperTape tape(255, 11);
    EXPECT_EQ(tape.rowCount(), 12);
    for (int i = 0; i < tape.rowCount(); ++i) {
        EXPECT_EQ(tape.row(i).numberCell, "");
        EXPECT_EQ(tape.row(i).markCell, "");
    }
    // The first visible row is the row count less the visible rows, here 12 - 11 = 1, so the view
    // stays at the bottom of the tape.
    EXPECT_EQ(tape.firstVisibleRow(), 1);
    EXPECT_EQ(tape.GetTapeText(), "");
}

TEST(PaperTape, PrintsNumberAndMarkWithTheNewRowAtTheBottom)
{
    PaperTape tape(255, 11);
    // An empty number prints as "0", and the mark gets a space in front, so an empty mark still
    // gives " ".
    tape.AddTapeLine("", "T");
    EXPECT_EQ(tape.row(12).numberCell, "0");
    EXPECT_EQ(tape.row(12).markCell, " T");
    EXPECT_EQ(tape.firstVisibleRow(), 2);
    tape.AddTapeLine("Overflow", "");
    EXPECT_EQ(tape.row(13).markCell, " ");
    // This call stores the mark as given, so the caller supplies the leading space itself.
    tape.ReplaceLastTapeMark(" =");
    EXPECT_EQ(tape.row(13).markCell, " =");
    EXPECT_EQ(tape.row(12).markCell, " T");
    tape.AdvancePaper();
    EXPECT_EQ(tape.rowCount(), 15);
    EXPECT_EQ(tape.firstVisibleRow(), 4);
}

TEST(PaperTape, KeepsAtMostTapeLengthRows)
{
    PaperTape full = FullTape(40);
    EXPECT_EQ(full.rowCount(), 40);
    full.AddTapeLine("41.", "+");
    EXPECT_EQ(full.rowCount(), 40);
    EXPECT_EQ(full.row(0).numberCell, "2.");
    EXPECT_EQ(full.row(39).numberCell, "41.");
    EXPECT_EQ(full.firstVisibleRow(), 40 - 11);

    // Paper advances do not drop rows; the next printed row drops down to TapeLength.
    for (int i = 0; i < 5; ++i)
        full.AdvancePaper();
    EXPECT_EQ(full.rowCount(), 45);
    // The 45 rows and the new one make 46, so six go at once, "2." to "7.", and "8." becomes the
    // top row.
    full.AddTapeLine("42.", "+");
    EXPECT_EQ(full.rowCount(), 40);
    EXPECT_EQ(full.row(0).numberCell, "8.");
    EXPECT_EQ(full.row(39).numberCell, "42.");
}

TEST(PaperTape, TapeLengthIsClampedAndTrimsAtOnce)
{
    struct LengthCase {
        int requested;
        int kept;
    };
    const LengthCase cases[] = {{-5, 40},   {1, 40},      {39, 40},     {40, 40},
                                {255, 255}, {1000, 1000}, {1001, 1000}, {32767, 1000}};
    // The constructor and the setter must clamp alike, to 40 at least and 1000 at most.
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(PaperTape(c.requested).TapeLength(), c.kept);
        PaperTape tape;
        tape.SetTapeLength(c.requested);
        EXPECT_EQ(tape.TapeLength(), c.kept);
    }

    PaperTape tape = FullTape(100);
    tape.SetTapeLength(60);
    EXPECT_EQ(tape.rowCount(), 60);
    EXPECT_EQ(tape.row(0).numberCell, "41.");
    EXPECT_EQ(tape.row(59).numberCell, "100.");
    // A longer limit only leaves room for later lines; the 40 rows trimmed before do not come
    // back.
    tape.SetTapeLength(500);
    EXPECT_EQ(tape.rowCount(), 60);
}

TEST(PaperTape, ResetGivesTheFreshTapeAgain)
{
    PaperTape tape = FullTape(40);
    // The reset uses the visible rows set last, not those of the constructor: 7 + 1 = 8 empty
    // rows.
    tape.SetTapeVisibleRows(7);
    tape.reset();
    EXPECT_EQ(tape.rowCount(), 8);
    EXPECT_EQ(tape.GetTapeText(), "");
    EXPECT_EQ(tape.firstVisibleRow(), 1);
}

// 12 + 3 = on a tape with two empty rows, then a paper advance and 5 +.
PaperTape SampleTape()
{
    // The row numbers used by the tests below follow from this order: 0 and 1 are empty, 2 to 4
    // hold "12.", "3." and "15.", 5 is the blank line, 6 the paper advance and 7 holds "5.".
    PaperTape tape(255, 1);
    tape.AddTapeLine("12.", "+");
    tape.AddTapeLine("3.", "=");
    tape.AddTapeLine("15.", "T");
    tape.AddTapeLine(" ", "");
    tape.AdvancePaper();
    tape.AddTapeLine("5.", "+");
    return tape;
}

TEST(PaperTape, GetTapeText)
{
    struct TextCase {
        const char* range;
        int r1;
        int r2;
        std::string text;
    };
    const std::string all = "12.\t +\r\n3.\t =\r\n15.\t T\r\n \t \r\n\t\r\n5.\t +\r\n";
    // Both ends of a range are included and may come in either order. Empty rows are skipped only
    // until the text has begun: 6 to 7 gives just "5.", while 5 to 7 starts with the blank line,
    // which has a space in it, and so keeps row 6 as a lone tab.
    const TextCase cases[] = {
        {"whole tape (no selection)", 0, 0, all},
        {"one row selected means the whole tape", 4, 4, all},
        {"rows 3 to 5", 3, 5, "3.\t =\r\n15.\t T\r\n \t \r\n"},
        {"reversed 5 to 3", 5, 3, "3.\t =\r\n15.\t T\r\n \t \r\n"},
        {"from the empty rows on", 0, 3, "12.\t +\r\n3.\t =\r\n"},
        {"only empty rows", 0, 1, ""},
        {"an empty row then the last printed row", 6, 7, "5.\t +\r\n"},
        {"empty row inside the range", 5, 7, " \t \r\n\t\r\n5.\t +\r\n"},
        {"beyond the end", 6, 99, "5.\t +\r\n"},
    };
    const PaperTape tape = SampleTape();
    ASSERT_EQ(tape.rowCount(), 8);
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.range);
        EXPECT_EQ(tape.GetTapeText(c.r1, c.r2), c.text);
    }
}

TEST(PaperTape, LastPrintedRowPassesBlankRowsAndAdvancedPaper)
{
    PaperTape tape(255, 11);
    EXPECT_EQ(tape.lastPrintedRow(), -1) << "a fresh tape";
    tape.AddTapeLine("Clear", "");
    EXPECT_EQ(tape.lastPrintedRow(), 12);
    const PaperTape sample = SampleTape();
    EXPECT_EQ(sample.lastPrintedRow(), 7);
    // The total lands in row 8, its blank line in row 9 and the advance in row 10. A line holding
    // only a space does not count as printed, although GetTapeText writes it out.
    PaperTape total = SampleTape();
    total.AddTapeLine("20.", "T");
    total.AddTapeLine(" ", "");
    total.AdvancePaper();
    EXPECT_EQ(total.lastPrintedRow(), 8) << "the total, before its blank row and the advance";
}

TEST(PaperTape, GetTapeTextTakesALoneLastPrintedRow)
{
    PaperTape tape(255, 11);
    tape.AddTapeLine("5.", "+");
    EXPECT_EQ(tape.GetTapeText(), "5.\t +\r\n");
}

TEST(PaperTape, GetTapeTextOfALongTape)
{
    // Longer than a 16-bit length could tell.
    PaperTape tape(1000);
    const std::string wide(80, '9');
    for (int i = 0; i < 1000; ++i)
        tape.AddTapeLine(wide, "+");
    const std::string text = tape.GetTapeText();
    // A tab, a space, the plus, CR and LF add 5 bytes to the 80 digits, so the text has 85,000
    // bytes, more than the 65,535 a 16-bit length can hold.
    EXPECT_EQ(text.size(), 1000 * (wide.size() + 5));
    EXPECT_EQ(text.substr(text.size() - 6), "9\t +\r\n");
}

// A view that follows the tape only through its counters, as an item model would.
struct Mirror {
    std::vector<qwerl::TapeRow> rows;
    std::uint64_t removed = 0;
    std::uint64_t marks = 0;
    std::uint64_t generation = 0;

    void Sync(const PaperTape& tape)
    {
        if (tape.resetGeneration() != generation) {
            rows.clear();
            for (int i = 0; i < tape.rowCount(); ++i)
                rows.push_back(tape.row(i));
        } else {
            const std::size_t oldCount = rows.size();
            // Between two syncs the tape may drop more rows than the mirror holds, since rows can
            // be printed and dropped unseen. With 40 rows held and 50 dropped, the cap erases 40
            // and the rest is read afresh.
            const std::size_t drop =
                std::min<std::uint64_t>(tape.rowsRemovedFromTop() - removed, oldCount);
            rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(drop));
            const std::size_t kept = rows.size();
            // A mark change touches only the row that is last at that moment, so among the rows
            // kept only the last can be stale; newer ones are read below. If no old row is left,
            // kept is 0 and there is nothing to refresh.
            if (tape.markChanges() != marks && drop < oldCount)
                rows[kept - 1] = tape.row(static_cast<int>(kept) - 1);
            for (int i = static_cast<int>(kept); i < tape.rowCount(); ++i)
                rows.push_back(tape.row(i));
        }
        removed = tape.rowsRemovedFromTop();
        marks = tape.markChanges();
        generation = tape.resetGeneration();
    }
};

TEST(PaperTape, ChangeCountersLetAViewFollowInBatches)
{
    PaperTape tape(40, 5);
    Mirror mirror;
    mirror.Sync(tape);
    std::uint32_t seed = 12345;
    // The fixed seed gives the same steps in every run, so a failing batch number can be
    // reproduced.
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % 100;
    };
    int printed = 0;
    for (int batch = 0; batch < 300; ++batch) {
        const unsigned steps = next() % 60;
        for (unsigned s = 0; s < steps; ++s) {
            // Of 100 values, 60 print a line, 15 change a mark, 15 advance the paper, 7 set a
            // length from 40 to 139, 2 reset the tape and 99 does nothing.
            const unsigned what = next();
            if (what < 60)
                tape.AddTapeLine(std::to_string(++printed) + ".", "+");
            else if (what < 75)
                tape.ReplaceLastTapeMark(" " + std::to_string(what));
            else if (what < 90)
                tape.AdvancePaper();
            else if (what < 97)
                tape.SetTapeLength(40 + static_cast<int>(next()));
            else if (what < 99)
                tape.reset();
        }
        mirror.Sync(tape);
        ASSERT_EQ(mirror.rows.size(), static_cast<std::size_t>(tape.rowCount()))
            << "batch " << batch;
        for (int i = 0; i < tape.rowCount(); ++i) {
            ASSERT_EQ(mirror.rows[static_cast<std::size_t>(i)].numberCell, tape.row(i).numberCell)
                << batch;
            ASSERT_EQ(mirror.rows[static_cast<std::size_t>(i)].markCell, tape.row(i).markCell)
                << batch;
        }
    }
}

TEST(PaperTape, CountersOfASingleStep)
{
    PaperTape tape = FullTape(40);
    const std::uint64_t removed = tape.rowsRemovedFromTop();
    const std::uint64_t appended = tape.rowsAppended();
    tape.AddTapeLine("x", "");
    EXPECT_EQ(tape.rowsRemovedFromTop(), removed + 1);
    EXPECT_EQ(tape.rowsAppended(), appended + 1);
    // The full tape grows to 41 rows here without losing one; only a printed line or a new length
    // trims it.
    tape.AdvancePaper();
    EXPECT_EQ(tape.rowsRemovedFromTop(), removed + 1);
    EXPECT_EQ(tape.rowsAppended(), appended + 2);
    const std::uint64_t generation = tape.resetGeneration();
    tape.reset();
    EXPECT_EQ(tape.resetGeneration(), generation + 1);
}

} // namespace
