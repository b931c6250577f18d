/*
 * Checks reading and writing of INI settings files through functions modelled on the Windows
 * profile calls, using real files in a scratch directory. Most tests are tables: a row gives the
 * file's text and the request, and the test compares the value read or the complete text left
 * behind. The write table also reads its value back, so reader and writer must agree on the
 * format. The remaining tests cover paths that are no readable or writable file, and the way a
 * bare file name is resolved through environment variables, which that fixture saves and restores.
 */
#include "tape/profile.h"

#include "tape/tests/testfiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using qwerl::GetPrivateProfileInt;
using qwerl::GetPrivateProfileInt32;
using qwerl::GetPrivateProfileString;
using qwerl::WritePrivateProfileString;
using qwerl::testing::CaseName;
using qwerl::testing::ReadText;
using qwerl::testing::ScratchDir;
using qwerl::testing::WriteText;

// GoogleTest builds a new fixture object for each test, so no test sees the file of another.
class ProfileFile : public ::testing::Test {
protected:
    // Must stay declared before ini, whose initializer calls it; members are initialized in the
    // order of declaration.
    ScratchDir dir;
    // Only a path. The file does not exist until a test writes it, which the tests for missing
    // files depend on.
    const std::string ini = dir.file("ROLLSUM.INI");
};

// One text read through both functions, which differ in the range they clamp to: 16 bits and 32
// bits.
struct IntReading {
    const char* value; // what follows "Key=" in the file
    int expected16;
    long long expected32;
};

// The quotes make leading blanks and the empty value visible in a failure.
void PrintTo(const IntReading& row, std::ostream* os) { *os << '"' << row.value << '"'; }

// The base already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in Test a second time.
class ProfileIntReading : public ProfileFile, public ::testing::WithParamInterface<IntReading> {};

TEST_P(ProfileIntReading, ReadsTheLeadingIntegerClampedToItsRange)
{
    WriteText(ini, std::string("[Options]\nKey=") + GetParam().value + "\n");
    // The default 5 is expected in no row. A key that is present but holds no number gives 0, and
    // only an absent key gives the default.
    EXPECT_EQ(GetPrivateProfileInt("Options", "Key", 5, ini), GetParam().expected16);
    EXPECT_EQ(GetPrivateProfileInt32("Options", "Key", 5, ini), GetParam().expected32);
}

// Reading skips leading blanks, takes a sign and digits and stops at the first other character:
// "8.25" gives 8, "  -12x" gives -12 and "0x10" gives 0. "40000" is 32767 in the 16-bit reading
// and 40000 in the 32-bit one. The value of twenty-six nines exceeds even 64 bits and must still
// clamp instead of wrapping around. The lowest 32-bit value is written as a subtraction because
// the literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileIntReading,
    ::testing::Values(IntReading{"255", 255, 255}, IntReading{"-1", -1, -1},
                      IntReading{"8.25", 8, 8}, IntReading{"  -12x", -12, -12},
                      IntReading{"+7", 7, 7}, IntReading{"007", 7, 7}, IntReading{"abc", 0, 0},
                      IntReading{"-", 0, 0}, IntReading{"0x10", 0, 0}, IntReading{"", 0, 0},
                      IntReading{"32767", 32767, 32767}, IntReading{"32768", 32767, 32768},
                      IntReading{"-32769", -32768, -32769}, IntReading{"40000", 32767, 40000},
                      IntReading{"99999999999", 32767, 2147483647},
                      IntReading{"-99999999999", -32768, -2147483647LL - 1},
                      IntReading{"99999999999999999999999999", 32767, 2147483647}),
    [](const auto& row) { return CaseName(row.param.value); });

// The same row drives the integer and the string reading, so both must find the same line.
struct Lookup {
    const char* section;
    const char* key;
    std::optional<int> expected; // nothing: the default comes back
};

void PrintTo(const Lookup& row, std::ostream* os) { *os << row.section << " " << row.key; }

class ProfileLookup : public ProfileFile, public ::testing::WithParamInterface<Lookup> {};

TEST_P(ProfileLookup, MatchesSectionsAndKeysWithoutRegardToCase)
{
    // The file differs from the requests in case, has blanks around a key and its value, blanks
    // inside keys, a comment ahead of the first section and one key given twice.
    WriteText(ini, "; settings\n"
                   "[options]\n"
                   "tapevisible=0\n"
                   "FixedFloat = 2\n"
                   "[Position]\n"
                   "Main Left=3000\n"
                   "  main top  =  1200  \n"
                   "[Font]\n"
                   "Size=9\n"
                   "Size=12\n");
    // No value in the file is -99, so getting it back proves that the default was used.
    const int read = GetPrivateProfileInt(GetParam().section, GetParam().key, -99, ini);
    EXPECT_EQ(read, GetParam().expected.value_or(-99));
    std::string text;
    // For "  main top  =  1200  " the text must be "1200": the blanks around key and value are
    // dropped, while those inside the key still count.
    const int count =
        GetPrivateProfileString(GetParam().section, GetParam().key, "none", text, 80, ini);
    EXPECT_EQ(text, GetParam().expected ? std::to_string(*GetParam().expected) : "none");
    EXPECT_EQ(count, int(text.size()));
}

// "MainLeft" does not match "Main Left", and "Main Left" is not found under Options because a
// lookup stays within its section. "settings" occurs only in the comment line, which is no key.
INSTANTIATE_TEST_SUITE_P(
    Keys, ProfileLookup,
    ::testing::Values(Lookup{"Options", "TapeVisible", 0}, Lookup{"OPTIONS", "TAPEVISIBLE", 0},
                      Lookup{"options", "fixedfloat", 2}, Lookup{"Position", "Main Left", 3000},
                      Lookup{"position", "MAIN LEFT", 3000}, Lookup{"Position", "Main Top", 1200},
                      Lookup{"Font", "Size", 9}, // of two lines with one key the first counts
                      Lookup{"Options", "MainLeft", std::nullopt},
                      Lookup{"Options", "Main Left", std::nullopt},
                      Lookup{"Colours", "TapeVisible", std::nullopt},
                      Lookup{"Options", "settings", std::nullopt}),
    [](const auto& row) { return CaseName(std::string(row.param.section) + " " + row.param.key); });

TEST_F(ProfileFile, MissingFileGivesEveryDefault)
{
    EXPECT_EQ(GetPrivateProfileInt("Options", "TapeLength", 255, ini), 255);
    // The default is clamped like a stored value: 99999 becomes 32767 here, while the 32-bit
    // reading below returns 50000 unchanged.
    EXPECT_EQ(GetPrivateProfileInt("Options", "TapeLength", 99999, ini), 32767);
    EXPECT_EQ(GetPrivateProfileInt32("Position", "Main Left", 50000, ini), 50000);
    // Filled beforehand, to show that the default replaces the old content of the buffer. The
    // count 13 is the length of "MS Sans Serif".
    std::string name = "stale";
    EXPECT_EQ(GetPrivateProfileString("Font", "Name", "MS Sans Serif", name, 80, ini), 13);
    EXPECT_EQ(name, "MS Sans Serif");
}

TEST_F(ProfileFile, DirectoryOrPipeAtThePathReadsAsMissing)
{
    std::filesystem::create_directory(ini);
    EXPECT_EQ(GetPrivateProfileInt("Options", "TapeLength", 255, ini), 255);
    const std::string fifo = dir.file("pipe.ini");
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here. A
    // reader that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(GetPrivateProfileInt("Options", "TapeLength", 255, fifo), 255);
}

// The size counts a terminating null as the Windows call does, so 80 leaves room for 79 bytes of
// text.
struct StringCut {
    const char* name;
    std::string stored; // the value in the file; empty: the key is absent
    std::string defaultValue;
    int size;
    std::string expected;
};

void PrintTo(const StringCut& row, std::ostream* os) { *os << row.name; }

class ProfileStringCut : public ProfileFile, public ::testing::WithParamInterface<StringCut> {};

TEST_P(ProfileStringCut, KeepsAtMostSizeMinusOneCharacters)
{
    // With an empty stored value the section is written without the key, which sends the reading
    // to its default.
    WriteText(ini,
              GetParam().stored.empty() ? "[Font]\n" : "[Font]\nName=" + GetParam().stored + "\n");
    std::string buffer;
    const int count = GetPrivateProfileString("Font", "Name", GetParam().defaultValue, buffer,
                                              GetParam().size, ini);
    EXPECT_EQ(buffer, GetParam().expected);
    // The count is that of the text after the cut, not of the stored value.
    EXPECT_EQ(count, int(GetParam().expected.size()));
}

// The default is cut by the same rule as a stored value: 100 letters become 79. A size of 1 leaves
// room for nothing but the terminator and gives an empty text. In the last row 78 letters are
// followed by a two-byte character; byte 79 would be its first half, so the result stops at 78.
INSTANTIATE_TEST_SUITE_P(
    Cuts, ProfileStringCut,
    ::testing::Values(StringCut{"short", "Courier New", "x", 80, "Courier New"},
                      StringCut{"exactly79", std::string(79, 'a'), "x", 80, std::string(79, 'a')},
                      StringCut{"long", std::string(79, 'a') + "bcd", "x", 80,
                                std::string(79, 'a')},
                      StringCut{"longDefault", "", std::string(100, 'd'), 80, std::string(79, 'd')},
                      StringCut{"sizeOne", "Arial", "x", 1, ""},
                      StringCut{"innerBlanksKept", "MS  Sans Serif", "x", 80, "MS  Sans Serif"},
                      // A two-byte character across the cut is left out whole rather than halved.
                      StringCut{"utf8NotSplit",
                                std::string(78, 'a')
                                    + "\xC3\xA9"
                                      "z",
                                "x", 80, std::string(78, 'a')}),
    [](const auto& row) { return std::string(row.param.name); });

// The expected text is the complete file, so a changed comment, blank line or line end elsewhere
// fails the row as well.
struct Edit {
    const char* name;
    std::string before; // "<none>": no file yet
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

void PrintTo(const Edit& row, std::ostream* os) { *os << row.name; }

class ProfileWrite : public ProfileFile, public ::testing::WithParamInterface<Edit> {};

TEST_P(ProfileWrite, ChangesOnlyItsOwnLine)
{
    if (GetParam().before != "<none>")
        WriteText(ini, GetParam().before);
    EXPECT_TRUE(
        WritePrivateProfileString(GetParam().section, GetParam().key, GetParam().value, ini));
    EXPECT_EQ(ReadText(ini), GetParam().after);
    // Reading back uses the section and key as the caller spelled them, which may differ in case
    // from the file.
    std::string back;
    GetPrivateProfileString(GetParam().section, GetParam().key, "?", back, 80, ini);
    EXPECT_EQ(back, GetParam().value);
}

// Holds what an edit has to leave alone: comments before, between and after the keys, blank lines,
// and a key in lower case with blanks around its equals sign.
const std::string kCommented = "; Rollsum settings\n"
                               "\n"
                               "[Options]\n"
                               "tapevisible = 0\n"
                               "; the format\n"
                               "FixedFloat=1\n"
                               "\n"
                               "[Font]\n"
                               "Name=Arial\n"
                               "; last words\n";

// A replaced line takes the caller's spelling: "tapevisible = 0" becomes "TapeVisible=-1". A new
// key goes after the last key of its section, ahead of blank lines and closing comments. Added
// lines use the file's own line end, be it LF, CR LF or a lone CR. A file without a final line end
// stays so when a key is added, but a new section ends its line. A repeated section is searched in
// all its parts, so Size is replaced under the second "[font]". The unclosed "[Font" still ends
// Options, so FixedFloat is added before it.
INSTANTIATE_TEST_SUITE_P(
    Edits, ProfileWrite,
    ::testing::Values(
        Edit{"createsFile", "<none>", "Options", "TapeVisible", "-1",
             "[Options]\nTapeVisible=-1\n"},
        Edit{"createsFileFromEmpty", "", "Position", "Main Left", "3000",
             "[Position]\nMain Left=3000\n"},
        Edit{"replacesKeyInPlace", kCommented, "OPTIONS", "TapeVisible", "-1",
             "; Rollsum settings\n\n[Options]\nTapeVisible=-1\n; the format\nFixedFloat=1\n\n"
             "[Font]\nName=Arial\n; last words\n"},
        Edit{"addsKeyAfterLastKeyOfSection", kCommented, "Options", "TapeLength", "255",
             "; Rollsum settings\n\n[Options]\ntapevisible = 0\n; the format\nFixedFloat=1\n"
             "TapeLength=255\n\n[Font]\nName=Arial\n; last words\n"},
        Edit{"addsKeyToLastSection", kCommented, "font", "Size", "8.25",
             "; Rollsum settings\n\n[Options]\ntapevisible = 0\n; the format\nFixedFloat=1\n\n"
             "[Font]\nName=Arial\nSize=8.25\n; last words\n"},
        Edit{"appendsSection", kCommented, "Position", "Main Top", "1200",
             kCommented + "[Position]\nMain Top=1200\n"},
        Edit{"addsKeyToEmptySection", "[Options]\n[Font]\nBold=0\n", "Options", "FixedFloat", "2",
             "[Options]\nFixedFloat=2\n[Font]\nBold=0\n"},
        Edit{"replacesFirstOfDuplicates", "[Font]\nSize=9\nSize=12\n", "Font", "Size", "10",
             "[Font]\nSize=10\nSize=12\n"},
        Edit{"keyInRepeatedSection", "[Font]\nBold=0\n[Options]\nFixedFloat=1\n[font]\nSize=9\n",
             "Font", "Size", "10", "[Font]\nBold=0\n[Options]\nFixedFloat=1\n[font]\nSize=10\n"},
        Edit{"noFinalLineEnd", "[Options]\nFixedFloat=1", "Options", "TapeLength", "40",
             "[Options]\nFixedFloat=1\nTapeLength=40"},
        Edit{"noFinalLineEndNewSection", "[Options]\nFixedFloat=1", "Font", "Bold", "-1",
             "[Options]\nFixedFloat=1\n[Font]\nBold=-1\n"},
        Edit{"keepsWindowsLineEnds", "[Options]\r\nFixedFloat=1\r\n", "Position", "Options Top",
             "240", "[Options]\r\nFixedFloat=1\r\n[Position]\r\nOptions Top=240\r\n"},
        Edit{"replacesKeyAmongLoneCarriageReturns", "[Options]\rTapeVisible=0\rFixedFloat=1\r",
             "Options", "TapeVisible", "-1", "[Options]\rTapeVisible=-1\rFixedFloat=1\r"},
        Edit{"addsKeyAmongLoneCarriageReturns", "[Options]\rFixedFloat=1\r[Font]\rBold=0",
             "Options", "TapeLength", "40",
             "[Options]\rFixedFloat=1\rTapeLength=40\r[Font]\rBold=0"},
        Edit{"keyAfterAnUnclosedHeaderIsNotInTheSectionBefore",
             "[Options]\nTapeVisible=0\n[Font\nFixedFloat=1\n", "Options", "FixedFloat", "2",
             "[Options]\nTapeVisible=0\nFixedFloat=2\n[Font\nFixedFloat=1\n"},
        Edit{"emptyValue", "[Font]\nName=Arial\n", "Font", "Name", "", "[Font]\nName=\n"},
        Edit{"valueWithEqualsSign", "<none>", "Font", "Name", "a=b", "[Font]\nName=a=b\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Each row spoils one of section, key or value and leaves the others usable, so the refusal can be
// traced to that part.
struct BadWrite {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
};

void PrintTo(const BadWrite& row, std::ostream* os) { *os << row.name; }

class ProfileBadWrite : public ProfileFile, public ::testing::WithParamInterface<BadWrite> {};

TEST_P(ProfileBadWrite, RefusesWhatWouldNotReadBack)
{
    WriteText(ini, kCommented);
    EXPECT_FALSE(
        WritePrivateProfileString(GetParam().section, GetParam().key, GetParam().value, ini));
    // A refused write must leave the existing text byte for byte as it was, not just return false.
    EXPECT_EQ(ReadText(ini), kCommented);
}

// Written out, these would read back as something else: "a=b" as a key splits at its first equals
// sign, ";x" becomes a comment, "]" closes the header early, and a line break in the value starts
// a line of its own, here a new section. An equals sign within a value is fine and is accepted in
// the table above.
INSTANTIATE_TEST_SUITE_P(Names, ProfileBadWrite,
                         ::testing::Values(BadWrite{"emptyKey", "Options", "", "1"},
                                           BadWrite{"equalsInKey", "Options", "a=b", "1"},
                                           BadWrite{"commentKey", "Options", ";x", "1"},
                                           BadWrite{"bracketInSection", "Opt]ions", "Key", "1"},
                                           BadWrite{"lineBreakInValue", "Options", "Key",
                                                    "1\n[Font]"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ProfileFile, UnreadableFileIsNotReplaced)
{
    // A directory cannot be read as a file; a write must not put a one-key file in its place.
    std::filesystem::create_directory(ini);
    EXPECT_FALSE(WritePrivateProfileString("Options", "TapeVisible", "0", ini));
    EXPECT_TRUE(std::filesystem::is_directory(ini));
}

TEST_F(ProfileFile, ReadOnlyFileIsLeftAsItIs)
{
    WriteText(ini, "[Options]\nTapeVisible=-1\n");
    // Replaces the mode as a whole, leaving no write bit for anyone. Root may open such a file for
    // writing, and a rename over it does not ask for the file's mode, so the refusal cannot rest
    // on those calls failing.
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read
                                          | std::filesystem::perms::group_read);
    EXPECT_FALSE(WritePrivateProfileString("Options", "TapeVisible", "0", ini));
    EXPECT_EQ(ReadText(ini), "[Options]\nTapeVisible=-1\n");
}

// The profile directory follows the environment at each call.
class ProfileLocation : public ::testing::Test {
protected:
    // Both variables are saved before HOME is changed. XDG_CONFIG_HOME is left as it is, so each
    // test has to set or unset it itself.
    void SetUp() override
    {
        for (const char* name : {"XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // Copied into a string because a later setenv may invalidate the pointer from getenv.
            // The optional keeps an unset variable apart from an empty one.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("HOME", dir.file("home").c_str(), 1);
    }
    // The environment belongs to the whole process, so tests that run later would otherwise see
    // the scratch paths. Variables that were unset are removed again, not set to an empty text.
    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ScratchDir dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(ProfileLocation, ConfigHomeOrItsDefault)
{
    ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    // Only the path is computed; neither the directory nor the file exists at this point.
    EXPECT_EQ(qwerl::SettingsFilePath(), dir.file("config") + "/qwerl/ROLLSUM.INI");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(qwerl::SettingsFilePath(), dir.file("home") + "/.config/qwerl/ROLLSUM.INI");
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);
    // The XDG specification asks for absolute paths, so a relative one is ignored and the default
    // under HOME is used, as for an empty or unset variable.
    EXPECT_EQ(qwerl::SettingsFilePath(), dir.file("home") + "/.config/qwerl/ROLLSUM.INI");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(qwerl::SettingsFilePath(), dir.file("home") + "/.config/qwerl/ROLLSUM.INI");
    // A bare file name is placed in the settings directory, while an absolute path is taken
    // unchanged.
    EXPECT_EQ(qwerl::ResolveProfilePath("ROLLSUM.INI"), qwerl::SettingsFilePath());
    EXPECT_EQ(qwerl::ResolveProfilePath("/etc/other.ini"), "/etc/other.ini");
}

TEST_F(ProfileLocation, FirstWriteCreatesTheDirectory)
{
    ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    // A read gives its default and must not create the directory as a side effect, which the next
    // check confirms.
    EXPECT_EQ(GetPrivateProfileInt("Options", "FixedFloat", 0, "ROLLSUM.INI"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("config")));

    // Two levels are missing here, "config" and "qwerl" below it; the write has to create both
    // before the file.
    EXPECT_TRUE(WritePrivateProfileString("Options", "FixedFloat", "2", "ROLLSUM.INI"));
    EXPECT_EQ(ReadText(dir.file("config") + "/qwerl/ROLLSUM.INI"), "[Options]\nFixedFloat=2\n");
    EXPECT_EQ(GetPrivateProfileInt("options", "fixedfloat", 0, "ROLLSUM.INI"), 2);
}

} // namespace
