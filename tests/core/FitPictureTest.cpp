#include "core/QdrError.h"
#include "pictures/QdrUtils.h"

#include "support/Rasters.h"

#include <gtest/gtest.h>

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
