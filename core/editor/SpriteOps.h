#pragma once
// Whole-sprite transformations and single-pixel edits over one 16x16 sprite
// pattern: bytes 0..15 are the rows of the left eight columns, bytes 16..31
// those of the right eight, bit 7 the leftmost pixel of each half.

#include "model/GraphicsSet.h"

namespace tavik {

// The sprite cell (0..15) under a pointer coordinate in pixels of the zoom-8
// view: nearest integer with halves to even, divided by 8, clamped to the sprite.
int SpriteCellAt(double position);

// Sets (on) or clears pixel (column x, row y); returns whether the byte changed.
bool PaintSpritePixel(SpritePattern& sprite, int x, int y, bool on);

// The colour after one click on Color: 1..15, never 0, whatever the start value.
Byte NextSpriteColor(Byte color);

// Mirror left-right and top-bottom; each returns whether any byte changed.
bool MirrorSpriteX(SpritePattern& sprite);
bool MirrorSpriteY(SpritePattern& sprite);

// A quarter turn clockwise, in place: pixel (row y, column x) goes to (row x, column 15 - y).
void RotateSpriteClockwise(SpritePattern& sprite);

// Move the picture by one pixel with wrap-around.
void ShiftSpritePatternUp(SpritePattern& sprite);
void ShiftSpritePatternDown(SpritePattern& sprite);
void ShiftSpritePatternLeft(SpritePattern& sprite);
void ShiftSpritePatternRight(SpritePattern& sprite);

}  // namespace tavik
