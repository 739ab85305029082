/*
 * Loads font data into the session's set and then refreshes everything, whatever result a file
 * read returned.
 */
#include "editor/EditorSession.h"
#include "fonts/BuiltInFonts.h"
#include "fonts/FcvFile.h"

namespace tavik {

void EditorSession::LoadBuiltInFont(int font) {
    tavik::LoadBuiltInFont(set, font);
    RefreshAll();
}

FcvLoad EditorSession::LoadFontFile(const std::string& path) {
    FcvLoad load = ReadFcvFile(path, set);
    RefreshAll();
    return load;
}

}  // namespace tavik
