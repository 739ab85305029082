/*
 * Each call builds a navy Raster of the size its view needs, hands it to the shared drawing
 * functions and returns it, so nothing is kept between calls. Map images are measured by
 * MapImageWidth and MapImageHeight, then drawn cell by cell on the same grid. ScaleRaster enlarges
 * a finished image.
 */
#include "view/ViewImage.h"

#include "project/ProjectOps.h"
#include "view/Render.h"

namespace tavik {

Raster DrawViewImage(const GraphicsSet& set, const Palette& palette, ViewKind kind, int index) {
    switch (kind) {
    case ViewKind::Screen: {
        Raster image(256, 192, Surface::kNavy);
        DrawScreen(image, palette, set);
        return image;
    }
    case ViewKind::Patterns: {
        Raster image(512, 128, Surface::kNavy);
        DrawPatternTable(image, palette, set);
        return image;
    }
    case ViewKind::Character: {
        Raster image(80, 80, Surface::kNavy);
        // The mask wraps because kCharacters, 256, is a power of two: index 300 draws character 44
        // and -1 draws 255.
        DrawCharacterRows(image, palette, set, index & (kCharacters - 1), 0, 0, 10);
        return image;
    }
    case ViewKind::Sprite: {
        Raster image(128, 128, Surface::kNavy);
        const int s = index & (kSprites - 1);
        DrawSpriteRaster(image, palette, set.SpritePatternTable[s], set.SpriteColorTable[s]);
        return image;
    }
    }
    return Raster(1, 1, Surface::kNavy);
}

namespace {

constexpr int kCharacterPixels = 8;  // a character's side at zoom 1

}  // namespace

std::int64_t MapImageWidth(const MetatileSet& metatiles, const TileMap& map, int zoom) {
    // Widened before multiplying, so a huge map gives its true size for FitsMapImage to compare
    // instead of overflowing int.
    return std::int64_t(MapCharacterWidth(metatiles, map)) * kCharacterPixels * zoom;
}

std::int64_t MapImageHeight(const MetatileSet& metatiles, const TileMap& map, int zoom) {
    return std::int64_t(MapCharacterHeight(metatiles, map)) * kCharacterPixels * zoom;
}

Raster DrawMapImage(const Project& project, const TileMap& map, const Palette& palette, int zoom) {
    const MetatileSet& metatiles = project.metatiles;
    // The narrowing to int relies on the map having passed FitsMapImage.
    Raster image(int(MapImageWidth(metatiles, map, zoom)), int(MapImageHeight(metatiles, map, zoom)), Surface::kNavy);
    const int side = kCharacterPixels * zoom;
    for (int cy = 0; cy < MapCharacterHeight(metatiles, map); ++cy)
        for (int cx = 0; cx < MapCharacterWidth(metatiles, map); ++cx)
            DrawCharacterRows(image, palette, project.set, MapCharacterAt(metatiles, map, cx, cy), cx * side, cy * side, zoom);
    return image;
}

Raster ScaleRaster(const Raster& source, int factor) {
    // A factor of 1 or less gives an unscaled copy.
    if (factor <= 1) return source;
    Raster scaled(source.width() * factor, source.height() * factor, 0);
    // At factor 3, source pixel (2, 1) fills columns 6 to 8 and rows 3 to 5.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) scaled.fillRect(x * factor, y * factor, factor, factor, source.pixel(x, y));
    return scaled;
}

}  // namespace tavik
