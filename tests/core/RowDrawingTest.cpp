// The row drawing of the views against a plain per-pixel drawing of the row
// rule, for random tables: a faster drawing must not change a single pixel.

#include <gtest/gtest.h>

#include <random>

#include "editor/EditorSession.h"
#include "view/Render.h"
#include "view/ViewImage.h"

using namespace tavik;

namespace {

const Palette kPalette;

// Pixel (x, y) of a row, z x z at a time, each its own clipped fill.
void ReferenceRow(Raster& target, Byte p, Rgb32 foreground, Rgb32 background, int x0, int y0, int z) {
    for (int x = 0; x < 8; ++x) target.fillRect(x0 + z * x, y0, z, z, (p & BitMask[x]) ? foreground : background);
}
void ReferenceCharacter(Raster& target, const GraphicsSet& set, int n, int x0, int y0, int z) {
    for (int k = 0; k < 8; ++k) {
        const Byte c = set.ColorTable[n][k];
        ReferenceRow(target, set.PatternTable[n][k], DisplayColor(kPalette, c >> 4), DisplayColor(kPalette, c & 15), x0, y0 + z * k, z);
    }
}
Raster ReferenceScreen(const GraphicsSet& set) {
    Raster image(256, 192, Surface::kNavy);
    for (int column = 0; column < 32; ++column)
        for (int row = 0; row < 24; ++row) ReferenceCharacter(image, set, set.NameTable[column][row], 8 * column, 8 * row, 1);
    return image;
}
Raster ReferencePatterns(const GraphicsSet& set) {
    Raster image(512, 128, Surface::kNavy);
    for (int n = 0; n < 256; ++n) ReferenceCharacter(image, set, n, 16 * (n / 8), 16 * (n % 8), 2);
    return image;
}
Raster ReferenceCharacterView(const GraphicsSet& set, int n) {
    Raster image(80, 80, Surface::kNavy);
    ReferenceCharacter(image, set, n, 0, 0, 10);
    return image;
}
Raster ReferenceSprite(const GraphicsSet& set, int s) {
    Raster image(128, 128, Surface::kNavy);
    const Rgb32 foreground = DisplayColor(kPalette, set.SpriteColorTable[s] & 15), background = DisplayColor(kPalette, 0);
    for (int h = 0; h < 2; ++h)
        for (int y = 0; y < 16; ++y) ReferenceRow(image, set.SpritePatternTable[s][y + 16 * h], foreground, background, 64 * h, 8 * y, 8);
    return image;
}

// Random tables with many rows of pattern 0 and 255 (the rule's single fills).
GraphicsSet RandomSet(std::mt19937& random) {
    auto byte = [&] {
        const unsigned r = random();
        return (r & 7) == 0 ? Byte(0) : (r & 7) == 1 ? Byte(255) : Byte(r >> 8);
    };
    GraphicsSet set;
    for (auto& rows : set.PatternTable)
        for (Byte& b : rows) b = byte();
    for (auto& rows : set.ColorTable)
        for (Byte& b : rows) b = Byte(random());
    for (auto& column : set.NameTable)
        for (Byte& b : column) b = Byte(random());
    for (auto& sprite : set.SpritePatternTable)
        for (Byte& b : sprite) b = byte();
    for (Byte& b : set.SpriteColorTable) b = Byte(random());
    return set;
}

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
        EXPECT_TRUE(session.views.ecran.buffer == ReferenceScreen(set)) << "round " << round;
        EXPECT_TRUE(session.views.pattern.buffer == ReferencePatterns(set)) << "round " << round;
        EXPECT_TRUE(session.views.caractere.buffer == ReferenceCharacterView(set, session.state.CurrentCharacter)) << "round " << round;
        EXPECT_TRUE(session.views.sprite.buffer == ReferenceSprite(set, session.state.CurrentSprite)) << "round " << round;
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
        ASSERT_TRUE(session.views.ecran.buffer == ReferenceScreen(set)) << "after event " << i;
        ASSERT_TRUE(session.views.pattern.buffer == ReferencePatterns(set)) << "after event " << i;
        ASSERT_TRUE(session.views.caractere.buffer == ReferenceCharacterView(set, session.state.CurrentCharacter)) << "after event " << i;
        ASSERT_TRUE(session.views.sprite.buffer == ReferenceSprite(set, session.state.CurrentSprite)) << "after event " << i;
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
