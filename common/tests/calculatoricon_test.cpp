/*
 * Checks the calculator drawing by its sizes and by sample pixels, then checks how SuiteIcon
 * chooses between an installed theme icon and that drawing. The theme tests run against a small
 * icon theme written to a temporary folder: the fixture points Qt's process-wide theme settings at
 * it and puts the old ones back afterwards, so the icons installed on the machine do not decide
 * the result.
 */
#include "common/ui/calculatoricon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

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
    // The sample points below hold only for a 32-pixel drawing, so any other size ends the test
    // here.
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);                      // outside the body
    EXPECT_EQ(QColor(image.pixel(8, 20)), QColor(128, 128, 128)); // body, left of the keys
    EXPECT_EQ(QColor(image.pixel(21, 26)), QColor(255, 0, 0));    // the equals key
    EXPECT_EQ(QColor(image.pixel(11, 9)), QColor(0, 128, 0));     // the display
}

// An icon theme of one 32-pixel icon, a plain blue square named `name`, searched instead of the
// system's themes while the fixture lives.
class OneIconTheme : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QDir root(folder.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("hicolor/32x32/apps")));
        QFile index(root.filePath(QStringLiteral("hicolor/index.theme")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        // Directories names the folder made above, relative to index.theme, and the section of the
        // same name gives its icon size. The theme lookup goes by this list, so the two must
        // change together.
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps\n\n"
                    "[32x32/apps]\nSize=32\nType=Fixed\n");
        // Closing flushes the index to disk before Qt reads the theme.
        index.close();
        QImage square(32, 32, QImage::Format_ARGB32);
        square.fill(QColor(0, 0, 255));
        ASSERT_TRUE(
            square.save(root.filePath(QStringLiteral("hicolor/32x32/apps/%1.png").arg(name))));
        // Saved before the two setters below, since TearDown has to restore them for the tests
        // that follow.
        searchPaths = QIcon::themeSearchPaths();
        themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({folder.path()});
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
    }

    const QString name = QStringLiteral("org.qwerl.Test");
    QTemporaryDir folder;
    QStringList searchPaths;
    QString themeName;
};

TEST_F(OneIconTheme, TheSuiteIconIsTheInstalledThemeIconWhereThereIsOne)
{
    const QImage image = qwerl::SuiteIcon(name).pixmap(QSize(32, 32)).toImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(QColor(image.pixel(16, 16)), QColor(0, 0, 255));
}

TEST_F(OneIconTheme, WithoutAnInstalledIconTheSuiteIconIsTheCalculatorDrawing)
{
    // A name the theme lacks and a null name must both end at the drawing.
    for (const QString& missing : {QStringLiteral("org.qwerl.Missing"), QString()}) {
        const QImage image = qwerl::SuiteIcon(missing).pixmap(QSize(32, 32)).toImage();
        EXPECT_EQ(image, qwerl::CalculatorWindowIcon().pixmap(QSize(32, 32)).toImage())
            << missing.toStdString();
    }
}

} // namespace
