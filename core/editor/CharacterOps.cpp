/*
 * Edits the pattern and colour tables in place, without drawing or touching session state. The
 * operations that write report whether a byte ended up different, either through Assign, which
 * compares before storing, or by comparing with rows saved beforehand; shifting a character of
 * identical rows up therefore returns false. Character, row and column numbers index the arrays as
 * given, so callers must keep them in range.
 */
#include "editor/CharacterOps.h"

#include <algorithm>

namespace tavik {

namespace {

// Each set bit j is copied to the mirrored place 7 - j, so 0xB0 (10110000) becomes 0x0D
// (00001101).
Byte ReverseBits(Byte b) {
    Byte reversed = 0;
    for (int j = 0; j < 8; ++j)
        if (b & BitMask[j]) reversed |= BitMask[7 - j];
    return reversed;
}

// The shift is done in int, so bit 7 moves out to bit 8, where the mask drops it, and b >> 7
// brings it back as bit 0: 0x81 gives 0x02 | 0x01 = 0x03.
Byte RotateLeft(Byte b) { return Byte(((b << 1) & 0xFF) | (b >> 7)); }
// Bit 0 returns as bit 7: 0x81 gives 0x40 | 0x80 = 0xC0.
Byte RotateRight(Byte b) { return Byte((b >> 1) | ((b & 1) << 7)); }

// Replaces a value and tells whether it changed.
template <typename T>
bool Assign(T& target, const T& value) {
    if (target == value) return false;
    target = value;
    return true;
}

template <typename Transform>
bool TransformRows(CharacterRows& rows, Transform transform) {
    bool changed = false;
    // The |= evaluates its right side even when changed is already true; a short-circuiting ||
    // would leave the rows after the first changed one untransformed.
    for (Byte& b : rows) changed |= Assign(b, transform(b));
    return changed;
}

}  // namespace

bool FlipCharacterX(GraphicsSet& set, int n) { return TransformRows(set.PatternTable[n], ReverseBits); }

bool FlipCharacterY(GraphicsSet& set, int n) {
    // Saved before the in-place reversal, as the return value compares against them.
    const CharacterRows pattern = set.PatternTable[n], color = set.ColorTable[n];
    std::reverse(set.PatternTable[n].begin(), set.PatternTable[n].end());
    std::reverse(set.ColorTable[n].begin(), set.ColorTable[n].end());
    return pattern != set.PatternTable[n] || color != set.ColorTable[n];
}

bool ShiftCharacterUp(GraphicsSet& set, int n) {
    const CharacterRows pattern = set.PatternTable[n], color = set.ColorTable[n];
    // Row 1 becomes the new first row, and the old row 0 wraps to row 7.
    std::rotate(set.PatternTable[n].begin(), set.PatternTable[n].begin() + 1, set.PatternTable[n].end());
    std::rotate(set.ColorTable[n].begin(), set.ColorTable[n].begin() + 1, set.ColorTable[n].end());
    return pattern != set.PatternTable[n] || color != set.ColorTable[n];
}

bool ShiftCharacterDown(GraphicsSet& set, int n) {
    const CharacterRows pattern = set.PatternTable[n], color = set.ColorTable[n];
    // Over reverse iterators the same rotation runs the other way: row 7 wraps to row 0, and rows
    // 0..6 move to 1..7.
    std::rotate(set.PatternTable[n].rbegin(), set.PatternTable[n].rbegin() + 1, set.PatternTable[n].rend());
    std::rotate(set.ColorTable[n].rbegin(), set.ColorTable[n].rbegin() + 1, set.ColorTable[n].rend());
    return pattern != set.PatternTable[n] || color != set.ColorTable[n];
}

bool ShiftCharacterLeft(GraphicsSet& set, int n) { return TransformRows(set.PatternTable[n], RotateLeft); }
bool ShiftCharacterRight(GraphicsSet& set, int n) { return TransformRows(set.PatternTable[n], RotateRight); }

bool ClearCharacter(GraphicsSet& set, int n) { return Assign(set.PatternTable[n], CharacterRows{}); }

void CopyCharacter(const GraphicsSet& set, int n, CharacterClipboard& clipboard) {
    clipboard.pattern = set.PatternTable[n];
    clipboard.color = set.ColorTable[n];
}

bool PasteCharacter(GraphicsSet& set, int n, const CharacterClipboard& clipboard) {
    // Both assignments run before the results are combined; joined directly by ||, a changed
    // pattern would skip the colours.
    const bool pattern = Assign(set.PatternTable[n], clipboard.pattern);
    const bool color = Assign(set.ColorTable[n], clipboard.color);
    return pattern || color;
}

bool ClearPatternTable(GraphicsSet& set) {
    CharacterRows initialColors;
    // In the nibble layout SetRowColor uses, this is foreground 4 on background 1.
    initialColors.fill(0x41);
    bool changed = false;
    for (int n = 0; n < kCharacters; ++n) {
        changed |= Assign(set.PatternTable[n], CharacterRows{});
        changed |= Assign(set.ColorTable[n], initialColors);
    }
    return changed;
}

void CopyPatternTable(const GraphicsSet& set, PatternTableClipboard& clipboard) {
    clipboard.pattern = set.PatternTable;
    clipboard.color = set.ColorTable;
}

bool PastePatternTable(GraphicsSet& set, const PatternTableClipboard& clipboard) {
    const bool pattern = Assign(set.PatternTable, clipboard.pattern);
    const bool color = Assign(set.ColorTable, clipboard.color);
    return pattern || color;
}

bool SetCharacterPixel(GraphicsSet& set, int n, int column, int row, bool on) {
    const Byte p = set.PatternTable[n][row];
    // The complement is an int with its high bits set; the AND with p clears them again, so the
    // cast back to Byte loses nothing.
    return Assign(set.PatternTable[n][row], on ? Byte(p | BitMask[column]) : Byte(p & ~BitMask[column]));
}

bool SetRowColor(GraphicsSet& set, int n, int row, bool foreground, int color) {
    const Byte old = set.ColorTable[n][row];
    // Only the low four bits count, so the new colour can't spill into the other nibble. With old
    // = 0x41 and colour 15, foreground gives 16 * 15 + 1 = 0xF1 and background gives 0x40 + 15 =
    // 0x4F.
    const int b = color & 15;
    return Assign(set.ColorTable[n][row], foreground ? Byte(16 * b + old % 16) : Byte((old & 0xF0) + b));
}

bool SetAllRowsColor(GraphicsSet& set, int n, bool foreground, int color) {
    bool changed = false;
    for (int row = 0; row < kCharacterRows; ++row) changed |= SetRowColor(set, n, row, foreground, color);
    return changed;
}

}  // namespace tavik
