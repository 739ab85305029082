#include "editor/EditorSession.h"

namespace tavik {

void EditorSession::CharacterMouse(unsigned, int, int) {}
void EditorSession::SelectSwatch(int) {}
void EditorSession::ChooseColor(int) {}

}  // namespace tavik
