#include <benchmark/benchmark.h>

#include "editor/EditorSession.h"

namespace {

void BM_RefreshAll(benchmark::State& state) {
    tavik::EditorSession session;
    for (auto& rows : session.set.PatternTable) rows = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    for (auto _ : state) {
        session.RefreshAll();
        benchmark::DoNotOptimize(session.views.ecran.visible.data());
    }
}
BENCHMARK(BM_RefreshAll);

}  // namespace
