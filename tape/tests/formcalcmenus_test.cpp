// The tape window's File and View menus.
#include "tape/tests/formcalctest.h"

namespace {

using namespace formcalctest;

// ---- File menu -------------------------------------------------------------------------------------

TEST_F(FormCalcTest, NewTapeStartsAFreshTapeAndKeepsTheMemory)
{
    // The low limit makes the loop fill the tape: each round prints 1 +, 2 =, a total and a blank
    // row, 120 rows in all, of which 40 stay.
    writeIni("[Options]\nTapeLength=40\n");
    open();
    type(QStringLiteral("7 F7"));
    for (int i = 0; i < 30; ++i)
        type(QStringLiteral("1 + 2 ="));
    EXPECT_EQ(rowCount(), 40);
    window().mnu_File_Click(FormCalc::FILE_NEW);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Rollsum"));
    EXPECT_EQ(display(), QString());
    // A fresh tape is not without rows: it holds one blank row more than fits in view.
    // printedRows() leaves these out, hence the empty list below.
    EXPECT_EQ(rowCount(), visibleRows() + 1);
    EXPECT_TRUE(printedRows().empty());
    EXPECT_TRUE(control(QStringLiteral("PictureMem"))->isVisible());
    type(QStringLiteral("F6"));
    EXPECT_EQ(display(), QStringLiteral("7."));
}

TEST_F(FormCalcTest, ExitClosesAndWritesThePositions)
{
    FormCalc& w = open();
    // Positions are stored in twips. At 96 dpi a pixel is 15 twips, so 1500 is exactly 100 pixels
    // and comes back without rounding.
    w.move(TwipsPoint(1500, 900));
    w.optionsDialog()->move(TwipsPoint(600, 750));
    // Lets the pending move events be handled before the window closes.
    QTest::qWait(0);
    item("mnu_File_4")->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ini("Position", "Main Left"), "1500");
    EXPECT_EQ(ini("Position", "Main Top"), "900");
    EXPECT_EQ(ini("Position", "Options Left"), "600");
    EXPECT_EQ(ini("Position", "Options Top"), "750");
}

TEST_F(FormCalcTest, ClosingWhileMinimisedKeepsTheStoredWindowPosition)
{
    writeIni("[Position]\nMain Left=1500\nMain Top=900\n");
    FormCalc& w = open();
    // Away from the stored place, so only the rule for minimised windows keeps the stored one.
    w.move(TwipsPoint(300, 450));
    QTest::qWait(0);
    w.showMinimized();
    w.close();
    EXPECT_EQ(ini("Position", "Main Left"), "1500");
    EXPECT_EQ(ini("Position", "Main Top"), "900");
    // The rule for minimised windows holds for the main window alone. The options dialog, which
    // had no stored place, is written with its default one.
    EXPECT_EQ(ini("Position", "Options Left"), "240");
    EXPECT_EQ(ini("Position", "Options Top"), "240");
}

// The positions are written by closing, so a window that is merely hidden must not create the ini
// file.
TEST_F(FormCalcTest, HidingWithoutCloseWritesNothing)
{
    open().hide();
    EXPECT_FALSE(QFile::exists(iniPath()));
}

// ---- View menu -------------------------------------------------------------------------------------

TEST_F(FormCalcTest, TapeVisibleTwiceReturnsToTheFirstWidth)
{
    FormCalc& w = open();
    const QSize wide = w.size();
    // The top left corner has to stay where it is, or the window would jump each time the tape is
    // hidden.
    const QPoint place = w.frameGeometry().topLeft();
    item("mnu_View_0")->trigger();
    EXPECT_FALSE(item("mnu_View_0")->isChecked());
    EXPECT_EQ(w.centralWidget()->size(), TwipsSize(3405, 3345));
    EXPECT_EQ(w.height(), wide.height());
    EXPECT_EQ(w.frameGeometry().topLeft(), place);
    EXPECT_EQ(ini("Options", "TapeVisible"), "0");
    item("mnu_View_0")->trigger();
    EXPECT_TRUE(item("mnu_View_0")->isChecked());
    EXPECT_EQ(w.size(), wide);
    EXPECT_EQ(ini("Options", "TapeVisible"), "-1");
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the user cannot resize the window";
}

// The narrow width is not stored itself: the next window derives it from TapeVisible=0.
TEST_F(FormCalcTest, HiddenTapeOpensNarrowNextTime)
{
    open();
    item("mnu_View_0")->trigger();
    window().close();
    FormCalc& next = open();
    EXPECT_EQ(next.centralWidget()->size(), TwipsSize(3405, 3345));
    EXPECT_FALSE(item("mnu_View_0")->isChecked());
}

struct FormatCase {
    const char* keys;
    // 3 is floating point, 4 and 5 are two and four fixed decimals. The stored value is this index
    // less 3.
    int item; // mnu_View index
    const char* display;
    const char* stored;
};

class FormCalcFormats : public FormCalcTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormCalcFormats, ChoosingAFormatRedrawsTheDisplay)
{
    open();
    type(QString::fromLatin1(GetParam().keys));
    // Taken before the format changes, because only the display may be redrawn. The tape shows
    // numbers as they were printed.
    const std::vector<std::string> rowsBefore = printedRows();
    item(QStringLiteral("mnu_View_%1").arg(GetParam().item).toLatin1().constData())->trigger();
    EXPECT_EQ(display().toStdString(), GetParam().display);
    EXPECT_EQ(ini("Options", "FixedFloat"), GetParam().stored);
    EXPECT_EQ(printedRows(), rowsBefore) << "rows printed before keep their text";
    // The three formats exclude each other, so exactly the chosen one may be checked.
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(item(QStringLiteral("mnu_View_%1").arg(i).toLatin1().constData())->isChecked(),
                  i == GetParam().item);
}

// 1234.5 becomes "1,234.50" or "1,234.5000", and a finished total is redrawn as well. Overflow is
// no number and keeps its text, yet the chosen format is still stored.
INSTANTIATE_TEST_SUITE_P(Modes, FormCalcFormats,
                         ::testing::Values(FormatCase{"1 2 3 4 . 5", 4, "1,234.50", "1"},
                                           FormatCase{"1 2 3 4 . 5", 5, "1,234.5000", "2"},
                                           FormatCase{"1 + 2 =", 4, "3.00", "1"},
                                           FormatCase{"5 / 0 =", 4, "Overflow", "1"},
                                           FormatCase{"5 / 0 =", 3, "Overflow", "0"}));

// The format applies to printed rows and the total alike from the moment it is chosen. Going back
// to floating point turns the 3.00 on the display into "3.".
TEST_F(FormCalcTest, FormatsKeepApplyingToLaterNumbers)
{
    open();
    item("mnu_View_4")->trigger();
    type(QStringLiteral("1 + 2 ="));
    EXPECT_EQ(printedRows(), (std::vector<std::string>{"1.00| +", "2.00| =", "3.00| T", " | "}));
    item("mnu_View_3")->trigger();
    EXPECT_EQ(display(), QStringLiteral("3."));
}

// The size picked in the dialog, the size the tape ends up with, and its text in the ini file.
struct FontCase {
    double chosen;
    double applied;
    const char* stored;
};

class FormCalcFonts : public FormCalcTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FormCalcFonts, ChosenFontSizeIsHeldInSixToTwentyPoints)
{
    open();
    const int rowsBefore = visibleRows();
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPointSizeF(GetParam().chosen);
    chosen.setItalic(true);
    // The scripted dialog hands back this font whatever its size, so the window itself has to hold
    // the size in its limits.
    dialogs.fontAnswers.push_back(chosen);
    item("mnu_View_1")->trigger();
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    EXPECT_EQ(dialogs.fontRequests[0].initial.pointSizeF(), 8.0);
    EXPECT_EQ(dialogs.fontRequests[0].minPoints, 6);
    EXPECT_EQ(dialogs.fontRequests[0].maxPoints, 20);
    const QFont tapeFont = grid()->font();
    EXPECT_EQ(tapeFont.pointSizeF(), GetParam().applied);
    EXPECT_TRUE(tapeFont.italic());
    EXPECT_FALSE(tapeFont.bold());
    EXPECT_EQ(tapeFont.family(), QStringLiteral("DejaVu Sans"));
    // The memory indicator shares the tape's font and has to change with it.
    EXPECT_EQ(control(QStringLiteral("PictureMem"))->font(), tapeFont);
    EXPECT_EQ(ini("Font", "Size"), GetParam().stored);
    EXPECT_EQ(ini("Font", "Bold"), "0");
    EXPECT_EQ(ini("Font", "Italic"), "-1");
    EXPECT_EQ(ini("Font", "Name"), "DejaVu Sans");
    // The tape keeps its height, so larger type shows fewer rows and smaller type more. A case of
    // exactly 8 points, the starting size, would fit neither branch.
    if (GetParam().applied > 8)
        EXPECT_LT(visibleRows(), rowsBefore);
    else
        EXPECT_GT(visibleRows(), rowsBefore);
    // The rows follow the new font: each one is as tall as the layout says, and none is cut.
    EXPECT_EQ(grid()->viewport()->height(),
              visibleRows() * grid()->verticalHeader()->defaultSectionSize());
}

// 48 is cut to 20 and 3 is raised to 6, while 6.5 stays as it is: sizes are not rounded to whole
// points.
INSTANTIATE_TEST_SUITE_P(Sizes, FormCalcFonts,
                         ::testing::Values(FontCase{20, 20, "20"}, FontCase{48, 20, "20"},
                                           FontCase{3, 6, "6"}, FontCase{6.5, 6.5, "6.5"}));

TEST_F(FormCalcTest, CancelledFontDialogChangesNothing)
{
    open();
    type(QStringLiteral("1 +"));
    const QFont before = grid()->font();
    const int rowsBefore = visibleRows();
    // An empty answer stands for Cancel.
    dialogs.fontAnswers.push_back(std::nullopt);
    item("mnu_View_1")->trigger();
    EXPECT_EQ(grid()->font(), before);
    EXPECT_EQ(visibleRows(), rowsBefore);
    // Not even the unchanged font may be stored, so the ini file must not appear.
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(printedRows(), (std::vector<std::string>{"1.| +"}));
}

} // namespace
