// The tape engine's record: corrections checked against typing the corrected keys from the start,
// undo and redo against typing only the steps left, snapshots.
#include "tape/pasteslicer.h"
#include "tape/tests/tapeenginetesting.h"

#include <algorithm>
#include <functional>

namespace {

using namespace tapeenginetest;

// Keys as Press reads them, and between them what the window does: "fmt=N" a number format
// (then the display shown in it), "width=N" a tape width, "len=N" a tape length, "new" File > New
// tape, "paste=TEXT" a paste adding after each line ("|" ends a line).
void Feed(TapeEngine& engine, const std::string& keys)
{
    std::istringstream in(keys);
    std::string token;
    while (in >> token) {
        const std::size_t equals = token.find('=');
        const std::string name = equals == std::string::npos ? token : token.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : token.substr(equals + 1);
        if (name == "fmt") {
            engine.SetNumberFormatMode(std::stoi(value));
            engine.reformatDisplay();
        } else if (name == "width") {
            engine.SetTapeCharsAcross(std::stoi(value));
            engine.reformatDisplay();
        } else if (name == "len") {
            engine.SetTapeLength(std::stoi(value));
        } else if (name == "new") {
            engine.newTape();
        } else if (name == "paste") {
            std::string text = value;
            std::replace(text.begin(), text.end(), '|', '\n');
            static_cast<void>(engine.paste(text, PasteAddWhere::PASTE_ADD_AFTER_LINE, 0));
        } else {
            Press(engine, token);
        }
    }
}

// Everything a user can see or the next key depends on; with `counters`, also the tape's counts
// of rows printed and dropped (a restored tape has counted differently).
void ExpectSame(const TapeEngine& got, const TapeEngine& want, bool counters = true)
{
    EXPECT_EQ(got.displayCaption(), want.displayCaption());
    EXPECT_EQ(got.EntryText(), want.EntryText());
    EXPECT_EQ(got.CalcState(), want.CalcState());
    EXPECT_EQ(got.PendingOp(), want.PendingOp());
    EXPECT_EQ(got.DisplaySync(), want.DisplaySync());
    EXPECT_EQ(got.CurrentValue(), want.CurrentValue());
    EXPECT_EQ(got.Accumulator(), want.Accumulator());
    EXPECT_EQ(got.MemoryValue(), want.MemoryValue());
    EXPECT_EQ(got.memoryIndicatorVisible(), want.memoryIndicatorVisible());
    for (const TapeKey key : qwerl::OperatorKeys)
        EXPECT_EQ(got.isOperatorHighlighted(key), want.isOperatorHighlighted(key));
    EXPECT_EQ(got.tape().GetTapeText(), want.tape().GetTapeText());
    EXPECT_EQ(got.tape().rowCount(), want.tape().rowCount());
    if (counters) {
        EXPECT_EQ(got.tape().counters(), want.tape().counters());
    }
    EXPECT_EQ(got.snapshot(), want.snapshot());
}

// The row whose cells are `cell` ("12." or, where the number is printed twice, "15.| *"), the
// first from the top.
int RowOf(const TapeEngine& engine, const std::string& cell)
{
    const std::size_t bar = cell.find('|');
    const std::string number = cell.substr(0, bar);
    for (int row = 0; row < engine.tape().rowCount(); ++row) {
        const qwerl::TapeRow& cells = engine.tape().row(row);
        if (cells.numberCell == number
            && (bar == std::string::npos || cells.markCell == cell.substr(bar + 1)))
            return row;
    }
    ADD_FAILURE() << "no row " << cell;
    return -1;
}

// A cell written in the floating format as the number format `mode` prints it.
std::string CellIn(int mode, const std::string& cell)
{
    TapeEngine format;
    format.SetNumberFormatMode(mode);
    const std::size_t bar = cell.find('|');
    const std::string mark = bar == std::string::npos ? "" : cell.substr(bar);
    return format.FormatDisplayNumber(std::stod(cell.substr(0, bar))) + mark;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with)
{
    text.replace(text.find(what), what.size(), with);
    return text;
}

struct CorrectionCase {
    const char* name;
    std::string keys;
    const char* cell; // the entry corrected
    const char* text;
    std::string corrected; // the keys as they would have been typed
    int tapeLength = qwerl::PaperTape::DefaultTapeLength;
};

std::string Column(int from, int to)
{
    std::string keys;
    for (int i = from; i <= to; ++i)
        keys += std::to_string(i) + " + ";
    return keys + "=";
}

TEST(TapeEngineRecord, ACorrectionEqualsTypingTheCorrectedKeys)
{
    const CorrectionCase cases[] = {
        {"first entry", "12 + 3 - 4 =", "12.", "20", "20 + 3 - 4 ="},
        {"middle entry", "12 + 3 - 4 =", "3.", "5", "12 + 5 - 4 ="},
        {"last entry, negative", "12 + 3 - 4 =", "4.", "-6", "12 + 3 - 6 +/- ="},
        {"with a point", "12 + 3 * 2 =", "3.", "0.5", "12 + 0.5 * 2 ="},
        {"edited while typed", "1 2 BS 3 + 4 =", "13.", "7", "7 + 4 ="},
        {"recalled from memory", "7 MS C 5 + MR =", "7.", "2", "7 MS C 5 + 2 ="},
        {"memory stored from it", "4 MS + 1 = MR + 1 =", "4.", "9", "9 MS + 1 = MR + 1 ="},
        {"a computed root", "9 sqrt + 1 =", "3.", "5", "9 sqrt 5 + 1 ="},
        {"the operand of a root", "9 sqrt + 1 =", "9.", "16", "16 sqrt + 1 ="},
        {"a percentage", "200 + 10 %", "10.", "20", "200 + 20 %"},
        {"a total taken on", "12 + 3 = * 2 =", "15.| *", "4", "12 + 3 = 4 * 2 ="},
        {"a repeated total", "12 + 3 = =", "15.| =", "6", "12 + 3 = 6 ="},
        {"before paper advance", "5 ADV + 6 =", "5.", "8", "8 ADV + 6 ="},
        {"after a width change", "12 + width=24 3 = 123456789 * 1000 =", "12.", "99",
         "99 + width=24 3 = 123456789 * 1000 ="},
        {"after a format change", "12 + fmt=1 3.5 = fmt=2 * 2 =", "12.", "1.25",
         "1.25 + fmt=1 3.5 = fmt=2 * 2 ="},
        {"an overflow later", "4 - 2 = MS 8 / MR = 1 + 1 =", "2.", "4",
         "4 - 4 = MS 8 / MR = 1 + 1 ="},
        {"an overflow no longer", "8 / 0 = C 1 + 1 =", "0.", "2", "8 / 2 = C 1 + 1 ="},
        {"a paste", "paste=12|30|=", "30.", "31", "paste=12|31|="},
        {"a tape that has trimmed its oldest rows", Column(1, 60), "30.", "99",
         Replaced(Column(1, 60), " 30 + ", " 99 + "), 40},
    };
    for (const int mode : {0, 1, 2}) {
        for (const CorrectionCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", format " + std::to_string(mode));
            TapeEngine engine(c.tapeLength);
            engine.SetNumberFormatMode(mode);
            Feed(engine, c.keys);
            const int row = RowOf(engine, CellIn(mode, c.cell));
            ASSERT_GE(row, 0);
            ASSERT_TRUE(engine.canCorrectEntry(row));
            ASSERT_TRUE(engine.CorrectEntry(row, c.text));
            TapeEngine typed(c.tapeLength);
            typed.SetNumberFormatMode(mode);
            Feed(typed, c.corrected);
            ExpectSame(engine, typed);
        }
    }
}

TEST(TapeEngineRecord, CorrectingAnEntryToItsOwnNumberChangesNothing)
{
    for (const char* keys : {"12 + 3 - 4 =", "1 2 . 5 0 * 3 = 2 +", "5 ADV + 6 MS ="}) {
        SCOPED_TRACE(keys);
        TapeEngine engine;
        Feed(engine, keys);
        const TapeEngine before = engine;
        for (int row = 0; row < engine.tape().rowCount(); ++row) {
            if (!engine.canCorrectEntry(row))
                continue;
            ASSERT_TRUE(engine.CorrectEntry(row, before.entryTextOf(row)));
            ExpectSame(engine, before);
        }
    }
}

TEST(TapeEngineRecord, OnlyEntriesWithTheirKeysCanBeCorrected)
{
    TapeEngine engine;
    Feed(engine, "12 + 3 = ADV 8 / 0 = C 5 +");
    const std::vector<std::string> entries{"12.", "3.", "8.", "0.", "5."};
    for (int row = 0; row < engine.tape().rowCount(); ++row) {
        const qwerl::TapeRow& cells = engine.tape().row(row);
        const bool entry = cells.markCell != " T" && !cells.markCell.empty()
                           && cells.markCell != " "
                           && std::count(entries.begin(), entries.end(), cells.numberCell) == 1;
        EXPECT_EQ(engine.canCorrectEntry(row), entry) << cells.numberCell << cells.markCell;
        EXPECT_FALSE(engine.isCorrected(row));
    }
    EXPECT_FALSE(engine.canCorrectEntry(-1));
    EXPECT_FALSE(engine.canCorrectEntry(engine.tape().rowCount()));
    // Restored from elsewhere: the rows are there, the keys behind them are not.
    TapeEngine restored;
    restored.restore(engine.snapshot());
    ExpectSame(restored, engine, false);
    for (int row = 0; row < restored.tape().rowCount(); ++row)
        EXPECT_FALSE(restored.canCorrectEntry(row));
    EXPECT_FALSE(restored.canUndo());
    Feed(restored, "2 =");
    EXPECT_TRUE(restored.canCorrectEntry(RowOf(restored, "2.")));
}

TEST(TapeEngineRecord, TextsACorrectionRefuses)
{
    const std::pair<std::string, bool> texts[] = {
        {"12..5", false},
        {"", false},
        {"abc", false},
        {"-", false},
        {"1-2", false},
        {"1e5", false},
        {std::string(1101, '1'), false},
        {std::string(1100, '1'), true},
        {"-12.5", true},
        {" 1,234.5 ", true},
        {".5", true},
        {"7.", true},
    };
    for (const auto& [text, valid] : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        const std::optional<std::string> problem = TapeEngine::EntryTextProblem(text);
        EXPECT_EQ(!problem, valid);
        if (problem) {
            EXPECT_FALSE(problem->empty());
            EXPECT_EQ(problem->find('\n'), std::string::npos);
        }
        TapeEngine engine;
        Feed(engine, "12 + 3 =");
        const TapeEngine before = engine;
        EXPECT_EQ(engine.CorrectEntry(RowOf(engine, "12."), text), valid);
        if (!valid)
            ExpectSame(engine, before);
    }
}

TEST(TapeEngineRecord, TheCorrectedRowIsMarkedAndStaysMarked)
{
    TapeEngine engine;
    Feed(engine, "12 + 3 - 4 =");
    ASSERT_TRUE(engine.CorrectEntry(RowOf(engine, "4."), "5"));
    ASSERT_TRUE(engine.CorrectEntry(RowOf(engine, "12."), "2"));
    for (int row = 0; row < engine.tape().rowCount(); ++row) {
        const std::string& cell = engine.tape().row(row).numberCell;
        EXPECT_EQ(engine.isCorrected(row), cell == "2." || cell == "5.") << cell;
    }
    // The text copied and saved carries no mark.
    TapeEngine typed;
    Feed(typed, "2 + 3 - 5 =");
    EXPECT_EQ(engine.tape().GetTapeText(), typed.tape().GetTapeText());
    EXPECT_TRUE(engine.undo());
    EXPECT_FALSE(engine.isCorrected(RowOf(engine, "12.")));
    EXPECT_TRUE(engine.isCorrected(RowOf(engine, "5.")));
}

// Steps, each typed from a fresh engine: undoing the last one equals typing those before it.
TEST(TapeEngineRecord, UndoEqualsTypingTheStepsBeforeAndRedoTheStepsAfter)
{
    struct Step {
        std::string keys;
        std::function<void(TapeEngine&)> act;
    };
    const auto keys = [](std::string k) {
        return Step{k, [k](TapeEngine& engine) { Feed(engine, k); }};
    };
    const std::vector<Step> steps = {
        keys("1"),
        keys("2"),
        keys("+"),
        keys("MS"),
        keys("paste=300|4|"),
        keys("="),
        keys("*"),
        {"", [](TapeEngine& engine) { engine.CorrectEntry(RowOf(engine, "300."), "20"); }},
        keys("new"),
        keys("5"),
        keys("/"),
        keys("0"),
        keys("="),
        keys("C"),
    };
    for (const int tapeLength : {qwerl::PaperTape::DefaultTapeLength, 40}) {
        SCOPED_TRACE(tapeLength);
        std::vector<TapeEngine> after;
        TapeEngine engine(tapeLength);
        // A full tape: every step drops rows from the top, and an undo brings them back.
        Feed(engine, Column(1, 45));
        engine.startRecordAfresh();
        after.push_back(engine);
        for (const Step& step : steps) {
            step.act(engine);
            after.push_back(engine);
        }
        for (std::size_t i = steps.size(); i > 0; --i) {
            SCOPED_TRACE("undo step " + std::to_string(i));
            ASSERT_TRUE(engine.undo());
            ExpectSame(engine, after[i - 1]);
        }
        EXPECT_FALSE(engine.undo());
        for (std::size_t i = 1; i <= steps.size(); ++i) {
            SCOPED_TRACE("redo step " + std::to_string(i));
            ASSERT_TRUE(engine.redo());
            ExpectSame(engine, after[i]);
        }
        EXPECT_FALSE(engine.redo());
    }
}

TEST(TapeEngineRecord, UndoKeepsAHundredStepsAndANewStepDropsTheRedo)
{
    TapeEngine engine;
    for (int i = 0; i < 120; ++i)
        Feed(engine, i % 2 ? "+" : "7");
    int undone = 0;
    while (engine.undo())
        ++undone;
    EXPECT_EQ(undone, static_cast<int>(TapeEngine::UndoDepth));
    EXPECT_TRUE(engine.redo());
    EXPECT_TRUE(engine.canRedo());
    Feed(engine, "3");
    EXPECT_FALSE(engine.canRedo());
    // A refused key is no step.
    TapeEngine refused;
    Feed(refused, "5 + %");
    EXPECT_TRUE(refused.undo());
    TapeEngine typed;
    Feed(typed, "5");
    ExpectSame(refused, typed);
}

// The corrected number has no root: the tape shows "Overflow" where the entry was, and with no
// entry left, the record keeps only the keys from the digits typed after it. Undone and redone,
// the correction leaves the record it made, not the keys from before it.
TEST(TapeEngineRecord, ARedoneCorrectionKeepsTheRecordItMade)
{
    TapeEngine engine;
    Feed(engine, "4 sqrt 5 6 7");
    ASSERT_TRUE(engine.CorrectEntry(RowOf(engine, "4."), "-1"));
    const TapeEngine corrected = engine;
    ASSERT_TRUE(engine.undo());
    ASSERT_TRUE(engine.redo());
    ExpectSame(engine, corrected);
    for (int row = 0; row < engine.tape().rowCount(); ++row)
        EXPECT_EQ(engine.canCorrectEntry(row), corrected.canCorrectEntry(row)) << row;
    EXPECT_FALSE(engine.CorrectEntry(RowOf(engine, "Overflow"), "7"));
}

TEST(TapeEngineRecord, FormatChangesAreNotUndone)
{
    TapeEngine engine;
    Feed(engine, "12 + 3.25 = fmt=1");
    ASSERT_TRUE(engine.undo());
    EXPECT_EQ(engine.NumberFormatMode(), 1);
    TapeEngine typed;
    Feed(typed, "12 + 3.25 fmt=1");
    ExpectSame(engine, typed);
    ASSERT_TRUE(engine.redo());
    TapeEngine total;
    Feed(total, "12 + 3.25 = fmt=1");
    ExpectSame(engine, total);
    // What is undone after another change of format would come back printed in the format before
    // it: that change drops the redo.
    ASSERT_TRUE(engine.undo());
    Feed(engine, "fmt=2");
    EXPECT_FALSE(engine.canRedo());
}

TEST(TapeEngineRecord, NewTapeComesBackWithUndo)
{
    TapeEngine engine;
    Feed(engine, "12 + 3 = 4 +");
    const TapeEngine before = engine;
    engine.newTape();
    EXPECT_EQ(engine.tape().GetTapeText(), "");
    ASSERT_TRUE(engine.undo());
    ExpectSame(engine, before);
    EXPECT_TRUE(engine.canCorrectEntry(RowOf(engine, "3.")));
}

TEST(TapeEngineRecord, ASlicedPasteIsOneStep)
{
    TapeEngine engine;
    Feed(engine, "5 +");
    const TapeEngine before = engine;
    qwerl::PasteSlicer slicer(engine, "1\n2\n3\n4\n", PasteAddWhere::PASTE_ADD_AFTER_LINE, 0, 2);
    while (!slicer.finished())
        slicer.typeSlice();
    ASSERT_TRUE(engine.undo());
    ExpectSame(engine, before);
}

} // namespace
