/*
 * Checks how frame margins, outer size and position are found before and after a window has a
 * platform frame. A window with a known frame is measured directly; otherwise another framed,
 * visible window supplies the margins, or the window is made native to ask its own platform
 * window. The tests therefore control which windows are visible at the moment of the call.
 */
#include "common/ui/framegeometry.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using qwerl::FrameKnown;
using qwerl::MoveFrame;
using qwerl::OuterFrameMargins;
using qwerl::OuterFrameSize;

// Offscreen there is no window manager: the platform frames a window as soon as it is native, so
// only a window not native yet has no known frame.
void ShowFramed(QWidget& window)
{
    // A failed ASSERT leaves only this helper; the calling test runs on.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(FrameKnown(&window));
}

TEST(FrameGeometryTest, AWindowNotNativeYetHasNoKnownFrame)
{
    QWidget window;
    window.resize(100, 80);
    EXPECT_FALSE(FrameKnown(&window));
}

TEST(FrameGeometryTest, WithoutAFramedWindowTheWindowsOwnPlatformWindowGivesTheMargins)
{
    QWidget hidden; // shown once, framed, hidden again: no longer a stand-in
    ShowFramed(hidden);
    hidden.hide();
    QWidget window;
    window.resize(100, 80);

    const QMargins margins = OuterFrameMargins(&window);

    // Nothing before the margins call made the window native, so a handle here shows that the call
    // did.
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(margins, window.windowHandle()->frameMargins());
    EXPECT_FALSE(margins.isNull());
    EXPECT_EQ(OuterFrameSize(&window), QSize(100, 80).grownBy(margins));
}

TEST(FrameGeometryTest, AFramedVisibleWindowStandsInWithoutMakingTheWindowNative)
{
    QWidget framed;
    framed.resize(60, 50);
    ShowFramed(framed);
    const QRect frame = framed.frameGeometry();
    const QRect inside = framed.geometry();
    // QRect's right and bottom are one less than the true edge, but the offset cancels in the
    // differences.
    const QMargins expected(inside.left() - frame.left(), inside.top() - frame.top(),
                            frame.right() - inside.right(), frame.bottom() - inside.bottom());
    QWidget window;
    window.resize(100, 80);

    EXPECT_EQ(OuterFrameMargins(&window), expected);
    EXPECT_EQ(OuterFrameSize(&window), QSize(100, 80).grownBy(expected));
    EXPECT_EQ(window.windowHandle(), nullptr);
}

TEST(FrameGeometryTest, AKnownFrameGivesItsOwnSize)
{
    QWidget window;
    window.resize(100, 80);
    ShowFramed(window);
    EXPECT_EQ(OuterFrameSize(&window), window.frameGeometry().size());
}

TEST(FrameGeometryTest, MoveFramePutsTheFramesCornerWhereverTheFrameStands)
{
    struct Case {
        const char* state;
        bool native;
        bool shown;
    };
    const Case cases[] = {
        {"not native yet", false, false},
        {"native, not shown", true, false},
        {"framed", true, true},
    };
    const QPoint corner(40, 30);
    for (const Case& row : cases) {
        QWidget window;
        window.resize(100, 80);
        // winId forces a platform window into being without showing it.
        if (row.native)
            window.winId();
        if (row.shown)
            ShowFramed(window);

        // For the unshown rows the move comes before the window is shown, so the position must
        // survive until the frame appears.
        MoveFrame(&window, corner);
        if (!row.shown)
            ShowFramed(window);

        EXPECT_EQ(window.frameGeometry().topLeft(), corner) << row.state;
    }
}

} // namespace
