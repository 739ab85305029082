/*
 * Edits single pixels and moves whole pictures within a sprite's 32 bytes. A row is split over two
 * bytes 16 apart, so horizontal work joins or swaps the halves, while vertical work treats each
 * half as a separate column of 16 bytes. Patterns are changed in place, and nothing here draws or
 * keeps state.
 */
#include "editor/SpriteOps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tavik {

namespace {

constexpr int kHalfRows = 16;  // rows per half; byte r and byte 16 + r form row r

// Swaps bit k with bit 7 - k: 0x03 becomes 0xC0.
Byte ReverseBits(Byte b) {
    Byte result = 0;
    for (int j = 0; j < 8; ++j)
        if (b & BitMask[j]) result |= BitMask[7 - j];
    return result;
}

// Row r as one 16-bit value, left byte high.
std::uint16_t Row(const SpritePattern& sprite, int r) {
    return std::uint16_t((sprite[r] << 8) | sprite[kHalfRows + r]);
}

void SetRow(SpritePattern& sprite, int r, std::uint16_t value) {
    sprite[r] = Byte(value >> 8);
    sprite[kHalfRows + r] = Byte(value & 0xFF);
}

}  // namespace

int SpriteCellAt(double position) {
    // Rounding and clamping happen in floating point, so that any value
    // (huge, infinite or NaN) stays clear of an out-of-range conversion.
    const double rounded = std::nearbyint(position);
    // The negated test also catches NaN, whose comparisons are false, and sends it to cell 0.
    if (!(rounded >= 0.0)) return 0;
    if (rounded >= 8.0 * kHalfRows) return kHalfRows - 1;
    // Only 0 to 127 get here. 7.4 rounds to 7 and gives cell 0, 7.5 rounds to 8 and gives cell 1.
    return int(rounded) / 8;
}

bool PaintSpritePixel(SpritePattern& sprite, int x, int y, bool on) {
    Byte& b = sprite[SpriteByteIndex(x, y)];
    const Byte m = BitMask[x & 7];
    const Byte painted = on ? Byte(b | m) : Byte(b & ~m);
    if (painted == b) return false;
    b = painted;
    return true;
}

Byte NextSpriteColor(Byte color) {
    const Byte next = Byte((color + 1) & 15);
    // 15 wraps to 0 and so becomes 1; a start value of 16 also gives 1.
    return next == 0 ? Byte(1) : next;
}

bool MirrorSpriteX(SpritePattern& sprite) {
    bool changed = false;
    for (int y = 0; y < kHalfRows; ++y) {
        // Both new bytes are computed before either is stored, since each half is built from the
        // other: the row 0x80, 0x00 becomes 0x00, 0x01.
        const Byte left = ReverseBits(sprite[kHalfRows + y]);
        const Byte right = ReverseBits(sprite[y]);
        changed = changed || left != sprite[y] || right != sprite[kHalfRows + y];
        sprite[y] = left;
        sprite[kHalfRows + y] = right;
    }
    return changed;
}

bool MirrorSpriteY(SpritePattern& sprite) {
    bool changed = false;
    for (int half = 0; half < 2; ++half)
        for (int r = 0; r < kHalfRows / 2; ++r) {
            // Only half the rows are visited, because going on would swap each pair back.
            Byte& top = sprite[kHalfRows * half + r];
            Byte& bottom = sprite[kHalfRows * half + kHalfRows - 1 - r];
            changed = changed || top != bottom;
            std::swap(top, bottom);
        }
    return changed;
}

void RotateSpriteClockwise(SpritePattern& sprite) {
    // One four-way exchange per position (i, j) of the top-left quarter.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            // All four pixels are read before the first write, as each write lands on the source
            // of another. For i = 0, j = 1 the pixel at column 0, row 1 goes to column 14, row 0.
            const bool tl = SpritePixel(sprite, i, j);
            const bool tr = SpritePixel(sprite, 15 - j, i);
            const bool br = SpritePixel(sprite, 15 - i, 15 - j);
            const bool bl = SpritePixel(sprite, j, 15 - i);
            SetSpritePixel(sprite, i, j, bl);
            SetSpritePixel(sprite, 15 - j, i, tl);
            SetSpritePixel(sprite, 15 - i, 15 - j, tr);
            SetSpritePixel(sprite, j, 15 - i, br);
        }
}

void ShiftSpritePatternUp(SpritePattern& sprite) {
    std::rotate(sprite.begin(), sprite.begin() + 1, sprite.begin() + kHalfRows);
    std::rotate(sprite.begin() + kHalfRows, sprite.begin() + kHalfRows + 1, sprite.end());
}

void ShiftSpritePatternDown(SpritePattern& sprite) {
    // Row 15 becomes the first element, so the other rows move down by one and the bottom row
    // returns at the top.
    std::rotate(sprite.begin(), sprite.begin() + kHalfRows - 1, sprite.begin() + kHalfRows);
    std::rotate(sprite.begin() + kHalfRows, sprite.end() - 1, sprite.end());
}

void ShiftSpritePatternLeft(SpritePattern& sprite) {
    for (int r = 0; r < kHalfRows; ++r) {
        const std::uint16_t v = Row(sprite, r);
        // The cast drops the bit shifted out at the left, and v >> 15 brings it back at the right:
        // 0x8001 becomes 0x0003.
        SetRow(sprite, r, std::uint16_t((v << 1) | (v >> 15)));
    }
}

void ShiftSpritePatternRight(SpritePattern& sprite) {
    for (int r = 0; r < kHalfRows; ++r) {
        const std::uint16_t v = Row(sprite, r);
        // Here bit 0 returns as bit 15, so 0x0001 becomes 0x8000.
        SetRow(sprite, r, std::uint16_t((v >> 1) | (v << 15)));
    }
}

}  // namespace tavik
