/*
 * Reads glyphs straight from the constant table and copies a whole font into a set; character 65
 * takes glyph 65 - 33 = 32.
 */
#include "fonts/BuiltInFonts.h"

#include "fonts/BuiltInFontGlyphs.h"

namespace tavik {

void FillFonts() {}

Byte FontGlyphRow(int font, int glyph, int row) { return kBuiltInFontGlyphs[font][glyph][row]; }

void LoadBuiltInFont(GraphicsSet& set, int font) {
    for (int c = kFirstFontCharacter; c < kFirstFontCharacter + kFontGlyphs; ++c)
        for (int r = 0; r < kCharacterRows; ++r) set.PatternTable[c][r] = FontGlyphRow(font, c - kFirstFontCharacter, r);
}

}  // namespace tavik
