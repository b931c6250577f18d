// The program as the launcher drives it: the calculators it opens and where it places them, the
// start-up about box, the modal one, and the three ways the program ends.
#include "app/application.h"
#include "app/tests/openwindow.h"

#include "common/tests/scripteddialogs.h"
#include "common/ui/dialogs.h"
#include "common/ui/geometry.h"
#include "dragcalc/calculator.h"
#include "launcher/about.h"
#include "launcher/qwerl1.h"
#include "rpn/calcrpn.h"
#include "tape/formcalc.h"
#include "tape/profile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using qwerl::About;
using qwerl::Calculator;
using qwerl::Qwerl1;

using qwerl::testing::OpenWindow;

// Another window of the program that notices when it is closed.
class CloseProbe final : public QWidget {
public:
    // Stays false when the window is merely hidden, which is how the end-of-program test tells
    // hiding from closing.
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
    // The marker keeps a missing file distinct from an empty one, so a comparison also notices the
    // file being created.
    QFile file(QString::fromStdString(qwerl::SettingsFilePath()));
    if (!file.open(QIODevice::ReadOnly))
        return "<no file>";
    return file.readAll().toStdString();
}

// deleteLater() only posts an event. Sending the pending ones here, for every object because the
// receiver is null, destroys closed windows at once, so a QPointer to one turns null before the
// test looks at it.
void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Runs a whole Application with scripted dialogs for each test, and hands over only when the
// launcher is active and the start-up about box is open. A derived fixture that wants calculators
// opened at start fills startWith in its constructor, which runs before SetUp().
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto scripted = std::make_unique<qwerl::ScriptedDialogs>();
        // Taken before ownership moves into the Application; from then on the pointer is valid
        // only as long as the application lives.
        dialogs = scripted.get();
        application = std::make_unique<qwerl::Application>(std::move(scripted));
        launcher = &application->launcher();
        application->start(startWith);
        ASSERT_TRUE(QTest::qWaitForWindowActive(launcher));
        // The start-up about box follows the launcher's first paint.
        ASSERT_TRUE(QTest::qWaitFor([] { return OpenWindow<About>() != nullptr; }));
        text1 = child<QPlainTextEdit>("Text1");
        ASSERT_NE(text1, nullptr);
    }

    // Both the widget type and the object name must match; otherwise the result is null, which the
    // clicking helpers do not check.
    template <class Widget>
    Widget* child(const char* name)
    {
        return launcher->findChild<Widget*>(QString::fromLatin1(name));
    }

    // The three calculators, opened from the launcher.
    void openEveryCalculator()
    {
        QTest::mouseClick(child<QPushButton>("Command4"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    }

    // The calculators asked for on the command line.
    std::vector<qwerl::CalculatorChoice> startWith;
    qwerl::ScriptedDialogs* dialogs = nullptr;
    // Owns what launcher, dialogs and text1 point to, so those three dangle once a test resets it.
    std::unique_ptr<qwerl::Application> application;
    Qwerl1* launcher = nullptr;
    QPlainTextEdit* text1 = nullptr;
};

TEST_F(ApplicationTest, StartsCentredAndActiveWithTheAboutBoxAt200Twips)
{
    auto* about = OpenWindow<About>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->frameGeometry().topLeft(), qwerl::TwipsPoint(200, 200));

    const QRect screen = launcher->screen()->geometry();
    const QRect frame = launcher->frameGeometry();
    // One pixel of slack, because QRect::center() rounds to whole pixels: on a 1920-pixel-wide
    // screen the centre is 959, while a 301-pixel frame at x 810 has its centre at 960.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);

    EXPECT_EQ(QApplication::activeWindow(), launcher);
    EXPECT_EQ(launcher->windowTitle(), QStringLiteral("Qwerl Demo"));
    EXPECT_EQ(text1->toPlainText(), QStringLiteral("Try an option."));
    EXPECT_EQ(QApplication::focusWidget(), text1);
}

// The focused control draws its focus from the moment its window opens, before any Tab: the RPN
// window's first control looks other than once the focus has moved on.
TEST_F(ApplicationTest, TheFocusShowsFromTheStart)
{
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    auto* rpn = OpenWindow<qwerl::Calcrpn>();
    ASSERT_NE(rpn, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(rpn));
    auto* lastX = rpn->findChild<QPushButton*>(QStringLiteral("LastX"));
    ASSERT_TRUE(lastX->hasFocus());
    const QImage focused = lastX->grab().toImage();
    rpn->findChild<QPushButton*>(QStringLiteral("Enter"))->setFocus(Qt::OtherFocusReason);
    ASSERT_FALSE(lastX->hasFocus());
    EXPECT_NE(lastX->grab().toImage(), focused);
}

// One icon for the whole suite, set once: the launcher and the about box show it as the
// calculators do, down to the platform windows the window system is given.
TEST_F(ApplicationTest, EveryWindowShowsTheSuitesIcon)
{
    openEveryCalculator();
    const QIcon suite = QApplication::windowIcon();
    ASSERT_FALSE(suite.isNull());
    const QList<QWidget*> windows{launcher, OpenWindow<About>(), OpenWindow<qwerl::FormCalc>(),
                                  OpenWindow<qwerl::Calcrpn>(), OpenWindow<Calculator>()};
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->windowHandle(), nullptr) << window->objectName().toStdString();
        EXPECT_EQ(window->windowHandle()->icon().cacheKey(), suite.cacheKey())
            << window->objectName().toStdString();
    }
}

// Qt's file dialog keeps its own settings (QtProject.conf) when it closes. They go to a private
// folder that goes with the program, so the user's configuration holds only the suite's folder.
TEST_F(ApplicationTest, QtsOwnSettingsStayOutOfTheUsersConfiguration)
{
    // The test environment has to set this variable. Without it the scan below would have no
    // folder of its own to look through, so the test stops here.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.isEmpty());
    QTemporaryDir tapes;
    {
        // The inner scope destroys the dialog before the files are examined. Its accept() is
        // protected in QFileDialog but public in QDialog, hence the cast further down; the call is
        // virtual, so the file dialog's own version still runs.
        QFileDialog dialog(launcher, QStringLiteral("Save Tape As"), tapes.path());
        // Only Qt's own widget dialog is of interest here; a native one would leave the saving of
        // its state to the desktop.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.selectFile(tapes.filePath(QStringLiteral("TAPEFILE.TAP")));
        // Accepted as its Save button does.
        static_cast<QDialog&>(dialog).accept();
    }
    // This QSettings object serves only to learn where user-scope settings go at the moment;
    // path() then strips the file name and leaves the folder.
    const QString qtSettings =
        QFileInfo(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName()).path();
    // Checked first, because finding nothing in the user's configuration proves little unless the
    // dialog really did save its settings somewhere.
    EXPECT_TRUE(QFileInfo::exists(qtSettings + QStringLiteral("/QtProject.conf")));

    QStringList outside;
    // Hidden and system entries are included, so a dot file left in the configuration folder would
    // be found too.
    QDirIterator files(config, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = QDir(config).relativeFilePath(files.next());
        if (!file.startsWith(QStringLiteral("qwerl/")))
            outside.append(file);
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.join(QStringLiteral(", ")).toStdString();

    // Destroying the Application removes its temporary folder. The fixture's raw pointers are
    // invalid from here on, so the last check uses only the path string.
    application.reset();
    EXPECT_FALSE(QFileInfo::exists(qtSettings)) << qtSettings.toStdString();
}

// One way of ending the program from the launcher. A plain function pointer suffices, as the
// lambdas in the table capture nothing.
struct EndCase {
    const char* name;
    void (*end)(Qwerl1& launcher);
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its output; without it
// the row would be printed as raw bytes.
void PrintTo(const EndCase& row, std::ostream* os) { *os << row.name; }

class EndProgramTest : public ApplicationTest, public ::testing::WithParamInterface<EndCase> {};

// Three signs together show that nothing was closed: the probe saw no close event, the
// calculators' QPointers are still set, and the settings file is unchanged.
TEST_P(EndProgramTest, HidesEveryWindowWithoutClosingAny)
{
    CloseProbe other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    // The calculators delete themselves when closed, so a close would show as a deletion.
    openEveryCalculator();
    QPointer<QWidget> tape = OpenWindow<qwerl::FormCalc>();
    QPointer<QWidget> rpn = OpenWindow<qwerl::Calcrpn>();
    QPointer<QWidget> dragCalculator = OpenWindow<Calculator>();
    ASSERT_FALSE(tape.isNull() || rpn.isNull() || dragCalculator.isNull());
    // Closing the tape window would write this place to its settings file.
    tape->move(75, 105);
    // Read after the move, so a close sequence that saved the new place would make the later
    // comparison fail.
    const std::string settings = SettingsFileContents();

    GetParam().end(*launcher);
    // Pending deletions are carried out before the checks; otherwise a calculator that had been
    // closed would still look alive.
    DeleteClosedWindows();

    EXPECT_FALSE(other.closed);
    EXPECT_FALSE(tape.isNull());
    EXPECT_FALSE(rpn.isNull());
    EXPECT_FALSE(dragCalculator.isNull());
    EXPECT_EQ(SettingsFileContents(), settings);
    // topLevelWidgets() lists hidden windows as well, so this covers the launcher, the about box,
    // the probe and the calculators.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    LauncherEnd, EndProgramTest,
    ::testing::Values(EndCase{"Done",
                              [](Qwerl1& launcher) {
                                  QTest::mouseClick(launcher.findChild<QPushButton*>(
                                                        QStringLiteral("Command1")),
                                                    Qt::LeftButton);
                              }},
                      EndCase{"Return_on_Done",
                              [](Qwerl1& launcher) {
                                  auto* done =
                                      launcher.findChild<QPushButton*>(QStringLiteral("Command1"));
                                  // The focus is set explicitly because the fixture starts with it
                                  // in the text box.
                                  done->setFocus();
                                  QTest::keyClick(done, Qt::Key_Return);
                              }},
                      EndCase{"close_box", [](Qwerl1& launcher) { launcher.close(); }}),
    [](const ::testing::TestParamInfo<EndCase>& row) { return std::string(row.param.name); });

// Escape in the RPN calculator ends the program as "Done" does: every window hidden without being
// closed, and the event loop told to finish.
TEST_F(ApplicationTest, EscapeInTheRpnCalculatorEndsTheWholeProgram)
{
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    QPointer<QWidget> rpn = OpenWindow<qwerl::Calcrpn>();
    ASSERT_FALSE(rpn.isNull());
    rpn->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(rpn));

    // Only a guard against hanging: the loop normally ends at once with the code 0.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [] { QCoreApplication::exit(99); });
    guard.start(20000);
    QTimer::singleShot(0, rpn.data(),
                       [&rpn] { QTest::keyClick(rpn->focusWidget(), Qt::Key_Escape); });
    EXPECT_EQ(QCoreApplication::exec(), 0);

    DeleteClosedWindows();
    ASSERT_FALSE(rpn.isNull()) << "a close handler ran";
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

// The ways the program closes the calculators properly before it ends.
struct CloseCase {
    const char* name;
    // Takes the Application rather than the launcher, since one row calls closeCalculators()
    // directly and the other ignores the argument and raises a signal.
    void (*close)(qwerl::Application& application);
};

void PrintTo(const CloseCase& row, std::ostream* os) { *os << row.name; }

class CloseCalculatorsTest : public ApplicationTest,
                             public ::testing::WithParamInterface<CloseCase> {};

// Runs the same ending twice: first with all three calculators open, then with none, when it must
// still finish cleanly. The launcher has to stay visible after the first.
TEST_P(CloseCalculatorsTest, ClosesEveryOpenCalculatorButNotTheLauncher)
{
    openEveryCalculator();
    QPointer<QWidget> tape = OpenWindow<qwerl::FormCalc>();
    QPointer<QWidget> rpn = OpenWindow<qwerl::Calcrpn>();
    QPointer<QWidget> dragCalculator = OpenWindow<Calculator>();
    ASSERT_FALSE(tape.isNull() || rpn.isNull() || dragCalculator.isNull());
    tape->move(60, 90);

    GetParam().close(*application);
    DeleteClosedWindows();

    // The tape window's close sequence wrote where it was.
    EXPECT_EQ(qwerl::GetPrivateProfileInt32("Position", "Main Left", -1, "ROLLSUM.INI"),
              qwerl::PixelsToTwips(60));
    EXPECT_EQ(qwerl::GetPrivateProfileInt32("Position", "Main Top", -1, "ROLLSUM.INI"),
              qwerl::PixelsToTwips(90));
    EXPECT_TRUE(tape.isNull());
    EXPECT_TRUE(rpn.isNull());
    EXPECT_TRUE(dragCalculator.isNull());
    EXPECT_TRUE(launcher->isVisible());
    // Nothing to close is fine too.
    GetParam().close(*application);
}

INSTANTIATE_TEST_SUITE_P(
    ProperEnds, CloseCalculatorsTest,
    ::testing::Values(
        CloseCase{"end_of_the_session",
                  [](qwerl::Application& application) { application.closeCalculators(); }},
        // The signal ends the event loop with 0; should it never arrive, the loop ends with 1.
        CloseCase{"termination_signal",
                  [](qwerl::Application&) {
                      // Raised from a timer so that the signal arrives while exec() is running,
                      // since ending a loop that has not started has no effect.
                      QTimer::singleShot(0, [] { ::raise(SIGTERM); });
                      QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
                      EXPECT_EQ(QCoreApplication::exec(), 0);
                  }}),
    [](const ::testing::TestParamInfo<CloseCase>& row) { return std::string(row.param.name); });

// The launcher's buttons that open a calculator, and what each does.
struct OpenCase {
    // Also becomes the test's name suffix, so it is limited to letters, digits and underscores.
    const char* name;
    const char* button;
    QString text;
    // Looks the window up afresh on each call, and gives null while that calculator is not open.
    std::function<QWidget*()> window;
    // Where the window's frame goes, from the launcher's frame corner and the window's frame size.
    std::function<QPoint(QPoint launcher, QSize window)> place;
    // Something the user does in the window, and how to see it is still there.
    std::function<void(QWidget*)> use;
    // Must be false for a fresh window and true after `use`; the tests for a kept and for a
    // discarded state both rest on that difference.
    std::function<bool(QWidget*)> used;
    // The command-line option that opens it at start-up.
    qwerl::CalculatorChoice option;
};

void PrintTo(const OpenCase& row, std::ostream* os) { *os << row.name; }

class OpenButtonTest : public ApplicationTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    QWidget* press()
    {
        QTest::mouseClick(child<QPushButton>(GetParam().button), Qt::LeftButton);
        return GetParam().window();
    }
    // At its place by the launcher, moved only as far as it must to lie inside the screen's
    // available area.
    void expectInPlace(QWidget* window)
    {
        const QRect area = launcher->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        const QPoint wanted = GetParam().place(launcher->frameGeometry().topLeft(), frame.size());
        const QPoint kept(std::clamp(wanted.x(), area.left(),
                                     area.x() + area.width() - frame.width()),
                          std::clamp(wanted.y(), area.top(),
                                     area.y() + area.height() - frame.height()));
        EXPECT_EQ(frame.topLeft(), kept) << "wanted at " << wanted.x() << ", " << wanted.y();
        EXPECT_TRUE(area.contains(frame));
    }
};

TEST_P(OpenButtonTest, ReplacesTheTextAndPlacesTheWindowByTheLauncher)
{
    // Typed and dropped text are both put in beforehand, so the exact comparison below shows that
    // the button replaces the contents instead of adding to them.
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
    // Qt tells the main Return key from the keypad's Enter, so both are tried.
    const std::pair<const char*, Qt::Key> keys[] = {{"Space", Qt::Key_Space},
                                                    {"Return", Qt::Key_Return},
                                                    {"Enter", Qt::Key_Enter}};
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        // Undoes the previous round's text, so each key has to set it again by itself.
        text1->setPlainText(QStringLiteral("typed"));
        button->setFocus();

        QTest::keyClick(button, key);

        QWidget* window = GetParam().window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(text1->toPlainText(), GetParam().text);
        expectInPlace(window);
        // Moves the window off its place, so the next key passes only if it puts the window back.
        // The first round opens the window; the later ones meet it already open.
        window->move(window->pos() + QPoint(40, 30));
    }
}

// Near an edge of the screen, too; where the place is inside the screen it stays.
TEST_P(OpenButtonTest, KeepsTheWindowInsideTheScreenWhenTheLauncherIsNearAnEdge)
{
    const QRect area = launcher->screen()->availableGeometry();
    const QSize launcherSize = launcher->frameGeometry().size();
    const std::pair<const char*, QPoint> corners[] = {
        {"left", QPoint(area.left() + 5, 120)},
        {"right", QPoint(area.x() + area.width() - launcherSize.width() - 5, 0)},
        {"bottom", QPoint(area.left() + 5, area.y() + area.height() - launcherSize.height() - 5)}};
    for (const auto& [edge, corner] : corners) {
        SCOPED_TRACE(edge);
        launcher->move(corner);
        QWidget* window = press();
        ASSERT_NE(window, nullptr);
        expectInPlace(window);
    }
}

TEST_P(OpenButtonTest, PressedAgainMovesTheSameWindowBackAndKeepsItsState)
{
    QWidget* first = press();
    ASSERT_NE(first, nullptr);
    // Leaves a trace in the window, which together with the pointer comparison shows that the
    // second press neither replaced nor reset it.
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
    // Confirms that the window really was minimised; otherwise the checks after the second press
    // would hold without anything having been restored.
    ASSERT_TRUE(first->isMinimized());

    EXPECT_EQ(press(), first);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_TRUE(first->isVisible());
}

TEST_P(OpenButtonTest, AfterItsOwnExitTheButtonOpensAFreshWindow)
{
    // A QPointer, because the window deletes itself on closing and its null value is the proof of
    // that.
    QPointer<QWidget> first = press();
    ASSERT_FALSE(first.isNull());
    GetParam().use(first);
    first->close();
    DeleteClosedWindows();
    ASSERT_TRUE(first.isNull());

    QWidget* fresh = press();

    ASSERT_NE(fresh, nullptr);
    // Freshness is judged by the missing trace and not by the address, since a new window may be
    // allocated where the old one was.
    EXPECT_FALSE(GetParam().used(fresh));
    expectInPlace(fresh);
    EXPECT_TRUE(launcher->isVisible());
}

// The label must exist: the result of findChild() is used without a null check.
QString DragCalculatorReadout(QWidget* window)
{
    return window->findChild<QLabel*>(QStringLiteral("Readout"))->text();
}

// Rows shared by the button tests and the start-option tests. For a launcher frame at (400, 300),
// the tape belongs at (400, 0), the RPN calculator at (400, 300), and a drag-and-drop calculator
// 260 wide at (270, 300).
const OpenCase LauncherButtons[] = {
    OpenCase{"Tape", "Command4",
             QStringLiteral("Tape and RPN Calculator are provided as a bonus addon."),
             [] { return OpenWindow<qwerl::FormCalc>(); },
             [](QPoint launcher, QSize) { return QPoint(launcher.x(), 0); },
             [](QWidget* window) {
                 QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("TCButton_7")),
                                   Qt::LeftButton);
             },
             [](QWidget* window) {
                 // The downcast is valid because this row's window function returns nothing but a
                 // FormCalc; the other rows' casts rest on the same pairing.
                 return static_cast<qwerl::FormCalc*>(window)->engine().EntryText() == "7";
             },
             qwerl::CalculatorChoice::Tape},
    OpenCase{"Rpn", "Command2", QStringLiteral("Tape and RPN Calculator are provided as a bonus."),
             [] { return OpenWindow<qwerl::Calcrpn>(); },
             [](QPoint launcher, QSize) { return launcher; },
             [](QWidget* window) {
                 QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Number_7")),
                                   Qt::LeftButton);
                 // Enter is pressed as well, and the check then reads the engine's X rather than
                 // the text on the display.
                 QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Enter")),
                                   Qt::LeftButton);
             },
             [](QWidget* window) {
                 // Comparing doubles exactly is fine here, as 7 has an exact binary
                 // representation.
                 return static_cast<qwerl::Calcrpn*>(window)->engine().X() == 7.0;
             },
             qwerl::CalculatorChoice::Rpn},
    OpenCase{
        "Drag_n_Drop", "Command3",
        QStringLiteral(
            "Use you right mouse button to Drag and drop from the calculator to the text box and "
            "back, drag and drop from the calculators display to the list box memory and back."),
        [] { return OpenWindow<Calculator>(); },
        [](QPoint launcher, QSize window) {
            return QPoint(launcher.x() - window.width() / 2, launcher.y());
        },
        [](QWidget* window) {
            // A single 7 reads as "7." on this calculator, with the point, and that is the text
            // the check below expects.
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("number_7")),
                              Qt::LeftButton);
        },
        [](QWidget* window) { return DragCalculatorReadout(window) == QStringLiteral("7."); },
        qwerl::CalculatorChoice::Drag}};

std::string OpenCaseName(const ::testing::TestParamInfo<OpenCase>& row) { return row.param.name; }

INSTANTIATE_TEST_SUITE_P(LauncherButtons, OpenButtonTest, ::testing::ValuesIn(LauncherButtons),
                         OpenCaseName);

// The desktop entry's actions: a calculator asked for on the command line opens once the start-up
// about box is shown, as a click on its button would open it.
class StartOptionTest : public OpenButtonTest {
protected:
    // Set in the constructor because SetUp() passes startWith to start(); GoogleTest has the
    // parameter ready by then. The button tests themselves are not repeated, only those defined
    // for this fixture.
    StartOptionTest() { startWith = {GetParam().option}; }
};

TEST_P(StartOptionTest, OpensTheCalculatorAfterTheAboutBoxAsItsButtonDoes)
{
    QWidget* window = nullptr;
    // The calculator opens some time after start() returns, so it is polled for. The assignment
    // inside the condition leaves the window found in `window` for the checks that follow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = GetParam().window()) != nullptr; }));
    EXPECT_EQ(text1->toPlainText(), GetParam().text);
    expectInPlace(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    auto* about = OpenWindow<About>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->frameGeometry().topLeft(), qwerl::TwipsPoint(200, 200));
    // Only the one asked for.
    QTest::qWait(50);
    // Counted after a short wait, so that a second calculator opening late would be noticed. The
    // casts give the three pointers the common type that the list needs.
    int calculators = 0;
    for (QWidget* open : {static_cast<QWidget*>(OpenWindow<qwerl::FormCalc>()),
                          static_cast<QWidget*>(OpenWindow<qwerl::Calcrpn>()),
                          static_cast<QWidget*>(OpenWindow<Calculator>())})
        calculators += open != nullptr ? 1 : 0;
    EXPECT_EQ(calculators, 1);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, StartOptionTest, ::testing::ValuesIn(LauncherButtons),
                         OpenCaseName);

// "Done" clicked while a long paste runs behind the real progress dialog: the paste stops as Cancel
// stops it and the program ends. Every other control stays out of reach meanwhile. The clicks go
// to the launcher's window, as the window system's would.
TEST(ApplicationPasteTest, DoneDuringAPasteStopsItAndEndsTheProgram)
{
    qwerl::Application application(std::make_unique<qwerl::QtDialogs>());
    application.start();
    Qwerl1& launcher = application.launcher();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&launcher));
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenWindow<About>() != nullptr; }));
    launcher.choose(qwerl::CalculatorChoice::Tape);
    auto* tape = OpenWindow<qwerl::FormCalc>();
    ASSERT_NE(tape, nullptr);
    QString column;
    for (int i = 0; column.size() < (1 << 20); ++i)
        column += QString::number(100 + i % 900) + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(column);
    tape->findChild<QAction*>(QStringLiteral("mnu_Edit_1"))->trigger();
    ASSERT_TRUE(tape->isPasting());
    const auto clickOnLauncher = [&launcher](const char* name) {
        auto* button = launcher.findChild<QPushButton*>(QString::fromLatin1(name));
        QTest::mouseClick(launcher.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button->mapTo(&launcher, button->rect().center()));
    };

    clickOnLauncher("Command2");
    EXPECT_EQ(OpenWindow<qwerl::Calcrpn>(), nullptr) << "\"Rpn\" was reached during the paste";
    bool pastingAtDone = false;
    QTimer::singleShot(0, [&] {
        pastingAtDone = tape->isPasting();
        clickOnLauncher("Command1");
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);

    EXPECT_TRUE(pastingAtDone);
    EXPECT_FALSE(tape->isPasting());
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

// The modal box opened before the start-up box's turn takes its place: the start-up box never
// comes.
TEST(ApplicationStartUpTest, AModalAboutBeforeTheFirstPaintLeavesNoStartUpBoxBehind)
{
    // Built by hand instead of with the fixture, whose SetUp() waits for the start-up about box
    // and would fail here, where that box must not appear.
    auto scripted = std::make_unique<qwerl::ScriptedDialogs>();
    qwerl::ScriptedDialogs& dialogs = *scripted;
    qwerl::Application application(std::move(scripted));
    Qwerl1& launcher = application.launcher();
    // No wait for a paint comes between this call and the menu action, whereas the fixture waits
    // for the launcher to become active and for the about box.
    application.start();
    QTest::mouseClick(launcher.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    auto* calculator = OpenWindow<Calculator>();
    ASSERT_NE(calculator, nullptr);
    // Checked at the end, because the expectation that no about box is left would also hold if the
    // modal one had never been shown.
    bool asked = false;
    dialogs.modalAnswers.push_back([&](QDialog* dialog) {
        asked = true;
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        return dialog->result();
    });

    calculator->findChild<QAction*>(QStringLiteral("menuabout"))->trigger();
    // The launcher is first exposed and then given another 100 ms, so the start-up box has had its
    // chance to appear before its absence is checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&launcher));
    QTest::qWait(100);
    DeleteClosedWindows();

    EXPECT_TRUE(asked);
    EXPECT_EQ(OpenWindow<About>(), nullptr);
    // The calculator was never closed, so it has not deleted itself; it is destroyed here, ahead
    // of the Application declared above.
    delete calculator;
}

TEST_F(ApplicationTest, TheCalculatorsAboutClosesTheStartUpBoxAndShowsAModalOne)
{
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    auto* calculator = OpenWindow<Calculator>();
    ASSERT_NE(calculator, nullptr);
    // Held in a QPointer because the menu action may delete this box while the test still refers
    // to it.
    QPointer<About> startUpBox = OpenWindow<About>();
    ASSERT_FALSE(startUpBox.isNull());
    bool asked = false;
    // Stands in for the user while the modal box is up: it inspects the box, presses its button
    // and returns the result. The locals are captured by reference, so they must outlive the
    // trigger() call below.
    dialogs->modalAnswers.push_back([&](QDialog* dialog) {
        asked = true;
        EXPECT_EQ(dialog->objectName(), QStringLiteral("about"));
        EXPECT_EQ(dialog->parentWidget(), calculator);
        EXPECT_EQ(dialog->pos(), qwerl::TwipsPoint(200, 200));
        // Either state will do: a closed box whose deletion is still pending is hidden but not yet
        // null.
        EXPECT_TRUE(startUpBox.isNull() || !startUpBox->isVisible());
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        return dialog->result();
    });

    calculator->findChild<QAction*>(QStringLiteral("menuabout"))->trigger();
    // Clears away boxes that are closed but not yet deleted before the search for a remaining
    // about box.
    DeleteClosedWindows();

    EXPECT_TRUE(asked);
    EXPECT_EQ(OpenWindow<About>(), nullptr);
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_TRUE(launcher->isVisible());
}

} // namespace
