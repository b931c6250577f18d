/*
 * Runs the about box as a real window and checks where it opens, that its size is fixed, and how
 * it goes away. Boxes that get closed live on the heap under a QPointer, which turns null once the
 * box has deleted itself. That deletion is only posted on closing, so a test flushes it before
 * looking at the pointer.
 */
#include "launcher/about.h"

#include "common/ui/geometry.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

namespace {

QPushButton* OkButton(qwerl::About* box)
{
    return box->findChild<QPushButton*>(QStringLiteral("Command1"));
}

// Without a running event loop, deferred deletions stay queued; naming the event type delivers
// them now, for every object because the receiver is null.
void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(AboutTest, EveryNewBoxShowsItsFrameAt200Twips)
{
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        QPointer<qwerl::About> box = new qwerl::About;
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        EXPECT_EQ(box->frameGeometry().topLeft(), qwerl::TwipsPoint(200, 200));
        // The literal pins the conversion too: a changed TwipsPoint would shift both sides of the
        // comparison above unnoticed.
        EXPECT_EQ(box->frameGeometry().topLeft(), QPoint(13, 13));
        // Wherever the user leaves it, the next load starts at the same place.
        box->move(300, 250);
        OkButton(box)->click();
        DeleteClosedWindows();
        EXPECT_TRUE(box.isNull());
    }
}

TEST(AboutTest, IsAFixedBoxWithoutSystemMenuOrSizeBoxes)
{
    // On the stack, so this box must not be closed: WA_DeleteOnClose would then delete it a second
    // time.
    qwerl::About box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box.minimumSize(), qwerl::TwipsSize(4875, 2955));
    EXPECT_EQ(box.maximumSize(), qwerl::TwipsSize(4875, 2955));
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(OkButton(&box)->text(), QStringLiteral("Ok - fine!"));
    EXPECT_EQ(OkButton(&box)->accessibleName(), QStringLiteral("Ok - fine!"));
}

struct OkCase {
    const char* name;
    std::function<void(qwerl::About*)> press;
};

void PrintTo(const OkCase& row, std::ostream* os) { *os << row.name; }

class AboutOkTest : public ::testing::TestWithParam<OkCase> {};

TEST_P(AboutOkTest, ClosesAndDeletesTheBoxAndNothingElse)
{
    QWidget other;
    other.show();
    QPointer<qwerl::About> box = new qwerl::About;
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));

    GetParam().press(box);
    // Must precede the flush, while the hidden box still exists.
    EXPECT_FALSE(box->isVisible());
    DeleteClosedWindows();

    EXPECT_TRUE(box.isNull());
    EXPECT_TRUE(other.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    AboutOk, AboutOkTest,
    ::testing::Values(
        OkCase{"mouse_click",
               [](qwerl::About* box) { QTest::mouseClick(OkButton(box), Qt::LeftButton); }},
        OkCase{"enter_key", [](qwerl::About* box) { QTest::keyClick(box, Qt::Key_Return); }},
        OkCase{"space_on_the_button",
               [](qwerl::About* box) { QTest::keyClick(OkButton(box), Qt::Key_Space); }}),
    [](const ::testing::TestParamInfo<OkCase>& row) { return std::string(row.param.name); });

} // namespace
