// Modal dialogs stay reachable, whichever window shows them: above the drag-and-drop calculator
// while it is open (it stays above every window), and never minimised away from their owner.
#include "app/application.h"
#include "app/tests/openwindow.h"

#include "common/tests/scripteddialogs.h"
#include "dragcalc/calculator.h"
#include "launcher/qwerl1.h"
#include "tape/formcalc.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <memory>
#include <ostream>

#include <gtest/gtest.h>

namespace {

using qwerl::Calculator;

using qwerl::testing::OpenWindow;

// True only when the flag is set both on the widget and on its native window, since a flag kept in
// the widget alone would not reach the window system. A widget that has no native window yet gives
// false.
bool StaysOnTop(QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
           && window->windowHandle() != nullptr
           && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

class ModalDialogsTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes the test body be skipped, so the tests may use the tape without
    // checking it again.
    void SetUp() override
    {
        application =
            std::make_unique<qwerl::Application>(std::make_unique<qwerl::ScriptedDialogs>());
        application->start();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&application->launcher()));
        press("Command4"); // Tape
        tape = OpenWindow<qwerl::FormCalc>();
        ASSERT_NE(tape, nullptr);
    }

    // Finds the button by its Qt object name, so that name must exist in the launcher.
    void press(const char* button)
    {
        QTest::mouseClick(application->launcher().findChild<QPushButton*>(
                              QString::fromLatin1(button)),
                          Qt::LeftButton);
    }

    // A modal dialog of the tape window, shown as exec() shows it, without blocking the test.
    std::unique_ptr<QDialog> showModal()
    {
        // The tape as parent makes it the dialog's owner. The caller's unique_ptr deletes the
        // dialog before the fixture goes, and the deletion takes it off the parent's list, so it
        // is not deleted twice.
        auto dialog = std::make_unique<QDialog>(tape);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    std::unique_ptr<qwerl::Application> application;
    // Not owned here: it becomes null by itself when the window is deleted.
    QPointer<qwerl::FormCalc> tape;
};

TEST_F(ModalDialogsTest, AModalDialogStaysAboveTheDragCalculatorOnlyWhileItIsOpen)
{
    std::unique_ptr<QDialog> dialog = showModal();
    // Kept from before any calculator was open, to compare the whole set of flags at the end and
    // not just the one hint.
    const Qt::WindowFlags ownFlags = dialog->windowFlags();
    EXPECT_FALSE(StaysOnTop(dialog.get())) << "no calculator open";
    // Hidden so that the next show() is a real one; on a visible dialog it would change nothing.
    dialog->hide();

    press("Command3"); // Drag n Drop
    QPointer<Calculator> calculator = OpenWindow<Calculator>();
    ASSERT_FALSE(calculator.isNull());
    dialog->show();
    EXPECT_TRUE(StaysOnTop(dialog.get())) << "shown again with the calculator open";
    dialog->hide();
    std::unique_ptr<QDialog> fresh = showModal();
    EXPECT_TRUE(StaysOnTop(fresh.get())) << "a new dialog with the calculator open";
    // With this dialog gone and the first one hidden, no modal dialog is open while the plain
    // window is tested.
    fresh.reset();

    // A window that is not modal is left as it is.
    QWidget plain(tape, Qt::Window);
    plain.show();
    EXPECT_FALSE(StaysOnTop(&plain));

    calculator->close();
    // Runs the deletion that close() left posted, as no event loop is running here to do it. The
    // calculator must be gone, not merely hidden, before the dialog is shown again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(calculator.isNull());
    dialog->show();
    EXPECT_FALSE(StaysOnTop(dialog.get())) << "shown again after the calculator closed";
    EXPECT_EQ(dialog->windowFlags(), ownFlags);
}

// What the window manager minimises while the dialog is open.
struct MinimiseCase {
    const char* name;
    bool dialog;
    bool owner;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const MinimiseCase& row, std::ostream* os) { *os << row.name; }

class MinimisedModalTest : public ModalDialogsTest,
                           public ::testing::WithParamInterface<MinimiseCase> {};

TEST_P(MinimisedModalTest, TheDialogAndItsOwnerAreShownAgainAtOnce)
{
    std::unique_ptr<QDialog> dialog = showModal();
    ASSERT_EQ(QApplication::activeModalWidget(), dialog.get());
    // The launcher is no owner of the dialog: minimised, it stays so.
    application->launcher().showMinimized();

    if (GetParam().dialog)
        dialog->showMinimized();
    if (GetParam().owner)
        tape->showMinimized();

    // Runs the event loop while it polls, so the windows can be restored in the meantime; it fails
    // if either is still minimised at the timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isMinimized() && !tape->isMinimized(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(tape->isVisible());
    EXPECT_TRUE(application->launcher().isMinimized());
}

INSTANTIATE_TEST_SUITE_P(WindowManager, MinimisedModalTest,
                         ::testing::Values(MinimiseCase{"the_dialog", true, false},
                                           MinimiseCase{"its_owner", false, true},
                                           MinimiseCase{"both", true, true}),
                         [](const ::testing::TestParamInfo<MinimiseCase>& row) {
                             // These names become part of the test names, where spaces are not
                             // allowed, hence the underscores in the rows.
                             return std::string(row.param.name);
                         });

TEST_F(ModalDialogsTest, WithoutAModalDialogAMinimisedWindowStaysMinimised)
{
    tape->showMinimized();
    // Gives the event loop time to deliver the state change and anything that would answer it,
    // before the check.
    QTest::qWait(50);
    EXPECT_TRUE(tape->isMinimized());
}

} // namespace
