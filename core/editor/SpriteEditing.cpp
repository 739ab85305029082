#include "editor/EditorSession.h"

namespace tavik {

void EditorSession::DrawSpriteView() {}
void EditorSession::SpriteMouse(unsigned, double, double) {}
void EditorSession::NextSprite() {}
void EditorSession::PreviousSprite() {}
void EditorSession::CycleSpriteColor() {}
void EditorSession::ClearSprite() {}

}  // namespace tavik
