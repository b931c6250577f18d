// On a high-dpi screen every window keeps its proportions: run at QT_SCALE_FACTOR 1 and 2, each
// control sits at the same place and has the same size in device-independent pixels (within the
// rounding of one pixel), and the window paints twice as many device pixels each way.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

// Both sizes come from the window line of the dumper. The controls are keyed by their path, which
// is what lets the two runs be matched control by control.
struct WindowDump {
    QSize size;
    QSize physical;
    std::map<QString, QRect> controls;
};

// An empty error means the run succeeded. With an error set, windows may be empty or only partly
// filled and must not be compared.
struct Dump {
    std::map<QString, WindowDump> windows;
    QString error;
};

// Runs the dumper once at the given scale and parses its output. Failures are returned in
// Dump::error, not reported here, so each test can show the reason.
Dump RunDumper(const char* scale)
{
    Dump dump;
    QProcess dumper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    // Only the one factor under test: nothing from the screen or the desktop on top of it.
    for (const char* other :
         {"QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI"})
        environment.remove(QString::fromLatin1(other));
    dumper.setProcessEnvironment(environment);
    // No arguments, so the dumper prints every window in its catalog. The macro must expand to a
    // string literal for QStringLiteral to accept it.
    dumper.start(QStringLiteral(QWERL_GEOMETRY_DUMP), QStringList());
    // waitForFinished() is false when the program could not be started as well as after 60
    // seconds; in the latter case the QProcess destructor ends it.
    if (!dumper.waitForFinished(60000) || dumper.exitStatus() != QProcess::NormalExit
        || dumper.exitCode() != 0) {
        dump.error = QStringLiteral("the dumper failed at scale %1: %2")
                         .arg(QString::fromLatin1(scale),
                              QString::fromLocal8Bit(dumper.readAllStandardError()));
        return dump;
    }
    // Points into dump.windows. A std::map does not move its elements when others are inserted, so
    // the pointer stays good.
    WindowDump* current = nullptr;
    const QStringList lines = QString::fromUtf8(dumper.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // Window and control lines both have six fields, so the first field decides. A control
        // line belongs to the latest window line; one that comes before any window counts as
        // unreadable.
        if (f.size() == 6 && f[0] == QLatin1String("window")) {
            current = &dump.windows[f[1]];
            current->size = QSize(f[2].toInt(), f[3].toInt());
            current->physical = QSize(f[4].toInt(), f[5].toInt());
        } else if (f.size() == 6 && f[0] == QLatin1String("control") && current != nullptr) {
            current->controls[f[1]] = QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
        } else {
            // Parsing goes on, and the last bad line is the one kept.
            dump.error = QStringLiteral("unreadable line: ") + line;
        }
    }
    return dump;
}

// Allows for rounding: 50 and 51 are near, 50 and 52 are not.
bool Near(int a, int b) { return std::abs(a - b) <= 1; }

bool Near(const QRect& a, const QRect& b)
{
    return Near(a.x(), b.x()) && Near(a.y(), b.y()) && Near(a.width(), b.width())
           && Near(a.height(), b.height());
}

// For messages, as in "12,40 80x24": position, then size.
std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width())
           + "x" + std::to_string(r.height());
}

// The two dumps are made once for the suite and shared by its tests, which only read them. That
// saves starting the dumper twice for every window.
class ScaleFactorTwo : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite()
    {
        normal = new Dump(RunDumper("1"));
        doubled = new Dump(RunDumper("2"));
    }
    static void TearDownTestSuite()
    {
        delete normal;
        delete doubled;
    }

    static inline Dump* normal = nullptr;
    static inline Dump* doubled = nullptr;
};

TEST_P(ScaleFactorTwo, KeepsTheWindowsProportions)
{
    ASSERT_TRUE(normal->error.isEmpty()) << normal->error.toStdString();
    ASSERT_TRUE(doubled->error.isEmpty()) << doubled->error.toStdString();
    const QString name = QString::fromLatin1(GetParam());
    // Has to come before at(), which throws for a missing name.
    ASSERT_EQ(normal->windows.count(name), 1u) << "the dumper does not know the window";
    ASSERT_EQ(doubled->windows.count(name), 1u);
    const WindowDump& one = normal->windows.at(name);
    const WindowDump& two = doubled->windows.at(name);

    EXPECT_TRUE(Near(one.size.width(), two.size.width())
                && Near(one.size.height(), two.size.height()))
        << "window size " << one.size.width() << "x" << one.size.height() << " becomes "
        << two.size.width() << "x" << two.size.height();
    // Shows that the first run really was unscaled; otherwise the doubling checked next would
    // prove little.
    EXPECT_TRUE(Near(one.physical.width(), one.size.width())
                && Near(one.physical.height(), one.size.height()));
    // A window 300 device pixels wide must become 599 to 601.
    EXPECT_TRUE(Near(two.physical.width(), 2 * one.physical.width())
                && Near(two.physical.height(), 2 * one.physical.height()))
        << "device pixels " << one.physical.width() << "x" << one.physical.height() << " become "
        << two.physical.width() << "x" << two.physical.height();

    // With no controls, both loops below would pass without checking anything.
    ASSERT_FALSE(one.controls.empty());
    for (const auto& [path, rect] : one.controls) {
        const auto found = two.controls.find(path);
        if (found == two.controls.end()) {
            ADD_FAILURE() << path.toStdString() << " is not shown at scale factor 2";
            continue;
        }
        EXPECT_TRUE(Near(rect, found->second))
            << path.toStdString() << ": " << Text(rect) << " becomes " << Text(found->second);
    }
    // The loop above finds controls that moved or vanished; this one finds those that appear only
    // when scaled.
    for (const auto& [path, rect] : two.controls) {
        EXPECT_EQ(one.controls.count(path), 1u)
            << path.toStdString() << " is shown only at scale factor 2";
    }
}

INSTANTIATE_TEST_SUITE_P(HighDpi, ScaleFactorTwo,
                         ::testing::Values("qwerl1", "about", "FormCalc", "FormOptions", "Calcrpn",
                                           "Calculator"),
                         [](const auto& row) { return std::string(row.param); });

} // namespace
