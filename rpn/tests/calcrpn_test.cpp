/*
 * Drives a real Calcrpn window with simulated key strokes and mouse clicks and checks what comes
 * out: the readout text, the engine's registers, the focus and the reported messages. The fixture
 * opens a fresh window before each test, and keys go to whatever widget has the focus, so the
 * window must be active before anything is typed. Table-driven tests delete the window and open
 * another for each row, so no row inherits a stack or a half-typed number. Messages are collected
 * in a dialogs object that outlives those windows, so tests that count them clear it first.
 */
#include "rpn/calcrpn.h"

#include "common/ui/geometry.h"
#include "common/tests/labelpainting.h"
#include "common/tests/scripteddialogs.h"
#include "common/ui/leftelidedlabel.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using qwerl::Calcrpn;

// TearDown runs before the members are destroyed, so the dialogs object is still alive while the
// window is being deleted.
class CalcrpnTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    // Deleting null does nothing, so this also holds when a test has already got rid of its
    // window.
    void TearDown() override { delete window.data(); }

    // Replaces the pointer without deleting the window it held, so a test that reopens deletes the
    // old one first. The ASSERT leaves only this function: in SetUp a failure skips the test body,
    // but a test that calls Open itself carries on.
    void Open()
    {
        window = new Calcrpn(dialogs);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // Searches all descendants of the window by object name and type, so a widget that has the
    // name but another class counts as missing. The name is printed because the failure is
    // recorded here and not at the caller.
    template <typename T>
    T* Child(const QString& name)
    {
        T* widget = window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // This is the label's full text, even when the label paints a shortened form of it.
    QString Readout() { return Child<QLabel>("Readout")->text(); }
    QWidget* Focus() { return QApplication::focusWidget(); }
    QString FocusName() { return Focus() ? Focus()->objectName() : QString("(none)"); }

    // Looking the widget up as QAbstractButton lets one helper serve picture buttons, push buttons
    // and check boxes alike.
    void Click(const QString& name)
    {
        QTest::mouseClick(Child<QAbstractButton>(name), Qt::LeftButton);
    }

    // Words separated by blanks: "Enter", "BS", "PgUp", "PgDn", "Space" press those keys; any
    // other word is typed character by character into the widget that has the focus.
    void Type(std::string_view keys)
    {
        // Extraction skips blanks, so an empty string types nothing and "6 Enter 3/" becomes the
        // words "6", "Enter" and "3/". Key names count only as whole words in this exact case. The
        // focus is asked for again at each key, because a key such as Enter can move it.
        std::istringstream words{std::string(keys)};
        std::string word;
        while (words >> word) {
            if (word == "Enter")
                QTest::keyClick(Focus(), Qt::Key_Return);
            else if (word == "BS")
                QTest::keyClick(Focus(), Qt::Key_Backspace);
            else if (word == "PgUp")
                QTest::keyClick(Focus(), Qt::Key_PageUp);
            else if (word == "PgDn")
                QTest::keyClick(Focus(), Qt::Key_PageDown);
            else if (word == "Space")
                QTest::keyClick(Focus(), Qt::Key_Space);
            else
                for (char c : word)
                    QTest::keyClick(Focus(), c);
        }
    }

    // Compares exactly, without a tolerance, which suits the small whole numbers the tests use.
    // LastX is not looked at.
    void ExpectStack(double x, double y, double z, double t)
    {
        const qwerl::RpnEngine& engine = window->engine();
        EXPECT_EQ(engine.X(), x) << "X";
        EXPECT_EQ(engine.Y(), y) << "Y";
        EXPECT_EQ(engine.Z(), z) << "Z";
        EXPECT_EQ(engine.T(), t) << "T";
    }

    qwerl::ScriptedDialogs dialogs;
    // Becomes null by itself when the window is destroyed, which is how the exit test sees that
    // the window is really gone.
    QPointer<Calcrpn> window;
};

// Asks the accessibility interface, as a screen reader would, so the result includes what Qt
// supplies itself when no explicit name is set, such as a label's own text.
QString AccessibleText(QWidget* widget, QAccessible::Text which)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(which) : QString();
}

TEST_F(CalcrpnTest, FreshWindowIsFixedWithEveryControlVisible)
{
    EXPECT_EQ(window->windowTitle(), "RPN Calculator");
    EXPECT_EQ(Readout(), "0");
    EXPECT_FALSE(Child<QCheckBox>("FixDec")->isChecked());
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->size(), window->minimumSize());

    QWidget* client = window->centralWidget();
    // QRect's bottom() is top + height - 1, so the first free row is one further down: a bar 22
    // pixels high at the top has bottom 21, and the client area may start at 22.
    EXPECT_GE(client->geometry().top(), window->menuBar()->geometry().bottom() + 1);
    EXPECT_TRUE(window->rect().contains(client->geometry()));
    EXPECT_EQ(client->palette().color(QPalette::Window), QColor(192, 192, 255));

    struct Place {
        const char* name;
        int left, top, width, height;
    };
    // Positions are relative to the central widget and go through TwipsRect before they are
    // compared. This is a sample of the controls; the loop over all child widgets below catches
    // one that sticks out of the client area.
    const std::vector<Place> places = {
        {"Readout", 120, 120, 3495, 375},     {"LabelFix", 105, 600, 510, 255},
        {"FixDec", 240, 840, 255, 255},       {"Devide", 720, 600, 480, 480},
        {"Pi", 3120, 600, 480, 480},          {"Number_7", 120, 1200, 480, 480},
        {"XSquare", 3120, 1200, 480, 480},    {"LastX", 3120, 1800, 495, 495},
        {"Enter", 1920, 2400, 495, 1095},     {"Up", 3120, 2400, 480, 480},
        {"Number_0", 120, 3000, 1080, 480},   {"Decimal", 1320, 3000, 480, 480},
        {"Backspace", 2520, 3000, 1080, 480},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        QWidget* widget = Child<QWidget>(place.name);
        EXPECT_EQ(widget->geometry(),
                  qwerl::TwipsRect(place.left, place.top, place.width, place.height));
        EXPECT_TRUE(client->rect().contains(widget->geometry()));
        // A hidden widget has a geometry too, so the check above would not notice it; its visible
        // region is empty.
        EXPECT_FALSE(widget->visibleRegion().isEmpty());
    }
    for (QWidget* widget : client->findChildren<QWidget*>())
        EXPECT_TRUE(client->rect().contains(widget->geometry()))
            << widget->objectName().toStdString();

    QLabel* readout = Child<QLabel>("Readout");
    // Tests the horizontal flag only; the vertical alignment is left open.
    EXPECT_TRUE(readout->alignment() & Qt::AlignRight);
    EXPECT_EQ(readout->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(CalcrpnTest, EveryControlHasAReadableName)
{
    // The left column is the object name the tests search by, the right one what a user hears.
    // They differ on purpose in places: "Devide" must be announced as "Divide".
    const std::vector<std::pair<const char*, const char*>> names = {
        {"Devide", "Divide"},
        {"Mult", "Multiply"},
        {"Minus", "Subtract"},
        {"Plus", "Add"},
        {"xby1", "Reciprocal"},
        {"Pi", "Pi"},
        {"SquareRoot", "Square root"},
        {"XSquare", "Square"},
        {"SwapXY", "Swap X and Y"},
        {"Change", "Change sign"},
        {"Down", "Roll down"},
        {"Up", "Roll up"},
        {"Backspace", "Backspace"},
        {"LastX", "Last X"},
        {"Enter", "Enter"},
        {"Number_0", "0"},
        {"Number_9", "9"},
        {"Decimal", "Decimal point"},
        {"FixDec", "Fix 4"},
        {"LabelFix", "Fix 4"},
    };
    for (const auto& [name, accessibleName] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AccessibleText(Child<QWidget>(name), QAccessible::Name), accessibleName);
    }
    QAction* exit = window->findChild<QAction*>("menuexit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "Exit");

    // The readout's name is the number it shows; its description says what that number is.
    Type("12.5");
    QLabel* readout = Child<QLabel>("Readout");
    EXPECT_EQ(AccessibleText(readout, QAccessible::Name), "12.5");
    EXPECT_FALSE(AccessibleText(readout, QAccessible::Description).isEmpty());
}

// With NoFocus neither Tab nor a click gives the button the focus. The list is kept by hand, so a
// new picture button has to be added here to be covered.
TEST_F(CalcrpnTest, PictureButtonsNeverTakeTheFocus)
{
    for (const char* name : {"Devide", "Mult", "Minus", "xby1", "Pi", "Plus", "SquareRoot",
                             "XSquare", "SwapXY", "Change", "Down", "Up", "Backspace"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Child<QWidget>(name)->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(CalcrpnTest, ReadoutShowsTheEntryAsTypedAndXInEitherFormat)
{
    struct Row {
        const char* keys;
        const char* general;
        const char* fixed;
    };
    // The last two rows leave the number unentered, so both formats show the text as typed. In the
    // fixed pattern the whole part is made of "#" only, so 0.25 becomes ".2500", while zero has a
    // section of its own and keeps its leading 0.
    const std::vector<Row> rows = {
        {"", "0", "0.0000"},
        {"1234.5 Enter", "1234.5", "1,234.5000"},
        {"1234.5 Enter 2 Enter", "2", "2.0000"},
        {".25 Enter", "0.25", ".2500"},
        {"1234567890 Enter", "1234567890", "1,234,567,890.0000"},
        {"12.", "12.", "12."},
        {"05", "05", "05"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        delete window.data();
        Open();
        Type(row.keys);
        EXPECT_EQ(Readout(), row.general);
        // The switch is clicked after typing, so the rows "12." and "05" also show that it does
        // not end an entry in progress.
        QTest::mouseClick(Child<QCheckBox>("FixDec"), Qt::LeftButton);
        EXPECT_TRUE(Child<QCheckBox>("FixDec")->isChecked());
        EXPECT_EQ(Readout(), row.fixed);
        QTest::mouseClick(Child<QCheckBox>("FixDec"), Qt::LeftButton);
        EXPECT_EQ(Readout(), row.general);
    }
}

using qwerl::testing::PlainLabelPainting;

TEST_F(CalcrpnTest, AnEntryWiderThanTheReadoutShowsItsEndAfterAnEllipsis)
{
    const QString digits = QStringLiteral("123456789012345678901234567890");
    Type(digits.toStdString());
    EXPECT_EQ(Readout(), digits);
    auto* readout = Child<QLabel>("Readout");
    // An explicit accessible name would replace the label's text for a screen reader; with none
    // set, the full number is announced although the painted one is cut.
    EXPECT_EQ(readout->accessibleName(), QString()) << "the text itself is read out";
    const auto* elided = qobject_cast<const qwerl::LeftElidedLabel*>(readout);
    ASSERT_NE(elided, nullptr);
    const QString shown = elided->shownText();
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("67890"))) << shown.toStdString();
    // mid(1) drops the ellipsis; what remains must be an unbroken tail of the number, with no
    // digit lost in the middle.
    EXPECT_TRUE(digits.endsWith(shown.mid(1))) << shown.toStdString();
    // Compares pixels, so the shortened text must really be painted and not just returned by
    // shownText().
    EXPECT_EQ(readout->grab().toImage(), PlainLabelPainting(readout, shown));
    EXPECT_EQ(AccessibleText(readout, QAccessible::Name), digits);

    // The whole number went in: Enter pushes all 30 digits.
    Type("Enter");
    // Thirty digits are more than a double can hold, so the literal and the engine's value are
    // both rounded; they are equal only if the engine arrives at the same double.
    EXPECT_EQ(window->engine().X(), 123456789012345678901234567890.0);
    // X in the general form is short enough to fit, so nothing is cut any more.
    EXPECT_EQ(elided->shownText(), Readout());
    EXPECT_EQ(readout->grab().toImage(), PlainLabelPainting(readout, Readout()));
}

// Change ends the entry and leaves -1234.5 in X. That is why the number appears formatted although
// Enter was never pressed, here by the pattern's second section, the one for negative numbers.
TEST_F(CalcrpnTest, FixedFormatAppliesToNegativeResults)
{
    QTest::mouseClick(Child<QCheckBox>("FixDec"), Qt::LeftButton);
    Type("1234.5");
    Click("Change");
    EXPECT_EQ(Readout(), "-1,234.5000");
}

// Each click feeds its key code, and afterwards the focus is parked on Enter, wherever it was.
TEST_F(CalcrpnTest, ClicksFeedTheirKeyAndParkTheFocusOnEnter)
{
    struct Row {
        const char* setup;
        const char* button;
        const char* readout;
    };
    // A number still being typed is pushed before the operation: "1 Enter 2" gives X 2 and Y 1, so
    // Down brings 1 into X, while Up brings in the 0 from T. In "7 Enter 2 -" the subtraction
    // leaves 5 in X and keeps the 2 as LastX.
    const std::vector<Row> rows = {
        {"", "Number_7", "7"},        {"5", "Number_0", "50"},       {"5", "Decimal", "5."},
        {"6 Enter 3", "Devide", "2"}, {"6 Enter 3", "Mult", "18"},   {"6 Enter 3", "Minus", "3"},
        {"6 Enter 3", "Plus", "9"},   {"4", "xby1", "0.25"},         {"", "Pi", "3.141592654"},
        {"9", "SquareRoot", "3"},     {"3", "XSquare", "9"},         {"6 Enter 3", "SwapXY", "6"},
        {"6", "Change", "-6"},        {"1 Enter 2", "Down", "1"},    {"1 Enter 2", "Up", "0"},
        {"12", "Backspace", "1"},     {"7 Enter 2 -", "LastX", "2"}, {"5.", "Enter", "5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.setup) + " then " + row.button);
        delete window.data();
        Open();
        Type(row.setup);
        // The keys in the setup can already leave the focus on Enter. Moving it away first makes
        // the final check prove that the click itself brought it back.
        Child<QWidget>("FixDec")->setFocus();
        ASSERT_EQ(FocusName(), "FixDec");
        Click(row.button);
        EXPECT_EQ(Readout(), row.readout);
        EXPECT_EQ(FocusName(), "Enter");
    }
}

// A click on Fix 4 does not park the focus, so the keys that follow have to work from the check
// box. The typed 7 stays unformatted until Enter makes it X.
TEST_F(CalcrpnTest, FixDecClickKeepsTheFocusAndKeysStillWork)
{
    QCheckBox* fixDec = Child<QCheckBox>("FixDec");
    QTest::mouseClick(fixDec, Qt::LeftButton);
    EXPECT_EQ(FocusName(), "FixDec");
    EXPECT_EQ(Readout(), "0.0000");
    // Space would toggle a focused check box; here the key preview swallows it.
    QTest::keyClick(Focus(), Qt::Key_Space);
    EXPECT_TRUE(fixDec->isChecked());
    Type("7");
    EXPECT_EQ(Readout(), "7");
    Type("Enter");
    EXPECT_EQ(Readout(), "7.0000");
    EXPECT_EQ(FocusName(), "Enter");
}

TEST_F(CalcrpnTest, KeyboardCharacters)
{
    struct Row {
        const char* keys;
        const char* readout;
    };
    // "c" is a key without an action, and "p" is swallowed although the engine has a code for pi,
    // so both leave the 5 alone. "12.3 BS" removes one character and keeps the point.
    const std::vector<Row> rows = {
        {"3s", "9"},          {"3S", "9"},         {"2x", "0.5"},        {"9r", "3"},
        {"6 Enter 3-l", "3"}, {"6 Enter 3/", "2"}, {"6 Enter 3*", "18"}, {"6 Enter 3+", "9"},
        {"6 Enter 3=", "6"},  {"5c", "5"},         {"5C", "5"},          {"5p", "5"},
        {"5P", "5"},          {"5 Space", "5"},    {"5e", "5"},          {"12.3 BS", "12."},
        {"7 Enter BS", "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        delete window.data();
        Open();
        Type(row.keys);
        EXPECT_EQ(Readout(), row.readout);
    }
}

TEST_F(CalcrpnTest, TheKeypadsDecimalKeyIsAPointWhateverItTypes)
{
    // A German layout's keypad gives "," for its decimal key; the main keyboard's comma does
    // nothing.
    for (const Qt::Key decimal : {Qt::Key_Comma, Qt::Key_Period}) {
        SCOPED_TRACE(decimal);
        delete window.data();
        Open();
        Type("12");
        // The keypad modifier is all that tells this comma from the one on the main keyboard,
        // which is dropped further down, so that "1,5" reads 15.
        QTest::keyClick(Focus(), decimal, Qt::KeypadModifier);
        Type("5");
        EXPECT_EQ(Readout(), "12.5");
    }
    delete window.data();
    Open();
    Type("1,5");
    EXPECT_EQ(Readout(), "15");
}

TEST_F(CalcrpnTest, SwallowedKeysLeaveTheEntryInProgress)
{
    Type("5 Space p");
    // The readout would say 5 even if a key had pushed the number. Only the entry line and the
    // untouched stack show that it is still being typed.
    EXPECT_EQ(window->engine().EntryLine(), "5");
    ExpectStack(0, 0, 0, 0);
}

TEST_F(CalcrpnTest, BackspaceWithNothingTypedPushesZero)
{
    Type("7 Enter BS");
    // The stack is lifted and X is not merely cleared: 7 moves to Y and the new 0 is in X.
    ExpectStack(0, 7, 0, 0);
}

// Whatever holds the focus, one Enter keystroke performs Enter exactly once.
TEST_F(CalcrpnTest, EnterKeyPerformsEnterOnce)
{
    // Were the focused widget and the window both to act on one key stroke, the number would be
    // copied a level too far. The focus is set again before the second stroke because the first
    // one moves it to Enter.
    for (const char* focus : {"Enter", "Number_3", "Number_0", "Decimal", "LastX", "FixDec"}) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(focus)
                         + (key == Qt::Key_Return ? " Return" : " keypad Enter"));
            delete window.data();
            Open();
            // Typed: Enter pushes the number once (a second Enter would copy it into Y).
            Type("5");
            Child<QWidget>(focus)->setFocus();
            QTest::keyClick(Focus(), key);
            ExpectStack(5, 0, 0, 0);
            EXPECT_EQ(window->engine().EntryLine(), "");
            // Idle: Enter duplicates X once (a second Enter would reach Z).
            Child<QWidget>(focus)->setFocus();
            QTest::keyClick(Focus(), key);
            ExpectStack(5, 5, 0, 0);
            EXPECT_EQ(FocusName(), "Enter");
        }
    }
}

TEST_F(CalcrpnTest, EnterActsWhenReleased)
{
    Type("5");
    QTest::keyPress(Focus(), Qt::Key_Return);
    EXPECT_EQ(Readout(), "5");
    // The readout is "5" before and after Enter, so the entry line has to show that the press
    // alone did nothing.
    EXPECT_EQ(window->engine().EntryLine(), "5");
    QTest::keyRelease(Focus(), Qt::Key_Return);
    EXPECT_EQ(window->engine().EntryLine(), "");
    ExpectStack(5, 0, 0, 0);
}

TEST_F(CalcrpnTest, SpaceDoesNotClickTheFocusedButton)
{
    Type("7 Enter");
    ASSERT_EQ(FocusName(), "Enter");
    QTest::keyClick(Focus(), Qt::Key_Space);
    Child<QWidget>("LastX")->setFocus();
    QTest::keyClick(Focus(), Qt::Key_Space);
    // A click on Enter would have copied the 7 into Y, so a single 7 over zeros shows that the
    // space went nowhere.
    ExpectStack(7, 0, 0, 0);
}

// Page Up and Page Down roll the stack once per release; a held key's repeats do nothing.
TEST_F(CalcrpnTest, PageKeysRollOncePerRelease)
{
    struct Row {
        Qt::Key key;
        double x, y, z, t;
    };
    // From 4, 3, 2, 1 a roll down sends X to T and gives 3, 2, 1, 4; a roll up brings T to X and
    // gives 1, 4, 3, 2. Four different values make any wrong order visible.
    for (const Row& row : {Row{Qt::Key_PageDown, 3, 2, 1, 4}, Row{Qt::Key_PageUp, 1, 4, 3, 2}}) {
        SCOPED_TRACE(row.key == Qt::Key_PageDown ? "Page Down" : "Page Up");
        delete window.data();
        Open();
        Type("1 Enter 2 Enter 3 Enter 4 Enter");
        ExpectStack(4, 3, 2, 1);

        QTest::keyPress(Focus(), row.key);
        ExpectStack(4, 3, 2, 1);
        // Held down: the platform repeats release and press pairs marked as auto-repeat.
        for (int repeat = 0; repeat < 3; ++repeat) {
            // The last argument marks the event as auto-repeat. sendEvent delivers at once and
            // does not take ownership, so the events can live on the stack.
            QKeyEvent release(QEvent::KeyRelease, row.key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(Focus(), &release);
            QKeyEvent press(QEvent::KeyPress, row.key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(Focus(), &press);
        }
        ExpectStack(4, 3, 2, 1);
        QTest::keyRelease(Focus(), row.key);
        ExpectStack(row.x, row.y, row.z, row.t);
        EXPECT_EQ(FocusName(), "Enter");
    }
}

TEST_F(CalcrpnTest, ErrorsAreReportedThroughTheDialogSeam)
{
    struct Row {
        const char* keys;
        const char* button; // clicked after the keys, unless empty
        const char* message;
        const char* readout;
    };
    // Each "s" squares X, so eight of them take 10 to 10^256. The ninth would give 10^512, beyond
    // the double range of about 1.8 x 10^308, so it is refused and X stays. A refused division
    // likewise leaves the 0 in X.
    const std::vector<Row> rows = {
        {"6 Enter 0/", "", "Attempted Devide by zero.", "0"},
        {"6 Enter 0", "Devide", "Attempted Devide by zero.", "0"},
        {"0x", "", "Attempted Devide by zero.", "0"},
        {"0", "xby1", "Attempted Devide by zero.", "0"},
        {"10ssssssssS", "", "Overflow.", "1E+256"},
        {"10ssssssss", "XSquare", "Overflow.", "1E+256"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.keys) + " " + row.button);
        delete window.data();
        // The message list belongs to the fixture and not to the window, so without this the
        // second row would count two messages.
        dialogs.messages.clear();
        Open();
        Type(row.keys);
        if (*row.button)
            Click(row.button);
        // Must be an ASSERT, because the lines below index the first message; a failure ends the
        // whole test, not just this row.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].title, "ERROR");
        EXPECT_EQ(dialogs.messages[0].text, row.message);
        EXPECT_EQ(dialogs.messages[0].kind, qwerl::MessageKind::Warning);
        EXPECT_EQ(Readout(), row.readout);
        EXPECT_EQ(FocusName(), "Enter");
    }
}

// The Enter that closes a message box goes down in the box; only its release comes back to the
// window, and that must not perform Enter.
TEST_F(CalcrpnTest, EnterClosingAMessageBoxDoesNotReachTheWindow)
{
    for (bool byKeyboard : {true, false}) {
        SCOPED_TRACE(byKeyboard ? "error from the / key" : "error from the Devide button");
        delete window.data();
        dialogs.messages.clear();
        Open();
        Type("6 Enter 0");
        if (byKeyboard)
            Type("/");
        else
            Click("Devide");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // A release without a press in this window is what arrives after a box was closed by
        // keyboard. No press is sent here, so the window has to tell the two cases apart.
        QTest::keyRelease(Focus(), Qt::Key_Return);
        QTest::keyRelease(Focus(), Qt::Key_Space);
        // The refused division has pushed the typed 0 and kept both operands. Had the release
        // performed Enter, X would have been copied and the stack would read 0, 0, 6, as it does
        // after the real Enter below.
        ExpectStack(0, 6, 0, 0);
        // The next real Enter still works.
        Type("Enter");
        ExpectStack(0, 0, 6, 0);
    }
}

// A key that went down here but came up while another window had the keyboard is forgotten.
TEST_F(CalcrpnTest, ReleaseAfterAnotherWindowTookTheKeyboardDoesNothing)
{
    Type("6 Enter");
    // The press is left open while the other window becomes active. If it were still remembered on
    // return, the release would perform Enter and copy the 6 into Y.
    QTest::keyPress(Focus(), Qt::Key_Return);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.hide();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyRelease(Focus(), Qt::Key_Return);
    ExpectStack(6, 0, 0, 0);
}

TEST_F(CalcrpnTest, ExitClosesTheWindowAndTheNextOneStartsFromZero)
{
    Type("12 Enter 34 Enter");
    QTest::mouseClick(Child<QCheckBox>("FixDec"), Qt::LeftButton);
    ASSERT_EQ(Readout(), "34.0000");

    QAction* exit = window->findChild<QAction*>("menuexit");
    ASSERT_NE(exit, nullptr);
    QMenuBar* bar = window->menuBar();
    // The action sits directly in the menu bar, so the click is aimed at the centre of the area
    // the bar gives it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(exit).center());
    // A deferred delete waits for the event loop, which the test does not run, so it is delivered
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    Open();
    EXPECT_EQ(Readout(), "0");
    EXPECT_FALSE(Child<QCheckBox>("FixDec")->isChecked());
    // An empty format is the general form; the "5" without decimals below shows that the earlier
    // Fix 4 setting did not carry over to the new window.
    EXPECT_EQ(window->ReadoutFormat(), "");
    ExpectStack(0, 0, 0, 0);
    Type("5 Enter");
    EXPECT_EQ(Readout(), "5");
}

// Escape asks for the end of the program (which the program makes) and changes nothing itself.
TEST_F(CalcrpnTest, EscapeAsksToEndTheProgram)
{
    Type("12");
    // The spy has to exist before the key is sent, as it records only the signals emitted after it
    // is connected.
    QSignalSpy end(window.data(), &Calcrpn::endRequested);
    QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(end.size(), 1);
    // The window only emits the signal and stays open with its entry intact; closing is left to
    // whoever receives it.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Readout(), "12");
}

} // namespace
