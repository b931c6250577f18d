#include "launcher/centerform.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

#include <ostream>

#include <gtest/gtest.h>

namespace {

struct CentringCase {
    const char* name;
    // Screen size less the window's outer size, and where the outer corner must land.
    QSize spare;
    QPoint expectedOffset;
};

void PrintTo(const CentringCase& row, std::ostream* os) { *os << row.name; }

class CenterFormTest : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CenterFormTest, PutsTheFrameInTheMiddleOfTheScreen)
{
    const CentringCase& row = GetParam();
    QWidget window;
    window.resize(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Measured only once the window is exposed, and taken off below because resize() sets the
    // client area without the frame.
    const QSize frameExtra = window.frameGeometry().size() - window.size();
    const QRect screen = window.screen()->geometry();
    window.resize(screen.size() - row.spare - frameExtra);
    ASSERT_EQ(window.frameGeometry().size(), screen.size() - row.spare);

    qwerl::CenterForm(&window);

    // Half the spare room goes before the frame: 300 gives 150, and -51 gives -25.5, expected as
    // -26.
    EXPECT_EQ(window.frameGeometry().topLeft(), screen.topLeft() + row.expectedOffset);
}

INSTANTIATE_TEST_SUITE_P(
    CentredSizes, CenterFormTest,
    ::testing::Values(
        CentringCase{"even_spare", {300, 100}, {150, 50}},
        CentringCase{"odd_spare_half_pixel_rounds_away_from_zero", {99, 301}, {50, 151}},
        CentringCase{"no_spare", {0, 0}, {0, 0}},
        // Kept with its top-left corner on the screen, where its title bar can be reached.
        CentringCase{"larger_than_the_screen", {-100, -51}, {0, 0}}),
    [](const ::testing::TestParamInfo<CentringCase>& row) { return std::string(row.param.name); });

} // namespace
