#include "pictures/BmpReader.h"

#include "core/QdrError.h"
#include "pictures/ColorProfile.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kFileHeaderSize = 14;

// Compression codes of the information header.
constexpr uint32_t kCompressNone = 0;
constexpr uint32_t kCompressRle8 = 1;
constexpr uint32_t kCompressRle4 = 2;
constexpr uint32_t kCompressBitFields = 3;
constexpr uint32_t kCompressJpeg = 4;
constexpr uint32_t kCompressPng = 5;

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

// Where one colour channel lies in a pixel: its mask's lowest bit and its width. A channel whose
// mask is 0 is absent and reads as 0.
struct TChannel {
    int Shift = 0;
    int Bits = 0;

    uint32_t Mask() const { return LowMask(Bits) << Shift; }
    uint8_t Read(uint32_t pixel) const {
        return Bits == 0 ? 0 : WidenChannel((pixel >> Shift) & LowMask(Bits), Bits);
    }
};

TChannel ChannelAt(int shift, int bits) {
    TChannel c;
    c.Shift = shift;
    c.Bits = bits;
    return c;
}

// What a file that is no bitmap is, by its first bytes; null when they say nothing.
const char* SignatureKind(const uint8_t* data, size_t size) {
    auto startsWith = [&](const char* signature, size_t length) {
        return size >= length && std::memcmp(data, signature, length) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8))
        return "PNG-картинкой";
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return "GIF-картинкой";
    if (startsWith("\xFF\xD8\xFF", 3))
        return "JPEG-картинкой";
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4))
        return "TIFF-картинкой";
    // Text, in any single-byte or UTF-8 encoding, has no control codes but line breaks and tabs.
    const size_t probe = std::min<size_t>(size, 512);
    for (size_t i = 0; i < probe; ++i) {
        const uint8_t c = data[i];
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F)
            return nullptr;
    }
    return "текстом";
}

std::string HexMask(uint32_t mask) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", unsigned(mask));
    return text;
}

// What the headers say about the picture, checked against the file's size.
struct TBmpLayout {
    int64_t Width = 0;
    int64_t Height = 0;
    bool TopDown = false;
    int Bpp = 0;
    uint32_t Compression = kCompressNone;
    // The channels of a 16- or 32-bit pixel: blue lowest, then green, then red unless masks say
    // otherwise.
    TChannel Red = ChannelAt(16, 8);
    TChannel Green = ChannelAt(8, 8);
    TChannel Blue = ChannelAt(0, 8);
    size_t TableOffset = 0;
    size_t TableEntries = 0;
    size_t TableEntrySize = 4;
    size_t DataOffset = 0;
    // Bytes of pixel data the file holds behind DataOffset.
    size_t DataAvailable = 0;
    // A colour profile embedded in the file (124-byte header), or none (size 0).
    size_t ProfileOffset = 0;
    size_t ProfileSize = 0;
};

// The colour space field of the 124-byte header that says a profile is embedded ("MBED").
constexpr uint32_t kProfileEmbedded = 0x4D424544;

// Where the 124-byte header's embedded profile lies in the file, if it lies wholly inside it.
// The profile's offset counts from the start of the information header. A profile that leaves
// the file is ignored like a missing one: the picture itself is still whole.
void FindEmbeddedProfile(const uint8_t* data, size_t size, TBmpLayout& l) {
    const uint8_t* info = data + kFileHeaderSize;
    if (Get32(info + 56) != kProfileEmbedded)
        return;
    const uint64_t offset = uint64_t(kFileHeaderSize) + Get32(info + 112);
    const uint64_t length = Get32(info + 116);
    if (length == 0 || offset > size || length > size - offset)
        return;
    l.ProfileOffset = size_t(offset);
    l.ProfileSize = size_t(length);
}

TBmpLayout ReadLayout(const uint8_t* data, size_t size) {
    if (size < kFileHeaderSize + 4)
        Fail("заголовок файла обрезан");
    TBmpLayout l;
    const uint32_t infoSize = Get32(data + kFileHeaderSize);
    // The 108- and 124-byte headers begin with the 40-byte one; their additions are not needed.
    if (infoSize != 12 && infoSize != 40 && infoSize != 108 && infoSize != 124) {
        // The signature is not looked at otherwise; it only names what the file is instead.
        if (data[0] == 'B' && data[1] == 'A')
            Fail("файл является массивом картинок OS/2, а игра показывает только одиночные "
                 "картинки BMP");
        const char* const kind = SignatureKind(data, size);
        if (kind)
            Fail(std::string("файл является ") + kind + ", а не BMP");
        Fail("информационный заголовок длиной " + std::to_string(infoSize) +
             " байт не поддерживается");
    }
    if (size - kFileHeaderSize < infoSize)
        Fail("заголовок файла обрезан");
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

    // A bitmap may wrap a whole JPEG or PNG file, and then its bit count is 0.
    if (l.Compression == kCompressJpeg || l.Compression == kCompressPng)
        Fail("сжатие с кодом " + std::to_string(l.Compression) +
             " не поддерживается: в файл вложена картинка " +
             (l.Compression == kCompressJpeg ? "JPEG" : "PNG"));
    if (l.Bpp != 1 && l.Bpp != 4 && l.Bpp != 8 && l.Bpp != 16 && l.Bpp != 24 && l.Bpp != 32)
        Fail("глубина цвета " + std::to_string(l.Bpp) + " бит на пиксель не поддерживается");
    if (l.Compression > kCompressBitFields)
        Fail("сжатие с кодом " + std::to_string(l.Compression) + " не поддерживается");
    const bool fits = (l.Compression == kCompressNone) ||
                      (l.Compression == kCompressRle8 && l.Bpp == 8) ||
                      (l.Compression == kCompressRle4 && l.Bpp == 4) ||
                      (l.Compression == kCompressBitFields && (l.Bpp == 16 || l.Bpp == 32));
    if (!fits)
        Fail("сжатие с кодом " + std::to_string(l.Compression) +
             " не сочетается с глубиной цвета " + std::to_string(l.Bpp) + " бит на пиксель");
    const std::string dims = std::to_string(l.Width) + " x " + std::string(l.TopDown ? "-" : "") +
                             std::to_string(l.Height);
    if (l.Width <= 0 || l.Height <= 0)
        Fail("размер картинки " + dims + " пикселей недопустим");
    const std::string refusal = PictureSizeRefusal(l.Width, l.Height);
    if (!refusal.empty())
        Fail(refusal);

    if (l.Bpp == 16) {
        l.Red = ChannelAt(10, 5);
        l.Green = ChannelAt(5, 5);
        l.Blue = ChannelAt(0, 5);
    }
    if (l.Compression == kCompressBitFields) {
        // The 40-byte header has its masks behind it; the longer ones hold them at the same place.
        const size_t masksAt = kFileHeaderSize + 40;
        if (infoSize == 40) {
            if (size - headersEnd < 12)
                Fail("маски каналов обрезаны");
            headersEnd += 12;
        }
        const uint32_t masks[3] = {Get32(data + masksAt), Get32(data + masksAt + 4),
                                   Get32(data + masksAt + 8)};
        const int bits[3] = {CountBits(masks[0]), CountBits(masks[1]), CountBits(masks[2])};
        if (bits[0] + bits[1] + bits[2] > l.Bpp ||
            ((masks[0] | masks[1] | masks[2]) >> 1 >> (l.Bpp - 1)) != 0)
            Fail("маски каналов по " + std::to_string(bits[0]) + ", " + std::to_string(bits[1]) +
                 " и " + std::to_string(bits[2]) + " бит не помещаются в пиксель из " +
                 std::to_string(l.Bpp) + " бит");
        static const char* const names[3] = {"красного", "зелёного", "синего"};
        TChannel channels[3];
        for (int i = 0; i < 3; ++i) {
            const int shift = masks[i] == 0 ? 0 : __builtin_ctz(masks[i]);
            channels[i] = ChannelAt(shift, bits[i]);
            if (channels[i].Mask() != masks[i])
                Fail("маска " + std::string(names[i]) + " канала " + HexMask(masks[i]) +
                     " не является непрерывным рядом битов");
        }
        if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]))
            Fail("маски каналов " + HexMask(masks[0]) + ", " + HexMask(masks[1]) + " и " +
                 HexMask(masks[2]) + " перекрываются");
        l.Red = channels[0];
        l.Green = channels[1];
        l.Blue = channels[2];
    }

    if (l.Bpp <= 8) {
        const size_t full = size_t(1) << l.Bpp;
        l.TableEntries = (colorsUsed == 0 || colorsUsed > full) ? full : colorsUsed;
        l.TableOffset = kFileHeaderSize + infoSize;
        if ((size - l.TableOffset) / l.TableEntrySize < l.TableEntries)
            Fail("таблица цветов обрезана");
    }

    const uint32_t dataOffset = Get32(data + 10);
    if (dataOffset > size)
        Fail("смещение данных пикселей " + std::to_string(dataOffset) +
             " указывает за конец файла");
    if (dataOffset < headersEnd)
        Fail("смещение данных пикселей " + std::to_string(dataOffset) +
             " указывает внутрь заголовков");
    l.DataOffset = dataOffset;
    // The file size field is not read: writers leave it 0 or short of the file, and run-length
    // data ends at its end-of-picture code or the end of the file.
    l.DataAvailable = size - dataOffset;
    if (infoSize == 124)
        FindEmbeddedProfile(data, size, l);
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

// Whether the channels lie as the image keeps them: at 16 bits blue lowest with green and red
// packed above it, at 32 bits eight bits each with blue in the lowest byte.
bool StoredAsIs(const TBmpLayout& l) {
    if (l.Bpp == 16)
        return l.Blue.Shift == 0 && l.Green.Shift == l.Blue.Bits &&
               l.Red.Shift == l.Blue.Bits + l.Green.Bits;
    return l.Blue.Shift == 0 && l.Blue.Bits == 8 && l.Green.Shift == 8 && l.Green.Bits == 8 &&
           l.Red.Shift == 16 && l.Red.Bits == 8;
}

// One 16-bit pixel with its channels moved to where the image keeps them (blue lowest, green
// above it, red above green), each keeping its width.
inline void Repack16(const uint8_t* s, uint8_t* d, const TBmpLayout& l) {
    const uint32_t v = Get16(s);
    const uint32_t b = (v >> l.Blue.Shift) & LowMask(l.Blue.Bits);
    const uint32_t g = (v >> l.Green.Shift) & LowMask(l.Green.Bits);
    const uint32_t r = (v >> l.Red.Shift) & LowMask(l.Red.Bits);
    const uint32_t packed = b | (g << l.Blue.Bits) | (r << (l.Blue.Bits + l.Green.Bits));
    d[0] = uint8_t(packed);
    d[1] = uint8_t(packed >> 8);
}

// One 32-bit pixel of masked channels brought to eight bits each.
inline void Repack32(const uint8_t* s, uint8_t* d, const TBmpLayout& l) {
    const uint32_t v = Get32(s);
    d[0] = l.Blue.Read(v);
    d[1] = l.Green.Read(v);
    d[2] = l.Red.Read(v);
    d[3] = 0xFF;
}

void ReadUncompressed(const uint8_t* pixels, const TBmpLayout& l, TFastDIB& dib) {
    const size_t lineBytes = size_t(dib.BytesPerLine());
    const size_t total = std::min(lineBytes * size_t(l.Height), l.DataAvailable);
    const bool repack = l.Compression == kCompressBitFields && !StoredAsIs(l);
    const size_t pixelBytes = size_t(l.Bpp) / 8;
    // A file cut short gives the rows it has; the rest stays zero (black, or colour index 0).
    for (int64_t r = 0; r < l.Height && size_t(r) * lineBytes < total; ++r) {
        const size_t start = size_t(r) * lineBytes;
        const size_t count = std::min(lineBytes, total - start);
        uint8_t* row = dib.Scanline(ImageRow(l, r));
        if (repack && l.Bpp == 16) {
            for (size_t x = 0; (x + 1) * pixelBytes <= count; ++x)
                Repack16(pixels + start + x * 2, row + x * 2, l);
        } else if (repack) {
            for (size_t x = 0; (x + 1) * pixelBytes <= count; ++x)
                Repack32(pixels + start + x * 4, row + x * 4, l);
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

void ReadBmp(const uint8_t* data, size_t size, TDecodedPicture& dib) {
    const TBmpLayout l = ReadLayout(data, size);
    TDecodedPicture image;
    image.SetSize(int(l.Width), int(l.Height), l.Bpp);
    if (l.Bpp == 16)
        image.SetBitFields(l.Red.Bits, l.Green.Bits, l.Blue.Bits);
    if (l.Bpp <= 8)
        ReadColorTable(data, l, image);
    const uint8_t* pixels = data + l.DataOffset;
    if (l.Compression == kCompressRle8 || l.Compression == kCompressRle4)
        ReadRunLength(pixels, l.DataAvailable, l, image);
    else
        ReadUncompressed(pixels, l, image);
    if (l.ProfileSize > 0) {
        // A colour table is converted at once; other pixels when they are fitted to be shown.
        const TProfilePixels layout = l.Bpp == 32 ? TProfilePixels::Bgrx : TProfilePixels::Bgr;
        std::shared_ptr<const TColorConversion> conversion =
            TColorConversion::FromIcc(data + l.ProfileOffset, l.ProfileSize, layout);
        if (conversion && l.Bpp <= 8)
            conversion->ConvertTable(image.Colors());
        else
            image.SetPendingColors(std::move(conversion));
    }
    dib.Swap(image);
}
