// Shrinking smoothly: every pixel the cubic-weighted sum of the (block-averaged) source pixels
// around it, and, on a picture with detail finer than the device pixels, no false patterns on the
// board or in the preview above a ratio of 1, while detail the smaller picture can hold keeps its
// contrast.

#include "pictures/SmoothShrink.h"
#include "core/DeviceScale.h"
#include "core/QdrError.h"
#include "game/BoardView.h"
#include "pictures/Preview.h"
#include "pictures/QdrUtils.h"
#include "support/Rasters.h"
#include "support/TempDir.h"
#include "support/VectorPathsScope.h"
#include "writers/PictureWriters.h"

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

// A picture of random colours.
TFastDIB RandomPicture(int w, int h, int bpp, uint32_t& seed) {
    TFastDIB dib;
    dib.SetSize(w, h, bpp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib.SetPixel(x, y,
                         RGBColor(uint8_t(NextRandom(seed)), uint8_t(NextRandom(seed)),
                                  uint8_t(NextRandom(seed))));
    return dib;
}

double CubicWeight(double x) {
    x = std::fabs(x);
    if (x < 1)
        return 1.5 * x * x * x - 2.5 * x * x + 1;
    if (x < 2)
        return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
    return 0;
}

// The largest power of two k with blocks of k pixels leaving at least 1.5 of them per pixel of
// the result.
int PlainBlock(int source, int out) {
    int k = 1;
    while (3.0 * k * out <= source)
        k *= 2;
    return k;
}

// Halving a list: the rounded-up mean of each pair, a lone last value kept, until one is left.
int Halve(std::vector<int> v) {
    while (v.size() > 1) {
        std::vector<int> next;
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            next.push_back((v[i] + v[i + 1] + 1) / 2);
        if (v.size() % 2 != 0)
            next.push_back(v.back());
        v = next;
    }
    return v[0];
}

// The weights of the blocks of one side for output pixel o, in floating point: the kernel at the
// distance from the middle of the block's source pixels to the middle of the output pixel, in
// output pixels.
std::vector<double> PlainWeights(int source, int block, int out, int o) {
    const double scale = double(source) / out, centre = (o + 0.5) * scale;
    std::vector<double> w;
    for (int j = 0; j * block < source; ++j) {
        const double middle = (double(j) * block + std::min((j + 1) * block, source)) / 2;
        w.push_back(CubicWeight((middle - centre) / scale));
    }
    return w;
}

// The rule written out plainly: blocks by halving, rows first, then the cubic sums in floating
// point, rounded half up and held to 0 .. 255.
TFastDIB PlainShrink(const TFastDIB& src, int dw, int dh) {
    const int sw = src.Width(), sh = src.Height();
    const int kx = PlainBlock(sw, dw), ky = PlainBlock(sh, dh);
    const int bw = (sw + kx - 1) / kx, bh = (sh + ky - 1) / ky;
    std::vector<double> blocks(size_t(bw) * size_t(bh) * 3);
    for (int j = 0; j < bh; ++j)
        for (int p = 0; p < bw; ++p)
            for (int c = 0; c < 3; ++c) {
                std::vector<int> columns;
                for (int x = p * kx; x < std::min(sw, (p + 1) * kx); ++x) {
                    std::vector<int> rows;
                    for (int y = j * ky; y < std::min(sh, (j + 1) * ky); ++y)
                        rows.push_back(src.Scanline(y)[x * (src.Bpp() / 8) + c]);
                    columns.push_back(Halve(rows));
                }
                blocks[(size_t(j) * size_t(bw) + size_t(p)) * 3 + size_t(c)] = Halve(columns);
            }
    TFastDIB dst;
    dst.SetSize(dw, dh, src.Bpp());
    for (int oy = 0; oy < dh; ++oy) {
        const std::vector<double> wy = PlainWeights(sh, ky, dh, oy);
        for (int ox = 0; ox < dw; ++ox) {
            const std::vector<double> wx = PlainWeights(sw, kx, dw, ox);
            double total[3] = {}, weight = 0;
            for (int j = 0; j < bh; ++j)
                for (int p = 0; p < bw; ++p) {
                    const double w = wy[size_t(j)] * wx[size_t(p)];
                    if (w == 0)
                        continue;
                    weight += w;
                    for (int c = 0; c < 3; ++c)
                        total[c] +=
                            w * blocks[(size_t(j) * size_t(bw) + size_t(p)) * 3 + size_t(c)];
                }
            uint8_t* out = dst.Scanline(oy) + ox * (src.Bpp() / 8);
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t(std::clamp(std::floor(total[c] / weight + 0.5), 0.0, 255.0));
        }
    }
    return dst;
}

} // namespace

TEST(ShrinkSmoothly, EveryPixelIsTheCubicSumOfTheBlocksAroundIt) {
    struct TCase {
        int SrcW, SrcH, DstW, DstH;
    };
    // Small and whole factors, one side kept, single rows and columns, blocks of 2 to 8 with
    // sides that do not divide, and sizes where the vector steps leave a rest.
    const TCase cases[] = {{7, 5, 3, 2},      {4, 4, 2, 2},      {9, 1, 4, 1},
                           {1, 9, 1, 2},      {1, 1, 1, 1},      {40, 30, 13, 9},
                           {301, 3, 7, 1},    {100, 80, 37, 29}, {250, 171, 41, 27},
                           {531, 77, 29, 77}, {67, 64, 21, 5},   {33, 35, 33, 11}};
    uint32_t seed = 99;
    // Over all pixels the roundings go either way alike: no shade darker or lighter.
    double difference = 0;
    long channels = 0;
    for (int bpp : {24, 32})
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::to_string(bpp) + " bits, " + std::to_string(c.SrcW) + "x" +
                         std::to_string(c.SrcH) + " to " + std::to_string(c.DstW) + "x" +
                         std::to_string(c.DstH));
            TFastDIB src = RandomPicture(c.SrcW, c.SrcH, bpp, seed);
            ASSERT_TRUE(CanShrinkSmoothly(src, c.DstW, c.DstH));
            TFastDIB dst;
            dst.SetSize(c.DstW, c.DstH, bpp);
            for (int y = 0; y < c.DstH; ++y) // row padding, which must stay untouched
                std::memset(dst.Scanline(y), 0xA5, size_t(dst.BytesPerLine()));
            ShrinkSmoothly(src, dst);
            // Fixed-point weights and sums may round the other way, never by more.
            const TFastDIB expected = PlainShrink(src, c.DstW, c.DstH);
            for (int y = 0; y < c.DstH; ++y) {
                const uint8_t* got = dst.Scanline(y);
                const uint8_t* want = expected.Scanline(y);
                for (int x = 0; x < c.DstW; ++x) {
                    for (int k = 0; k < 3; ++k) {
                        const int d = got[x * (bpp / 8) + k] - want[x * (bpp / 8) + k];
                        ASSERT_LE(std::abs(d), 1) << x << "," << y << " channel " << k;
                        difference += d;
                        ++channels;
                    }
                    if (bpp == 32) {
                        ASSERT_EQ(got[x * 4 + 3], 0xFF) << x << "," << y;
                    }
                }
                for (int b = c.DstW * (bpp / 8); b < dst.BytesPerLine(); ++b)
                    ASSERT_EQ(dst.Scanline(y)[b], 0xA5) << "row " << y;
            }
            // A plain colour stays exactly that colour, up to white.
            for (const TColor plain : {RGBColor(201, 7, 128), RGBColor(255, 255, 255)}) {
                src.Fill(plain);
                ShrinkSmoothly(src, dst);
                for (int y = 0; y < c.DstH; ++y)
                    for (int x = 0; x < c.DstW; ++x)
                        ASSERT_EQ(dst.Pixel(x, y), plain) << x << "," << y;
            }
        }
    EXPECT_LT(std::fabs(difference / double(channels)), 0.1);
}

TEST(ShrinkSmoothly, OnlySmallerPicturesOfTheSameDepth) {
    TFastDIB src;
    src.SetSize(10, 8, 24);
    EXPECT_FALSE(CanShrinkSmoothly(src, 11, 8));
    EXPECT_FALSE(CanShrinkSmoothly(src, 10, 9));
    EXPECT_FALSE(CanShrinkSmoothly(src, 0, 4));
    EXPECT_TRUE(CanShrinkSmoothly(src, 10, 8));
    TFastDIB other;
    other.SetSize(5, 4, 32);
    EXPECT_THROW(ShrinkSmoothly(src, other), EQdrError);
    // Where a side grows, the smooth rule hands over to the bilinear one.
    TFastDIB viaSmooth, viaBilinear;
    ResamplePicture(src, 20, 4, viaSmooth, TResampling::Smooth);
    ResamplePicture(src, 20, 4, viaBilinear, TResampling::Bilinear);
    ASSERT_EQ(viaSmooth.Width(), 20);
    EXPECT_EQ(std::memcmp(viaSmooth.Bits(), viaBilinear.Bits(), viaSmooth.SizeImage()), 0);
}

namespace {

// Stripes across a picture: grey rising and falling with the column, f cycles per pixel of a
// picture dw wide, on a picture sw wide.
TFastDIB Stripes(int sw, int sh, int dw, double f) {
    TFastDIB dib;
    dib.SetSize(sw, sh, 24);
    for (int x = 0; x < sw; ++x) {
        const uint8_t g =
            uint8_t(std::lround(127.5 + 100.0 * std::cos(2 * M_PI * f * (x + 0.5) * dw / sw)));
        for (int y = 0; y < sh; ++y)
            std::memset(dib.Scanline(y) + 3 * x, g, 3);
    }
    return dib;
}

} // namespace

TEST(ShrinkSmoothly, DetailTheSmallerPictureHoldsKeepsItsContrast) {
    // Stripes of 0.3 cycles per pixel of the result, 100 grey levels either side of mid-grey,
    // shrunk by factors that take no blocks, blocks of 2 and of 4. A sharp shrink keeps about
    // four fifths of the contrast there (as a windowed sinc does); a tent-shaped or a blurring
    // one keeps two thirds or less.
    for (double factor : {1.76, 2.05, 2.9, 3.1, 4.1, 5.4, 7.0}) {
        SCOPED_TRACE("factor " + std::to_string(factor));
        const int dw = 200, sw = int(std::lround(dw * factor));
        const TFastDIB stripes = Stripes(sw, 4, dw, 0.3);
        TFastDIB shrunk;
        ResamplePicture(stripes, dw, 2, shrunk, TResampling::Smooth);
        int lo = 255, hi = 0;
        for (int x = 20; x < dw - 20; ++x) {
            lo = std::min<int>(lo, ColorGreen(shrunk.Pixel(x, 0)));
            hi = std::max<int>(hi, ColorGreen(shrunk.Pixel(x, 0)));
        }
        EXPECT_GE((hi - lo) / 2.0, 75.0);
    }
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
// of a zone plate of sw x sh) where the rings are finer than the picture can hold: more than half
// a cycle per pixel of the picture, where the plate's frequency r / (2 R) exceeds half the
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
            if (r / (2 * R) <= scale / 2)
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
    TFastDIB Shown;
    TBoardPicture Picture;
    TBoardView View{Board, Picture};
    const TFastDIB& Surface = View.Surface();

    TZoneBoard(const TFastDIB& plate, double ratio, TResampling rule) {
        TDecodedPicture copy;
        copy.CopyFrom(plate);
        Picture.Set(std::move(copy));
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

TEST(ShrinkSmoothly, AZonePlateFinerThanTheDevicePixelsShowsNoFalseRings) {
    const TFastDIB plate = ZonePlate(6000, 4000);
    for (double ratio : {2.0, 1.5}) {
        SCOPED_TRACE("ratio " + std::to_string(ratio));
        // The board: the cells as the surface shows them.
        const TZoneBoard smooth(plate, ratio, TResampling::Smooth);
        const TDeviceGeometry& d = smooth.View.Device();
        EXPECT_LE(MoireRms(smooth.Shown, 6000, 4000, d.PictureWidth(), d.PictureHeight()), 15.0);
        // The same plate shrunk by the bilinear rule alone rings at nearly full contrast, so
        // the measure sees false rings where they are.
        const TZoneBoard bilinear(plate, ratio, TResampling::Bilinear);
        EXPECT_GT(MoireRms(bilinear.Shown, 6000, 4000, d.PictureWidth(), d.PictureHeight()), 40.0);

        // The previews, 20 to 40 times smaller than the plate: the main window's from the
        // board's device picture, the dialogs' from the plate itself.
        TFastDIB preview;
        FitPreview(6000, 4000, smooth.View.DrawnPicture(), DeviceArea(148, 111, ratio), preview);
        EXPECT_LE(MoireRms(preview, 6000, 4000, preview.Width(), preview.Height()), 15.0);
        FitPreview(plate, DeviceArea(148, 111, ratio), preview);
        EXPECT_LE(MoireRms(preview, 6000, 4000, preview.Width(), preview.Height()), 15.0);
    }
}

// The same plate stored as a JPEG file and decoded only at the size that is shown: the reduced
// decode leaves no false rings on the board or in the previews either.
TEST(ShrinkSmoothly, AZonePlateReadReducedShowsNoFalseRings) {
    TTempDir dir;
    TJpegWriteOptions options;
    options.Quality = 95;
    options.Subsample420 = false;
    const std::string file = dir.Write("plate.jpg", EncodeJpeg(ZonePlate(6000, 4000), options));
    for (double ratio : {2.0, 1.5}) {
        SCOPED_TRACE("ratio " + std::to_string(ratio));
        TBoard board;
        TBoardPicture picture;
        TBoardView view(board, picture);
        board.Build(8, 6);
        view.SetRatio(ratio);
        view.SetArea(813, 613);
        view.SetGap(1);
        picture.Read(file, view.Shown(8, 6));
        EXPECT_LT(picture.AsRead().Width(), 6000) << "read at full size";
        view.LayoutBoard(false);
        const TFastDIB& device = view.DrawnPicture();
        EXPECT_LE(MoireRms(device, 6000, 4000, device.Width(), device.Height()), 15.0);
        TFastDIB preview;
        ReadPreview(file, DeviceArea(148, 111, ratio), preview);
        EXPECT_LE(MoireRms(preview, 6000, 4000, preview.Width(), preview.Height()), 15.0);
    }
    // The open-picture pane reads it reduced at a ratio of 1 as well.
    TFastDIB pane;
    ReadPreview(file, DeviceArea(180, 135, 1.0), pane);
    EXPECT_LE(MoireRms(pane, 6000, 4000, pane.Width(), pane.Height()), 15.0);
}

// A grating finer than any board or preview can hold: grey stripes of a period of 3.2 pixels,
// slanted across the picture.
TFastDIB Grating(int w, int h) {
    const double angle = 0.3, period = 3.2;
    const double fx = std::cos(angle) * 2 * M_PI / period, fy = std::sin(angle) * 2 * M_PI / period;
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = dib.Scanline(y);
        for (int x = 0; x < w; ++x)
            std::memset(row + 3 * x, int(std::lround(127.5 + 127.0 * std::cos(fx * x + fy * y))),
                        3);
    }
    return dib;
}

// The root-mean-square distance of a picture's green channel from mid-grey.
double GreyRms(const TFastDIB& dib) {
    double sum = 0;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) {
            const double d = ColorGreen(dib.Pixel(x, y)) - 127.5;
            sum += d * d;
        }
    return std::sqrt(sum / (double(dib.Width()) * dib.Height()));
}

// At a ratio of 1 the board, the main window's preview, the new-game dialog's preview and the
// open-picture pane show a grating finer than they can hold as the flat grey it averages to,
// whether it comes as a baseline JPEG (read reduced), a progressive one or a BMP (read whole);
// the bilinear rule of a fit by 2 or less would show false stripes.
TEST(ShrinkSmoothly, AFineGratingShowsAsFlatGreyAtARatioOfOne) {
    const TFastDIB grating = Grating(6000, 4000);
    TJpegWriteOptions progressive;
    progressive.Progressive = true;
    TTempDir dir;
    const std::string files[] = {dir.Write("grating.jpg", EncodeJpeg(grating)),
                                 dir.Write("progressive.jpg", EncodeJpeg(grating, progressive)),
                                 dir.Write("grating.bmp", EncodeBmp(grating))};
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        TBoard board;
        TBoardPicture picture;
        TBoardView view(board, picture);
        board.Build(8, 6);
        view.SetArea(813, 613);
        view.SetGap(1);
        picture.Read(file, view.Shown(8, 6));
        // The main window's preview comes from the picture as read, before the layout takes it.
        TFastDIB preview;
        FitPreview(picture.FileWidth(), picture.FileHeight(), picture.AsRead(),
                   DeviceArea(148, 111, 1.0), preview);
        EXPECT_LE(GreyRms(preview), 15.0);
        view.LayoutBoard(false);
        EXPECT_EQ(view.DrawnPicture().Width(), 802);
        EXPECT_LE(GreyRms(view.DrawnPicture()), 15.0);
        ReadPreview(file, DeviceArea(148, 111, 1.0), preview);
        EXPECT_LE(GreyRms(preview), 15.0);
        ReadPreview(file, DeviceArea(180, 135, 1.0), preview);
        EXPECT_LE(GreyRms(preview), 15.0);
    }
    // The measure sees the stripes where the two-tap rule leaves them.
    TFastDIB bilinear;
    ResamplePicture(grating, 802, 534, bilinear, TResampling::Bilinear);
    EXPECT_GT(GreyRms(bilinear), 30.0);
}

namespace {

// The weights of the source pixels start .. end - 1 for output pixel o of a part whose window
// from .. to becomes out pixels: the kernel at least two source pixels wide each way.
std::vector<double> PlainPartWeights(const TShrinkPart& p, int o) {
    const double step = (p.To - p.From) / (p.DstEnd - p.DstStart);
    const double scale = std::max(step, 1.0), centre = p.From + (o + 0.5) * step;
    std::vector<double> w;
    for (int j = p.Start; j < p.End; ++j)
        w.push_back(CubicWeight((j + 0.5 - centre) / scale));
    return w;
}

const TShrinkPart& PartAt(const std::vector<TShrinkPart>& parts, int o) {
    for (const TShrinkPart& p : parts)
        if (o >= p.DstStart && o < p.DstEnd)
            return p;
    return parts.back();
}

} // namespace

// A picture cut into parts (the cells of the board, whole or with edges between pixels, as a
// picture decoded reduced has them): every pixel of a part is the cubic sum of that part's own
// pixels around its place in the part's window, and the one pass gives the bytes of each part
// shrunk alone.
TEST(ShrinkSmoothly, EachPartIsShrunkFromItsOwnPixelsOnly) {
    using TParts = std::vector<TShrinkPart>;
    const struct {
        const char* Name;
        int SrcW, SrcH;
        TParts Columns, Rows;
    } cases[] = {
        {"whole pixels",
         40,
         30,
         {{0, 13, 0, 13, 0, 7}, {13, 27, 13, 27, 7, 14}, {27, 40, 27, 40, 14, 21}},
         {{0, 15, 0, 15, 0, 8}, {15, 30, 15, 30, 8, 16}}},
        {"edges between pixels",
         40,
         30,
         {{0, 14, 0, 13.4, 0, 7}, {13, 27, 13.4, 26.8, 7, 14}, {26, 40, 26.8, 39.7, 14, 21}},
         {{0, 16, 0, 15.25, 0, 11}, {15, 30, 15.25, 29.9, 11, 20}}},
        {"a window shorter than its cell, a part of one pixel",
         30,
         9,
         {{0, 11, 0, 10.5, 0, 12}, {10, 11, 10.5, 10.9, 12, 14}, {10, 30, 10.9, 30, 14, 22}},
         {{0, 9, 0.25, 8.75, 0, 5}}},
        {"the rest after the last cell",
         33,
         20,
         {{0, 16, 0, 16, 0, 9}, {16, 32, 16, 32, 9, 18}, {32, 33, 32, 33, 18, 19}},
         {{0, 10, 0, 9.5, 0, 6}, {9, 20, 9.5, 19, 6, 12}, {19, 20, 19, 20, 12, 13}}},
    };
    uint32_t seed = 7;
    for (int bpp : {24, 32})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(bpp) + " bits");
            TFastDIB src = RandomPicture(c.SrcW, c.SrcH, bpp, seed);
            TFastDIB dst;
            dst.SetSize(c.Columns.back().DstEnd, c.Rows.back().DstEnd, bpp);
            ASSERT_TRUE(CanShrinkPartsSmoothly(src, dst, c.Columns, c.Rows));
            ShrinkPartsSmoothly(src, dst, c.Columns, c.Rows);
            for (int y = 0; y < dst.Height(); ++y)
                for (int x = 0; x < dst.Width(); ++x) {
                    const TShrinkPart& px = PartAt(c.Columns, x);
                    const TShrinkPart& py = PartAt(c.Rows, y);
                    const std::vector<double> wx = PlainPartWeights(px, x - px.DstStart);
                    const std::vector<double> wy = PlainPartWeights(py, y - py.DstStart);
                    double total[3] = {}, weight = 0;
                    for (size_t j = 0; j < wy.size(); ++j)
                        for (size_t i = 0; i < wx.size(); ++i) {
                            const double w = wx[i] * wy[j];
                            const TColor p = src.Pixel(px.Start + int(i), py.Start + int(j));
                            weight += w;
                            for (int k = 0; k < 3; ++k)
                                total[k] += w * double((p >> (8 * k)) & 255);
                        }
                    const TColor got = dst.Pixel(x, y);
                    for (int k = 0; k < 3; ++k) {
                        const double want =
                            std::clamp(std::floor(total[k] / weight + 0.5), 0.0, 255.0);
                        ASSERT_LE(std::fabs(double((got >> (8 * k)) & 255) - want), 1.0)
                            << x << "," << y << " channel " << k;
                    }
                }
            // Each part shrunk alone from a copy of its pixels gives the same bytes.
            for (const TShrinkPart& py : c.Rows)
                for (const TShrinkPart& px : c.Columns) {
                    TFastDIB part, alone;
                    part.SetSize(px.End - px.Start, py.End - py.Start, bpp);
                    CopyRect(part, 0, 0, part.Width(), part.Height(), src, px.Start, py.Start);
                    alone.SetSize(px.DstEnd - px.DstStart, py.DstEnd - py.DstStart, bpp);
                    ShrinkSmoothly(
                        part, alone,
                        {px.From - px.Start, px.To - px.From, py.From - py.Start, py.To - py.From});
                    for (int y = 0; y < alone.Height(); ++y)
                        for (int x = 0; x < alone.Width(); ++x)
                            ASSERT_EQ(alone.Pixel(x, y),
                                      dst.Pixel(px.DstStart + x, py.DstStart + y))
                                << "part at " << px.DstStart << "," << py.DstStart;
                }
        }
}

// Parts out of order, leaving a gap, or shrinking so much that blocks would be averaged first are
// refused.
// A picture whose rows are written only as a shrink asks for them; the rows not yet asked for
// hold a colour the picture does not have, so that a row read before it was asked for shows.
class TRowsOnRequest : public TRowsInProgress {
  public:
    TRowsOnRequest(const TFastDIB& picture, int stopAt) : FPicture(picture), FStopAt(stopAt) {
        Target.SetSize(picture.Width(), picture.Height(), picture.Bpp());
        std::memset(Target.Bits(), 0xEE, Target.SizeImage());
    }
    bool WaitForRows(int end) override {
        Asked.push_back(end);
        if (end > FStopAt)
            return false;
        for (; FWritten < end; ++FWritten)
            std::memcpy(Target.Scanline(FWritten), FPicture.Scanline(FWritten),
                        size_t(FPicture.BytesPerLine()));
        return true;
    }
    TFastDIB Target;
    std::vector<int> Asked;

  private:
    const TFastDIB& FPicture;
    const int FStopAt;
    int FWritten = 0;
};

// A picture still being written is shrunk row by row as its rows come, each row of the result
// waiting only for the rows it reads, into the bytes of the picture shrunk once it is whole; when
// the rows stop coming the shrink stops.
TEST(ShrinkSmoothly, APictureIsShrunkAsItsRowsAreWritten) {
    using TParts = std::vector<TShrinkPart>;
    const TParts columns = {
        {0, 30, 0, 30, 0, 17}, {30, 60, 30, 60, 17, 34}, {60, 91, 60, 91, 34, 52}};
    const TParts rows = {
        {0, 36, 0, 35.5, 0, 21}, {35, 71, 35.5, 70.25, 21, 41}, {70, 75, 70.25, 75, 41, 44}};
    uint32_t seed = 11;
    for (const bool vectorPaths : {true, false})
        for (const int bpp : {24, 32}) {
            SCOPED_TRACE(std::string(vectorPaths ? "vector" : "plain") + " paths, " +
                         std::to_string(bpp) + " bits");
            const TVectorPathsScope scope(vectorPaths);
            const TFastDIB src = RandomPicture(91, 75, bpp, seed);
            TFastDIB whole, asWritten;
            whole.SetSize(52, 44, bpp);
            asWritten.SetSize(52, 44, bpp);
            ShrinkPartsSmoothly(src, whole, columns, rows);

            TRowsOnRequest request(src, src.Height());
            EXPECT_TRUE(
                ShrinkPartsSmoothly(TPixelRows(request.Target), request, asWritten, columns, rows));
            EXPECT_TRUE(SameRaster(asWritten, whole));
            ASSERT_FALSE(request.Asked.empty());
            EXPECT_LT(request.Asked.front(), src.Height() / 2);
            EXPECT_TRUE(std::is_sorted(request.Asked.begin(), request.Asked.end()));

            TRowsOnRequest stopped(src, 40);
            EXPECT_FALSE(
                ShrinkPartsSmoothly(TPixelRows(stopped.Target), stopped, asWritten, columns, rows));
            EXPECT_GT(stopped.Asked.back(), 40);
        }
}

TEST(ShrinkSmoothly, PartsThatDoNotCoverThePictureInOrderAreRefused) {
    TFastDIB src, dst;
    src.SetSize(40, 30, 24);
    dst.SetSize(20, 15, 24);
    const std::vector<TShrinkPart> rows = {{0, 30, 0, 30, 0, 15}};
    const struct {
        const char* Name;
        std::vector<TShrinkPart> Columns;
        bool Fits;
    } cases[] = {
        {"in order", {{0, 20, 0, 20, 0, 10}, {20, 40, 20, 40, 10, 20}}, true},
        {"a gap in the result", {{0, 20, 0, 20, 0, 9}, {20, 40, 20, 40, 10, 20}}, false},
        {"short of the result", {{0, 20, 0, 20, 0, 10}, {20, 40, 20, 40, 10, 19}}, false},
        {"out of order", {{20, 40, 20, 40, 0, 10}, {0, 20, 0, 20, 10, 20}}, false},
        {"past the picture", {{0, 20, 0, 20, 0, 10}, {20, 41, 20, 41, 10, 20}}, false},
        {"a window outside its part", {{0, 20, 0, 21, 0, 10}, {20, 40, 21, 40, 10, 20}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CanShrinkPartsSmoothly(src, dst, c.Columns, rows), c.Fits);
    }
    TFastDIB small;
    small.SetSize(4, 15, 24);
    EXPECT_FALSE(CanShrinkPartsSmoothly(src, small, {{0, 40, 0, 40, 0, 4}}, rows))
        << "blocks of two pixels would be averaged first";
    EXPECT_THROW(ShrinkPartsSmoothly(src, small, {{0, 40, 0, 40, 0, 4}}, rows), EQdrError);
}
