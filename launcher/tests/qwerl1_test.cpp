#include "launcher/qwerl1.h"

#include "launcher/about.h"
#include "rpn/calcrpn.h"
#include "dragcalc/calculator.h"
#include "tape/formcalc.h"
#include "common/ui/geometry.h"
#include "tape/profile.h"
#include "common/tests/scripteddialogs.h"
#include "common/ui/valuedrag.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>

#include <gtest/gtest.h>

namespace {

template <class Window>
Window* OpenWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window != nullptr && window->isVisible())
            return window;
    }
    return nullptr;
}

// Another window of the program that notices when it is closed.
class CloseProbe final : public QWidget {
public:
    bool closed = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        closed = true;
        QWidget::closeEvent(event);
    }
};

// The tape calculator's settings file as it stands, or a marker when there is none.
std::string SettingsFileContents()
{
    QFile file(QString::fromStdString(qwerl::SettingsFilePath()));
    if (!file.open(QIODevice::ReadOnly))
        return "<no file>";
    return file.readAll().toStdString();
}

void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        launcher = std::make_unique<Qwerl1>(dialogs);
        launcher->showActive();
        ASSERT_TRUE(QTest::qWaitForWindowActive(launcher.get()));
        // The start-up about box follows the launcher's first paint.
        ASSERT_TRUE(QTest::qWaitFor([] { return OpenWindow<About>() != nullptr; }));
        text1 = child<QPlainTextEdit>("Text1");
        ASSERT_NE(text1, nullptr);
    }

    template <class Widget>
    Widget* child(const char* name)
    {
        return launcher->findChild<Widget*>(QString::fromLatin1(name));
    }

    // The centre of character `index` of Text1, in viewport coordinates.
    QPoint characterPoint(int index)
    {
        QTextCursor cursor(text1->document());
        cursor.setPosition(index);
        return text1->cursorRect(cursor).center();
    }

    void select(int anchor, int position)
    {
        QTextCursor cursor = text1->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        text1->setTextCursor(cursor);
    }

    qsizetype dragsUnderText1() const { return text1->findChildren<QDrag*>().size(); }

    qwerl::ScriptedDialogs dialogs;
    std::unique_ptr<Qwerl1> launcher;
    QPlainTextEdit* text1 = nullptr;
};

TEST_F(LauncherTest, StartsCentredAndActiveWithTheAboutBoxAt200Twips)
{
    auto* about = OpenWindow<About>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->frameGeometry().topLeft(), qwerl::TwipsPoint(200, 200));

    const QRect screen = launcher->screen()->geometry();
    const QRect frame = launcher->frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);

    EXPECT_EQ(QApplication::activeWindow(), launcher.get());
    EXPECT_EQ(launcher->windowTitle(), QStringLiteral("Qwerl Demo"));
    EXPECT_EQ(text1->toPlainText(), QStringLiteral("Try an option."));
    EXPECT_EQ(QApplication::focusWidget(), text1);
}

TEST_F(LauncherTest, IsFixedInSizeAndShowsEveryControlWhole)
{
    EXPECT_EQ(launcher->minimumSize(), launcher->maximumSize());
    EXPECT_FALSE(launcher->windowFlags() & Qt::WindowMaximizeButtonHint);

    auto* demo = child<QGroupBox>("Demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->title(), QStringLiteral(" Demo   "));
    for (const char* name : {"Demo", "Command1", "Command2", "Command3", "Command4", "Text1", "Label1"}) {
        SCOPED_TRACE(name);
        auto* control = child<QWidget>(name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        const QRect inWindow(control->mapTo(launcher.get(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(launcher->rect().contains(inWindow));
        EXPECT_FALSE(control->accessibleName().isEmpty() && qobject_cast<QLabel*>(control) == nullptr);
    }
    EXPECT_EQ(child<QPushButton>("Command4")->geometry(), qwerl::TwipsRect(2220, 2700, 915, 375));
    EXPECT_EQ(child<QPushButton>("Command1")->geometry(), qwerl::TwipsRect(5340, 2700, 1215, 435));
    EXPECT_EQ(text1->geometry(), qwerl::TwipsRect(2820, 360, 3795, 1995));
    EXPECT_EQ(child<QLabel>("Label1")->text(), QStringLiteral("Read the text box captions"));
    // The buttons keep the dialog font; the frame's large bold face stays in its caption.
    EXPECT_FALSE(child<QPushButton>("Command2")->font().bold());
    EXPECT_EQ(child<QPushButton>("Command2")->font().pointSizeF(), QApplication::font("QPushButton").pointSizeF());
    EXPECT_TRUE(demo->font().bold());
    EXPECT_EQ(text1->font().pointSizeF(), 9.75);
    auto* picture1 = child<QLabel>("Picture1");
    ASSERT_NE(picture1, nullptr);
    EXPECT_FALSE(picture1->isVisible());
    EXPECT_EQ(picture1->pixmap().size(), QSize(32, 32));
}

TEST_F(LauncherTest, TabGoesFromTheTextBoxThroughDoneRpnDragNDropToTape)
{
    const char* order[] = {"Command1", "Command2", "Command3", "Command4", "Text1"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(name)) << name;
    }
}

struct EndCase {
    const char* name;
    void (*end)(Qwerl1& launcher);
};

void PrintTo(const EndCase& row, std::ostream* os) { *os << row.name; }

class EndProgramTest : public LauncherTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndProgramTest, HidesEveryWindowWithoutClosingAny)
{
    CloseProbe other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // The calculators delete themselves when closed, so a close would show as a deletion.
    QTest::mouseClick(child<QPushButton>("Command4"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QPointer<QWidget> tape = OpenWindow<qwerl::FormCalc>();
    QPointer<QWidget> rpn = OpenWindow<qwerl::Calcrpn>();
    QPointer<QWidget> dragCalculator = OpenWindow<Calculator>();
    ASSERT_FALSE(tape.isNull() || rpn.isNull() || dragCalculator.isNull());
    // Closing the tape window would write this place to its settings file.
    tape->move(75, 105);
    const std::string settings = SettingsFileContents();

    GetParam().end(*launcher);
    DeleteClosedWindows();

    EXPECT_FALSE(other.closed);
    EXPECT_FALSE(tape.isNull());
    EXPECT_FALSE(rpn.isNull());
    EXPECT_FALSE(dragCalculator.isNull());
    EXPECT_EQ(SettingsFileContents(), settings);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(LauncherEnd, EndProgramTest,
    ::testing::Values(
        EndCase{"Done", [](Qwerl1& launcher) {
            QTest::mouseClick(launcher.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        }},
        EndCase{"Return_on_Done", [](Qwerl1& launcher) {
            auto* done = launcher.findChild<QPushButton*>(QStringLiteral("Command1"));
            done->setFocus();
            QTest::keyClick(done, Qt::Key_Return);
        }},
        EndCase{"close_box", [](Qwerl1& launcher) { launcher.close(); }}),
    [](const ::testing::TestParamInfo<EndCase>& row) { return std::string(row.param.name); });

TEST_F(LauncherTest, TheEndOfTheSessionClosesEveryOpenCalculatorButNotTheLauncher)
{
    QTest::mouseClick(child<QPushButton>("Command4"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QPointer<QWidget> tape = OpenWindow<qwerl::FormCalc>();
    QPointer<QWidget> rpn = OpenWindow<qwerl::Calcrpn>();
    QPointer<QWidget> dragCalculator = OpenWindow<Calculator>();
    ASSERT_FALSE(tape.isNull() || rpn.isNull() || dragCalculator.isNull());
    tape->move(60, 90);

    launcher->closeCalculators();
    DeleteClosedWindows();

    // The tape window's close sequence wrote where it was.
    EXPECT_EQ(qwerl::GetPrivateProfileInt32("Position", "Main Left", -1, "ROLLSUM.INI"), qwerl::PixelsToTwips(60));
    EXPECT_EQ(qwerl::GetPrivateProfileInt32("Position", "Main Top", -1, "ROLLSUM.INI"), qwerl::PixelsToTwips(90));
    EXPECT_TRUE(tape.isNull());
    EXPECT_TRUE(rpn.isNull());
    EXPECT_TRUE(dragCalculator.isNull());
    EXPECT_TRUE(launcher->isVisible());
    // Nothing to close is fine too.
    launcher->closeCalculators();
}

struct DropCase {
    const char* name;
    QString text;
    int anchor;
    int position;
    QString dropped;
    QString expected;
};

void PrintTo(const DropCase& row, std::ostream* os) { *os << row.name; }

class Text1DropTest : public LauncherTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Text1DropTest, ReplacesTheSelectionOrInsertsAtTheCursor)
{
    const DropCase& row = GetParam();
    text1->setPlainText(row.text);
    select(row.anchor, row.position);
    // A value dragged from Text1 is its whole text.
    const QString value = row.dropped.isNull() ? text1->toPlainText() : row.dropped;

    launcher->Text1_DragDrop(value);

    EXPECT_EQ(text1->toPlainText(), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Text1Drops, Text1DropTest,
    ::testing::Values(
        DropCase{"itself_at_the_cursor", "Try an option.", 4, 4, QString(), "Try Try an option.an option."},
        DropCase{"itself_at_the_start", "Try an option.", 0, 0, QString(), "Try an option.Try an option."},
        DropCase{"itself_over_a_selection", "Try an option.", 4, 7, QString(), "Try Try an option.option."},
        DropCase{"value_over_a_backwards_selection", "12 and 34", 9, 7, "5.5", "12 and 5.5"},
        DropCase{"value_into_the_second_line", "a\nbc", 3, 3, "7", "a\nb7c"}),
    [](const ::testing::TestParamInfo<DropCase>& row) { return std::string(row.param.name); });

TEST_F(LauncherTest, TheTextBoxsDropTargetInsertsOurValuesOnly)
{
    auto* target = text1->viewport()->findChild<qwerl::ValueDropTarget*>();
    ASSERT_NE(target, nullptr);
    select(3, 3);
    std::unique_ptr<QMimeData> value(qwerl::MakeValueMimeData(QStringLiteral("12.5")));
    QMimeData plain;
    plain.setText(QStringLiteral("99"));

    EXPECT_TRUE(target->takeDrop(value.get()));
    EXPECT_FALSE(target->takeDrop(&plain));

    EXPECT_EQ(text1->toPlainText(), QStringLiteral("Try12.5 an option."));
}

struct ForeignCase {
    const char* name;
    const char* mimeType;
};

void PrintTo(const ForeignCase& row, std::ostream* os) { *os << row.name; }

class ForeignDropTest : public LauncherTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignDropTest, IsRefused)
{
    QWidget* viewport = text1->viewport();
    QMimeData mime;
    mime.setData(QString::fromLatin1(GetParam().mimeType), QByteArrayLiteral("99"));
    const QPoint at = characterPoint(4);

    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);

    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(text1->toPlainText(), QStringLiteral("Try an option."));
}

// Events made here have no drag source inside the program, as if they came from another one.
INSTANTIATE_TEST_SUITE_P(Text1ForeignDrops, ForeignDropTest,
    ::testing::Values(ForeignCase{"plain_text", "text/plain"},
                      ForeignCase{"a_value_from_another_program", qwerl::ValueMimeType}),
    [](const ::testing::TestParamInfo<ForeignCase>& row) { return std::string(row.param.name); });

TEST_F(LauncherTest, RightPressAndMoveDragsTheWholeText)
{
    text1->setPlainText(QStringLiteral("12\n34"));
    select(1, 1);
    QWidget* viewport = text1->viewport();
    const QPoint press = characterPoint(3);

    SendMouse(viewport, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, press);
    EXPECT_EQ(dragsUnderText1(), 0) << "the press alone must not start the drag";
    SendMouse(viewport, QEvent::MouseMove, Qt::NoButton, Qt::RightButton,
              press + QPoint(QApplication::startDragDistance() + 2, 0));
    SendMouse(viewport, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, press);

    const QList<QDrag*> drags = text1->findChildren<QDrag*>();
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(qwerl::ValueFromMimeData(drags.front()->mimeData()), QStringLiteral("12\n34"));
    EXPECT_EQ(drags.front()->pixmap().size(), QSize(32, 32));
    // The right button leaves the insertion point alone.
    EXPECT_EQ(text1->textCursor().position(), 1);
}

TEST_F(LauncherTest, LeftPressInsideTheSelectionPlacesTheCursorAndMovingSelects)
{
    select(0, 14);
    QWidget* viewport = text1->viewport();

    SendMouse(viewport, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, characterPoint(4));
    EXPECT_FALSE(text1->textCursor().hasSelection());
    EXPECT_EQ(text1->textCursor().position(), 4);
    SendMouse(viewport, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, characterPoint(10));
    SendMouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, characterPoint(10));

    EXPECT_EQ(dragsUnderText1(), 0);
    EXPECT_EQ(text1->textCursor().selectionStart(), 4);
    EXPECT_EQ(text1->textCursor().selectionEnd(), 10);
    EXPECT_EQ(text1->toPlainText(), QStringLiteral("Try an option."));
}

// The launcher's buttons that open a calculator, and what each does.
struct OpenCase {
    const char* name;
    const char* button;
    QString text;
    std::function<QWidget*()> window;
    // Where the window's frame goes, from the launcher's frame corner and the window's frame size.
    std::function<QPoint(QPoint launcher, QSize window)> place;
    // Something the user does in the window, and how to see it is still there.
    std::function<void(QWidget*)> use;
    std::function<bool(QWidget*)> used;
};

void PrintTo(const OpenCase& row, std::ostream* os) { *os << row.name; }

class OpenButtonTest : public LauncherTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    QWidget* press()
    {
        QTest::mouseClick(child<QPushButton>(GetParam().button), Qt::LeftButton);
        return GetParam().window();
    }
    void expectInPlace(QWidget* window)
    {
        EXPECT_EQ(window->frameGeometry().topLeft(),
                  GetParam().place(launcher->frameGeometry().topLeft(), window->frameGeometry().size()));
    }
};

TEST_P(OpenButtonTest, ReplacesTheTextAndPlacesTheWindowByTheLauncher)
{
    QTest::keyClicks(text1, QStringLiteral("typed "));
    launcher->Text1_DragDrop(QStringLiteral("dropped"));

    QWidget* window = press();

    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text1->toPlainText(), GetParam().text);
    expectInPlace(window);
}

TEST_P(OpenButtonTest, TheFocusedButtonAnswersSpaceReturnAndEnter)
{
    auto* button = child<QPushButton>(GetParam().button);
    const std::pair<const char*, Qt::Key> keys[] = {
        {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}};
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        text1->setPlainText(QStringLiteral("typed"));
        button->setFocus();

        QTest::keyClick(button, key);

        QWidget* window = GetParam().window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(text1->toPlainText(), GetParam().text);
        expectInPlace(window);
        window->move(window->pos() + QPoint(40, 30));
    }
}

TEST_P(OpenButtonTest, PlacesTheWindowUnclampedWhenTheLauncherIsNearTheLeftEdge)
{
    launcher->move(launcher->screen()->geometry().left() + 5, 120);
    QWidget* window = press();
    ASSERT_NE(window, nullptr);
    expectInPlace(window);
}

TEST_P(OpenButtonTest, PressedAgainMovesTheSameWindowBackAndKeepsItsState)
{
    QWidget* first = press();
    ASSERT_NE(first, nullptr);
    GetParam().use(first);
    first->move(first->pos() + QPoint(40, 30));
    text1->setPlainText(QStringLiteral("changed"));

    QWidget* again = press();

    EXPECT_EQ(again, first);
    EXPECT_TRUE(GetParam().used(again));
    EXPECT_EQ(text1->toPlainText(), GetParam().text);
    expectInPlace(again);
}

TEST_P(OpenButtonTest, PressedAgainBringsAMinimisedWindowBack)
{
    QWidget* first = press();
    ASSERT_NE(first, nullptr);
    first->showMinimized();
    ASSERT_TRUE(first->isMinimized());

    EXPECT_EQ(press(), first);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_TRUE(first->isVisible());
}

TEST_P(OpenButtonTest, AfterItsOwnExitTheButtonOpensAFreshWindow)
{
    QPointer<QWidget> first = press();
    ASSERT_FALSE(first.isNull());
    GetParam().use(first);
    first->close();
    DeleteClosedWindows();
    ASSERT_TRUE(first.isNull());

    QWidget* fresh = press();

    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(GetParam().used(fresh));
    expectInPlace(fresh);
    EXPECT_TRUE(launcher->isVisible());
}

QString DragCalculatorReadout(QWidget* window)
{
    return window->findChild<QLabel*>(QStringLiteral("Readout"))->text();
}

INSTANTIATE_TEST_SUITE_P(LauncherButtons, OpenButtonTest,
    ::testing::Values(
        OpenCase{"Tape", "Command4", QStringLiteral("Tape and RPN Calculator are provided as a bonus addon."),
                 [] { return OpenWindow<qwerl::FormCalc>(); },
                 [](QPoint launcher, QSize) { return QPoint(launcher.x(), 0); },
                 [](QWidget* window) {
                     QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("TCButton_7")), Qt::LeftButton);
                 },
                 [](QWidget* window) { return static_cast<qwerl::FormCalc*>(window)->engine().EntryText() == "7"; }},
        OpenCase{"Rpn", "Command2", QStringLiteral("Tape and RPN Calculator are provided as a bonus."),
                 [] { return OpenWindow<qwerl::Calcrpn>(); },
                 [](QPoint launcher, QSize) { return launcher; },
                 [](QWidget* window) {
                     QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Number_7")), Qt::LeftButton);
                     QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Enter")), Qt::LeftButton);
                 },
                 [](QWidget* window) { return static_cast<qwerl::Calcrpn*>(window)->engine().X() == 7.0; }},
        OpenCase{"Drag_n_Drop", "Command3",
                 QStringLiteral("Use you right mouse button to Drag and drop from the calculator to the text box and "
                                "back, drag and drop from the calculators display to the list box memory and back."),
                 [] { return OpenWindow<Calculator>(); },
                 [](QPoint launcher, QSize window) { return QPoint(launcher.x() - window.width() / 2, launcher.y()); },
                 [](QWidget* window) {
                     QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("number_7")), Qt::LeftButton);
                 },
                 [](QWidget* window) { return DragCalculatorReadout(window) == QStringLiteral("7."); }}),
    [](const ::testing::TestParamInfo<OpenCase>& row) { return std::string(row.param.name); });

// The modal box opened before the start-up box's turn takes its place: the start-up box never comes.
TEST(LauncherStartUpTest, AModalAboutBeforeTheFirstPaintLeavesNoStartUpBoxBehind)
{
    qwerl::ScriptedDialogs dialogs;
    Qwerl1 launcher(dialogs);
    launcher.showActive();
    QTest::mouseClick(launcher.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    auto* calculator = OpenWindow<Calculator>();
    ASSERT_NE(calculator, nullptr);
    bool asked = false;
    dialogs.modalAnswers.push_back([&](QDialog* dialog) {
        asked = true;
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        return dialog->result();
    });

    calculator->findChild<QAction*>(QStringLiteral("menuabout"))->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));
    QTest::qWait(100);
    DeleteClosedWindows();

    EXPECT_TRUE(asked);
    EXPECT_EQ(OpenWindow<About>(), nullptr);
    delete calculator;
}

TEST_F(LauncherTest, TheCalculatorsAboutClosesTheStartUpBoxAndShowsAModalOne)
{
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    auto* calculator = OpenWindow<Calculator>();
    ASSERT_NE(calculator, nullptr);
    QPointer<About> startUpBox = OpenWindow<About>();
    ASSERT_FALSE(startUpBox.isNull());
    bool asked = false;
    dialogs.modalAnswers.push_back([&](QDialog* dialog) {
        asked = true;
        EXPECT_EQ(dialog->objectName(), QStringLiteral("about"));
        EXPECT_EQ(dialog->parentWidget(), calculator);
        EXPECT_EQ(dialog->pos(), qwerl::TwipsPoint(200, 200));
        EXPECT_TRUE(startUpBox.isNull() || !startUpBox->isVisible());
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        return dialog->result();
    });

    calculator->findChild<QAction*>(QStringLiteral("menuabout"))->trigger();
    DeleteClosedWindows();

    EXPECT_TRUE(asked);
    EXPECT_EQ(OpenWindow<About>(), nullptr);
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_TRUE(launcher->isVisible());
}

} // namespace
