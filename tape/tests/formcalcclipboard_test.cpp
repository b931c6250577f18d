// The tape window's clipboard commands and its paste options dialog.
#include "tape/tests/formcalctest.h"

namespace {

using namespace formcalctest;

// ---- Clipboard ---------------------------------------------------------------------------------------

struct PasteCase {
    const char* name;
    // Numbers as the ini file stores them. The cases below show 0 adding nothing, 1 adding an
    // operator after each number and 2 adding one after each line.
    int where;
    // Which operator is added: the cases below get "+" from 0 and "*" from 2. It has no effect
    // while `where` is 0.
    int what;
    const char* text;
    const char* display;
    // One string for each printed row, the number and its sign joined by "|". An empty list means
    // that the paste printed nothing, though the display may still have changed.
    std::vector<std::string> rows;
};

class FormCalcPaste : public FormCalcTest, public ::testing::WithParamInterface<PasteCase> {};

// Pastes each text with its own options and checks both the display and the printed rows, since
// several cases leave the same display by different ways.
TEST_P(FormCalcPaste, PasteTypesTheClipboard)
{
    // The window takes its options from the ini file when it opens, so this has to come before
    // open().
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

// "12", "30", "=" on three lines with option 2: the first line end presses "+", while 30 is
// printed with the "=" that follows it, not with an added "+", giving 42. With option 0 the line
// ends vanish and the digits join to 1230. The comma of "1,234.5" does not end a number even with
// option 1. In "4abc" three letters print one "*" row, not three. A leading "-" is the subtract
// key, hence the row "0| -". After Overflow the rest, "7+1=", prints nothing. 10% of 200 is 20, so
// the total is 220.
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

// A paste presses buttons just as typing does, but only the button of its last character may stay
// down. For "12+" that is the add button, so 1 and 2 must be up again.
TEST_F(FormCalcTest, PasteLeavesTheLastCharactersButtonPressed)
{
    open();
    QGuiApplication::clipboard()->setText(QStringLiteral("12+"));
    item("mnu_Edit_1")->trigger();
    EXPECT_TRUE(button(qwerl::TapeKey::BTN_ADD)->isDown());
    EXPECT_FALSE(button(1)->isDown());
    EXPECT_FALSE(button(2)->isDown());
    EXPECT_TRUE(window().findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

TEST_F(FormCalcTest, PasteOfAnEmptyClipboardDoesNothing)
{
    open();
    // A number is entered first so that a paste which cleared or changed the entry would show.
    type(QStringLiteral("7"));
    QGuiApplication::clipboard()->clear();
    item("mnu_Edit_1")->trigger();
    EXPECT_EQ(display(), QStringLiteral("7."));
}

TEST_F(FormCalcTest, CopyPutsTheWholeTapeOnTheClipboard)
{
    open();
    // With nothing printed, Copy must leave the clipboard alone rather than empty it, so the text
    // that was there before is still found.
    item("mnu_Edit_0")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clipboard before"))
        << "fresh tape";
    type(QStringLiteral("1 2 + 3 ="));
    item("mnu_Edit_0")->trigger();
    // Columns are separated by a tab and each row ends in CR LF. The blank row after the total is
    // copied too, as a space in both columns.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("12.\t +\r\n3.\t =\r\n15.\t T\r\n \t \r\n"));
}

// Here the first printed row is also the last one and no total follows it. That must not be taken
// for an empty tape.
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
    // The tape ends with the rows 1 +, 2 +, 3 +, 4 =, 10 T and the blank one. So last - 3 is the
    // row of 3 and last - 1 is the total, and the selection leaves out rows on both sides.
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
    // The selected row is the one of 3. Had Copy taken just that row, the text would begin with
    // "3." and not with the first row of the tape.
    item("mnu_Edit_0")->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("1.\t +\r\n")));
}

// Copy Result takes the text as it stands, with its grouping comma, its trailing point and even
// the word Overflow. An empty display therefore replaces the clipboard with an empty text, where
// Copy Value leaves the clipboard as it was.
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

// Copy Value gives a number that other programs can read: no grouping comma and no trailing point,
// so "1,005." becomes "1005". When the display holds no number, being empty or showing Overflow,
// the clipboard keeps what it had.
TEST_F(FormCalcTest, CopyValueTakesTheDisplaysNumberPlain)
{
    open();
    item("mnu_Edit_10")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clipboard before"))
        << "an empty display";
    type(QStringLiteral("1 0 0 5"));
    item("mnu_Edit_10")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1005"));
    item("mnu_Edit_2")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,005.")) << "Copy Result";

    // The shortcut, from the tape's focus as from a button's.
    type(QStringLiteral("Esc . 5 F2"));
    // The keys before this clear the entry, type .5 and change its sign, which gives -0.5. The
    // click goes to the grid, which has a copy command of its own that must not win.
    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("-0.5"));
    EXPECT_EQ(display(), QStringLiteral("-0.5")) << "the shortcut typed nothing";

    type(QStringLiteral("/ 0 ="));
    item("mnu_Edit_10")->trigger();
    // The text is still that of the copy before, which proves that Overflow was not copied.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("-0.5")) << "Overflow";
}

// The grid handles some of these keys itself when it has the focus. The menu's shortcuts have to
// come first, and each step below would end differently if the grid took the key.
TEST_F(FormCalcTest, MenuShortcutsWorkFromTheTapesFocus)
{
    open();
    type(QStringLiteral("1 2 + 3 ="));
    grid()->setFocus();
    // Makes the total's cell current, so the grid's own copy would give "15." alone. If this also
    // selects the row, Copy still takes the whole tape, as one selected row counts as none.
    grid()->setCurrentIndex(grid()->model()->index(rowCount() - 2, 0));
    ASSERT_TRUE(grid()->hasFocus());

    QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("12.\t +\r\n3.\t =\r\n15.\t T\r\n \t \r\n"))
        << "our Copy, not the grid's copy of its current cell";

    QTest::keyClick(grid(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("15."));

    // The focus is set again because the commands before may have moved it, and the paste has to
    // start from the grid too.
    grid()->setFocus();
    // The paste goes on from the total on the display: 15 * 2 = 30.
    QGuiApplication::clipboard()->setText(QStringLiteral("*2="));
    QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(display(), QStringLiteral("30."));

    // The paste may have moved the focus, so Ctrl+N goes to whichever widget has it now, as a real
    // key press would.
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
                 {"mnu_Edit_6", "&Undo", "Ctrl+Z"},
                 {"mnu_Edit_7", "Re&do", "Ctrl+Shift+Z"},
                 {"mnu_Edit_8", "Correct &Entry...", "Ctrl+E"},
                 {"mnu_Edit_10", "Copy &Value", "Ctrl+Shift+C"},
                 {"mnu_View_0", "&Tape Visible", ""},
                 {"mnu_View_1", "Tape &Font...", ""},
                 {"mnu_View_3", "Floating &Point", ""},
                 {"mnu_View_4", "Fixed - &2 decimals", ""},
                 {"mnu_View_5", "Fixed - &4 decimals", ""},
                 {"mnu_View_7", "&Keep Tape", ""},
                 {"mnu_File_6", "&Print Tape...", "Ctrl+P"},
                 {"mnu_Main_0", "&File", ""},
                 {"mnu_Main_1", "&Edit", ""},
                 {"mnu_Main_2", "&View", ""}};
    for (const auto& entry : items) {
        QAction* action = item(entry.name);
        // A missing action has to stop the test here, since the next lines use the pointer.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QLatin1String(entry.caption)) << entry.name;
        EXPECT_EQ(action->shortcut().toString(), QLatin1String(entry.shortcut)) << entry.name;
    }
    // shortcut() gives just the first key of an action, so the table cannot show that Redo also
    // answers to Ctrl+Y. The order matters: the first one is shown in the menu.
    EXPECT_EQ(item("mnu_Edit_7")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    // These names fill the gaps in the numbering of the table above. Inserting a menu item shifts
    // the numbers behind it, and both lists must follow.
    for (const char* separator : {"mnu_File_3", "mnu_File_5", "mnu_Edit_3", "mnu_Edit_5",
                                  "mnu_Edit_9", "mnu_View_2", "mnu_View_6"})
        EXPECT_TRUE(item(separator)->isSeparator()) << separator;
}

// ---- Paste options ---------------------------------------------------------------------------------

TEST_F(FormCalcTest, PasteOptionsDialogIsFilledWithTheCurrentOptions)
{
    // All three values differ from the defaults, 0 and 255 among them, so a dialog that was not
    // filled could not pass.
    writeIni("[Options]\nPasteAddWhere=1\nPasteAddWhat=2\nTapeLength=300\n");
    open();
    // The answer has to be queued before the menu item is triggered, because it runs in place of
    // the user while the dialog is open. What it returns is the dialog's result.
    dialogs.modalAnswers.push_back([](QDialog* dialog) {
        auto* options = qobject_cast<qwerl::FormOptions*>(dialog);
        EXPECT_NE(options, nullptr);
        EXPECT_EQ(options->pasteAddWhere(), 1);
        EXPECT_EQ(options->pasteAddWhat(), 2);
        EXPECT_EQ(options->tapeLengthText(), QStringLiteral("300"));
        return int(QDialog::Rejected);
    });
    item("mnu_Edit_4")->trigger();
    // The answer was used up, so the dialog did open and the checks inside the answer did run.
    EXPECT_TRUE(dialogs.modalAnswers.empty());
}

// The text entered as tape length and the length that must come out of it.
struct OptionsCase {
    const char* text;
    int tapeLength;
};

class FormCalcOptions : public FormCalcTest, public ::testing::WithParamInterface<OptionsCase> {};

// Checks the window and the ini file separately, as either could be updated without the other.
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

// The length is held in 40 to 1000: "5" gives 40 and "2000" gives 1000. An empty text gives the
// lower limit, and both limits themselves are accepted unchanged.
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
    // 255 is the length used when the ini file has none. The file must not even have been created
    // by the cancelled dialog.
    EXPECT_EQ(window().TapeLength(), 255);
    EXPECT_EQ(window().PasteAddWhere(), 0);
    EXPECT_FALSE(QFile::exists(iniPath()));
    // The next opening shows the stored values again.
    dialogs.modalAnswers.push_back([](QDialog* dialog) {
        // The rejected answer left 1 and 40 in the fields, so the dialog has to be filled anew at
        // each opening.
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
    // Fifty rows of "1 +", then "9 =", its total and the blank row make 53 printed rows. A limit
    // of 40 has to drop the oldest of them, while the total stays 50 + 9 = 59.
    for (int i = 0; i < 50; ++i)
        type(QStringLiteral("1 +"));
    type(QStringLiteral("9 ="));
    // Makes sure that there is something to trim before the limit is lowered.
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

} // namespace
