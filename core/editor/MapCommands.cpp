// The maps of the document and their painting. A stroke logs the cells it
// paints, so that its undo step keeps those cells and not the map.
#include <algorithm>

#include "editor/EditorSession.h"
#include "editor/StrokeLine.h"

namespace tavik {

// Must run before a change to the map list or to a whole map. The first call in an open step
// copies all maps, and the loop rolls the logged cells back in that copy, newest first, so that a
// cell painted 0 to 3 and then 3 to 7 returns to 3 and then to 0. The log is then cleared because
// the copy covers those cells, and setMapCell stops logging for the rest of the step.
void EditorSession::noteMapsBefore() {
    if (stepOpen_ && !stepMapsBefore_) {
        stepMapsBefore_ = project.maps;
        // The cells painted earlier in the step go back to what they were.
        for (auto cell = stepCells_.rbegin(); cell != stepCells_.rend(); ++cell)
            (*stepMapsBefore_)[std::size_t(cell->map)].cells[cell->cell] = cell->before;
        stepCells_.clear();
    }
    state.Modified = true;
}

// Brings both selections back into range after the lists have changed. Without maps the current
// map is -1, and it rises to 0 when maps exist again, as after undoing the deletion of the only
// map. Without metatiles the current metatile is 0, not -1, so code that indexes with it must test
// the count first.
void EditorSession::clampMapAndMetatile() {
    currentMap_ = std::min(currentMap_, MapCount() - 1);
    if (currentMap_ < 0 && MapCount() > 0) currentMap_ = 0;
    currentMetatile_ = std::max(0, std::min(currentMetatile_, MetatileCount() - 1));
}

void EditorSession::SelectMap(int index) {
    if (index >= 0 && index < MapCount()) currentMap_ = index;
}

// Returns an empty string on success, otherwise the reason for refusing. Every check comes before
// the first change to the project, so a refused map leaves nothing behind.
std::string EditorSession::NewMap(const std::string& name, int width, int height, int metatileWidth, int metatileHeight) {
    if (std::string refusal = NameRefusal(project, name, {}, ProjectItemKind::Map); !refusal.empty()) return refusal;
    // A map of one cell is only the seed: tavik::ResizeMap brings it to the wanted size or refuses
    // that size.
    TileMap map{name, 1, 1, {0}};
    if (std::string refusal = tavik::ResizeMap(map, width, height); !refusal.empty()) return refusal;
    MetatileSet& metatiles = project.metatiles;
    // A size of 0 x 0 keeps the metatile size of the project. One nonzero side already counts as a
    // request, so 2 x 0 goes on to the checks below.
    const bool sized = metatileWidth != 0 || metatileHeight != 0;
    if (sized && (metatileWidth != metatiles.width || metatileHeight != metatiles.height)) {
        // All metatiles share one width and height, and their bytes are found by row * width +
        // column, so a new size would misread the ones that exist.
        if (!metatiles.tiles.empty())
            return "The metatiles are " + std::to_string(metatiles.width) + " x " + std::to_string(metatiles.height) +
                   " characters: their size cannot change while the project has metatiles";
        if (metatileWidth < 1 || metatileWidth > kMaxMetatileSide || metatileHeight < 1 || metatileHeight > kMaxMetatileSide)
            return "A metatile is 1 to " + std::to_string(kMaxMetatileSide) + " characters wide and high, not " +
                   std::to_string(metatileWidth) + " x " + std::to_string(metatileHeight);
    }
    // The seed cell refers to metatile 0, so that metatile must exist before the map is added. It
    // is made here with all its bytes 0.
    if (metatiles.tiles.empty()) {
        noteMetatilesBefore();
        if (sized) {
            metatiles.width = metatileWidth;
            metatiles.height = metatileHeight;
        }
        metatiles.tiles.emplace_back(std::size_t(metatiles.width * metatiles.height), Byte(0));
        currentMetatile_ = 0;
    }
    noteMapsBefore();
    project.maps.push_back(std::move(map));
    currentMap_ = MapCount() - 1;
    return {};
}

namespace {

const std::string kNoMap = "There is no map: make one with New Map first";

}  // namespace

std::string EditorSession::RenameMap(const std::string& name) {
    if (currentMap_ < 0) return kNoMap;
    const std::string& current = project.maps[std::size_t(currentMap_)].name;
    if (std::string refusal = NameRefusal(project, name, current, ProjectItemKind::Map); !refusal.empty()) return refusal;
    // Keeping the same name succeeds without a map copy and without marking the document as
    // modified.
    if (name == current) return {};
    noteMapsBefore();
    project.maps[std::size_t(currentMap_)].name = name;
    return {};
}

std::string EditorSession::DeleteMap() {
    if (currentMap_ < 0) return kNoMap;
    noteMapsBefore();
    project.maps.erase(project.maps.begin() + currentMap_);
    // After the erase the same index means the next map. Deleting the last of three maps moves the
    // selection from 2 to 1, and deleting the only one leaves -1.
    clampMapAndMetatile();
    return {};
}

std::string EditorSession::ResizeMap(int width, int height) {
    if (currentMap_ < 0) return kNoMap;
    TileMap& map = project.maps[std::size_t(currentMap_)];
    if (width == map.width && height == map.height) return {};
    // The resize works on a copy, so a refusal leaves the map whole and noteMapsBefore still sees
    // the old map.
    TileMap resized = map;
    if (std::string refusal = tavik::ResizeMap(resized, width, height); !refusal.empty()) return refusal;
    noteMapsBefore();
    map = std::move(resized);
    return {};
}

// The callers have checked map and tile; only the position is tested here, so a stroke may run off
// the map and lose just those cells. Cells lie row by row: on a map 20 wide, column 3 of row 2 is
// cell 2 * 20 + 3 = 43.
void EditorSession::setMapCell(int map, int mx, int my, int tile) {
    TileMap& shown = project.maps[std::size_t(map)];
    if (mx < 0 || my < 0 || mx >= shown.width || my >= shown.height) return;
    const auto cell = std::uint32_t(my) * std::uint32_t(shown.width) + std::uint32_t(mx);
    if (shown.cells[cell] == tile) return;
    // The byte is logged before it is overwritten, and only while no copy of the maps exists,
    // since such a copy already holds it.
    if (stepOpen_ && !stepMapsBefore_) stepCells_.push_back({map, cell, shown.cells[cell], Byte(tile)});
    shown.cells[cell] = Byte(tile);
    state.Modified = true;
}

namespace {

// Guards the paint methods, which make the map current once this passes, even if the position then
// falls outside it. With no metatiles nothing can be painted.
bool Paints(const EditorSession& session, int map, int tile) {
    return map >= 0 && map < session.MapCount() && tile >= 0 && tile < session.MetatileCount();
}

}  // namespace

void EditorSession::PaintMapCell(int map, int mx, int my, int tile) {
    if (!Paints(*this, map, tile)) return;
    currentMap_ = map;
    setMapCell(map, mx, my, tile);
}

void EditorSession::PaintMapLine(int map, int x0, int y0, int x1, int y1, int tile) {
    if (!Paints(*this, map, tile)) return;
    currentMap_ = map;
    // ForEachCellBetween leaves out both ends, so they are painted here and after it. When the
    // ends are the same cell, the second call finds the tile already there and does nothing.
    setMapCell(map, x0, y0, tile);
    ForEachCellBetween(x0, y0, x1, y1, [&](int mx, int my) { setMapCell(map, mx, my, tile); });
    setMapCell(map, x1, y1, tile);
}

void EditorSession::FillMapRect(int map, int x0, int y0, int x1, int y1, int tile) {
    if (!Paints(*this, map, tile)) return;
    currentMap_ = map;
    const TileMap& shown = project.maps[std::size_t(map)];
    // The corners may come in any order and lie outside the map. A rectangle wholly outside gives
    // an empty range: columns 25 to 30 on a map 20 wide become left 25 and right 19, and the loop
    // does not run.
    const int left = std::max(0, std::min(x0, x1)), right = std::min(shown.width - 1, std::max(x0, x1));
    const int top = std::max(0, std::min(y0, y1)), bottom = std::min(shown.height - 1, std::max(y0, y1));
    for (int my = top; my <= bottom; ++my)
        for (int mx = left; mx <= right; ++mx) setMapCell(map, mx, my, tile);
}

// Also selects the metatile it finds. Outside the map it returns -1 and keeps the selection; the
// current map does not change in either case.
int EditorSession::PickMapCell(int map, int mx, int my) {
    if (map < 0 || map >= MapCount()) return -1;
    const TileMap& shown = project.maps[std::size_t(map)];
    if (mx < 0 || my < 0 || mx >= shown.width || my >= shown.height) return -1;
    currentMetatile_ = shown.cells[std::size_t(my) * std::size_t(shown.width) + std::size_t(mx)];
    return currentMetatile_;
}

}  // namespace tavik
