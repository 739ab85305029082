#include <benchmark/benchmark.h>

#include "editor/EditorSession.h"

namespace {

// A pixel edit on a character shown in all 768 screen cells: every occurrence
// is patched. Setting then clearing keeps each edit a real change.
void BM_PixelEditOnFullScreenCharacter(benchmark::State& state) {
    tavik::EditorSession session;
    session.set.PatternTable[32] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    session.RefreshAll();
    for (auto _ : state) {
        session.CharacterMouse(tavik::kLeftButton, 35, 5);
        session.CharacterMouse(tavik::kRightButton, 35, 5);
        benchmark::DoNotOptimize(session.views.ecran.visible.data());
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_PixelEditOnFullScreenCharacter);

}  // namespace
