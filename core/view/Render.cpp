#include "view/Render.h"

namespace tavik {

Rgb32 ToRgb32(PackedColor packed) {
    return MakeRgb32(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF));
}

void RowRenderRule(Raster& target, const Palette& palette, Byte p, Byte c, int x0, int y0, int z) {
    const Rgb32 foreground = DisplayColor(palette, c / 16);
    const Rgb32 background = DisplayColor(palette, c % 16);
    if (p == 0) {
        target.fillRect(x0, y0, 8 * z, z, background);
    } else if (p == 255) {
        target.fillRect(x0, y0, 8 * z, z, foreground);
    } else {
        for (int x = 0; x < 8; ++x) target.fillRect(x0 + z * x, y0, z, z, (p & BitMask[x]) ? foreground : background);
    }
}

void DrawCharacterRows(Raster& target, const Palette& palette, const GraphicsSet& set, int n, int x0, int y0, int z) {
    for (int k = 0; k < kCharacterRows; ++k)
        RowRenderRule(target, palette, set.PatternTable[n][k], set.ColorTable[n][k], x0, y0 + z * k, z);
}

void DrawScreenCell(Raster& ecranBuffer, const Palette& palette, const GraphicsSet& set, int column, int row) {
    DrawCharacterRows(ecranBuffer, palette, set, set.NameTable[column][row], 8 * column, 8 * row, 1);
}

void DrawScreen(Raster& ecranBuffer, const Palette& palette, const GraphicsSet& set) {
    for (int column = 0; column < kScreenColumns; ++column)
        for (int row = 0; row < kScreenRows; ++row) DrawScreenCell(ecranBuffer, palette, set, column, row);
}

void DrawPatternCell(Raster& patternBuffer, const Palette& palette, const GraphicsSet& set, int n) {
    DrawCharacterRows(patternBuffer, palette, set, n, PatternCellX(n), PatternCellY(n), 2);
}

void DrawPatternTable(Raster& patternBuffer, const Palette& palette, const GraphicsSet& set) {
    for (int n = 0; n < kCharacters; ++n) DrawPatternCell(patternBuffer, palette, set, n);
}

void DrawSelectionOutline(Raster& patternVisible, int n) {
    patternVisible.outlineRect(PatternCellX(n), PatternCellY(n), 16, 16, kSelectionOutlineColor);
}

void DrawSpriteRaster(Raster& spriteBuffer, const Palette& palette, const SpritePattern& sprite, Byte color) {
    const Byte colorByte = Byte(((color & 15) << 4) | 0);
    for (int h = 0; h < 2; ++h)
        for (int y = 0; y < 16; ++y) RowRenderRule(spriteBuffer, palette, sprite[y + 16 * h], colorByte, 64 * h, 8 * y, 8);
}

}  // namespace tavik
