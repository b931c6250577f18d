/*
 * Checks how the tape window's settings are kept in an INI file: the defaults, the correction of
 * values at load, the exact text that writes leave, and how several writers share the file. Most
 * tests put text into a file in a scratch folder, act through a TapeSettingsStore and then compare
 * either the raw text or the loaded TapeSettings. The tests with several writers depend on order:
 * one party must already have read the file or hold the folder before the other starts, which they
 * arrange with a condition variable or a lock held elsewhere. The last cases need no file and
 * check the arithmetic that pulls a window back onto the screen.
 */
#include "tape/tapesettingsstore.h"

#include "tape/tests/lockheldelsewhere.h"
#include "tape/tests/testfiles.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using qwerl::TapeSettings;
using qwerl::testing::CaseName;
using qwerl::testing::LockHeldElsewhere;
using qwerl::testing::ReadText;
using qwerl::testing::ScratchDir;
using qwerl::testing::WriteText;

// Serves both as input and as the exact text the writers must produce, so the order of sections
// and keys, the -1 for true and the final newline all count.
const std::string kSampleFile = "[Options]\n"
                                "TapeVisible=-1\n"
                                "FixedFloat=1\n"
                                "TapeLength=255\n"
                                "PasteAddWhere=2\n"
                                "PasteAddWhat=0\n"
                                "[Position]\n"
                                "Main Top=1200\n"
                                "Main Left=3000\n"
                                "Options Top=240\n"
                                "Options Left=240\n"
                                "[Font]\n"
                                "Bold=-1\n"
                                "Italic=0\n"
                                "Size=8.25\n"
                                "Name=MS Sans Serif\n";

// Members are built in the order they are declared: the path needs the folder and the store needs
// the path. GoogleTest makes a new fixture object for each test, so no store is carried over from
// one test to the next.
class TapeSettingsFile : public ::testing::Test {
protected:
    ScratchDir dir;
    const std::string ini = dir.file("ROLLSUM.INI");
    qwerl::TapeSettingsStore store{ini};
};

TEST_F(TapeSettingsFile, NoFileGivesTheDefaults)
{
    const TapeSettings s = store.load();
    EXPECT_TRUE(s.tapeVisible);
    EXPECT_EQ(s.fixedFloat, 0);
    EXPECT_EQ(s.tapeLength, 255);
    EXPECT_EQ(s.pasteAddWhere, 0);
    EXPECT_EQ(s.pasteAddWhat, 0);
    EXPECT_EQ(s.mainLeft, 120);
    EXPECT_EQ(s.mainTop, 120);
    EXPECT_EQ(s.optionsLeft, 240);
    EXPECT_EQ(s.optionsTop, 240);
    EXPECT_TRUE(s.fontBold);
    EXPECT_FALSE(s.fontItalic);
    EXPECT_EQ(s.fontSize, 8);
    EXPECT_EQ(s.fontName, "MS Sans Serif");
    // The checks above pin each default by value; this one ties them to a default-constructed
    // TapeSettings, which other tests take as the start of what they expect.
    EXPECT_EQ(s, TapeSettings{});
}

TEST_F(TapeSettingsFile, SampleFileLoads)
{
    WriteText(ini, kSampleFile);
    // Only the fields that differ from the defaults are set. The sample's Size=8.25 loads as 8 and
    // its Bold=-1 as true, which are the defaults already.
    TapeSettings expected;
    expected.fixedFloat = 1;
    expected.pasteAddWhere = 2;
    expected.mainTop = 1200;
    expected.mainLeft = 3000;
    EXPECT_EQ(store.load(), expected);
}

TEST_F(TapeSettingsFile, WritersBuildTheSampleFileAndRewriteItUnchanged)
{
    // The order of the calls gives the order of the sections in a new file: Options, Position,
    // Font.
    const auto writeSample = [&] {
        EXPECT_TRUE(store.WriteTapeVisible(true));
        EXPECT_TRUE(store.WriteFixedFloat(1));
        EXPECT_TRUE(store.WritePasteOptions(255, 2, 0));
        EXPECT_TRUE(store.WriteWindowPositions(true, 3000, 1200, 240, 240));
        EXPECT_TRUE(store.WriteTapeFont(true, false, 8.25, "MS Sans Serif"));
    };
    writeSample();
    EXPECT_EQ(ReadText(ini), kSampleFile);
    // The second pass finds every key present and must replace the values where they stand;
    // appending would duplicate keys or change their order.
    writeSample();
    EXPECT_EQ(ReadText(ini), kSampleFile);
}

// Covers what a person may type: a comment line, names in any case, and spaces around "=" or the
// value. Positions such as 40000 and -50000 load unchanged, whereas size 9.75 loses its fraction
// and becomes 9.
TEST_F(TapeSettingsFile, HandWrittenFile)
{
    WriteText(ini, "# edited by hand\n"
                   "[options]\n"
                   "tapevisible=0\n"
                   "fixedfloat=2\n"
                   "tapelength = 600\n"
                   "pasteaddwhere=1\n"
                   "pasteaddwhat=3\n"
                   "[POSITION]\n"
                   "main left=40000\n"
                   "MAIN TOP=-50000\n"
                   "options left=32768\n"
                   "options top=100000\n"
                   "[font]\n"
                   "bold=0\n"
                   "italic=1\n"
                   "size=9.75\n"
                   "name=  Courier New  \n");
    TapeSettings expected;
    expected.tapeVisible = false;
    expected.fixedFloat = 2;
    expected.tapeLength = 600;
    expected.pasteAddWhere = 1;
    expected.pasteAddWhat = 3;
    expected.mainLeft = 40000;
    expected.mainTop = -50000;
    expected.optionsLeft = 32768;
    expected.optionsTop = 100000;
    expected.fontBold = false;
    expected.fontItalic = true;
    expected.fontSize = 9;
    expected.fontName = "Courier New";
    EXPECT_EQ(store.load(), expected);
}

// One faulty or borderline line and the value it must load as. The field function returns long
// long so that bool and int settings fit the same table.
struct Correction {
    const char* line; // one line of the file, under its section
    const char* section;
    std::function<long long(const TapeSettings&)> field;
    long long expected;
};

void PrintTo(const Correction& row, std::ostream* os) { *os << row.line; }

// Combines the fixture's folder and store with a table row, so each row runs as a test of its own.
class TapeSettingsCorrection : public TapeSettingsFile,
                               public ::testing::WithParamInterface<Correction> {};

TEST_P(TapeSettingsCorrection, OutOfRangeValuesAreCorrectedAtLoad)
{
    // The file holds just this one key in its section; the row for size 72, for instance, writes
    // "[Font]\nSize=72\n" and must load as 20.
    WriteText(ini, std::string("[") + GetParam().section + "]\n" + GetParam().line + "\n");
    EXPECT_EQ(GetParam().field(store.load()), GetParam().expected) << GetParam().line;
}

// The bool becomes 0 or 1 here, so TapeVisible=5 is expected as 1.
const auto kVisible = [](const TapeSettings& s) -> long long { return s.tapeVisible; };
const auto kFixedFloat = [](const TapeSettings& s) -> long long { return s.fixedFloat; };
const auto kTapeLength = [](const TapeSettings& s) -> long long { return s.tapeLength; };
const auto kWhere = [](const TapeSettings& s) -> long long { return s.pasteAddWhere; };
const auto kWhat = [](const TapeSettings& s) -> long long { return s.pasteAddWhat; };
const auto kBold = [](const TapeSettings& s) -> long long { return s.fontBold; };
const auto kItalic = [](const TapeSettings& s) -> long long { return s.fontItalic; };
const auto kSize = [](const TapeSettings& s) -> long long { return s.fontSize; };

// Two kinds of correction show here. Tape length and font size move to the nearest limit, 40 to
// 1000 and 6 to 20, while FixedFloat and the two paste options fall back to 0. Text that is no
// number ends at the lower limit: TapeLength=x gives 40 and Size=abc gives 6. The lambda builds
// the test names, which GoogleTest needs to be unique.
INSTANTIATE_TEST_SUITE_P(
    Values, TapeSettingsCorrection,
    ::testing::Values(
        Correction{"TapeVisible=5", "Options", kVisible, 1},
        Correction{"TapeVisible=abc", "Options", kVisible, 0},
        Correction{"FixedFloat=3", "Options", kFixedFloat, 0},
        Correction{"FixedFloat=-1", "Options", kFixedFloat, 0},
        Correction{"FixedFloat=1.9", "Options", kFixedFloat, 1},
        Correction{"TapeLength=39", "Options", kTapeLength, 40},
        Correction{"TapeLength=40", "Options", kTapeLength, 40},
        Correction{"TapeLength=1000", "Options", kTapeLength, 1000},
        Correction{"TapeLength=1001", "Options", kTapeLength, 1000},
        Correction{"TapeLength=99999999999", "Options", kTapeLength, 1000},
        Correction{"TapeLength=-5", "Options", kTapeLength, 40},
        Correction{"TapeLength=x", "Options", kTapeLength, 40},
        Correction{"PasteAddWhere=2", "Options", kWhere, 2},
        Correction{"PasteAddWhere=3", "Options", kWhere, 0},
        Correction{"PasteAddWhat=3", "Options", kWhat, 3},
        Correction{"PasteAddWhat=4", "Options", kWhat, 0},
        Correction{"PasteAddWhat=-2", "Options", kWhat, 0}, Correction{"Bold=0", "Font", kBold, 0},
        Correction{"Italic=-1", "Font", kItalic, 1}, Correction{"Size=9.75", "Font", kSize, 9},
        Correction{"Size=6", "Font", kSize, 6}, Correction{"Size=5.9", "Font", kSize, 6},
        Correction{"Size=20.9", "Font", kSize, 20}, Correction{"Size=72", "Font", kSize, 20},
        Correction{"Size=abc", "Font", kSize, 6}),
    [](const auto& row) { return CaseName(row.param.line); });

TEST_F(TapeSettingsFile, LongFontNameKeepsItsFirst79Characters)
{
    // The name is 87 characters long, and the last 8 must be dropped at load.
    const std::string name = std::string(79, 'N') + "overflow";
    WriteText(ini, "[Font]\nName=" + name + "\n");
    EXPECT_EQ(store.load().fontName, std::string(79, 'N'));
}

TEST_F(TapeSettingsFile, PositionsBeyond16BitsComeBackWhereTheyWere)
{
    // The arguments go left, top for the main window and then left, top for the options window.
    // Each value lies outside -32768 to 32767, so storing one in 16 bits would change it.
    EXPECT_TRUE(store.WriteWindowPositions(true, 40000, 70000, -40000, 32768));
    const TapeSettings s = store.load();
    EXPECT_EQ(s.mainLeft, 40000);
    EXPECT_EQ(s.mainTop, 70000);
    EXPECT_EQ(s.optionsLeft, -40000);
    EXPECT_EQ(s.optionsTop, 32768);
}

TEST_F(TapeSettingsFile, PositionsOfAMinimisedWindowKeepTheMainWindowsOldPlace)
{
    WriteText(ini,
              "[Position]\nMain Top=1200\nMain Left=3000\nOptions Top=240\nOptions Left=240\n");
    // With false as the first argument the main window's 9, 9 must not reach the file; the options
    // window's 500 and 600 are still written.
    EXPECT_TRUE(store.WriteWindowPositions(false, 9, 9, 500, 600));
    EXPECT_EQ(ReadText(ini),
              "[Position]\nMain Top=1200\nMain Left=3000\nOptions Top=600\nOptions Left=500\n");
}

TEST_F(TapeSettingsFile, PositionsAreWrittenTopBeforeLeft)
{
    // Four different values, so that swapping left with top or one window with the other would
    // show in the text.
    EXPECT_TRUE(store.WriteWindowPositions(true, 1, 2, 3, 4));
    EXPECT_EQ(ReadText(ini),
              "[Position]\nMain Top=2\nMain Left=1\nOptions Top=4\nOptions Left=3\n");
}

TEST_F(TapeSettingsFile, TapeVisibleWrittenAsMinusOneOrZero)
{
    EXPECT_TRUE(store.WriteTapeVisible(false));
    EXPECT_EQ(ReadText(ini), "[Options]\nTapeVisible=0\n");
    EXPECT_FALSE(store.load().tapeVisible);
    // Writing true after false must replace the one line, and load() must take -1 as true.
    EXPECT_TRUE(store.WriteTapeVisible(true));
    EXPECT_EQ(ReadText(ini), "[Options]\nTapeVisible=-1\n");
    EXPECT_TRUE(store.load().tapeVisible);
}

// A font size, the text it must be written as, and the whole number it must load as.
struct SizeText {
    double size;
    const char* text;
    int readBack;
};

void PrintTo(const SizeText& row, std::ostream* os) { *os << row.text; }

class TapeSettingsFontSize : public TapeSettingsFile,
                             public ::testing::WithParamInterface<SizeText> {};

// The file keeps the fraction although load() drops it: 7.8 is written as "7.8" and read back as
// 7, not rounded to 8. Whole sizes get no decimal point, so 20.0 is written as "20".
TEST_P(TapeSettingsFontSize, WrittenAsShortestDecimalReadAsIntegerPart)
{
    EXPECT_TRUE(store.WriteTapeFont(false, true, GetParam().size, "Courier New"));
    EXPECT_EQ(ReadText(ini), std::string("[Font]\nBold=0\nItalic=-1\nSize=") + GetParam().text
                                 + "\nName=Courier New\n");
    EXPECT_EQ(store.load().fontSize, GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TapeSettingsFontSize,
                         ::testing::Values(SizeText{8.25, "8.25", 8}, SizeText{8.0, "8", 8},
                                           SizeText{9.75, "9.75", 9}, SizeText{10.5, "10.5", 10},
                                           SizeText{20.0, "20", 20}, SizeText{7.8, "7.8", 7}),
                         [](const auto& row) { return CaseName(row.param.text); });

TEST_F(TapeSettingsFile, WritesThatFailReportFalseAndChangeNothing)
{
    WriteText(ini, kSampleFile);
    // Replaces all permissions of the file with read for its owner; the folder keeps its own. Each
    // kind of write below must then report false and leave the text as it was.
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read);
    EXPECT_FALSE(store.WriteTapeVisible(false));
    EXPECT_FALSE(store.WritePasteOptions(100, 1, 1));
    EXPECT_FALSE(store.WriteTapeFont(false, false, 12, "Arial"));
    EXPECT_EQ(ReadText(ini), kSampleFile);
}

// The store caches nothing: every load and every write reads the file once, through its reader.
TEST_F(TapeSettingsFile, EachLoadAndEachWriteReadsTheFileOnce)
{
    WriteText(ini, kSampleFile);
    int reads = 0;
    // Counts the calls and passes them on to the normal reader. The counter is captured by
    // reference, so it is declared before the store and outlives it.
    qwerl::TapeSettingsStore counted(ini, [&reads](const std::string& path) {
        ++reads;
        return qwerl::ReadProfileFile(path);
    });
    const struct {
        const char* name;
        std::function<void()> call;
    } calls[] = {
        {"load", [&] { (void)counted.load(); }},
        {"TapeVisible", [&] { EXPECT_TRUE(counted.WriteTapeVisible(false)); }},
        {"FixedFloat", [&] { EXPECT_TRUE(counted.WriteFixedFloat(2)); }},
        {"TapeFont", [&] { EXPECT_TRUE(counted.WriteTapeFont(false, true, 9.5, "Arial")); }},
        {"PasteOptions", [&] { EXPECT_TRUE(counted.WritePasteOptions(300, 1, 2)); }},
        {"WindowPositions", [&] { EXPECT_TRUE(counted.WriteWindowPositions(true, 1, 2, 3, 4)); }},
        {"load again", [&] { (void)counted.load(); }},
    };
    for (const auto& call : calls) {
        // Reset before each call, so that one call reading twice can't be hidden by another that
        // doesn't read.
        reads = 0;
        call.call();
        EXPECT_EQ(reads, 1) << call.name;
    }
}

// What the reader gives is what a write edits: the file on the disk is not read behind its back.
TEST_F(TapeSettingsFile, WritesEditWhatTheReaderGives)
{
    WriteText(ini, "[Options]\nFixedFloat=1\n");
    // This reader ignores the path and returns text that differs from the disk. FixedFloat=1 is
    // therefore missing from the result, and [Options] is added anew after [Font].
    qwerl::TapeSettingsStore given(ini, [](const std::string&) {
        return qwerl::ProfileFileText{false, std::string("; given\n[Font]\nBold=0\n")};
    });
    EXPECT_TRUE(given.WriteTapeVisible(false));
    EXPECT_EQ(ReadText(ini), "; given\n[Font]\nBold=0\n[Options]\nTapeVisible=0\n");
}

// Another program, or a second running suite, may change the file between two writes of the
// store: its change survives, since each write starts from the file as it is then.
TEST_F(TapeSettingsFile, ChangesMadeByAnotherWriterBetweenTwoWritesSurvive)
{
    (void)store.load();
    ASSERT_TRUE(store.WriteTapeVisible(false));

    // Three different outside changes follow: a direct profile call, a second store, and text
    // appended by hand with a section the store doesn't know.
    ASSERT_TRUE(qwerl::WritePrivateProfileString("Options", "FixedFloat", "2", ini));
    qwerl::TapeSettingsStore secondSuite(ini);
    ASSERT_TRUE(secondSuite.WriteTapeFont(false, true, 12, "Courier New"));
    WriteText(ini, ReadText(ini) + "; edited by hand\n[Other]\nKey=kept\n");

    // TapeLength and the paste keys are new, yet they must go to the end of the existing [Options]
    // section, ahead of [Font], and the hand-written lines must stay.
    ASSERT_TRUE(store.WritePasteOptions(500, 1, 3));
    EXPECT_EQ(ReadText(ini), "[Options]\nTapeVisible=0\nFixedFloat=2\nTapeLength=500\n"
                             "PasteAddWhere=1\nPasteAddWhat=3\n"
                             "[Font]\nBold=0\nItalic=-1\nSize=12\nName=Courier New\n"
                             "; edited by hand\n[Other]\nKey=kept\n");
    TapeSettings expected;
    expected.tapeVisible = false;
    expected.fixedFloat = 2;
    expected.tapeLength = 500;
    expected.pasteAddWhere = 1;
    expected.pasteAddWhat = 3;
    expected.fontBold = false;
    expected.fontItalic = true;
    expected.fontSize = 12;
    expected.fontName = "Courier New";
    EXPECT_EQ(store.load(), expected);
}

// Two suites writing at the same moment: writer A has read the file and is about to replace it
// when writer B, with a descriptor of its own, writes another key. B's key waits for A (B's window
// goes on at once), then starts from the file A wrote, so both keys end in the file. Without the
// wait A would replace the file with its copy lacking B's key. A waits for B's window to go on.
TEST_F(TapeSettingsFile, TwoWritersAtOnceKeepBothKeys)
{
    WriteText(ini, kSampleFile);
    std::mutex mutex;
    std::condition_variable changed;
    bool aHasRead = false;
    bool bIsDone = false;
    // A's write pauses inside its own reader, after the file has been read and before it is
    // replaced, which is the moment when another writer's key could be lost.
    qwerl::TapeSettingsStore a(ini, [&](const std::string& path) {
        qwerl::ProfileFileText text = qwerl::ReadProfileFile(path);
        std::unique_lock lock(mutex);
        aHasRead = true;
        changed.notify_all();
        // Waiting releases the mutex, so B's thread can set its flag. The limit of 500 ms lets A
        // go on even if B is stuck waiting for A, so the test fails instead of hanging.
        changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return bIsDone; });
        return text;
    });
    // Held in an optional so that the test can destroy this store at a chosen point, before it
    // loads the result.
    std::optional<qwerl::TapeSettingsStore> b(std::in_place, ini);

    std::thread writerA([&] { EXPECT_TRUE(a.WriteFixedFloat(2)); });
    {
        std::unique_lock lock(mutex);
        // B may start only once A has read the file; otherwise B could finish first and the two
        // writes would not overlap.
        changed.wait(lock, [&] { return aHasRead; });
    }
    std::thread writerB([&] {
        // False here means not written yet: the change is kept by the store and must still reach
        // the file.
        EXPECT_FALSE(b->WriteTapeVisible(false)) << "B's key did not wait for A";
        const std::lock_guard lock(mutex);
        bIsDone = true;
        changed.notify_all();
    });
    writerB.join();
    writerA.join();
    b.reset(); // the end of B's program, once B's key is written

    const TapeSettings loaded = store.load();
    EXPECT_EQ(loaded.fixedFloat, 2);
    EXPECT_FALSE(loaded.tapeVisible);
}

// Whether the file comes to hold `text` within a few seconds.
bool BecomesText(const std::string& path, const std::string& text)
{
    // A steady clock, so a change of the system time neither shortens nor lengthens the five
    // seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ReadText(path) != text) {
        // Tested only after a mismatch, so the text is compared at least once however late the
        // thread gets to run.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// While another process holds the folder, the window's changes return at once (not written yet)
// and wait. Once the folder is free they are written in their order, the latest value of each key
// winning, on the file as it is then (with what the other process wrote), with one read.
TEST_F(TapeSettingsFile, AHeldLockNeitherHoldsUpTheWindowNorLosesAChange)
{
    WriteText(ini, "[Options]\nTapeLength=300\n");
    // Atomic because the postponed write may call the reader while the test's own thread looks at
    // the count.
    std::atomic<int> reads = 0;
    qwerl::TapeSettingsStore counted(ini, [&reads](const std::string& path) {
        ++reads;
        return qwerl::ReadProfileFile(path);
    });
    const std::string written = "[Options]\nTapeLength=300\nPasteAddWhat=3\n";
    LockHeldElsewhere other(dir.path(), [&] { WriteText(ini, written); });

    // Four changes to two keys, each reported as not yet written. TapeVisible comes first in the
    // file because it was changed first, although its final value, true, is the last one given.
    EXPECT_FALSE(counted.WriteTapeVisible(false));
    EXPECT_FALSE(counted.WriteFixedFloat(1));
    EXPECT_FALSE(counted.WriteFixedFloat(2));
    EXPECT_FALSE(counted.WriteTapeVisible(true));
    // Leaves a write that wrongly ignores the lock time to show itself before the file is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(ReadText(ini), written);
    // No read may happen while the folder is held: text read now could be out of date by the time
    // the changes are written.
    EXPECT_EQ(reads, 0);

    other.release();
    EXPECT_TRUE(BecomesText(ini, written + "TapeVisible=-1\nFixedFloat=2\n")) << ReadText(ini);
    // All four waiting changes go into the file together, from one read.
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(counted.WriteFixedFloat(0)) << "with the folder free a change is written at once";
    EXPECT_EQ(counted.load().fixedFloat, 0);
    // The settings file must be alone in its folder, with no lock file or temporary file left
    // beside it.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"ROLLSUM.INI"});
}

// A program that ends while its changes still wait writes them then: it waits for the folder at
// most its wait, and writes anyway after that (a hung suite must not cost the user a setting).
TEST_F(TapeSettingsFile, ChangesStillWaitingAreWrittenWhenTheProgramEnds)
{
    WriteText(ini, kSampleFile);
    // Not released in this test, so the folder is still held when the inner store is destroyed.
    LockHeldElsewhere other(dir.path());
    {
        // The 200 ms is the longest this store waits for the folder at its end. Its destructor
        // runs at the closing brace, and both changes must be in the file after that.
        qwerl::TapeSettingsStore ending(ini, qwerl::ReadProfileFile,
                                        std::chrono::milliseconds(200));
        EXPECT_FALSE(ending.WriteFixedFloat(2));
        EXPECT_FALSE(ending.WritePasteOptions(500, 1, 3));
    }
    const TapeSettings loaded = store.load();
    EXPECT_EQ(loaded.fixedFloat, 2);
    EXPECT_EQ(loaded.tapeLength, 500);
    EXPECT_EQ(loaded.pasteAddWhat, 3);
}

TEST_F(TapeSettingsFile, TheLockIsHeldOnTheSettingsFolder)
{
    const std::string ini2 = dir.file("qwerl/ROLLSUM.INI");
    {
        // With no waiting time the lock must be gained at once, as nobody else holds the folder.
        const qwerl::ProfileFolderLock lock(ini2, std::chrono::milliseconds(0));
        EXPECT_TRUE(lock.held());
        // flock ties a lock to the open file description, so opening the folder again conflicts
        // with the lock even within the same process.
        const int folder = ::open(dir.file("qwerl").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        // LOCK_NB makes the call fail at once; without it the test would wait for ever for a lock
        // that its own thread holds.
        EXPECT_NE(::flock(folder, LOCK_EX | LOCK_NB), 0);
        // A second lock object gives up after its 50 ms and reports that it is not held.
        EXPECT_FALSE(qwerl::ProfileFolderLock(ini2, std::chrono::milliseconds(50)).held());
        ::close(folder);
    }
    // The block's end has released the first lock, so a new one succeeds without waiting.
    EXPECT_TRUE(qwerl::ProfileFolderLock(ini2, std::chrono::milliseconds(0)).held());
    // The lock is taken on the folder itself and must leave no file in it.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "qwerl"));
}

// A key of a group that the file cannot hold is left out; the group's other keys are written.
TEST_F(TapeSettingsFile, AFontNameTheFileCannotHoldLeavesTheOtherFontKeysWritten)
{
    WriteText(ini, "[Font]\nName=Arial\n");
    // The newline in the name would start a second [Options] section in the file. The result is
    // false although bold, italic and size are written, so false does not mean that nothing
    // changed.
    EXPECT_FALSE(store.WriteTapeFont(false, true, 10.5, "Bad\n[Options]"));
    EXPECT_EQ(ReadText(ini), "[Font]\nName=Arial\nBold=0\nItalic=-1\nSize=10.5\n");
}

// A window's place and size, the screen's size, and the place expected, all in the same unit.
struct Pull {
    const char* name;
    int left, top, width, height, screenWidth, screenHeight;
    int expectedLeft, expectedTop;
};

void PrintTo(const Pull& row, std::ostream* os) { *os << row.name; }

class PullOntoScreenCase : public ::testing::TestWithParam<Pull> {};

// A window that reaches past the right or bottom edge moves back until it touches it: on a 12000
// by 9000 screen a 7650 by 5000 window goes no further than left 4350 and top 4000.
TEST_P(PullOntoScreenCase, OnlyRightAndBottomEdgesAreTested)
{
    const Pull& p = GetParam();
    // The expected position is in parentheses because the macro would otherwise split it at the
    // comma inside the braces.
    EXPECT_EQ(qwerl::PullOntoScreen(p.left, p.top, p.width, p.height, p.screenWidth,
                                    p.screenHeight),
              (qwerl::ScreenPosition{p.expectedLeft, p.expectedTop}));
}

// Negative places stay as they are, since left and top edges are not tested. A window wider than
// the screen ends up at 12000 - 15000 = -3000. In "nearLimit" left plus width would exceed the
// largest int, 2147483647, so the edge can't be tested with a plain int sum.
INSTANTIATE_TEST_SUITE_P(
    Windows, PullOntoScreenCase,
    ::testing::Values(Pull{"inside", 120, 120, 7650, 5000, 12000, 9000, 120, 120},
                      Pull{"touchingBothEdges", 4350, 4000, 7650, 5000, 12000, 9000, 4350, 4000},
                      Pull{"pastRightEdge", 60000, 120, 7650, 5000, 12000, 9000, 4350, 120},
                      Pull{"pastBottomEdge", 120, 8000, 7650, 5000, 12000, 9000, 120, 4000},
                      Pull{"pastBoth", 5000, 4001, 7650, 5000, 12000, 9000, 4350, 4000},
                      Pull{"negativeStays", -3000, -200, 7650, 5000, 12000, 9000, -3000, -200},
                      Pull{"widerThanScreen", 0, 0, 15000, 5000, 12000, 9000, -3000, 0},
                      Pull{"nearLimit", 2147483000, 2147483000, 7650, 5000, 12000, 9000, 4350,
                           4000}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
