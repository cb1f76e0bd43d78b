#pragma once
// The JPEG files the reader's tests start from, and the small surgery they do on a file's
// segments.

#include "writers/PictureWriters.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using TBytes = std::vector<uint8_t>;

// A scene of gradients, a checkerboard and a little texture, compressed with these options:
// enough detail that the file spans several 4096-byte blocks, and a size that is no multiple of
// the 16-pixel blocks of 4:2:0.
TBytes SceneJpeg(const TJpegWriteOptions& options = {});
// The writer's options of the given kind, quality 90.
TJpegWriteOptions Options(bool progressive, bool grayscale, bool subsample420, bool cmyk);
// A file of n components of no named colour space.
TBytes OtherComponentsJpeg(int n, bool progressive);

// Offset of the 0xFF of the first marker segment of this type before the scan data, or -1.
long FindSegment(const TBytes& bytes, uint8_t marker);
// The same, raising std::runtime_error where the file has no such segment.
long RequireSegment(const TBytes& bytes, uint8_t marker);
void RemoveSegment(TBytes& bytes, uint8_t marker);
// An APP9 segment carrying payloadSize bytes, put right behind the start-of-image marker. The
// payload is full of end-of-image markers, so a reader that loses its place in it stops there.
TBytes WithAppSegment(const TBytes& bytes, size_t payloadSize);
// Sets the byte at offset within the first segment of this marker.
void SetAt(TBytes& bytes, uint8_t marker, size_t offset, uint8_t value);
