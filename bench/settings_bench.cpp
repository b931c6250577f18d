// The settings file at its usual size (a few hundred bytes) beside a 100 MB file that no version
// of the program wrote: the store's load, one settings write, and the tape window's open (load,
// layout, first show), offscreen. A file over the settings size limit is not read, so the 100 MB
// cases cost what the small ones cost. Each load of the large file says so on standard error:
// run it with 2>/dev/null.
#include "common/ui/dialogs.h"
#include "tape/formcalc.h"
#include "tape/tapesettingsstore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The files live in memory where the system offers it, so that the disk does not set the times.
QString ScratchTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString base =
        memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    return base + QStringLiteral("/qwerl-bench-XXXXXX");
}

std::unique_ptr<QTemporaryDir> g_scratch;

// Range 0: the usual file; range 1: 100 MB, the same settings ahead of comment lines.
std::string SettingsFile(std::int64_t which)
{
    return g_scratch
        ->filePath(which == 0 ? QStringLiteral("small/qwerl/ROLLSUM.INI")
                              : QStringLiteral("large/qwerl/ROLLSUM.INI"))
        .toStdString();
}

bool MakeFiles()
{
    const std::string settings = "[Options]\nTapeVisible=-1\nFixedFloat=1\nTapeLength=255\n"
                                 "[Position]\nMain Top=1200\nMain Left=3000\n"
                                 "[Font]\nBold=-1\nItalic=0\nSize=8.25\nName=MS Sans Serif\n";
    for (const std::int64_t which : {0, 1}) {
        const std::string path = SettingsFile(which);
        if (!QDir().mkpath(QFileInfo(QString::fromStdString(path)).path()))
            return false;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << settings;
        if (which == 1) {
            const std::string comment = "; " + std::string(97, 'x') + "\n";
            for (std::size_t size = settings.size(); size < 100u * 1024 * 1024;
                 size += comment.size())
                out << comment;
        }
        if (!out)
            return false;
    }
    return true;
}

void SizeLabel(benchmark::State& state)
{
    state.SetLabel(state.range(0) == 0 ? "small file" : "100 MB file");
}

void BM_StoreLoad(benchmark::State& state)
{
    const qwerl::TapeSettingsStore store(SettingsFile(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.load());
    SizeLabel(state);
}
BENCHMARK(BM_StoreLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A write the value of which is already in the file, so that the small file stays the same.
void BM_StoreWrite(benchmark::State& state)
{
    qwerl::TapeSettingsStore store(SettingsFile(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.WriteFixedFloat(1));
    SizeLabel(state);
}
BENCHMARK(BM_StoreWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TapeWindowOpen(benchmark::State& state)
{
    qwerl::QtDialogs dialogs;
    qwerl::TapeSettingsStore store(SettingsFile(state.range(0)));
    for (auto _ : state) {
        // Destroyed without a close, so that no window positions are written.
        auto window = std::make_unique<qwerl::FormCalc>(dialogs, store);
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    SizeLabel(state);
}
BENCHMARK(BM_TapeWindowOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_scratch = std::make_unique<QTemporaryDir>(ScratchTemplate());
    if (!g_scratch->isValid() || !MakeFiles()) {
        std::fprintf(stderr, "cannot write the settings files\n");
        return 1;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scratch.reset();
    return 0;
}
