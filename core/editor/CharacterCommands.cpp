#include "editor/EditorSession.h"

namespace tavik {

void EditorSession::FlipCharacterX() {}
void EditorSession::FlipCharacterY() {}
void EditorSession::ClearCharacter() {}
void EditorSession::CopyCharacter() {}
void EditorSession::PasteCharacter() {}
void EditorSession::ShiftCharacterUp() {}
void EditorSession::ShiftCharacterDown() {}
void EditorSession::ShiftCharacterLeft() {}
void EditorSession::ShiftCharacterRight() {}
void EditorSession::ClearPatternTable() {}
void EditorSession::CopyPatternTable() {}
void EditorSession::PastePatternTable() {}

}  // namespace tavik
