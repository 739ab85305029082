/*
 * Checks what the editor draws by reading pixels back from rasters in memory, so no window is
 * needed. The first test calls the row renderer directly at several zooms; the later ones build an
 * EditorSession, change its set or state, call a draw method and inspect the views it filled.
 * Edits to the tables reach a view's image only through such a call, so the order of edit, draw
 * and read matters. Expected colours are mostly written as palette numbers and turned into pixels
 * by the same palette function.
 */
#include <gtest/gtest.h>

#include "editor/EditorSession.h"
#include "view/Render.h"

using namespace tavik;

namespace {

const Palette kPalette;
Rgb32 Color(int n) { return DisplayColor(kPalette, n); }

// The colours of the 8 columns of a row drawn at zoom z, read at every pixel of its squares.
std::vector<int> RenderedRow(Byte p, Byte c, int z) {
    // The row starts at (2, 2), leaving a margin of two pixels on every side. At z = 10 the raster
    // is 84 by 14 and the squares cover x 2..81 and y 2..11. The fill colour marks pixels that
    // were never drawn.
    Raster raster(8 * z + 4, z + 4, MakeRgb32(1, 2, 3));
    RowRenderRule(raster, kPalette, p, c, 2, 2, z);
    std::vector<int> columns;
    for (int x = 0; x < 8; ++x) {
        const Rgb32 first = raster.pixel(2 + z * x, 2);
        for (int dx = 0; dx < z; ++dx)
            for (int dy = 0; dy < z; ++dy) EXPECT_EQ(raster.pixel(2 + z * x + dx, 2 + dy), first);
        // Stays -1 when the pixel matches no palette entry, so an undrawn square fails the
        // caller's comparison instead of passing as a colour.
        int number = -1;
        for (int n = 0; n < 16; ++n)
            if (Color(n) == first) number = n;
        columns.push_back(number);
    }
    // Nothing outside the row's rectangle is touched.
    for (int x = 0; x < raster.width(); ++x) {
        EXPECT_EQ(raster.pixel(x, 0), MakeRgb32(1, 2, 3));
        EXPECT_EQ(raster.pixel(x, z + 3), MakeRgb32(1, 2, 3));
    }
    for (int y = 0; y < raster.height(); ++y) {
        // x = 1 and x = 8 * z + 2 touch the first and last squares directly, so a row one pixel
        // too wide is caught.
        EXPECT_EQ(raster.pixel(1, y), MakeRgb32(1, 2, 3));
        EXPECT_EQ(raster.pixel(8 * z + 2, y), MakeRgb32(1, 2, 3));
    }
    return columns;
}

}  // namespace

TEST(RowRenderRule, DrawsForegroundForSetBitsAtEveryZoom) {
    struct Case {
        Byte p, c;
        std::vector<int> expected;
    };
    // The high bit is the leftmost column and the high nibble the foreground. For 0xA5 with 0x2D
    // the bits 10100101 pick 2 for each 1 and 13 for each 0, giving 2 13 2 13 13 2 13 2.
    const std::vector<Case> cases = {
        {0x00, 0x41, {1, 1, 1, 1, 1, 1, 1, 1}},
        {0xFF, 0x41, {4, 4, 4, 4, 4, 4, 4, 4}},
        {0x81, 0x4E, {4, 14, 14, 14, 14, 14, 14, 4}},
        {0x01, 0xF0, {0, 0, 0, 0, 0, 0, 0, 15}},  // colour 0 is dark grey, never see-through
        {0x80, 0x0F, {0, 15, 15, 15, 15, 15, 15, 15}},
        {0xA5, 0x2D, {2, 13, 2, 13, 13, 2, 13, 2}},
    };
    for (int z : {1, 2, 10})
        for (const Case& c : cases) EXPECT_EQ(RenderedRow(c.p, c.c, z), c.expected) << "p=" << int(c.p) << " z=" << z;
    // Pinned to literal components, because comparisons made through Color would accept whatever
    // shade DisplayColor returned.
    EXPECT_EQ(Color(0), MakeRgb32(64, 64, 64));
}

// Cells are 16 pixels square and numbered down columns of eight: character 9 is column 1, row 1,
// at (16, 16), and 255 is column 31, row 7, at (496, 112).
TEST(Views, PlaceCharactersInTheirPatternTableCells) {
    EditorSession session;
    session.set.PatternTable[9].fill(0xFF);
    session.set.ColorTable[9].fill(0xF1);
    session.set.PatternTable[255].fill(0xFF);
    session.set.ColorTable[255].fill(0x21);
    session.DrawPatternTable();
    const Raster& buffer = session.views.pattern.image;
    auto cellIs = [&](int x0, int y0, Rgb32 color) {
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x0 + 16; ++x)
                if (buffer.pixel(x, y) != color) return false;
        return true;
    };
    EXPECT_TRUE(cellIs(16, 16, Color(15)));
    EXPECT_TRUE(cellIs(496, 112, Color(2)));
    EXPECT_TRUE(cellIs(0, 0, Color(1)));
    EXPECT_EQ(buffer.pixel(15, 16), Color(1));  // character 1's cell, left of character 9
    EXPECT_EQ(buffer.pixel(16, 15), Color(1));  // character 8's cell, above
}

TEST(Views, DrawTheScreenFromTheNameTable) {
    EditorSession session;
    // Only the top left and bottom right pixels are set, so a mirrored or transposed character
    // would show.
    session.set.PatternTable[65] = {0x80, 0, 0, 0, 0, 0, 0, 0x01};
    session.set.ColorTable[65].fill(0xF4);
    // Indexed by column, then row: the last cell covers x 248..255 and y 184..191.
    session.set.NameTable[31][23] = 65;
    session.DrawScreen();
    const Raster& buffer = session.views.ecran.image;
    EXPECT_EQ(buffer.pixel(248, 184), Color(15));
    EXPECT_EQ(buffer.pixel(249, 184), Color(4));
    EXPECT_EQ(buffer.pixel(255, 191), Color(15));
    EXPECT_EQ(buffer.pixel(247, 184), Color(1));
}

TEST(Views, CharacterLabelIsDecimalThenTwoHexDigits) {
    for (auto [n, text] : {std::pair{32, "32 (0x20)"}, {5, "5 (0x05)"}, {255, "255 (0xFF)"}, {10, "10 (0x0A)"}, {0, "0 (0x00)"}})
        EXPECT_EQ(CharacterLabel(n), text);
    EditorSession session;
    session.state.CurrentCharacter = 10;
    session.DrawCharacterView();
    EXPECT_EQ(session.views.noCaractere, "10 (0x0A)");
}

namespace {
// Counts cells whose four edges are entirely in the outline colour; a partly erased outline does
// not count.
int CountOutlines(const Raster& visible) {
    int count = 0;
    for (int n = 0; n < kCharacters; ++n) {
        bool outlined = true;
        for (int i = 0; i < 16 && outlined; ++i) {
            const int x = PatternCellX(n), y = PatternCellY(n);
            outlined = visible.pixel(x + i, y) == kSelectionOutlineColor && visible.pixel(x + i, y + 15) == kSelectionOutlineColor &&
                       visible.pixel(x, y + i) == kSelectionOutlineColor && visible.pixel(x + 15, y + i) == kSelectionOutlineColor;
        }
        count += outlined;
    }
    return count;
}
}  // namespace

TEST(RefreshAll, ShowsEveryViewWithExactlyOneOutline) {
    EditorSession session;
    session.state.CurrentCharacter = 77;
    // Row 3 owns swatches 6 and 7, background before foreground: 0x5C gives 12, then 5.
    session.set.ColorTable[77][3] = 0x5C;
    // Leave a stale outline on the visible surface; RefreshAll must erase it.
    DrawSelectionOutline(session.views.pattern, 3);
    session.RefreshAll();
    // A surviving outline around character 3 would make this 2.
    EXPECT_EQ(CountOutlines(session.views.pattern.visible()), 1);
    EXPECT_EQ(session.views.pattern.visible().pixel(PatternCellX(77), PatternCellY(77)), kSelectionOutlineColor);
    // The outline is drawn on the visible surface only, never into the image.
    EXPECT_EQ(CountOutlines(session.views.pattern.image), 0);
    EXPECT_EQ(session.views.pattern.outline, (OutlineRect{PatternCellX(77), PatternCellY(77), 16, 16, kSelectionOutlineColor}));
    EXPECT_FALSE(session.views.ecran.outline || session.views.caractere.outline || session.views.sprite.outline);
    EXPECT_EQ(session.views.swatch[6], Color(12));
    EXPECT_EQ(session.views.swatch[7], Color(5));
    EXPECT_EQ(session.views.noCaractere, "77 (0x4D)");
}

TEST(PlotScreenPixel, ChangesEveryOccurrenceAndNothingElse) {
    EditorSession session;
    session.RefreshAll();
    const Raster before = session.views.ecran.image;
    session.state.CurrentCharacter = 66;
    session.DrawCharacterView();
    session.PlotScreenPixel(3, 2, 1);
    EXPECT_EQ(session.views.ecran.image, before);  // character 66 is nowhere on the screen

    // The name table changes without a DrawScreen, so the earlier copy remains the baseline and
    // the new pixels must come from PlotScreenPixel.
    session.set.NameTable[0][0] = 66;
    session.set.NameTable[5][7] = 66;
    session.set.NameTable[31][23] = 66;
    session.PlotScreenPixel(3, 2, 1);
    Raster expected = before;
    // Cell (5, 7), for example, changes only at pixel (43, 58).
    for (auto [column, row] : {std::pair{0, 0}, {5, 7}, {31, 23}}) expected.setPixel(8 * column + 3, 8 * row + 2, Color(4));
    EXPECT_EQ(session.views.ecran.image, expected);
}

TEST(Surfaces, StartDarkNavy) {
    EditorSession session;
    // Opposite corners are sampled, one through visible() and one in image, before anything has
    // been drawn.
    for (const Surface* surface : {&session.views.ecran, &session.views.pattern, &session.views.caractere, &session.views.sprite}) {
        EXPECT_EQ(surface->visible().pixel(0, 0), MakeRgb32(0, 0, 64));
        EXPECT_EQ(surface->image.pixel(surface->image.width() - 1, surface->image.height() - 1), MakeRgb32(0, 0, 64));
        EXPECT_FALSE(surface->outline) << "no outline before the first drawing";
    }
}
