#pragma once
// BMP files of every variant the reader takes, written byte by byte, and the small helpers to
// spoil them: the tests' fixtures and the fuzz targets' seeds.

#include "pictures/FastDib.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Where the fields that tests change lie in a file.
inline constexpr size_t kBmpFileSizeAt = 2;
inline constexpr size_t kBmpDataOffsetAt = 10;
inline constexpr size_t kBmpInfoSizeAt = 14;
// In the 40-byte header and its longer variants.
inline constexpr size_t kBmpWidthAt = 18;
inline constexpr size_t kBmpHeightAt = 22;
inline constexpr size_t kBmpBitCountAt = 28;
inline constexpr size_t kBmpCompressionAt = 30;
inline constexpr size_t kBmpColorsUsedAt = 46;
// In the 12-byte header (16-bit fields).
inline constexpr size_t kBmpCoreWidthAt = 18;
inline constexpr size_t kBmpCoreHeightAt = 20;
inline constexpr size_t kBmpCoreBitCountAt = 24;

struct TBmpFixture {
    // 12, 40, 108 or 124.
    int InfoSize = 40;
    int32_t Width = 0;
    // As written: negative for rows stored top row first.
    int32_t Height = 0;
    int Bpp = 24;
    uint32_t Compression = 0;
    // The 40-byte header's count of colours used.
    uint32_t ColorsUsed = 0;
    // The colour table as written: four bytes an entry, three with the 12-byte header.
    std::vector<TRGBQuad> Colors;
    // Red, green and blue masks: behind the 40-byte header, inside the longer ones.
    bool WriteMasks = false;
    uint32_t RedMask = 0;
    uint32_t GreenMask = 0;
    uint32_t BlueMask = 0;
    // Unused bytes between the colour table and the pixels.
    size_t Gap = 0;
    // The pixel area exactly as it lies in the file.
    std::vector<uint8_t> Pixels;
    // With the 124-byte header: an ICC profile embedded behind the pixels.
    std::vector<uint8_t> Profile;
};

// In the 124-byte header: the colour space type and where the embedded profile lies (its offset
// counts from the start of the information header).
inline constexpr size_t kBmpColorSpaceAt = 14 + 56;
inline constexpr size_t kBmpProfileDataAt = 14 + 112;
inline constexpr size_t kBmpProfileSizeAt = 14 + 116;

// The whole file, with its size and data offset filled in.
std::vector<uint8_t> BuildBmp(const TBmpFixture& fixture);

// Pixel values (colour indices, or 16-, 24- or 32-bit values with blue in the lowest bits) of rows
// given top row first, packed into file rows of bpp bits per pixel padded to four bytes; the file
// gets the bottom row first unless topDown.
std::vector<uint8_t> PackBmpRows(const std::vector<std::vector<uint32_t>>& rows, int bpp,
                                 bool topDown = false);

void PatchLe16(std::vector<uint8_t>& bytes, size_t at, uint16_t value);
void PatchLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
uint32_t ReadLe32(const std::vector<uint8_t>& bytes, size_t at);

// A colour table of n entries that all differ from one another and from black.
std::vector<TRGBQuad> DistinctColors(size_t n);

// The colour of a table entry as TFastDIB::Pixel gives it.
inline TColor QuadColor(const TRGBQuad& q) {
    return RGBColor(q.Red, q.Green, q.Blue);
}
