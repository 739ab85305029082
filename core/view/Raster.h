#pragma once
// A plain 24-bit colour raster: the pixels of a view's image. Pixels are 0xFFRRGGBB, the layout of QImage::Format_RGB32.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavik {

using Rgb32 = std::uint32_t;

constexpr Rgb32 MakeRgb32(int r, int g, int b) { return 0xFF000000u | (Rgb32(r) << 16) | (Rgb32(g) << 8) | Rgb32(b); }

class Raster {
public:
    Raster(int width, int height, Rgb32 fill) : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const Rgb32* data() const { return pixels_.data(); }
    // Pixel row y (0..height-1): width() pixels.
    Rgb32* row(int y) { return pixels_.data() + std::size_t(y) * width_; }
    const Rgb32* row(int y) const { return pixels_.data() + std::size_t(y) * width_; }
    bool contains(int x, int y, int w, int h) const { return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width_ && y + h <= height_; }

    Rgb32 pixel(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
    void setPixel(int x, int y, Rgb32 color) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[std::size_t(y) * width_ + x] = color;
    }
    // Covers x..x+w-1, y..y+h-1, clipped to the raster.
    void fillRect(int x, int y, int w, int h, Rgb32 color) {
        const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
        x = std::max(x, 0);
        y = std::max(y, 0);
        if (x >= x1 || y >= y1) return;  // wholly outside
        for (int row = y; row < y1; ++row) std::fill(&pixels_[std::size_t(row) * width_ + x], &pixels_[std::size_t(row) * width_ + x1], color);
    }
    void fill(Rgb32 color) { std::fill(pixels_.begin(), pixels_.end(), color); }
    // One-pixel outline of the w x h square at (x, y), corners included.
    void outlineRect(int x, int y, int w, int h, Rgb32 color) {
        fillRect(x, y, w, 1, color);
        fillRect(x, y + h - 1, w, 1, color);
        fillRect(x, y, 1, h, color);
        fillRect(x + w - 1, y, 1, h, color);
    }

    bool operator==(const Raster&) const = default;

private:
    int width_;
    int height_;
    std::vector<Rgb32> pixels_;
};

// A one-pixel outline of the w x h rectangle at (x, y), corners included,
// shown over a view's image.
struct OutlineRect {
    int x, y, w, h;
    Rgb32 color;
    bool operator==(const OutlineRect&) const = default;
};

// A view: one image that every drawing goes into and that the widget paints,
// and the outline drawn on the visible surface alone (the selection outline),
// which the widget paints over the image. show() makes the drawn image the
// visible one: the outline goes with it.
struct Surface {
    static constexpr Rgb32 kNavy = MakeRgb32(0, 0, 64);  // before the first drawing

    Surface(int width, int height) : image(width, height, kNavy) {}
    void show() { outline.reset(); }
    // What the user sees: the image with the outline over it.
    Raster visible() const {
        Raster shown = image;
        if (outline) shown.outlineRect(outline->x, outline->y, outline->w, outline->h, outline->color);
        return shown;
    }

    Raster image;
    std::optional<OutlineRect> outline;
};

}  // namespace tavik
