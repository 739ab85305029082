#pragma once
// What video RAM holds once a preview cartridge has run, written from the
// layout rules alone (tavik.h's addresses, the sprite layout of --sprites),
// and a set of tables that exercises every one of them.

#include <cstdint>
#include <random>
#include <vector>

#include "model/GraphicsSet.h"

namespace tavik::test_support {

inline std::vector<std::uint8_t> ExpectedPreviewVram(const GraphicsSet& set, bool sprites) {
    std::vector<std::uint8_t> vram(0x4000, 0);
    for (int c = 0; c < kCharacters; ++c)
        for (int r = 0; r < kCharacterRows; ++r) {
            vram[std::size_t(0x0000 + 8 * c + r)] = set.PatternTable[c][r];
            vram[std::size_t(0x2000 + 8 * c + r)] = set.ColorTable[c][r];
        }
    for (int y = 0; y < kScreenRows; ++y)
        for (int x = 0; x < kScreenColumns; ++x) vram[std::size_t(0x1800 + 32 * y + x)] = set.NameTable[x][y];
    int shown = 0;
    if (sprites)
        for (int i = 0; i < kSprites; ++i)
            for (const Byte b : set.SpritePatternTable[i])
                if (b != 0) shown = i + 1;
    if (shown > 32) shown = 32;
    for (int i = 0; i < shown; ++i) {
        std::uint8_t* entry = &vram[std::size_t(0x1B00 + 4 * i)];
        entry[0] = std::uint8_t(16 * (i / 4) - 1);
        entry[1] = std::uint8_t(16 * (i % 4));
        entry[2] = std::uint8_t(4 * i);
        entry[3] = set.SpriteColorTable[i] & 15;
        for (int b = 0; b < kSpriteBytes; ++b) vram[std::size_t(0x3800 + 32 * i + b)] = set.SpritePatternTable[i][b];
    }
    if (shown < 32) vram[std::size_t(0x1B00 + 4 * shown)] = 208;
    return vram;
}

// Random tables with runs (so that RLE and ZX0 have something to find);
// sprites 0..lastSprite get patterns (none when lastSprite < 0), and every
// sprite colour has its high nibble set, which the attribute table drops.
inline GraphicsSet PreviewTestSet(unsigned seed, int lastSprite) {
    std::mt19937 random(seed);
    GraphicsSet set;
    auto value = [&](int i) { return Byte(i % 7 < 3 ? 0x55 : random() & 0xFF); };
    int i = 0;
    for (auto& rows : set.PatternTable)
        for (Byte& b : rows) b = value(i++);
    for (auto& rows : set.ColorTable)
        for (Byte& b : rows) b = value(i++);
    for (auto& column : set.NameTable)
        for (Byte& b : column) b = value(i++);
    for (int s = 0; s <= lastSprite; ++s) {
        for (Byte& b : set.SpritePatternTable[s]) b = value(i++);
        set.SpritePatternTable[s][31] = 0x81;  // never all zero
    }
    for (Byte& c : set.SpriteColorTable) c = Byte(0xF0 | (random() & 15));
    return set;
}

}  // namespace tavik::test_support
