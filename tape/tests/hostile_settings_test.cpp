// Settings files that no version of the program wrote: damaged, huge, hand-edited beyond every
// range, or standing where a file cannot be read or replaced. Loading always gives usable
// values (the defaults, or the file's values corrected into their ranges), a write never loses
// another setting, and a write that cannot be done leaves the file's bytes as they were.
#include "tape/tapesettingsstore.h"

#include "tape/tests/shellrun.h"
#include "tape/tests/testfiles.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qwerl {

// Failures name the settings instead of dumping their bytes.
void PrintTo(const TapeSettings& s, std::ostream* os)
{
    *os << "{TapeVisible " << s.tapeVisible << ", FixedFloat " << s.fixedFloat << ", TapeLength "
        << s.tapeLength << ", PasteAddWhere " << s.pasteAddWhere << ", PasteAddWhat "
        << s.pasteAddWhat << ", Main " << s.mainLeft << "," << s.mainTop << ", Options "
        << s.optionsLeft << "," << s.optionsTop << ", Bold " << s.fontBold << ", Italic "
        << s.fontItalic << ", Size " << s.fontSize << ", Name \"" << s.fontName << "\"}";
}

} // namespace qwerl

namespace {

namespace fs = std::filesystem;
using qwerl::TapeSettings;
using qwerl::testing::ReadText;
using qwerl::testing::RunShell;
using qwerl::testing::ScratchDir;
using qwerl::testing::WriteText;
using namespace std::string_literals;

// Bytes of every value, from a fixed seed, so that a failure repeats.
std::string Garbage(std::size_t size, bool withNul)
{
    // A linear congruential generator stepped in 32-bit unsigned arithmetic, whose wrap-around is
    // well defined. The result has exactly `size` bytes in either mode, since the loop counts what
    // was appended and not the steps taken.
    std::string bytes;
    bytes.reserve(size);
    std::uint32_t state = 12345;
    while (bytes.size() < size) {
        state = state * 1103515245u + 12345u;
        // Takes bits 23 to 30 of the state. In a generator modulo a power of two the low bits
        // repeat after a few steps, so they would give a short pattern instead of varied bytes.
        const char c = static_cast<char>(state >> 23);
        if (c != '\0' || withNul)
            bytes += c;
    }
    return bytes;
}

// Two settings around one long comment line, `size` bytes in all.
std::string FileOfSize(std::size_t size)
{
    // `head` is 23 bytes and `tail` 16, which with the "; " leaves size - 41 for the filler:
    // 4194263 bytes of 'x' for 4 MB. A `size` below 41 would wrap the unsigned subtraction. `tail`
    // opens with a newline to end the comment line, and its Size=12 is loaded only if the file is
    // read to the end.
    const std::string head = "[Options]\nFixedFloat=2\n";
    const std::string tail = "\n[Font]\nSize=12\n";
    return head + "; " + std::string(size - head.size() - tail.size() - 2, 'x') + tail;
}

// One settings file and what loading it must give. `content` is a function so that megabyte
// strings are built when a test runs, not when the table is registered.
struct Hostile {
    const char* name;
    std::function<std::string()> content;
    std::function<void(TapeSettings&)> expect; // applied to the defaults
};

// Must stay in the namespace of its type, because GoogleTest finds it by argument-dependent
// lookup.
void PrintTo(const Hostile& row, std::ostream* os) { *os << row.name; }

// For files from which no setting can be taken: the expected value stays a default-constructed
// TapeSettings.
const auto kDefaults = [](TapeSettings&) {};

// GoogleTest constructs the fixture anew for each test and row, so a write in one never shows up
// in another. The members depend on their order: `ini` is built from `dir`, and `store` from
// `ini`.
class HostileSettingsFile : public ::testing::TestWithParam<Hostile> {
protected:
    ScratchDir dir;
    const std::string ini = dir.file("ROLLSUM.INI");
    qwerl::TapeSettingsStore store{ini};
};

TEST_P(HostileSettingsFile, LoadsDefaultsOrCorrectedValues)
{
    WriteText(ini, GetParam().content());
    TapeSettings expected;
    GetParam().expect(expected);
    EXPECT_EQ(store.load(), expected);
}

// Every group written on top of the file reads back, and what was loaded before stays.
TEST_P(HostileSettingsFile, WritesKeepEveryOtherSetting)
{
    // The starting point is what the store loads, not the row's `expect`, so this test judges only
    // the writes; the load itself is checked by the test above.
    WriteText(ini, GetParam().content());
    TapeSettings expected = store.load();

    // The writes build on each other, and the whole struct is compared after each one. A group
    // that disturbs another is therefore caught at its own step, not at the end.
    ASSERT_TRUE(store.WriteFixedFloat(1));
    expected.fixedFloat = 1;
    EXPECT_EQ(store.load(), expected);
    // The opposite of the loaded value, so a write that did nothing cannot pass, whether the file
    // loaded true or false.
    ASSERT_TRUE(store.WriteTapeVisible(!expected.tapeVisible));
    expected.tapeVisible = !expected.tapeVisible;
    EXPECT_EQ(store.load(), expected);
    ASSERT_TRUE(store.WritePasteOptions(777, 2, 1));
    expected.tapeLength = 777;
    expected.pasteAddWhere = 2;
    expected.pasteAddWhat = 1;
    EXPECT_EQ(store.load(), expected);
    // The fraction is dropped on the way through the file, not rounded: 14.75 comes back as 14.
    ASSERT_TRUE(store.WriteTapeFont(false, true, 14.75, "DejaVu Sans"));
    expected.fontBold = false;
    expected.fontItalic = true;
    expected.fontSize = 14;
    expected.fontName = "DejaVu Sans";
    EXPECT_EQ(store.load(), expected);
    // Window positions have no narrower range than int. Both extremes and a negative number must
    // come back unchanged, unlike the paste and font values, which are limited.
    ASSERT_TRUE(store.WriteWindowPositions(true, -7, INT_MAX, 0, INT_MIN));
    expected.mainLeft = -7;
    expected.mainTop = INT_MAX;
    expected.optionsLeft = 0;
    expected.optionsTop = INT_MIN;
    EXPECT_EQ(store.load(), expected);
}

// Both tests of the fixture run for each row. The last argument turns `name` into part of the test
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileSettingsFile,
    ::testing::Values(
        Hostile{"binaryGarbageWithoutNul", [] { return Garbage(64 * 1024, false); }, kDefaults},
        Hostile{"settingsAfterGarbage",
                [] {
                    // The leading newline ends whatever line the garbage left open, so that
                    // [Options] starts a line of its own.
                    return Garbage(64 * 1024, false)
                           + "\n[Options]\nFixedFloat=2\n[Font]\nSize=11\n";
                },
                [](TapeSettings& s) {
                    s.fixedFloat = 2;
                    s.fontSize = 11;
                }},
        Hostile{"settingsAfterGarbageWithNul",
                [] {
                    // With NUL bytes in front, code that treats the content as a C string would
                    // stop at the first one and never reach these settings.
                    return Garbage(64 * 1024, true)
                           + "\n[Options]\nFixedFloat=2\n[Font]\nSize=11\n";
                },
                [](TapeSettings& s) {
                    s.fixedFloat = 2;
                    s.fontSize = 11;
                }},
        // A NUL byte reads as a blank, so the lines it stands in are still found by a write.
        Hostile{"nulBeforeASectionHeader",
                [] { return "\0[Options]\nFixedFloat=2\nTapeVisible=0\n"s; },
                [](TapeSettings& s) {
                    s.fixedFloat = 2;
                    s.tapeVisible = false;
                }},
        Hostile{
            "nulsBeforeASectionHeader",
            [] {
                // The `s` suffix keeps the bytes after a NUL. A plain literal would be converted
                // to std::string only up to its first NUL, which here is an empty file.
                return "\0\0[Position]\nMain Top=7\nMain Left=8\nOptions Top=9\nOptions Left=10\n"s;
            },
            [](TapeSettings& s) {
                // Four different numbers, so that two swapped keys cannot go unnoticed.
                s.mainTop = 7;
                s.mainLeft = 8;
                s.optionsTop = 9;
                s.optionsLeft = 10;
            }},
        Hostile{
            "nulsBeforeKeysAndValues",
            [] {
                // NULs stand before a key, before a value, before the equals sign and after a
                // value; all are dropped like blanks at those places. The space in "\0 300" also
                // matters to the compiler: without it the escape would take in the digits 30 as
                // octal.
                return "[Options]\n\0FixedFloat=2\nTapeLength=\0 300\n[Font]\nName\0=Arial\0\n"s;
            },
            [](TapeSettings& s) {
                s.fixedFloat = 2;
                s.tapeLength = 300;
                s.fontName = "Arial";
            }},
        Hostile{"nameOfOneMegabyte",
                [] { return "[Font]\nName=" + std::string(1 << 20, 'a') + "\nBold=0\n"; },
                [](TapeSettings& s) {
                    // A name is cut to its first 79 characters. Bold=0 on the following line shows
                    // that the rest of the long line is skipped and not taken for lines of its
                    // own.
                    s.fontName = std::string(79, 'a');
                    s.fontBold = false;
                }},
        Hostile{"numbersOfOneMegabyte",
                [] {
                    const std::string nines(1 << 20, '9');
                    return "[Options]\nTapeLength=" + nines + "\n[Position]\nMain Left=-" + nines
                           + "\n";
                },
                [](TapeSettings& s) {
                    // Too many digits for any integer type still count as a very large number: the
                    // length stops at its upper limit of 1000, and the position, which may be any
                    // int, at INT_MIN.
                    s.tapeLength = 1000;
                    s.mainLeft = INT_MIN;
                }},
        Hostile{"sectionHeaderOfOneMegabyte",
                [] { return "[" + std::string(1 << 20, 'O') + "\n[Options]\nPasteAddWhat=3\n"; },
                [](TapeSettings& s) { s.pasteAddWhat = 3; }},
        // Just past a multiple of 2^32: a reading that wraps would land inside the ranges.
        Hostile{
            "numbersBeyond32Bits",
            [] {
                // Wrapped to 32 bits these would look ordinary: 4294967297 becomes 1, 4294967336
                // becomes 40, -4294967294 becomes 2 and 4294967304 becomes 8. Options Left is 2^64
                // + 240, so it would pass even a 64-bit reading that wraps. Bold is exactly 2^32
                // and would turn into 0.
                return "[Options]\nFixedFloat=4294967297\nTapeLength=4294967336\nPasteAddWhere=8589934593\n"
                       "PasteAddWhat=-4294967294\n[Position]\nMain Top=4294967416\n"
                       "Options Left=18446744073709551856\nOptions Top=-4294967176\n"
                       "[Font]\nSize=4294967304\nBold=4294967296\n";
            },
            [](TapeSettings& s) {
                // Length, positions and font size end at the limit on their side. FixedFloat,
                // PasteAddWhere, PasteAddWhat and Bold are not set here because they must equal
                // their defaults.
                s.tapeLength = 1000;
                s.mainTop = INT_MAX;
                s.optionsLeft = INT_MAX;
                s.optionsTop = INT_MIN;
                s.fontSize = 20;
            }},
        Hostile{"fontSizeZero", [] { return "[Font]\nSize=0\n"; },
                [](TapeSettings& s) { s.fontSize = 6; }},
        Hostile{"fontSizeNegative", [] { return "[Font]\nSize=-8\n"; },
                [](TapeSettings& s) { s.fontSize = 6; }},
        Hostile{"fontSizeBelowOne", [] { return "[Font]\nSize=-0.5\n"; },
                [](TapeSettings& s) { s.fontSize = 6; }},
        Hostile{"fontNameOfTenThousand",
                [] {
                    // Two different letters show which end is kept: the result is 79 times 'M',
                    // with no 'S'.
                    return "[Font]\nName=" + std::string(5000, 'M') + std::string(5000, 'S') + "\n";
                },
                [](TapeSettings& s) { s.fontName = std::string(79, 'M'); }},
        // Of repeated sections and keys the first line of a key counts, wherever its section
        // stands.
        Hostile{
            "duplicateSectionsAndKeys",
            [] {
                // FixedFloat is 1 from the first line, so the later 2 and 0 are ignored.
                // TapeLength is missing from the first [Options] and comes from [OPTIONS] as 50,
                // before the 60. Size stays 9, while Name is found only in the second [Font].
                // Section names match regardless of case.
                return "[Options]\nFixedFloat=1\nFixedFloat=2\n[Font]\nSize=9\n[OPTIONS]\nFixedFloat=0\n"
                       "TapeLength=50\n[options]\nTapeLength=60\n[Font]\nSize=12\nName=Arial\n";
            },
            [](TapeSettings& s) {
                s.fixedFloat = 1;
                s.tapeLength = 50;
                s.fontSize = 9;
                s.fontName = "Arial";
            }},
        Hostile{"linesWithoutNames",
                [] { return "[]\n=5\n[Options]\n=\n==\n]\nTapeLength=500\n]\n"; },
                [](TapeSettings& s) { s.tapeLength = 500; }}),
    [](const auto& row) { return std::string(row.param.name); });

// A settings file is a few hundred bytes. One of more than 4 MB is not the program's: it is not
// parsed (which would cost seconds at each load and each write), every setting keeps its
// default, no write replaces it, and one line on standard error says why.
struct Oversized {
    // A file size and, in `read`, whether the store must accept it.
    const char* name;
    std::size_t size;
    bool read;
};

void PrintTo(const Oversized& row, std::ostream* os) { *os << row.name; }

class OversizedSettingsFile : public ::testing::TestWithParam<Oversized> {
protected:
    ScratchDir dir;
    const std::string ini = dir.file("ROLLSUM.INI");
    qwerl::TapeSettingsStore store{ini};
};

TEST_P(OversizedSettingsFile, OverFourMegabytesIsNeitherReadNorWritten)
{
    const std::string content = FileOfSize(GetParam().size);
    // Guards the boundary rows: a file one byte off would test the wrong side of the limit.
    ASSERT_EQ(content.size(), GetParam().size);
    WriteText(ini, content);
    TapeSettings expected;
    if (GetParam().read) {
        // The two settings that FileOfSize places before and after its filler.
        expected.fixedFloat = 2;
        expected.fontSize = 12;
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(store.load(), expected);
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (GetParam().read) {
        EXPECT_EQ(said, "");
        // An accepted file ends here; writing at exactly the limit is the subject of
        // SettingsFileAtTheLimit.
        return;
    }
    // One newline means one line, and it must name the settings file.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(ini), std::string::npos) << said;

    ::testing::internal::CaptureStderr();
    // The load has already reported the file, and the five refused writes must add nothing to
    // standard error.
    EXPECT_FALSE(store.WriteTapeVisible(false));
    EXPECT_FALSE(store.WriteFixedFloat(1));
    EXPECT_FALSE(store.WritePasteOptions(500, 1, 1));
    EXPECT_FALSE(store.WriteWindowPositions(true, 1, 2, 3, 4));
    EXPECT_FALSE(store.WriteTapeFont(false, true, 12, "Arial"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print megabytes on a failure.
    EXPECT_TRUE(ReadText(ini) == content);
    // No temporary file may remain beside the settings file.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"ROLLSUM.INI"});
}

constexpr std::size_t kMegabyte = 1024 * 1024;

// The limit is inclusive: 4194304 bytes are read, 4194305 are not.
INSTANTIATE_TEST_SUITE_P(Sizes, OversizedSettingsFile,
                         ::testing::Values(Oversized{"fourMegabytes", 4 * kMegabyte, true},
                                           Oversized{"oneByteMore", 4 * kMegabyte + 1, false},
                                           Oversized{"fiveMegabytes", 5 * kMegabyte, false},
                                           Oversized{"twentyMegabytes", 20 * kMegabyte, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// A file the reader accepts is written only while it stays one: a write that would carry it
// past the limit leaves it as it is and says so in one line on standard error.
TEST(SettingsFileAtTheLimit, NoWriteMakesItLargerThanAReadAccepts)
{
    ScratchDir dir;
    const std::string ini = dir.file("ROLLSUM.INI");
    qwerl::TapeSettingsStore store{ini};
    WriteText(ini, FileOfSize(4 * kMegabyte));
    ::testing::internal::CaptureStderr();
    // Replaces the 2 of FixedFloat with a 1, so the file stays at exactly 4194304 bytes.
    EXPECT_TRUE(store.WriteFixedFloat(1)) << "a value of the same length keeps the size";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Taken after the write that succeeds, as the bytes the refused ones below must leave.
    const std::string content = ReadText(ini);
    ASSERT_EQ(content.size(), 4 * kMegabyte);

    // The file has only FixedFloat and Size, so each of these has to add at least one key and
    // would exceed the limit.
    const std::vector<std::function<bool()>> growing = {
        [&] { return store.WriteTapeVisible(false); },
        [&] { return store.WritePasteOptions(500, 1, 1); },
        [&] { return store.WriteWindowPositions(true, 1, 2, 3, 4); },
        [&] { return store.WriteTapeFont(false, true, 12, "Arial"); },
    };
    for (const auto& write : growing) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(write());
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(ini), std::string::npos) << said;
        EXPECT_TRUE(ReadText(ini) == content);
    }
    EXPECT_EQ(store.load().fixedFloat, 1);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"ROLLSUM.INI"});
}

// Paths where no settings file can be read or replaced, as the user the tests run as (root).
struct BadPlace {
    const char* name;
    // Runs inside the test, because the entries have to be made in that test's own directory.
    std::function<std::string(const ScratchDir&)> prepare; // returns the settings path
};

void PrintTo(const BadPlace& row, std::ostream* os) { *os << row.name; }

class SettingsInABadPlace : public ::testing::TestWithParam<BadPlace> {
protected:
    ScratchDir dir;
};

TEST_P(SettingsInABadPlace, LoadsDefaultsAndEveryWriteFails)
{
    qwerl::TapeSettingsStore store(GetParam().prepare(dir));
    // Listed after `prepare`, so that the entries it made are included.
    const auto before = dir.names();
    EXPECT_EQ(store.load(), TapeSettings{});
    EXPECT_FALSE(store.WriteTapeVisible(false));
    EXPECT_FALSE(store.WriteFixedFloat(2));
    EXPECT_FALSE(store.WritePasteOptions(500, 1, 1));
    EXPECT_FALSE(store.WriteWindowPositions(true, 1, 2, 3, 4));
    EXPECT_FALSE(store.WriteTapeFont(false, true, 12, "Arial"));
    EXPECT_EQ(dir.names(), before);
    // Failed writes must not linger in the store: a second load still gives the defaults, not the
    // values just refused.
    EXPECT_EQ(store.load(), TapeSettings{});
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SettingsInABadPlace,
    ::testing::Values(BadPlace{"directory",
                               [](const ScratchDir& d) {
                                   fs::create_directory(d.path() / "ROLLSUM.INI");
                                   return d.file("ROLLSUM.INI");
                               }},
                      BadPlace{"linkToADirectory",
                               [](const ScratchDir& d) {
                                   // Both link targets are relative, so they resolve from the
                                   // scratch directory that holds the link.
                                   fs::create_directory(d.path() / "folder");
                                   fs::create_symlink("folder", d.path() / "ROLLSUM.INI");
                                   return d.file("ROLLSUM.INI");
                               }},
                      BadPlace{"linkLoop",
                               [](const ScratchDir& d) {
                                   // The two links point at each other, so resolving the path
                                   // never reaches a file.
                                   fs::create_symlink("other", d.path() / "ROLLSUM.INI");
                                   fs::create_symlink("ROLLSUM.INI", d.path() / "other");
                                   return d.file("ROLLSUM.INI");
                               }},
                      BadPlace{"underARegularFile",
                               [](const ScratchDir& d) {
                                   // "plain" is a file and cannot have entries below it. Its own
                                   // FixedFloat=2 must not turn up in the load either.
                                   WriteText(d.file("plain"), "[Options]\nFixedFloat=2\n");
                                   return d.file("plain/ROLLSUM.INI");
                               }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SettingsThroughALink, ReadAndWrittenThroughToItsTarget)
{
    ScratchDir dir;
    const std::string target = dir.file("real.ini");
    const std::string link = dir.file("ROLLSUM.INI");
    WriteText(target, "[Options]\nFixedFloat=2\n");
    fs::create_symlink("real.ini", link);
    qwerl::TapeSettingsStore store(link);
    EXPECT_EQ(store.load().fixedFloat, 2);

    EXPECT_TRUE(store.WritePasteOptions(500, 1, 3));
    // Replacing the path itself with a new file would have turned the link into a regular file and
    // left the target outdated.
    EXPECT_TRUE(fs::is_symlink(link));
    // A second store opened on the target shows that the values reached the real file; FixedFloat,
    // which was not written, must have survived.
    const TapeSettings loaded = qwerl::TapeSettingsStore(target).load();
    EXPECT_EQ(loaded.fixedFloat, 2);
    EXPECT_EQ(loaded.tapeLength, 500);
    EXPECT_EQ(loaded.pasteAddWhat, 3);
    EXPECT_EQ(store.load(), loaded);
}

// The same loads and writes as a user without rights: the helper program run through setpriv,
// since root, which runs these tests, passes every permission check.
const std::string kHelper = HOSTILE_HELPER;
// Prefixed to a command, hence the trailing space. Clearing the groups matters because root's
// supplementary groups could still grant access.
const std::string kNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
// Has to be the same number as in kNobody, since files given to this id must belong to the user
// the helper runs as.
constexpr uid_t kNobodyId = 65534;

// The helper's exact output, in the order in which it calls the writers.
const std::string kAllWritesFailed = "TapeVisible failed\nFixedFloat failed\nPasteOptions failed\n"
                                     "WindowPositions failed\nTapeFont failed\n";

// Who owns the folder and the file, and their modes. Where an `own` flag is false, the owner stays
// the user running the tests.
struct Locked {
    const char* name;
    bool ownFolder;
    unsigned folderMode;
    bool ownFile;
    unsigned fileMode;
    bool readable; // the user may read the file, so it loads the file's values
};

void PrintTo(const Locked& row, std::ostream* os) { *os << row.name; }

class SettingsOfAnotherUser : public ::testing::TestWithParam<Locked> {
protected:
    ScratchDir dir;
};

TEST_P(SettingsOfAnotherUser, LoadsWhatItMayReadAndLeavesTheFileAlone)
{
    if (RunShell(kNobody + "true").status != 0)
        GTEST_SKIP() << "setpriv cannot switch to user 65534 here";
    // Without arguments the helper exits with 2, so this status proves that the user can start it.
    // Any other would make the comparisons below meaningless.
    if (RunShell(kNobody + kHelper).status != 2)
        GTEST_SKIP() << "user 65534 cannot run " << kHelper;
    const Locked& row = GetParam();
    ::chmod(dir.path().c_str(), 0755);
    const fs::path folder = dir.path() / "qwerl";
    fs::create_directory(folder);
    const std::string ini = (folder / "ROLLSUM.INI").string();
    const std::string content =
        "[Options]\nFixedFloat=2\nTapeLength=77\n[Font]\nName=Courier New\n";
    WriteText(ini, content);
    if (row.ownFile) {
        ASSERT_EQ(::chown(ini.c_str(), kNobodyId, kNobodyId), 0);
    }
    ::chmod(ini.c_str(), row.fileMode);
    if (row.ownFolder) {
        ASSERT_EQ(::chown(folder.c_str(), kNobodyId, kNobodyId), 0);
    }
    ::chmod(folder.c_str(), row.folderMode);

    // Both reference outputs come from the same helper run with full rights, so the texts compare
    // directly. A path with no file supplies the defaults.
    const std::string fileValues = RunShell(kHelper + " load " + ini).output;
    const std::string defaults = RunShell(kHelper + " load " + dir.file("missing.ini")).output;
    // If the two were equal, the next check could not tell a file that was read from one that was
    // not.
    ASSERT_NE(fileValues, defaults);
    EXPECT_EQ(RunShell(kNobody + kHelper + " load " + ini).output,
              row.readable ? fileValues : defaults);
    EXPECT_EQ(RunShell(kNobody + kHelper + " write " + ini).output, kAllWritesFailed);
    EXPECT_EQ(ReadText(ini), content);
    // Together with the count below: the settings file is the folder's only entry, so a failed
    // write left nothing behind.
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "ROLLSUM.INI");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    ::chmod(folder.c_str(), 0755);
}

// Being able to replace a file is not enough to write it. In their own folder the user could swap
// in a new file even for one that is unreadable or read-only, but the first would lose settings
// they cannot see and the second would bypass its mode, so both must fail. With readOnlyFolder the
// file itself is writable, yet no new file can be created beside it, and the writes must fail too.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsOfAnotherUser,
    ::testing::Values(Locked{"unreadableFile", false, 0755, false, 0000, false},
                      Locked{"unreadableFileInOwnFolder", true, 0755, false, 0000, false},
                      Locked{"readOnlyFile", true, 0755, true, 0444, true},
                      Locked{"readOnlyFolder", true, 0555, true, 0644, true},
                      Locked{"readOnlyFileAndFolder", true, 0555, true, 0444, true},
                      Locked{"othersFileInOthersFolder", false, 0755, false, 0644, true}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
