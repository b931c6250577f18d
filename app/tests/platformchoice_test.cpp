// The window system asked for: X11 first, then Wayland, unless the user chose one in the
// environment or on the command line; and what the suite says it cannot do where it runs.
#include "app/platformchoice.h"

#include <ostream>

#include <gtest/gtest.h>

namespace {

struct ChoiceCase {
    const char* name;
    // A row with {} has a null array, for a variable that is not set; "" is one that is set but
    // empty. Both are expected to count as no choice.
    QByteArray qtQpaPlatform;
    // The whole command line, with the program's name first.
    QStringList arguments;
    // std::nullopt means the user has chosen and nothing is to be asked for.
    std::optional<QByteArray> asked;
};

void PrintTo(const ChoiceCase& row, std::ostream* os) { *os << row.name; }

class PlatformsToAskTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PlatformsToAskTest, AsksForX11ThenWaylandOnlyWhenTheUserChoseNone)
{
    const ChoiceCase& row = GetParam();
    // Compares optionals, so an empty list would not pass for std::nullopt.
    EXPECT_EQ(qwerl::PlatformsToAsk(row.qtQpaPlatform, row.arguments), row.asked);
}

// Qt takes a list separated by semicolons and tries the platforms in that order until one starts.
const QByteArray XcbThenWayland = QByteArrayLiteral("xcb;wayland");

// No name generator is given, so the tests are numbered and the row names may hold spaces and
// dashes; PrintTo shows them on a failure. The rows with an option vary its dashes, its place and
// its value: "-platform" counts only after the program's name and with a value behind it, and
// "wayland" without the option is an ordinary argument.
INSTANTIATE_TEST_SUITE_P(
    Choices, PlatformsToAskTest,
    ::testing::Values(
        ChoiceCase{"nothing chosen", {}, {QStringLiteral("qwerl")}, XcbThenWayland},
        ChoiceCase{"calculator options only",
                   {},
                   {QStringLiteral("qwerl"), QStringLiteral("--tape")},
                   XcbThenWayland},
        ChoiceCase{"environment", "wayland", {QStringLiteral("qwerl")}, std::nullopt},
        ChoiceCase{"environment offscreen", "offscreen", {QStringLiteral("qwerl")}, std::nullopt},
        // Qt ignores an empty QT_QPA_PLATFORM as well.
        ChoiceCase{"empty environment", "", {QStringLiteral("qwerl")}, XcbThenWayland},
        ChoiceCase{"-platform",
                   {},
                   {QStringLiteral("qwerl"), QStringLiteral("-platform"),
                    QStringLiteral("wayland")},
                   std::nullopt},
        ChoiceCase{"--platform",
                   {},
                   {QStringLiteral("qwerl"), QStringLiteral("--tape"), QStringLiteral("--platform"),
                    QStringLiteral("xcb")},
                   std::nullopt},
        // Without a name Qt ignores the option.
        ChoiceCase{"-platform without a name",
                   {},
                   {QStringLiteral("qwerl"), QStringLiteral("-platform")},
                   XcbThenWayland},
        // The program's own name is no option.
        ChoiceCase{"program named -platform",
                   {},
                   {QStringLiteral("-platform"), QStringLiteral("x")},
                   XcbThenWayland},
        ChoiceCase{"a platform name alone",
                   {},
                   {QStringLiteral("qwerl"), QStringLiteral("wayland")},
                   XcbThenWayland}));

TEST(PlatformLimitsTest, SaidOnlyOnWayland)
{
    // Both names must give the text, so a comparison with "wayland" alone would not be enough.
    for (const char* wayland : {"wayland", "wayland-egl"}) {
        const QString line = qwerl::PlatformLimits(QString::fromLatin1(wayland));
        EXPECT_TRUE(line.startsWith(QStringLiteral("qwerl: "))) << wayland;
        // Each limit is looked for by itself, so the words between them can change without
        // breaking the test.
        for (const char* limit : {"cannot be placed", "cannot stay on top", "Num Lock is unknown"})
            EXPECT_TRUE(line.contains(QString::fromLatin1(limit))) << wayland << ": " << limit;
        // The text has to stay a single line, with no line break at its end either.
        EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    }
    for (const char* other : {"xcb", "offscreen", "minimal"})
        EXPECT_TRUE(qwerl::PlatformLimits(QString::fromLatin1(other)).isEmpty()) << other;
}

} // namespace
