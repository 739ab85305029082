#pragma once
// Operations on a project's screens, metatiles and maps, and what its
// sprites make of the chip's sprite attribute table.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/ExportTables.h"
#include "project/Project.h"

namespace tavik {

// Why name cannot be given to a new screen, map, object or bitmap (not a
// name, used by one of the four kinds, or, for a screen or map, making a
// symbol that another's makes in an export: ExportSymbolClash); empty when
// it can. except is the name of the item of that kind being renamed. With
// no kind, the name must do for a screen and for a map.
std::string NameRefusal(const Project& project, std::string_view name, std::string_view except = {},
                        std::optional<ProjectItemKind> kind = std::nullopt);

// The character at (column, row) of metatile tile.
inline int MetatileCharacter(const MetatileSet& metatiles, int tile, int column, int row) {
    return metatiles.tiles[std::size_t(tile)][std::size_t(row * metatiles.width + column)];
}

// The character a map shows at character column cx, row cy; past its right
// or bottom edge (or left of or above it) character 0, as the game's
// tavik_map_draw shows there.
int MapCharacterAt(const MetatileSet& metatiles, const TileMap& map, int cx, int cy);

// A map's size in characters.
inline int MapCharacterWidth(const MetatileSet& metatiles, const TileMap& map) { return map.width * metatiles.width; }
inline int MapCharacterHeight(const MetatileSet& metatiles, const TileMap& map) { return map.height * metatiles.height; }

// Keeps the top-left width x height cells; new cells hold metatile 0. A size
// outside 1..kMaxMapSide is refused (the map is left as it was).
std::string ResizeMap(TileMap& map, int width, int height);

struct MetatilesFromScreenResult {
    std::string refusal;  // empty when done
    int added = 0;        // metatiles that were not in the project yet
    int reused = 0;       // blocks equal to a metatile already there
};
// Cuts a screen into blocks of the project's metatile size, left to right and
// top to bottom (blocks that pass the screen's right or bottom edge are
// filled with character 0), adds each block that is not a metatile yet, and
// appends a map named mapName of the screen's size in map cells made of
// them. Refused, with the project as it was, when the name is refused or
// the metatiles would pass kMaxMetatiles.
MetatilesFromScreenResult MetatilesFromScreen(Project& project, const ScreenCells& cells, const std::string& mapName);

// The maps that use metatile tile, by name; empty when none (it may go).
std::vector<std::string> MapsUsingMetatile(const Project& project, int tile);

// The characters that a screen or a metatile holds (a map holds characters
// only through its metatiles; a bitmap has characters of its own).
std::array<bool, kCharacters> CharactersInUse(const Project& project);

// One entry of the sprite attribute table: vertical position, horizontal
// position, pattern number (4 per 16 x 16 sprite), colour with the early
// clock bit 0x80.
using SpriteAttribute = std::array<Byte, 4>;
constexpr int kHardwareSprites = 32;

// The entries one placement makes: one for a sprite; for an object, one per
// layer of its frame whose position is inside the placement ranges. The
// object must exist and have the frame (ProjectRefusal holds).
std::vector<SpriteAttribute> PlacementEntries(const Project& project, const SpritePlacement& placement);

// A screen's placements expanded as the chip takes them, in list order;
// entries past kHardwareSprites are dropped (ProjectRefusal refuses them).
std::vector<SpriteAttribute> ExpandPlacements(const Project& project, const ProjectScreen& screen);

// The 128 bytes of the sprite attribute table of those entries: the end
// entry (vertical position 208) after the last unless there are 32, every
// byte after it zero.
std::array<Byte, kHardwareSprites * 4> SpriteAttributeBytes(const std::vector<SpriteAttribute>& entries);

}  // namespace tavik
