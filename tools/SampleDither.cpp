// The gray and 8-bit copies of a painted scene, for the samples in those formats.

#include "SamplePainting.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The 8 x 8 Bayer matrix: thresholds spread evenly over every small neighbourhood.
constexpr uint8_t kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                  {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                  {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                  {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

constexpr int kCubeLevels = 6;
constexpr int kGrayLevels = 40;
constexpr int kCubeSize = kCubeLevels * kCubeLevels * kCubeLevels;

// Level 0..levels-1 of a channel value, rounded up or down as the threshold says.
int DitherLevel(double v, int levels, double threshold) {
    const double f = std::clamp(v, 0.0, 255.0) / 255.0 * (levels - 1);
    const int base = int(f);
    return std::min(levels - 1, base + (f - base > threshold ? 1 : 0));
}

} // namespace

void ToGray(TFastDIB& dib) {
    TPainter p(dib);
    p.Modify(0, dib.Height(), [](int, int, TRgb c) {
        const double l = 0.299 * c.R + 0.587 * c.G + 0.114 * c.B;
        return TRgb{l, l, l};
    });
}

void DitherTo8Bit(const TFastDIB& src, TFastDIB& dst) {
    if (src.Bpp() != 24)
        throw std::invalid_argument("Dithering needs a 24-bit image");
    dst.SetSize(src.Width(), src.Height(), 8);
    std::vector<TRGBQuad>& colors = dst.Colors();
    for (int i = 0; i < kCubeSize; ++i) {
        const int r = i / (kCubeLevels * kCubeLevels);
        const int g = (i / kCubeLevels) % kCubeLevels;
        const int b = i % kCubeLevels;
        colors[size_t(i)] = {uint8_t(b * 51), uint8_t(g * 51), uint8_t(r * 51), 0};
    }
    for (int i = 0; i < kGrayLevels; ++i) {
        const uint8_t v = ToByte(i * 255.0 / (kGrayLevels - 1));
        colors[size_t(kCubeSize + i)] = {v, v, v, 0};
    }
    for (int y = 0; y < src.Height(); ++y) {
        const uint8_t* in = src.Scanline(y);
        uint8_t* out = dst.Scanline(y);
        for (int x = 0; x < src.Width(); ++x) {
            const double b = in[3 * x];
            const double g = in[3 * x + 1];
            const double r = in[3 * x + 2];
            const double threshold = (kBayer[y & 7][x & 7] + 0.5) / 64;
            const double spread = std::max({r, g, b}) - std::min({r, g, b});
            // Near-neutral pixels take the fine gray ramp; the cube's grays are too far apart.
            if (spread <= 12) {
                out[x] = uint8_t(kCubeSize + DitherLevel((r + g + b) / 3, kGrayLevels, threshold));
            } else {
                out[x] = uint8_t(DitherLevel(r, kCubeLevels, threshold) * 36 +
                                 DitherLevel(g, kCubeLevels, threshold) * 6 +
                                 DitherLevel(b, kCubeLevels, threshold));
            }
        }
    }
}
