/*
 * Walks from the first directory to the Exif directory and on to its interoperability directory,
 * answering yes only when both the colour space and the interoperability index match; any missing
 * or malformed step answers no.
 */
#include "pictures/ExifColorSpace.h"

#include "pictures/ExifTiff.h"

#include <cstring>

namespace {

constexpr uint16_t kExifDirectoryTag = 0x8769;
constexpr uint16_t kColorSpaceTag = 0xA001;
constexpr uint16_t kInteropDirectoryTag = 0xA005;
constexpr uint16_t kInteropIndexTag = 0x0001;
constexpr int kUncalibrated = 0xFFFF;
// Four ASCII bytes with the closing NUL, held in the value field itself.
constexpr uint8_t kAdobeRgbIndex[4] = {'R', '0', '3', 0};

} // namespace

bool ExifSaysAdobeRgb(const uint8_t* data, size_t size) {
    const TExifTiff tiff(data, size);
    TExifEntry entry;
    if (!tiff.Valid() || !tiff.Find(tiff.FirstDirectory(), kExifDirectoryTag, entry))
        return false;
    const uint32_t exif = tiff.Pointer(entry);
    if (!tiff.Find(exif, kColorSpaceTag, entry) || tiff.Short(entry) != kUncalibrated)
        return false;
    if (!tiff.Find(exif, kInteropDirectoryTag, entry))
        return false;
    const uint32_t interop = tiff.Pointer(entry);
    // A count of four, three letters and the closing NUL, also keeps the text inside the entry's
    // own value field, so Value reads nothing beyond the checked directory.
    if (!tiff.Find(interop, kInteropIndexTag, entry) || entry.Type != kExifAscii ||
        entry.Count != sizeof kAdobeRgbIndex)
        return false;
    return std::memcmp(tiff.Value(entry), kAdobeRgbIndex, sizeof kAdobeRgbIndex) == 0;
}
