#pragma once
// Writers of picture files, used by the sample-picture generator, the tests and the benchmarks.
// The game itself never writes a picture.

#include "pictures/FastDib.h"

#include <cstdint>
#include <string>
#include <vector>

struct TJpegWriteOptions {
    int Quality = 90;
    bool Progressive = false;
    // One gray component instead of YCbCr colour.
    bool Grayscale = false;
    // 4:2:0 chroma subsampling (libjpeg's default); false gives 4:4:4.
    bool Subsample420 = true;
    // Four components, Adobe-style inverted CMYK.
    bool Cmyk = false;
};

// Compresses a 24- or 32-bit image with libjpeg.
std::vector<uint8_t> EncodeJpeg(const TFastDIB& dib, const TJpegWriteOptions& options = {});

// An uncompressed bottom-up BMP with the 40-byte header, at the image's depth (1, 4 and 8 bits
// with its colour table, 24 or 32 bits).
std::vector<uint8_t> EncodeBmp(const TFastDIB& dib);

// Little-endian fields appended to a byte buffer.
void AppendLe16(std::vector<uint8_t>& out, uint32_t v);
void AppendLe32(std::vector<uint8_t>& out, uint32_t v);

// Writes bytes to a file; raises std::runtime_error when it cannot.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
