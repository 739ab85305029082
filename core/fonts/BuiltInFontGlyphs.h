#pragma once
// The drawn glyphs of the six built-in fonts, as a constant table.

#include <array>

#include "fonts/BuiltInFonts.h"

namespace tavik {

using FontGlyph = std::array<Byte, kCharacterRows>;  // row 0 first, bit 7 leftmost
using FontGlyphs = std::array<FontGlyph, kFontGlyphs>;  // by character code minus 33

extern const std::array<FontGlyphs, kBuiltInFonts> kBuiltInFontGlyphs;

}  // namespace tavik
