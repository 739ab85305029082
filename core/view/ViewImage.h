#pragma once
// Whole-view images of a graphics set, drawn as the editor's views draw them,
// for output outside the editor (images of a file, previews).

#include <cstdint>

#include "model/GraphicsSet.h"
#include "project/Project.h"
#include "view/Raster.h"

namespace tavik {

enum class ViewKind {
    Screen,     // 256 x 192, zoom 1
    Patterns,   // 512 x 128, the pattern table at zoom 2, without selection outline
    Character,  // 80 x 80, one character at zoom 10
    Sprite,     // 128 x 128, one sprite at zoom 8 in its colour on colour 0
};

// The view's image; index is the character (0..255) or sprite (0..63) and is
// wrapped into range.
Raster DrawViewImage(const GraphicsSet& set, const Palette& palette, ViewKind kind, int index = 0);

// The largest whole-map image DrawMapImage draws: at most this many pixels a
// side (2^28 pixels, 1 GiB, in all).
constexpr std::int64_t kMaxMapImageSide = 16384;
// The size of the image of a whole map at zoom: MW x W x 8 x zoom by
// MH x H x 8 x zoom pixels.
std::int64_t MapImageWidth(const MetatileSet& metatiles, const TileMap& map, int zoom);
std::int64_t MapImageHeight(const MetatileSet& metatiles, const TileMap& map, int zoom);
inline bool FitsMapImage(const MetatileSet& metatiles, const TileMap& map, int zoom) {
    const std::int64_t width = MapImageWidth(metatiles, map, zoom), height = MapImageHeight(metatiles, map, zoom);
    return width <= kMaxMapImageSide && height <= kMaxMapImageSide;
}

// A whole map over the project's characters, each character drawn as the
// screen view draws it, at zoom (no smoothing). The map must be of the
// project and FitsMapImage.
Raster DrawMapImage(const Project& project, const TileMap& map, const Palette& palette, int zoom);

// Each pixel becomes a factor x factor square (no smoothing); factor >= 1.
Raster ScaleRaster(const Raster& source, int factor);

}  // namespace tavik
