#include <benchmark/benchmark.h>

#include "editor/UndoHistory.h"

namespace {

using namespace tavik;

// Memory held by 100,000 single-pixel steps (the counter "bytes").
void BM_HistoryOfSinglePixelSteps(benchmark::State& state) {
    for (auto _ : state) {
        GraphicsSet set;
        UndoHistory history;
        for (int i = 0; i < 100000; ++i) {
            const GraphicsSet before = set;
            set.PatternTable[i % 256][(i / 256) % 8] ^= Byte(1u << (i % 8));
            history.record("Paint", before, set);
        }
        state.counters["bytes"] = double(history.memoryUsed());
        benchmark::DoNotOptimize(history.steps());
    }
}
BENCHMARK(BM_HistoryOfSinglePixelSteps)->Unit(benchmark::kMillisecond)->Iterations(3);

// Undo then redo of a Clear of a full pattern table.
void BM_UndoRedoPatternTableClear(benchmark::State& state) {
    GraphicsSet set;
    for (auto& rows : set.PatternTable) rows.fill(0xA5);
    const GraphicsSet before = set;
    for (auto& rows : set.PatternTable) rows.fill(0);
    UndoHistory history;
    history.record("Clear Pattern Table", before, set);
    for (auto _ : state) {
        history.undo(set);
        history.redo(set);
        benchmark::DoNotOptimize(set.PatternTable[0][0]);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_UndoRedoPatternTableClear)->Unit(benchmark::kMicrosecond);

}  // namespace
