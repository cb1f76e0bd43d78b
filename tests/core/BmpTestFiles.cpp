/*
 * Builds the bitmap files the reader tests use, and checks what the reader produced. A TBmpFixture
 * is made by Fixture, may be given masks by WithMasks, and is then turned into bytes by Valid or
 * RunLengthBmp, both of which hand it to BuildBmp. Pixels reads a picture back top row first, and
 * SamePixels and SameTable compare that result with what a test expects.
 */
#include "BmpTestFiles.h"

#include <string>

TBmpFixture Fixture(int infoSize, int32_t width, int32_t height, int bpp) {
    TBmpFixture s;
    s.InfoSize = infoSize;
    s.Width = width;
    s.Height = height;
    s.Bpp = bpp;
    return s;
}

TBmpFixture WithMasks(TBmpFixture s, const uint32_t (&masks)[3]) {
    s.Compression = 3;
    s.WriteMasks = true;
    s.RedMask = masks[0];
    s.GreenMask = masks[1];
    s.BlueMask = masks[2];
    return s;
}

// With Bpp of 8 or less and no table, the fixture gets 1 << Bpp distinct colours, for example 16
// at 4 bits. A fixture that already carries colours keeps them as given.
std::vector<uint8_t> Valid(TBmpFixture s, const TRows& rows) {
    if (s.Bpp <= 8 && s.Colors.empty())
        s.Colors = DistinctColors(size_t(1) << s.Bpp);
    s.Pixels = PackBmpRows(rows, s.Bpp, s.Height < 0);
    return BuildBmp(s);
}

std::vector<uint8_t> RunLengthBmp(int width, int height, int bpp,
                                  const std::vector<uint8_t>& stream) {
    TBmpFixture s = Fixture(40, width, height, bpp);
    // Code 1 is used at 8 bits and code 2 at any other depth. The stream becomes the pixel data
    // exactly as given, without row packing.
    s.Compression = bpp == 8 ? 1 : 2;
    s.Colors = DistinctColors(size_t(1) << bpp);
    s.Pixels = stream;
    return BuildBmp(s);
}

std::vector<TColor> Pixels(const TFastDIB& dib) {
    std::vector<TColor> out;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            out.push_back(dib.Pixel(x, y));
    return out;
}

namespace {

std::string ColorText(TColor c) {
    return "(" + std::to_string(ColorRed(c)) + "," + std::to_string(ColorGreen(c)) + "," +
           std::to_string(ColorBlue(c)) + ")";
}

} // namespace

::testing::AssertionResult SamePixels(const TFastDIB& dib, const std::vector<TColor>& expected) {
    const std::vector<TColor> actual = Pixels(dib);
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " pixels, expected " << expected.size();
    std::string diffs;
    int count = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        // The increment runs only on a difference, and it keeps counting past eight. So the
        // failure message gives the full number of differing pixels but describes only the first
        // eight, each at (x, y) taken from i % width and i / width.
        if (actual[i] != expected[i] && count++ < 8)
            diffs += " (" + std::to_string(i % size_t(dib.Width())) + "," +
                     std::to_string(i / size_t(dib.Width())) + ") is " + ColorText(actual[i]) +
                     " not " + ColorText(expected[i]) + ";";
    }
    if (count > 0)
        return ::testing::AssertionFailure() << count << " pixels differ:" << diffs;
    return ::testing::AssertionSuccess();
}

// The fourth, reserved byte of each entry is not compared.
bool SameTable(const std::vector<TRGBQuad>& a, const std::vector<TRGBQuad>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Red != b[i].Red || a[i].Green != b[i].Green || a[i].Blue != b[i].Blue)
            return false;
    return true;
}
