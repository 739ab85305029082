#pragma once
// Operations on the screen's name table.

#include "model/GraphicsSet.h"

namespace tavik {

// Stores character n in one cell; false when the cell already held it.
bool SetScreenCell(GraphicsSet& set, int column, int row, int n);

// Move the whole screen by one cell; what leaves at one edge comes back at the
// opposite one. Each returns whether any cell changed.
bool ScrollScreenUp(GraphicsSet& set);
bool ScrollScreenDown(GraphicsSet& set);
bool ScrollScreenLeft(GraphicsSet& set);
bool ScrollScreenRight(GraphicsSet& set);

}  // namespace tavik
