// Every variant of a bitmap the reader takes, decoded to its picture.

#include "BmpTestFiles.h"

#include "pictures/BmpReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    TDecodeCase c{
        std::move(name), RunLengthBmp(width, height, bpp, stream), width, height, bpp, {}, {}};
    c.Table = FullTable(DistinctColors(size_t(1) << bpp), bpp);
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
    // Data that ends without an end-of-picture code still gives its last run.
    cases.push_back(RunLength("Rle8WithoutEndOfPicture", 3, 2, 8,
                              {0x02, 0x07, 0x00, 0x00, 0x03, 0x09}, {{9, 9, 9}, {7, 7, 0}}));
    cases.push_back(RunLength("Rle4WithoutEndOfPicture", 7, 3, 4,
                              {kRle4Stream.begin(), kRle4Stream.end() - 2}, kRle4Picture));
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
    TDecodedPicture dib;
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
        TDecodedPicture dib;
        ReadBmp(file.data(), file.size(), dib);
        ASSERT_EQ(dib.Bpp(), 32);
        EXPECT_EQ(std::vector<uint8_t>(dib.Scanline(0), dib.Scanline(0) + 4), c.Bytes);
    }
}

} // namespace
