#pragma once
// Perceptual colour distance: sRGB to CIELAB (D65) and the CIEDE2000
// difference.

namespace tavik::picture {

struct Lab {
    double L = 0, a = 0, b = 0;
};

Lab SrgbToLab(double r, double g, double b);  // components 0..255
double DeltaE2000(const Lab& x, const Lab& y);

}  // namespace tavik::picture
