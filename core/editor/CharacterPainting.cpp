/*
 * Turns pointer input on the character view and the colour choices into table edits. Painting a
 * pixel patches just the matching squares of the three views, taking its colour from views.swatch,
 * so the swatches must already match the current character. A colour change ends in RefreshAll
 * instead.
 */
#include <algorithm>

#include "editor/CharacterOps.h"
#include "editor/EditorSession.h"
#include "view/Render.h"

namespace tavik {

void EditorSession::CharacterMouse(unsigned buttons, int x, int y) {
    // An exact comparison: with both buttons held, nothing is painted.
    if (buttons != kLeftButton && buttons != kRightButton) return;
    const bool on = buttons == kLeftButton;
    const int n = state.CurrentCharacter;
    // Pixels are 10 units wide, so x = 37 is column 3; positions outside the view fall on the edge
    // pixel.
    const int column = std::clamp(x / 10, 0, 7);
    const int row = std::clamp(y / 10, 0, 7);
    // Ends a move within an already painted pixel without redrawing.
    if (!SetCharacterPixel(set, n, column, row, on)) return;

    const int s = on ? 1 : 0;
    const Rgb32 color = views.swatch[2 * row + s];
    views.caractere.image.fillRect(10 * column, 10 * row, 10, 10, color);
    views.pattern.image.fillRect(PatternCellX(n) + 2 * column, PatternCellY(n) + 2 * row, 2, 2, color);
    DrawSelectionOutline(views.pattern, n);
    PlotScreenPixel(column, row, s);
    views.ecran.show();
    state.Modified = true;
}

void EditorSession::SelectSwatch(int index) { state.SelectedSwatch = std::clamp(index, 0, 17); }

void EditorSession::ChooseColor(int y) {
    const int n = state.CurrentCharacter;
    const int b = std::clamp(y / 10, 0, 15);
    const Rgb32 shown = DisplayColor(palette, b);
    const int swatch = state.SelectedSwatch;
    if (swatch < 16) {
        if (views.swatch[swatch] == shown) return;
        views.swatch[swatch] = shown;
        // Swatches pair up by row, odd ones being foreground: swatch 7 is the foreground of row 3.
        SetRowColor(set, n, swatch / 2, swatch % 2 == 1, b);
    } else {
        const bool foreground = swatch == 17;
        SetAllRowsColor(set, n, foreground, b);
        for (int r = 0; r < kCharacterRows; ++r) views.swatch[2 * r + (foreground ? 1 : 0)] = shown;
    }
    state.Modified = true;
    RefreshAll();
}

}  // namespace tavik
