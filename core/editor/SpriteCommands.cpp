#include "editor/EditorSession.h"
#include "editor/SpriteOps.h"

namespace tavik {

namespace {

SpritePattern& CurrentPattern(GraphicsSet& set, const EditState& state) {
    return set.SpritePatternTable[state.CurrentSprite & (kSprites - 1)];
}

}  // namespace

void EditorSession::CopySprite() {
    spriteClipboard = CurrentPattern(set, state);
    pasteSpriteEnabled = true;
}

void EditorSession::PasteSprite() {
    if (!pasteSpriteEnabled) return;  // the button stays disabled until the first Copy
    CurrentPattern(set, state) = spriteClipboard;
    DrawSpriteView();
    views.sprite.show();
    state.Modified = true;
}

void EditorSession::FlipSpriteX() {
    const bool changed = MirrorSpriteX(CurrentPattern(set, state));
    DrawSpriteView();
    views.sprite.show();
    if (changed) state.Modified = true;
}

void EditorSession::FlipSpriteY() {
    MirrorSpriteY(CurrentPattern(set, state));
    DrawSpriteView();
    views.sprite.show();
    state.Modified = true;
}

void EditorSession::RotateSprite() {
    RotateSpriteClockwise(CurrentPattern(set, state));
    DrawSpriteView();
    views.sprite.show();
    state.Modified = true;
}

void EditorSession::ShiftSpriteUp() {
    ShiftSpritePatternUp(CurrentPattern(set, state));
    DrawSpriteView();
    views.sprite.show();
    state.Modified = true;
}

void EditorSession::ShiftSpriteDown() {
    ShiftSpritePatternDown(CurrentPattern(set, state));
    DrawSpriteView();
    views.sprite.show();
    state.Modified = true;
}

void EditorSession::ShiftSpriteLeft() {
    ShiftSpritePatternLeft(CurrentPattern(set, state));
    DrawSpriteView();
    views.sprite.show();
    state.Modified = true;
}

void EditorSession::ShiftSpriteRight() {
    ShiftSpritePatternRight(CurrentPattern(set, state));
    DrawSpriteView();
    views.sprite.show();
    state.Modified = true;
}

}  // namespace tavik
