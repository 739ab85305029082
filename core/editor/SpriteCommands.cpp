#include "editor/EditorSession.h"

namespace tavik {

void EditorSession::CopySprite() {}
void EditorSession::PasteSprite() {}
void EditorSession::FlipSpriteX() {}
void EditorSession::FlipSpriteY() {}
void EditorSession::RotateSprite() {}
void EditorSession::ShiftSpriteUp() {}
void EditorSession::ShiftSpriteDown() {}
void EditorSession::ShiftSpriteLeft() {}
void EditorSession::ShiftSpriteRight() {}

}  // namespace tavik
