#pragma once
// The pictures the colour tests start from: flat patches of known colours, as JPEG files with or
// without a profile, and how the board shows them.

#include "core/Types.h"
#include "pictures/DecodedPicture.h"
#include "pictures/FastDib.h"

#include <cstdint>
#include <vector>

using TBytes = std::vector<uint8_t>;

// Flat patches of 16 x 16 pixels, whole blocks of the JPEG coder, so that a patch's middle
// decodes to one colour.
extern const TColor kPatches[6];
inline constexpr int kPatch = 16;
inline constexpr int kPatchCount = 6;

TFastDIB Patches();
// The patches at quality 100, 4:4:4, with profile (if not empty) in that many chunks.
TBytes PatchesJpeg(const TBytes& profile, int chunks = 1, bool grayscale = false,
                   bool cmyk = false);
TPoint PatchMiddle(int i);

// The file read by the JPEG reader, at 24 bits per pixel.
TDecodedPicture Read(const TBytes& file);
// The picture as the board shows it at scale 1: fitted into a box it fits already.
TFastDIB Shown(TDecodedPicture dib);

// Every patch of shown is the file's own colour (from the untagged file) converted by profile,
// within two levels, in each patch's first, middle and last row.
void ExpectConverted(const TFastDIB& shown, const TFastDIB& untagged, const TBytes& profile);
