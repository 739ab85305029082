/*
 * Edits the name table in place, column index first, and reports whether a cell changed. Vertical
 * scrolls rotate the cells inside each column, horizontal ones rotate the columns themselves.
 */
#include "editor/ScreenOps.h"

#include <algorithm>

namespace tavik {

bool SetScreenCell(GraphicsSet& set, int column, int row, int n) {
    Byte& cell = set.NameTable[column][row];
    // Compared after narrowing to a byte, so n = 256 equals a cell holding 0.
    if (cell == Byte(n)) return false;
    cell = Byte(n);
    return true;
}

bool ScrollScreenUp(GraphicsSet& set) {
    const auto old = set.NameTable;
    for (auto& column : set.NameTable) std::rotate(column.begin(), column.begin() + 1, column.end());
    return old != set.NameTable;
}

bool ScrollScreenDown(GraphicsSet& set) {
    const auto old = set.NameTable;
    // Reverse iterators turn the left rotation into a right one: the last row moves to the front.
    for (auto& column : set.NameTable) std::rotate(column.rbegin(), column.rbegin() + 1, column.rend());
    return old != set.NameTable;
}

bool ScrollScreenLeft(GraphicsSet& set) {
    const auto old = set.NameTable;
    std::rotate(set.NameTable.begin(), set.NameTable.begin() + 1, set.NameTable.end());
    return old != set.NameTable;
}

bool ScrollScreenRight(GraphicsSet& set) {
    const auto old = set.NameTable;
    std::rotate(set.NameTable.rbegin(), set.NameTable.rbegin() + 1, set.NameTable.rend());
    return old != set.NameTable;
}

}  // namespace tavik
