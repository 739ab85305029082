#pragma once
// Whole-view images of a graphics set, drawn as the editor's views draw them,
// for output outside the editor (images of a file, previews).

#include "model/GraphicsSet.h"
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

// Each pixel becomes a factor x factor square (no smoothing); factor >= 1.
Raster ScaleRaster(const Raster& source, int factor);

}  // namespace tavik
