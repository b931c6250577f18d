#include "tape/tapesettings.h"

#include "tape/tests/testfiles.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using qwerl::LoadTapeSettings;
using qwerl::TapeSettings;
using qwerl::testing::CaseName;
using qwerl::testing::ReadText;
using qwerl::testing::ScratchDir;
using qwerl::testing::WriteText;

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

class TapeSettingsFile : public ::testing::Test {
protected:
    ScratchDir dir;
    const std::string ini = dir.file("ROLLSUM.INI");
};

TEST_F(TapeSettingsFile, NoFileGivesTheDefaults)
{
    const TapeSettings s = LoadTapeSettings(ini);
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
    EXPECT_EQ(s, TapeSettings{});
}

TEST_F(TapeSettingsFile, SampleFileLoads)
{
    WriteText(ini, kSampleFile);
    TapeSettings expected;
    expected.fixedFloat = 1;
    expected.pasteAddWhere = 2;
    expected.mainTop = 1200;
    expected.mainLeft = 3000;
    EXPECT_EQ(LoadTapeSettings(ini), expected);
}

TEST_F(TapeSettingsFile, WritersBuildTheSampleFileAndRewriteItUnchanged)
{
    const auto writeSample = [&] {
        EXPECT_TRUE(qwerl::WriteTapeVisible(true, ini));
        EXPECT_TRUE(qwerl::WriteFixedFloat(1, ini));
        EXPECT_TRUE(qwerl::WritePasteOptions(255, 2, 0, ini));
        EXPECT_TRUE(qwerl::WriteWindowPositions(true, 3000, 1200, 240, 240, ini));
        EXPECT_TRUE(qwerl::WriteTapeFont(true, false, 8.25, "MS Sans Serif", ini));
    };
    writeSample();
    EXPECT_EQ(ReadText(ini), kSampleFile);
    writeSample();
    EXPECT_EQ(ReadText(ini), kSampleFile);
}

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
    EXPECT_EQ(LoadTapeSettings(ini), expected);
}

struct Correction {
    const char* line;   // one line of the file, under its section
    const char* section;
    std::function<long long(const TapeSettings&)> field;
    long long expected;
};

void PrintTo(const Correction& row, std::ostream* os) { *os << row.line; }

class TapeSettingsCorrection : public TapeSettingsFile,
                               public ::testing::WithParamInterface<Correction> {};

TEST_P(TapeSettingsCorrection, OutOfRangeValuesAreCorrectedAtLoad)
{
    WriteText(ini, std::string("[") + GetParam().section + "]\n" + GetParam().line + "\n");
    EXPECT_EQ(GetParam().field(LoadTapeSettings(ini)), GetParam().expected) << GetParam().line;
}

const auto kVisible = [](const TapeSettings& s) -> long long { return s.tapeVisible; };
const auto kFixedFloat = [](const TapeSettings& s) -> long long { return s.fixedFloat; };
const auto kTapeLength = [](const TapeSettings& s) -> long long { return s.tapeLength; };
const auto kWhere = [](const TapeSettings& s) -> long long { return s.pasteAddWhere; };
const auto kWhat = [](const TapeSettings& s) -> long long { return s.pasteAddWhat; };
const auto kBold = [](const TapeSettings& s) -> long long { return s.fontBold; };
const auto kItalic = [](const TapeSettings& s) -> long long { return s.fontItalic; };
const auto kSize = [](const TapeSettings& s) -> long long { return s.fontSize; };

INSTANTIATE_TEST_SUITE_P(Values, TapeSettingsCorrection, ::testing::Values(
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
    Correction{"PasteAddWhat=-2", "Options", kWhat, 0},
    Correction{"Bold=0", "Font", kBold, 0},
    Correction{"Italic=-1", "Font", kItalic, 1},
    Correction{"Size=9.75", "Font", kSize, 9},
    Correction{"Size=6", "Font", kSize, 6},
    Correction{"Size=5.9", "Font", kSize, 6},
    Correction{"Size=20.9", "Font", kSize, 20},
    Correction{"Size=72", "Font", kSize, 20},
    Correction{"Size=abc", "Font", kSize, 6}),
    [](const auto& row) { return CaseName(row.param.line); });

TEST_F(TapeSettingsFile, LongFontNameKeepsItsFirst79Characters)
{
    const std::string name = std::string(79, 'N') + "overflow";
    WriteText(ini, "[Font]\nName=" + name + "\n");
    EXPECT_EQ(LoadTapeSettings(ini).fontName, std::string(79, 'N'));
}

TEST_F(TapeSettingsFile, PositionsBeyond16BitsComeBackWhereTheyWere)
{
    EXPECT_TRUE(qwerl::WriteWindowPositions(true, 40000, 70000, -40000, 32768, ini));
    const TapeSettings s = LoadTapeSettings(ini);
    EXPECT_EQ(s.mainLeft, 40000);
    EXPECT_EQ(s.mainTop, 70000);
    EXPECT_EQ(s.optionsLeft, -40000);
    EXPECT_EQ(s.optionsTop, 32768);
}

TEST_F(TapeSettingsFile, PositionsOfAMinimisedWindowKeepTheMainWindowsOldPlace)
{
    WriteText(ini, "[Position]\nMain Top=1200\nMain Left=3000\nOptions Top=240\nOptions Left=240\n");
    EXPECT_TRUE(qwerl::WriteWindowPositions(false, 9, 9, 500, 600, ini));
    EXPECT_EQ(ReadText(ini),
              "[Position]\nMain Top=1200\nMain Left=3000\nOptions Top=600\nOptions Left=500\n");
}

TEST_F(TapeSettingsFile, PositionsAreWrittenTopBeforeLeft)
{
    EXPECT_TRUE(qwerl::WriteWindowPositions(true, 1, 2, 3, 4, ini));
    EXPECT_EQ(ReadText(ini), "[Position]\nMain Top=2\nMain Left=1\nOptions Top=4\nOptions Left=3\n");
}

TEST_F(TapeSettingsFile, TapeVisibleWrittenAsMinusOneOrZero)
{
    EXPECT_TRUE(qwerl::WriteTapeVisible(false, ini));
    EXPECT_EQ(ReadText(ini), "[Options]\nTapeVisible=0\n");
    EXPECT_FALSE(LoadTapeSettings(ini).tapeVisible);
    EXPECT_TRUE(qwerl::WriteTapeVisible(true, ini));
    EXPECT_EQ(ReadText(ini), "[Options]\nTapeVisible=-1\n");
    EXPECT_TRUE(LoadTapeSettings(ini).tapeVisible);
}

struct SizeText {
    double size;
    const char* text;
    int readBack;
};

void PrintTo(const SizeText& row, std::ostream* os) { *os << row.text; }

class TapeSettingsFontSize : public TapeSettingsFile, public ::testing::WithParamInterface<SizeText> {};

TEST_P(TapeSettingsFontSize, WrittenAsShortestDecimalReadAsIntegerPart)
{
    EXPECT_TRUE(qwerl::WriteTapeFont(false, true, GetParam().size, "Courier New", ini));
    EXPECT_EQ(ReadText(ini), std::string("[Font]\nBold=0\nItalic=-1\nSize=") + GetParam().text
                                 + "\nName=Courier New\n");
    EXPECT_EQ(LoadTapeSettings(ini).fontSize, GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TapeSettingsFontSize, ::testing::Values(
    SizeText{8.25, "8.25", 8},
    SizeText{8.0, "8", 8},
    SizeText{9.75, "9.75", 9},
    SizeText{10.5, "10.5", 10},
    SizeText{20.0, "20", 20},
    SizeText{7.8, "7.8", 7}),
    [](const auto& row) { return CaseName(row.param.text); });

TEST_F(TapeSettingsFile, WritesThatFailReportFalseAndChangeNothing)
{
    WriteText(ini, kSampleFile);
    std::filesystem::permissions(ini, std::filesystem::perms::owner_read);
    EXPECT_FALSE(qwerl::WriteTapeVisible(false, ini));
    EXPECT_FALSE(qwerl::WritePasteOptions(100, 1, 1, ini));
    EXPECT_FALSE(qwerl::WriteTapeFont(false, false, 12, "Arial", ini));
    EXPECT_EQ(ReadText(ini), kSampleFile);
}

struct Pull {
    const char* name;
    int left, top, width, height, screenWidth, screenHeight;
    int expectedLeft, expectedTop;
};

void PrintTo(const Pull& row, std::ostream* os) { *os << row.name; }

class PullOntoScreenCase : public ::testing::TestWithParam<Pull> {};

TEST_P(PullOntoScreenCase, OnlyRightAndBottomEdgesAreTested)
{
    const Pull& p = GetParam();
    EXPECT_EQ(qwerl::PullOntoScreen(p.left, p.top, p.width, p.height, p.screenWidth, p.screenHeight),
              (qwerl::ScreenPosition{p.expectedLeft, p.expectedTop}));
}

INSTANTIATE_TEST_SUITE_P(Windows, PullOntoScreenCase, ::testing::Values(
    Pull{"inside", 120, 120, 7650, 5000, 12000, 9000, 120, 120},
    Pull{"touchingBothEdges", 4350, 4000, 7650, 5000, 12000, 9000, 4350, 4000},
    Pull{"pastRightEdge", 60000, 120, 7650, 5000, 12000, 9000, 4350, 120},
    Pull{"pastBottomEdge", 120, 8000, 7650, 5000, 12000, 9000, 120, 4000},
    Pull{"pastBoth", 5000, 4001, 7650, 5000, 12000, 9000, 4350, 4000},
    Pull{"negativeStays", -3000, -200, 7650, 5000, 12000, 9000, -3000, -200},
    Pull{"widerThanScreen", 0, 0, 15000, 5000, 12000, 9000, -3000, 0},
    Pull{"nearLimit", 2147483000, 2147483000, 7650, 5000, 12000, 9000, 4350, 4000}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
