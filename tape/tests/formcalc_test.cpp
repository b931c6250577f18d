// The tape window driven as a user drives it: keys into the focused control, clicks on the keypad,
// menu commands, and the dialogs answered by a script. Each test has its own settings folder.
#include "tape/formcalc.h"

#include "tape/formoptions.h"
#include "common/ui/geometry.h"
#include "tape/profile.h"
#include "tape/tapesettingsstore.h"
#include "common/tests/scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using qwerl::FormCalc;
using qwerl::TwipsPoint;
using qwerl::TwipsRect;
using qwerl::TwipsSize;

constexpr const char* Absent = "<absent>";

class FormCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        QGuiApplication::clipboard()->setText(QStringLiteral("clipboard before"));
    }

    void TearDown() override { m_window.reset(); }

    QString iniPath() const { return m_config.path() + QStringLiteral("/qwerl/ROLLSUM.INI"); }

    void writeIni(const char* text) const
    {
        ASSERT_TRUE(QDir().mkpath(m_config.path() + QStringLiteral("/qwerl")));
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    std::string ini(const char* section, const char* key) const
    {
        std::string value;
        qwerl::GetPrivateProfileString(section, key, Absent, value, 80, iniPath().toStdString());
        return value;
    }

    FormCalc& open()
    {
        m_window = std::make_unique<FormCalc>(dialogs, settings);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }

    FormCalc& window() { return *m_window; }

    // The launcher is on the screen, framed, before the tape window loads; the tape window has
    // no frame of its own yet when it pulls itself onto the screen.
    void showLauncher()
    {
        m_launcher = std::make_unique<QWidget>();
        m_launcher->resize(200, 100);
        m_launcher->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_launcher.get()));
        ASSERT_NE(m_launcher->frameGeometry(), m_launcher->geometry()) << "no frame to go by";
    }

    template <typename T = QWidget>
    T* control(const QString& name) const
    {
        T* found = m_window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    QPushButton* button(int index) const
    {
        return control<QPushButton>(QStringLiteral("TCButton_%1").arg(index));
    }
    QString display() const { return control<QLabel>(QStringLiteral("PanelResult"))->text(); }
    QTableView* grid() const { return control<QTableView>(QStringLiteral("GridTape")); }
    QAction* item(const char* name) const { return control<QAction>(QLatin1String(name)); }

    // Types space-separated keys into whatever has the focus: single characters as typed, or
    // the names Enter, Esc, Back, Del, Space, Right and F2..F9.
    void type(const QString& keys) const
    {
        static const std::pair<const char*, Qt::Key> named[] = {
            {"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape},  {"Back", Qt::Key_Backspace},
            {"Del", Qt::Key_Delete},   {"Space", Qt::Key_Space}, {"Right", Qt::Key_Right},
            {"F2", Qt::Key_F2},        {"F3", Qt::Key_F3},       {"F4", Qt::Key_F4},
            {"F5", Qt::Key_F5},        {"F6", Qt::Key_F6},       {"F7", Qt::Key_F7},
            {"F8", Qt::Key_F8},        {"F9", Qt::Key_F9}};
        for (const QString& token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            bool isName = false;
            for (const auto& [name, key] : named) {
                if (token == QLatin1String(name)) {
                    QTest::keyClick(focus, key);
                    isName = true;
                }
            }
            if (!isName) {
                ASSERT_EQ(token.size(), 1) << token.toStdString();
                QTest::keyClick(focus, token.at(0).toLatin1());
            }
        }
    }

    // The tape's rows as "number|mark", blank rows included, from the first printed row on.
    std::vector<std::string> printedRows() const
    {
        const QAbstractItemModel* model = grid()->model();
        std::vector<std::string> rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString number = model->index(r, 0).data().toString();
            if (rows.empty() && number.isEmpty())
                continue;
            rows.push_back(
                (number + QLatin1Char('|') + model->index(r, 1).data().toString()).toStdString());
        }
        return rows;
    }

    int rowCount() const { return grid()->model()->rowCount(); }
    int visibleRows() const { return m_window->engine().tape().TapeVisibleRows(); }

    QTemporaryDir m_config;
    qwerl::TapeSettingsStore settings{iniPath().toStdString()};
    qwerl::ScriptedDialogs dialogs;

private:
    std::unique_ptr<QWidget> m_launcher;
    std::unique_ptr<FormCalc> m_window;
};

// ---- Load ----------------------------------------------------------------------------------------

TEST_F(FormCalcTest, FirstLoadWithoutSettingsFile)
{
    FormCalc& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tape Calculator"));
    EXPECT_EQ(w.frameGeometry().topLeft(), TwipsPoint(120, 120));
    EXPECT_EQ(w.centralWidget()->size(), TwipsSize(7620, 3345));
    EXPECT_TRUE(item("mnu_View_0")->isChecked());
    EXPECT_TRUE(item("mnu_View_3")->isChecked());
    EXPECT_FALSE(item("mnu_View_4")->isChecked());
    EXPECT_EQ(display(), QString());
    EXPECT_EQ(rowCount(), visibleRows() + 1);
    EXPECT_TRUE(printedRows().empty());
    EXPECT_FALSE(control(QStringLiteral("PictureMem"))->isVisible());
    EXPECT_EQ(w.TapeLength(), 255);
    EXPECT_EQ(w.PasteAddWhere(), 0);
    EXPECT_EQ(w.PasteAddWhat(), 0);
    EXPECT_EQ(w.TapeFileName(), QString());
    EXPECT_FALSE(w.optionsDialog()->isVisible());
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
    FormCalc loaded(dialogs, settings);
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
    for (const auto& place : places)
        EXPECT_EQ(control(QLatin1String(place.name))->geometry(), place.rect) << place.name;
    EXPECT_EQ(grid()->geometry().topLeft(), TwipsPoint(75, 90));
    EXPECT_EQ(grid()->width(), TwipsSize(4050, 0).width());

    // Every control lies inside its parent, and the client area lies below the menu bar.
    const QWidget* client = window().centralWidget();
    EXPECT_GE(client->geometry().top(), window().menuBar()->geometry().bottom());
    EXPECT_TRUE(window().rect().contains(client->geometry()));
    for (const char* panel : {"ButtonPanel", "TapePanel"}) {
        const QWidget* parent = control(QLatin1String(panel));
        EXPECT_TRUE(client->rect().contains(parent->geometry())) << panel;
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
        EXPECT_EQ(button(key.index)->text(), QString::fromUtf8(key.caption)) << key.index;
        EXPECT_EQ(button(key.index)->accessibleName(), QString::fromUtf8(key.name)) << key.index;
    }
    for (int i = 0; i < qwerl::KeyCount; ++i) {
        EXPECT_TRUE(button(i)->font().bold()) << i;
        EXPECT_FALSE(button(i)->focusPolicy() & Qt::TabFocus) << i;
    }
    EXPECT_EQ(button(0)->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    EXPECT_EQ(button(15)->palette().color(QPalette::ButtonText), QColor(128, 0, 128));
    EXPECT_EQ(button(19)->palette().color(QPalette::ButtonText), QColor(192, 0, 0));
    EXPECT_EQ(button(0)->font().pointSizeF(), 13.5);
    EXPECT_EQ(button(22)->font().pointSizeF(), 18.0);
    const QLabel* result = control<QLabel>(QStringLiteral("PanelResult"));
    EXPECT_TRUE(result->accessibleName().isEmpty()) << "the display's text is its name";
    EXPECT_FALSE(result->accessibleDescription().isEmpty());
    EXPECT_EQ(result->font().pointSizeF(), 12.0);
    EXPECT_TRUE(result->font().bold());
}

TEST_F(FormCalcTest, LoadWithHandWrittenSettings)
{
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
    EXPECT_EQ(w.centralWidget()->size(), TwipsSize(3405, 3345));
    EXPECT_FALSE(item("mnu_View_0")->isChecked());
    EXPECT_TRUE(item("mnu_View_5")->isChecked());
    EXPECT_FALSE(item("mnu_View_3")->isChecked());
    EXPECT_EQ(w.TapeLength(), 50);
    EXPECT_EQ(w.PasteAddWhere(), 2);
    EXPECT_EQ(w.PasteAddWhat(), 3);
    // "Main Left" beyond the screen: the right edge touches the screen's right edge.
    const QRect screen = w.screen()->geometry();
    EXPECT_EQ(w.frameGeometry().right(), screen.right());
    EXPECT_EQ(w.frameGeometry().top(), qwerl::TwipsToPixels(600));
    EXPECT_EQ(w.optionsDialog()->frameGeometry().topLeft(), TwipsPoint(300, 450));
    const QFont tapeFont = grid()->font();
    EXPECT_EQ(tapeFont.pointSizeF(), 9.0);
    EXPECT_FALSE(tapeFont.bold());
    EXPECT_TRUE(tapeFont.italic());
    EXPECT_EQ(tapeFont.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(rowCount(), visibleRows() + 1);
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.optionsDialog()));
    const QRect dialog = w.optionsDialog()->frameGeometry();
    w.optionsDialog()->hide();
    EXPECT_EQ(dialog.right(), screen.right());
    EXPECT_EQ(dialog.bottom(), screen.bottom());
}

// ---- Keys and clicks -------------------------------------------------------------------------------

struct KeyCase {
    const char* keys;
    const char* display;
    std::vector<std::string> rows;
};

class FormCalcKeys : public FormCalcTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FormCalcKeys, TypedKeysReachDisplayAndTape)
{
    open();
    type(QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(display().toStdString(), GetParam().display);
    EXPECT_EQ(printedRows(), GetParam().rows);
}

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

TEST_F(FormCalcTest, ClicksOnTheKeypadCalculateWithoutPressedLook)
{
    open();
    for (int key : {7, qwerl::BTN_ADD, 3, qwerl::BTN_EQUALS})
        QTest::mouseClick(button(key), Qt::LeftButton);
    EXPECT_EQ(display(), QStringLiteral("10."));
    EXPECT_EQ(printedRows(), (std::vector<std::string>{"7.| +", "3.| =", "10.| T", " | "}));
    EXPECT_FALSE(control<QObject>(QStringLiteral("Timer1")) == nullptr);
    EXPECT_FALSE(window().findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    EXPECT_FALSE(button(qwerl::BTN_EQUALS)->isDown());
}

TEST_F(FormCalcTest, KeyShowsItsButtonPressedUntilTheTimerReleasesIt)
{
    open();
    auto* timer = window().findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    type(QStringLiteral("5"));
    EXPECT_TRUE(button(5)->isDown());
    EXPECT_TRUE(button(5)->hasFocus());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 300);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    QSignalSpy released(timer, &QTimer::timeout);
    ASSERT_TRUE(released.wait(5000));
    EXPECT_FALSE(button(5)->isDown());
    EXPECT_EQ(window().PressedButton(), -1);
    EXPECT_EQ(display(), QStringLiteral("5."));
}

TEST_F(FormCalcTest, NextKeyReleasesThePressedButtonAtOnce)
{
    open();
    type(QStringLiteral("5 +"));
    EXPECT_FALSE(button(5)->isDown());
    EXPECT_TRUE(button(qwerl::BTN_ADD)->isDown());
    EXPECT_TRUE(button(qwerl::BTN_ADD)->hasFocus());
    // A key that maps to no button only releases the one shown pressed.
    type(QStringLiteral("x"));
    EXPECT_FALSE(button(qwerl::BTN_ADD)->isDown());
    EXPECT_EQ(display(), QStringLiteral("5."));
    type(QStringLiteral("F5"));
    EXPECT_TRUE(button(qwerl::BTN_MCLEAR)->isDown());
}

TEST_F(FormCalcTest, KeysReachTheCalculatorFromAMenuBarThatKeptTheFocus)
{
    open();
    // A dialog opened through the menus from the keyboard gives the focus back to the menu bar.
    window().menuBar()->setFocus(Qt::MenuBarFocusReason);
    ASSERT_TRUE(window().menuBar()->hasFocus());
    type(QStringLiteral("5 + 2 Enter"));
    EXPECT_EQ(display(), QStringLiteral("7."));
    EXPECT_TRUE(button(qwerl::BTN_EQUALS)->hasFocus());
}

// A menu opened from the keyboard or with the mouse and closed with one Esc leaves the menu bar
// walked from the keyboard; the keys are the calculator's again all the same.
TEST_F(FormCalcTest, KeysReachTheCalculatorAfterAMenuClosedWithEsc)
{
    for (const auto& [byMouse, wait] : {std::pair{false, false}, {true, false}, {false, true}}) {
        SCOPED_TRACE(byMouse ? "opened with the mouse" : "opened with Alt+V");
        SCOPED_TRACE(wait ? "keys after the event loop ran" : "keys at once");
        open();
        QMenuBar* bar = window().menuBar();
        if (byMouse) {
            const QRect view = bar->actionGeometry(item("mnu_Main_2"));
            QTest::mouseClick(bar, Qt::LeftButton, {}, view.center());
        } else {
            QTest::keyClick(&window(), Qt::Key_V, Qt::AltModifier);
        }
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
            EXPECT_NE(QApplication::focusWidget(), bar);
            EXPECT_EQ(bar->activeAction(), nullptr) << "the menu bar's highlight is gone";
        } else {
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
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
           + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The white caption of a pending operator needs a dark face to be read; the face comes back with
// the black caption.
TEST_F(FormCalcTest, PendingOperatorKeyGetsAFaceItsWhiteCaptionReadsOn)
{
    open();
    const QColor litFace(96, 96, 96);
    const QColor face(192, 192, 192);
    auto expectKeys = [this, &litFace, &face](int lit) {
        for (int key = qwerl::BTN_ADD; key <= qwerl::BTN_POW; ++key) {
            const QPalette palette = button(key)->palette();
            const QColor caption = palette.color(QPalette::ButtonText);
            EXPECT_EQ(palette.color(QPalette::Button), key == lit ? litFace : face) << key;
            EXPECT_EQ(caption, key == lit ? QColor(Qt::white) : QColor(Qt::black)) << key;
            EXPECT_GT(Contrast(palette.color(QPalette::Button), caption), 4.5) << key;
        }
    };
    type(QStringLiteral("1 2 +"));
    expectKeys(qwerl::BTN_ADD);
    type(QStringLiteral("/"));
    expectKeys(qwerl::BTN_DIV);
    type(QStringLiteral("3 ="));
    expectKeys(-1);
}

TEST_F(FormCalcTest, PendingOperatorHasAWhiteCaption)
{
    open();
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    type(QStringLiteral("1 2 +"));
    EXPECT_EQ(button(qwerl::BTN_ADD)->palette().color(QPalette::ButtonText), white);
    type(QStringLiteral("*"));
    EXPECT_EQ(button(qwerl::BTN_ADD)->palette().color(QPalette::ButtonText), black);
    EXPECT_EQ(button(qwerl::BTN_MUL)->palette().color(QPalette::ButtonText), white);
    type(QStringLiteral("3 ="));
    EXPECT_EQ(button(qwerl::BTN_MUL)->palette().color(QPalette::ButtonText), black);
}

TEST_F(FormCalcTest, MemoryIndicatorFollowsTheMemory)
{
    open();
    QWidget* memory = control(QStringLiteral("PictureMem"));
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
    const QModelIndex start = grid()->model()->index(rowCount() - 2, 0);
    grid()->setCurrentIndex(start);
    type(QStringLiteral("Right"));
    EXPECT_EQ(grid()->currentIndex(), start);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualRect(grid()->model()->index(rowCount() - 1, 1)).center());
    EXPECT_EQ(grid()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid()->currentIndex().column(), 1);
    type(QStringLiteral("Right"));
    EXPECT_EQ(grid()->currentIndex().column(), 0);
}

TEST_F(FormCalcTest, DigitsTypedIntoTheTapeLeaveItsSelectionAlone)
{
    open();
    type(QStringLiteral("1 + 2 + 3 ="));
    const int last = rowCount() - 1;
    const QItemSelection rows(grid()->model()->index(last - 4, 0),
                              grid()->model()->index(last - 3, 1));
    grid()->setFocus();
    grid()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    type(QStringLiteral("3"));
    EXPECT_EQ(grid()->selectionModel()->selection(), rows);
    EXPECT_TRUE(button(3)->hasFocus());
}

// Notes whether a widget itself is handed a key that types a character.
class TypedCharacterSpy : public QObject {
public:
    bool typed = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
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
        grid()->setFocus();
        type(QString::fromLatin1(keys));
        EXPECT_FALSE(spy.typed) << keys;
    }
    grid()->removeEventFilter(&spy);
    EXPECT_EQ(display(), QStringLiteral("0."));
}

TEST_F(FormCalcTest, TapeScrollsItsNewestRowIntoViewAndKeepsItsLength)
{
    open();
    for (int i = 0; i < 30; ++i)
        type(QStringLiteral("1 +"));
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
    item("mnu_View_4")->trigger();
    EXPECT_EQ(scroll->value(), 3);
    type(QStringLiteral("+"));
    EXPECT_EQ(scroll->value(), rowCount() - visibleRows());
    scroll->setValue(3);
    type(QStringLiteral("F9"));
    EXPECT_EQ(scroll->value(), rowCount() - visibleRows()) << "paper advance";
}

// ---- File menu -------------------------------------------------------------------------------------

TEST_F(FormCalcTest, NewTapeStartsAFreshTapeAndKeepsTheMemory)
{
    writeIni("[Options]\nTapeLength=40\n");
    open();
    type(QStringLiteral("7 F7"));
    for (int i = 0; i < 30; ++i)
        type(QStringLiteral("1 + 2 ="));
    EXPECT_EQ(rowCount(), 40);
    window().mnu_File_Click(FormCalc::FILE_NEW);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Rollsum"));
    EXPECT_EQ(display(), QString());
    EXPECT_EQ(rowCount(), visibleRows() + 1);
    EXPECT_TRUE(printedRows().empty());
    EXPECT_TRUE(control(QStringLiteral("PictureMem"))->isVisible());
    type(QStringLiteral("F6"));
    EXPECT_EQ(display(), QStringLiteral("7."));
}

TEST_F(FormCalcTest, ExitClosesAndWritesThePositions)
{
    FormCalc& w = open();
    w.move(TwipsPoint(1500, 900));
    w.optionsDialog()->move(TwipsPoint(600, 750));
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
    w.showMinimized();
    w.close();
    EXPECT_EQ(ini("Position", "Main Left"), "1500");
    EXPECT_EQ(ini("Position", "Main Top"), "900");
    EXPECT_EQ(ini("Position", "Options Left"), "240");
    EXPECT_EQ(ini("Position", "Options Top"), "240");
}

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
    int item; // mnu_View index
    const char* display;
    const char* stored;
};

class FormCalcFormats : public FormCalcTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormCalcFormats, ChoosingAFormatRedrawsTheDisplay)
{
    open();
    type(QString::fromLatin1(GetParam().keys));
    const std::vector<std::string> rowsBefore = printedRows();
    item(QStringLiteral("mnu_View_%1").arg(GetParam().item).toLatin1().constData())->trigger();
    EXPECT_EQ(display().toStdString(), GetParam().display);
    EXPECT_EQ(ini("Options", "FixedFloat"), GetParam().stored);
    EXPECT_EQ(printedRows(), rowsBefore) << "rows printed before keep their text";
    for (int i = 3; i <= 5; ++i)
        EXPECT_EQ(item(QStringLiteral("mnu_View_%1").arg(i).toLatin1().constData())->isChecked(),
                  i == GetParam().item);
}

INSTANTIATE_TEST_SUITE_P(Modes, FormCalcFormats,
                         ::testing::Values(FormatCase{"1 2 3 4 . 5", 4, "1,234.50", "1"},
                                           FormatCase{"1 2 3 4 . 5", 5, "1,234.5000", "2"},
                                           FormatCase{"1 + 2 =", 4, "3.00", "1"},
                                           FormatCase{"5 / 0 =", 4, "Overflow", "1"},
                                           FormatCase{"5 / 0 =", 3, "Overflow", "0"}));

TEST_F(FormCalcTest, FormatsKeepApplyingToLaterNumbers)
{
    open();
    item("mnu_View_4")->trigger();
    type(QStringLiteral("1 + 2 ="));
    EXPECT_EQ(printedRows(), (std::vector<std::string>{"1.00| +", "2.00| =", "3.00| T", " | "}));
    item("mnu_View_3")->trigger();
    EXPECT_EQ(display(), QStringLiteral("3."));
}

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
    dialogs.fontAnswers.push_back(chosen);
    item("mnu_View_1")->trigger();
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    EXPECT_EQ(dialogs.fontRequests[0].pointSizeF(), 8.0);
    const QFont tapeFont = grid()->font();
    EXPECT_EQ(tapeFont.pointSizeF(), GetParam().applied);
    EXPECT_TRUE(tapeFont.italic());
    EXPECT_FALSE(tapeFont.bold());
    EXPECT_EQ(tapeFont.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(control(QStringLiteral("PictureMem"))->font(), tapeFont);
    EXPECT_EQ(ini("Font", "Size"), GetParam().stored);
    EXPECT_EQ(ini("Font", "Bold"), "0");
    EXPECT_EQ(ini("Font", "Italic"), "-1");
    EXPECT_EQ(ini("Font", "Name"), "DejaVu Sans");
    if (GetParam().applied > 8)
        EXPECT_LT(visibleRows(), rowsBefore);
    else
        EXPECT_GT(visibleRows(), rowsBefore);
    // The rows follow the new font: each one is as tall as the layout says, and none is cut.
    EXPECT_EQ(grid()->viewport()->height(),
              visibleRows() * grid()->verticalHeader()->defaultSectionSize());
}

INSTANTIATE_TEST_SUITE_P(Sizes, FormCalcFonts,
                         ::testing::Values(FontCase{20, 20, "20"}, FontCase{48, 20, "20"},
                                           FontCase{3, 6, "6"}, FontCase{6.5, 6.5, "6.5"}));

TEST_F(FormCalcTest, CancelledFontDialogChangesNothing)
{
    open();
    type(QStringLiteral("1 +"));
    const QFont before = grid()->font();
    const int rowsBefore = visibleRows();
    dialogs.fontAnswers.push_back(std::nullopt);
    item("mnu_View_1")->trigger();
    EXPECT_EQ(grid()->font(), before);
    EXPECT_EQ(visibleRows(), rowsBefore);
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(printedRows(), (std::vector<std::string>{"1.| +"}));
}

// ---- Clipboard ---------------------------------------------------------------------------------------

struct PasteCase {
    const char* name;
    int where;
    int what;
    const char* text;
    const char* display;
    std::vector<std::string> rows;
};

class FormCalcPaste : public FormCalcTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(FormCalcPaste, PasteTypesTheClipboard)
{
    writeIni(QStringLiteral("[Options]\nPasteAddWhere=%1\nPasteAddWhat=%2\n")
                 .arg(GetParam().where)
                 .arg(GetParam().what)
                 .toLatin1()
                 .constData());
    open();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(GetParam().text));
    item("mnu_Edit_1")->trigger();
    EXPECT_EQ(display().toStdString(), GetParam().display);
    EXPECT_EQ(printedRows(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FormCalcPaste,
    ::testing::Values(
        PasteCase{"CommasIgnored", 0, 0, "1,234.5", "1,234.5", {}},
        PasteCase{"CommasIgnoredAddingAfterNumbers", 1, 0, "1,234.5", "1,234.5", {}},
        PasteCase{"AfterEachLineCrLf",
                  2,
                  0,
                  "12\r\n30\r\n=",
                  "42.",
                  {"12.| +", "30.| =", "42.| T", " | "}},
        PasteCase{
            "AfterEachLineLf", 2, 0, "12\n30\n=", "42.", {"12.| +", "30.| =", "42.| T", " | "}},
        PasteCase{"AfterEachNumberCrLf",
                  1,
                  0,
                  "12\r\n30\r\n=",
                  "42.",
                  {"12.| +", "30.| =", "42.| T", " | "}},
        PasteCase{
            "NoAdditionsJoinsTheLines", 0, 0, "12\r\n30\r\n=", "1,230.", {"1,230.| T", " | "}},
        PasteCase{"AfterEachLineMultiply",
                  2,
                  2,
                  "6\r\n7\r\n=",
                  "42.",
                  {"6.| *", "7.| =", "42.| T", " | "}},
        PasteCase{"LeadingMinusSubtracts", 0, 0, "-5", "5.", {"0| -"}},
        PasteCase{"LettersIgnored", 0, 0, "abc", "", {}},
        PasteCase{"LettersPressTheOperator", 1, 2, "4abc", "4.", {"4.| *"}},
        PasteCase{
            "ErrorInTheMiddle", 0, 0, "5/0=7+1=", "Overflow", {"5.| /", "0.| =", "Overflow| "}},
        PasteCase{
            "PercentPassesOn", 0, 0, "200+10%", "220.", {"200.| +", "10.| %=", "220.| T", " | "}}),
    [](const ::testing::TestParamInfo<PasteCase>& row) { return std::string(row.param.name); });

TEST_F(FormCalcTest, PasteLeavesTheLastCharactersButtonPressed)
{
    open();
    QGuiApplication::clipboard()->setText(QStringLiteral("12+"));
    item("mnu_Edit_1")->trigger();
    EXPECT_TRUE(button(qwerl::BTN_ADD)->isDown());
    EXPECT_FALSE(button(1)->isDown());
    EXPECT_FALSE(button(2)->isDown());
    EXPECT_TRUE(window().findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

TEST_F(FormCalcTest, PasteOfAnEmptyClipboardDoesNothing)
{
    open();
    type(QStringLiteral("7"));
    QGuiApplication::clipboard()->clear();
    item("mnu_Edit_1")->trigger();
    EXPECT_EQ(display(), QStringLiteral("7."));
}

TEST_F(FormCalcTest, CopyPutsTheWholeTapeOnTheClipboard)
{
    open();
    item("mnu_Edit_0")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clipboard before"))
        << "fresh tape";
    type(QStringLiteral("1 2 + 3 ="));
    item("mnu_Edit_0")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("12.\t +\r\n3.\t =\r\n15.\t T\r\n \t \r\n"));
}

TEST_F(FormCalcTest, CopyTakesALoneLastPrintedRow)
{
    open();
    type(QStringLiteral("1 2 +"));
    item("mnu_Edit_0")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12.\t +\r\n"));
}

TEST_F(FormCalcTest, CopyTakesOnlyTheSelectedRows)
{
    open();
    type(QStringLiteral("1 + 2 + 3 + 4 ="));
    const int last = rowCount() - 1; // the blank row after the total
    QItemSelectionModel* selection = grid()->selectionModel();
    const QModelIndex from = grid()->model()->index(last - 3, 0);
    const QModelIndex to = grid()->model()->index(last - 1, 1);
    selection->select(QItemSelection(from, to),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    item("mnu_Edit_0")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("3.\t +\r\n4.\t =\r\n10.\t T\r\n"));
    // One selected row counts as no selection: the whole tape.
    selection->select(from, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    item("mnu_Edit_0")->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("1.\t +\r\n")));
}

TEST_F(FormCalcTest, CopyResultTakesTheDisplayAsShown)
{
    open();
    item("mnu_Edit_2")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    type(QStringLiteral("1 2 3 4"));
    item("mnu_Edit_2")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,234."));
    type(QStringLiteral("/ 0 ="));
    item("mnu_Edit_2")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Overflow"));
}

TEST_F(FormCalcTest, MenuShortcutsWorkFromTheTapesFocus)
{
    open();
    type(QStringLiteral("1 2 + 3 ="));
    grid()->setFocus();
    grid()->setCurrentIndex(grid()->model()->index(rowCount() - 2, 0));
    ASSERT_TRUE(grid()->hasFocus());

    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("12.\t +\r\n3.\t =\r\n15.\t T\r\n \t \r\n"))
        << "our Copy, not the grid's copy of its current cell";

    QTest::keyClick(grid(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("15."));

    grid()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("*2="));
    QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(display(), QStringLiteral("30."));

    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Rollsum"));
    EXPECT_TRUE(printedRows().empty());
    EXPECT_EQ(display(), QString());
}

TEST_F(FormCalcTest, MenusCarryTheirCaptionsAndShortcuts)
{
    open();
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
    } items[] = {{"mnu_File_0", "&New tape", "Ctrl+N"},
                 {"mnu_File_1", "&Save tape", ""},
                 {"mnu_File_2", "Save tape &As...", ""},
                 {"mnu_File_4", "E&xit", ""},
                 {"mnu_Edit_0", "&Copy", "Ctrl+C"},
                 {"mnu_Edit_1", "&Paste", "Ctrl+V"},
                 {"mnu_Edit_2", "Copy &Result", "Ctrl+R"},
                 {"mnu_Edit_4", "Paste &Options...", ""},
                 {"mnu_View_0", "&Tape Visible", ""},
                 {"mnu_View_1", "Tape &Font...", ""},
                 {"mnu_View_3", "Floating &Point", ""},
                 {"mnu_View_4", "Fixed - &2 decimals", ""},
                 {"mnu_View_5", "Fixed - &4 decimals", ""},
                 {"mnu_Main_0", "&File", ""},
                 {"mnu_Main_1", "&Edit", ""},
                 {"mnu_Main_2", "&View", ""}};
    for (const auto& entry : items) {
        QAction* action = item(entry.name);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QLatin1String(entry.caption)) << entry.name;
        EXPECT_EQ(action->shortcut().toString(), QLatin1String(entry.shortcut)) << entry.name;
    }
    for (const char* separator : {"mnu_File_3", "mnu_Edit_3", "mnu_View_2"})
        EXPECT_TRUE(item(separator)->isSeparator()) << separator;
}

// ---- Paste options ---------------------------------------------------------------------------------

TEST_F(FormCalcTest, PasteOptionsDialogIsFilledWithTheCurrentOptions)
{
    writeIni("[Options]\nPasteAddWhere=1\nPasteAddWhat=2\nTapeLength=300\n");
    open();
    dialogs.modalAnswers.push_back([](QDialog* dialog) {
        auto* options = qobject_cast<qwerl::FormOptions*>(dialog);
        EXPECT_NE(options, nullptr);
        EXPECT_EQ(options->pasteAddWhere(), 1);
        EXPECT_EQ(options->pasteAddWhat(), 2);
        EXPECT_EQ(options->tapeLengthText(), QStringLiteral("300"));
        return int(QDialog::Rejected);
    });
    item("mnu_Edit_4")->trigger();
    EXPECT_TRUE(dialogs.modalAnswers.empty());
}

struct OptionsCase {
    const char* text;
    int tapeLength;
};

class FormCalcOptions : public FormCalcTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(FormCalcOptions, OkStoresTheClampedTapeLengthAndThePasteOptions)
{
    open();
    const QString text = QString::fromLatin1(GetParam().text);
    dialogs.modalAnswers.push_back([text](QDialog* dialog) {
        auto* options = static_cast<qwerl::FormOptions*>(dialog);
        options->setPasteAddWhere(2);
        options->setPasteAddWhat(3);
        options->setTapeLengthText(text);
        return int(QDialog::Accepted);
    });
    item("mnu_Edit_4")->trigger();
    EXPECT_EQ(window().TapeLength(), GetParam().tapeLength);
    EXPECT_EQ(window().PasteAddWhere(), 2);
    EXPECT_EQ(window().PasteAddWhat(), 3);
    EXPECT_EQ(ini("Options", "TapeLength"), std::to_string(GetParam().tapeLength));
    EXPECT_EQ(ini("Options", "PasteAddWhere"), "2");
    EXPECT_EQ(ini("Options", "PasteAddWhat"), "3");
}

INSTANTIATE_TEST_SUITE_P(Lengths, FormCalcOptions,
                         ::testing::Values(OptionsCase{"5", 40}, OptionsCase{"2000", 1000},
                                           OptionsCase{"", 40}, OptionsCase{"40", 40},
                                           OptionsCase{"1000", 1000}, OptionsCase{"120", 120}));

TEST_F(FormCalcTest, PasteOptionsCancelChangesNothing)
{
    open();
    dialogs.modalAnswers.push_back([](QDialog* dialog) {
        auto* options = static_cast<qwerl::FormOptions*>(dialog);
        options->setPasteAddWhere(1);
        options->setTapeLengthText(QStringLiteral("40"));
        return int(QDialog::Rejected);
    });
    item("mnu_Edit_4")->trigger();
    EXPECT_EQ(window().TapeLength(), 255);
    EXPECT_EQ(window().PasteAddWhere(), 0);
    EXPECT_FALSE(QFile::exists(iniPath()));
    // The next opening shows the stored values again.
    dialogs.modalAnswers.push_back([](QDialog* dialog) {
        auto* options = static_cast<qwerl::FormOptions*>(dialog);
        EXPECT_EQ(options->pasteAddWhere(), 0);
        EXPECT_EQ(options->tapeLengthText(), QStringLiteral("255"));
        return int(QDialog::Rejected);
    });
    item("mnu_Edit_4")->trigger();
}

TEST_F(FormCalcTest, ShorterTapeLengthTrimsTheTapeAtOnce)
{
    open();
    for (int i = 0; i < 50; ++i)
        type(QStringLiteral("1 +"));
    type(QStringLiteral("9 ="));
    ASSERT_GT(rowCount(), 40);
    dialogs.modalAnswers.push_back([](QDialog* dialog) {
        static_cast<qwerl::FormOptions*>(dialog)->setTapeLengthText(QStringLiteral("40"));
        return int(QDialog::Accepted);
    });
    item("mnu_Edit_4")->trigger();
    EXPECT_EQ(rowCount(), 40);
    // The newest rows stay: the total and its blank row at the bottom.
    EXPECT_EQ(grid()->model()->index(38, 0).data().toString(), QStringLiteral("59."));
    EXPECT_EQ(grid()->model()->index(39, 0).data().toString(), QStringLiteral(" "));
}

// ---- Saving ----------------------------------------------------------------------------------------

class FormCalcSave : public FormCalcTest {
protected:
    void SetUp() override
    {
        FormCalcTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
    }
    QString file(const char* name) const { return m_files.filePath(QLatin1String(name)); }
    static QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static void put(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const QByteArray tapeText = "12.\t +\r\n3.\t =\r\n15.\t T\r\n \t \r\n";
    QTemporaryDir m_files;
};

TEST_F(FormCalcSave, FirstSaveAsksForANameThenSaveWritesItAgain)
{
    open();
    type(QStringLiteral("1 2 + 3 ="));
    const QString path = file("DAY1.TAP");
    dialogs.saveAnswers.push_back(path);
    item("mnu_File_1")->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    const qwerl::SaveFileRequest& request = dialogs.saveRequests[0];
    EXPECT_EQ(request.title, QStringLiteral("Save Tape As"));
    EXPECT_EQ(request.proposedPath, QStringLiteral("TAPEFILE.TAP"));
    EXPECT_EQ(request.filters, (QStringList{QStringLiteral("Tape Files (*.tap)"),
                                            QStringLiteral("Text Files (*.txt)")}));
    // A name typed without an extension gets ".TAP" from the real dialog.
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("TAP"));
    EXPECT_EQ(contents(path), tapeText);
    EXPECT_EQ(window().TapeFileName(), path);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Rollsum - (") + path + QStringLiteral(")"));

    // Save tape again: no dialog (an unexpected one would fail the test), same file, new text.
    type(QStringLiteral("* 2 ="));
    item("mnu_File_1")->trigger();
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_TRUE(contents(path).endsWith("30.\t T\r\n \t \r\n"));

    // Save As proposes the current name; New tape forgets it.
    dialogs.saveAnswers.push_back(std::nullopt);
    item("mnu_File_2")->trigger();
    EXPECT_EQ(dialogs.saveRequests.back().proposedPath, path);
    item("mnu_File_0")->trigger();
    EXPECT_EQ(window().TapeFileName(), QString());
    dialogs.saveAnswers.push_back(std::nullopt);
    item("mnu_File_1")->trigger();
    EXPECT_EQ(dialogs.saveRequests.back().proposedPath, QStringLiteral("TAPEFILE.TAP"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FormCalcSave, SavingOverAFileReplacesIt)
{
    const QString path = file("old.txt");
    put(path, QByteArray(5000, 'x'));
    open();
    type(QStringLiteral("1 2 + 3 ="));
    dialogs.saveAnswers.push_back(path);
    item("mnu_File_2")->trigger();
    EXPECT_EQ(contents(path), tapeText);
}

TEST_F(FormCalcSave, FreshTapeSavesAnEmptyFile)
{
    const QString path = file("fresh.tap");
    put(path, "old");
    open();
    dialogs.saveAnswers.push_back(path);
    item("mnu_File_2")->trigger();
    EXPECT_EQ(contents(path), QByteArray());
}

TEST_F(FormCalcSave, SavingOnlyTheSelectedRows)
{
    open();
    type(QStringLiteral("1 + 2 + 3 + 4 ="));
    const int last = rowCount() - 1;
    grid()->selectionModel()->select(QItemSelection(grid()->model()->index(last - 4, 0),
                                                    grid()->model()->index(last - 2, 1)),
                                     QItemSelectionModel::ClearAndSelect
                                         | QItemSelectionModel::Rows);
    const QString path = file("part.tap");
    dialogs.saveAnswers.push_back(path);
    item("mnu_File_2")->trigger();
    EXPECT_EQ(contents(path), QByteArray("2.\t +\r\n3.\t +\r\n4.\t =\r\n"));
}

TEST_F(FormCalcSave, CancelStaysSilent)
{
    open();
    dialogs.saveAnswers.push_back(std::nullopt);
    item("mnu_File_2")->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(window().TapeFileName(), QString());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Tape Calculator"));
}

TEST_F(FormCalcSave, FailedSaveIsReportedAndChangesNeitherNameNorCaption)
{
    open();
    type(QStringLiteral("1 2 + 3 ="));
    const QString good = file("good.tap");
    dialogs.saveAnswers.push_back(good);
    item("mnu_File_2")->trigger();
    const QString caption = window().windowTitle();

    const QString regular = file("plain");
    put(regular, "keep");
    const QString folder = file("folder.tap");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString unwritable[] = {regular + QStringLiteral("/under.tap"), folder};
    for (const QString& path : unwritable) {
        dialogs.messages.clear();
        dialogs.saveAnswers.push_back(path);
        item("mnu_File_2")->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1u) << path.toStdString();
        EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Rollsum"));
        EXPECT_EQ(dialogs.messages[0].kind, qwerl::MessageKind::Warning);
        EXPECT_TRUE(dialogs.messages[0].text.contains(path))
            << dialogs.messages[0].text.toStdString();
        EXPECT_EQ(window().TapeFileName(), good);
        EXPECT_EQ(window().windowTitle(), caption);
    }
    EXPECT_EQ(contents(regular), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(contents(good), tapeText);
}

TEST_F(FormCalcSave, FailedSaveToTheCurrentNameIsReported)
{
    open();
    type(QStringLiteral("1 2 + 3 ="));
    ASSERT_TRUE(QDir().mkpath(file("sub")));
    const QString path = file("sub/day.tap");
    dialogs.saveAnswers.push_back(path);
    item("mnu_File_2")->trigger();
    const QString caption = window().windowTitle();
    // The folder is replaced by a regular file of the same name.
    ASSERT_TRUE(QDir(file("sub")).removeRecursively());
    put(file("sub"), "now a file");
    item("mnu_File_1")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(path));
    EXPECT_EQ(window().TapeFileName(), path);
    EXPECT_EQ(window().windowTitle(), caption);
    EXPECT_EQ(contents(file("sub")), QByteArray("now a file"));
}

} // namespace
