// The metatiles of the document, and a screen cut into metatiles.
#include <algorithm>

#include "editor/EditorSession.h"

namespace tavik {

// The whole metatile set is copied once per step, before its first change. Later calls in the step
// keep that first copy, so it holds the state the step began with.
void EditorSession::noteMetatilesBefore() {
    if (stepOpen_ && !stepMetatilesBefore_) stepMetatilesBefore_ = project.metatiles;
    state.Modified = true;
}

void EditorSession::SelectMetatile(int index) {
    if (index >= 0 && index < MetatileCount()) currentMetatile_ = index;
}

namespace {

const std::string kFull = "A project holds at most " + std::to_string(kMaxMetatiles) + " metatiles";
const std::string kNoMetatile = "There is no metatile";

}  // namespace

std::string EditorSession::NewMetatile() {
    if (MetatileCount() == kMaxMetatiles) return kFull;
    noteMetatilesBefore();
    project.metatiles.tiles.emplace_back(std::size_t(project.metatiles.width * project.metatiles.height), Byte(0));
    currentMetatile_ = MetatileCount() - 1;
    return {};
}

std::string EditorSession::DuplicateMetatile() {
    if (MetatileCount() == 0) return kNoMetatile;
    if (MetatileCount() == kMaxMetatiles) return kFull;
    noteMetatilesBefore();
    std::vector<Byte> copy = project.metatiles.tiles[std::size_t(currentMetatile_)];
    project.metatiles.tiles.push_back(std::move(copy));
    currentMetatile_ = MetatileCount() - 1;
    return {};
}

// Refuses while a map still uses the metatile. Otherwise the metatiles after it move down by one,
// and the map cells must follow: when metatile 3 goes, cells with 4 become 3, cells with 5 become
// 4, and cells with 2 stay.
std::string EditorSession::DeleteMetatile() {
    if (MetatileCount() == 0) return kNoMetatile;
    const std::vector<std::string> users = MapsUsingMetatile(project, currentMetatile_);
    if (!users.empty()) {
        std::string names;
        // Joins the names as "a", "a and b" or "a, b and c".
        for (std::size_t i = 0; i < users.size(); ++i) names += (i == 0 ? "" : i + 1 == users.size() ? " and " : ", ") + users[i];
        return "Metatile " + std::to_string(currentMetatile_) + " cannot be deleted: the map" + (users.size() == 1 ? " " : "s ") +
               names + (users.size() == 1 ? " uses" : " use") + " it";
    }
    noteMetatilesBefore();
    project.metatiles.tiles.erase(project.metatiles.tiles.begin() + currentMetatile_);
    const auto renumbered = [&](const TileMap& map) {
        return std::any_of(map.cells.begin(), map.cells.end(), [&](Byte tile) { return tile > currentMetatile_; });
    };
    // The maps are searched first, so that deleting a metatile with no higher number in use
    // neither copies the maps nor adds them to the undo step.
    if (std::any_of(project.maps.begin(), project.maps.end(), renumbered)) {
        noteMapsBefore();
        for (TileMap& map : project.maps)
            for (Byte& tile : map.cells)
                if (tile > currentMetatile_) --tile;
    }
    clampMapAndMetatile();
    return {};
}

// Column and row count characters inside the metatile, row by row: in a 2 x 2 metatile, column 1
// of row 1 is byte 3. Values out of range are ignored, and storing the character already there
// leaves the step and the modified mark alone.
void EditorSession::SetMetatileCharacter(int tile, int column, int row, int character) {
    MetatileSet& metatiles = project.metatiles;
    if (tile < 0 || tile >= MetatileCount() || column < 0 || column >= metatiles.width || row < 0 || row >= metatiles.height ||
        character < 0 || character >= kCharacters)
        return;
    Byte& cell = metatiles.tiles[std::size_t(tile)][std::size_t(row * metatiles.width + column)];
    if (cell == character) return;
    noteMetatilesBefore();
    cell = Byte(character);
}

MetatilesFromScreenResult EditorSession::MetatilesFromScreen(const std::string& mapName) {
    // Both notes must be taken before the call that changes the project, and they set Modified at
    // once, so the old mark is kept for a refusal. After a refusal the copies in an open step
    // equal the project, and the history finds no change in them.
    const bool modified = state.Modified;
    noteMetatilesBefore();
    noteMapsBefore();
    MetatilesFromScreenResult result = tavik::MetatilesFromScreen(project, ScreenCellsOf(set), mapName);
    if (!result.refusal.empty()) {
        state.Modified = modified;  // the project is as it was
        return result;
    }
    currentMap_ = MapCount() - 1;
    return result;
}

}  // namespace tavik
