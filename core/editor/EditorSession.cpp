/*
 * Draws the editor's views from the graphics tables and sets up a new session. RefreshAll redraws
 * all four views, while PlotScreenPixel touches only the screen cells holding the current
 * character. It takes its colour from the swatches DrawCharacterView fills, so those must be
 * current first.
 */
#include "editor/EditorSession.h"

#include <cstdio>

#include "fonts/BuiltInFonts.h"
#include "view/Render.h"

namespace tavik {

std::string CharacterLabel(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d (0x%02X)", n, n & 0xFF);
    return text;
}

EditorSession::EditorSession() {
    ResetGraphicsSet(set, state);
    // Assigned after the reset, which also takes state, so that these initial values stand.
    state = EditState{};
    FillFonts();
    StartSingleScreen();
}

void EditorSession::DrawScreen() { tavik::DrawScreen(views.ecran.image, palette, set); }

void EditorSession::DrawPatternTable() { tavik::DrawPatternTable(views.pattern.image, palette, set); }

void EditorSession::DrawPatternCell(int n) { tavik::DrawPatternCell(views.pattern.image, palette, set, n & 0xFF); }

void EditorSession::DrawCharacterView() {
    const int n = state.CurrentCharacter;
    for (int r = 0; r < kCharacterRows; ++r) {
        const Byte c = set.ColorTable[n][r];
        // Low nibble background, high nibble foreground: 0x41 in row 2 puts colour 1 in swatch 4
        // and colour 4 in swatch 5.
        views.swatch[2 * r] = DisplayColor(palette, c % 16);
        views.swatch[2 * r + 1] = DisplayColor(palette, c / 16);
        RowRenderRule(views.caractere.image, palette, set.PatternTable[n][r], c, 0, 10 * r, 10);
    }
    views.noCaractere = CharacterLabel(n);
    DrawSelectionOutline(views.pattern, n);
}

void EditorSession::PlotScreenPixel(int x, int y, int s) {
    if (x < 0 || x > 7 || y < 0 || y > 7) return;
    // s is 0 for background or 1 for foreground, unchecked here; y 3 with s 1 reads swatch 7.
    const Rgb32 color = views.swatch[2 * y + s];
    // Screen row by screen row, left to right: the pixels are written in
    // address order.
    for (int row = 0; row < kScreenRows; ++row) {
        Rgb32* line = views.ecran.image.row(8 * row + y) + x;
        for (int column = 0; column < kScreenColumns; ++column)
            if (set.NameTable[column][row] == state.CurrentCharacter) line[8 * column] = color;
    }
}

void EditorSession::RefreshAll() {
    DrawScreen();
    views.ecran.show();
    DrawPatternTable();
    views.pattern.show();
    DrawCharacterView();
    views.caractere.show();
    DrawSpriteView();
    views.sprite.show();
}

Views EditorSession::ExpectedViews() const {
    // Drawing goes to a copy, so this session's views stay as they are.
    EditorSession fresh(*this);
    fresh.RefreshAll();
    return fresh.views;
}

}  // namespace tavik
