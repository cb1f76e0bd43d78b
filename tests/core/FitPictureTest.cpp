#include "core/DeviceScale.h"
#include "core/QdrError.h"
#include "pictures/Preview.h"
#include "pictures/QdrUtils.h"
#include "pictures/Resample.h"

#include "support/Rasters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A one-column picture given top row first.
TFastDIB Column(std::initializer_list<uint8_t> grays) {
    TFastDIB dib;
    dib.SetSize(1, int(grays.size()), 24);
    int y = 0;
    for (uint8_t g : grays)
        dib.SetPixel(0, y++, RGBColor(g, g, g));
    return dib;
}

} // namespace

TEST(FitPicture, SizesOfTheFit) {
    struct TCase {
        int W, H, BoxW, BoxH, FitW, FitH;
    };
    const TCase cases[] = {
        {800, 600, 148, 111, 148, 111},   {600, 800, 148, 111, 83, 111},
        {500, 500, 148, 111, 111, 111},   {100, 80, 148, 111, 100, 80},
        {1024, 768, 802, 604, 802, 601},  {1280, 1024, 809, 609, 761, 609},
        {50, 185, 148, 111, 29, 111},     {296, 122, 148, 111, 148, 60},
        {400, 300, 802, 604, 400, 300},   {1600, 1200, 800, 590, 786, 590},
        {1600, 1200, 802, 604, 802, 601},
    };
    for (const TCase& c : cases) {
        TFastDIB dib = Solid(c.W, c.H, 24, clRed);
        FitPicture(dib, c.BoxW, c.BoxH);
        EXPECT_EQ(dib.Width(), c.FitW) << c.W << "x" << c.H << " into " << c.BoxW << "x" << c.BoxH;
        EXPECT_EQ(dib.Height(), c.FitH) << c.W << "x" << c.H << " into " << c.BoxW << "x" << c.BoxH;
        EXPECT_EQ(dib.Bpp(), 24);
    }
}

TEST(FitPicture, APictureThatFitsIsNotTouched) {
    TFastDIB dib = Solid(100, 80, 32, clRed);
    const uint8_t* bits = dib.Bits();
    FitPicture(dib, 148, 111);
    EXPECT_EQ(dib.Bits(), bits);
    // Fitting twice into one box changes the picture once.
    TFastDIB big = Solid(800, 600, 32, clRed);
    FitPicture(big, 148, 111);
    bits = big.Bits();
    FitPicture(big, 148, 111);
    EXPECT_EQ(big.Bits(), bits);
    EXPECT_EQ(big.Bpp(), 32);
}

TEST(FitPicture, FaultsAreRaisedAndLeaveThePictureAsItWas) {
    struct TCase {
        int W, H;
        const char* Message;
    };
    const TCase cases[] = {{0, 0, kMsgInvalidFloatOp},
                           {5, 0, kMsgFloatDivisionByZero},
                           {0, 5, kMsgFloatDivisionByZero},
                           {1, 1000, kMsgDivisionByZero},
                           {2000, 1, kMsgDivisionByZero}};
    for (const TCase& c : cases) {
        TFastDIB dib;
        dib.SetSize(c.W, c.H, 24);
        const uint8_t* bits = dib.Bits();
        try {
            FitPicture(dib, 148, 111);
            ADD_FAILURE() << c.W << "x" << c.H << " fitted without an error";
        } catch (const EQdrError& e) {
            EXPECT_STREQ(e.what(), c.Message) << c.W << "x" << c.H;
        }
        EXPECT_EQ(dib.Width(), c.W);
        EXPECT_EQ(dib.Height(), c.H);
        EXPECT_EQ(dib.Bits(), bits);
    }
}

TEST(Resample, RowsCountFromTheBottom) {
    // Three rows into two: the bottom row and the middle one are sampled, the top row only
    // weighs in, by 1 / 65536, which never shows.
    TFastDIB src = Column({10, 20, 30});
    TFastDIB dst;
    dst.SetSize(1, 2, 24);
    Resample(src, dst);
    EXPECT_EQ(dst.Pixel(0, 0), RGBColor(20, 20, 20));
    EXPECT_EQ(dst.Pixel(0, 1), RGBColor(30, 30, 30));
}

TEST(Resample, WeightsOfTheTwoRowsAndColumns) {
    // Horizontal fractions: 0, 1/4, 1/2 and 3/4 of the way from 0 to 255.
    TFastDIB row;
    row.SetSize(2, 1, 24);
    row.SetPixel(0, 0, 0);
    row.SetPixel(1, 0, RGBColor(255, 255, 255));
    TFastDIB wide;
    wide.SetSize(4, 1, 24);
    Resample(row, wide);
    const uint8_t expected[] = {0, 63, 127, 191};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(ColorRed(wide.Pixel(x, 0)), expected[x]) << x;

    // The row above gets the weight fraction + 1: at a fraction of 257 / 65536 a white row over
    // a black one gives 1, where a weight of just the fraction would give 0.
    TFastDIB column = Column({255, 0});
    TFastDIB tall;
    tall.SetSize(1, 255, 24);
    Resample(column, tall);
    EXPECT_EQ(ColorRed(tall.Pixel(0, 254)), 0); // bottom row, exact
    EXPECT_EQ(ColorRed(tall.Pixel(0, 253)), 1); // second row from the bottom
}

TEST(Resample, BottomRowAndLeftColumnAreExact) {
    TFastDIB src;
    src.SetSize(37, 23, 32);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            src.SetPixel(x, y, RGBColor(uint8_t(x * 7 + y), uint8_t(y * 11), uint8_t(x ^ y)));
    TFastDIB dst;
    dst.SetSize(9, 5, 32);
    Resample(src, dst);
    // Column 0 of every row and the bottom row at whole steps.
    EXPECT_EQ(dst.Pixel(0, 4), src.Pixel(0, 22));
    const int stepX = (36 * 65536) / 9; // exactly 4 columns
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(dst.Pixel(i, 4), src.Pixel((i * stepX) >> 16, 22)) << i;
    const int stepY = (22 * 65536) / 5;
    for (int j = 0; j < 5; ++j)
        if (((j * stepY) & 0xFFFF) == 0) {
            EXPECT_EQ(dst.Pixel(0, 4 - j), src.Pixel(0, 22 - ((j * stepY) >> 16))) << j;
        }
}

namespace {

// The preview as the windows draw it on a screen of ratio 1: the picture fitted to the 148 x 111
// preview in place, then drawn centred on the background.
void DrawPreview(TFastDIB& surface, TFastDIB& picture, TColor background) {
    const TDeviceArea area = DeviceArea(148, 111, 1.0);
    FitPreview(picture, area, picture);
    DrawPreviewSurface(surface, area, picture, background);
}

} // namespace

TEST(DrawPreview, PictureCentredOnTheWindowColour) {
    struct TCase {
        int W, H; // picture before the fit
        int X, Y; // where it is drawn
        int FitW, FitH;
    };
    const TCase cases[] = {{83, 111, 32, 0, 83, 111},  {29, 111, 59, 0, 29, 111},
                           {148, 60, 0, 25, 148, 60},  {100, 50, 24, 30, 100, 50},
                           {148, 100, 0, 5, 148, 100}, {600, 800, 32, 0, 83, 111},
                           {148, 111, 0, 0, 148, 111}};
    const TColor picture = RGBColor(10, 200, 30);
    for (const TCase& c : cases) {
        TFastDIB surface = Solid(148, 111, 32, clRed);
        TFastDIB dib = Solid(c.W, c.H, 24, picture);
        DrawPreview(surface, dib, clQdrWindow);
        ASSERT_EQ(dib.Width(), c.FitW);
        ASSERT_EQ(dib.Height(), c.FitH);
        for (int y = 0; y < 111; ++y)
            for (int x = 0; x < 148; ++x) {
                const bool inPicture = x >= c.X && x < c.X + c.FitW && y >= c.Y && y < c.Y + c.FitH;
                ASSERT_EQ(surface.Pixel(x, y), inPicture ? picture : clQdrWindow)
                    << c.W << "x" << c.H << " at " << x << "," << y;
            }
    }
}

TEST(DrawPreview, AFailedFitLeavesTheSurfaceAsItWas) {
    TFastDIB surface = Solid(148, 111, 32, clRed);
    TFastDIB dib = Solid(1, 1000, 24, clWhite);
    EXPECT_THROW(DrawPreview(surface, dib, clQdrWindow), EQdrError);
    EXPECT_EQ(surface.Pixel(74, 55), clRed);
    EXPECT_EQ(dib.Height(), 1000);
}

namespace {

// The resampling rule written out plainly, pixel by pixel, on the stored bytes: the weights of
// the two rows are 65536 - fy and fy + 1, the right column of each gets (weight x fx) div 65536
// and the left one the rest.
TFastDIB PlainResample(const TFastDIB& src, int width, int height) {
    TFastDIB dst;
    dst.SetSize(width, height, src.Bpp());
    const int bytes = src.Bpp() / 8;
    const int64_t sw = src.Width(), sh = src.Height();
    const int64_t stepX = ((sw - 1) * 65536) / width, stepY = ((sh - 1) * 65536) / height;
    for (int64_t j = 0; j < height; ++j) {
        const int64_t y = j * stepY;
        const int64_t y0 = y >> 16, y1 = std::min<int64_t>(y0 + 1, sh - 1);
        const uint32_t below = 65536 - uint32_t(y & 0xFFFF), above = uint32_t(y & 0xFFFF) + 1;
        for (int64_t i = 0; i < width; ++i) {
            const int64_t x = i * stepX;
            const int64_t x0 = x >> 16, x1 = std::min<int64_t>(x0 + 1, sw - 1);
            const uint32_t fx = uint32_t(x & 0xFFFF);
            const uint32_t belowRight = below * fx / 65536, aboveRight = above * fx / 65536;
            for (int k = 0; k < bytes; ++k) {
                const auto at = [&](int64_t col, int64_t row) {
                    return uint32_t(src.Scanline(int(sh - 1 - row))[col * bytes + k]);
                };
                const uint32_t sum = at(x0, y0) * (below - belowRight) + at(x1, y0) * belowRight +
                                     at(x0, y1) * (above - aboveRight) + at(x1, y1) * aboveRight;
                dst.Scanline(int(height - 1 - j))[i * bytes + k] = uint8_t(sum >> 16);
            }
        }
    }
    return dst;
}

} // namespace

TEST(Resample, EverySizeAndDepthFollowsThePlainRule) {
    struct TCase {
        int SrcW, SrcH;
    };
    // Sources of one row or one column, widths with and without row padding at 24 bits (a row of
    // 4 pixels ends exactly at its last byte), narrow and wide.
    const TCase sources[] = {{1, 1}, {1, 6}, {6, 1},  {2, 3},  {4, 5},
                             {5, 2}, {8, 3}, {17, 4}, {40, 3}, {301, 2}};
    // Destination widths around every multiple of 8 up to 33 (tails of 0 to 7 columns), and
    // larger ones, so that each source is both enlarged and shrunk.
    std::vector<int> widths;
    for (int w = 1; w <= 33; ++w)
        widths.push_back(w);
    widths.insert(widths.end(), {63, 64, 65, 150, 301, 602});
    uint32_t seed = 12345;
    for (int bpp : {24, 32})
        for (const TCase& c : sources) {
            TFastDIB src;
            src.SetSize(c.SrcW, c.SrcH, bpp);
            for (int y = 0; y < c.SrcH; ++y)
                for (int b = 0; b < src.BytesPerLine(); ++b) {
                    seed = seed * 1103515245u + 12345u;
                    src.Scanline(y)[b] = uint8_t(seed >> 16);
                }
            for (int dw : widths)
                for (int dh : {1, 2, 7}) {
                    const TFastDIB expected = PlainResample(src, dw, dh);
                    TFastDIB dst = Solid(dw, dh, bpp, clRed);
                    for (int y = 0; y < dh; ++y) // row padding, which must stay untouched
                        std::fill(dst.Scanline(y) + dw * (bpp / 8),
                                  dst.Scanline(y) + dst.BytesPerLine(), uint8_t(0xA5));
                    Resample(src, dst);
                    for (int y = 0; y < dh; ++y) {
                        ASSERT_EQ(std::memcmp(dst.Scanline(y), expected.Scanline(y),
                                              size_t(dw) * (bpp / 8)),
                                  0)
                            << bpp << " bits, " << c.SrcW << "x" << c.SrcH << " to " << dw << "x"
                            << dh << ", row " << y;
                        for (int b = dw * (bpp / 8); b < dst.BytesPerLine(); ++b)
                            ASSERT_EQ(dst.Scanline(y)[b], 0xA5)
                                << bpp << " bits, " << dw << " wide";
                    }
                }
        }
}
