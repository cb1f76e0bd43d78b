#pragma once
// Reading of BMP and DIB files held in memory.

#include "pictures/DecodedPicture.h"
#include "pictures/FastDib.h"

#include <cstddef>
#include <cstdint>

// Reads the BMP or DIB file whose bytes are data[0 .. size) into dib, replacing its size, depth,
// colour table and pixels. Accepts the 12- and 40-byte information headers (and reads the 108- and
// 124-byte ones as the 40-byte one); 1, 4, 8, 16, 24 and 32 bits per pixel; no compression, RLE8,
// RLE4 and channel masks; rows bottom-up or top-down. The image keeps the file's depth.
// A file it cannot take raises EQdrError saying why; dib is then left as it was. Nothing is read
// outside data[0 .. size).
void ReadBmp(const uint8_t* data, size_t size, TDecodedPicture& dib);
