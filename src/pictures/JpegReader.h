#pragma once
// Decoding of JPEG files held in memory through libjpeg.

#include "pictures/DecodedPicture.h"
#include "pictures/DecodedRows.h"
#include "pictures/FastDib.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// Decodes the JPEG file whose bytes are data[0 .. size) into dib, replacing its size, depth,
// colour table and pixels:
// - a colour file becomes 24 bits per pixel, blue-green-red;
// - a grayscale file is quantised by libjpeg's one-pass quantiser (Floyd-Steinberg) to 236 gray
//   levels and becomes 8 bits per pixel with those levels as its colour table;
// - a four-component (CMYK or YCCK) file becomes 24-bit colour, its components taken as inverted
//   and each channel rounded;
// - a file of any other number of components is decoded with libjpeg's defaults and then refused
//   with EPictureRefused, unless its data fails the decoder first;
// - with quantizeAll (a display of 8 bits per pixel or fewer) every file is quantised to 236
//   colours into 8 bits per pixel (two-pass quantiser for colour files), except four-component
//   files, which libjpeg's quantisers cannot take and which stay at 24 bits.
// Decoder warnings are ignored, so a file cut short still decodes. A decoder error raises
// EQdrError "JPEG error #N" with N the message code of libjpeg's interface-61 error table; dib is
// then left as it was. An empty buffer is "JPEG error #41". A picture above MaxDibPixels() raises
// EPictureTooLarge before the decoder allocates anything for it; the picture itself is allocated
// only once the decoder has started.
//
// With wanted, a reduced picture may do: wanted is given the picture's upright size (once it is
// known not to be too large) and answers the eighths of each side to decode it at: 1, 2 or 4 (the
// reduced sizes libjpeg's vector code serves), or 8 for full size. A file of no colour the game
// shows is decoded at full size, and every error is raised as it would be at full size. wanted
// must not throw.
//
// With rows, a colour picture whose rows land in their places as they are decoded (upright, not
// quantised) tells rows of them as they come (TDecodedRows).
using TJpegWantedSize = std::function<int(int width, int height)>;
void ReadJpeg(const uint8_t* data, size_t size, TDecodedPicture& dib, bool quantizeAll,
              const TJpegWantedSize& wanted = {}, TDecodedRows* rows = nullptr);

// The number that libjpeg's interface-61 (release 6a) error table gives the message of the
// installed library's code; a message that table lacks keeps the installed code.
int JpegMessageCode61(int installedCode);
