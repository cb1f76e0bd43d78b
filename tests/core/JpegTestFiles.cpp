/*
 * Builds the JPEG fixtures for the reader's tests from one synthetic scene, and edits the marker
 * segments of encoded files. SceneJpeg compresses the scene with writer options, which Options and
 * OtherComponentsJpeg fill in. FindSegment walks the segment chain that follows start-of-image.
 * RequireSegment, RemoveSegment and SetAt build on FindSegment and throw std::runtime_error when
 * the marker is absent.
 */
#include "JpegTestFiles.h"

#include <stdexcept>
#include <string>

#include <cstdio>
// jerror.h needs jpeglib.h, which needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <jerror.h>

namespace {

// Gradients, a checkerboard and a little texture: enough detail that the file spans several
// 4096-byte blocks, and a size that is no multiple of the 16-pixel blocks of 4:2:0.
TFastDIB MakeScene() {
    const int width = 200, height = 150;
    TFastDIB dib;
    dib.SetSize(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Adds 0 to 48 in steps of 3; at (1, 1) it is ((7 + 13) % 17) * 3 = 9.
            const int texture = ((x * 7 + y * 13) % 17) * 3;
            // The gradient peaks at 199 * 200 / 200 = 199, so with the texture the largest red is
            // 247 and never wraps; green peaks at 198 + 48 = 246.
            const uint8_t r = uint8_t(x * 200 / width + texture);
            const uint8_t g = uint8_t(y * 200 / height + texture);
            // Alternates 8 x 8 squares of bright and dark blue.
            const uint8_t b = uint8_t((x / 8 + y / 8) % 2 ? 210 : 30);
            dib.SetPixel(x, y, RGBColor(r, g, b));
        }
    return dib;
}

} // namespace

TBytes SceneJpeg(const TJpegWriteOptions& options) {
    return EncodeJpeg(MakeScene(), options);
}

TJpegWriteOptions Options(bool progressive, bool grayscale, bool subsample420, bool cmyk) {
    TJpegWriteOptions o;
    o.Progressive = progressive;
    o.Grayscale = grayscale;
    o.Subsample420 = subsample420;
    o.Cmyk = cmyk;
    return o;
}

TBytes OtherComponentsJpeg(int n, bool progressive) {
    TJpegWriteOptions o;
    o.OtherComponents = n;
    o.Progressive = progressive;
    return SceneJpeg(o);
}

long FindSegment(const TBytes& bytes, uint8_t marker) {
    // Starts past the two start-of-image bytes. It stops on a byte that is not 0xFF, when fewer
    // than four bytes remain, or at end-of-image or start-of-scan (0xDA), since entropy-coded data
    // follows the scan header.
    size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        if (bytes[at + 1] == marker)
            return long(at);
        if (bytes[at + 1] == JPEG_EOI || bytes[at + 1] == 0xDA)
            break;
        // The big-endian length counts its own two bytes but not the marker, so FF E0 00 10 moves
        // the cursor 2 + 16 = 18 bytes on.
        at += 2 + (size_t(bytes[at + 2]) << 8) + bytes[at + 3];
    }
    return -1;
}

long RequireSegment(const TBytes& bytes, uint8_t marker) {
    const long at = FindSegment(bytes, marker);
    if (at < 0)
        throw std::runtime_error("fixture lacks marker " + std::to_string(marker));
    return at;
}

void RemoveSegment(TBytes& bytes, uint8_t marker) {
    const long at = RequireSegment(bytes, marker);
    // Uses the same length rule as FindSegment, so the erase takes the marker, the length field
    // and the payload together.
    const size_t length = 2 + (size_t(bytes[size_t(at) + 2]) << 8) + bytes[size_t(at) + 3];
    bytes.erase(bytes.begin() + at, bytes.begin() + at + long(length));
}

TBytes WithAppSegment(const TBytes& bytes, size_t payloadSize) {
    TBytes payload(payloadSize);
    for (size_t i = 0; i < payloadSize; ++i)
        payload[i] = i % 2 ? JPEG_EOI : 0xFF;
    return InsertJpegSegment(bytes, 0xE9, payload);
}

void SetAt(TBytes& bytes, uint8_t marker, size_t offset, uint8_t value) {
    // The offset counts from the segment's 0xFF, so offset 4 is the first payload byte.
    bytes[size_t(RequireSegment(bytes, marker)) + offset] = value;
}
