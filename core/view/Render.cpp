#include "view/Render.h"

#include <algorithm>

namespace tavik {

Rgb32 ToRgb32(PackedColor packed) {
    return MakeRgb32(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF));
}

namespace {

// The 16 display colours, converted once per draw.
struct DisplayColors {
    explicit DisplayColors(const Palette& palette) {
        for (int n = 0; n < Palette::kColors; ++n) color[n] = DisplayColor(palette, n);
    }
    Rgb32 foreground(Byte c) const { return color[c >> 4]; }
    Rgb32 background(Byte c) const { return color[c & 15]; }
    Rgb32 color[Palette::kColors];
};

// One row inside the raster at zoom Z: its first pixel row is written column
// by column from a two-colour lookup, then copied to the other Z-1 pixel rows.
// The same pixels as eight Z x Z fills (or one fill for pattern 0 or 255).
template <int Z>
void PutRow(Raster& target, Byte p, Rgb32 foreground, Rgb32 background, int x0, int y0) {
    const Rgb32 two[2] = {background, foreground};
    Rgb32* first = target.row(y0) + x0;
    for (int x = 0; x < 8; ++x) {
        const Rgb32 color = two[(p >> (7 - x)) & 1];
        for (int i = 0; i < Z; ++i) first[Z * x + i] = color;
    }
    for (int dy = 1; dy < Z; ++dy) std::copy_n(first, 8 * Z, target.row(y0 + dy) + x0);
}

// The same at any zoom, clipped to the raster: the rule as it stands.
void FillRow(Raster& target, Byte p, Rgb32 foreground, Rgb32 background, int x0, int y0, int z) {
    if (p == 0) {
        target.fillRect(x0, y0, 8 * z, z, background);
    } else if (p == 255) {
        target.fillRect(x0, y0, 8 * z, z, foreground);
    } else {
        for (int x = 0; x < 8; ++x) target.fillRect(x0 + z * x, y0, z, z, (p & BitMask[x]) ? foreground : background);
    }
}

void DrawRow(Raster& target, Byte p, Rgb32 foreground, Rgb32 background, int x0, int y0, int z) {
    if (!target.contains(x0, y0, 8 * z, z)) return FillRow(target, p, foreground, background, x0, y0, z);
    switch (z) {
    case 1: return PutRow<1>(target, p, foreground, background, x0, y0);
    case 2: return PutRow<2>(target, p, foreground, background, x0, y0);
    case 8: return PutRow<8>(target, p, foreground, background, x0, y0);
    case 10: return PutRow<10>(target, p, foreground, background, x0, y0);
    default: return FillRow(target, p, foreground, background, x0, y0, z);
    }
}

void DrawRows(Raster& target, const DisplayColors& colors, const GraphicsSet& set, int n, int x0, int y0, int z) {
    for (int k = 0; k < kCharacterRows; ++k) {
        const Byte c = set.ColorTable[n][k];
        DrawRow(target, set.PatternTable[n][k], colors.foreground(c), colors.background(c), x0, y0 + z * k, z);
    }
}

}  // namespace

void RowRenderRule(Raster& target, const Palette& palette, Byte p, Byte c, int x0, int y0, int z) {
    DrawRow(target, p, DisplayColor(palette, c / 16), DisplayColor(palette, c % 16), x0, y0, z);
}

void DrawCharacterRows(Raster& target, const Palette& palette, const GraphicsSet& set, int n, int x0, int y0, int z) {
    DrawRows(target, DisplayColors(palette), set, n, x0, y0, z);
}

void DrawScreenCell(Raster& ecranBuffer, const Palette& palette, const GraphicsSet& set, int column, int row) {
    DrawCharacterRows(ecranBuffer, palette, set, set.NameTable[column][row], 8 * column, 8 * row, 1);
}

void DrawScreen(Raster& ecranBuffer, const Palette& palette, const GraphicsSet& set) {
    if (!ecranBuffer.contains(0, 0, 8 * kScreenColumns, 8 * kScreenRows)) {
        for (int column = 0; column < kScreenColumns; ++column)
            for (int row = 0; row < kScreenRows; ++row) DrawScreenCell(ecranBuffer, palette, set, column, row);
        return;
    }
    // Pixel row by pixel row, left to right: the cells never overlap, so the
    // order gives the same image as cell by cell.
    const DisplayColors colors(palette);
    for (int row = 0; row < kScreenRows; ++row)
        for (int k = 0; k < kCharacterRows; ++k) {
            Rgb32* out = ecranBuffer.row(8 * row + k);
            for (int column = 0; column < kScreenColumns; ++column, out += 8) {
                const int n = set.NameTable[column][row];
                const Byte p = set.PatternTable[n][k], c = set.ColorTable[n][k];
                const Rgb32 two[2] = {colors.background(c), colors.foreground(c)};
                for (int x = 0; x < 8; ++x) out[x] = two[(p >> (7 - x)) & 1];
            }
        }
}

void DrawPatternCell(Raster& patternBuffer, const Palette& palette, const GraphicsSet& set, int n) {
    DrawCharacterRows(patternBuffer, palette, set, n, PatternCellX(n), PatternCellY(n), 2);
}

void DrawPatternTable(Raster& patternBuffer, const Palette& palette, const GraphicsSet& set) {
    const DisplayColors colors(palette);
    for (int n = 0; n < kCharacters; ++n) DrawRows(patternBuffer, colors, set, n, PatternCellX(n), PatternCellY(n), 2);
}

void DrawSelectionOutline(Surface& pattern, int n) {
    pattern.outline = OutlineRect{PatternCellX(n), PatternCellY(n), 16, 16, kSelectionOutlineColor};
}

void DrawSpriteRaster(Raster& spriteBuffer, const Palette& palette, const SpritePattern& sprite, Byte color) {
    const Rgb32 foreground = DisplayColor(palette, color & 15), background = DisplayColor(palette, 0);
    for (int h = 0; h < 2; ++h)
        for (int y = 0; y < 16; ++y) DrawRow(spriteBuffer, sprite[y + 16 * h], foreground, background, 64 * h, 8 * y, 8);
}

}  // namespace tavik
