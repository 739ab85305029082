#pragma once
// The program's icon, pixel art in the chip's colours: a 32-pixel master
// design and 24- and 16-pixel ones drawn on their own, all in AppIcon.cpp.

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <vector>

namespace tavik {

// The sizes the icon is drawn at, in pixels: 16 24 32 48 64 128 256.
const std::vector<int>& AppIconSizes();
// The icon at one of AppIconSizes() (ARGB32, transparent where nothing is
// drawn): 16, 24 and 32 are their designs, 48 the 24 design twice, 64, 128
// and 256 the master 2, 4 and 8 times, nearest neighbour. A null image for
// any other size.
QImage AppIconImage(int size);
// Every size in one icon, each drawn when it is asked for.
QIcon AppIcon();
// The 32-pixel master as SVG: one crisp rectangle for each run of equal
// pixels in a row, viewBox 0 0 32 32.
QByteArray AppIconSvg();

}  // namespace tavik
