// The start-up font preparation on a platform without an X connection (offscreen here, Wayland on
// a desktop): waiting for it flushes nothing and returns once the font database is filled.
#include "app/fontpreparation.h"

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(FontPreparationTest, WaitsWithoutAnXConnection)
{
    qwerl::FontPreparation::start();
    qwerl::FontPreparation::wait();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    // A second wait returns at once.
    qwerl::FontPreparation::wait();
}

} // namespace
