// Throughput of the tape calculator engine: keys through DispatchKey with a full tape, the display
// formatter, a megabyte of pasted numbers added line by line, and corrections of the first entry
// of a full tape.
#include "tape/tapeengine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// 1234.5 + 67 = : eleven keys, four printed rows, the oldest four dropped once the tape is full.
using enum qwerl::TapeKey;
using qwerl::DigitKey;
// Replayed whole by each benchmark here that types keys, so changing the list shifts the results
// of all of them.
const std::vector<qwerl::TapeKey> AddingKeys = {DigitKey(1), DigitKey(2), DigitKey(3), DigitKey(4),
                                                BTN_POINT,   DigitKey(5), BTN_ADD,     DigitKey(6),
                                                DigitKey(7), BTN_EQUALS};

void BM_DispatchKeyPrintingAtTapeLength1000(benchmark::State& state)
{
    qwerl::TapeEngine engine(1000);
    // Untimed, since it runs before the state loop: it fills the tape first, so that the timed
    // passes also pay for dropping old rows. The "tape rows" counter shows how full the tape got.
    for (int i = 0; i < 400; ++i)
        for (const qwerl::TapeKey key : AddingKeys)
            benchmark::DoNotOptimize(engine.DispatchKey(key));
    std::int64_t keys = 0;
    for (auto _ : state) {
        for (const qwerl::TapeKey key : AddingKeys)
            benchmark::DoNotOptimize(engine.DispatchKey(key));
        // Counts keys rather than passes, so the reported rate is keys per second.
        keys += static_cast<std::int64_t>(AddingKeys.size());
    }
    benchmark::DoNotOptimize(engine.displayCaption());
    state.SetItemsProcessed(keys);
    state.counters["tape rows"] = engine.tape().rowCount();
}
BENCHMARK(BM_DispatchKeyPrintingAtTapeLength1000);

void BM_FormatDisplayNumber(benchmark::State& state)
{
    qwerl::TapeEngine engine;
    engine.SetNumberFormatMode(static_cast<int>(state.range(0)));
    // A mix of shapes: a whole number, short fractions, a negative below one in size, a third that
    // has no finite decimal form, and magnitudes up to 1e30.
    const double values[] = {12, 1234.5, -0.001, 1.0 / 3, 100.29, 1e20, 1e30, 123456789.125};
    std::int64_t calls = 0;
    for (auto _ : state) {
        for (const double value : values)
            benchmark::DoNotOptimize(engine.FormatDisplayNumber(value));
        calls += static_cast<std::int64_t>(std::size(values));
    }
    state.SetItemsProcessed(calls);
}
BENCHMARK(BM_FormatDisplayNumber)->Arg(0)->Arg(1)->Arg(2);

std::string OneMegabyteOfLines()
{
    std::string text;
    text.reserve(1 << 20);
    // Whole lines only, such as "1000.0" for i = 0 and "1105.5" for i = 105. A line is 8 or 9
    // bytes with its CR LF, so the text ends at most 8 bytes past 1 MiB.
    for (int i = 0; text.size() < (1u << 20); ++i)
        text += std::to_string(1000 + i % 9000) + "." + std::to_string(i % 100) + "\r\n";
    return text;
}

void BM_PasteOneMegabyteAddingEachLine(benchmark::State& state)
{
    const std::string text = OneMegabyteOfLines();
    for (auto _ : state) {
        // A new engine each pass, so that no paste starts on the tape of the one before; making
        // and destroying it is timed too.
        qwerl::TapeEngine engine(1000);
        benchmark::DoNotOptimize(engine.paste(text, qwerl::PasteAddWhere::PASTE_ADD_AFTER_LINE, 0));
        // Inside the loop, so the time covers producing the caption as well as the paste.
        benchmark::DoNotOptimize(engine.displayCaption());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
                            * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PasteOneMegabyteAddingEachLine)->Unit(benchmark::kMillisecond);

void BM_GetTapeTextOf1000Rows(benchmark::State& state)
{
    qwerl::TapeEngine engine(1000);
    // Tests the rows ever appended, not rowCount(), which stops growing at the tape length and
    // would never reach 1100.
    while (engine.tape().rowsAppended() < 1100)
        for (const qwerl::TapeKey key : AddingKeys)
            benchmark::DoNotOptimize(engine.DispatchKey(key));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.tape().GetTapeText());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations())
                            * engine.tape().rowCount());
}
BENCHMARK(BM_GetTapeTextOf1000Rows);

// Correcting the first entry still on a full 1,000-row tape replays everything after it; the
// corrections alternate between two numbers, so each one changes every total after it.
void CorrectFirstEntry(benchmark::State& state, qwerl::TapeEngine& engine)
{
    int row = 0;
    // The bound is tested first, so canCorrectEntry is never asked about a row past the end.
    while (row < engine.tape().rowCount() && !engine.canCorrectEntry(row))
        ++row;
    if (row == engine.tape().rowCount()) {
        // SkipWithError only marks the run as failed; the return is what keeps the loop below from
        // running.
        state.SkipWithError("no entry to correct");
        return;
    }
    bool odd = false;
    for (auto _ : state) {
        // The row is looked up once and reused, which relies on a correction leaving the entry in
        // its place. The first pass writes 98.25, the second 1234.5.
        benchmark::DoNotOptimize(engine.CorrectEntry(row, odd ? "1234.5" : "98.25"));
        odd = !odd;
    }
    benchmark::DoNotOptimize(engine.displayCaption());
    state.counters["tape rows"] = engine.tape().rowCount();
}

void BM_CorrectFirstEntryOfA1000RowTape(benchmark::State& state)
{
    qwerl::TapeEngine engine(1000);
    while (engine.tape().rowsAppended() < 1100)
        for (const qwerl::TapeKey key : AddingKeys)
            benchmark::DoNotOptimize(engine.DispatchKey(key));
    CorrectFirstEntry(state, engine);
}
BENCHMARK(BM_CorrectFirstEntryOfA1000RowTape)->Unit(benchmark::kMillisecond);

void BM_CorrectFirstEntryAfterAOneMegabytePaste(benchmark::State& state)
{
    qwerl::TapeEngine engine(1000);
    // The paste is untimed setup; only the corrections that follow are measured.
    benchmark::DoNotOptimize(
        engine.paste(OneMegabyteOfLines(), qwerl::PasteAddWhere::PASTE_ADD_AFTER_LINE, 0));
    CorrectFirstEntry(state, engine);
}
BENCHMARK(BM_CorrectFirstEntryAfterAOneMegabytePaste)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
