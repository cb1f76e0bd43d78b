#pragma once
// A picture file read by its extension (BMP, DIB or JPEG) at full size or, for a JPEG file, at the
// reduced size that holds what is wanted of it.

#include "pictures/DecodedPicture.h"
#include "pictures/JpegReader.h"

#include <string>

// Set once at start from the depth of the primary screen: with 8 bits per pixel or fewer every
// JPEG file is quantised to 236 colours. Program-wide, since the decoders read it wherever they
// run, the preview workers included.
void SetLowColorDisplay(bool lowColor);
bool LowColorDisplay();

// Reads fileName into dib as a JPEG file, whatever its extension (the JPEG branch below).
void ReadJpegFile(TDecodedPicture& dib, const std::string& fileName,
                  const TJpegWantedSize& wanted = {}, TDecodedRows* rows = nullptr);

// Reads fileName into dib by its extension and brings it to at least 24 bits per pixel; other
// extensions read nothing. A JPEG file is read at the size wanted asks for (at full size without
// it) and tells its rows to rows as they are decoded (ReadJpeg). Raises EQdrError on failure,
// naming the file for the game's own refusals; dib is then as it was.
void ReadPictureFile(const std::string& fileName, TDecodedPicture& dib,
                     const TJpegWantedSize& wanted = {}, TDecodedRows* rows = nullptr);
