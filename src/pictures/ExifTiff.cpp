/*
 * Parses the TIFF header behind the Exif mark and reads directory entries by offset, with every
 * read bounded by the segment's size. The constructor settles the byte order and the first
 * directory's offset, Find locates an entry, and Short and Pointer read its value field. A first
 * directory of zero marks a header that is not valid, and the zero that Pointer gives for a
 * malformed entry is in turn refused by Find.
 */
#include "pictures/ExifTiff.h"

#include <cstring>

namespace {

constexpr uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr size_t kTiffHeaderSize = 8;
constexpr size_t kEntrySize = 12;

} // namespace

TExifTiff::TExifTiff(const uint8_t* payload, size_t size) {
    // The six-byte mark and the eight-byte TIFF header must both be present, so the reads of bytes
    // 0..7 below stay inside the segment.
    if (payload == nullptr || size < sizeof kExifHeader + kTiffHeaderSize ||
        std::memcmp(payload, kExifHeader, sizeof kExifHeader) != 0)
        return;
    FData = payload + sizeof kExifHeader;
    FSize = size - sizeof kExifHeader;
    if (FData[0] == 'M' && FData[1] == 'M')
        FBigEndian = true;
    else if (FData[0] != 'I' || FData[1] != 'I')
        return;
    if (U16(2) != 42)
        return;
    // Directories lie behind the header; an offset into the header would read the header
    // itself as entries.
    const uint32_t first = U32(4);
    if (first >= kTiffHeaderSize)
        FFirstDirectory = first;
}

bool TExifTiff::Find(uint32_t directory, uint16_t tag, TExifEntry& entry) const {
    if (directory < kTiffHeaderSize || !Has(directory, 2))
        return false;
    const size_t count = U16(directory);
    // Example: three entries at offset 8 fill bytes 10..45, so at least 46 bytes must follow the
    // mark; count is at most 65535, so the product cannot overflow.
    if (!Has(size_t(directory) + 2, count * kEntrySize))
        return false;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = size_t(directory) + 2 + i * kEntrySize;
        if (U16(at) != tag)
            continue;
        entry.Type = U16(at + 2);
        entry.Count = U32(at + 4);
        entry.ValueAt = at + 8;
        return true;
    }
    return false;
}

int TExifTiff::Short(const TExifEntry& entry) const {
    // One SHORT is held in the first two bytes of the value field.
    return entry.Type == kExifShort && entry.Count == 1 ? U16(entry.ValueAt) : -1;
}

uint32_t TExifTiff::Pointer(const TExifEntry& entry) const {
    return entry.Type == kExifLong && entry.Count == 1 ? U32(entry.ValueAt) : 0;
}

uint16_t TExifTiff::U16(size_t at) const {
    const uint8_t* p = FData + at;
    return FBigEndian ? uint16_t((p[0] << 8) | p[1]) : uint16_t(p[0] | (p[1] << 8));
}

uint32_t TExifTiff::U32(size_t at) const {
    const uint8_t* p = FData + at;
    return FBigEndian
               ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
               : uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                     (uint32_t(p[3]) << 24);
}
