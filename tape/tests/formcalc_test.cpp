// The tape window driven as a user drives it: loading, keys into the focused control, clicks on the
// keypad. Each test has its own settings folder.
#include "tape/tests/formcalctest.h"

namespace {

using namespace formcalctest;

// ---- Load ----------------------------------------------------------------------------------------

TEST_F(FormCalcTest, FirstLoadWithoutSettingsFile)
{
    // No writeIni() call comes before this one, so everything expected below is a built-in
    // default, not a value read from a file.
    FormCalc& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tape Calculator"));
    EXPECT_EQ(w.frameGeometry().topLeft(), TwipsPoint(120, 120));
    EXPECT_EQ(w.centralWidget()->size(), TwipsSize(7620, 3345));
    EXPECT_TRUE(item("mnu_View_0")->isChecked());
    EXPECT_TRUE(item("mnu_View_3")->isChecked());
    EXPECT_FALSE(item("mnu_View_4")->isChecked());
    EXPECT_EQ(display(), QString());
    // A fresh tape already holds one row more than fits on the screen, all of them blank, so
    // printedRows() is empty although rowCount() is not zero.
    EXPECT_EQ(rowCount(), visibleRows() + 1);
    EXPECT_TRUE(printedRows().empty());
    EXPECT_FALSE(control(QStringLiteral("PictureMem"))->isVisible());
    EXPECT_EQ(w.TapeLength(), 255);
    EXPECT_EQ(w.PasteAddWhere(), 0);
    EXPECT_EQ(w.PasteAddWhat(), 0);
    EXPECT_EQ(w.TapeFileName(), QString());
    EXPECT_FALSE(w.optionsDialog()->isVisible());
    // The dialog gets its place while the main window loads, so it can be read here although the
    // dialog is still hidden.
    EXPECT_EQ(w.optionsDialog()->frameGeometry().topLeft(), TwipsPoint(240, 240));
    const QFont tapeFont = grid()->font();
    EXPECT_EQ(tapeFont.pointSizeF(), 8.0);
    EXPECT_TRUE(tapeFont.bold());
    EXPECT_FALSE(tapeFont.italic());
    EXPECT_EQ(control(QStringLiteral("PictureMem"))->font(), tapeFont);
    // Loading writes nothing.
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Offscreen there is no keyboard to ask: the indicator says so instead of guessing.
    EXPECT_EQ(control(QStringLiteral("NumLockState"))->accessibleDescription(),
              QStringLiteral("Num Lock state unknown"));
}

TEST_F(FormCalcTest, LoadLeavesTheNativeWindowToTheShowSoItsPlaceIsTheFrames)
{
    // Once the native window exists, move() places the inside; under a window manager a stored
    // place would then put the caption above where it was.
    writeIni("[Position]\nMain Left=1500\nMain Top=0\n");
    showLauncher();
    // The window is built directly and never shown, because the checks below are about its state
    // between construction and the first show.
    FormCalc loaded(dialogs, settings);
    // Qt sets this attribute when a widget gets its native window. Any call in the constructor
    // that creates one early, such as asking for the window id, would fail here.
    EXPECT_FALSE(loaded.testAttribute(Qt::WA_WState_Created));
    EXPECT_EQ(loaded.windowHandle(), nullptr);
    EXPECT_EQ(loaded.pos(), TwipsPoint(1500, 0));
}

TEST_F(FormCalcTest, ControlsSitWhereTheLayoutPutsThemAndAreFullyVisible)
{
    open();
    const struct {
        const char* name;
        QRect rect;
    } places[] = {
        {"ButtonPanel", TwipsRect(0, 0, 3405, 3345)},
        {"PanelResult", TwipsRect(120, 120, 3165, 495)},
        {"TCButton_0", TwipsRect(720, 2730, 495, 495)},
        {"TCButton_11", TwipsRect(2775, 1200, 510, 510)},
        {"TCButton_15", TwipsRect(120, 2850, 525, 375)},
        {"TCButton_28", TwipsRect(2265, 690, 510, 510)},
        {"PictureMem", TwipsRect(120, 1290, 480, 480)},
        {"NumLockState", TwipsRect(1740, 2790, 420, 420)},
        {"TapePanel", TwipsRect(3405, 0, 4215, 3345)},
    };
    // geometry() is relative to the parent. The two panels share the client area side by side:
    // ButtonPanel ends at 3405, where TapePanel begins, and 3405 + 4215 gives the 7620 expected of
    // the client width at first load.
    for (const auto& place : places)
        EXPECT_EQ(control(QLatin1String(place.name))->geometry(), place.rect) << place.name;
    EXPECT_EQ(grid()->geometry().topLeft(), TwipsPoint(75, 90));
    // The height passed here is a filler, as just the width is compared.
    EXPECT_EQ(grid()->width(), TwipsSize(4050, 0).width());

    // Every control lies inside its parent, and the client area lies below the menu bar.
    const QWidget* client = window().centralWidget();
    EXPECT_GE(client->geometry().top(), window().menuBar()->geometry().bottom());
    EXPECT_TRUE(window().rect().contains(client->geometry()));
    for (const char* panel : {"ButtonPanel", "TapePanel"}) {
        const QWidget* parent = control(QLatin1String(panel));
        EXPECT_TRUE(client->rect().contains(parent->geometry())) << panel;
        // Direct children are enough and also required: a grandchild's geometry() is relative to
        // its own parent and can't be compared with this panel's rect().
        for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(parent->rect().contains(child->geometry()))
                << child->objectName().toStdString();
    }
    // Both tape columns fit beside the scroll bar, so the tape never needs to scroll sideways.
    EXPECT_LE(grid()->columnWidth(0) + grid()->columnWidth(1), grid()->viewport()->width());
}

TEST_F(FormCalcTest, KeypadCaptionsAndNames)
{
    open();
    const struct {
        int index;
        const char* caption;
        const char* name;
    } keys[] = {{0, "0", "0"},
                {10, ".", "Decimal point"},
                {11, "\u221A", "Square root"},
                {13, "1/x", "Reciprocal"},
                {21, "\u2190", "Backspace"},
                {22, "\u00B1", "Change sign"},
                {23, "\u2191", "Paper advance"},
                {28, "^", "Power"}};
    for (const auto& key : keys) {
        // The captions hold characters outside Latin-1, such as U+221A, so they must be decoded as
        // UTF-8.
        EXPECT_EQ(button(key.index)->text(), QString::fromUtf8(key.caption)) << key.index;
        EXPECT_EQ(button(key.index)->accessibleName(), QString::fromUtf8(key.name)) << key.index;
    }
    for (int i = 0; i < qwerl::KeyCount; ++i) {
        EXPECT_TRUE(button(i)->font().bold()) << i;
        // The buttons take the focus when their key is typed, but Tab must not walk through them.
        // TabIntoTheTapeMarksTheLastPrintedRow relies on this when one Tab leads from the equals
        // button to the tape.
        EXPECT_FALSE(button(i)->focusPolicy() & Qt::TabFocus) << i;
    }
    EXPECT_EQ(button(0)->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    EXPECT_EQ(button(15)->palette().color(QPalette::ButtonText), QColor(128, 0, 128));
    EXPECT_EQ(button(19)->palette().color(QPalette::ButtonText), QColor(192, 0, 0));
    EXPECT_EQ(button(0)->font().pointSizeF(), 13.5);
    EXPECT_EQ(button(22)->font().pointSizeF(), 18.0);
    const QLabel* result = control<QLabel>(QStringLiteral("PanelResult"));
    // With no accessible name set, Qt's accessibility support falls back to the label's text, so a
    // screen reader gets the current number. A fixed name would hide it.
    EXPECT_TRUE(result->accessibleName().isEmpty()) << "the display's text is its name";
    EXPECT_FALSE(result->accessibleDescription().isEmpty());
    EXPECT_EQ(result->font().pointSizeF(), 12.0);
    EXPECT_TRUE(result->font().bold());
}

TEST_F(FormCalcTest, LoadWithHandWrittenSettings)
{
    // The section and key names differ in case from the "[Position]" and "Main Left" used in other
    // tests, so this also checks that they are found whatever their case.
    writeIni("[options]\n"
             "tapevisible=0\n"
             "FIXEDFLOAT=2\n"
             "tapelength=50\n"
             "pasteaddwhere=2\n"
             "pasteaddwhat=3\n"
             "[position]\n"
             "main left=999999\n"
             "main top=600\n"
             "options left=300\n"
             "options top=450\n"
             "[font]\n"
             "bold=0\n"
             "italic=1\n"
             "size=9.75\n"
             "name=DejaVu Sans\n");
    showLauncher();
    FormCalc& w = open();
    // With the tape hidden the client area shrinks to ButtonPanel's width, 3405, and keeps its
    // height.
    EXPECT_EQ(w.centralWidget()->size(), TwipsSize(3405, 3345));
    EXPECT_FALSE(item("mnu_View_0")->isChecked());
    // FIXEDFLOAT=2 checks item 5 and clears item 3, the one checked by default. The same setting
    // explains the four decimals of the display at the end of this test.
    EXPECT_TRUE(item("mnu_View_5")->isChecked());
    EXPECT_FALSE(item("mnu_View_3")->isChecked());
    EXPECT_EQ(w.TapeLength(), 50);
    EXPECT_EQ(w.PasteAddWhere(), 2);
    EXPECT_EQ(w.PasteAddWhat(), 3);
    // "Main Left" beyond the screen: the right edge touches the screen's right edge.
    const QRect screen = w.screen()->geometry();
    // QRect::right() is left + width - 1 on both sides, so equal values mean that the last pixel
    // columns coincide.
    EXPECT_EQ(w.frameGeometry().right(), screen.right());
    EXPECT_EQ(w.frameGeometry().top(), qwerl::TwipsToPixels(600));
    EXPECT_EQ(w.optionsDialog()->frameGeometry().topLeft(), TwipsPoint(300, 450));
    const QFont tapeFont = grid()->font();
    // The stored size 9.75 comes out as 9 points, not as the stored fraction.
    EXPECT_EQ(tapeFont.pointSizeF(), 9.0);
    EXPECT_FALSE(tapeFont.bold());
    EXPECT_TRUE(tapeFont.italic());
    EXPECT_EQ(tapeFont.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(rowCount(), visibleRows() + 1);
    // type() takes key names separated by spaces, so this is the key 1 followed by the key 2.
    type(QStringLiteral("1 2"));
    EXPECT_EQ(display(), QStringLiteral("12.0000"));
}

TEST_F(FormCalcTest, OptionsDialogBeyondTheScreenIsPulledBack)
{
    writeIni("[Position]\nOptions Left=99999\nOptions Top=99999\n");
    showLauncher();
    FormCalc& w = open();
    const QRect screen = w.screen()->geometry();
    w.optionsDialog()->show();
    // The window system's frame is known for certain once the window is on the screen, and
    // frameGeometry() must include it for the edges to match.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.optionsDialog()));
    // The rectangle is copied while the dialog is still visible, so hiding it afterwards can't
    // change what is compared.
    const QRect dialog = w.optionsDialog()->frameGeometry();
    w.optionsDialog()->hide();
    EXPECT_EQ(dialog.right(), screen.right());
    EXPECT_EQ(dialog.bottom(), screen.bottom());
}

// ---- Keys and clicks -------------------------------------------------------------------------------

struct KeyCase {
    // Key names separated by spaces; the space bar itself is therefore spelled "Space".
    const char* keys;
    const char* display;
    // The printed rows from oldest to newest, with "|" between the two columns. The sign column
    // starts with a space, as in "12.| +". The blank row after a total holds a space in both
    // columns, " | ", while a paper advance row is empty in both, "|".
    std::vector<std::string> rows;
};

// Every KeyCase runs as a test of its own with a new fixture, so no case inherits an entry, a
// pending operator or memory from the one before.
class FormCalcKeys : public FormCalcTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FormCalcKeys, TypedKeysReachDisplayAndTape)
{
    open();
    type(QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(display().toStdString(), GetParam().display);
    EXPECT_EQ(printedRows(), GetParam().rows);
}

// Some cases worth tracing: in "1 2 + * 3 =" the second operator replaces the first before
// anything is added, so one row "12.| *" is printed and the total is 36. In "2 0 0 + 1 0 %" the
// percentage is taken of the first operand: 10% of 200 is 20, the total is 220, and the tape still
// shows the typed 10. After an overflow a digit is ignored until Esc, which then prints no "Clear"
// row, unlike the Esc in "7 Esc". Memory survives Esc, as "5 F7 Esc F6" shows.
INSTANTIATE_TEST_SUITE_P(
    Sequences, FormCalcKeys,
    ::testing::Values(KeyCase{"1 2 + 3 =", "15.", {"12.| +", "3.| =", "15.| T", " | "}},
                      KeyCase{"1 2 + 3 Enter", "15.", {"12.| +", "3.| =", "15.| T", " | "}},
                      KeyCase{"1 2 + * 3 =", "36.", {"12.| *", "3.| =", "36.| T", " | "}},
                      KeyCase{"2 0 0 + 1 0 %", "220.", {"200.| +", "10.| %=", "220.| T", " | "}},
                      KeyCase{"5 / 0 = 7", "Overflow", {"5.| /", "0.| =", "Overflow| "}},
                      KeyCase{"5 / 0 = Esc", "0.", {"5.| /", "0.| =", "Overflow| "}},
                      KeyCase{"7 Esc", "0.", {"Clear| "}}, KeyCase{"9 F3", "3.", {"9.| SQ"}},
                      KeyCase{"4 F4", "0.25", {"4.| 1/"}}, KeyCase{"F2 5", "-5.", {}},
                      KeyCase{"1 2 3 Back", "12.", {}}, KeyCase{"1 2 Del", "0.", {}},
                      KeyCase{"5 F7 Esc F6", "5.", {"Clear| "}}, KeyCase{"5 F8 F8 F6", "10.", {}},
                      KeyCase{"1 + F9 2 =", "3.", {"1.| +", "|", "2.| =", "3.| T", " | "}},
                      // Space never clicks the focused keypad button, and letters do nothing.
                      KeyCase{"1 Space 2 x", "12.", {}},
                      KeyCase{"2 ^ 1 0 =", "1,024.", {"2.| ^", "10.| =", "1,024.| T", " | "}}));

TEST_F(FormCalcTest, TheKeypadsDecimalKeyIsAPointWhateverItTypes)
{
    open();
    // A German layout's keypad gives "," for its decimal key.
    for (const Qt::Key decimal : {Qt::Key_Comma, Qt::Key_Period}) {
        SCOPED_TRACE(decimal);
        // Esc drops the result of the previous pass, so that both passes start from an empty
        // entry.
        type(QStringLiteral("Esc 1 2"));
        // The keypad modifier is what tells this key from the comma of the main keyboard. The
        // entry becomes 12.5, and adding 1 gives 13.5.
        QTest::keyClick(QApplication::focusWidget(), decimal, Qt::KeypadModifier);
        type(QStringLiteral("5 + 1 ="));
        EXPECT_EQ(display(), QStringLiteral("13.5"));
    }
    // The main keyboard's comma is still ignored, as a thousands separator.
    type(QStringLiteral("Esc 1 , 5 + 1 ="));
    // The ignored comma leaves 15, and 15 + 1 is 16. Taken as a point it would have given 2.5.
    EXPECT_EQ(display(), QStringLiteral("16."));
}

TEST_F(FormCalcTest, ClicksOnTheKeypadCalculateWithoutPressedLook)
{
    open();
    for (const qwerl::TapeKey key : {qwerl::DigitKey(7), qwerl::TapeKey::BTN_ADD,
                                     qwerl::DigitKey(3), qwerl::TapeKey::BTN_EQUALS})
        QTest::mouseClick(button(key), Qt::LeftButton);
    EXPECT_EQ(display(), QStringLiteral("10."));
    EXPECT_EQ(printedRows(), (std::vector<std::string>{"7.| +", "3.| =", "10.| T", " | "}));
    EXPECT_FALSE(control<QObject>(QStringLiteral("Timer1")) == nullptr);
    // A typed key starts this timer to let its button go later. A mouse click must leave the timer
    // stopped, as there is no pressed look to end.
    EXPECT_FALSE(window().findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    EXPECT_FALSE(button(qwerl::TapeKey::BTN_EQUALS)->isDown());
}

TEST_F(FormCalcTest, KeyShowsItsButtonPressedUntilTheTimerReleasesIt)
{
    open();
    auto* timer = window().findChild<QTimer*>(QStringLiteral("Timer1"));
    // The pointer is dereferenced below, so the test has to stop here if the timer is not found.
    ASSERT_NE(timer, nullptr);
    type(QStringLiteral("5"));
    EXPECT_TRUE(button(5)->isDown());
    EXPECT_TRUE(button(5)->hasFocus());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 300);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    // The spy is in place before wait() runs the event loop. The limit of 5000 ms is far above the
    // 300 ms interval, so a slow machine doesn't fail the test.
    QSignalSpy released(timer, &QTimer::timeout);
    ASSERT_TRUE(released.wait(5000));
    EXPECT_FALSE(button(5)->isDown());
    // The window's own record must be cleared along with the button's look; otherwise the next key
    // would find a button still noted as pressed.
    EXPECT_EQ(window().PressedButton(), std::nullopt);
    EXPECT_EQ(display(), QStringLiteral("5."));
}

TEST_F(FormCalcTest, NextKeyReleasesThePressedButtonAtOnce)
{
    open();
    type(QStringLiteral("5 +"));
    // The second key itself releases the first button, without waiting for the 300 ms to run out.
    // Two buttons are never left looking pressed by fast typing.
    EXPECT_FALSE(button(5)->isDown());
    EXPECT_TRUE(button(qwerl::TapeKey::BTN_ADD)->isDown());
    EXPECT_TRUE(button(qwerl::TapeKey::BTN_ADD)->hasFocus());
    // A key that maps to no button only releases the one shown pressed.
    type(QStringLiteral("x"));
    EXPECT_FALSE(button(qwerl::TapeKey::BTN_ADD)->isDown());
    EXPECT_EQ(display(), QStringLiteral("5."));
    type(QStringLiteral("F5"));
    // F5 is typed while no button is shown pressed, so pressing must also work when there is
    // nothing to release first.
    EXPECT_TRUE(button(qwerl::TapeKey::BTN_MCLEAR)->isDown());
}

TEST_F(FormCalcTest, KeysReachTheCalculatorFromAMenuBarThatKeptTheFocus)
{
    open();
    // A dialog opened through the menus from the keyboard gives the focus back to the menu bar.
    window().menuBar()->setFocus(Qt::MenuBarFocusReason);
    ASSERT_TRUE(window().menuBar()->hasFocus());
    type(QStringLiteral("5 + 2 Enter"));
    EXPECT_EQ(display(), QStringLiteral("7."));
    // The focus has moved from the menu bar to the button of the last key, so later keys no longer
    // depend on the menu bar passing them on.
    EXPECT_TRUE(button(qwerl::TapeKey::BTN_EQUALS)->hasFocus());
}

// A menu opened from the keyboard or with the mouse and closed with one Esc leaves the menu bar
// walked from the keyboard; the keys are the calculator's again all the same.
TEST_F(FormCalcTest, KeysReachTheCalculatorAfterAMenuClosedWithEsc)
{
    // Three passes: Alt+V with keys at once, the mouse with keys at once, and Alt+V with the keys
    // sent after the event loop has run.
    for (const auto& [byMouse, wait] : {std::pair{false, false}, {true, false}, {false, true}}) {
        SCOPED_TRACE(byMouse ? "opened with the mouse" : "opened with Alt+V");
        SCOPED_TRACE(wait ? "keys after the event loop ran" : "keys at once");
        // Each pass needs a fresh calculator: "1 2" is expected to read "12." with no Esc before
        // it.
        open();
        QMenuBar* bar = window().menuBar();
        if (byMouse) {
            // actionGeometry() gives the title's rectangle in the menu bar's own coordinates,
            // which is what mouseClick() on the bar expects.
            const QRect view = bar->actionGeometry(item("mnu_Main_2"));
            QTest::mouseClick(bar, Qt::LeftButton, {}, view.center());
        } else {
            QTest::keyClick(&window(), Qt::Key_V, Qt::AltModifier);
        }
        // The popup may open after the click or key call has returned, so the condition is polled
        // with the event loop running.
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        ASSERT_EQ(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnu_View"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        // Offscreen the closed popup stays the active window; a window system gives the
        // activation back to the window the menu belongs to.
        if (wait)
            QTest::qWait(20);
        QApplication::setActiveWindow(&window());
        ASSERT_TRUE(window().isActiveWindow());
        if (wait) {
            // Once the event loop has run, the menu bar must have given up the focus and its
            // highlight before any key is typed.
            EXPECT_NE(QApplication::focusWidget(), bar);
            EXPECT_EQ(bar->activeAction(), nullptr) << "the menu bar's highlight is gone";
        } else {
            // This is the precondition of the passes without a wait: if the bar had already lost
            // the focus, the keys below would prove nothing.
            ASSERT_EQ(QApplication::focusWidget(), bar)
                << "the menu bar is walked from the keyboard";
        }
        type(QStringLiteral("1 2"));
        EXPECT_EQ(display(), QStringLiteral("12."));
        EXPECT_FALSE(bar->hasFocus());
        EXPECT_EQ(bar->activeAction(), nullptr);
    }
}

// WCAG's relative luminance and contrast ratio of two colours.
double Luminance(const QColor& colour)
{
    // Undoes the sRGB gamma of one channel, given as 0 to 1: a straight line near black and a
    // power curve above it.
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has a luminance of 1 and black of 0.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
           + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Putting the lighter colour on top makes the order of the arguments irrelevant, and the 0.05
    // keeps the divisor above zero for black. White on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The white caption of a pending operator needs a dark face to be read; the face comes back with
// the black caption.
TEST_F(FormCalcTest, PendingOperatorKeyGetsAFaceItsWhiteCaptionReadsOn)
{
    open();
    // The luminance of 96 grey is about 0.117, so white on it has a contrast of about 6.3. On the
    // normal 192 grey white would reach about 1.8, while black reaches about 11.5.
    const QColor litFace(96, 96, 96);
    const QColor face(192, 192, 192);
    // Checks all operator keys, not just the lit one, so a key that stays lit after another took
    // over is noticed. std::nullopt equals no key and so means that none may be lit.
    auto expectKeys = [this, &litFace, &face](std::optional<qwerl::TapeKey> lit) {
        for (const qwerl::TapeKey key : qwerl::OperatorKeys) {
            const QPalette palette = button(key)->palette();
            const QColor caption = palette.color(QPalette::ButtonText);
            const std::size_t index = qwerl::KeyIndex(key);
            EXPECT_EQ(palette.color(QPalette::Button), key == lit ? litFace : face) << index;
            EXPECT_EQ(caption, key == lit ? QColor(Qt::white) : QColor(Qt::black)) << index;
            // 4.5 is WCAG's minimum contrast for text of normal size at level AA.
            EXPECT_GT(Contrast(palette.color(QPalette::Button), caption), 4.5) << index;
        }
    };
    type(QStringLiteral("1 2 +"));
    expectKeys(qwerl::TapeKey::BTN_ADD);
    // No number was typed since the plus, so the division replaces it as the pending operator and
    // the light moves with it.
    type(QStringLiteral("/"));
    expectKeys(qwerl::TapeKey::BTN_DIV);
    type(QStringLiteral("3 ="));
    expectKeys(std::nullopt);
}

TEST_F(FormCalcTest, PendingOperatorHasAWhiteCaption)
{
    open();
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    type(QStringLiteral("1 2 +"));
    EXPECT_EQ(button(qwerl::TapeKey::BTN_ADD)->palette().color(QPalette::ButtonText), white);
    type(QStringLiteral("*"));
    EXPECT_EQ(button(qwerl::TapeKey::BTN_ADD)->palette().color(QPalette::ButtonText), black);
    EXPECT_EQ(button(qwerl::TapeKey::BTN_MUL)->palette().color(QPalette::ButtonText), white);
    type(QStringLiteral("3 ="));
    EXPECT_EQ(button(qwerl::TapeKey::BTN_MUL)->palette().color(QPalette::ButtonText), black);
}

TEST_F(FormCalcTest, MemoryIndicatorFollowsTheMemory)
{
    open();
    QWidget* memory = control(QStringLiteral("PictureMem"));
    // The indicator starts hidden; adding 5 to the memory shows it, and F5, the memory clear key,
    // hides it again.
    type(QStringLiteral("5 F8"));
    EXPECT_TRUE(memory->isVisible());
    type(QStringLiteral("F5"));
    EXPECT_FALSE(memory->isVisible());
}

TEST_F(FormCalcTest, RightArrowInTheTapeDoesNothingAndTheTapeNeverScrollsSideways)
{
    open();
    type(QStringLiteral("1 2 + 3 ="));
    grid()->setFocus();
    // The last row is the blank one after the total, so this is the total's row, "15.", in the
    // number column.
    const QModelIndex start = grid()->model()->index(rowCount() - 2, 0);
    grid()->setCurrentIndex(start);
    type(QStringLiteral("Right"));
    EXPECT_EQ(grid()->currentIndex(), start);
    // The click makes the sign column current, which could make a view scroll sideways to show the
    // cell.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualRect(grid()->model()->index(rowCount() - 1, 1)).center());
    EXPECT_EQ(grid()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid()->currentIndex().column(), 1);
    type(QStringLiteral("Right"));
    // From the sign column the same key does move: the current cell goes back to the number
    // column.
    EXPECT_EQ(grid()->currentIndex().column(), 0);
}

TEST_F(FormCalcTest, DigitsTypedIntoTheTapeLeaveItsSelectionAlone)
{
    open();
    type(QStringLiteral("1 + 2 + 3 ="));
    // The last five rows are 1 +, 2 +, 3 =, 6 T and the blank row. So last - 4 is the row of the 1
    // and last - 3 that of the 2, and the selection spans both columns of these two.
    const int last = rowCount() - 1;
    const QItemSelection rows(grid()->model()->index(last - 4, 0),
                              grid()->model()->index(last - 3, 1));
    // The focus is given first and the selection made afterwards, so nothing that taking the focus
    // does to the selection can disturb the one under test.
    grid()->setFocus();
    grid()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    type(QStringLiteral("3"));
    EXPECT_EQ(grid()->selectionModel()->selection(), rows);
    EXPECT_TRUE(button(3)->hasFocus());
}

// Tab into the tape from a keypad button makes the last printed row, the total above its blank
// row, the current row, selected and in view; Up and Shift+Up go on from there.
TEST_F(FormCalcTest, TabIntoTheTapeMarksTheLastPrintedRow)
{
    open();
    ASSERT_TRUE(grid()->hasFocus());
    EXPECT_EQ(grid()->currentIndex().row(), rowCount() - 1) << "a fresh tape: the newest row";
    EXPECT_FALSE(grid()->selectionModel()->hasSelection()) << "nothing printed to mark";

    // Typing moves the focus from the tape to the keypad, which sets up the Tab from the equals
    // button below.
    type(QStringLiteral("1 + 2 + 3 ="));
    // Scrolled back: the row is brought into view.
    grid()->verticalScrollBar()->setValue(0);
    ASSERT_TRUE(button(qwerl::TapeKey::BTN_EQUALS)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(grid()->hasFocus());
    const QModelIndex current = grid()->currentIndex();
    EXPECT_EQ(current.data().toString(), QStringLiteral("6."));
    EXPECT_EQ(current.row(), rowCount() - 2) << "above the total's blank row";
    // selectedRows() returns the first column's index of each fully selected row, so this proves
    // both that one row is selected and that the current cell is in the number column.
    EXPECT_EQ(grid()->selectionModel()->selectedRows(), QModelIndexList{current});
    EXPECT_TRUE(grid()->viewport()->rect().contains(grid()->visualRect(current)));

    // Shift+Up extends the selection from the total to the row above, so the copy below has two
    // rows in tape order, with a tab between the columns and CRLF after each row, the last
    // included.
    QTest::keyClick(grid(), Qt::Key_Up, Qt::ShiftModifier);
    item("mnu_Edit_0")->trigger(); // Copy
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("3.\t =\r\n6.\t T\r\n"));
    // Without Shift the step starts from the row of the 3, where the extended selection ended, and
    // the selection shrinks to the new row alone.
    QTest::keyClick(grid(), Qt::Key_Up);
    EXPECT_EQ(grid()->currentIndex().data().toString(), QStringLiteral("2."));
    EXPECT_EQ(grid()->selectionModel()->selectedRows().size(), 1);
}

// Notes whether a widget itself is handed a key that types a character.
class TypedCharacterSpy : public QObject {
public:
    bool typed = false;

protected:
    // A filter installed on a widget sees an event before the widget handles it. Returning false
    // passes the event on, so watching doesn't change the outcome.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Arrow and function keys have an empty text and don't count. The type is tested first
        // because the cast holds for key events alone.
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty())
            typed = true;
        return false;
    }
};

TEST_F(FormCalcTest, TypedCharactersNeverReachTheTapesItemSearch)
{
    // Under X11 the grid's type-ahead search jumped to the oldest row starting with the digit.
    open();
    type(QStringLiteral("2 + 1 +"));
    grid()->setFocus();
    TypedCharacterSpy spy;
    grid()->installEventFilter(&spy);
    for (const char* keys : {"2", "x", "Esc", "Back"}) {
        // The focus is put back before each key, since the key before may have moved it to a
        // keypad button and the grid would then not be tested.
        grid()->setFocus();
        type(QString::fromLatin1(keys));
        EXPECT_FALSE(spy.typed) << keys;
    }
    grid()->removeEventFilter(&spy);
    // The keys are kept from the grid but not lost: Esc has cleared the entry, and Backspace on
    // the cleared entry leaves it at zero.
    EXPECT_EQ(display(), QStringLiteral("0."));
}

TEST_F(FormCalcTest, TapeScrollsItsNewestRowIntoViewAndKeepsItsLength)
{
    open();
    for (int i = 0; i < 30; ++i)
        type(QStringLiteral("1 +"));
    // The scroll bar counts in rows and its value is the top visible row. With rowCount() -
    // visibleRows() at the top, the bottom visible row is rowCount() - 1, the newest.
    EXPECT_EQ(grid()->verticalScrollBar()->value(), rowCount() - visibleRows());
    const QModelIndex newest = grid()->model()->index(rowCount() - 1, 0);
    EXPECT_EQ(newest.data().toString(), QStringLiteral("1."));
    EXPECT_TRUE(grid()->viewport()->rect().contains(grid()->visualRect(newest)));
}

TEST_F(FormCalcTest, TapeScrolledBackStaysUntilTheNextPrintedRow)
{
    open();
    for (int i = 0; i < 30; ++i)
        type(QStringLiteral("1 +"));
    QScrollBar* scroll = grid()->verticalScrollBar();
    scroll->setValue(3);
    // Keys that print nothing leave the user's view of old rows alone.
    type(QStringLiteral("5 Back 7"));
    EXPECT_EQ(scroll->value(), 3);
    // Choosing this menu item prints no row either, so the view must stay where the user left it.
    item("mnu_View_4")->trigger();
    EXPECT_EQ(scroll->value(), 3);
    // The plus prints the pending 7 as a new row, and that is what brings the view back to the
    // end.
    type(QStringLiteral("+"));
    EXPECT_EQ(scroll->value(), rowCount() - visibleRows());
    scroll->setValue(3);
    // The row of a paper advance is blank but counts as printed, so it scrolls the tape as well.
    type(QStringLiteral("F9"));
    EXPECT_EQ(scroll->value(), rowCount() - visibleRows()) << "paper advance";
}

} // namespace
