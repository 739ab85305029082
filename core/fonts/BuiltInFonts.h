#pragma once
// The six built-in fonts: glyphs for the characters "!" (33) to "Z" (90).

#include "model/GraphicsSet.h"

namespace tavik {

constexpr int kBuiltInFonts = 6;
constexpr int kFirstFontCharacter = 33;  // "!"
constexpr int kFontGlyphs = 58;          // "!" .. "Z"

// The start-up step that readies the glyph table. The glyphs are compiled in
// as a constant table (fonts/BuiltInFontGlyphs.cpp), so there is nothing left
// to fill: the call does nothing and the table can be read at any time.
void FillFonts();

// Row `row` (0 at the top, bit 7 the leftmost pixel) of glyph `glyph` (the
// character code minus 33) of font `font`; the arguments must be in range.
Byte FontGlyphRow(int font, int glyph, int row);

// Copies font `font` (0..5) into the pattern rows of characters 33..90;
// nothing else of the set changes.
void LoadBuiltInFont(GraphicsSet& set, int font);

}  // namespace tavik
