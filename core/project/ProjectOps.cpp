/*
 * Checks names, edits a project's maps and metatiles, and turns sprite placements into the bytes
 * of the chip's sprite attribute table. The edits that can be refused report the reason as text,
 * empty on success, and change their target only after the last check has passed. Sprites go from
 * a screen's placements through ExpandPlacements, which calls PlacementEntries for each, to the
 * entries that SpriteAttributeBytes lays out. No state is kept between calls.
 */
#include "project/ProjectOps.h"

#include <algorithm>

#include "export/ProjectExport.h"

namespace tavik {

std::string NameRefusal(const Project& project, std::string_view name, std::string_view except,
                        std::optional<ProjectItemKind> kind) {
    if (!IsProjectName(name))
        return "\"" + std::string(name) + "\" is not a name: 1 to 31 letters, digits and _, not beginning with a digit";
    // Keeping the old name has to pass before the search below, which would find the item itself.
    // An empty name is already refused, so the default empty except matches nothing here.
    if (name == except) return {};
    const auto taken = [&](const auto& items) {
        return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.name == name; });
    };
    if (taken(project.screens) || taken(project.maps) || taken(project.objects) || taken(project.bitmaps))
        return "\"" + std::string(name) + "\" is already the name of a screen, map, object or bitmap";
    // Without a kind both rounds run; an object or bitmap skips both, so its name meets no symbol
    // check.
    for (const ProjectItemKind named : {ProjectItemKind::Screen, ProjectItemKind::Map}) {
        if (kind && *kind != named) continue;
        ExportNames names;
        // Builds the names as they would stand after the change: the renamed item drops out of its
        // own kind's list and the new name goes in at the end.
        const auto others = [&](const auto& items, ProjectItemKind itemKind, std::vector<std::string>& list) {
            for (const auto& item : items)
                if (itemKind != named || item.name != except) list.push_back(item.name);
            if (itemKind == named) list.emplace_back(name);
        };
        others(project.screens, ProjectItemKind::Screen, names.screens);
        others(project.maps, ProjectItemKind::Map, names.maps);
        if (std::string clash = ExportSymbolClash(names, ExportOwner(named, name)); !clash.empty()) return clash;
    }
    return {};
}

int MapCharacterAt(const MetatileSet& metatiles, const TileMap& map, int cx, int cy) {
    // Needed before the divisions, which round toward zero: with 2 x 2 metatiles, cx = -1 would
    // give map column 0. Inside, cx = 5, cy = 3 on a map 16 wide reads cell 1 * 16 + 2 = 18, then
    // column 1, row 1 of that metatile.
    if (cx < 0 || cy < 0 || cx >= MapCharacterWidth(metatiles, map) || cy >= MapCharacterHeight(metatiles, map)) return 0;
    const int tile = map.cells[std::size_t(cy / metatiles.height) * std::size_t(map.width) + std::size_t(cx / metatiles.width)];
    return MetatileCharacter(metatiles, tile, cx % metatiles.width, cy % metatiles.height);
}

std::string ResizeMap(TileMap& map, int width, int height) {
    if (width < 1 || width > kMaxMapSide || height < 1 || height > kMaxMapSide)
        return "a map is 1 to " + std::to_string(kMaxMapSide) + " map cells wide and high, not " + std::to_string(width) +
               " x " + std::to_string(height);
    // A new array is needed because the row stride changes: going from 3 to 5 wide, row 1 moves
    // from index 3 to 5. The copy reads the old width, so the fields change only afterwards.
    std::vector<Byte> cells(std::size_t(width) * std::size_t(height), 0);
    for (int row = 0; row < std::min(height, map.height); ++row)
        std::copy_n(map.cells.begin() + std::ptrdiff_t(row) * map.width, std::min(width, map.width),
                    cells.begin() + std::ptrdiff_t(row) * width);
    map.width = width;
    map.height = height;
    map.cells = std::move(cells);
    return {};
}

MetatilesFromScreenResult MetatilesFromScreen(Project& project, const ScreenCells& cells, const std::string& mapName) {
    MetatilesFromScreenResult result;
    if (std::string refusal = NameRefusal(project, mapName, {}, ProjectItemKind::Map); !refusal.empty()) {
        result.refusal = std::move(refusal);
        return result;
    }
    const int w = project.metatiles.width, h = project.metatiles.height;
    // Rounds up so that a partial block gets a map cell: with w = 3, (32 + 2) / 3 = 11 cells cover
    // 33 characters.
    TileMap map{mapName, (kScreenColumns + w - 1) / w, (kScreenRows + h - 1) / h, {}};
    std::vector<std::vector<Byte>> tiles = project.metatiles.tiles;
    for (int my = 0; my < map.height; ++my)
        for (int mx = 0; mx < map.width; ++mx) {
            std::vector<Byte> block(std::size_t(w * h), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int column = mx * w + x, row = my * h + y;
                    if (column < kScreenColumns && row < kScreenRows)
                        block[std::size_t(y * w + x)] = cells[ScreenCellIndex(column, row)];
                }
            auto found = std::find(tiles.begin(), tiles.end(), block);
            if (found == tiles.end()) {
                // Tested only when a block is new, so a full set still serves a screen that reuses
                // it. The limit also keeps each index within a Byte cell.
                if (tiles.size() == std::size_t(kMaxMetatiles)) {
                    return {"the screen needs more metatiles than the " + std::to_string(kMaxMetatiles) + " a project can hold"};
                }
                tiles.push_back(std::move(block));
                // push_back may move the storage, so found is set again.
                found = tiles.end() - 1;
                ++result.added;
            } else if (found - tiles.begin() < std::ptrdiff_t(project.metatiles.tiles.size())) {
                // Counts blocks, not distinct metatiles. The project's own list still has its old
                // size here, so with 10 metatiles before, a repeat of new metatile 10 counts as
                // neither added nor reused.
                ++result.reused;
            }
            map.cells.push_back(Byte(found - tiles.begin()));
        }
    project.metatiles.tiles = std::move(tiles);
    project.maps.push_back(std::move(map));
    return result;
}

std::vector<std::string> MapsUsingMetatile(const Project& project, int tile) {
    std::vector<std::string> names;
    // tile must be 0..255: the cast would search for 256 as 0.
    for (const TileMap& map : project.maps)
        if (std::find(map.cells.begin(), map.cells.end(), Byte(tile)) != map.cells.end()) names.push_back(map.name);
    return names;
}

std::array<bool, kCharacters> CharactersInUse(const Project& project) {
    std::array<bool, kCharacters> used{};
    for (const ProjectScreen& screen : project.screens)
        for (const Byte c : screen.cells) used[c] = true;
    // A metatile counts even when no map uses it.
    for (const std::vector<Byte>& tile : project.metatiles.tiles)
        for (const Byte c : tile) used[c] = true;
    return used;
}

namespace {

// The chip shows a sprite one line below its stored vertical position, hence y - 1: y = 0 becomes
// 255. For y in -31..191 this gives 224..255 or 0..190, never the end mark 208. A negative x is
// stored 32 higher with the early clock bit, which shifts the sprite 32 pixels left: -5 becomes
// 27.
SpriteAttribute Entry(const GraphicsSet& set, int sprite, int x, int y) {
    const bool early = x < 0;
    return SpriteAttribute{Byte((y - 1) & 255), Byte(early ? x + 32 : x), Byte(4 * sprite),
                           Byte((set.SpriteColorTable[std::size_t(sprite)] & 15) | (early ? 0x80 : 0))};
}

}  // namespace

std::vector<SpriteAttribute> PlacementEntries(const Project& project, const SpritePlacement& placement) {
    if (placement.object.empty()) return {Entry(project.set, placement.sprite, placement.x, placement.y)};
    std::vector<SpriteAttribute> entries;
    const auto object = std::find_if(project.objects.begin(), project.objects.end(),
                                     [&](const SpriteObject& o) { return o.name == placement.object; });
    for (const ObjectLayer& layer : object->frames[std::size_t(placement.frame)].layers) {
        const int x = placement.x + layer.dx, y = placement.y + layer.dy;
        // An offset can carry a layer out of range, and a Byte would wrap it: 250 + 16 = 266 would
        // show at 10.
        if (IsPlacementPosition(x, y)) entries.push_back(Entry(project.set, layer.sprite, x, y));
    }
    return entries;
}

std::vector<SpriteAttribute> ExpandPlacements(const Project& project, const ProjectScreen& screen) {
    std::vector<SpriteAttribute> entries;
    // Earlier placements win, and the limit can split an object: after 30 entries, a four-layer
    // frame keeps its first two layers.
    for (const SpritePlacement& placement : screen.sprites)
        for (const SpriteAttribute& entry : PlacementEntries(project, placement))
            if (entries.size() < std::size_t(kHardwareSprites)) entries.push_back(entry);
    return entries;
}

std::array<Byte, kHardwareSprites * 4> SpriteAttributeBytes(const std::vector<SpriteAttribute>& entries) {
    std::array<Byte, kHardwareSprites * 4> bytes{};
    const std::size_t count = std::min(entries.size(), std::size_t(kHardwareSprites));
    for (std::size_t i = 0; i < count; ++i) std::copy(entries[i].begin(), entries[i].end(), bytes.begin() + std::ptrdiff_t(4 * i));
    // Three entries put the mark at byte 12. With all 32 in use the index would be 128, past the
    // array.
    if (count < std::size_t(kHardwareSprites)) bytes[4 * count] = kSpriteListEnd;
    return bytes;
}

}  // namespace tavik
