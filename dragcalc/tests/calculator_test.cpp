#include "dragcalc/calculator.h"

#include "common/ui/geometry.h"
#include "common/tests/labelpainting.h"
#include "common/tests/recordingmimedata.h"
#include "common/tests/scripteddialogs.h"
#include "common/ui/leftelidedlabel.h"
#include "common/ui/valuedrag.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qwerl::Calculator;

// Button object names by the caption the tests type.
const std::map<QString, QString>& ButtonNames()
{
    // The keys are the short captions used in test lines and the values are Qt object names, so a
    // renamed widget breaks the lookup here and not in each test. "sq" leads to Command10 and
    // "sqr" to Command7: one squares the display, the other takes its root.
    static const std::map<QString, QString> names = {
        {"0", "number_0"},   {"1", "number_1"},     {"2", "number_2"},    {"3", "number_3"},
        {"4", "number_4"},   {"5", "number_5"},     {"6", "number_6"},    {"7", "number_7"},
        {"8", "number_8"},   {"9", "number_9"},     {".", "Decimal"},     {"/", "Operator_0"},
        {"+", "Operator_1"}, {"X", "Operator_2"},   {"-", "Operator_3"},  {"=", "Operator_4"},
        {"C", "Cancel"},     {"CE", "CancelEntry"}, {"sq", "Command10"},  {"sqr", "Command7"},
        {"abs", "Command8"}, {"int", "Command9"},   {"copy", "cop"},      {"paste", "past"},
        {"del", "Command5"}, {"trace", "Command1"}, {"note", "Command2"}, {"exit", "byby"},
    };
    return names;
}

// Owns one shown window per test and offers lookups by object name, so the tests reach the widgets
// without access to the window's private members.
class CalculatorWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = new Calculator(dialogs);
        window->show();
        // Clicks, focus and painting need a window that is on screen. A fatal failure here makes
        // GoogleTest skip the test body, while TearDown still runs and frees the window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // The window refers to the fixture's dialogs, so it has to go before that member is destroyed.
    // When a test has already closed the window the pointer is null, and deleting null does
    // nothing.
    void TearDown() override { delete window.data(); }

    // Searches the whole widget tree for the type and the name together. A miss is recorded as a
    // failure but does not stop the test, so the null pointer still reaches the caller.
    template <typename T = QWidget>
    T* control(const QString& name) const
    {
        T* widget = window->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Returns null after recording a failure for a caption that is not in the table; click() skips
    // such a button and carries on with the rest of the line.
    QPushButton* button(const QString& caption) const
    {
        const auto it = ButtonNames().find(caption);
        if (it == ButtonNames().end()) {
            ADD_FAILURE() << "no button " << caption.toStdString();
            return nullptr;
        }
        return control<QPushButton>(it->second);
    }
    // Clicks the buttons of a line of captions; digits and points may be run together ("12.5").
    void click(const QString& keys)
    {
        // Blanks separate the keys: "12.5 +" becomes the five clicks 1, 2, point, 5 and +. A key
        // that is not made of digits and points alone is looked up whole, so "CE" is one button. A
        // negative number must be written "- 5", because "-5" matches no caption.
        for (const QString& key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool typed = std::all_of(key.begin(), key.end(),
                                           [](QChar c) { return c.isDigit() || c == '.'; });
            QStringList parts;
            if (typed) {
                for (QChar c : key)
                    parts << QString(c);
            } else {
                parts << key;
            }
            for (const QString& part : parts) {
                if (QPushButton* b = button(part))
                    QTest::mouseClick(b, Qt::LeftButton);
            }
        }
    }
    QString display() const { return control<QLabel>(QStringLiteral("Readout"))->text(); }
    QListWidget* memory() const { return control<QListWidget>(QStringLiteral("List1")); }
    QListWidget* trace() const { return control<QListWidget>(QStringLiteral("List2")); }
    static QStringList entries(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // The drop target is a direct child of the widget that receives the drops. For the memory list
    // that widget is the viewport, so tests pass memory()->viewport() and not the list.
    static qwerl::ValueDropTarget* dropTarget(QWidget* widget)
    {
        auto* target =
            widget->findChild<qwerl::ValueDropTarget*>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_NE(target, nullptr);
        return target;
    }
    // Hands the value straight to the target, without a drag or a drop event. The result tells
    // whether the data was of the accepted kind, not whether the engine kept the value: a text
    // that is too long still gives true.
    static bool drop(QWidget* target, const QString& value)
    {
        const std::unique_ptr<QMimeData> mime(qwerl::MakeValueMimeData(value));
        return dropTarget(target)->takeDrop(mime.get());
    }

    qwerl::ScriptedDialogs dialogs;
    // A QPointer becomes null by itself when the window is deleted, which lets the exit tests
    // observe the deletion and keeps TearDown from deleting twice.
    QPointer<Calculator> window;
};

// ---- The keypad drives the engine --------------------------------------------------------------

struct ClickCase {
    const char* keys;
    const char* display;
};

// GoogleTest finds this overload through the argument's type and prints the key line in its
// reports, where it would otherwise print the raw bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.keys; }

class Clicks : public CalculatorWindow, public testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, ShowTheResultInTheReadout)
{
    click(QString::fromLatin1(GetParam().keys));
    EXPECT_EQ(display().toStdString(), GetParam().display);
    // A refused key only beeps, so even the refused root in "- 4 sqr" must leave no message box
    // behind.
    EXPECT_TRUE(dialogs.messages.empty());
}

// In "5 + - X 3 =" the minus waits as a sign, X takes it back and replaces the plus, and 5 X 3
// gives 15. In "12 + 5 CE + 3 =" the plus after CE finds no typed number, so the cleared "0."
// becomes the running value, the 12 is lost and the result is 3. In "4 sq 5" the display " 16" has
// no point to insert the digit before, so the 5 changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Keypad, Clicks,
    testing::Values(ClickCase{"", "0."}, ClickCase{"1234567890", "1234567890."},
                    ClickCase{"12.5", "12.5"}, ClickCase{"7 + 8 =", "15"},
                    ClickCase{"2 + 3 X 4 =", "20"}, ClickCase{"9 / 4 =", "2.25"},
                    ClickCase{"- 5 X 2 =", "-10"}, ClickCase{"5 + - X 3 =", "15"},
                    ClickCase{"0.3 - 0.1 - 0.2 =", "0"}, ClickCase{"12 + 5 CE + 3 =", "3"},
                    ClickCase{"12 C", "0."}, ClickCase{"4 sq", " 16"}, ClickCase{"4 sq 5", " 16"},
                    ClickCase{"9 sqr", " 3"}, ClickCase{"- 4 abs", " 4"},
                    ClickCase{"- 2.5 int", "-3"}, ClickCase{"- 4 sqr", "-4."}));

// A focused button answers Space, Return and the keypad's Enter, as the launcher's buttons do.
struct ButtonKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const ButtonKeyCase& c, std::ostream* os) { *os << c.name; }

class ButtonKeys : public CalculatorWindow, public testing::WithParamInterface<ButtonKeyCase> {};

TEST_P(ButtonKeys, PressTheFocusedButtonOnce)
{
    const ButtonKeyCase& c = GetParam();
    // The key goes to the native window, not to the button, so Qt's own focus handling must
    // deliver it. The assertion on the focus leaves only this lambda when it fails; the test then
    // goes on with the next press.
    const auto press = [this, &c](const QString& caption) {
        QPushButton* b = button(caption);
        b->setFocus();
        ASSERT_TRUE(b->hasFocus()) << caption.toStdString();
        QTest::keyClick(window->windowHandle(), c.key, c.modifiers);
    };
    // A key that pressed its button twice would show up in the result: a doubled 7 alone would
    // make the sum 77 + 2 = 79 instead of 9.
    press(QStringLiteral("7"));
    press(QStringLiteral("+"));
    press(QStringLiteral("2"));
    press(QStringLiteral("="));
    EXPECT_EQ(display(), QStringLiteral("9"));
    // Squaring twice would give 6561, and switching the trace twice would hide the list again, so
    // these two also prove a single press.
    press(QStringLiteral("sq"));
    EXPECT_EQ(display(), QStringLiteral(" 81"));
    press(QStringLiteral("trace"));
    EXPECT_TRUE(trace()->isVisible());
}

// The third argument turns the row's name into the test's name, so the names must be unique and
// free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, ButtonKeys,
    testing::Values(ButtonKeyCase{"Space", Qt::Key_Space, Qt::NoModifier},
                    ButtonKeyCase{"Return", Qt::Key_Return, Qt::NoModifier},
                    ButtonKeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier}),
    [](const testing::TestParamInfo<ButtonKeyCase>& row) { return std::string(row.param.name); });

TEST_F(CalculatorWindow, DivisionByZeroShowsTheMessageThroughTheDialogs)
{
    click(QStringLiteral("5 / 0 ="));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Qwerl"));
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Can't divide by zero"));
    // The engine's Exclamation kind arrives at the dialogs as a Warning.
    EXPECT_EQ(dialogs.messages[0].kind, qwerl::MessageKind::Warning);
    // The refused division leaves the running value alone, and that value is still the typed text
    // "5." with its point; a computed 5 would be shown as "5".
    EXPECT_EQ(display(), QStringLiteral("5."));
}

TEST_F(CalculatorWindow, CopyAndPasteUseTheSystemClipboard)
{
    click(QStringLiteral("4 sq copy"));
    // The leading blank that a function writes before a non-negative result is part of the display
    // text and is copied with it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" 16"));
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    // Pasting changes the text but not the entry state. The 5 typed first makes the state NUMS, so
    // "=" counts the pasted text as the second operand. The sum reads "abc" by its leading number,
    // which is 0, and 2 + 0 gives 2.
    click(QStringLiteral("C 2 + 5 paste"));
    EXPECT_EQ(display(), QStringLiteral("abc"));
    click(QStringLiteral("="));
    EXPECT_EQ(display(), QStringLiteral("2"));
}

TEST_F(CalculatorWindow, CopyLeavesTheClipboardAloneWhenTheDisplayIsEmpty)
{
    QGuiApplication::clipboard()->clear();
    // An empty clipboard is pasted as an empty text, which replaces the display; this is the way
    // to an empty display that the copy below needs.
    click(QStringLiteral("paste"));
    EXPECT_EQ(display(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    click(QStringLiteral("copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

TEST_F(CalculatorWindow, ATextLongerThanTheDisplayHoldsIsRefusedWhole)
{
    // 1101 characters, one more than the limit of 1100.
    const QString tooLong(qwerl::DragEngine::LongestText + 1, QLatin1Char('7'));
    click(QStringLiteral("trace 1 +"));
    const QStringList traced = entries(trace());
    QGuiApplication::clipboard()->setText(tooLong);
    click(QStringLiteral("paste"));
    // The drop itself is accepted, since the data is of the right kind; the engine then refuses
    // the value and the checks below find nothing changed.
    EXPECT_TRUE(drop(control(QStringLiteral("Readout")), tooLong));
    EXPECT_TRUE(drop(memory()->viewport(), tooLong));
    dialogs.textAnswers = {tooLong};
    click(QStringLiteral("note"));
    EXPECT_EQ(display(), QStringLiteral("1."));
    EXPECT_EQ(memory()->count(), 0);
    EXPECT_EQ(entries(trace()), traced);

    // The longest text is taken whole.
    const QString longest = tooLong.left(qwerl::DragEngine::LongestText);
    QGuiApplication::clipboard()->setText(longest);
    click(QStringLiteral("paste"));
    EXPECT_EQ(display(), longest);
}

// The clipboard's text is read once, as bytes; one too long whatever it holds is refused from its
// size before any of it is decoded, and a text of the longest size that fits is judged by its
// characters.
struct PasteSizeCase {
    // One clipboard text and whether the paste must replace the display with it; a text that is
    // not taken leaves the "1." typed before.
    const char* name;
    QString text;
    bool taken;
};

void PrintTo(const PasteSizeCase& row, std::ostream* os) { *os << row.name; }

class PasteSizeTest : public CalculatorWindow,
                      public ::testing::WithParamInterface<PasteSizeCase> {};

TEST_P(PasteSizeTest, IsReadOnceAsBytesAndJudgedBeforeItIsDecoded)
{
    const PasteSizeCase& row = GetParam();
    click(QStringLiteral("1 +"));
    // The list of reads is shared with the mime object, so it can still be examined here whatever
    // the clipboard does with that object.
    auto reads = std::make_shared<std::vector<qwerl::testing::MimeRead>>();
    auto* mime = new qwerl::testing::RecordingMimeData(reads);
    mime->setText(row.text);
    // The clipboard takes ownership of the mime object, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(mime);

    click(QStringLiteral("paste"));

    EXPECT_EQ(display(), row.taken ? row.text : QStringLiteral("1."));
    // One read in total means that the size check and the paste worked from the same bytes,
    // without fetching the text a second time.
    ASSERT_EQ(reads->size(), 1u);
    EXPECT_EQ(reads->front().type, QMetaType::QByteArray) << "the text was read as a QString";
}

// U+1F600, four bytes of UTF-8.
QString Faces(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::fromUtf8("\xF0\x9F\x98\x80");
    return text;
}

// The limits are 1100 characters and 4400 bytes. 1100 faces take exactly 4400 bytes and pass; one
// more "7" makes 4401 bytes and fails by size. 1101 sevens take only 1101 bytes, so they pass the
// size check and fail by the count of characters.
INSTANTIATE_TEST_SUITE_P(
    PasteSizes, PasteSizeTest,
    ::testing::Values(PasteSizeCase{"ten_megabytes", QString(10 << 20, QLatin1Char('7')), false},
                      PasteSizeCase{"longest_text_in_four_byte_characters",
                                    Faces(qwerl::DragEngine::LongestText), true},
                      PasteSizeCase{"one_byte_more",
                                    Faces(qwerl::DragEngine::LongestText) + QLatin1Char('7'),
                                    false},
                      PasteSizeCase{"within_the_bytes_but_one_character_too_many",
                                    QString(qwerl::DragEngine::LongestText + 1, QLatin1Char('7')),
                                    false}),
    [](const ::testing::TestParamInfo<PasteSizeCase>& row) { return std::string(row.param.name); });

using qwerl::testing::PlainLabelPainting;

TEST_F(CalculatorWindow, ADisplayWiderThanTheControlShowsItsEndAfterAnEllipsis)
{
    const QString sentence = QStringLiteral(
        "Use your right mouse button to drag and drop from the calculator to the text box, 42");
    QLabel* readout = control<QLabel>(QStringLiteral("Readout"));
    EXPECT_TRUE(drop(readout, sentence));
    EXPECT_EQ(display(), sentence);
    const auto* elided = qobject_cast<const qwerl::LeftElidedLabel*>(readout);
    ASSERT_NE(elided, nullptr);
    const QString shown = elided->shownText();
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("text box, 42"))) << shown.toStdString();
    // Without its first character, the ellipsis, the shown text must be an unbroken end of the
    // full text.
    EXPECT_TRUE(sentence.endsWith(shown.mid(1))) << shown.toStdString();
    // Compares pixels as well as the reported text, so the label must really paint what
    // shownText() says.
    EXPECT_EQ(readout->grab().toImage(), PlainLabelPainting(readout, shown));

    // Copy and drag carry the whole text.
    click(QStringLiteral("copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), sentence);
    EXPECT_TRUE(drop(memory()->viewport(), display()));
    EXPECT_EQ(entries(memory()), QStringList{sentence});

    // A text that fits is drawn as it is.
    click(QStringLiteral("C 1 2"));
    EXPECT_EQ(elided->shownText(), QStringLiteral("12."));
    EXPECT_EQ(readout->grab().toImage(), PlainLabelPainting(readout, QStringLiteral("12.")));
}

// ---- The trace list ----------------------------------------------------------------------------

TEST_F(CalculatorWindow, TraceChangesTheLayoutAndLogs)
{
    QPushButton* note = button(QStringLiteral("note"));
    EXPECT_EQ(memory()->height(), qwerl::TwipsToPixels(1980));
    EXPECT_FALSE(trace()->isVisible());
    EXPECT_FALSE(note->isVisible());

    click(QStringLiteral("trace 1 + 2 ="));
    // Switching the trace on shrinks the memory list to make room for the trace list below it.
    EXPECT_EQ(memory()->height(), qwerl::TwipsToPixels(810));
    EXPECT_EQ(memory()->geometry().top(), qwerl::TwipsToPixels(180));
    EXPECT_TRUE(trace()->isVisible());
    EXPECT_TRUE(note->isVisible());
    EXPECT_LE(memory()->geometry().bottom(), trace()->geometry().top());
    // The first operator logs the operand and its caption; "=" logs the second operand, its
    // caption and the result. That makes 2 + 3 = 5 entries, and the last of them, row 4, is
    // selected.
    EXPECT_EQ(entries(trace()), (QStringList{"1.", "+", "2.", "=", "3"}));
    EXPECT_EQ(trace()->currentRow(), 4);

    click(QStringLiteral("trace"));
    // The list returns to 2000 twips, not to the 1980 it had when the window was loaded.
    EXPECT_EQ(memory()->height(), qwerl::TwipsToPixels(2000));
    EXPECT_FALSE(trace()->isVisible());
    EXPECT_FALSE(note->isVisible());
    // Switching the trace off only hides the list. The entries are cleared when it is switched on
    // again, as the last lines check.
    EXPECT_EQ(entries(trace()).size(), 5);

    click(QStringLiteral("trace"));
    EXPECT_TRUE(trace()->isVisible());
    EXPECT_TRUE(entries(trace()).isEmpty());
}

TEST_F(CalculatorWindow, ANewTraceEntryScrollsIntoView)
{
    click(QStringLiteral("trace"));
    // The rectangle is in viewport coordinates, so an entry that is scrolled out of sight lies
    // outside the viewport's own rectangle.
    const auto newestShows = [this] {
        const QRect newest = trace()->visualItemRect(trace()->item(trace()->count() - 1));
        return trace()->viewport()->rect().contains(newest);
    };
    // The first round logs two entries and each later one three (operand, caption, sum), so the
    // list reaches 35 entries.
    for (int i = 0; i < 12; ++i) {
        click(QStringLiteral("1 +"));
        EXPECT_TRUE(newestShows()) << trace()->count() << " entries";
    }
    // A note leaves the selection where it was, high above.
    trace()->setCurrentRow(0);
    // One answer for each of the four prompts below.
    dialogs.textAnswers.assign(4, QStringLiteral("note"));
    for (int i = 0; i < 4; ++i) {
        click(QStringLiteral("note"));
        EXPECT_TRUE(newestShows()) << trace()->count() << " entries";
    }
    EXPECT_EQ(trace()->currentRow(), 0);
}

TEST_F(CalculatorWindow, NoteAsksThroughTheDialogsAndAddsTheAnswer)
{
    click(QStringLiteral("trace 7 +"));
    // The null string stands for a cancelled prompt; it still adds an entry, an empty one.
    dialogs.textAnswers = {QStringLiteral("rent"), QString()};
    click(QStringLiteral("note note"));
    ASSERT_EQ(dialogs.prompts.size(), 2u);
    EXPECT_EQ(dialogs.prompts[0].title, QStringLiteral("Qwerl"));
    EXPECT_EQ(dialogs.prompts[0].prompt, QStringLiteral("Enter Note: "));
    EXPECT_EQ(entries(trace()), (QStringList{"7.", "+", "rent", ""}));
    // Notes are appended without moving the selection, which stays on the "+" that the last
    // operator logged.
    EXPECT_EQ(trace()->currentRow(), 1);
}

// ---- Drag and drop -----------------------------------------------------------------------------

TEST_F(CalculatorWindow, ADropOnTheDisplayReplacesItsText)
{
    QLabel* readout = control<QLabel>(QStringLiteral("Readout"));
    click(QStringLiteral("C"));
    EXPECT_TRUE(drop(readout, QStringLiteral("12.5")));
    EXPECT_EQ(display(), QStringLiteral("12.5"));
    // The point was not typed, so the digit goes before it.
    click(QStringLiteral("3"));
    EXPECT_EQ(display(), QStringLiteral("123."));
}

TEST_F(CalculatorWindow, ADropOnTheMemoryListAddsAnEntry)
{
    QWidget* viewport = memory()->viewport();
    click(QStringLiteral("4 sq"));
    EXPECT_TRUE(drop(viewport, display()));
    EXPECT_TRUE(drop(viewport, QStringLiteral("line one\nline two")));
    EXPECT_EQ(entries(memory()), (QStringList{" 16", "line one\nline two"}));
    // The first drop into an empty list selects row 0; later drops keep the selection that exists.
    EXPECT_EQ(memory()->currentRow(), 0);
    EXPECT_EQ(display(), QStringLiteral(" 16"));
}

TEST_F(CalculatorWindow, OnlyOurValuesFromInsideTheProgramAreTaken)
{
    QLabel* readout = control<QLabel>(QStringLiteral("Readout"));
    QWidget* viewport = memory()->viewport();
    QMimeData text;
    text.setText(QStringLiteral("99"));
    QMimeData foreign;
    foreign.setData(QStringLiteral("application/x-other-value"), "99");
    // The cast gives both pointers one type, which the braced list needs.
    for (QWidget* target : {static_cast<QWidget*>(readout), viewport}) {
        EXPECT_FALSE(dropTarget(target)->takeDrop(&text));
        EXPECT_FALSE(dropTarget(target)->takeDrop(&foreign));

        // A drop event sent from outside any drag has no source: it comes from another program.
        const std::unique_ptr<QMimeData> ours(qwerl::MakeValueMimeData(QStringLiteral("99")));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, ours.get(), Qt::RightButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, ours.get(), Qt::RightButton,
                             Qt::NoModifier);
        QApplication::sendEvent(target, &dropEvent);
        EXPECT_FALSE(dropEvent.isAccepted());
    }
    EXPECT_EQ(display(), QStringLiteral("0."));
    EXPECT_EQ(memory()->count(), 0);

    // Nothing else in the window takes drops.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // The memory list itself must refuse drops too; only its viewport takes them.
        if (widget != readout && widget != viewport) {
            EXPECT_FALSE(widget->acceptDrops()) << widget->objectName().toStdString();
        }
    }
}

TEST_F(CalculatorWindow, ALeftClickSelectsAMemoryEntryAndTheRightButtonDoesNot)
{
    QWidget* viewport = memory()->viewport();
    for (const char* value : {"1", "2", "3"})
        drop(viewport, QString::fromLatin1(value));
    EXPECT_EQ(memory()->currentRow(), 0);

    // The centre of the second entry, "2", in viewport coordinates, which is where the clicks are
    // sent.
    const QPoint second = memory()->visualItemRect(memory()->item(1)).center();
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, second);
    EXPECT_EQ(memory()->currentRow(), 0);

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(memory()->currentRow(), 1);
    // The engine follows the click: "&Delete" removes the entry clicked, then selects the first.
    click(QStringLiteral("del"));
    EXPECT_EQ(entries(memory()), (QStringList{"1", "3"}));
    EXPECT_EQ(memory()->currentRow(), 0);
}

TEST_F(CalculatorWindow, ARightButtonDragStartsFromTheMoveAndChangesNothing)
{
    // Offscreen the drag ends at once without a drop; the sources must still be left as they were.
    QLabel* readout = control<QLabel>(QStringLiteral("Readout"));
    drop(memory()->viewport(), QStringLiteral("7"));
    for (QWidget* source : {static_cast<QWidget*>(readout), memory()->viewport()}) {
        QTest::mousePress(source, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        // Built by hand so that it reports the right button as held while no button changes, as a
        // real move during a drag does.
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 12), source->mapToGlobal(QPointF(40, 12)),
                         Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(source, &move);
        QTest::mouseRelease(source, Qt::RightButton, Qt::NoModifier, QPoint(40, 12));
    }
    EXPECT_EQ(display(), QStringLiteral("0."));
    EXPECT_EQ(entries(memory()), QStringList{"7"});
    EXPECT_EQ(memory()->currentRow(), 0);
}

// ---- The window --------------------------------------------------------------------------------

TEST_F(CalculatorWindow, ExitButtonClosesAndDeletesTheWindow)
{
    click(QStringLiteral("exit"));
    // Closing only schedules the deletion, and no event loop runs here to carry it out, so the
    // pending deletion is delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(CalculatorWindow, MenuExitClosesAndAboutAsksTheLauncher)
{
    QMenu* file = control<QMenu>(QStringLiteral("menufile"));
    EXPECT_EQ(file->title(), QStringLiteral("&File"));
    QAction* about = control<QAction>(QStringLiteral("menuabout"));
    QAction* exit = control<QAction>(QStringLiteral("menuexit"));
    EXPECT_EQ(about->text(), QStringLiteral("About"));
    EXPECT_EQ(exit->text(), QStringLiteral("&Exit"));
    EXPECT_EQ(file->actions(), (QList<QAction*>{exit, about}));

    QSignalSpy aboutSpy(window.data(), &Calculator::aboutRequested);
    about->trigger();
    EXPECT_EQ(aboutSpy.count(), 1);
    // Asking for the about box must leave the calculator open; showing the box is up to the
    // receiver of the signal.
    EXPECT_TRUE(window->isVisible());

    exit->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(CalculatorWindow, StaysOnTopAndIsShownWithItsTitle)
{
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Drag and Drop Calculator"));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(CalculatorWindow, EveryControlLiesInsideTheClientAreaBelowTheMenu)
{
    QWidget* client = window->centralWidget();
    EXPECT_GE(client->geometry().top(), window->menuBar()->geometry().bottom());
    EXPECT_EQ(control<QLabel>(QStringLiteral("Readout"))->geometry(),
              qwerl::TwipsRect(300, 120, 2655, 375));
    EXPECT_EQ(control<QGroupBox>(QStringLiteral("Frame1"))->geometry(),
              qwerl::TwipsRect(3600, 2640, 1935, 615));
    // The trace layout is the fuller one: it adds the trace list and the note button, so it is the
    // one checked for controls that stick out.
    click(QStringLiteral("trace"));
    for (QWidget* widget : client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(client->rect().contains(widget->geometry()))
            << widget->objectName().toStdString();
    QGroupBox* frame = control<QGroupBox>(QStringLiteral("Frame1"));
    for (QWidget* widget : frame->findChildren<QPushButton*>())
        EXPECT_TRUE(frame->rect().contains(widget->geometry()))
            << widget->objectName().toStdString();
}

TEST_F(CalculatorWindow, TabOrderFollowsTheKeypadLayout)
{
    // The 28 buttons and the two lists. The trace list and the note button are hidden at this
    // point but keep their places in the focus chain.
    const QStringList expected = {"Cancel",   "CancelEntry", "Operator_1", "Operator_3",
                                  "number_7", "number_8",    "Operator_0", "Operator_4",
                                  "byby",     "number_4",    "number_2",   "number_1",
                                  "number_0", "Decimal",     "number_9",   "number_5",
                                  "number_6", "number_3",    "Operator_2", "List1",
                                  "cop",      "past",        "Command5",   "Command7",
                                  "Command8", "Command9",    "Command10",  "List2",
                                  "Command1", "Command2"};
    QWidget* start = control(QStringLiteral("Cancel"));
    QStringList order;
    QWidget* w = start;
    // The focus chain is a ring that also holds widgets outside the list, such as labels, so other
    // names are skipped. The walk ends back at the start, or as soon as it has collected one name
    // too many.
    do {
        if (expected.contains(w->objectName()))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != start && order.size() <= expected.size());
    EXPECT_EQ(order, expected);
}

TEST_F(CalculatorWindow, EveryControlHasAnAccessibleName)
{
    // Keys drawn as symbols are named by what they do; the others by their caption.
    const QMap<QString, QString> meanings = {
        {QStringLiteral("Decimal"), QStringLiteral("Decimal point")},
        {QStringLiteral("Operator_0"), QStringLiteral("Divide")},
        {QStringLiteral("Operator_1"), QStringLiteral("Add")},
        {QStringLiteral("Operator_2"), QStringLiteral("Multiply")},
        {QStringLiteral("Operator_3"), QStringLiteral("Subtract")},
        {QStringLiteral("Operator_4"), QStringLiteral("Equals")},
    };
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        // A copy, because remove() changes the string in place: "&Exit" becomes "Exit", the name
        // expected when the table holds no entry for the button.
        QString caption = b->text();
        EXPECT_EQ(b->accessibleName(),
                  meanings.value(b->objectName(), caption.remove(QLatin1Char('&'))))
            << b->objectName().toStdString();
    }
    EXPECT_EQ(memory()->accessibleName(), QStringLiteral("Memory"));
    EXPECT_EQ(trace()->accessibleName(), QStringLiteral("Trace"));
    EXPECT_EQ(control(QStringLiteral("Frame1"))->accessibleName(), QStringLiteral("Math"));
    QLabel* readout = control<QLabel>(QStringLiteral("Readout"));
    // The label's own text is its name on the accessibility bus.
    EXPECT_TRUE(readout->accessibleName().isEmpty());
    EXPECT_FALSE(readout->accessibleDescription().isEmpty());
}

TEST_F(CalculatorWindow, EachWindowStartsFromTheLoadValues)
{
    click(QStringLiteral("trace 5 +"));
    drop(memory()->viewport(), QStringLiteral("x"));
    delete window.data();

    window = new Calculator(dialogs);
    window->show();
    EXPECT_EQ(display(), QStringLiteral("0."));
    EXPECT_EQ(memory()->count(), 0);
    // Asks whether the list would show inside its window, so the answer does not depend on the new
    // window being on screen yet.
    EXPECT_FALSE(trace()->isVisibleTo(window));
    click(QStringLiteral("3 ="));
    // With no operator pending, "=" leaves the typed text as it is. Had the earlier "5 +"
    // survived, the display would show 8.
    EXPECT_EQ(display(), QStringLiteral("3."));
}

} // namespace
