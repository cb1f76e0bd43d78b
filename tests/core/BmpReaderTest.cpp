#include "pictures/BmpReader.h"
#include "core/QdrError.h"
#include "writers/BmpBuilder.h"
#include "writers/PictureWriters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using TRows = std::vector<std::vector<uint32_t>>;

constexpr uint32_t kMask565[3] = {0xF800, 0x07E0, 0x001F};
constexpr uint32_t kMask555[3] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t kMask444[3] = {0x0F00, 0x00F0, 0x000F};
constexpr uint32_t kMask888[3] = {0xFF0000, 0x00FF00, 0x0000FF};
constexpr uint32_t kMask101010[3] = {0x3FF00000, 0x000FFC00, 0x000003FF};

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

// The pictures each variant is written with, top row first.
const TRows kIndex1 = {{1, 0, 1}, {0, 1, 1}};
const TRows kIndex4 = {{5, 0, 12}, {9, 3, 11}};
const TRows kIndex8 = {{0, 200, 255}, {17, 1, 128}};
const TRows kRgb24 = {{0x000000, 0xFFFFFF, 0xFF0000}, {0x00FF00, 0x0000FF, 0x123456}};

std::vector<TColor> ThroughTable(const TRows& rows, const std::vector<TRGBQuad>& colors) {
    std::vector<TColor> out;
    for (const auto& row : rows)
        for (uint32_t index : row)
            out.push_back(index < colors.size() ? QuadColor(colors[index]) : 0);
    return out;
}

std::vector<TColor> AsRgb(const TRows& rows) {
    std::vector<TColor> out;
    for (const auto& row : rows)
        for (uint32_t v : row)
            out.push_back(RGBColor(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)));
    return out;
}

// The table a decoded image must carry: the file's entries, black up to 2^bpp.
std::vector<TRGBQuad> FullTable(std::vector<TRGBQuad> written, int bpp) {
    written.resize(size_t(1) << bpp);
    return written;
}

std::vector<TColor> Pixels(const TFastDIB& dib) {
    std::vector<TColor> out;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            out.push_back(dib.Pixel(x, y));
    return out;
}

std::string ColorText(TColor c) {
    return "(" + std::to_string(ColorRed(c)) + "," + std::to_string(ColorGreen(c)) + "," +
           std::to_string(ColorBlue(c)) + ")";
}

// Compares the picture pixel by pixel and names the first pixels that differ.
::testing::AssertionResult SamePixels(const TFastDIB& dib, const std::vector<TColor>& expected) {
    const std::vector<TColor> actual = Pixels(dib);
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " pixels, expected " << expected.size();
    std::string diffs;
    int count = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i] && count++ < 8)
            diffs += " (" + std::to_string(i % size_t(dib.Width())) + "," +
                     std::to_string(i / size_t(dib.Width())) + ") is " + ColorText(actual[i]) +
                     " not " + ColorText(expected[i]) + ";";
    }
    if (count > 0)
        return ::testing::AssertionFailure() << count << " pixels differ:" << diffs;
    return ::testing::AssertionSuccess();
}

bool SameTable(const std::vector<TRGBQuad>& a, const std::vector<TRGBQuad>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Red != b[i].Red || a[i].Green != b[i].Green || a[i].Blue != b[i].Blue)
            return false;
    return true;
}

// --- Every variant decodes to its picture ---

struct TDecodeCase {
    std::string Name;
    std::vector<uint8_t> File;
    int Width;
    int Height;
    int Bpp;
    std::vector<TColor> Expected;
    // Checked when not empty.
    std::vector<TRGBQuad> Table;
    // Channel widths (red, green, blue) of a 16-bit result.
    int Bits[3] = {5, 5, 5};
};

TDecodeCase Indexed(std::string name, TBmpFixture s, const TRows& rows, size_t tableSize) {
    s.Colors = DistinctColors(tableSize);
    s.Pixels = PackBmpRows(rows, s.Bpp, s.Height < 0);
    const int height = s.Height < 0 ? -s.Height : s.Height;
    TDecodeCase c{std::move(name), BuildBmp(s), s.Width, height, s.Bpp, {}, {}};
    c.Table = FullTable(s.Colors, s.Bpp);
    c.Expected = ThroughTable(rows, c.Table);
    return c;
}

TDecodeCase Direct(std::string name, TBmpFixture s, const TRows& rows, int bpp,
                   std::vector<TColor> expected) {
    s.Pixels = PackBmpRows(rows, s.Bpp, s.Height < 0);
    const int height = s.Height < 0 ? -s.Height : s.Height;
    return TDecodeCase{std::move(name), BuildBmp(s), s.Width, height, bpp, std::move(expected), {}};
}

TDecodeCase With16(TDecodeCase c, int r, int g, int b) {
    c.Bits[0] = r;
    c.Bits[1] = g;
    c.Bits[2] = b;
    return c;
}

// 16-bit pictures: black, white, the three primaries and one middle value.
const TRows k555 = {{0x0000, 0x7FFF, 0x7C00}, {0x03E0, 0x001F, 0x4210}};
const std::vector<TColor> k555Colors = {RGBColor(7, 7, 7),   RGBColor(255, 255, 255),
                                        RGBColor(255, 7, 7), RGBColor(7, 255, 7),
                                        RGBColor(7, 7, 255), RGBColor(135, 135, 135)};
const TRows k565 = {{0x0000, 0xFFFF, 0xF800}, {0x07E0, 0x001F, 0x0020}};
const std::vector<TColor> k565Colors = {RGBColor(7, 3, 7),   RGBColor(255, 255, 255),
                                        RGBColor(255, 3, 7), RGBColor(7, 255, 7),
                                        RGBColor(7, 3, 255), RGBColor(7, 7, 7)};
// The top four bits lie outside every mask and must be ignored.
const TRows k444 = {{0x0000, 0x0FFF, 0x0F00}, {0x00F0, 0xF00F, 0x0888}};
const std::vector<TColor> k444Colors = {RGBColor(15, 15, 15),  RGBColor(255, 255, 255),
                                        RGBColor(255, 15, 15), RGBColor(15, 255, 15),
                                        RGBColor(15, 15, 255), RGBColor(143, 143, 143)};

// RLE8, 6 x 4, file rows bottom first: literal runs with and without padding, a run past the end
// of its row (clipped, not wrapped), a jump within a row and across rows, end of line, end of
// picture with data behind it.
const std::vector<uint8_t> kRle8Stream = {
    0x03, 0x05,                         // 5 5 5
    0x00, 0x03, 0x07, 0x08, 0x09,       // literal 7 8 9
    0x00,                               // padding
    0x02, 0x0E,                         // past the row's end
    0x00, 0x00,                         // end of line
    0x00, 0x02, 0x03, 0x00,             // jump 3 right
    0x01, 0x0A,                         // 10 at x 3
    0x00, 0x02, 0x00, 0x01,             // jump to the next row of the file, x stays 4
    0x01, 0x0B,                         // 11
    0x00, 0x00,                         // end of line
    0x00, 0x04, 0x0C, 0x0D, 0x0C, 0x0D, // literal of even length, no padding
    0x00, 0x01,                         // end of picture
    0x02, 0x0F};                        // never read
const TRows kRle8Picture = {
    {12, 13, 12, 13, 0, 0}, {0, 0, 0, 0, 11, 0}, {0, 0, 0, 10, 0, 0}, {5, 5, 5, 7, 8, 9}};

// RLE4, 7 x 3: alternating nibbles, literal runs of odd nibble count and odd byte count.
const std::vector<uint8_t> kRle4Stream = {
    0x04, 0x12,                   // 1 2 1 2
    0x00, 0x03, 0x34, 0x50,       // literal 3 4 5 (two bytes, no padding)
    0x00, 0x00,                   // end of line
    0x00, 0x05, 0x67, 0x89, 0xA0, // literal 6 7 8 9 10
    0x00,                         // padding
    0x00, 0x02, 0x01, 0x01,       // jump: x 6, next row
    0x03, 0xFE,                   // F at x 6, the rest clipped
    0x00, 0x01};
const TRows kRle4Picture = {{0, 0, 0, 0, 0, 0, 15}, {6, 7, 8, 9, 10, 0, 0}, {1, 2, 1, 2, 3, 4, 5}};

// A run past a row's end, a run on the row after the last and a jump far past it: nothing lands
// outside the picture.
const std::vector<uint8_t> kRle8PastEnd = {0x02, 0x01,             // 1 1
                                           0x00, 0x02, 0x01, 0x00, // jump right, past the row's end
                                           0x01, 0x05,             // clipped
                                           0x00, 0x00,             // end of line
                                           0x02, 0x02,             // 2 2
                                           0x00, 0x02, 0x00, 0xFF, // jump far below the last row
                                           0x02, 0x04,             // nowhere to go
                                           0x00, 0x01};

TDecodeCase RunLength(std::string name, int width, int height, int bpp,
                      const std::vector<uint8_t>& stream, const TRows& picture) {
    TBmpFixture s = Fixture(40, width, height, bpp);
    s.Compression = bpp == 8 ? 1 : 2;
    s.Colors = DistinctColors(size_t(1) << bpp);
    s.Pixels = stream;
    TDecodeCase c{std::move(name), BuildBmp(s), width, height, bpp, {}, {}};
    c.Table = FullTable(s.Colors, bpp);
    c.Expected = ThroughTable(picture, c.Table);
    return c;
}

std::vector<TDecodeCase> DecodeCases() {
    std::vector<TDecodeCase> cases;
    cases.push_back(Indexed("Bits1Info40", Fixture(40, 3, 2, 1), kIndex1, 2));
    cases.push_back(Indexed("Bits1Info12", Fixture(12, 3, 2, 1), kIndex1, 2));
    cases.push_back(Indexed("Bits4Info40", Fixture(40, 3, 2, 4), kIndex4, 16));
    cases.push_back(Indexed("Bits4Info12", Fixture(12, 3, 2, 4), kIndex4, 16));
    {
        TBmpFixture s = Fixture(40, 3, 2, 4);
        s.ColorsUsed = 13;
        cases.push_back(Indexed("Bits4ShortTable", s, kIndex4, 13));
    }
    cases.push_back(Indexed("Bits8Info40", Fixture(40, 3, 2, 8), kIndex8, 256));
    cases.push_back(Indexed("Bits8Info12", Fixture(12, 3, 2, 8), kIndex8, 256));
    cases.push_back(Indexed("Bits8TopDown", Fixture(40, 3, -2, 8), kIndex8, 256));
    cases.push_back(Indexed("Bits8Info108", Fixture(108, 3, 2, 8), kIndex8, 256));
    cases.push_back(Indexed("Bits8Info124TopDown", Fixture(124, 3, -2, 8), kIndex8, 256));
    {
        TBmpFixture s = Fixture(40, 3, 2, 8);
        s.ColorsUsed = 1000;
        cases.push_back(Indexed("Bits8ColorsUsedAboveTable", s, kIndex8, 256));
        s = Fixture(40, 3, 2, 8);
        s.Gap = 10;
        cases.push_back(Indexed("Bits8GapBeforePixels", s, kIndex8, 256));
    }

    cases.push_back(Direct("Bits16Plain", Fixture(40, 3, 2, 16), k555, 16, k555Colors));
    cases.push_back(Direct("Bits16Info12", Fixture(12, 3, 2, 16), k555, 16, k555Colors));
    cases.push_back(Direct("Bits16TopDown", Fixture(40, 3, -2, 16), k555, 16, k555Colors));
    cases.push_back(With16(
        Direct("Bits16Masks565", WithMasks(Fixture(40, 3, 2, 16), kMask565), k565, 16, k565Colors),
        5, 6, 5));
    cases.push_back(
        Direct("Bits16Masks555", WithMasks(Fixture(40, 3, 2, 16), kMask555), k555, 16, k555Colors));
    cases.push_back(With16(
        Direct("Bits16Masks444", WithMasks(Fixture(40, 3, 2, 16), kMask444), k444, 16, k444Colors),
        4, 4, 4));
    cases.push_back(
        With16(Direct("Bits16Masks565Info124", WithMasks(Fixture(124, 3, 2, 16), kMask565), k565,
                      16, k565Colors),
               5, 6, 5));
    cases.push_back(
        With16(Direct("Bits16Masks444Info108", WithMasks(Fixture(108, 3, 2, 16), kMask444), k444,
                      16, k444Colors),
               4, 4, 4));

    cases.push_back(Direct("Bits24", Fixture(40, 3, 2, 24), kRgb24, 24, AsRgb(kRgb24)));
    cases.push_back(Direct("Bits24TopDown", Fixture(40, 3, -2, 24), kRgb24, 24, AsRgb(kRgb24)));
    cases.push_back(Direct("Bits24Info12", Fixture(12, 3, 2, 24), kRgb24, 24, AsRgb(kRgb24)));
    cases.push_back(Direct("Bits32", Fixture(40, 3, 2, 32), kRgb24, 32, AsRgb(kRgb24)));
    cases.push_back(Direct("Bits32TopDown", Fixture(40, 3, -2, 32), kRgb24, 32, AsRgb(kRgb24)));
    cases.push_back(Direct("Bits32Info12", Fixture(12, 3, 2, 32), kRgb24, 32, AsRgb(kRgb24)));
    cases.push_back(Direct("Bits32Masks888", WithMasks(Fixture(40, 3, 2, 32), kMask888), kRgb24, 32,
                           AsRgb(kRgb24)));
    {
        // Ten bits a channel keep their top eight.
        const TRows rows = {{0x3FF00200, 0x000FFC00, 0x00000000},
                            {0x00000001, 0x10040100, 0x3FFFFFFF}};
        const std::vector<TColor> colors = {RGBColor(255, 0, 128), RGBColor(0, 255, 0),
                                            RGBColor(0, 0, 0),     RGBColor(0, 0, 0),
                                            RGBColor(64, 64, 64),  RGBColor(255, 255, 255)};
        cases.push_back(Direct("Bits32Masks101010", WithMasks(Fixture(40, 3, 2, 32), kMask101010),
                               rows, 32, colors));
        cases.push_back(Direct("Bits32Masks101010Info124",
                               WithMasks(Fixture(124, 3, -2, 32), kMask101010), rows, 32, colors));
    }
    // Narrow channels in a 32-bit pixel widen as at 16 bits.
    cases.push_back(
        Direct("Bits32Masks565", WithMasks(Fixture(40, 3, 2, 32), kMask565), k565, 32, k565Colors));

    {
        // Channels read from their masks' places, wherever those lie.
        const TRows topRed = {{0xFF000000, 0x00000FF0, 0x00FF0000},
                              {0x12345678, 0x00000000, 0xFFFFFFFF}};
        cases.push_back(Direct(
            "Bits32MasksRedTopByte",
            WithMasks(Fixture(40, 3, 2, 32), {0xFF000000, 0x00000FF0, 0x00FF0000}), topRed, 32,
            {RGBColor(255, 0, 0), RGBColor(0, 255, 0), RGBColor(0, 0, 255),
             RGBColor(0x12, 0x67, 0x34), RGBColor(0, 0, 0), RGBColor(255, 255, 255)}));
        const TRows xbgr = {{0x000000, 0xFFFFFF, 0x0000FF}, {0x00FF00, 0xFF0000, 0x563412}};
        cases.push_back(Direct("Bits32MasksXbgr",
                               WithMasks(Fixture(124, 3, -2, 32), {0x0000FF, 0x00FF00, 0xFF0000}),
                               xbgr, 32, AsRgb(kRgb24)));
        // No red channel: red is 0, not full.
        cases.push_back(
            Direct("Bits32MaskRedAbsent", WithMasks(Fixture(40, 3, 2, 32), {0, 0x00FF00, 0x0000FF}),
                   kRgb24, 32,
                   {RGBColor(0, 0, 0), RGBColor(0, 255, 255), RGBColor(0, 0, 0),
                    RGBColor(0, 255, 0), RGBColor(0, 0, 255), RGBColor(0, 0x34, 0x56)}));
        // Red in the lowest two bits, green above it, blue in bit 5: 2-3-1.
        cases.push_back(With16(
            Direct("Bits16Masks231", WithMasks(Fixture(40, 3, 2, 16), {0x0003, 0x001C, 0x0020}),
                   {{0x0000, 0x003F, 0x0003}, {0x001C, 0x0020, 0x0016}}, 16,
                   {RGBColor(63, 31, 127), RGBColor(255, 255, 255), RGBColor(255, 31, 127),
                    RGBColor(63, 255, 127), RGBColor(63, 31, 255), RGBColor(191, 191, 127)}),
            2, 3, 1));
        // Blue in the top three bits, a green of ten bits, red lowest: 3-10-3.
        cases.push_back(With16(
            Direct("Bits16Masks3103", WithMasks(Fixture(40, 3, 2, 16), {0x0007, 0x1FF8, 0xE000}),
                   {{0x0000, 0xFFFF, 0x0007}, {0x1FF8, 0xE000, 0x4805}}, 16,
                   {RGBColor(31, 0, 31), RGBColor(255, 255, 255), RGBColor(255, 0, 31),
                    RGBColor(31, 255, 31), RGBColor(31, 0, 255), RGBColor(191, 64, 95)}),
            3, 10, 3));
        // 9-2-4 above one bit of alpha in the lowest place; the alpha bit is not a colour.
        cases.push_back(
            With16(Direct("Bits16Masks924AlphaLow",
                          WithMasks(Fixture(40, 3, 2, 16), {0xFF80, 0x0060, 0x001E}),
                          {{0x0001, 0xFFFF, 0xFF80}, {0x0060, 0x001E, 0x8043}}, 16,
                          {RGBColor(0, 63, 15), RGBColor(255, 255, 255), RGBColor(255, 63, 15),
                           RGBColor(0, 255, 15), RGBColor(0, 63, 255), RGBColor(128, 191, 31)}),
                   9, 2, 4));
        // No blue channel: blue is 0, not full.
        cases.push_back(
            With16(Direct("Bits16MaskBlueAbsent",
                          WithMasks(Fixture(40, 3, 2, 16), {0xF800, 0x07E0, 0}), k565, 16,
                          {RGBColor(7, 3, 0), RGBColor(255, 255, 0), RGBColor(255, 3, 0),
                           RGBColor(7, 255, 0), RGBColor(7, 3, 0), RGBColor(7, 7, 0)}),
                   5, 6, 0));
    }

    cases.push_back(RunLength("Rle8", 6, 4, 8, kRle8Stream, kRle8Picture));
    cases.push_back(RunLength("Rle4", 7, 3, 4, kRle4Stream, kRle4Picture));
    cases.push_back(RunLength("Rle8PastLastRow", 2, 2, 8, kRle8PastEnd, {{2, 2}, {1, 1}}));
    {
        // Writers leave the file size field 0 or short of the file: the coded data is read to its
        // end-of-picture code (or the end of the file) whatever the field says.
        const struct {
            const char* Name;
            uint32_t (*FileSize)(size_t trueSize);
        } fields[] = {
            {"Zero", [](size_t) { return 0u; }},
            {"HalfTheFile", [](size_t size) { return uint32_t(size / 2); }},
            // Inside the coded data, behind its first runs.
            {"EightBytesShort", [](size_t size) { return uint32_t(size - 8); }},
            {"TrueSize", [](size_t size) { return uint32_t(size); }},
            {"BeyondTheFile", [](size_t) { return 0xFFFFFFF0u; }},
        };
        for (const auto& f : fields) {
            TDecodeCase c =
                RunLength(std::string("Rle8FileSize") + f.Name, 6, 4, 8, kRle8Stream, kRle8Picture);
            PatchLe32(c.File, kBmpFileSizeAt, f.FileSize(c.File.size()));
            cases.push_back(std::move(c));
            c = RunLength(std::string("Rle4FileSize") + f.Name, 7, 3, 4, kRle4Stream, kRle4Picture);
            PatchLe32(c.File, kBmpFileSizeAt, f.FileSize(c.File.size()));
            cases.push_back(std::move(c));
        }
    }
    {
        // The pixel area is cut short: the bottom row and one pixel of the top row remain.
        TDecodeCase c = Direct("Bits24CutShort", Fixture(40, 2, 2, 24),
                               {{0x112233, 0x445566}, {0x778899, 0xAABBCC}}, 24,
                               {RGBColor(0x11, 0x22, 0x33), 0, RGBColor(0x77, 0x88, 0x99),
                                RGBColor(0xAA, 0xBB, 0xCC)});
        c.File.resize(c.File.size() - 5);
        cases.push_back(std::move(c));
        // No pixel data at all: the offset is the end of the file.
        c = Direct("Bits24NoPixelData", Fixture(40, 2, 1, 24), {{0x112233, 0x445566}}, 24, {0, 0});
        c.File.resize(ReadLe32(c.File, kBmpDataOffsetAt));
        cases.push_back(std::move(c));
    }
    return cases;
}

class BmpDecodeTest : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(BmpDecodeTest, GivesThePictureUpright) {
    const TDecodeCase& c = GetParam();
    TFastDIB dib;
    // A previous picture of another format must leave no trace.
    dib.SetSize(1, 1, 16);
    dib.SetBitFields(4, 4, 4);
    // An exactly sized copy, so that a read past the end shows under the address sanitizer.
    const std::vector<uint8_t> file = c.File;
    ReadBmp(file.data(), file.size(), dib);
    ASSERT_EQ(dib.Width(), c.Width);
    ASSERT_EQ(dib.Height(), c.Height);
    ASSERT_EQ(dib.Bpp(), c.Bpp);
    EXPECT_TRUE(SamePixels(dib, c.Expected));
    if (!c.Table.empty()) {
        EXPECT_TRUE(SameTable(dib.Colors(), c.Table));
    }
    if (c.Bpp == 16) {
        EXPECT_EQ(dib.RedBits(), c.Bits[0]);
        EXPECT_EQ(dib.GreenBits(), c.Bits[1]);
        EXPECT_EQ(dib.BlueBits(), c.Bits[2]);
    }
    // The game brings every picture to at least 24 bits; the colours must survive it.
    dib.ConvertTo24();
    EXPECT_EQ(dib.Bpp(), c.Bpp == 32 ? 32 : 24);
    EXPECT_TRUE(SamePixels(dib, c.Expected));
}

INSTANTIATE_TEST_SUITE_P(BmpVariants, BmpDecodeTest, ::testing::ValuesIn(DecodeCases()),
                         [](const ::testing::TestParamInfo<TDecodeCase>& info) {
                             return info.param.Name;
                         });

TEST(BmpDecode, Bits32KeepsItsBytesOrRepacksThemOpaque) {
    struct TCase {
        const char* Name;
        TBmpFixture File;
        std::vector<uint8_t> Bytes;
    };
    // Eight bits a channel are taken as they are, fourth byte included; other widths are
    // widened to eight bits and made opaque.
    const TCase cases[] = {
        {"no masks", Fixture(40, 1, 1, 32), {0x56, 0x34, 0x12, 0x7F}},
        {"masks 8-8-8", WithMasks(Fixture(40, 1, 1, 32), kMask888), {0x56, 0x34, 0x12, 0x7F}},
        {"masks 5-6-5", WithMasks(Fixture(40, 1, 1, 32), kMask565), {183, 139, 55, 0xFF}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBmpFixture s = c.File;
        s.Pixels = PackBmpRows({{0x7F123456}}, 32);
        const std::vector<uint8_t> file = BuildBmp(s);
        TFastDIB dib;
        ReadBmp(file.data(), file.size(), dib);
        ASSERT_EQ(dib.Bpp(), 32);
        EXPECT_EQ(std::vector<uint8_t>(dib.Scanline(0), dib.Scanline(0) + 4), c.Bytes);
    }
}

// --- Files the reader cannot take ---

struct TRejectCase {
    std::string Name;
    std::vector<uint8_t> File;
    // A part of the message that says why.
    std::string Reason;
};

std::vector<uint8_t> Valid(TBmpFixture s, const TRows& rows) {
    if (s.Bpp <= 8 && s.Colors.empty())
        s.Colors = DistinctColors(size_t(1) << s.Bpp);
    s.Pixels = PackBmpRows(rows, s.Bpp, s.Height < 0);
    return BuildBmp(s);
}

std::vector<uint8_t> Patched32(std::vector<uint8_t> file, size_t at, uint32_t value) {
    PatchLe32(file, at, value);
    return file;
}

std::vector<uint8_t> Patched16(std::vector<uint8_t> file, size_t at, uint16_t value) {
    PatchLe16(file, at, value);
    return file;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> file, size_t size) {
    file.resize(size);
    return file;
}

// An OS/2 bitmap array of one bitmap: the array's own 14-byte header ("BA", its size, the offset
// of the next array header, the screen size it was made for) in front of the bitmap file.
std::vector<uint8_t> BitmapArray(const std::vector<uint8_t>& bitmap) {
    std::vector<uint8_t> file = {'B', 'A'};
    AppendLe32(file, 14);
    AppendLe32(file, 0);
    AppendLe16(file, 640);
    AppendLe16(file, 480);
    file.insert(file.end(), bitmap.begin(), bitmap.end());
    return file;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The first bytes of files of other formats, as far as a bitmap reader gets into them.
const std::string kPngStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x0c\x08\x02", 26);
const std::string kGifStart("GIF89a\x10\0\x0c\0\xf7\0\0\0\0\0\xff\xff\xff\0", 20);
const std::string kJpegStart("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
const std::string kTiffIntelStart("II*\0\x08\0\0\0\x0e\0\0\x01\x03\0\x01\0\0\0\x10\0", 20);
const std::string kTiffMotorolaStart("MM\0*\0\0\0\x08\0\x0e\x01\0\0\x03\0\0\0\x01\0\x10", 20);

std::vector<TRejectCase> RejectCases() {
    const std::vector<uint8_t> rgb = Valid(Fixture(40, 3, 2, 24), kRgb24);
    const std::vector<uint8_t> idx8 = Valid(Fixture(40, 3, 2, 8), kIndex8);
    const std::vector<uint8_t> idx4 = Valid(Fixture(40, 3, 2, 4), kIndex4);
    const std::vector<uint8_t> core8 = Valid(Fixture(12, 3, 2, 8), kIndex8);
    const std::vector<uint8_t> core24 = Valid(Fixture(12, 3, 2, 24), kRgb24);
    const std::vector<uint8_t> masked16 = Valid(WithMasks(Fixture(40, 3, 2, 16), kMask565), k565);
    const std::vector<uint8_t> masked32 = Valid(WithMasks(Fixture(40, 3, 2, 32), kMask888), kRgb24);
    const std::vector<uint8_t> v5 = Valid(Fixture(124, 3, 2, 24), kRgb24);

    std::vector<TRejectCase> cases = {
        {"EmptyFile", {}, "заголовок файла обрезан"},
        {"FileHeaderOnly", Cut(rgb, 14), "заголовок файла обрезан"},
        {"InfoSizeCut", Cut(rgb, 17), "заголовок файла обрезан"},
        {"Info40Cut", Cut(rgb, 14 + 39), "заголовок файла обрезан"},
        {"Info12Cut", Cut(core24, 14 + 11), "заголовок файла обрезан"},
        {"Info124Cut", Cut(v5, 14 + 100), "заголовок файла обрезан"},
        {"InfoSize0", Patched32(rgb, kBmpInfoSizeAt, 0), "заголовок длиной 0 байт"},
        {"InfoSize16", Patched32(rgb, kBmpInfoSizeAt, 16), "заголовок длиной 16 байт"},
        {"InfoSize39", Patched32(rgb, kBmpInfoSizeAt, 39), "заголовок длиной 39 байт"},
        {"InfoSize41", Patched32(rgb, kBmpInfoSizeAt, 41), "заголовок длиной 41 байт"},
        {"InfoSize64", Patched32(rgb, kBmpInfoSizeAt, 64), "заголовок длиной 64 байт"},
        {"InfoSizeHuge", Patched32(rgb, kBmpInfoSizeAt, 0xFFFFFFFF), "заголовок длиной 4294967295"},
        {"Bits0", Patched16(rgb, kBmpBitCountAt, 0), "цвета 0 бит на пиксель не"},
        {"Bits2", Patched16(rgb, kBmpBitCountAt, 2), "цвета 2 бит на пиксель не"},
        {"Bits15", Patched16(rgb, kBmpBitCountAt, 15), "цвета 15 бит на пиксель не"},
        {"Bits48", Patched16(rgb, kBmpBitCountAt, 48), "цвета 48 бит на пиксель не"},
        {"Info12Bits64", Patched16(core24, kBmpCoreBitCountAt, 64), "цвета 64 бит на пиксель не"},
        {"Compression4", Patched32(rgb, kBmpCompressionAt, 4),
         "сжатие с кодом 4 не поддерживается"},
        {"Compression5", Patched32(rgb, kBmpCompressionAt, 5),
         "сжатие с кодом 5 не поддерживается"},
        {"Compression6", Patched32(masked32, kBmpCompressionAt, 6),
         "сжатие с кодом 6 не поддерживается"},
        {"CompressionHuge", Patched32(rgb, kBmpCompressionAt, 0x80000000),
         "сжатие с кодом 2147483648 не поддерживается"},
        {"Rle8At24Bits", Patched32(rgb, kBmpCompressionAt, 1),
         "не сочетается с глубиной цвета 24 бит"},
        {"Rle8At4Bits", Patched32(idx4, kBmpCompressionAt, 1),
         "не сочетается с глубиной цвета 4 бит"},
        {"Rle4At8Bits", Patched32(idx8, kBmpCompressionAt, 2),
         "не сочетается с глубиной цвета 8 бит"},
        {"MasksAt8Bits", Patched32(idx8, kBmpCompressionAt, 3),
         "не сочетается с глубиной цвета 8 бит"},
        {"MasksAt24Bits", Patched32(rgb, kBmpCompressionAt, 3),
         "не сочетается с глубиной цвета 24 бит"},
        {"WidthZero", Patched32(rgb, kBmpWidthAt, 0), "пикселей недопустим"},
        {"HeightZero", Patched32(rgb, kBmpHeightAt, 0), "пикселей недопустим"},
        {"WidthNegative", Patched32(rgb, kBmpWidthAt, uint32_t(-3)), "пикселей недопустим"},
        {"Info12WidthZero", Patched16(core24, kBmpCoreWidthAt, 0), "пикселей недопустим"},
        {"Info12HeightZero", Patched16(core24, kBmpCoreHeightAt, 0), "пикселей недопустим"},
        {"Huge", Patched32(Patched32(rgb, kBmpWidthAt, 100000), kBmpHeightAt, 100000),
         "больше предела игры"},
        {"WidestRow", Patched32(Patched32(rgb, kBmpWidthAt, INT32_MAX), kBmpHeightAt, 1),
         "больше предела игры"},
        {"TallestTopDown", Patched32(Patched32(rgb, kBmpWidthAt, 1), kBmpHeightAt, 0x80000000u),
         "больше предела игры"},
        {"Info12Huge",
         Patched16(Patched16(core24, kBmpCoreWidthAt, 65535), kBmpCoreHeightAt, 65535),
         "больше предела игры"},
        {"OffsetPastEnd", Patched32(rgb, kBmpDataOffsetAt, uint32_t(rgb.size() + 1)),
         "указывает за конец файла"},
        {"OffsetHuge", Patched32(rgb, kBmpDataOffsetAt, 0xFFFFFFFF), "указывает за конец файла"},
        {"OffsetZero", Patched32(rgb, kBmpDataOffsetAt, 0), "указывает внутрь заголовков"},
        {"OffsetInInfo40", Patched32(rgb, kBmpDataOffsetAt, 53), "указывает внутрь заголовков"},
        {"OffsetInInfo12", Patched32(core24, kBmpDataOffsetAt, 25), "указывает внутрь заголовков"},
        {"OffsetInMasks", Patched32(masked16, kBmpDataOffsetAt, 60), "указывает внутрь заголовков"},
        {"TableMissing", Cut(idx8, 54), "таблица цветов обрезана"},
        {"TableCut", Cut(idx8, 54 + 1023), "таблица цветов обрезана"},
        {"Info12TableCut", Cut(core8, 26 + 767), "таблица цветов обрезана"},
        {"MasksMissing", Cut(masked16, 54), "маски каналов обрезаны"},
        {"MasksCut", Cut(masked16, 54 + 11), "маски каналов обрезаны"},
        {"Masks16TooWide", Valid(WithMasks(Fixture(40, 3, 2, 16), {0x3F0000, 0xFC00, 0x3F}), k565),
         "не помещаются в пиксель"},
        {"Masks16OutsideThePixel",
         Valid(WithMasks(Fixture(40, 3, 2, 16), {0x1F0000, 0x03E0, 0x001F}), k565),
         "не помещаются в пиксель"},
        {"MasksOverlap", Valid(WithMasks(Fixture(40, 3, 2, 16), {0xF800, 0x0FC0, 0x001F}), k565),
         "перекрываются"},
        {"MasksOverlapGreenBlue",
         Valid(WithMasks(Fixture(40, 3, 2, 16), {0x7C00, 0x03E0, 0x003F}), k565),
         "маски каналов 00007c00, 000003e0 и 0000003f перекрываются"},
        {"MasksOverlapRedBlue",
         Valid(WithMasks(Fixture(40, 3, 2, 16), {0x7C00, 0x03E0, 0x7000}), k565),
         "маски каналов 00007c00, 000003e0 и 00007000 перекрываются"},
        {"MaskNotOneRun", Valid(WithMasks(Fixture(40, 3, 2, 16), {0xF400, 0x03E0, 0x001F}), k565),
         "маска красного канала 0000f400 не является непрерывным рядом битов"},
        {"Mask32NotOneRun",
         Valid(WithMasks(Fixture(124, 3, 2, 32), {0xFF0000, 0x00FF00, 0x0000F1}), kRgb24),
         "маска синего канала 000000f1 не является непрерывным рядом битов"},
        {"EmbeddedJpeg", Patched16(Patched32(rgb, kBmpCompressionAt, 4), kBmpBitCountAt, 0),
         "в файл вложена картинка JPEG"},
        {"EmbeddedPng", Patched16(Patched32(rgb, kBmpCompressionAt, 5), kBmpBitCountAt, 0),
         "в файл вложена картинка PNG"},
        {"BitmapArray", BitmapArray(rgb), "файл является массивом картинок OS/2"},
        // Files of other formats named .bmp say what they are, once their header size is refused.
        {"PngFile", Bytes(kPngStart), "файл является PNG-картинкой, а не BMP"},
        {"GifFile", Bytes(kGifStart), "файл является GIF-картинкой, а не BMP"},
        {"JpegFile", Bytes(kJpegStart), "файл является JPEG-картинкой, а не BMP"},
        {"TiffIntelFile", Bytes(kTiffIntelStart), "файл является TIFF-картинкой, а не BMP"},
        {"TiffMotorolaFile", Bytes(kTiffMotorolaStart), "файл является TIFF-картинкой, а не BMP"},
        {"TextFile", Bytes("Список покупок:\r\n\tхлеб\n"), "файл является текстом, а не BMP"},
        {"BinaryJunk", Bytes(std::string("\x01\x02\x03\x04junk\0junk\x7fjunk", 18)),
         "заголовок длиной 1802401130 байт"},
        {"Masks32TooWide",
         Valid(WithMasks(Fixture(124, 3, 2, 32), {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}), kRgb24),
         "не помещаются в пиксель"},
    };
    {
        // A table of 16 entries whose header then claims 200 the file does not hold.
        TBmpFixture s = Fixture(40, 1, 1, 8);
        s.ColorsUsed = 16;
        s.Colors = DistinctColors(16);
        cases.push_back({"ColorsUsedBeyondFile", Patched32(Valid(s, {{3}}), kBmpColorsUsedAt, 200),
                         "таблица цветов обрезана"});
    }
    return cases;
}

class BmpRejectTest : public ::testing::TestWithParam<TRejectCase> {};

TEST_P(BmpRejectTest, RaisesAndLeavesTheImageAsItWas) {
    const TRejectCase& c = GetParam();
    TFastDIB dib;
    dib.SetSize(2, 2, 24);
    dib.Fill(RGBColor(1, 2, 3));
    dib.SetPixel(1, 1, RGBColor(9, 8, 7));
    const std::vector<uint8_t> file = c.File;
    try {
        ReadBmp(file.data(), file.size(), dib);
        ADD_FAILURE() << "no error raised";
    } catch (const EQdrError& e) {
        EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos)
            << "message: " << e.what();
    }
    ASSERT_EQ(dib.Width(), 2);
    ASSERT_EQ(dib.Height(), 2);
    ASSERT_EQ(dib.Bpp(), 24);
    EXPECT_TRUE(SamePixels(
        dib, {RGBColor(1, 2, 3), RGBColor(1, 2, 3), RGBColor(1, 2, 3), RGBColor(9, 8, 7)}));
}

INSTANTIATE_TEST_SUITE_P(BmpBadFiles, BmpRejectTest, ::testing::ValuesIn(RejectCases()),
                         [](const ::testing::TestParamInfo<TRejectCase>& info) {
                             return info.param.Name;
                         });

TEST(BmpSignature, IsNotLookedAtInABitmapWhoseHeaderIsRead) {
    // Bitmaps that start like other formats (the two-byte signature and the fields behind it are
    // not checked) read exactly as before.
    const std::vector<uint8_t> bitmap = Valid(Fixture(40, 3, 2, 24), kRgb24);
    TFastDIB expected;
    ReadBmp(bitmap.data(), bitmap.size(), expected);
    for (const std::string& start :
         {kPngStart, kGifStart, kJpegStart, kTiffIntelStart, kTiffMotorolaStart}) {
        std::vector<uint8_t> file = bitmap;
        std::copy(start.begin(), start.begin() + 10, file.begin());
        TFastDIB dib;
        ReadBmp(file.data(), file.size(), dib);
        ASSERT_EQ(dib.Width(), 3);
        EXPECT_TRUE(SamePixels(dib, Pixels(expected))) << start.substr(0, 4);
    }
}

// --- Every prefix of a file ---

struct TPrefixCase {
    std::string Name;
    std::vector<uint8_t> File;
    bool RunLength;
    bool TopDown;
};

std::vector<TPrefixCase> PrefixCases() {
    auto rle = [](int width, int height, int bpp, const std::vector<uint8_t>& stream) {
        TBmpFixture s = Fixture(40, width, height, bpp);
        s.Compression = bpp == 8 ? 1 : 2;
        s.Colors = DistinctColors(size_t(1) << bpp);
        s.Pixels = stream;
        return BuildBmp(s);
    };
    return {
        {"Bits8", Valid(Fixture(40, 3, 2, 8), kIndex8), false, false},
        {"Bits4Info12", Valid(Fixture(12, 3, 2, 4), kIndex4), false, false},
        {"Bits1", Valid(Fixture(40, 3, 2, 1), kIndex1), false, false},
        {"Bits16Masks565", Valid(WithMasks(Fixture(40, 3, 2, 16), kMask565), k565), false, false},
        {"Bits24TopDown", Valid(Fixture(40, 3, -2, 24), kRgb24), false, true},
        {"Bits32Masks101010Info124", Valid(WithMasks(Fixture(124, 3, 2, 32), kMask101010), kRgb24),
         false, false},
        {"Rle8", rle(6, 4, 8, kRle8Stream), true, false},
        {"Rle4", rle(7, 3, 4, kRle4Stream), true, false},
    };
}

// The colour of a pixel never written: index 0, or all channels 0.
TColor UnwrittenColor(const TFastDIB& like) {
    TFastDIB blank;
    blank.SetSize(1, 1, like.Bpp());
    if (like.Bpp() <= 8)
        blank.Colors() = like.Colors();
    if (like.Bpp() == 16)
        blank.SetBitFields(like.RedBits(), like.GreenBits(), like.BlueBits());
    return blank.Pixel(0, 0);
}

class BmpPrefixTest : public ::testing::TestWithParam<TPrefixCase> {};

TEST_P(BmpPrefixTest, EveryPrefixFailsCleanlyOrReadsWhatItHas) {
    const TPrefixCase& c = GetParam();
    TFastDIB full;
    ReadBmp(c.File.data(), c.File.size(), full);
    const TColor unwritten = UnwrittenColor(full);
    const size_t offset = ReadLe32(c.File, kBmpDataOffsetAt);
    const size_t lineBytes = size_t(full.BytesPerLine());

    for (size_t n = 0; n <= c.File.size(); ++n) {
        SCOPED_TRACE("prefix of " + std::to_string(n) + " bytes");
        // Each prefix in a buffer of exactly its size.
        const std::vector<uint8_t> prefix(c.File.begin(), c.File.begin() + std::ptrdiff_t(n));
        TFastDIB dib;
        bool failed = false;
        try {
            ReadBmp(prefix.data(), prefix.size(), dib);
        } catch (const EQdrError&) {
            failed = true;
        }
        // Everything up to the pixels is needed; the pixels may be cut anywhere.
        ASSERT_EQ(failed, n < offset);
        if (failed)
            continue;
        ASSERT_EQ(dib.Width(), full.Width());
        ASSERT_EQ(dib.Height(), full.Height());
        ASSERT_EQ(dib.Bpp(), full.Bpp());
        for (int y = 0; y < dib.Height(); ++y) {
            const size_t fileRow = size_t(c.TopDown ? y : dib.Height() - 1 - y);
            const size_t rowStart = offset + fileRow * lineBytes;
            for (int x = 0; x < dib.Width(); ++x) {
                const TColor got = dib.Pixel(x, y);
                if (c.RunLength) {
                    // A run is either decoded whole from the bytes present or not at all.
                    ASSERT_TRUE(got == full.Pixel(x, y) || got == unwritten)
                        << "pixel " << x << "," << y;
                } else if (rowStart + lineBytes <= n) {
                    ASSERT_EQ(got, full.Pixel(x, y)) << "pixel " << x << "," << y;
                } else if (rowStart >= n) {
                    ASSERT_EQ(got, unwritten) << "pixel " << x << "," << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BmpFixtures, BmpPrefixTest, ::testing::ValuesIn(PrefixCases()),
                         [](const ::testing::TestParamInfo<TPrefixCase>& info) {
                             return info.param.Name;
                         });

// --- The writer, read back ---

class BmpWriterTest : public ::testing::TestWithParam<int> {};

TEST_P(BmpWriterTest, RoundTripsThroughTheReader) {
    const int bpp = GetParam();
    TFastDIB dib;
    dib.SetSize(5, 3, bpp);
    if (bpp <= 8) {
        dib.Colors() = DistinctColors(size_t(1) << bpp);
        const uint32_t indices = 1u << bpp;
        for (int y = 0; y < 3; ++y) {
            uint8_t* row = dib.Scanline(y);
            for (int x = 0; x < 5; ++x) {
                const uint32_t v = uint32_t(x * 3 + y * 5 + 1) % indices;
                if (bpp == 8)
                    row[x] = uint8_t(v);
                else if (bpp == 4)
                    row[x / 2] |= uint8_t((x % 2) ? v : v << 4);
                else
                    row[x / 8] |= uint8_t(v << (7 - x % 8));
            }
        }
    } else {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                dib.SetPixel(x, y, RGBColor(uint8_t(x * 50), uint8_t(y * 90), uint8_t(x * y + 7)));
    }

    const std::vector<uint8_t> file = EncodeBmp(dib);
    const size_t tableBytes = bpp <= 8 ? 4u << bpp : 0;
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(ReadLe32(file, kBmpFileSizeAt), file.size());
    EXPECT_EQ(ReadLe32(file, kBmpDataOffsetAt), 54 + tableBytes);
    EXPECT_EQ(ReadLe32(file, kBmpInfoSizeAt), 40u);
    EXPECT_EQ(ReadLe32(file, kBmpHeightAt), 3u);
    EXPECT_EQ(ReadLe32(file, kBmpCompressionAt), 0u);
    EXPECT_EQ(file.size(), 54 + tableBytes + dib.SizeImage());

    TFastDIB back;
    ReadBmp(file.data(), file.size(), back);
    ASSERT_EQ(back.Width(), 5);
    ASSERT_EQ(back.Height(), 3);
    ASSERT_EQ(back.Bpp(), bpp);
    EXPECT_TRUE(SamePixels(back, Pixels(dib)));
    EXPECT_TRUE(SameTable(back.Colors(), dib.Colors()));
}

INSTANTIATE_TEST_SUITE_P(BmpDepths, BmpWriterTest, ::testing::Values(1, 4, 8, 24, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Bits" + std::to_string(info.param);
                         });

TEST(BmpWriter, RefusesDepthsItCannotWrite) {
    TFastDIB empty;
    EXPECT_THROW(EncodeBmp(empty), std::invalid_argument);
    TFastDIB dib16;
    dib16.SetSize(2, 2, 16);
    EXPECT_THROW(EncodeBmp(dib16), std::invalid_argument);
}

TEST(BmpWriter, WriteBytesStoresTheBytesOrRaises) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qdr_bmp_writer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> bytes = {0, 1, 2, 255, 13, 10, 26};
    const std::string path = (dir / "a.bmp").string();
    WriteBytes(path, bytes);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    EXPECT_EQ(back, bytes);
    EXPECT_THROW(WriteBytes((dir / "missing" / "b.bmp").string(), bytes), std::runtime_error);
    std::filesystem::remove_all(dir);
}

} // namespace
