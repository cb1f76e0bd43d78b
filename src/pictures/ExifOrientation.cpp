/*
 * Reads the orientation tag of the first directory; a tag of another type or count (Short's -1) or
 * a value outside 1..8 gives Upright, and 1..8 map straight onto the enumerators.
 */
#include "pictures/ExifOrientation.h"

#include "pictures/ExifTiff.h"

namespace {
constexpr uint16_t kOrientationTag = 0x0112;
} // namespace

TOrientation ExifOrientation(const uint8_t* data, size_t size) {
    const TExifTiff tiff(data, size);
    TExifEntry entry;
    if (!tiff.Valid() || !tiff.Find(tiff.FirstDirectory(), kOrientationTag, entry))
        return TOrientation::Upright;
    const int value = tiff.Short(entry);
    return value >= 1 && value <= 8 ? TOrientation(value) : TOrientation::Upright;
}
