#include "pictures/BmpReader.h"

#include "core/QdrError.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <string>

namespace {

constexpr size_t kFileHeaderSize = 14;

// Compression codes of the information header.
constexpr uint32_t kCompressNone = 0;
constexpr uint32_t kCompressRle8 = 1;
constexpr uint32_t kCompressRle4 = 2;
constexpr uint32_t kCompressBitFields = 3;

uint16_t Get16(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

[[noreturn]] void Fail(const std::string& reason) {
    throw EQdrError(reason);
}

int CountBits(uint32_t mask) {
    return int(std::bitset<32>(mask).count());
}

uint32_t LowMask(int bits) {
    return bits >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << bits) - 1;
}

// What the headers say about the picture, checked against the file's size.
struct TBmpLayout {
    int64_t Width = 0;
    int64_t Height = 0;
    bool TopDown = false;
    int Bpp = 0;
    uint32_t Compression = kCompressNone;
    // Channel widths from the masks (16 and 32 bits only).
    int RedBits = 8;
    int GreenBits = 8;
    int BlueBits = 8;
    size_t TableOffset = 0;
    size_t TableEntries = 0;
    size_t TableEntrySize = 4;
    size_t DataOffset = 0;
    // Bytes of pixel data the file holds behind DataOffset.
    size_t DataAvailable = 0;
    // The run-length-coded data's length as the file size field gives it.
    uint64_t CodedLength = 0;
};

TBmpLayout ReadLayout(const uint8_t* data, size_t size) {
    if (size < kFileHeaderSize + 4)
        Fail("the bitmap header is cut short");
    TBmpLayout l;
    const uint32_t infoSize = Get32(data + kFileHeaderSize);
    // The 108- and 124-byte headers begin with the 40-byte one; their additions are not needed.
    if (infoSize != 12 && infoSize != 40 && infoSize != 108 && infoSize != 124)
        Fail("an information header of " + std::to_string(infoSize) + " bytes is not supported");
    if (size - kFileHeaderSize < infoSize)
        Fail("the bitmap header is cut short");
    const uint8_t* info = data + kFileHeaderSize;
    size_t headersEnd = kFileHeaderSize + infoSize;
    uint32_t colorsUsed = 0;
    if (infoSize == 12) {
        l.Width = Get16(info + 4);
        l.Height = Get16(info + 6);
        l.Bpp = Get16(info + 10);
        l.TableEntrySize = 3;
    } else {
        l.Width = int32_t(Get32(info + 4));
        const int64_t height = int32_t(Get32(info + 8));
        l.TopDown = height < 0;
        l.Height = l.TopDown ? -height : height;
        l.Bpp = Get16(info + 14);
        l.Compression = Get32(info + 16);
        colorsUsed = Get32(info + 32);
    }

    if (l.Bpp != 1 && l.Bpp != 4 && l.Bpp != 8 && l.Bpp != 16 && l.Bpp != 24 && l.Bpp != 32)
        Fail(std::to_string(l.Bpp) + " bits per pixel are not supported");
    if (l.Compression > kCompressBitFields)
        Fail("compression code " + std::to_string(l.Compression) + " is not supported");
    const bool fits = (l.Compression == kCompressNone) ||
                      (l.Compression == kCompressRle8 && l.Bpp == 8) ||
                      (l.Compression == kCompressRle4 && l.Bpp == 4) ||
                      (l.Compression == kCompressBitFields && (l.Bpp == 16 || l.Bpp == 32));
    if (!fits)
        Fail("compression code " + std::to_string(l.Compression) + " does not go with " +
             std::to_string(l.Bpp) + " bits per pixel");
    const std::string dims = std::to_string(l.Width) + " x " + std::string(l.TopDown ? "-" : "") +
                             std::to_string(l.Height);
    if (l.Width <= 0 || l.Height <= 0)
        Fail("a picture of " + dims + " pixels is not valid");
    const std::string refusal = PictureSizeRefusal(l.Width, l.Height);
    if (!refusal.empty())
        Fail(refusal);

    if (l.Bpp == 16)
        l.RedBits = l.GreenBits = l.BlueBits = 5;
    if (l.Compression == kCompressBitFields) {
        // The 40-byte header has its masks behind it; the longer ones hold them at the same place.
        const size_t masksAt = kFileHeaderSize + 40;
        if (infoSize == 40) {
            if (size - headersEnd < 12)
                Fail("the channel masks are cut short");
            headersEnd += 12;
        }
        l.RedBits = CountBits(Get32(data + masksAt));
        l.GreenBits = CountBits(Get32(data + masksAt + 4));
        l.BlueBits = CountBits(Get32(data + masksAt + 8));
        if (l.RedBits + l.GreenBits + l.BlueBits > l.Bpp)
            Fail("channel masks of " + std::to_string(l.RedBits) + ", " +
                 std::to_string(l.GreenBits) + " and " + std::to_string(l.BlueBits) +
                 " bits do not fit a pixel of " + std::to_string(l.Bpp) + " bits");
    }

    if (l.Bpp <= 8) {
        const size_t full = size_t(1) << l.Bpp;
        l.TableEntries = (colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
        l.TableOffset = kFileHeaderSize + infoSize;
        if ((size - l.TableOffset) / l.TableEntrySize < l.TableEntries)
            Fail("the colour table is cut short");
    }

    const uint32_t dataOffset = Get32(data + 10);
    if (dataOffset > size)
        Fail("the pixel data offset " + std::to_string(dataOffset) +
             " lies beyond the end of the file");
    if (dataOffset < headersEnd)
        Fail("the pixel data offset " + std::to_string(dataOffset) + " lies inside the headers");
    l.DataOffset = dataOffset;
    l.DataAvailable = size - dataOffset;
    const uint32_t fileSize = Get32(data + 2);
    l.CodedLength = fileSize > dataOffset ? fileSize - dataOffset : 0;
    return l;
}

// The image row that the n-th row of the file fills.
inline int ImageRow(const TBmpLayout& l, int64_t fileRow) {
    return int(l.TopDown ? fileRow : l.Height - 1 - fileRow);
}

void ReadColorTable(const uint8_t* data, const TBmpLayout& l, TFastDIB& dib) {
    std::vector<TRGBQuad>& colors = dib.Colors();
    for (size_t i = 0; i < l.TableEntries; ++i) {
        const uint8_t* e = data + l.TableOffset + i * l.TableEntrySize;
        colors[i].Blue = e[0];
        colors[i].Green = e[1];
        colors[i].Red = e[2];
    }
}

// One 32-bit pixel of masked channels brought to eight bits each.
inline void RepackPixel(const uint8_t* s, uint8_t* d, int redBits, int greenBits, int blueBits) {
    const uint64_t v = Get32(s);
    d[0] = WidenChannel(uint32_t(v) & LowMask(blueBits), blueBits);
    d[1] = WidenChannel(uint32_t(v >> blueBits) & LowMask(greenBits), greenBits);
    d[2] = WidenChannel(uint32_t(v >> (blueBits + greenBits)) & LowMask(redBits), redBits);
    d[3] = 0xFF;
}

void ReadUncompressed(const uint8_t* pixels, const TBmpLayout& l, TFastDIB& dib) {
    const size_t lineBytes = size_t(dib.BytesPerLine());
    const size_t total = std::min(lineBytes * size_t(l.Height), l.DataAvailable);
    const bool repack = l.Bpp == 32 && l.Compression == kCompressBitFields &&
                        !(l.RedBits == 8 && l.GreenBits == 8 && l.BlueBits == 8);
    // A file cut short gives the rows it has; the rest stays zero (black, or colour index 0).
    for (int64_t r = 0; r < l.Height && size_t(r) * lineBytes < total; ++r) {
        const size_t start = size_t(r) * lineBytes;
        const size_t count = std::min(lineBytes, total - start);
        uint8_t* row = dib.Scanline(ImageRow(l, r));
        if (repack) {
            for (size_t x = 0; (x + 1) * 4 <= count; ++x)
                RepackPixel(pixels + start + x * 4, row + x * 4, l.RedBits, l.GreenBits,
                            l.BlueBits);
        } else {
            std::memcpy(row, pixels + start, count);
        }
    }
}

// Run-length-coded data: pairs of count and value, or an escape (count 0) for end of line, end
// of picture, a jump, or a run of literal pixels padded to a whole number of 16-bit words.
// Everything is clipped to the image; the end of the input ends the picture.
void ReadRunLength(const uint8_t* src, size_t length, const TBmpLayout& l, TFastDIB& dib) {
    const bool rle4 = l.Compression == kCompressRle4;
    const int64_t width = l.Width, height = l.Height;
    int64_t x = 0, y = 0;
    uint8_t* row = dib.Scanline(ImageRow(l, 0));
    auto put = [&](uint8_t index) {
        if (x < width) {
            if (!rle4) {
                row[x] = index;
            } else {
                uint8_t& b = row[x >> 1];
                b = (x & 1) ? uint8_t((b & 0xF0) | index) : uint8_t((b & 0x0F) | (index << 4));
            }
        }
        ++x;
    };
    auto nextRows = [&](int64_t rows) {
        y += rows;
        if (y < height)
            row = dib.Scanline(ImageRow(l, y));
    };

    size_t i = 0;
    while (y < height && length - i >= 2) {
        const uint8_t count = src[i], value = src[i + 1];
        i += 2;
        if (count > 0) {
            const int n = int(std::min<int64_t>(count, std::max<int64_t>(width - x, 0)));
            for (int k = 0; k < n; ++k)
                put(rle4 ? ((k & 1) ? value & 0x0F : value >> 4) : value);
            x += count - n;
        } else if (value == 0) {
            x = 0;
            nextRows(1);
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (length - i < 2)
                break;
            x += src[i];
            nextRows(src[i + 1]);
            i += 2;
        } else {
            const size_t bytes = rle4 ? (size_t(value) + 1) / 2 : value;
            const size_t have = std::min(bytes, length - i);
            for (int k = 0; k < value; ++k) {
                const size_t at = rle4 ? size_t(k) / 2 : size_t(k);
                if (at >= have)
                    break;
                put(rle4 ? ((k & 1) ? src[i + at] & 0x0F : src[i + at] >> 4) : src[i + at]);
            }
            if (have < bytes)
                break;
            i += bytes;
            // The literal run ends on a 16-bit boundary.
            if ((bytes & 1) && i < length)
                ++i;
        }
    }
}

} // namespace

void ReadBmp(const uint8_t* data, size_t size, TFastDIB& dib) {
    const TBmpLayout l = ReadLayout(data, size);
    TFastDIB image;
    image.SetSize(int(l.Width), int(l.Height), l.Bpp);
    if (l.Bpp == 16)
        image.SetBitFields(l.RedBits, l.GreenBits, l.BlueBits);
    if (l.Bpp <= 8)
        ReadColorTable(data, l, image);
    const uint8_t* pixels = data + l.DataOffset;
    if (l.Compression == kCompressRle8 || l.Compression == kCompressRle4)
        ReadRunLength(pixels, size_t(std::min<uint64_t>(l.CodedLength, l.DataAvailable)), l, image);
    else
        ReadUncompressed(pixels, l, image);
    dib.Swap(image);
}
