#pragma once
// The document: the five tables of one Screen Mode 1 graphics set, the fixed
// display palette, the pixel bit masks and the editing state.

#include <array>
#include <cstdint>

namespace tavik {

using Byte = std::uint8_t;

constexpr int kCharacters = 256;
constexpr int kCharacterRows = 8;
constexpr int kScreenColumns = 32;
constexpr int kScreenRows = 24;
constexpr int kSprites = 64;
constexpr int kSpriteBytes = 32;

using CharacterRows = std::array<Byte, kCharacterRows>;
using SpritePattern = std::array<Byte, kSpriteBytes>;

struct GraphicsSet {
    // [character][row]; bit 7 is pixel column 0.
    std::array<CharacterRows, kCharacters> PatternTable{};
    // [character][row]; high nibble foreground, low nibble background.
    std::array<CharacterRows, kCharacters> ColorTable{};
    // [column][row]: the character shown in that screen cell.
    std::array<std::array<Byte, kScreenRows>, kScreenColumns> NameTable{};
    // [sprite][byte]: bytes 0..15 left half rows, 16..31 right half rows.
    std::array<SpritePattern, kSprites> SpritePatternTable{};
    std::array<Byte, kSprites> SpriteColorTable{};

    bool operator==(const GraphicsSet&) const = default;
};

// Display colours, packed 0x00BBGGRR.
using PackedColor = std::uint32_t;

class Palette {
public:
    static constexpr int kColors = 16;
    Palette();  // fills the 16 fixed colours
    PackedColor operator[](int colorNumber) const { return colors_[colorNumber & 15]; }

private:
    std::array<PackedColor, kColors> colors_{};
};

// BitMask[c] is the bit of pixel column c (0..7) in a row byte.
extern std::array<Byte, 8> BitMask;

struct EditState {
    int CurrentCharacter = 32;
    int CurrentSprite = 0;
    int SelectedSwatch = 1;
    bool Modified = false;
    bool MouseInputReady = false;
    bool FirstActivation = true;
};

// Initial contents of every table; clears Modified. DatPath is cleared by the
// caller that owns the shared paths.
void ResetGraphicsSet(GraphicsSet& set, EditState& state);
// The tables of a new document.
GraphicsSet NewGraphicsSet();

// Read-only queries. Out-of-range arguments never read outside the tables:
// they answer 0.
int lepattern(const GraphicsSet& set, int car, int y);
int lecolor(const GraphicsSet& set, int car, int y);
std::int32_t lepalette(const Palette& palette, int c);

// Pixel helpers shared by the editors, the views and the formats.
inline bool CharacterPixel(const GraphicsSet& set, int car, int x, int y) {
    return (set.PatternTable[car][y] & BitMask[x]) != 0;
}
inline int SpriteByteIndex(int x, int y) { return y + 16 * (x / 8); }
inline bool SpritePixel(const SpritePattern& sprite, int x, int y) {
    return (sprite[SpriteByteIndex(x, y)] & BitMask[x & 7]) != 0;
}
inline void SetSpritePixel(SpritePattern& sprite, int x, int y, bool on) {
    Byte& b = sprite[SpriteByteIndex(x, y)];
    b = on ? Byte(b | BitMask[x & 7]) : Byte(b & ~BitMask[x & 7]);
}

}  // namespace tavik
