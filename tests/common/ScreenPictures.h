#pragma once
// The screen of a set as the views draw it, and a raster as a picture for
// the importer.

#include "model/GraphicsSet.h"
#include "picture/PictureImport.h"
#include "view/Render.h"

namespace tavik::test_support {

inline Raster ScreenRaster(const GraphicsSet& set) {
    Raster raster(picture::kScreenWidth, picture::kScreenHeight, 0);
    DrawScreen(raster, Palette(), set);
    return raster;
}

inline picture::RgbaImage PictureOfRaster(const Raster& raster) {
    picture::RgbaImage image(raster.width(), raster.height());
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x) {
            const Rgb32 v = raster.pixel(x, y);
            image.set(x, y, int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255));
        }
    return image;
}

}  // namespace tavik::test_support
