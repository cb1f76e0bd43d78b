#pragma once
// The orientation tag of a photo's Exif data: how the stored pixels are turned and mirrored
// against the upright picture.

#include <cstddef>
#include <cstdint>

// The eight orientations of the Exif standard, named by what turns the stored picture upright;
// the comments say where the stored picture's first row and first column appear once upright.
enum class TOrientation : uint8_t {
    Upright = 1,          // row 0 at the top, column 0 at the left
    MirrorHorizontal = 2, // row 0 at the top, column 0 at the right
    Rotate180 = 3,        // row 0 at the bottom, column 0 at the right
    MirrorVertical = 4,   // row 0 at the bottom, column 0 at the left
    Transpose = 5,        // row 0 at the left, column 0 at the top
    Rotate90 = 6,         // row 0 at the right, column 0 at the top (a quarter turn clockwise)
    Transverse = 7,       // row 0 at the right, column 0 at the bottom
    Rotate270 = 8,        // row 0 at the left, column 0 at the bottom (a quarter turn back)
};

// Whether the upright picture has the stored one's width as its height.
inline bool SwapsSides(TOrientation o) {
    return uint8_t(o) >= 5;
}

// The orientation given by the payload of a JPEG APP1 segment (the bytes behind its length
// field, starting with "Exif\0\0"): tag 0x0112 of the first image directory, in either byte
// order. Anything else (no Exif header, no tag, a value outside 1..8, a directory or an offset
// that leaves the segment) gives Upright. Reads nothing outside data[0 .. size), follows no
// offset but the one to the first directory, and never throws.
TOrientation ExifOrientation(const uint8_t* data, size_t size);
