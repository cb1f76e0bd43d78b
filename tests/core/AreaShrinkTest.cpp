// Shrinking by area averaging: every pixel the mean of what it covers, and, on a picture with
// detail finer than the device pixels, no false patterns on the board or in the preview above a
// ratio of 1, while edges stay as sharp as the smaller size allows.

#include "pictures/AreaShrink.h"
#include "core/QdrError.h"
#include "game/BoardView.h"
#include "pictures/QdrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t NextRandom(uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
}

// The mean written out plainly: each source pixel weighs the area it shares with the output
// pixel, in units where a source pixel is dw x dh and an output pixel sw x sh; halves round up.
TFastDIB PlainAreaMean(const TFastDIB& src, int dw, int dh) {
    const int64_t sw = src.Width(), sh = src.Height();
    auto overlap = [](int64_t i, int64_t unitSrc, int64_t o, int64_t unitOut) {
        return std::max<int64_t>(0, std::min((i + 1) * unitSrc, (o + 1) * unitOut) -
                                        std::max(i * unitSrc, o * unitOut));
    };
    TFastDIB dst;
    dst.SetSize(dw, dh, src.Bpp());
    for (int oy = 0; oy < dh; ++oy)
        for (int ox = 0; ox < dw; ++ox) {
            int64_t total[3] = {};
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x) {
                    const int64_t w = overlap(x, dw, ox, sw) * overlap(y, dh, oy, sh);
                    const TColor c = src.Pixel(x, y);
                    total[0] += w * ColorRed(c);
                    total[1] += w * ColorGreen(c);
                    total[2] += w * ColorBlue(c);
                }
            const int64_t area = sw * sh;
            auto mean = [&](int64_t t) { return uint8_t((2 * t + area) / (2 * area)); };
            dst.SetPixel(ox, oy, RGBColor(mean(total[0]), mean(total[1]), mean(total[2])));
        }
    return dst;
}

} // namespace

TEST(ShrinkByArea, EveryPixelIsTheMeanOfTheSourcePixelsItCovers) {
    struct TCase {
        int SrcW, SrcH, DstW, DstH;
    };
    // Whole and fractional factors, one side kept, single rows and columns, widths whose rows
    // end exactly at a four-byte boundary and ones with padding.
    const TCase cases[] = {{3, 3, 2, 2},   {4, 4, 2, 2},    {7, 5, 3, 2},  {5, 7, 5, 3},
                           {9, 1, 4, 1},   {1, 9, 1, 2},    {1, 1, 1, 1},  {16, 12, 5, 5},
                           {31, 17, 7, 4}, {40, 30, 13, 9}, {301, 3, 7, 1}};
    uint32_t seed = 99;
    for (int bpp : {24, 32})
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::to_string(bpp) + " bits, " + std::to_string(c.SrcW) + "x" +
                         std::to_string(c.SrcH) + " to " + std::to_string(c.DstW) + "x" +
                         std::to_string(c.DstH));
            TFastDIB src;
            src.SetSize(c.SrcW, c.SrcH, bpp);
            for (int y = 0; y < c.SrcH; ++y)
                for (int x = 0; x < c.SrcW; ++x)
                    src.SetPixel(x, y,
                                 RGBColor(uint8_t(NextRandom(seed)), uint8_t(NextRandom(seed)),
                                          uint8_t(NextRandom(seed))));
            ASSERT_TRUE(CanShrinkByArea(src, c.DstW, c.DstH));
            TFastDIB dst;
            dst.SetSize(c.DstW, c.DstH, bpp);
            for (int y = 0; y < c.DstH; ++y) // row padding, which must stay untouched
                std::memset(dst.Scanline(y), 0xA5, size_t(dst.BytesPerLine()));
            ShrinkByArea(src, dst);
            const TFastDIB expected = PlainAreaMean(src, c.DstW, c.DstH);
            for (int y = 0; y < c.DstH; ++y) {
                for (int x = 0; x < c.DstW; ++x)
                    ASSERT_EQ(dst.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
                for (int b = c.DstW * (bpp / 8); b < dst.BytesPerLine(); ++b)
                    ASSERT_EQ(dst.Scanline(y)[b], 0xA5) << "row " << y;
            }
        }
}

TEST(ShrinkByArea, OnlySmallerPicturesOfTheSameDepth) {
    TFastDIB src;
    src.SetSize(10, 8, 24);
    EXPECT_FALSE(CanShrinkByArea(src, 11, 8));
    EXPECT_FALSE(CanShrinkByArea(src, 10, 9));
    EXPECT_FALSE(CanShrinkByArea(src, 0, 4));
    EXPECT_TRUE(CanShrinkByArea(src, 10, 8));
    TFastDIB other;
    other.SetSize(5, 4, 32);
    EXPECT_THROW(ShrinkByArea(src, other), EQdrError);
    // Where a side grows, the area rule hands over to the bilinear one.
    TFastDIB viaArea, viaBilinear;
    ResamplePicture(src, 20, 4, viaArea, TResampling::AreaAverage);
    ResamplePicture(src, 20, 4, viaBilinear, TResampling::Bilinear);
    ASSERT_EQ(viaArea.Width(), 20);
    EXPECT_EQ(std::memcmp(viaArea.Bits(), viaBilinear.Bits(), viaArea.SizeImage()), 0);
}

namespace {

// A zone plate: grey rings around the centre whose frequency grows with the distance r from it,
// r / (2 R) cycles per pixel with R the distance to a corner, up to half a cycle per pixel there.
// The phase c (x² + y²) is built from its parts along x and along y.
TFastDIB ZonePlate(int w, int h) {
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    const double c = M_PI / (2 * std::hypot(cx, cy));
    const size_t nw = static_cast<size_t>(w), nh = static_cast<size_t>(h);
    std::vector<double> cosX(nw), sinX(nw), cosY(nh), sinY(nh);
    for (int x = 0; x < w; ++x) {
        cosX[size_t(x)] = std::cos(c * (x - cx) * (x - cx));
        sinX[size_t(x)] = std::sin(c * (x - cx) * (x - cx));
    }
    for (int y = 0; y < h; ++y) {
        cosY[size_t(y)] = std::cos(c * (y - cy) * (y - cy));
        sinY[size_t(y)] = std::sin(c * (y - cy) * (y - cy));
    }
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = dib.Scanline(y);
        for (int x = 0; x < w; ++x) {
            const double v = cosX[size_t(x)] * cosY[size_t(y)] - sinX[size_t(x)] * sinY[size_t(y)];
            const uint8_t g = uint8_t(std::lround(127.5 + 127.0 * v));
            std::memset(row + 3 * x, g, 3);
        }
    }
    return dib;
}

// The root-mean-square distance from mid-grey of a picture's pixels (device picture or preview
// of a zone plate of sw x sh) where the rings are finer than the picture's pixels: more than one
// cycle per pixel of the picture, which is where the plate's frequency r / (2 R) exceeds the
// picture's scale. A picture that holds no false rings there is close to mid-grey.
// The picture is the plate brought to width x height; shrunk holds its top-left part or all of it.
double MoireRms(const TFastDIB& shrunk, int sw, int sh, int width, int height) {
    const double scaleX = double(width) / sw, scaleY = double(height) / sh;
    const double scale = std::max(scaleX, scaleY);
    const double cx = (sw - 1) / 2.0, cy = (sh - 1) / 2.0, R = std::hypot(cx, cy);
    double sum = 0;
    long count = 0;
    for (int y = 0; y < shrunk.Height(); ++y)
        for (int x = 0; x < shrunk.Width(); ++x) {
            const double r =
                std::hypot((x + 0.5) / scaleX - 0.5 - cx, (y + 0.5) / scaleY - 0.5 - cy);
            if (r / (2 * R) <= scale)
                continue;
            const double d = ColorGreen(shrunk.Pixel(x, y)) - 127.5;
            sum += d * d;
            ++count;
        }
    return count ? std::sqrt(sum / double(count)) : 0;
}

// The board of 8 x 6 on the big area drawn at a ratio from a picture, its device picture read
// back from the surface cell by cell (every piece at home).
struct TZoneBoard {
    TBoard Board;
    TFastDIB Picture, Surface, Drag, Shown;
    TBoardView View{Board, Picture, Surface, Drag};

    TZoneBoard(const TFastDIB& plate, double ratio, TResampling rule) {
        Picture.CopyFrom(plate);
        Board.Build(8, 6);
        View.SetRatio(ratio);
        View.SetArea(813, 613);
        View.SetGap(1);
        View.SetDeviceResampling(rule);
        View.LayoutBoard(false);
        const TDeviceGeometry& d = View.Device();
        Shown.SetSize(8 * d.CellWidth(), 6 * d.CellHeight(), 24);
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 6; ++r) {
                const TRect on = d.CellRect(MakeCellId(uint8_t(c), uint8_t(r)), true);
                const TRect home = d.CellRect(MakeCellId(uint8_t(c), uint8_t(r)), false);
                CopyRect(Shown, home.Left, home.Top, on.Width(), on.Height(), Surface, on.Left,
                         on.Top);
            }
    }
};

} // namespace

TEST(ShrinkByArea, AZonePlateFinerThanTheDevicePixelsShowsNoFalseRings) {
    const TFastDIB plate = ZonePlate(6000, 4000);
    for (double ratio : {2.0, 1.5}) {
        SCOPED_TRACE("ratio " + std::to_string(ratio));
        // The board: the cells as the surface shows them.
        const TZoneBoard area(plate, ratio, TResampling::AreaAverage);
        const TDeviceGeometry& d = area.View.Device();
        const double boardRms =
            MoireRms(area.Shown, 6000, 4000, d.PictureWidth(), d.PictureHeight());
        EXPECT_LE(boardRms, 15.0);
        // The same plate shrunk by the bilinear rule alone rings at nearly full contrast, so
        // the measure sees false rings where they are.
        const TZoneBoard bilinear(plate, ratio, TResampling::Bilinear);
        EXPECT_GT(MoireRms(bilinear.Shown, 6000, 4000, d.PictureWidth(), d.PictureHeight()), 40.0);

        // The preview, 20 to 40 times smaller than the plate.
        TFastDIB preview;
        FitPreview(plate, DeviceArea(148, 111, ratio), preview);
        EXPECT_LE(MoireRms(preview, 6000, 4000, preview.Width(), preview.Height()), 15.0);
    }
}
