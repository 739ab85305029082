#pragma once
// The views drawn the plain way, pixel by pixel with one clipped fill each,
// straight from the row rule: what the editor's faster drawing must equal.

#include <random>

#include "model/GraphicsSet.h"
#include "view/Raster.h"
#include "view/Render.h"

namespace tavik::testing {

inline const Palette kReferencePalette;

// Pixel (x, y) of a row, z x z at a time, each its own clipped fill.
inline void ReferenceRow(Raster& target, Byte p, Rgb32 foreground, Rgb32 background, int x0, int y0, int z) {
    for (int x = 0; x < 8; ++x) target.fillRect(x0 + z * x, y0, z, z, (p & BitMask[x]) ? foreground : background);
}
inline void ReferenceCharacter(Raster& target, const GraphicsSet& set, int n, int x0, int y0, int z) {
    for (int k = 0; k < 8; ++k) {
        const Byte c = set.ColorTable[n][k];
        ReferenceRow(target, set.PatternTable[n][k], DisplayColor(kReferencePalette, c >> 4), DisplayColor(kReferencePalette, c & 15), x0, y0 + z * k, z);
    }
}
inline Raster ReferenceScreen(const GraphicsSet& set) {
    Raster image(256, 192, Surface::kNavy);
    for (int column = 0; column < 32; ++column)
        for (int row = 0; row < 24; ++row) ReferenceCharacter(image, set, set.NameTable[column][row], 8 * column, 8 * row, 1);
    return image;
}
inline Raster ReferencePatterns(const GraphicsSet& set) {
    Raster image(512, 128, Surface::kNavy);
    for (int n = 0; n < 256; ++n) ReferenceCharacter(image, set, n, 16 * (n / 8), 16 * (n % 8), 2);
    return image;
}
inline Raster ReferenceCharacterView(const GraphicsSet& set, int n) {
    Raster image(80, 80, Surface::kNavy);
    ReferenceCharacter(image, set, n, 0, 0, 10);
    return image;
}
inline Raster ReferenceSprite(const GraphicsSet& set, int s) {
    Raster image(128, 128, Surface::kNavy);
    const Rgb32 foreground = DisplayColor(kReferencePalette, set.SpriteColorTable[s] & 15), background = DisplayColor(kReferencePalette, 0);
    for (int h = 0; h < 2; ++h)
        for (int y = 0; y < 16; ++y) ReferenceRow(image, set.SpritePatternTable[s][y + 16 * h], foreground, background, 64 * h, 8 * y, 8);
    return image;
}

// Random tables with many rows of pattern 0 and 255 (the rule's single fills).
inline GraphicsSet RandomSet(std::mt19937& random) {
    auto byte = [&] {
        const unsigned r = random();
        return (r & 7) == 0 ? Byte(0) : (r & 7) == 1 ? Byte(255) : Byte(r >> 8);
    };
    GraphicsSet set;
    for (auto& rows : set.PatternTable)
        for (Byte& b : rows) b = byte();
    for (auto& rows : set.ColorTable)
        for (Byte& b : rows) b = Byte(random());
    for (auto& column : set.NameTable)
        for (Byte& b : column) b = Byte(random());
    for (auto& sprite : set.SpritePatternTable)
        for (Byte& b : sprite) b = byte();
    for (Byte& b : set.SpriteColorTable) b = Byte(random());
    return set;
}

// The pattern-table view as the user sees it: the outline of character n over it.
inline Raster ReferencePatternsSeen(const GraphicsSet& set, int n) {
    Raster image = ReferencePatterns(set);
    image.outlineRect(16 * (n / 8), 16 * (n % 8), 16, 16, kSelectionOutlineColor);
    return image;
}

}  // namespace tavik::testing
