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
    // When not 0: an Exif segment (APP1) whose first directory holds this orientation value,
    // in Motorola (big-endian) or Intel byte order.
    int ExifOrientation = 0;
    bool ExifBigEndian = false;
    // When not empty: this ICC profile in APP2 "ICC_PROFILE" segments, split into IccChunks
    // chunks of nearly equal size (numbered 1 to IccChunks, written in that order).
    std::vector<uint8_t> IccProfile;
    int IccChunks = 1;
};

// The payload of an Exif APP1 segment ("Exif\0\0", a TIFF header, a first directory with the
// camera maker's name and the orientation tag, then the name itself).
std::vector<uint8_t> ExifSegment(int orientation, bool bigEndian);
// Where ExifSegment puts the first directory's entry count and the orientation entry.
inline constexpr size_t kExifDirectoryAt = 6 + 8;
inline constexpr size_t kExifOrientationEntryAt = kExifDirectoryAt + 2 + 12;

// What a camera states in its Exif segment about a photo's colours, and where.
struct TCameraExif {
    bool BigEndian = false;
    // When not 0: the orientation tag in the first directory.
    int Orientation = 0;
    // The Exif directory's colour space: 1 for sRGB, 0xFFFF "uncalibrated"; -1 for no tag.
    int ColorSpace = 0xFFFF;
    // The interoperability index ("R03" for Adobe RGB, "R98" for sRGB) in a directory of its
    // own, written with its closing NUL; empty for no such directory.
    std::string InteropIndex = "R03";
};
// Places in the payload written by CameraExifSegment, for the tests that damage it.
struct TCameraExifPlaces {
    size_t ExifPointer = 0;      // the first directory's entry that points to the Exif directory
    size_t ColorSpace = 0;       // the colour space's entry
    size_t InteropPointer = 0;   // the Exif directory's entry that points to the interoperability
                                 // directory
    size_t InteropDirectory = 0; // the interoperability directory's entry count
    size_t InteropIndex = 0;     // the interoperability index's entry
};
// The payload of a camera's Exif APP1 segment: the first directory (the orientation, if any,
// and the pointer to the Exif directory), the Exif directory (the colour space and the pointer
// to the interoperability directory) and the interoperability directory (its index and version),
// in that order.
std::vector<uint8_t> CameraExifSegment(const TCameraExif& exif,
                                       TCameraExifPlaces* places = nullptr);

// The payload of chunk number of count of an APP2 ICC segment holding part.
std::vector<uint8_t> IccSegment(int number, int count, const std::vector<uint8_t>& part);

// jpeg with one more segment (marker 0xE0 + n for APPn) right behind its start-of-image marker.
std::vector<uint8_t> InsertJpegSegment(const std::vector<uint8_t>& jpeg, uint8_t marker,
                                       const std::vector<uint8_t>& payload);

struct TJpegSegment {
    uint8_t Marker;
    std::vector<uint8_t> Payload;
};
// jpeg with these segments, in this order, right behind its start-of-image marker; written in
// one pass, so that tens of thousands of them cost no more than their bytes.
std::vector<uint8_t> InsertJpegSegments(const std::vector<uint8_t>& jpeg,
                                        const std::vector<TJpegSegment>& segments);

// What a file packed with segments holds besides its picture.
enum class TSegmentPacking {
    EmptyApp1,  // APP1 segments without a byte of payload
    App2NotIcc, // APP2 segments of another kind than a colour profile ("MPF", as cameras write)
    IccChunks,  // one-byte chunks of a colour profile, numbered 1 to 255 of 255 over and over
};
// count segments of that kind, each a fresh copy.
std::vector<TJpegSegment> PackingSegments(TSegmentPacking kind, int count);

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

// An uncompressed bottom-up BMP with the 40-byte header, at the image's depth (1, 4 and 8 bits
// with its colour table, 24 or 32 bits).
std::vector<uint8_t> EncodeBmp(const TFastDIB& dib);

// Little-endian fields appended to a byte buffer.
void AppendLe16(std::vector<uint8_t>& out, uint32_t v);
void AppendLe32(std::vector<uint8_t>& out, uint32_t v);

// Writes bytes to a file; raises std::runtime_error when it cannot.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
