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
    // With Cmyk: stored as YCCK (Adobe's transform 2), as Photoshop writes CMYK photos.
    bool Ycck = false;
    // When not 0: this many components (2, or 5 to 10) of no named colour space, the picture's
    // blue, green and red taken in turn.
    int OtherComponents = 0;
};

// Compresses a 24- or 32-bit image with libjpeg.
std::vector<uint8_t> EncodeJpeg(const TFastDIB& dib, const TJpegWriteOptions& options = {});

// How a JPEG file written by ClaimingJpeg makes the decoder fail.
enum class TJpegFault {
    // Progressive: the first scan holds the DC of component 1; the next scan header has a length
    // that does not match its components (libjpeg: bad marker length).
    BadScanLength,
    // Baseline: the last component uses a quantisation table the file does not define.
    UndefinedQuantTable,
};

// A JPEG file of a few hundred bytes, written byte by byte, whose frame claims width x height
// pixels in the given number of components (1 to 4). libjpeg fails it while it starts
// decompressing, as fault says, before it returns any row.
std::vector<uint8_t> ClaimingJpeg(uint16_t width, uint16_t height, int components,
                                  TJpegFault fault);

// Decodes a JPEG file with libjpeg alone, its default settings and one row buffer: what the
// decoder itself needs for the file. False when libjpeg fails it.
bool DecodeWithPlainLibjpeg(const std::vector<uint8_t>& bytes);

// An uncompressed bottom-up BMP with the 40-byte header, at the image's depth (1, 4 and 8 bits
// with its colour table, 24 or 32 bits).
std::vector<uint8_t> EncodeBmp(const TFastDIB& dib);

// Little-endian fields appended to a byte buffer.
void AppendLe16(std::vector<uint8_t>& out, uint32_t v);
void AppendLe32(std::vector<uint8_t>& out, uint32_t v);

// Writes bytes to a file; raises std::runtime_error when it cannot.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
