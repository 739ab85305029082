#include "fonts/BuiltInFonts.h"

#include <array>

namespace tavik {

namespace {

using Glyph = std::array<Byte, 8>;
using Font = std::array<Glyph, kFontGlyphs>;

// Placeholder until the glyphs are drawn: every glyph empty.
std::array<Font, kBuiltInFonts>& Table() {
    static std::array<Font, kBuiltInFonts> table{};
    return table;
}

}  // namespace

void FillFonts() {}

Byte FontGlyphRow(int font, int glyph, int row) { return Table()[font][glyph][row]; }

void LoadBuiltInFont(GraphicsSet& set, int font) {
    for (int c = kFirstFontCharacter; c < kFirstFontCharacter + kFontGlyphs; ++c)
        for (int r = 0; r < kCharacterRows; ++r) set.PatternTable[c][r] = FontGlyphRow(font, c - kFirstFontCharacter, r);
}

}  // namespace tavik
