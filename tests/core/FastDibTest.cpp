/*
 * Checks the raster type's sizing, its conversion of indexed and 16-bit pixels to 24 bits, and its
 * drawing helpers. Each test builds a small picture, often with Solid, acts on it and reads back
 * pixels or stored bytes. Sizing tests cover row padding to whole 4-byte words and colour tables
 * for depths of 8 bits or fewer. Drawing tests check clipping at the picture's edges and exactly
 * which pixels a frame or line sets.
 */
#include "pictures/FastDib.h"
#include "core/QdrError.h"

#include "support/Rasters.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FastDibSize, RowsArePaddedAndSameFormatKeepsPixels) {
    struct TCase {
        int Width, Bpp, BytesPerLine;
    };
    // Rows pad to a multiple of 4 bytes: 33 pixels at 1 bit need 5 bytes, padded to 8; 5 pixels at
    // 24 bits need 15, padded to 16; 3 at 32 bits are 12, already whole.
    const TCase cases[] = {{1, 1, 4},  {33, 1, 8}, {3, 4, 4},   {9, 4, 8},  {5, 8, 8},
                           {3, 16, 8}, {1, 24, 4}, {5, 24, 16}, {3, 32, 12}};
    for (const TCase& c : cases) {
        TFastDIB dib;
        dib.SetSize(c.Width, 2, c.Bpp);
        EXPECT_EQ(dib.BytesPerLine(), c.BytesPerLine) << c.Width << " at " << c.Bpp;
        // A colour table holds 2 to the power of the depth entries, so 256 at 8 bits, and none
        // above 8.
        EXPECT_EQ(dib.Colors().size(), c.Bpp <= 8 ? size_t(1) << c.Bpp : 0u);
    }
    TFastDIB dib = Solid(4, 3, 24, clRed);
    const uint8_t* bits = dib.Bits();
    dib.SetSize(4, 3, 24);
    EXPECT_EQ(dib.Bits(), bits);
    EXPECT_EQ(dib.Pixel(3, 2), clRed);
    dib.SetSize(4, 3, 32);
    EXPECT_EQ(dib.Pixel(3, 2), 0u); // a new format starts black
}

TEST(FastDibSize, RefusesWhatItCannotHold) {
    TFastDIB dib = Solid(2, 2, 24, clWhite);
    // Negative sides, depths 2 and 0, and 70000 x 70000 at 24 bits, about 14.7 billion bytes of
    // pixels.
    const int bad[][3] = {{-1, 5, 24}, {5, -1, 24}, {5, 5, 2}, {5, 5, 0}, {70000, 70000, 24}};
    for (const auto& b : bad) {
        EXPECT_THROW(dib.SetSize(b[0], b[1], b[2]), EQdrError)
            << b[0] << "x" << b[1] << "@" << b[2];
        // After each refusal the picture keeps its 2 x 2 white pixels.
        EXPECT_EQ(dib.Width(), 2);
        EXPECT_EQ(dib.Pixel(1, 1), clWhite);
    }
}

TEST(FastDibConvert, SixteenBitChannelsWidenByTheirWidth) {
    struct TCase {
        int R, G, B;     // channel widths
        uint16_t Pixel;  // raw value
        TColor Expected; // after conversion
    };
    // A 5-bit value v widens to (v + 1) * 8 - 1, so 0 gives 7 and 31 gives 255; 6 bits use * 4 and
    // 4 bits * 16, so 4-bit 0 gives 15.
    const TCase cases[] = {
        {5, 5, 5, 0x0000, RGBColor(7, 7, 7)},
        {5, 5, 5, 0x7FFF, RGBColor(255, 255, 255)},
        {5, 5, 5, 0x001F, RGBColor(7, 7, 255)}, // blue lowest
        {5, 5, 5, 0x7C00, RGBColor(255, 7, 7)}, // red highest
        {5, 6, 5, 0x0000, RGBColor(7, 3, 7)},
        {5, 6, 5, 0xFFFF, RGBColor(255, 255, 255)},
        {5, 6, 5, 0x07E0, RGBColor(7, 255, 7)},
        {5, 6, 5, 0x0020, RGBColor(7, 7, 7)}, // green 1 of 6 bits: (1 + 1) * 4 - 1
        {4, 4, 4, 0x0000, RGBColor(15, 15, 15)},
        {4, 4, 4, 0x0F00, RGBColor(255, 15, 15)},
        {5, 5, 5, 0x0421, RGBColor(15, 15, 15)}, // 1 in each: (1 + 1) * 8 - 1
    };
    for (const TCase& c : cases) {
        TFastDIB dib;
        dib.SetSize(1, 1, 16);
        dib.SetBitFields(c.R, c.G, c.B);
        // The raw value goes into the only pixel in the machine's own byte order.
        std::memcpy(dib.Scanline(0), &c.Pixel, 2);
        dib.ConvertTo24();
        ASSERT_EQ(dib.Bpp(), 24);
        EXPECT_EQ(dib.Pixel(0, 0), c.Expected) << std::hex << c.Pixel << " " << c.R << c.G << c.B;
    }
}

TEST(FastDibConvert, IndexedPixelsTakeTheirTableColours) {
    // 1 bit: the most significant bit is the leftmost pixel; 4 bits: the high half first.
    TFastDIB one;
    one.SetSize(10, 1, 1);
    one.Colors()[0] = {10, 20, 30, 0};
    one.Colors()[1] = {200, 100, 50, 0};
    // Bits 7 and 5 set pixels 0 and 2; 0x40 in the next byte is its second bit, pixel 9.
    one.Scanline(0)[0] = 0xA0; // 1010 0000
    one.Scanline(0)[1] = 0x40; // pixel 9
    one.ConvertTo24();
    // A table entry lists its channels in the reverse of RGBColor's order: {10, 20, 30} reads back
    // as RGBColor(30, 20, 10).
    const TColor c0 = RGBColor(30, 20, 10), c1 = RGBColor(50, 100, 200);
    const TColor expected1[] = {c1, c0, c1, c0, c0, c0, c0, c0, c0, c1};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(one.Pixel(x, 0), expected1[x]) << x;

    TFastDIB four;
    four.SetSize(3, 1, 4);
    for (int i = 0; i < 16; ++i)
        four.Colors()[size_t(i)] = {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 0};
    // 0x5C gives indices 5 and 12, and the high half of 0xF0 gives 15; entry 5 is {5, 10, 15},
    // read back as RGBColor(15, 10, 5).
    four.Scanline(0)[0] = 0x5C;
    four.Scanline(0)[1] = 0xF0;
    four.ConvertTo24();
    EXPECT_EQ(four.Pixel(0, 0), RGBColor(15, 10, 5));
    EXPECT_EQ(four.Pixel(1, 0), RGBColor(36, 24, 12));
    EXPECT_EQ(four.Pixel(2, 0), RGBColor(45, 30, 15));

    TFastDIB eight;
    eight.SetSize(2, 2, 8);
    eight.Colors()[7] = {1, 2, 3, 0};
    eight.Scanline(1)[1] = 7;
    eight.ConvertTo24();
    EXPECT_EQ(eight.Pixel(1, 1), RGBColor(3, 2, 1));
    EXPECT_EQ(eight.Pixel(0, 0), 0u);
    // The converted picture no longer has a colour table.
    EXPECT_TRUE(eight.Colors().empty());
}

TEST(FastDibConvert, EmptyBecomesEmptyTwentyFourAndTrueColourStays) {
    TFastDIB empty;
    EXPECT_EQ(empty.Bpp(), 0);
    empty.ConvertTo24();
    EXPECT_EQ(empty.Bpp(), 24);
    EXPECT_TRUE(empty.IsEmpty());
    for (int bpp : {24, 32}) {
        TFastDIB dib = Solid(3, 3, bpp, clRed);
        const uint8_t* bits = dib.Bits();
        dib.ConvertTo24();
        // 32 bits are not narrowed, and the same buffer stays.
        EXPECT_EQ(dib.Bpp(), bpp);
        EXPECT_EQ(dib.Bits(), bits);
    }
}

TEST(FastDibDraw, CopyRectConvertsDepthAndClips) {
    for (int srcBpp : {24, 32})
        for (int dstBpp : {24, 32}) {
            TFastDIB src;
            src.SetSize(4, 3, srcBpp);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x)
                    src.SetPixel(x, y, RGBColor(uint8_t(x * 10), uint8_t(y * 10), 99));
            TFastDIB dst = Solid(5, 5, dstBpp, clWhite);
            // The 4 x 3 area at (3, -1) loses its top row and the columns past x 4, so dst (3, 0)
            // takes src (0, 1) and dst (4, 1) takes src (1, 2).
            CopyRect(dst, 3, -1, 4, 3, src, 0, 0); // hangs over the right and top edges
            const std::string at = std::to_string(srcBpp) + "->" + std::to_string(dstBpp);
            EXPECT_EQ(dst.Pixel(3, 0), RGBColor(0, 10, 99)) << at;
            EXPECT_EQ(dst.Pixel(4, 1), RGBColor(10, 20, 99)) << at;
            EXPECT_EQ(dst.Pixel(2, 0), clWhite) << at;
            EXPECT_EQ(dst.Pixel(3, 2), clWhite) << at;
            // At x -2 the first two source columns fall off, so dst (0, 3) takes src (2, 0).
            Draw(dst, -2, 3, src);
            EXPECT_EQ(dst.Pixel(0, 3), RGBColor(20, 0, 99)) << at;
            EXPECT_EQ(dst.Pixel(1, 4), RGBColor(30, 10, 99)) << at;
            // The offset 10, 10 lies outside the 4 x 3 source, so nothing is copied.
            CopyRect(dst, 0, 0, 9, 9, src, 10, 10); // nothing of src there
            EXPECT_EQ(dst.Pixel(0, 0), clWhite) << at;
        }
}

TEST(FastDibDraw, FrameIsTheRingJustInside) {
    TFastDIB dib = Solid(8, 7, 32, clWhite);
    // Right and bottom are excluded: the red ring runs along x 1 and 5 and along y 2 and 5.
    FrameRect(dib, {1, 2, 6, 6}, clRed);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 6 && y >= 2 && y < 6;
            const bool ring = inside && (x == 1 || x == 5 || y == 2 || y == 5);
            EXPECT_EQ(dib.Pixel(x, y), ring ? clRed : clWhite) << x << "," << y;
        }
}

TEST(FastDibDraw, PolyLineLeavesOutOnlyItsLastPoint) {
    TFastDIB dib = Solid(8, 8, 24, clWhite);
    const TPoint first[] = {{1, 6}, {1, 1}, {6, 1}};
    // The end point (6, 1) stays white; each inner point is drawn as the start of the next
    // segment.
    PolyLine(dib, first, 3, clRed);
    EXPECT_EQ(dib.Pixel(1, 6), clRed);
    EXPECT_EQ(dib.Pixel(1, 1), clRed);
    EXPECT_EQ(dib.Pixel(5, 1), clRed);
    EXPECT_EQ(dib.Pixel(6, 1), clWhite);
    // The second half of an outline closes it: together they set every pixel of the ring.
    const TPoint second[] = {{6, 1}, {6, 6}, {1, 6}};
    PolyLine(dib, second, 3, clRed);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The 6 x 6 outline from (1, 1) to (6, 6), both ends included.
            const bool ring = (x == 1 || x == 6) && y >= 1 && y <= 6
                                  ? true
                                  : (y == 1 || y == 6) && x >= 1 && x <= 6;
            EXPECT_EQ(dib.Pixel(x, y), ring ? clRed : clWhite) << x << "," << y;
        }
}
