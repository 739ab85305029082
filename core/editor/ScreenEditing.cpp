/*
 * Turns pointer events on the screen view and the pattern view into edits of the name table and a
 * choice of character. The two views meet in state.CurrentCharacter: a press on the patterns sets
 * it, and a press on the screen stores it in a cell. A move over the screen updates the labels and
 * then runs the press code, so dragging with a button held paints.
 */
#include <algorithm>

#include "editor/EditorSession.h"
#include "editor/ScreenOps.h"
#include "view/Render.h"

namespace tavik {

// The screen is 256 x 192 pixels in cells of 8, so x = 100 is column 12. Positions outside are
// ignored here, while a direct press is clamped to the nearest cell.
void EditorSession::ScreenMouseMove(unsigned buttons, int x, int y) {
    if (x < 0 || x > 255 || y < 0 || y > 191) return;
    const int column = x / 8, row = y / 8;
    views.laCoorX = "X=" + std::to_string(column);
    views.laCoorY = "Y=" + std::to_string(row);
    views.laCarac = "C=" + CharacterLabel(set.NameTable[column][row]);
    views.cursorColumn = column;
    views.cursorRow = row;
    ScreenMouseDown(buttons, x, y);
}

void EditorSession::ScreenMouseDown(unsigned buttons, int x, int y) {
    if (!state.MouseInputReady || buttons == kNoButton) return;
    const int column = std::clamp(x / 8, 0, kScreenColumns - 1);
    const int row = std::clamp(y / 8, 0, kScreenRows - 1);
    if (set.NameTable[column][row] == state.CurrentCharacter) return;
    PlaceCharacter(column, row);
    views.ecran.show();
    state.Modified = true;
}

void EditorSession::PlaceCharacter(int column, int row) {
    if (!SetScreenCell(set, column, row, state.CurrentCharacter)) return;
    DrawScreenCell(views.ecran.image, palette, set, column, row);
    // The cursor labels report this cell: its new character shows at once.
    if (column == views.cursorColumn && row == views.cursorRow) views.laCarac = "C=" + CharacterLabel(state.CurrentCharacter);
}

void EditorSession::PatternMouse(unsigned buttons, int x, int y) {
    if (buttons == kNoButton) return;
    const int column = std::clamp(x / 16, 0, 31);
    const int row = std::clamp(y / 16, 0, 7);
    // Characters run down the columns, eight to a column, in squares of 16 pixels: x = 40, y = 20
    // is column 2, row 1, which gives character 1 + 8 * 2 = 17.
    const int n = row + 8 * column;
    if (n == state.CurrentCharacter) return;
    views.pattern.show();
    DrawSelectionOutline(views.pattern, n);
    state.CurrentCharacter = n;
    DrawCharacterView();
    views.caractere.show();
}

}  // namespace tavik
