#include "view/Render.h"

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavik {

Rgb32 ToRgb32(PackedColor packed) {
    return MakeRgb32(int(packed & 0xFF), int((packed >> 8) & 0xFF), int((packed >> 16) & 0xFF));
}

namespace {

// The 16 display colours, converted once per draw.
struct DisplayColors {
    explicit DisplayColors(const Palette& palette) {
        for (int n = 0; n < Palette::kColors; ++n) color[n] = DisplayColor(palette, n);
    }
    Rgb32 foreground(Byte c) const { return color[c >> 4]; }
    Rgb32 background(Byte c) const { return color[c & 15]; }
    Rgb32 color[Palette::kColors];
};

// The 8 pixels of a row (Z = 1) or its 16 doubled pixels (Z = 2) into out:
// column x takes the foreground where pattern p sets bit 7 - x, else the
// background, as background ^ ((background ^ foreground) & mask), the
// two-colour lookup without a branch.
template <int Z>
inline void PutPixels(Rgb32* out, Byte p, Rgb32 foreground, Rgb32 background) {
    static_assert(Z == 1 || Z == 2);
#if defined(__SSE2__)
    const __m128i bits = _mm_set1_epi32(p);
    const __m128i high = _mm_set_epi32(0x10, 0x20, 0x40, 0x80), low = _mm_set_epi32(0x01, 0x02, 0x04, 0x08);
    const __m128i back = _mm_set1_epi32(int(background)), difference = _mm_set1_epi32(int(foreground ^ background));
    const __m128i left = _mm_xor_si128(back, _mm_and_si128(difference, _mm_cmpeq_epi32(_mm_and_si128(bits, high), high)));
    const __m128i right = _mm_xor_si128(back, _mm_and_si128(difference, _mm_cmpeq_epi32(_mm_and_si128(bits, low), low)));
    auto* to = reinterpret_cast<__m128i*>(out);
    if constexpr (Z == 1) {
        _mm_storeu_si128(to, left);
        _mm_storeu_si128(to + 1, right);
    } else {
        _mm_storeu_si128(to, _mm_unpacklo_epi32(left, left));
        _mm_storeu_si128(to + 1, _mm_unpackhi_epi32(left, left));
        _mm_storeu_si128(to + 2, _mm_unpacklo_epi32(right, right));
        _mm_storeu_si128(to + 3, _mm_unpackhi_epi32(right, right));
    }
#else
    const Rgb32 difference = foreground ^ background;
    for (int x = 0; x < 8; ++x) {
        const Rgb32 color = background ^ (difference & (0u - Rgb32((p >> (7 - x)) & 1)));
        for (int i = 0; i < Z; ++i) out[Z * x + i] = color;
    }
#endif
}

// One row inside the raster at zoom Z: its first pixel row is written whole,
// then copied to the other Z - 1. The same pixels as eight Z x Z fills (or
// one fill for pattern 0 or 255).
template <int Z>
void PutRow(Raster& target, Byte p, Rgb32 foreground, Rgb32 background, int x0, int y0) {
    Rgb32* first = target.row(y0) + x0;
    if constexpr (Z <= 2) {
        PutPixels<Z>(first, p, foreground, background);
    } else {
        Rgb32 pixels[8];
        PutPixels<1>(pixels, p, foreground, background);
        for (int x = 0; x < 8; ++x)
            for (int i = 0; i < Z; ++i) first[Z * x + i] = pixels[x];
    }
    for (int dy = 1; dy < Z; ++dy) std::memcpy(target.row(y0 + dy) + x0, first, 8 * Z * sizeof(Rgb32));
}

// The same at any zoom, clipped to the raster: the rule as it stands.
void FillRow(Raster& target, Byte p, Rgb32 foreground, Rgb32 background, int x0, int y0, int z) {
    if (p == 0) {
        target.fillRect(x0, y0, 8 * z, z, background);
    } else if (p == 255) {
        target.fillRect(x0, y0, 8 * z, z, foreground);
    } else {
        for (int x = 0; x < 8; ++x) target.fillRect(x0 + z * x, y0, z, z, (p & BitMask[x]) ? foreground : background);
    }
}

void DrawRow(Raster& target, Byte p, Rgb32 foreground, Rgb32 background, int x0, int y0, int z) {
    if (!target.contains(x0, y0, 8 * z, z)) return FillRow(target, p, foreground, background, x0, y0, z);
    switch (z) {
    case 1: return PutRow<1>(target, p, foreground, background, x0, y0);
    case 2: return PutRow<2>(target, p, foreground, background, x0, y0);
    case 8: return PutRow<8>(target, p, foreground, background, x0, y0);
    case 10: return PutRow<10>(target, p, foreground, background, x0, y0);
    default: return FillRow(target, p, foreground, background, x0, y0, z);
    }
}

void DrawRows(Raster& target, const DisplayColors& colors, const GraphicsSet& set, int n, int x0, int y0, int z) {
    for (int k = 0; k < kCharacterRows; ++k) {
        const Byte c = set.ColorTable[n][k];
        DrawRow(target, set.PatternTable[n][k], colors.foreground(c), colors.background(c), x0, y0 + z * k, z);
    }
}

}  // namespace

void RowRenderRule(Raster& target, const Palette& palette, Byte p, Byte c, int x0, int y0, int z) {
    DrawRow(target, p, DisplayColor(palette, c / 16), DisplayColor(palette, c % 16), x0, y0, z);
}

void DrawCharacterRows(Raster& target, const Palette& palette, const GraphicsSet& set, int n, int x0, int y0, int z) {
    DrawRows(target, DisplayColors(palette), set, n, x0, y0, z);
}

void DrawScreenCell(Raster& ecranBuffer, const Palette& palette, const GraphicsSet& set, int column, int row) {
    DrawCharacterRows(ecranBuffer, palette, set, set.NameTable[column][row], 8 * column, 8 * row, 1);
}

#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__)
// With AVX2 a cell row is one 32-byte copy instead of two.
__attribute__((target_clones("avx2", "default")))
#endif
void DrawScreen(Raster& ecranBuffer, const Palette& palette, const GraphicsSet& set) {
    if (!ecranBuffer.contains(0, 0, 8 * kScreenColumns, 8 * kScreenRows)) {
        for (int column = 0; column < kScreenColumns; ++column)
            for (int row = 0; row < kScreenRows; ++row) DrawScreenCell(ecranBuffer, palette, set, column, row);
        return;
    }
    // Each character row is drawn once into a table of 8-pixel rows, then
    // copied into its cells pixel row by pixel row, left to right (the cells
    // never overlap, so the order gives the same image as cell by cell).
    const DisplayColors colors(palette);
    const auto rows = std::make_unique_for_overwrite<Rgb32[]>(std::size_t(kCharacters) * kCharacterRows * 8);
    for (int n = 0; n < kCharacters; ++n)
        for (int k = 0; k < kCharacterRows; ++k) {
            const Byte c = set.ColorTable[n][k];
            PutPixels<1>(&rows[std::size_t(8 * (8 * n + k))], set.PatternTable[n][k], colors.foreground(c), colors.background(c));
        }
    for (int row = 0; row < kScreenRows; ++row)
        for (int k = 0; k < kCharacterRows; ++k) {
            Rgb32* out = ecranBuffer.row(8 * row + k);
            for (int column = 0; column < kScreenColumns; ++column, out += 8)
                std::memcpy(out, &rows[std::size_t(8 * (8 * set.NameTable[column][row] + k))], 8 * sizeof(Rgb32));
        }
}

void DrawPatternCell(Raster& patternBuffer, const Palette& palette, const GraphicsSet& set, int n) {
    DrawCharacterRows(patternBuffer, palette, set, n, PatternCellX(n), PatternCellY(n), 2);
}

void DrawPatternTable(Raster& patternBuffer, const Palette& palette, const GraphicsSet& set) {
    const DisplayColors colors(palette);
    if (!patternBuffer.contains(0, 0, 16 * (kCharacters / 8), 16 * 8)) {
        for (int n = 0; n < kCharacters; ++n) DrawRows(patternBuffer, colors, set, n, PatternCellX(n), PatternCellY(n), 2);
        return;
    }
    // Pixel row by pixel row: row k of the 32 characters side by side at
    // cell row r, then that pixel row copied below it (zoom 2).
    for (int r = 0; r < 8; ++r)
        for (int k = 0; k < kCharacterRows; ++k) {
            Rgb32* out = patternBuffer.row(16 * r + 2 * k);
            for (int n = r; n < kCharacters; n += 8, out += 16) {
                const Byte c = set.ColorTable[n][k];
                PutPixels<2>(out, set.PatternTable[n][k], colors.foreground(c), colors.background(c));
            }
            std::memcpy(patternBuffer.row(16 * r + 2 * k + 1), patternBuffer.row(16 * r + 2 * k), 16 * (kCharacters / 8) * sizeof(Rgb32));
        }
}

void DrawSelectionOutline(Surface& pattern, int n) {
    pattern.outline = OutlineRect{PatternCellX(n), PatternCellY(n), 16, 16, kSelectionOutlineColor};
}

void DrawSpriteRaster(Raster& spriteBuffer, const Palette& palette, const SpritePattern& sprite, Byte color) {
    const Rgb32 foreground = DisplayColor(palette, color & 15), background = DisplayColor(palette, 0);
    for (int h = 0; h < 2; ++h)
        for (int y = 0; y < 16; ++y) DrawRow(spriteBuffer, sprite[y + 16 * h], foreground, background, 64 * h, 8 * y, 8);
}

}  // namespace tavik
