#pragma once
// Small rasters the tests start from, and the comparisons of colours and rasters they share.

#include "pictures/FastDib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

// A w x h image of bpp bits per pixel (24 or 32), every pixel in colour c.
inline TFastDIB Solid(int w, int h, int bpp, TColor c) {
    TFastDIB dib;
    dib.SetSize(w, h, bpp);
    dib.Fill(c);
    return dib;
}

// A picture whose neighbouring pixels all differ (two gradients and a fine pattern), so that a
// region taken from the wrong place, or an enlargement of a smaller copy, shows.
inline TFastDIB DetailPicture(int w, int h, int seed = 0) {
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib.SetPixel(x, y,
                         RGBColor(uint8_t(x * 255 / std::max(1, w - 1)),
                                  uint8_t(y * 255 / std::max(1, h - 1)),
                                  uint8_t((x * 7 + y * 13 + seed) & 255)));
    return dib;
}

// A ramp from black to white, one gray level a column, 256 x h at 24 bits.
inline TFastDIB GrayRamp(int h) {
    TFastDIB ramp;
    ramp.SetSize(256, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 256; ++x)
            ramp.SetPixel(x, y, RGBColor(uint8_t(x), uint8_t(x), uint8_t(x)));
    return ramp;
}

// The largest difference of one channel between two colours.
inline int ColourDistance(TColor a, TColor b) {
    return std::max({std::abs(ColorRed(a) - ColorRed(b)), std::abs(ColorGreen(a) - ColorGreen(b)),
                     std::abs(ColorBlue(a) - ColorBlue(b))});
}

// "(red, green, blue)".
inline std::string ColourText(TColor c) {
    return "(" + std::to_string(ColorRed(c)) + ", " + std::to_string(ColorGreen(c)) + ", " +
           std::to_string(ColorBlue(c)) + ")";
}

// Two rasters of one size and depth whose every pixel is the same; otherwise where they first
// differ.
inline ::testing::AssertionResult SameRaster(const TFastDIB& a, const TFastDIB& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Bpp() != b.Bpp())
        return ::testing::AssertionFailure()
               << a.Width() << " x " << a.Height() << " at " << a.Bpp() << " bits against "
               << b.Width() << " x " << b.Height() << " at " << b.Bpp() << " bits";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << ColourText(a.Pixel(x, y))
                       << " against " << ColourText(b.Pixel(x, y));
    return ::testing::AssertionSuccess();
}
