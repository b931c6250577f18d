// The tape window under load, offscreen: keys through the window's key handler with a full
// 1000-row tape, the time from a key event to the display painted again, and a pasted column of
// one or two megabytes of numbers added line by line, beside the engine alone fed the same text.
// Peak memory per paste case: the counters peak_rss_MiB (the process's high-water mark, reset at
// the start of the case) and peak_rise_MiB (how far it rose above the memory then in use).
#include "common/ui/dialogs.h"
#include "tape/formcalc.h"
#include "tape/tapeengine.h"
#include "bench/pastesettings.h"
#include "tape/tapesettingsstore.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Starts a new high-water mark of resident memory for this process (Linux 4.0 and later).
void ResetPeakRss()
{
    if (FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", file);
        std::fclose(file);
    }
}

// A "VmHWM:" (peak) or "VmRSS:" (now) line of /proc/self/status, in MiB.
double StatusMiB(const char* field)
{
    FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr)
        return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            kib = std::atol(line + std::strlen(field));
    }
    std::fclose(file);
    return static_cast<double>(kib) / 1024.0;
}

// The peak of the case, and how far it rose above the memory in use when the case began.
void CountPeakRss(benchmark::State& state, double startMiB)
{
    const double peak = StatusMiB("VmHWM:");
    state.counters["peak_rss_MiB"] = peak;
    state.counters["peak_rise_MiB"] = peak - startMiB;
}

// Numbers one a line, as a column copied from a spreadsheet: "1234.56" CR LF.
std::string ColumnOfNumbers(std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + 16);
    for (int i = 0; text.size() < bytes; ++i)
        text += std::to_string(1000 + (i * 37) % 9000) + "." + std::to_string(10 + i % 90) + "\r\n";
    return text;
}

// The tape window as the user has it: shown, its tape full (1000 rows, the settings say so),
// numbers added line by line on paste.
class ShownTapeWindow {
public:
    ShownTapeWindow() : m_window(std::make_unique<qwerl::FormCalc>(m_dialogs, m_settings))
    {
        m_window->show();
        (void)QTest::qWaitForWindowExposed(m_window.get());
        paste(ColumnOfNumbers(12 * 1100));
        QCoreApplication::processEvents();
    }

    qwerl::FormCalc& window() { return *m_window; }
    QLabel* display() { return m_window->findChild<QLabel*>(QStringLiteral("PanelResult")); }

    void paste(const std::string& text)
    {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        m_window->mnu_Edit_Click(qwerl::FormCalc::EDIT_PASTE);
    }

    // A typed character, delivered where a real key goes: the window's focused control.
    void type(char character)
    {
        QWidget* target =
            m_window->focusWidget() != nullptr ? m_window->focusWidget() : m_window.get();
        QTest::keyClick(target, character);
    }

private:
    qwerl::QtDialogs m_dialogs;
    qwerl::TapeSettingsStore m_settings{qwerl::SettingsFilePath()};
    std::unique_ptr<qwerl::FormCalc> m_window;
};

// Paints the display inside the filter, so the moment the filter returns is the moment the
// display's paint event has been handled.
class PaintWatch : public QObject {
public:
    bool painted = false;
    Clock::time_point paintedAt{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->event(event);
        paintedAt = Clock::now();
        painted = true;
        return true;
    }
};

void BM_KeysThroughWindow(benchmark::State& state)
{
    ShownTapeWindow tape;
    const std::string keys = "1234.5+67=";
    std::int64_t typed = 0;
    for (auto _ : state) {
        for (const char key : keys) {
            tape.type(key);
            QCoreApplication::processEvents();
        }
        typed += static_cast<std::int64_t>(keys.size());
    }
    state.SetItemsProcessed(typed);
    state.counters["tape rows"] = tape.window().engine().tape().rowCount();
}
BENCHMARK(BM_KeysThroughWindow)->Unit(benchmark::kMicrosecond);

// Each timed key changes the display: 1, 2, then (after an untimed "+", which leaves the display
// as it is) 3 and "=", which prints three tape rows.
void BM_KeyToRepaintedDisplay(benchmark::State& state)
{
    ShownTapeWindow tape;
    PaintWatch watch;
    tape.display()->installEventFilter(&watch);
    const char timed[] = {'1', '2', '3', '='};
    std::size_t next = 0;
    for (auto _ : state) {
        const char key = timed[next];
        next = (next + 1) % std::size(timed);
        if (key == '3') {
            tape.type('+');
            QCoreApplication::processEvents();
        }
        watch.painted = false;
        const Clock::time_point sent = Clock::now();
        tape.type(key);
        for (int round = 0; !watch.painted && round < 100; ++round)
            QCoreApplication::processEvents();
        if (!watch.painted) {
            state.SkipWithError("the display was not repainted");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(watch.paintedAt - sent).count());
    }
    tape.display()->removeEventFilter(&watch);
}
BENCHMARK(BM_KeyToRepaintedDisplay)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PasteThroughWindow(benchmark::State& state)
{
    const std::string text = ColumnOfNumbers(static_cast<std::size_t>(state.range(0)) << 20);
    ShownTapeWindow tape;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    ResetPeakRss();
    const double startMiB = StatusMiB("VmRSS:");
    for (auto _ : state) {
        tape.window().mnu_Edit_Click(qwerl::FormCalc::EDIT_PASTE);
        // A paste longer than one slice goes on from the event loop.
        while (tape.window().isPasting())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(text.size()));
    CountPeakRss(state, startMiB);
}
BENCHMARK(BM_PasteThroughWindow)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_PasteEngineAlone(benchmark::State& state)
{
    const std::string text = ColumnOfNumbers(static_cast<std::size_t>(state.range(0)) << 20);
    qwerl::TapeEngine engine(1000);
    benchmark::DoNotOptimize(
        engine.paste(ColumnOfNumbers(12 * 1100), qwerl::PasteAddWhere::PASTE_ADD_AFTER_LINE, 0));
    ResetPeakRss();
    const double startMiB = StatusMiB("VmRSS:");
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.paste(text, qwerl::PasteAddWhere::PASTE_ADD_AFTER_LINE, 0));
        benchmark::DoNotOptimize(engine.displayCaption());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(text.size()));
    CountPeakRss(state, startMiB);
}
BENCHMARK(BM_PasteEngineAlone)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    if (!qwerl::UsePastingSettings(config))
        return 1;

    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
