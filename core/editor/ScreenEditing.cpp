#include "editor/EditorSession.h"

namespace tavik {

void EditorSession::ScreenMouseMove(unsigned, int, int) {}
void EditorSession::ScreenMouseDown(unsigned, int, int) {}
void EditorSession::PlaceCharacter(int, int) {}
void EditorSession::PatternMouse(unsigned, int, int) {}

}  // namespace tavik
