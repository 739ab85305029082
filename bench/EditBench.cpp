#include <benchmark/benchmark.h>

#include "editor/EditorSession.h"

namespace {

using namespace tavik;

// Character 32 fills the whole screen after start-up: a pixel edit patches all
// 768 occurrences.
void PrepareFullScreenCharacter(EditorSession& session) {
    session.set.PatternTable[32] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    session.RefreshAll();
}

// A pixel edit on a character shown in all 768 screen cells: every occurrence
// is patched. Setting then clearing keeps each edit a real change.
void BM_PixelEditOnFullScreenCharacter(benchmark::State& state) {
    EditorSession session;
    PrepareFullScreenCharacter(session);
    for (auto _ : state) {
        session.CharacterMouse(kLeftButton, 35, 5);
        session.CharacterMouse(kRightButton, 35, 5);
        benchmark::DoNotOptimize(session.views.ecran.image.data());
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_PixelEditOnFullScreenCharacter);

// A pixel edit as the editor runs it: a press opens the stroke's step, the
// pixel is painted, the window asks for the Undo item's state and name, the
// release records the step. Each stroke changes one pixel (set, then cleared
// by the next stroke). The history is emptied every 2^16 strokes so that its
// memory stays bounded.
void BM_PixelStrokeWithUndoStep(benchmark::State& state) {
    EditorSession session;
    PrepareFullScreenCharacter(session);
    std::size_t strokes = 0;
    for (auto _ : state) {
        session.BeginStep("Paint");
        session.CharacterMouse((strokes & 1) ? kRightButton : kLeftButton, 35, 5);
        benchmark::DoNotOptimize(session.CanUndo());
        benchmark::DoNotOptimize(session.UndoName());
        session.EndStep();
        if ((++strokes & 0xFFFF) == 0) session.StartFreshHistory();
        benchmark::DoNotOptimize(session.views.ecran.image.data());
    }
    state.SetItemsProcessed(std::int64_t(strokes));
}
BENCHMARK(BM_PixelStrokeWithUndoStep);

// The undo of a one-pixel stroke: the bytes restored, the character selected,
// Modified set, every view redrawn. Undo and redo (the same work) take turns
// so that each iteration is one of them.
void BM_UndoOfOnePixel(benchmark::State& state) {
    EditorSession session;
    PrepareFullScreenCharacter(session);
    session.BeginStep("Paint");
    session.CharacterMouse(kLeftButton, 35, 5);
    session.EndStep();
    bool undone = false;
    for (auto _ : state) {
        if (undone) session.Redo();
        else session.Undo();
        undone = !undone;
        benchmark::DoNotOptimize(session.views.ecran.image.data());
    }
}
BENCHMARK(BM_UndoOfOnePixel);

// The Screens window's picture of one screen, drawn with the current
// characters (the window draws each picture in view after every action).
void BM_ScreenPicture(benchmark::State& state) {
    EditorSession session;
    PrepareFullScreenCharacter(session);
    session.NewScreen();
    Raster picture(256, 192, 0);
    for (auto _ : state) {
        session.DrawScreenPicture(0, picture);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScreenPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
