#pragma once
// A core Raster seen as a QImage. Raster pixels already have the layout of
// QImage::Format_RGB32, so no conversion is needed.

#include <QImage>

#include "view/Raster.h"

namespace tavik {

// The raster's pixels seen as an image, without copying them: valid only while
// the raster lives and keeps its size.
inline QImage WrapRaster(const Raster& raster) {
    return QImage(reinterpret_cast<const uchar*>(raster.data()), raster.width(), raster.height(),
                  qsizetype(raster.width()) * 4, QImage::Format_RGB32);
}

// An image of its own, independent of the raster.
inline QImage ToImage(const Raster& raster) { return WrapRaster(raster).copy(); }

}  // namespace tavik
