/*
 * Carries the character and table buttons through to the tables and then to the views. The editing
 * methods call the free function of the same name on set, redraw from the changed tables and set
 * state.Modified; the two copies only fill a clipboard and enable its paste button. The mirrors
 * and ClearCharacter redraw one pattern cell and the screen, while shifts, pastes and the table
 * clear go through RefreshAll.
 */
#include "editor/CharacterOps.h"
#include "editor/EditorSession.h"
#include "view/Render.h"

namespace tavik {

namespace {

// The three views that show the current character, after a mirror.
void RedrawCharacterViews(EditorSession& session) {
    const int n = session.state.CurrentCharacter;
    // Also reloads the swatches, whose order changes when a top-bottom mirror moves the colour
    // rows.
    session.DrawCharacterView();
    session.views.caractere.show();
    session.DrawPatternCell(n);
    session.views.pattern.show();
    // Repeated because DrawCharacterView outlined the selection before its cell was repainted.
    DrawSelectionOutline(session.views.pattern, n);
    // The whole screen is redrawn because the character may stand in several of its cells.
    session.DrawScreen();
    session.views.ecran.show();
}

// Operations too large to patch end with a full refresh.
void RefreshAfterChange(EditorSession& session) {
    session.RefreshAll();
    session.state.Modified = true;
}

}  // namespace

void EditorSession::FlipCharacterX() {
    // The tavik:: prefix is needed: the member of the same name hides the free function. A
    // character whose rows are all symmetric, such as 0x81, comes back unchanged and leaves
    // Modified alone.
    if (tavik::FlipCharacterX(set, state.CurrentCharacter)) state.Modified = true;
    RedrawCharacterViews(*this);
}

void EditorSession::FlipCharacterY() {
    tavik::FlipCharacterY(set, state.CurrentCharacter);
    RedrawCharacterViews(*this);
    state.Modified = true;
}

void EditorSession::ClearCharacter() {
    tavik::ClearCharacter(set, state.CurrentCharacter);
    RedrawCharacterViews(*this);
    state.Modified = true;
}

void EditorSession::CopyCharacter() {
    tavik::CopyCharacter(set, state.CurrentCharacter, characterClipboard);
    pasteCharacterEnabled = true;
}

void EditorSession::PasteCharacter() {
    tavik::PasteCharacter(set, state.CurrentCharacter, characterClipboard);
    RefreshAfterChange(*this);
}

void EditorSession::ShiftCharacterUp() {
    tavik::ShiftCharacterUp(set, state.CurrentCharacter);
    RefreshAfterChange(*this);
}

void EditorSession::ShiftCharacterDown() {
    tavik::ShiftCharacterDown(set, state.CurrentCharacter);
    RefreshAfterChange(*this);
}

void EditorSession::ShiftCharacterLeft() {
    tavik::ShiftCharacterLeft(set, state.CurrentCharacter);
    RefreshAfterChange(*this);
}

void EditorSession::ShiftCharacterRight() {
    tavik::ShiftCharacterRight(set, state.CurrentCharacter);
    RefreshAfterChange(*this);
}

void EditorSession::ClearPatternTable() {
    tavik::ClearPatternTable(set);
    RefreshAfterChange(*this);
}

void EditorSession::CopyPatternTable() {
    tavik::CopyPatternTable(set, patternTableClipboard);
    pastePatternEnabled = true;
}

void EditorSession::PastePatternTable() {
    tavik::PastePatternTable(set, patternTableClipboard);
    RefreshAfterChange(*this);
}

}  // namespace tavik
