// The row drawing of the views against a plain per-pixel drawing of the row
// rule, for random tables: a faster drawing must not change a single pixel.

#include <gtest/gtest.h>

#include "ReferenceViews.h"
#include "editor/EditorSession.h"
#include "view/ViewImage.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

const Palette kPalette;

}  // namespace

// A fault in the row lookup (a column mirrored, a zoom's rows not all copied,
// colours swapped, a cell drawn at the wrong place) shows in some view.
TEST(RowDrawing, EveryViewEqualsThePerPixelDrawingForRandomTables) {
    std::mt19937 random(20261224);
    for (int round = 0; round < 20; ++round) {
        EditorSession session;
        session.set = RandomSet(random);
        session.state.CurrentCharacter = int(random() % 256);
        session.state.CurrentSprite = int(random() % 64);
        session.RefreshAll();
        const GraphicsSet& set = session.set;
        EXPECT_TRUE(session.views.ecran.image == ReferenceScreen(set)) << "round " << round;
        EXPECT_TRUE(session.views.pattern.image == ReferencePatterns(set)) << "round " << round;
        EXPECT_TRUE(session.views.pattern.visible() == ReferencePatternsSeen(set, session.state.CurrentCharacter)) << "round " << round;
        EXPECT_TRUE(session.views.caractere.image == ReferenceCharacterView(set, session.state.CurrentCharacter)) << "round " << round;
        EXPECT_TRUE(session.views.sprite.image == ReferenceSprite(set, session.state.CurrentSprite)) << "round " << round;
        EXPECT_TRUE(DrawViewImage(set, kPalette, ViewKind::Screen) == ReferenceScreen(set));
        EXPECT_TRUE(DrawViewImage(set, kPalette, ViewKind::Patterns) == ReferencePatterns(set));
    }
}

// Painting, stamping and scrolling patch the views in place; after any random
// sequence the views equal the per-pixel drawing of the tables they end with.
TEST(RowDrawing, PatchedViewsEqualThePerPixelDrawingAfterRandomEdits) {
    std::mt19937 random(7);
    EditorSession session;
    session.set = RandomSet(random);
    session.state.MouseInputReady = true;
    session.RefreshAll();
    for (int i = 0; i < 3000; ++i) {
        const unsigned r = random();
        switch (r % 8) {
        case 0: session.PatternMouse(kLeftButton, int(random() % 512), int(random() % 128)); break;
        case 1: session.ScreenMouseDown(kLeftButton, int(random() % 256), int(random() % 192)); break;
        case 2: session.SpriteMouse((r & 8) ? kLeftButton : kRightButton, random() % 128, random() % 128); break;
        case 3: session.NextSprite(); break;
        default: session.CharacterMouse((r & 8) ? kLeftButton : kRightButton, int(random() % 80), int(random() % 80)); break;
        }
        if (i % 300 != 299) continue;
        const GraphicsSet& set = session.set;
        ASSERT_TRUE(session.views.ecran.image == ReferenceScreen(set)) << "after event " << i;
        ASSERT_TRUE(session.views.pattern.image == ReferencePatterns(set)) << "after event " << i;
        ASSERT_TRUE(session.views.caractere.image == ReferenceCharacterView(set, session.state.CurrentCharacter)) << "after event " << i;
        ASSERT_TRUE(session.views.sprite.image == ReferenceSprite(set, session.state.CurrentSprite)) << "after event " << i;
    }
}

// A row partly or wholly outside the raster is clipped as single fills are.
TEST(RowDrawing, RowsCrossingTheEdgeAreClipped) {
    for (int z : {1, 2, 3, 8, 10})
        for (auto [x0, y0] : {std::pair{-5, 0}, {0, -1}, {30, 3}, {-100, -100}, {4, 39}, {0, 0}}) {
            Raster actual(40, 40, MakeRgb32(1, 2, 3)), expected = actual;
            RowRenderRule(actual, kPalette, 0xA6, 0x4E, x0, y0, z);
            ReferenceRow(expected, 0xA6, DisplayColor(kPalette, 4), DisplayColor(kPalette, 14), x0, y0, z);
            EXPECT_TRUE(actual == expected) << "z=" << z << " at " << x0 << "," << y0;
        }
}
