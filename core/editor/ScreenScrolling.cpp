#include "editor/EditorSession.h"

namespace tavik {

void EditorSession::ScrollScreenUp() {}
void EditorSession::ScrollScreenDown() {}
void EditorSession::ScrollScreenLeft() {}
void EditorSession::ScrollScreenRight() {}

}  // namespace tavik
