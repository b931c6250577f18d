// A 50 MB paste (one number a line, added line by line) offscreen, timed rather than unit-tested:
//  - the engine alone, the whole text at once and slice by slice: what slicing costs;
//  - through the tape window behind its real progress dialog: how long the paste takes, and how
//    late a 5 ms timer fires meanwhile, which is how long the event loop keeps anyone waiting;
//  - the whole program (Application) with a termination signal 300 ms into the paste: the time
//    from the signal to the end of its event loop.
// MB=n sets the size (default 50).
#include "app/application.h"
#include "common/ui/dialogs.h"
#include "tape/formcalc.h"
#include "tape/pasteslicer.h"
#include "tape/tapeengine.h"
#include "bench/pastesettings.h"
#include "tape/tapesettingsstore.h"
#include "launcher/qwerl1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string ColumnOfNumbers(std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + 16);
    for (int i = 0; text.size() < bytes; ++i)
        text += std::to_string(1000 + (i * 37) % 9000) + "." + std::to_string(10 + i % 90) + "\r\n";
    return text + "=";
}

// The lateness of a 5 ms timer while `running` holds: the longest wait and the 99th percentile.
class LoopWatch {
public:
    LoopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            // The whole time between two firings, not just the delay: about 5 ms on an idle loop,
            // about 40 ms when something held the loop that long.
            m_gaps.push_back(std::chrono::duration<double, std::milli>(now - m_last).count());
            m_last = now;
        });
    }
    void start()
    {
        m_gaps.clear();
        // The first gap counts from here, so a loop that is blocked right after the start is seen
        // as well.
        m_last = Clock::now();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double longest() const
    {
        return m_gaps.empty() ? 0 : *std::max_element(m_gaps.begin(), m_gaps.end());
    }
    // Sorts the gaps in place, which loses their order in time; the longest gap and the count do
    // not depend on it.
    double percentile99()
    {
        if (m_gaps.empty())
            return 0;
        std::sort(m_gaps.begin(), m_gaps.end());
        // With 200 gaps this is index 198, the second longest. The index stays below the size for
        // any list that is not empty.
        return m_gaps[m_gaps.size() * 99 / 100];
    }
    std::size_t count() const { return m_gaps.size(); }

private:
    QTimer m_timer;
    std::vector<double> m_gaps;
    Clock::time_point m_last;
};

// Each run gets an engine and a tape of its own, so the second does not start from the first one's
// rows. The two printed totals should agree; a difference would mean that slicing changes the
// result.
void EngineAlone(const std::string& text)
{
    {
        qwerl::TapeEngine engine(1000);
        engine.newTape();
        const Clock::time_point start = Clock::now();
        (void)engine.paste(text, qwerl::PasteAddWhere::PASTE_ADD_AFTER_LINE, 0);
        // Fetched before the time is taken, so the cost of producing the total is part of the
        // figure, here as in the sliced run.
        const std::string total = engine.displayCaption();
        std::printf("engine, the whole text at once:      %8.0f ms, total %s\n", MsSince(start),
                    total.c_str());
    }
    {
        qwerl::TapeEngine engine(1000);
        engine.newTape();
        const Clock::time_point start = Clock::now();
        qwerl::PasteSlicer slicer(engine, text, qwerl::PasteAddWhere::PASTE_ADD_AFTER_LINE, 0);
        int slices = 0;
        double longest = 0;
        while (!slicer.finished()) {
            const Clock::time_point sliceStart = Clock::now();
            slicer.typeSlice();
            longest = std::max(longest, MsSince(sliceStart));
            ++slices;
        }
        const std::string total = engine.displayCaption();
        std::printf(
            "engine, %5d slices of %zu KiB:     %8.0f ms, total %s, longest slice %.1f ms\n",
            slices, qwerl::PasteSlicer::SliceBytes / 1024, MsSince(start), total.c_str(), longest);
    }
}

void ThroughWindow(const std::string& text)
{
    qwerl::QtDialogs dialogs;
    qwerl::TapeSettingsStore settings(qwerl::SettingsFilePath());
    qwerl::FormCalc window(dialogs, settings);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    // Filled before the clock starts, so converting and storing the text is not timed.
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    LoopWatch watch;
    watch.start();
    const Clock::time_point start = Clock::now();
    // Returns while the paste is still going on; the remaining slices run from the event loop
    // below.
    window.mnu_Edit_Click(qwerl::FormCalc::EDIT_PASTE);
    const double firstSlice = MsSince(start);
    // Stands in for exec(): it delivers the events that carry the paste forward, and the watch's
    // timer too, until the window reports the paste done.
    while (window.isPasting())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double total = MsSince(start);
    watch.stop();
    std::printf(
        "window, sliced behind the dialog:    %8.0f ms, total %s; first slice returned after %.1f ms\n",
        total, window.engine().displayCaption().c_str(), firstSlice);
    std::printf(
        "event loop meanwhile: a 5 ms timer fired %zu times, at most %.1f ms apart (99th percentile %.1f ms)\n",
        watch.count(), watch.longest(), watch.percentile99());
}

void TerminationDuringPaste(const std::string& text)
{
    // Held by pointer so that it can be destroyed at a chosen moment below and that time measured
    // too.
    auto app = std::make_unique<qwerl::Application>(std::make_unique<qwerl::QtDialogs>());
    app->start();
    // Emits the launcher's signal directly, so no button has to be found and clicked.
    emit app->launcher().tapeRequested();
    qwerl::FormCalc* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* tape = qobject_cast<qwerl::FormCalc*>(top))
            window = tape;
    }
    if (window == nullptr) {
        std::printf("termination: no tape window\n");
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    Clock::time_point signalled;
    // Posted, not called, so that the paste starts inside exec() and the signal arrives in a
    // running event loop.
    QTimer::singleShot(0, window,
                       [window] { window->mnu_Edit_Click(qwerl::FormCalc::EDIT_PASTE); });
    QTimer::singleShot(300, [&signalled, window] {
        if (!window->isPasting())
            std::printf("termination: the paste was over before the signal\n");
        // Taken right before the signal is raised, so both figures include its handling. If the
        // paste was already over, the message above says so and the figures are for an idle
        // program.
        signalled = Clock::now();
        std::raise(SIGTERM);
    });
    QCoreApplication::exec();
    const double toLoopEnd = MsSince(signalled);
    // Destroys the program's windows, which is what separates the second figure from the first.
    app.reset();
    std::printf(
        "SIGTERM 300 ms into the paste: event loop ended %.1f ms after it, program's windows gone %.1f ms after it\n",
        toLoopEnd, MsSince(signalled));
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication is constructed, as that is when Qt picks its platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until main returns, because its destructor deletes the directory.
    QTemporaryDir config;
    if (!qwerl::UsePastingSettings(config))
        return 1;

    QApplication app(argc, argv);
    const char* mb = std::getenv("MB");
    // A value that is not a number gives 0, and the text is then only the "=".
    const std::size_t megabytes = mb != nullptr ? std::strtoul(mb, nullptr, 10) : 50;
    // The shift turns megabytes into bytes: 50 becomes 52428800.
    const std::string text = ColumnOfNumbers(megabytes << 20);
    std::printf("paste of %zu MB, one number a line, \"Add after each Line\", 1000-row tape\n",
                megabytes);
    EngineAlone(text);
    ThroughWindow(text);
    TerminationDuringPaste(text);
    return 0;
}
