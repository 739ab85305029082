#include <benchmark/benchmark.h>

#include "editor/EditorSession.h"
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

// Recording alone: one step of a single changed pattern byte, the two states
// prepared beforehand. The history is emptied every 2^16 steps.
void BM_RecordSinglePixelStep(benchmark::State& state) {
    GraphicsSet before;
    GraphicsSet after = before;
    after.PatternTable[200][3] ^= 0x10;
    UndoHistory history;
    std::size_t steps = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.record("Paint", before, after));
        if ((++steps & 0xFFFF) == 0) history.clear();
    }
    state.SetItemsProcessed(std::int64_t(steps));
}
BENCHMARK(BM_RecordSinglePixelStep);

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

// One cell painted on a 1024 x 1024 map as a stroke of its own, with its
// undo step recorded. The history is emptied every 2^16 steps.
void BM_MapStrokeStep(benchmark::State& state) {
    EditorSession session;
    session.NewMap("world", kMaxMapSide, kMaxMapSide);
    session.NewMetatile();
    session.StartFreshHistory();
    std::size_t steps = 0;
    for (auto _ : state) {
        const int x = int(steps % 997), y = int(steps % 1021);
        const int tile = 1 - session.project.maps[0].cells[std::size_t(y * kMaxMapSide + x)];  // always a change
        session.BeginStep("Paint");
        session.PaintMapCell(0, x, y, tile);
        session.EndStep();
        if ((++steps & 0xFFFF) == 0) session.StartFreshHistory();
    }
    state.SetItemsProcessed(std::int64_t(steps));
    state.counters["steps"] = double(session.history.steps());
}
BENCHMARK(BM_MapStrokeStep)->Unit(benchmark::kMicrosecond);

}  // namespace
