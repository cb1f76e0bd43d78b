#pragma once
// The colour space a camera states in a photo's Exif data when it writes no colour profile.

#include <cstddef>
#include <cstdint>

// Whether the payload of a JPEG APP1 segment (from "Exif\0\0") says its pixels are Adobe RGB
// (1998): the Exif directory's colour space "uncalibrated" (0xFFFF) with the interoperability
// index "R03", the camera file system's mark for Adobe RGB. "R98", a colour space of 1 (sRGB),
// no such tags and anything damaged (a directory or pointer that leaves the segment, a tag of
// another type or count) say no. Reads nothing outside data[0 .. size), follows the two
// pointers from the first directory to the Exif directory and from there to the
// interoperability directory and no others, and never throws.
bool ExifSaysAdobeRgb(const uint8_t* data, size_t size);
