// The tape window's Undo, Redo and Correct Entry...: the menu items, their shortcuts, the
// correction dialog, the double click and how a corrected row is shown.
#include "common/ui/numberdialog.h"
#include "tape/tests/formcalctest.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using formcalctest::FormCalcTest;

// The row whose number cell is `number`, the first from the top.
int GridRow(const QAbstractItemModel& model, const QString& number)
{
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.index(r, 0).data().toString() == number)
            return r;
    ADD_FAILURE() << "no row " << number.toStdString();
    return 0;
}

// A double click on the row's number cell, scrolled into view first: a click, then the second
// press that the desktop reports as a double click.
void DoubleClick(QTableView& grid, int row)
{
    grid.scrollTo(grid.model()->index(row, 0));
    const QPoint centre = grid.visualRect(grid.model()->index(row, 0)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre);
}

TEST_F(FormCalcTest, DoubleClickingAnEntryCorrectsItAndEverythingAfter)
{
    open();
    type(QStringLiteral("1 2 + 3 - 4 Enter"));
    QTableView* tape = grid();
    const int row = GridRow(*tape->model(), QStringLiteral("3."));
    dialogs.numberAnswers.push_back(QStringLiteral("5"));
    DoubleClick(*tape, row);
    ASSERT_EQ(dialogs.numberRequests.size(), 1u);
    EXPECT_EQ(dialogs.numberRequests[0].title, QStringLiteral("Correct Entry"));
    EXPECT_EQ(dialogs.numberRequests[0].text, QStringLiteral("3"));
    EXPECT_EQ(display(), QStringLiteral("13."));
    EXPECT_EQ(printedRows(),
              (std::vector<std::string>{"12.| +", "5.| -", "4.| =", "13.| T", " | "}));
    // Marked on the screen, for the eye and for a screen reader; not in what Copy takes.
    const QModelIndex corrected = tape->model()->index(row, 0);
    EXPECT_TRUE(corrected.data(Qt::FontRole).value<QFont>().italic());
    EXPECT_EQ(corrected.data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("Corrected entry"));
    EXPECT_FALSE(tape->model()->index(row - 1, 0).data(Qt::FontRole).isValid());
    tape->clearSelection();
    item("mnu_Edit_0")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("12.\t +\r\n5.\t -\r\n4.\t =\r\n13.\t T\r\n \t \r\n"));
    // One correction, one undo.
    type(QStringLiteral("7"));
    item("mnu_Edit_6")->trigger();
    item("mnu_Edit_6")->trigger();
    EXPECT_EQ(display(), QStringLiteral("11."));
}

TEST_F(FormCalcTest, TheCorrectionDialogRefusesWhatCannotBeTyped)
{
    open();
    type(QStringLiteral("1 2 + 3 Enter"));
    grid()->setCurrentIndex(
        grid()->model()->index(GridRow(*grid()->model(), QStringLiteral("12.")), 0));
    dialogs.numberAnswers = {QStringLiteral("12..5"), QStringLiteral("abc"), QString(),
                             QStringLiteral("-2")};
    QTest::keyClick(grid(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(dialogs.numberRefusals.size(), 3u);
    for (const QString& reason : dialogs.numberRefusals) {
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_FALSE(reason.contains(QLatin1Char('\n')));
    }
    EXPECT_EQ(display(), QStringLiteral("1."));
    // Cancelled, or OK on the number as shown: nothing changes and there is nothing more to undo.
    dialogs.numberAnswers = {std::nullopt};
    QTest::keyClick(grid(), Qt::Key_E, Qt::ControlModifier);
    dialogs.numberAnswers = {QStringLiteral("-2")};
    QTest::keyClick(grid(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(display(), QStringLiteral("1."));
    item("mnu_Edit_6")->trigger();
    EXPECT_EQ(display(), QStringLiteral("15."));
}

TEST_F(FormCalcTest, CorrectEntryIsEnabledOnEntriesOnly)
{
    open();
    QAction* correct = item("mnu_Edit_8");
    EXPECT_FALSE(correct->isEnabled());
    type(QStringLiteral("1 2 + 3 Enter"));
    const QAbstractItemModel& model = *grid()->model();
    const std::pair<const char*, bool> rows[] = {{"12.", true}, {"3.", true}, {"15.", false}};
    for (const auto& [number, entry] : rows) {
        grid()->setCurrentIndex(model.index(GridRow(model, QString::fromLatin1(number)), 0));
        EXPECT_EQ(correct->isEnabled(), entry) << number;
    }
    // The blank row after the total.
    grid()->setCurrentIndex(model.index(model.rowCount() - 1, 0));
    EXPECT_FALSE(correct->isEnabled());
    // A double click on a row that is no entry opens nothing.
    DoubleClick(*grid(), GridRow(model, QStringLiteral("15.")));
    EXPECT_TRUE(dialogs.numberRequests.empty());
}

TEST_F(FormCalcTest, UndoAndRedoFromTheMenuAndTheKeyboard)
{
    open();
    QAction* undo = item("mnu_Edit_6");
    QAction* redo = item("mnu_Edit_7");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    type(QStringLiteral("1 2 + 3 Enter"));
    EXPECT_TRUE(undo->isEnabled());
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(display(), QStringLiteral("3."));
    EXPECT_EQ(printedRows(), (std::vector<std::string>{"12.| +"}));
    EXPECT_TRUE(redo->isEnabled());
    QTest::keyClick(grid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(display(), QStringLiteral("15."));
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(display(), QStringLiteral("15."));
    EXPECT_FALSE(redo->isEnabled());
    // A tape cleared by mistake comes back.
    item("mnu_File_0")->trigger();
    EXPECT_TRUE(printedRows().empty());
    QTest::keyClick(grid(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(printedRows(), (std::vector<std::string>{"12.| +", "3.| =", "15.| T", " | "}));
    EXPECT_EQ(display(), QStringLiteral("15."));
}

// The dialog itself: a refused text keeps it open with its reason on one line.
TEST(NumberDialogTest, RefusesInsideTheDialogWithAReason)
{
    qwerl::NumberRequest request{QStringLiteral("Correct Entry"), QStringLiteral("&Number:"),
                                 QStringLiteral("3"), [](const QString& text) {
                                     return text.contains(QLatin1Char('x'))
                                                ? QStringLiteral("No x.")
                                                : QString();
                                 }};
    qwerl::NumberDialog dialog(request);
    auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("NumberText"));
    auto* reason = dialog.findChild<QLabel*>(QStringLiteral("NumberReason"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("3"));
    dialog.show();
    text->setText(QStringLiteral("3x"));
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(reason->text(), QStringLiteral("No x."));
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_TRUE(reason->text().isEmpty());
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.text(), QStringLiteral("3"));
}

} // namespace
