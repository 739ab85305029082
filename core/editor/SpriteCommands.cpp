/*
 * Runs the whole-sprite commands on the current sprite's pattern. Each editing command changes the
 * table in place and then goes through one helper that redraws and shows the view. Copy only fills
 * the clipboard and enables pasting, so it neither redraws nor marks anything. Sprite colours stay
 * as they are: a paste brings the pattern alone.
 */
#include "editor/EditorSession.h"
#include "editor/SpriteOps.h"

namespace tavik {

namespace {

SpritePattern& CurrentPattern(GraphicsSet& set, const EditState& state) {
    // The mask wraps any index into the table, which needs kSprites to be a power of two.
    return set.SpritePatternTable[state.CurrentSprite & (kSprites - 1)];
}

// Every operation ends the same way: redraw and show the sprite view.
void ShowSprite(EditorSession& session, bool modified) {
    session.DrawSpriteView();
    session.views.sprite.show();
    if (modified) session.state.Modified = true;
}

}  // namespace

void EditorSession::CopySprite() {
    spriteClipboard = CurrentPattern(set, state);
    pasteSpriteEnabled = true;
}

void EditorSession::PasteSprite() {
    if (!pasteSpriteEnabled) return;  // the button stays disabled until the first Copy
    CurrentPattern(set, state) = spriteClipboard;
    ShowSprite(*this, true);
}

void EditorSession::FlipSpriteX() {
    // Modified follows the mirror's result, so a left-right symmetric sprite is redrawn but not
    // marked.
    ShowSprite(*this, MirrorSpriteX(CurrentPattern(set, state)));
}

void EditorSession::FlipSpriteY() {
    MirrorSpriteY(CurrentPattern(set, state));
    ShowSprite(*this, true);
}

void EditorSession::RotateSprite() {
    RotateSpriteClockwise(CurrentPattern(set, state));
    ShowSprite(*this, true);
}

void EditorSession::ShiftSpriteUp() {
    ShiftSpritePatternUp(CurrentPattern(set, state));
    ShowSprite(*this, true);
}

void EditorSession::ShiftSpriteDown() {
    ShiftSpritePatternDown(CurrentPattern(set, state));
    ShowSprite(*this, true);
}

void EditorSession::ShiftSpriteLeft() {
    ShiftSpritePatternLeft(CurrentPattern(set, state));
    ShowSprite(*this, true);
}

void EditorSession::ShiftSpriteRight() {
    ShiftSpritePatternRight(CurrentPattern(set, state));
    ShowSprite(*this, true);
}

}  // namespace tavik
