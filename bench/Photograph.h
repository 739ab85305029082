#pragma once
// A 256 x 192 photograph-like picture generated here (smooth shading, soft
// shapes and grain, every cell distinct), the same on every run.

#include <algorithm>
#include <cmath>
#include <random>

#include "model/GraphicsSet.h"
#include "picture/PictureImport.h"

namespace tavik::bench {

inline picture::RgbaImage Photograph() {
    picture::RgbaImage image(picture::kScreenWidth, picture::kScreenHeight);
    std::mt19937 random(2024);
    std::normal_distribution<double> grain(0, 18);
    for (int y = 0; y < picture::kScreenHeight; ++y)
        for (int x = 0; x < picture::kScreenWidth; ++x) {
            const double sky = y / 191.0, sun = std::exp(-(std::pow(x - 180, 2) + std::pow(y - 50, 2)) / 900.0);
            const double hill = y > 120 + 20 * std::sin(x / 30.0) ? 1 : 0;
            double r = 70 + 120 * sky + 150 * sun, g = 110 + 60 * sky + 120 * sun, b = 200 - 80 * sky + 30 * sun;
            if (hill) r = 40 + 30 * std::sin(x / 7.0 + y / 9.0), g = 110 + 40 * std::cos(x / 11.0), b = 40;
            auto c = [&](double v) { return int(std::clamp(v + grain(random), 0.0, 255.0)); };
            image.set(x, y, c(r), c(g), c(b));
        }
    return image;
}

}  // namespace tavik::bench
