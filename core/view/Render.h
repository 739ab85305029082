#pragma once
// Drawing the tables into rasters: the row rule and the full-view draws.

#include "model/GraphicsSet.h"
#include "view/Raster.h"

namespace tavik {

Rgb32 ToRgb32(PackedColor packed);
inline Rgb32 DisplayColor(const Palette& palette, int colorNumber) { return ToRgb32(palette[colorNumber]); }

constexpr Rgb32 kSelectionOutlineColor = MakeRgb32(102, 102, 102);

// One 8-pixel row from pattern byte p and colour byte c at pixel size z.
void RowRenderRule(Raster& target, const Palette& palette, Byte p, Byte c, int x0, int y0, int z);

// Rows 0..7 of character n at (x0, y0), zoom z.
void DrawCharacterRows(Raster& target, const Palette& palette, const GraphicsSet& set, int n, int x0, int y0, int z);

// Top-left corner of character n's 16x16 cell in the pattern-table view.
inline int PatternCellX(int n) { return 16 * (n / 8); }
inline int PatternCellY(int n) { return 16 * (n % 8); }

void DrawScreen(Raster& ecranBuffer, const Palette& palette, const GraphicsSet& set);
void DrawScreenCell(Raster& ecranBuffer, const Palette& palette, const GraphicsSet& set, int column, int row);
void DrawPatternTable(Raster& patternBuffer, const Palette& palette, const GraphicsSet& set);
void DrawPatternCell(Raster& patternBuffer, const Palette& palette, const GraphicsSet& set, int n);
// The SelectionOutline of character n on the visible pattern-table surface.
void DrawSelectionOutline(Surface& pattern, int n);

// The sprite at zoom 8 into a 128x128 raster: the sprite colour (low four bits)
// on colour 0.
void DrawSpriteRaster(Raster& spriteBuffer, const Palette& palette, const SpritePattern& sprite, Byte color);

}  // namespace tavik
