#include "pictures/ExifOrientation.h"

#include <cstring>

namespace {

constexpr uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr size_t kTiffHeaderSize = 8;
constexpr size_t kEntrySize = 12;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kTypeShort = 3;

// The TIFF structure behind the Exif header, in its own byte order; every read is bounded.
struct TTiff {
    const uint8_t* Data;
    size_t Size;
    bool BigEndian;

    bool Has(size_t offset, size_t count) const { return offset <= Size && count <= Size - offset; }
    uint16_t U16(size_t at) const {
        const uint8_t* p = Data + at;
        return BigEndian ? uint16_t((p[0] << 8) | p[1]) : uint16_t(p[0] | (p[1] << 8));
    }
    uint32_t U32(size_t at) const {
        const uint8_t* p = Data + at;
        return BigEndian
                   ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                   : uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                         (uint32_t(p[3]) << 24);
    }
};

} // namespace

TOrientation ExifOrientation(const uint8_t* data, size_t size) {
    if (data == nullptr || size < sizeof kExifHeader + kTiffHeaderSize ||
        std::memcmp(data, kExifHeader, sizeof kExifHeader) != 0)
        return TOrientation::Upright;
    TTiff tiff{data + sizeof kExifHeader, size - sizeof kExifHeader, false};
    if (tiff.Data[0] == 'M' && tiff.Data[1] == 'M')
        tiff.BigEndian = true;
    else if (tiff.Data[0] != 'I' || tiff.Data[1] != 'I')
        return TOrientation::Upright;
    if (tiff.U16(2) != 42)
        return TOrientation::Upright;
    // The first directory lies behind the header; an offset into the header would read the
    // header itself as entries.
    const uint32_t directory = tiff.U32(4);
    if (directory < kTiffHeaderSize || !tiff.Has(directory, 2))
        return TOrientation::Upright;
    const size_t count = tiff.U16(directory);
    // A directory that claims more entries than the segment holds is damaged as a whole.
    if (!tiff.Has(directory + 2, count * kEntrySize))
        return TOrientation::Upright;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = directory + 2 + i * kEntrySize;
        if (tiff.U16(entry) != kOrientationTag)
            continue;
        // One SHORT, held in the first two bytes of the value field.
        if (tiff.U16(entry + 2) != kTypeShort || tiff.U32(entry + 4) != 1)
            return TOrientation::Upright;
        const uint16_t value = tiff.U16(entry + 8);
        return value >= 1 && value <= 8 ? TOrientation(value) : TOrientation::Upright;
    }
    return TOrientation::Upright;
}
