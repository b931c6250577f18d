/*
 * Checks the options dialog from the outside: the number its tape length text stands for, the
 * values it is filled with and gives back, the ways to close it, and its layout and keyboard
 * order. Most dialog tests call Fill, show the dialog and wait until it is active, act with mouse
 * or keys, then read the controls or the result, which is 1 for OK and 0 for cancel. Closing hides
 * the dialog but keeps its values, so one object can be shown again within a test. Tables of cases
 * feed the parameterised tests, and their name functions give each case a readable test name.
 */
#include "tape/formoptions.h"

#include "common/ui/dialogs.h"
#include "common/ui/geometry.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using qwerl::FormOptions;
using qwerl::TapeLengthFromText;

// ---- The tape length a text stands for -------------------------------------------------------

struct LengthCase {
    const char* text;
    int expected;
};

class TapeLengthFromTextTest : public ::testing::TestWithParam<LengthCase> {};

// Covers the limits and their neighbours: 39 and 40 give 40, 41 stays 41, 1000 stays and 1001
// falls back to 1000. Fractions are rounded, 100.6 to 101 and 100.4 to 100, and "77x" counts as
// 77. Texts without a leading number end at the lower limit, 40.
TEST_P(TapeLengthFromTextTest, ClampsTheLeadingNumber)
{
    EXPECT_EQ(TapeLengthFromText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TapeLengthFromTextTest,
    ::testing::Values(LengthCase{"255", 255}, LengthCase{"5", 40}, LengthCase{"39", 40},
                      LengthCase{"40", 40}, LengthCase{"41", 41}, LengthCase{"999", 999},
                      LengthCase{"1000", 1000}, LengthCase{"1001", 1000}, LengthCase{"2000", 1000},
                      LengthCase{"99999", 1000}, LengthCase{"1E400", 1000}, LengthCase{"", 40},
                      LengthCase{"0", 40}, LengthCase{"abc", 40}, LengthCase{"-500", 40},
                      LengthCase{"100.6", 101}, LengthCase{"100.4", 100}, LengthCase{"77x", 77}),
    [](const auto& row) {
        // GoogleTest accepts only letters, digits and underscores in a case's name and wants each
        // name once. "100.6" becomes text_100_6, and the empty text needs a word of its own.
        std::string name = row.param.text[0] ? row.param.text : "empty";
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return "text_" + name;
    });

// ---- The dialog ------------------------------------------------------------------------------

class FormOptionsTest : public ::testing::Test {
protected:
    template <typename T>
    T* control(const QString& name)
    {
        T* found = dialog.findChild<T*>(name);
        // EXPECT records a wrong name and the null pointer is still returned, since a function
        // with a return value cannot use ASSERT.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QRadioButton* where(int i)
    {
        return control<QRadioButton>(QStringLiteral("OptionWhere_%1").arg(i));
    }
    QRadioButton* what(int i)
    {
        return control<QRadioButton>(QStringLiteral("OptionWhat_%1").arg(i));
    }
    QLineEdit* box() { return control<QLineEdit>(QStringLiteral("TextTapeLen")); }
    QPushButton* ok() { return control<QPushButton>(QStringLiteral("ButtonOk")); }
    QPushButton* cancel() { return control<QPushButton>(QStringLiteral("ButtonCancel")); }

    void showActive()
    {
        dialog.show();
        // Focus and key handling need the active window, so tests that type or click wait here
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // The checked members of an option group, by index.
    std::vector<int> checkedWhere()
    {
        // Collecting every checked index, not just the first, makes a group with no button or with
        // two buttons checked fail the comparison.
        std::vector<int> on;
        for (int i = 0; i < FormOptions::WhereCount; ++i)
            if (where(i)->isChecked())
                on.push_back(i);
        return on;
    }
    std::vector<int> checkedWhat()
    {
        std::vector<int> on;
        for (int i = 0; i < FormOptions::WhatCount; ++i)
            if (what(i)->isChecked())
                on.push_back(i);
        return on;
    }

    // GoogleTest builds a new fixture for each test, so each starts with a dialog that has not
    // been filled or shown.
    FormOptions dialog;
};

TEST_F(FormOptionsTest, FillShowsTheValuesAndClearsThePreviousSelection)
{
    struct Row {
        int where, what, length;
        std::vector<int> shownWhere, shownWhat;
        const char* shownText;
    };
    // One dialog filled again and again, as the tape window does before each show.
    const Row rows[] =
        {
            {0, 0, 255, {0}, {0}, "255"},   {2, 3, 40, {2}, {3}, "40"},
            {1, 2, 1000, {1}, {2}, "1000"}, {0, 1, 255, {0}, {1}, "255"},
            {9, -1, 300, {0}, {0}, "300"}, // indexes from a damaged settings file
        };
    // The rows run on the same dialog, so each must also undo the checks of the one before. In the
    // last row 9 and -1 lie outside their groups and both fall back to option 0, while the length
    // of 300 is kept.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "Fill(" << row.where << ", " << row.what << ", " << row.length << ")");
        dialog.Fill(row.where, row.what, row.length);
        EXPECT_EQ(checkedWhere(), row.shownWhere);
        EXPECT_EQ(checkedWhat(), row.shownWhat);
        EXPECT_EQ(box()->text(), QString::fromLatin1(row.shownText));
    }
}

TEST_F(FormOptionsTest, OkReadsBackWhatTheUserChose)
{
    dialog.Fill(0, 0, 255);
    showActive();
    QTest::mouseClick(where(2), Qt::LeftButton);
    QTest::mouseClick(what(3), Qt::LeftButton);
    // Selecting the old text makes the typing replace "255"; otherwise the digits would be added
    // to it.
    box()->selectAll();
    QTest::keyClicks(box(), "2000");
    QTest::mouseClick(ok(), Qt::LeftButton);

    EXPECT_EQ(dialog.DialogResult(), 1);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(checkedWhere(), std::vector<int>{2});
    EXPECT_EQ(checkedWhat(), std::vector<int>{3});
    EXPECT_EQ(dialog.pasteAddWhere(), 2);
    EXPECT_EQ(dialog.pasteAddWhat(), 3);
    // The box keeps the text as typed, and the limit is applied when the number is read: "2000"
    // stays on show while TapeLength() gives 1000.
    EXPECT_EQ(dialog.tapeLengthText(), QStringLiteral("2000"));
    EXPECT_EQ(dialog.TapeLength(), 1000);
}

TEST_F(FormOptionsTest, HidingKeepsTheValuesAndThePosition)
{
    dialog.Fill(1, 2, 77);
    dialog.move(300, 200);
    showActive();
    // The position is read after the show, because the window manager may not place the frame
    // exactly where move() asked.
    const QPoint shownAt = dialog.frameGeometry().topLeft();
    QTest::mouseClick(cancel(), Qt::LeftButton);
    ASSERT_FALSE(dialog.isVisible());
    // Cancel does not bring back earlier values; the controls read the same after hiding as
    // before.
    EXPECT_EQ(dialog.pasteAddWhere(), 1);
    EXPECT_EQ(dialog.pasteAddWhat(), 2);
    EXPECT_EQ(dialog.tapeLengthText(), QStringLiteral("77"));

    showActive();
    EXPECT_EQ(dialog.frameGeometry().topLeft(), shownAt);
}

// Every way of closing the dialog, and the result it leaves.
struct CloseCase {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing and get the
    // dialog as an argument.
    void (*close)(FormOptions& dialog);
    int result;
};

// Stands outside the fixture because the lambdas of the case table have no fixture object to call
// control() on. An unknown name gives null.
QWidget* Named(FormOptions& dialog, const char* name)
{
    return dialog.findChild<QWidget*>(QLatin1String(name));
}

// A key pressed while the control has the focus, as the user would press it.
void PressOn(FormOptions& dialog, const char* name, Qt::Key key)
{
    QWidget* w = Named(dialog, name);
    // The focus is set first so that the dialog sees the key as it would from a user in that
    // control, including any default button that depends on the focus.
    w->setFocus();
    QTest::keyClick(w, key);
}

class FormOptionsCloseTest : public FormOptionsTest,
                             public ::testing::WithParamInterface<CloseCase> {};

TEST_P(FormOptionsCloseTest, SetsDialogResultAndHides)
{
    const CloseCase& c = GetParam();
    // Start from the other result so that the close must set it.
    dialog.Fill(0, 0, 255);
    showActive();
    // A case that expects 1 is preceded by a click on Cancel, which leaves 0, and the other way
    // round. As the results are just 0 and 1, 1 - c.result is the opposite one.
    QTest::mouseClick(c.result == 1 ? cancel() : ok(), Qt::LeftButton);
    ASSERT_EQ(dialog.DialogResult(), 1 - c.result);

    // The first click has hidden the dialog, so it is shown again before the close under test.
    showActive();
    c.close(dialog);
    EXPECT_EQ(dialog.DialogResult(), c.result);
    EXPECT_FALSE(dialog.isVisible());
}

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both need a case.
// Closing the window itself counts as cancel and leaves 0.
INSTANTIATE_TEST_SUITE_P(
    Ways, FormOptionsCloseTest,
    ::testing::Values(
        CloseCase{"OkButton",
                  [](FormOptions& d) { QTest::mouseClick(Named(d, "ButtonOk"), Qt::LeftButton); },
                  1},
        CloseCase{
            "CancelButton",
            [](FormOptions& d) { QTest::mouseClick(Named(d, "ButtonCancel"), Qt::LeftButton); }, 0},
        CloseCase{"EnterInTheBox",
                  [](FormOptions& d) { PressOn(d, "TextTapeLen", Qt::Key_Return); }, 1},
        CloseCase{"KeypadEnterInTheBox",
                  [](FormOptions& d) { PressOn(d, "TextTapeLen", Qt::Key_Enter); }, 1},
        CloseCase{"EnterOnAnOption",
                  [](FormOptions& d) { PressOn(d, "OptionWhere_0", Qt::Key_Return); }, 1},
        CloseCase{"EscInTheBox", [](FormOptions& d) { PressOn(d, "TextTapeLen", Qt::Key_Escape); },
                  0},
        CloseCase{"EscOnOk", [](FormOptions& d) { PressOn(d, "ButtonOk", Qt::Key_Escape); }, 0},
        CloseCase{"WindowCloseBox", [](FormOptions& d) { d.close(); }, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The modal show returns once a key has closed the dialog; the keys arrive inside its event loop.
TEST_F(FormOptionsTest, ModalShowEndsWithEnterAsOkAndEscAsCancel)
{
    struct Row {
        Qt::Key key;
        int result;
    };
    // The real dialogs are used here, not scripted ones, because the modal event loop is what is
    // being tested.
    qwerl::QtDialogs dialogs;
    for (const Row row : {Row{Qt::Key_Return, 1}, Row{Qt::Key_Escape, 0}}) {
        SCOPED_TRACE(row.key == Qt::Key_Return ? "Enter" : "Esc");
        dialog.Fill(0, 0, 255);
        // runModal does not return until the dialog closes, so the key press has to be scheduled
        // beforehand; the timer fires inside the modal loop. The row is captured by value.
        QTimer::singleShot(0, &dialog, [this, row] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            box()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), row.key);
        });
        // The value returned by the modal show and the one stored in the dialog must agree, as
        // callers may read either.
        EXPECT_EQ(dialogs.runModal(&dialog), row.result);
        EXPECT_EQ(dialog.DialogResult(), row.result);
    }
}

// ---- The tape length box ----------------------------------------------------------------------

struct TypingCase {
    const char* name;
    const char* start;
    // A backspace must be an entry of its own, since the test compares the whole entry with "\b".
    std::vector<QString> keys; // "\b" is Backspace, anything else is typed
    const char* shown;
};

class TapeLenTypingTest : public FormOptionsTest,
                          public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TapeLenTypingTest, TakesDigitsAndBackspaceOnly)
{
    const TypingCase& c = GetParam();
    dialog.Fill(0, 0, 0);
    // setText replaces whatever Fill has put in the box, so each case begins with exactly its own
    // start text.
    box()->setText(QString::fromLatin1(c.start));
    showActive();
    box()->setFocus();
    // Puts the cursor at the end with nothing selected. If the start text were selected, the first
    // key would replace it and "255" followed by "12" could not give "2551".
    box()->end(false);
    for (const QString& key : c.keys) {
        if (key == QLatin1String("\b"))
            QTest::keyClick(box(), Qt::Key_Backspace);
        else
            QTest::keyClicks(box(), key);
    }
    EXPECT_EQ(box()->text(), QString::fromLatin1(c.shown));
}

// Each key is judged alone: in "12a3" the letter is dropped and the 3 still arrives. Four digits
// are the limit, so after "255" the 1 fits and the 2 is refused. The third backspace in EmptiedBox
// falls on an empty box and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, TapeLenTypingTest,
    ::testing::Values(TypingCase{"Digits", "", {"123"}, "123"},
                      TypingCase{"LetterBetweenDigits", "", {"12a3"}, "123"},
                      TypingCase{"MinusSign", "", {"-5"}, "5"},
                      TypingCase{"DecimalPoint", "", {"1.5"}, "15"},
                      TypingCase{"BlankAndPlus", "", {" +7"}, "7"},
                      TypingCase{"FifthDigit", "", {"99999"}, "9999"},
                      TypingCase{"FifthDigitAfterFill", "255", {"12"}, "2551"},
                      TypingCase{"Backspace", "255", {"\b"}, "25"},
                      TypingCase{"BackspaceThenDigit", "1000", {"\b", "\b", "\b", "5"}, "15"},
                      TypingCase{"EmptiedBox", "40", {"\b", "\b", "\b"}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(FormOptionsTest, PasteTakesDigitsOnly)
{
    struct Row {
        const char* clipboard;
        const char* shown;
    };
    // A paste is judged as a whole, unlike typing: "12x" leaves nothing, where the same keys typed
    // would leave "12". Digits beyond the fourth are cut off, so "12345" gives "1234".
    const Row rows[] = {
        {"77", "77"}, {"12x", ""}, {"-50", ""}, {"1.5", ""}, {"12345", "1234"},
    };
    showActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clipboard);
        // The box is emptied for each row, or a refused paste would show the text of the row
        // before.
        box()->clear();
        box()->setFocus();
        QApplication::clipboard()->setText(QString::fromLatin1(row.clipboard));
        QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box()->text(), QString::fromLatin1(row.shown));
    }
}

// ---- Layout, captions, keyboard order ---------------------------------------------------------

TEST_F(FormOptionsTest, EveryControlShowsItsCaptionInsideTheDialog)
{
    struct Row {
        const char* name;
        const char* caption;
    };
    const Row rows[] = {
        {"FramePaste", "Paste Options"},
        {"FrameWhere", "Add Where"},
        {"OptionWhere_0", "&No additions"},
        {"OptionWhere_1", "Add after each &Number"},
        {"OptionWhere_2", "Add after each &Line"},
        {"FrameWhat", "Add What"},
        {"OptionWhat_0", "+"},
        {"OptionWhat_1", "-"},
        {"OptionWhat_2", "*"},
        {"OptionWhat_3", "/"},
        {"FrameTapeLen", "Tape Length"},
        {"TextTapeLen", ""},
        {"LabelTapeLen", "lines (40-1000)"},
        {"ButtonOk", "OK"},
        {"ButtonCancel", "Cancel"},
    };
    EXPECT_EQ(dialog.objectName(), QStringLiteral("FormOptions"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rollsum Options"));
    // Fill is not called in this test, which is why the table expects the tape length box to be
    // empty.
    showActive();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* w = control<QWidget>(QLatin1String(row.name));
        ASSERT_NE(w, nullptr);
        QString text;
        // The caption is read through the control's base class, as QWidget has no common text.
        // Radio and push buttons are both QAbstractButton.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        else if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text = e->text();
        EXPECT_EQ(text, QString::fromLatin1(row.caption));
        EXPECT_TRUE(w->isVisible());
        // A control's geometry is relative to its parent, and many controls sit in frames, so the
        // corner is mapped to the dialog before the comparison.
        const QRect inDialog(w->mapTo(&dialog, QPoint(0, 0)), w->size());
        EXPECT_TRUE(dialog.rect().contains(inDialog)) << "cut off at the dialog's edge";
        // A child must also fit inside its frame, or the frame clips it.
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << "cut off by its parent";
        // Labels and frames speak their captions; the other controls carry a name.
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QGroupBox*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty());
        }
    }
    EXPECT_EQ(box()->accessibleName(), QStringLiteral("Tape Length"));
    // The caption's "&" marks the shortcut letter and must not appear in the name given to a
    // screen reader.
    EXPECT_EQ(where(1)->accessibleName(), QStringLiteral("Add after each Number"));
}

// The lowest row of a picture's part where a pixel stands out from the part's first pixel (the
// background there), or -1; digits end on the text's baseline.
int LowestInkRow(const QImage& picture, const QRect& part)
{
    // The part's first pixel has to be plain background, so callers must keep borders and text
    // away from that corner.
    const QRgb background = picture.pixel(part.topLeft());
    const auto ink = [background](QRgb pixel) {
        // The difference is taken in grey levels from 0 to 255; more than 96 leaves out faint
        // shading and the pale edges of smoothed letters.
        return std::abs(qGray(pixel) - qGray(background)) > 96;
    };
    // Scanning goes upwards from the bottom, so the first row with ink is the lowest one and the
    // search can stop there.
    for (int y = part.bottom(); y >= part.top(); --y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            if (ink(picture.pixel(x, y)))
                return y;
        }
    }
    return -1;
}

// The tape length box lies inside its frame, below the frame's top line, and the label beside it
// stands on the same line as the box's digits.
TEST_F(FormOptionsTest, TapeLengthBoxSitsInItsFrameInLineWithItsLabel)
{
    dialog.Fill(0, 0, 255);
    showActive();
    // Widget coordinates are used directly as picture coordinates below, which holds while one
    // widget pixel is one picture pixel.
    const QImage picture = dialog.grab().toImage();
    auto* frame = control<QGroupBox>(QStringLiteral("FrameTapeLen"));
    auto* label = control<QLabel>(QStringLiteral("LabelTapeLen"));
    const QRect boxPlace(box()->mapTo(&dialog, QPoint(0, 0)), box()->size());

    // The frame's top line, right of its caption: the first row down that differs from above it.
    const QPoint frameCorner = frame->mapTo(&dialog, QPoint(0, 0));
    // A column 12 pixels in from the right edge keeps clear of the caption on the left and of the
    // frame's corner.
    const int column = frameCorner.x() + frame->width() - 12;
    int line = -1;
    // The search stops at the first change of colour or at the box's bottom. Going past the box's
    // top lets a box that sticks out above the line be found and reported.
    for (int y = frameCorner.y() + 1; line < 0 && y < boxPlace.bottom(); ++y) {
        if (picture.pixel(column, y) != picture.pixel(column, frameCorner.y()))
            line = y;
    }
    ASSERT_GE(line, 0) << "no frame line above the box's bottom";
    EXPECT_LT(line, boxPlace.top()) << "the box stands out above its frame";

    // "255" in the box, "40-1000" in the label (without its parentheses).
    const QMargins inside(3, 3, 3, 3);
    // Three pixels are taken off each side so that the box's own border is not counted as ink.
    const int boxDigits = LowestInkRow(picture, boxPlace.marginsRemoved(inside));
    const QFontMetrics metrics(label->font());
    const QPoint labelCorner = label->mapTo(&dialog, QPoint(0, 0));
    // The width of "lines (" gives the place where "40-1000" begins. The parentheses are left out
    // because they reach below the baseline and would give a lower row than the digits.
    const int digitsLeft = labelCorner.x() + metrics.horizontalAdvance(QStringLiteral("lines ("));
    const QRect digits(digitsLeft, labelCorner.y(),
                       metrics.horizontalAdvance(QStringLiteral("40-1000")), label->height());
    const int labelDigits = LowestInkRow(picture, digits);
    ASSERT_GE(boxDigits, 0);
    ASSERT_GE(labelDigits, 0);
    EXPECT_EQ(labelDigits, boxDigits) << "the label's digits end on another line than the box's";
}

TEST_F(FormOptionsTest, FixedBorderWithoutSystemMenuOrBoxes)
{
    // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    // A twip is 1/1440 inch, so at 96 dots an inch the size is 304 by 232 pixels.
    EXPECT_EQ(dialog.size(), qwerl::TwipsSize(4560, 3480));
    const Qt::WindowFlags flags = dialog.windowFlags();
    // With CustomizeWindowHint Qt no longer adds its default title bar buttons, so the flags
    // tested below would be there only if set on purpose.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    for (Qt::WindowType unwanted : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_FALSE(flags.testFlag(unwanted)) << std::hex << unwanted;
}

TEST_F(FormOptionsTest, OperatorCaptionsAreLargeAndBold)
{
    for (int i = 0; i < FormOptions::WhatCount; ++i) {
        EXPECT_TRUE(what(i)->font().bold());
        EXPECT_DOUBLE_EQ(what(i)->font().pointSizeF(), 13.5);
    }
    // The counter-check: the large bold type belongs to the operators and is not the font of the
    // whole dialog.
    EXPECT_FALSE(where(0)->font().bold());
}

TEST_F(FormOptionsTest, TabGoesFromTheOptionsToTheBoxAndTheButtons)
{
    dialog.Fill(1, 2, 255);
    showActive();
    where(1)->setFocus();
    // Where each Tab lands, named by the first control of its group.
    std::vector<QString> stops;
    // Five Tabs for five groups: each press must leave its group, or the list would come out
    // short.
    for (int i = 0; i < 5; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QString name = focus->objectName();
        // Option buttons are reduced to their group's name, so the first five stops do not depend
        // on which member takes the focus.
        name = name.startsWith(QLatin1String("OptionWhere"))  ? QStringLiteral("OptionWhere")
               : name.startsWith(QLatin1String("OptionWhat")) ? QStringLiteral("OptionWhat")
                                                              : name;
        if (stops.empty() || stops.back() != name)
            stops.push_back(name);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // The last stop keeps its full name. It shows that Tab comes back round to OptionWhere_1, the
    // checked option from Fill(1, 2, 255), and not to the first of the group.
    stops.push_back(QApplication::focusWidget()->objectName());
    const std::vector<QString> expected = {QStringLiteral("OptionWhere"),
                                           QStringLiteral("OptionWhat"),
                                           QStringLiteral("TextTapeLen"),
                                           QStringLiteral("ButtonOk"),
                                           QStringLiteral("ButtonCancel"),
                                           QStringLiteral("OptionWhere_1")};
    EXPECT_EQ(stops, expected);
}

} // namespace
