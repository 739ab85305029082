#pragma once
// A project: what a game draws with one character set. The characters and
// sprites of a graphics set, any number of screens over those characters,
// metatiles and the maps made of them, the sprites placed on each screen,
// sprite objects (stacked sprites with frames) and full-bitmap pictures.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/GraphicsSet.h"

namespace tavik {

constexpr int kScreenCells = kScreenColumns * kScreenRows;
// Character numbers of a 32 x 24 screen, row by row.
using ScreenCells = std::array<Byte, kScreenCells>;
inline int ScreenCellIndex(int column, int row) { return row * kScreenColumns + column; }

// Names of screens, maps, objects and bitmaps: C identifiers of 1 to 31
// characters, unique across the four kinds (the exports make symbols of them).
constexpr std::size_t kMaxProjectNameLength = 31;
bool IsProjectName(std::string_view name);
// The kinds of item a name is given to.
enum class ProjectItemKind { Screen, Map, Object, Bitmap };

// A sprite placed on a screen: one sprite in its own colour, or a frame of an
// object with its layers in their order. (x, y) is the top-left pixel.
struct SpritePlacement {
    // Empty for a single sprite.
    std::string object;
    int sprite = 0;  // a single sprite's number
    int frame = 0;   // an object's frame
    int x = 0;       // -32..255
    int y = 0;       // -31..191
    bool operator==(const SpritePlacement&) const = default;
};
constexpr int kMinPlacementX = -32, kMaxPlacementX = 255;
constexpr int kMinPlacementY = -31, kMaxPlacementY = 191;
// Where a sprite's top-left pixel can be and the chip still show it.
inline bool IsPlacementPosition(int x, int y) {
    return x >= kMinPlacementX && x <= kMaxPlacementX && y >= kMinPlacementY && y <= kMaxPlacementY;
}

struct ProjectScreen {
    std::string name;
    ScreenCells cells{};
    std::vector<SpritePlacement> sprites;
    bool operator==(const ProjectScreen&) const = default;
};

// Every metatile is width x height characters, row by row.
struct MetatileSet {
    int width = 2;   // 1..4
    int height = 2;  // 1..4
    std::vector<std::vector<Byte>> tiles;
    bool operator==(const MetatileSet&) const = default;
};
constexpr int kMaxMetatileSide = 4;
constexpr int kMaxMetatiles = 256;

// A map of width x height map cells, each a metatile number, row by row.
struct TileMap {
    std::string name;
    int width = 1;   // 1..kMaxMapSide
    int height = 1;  // 1..kMaxMapSide
    std::vector<Byte> cells;
    bool operator==(const TileMap&) const = default;
};
constexpr int kMaxMapSide = 1024;

struct ObjectLayer {
    int sprite = 0;  // 0..63
    int dx = 0;      // -16..16
    int dy = 0;      // -16..16
    bool operator==(const ObjectLayer&) const = default;
};
struct ObjectFrame {
    int ticks = 1;  // 1..255 display frames
    std::vector<ObjectLayer> layers;  // 1..4, the first on top
    bool operator==(const ObjectFrame&) const = default;
};
struct SpriteObject {
    std::string name;
    std::vector<ObjectFrame> frames;  // 1..64
    bool operator==(const SpriteObject&) const = default;
};
constexpr int kMaxObjectFrames = 64;
constexpr int kMaxObjectLayers = 4;
constexpr int kMinLayerOffset = -16, kMaxLayerOffset = 16;
constexpr int kMaxFrameTicks = 255;

// A picture in the chip's full bitmap mode: each third of the screen has its
// own 256 characters. Cell (c, r) shows character cells[r * 32 + c] of third
// r / 8.
constexpr int kBitmapThirds = 3;
constexpr int kBitmapCharacters = kBitmapThirds * kCharacters;
struct Bitmap {
    std::string name;
    std::array<CharacterRows, kBitmapCharacters> patterns{};
    std::array<CharacterRows, kBitmapCharacters> colors{};
    ScreenCells cells{};
    bool operator==(const Bitmap&) const = default;
};

struct Project {
    // The characters and sprites. Its name table is not part of the project:
    // the screens hold the cells.
    GraphicsSet set;
    std::vector<ProjectScreen> screens;  // at least one
    MetatileSet metatiles;
    std::vector<TileMap> maps;
    std::vector<SpriteObject> objects;
    std::vector<Bitmap> bitmaps;
    bool operator==(const Project&) const = default;
};

// The cells of a screen from a set's name table, and back.
ScreenCells ScreenCellsOf(const GraphicsSet& set);
void SetNameTable(GraphicsSet& set, const ScreenCells& cells);

// A project of one screen "screen0" over the tables of set (its name table
// becomes the screen), with 2 x 2 metatiles and nothing else.
Project ProjectOfSet(const GraphicsSet& set);

}  // namespace tavik
