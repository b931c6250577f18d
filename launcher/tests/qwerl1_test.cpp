/*
 * Drives a real launcher window with key, mouse and drop events as well as direct calls, then
 * checks what the user would see and which signals came out. The LauncherTest fixture opens and
 * activates a fresh window for a test and finds Text1 in it; the table-driven suites derive from
 * it and add rows of input and expected result. Expected texts rest on the window opening with
 * "Try an option." in Text1 wherever a test does not set its own. Mouse and foreign drop events go
 * to Text1's viewport, because that widget, not the edit around it, receives them in Qt.
 */
#include "launcher/qwerl1.h"

#include "launcher/limitedtextedit.h"

#include "common/ui/geometry.h"
#include "common/ui/valuedrag.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// `button` is the one that changed and `held` is the state after the event. A move therefore
// passes NoButton with the dragging button held, and a release passes the button with nothing
// held.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               QPoint pos)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    // sendEvent delivers synchronously, so the widget has handled the event when this returns and
    // callers can check the result at once.
    QApplication::sendEvent(widget, &event);
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        launcher = std::make_unique<qwerl::Qwerl1>();
        launcher->showActive();
        // Focus needs an active window: without this wait QApplication::focusWidget() could still
        // be null. A failed ASSERT here makes GoogleTest skip the test body, so no test runs with
        // a null text1.
        ASSERT_TRUE(QTest::qWaitForWindowActive(launcher.get()));
        text1 = child<QPlainTextEdit>("Text1");
        ASSERT_NE(text1, nullptr);
    }

    // Searches the whole object tree below the launcher, so nesting inside the group box does not
    // matter. The result is null when the name or the type does not match.
    template <class Widget>
    Widget* child(const char* name)
    {
        return launcher->findChild<Widget*>(QString::fromLatin1(name));
    }

    // The centre of character `index` of Text1, in viewport coordinates.
    QPoint characterPoint(int index)
    {
        // A separate cursor on the document measures the place without moving the user's cursor.
        // The rectangle is that of the caret at `index`, so a press on the returned point puts the
        // insertion point at that position.
        QTextCursor cursor(text1->document());
        cursor.setPosition(index);
        return text1->cursorRect(cursor).center();
    }

    // Equal arguments leave a bare insertion point, and an anchor beyond the position makes a
    // backwards selection. textCursor() returns a copy, so the change takes effect only through
    // setTextCursor.
    void select(int anchor, int position)
    {
        QTextCursor cursor = text1->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        text1->setTextCursor(cursor);
    }

    // The search is recursive, so a drag parented to the viewport counts as well as one parented
    // to Text1 itself.
    qsizetype dragsUnderText1() const { return text1->findChildren<QDrag*>().size(); }

    std::unique_ptr<qwerl::Qwerl1> launcher;
    // Borrowed from the launcher's object tree; it dangles once `launcher` is destroyed.
    QPlainTextEdit* text1 = nullptr;
};

TEST_F(LauncherTest, IsFixedInSizeAndShowsEveryControlWhole)
{
    EXPECT_EQ(launcher->minimumSize(), launcher->maximumSize());
    EXPECT_FALSE(launcher->windowFlags() & Qt::WindowMaximizeButtonHint);

    auto* demo = child<QGroupBox>("Demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->title(), QStringLiteral(" Demo   "));
    for (const char* name :
         {"Demo", "Command1", "Command2", "Command3", "Command4", "Text1", "Label1"}) {
        SCOPED_TRACE(name);
        auto* control = child<QWidget>(name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        // A control's geometry is relative to its parent. Mapping its corner to the launcher gives
        // one coordinate system for controls at different depths, so the containment check holds
        // for nested ones too.
        const QRect inWindow(control->mapTo(launcher.get(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(launcher->rect().contains(inWindow));
        // A control passes if it has an accessible name or is a label, whose own text can be read
        // out instead.
        EXPECT_FALSE(control->accessibleName().isEmpty()
                     && qobject_cast<QLabel*>(control) == nullptr);
    }
    EXPECT_EQ(child<QPushButton>("Command4")->geometry(), qwerl::TwipsRect(2220, 2700, 915, 375));
    EXPECT_EQ(child<QPushButton>("Command1")->geometry(), qwerl::TwipsRect(5340, 2700, 1215, 435));
    EXPECT_EQ(text1->geometry(), qwerl::TwipsRect(2820, 360, 3795, 1995));
    EXPECT_EQ(child<QLabel>("Label1")->text(), QStringLiteral("Read the text box captions"));
    // The buttons keep the dialog font; the frame's large bold face stays in its caption.
    EXPECT_FALSE(child<QPushButton>("Command2")->font().bold());
    EXPECT_EQ(child<QPushButton>("Command2")->font().pointSizeF(),
              QApplication::font("QPushButton").pointSizeF());
    EXPECT_TRUE(demo->font().bold());
    EXPECT_EQ(text1->font().pointSizeF(), 9.75);
    // Picture1 is left out of the list above because it must exist yet stay hidden, with its 32 by
    // 32 picture loaded.
    auto* picture1 = child<QLabel>("Picture1");
    ASSERT_NE(picture1, nullptr);
    EXPECT_FALSE(picture1->isVisible());
    EXPECT_EQ(picture1->pixmap().size(), QSize(32, 32));
}

TEST_F(LauncherTest, TabGoesFromTheTextBoxThroughDoneRpnDragNDropToTape)
{
    const char* order[] = {"Command1", "Command2", "Command3", "Command4", "Text1"};
    for (const char* name : order) {
        // The key goes to whichever widget has the focus at that moment, so one wrong stop also
        // shifts the steps after it. Five steps ending on Text1 close the ring.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(name)) << name;
    }
}

TEST_F(LauncherTest, DoneReturnOnDoneAndTheCloseBoxAskForTheEnd)
{
    // The spy is never cleared, so the expected counts add up: 1 after the click, 2 after Return,
    // 3 after closing.
    QSignalSpy done(launcher.get(), &qwerl::Qwerl1::doneRequested);
    auto* command1 = child<QPushButton>("Command1");

    QTest::mouseClick(command1, Qt::LeftButton);
    EXPECT_EQ(done.size(), 1);
    command1->setFocus();
    QTest::keyClick(command1, Qt::Key_Return);
    EXPECT_EQ(done.size(), 2);
    // The fixture's unique_ptr still owns the launcher after this, so closing must not delete the
    // window.
    launcher->close();
    EXPECT_EQ(done.size(), 3);
}

// One drop onto Text1: the starting text, the selection to set, what is dropped and the whole text
// afterwards.
struct DropCase {
    const char* name;
    QString text;
    int anchor;
    int position;
    // A null string, not merely an empty one, stands for dropping Text1's own text on itself.
    QString dropped;
    QString expected;
};

void PrintTo(const DropCase& row, std::ostream* os) { *os << row.name; }

// Uses WithParamInterface, not TestWithParam, because LauncherTest already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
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

// In "itself_over_a_selection", 4 to 7 covers "an ", so the result is "Try " + "Try an option." +
// "option.". In the two-line case the line break takes one position, so 3 lies between "b" and
// "c".
INSTANTIATE_TEST_SUITE_P(
    Text1Drops, Text1DropTest,
    ::testing::Values(DropCase{"itself_at_the_cursor", "Try an option.", 4, 4, QString(),
                               "Try Try an option.an option."},
                      DropCase{"itself_at_the_start", "Try an option.", 0, 0, QString(),
                               "Try an option.Try an option."},
                      DropCase{"itself_over_a_selection", "Try an option.", 4, 7, QString(),
                               "Try Try an option.option."},
                      DropCase{"value_over_a_backwards_selection", "12 and 34", 9, 7, "5.5",
                               "12 and 5.5"},
                      DropCase{"value_into_the_second_line", "a\nbc", 3, 3, "7", "a\nb7c"}),
    [](const ::testing::TestParamInfo<DropCase>& row) { return std::string(row.param.name); });

TEST_F(LauncherTest, TheTextBoxsDropTargetInsertsOurValuesOnly)
{
    auto* target = text1->viewport()->findChild<qwerl::ValueDropTarget*>();
    ASSERT_NE(target, nullptr);
    select(3, 3);
    // takeDrop gets a plain pointer and the test keeps ownership, so both mime objects must
    // outlive the calls.
    std::unique_ptr<QMimeData> value(qwerl::MakeValueMimeData(QStringLiteral("12.5")));
    QMimeData plain;
    plain.setText(QStringLiteral("99"));

    EXPECT_TRUE(target->takeDrop(value.get()));
    // The refused text must also leave no trace: the final text contains 12.5 after "Try" but no
    // 99.
    EXPECT_FALSE(target->takeDrop(&plain));

    EXPECT_EQ(text1->toPlainText(), QStringLiteral("Try12.5 an option."));
}

struct ForeignCase {
    const char* name;
    const char* mimeType;
};

void PrintTo(const ForeignCase& row, std::ostream* os) { *os << row.name; }

class ForeignDropTest : public LauncherTest, public ::testing::WithParamInterface<ForeignCase> {};

// The drop is sent even though the enter was refused, so each handler has to turn the data away on
// its own. The row with ValueMimeType shows that the right format alone is not enough to be
// accepted.
TEST_P(ForeignDropTest, IsRefused)
{
    QWidget* viewport = text1->viewport();
    QMimeData mime;
    mime.setData(QString::fromLatin1(GetParam().mimeType), QByteArrayLiteral("99"));
    const QPoint at = characterPoint(4);

    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton,
                    Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);

    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(text1->toPlainText(), QStringLiteral("Try an option."));
}

// Events made here have no drag source inside the program, as if they came from another one.
INSTANTIATE_TEST_SUITE_P(
    Text1ForeignDrops, ForeignDropTest,
    ::testing::Values(ForeignCase{"plain_text", "text/plain"},
                      ForeignCase{"a_value_from_another_program", qwerl::ValueMimeType}),
    [](const ::testing::TestParamInfo<ForeignCase>& row) { return std::string(row.param.name); });

TEST_F(LauncherTest, RightPressAndMoveDragsTheWholeText)
{
    text1->setPlainText(QStringLiteral("12\n34"));
    // The insertion point sits at 1 while the press lands at 3, the start of the second line. A
    // right press that moved the cursor would show up in the last check.
    select(1, 1);
    QWidget* viewport = text1->viewport();
    const QPoint press = characterPoint(3);

    SendMouse(viewport, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, press);
    EXPECT_EQ(dragsUnderText1(), 0) << "the press alone must not start the drag";
    // Two pixels beyond Qt's drag threshold, so the movement counts as a drag and not as a shaky
    // click.
    SendMouse(viewport, QEvent::MouseMove, Qt::NoButton, Qt::RightButton,
              press + QPoint(QApplication::startDragDistance() + 2, 0));
    SendMouse(viewport, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, press);

    // Qt disposes of QDrag objects itself, so the drag is examined right after the release, before
    // the test returns to the event loop.
    const QList<QDrag*> drags = text1->findChildren<QDrag*>();
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(qwerl::ValueFromMimeData(drags.front()->mimeData()), QStringLiteral("12\n34"));
    EXPECT_EQ(drags.front()->pixmap().size(), QSize(32, 32));
    // The right button leaves the insertion point alone.
    EXPECT_EQ(text1->textCursor().position(), 1);
}

// A stock Qt text edit treats a left press inside a selection as the possible start of a text
// drag. Here the press must drop the selection at once, and the move from 4 to 10 must select "an
// opt" without creating a drag.
TEST_F(LauncherTest, LeftPressInsideTheSelectionPlacesTheCursorAndMovingSelects)
{
    select(0, 14);
    QWidget* viewport = text1->viewport();

    SendMouse(viewport, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
              characterPoint(4));
    EXPECT_FALSE(text1->textCursor().hasSelection());
    EXPECT_EQ(text1->textCursor().position(), 4);
    SendMouse(viewport, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, characterPoint(10));
    SendMouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
              characterPoint(10));

    EXPECT_EQ(dragsUnderText1(), 0);
    EXPECT_EQ(text1->textCursor().selectionStart(), 4);
    EXPECT_EQ(text1->textCursor().selectionEnd(), 10);
    EXPECT_EQ(text1->toPlainText(), QStringLiteral("Try an option."));
}

// Text1 holds at most MaxTextLength characters: what would make it longer is refused whole, and
// what fits goes in whole, replacing the selection it is counted against.
constexpr int Limit = qwerl::LimitedTextEdit::MaxTextLength;

// Paste and Drop bring the characters in one piece, which is accepted or refused as a whole;
// Typing brings them one key at a time, so each is judged separately.
enum class Entry { Paste, Drop, Typing };

struct LimitCase {
    const char* name;
    Entry entry;
    int length; // of the text at first, all of it selected when `selected`
    bool selected;
    int inserted; // characters pasted, dropped or typed (one key each)
    int expected; // length afterwards
};

void PrintTo(const LimitCase& row, std::ostream* os) { *os << row.name; }

// `length` characters in short lines: a long unbroken line is slow to lay out.
QString Filler(int length)
{
    QString text(length, QLatin1Char('a'));
    // Overwrites positions 63, 127 and so on, giving lines of 63 letters plus a break. The total
    // stays exactly `length`, since a break counts as one character.
    for (int at = 63; at < length; at += 64)
        text[at] = QLatin1Char('\n');
    return text;
}

class Text1LimitTest : public LauncherTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Text1LimitTest, RefusesWhatWouldMakeTheTextTooLong)
{
    const LimitCase& row = GetParam();
    text1->setPlainText(Filler(row.length));
    if (row.selected)
        text1->selectAll();
    else
        text1->moveCursor(QTextCursor::End);
    const QString inserted(row.inserted, QLatin1Char('b'));

    switch (row.entry) {
    case Entry::Paste:
        // The clipboard is shared beyond this window, so a test that pastes has to set it first
        // and not rely on what was there.
        QGuiApplication::clipboard()->setText(inserted);
        QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::Drop: launcher->Text1_DragDrop(inserted); break;
    case Entry::Typing: QTest::keyClicks(text1, inserted); break;
    }

    const QString text = text1->toPlainText();
    EXPECT_EQ(text.size(), row.expected);
    // The filler holds no "b", so the count is exactly what got in. Typing 5 keys at Limit - 2
    // expects Limit - (Limit - 2) = 2; a refused drop expects 0. A selected text is replaced, so
    // nothing is subtracted for it.
    EXPECT_EQ(text.count(QLatin1Char('b')), row.expected - (row.selected ? 0 : row.length))
        << "a refused insertion leaves no part of itself";
}

// The pairs sit on both sides of the limit: 14 + (Limit - 14) just fits, while 14 + (Limit - 13)
// is one too many and leaves the 14. With everything selected the old text does not count, so 5
// characters dropped on a full box leave 5.
INSTANTIATE_TEST_SUITE_P(
    Text1Limit, Text1LimitTest,
    ::testing::Values(
        LimitCase{"paste_up_to_the_limit", Entry::Paste, 14, false, Limit - 14, Limit},
        LimitCase{"paste_one_over", Entry::Paste, 14, false, Limit - 13, 14},
        LimitCase{"paste_of_a_megabyte_line", Entry::Paste, 14, false, 1 << 20, 14},
        LimitCase{"paste_over_a_selection_counts_what_it_replaces", Entry::Paste, Limit, true,
                  Limit, Limit},
        LimitCase{"drop_one_over", Entry::Drop, Limit - 3, false, 4, Limit - 3},
        LimitCase{"drop_of_a_megabyte_line", Entry::Drop, 0, false, 1 << 20, 0},
        LimitCase{"drop_over_a_selection", Entry::Drop, Limit, true, 5, 5},
        LimitCase{"typing_stops_at_the_limit", Entry::Typing, Limit - 2, false, 5, Limit},
        LimitCase{"typing_over_a_selection_at_the_limit", Entry::Typing, Limit, true, 3, 3}),
    [](const ::testing::TestParamInfo<LimitCase>& row) { return std::string(row.param.name); });

TEST_F(LauncherTest, AFullTextBoxTakesLineBreaksAsCharactersAndStillDragsItsWholeText)
{
    // One short of full, so there is room for the pasted line break only if CR LF counts as a
    // single character.
    text1->setPlainText(Filler(Limit - 1));
    text1->moveCursor(QTextCursor::End);
    // A CR LF pair goes in as one line break: exactly full.
    QGuiApplication::clipboard()->setText(QStringLiteral("\r\n"));
    QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(text1->toPlainText().size(), Limit);
    QTest::keyClick(text1, Qt::Key_Return);
    EXPECT_EQ(text1->toPlainText().size(), Limit) << "Return typed into a full box";

    QWidget* viewport = text1->viewport();
    const QPoint press = characterPoint(0);
    SendMouse(viewport, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, press);
    SendMouse(viewport, QEvent::MouseMove, Qt::NoButton, Qt::RightButton,
              press + QPoint(QApplication::startDragDistance() + 2, 0));
    SendMouse(viewport, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, press);
    const QList<QDrag*> drags = text1->findChildren<QDrag*>();
    ASSERT_EQ(drags.size(), 1);
    // Dragging out is not restricted by the limit: a full box still hands over all its text.
    EXPECT_EQ(qwerl::ValueFromMimeData(drags.front()->mimeData()), text1->toPlainText());
}

// The launcher's buttons that ask for a calculator, and the text each leaves in Text1.
struct RequestCase {
    const char* name;
    const char* button;
    // Points to the signal the button must emit, and is compared with the spied signals to decide
    // which one should have fired.
    void (qwerl::Qwerl1::*request)();
    QString text;
    qwerl::CalculatorChoice choice;
};

void PrintTo(const RequestCase& row, std::ostream* os) { *os << row.name; }

class RequestButtonTest : public LauncherTest, public ::testing::WithParamInterface<RequestCase> {};

// The button clicked, or the same choice made by the program (a calculator asked for at start).
TEST_P(RequestButtonTest, AsksForItsCalculatorAloneAndReplacesTheText)
{
    // Both ways run through the same checks, so a click and a call to choose() must have the same
    // visible effect and emit the same signal.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"click",
         [this] { QTest::mouseClick(child<QPushButton>(GetParam().button), Qt::LeftButton); }},
        {"choose", [this] { launcher->choose(GetParam().choice); }}};
    for (const auto& [name, choose] : ways) {
        SCOPED_TRACE(name);
        // Fills the box by two routes first, so that leftovers of either would show if the request
        // added to the text instead of replacing it.
        text1->setPlainText(QStringLiteral("typed "));
        launcher->Text1_DragDrop(QStringLiteral("dropped"));
        using Request = void (qwerl::Qwerl1::*)();
        // New spies in each pass start the counts at zero. They are held by pointer because a
        // QSignalSpy can be neither copied nor moved.
        std::vector<std::pair<Request, std::unique_ptr<QSignalSpy>>> spies;
        for (Request request : {&qwerl::Qwerl1::tapeRequested, &qwerl::Qwerl1::rpnRequested,
                                &qwerl::Qwerl1::dragRequested, &qwerl::Qwerl1::doneRequested})
            spies.emplace_back(request, std::make_unique<QSignalSpy>(launcher.get(), request));

        choose();

        EXPECT_EQ(text1->toPlainText(), GetParam().text);
        for (const auto& [request, spy] : spies)
            EXPECT_EQ(spy->size(), request == GetParam().request ? 1 : 0);
    }
}

TEST_P(RequestButtonTest, TheFocusedButtonAnswersSpaceReturnAndEnter)
{
    auto* button = child<QPushButton>(GetParam().button);
    QSignalSpy wanted(launcher.get(), GetParam().request);
    // Qt tells the main Return key from the keypad's Enter, so both are listed.
    const std::pair<const char*, Qt::Key> keys[] = {{"Space", Qt::Key_Space},
                                                    {"Return", Qt::Key_Return},
                                                    {"Enter", Qt::Key_Enter}};
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        text1->setPlainText(QStringLiteral("typed"));
        button->setFocus();
        // The spy runs across all three keys, so each is measured against the count before it.
        // Exactly one more is wanted: a button acting on both press and release would give two.
        const qsizetype before = wanted.size();

        QTest::keyClick(button, key);

        EXPECT_EQ(wanted.size(), before + 1);
        EXPECT_EQ(text1->toPlainText(), GetParam().text);
    }
}

// The row names become test names, where GoogleTest takes only letters, digits and underscores;
// hence "Drag_n_Drop". The texts are compared character for character, so a change of wording in
// the launcher must be repeated here.
INSTANTIATE_TEST_SUITE_P(
    LauncherButtons, RequestButtonTest,
    ::testing::Values(
        RequestCase{"Tape", "Command4", &qwerl::Qwerl1::tapeRequested,
                    QStringLiteral("Tape and RPN Calculator are provided as a bonus addon."),
                    qwerl::CalculatorChoice::Tape},
        RequestCase{"Rpn", "Command2", &qwerl::Qwerl1::rpnRequested,
                    QStringLiteral("Tape and RPN Calculator are provided as a bonus."),
                    qwerl::CalculatorChoice::Rpn},
        RequestCase{
            "Drag_n_Drop", "Command3", &qwerl::Qwerl1::dragRequested,
            QStringLiteral(
                "Use you right mouse button to Drag and drop from the calculator to the text box and "
                "back, drag and drop from the calculators display to the list box memory and back."),
            qwerl::CalculatorChoice::Drag}),
    [](const ::testing::TestParamInfo<RequestCase>& row) { return std::string(row.param.name); });

} // namespace
