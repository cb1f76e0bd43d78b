#pragma once
// The small bitmaps the reader's tests are written with, and the comparisons of what it reads
// that they share.

#include "pictures/FastDib.h"
#include "writers/BmpBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using TRows = std::vector<std::vector<uint32_t>>;

inline constexpr uint32_t kMask565[3] = {0xF800, 0x07E0, 0x001F};
inline constexpr uint32_t kMask555[3] = {0x7C00, 0x03E0, 0x001F};
inline constexpr uint32_t kMask444[3] = {0x0F00, 0x00F0, 0x000F};
inline constexpr uint32_t kMask888[3] = {0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr uint32_t kMask101010[3] = {0x3FF00000, 0x000FFC00, 0x000003FF};

// A file of the given header size, size and depth, with nothing else filled in.
TBmpFixture Fixture(int infoSize, int32_t width, int32_t height, int bpp);
// The fixture with bit-field compression and these red, green and blue masks.
TBmpFixture WithMasks(TBmpFixture s, const uint32_t (&masks)[3]);

// The pictures each variant is written with, top row first.
inline const TRows kIndex1 = {{1, 0, 1}, {0, 1, 1}};
inline const TRows kIndex4 = {{5, 0, 12}, {9, 3, 11}};
inline const TRows kIndex8 = {{0, 200, 255}, {17, 1, 128}};
inline const TRows kRgb24 = {{0x000000, 0xFFFFFF, 0xFF0000}, {0x00FF00, 0x0000FF, 0x123456}};

// 16-bit pictures: black, white, the three primaries and one middle value.
inline const TRows k555 = {{0x0000, 0x7FFF, 0x7C00}, {0x03E0, 0x001F, 0x4210}};
inline const std::vector<TColor> k555Colors = {RGBColor(7, 7, 7),   RGBColor(255, 255, 255),
                                               RGBColor(255, 7, 7), RGBColor(7, 255, 7),
                                               RGBColor(7, 7, 255), RGBColor(135, 135, 135)};
inline const TRows k565 = {{0x0000, 0xFFFF, 0xF800}, {0x07E0, 0x001F, 0x0020}};
inline const std::vector<TColor> k565Colors = {RGBColor(7, 3, 7),   RGBColor(255, 255, 255),
                                               RGBColor(255, 3, 7), RGBColor(7, 255, 7),
                                               RGBColor(7, 3, 255), RGBColor(7, 7, 7)};
// The top four bits lie outside every mask and must be ignored.
inline const TRows k444 = {{0x0000, 0x0FFF, 0x0F00}, {0x00F0, 0xF00F, 0x0888}};
inline const std::vector<TColor> k444Colors = {RGBColor(15, 15, 15),  RGBColor(255, 255, 255),
                                               RGBColor(255, 15, 15), RGBColor(15, 255, 15),
                                               RGBColor(15, 15, 255), RGBColor(143, 143, 143)};

// RLE8, 6 x 4, file rows bottom first: literal runs with and without padding, a run past the end
// of its row (clipped, not wrapped), a jump within a row and across rows, end of line, end of
// picture with data behind it.
inline const std::vector<uint8_t> kRle8Stream = {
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
inline const TRows kRle8Picture = {
    {12, 13, 12, 13, 0, 0}, {0, 0, 0, 0, 11, 0}, {0, 0, 0, 10, 0, 0}, {5, 5, 5, 7, 8, 9}};

// RLE4, 7 x 3: alternating nibbles, literal runs of odd nibble count and odd byte count.
inline const std::vector<uint8_t> kRle4Stream = {
    0x04, 0x12,                   // 1 2 1 2
    0x00, 0x03, 0x34, 0x50,       // literal 3 4 5 (two bytes, no padding)
    0x00, 0x00,                   // end of line
    0x00, 0x05, 0x67, 0x89, 0xA0, // literal 6 7 8 9 10
    0x00,                         // padding
    0x00, 0x02, 0x01, 0x01,       // jump: x 6, next row
    0x03, 0xFE,                   // F at x 6, the rest clipped
    0x00, 0x01};
inline const TRows kRle4Picture = {
    {0, 0, 0, 0, 0, 0, 15}, {6, 7, 8, 9, 10, 0, 0}, {1, 2, 1, 2, 3, 4, 5}};

// The whole file of the fixture holding rows, with a colour table of distinct colours where the
// depth wants one and the fixture has none.
std::vector<uint8_t> Valid(TBmpFixture s, const TRows& rows);
// A run-length file (RLE8 at 8 bits, RLE4 at 4) whose pixel data is stream, with a table of
// distinct colours.
std::vector<uint8_t> RunLengthBmp(int width, int height, int bpp,
                                  const std::vector<uint8_t>& stream);

// The pixels of a picture, row by row from the top.
std::vector<TColor> Pixels(const TFastDIB& dib);
// Compares the picture pixel by pixel and names the first pixels that differ.

::testing::AssertionResult SamePixels(const TFastDIB& dib, const std::vector<TColor>& expected);
// Two colour tables of one size whose entries agree in red, green and blue.
bool SameTable(const std::vector<TRGBQuad>& a, const std::vector<TRGBQuad>& b);
