#pragma once
// Operations on one character of the pattern and colour tables, and on the two
// tables as a whole. Each returns whether a table value changed where callers
// need to know.

#include "editor/Clipboards.h"
#include "model/GraphicsSet.h"

namespace tavik {

// Mirror left-right: every row byte with its bits reversed; colours stay.
bool FlipCharacterX(GraphicsSet& set, int n);
// Mirror top-bottom: rows r and 7 - r swap, pattern and colour alike.
bool FlipCharacterY(GraphicsSet& set, int n);

// One-pixel shifts with wrap-around. Up and down move the colour rows with the
// pattern rows; left and right rotate the row bytes and leave the colours.
bool ShiftCharacterUp(GraphicsSet& set, int n);
bool ShiftCharacterDown(GraphicsSet& set, int n);
bool ShiftCharacterLeft(GraphicsSet& set, int n);
bool ShiftCharacterRight(GraphicsSet& set, int n);

// Pattern bytes to 0; colours stay.
bool ClearCharacter(GraphicsSet& set, int n);

void CopyCharacter(const GraphicsSet& set, int n, CharacterClipboard& clipboard);
bool PasteCharacter(GraphicsSet& set, int n, const CharacterClipboard& clipboard);

// Every pattern byte to 0 and every colour byte to 0x41; screen and sprites stay.
bool ClearPatternTable(GraphicsSet& set);
void CopyPatternTable(const GraphicsSet& set, PatternTableClipboard& clipboard);
bool PastePatternTable(GraphicsSet& set, const PatternTableClipboard& clipboard);

// Sets (on) or clears one pixel of character n; column and row are 0..7.
bool SetCharacterPixel(GraphicsSet& set, int n, int column, int row, bool on);

// New foreground (high nibble) or background (low nibble) colour of one row,
// or of all eight rows; the other nibble is kept.
bool SetRowColor(GraphicsSet& set, int n, int row, bool foreground, int color);
bool SetAllRowsColor(GraphicsSet& set, int n, bool foreground, int color);

}  // namespace tavik
