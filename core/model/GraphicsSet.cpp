/*
 * Gives a graphics set its starting contents and answers range-checked reads of it.
 * ResetGraphicsSet fills tables the caller owns, and NewGraphicsSet runs it on a fresh set with a
 * throwaway EditState. Both also rewrite the shared BitMask, which the pixel helpers in the header
 * index.
 */
#include "model/GraphicsSet.h"

namespace tavik {

std::array<Byte, 8> BitMask{128, 64, 32, 16, 8, 4, 2, 1};

namespace {
// Red lands in the low byte: Pack(33, 200, 66) gives 0x0042C821.
constexpr PackedColor Pack(int r, int g, int b) { return PackedColor(r | (g << 8) | (b << 16)); }
}  // namespace

Palette::Palette()
    : colors_{Pack(64, 64, 64),    Pack(0, 0, 0),       Pack(33, 200, 66),   Pack(94, 220, 120),
              Pack(84, 85, 237),   Pack(125, 118, 252), Pack(212, 82, 77),   Pack(66, 235, 245),
              Pack(252, 85, 84),   Pack(255, 121, 120), Pack(212, 193, 84),  Pack(230, 206, 128),
              Pack(33, 176, 59),   Pack(201, 91, 186),  Pack(204, 204, 204), Pack(255, 255, 255)} {}

void ResetGraphicsSet(GraphicsSet& set, EditState& state) {
    for (auto& rows : set.PatternTable) rows.fill(0);
    // Foreground 4 on background 1 in every row.
    for (auto& rows : set.ColorTable) rows.fill(0x41);
    for (auto& column : set.NameTable) column.fill(32);
    for (auto& sprite : set.SpritePatternTable) sprite.fill(0);
    set.SpriteColorTable.fill(15);
    BitMask[0] = 128;
    // Each mask is half the one before, so entry 0 has to be set first.
    for (int c = 1; c < 8; ++c) BitMask[c] = Byte(BitMask[c - 1] >> 1);
    state.Modified = false;
}

GraphicsSet NewGraphicsSet() {
    GraphicsSet set;
    EditState state;
    ResetGraphicsSet(set, state);
    return set;
}

namespace {
bool InCharacterRange(int car, int y) { return car >= 0 && car < kCharacters && y >= 0 && y < kCharacterRows; }
}  // namespace

int lepattern(const GraphicsSet& set, int car, int y) {
    return InCharacterRange(car, y) ? set.PatternTable[car][y] : 0;
}

int lecolor(const GraphicsSet& set, int car, int y) {
    return InCharacterRange(car, y) ? set.ColorTable[car][y] : 0;
}

// The range test comes first because operator[] wraps its index: 16 would otherwise answer colour
// 0. The 0 answered here equals colour 1's black.
std::int32_t lepalette(const Palette& palette, int c) {
    return (c >= 0 && c < Palette::kColors) ? std::int32_t(palette[c]) : 0;
}

}  // namespace tavik
