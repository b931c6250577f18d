/*
 * Checks the finished calculator icon from the outside, by the sizes it offers and by the colours
 * of sample pixels.
 */
#include "common/ui/calculatoricon.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

TEST(CalculatorWindowIconTest, HasEveryDrawnSize)
{
    const QIcon icon = qwerl::CalculatorWindowIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 32, 48, 64})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

TEST(CalculatorWindowIconTest, DrawsTheGreyCalculatorWithItsRedEqualsKey)
{
    const QImage image = qwerl::CalculatorWindowIcon().pixmap(QSize(32, 32)).toImage();
    // The sample points below are coordinates in a 32 by 32 image, so any other size ends the test
    // before a pixel is read.
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);                      // outside the body
    EXPECT_EQ(QColor(image.pixel(8, 20)), QColor(128, 128, 128)); // body, left of the keys
    EXPECT_EQ(QColor(image.pixel(21, 26)), QColor(255, 0, 0));    // the equals key
    EXPECT_EQ(QColor(image.pixel(11, 9)), QColor(0, 128, 0));     // the display
}

} // namespace
