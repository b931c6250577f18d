#include "common/ui/keypreview.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window with a line edit, previewing every key press and release it is handed; `take` says
// whether the preview takes the presses.
class PreviewedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        new qwerl::KeyPreview(&window, [this](QWidget& receiver, QKeyEvent& key) {
            if (key.type() == QEvent::ShortcutOverride)
                return false;
            seen.push_back({&receiver, key.type(), key.key()});
            return take && key.type() == QEvent::KeyPress;
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }

    struct Seen {
        QWidget* receiver;
        QEvent::Type type;
        int key;
        bool operator==(const Seen&) const = default;
    };

    QWidget window;
    QLineEdit* edit = nullptr;
    bool take = false;
    std::vector<Seen> seen;
};

// A key the preview leaves goes on to the focused control, and up to the window unhandled, but
// the preview sees it once; a key it takes never reaches the control.
TEST_F(PreviewedWindow, SeesEachKeyOnceBeforeTheFocusedControl)
{
    QTest::keyClick(edit, Qt::Key_A);
    // The line edit has no use for F5, which goes up to the window.
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    const std::vector<Seen> once{{edit, QEvent::KeyPress, Qt::Key_A},
                                 {edit, QEvent::KeyRelease, Qt::Key_A},
                                 {edit, QEvent::KeyPress, Qt::Key_F5},
                                 {edit, QEvent::KeyRelease, Qt::Key_F5}};
    EXPECT_EQ(seen, once);

    take = true;
    seen.clear();
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    EXPECT_EQ(seen.size(), 2u);
}

// A control made after the preview is watched too; a dialog over the window keeps its own keys.
TEST_F(PreviewedWindow, WatchesControlsMadeLaterButNotOtherWindows)
{
    auto* later = new QLineEdit(&window);
    window.layout()->addWidget(later);
    later->show();
    later->setFocus();
    QTest::keyClick(later, Qt::Key_C);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].receiver, later);

    seen.clear();
    QDialog dialog(&window);
    auto* inDialog = new QLineEdit(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    inDialog->setFocus();
    QTest::keyClick(inDialog, Qt::Key_D);
    EXPECT_EQ(inDialog->text(), QStringLiteral("d"));
    EXPECT_TRUE(seen.empty());
}

} // namespace
