// JPEG files decoded only at the size that is shown: the reduced size libjpeg is asked for, the
// board's device picture and the previews against those made from the picture at full size, and
// damaged files failing as they do at full size.

#include "JpegTestFiles.h"

#include "core/DeviceScale.h"
#include "core/QdrError.h"
#include "game/BoardView.h"
#include "pictures/JpegReader.h"
#include "pictures/Preview.h"
#include "pictures/QdrUtils.h"
#include "pictures/ReducedRead.h"
#include "support/Rasters.h"
#include "support/TempDir.h"
#include "writers/IccProfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>

namespace {

// A photo-like painting: broad gradients under texture of many scales, some of it finer than a
// device picture of the board can hold, and a little grain.
TFastDIB TexturedPhoto(int w, int h) {
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    uint32_t grain = 12345;
    for (int y = 0; y < h; ++y) {
        uint8_t* p = dib.Scanline(y);
        for (int x = 0; x < w; ++x, p += 3) {
            grain = grain * 1664525u + 1013904223u;
            const double fx = double(x) / w, fy = double(y) / h;
            const double texture = 18 * std::sin(x * 0.9 + 2 * std::sin(y * 0.05)) +
                                   14 * std::sin(y * 0.31 + x * 0.07) +
                                   10 * std::sin((x + y) * 0.013) + int(grain >> 29) - 4;
            const auto clamp = [](double v) {
                return uint8_t(std::lround(std::clamp(v, 0.0, 255.0)));
            };
            p[0] = clamp(60 + 120 * fy + texture);
            p[1] = clamp(40 + 150 * fx * fy + texture * 0.8);
            p[2] = clamp(200 - 140 * fx + texture * 0.6);
        }
    }
    return dib;
}

// A lattice value in -1 .. 1 for integer (x, y) and a layer: a hash, the same on every machine.
double Lattice(int x, int y, uint32_t layer) {
    uint32_t v = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ layer * 0xcb1ab31fu;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return double(v & 0xffff) / 32767.5 - 1.0;
}

// Value noise of one layer at a spacing of cell pixels, bilinear between lattice values.
double ValueNoise(int x, int y, int cell, uint32_t layer) {
    const int cx = x / cell, cy = y / cell;
    const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
    const double a = Lattice(cx, cy, layer), b = Lattice(cx + 1, cy, layer);
    const double c = Lattice(cx, cy + 1, layer), d = Lattice(cx + 1, cy + 1, layer);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

// A photo with hard edges: a sky-to-ground gradient under texture of every scale from one pixel to
// a few dozen (foliage, grain), and bright and dark discs and thin strokes laid over it (lamps,
// window frames, lettering), whose edges carry detail up to the pixel. A board shrunk from a
// reduced read that barely holds it drifts from the full read on such a photo as on a camera's.
TFastDIB EdgesPhoto(int w, int h, unsigned seed) {
    std::vector<double> base(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            double t = 0;
            // Octaves of 1, 2, 4 ... 32 pixels, each a little stronger than the finer one.
            for (int o = 0, cell = 1; o < 6; ++o, cell *= 2)
                t += (12 + 8 * o) * ValueNoise(x, y, cell, seed * 16 + uint32_t(o));
            double* p = &base[(size_t(y) * size_t(w) + size_t(x)) * 3];
            p[0] = 90 + 100 * fy + t;
            p[1] = 80 + 90 * fx * (1 - fy) + t;
            p[2] = 150 - 80 * fx + 40 * fy + t;
        }
    uint32_t r = 2463534242u + seed * 7919u;
    auto next = [&r] {
        r ^= r << 13;
        r ^= r >> 17;
        r ^= r << 5;
        return r;
    };
    const auto paint = [&](int x, int y, double value) {
        for (int c = 0; c < 3; ++c)
            base[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] = value;
    };
    const int count = std::max(8, int(int64_t(w) * h / 40000));
    for (int i = 0; i < count; ++i) {
        const bool disc = next() % 3 == 0;
        const double cx = next() % unsigned(w), cy = next() % unsigned(h);
        const double value = next() % 2 ? 250 : 15;
        if (disc) {
            const double radius = 3 + next() % 40;
            for (int y = std::max(0, int(cy - radius)); y < std::min(h, int(cy + radius) + 1); ++y)
                for (int x = std::max(0, int(cx - radius)); x < std::min(w, int(cx + radius) + 1);
                     ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                        paint(x, y, value);
        } else {
            // A bar 1 to 4 pixels wide at an angle.
            const double angle = (next() % 3600) * (M_PI / 1800.0);
            const double length = 20 + next() % 200, width = 1 + next() % 4;
            const double ux = std::cos(angle), uy = std::sin(angle);
            const int reach = int(length + width) + 1;
            for (int y = std::max(0, int(cy) - reach); y < std::min(h, int(cy) + reach); ++y)
                for (int x = std::max(0, int(cx) - reach); x < std::min(w, int(cx) + reach); ++x) {
                    const double along = (x - cx) * ux + (y - cy) * uy;
                    const double across = -(x - cx) * uy + (y - cy) * ux;
                    if (std::fabs(along) <= length / 2 && std::fabs(across) <= width / 2)
                        paint(x, y, value);
                }
        }
    }
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y) {
        uint8_t* p = dib.Scanline(y);
        for (int x = 0; x < w * 3; ++x)
            p[x] = uint8_t(
                std::lround(std::clamp(base[size_t(y) * size_t(w) * 3 + size_t(x)], 0.0, 255.0)));
    }
    return dib;
}

// A photo in Adobe RGB, its colours at full resolution, and one of four components.
TJpegWriteOptions AdobeRgb444() {
    TJpegWriteOptions options;
    options.Subsample420 = false;
    options.IccProfile = AdobeRgbProfile();
    return options;
}
TJpegWriteOptions FourComponents() {
    TJpegWriteOptions options;
    options.Cmyk = true;
    return options;
}

// Peak signal-to-noise ratio of b against a over every channel, in dB.
double Psnr(const TFastDIB& a, const TFastDIB& b) {
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TColor p = a.Pixel(x, y), q = b.Pixel(x, y);
            for (int shift : {0, 8, 16}) {
                const double d = double((p >> shift) & 255) - double((q >> shift) & 255);
                sum += d * d;
            }
        }
    const double mse = sum / (3.0 * a.Width() * a.Height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A board of 8 x 6 on an area (the big window's unless told) at a ratio, as a new game lays it
// out.
struct TBoardAt {
    TBoard Board;
    TBoardPicture Picture;
    TBoardView View{Board, Picture};
    explicit TBoardAt(double ratio, int areaWidth = 813, int areaHeight = 613) {
        Board.Build(8, 6);
        View.SetRatio(ratio);
        View.SetArea(areaWidth, areaHeight);
        View.SetGap(1);
    }
};

// The device picture of file at ratio as it was made before reduced decoding: the file decoded at
// full size and the device picture shrunk from it.
TFastDIB DevicePictureFromFull(const std::string& file, double ratio, int areaWidth = 813,
                               int areaHeight = 613) {
    TBoardAt board(ratio, areaWidth, areaHeight);
    TDecodedPicture picture;
    LoadPicture(file, picture);
    board.Picture.Set(std::move(picture));
    board.View.LayoutBoard(false);
    TFastDIB copy;
    copy.CopyFrom(board.View.DrawnPicture());
    return copy;
}

TFastDIB DevicePictureRead(const std::string& file, double ratio, int areaWidth = 813,
                           int areaHeight = 613, int* readWidth = nullptr) {
    TBoardAt board(ratio, areaWidth, areaHeight);
    board.Picture.Read(file, board.View.Shown(8, 6));
    if (readWidth)
        *readWidth = board.Picture.AsRead().Width();
    board.View.LayoutBoard(false);
    TFastDIB copy;
    copy.CopyFrom(board.View.DrawnPicture());
    return copy;
}

TFastDIB PreviewFromFull(const std::string& file, const TDeviceArea& area) {
    TFastDIB preview;
    TDecodedPicture picture;
    LoadPicture(file, picture);
    FitPreview(picture, area, preview);
    return preview;
}

// --- The reduced size asked of libjpeg ---

// The smallest of 1/8, 1/4 and 1/2 that holds its margin times the picture made of it, or full
// size: the margins of the board and of the previews.
TEST(ReducedJpeg, TheSmallestEighthsThatHoldThePictureMadeWithItsMargin) {
    const struct {
        const char* Name;
        int MadeWidth, MadeHeight;
        const TReadMargin* Margin;
        int Eighths;
    } cases[] = {
        // A picture of 3200 x 2400: an eighth is 400 x 300, a quarter 800 x 600, a half 1600 x
        // 1200.
        {"the board: an eighth holds 2.1 times", 190, 142, &kBoardReadMargin, 1},
        {"just beyond it: a quarter", 191, 142, &kBoardReadMargin, 2},
        {"the height decides", 10, 143, &kBoardReadMargin, 2},
        {"a quarter holds 2.1 times", 380, 285, &kBoardReadMargin, 2},
        {"just beyond it: a half", 381, 285, &kBoardReadMargin, 4},
        {"a half holds 1.4 times", 1142, 857, &kBoardReadMargin, 4},
        {"just beyond it: full size, no other eighths", 1143, 857, &kBoardReadMargin, 8},
        {"larger than the picture: full size", 4000, 3000, &kBoardReadMargin, 8},
        {"a preview: an eighth holds twice", 200, 150, &kPreviewReadMargin, 1},
        {"just beyond it: a quarter", 201, 150, &kPreviewReadMargin, 2},
        {"a quarter holds three times", 266, 200, &kPreviewReadMargin, 2},
        {"just beyond it: a half", 267, 200, &kPreviewReadMargin, 4},
        {"a half holds twice", 800, 600, &kPreviewReadMargin, 4},
        {"just beyond it: full size", 801, 600, &kPreviewReadMargin, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ReducedEighths(3200, 2400, c.MadeWidth, c.MadeHeight, *c.Margin), c.Eighths);
    }
    // A side that does not divide by 8 is rounded up, as libjpeg rounds it: 401 x 301, 400 x 300
    // and 399 x 299.
    EXPECT_EQ(ReducedEighths(3201, 2401, 200, 150, kPreviewReadMargin), 1);
    EXPECT_EQ(ReducedEighths(3200, 2400, 200, 150, kPreviewReadMargin), 1);
    EXPECT_EQ(ReducedEighths(3192, 2392, 200, 150, kPreviewReadMargin), 2);
}

// The reader decodes at the eighths it is told, upright, whatever it is told otherwise.
TEST(ReducedJpeg, TheEighthsAskedForAreDecoded) {
    const TBytes plain = EncodeJpeg(DetailPicture(3200, 2400));
    TJpegWriteOptions turnedOptions;
    turnedOptions.ExifOrientation = 6;
    // Stored 2400 x 3200, upright 3200 x 2400.
    const TBytes turned = EncodeJpeg(DetailPicture(2400, 3200), turnedOptions);
    const struct {
        const char* Name;
        const TBytes* File;
        int Eighths;       // asked for; 0: no reduced size wanted
        int Width, Height; // upright, as decoded
    } cases[] = {
        {"an eighth", &plain, 1, 400, 300},
        {"a quarter", &plain, 2, 800, 600},
        {"a half", &plain, 4, 1600, 1200},
        {"full size", &plain, 8, 3200, 2400},
        {"three eighths: full size", &plain, 3, 3200, 2400},
        {"none wanted", &plain, 0, 3200, 2400},
        {"turned, a half", &turned, 4, 1600, 1200},
        {"turned, an eighth", &turned, 1, 400, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        int askedWidth = 0, askedHeight = 0;
        TDecodedPicture dib;
        TJpegWantedSize wanted;
        if (c.Eighths > 0)
            wanted = [&](int width, int height) {
                askedWidth = width;
                askedHeight = height;
                return c.Eighths;
            };
        ReadJpeg(c.File->data(), c.File->size(), dib, false, wanted);
        if (c.Eighths > 0) {
            EXPECT_EQ(askedWidth, 3200);
            EXPECT_EQ(askedHeight, 2400);
        }
        EXPECT_EQ(dib.Width(), c.Width);
        EXPECT_EQ(dib.Height(), c.Height);
    }
}

// --- The pictures shown ---

// At a ratio of 1 a picture that the board's fitting shrinks by 2 or less is read at full size
// and fitted by the bilinear rule as before, pixel for pixel; one that it shrinks by more is read
// only as large as the board needs with the read margin, or at full size when no reduced size
// holds that much.
TEST(ReducedJpeg, AtARatioOfOneOnlyPicturesShrunkByMoreThanTwoAreReadReduced) {
    const struct {
        int Width, Height;
        int ReadWidth; // as decoded
        bool Bilinear; // fitted as before
    } cases[] = {
        {1604, 1202, 1604, true},  // fitted to 802 x 601: a shrink of 2
        {1606, 1204, 1606, false}, // just beyond 2, and a half would not hold 1.25 times 802
        {2400, 1800, 1200, false}, // a half
        {6000, 4000, 3000, false}, // a half: a quarter lacks its half as much again
    };
    TTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
        const std::string file =
            dir.Write("photo.jpg", EncodeJpeg(TexturedPhoto(c.Width, c.Height)));
        TBoardAt board(1.0);
        board.Picture.Read(file, board.View.Shown(8, 6));
        EXPECT_EQ(board.Picture.AsRead().Width(), c.ReadWidth);
        EXPECT_EQ(board.Picture.FileWidth(), c.Width);
        board.View.LayoutBoard(false);
        TDecodedPicture full;
        LoadPicture(file, full);
        TFastDIB bilinear;
        ResamplePicture(full, board.Picture.Width(), board.Picture.Height(), bilinear,
                        TResampling::Bilinear);
        EXPECT_EQ(SameRaster(board.Picture.Cells(), bilinear), c.Bilinear);
        EXPECT_GE(Psnr(board.Picture.Cells(), DevicePictureFromFull(file, 1.0)), 42.0);
    }
    // The preview of a picture it shrinks by 2 is the bilinear one of the picture at full size.
    const std::string small = dir.Write("small.jpg", EncodeJpeg(TexturedPhoto(296, 222)));
    TFastDIB preview, bilinear;
    ReadPreview(small, DeviceArea(148, 111, 1.0), preview);
    TDecodedPicture full;
    LoadPicture(small, full);
    ResamplePicture(full, 148, 111, bilinear, TResampling::Bilinear);
    EXPECT_TRUE(SameRaster(preview, bilinear));
}

// The board's device picture and the new-game dialog's preview look as they did when made from
// the picture at full size, whatever the file's kind, orientation or colour
// profile; the open-picture pane has the size it had.
TEST(ReducedJpeg, PicturesReadReducedLookAsThoseMadeAtFullSize) {
    const TFastDIB photo = TexturedPhoto(3000, 2250);
    TJpegWriteOptions progressive;
    progressive.Progressive = true;
    TJpegWriteOptions turned;
    turned.ExifOrientation = 6;
    const TJpegWriteOptions adobe = AdobeRgb444();
    TJpegWriteOptions gray;
    gray.Grayscale = true;
    const TJpegWriteOptions cmyk = FourComponents();
    // An 8 x 6 board with gaps: at 1.25 on the big area its device picture is 1003 x 751, which a
    // half of 3000 x 2250 holds with the read margin of 1.4; at 2 it is 1604 x 1202.
    const struct {
        const char* Name;
        TJpegWriteOptions Options;
        int Width, Height;
        double Ratio;
        int AreaWidth, AreaHeight;
        int ReadWidth; // the upright width the board's read decodes
    } cases[] = {
        {"baseline 4:2:0, a half at 1.25", {}, 3000, 2250, 1.25, 813, 613, 1500},
        {"baseline 4:2:0, a half at 2", {}, 4600, 3450, 2.0, 813, 613, 2300},
        {"baseline 4:2:0, too little for a half at 2", {}, 3300, 2475, 2.0, 813, 613, 3300},
        // 513 x 384 on 420 x 315: a quarter of 825 x 619 lacks the quarter's half as much again.
        {"baseline 4:2:0, a half at 1.25 on a small area", {}, 3300, 2475, 1.25, 420, 315, 1650},
        // 361 x 270 on 300 x 225.
        {"baseline 4:2:0, a quarter", {}, 3300, 2475, 1.25, 300, 225, 825},
        {"baseline 4:2:0, a quarter where an eighth lacks its half as much again",
         {},
         4400,
         3300,
         1.25,
         300,
         225,
         1100},
        // 189 x 141 on 200 x 150.
        {"baseline 4:2:0, an eighth at 1", {}, 4400, 3300, 1.0, 200, 150, 550},
        {"progressive", progressive, 3000, 2250, 1.25, 813, 613, 1500},
        {"turned a quarter", turned, 2250, 3000, 1.25, 813, 613, 1500},
        {"Adobe RGB 4:4:4", adobe, 3000, 2250, 1.25, 813, 613, 1500},
        {"grayscale", gray, 3000, 2250, 1.25, 813, 613, 1500},
        {"CMYK", cmyk, 3000, 2250, 1.25, 813, 613, 1500},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFastDIB source = c.Width == photo.Width() && c.Height == photo.Height()
                                    ? TFastDIB()
                                    : TexturedPhoto(c.Width, c.Height);
        const std::string file =
            dir.Write("photo.jpg", EncodeJpeg(source.IsEmpty() ? photo : source, c.Options));
        const TFastDIB before = DevicePictureFromFull(file, c.Ratio, c.AreaWidth, c.AreaHeight);
        int readWidth = 0;
        EXPECT_GE(
            Psnr(before, DevicePictureRead(file, c.Ratio, c.AreaWidth, c.AreaHeight, &readWidth)),
            42.0);
        EXPECT_EQ(readWidth, c.ReadWidth);

        const TDeviceArea area = DeviceArea(148, 111, c.Ratio);
        TFastDIB preview;
        ReadPreview(file, area, preview);
        EXPECT_GE(Psnr(PreviewFromFull(file, area), preview), 40.0);

        const TDeviceArea pane = DeviceArea(180, 135, 1.0);
        ReadPreview(file, pane, preview);
        const TFastDIB paneBefore = PreviewFromFull(file, pane);
        EXPECT_EQ(preview.Width(), paneBefore.Width());
        EXPECT_EQ(preview.Height(), paneBefore.Height());
    }
}

// The read margin: a board shrunk from a reduced read that barely holds the device picture (1.00
// to 1.10 times it) drifts from the board made of the full read by 38 to 40 dB, with thousands of
// values off by more than 16; with the margin such a photo is read at full size, and one read
// reduced with the margin stays within 42 dB, whatever the colours' subsampling, at every ratio.
TEST(ReducedJpeg, TheReadMarginKeepsTheBoardOfAFullRead) {
    TJpegWriteOptions yuv444;
    yuv444.Subsample420 = false;
    yuv444.Quality = 85;
    TJpegWriteOptions gray;
    gray.Grayscale = true;
    TJpegWriteOptions progressive;
    progressive.Progressive = true;
    progressive.Quality = 92;
    const struct {
        const char* Name;
        TJpegWriteOptions Options;
        int Width, Height;
        unsigned Seed;
        double Ratio;
        int AreaWidth, AreaHeight, Cols, Rows;
        int ReadWidth;
    } cases[] = {
        // Without the margin: a half of 966 x 1288 for a device picture of 908 x 1212.
        {"a phone's portrait at 2", {}, 1932, 2576, 1, 2.0, 813, 613, 4, 4, 1932},
        // A half 1.003 times the device picture of 1195 x 897.
        {"4:4:4 at 1.5", yuv444, 2400, 1800, 3, 1.5, 813, 613, 8, 8, 2400},
        // A half 1.047 times the fitted picture of 802 x 601.
        {"grayscale at 1", gray, 1680, 1260, 1, 1.0, 813, 613, 8, 6, 1680},
        {"progressive at 1.5", progressive, 1800, 1200, 5, 1.5, 600, 450, 4, 4, 1800},
        // Read reduced with the margin: a half 1.41 and 1.50 times the device picture.
        {"4:4:4 read at a half at 1.5", yuv444, 3400, 2550, 8, 1.5, 813, 613, 8, 6, 1700},
        {"4:2:0 read at a half at 1", {}, 2400, 1800, 3, 1.0, 813, 613, 8, 6, 1200},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file =
            dir.Write("photo.jpg", EncodeJpeg(EdgesPhoto(c.Width, c.Height, c.Seed), c.Options));
        TBoardAt read(c.Ratio, c.AreaWidth, c.AreaHeight);
        read.Board.Build(uint8_t(c.Cols), uint8_t(c.Rows));
        read.Picture.Read(file, read.View.Shown(c.Cols, c.Rows));
        EXPECT_EQ(read.Picture.AsRead().Width(), c.ReadWidth);
        read.View.LayoutBoard(false);
        TBoardAt full(c.Ratio, c.AreaWidth, c.AreaHeight);
        full.Board.Build(uint8_t(c.Cols), uint8_t(c.Rows));
        TDecodedPicture picture;
        LoadPicture(file, picture);
        full.Picture.Set(std::move(picture));
        full.View.LayoutBoard(false);
        EXPECT_GE(Psnr(full.View.DrawnPicture(), read.View.DrawnPicture()), 42.0);
    }
}

// --- Made while the picture decodes ---

// The device picture and the surface of a board that reads file with the gap gapAtRead and is laid
// out with a gap of 1: with a gap of 1 at the read the device picture is made while the picture
// decodes, with another one it is made by the layout, from the picture read.
struct TMadeBoard {
    TFastDIB Picture, Surface;
    int ReadWidth = 0;
    bool Streamed = false;
};
TMadeBoard MadeBoard(const std::string& file, double ratio, int areaWidth, int areaHeight,
                     uint8_t gapAtRead) {
    TBoardAt board(ratio, areaWidth, areaHeight);
    board.View.SetGap(gapAtRead);
    board.Picture.Read(file, board.View.Shown(8, 6));
    TMadeBoard made;
    made.ReadWidth = board.Picture.AsRead().Width();
    board.View.SetGap(1);
    board.View.LayoutBoard(false);
    made.Picture.CopyFrom(board.View.DrawnPicture());
    made.Surface.CopyFrom(board.View.Surface());
    made.Streamed = board.Picture.MadeWhileDecoding();
    return made;
}

// A board whose device picture was made while its picture decoded is the board the layout makes
// from the picture read, byte for byte: at a reduced size and at full size, with a colour profile
// still to apply, from four components; and one planned for another layout is not taken.
TEST(ReducedJpeg, ABoardMadeWhileItsPictureDecodesIsTheBoardMadeAfterwards) {
    const TJpegWriteOptions adobe = AdobeRgb444();
    const TJpegWriteOptions cmyk = FourComponents();
    const struct {
        const char* Name;
        TJpegWriteOptions Options;
        int Width, Height;
        double Ratio;
        int AreaWidth, AreaHeight;
        // Made while the picture decodes: where every cell shrinks by less than 3 (one pass).
        bool Streamed;
    } cases[] = {
        {"a half at 2", {}, 4600, 3450, 2.0, 813, 613, true},
        {"a quarter at 1.25", {}, 3300, 2475, 1.25, 300, 225, true},
        {"a half at 1", {}, 3300, 2475, 1.0, 813, 613, true},
        {"full size at 1, shrunk by more than 2", {}, 1800, 1350, 1.0, 813, 613, true},
        {"full size at 2, shrunk by about 2", {}, 3300, 2475, 2.0, 813, 613, true},
        {"a half at 1.25 that shrinks by more than 3", {}, 3300, 2475, 1.25, 420, 315, false},
        {"full size at 1, fitted by the bilinear rule", {}, 1604, 1202, 1.0, 813, 613, false},
        {"full size at 2, enlarged", {}, 1400, 1050, 2.0, 813, 613, false},
        {"full size at 1.5, a portrait", {}, 900, 1300, 1.5, 613, 813, false},
        {"Adobe RGB 4:4:4", adobe, 3000, 2250, 1.25, 813, 613, true},
        {"CMYK", cmyk, 3000, 2250, 1.25, 813, 613, true},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file =
            dir.Write("photo.jpg", EncodeJpeg(TexturedPhoto(c.Width, c.Height), c.Options));
        const TMadeBoard streamed = MadeBoard(file, c.Ratio, c.AreaWidth, c.AreaHeight, 1);
        const TMadeBoard laidOut = MadeBoard(file, c.Ratio, c.AreaWidth, c.AreaHeight, 0);
        ASSERT_EQ(streamed.ReadWidth, laidOut.ReadWidth);
        EXPECT_EQ(streamed.Streamed, c.Streamed);
        EXPECT_FALSE(laidOut.Streamed);
        EXPECT_TRUE(SameRaster(streamed.Picture, laidOut.Picture));
        EXPECT_TRUE(SameRaster(streamed.Surface, laidOut.Surface));
    }
}

// --- Files that fail ---

std::string Failure(const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception& e) {
        return std::string(typeid(e).name()) + ": " + e.what();
    }
    return "no error";
}

// The board's read and layout as a new game runs them, at a ratio; at ratio 0 the file read at
// full size.
std::string BoardFailure(const std::string& file, double ratio) {
    TBoardAt board(ratio > 0 ? ratio : 1.0);
    board.Picture.Set(TDecodedPicture(DetailPicture(40, 30)));
    const std::string failure = Failure([&] {
        if (ratio > 0) {
            board.Picture.Read(file, board.View.Shown(8, 6));
        } else {
            TDecodedPicture picture;
            LoadPicture(file, picture);
            board.Picture.Set(std::move(picture));
        }
        board.View.LayoutBoard(false);
    });
    return failure;
}

// The preview of a file at a ratio; at ratio 0 from the file read at full size.
std::string PreviewFailure(const std::string& file, double ratio) {
    TFastDIB preview;
    return Failure([&] {
        if (ratio > 0) {
            ReadPreview(file, DeviceArea(148, 111, ratio), preview);
        } else {
            TDecodedPicture picture;
            LoadPicture(file, picture);
            FitPreview(picture, DeviceArea(148, 111, 1.0), preview);
        }
    });
}

// Every file that fails at full size fails the same way at ratio 2, with the same message: the
// decoder's faults, the game's refusals and, for a picture too thin for the board, the fitting's
// error (after any fault of the file itself).
TEST(ReducedJpeg, AFileThatFailsFailsTheSameWayAtEveryRatio) {
    const TBytes scene = SceneJpeg();
    const auto spoiled = [&](const std::function<void(TBytes&)>& spoil) {
        TBytes b = scene;
        spoil(b);
        return b;
    };
    const TBytes thin = EncodeJpeg(DetailPicture(1, 2000));
    // A Huffman table of impossible counts between the scan and the end of the image.
    const auto badTableBehindScan = [](TBytes b) {
        b.resize(b.size() - 2);
        const TBytes table = {0xFF, 0xC4, 0x00, 0x13, 0x00, 0xFF, 0xFF, 0xFF,
                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xD9};
        b.insert(b.end(), table.begin(), table.end());
        return b;
    };
    const struct {
        const char* Name;
        TBytes File;
    } cases[] = {
        {"text", spoiled([](TBytes& b) { b.assign(40, 'x'); })},
        {"empty", TBytes()},
        {"image missing", TBytes{0xFF, 0xD8, 0xFF, 0xD9}},
        {"Huffman counts", spoiled([](TBytes& b) {
             for (size_t i = 5; i < 21; ++i)
                 SetAt(b, 0xC4, i, 0xFF);
         })},
        {"quantisation table index", spoiled([](TBytes& b) { SetAt(b, 0xDB, 4, 0x07); })},
        {"frame width 0", spoiled([](TBytes& b) {
             SetAt(b, 0xC0, 7, 0);
             SetAt(b, 0xC0, 8, 0);
         })},
        {"twelve bits", spoiled([](TBytes& b) { SetAt(b, 0xC0, 4, 12); })},
        {"scan of an unknown component", spoiled([](TBytes& b) { SetAt(b, 0xDA, 5, 0x09); })},
        {"two components", OtherComponentsJpeg(2, false)},
        {"claims a deep progressive picture",
         ClaimingJpeg(3617, 64508, 4, TJpegFault::BadScanLength)},
        {"claims a wide baseline picture",
         ClaimingJpeg(65285, 1535, 3, TJpegFault::UndefinedQuantTable)},
        {"too large to hold", ClaimingJpeg(20000, 20000, 3, TJpegFault::BadScanLength)},
        {"too thin for the board", thin},
        // Every row decodes (and, above a ratio of 1, the device picture is being made from
        // them) before the fault behind the scan.
        {"a bad table behind the scan", badTableBehindScan(scene)},
        // Its header is whole, so the board's size is known before the fault behind the scan.
        {"too thin, with a bad table behind the scan", badTableBehindScan(thin)},
        {"too thin and damaged",
         [&] {
             TBytes b = thin;
             for (size_t i = 5; i < 21; ++i)
                 SetAt(b, 0xC4, i, 0xFF);
             return b;
         }()},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = dir.Write("hostile.jpg", c.File);
        const std::string atFullSize = BoardFailure(file, 0);
        EXPECT_NE(atFullSize, "no error");
        EXPECT_EQ(BoardFailure(file, 1.0), atFullSize);
        EXPECT_EQ(BoardFailure(file, 2.0), atFullSize);
        const std::string previewAtFullSize = PreviewFailure(file, 0);
        EXPECT_NE(previewAtFullSize, "no error");
        EXPECT_EQ(PreviewFailure(file, 1.0), previewAtFullSize);
        EXPECT_EQ(PreviewFailure(file, 2.0), previewAtFullSize);
    }
}

// A file that fails to read leaves the board's picture as it was.
TEST(ReducedJpeg, AFailedReducedReadKeepsThePicture) {
    TTempDir dir;
    const std::string file = dir.Write("broken.jpg", std::string("this is no picture"));
    for (double ratio : {1.0, 2.0}) {
        TBoardAt board(ratio);
        board.Picture.Set(TDecodedPicture(DetailPicture(40, 30)));
        EXPECT_THROW(board.Picture.Read(file, board.View.Shown(8, 6)), EQdrError);
        EXPECT_TRUE(SameRaster(board.Picture.AsRead(), DetailPicture(40, 30)));
        EXPECT_EQ(board.Picture.FileWidth(), 40);
    }
}

} // namespace
