#pragma once
// The cells of the straight line between two cells of a view, for strokes
// that leave no gaps.

#include <cstdlib>

namespace tavik {

// Calls visit(column, row) for every cell of the straight line from
// (x0, y0) to (x1, y1) that lies strictly between the two, in order
// (Bresenham's line): the cells a stroke skipped between two events.
template <typename Visit>
void ForEachCellBetween(int x0, int y0, int x1, int y1, Visit visit) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (bool first = true;; first = false) {
        if (x0 == x1 && y0 == y1) return;
        if (!first) visit(x0, y0);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

}  // namespace tavik
