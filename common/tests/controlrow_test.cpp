/*
 * Builds buttons and labels from layout rows and checks the resulting widgets. A row carries an
 * object name, a caption, a place in twips and, optionally, a font and a spoken name. The tests go
 * from the caption helper through a fully filled row to the defaults, then to font inheritance and
 * the options for default-button behaviour and narrowing. Widgets are created under a parent on
 * the stack, which owns and deletes them, so the tests never free the returned pointers.
 */
#include "common/ui/controlrow.h"

#include "common/ui/legacyfont.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using qwerl::ButtonOptions;
using qwerl::ControlRow;
using qwerl::DialogFont;
using qwerl::FaceFont;
using qwerl::MakeButton;
using qwerl::MakeLabel;
using qwerl::SpokenCaption;
using qwerl::WindowFont;

// Layout tables are constant data; the rows must stay literal types.
constexpr ControlRow ConstantRows[] = {
    {"Enter", "Enter", {1920, 2400, 495, 1095}},
    {"byby", "&Exit", {2580, 2640, 735, 375}, DialogFont},
    {"TCButton_11",
     "\u221A",
     {2775, 1200, 510, 510},
     FaceFont("MS Sans Serif", 12, true),
     "Square root"},
};
// Checked at compile time, so a change that makes the rows or their fonts unusable in constant
// expressions breaks the build rather than a test run.
static_assert(ConstantRows[2].font.points == 12 && ConstantRows[2].place.top == 1200);

TEST(SpokenCaptionTest, DropsTheMnemonicMarkerAndKeepsADoubledAmpersandAsOne)
{
    struct Case {
        const char* caption;
        const char* spoken;
    };
    // Pairs are read from the left: in "&&&Both" the first two give one ampersand and the third is
    // dropped as the marker. A single one at the end marks nothing and disappears too.
    const Case cases[] = {
        {"&Exit", "Exit"},
        {"Add after each &Number", "Add after each Number"},
        {"No marker", "No marker"},
        {"Fish && Chips", "Fish & Chips"},
        {"&&&Both", "&Both"},
        {"&&", "&"},
        {"Trailing&", "Trailing"},
        {"&", ""},
        {"", ""},
    };
    for (const Case& row : cases)
        EXPECT_EQ(SpokenCaption(QString::fromLatin1(row.caption)), QString::fromLatin1(row.spoken))
            << row.caption;
}

TEST(MakeButtonTest, SetsEveryFieldOfTheRow)
{
    QWidget parent;
    const ControlRow row{"TCButton_11",
                         "\u221A",
                         {120, 240, 495, 375},
                         FaceFont("MS Sans Serif", 12, true),
                         "Square root"};
    QPushButton* button = MakeButton(&parent, row, {.focus = Qt::ClickFocus});

    EXPECT_EQ(button->parentWidget(), &parent);
    EXPECT_EQ(button->objectName(), QStringLiteral("TCButton_11"));
    EXPECT_EQ(button->text(), QString(QChar(0x221A)));
    // 120, 240, 495 and 375 divided by 15 give 8, 16, 33 and 25.
    EXPECT_EQ(button->geometry(), QRect(8, 16, 33, 25)); // 15 twips to the pixel, halves rounded up
    // The family is compared with what LegacyFont returns, not with the literal name, so the test
    // holds for whatever family that helper picks.
    const QFont expected = qwerl::LegacyFont(QStringLiteral("MS Sans Serif"), 12, true);
    EXPECT_EQ(button->font().family(), expected.family());
    EXPECT_EQ(button->font().pointSizeF(), 12);
    EXPECT_TRUE(button->font().bold());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Square root"));
    EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);
}

TEST(MakeButtonTest, WithoutASpokenNameTheCaptionIsSpokenWithoutItsMarker)
{
    QWidget parent;
    // The row stops after the place and no options follow, so the spoken name and the focus policy
    // come from the defaults.
    QPushButton* button = MakeButton(&parent, {"past", "&Paste", {60, 2880, 855, 375}});
    EXPECT_EQ(button->text(), QStringLiteral("&Paste"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Paste"));
    EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
}

TEST(MakeButtonTest, TheWindowsFontReachesTheButtonAndTheDialogFontKeepsItOut)
{
    QWidget parent;
    parent.setFont(qwerl::LegacyFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    QPushButton* inherits =
        MakeButton(&parent, {"Command4", "Tape", {2220, 2700, 915, 375}, WindowFont});
    QPushButton* dialog =
        MakeButton(&parent, {"Command1", "Done", {5340, 2700, 1215, 435}, DialogFont});

    // Without WA_SetFont the button has no font of its own and follows its parent, which is why it
    // also takes the 20 points set further down.
    EXPECT_FALSE(inherits->testAttribute(Qt::WA_SetFont));
    EXPECT_EQ(inherits->font(), parent.font());
    EXPECT_EQ(dialog->font().pointSizeF(), QApplication::font("QPushButton").pointSizeF());
    EXPECT_EQ(dialog->font().bold(), QApplication::font("QPushButton").bold());
    EXPECT_NE(dialog->font(), parent.font());

    // A later change of the window's font still stays out of the dialog font's button.
    parent.setFont(qwerl::LegacyFont(QStringLiteral("MS Serif"), 20, true));
    EXPECT_EQ(dialog->font().pointSizeF(), QApplication::font("QPushButton").pointSizeF());
    EXPECT_EQ(inherits->font().pointSizeF(), 20);
}

TEST(MakeButtonTest, AutoDefaultIsQtsOwnUnlessTheOptionsSetIt)
{
    QDialog dialog;
    // Qt turns autoDefault on for a button inside a QDialog and off elsewhere. Each parent is
    // therefore tried with the option unset and with the opposite value, so an option that is
    // ignored cannot pass.
    EXPECT_TRUE(MakeButton(&dialog, ConstantRows[0])->autoDefault());
    EXPECT_FALSE(MakeButton(&dialog, ConstantRows[0], {.autoDefault = false})->autoDefault());
    QWidget window;
    EXPECT_FALSE(MakeButton(&window, ConstantRows[0])->autoDefault());
    EXPECT_TRUE(MakeButton(&window, ConstantRows[0], {.autoDefault = true})->autoDefault());
}

TEST(MakeButtonTest, NarrowsOnlyACaptionTooWideForItsButton)
{
    QWidget parent;
    const ButtonOptions narrow{.narrowToFit = true};
    // 480 twips are 32 pixels: too narrow for the sentence, wide enough for a single digit.
    QPushButton* wide =
        MakeButton(&parent, {"Wide", "A caption far too wide for this key", {0, 0, 480, 480}},
                   narrow);
    QPushButton* fits = MakeButton(&parent, {"Fits", "7", {0, 0, 480, 480}}, narrow);
    QPushButton* untouched =
        MakeButton(&parent, {"Untouched", "A caption far too wide for this key", {0, 0, 480, 480}});

    // A stretch of 100 is the normal width, and 50 is the narrowest accepted here.
    EXPECT_LT(wide->font().stretch(), 100);
    EXPECT_GE(wide->font().stretch(), 50);
    EXPECT_FALSE(fits->testAttribute(Qt::WA_SetFont));
    EXPECT_FALSE(untouched->testAttribute(Qt::WA_SetFont));
}

TEST(MakeLabelTest, SetsTheRowAndSpeaksItsTextUnlessNamed)
{
    QWidget parent;
    QLabel* label = MakeLabel(&parent, {"Label1",
                                        "Read the text box captions",
                                        {300, 480, 2355, 1095},
                                        FaceFont("MS Sans Serif", 13.5, true)});
    QLabel* named =
        MakeLabel(&parent, {"PictureMem", "", {120, 1290, 480, 480}, WindowFont, "Memory in use"});

    EXPECT_EQ(label->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(label->text(), QStringLiteral("Read the text box captions"));
    EXPECT_EQ(label->geometry(), QRect(20, 32, 157, 73));
    EXPECT_EQ(label->font().pointSizeF(), 13.5);
    EXPECT_TRUE(label->font().bold());
    // A label without a spoken name leaves the accessible name empty, while MakeButton fills it
    // from the caption.
    EXPECT_TRUE(label->accessibleName().isEmpty());
    EXPECT_EQ(named->accessibleName(), QStringLiteral("Memory in use"));
    EXPECT_FALSE(named->testAttribute(Qt::WA_SetFont));
}

} // namespace
