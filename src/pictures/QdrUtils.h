#pragma once
// The loading of picture files and the fitting of pictures to a box.

#include "pictures/DecodedPicture.h"
#include "pictures/FastDib.h"
#include "pictures/PictureFile.h"
#include "pictures/SmoothShrink.h"

#include <string>

// Reads a BMP, DIB or JPEG file, chosen by the extension, into dib and brings it to at least 24
// bits per pixel. Other extensions read nothing. Raises EQdrError on failure; dib is then as it
// was. A JPEG photo comes out upright as its Exif orientation says. A picture whose file carries
// a colour profile other than sRGB keeps its pixels in the profile's colours, with the pending
// conversion that fitting and resampling run on the pictures that are shown (a colour table is
// converted at once).
void LoadPicture(const std::string& fileName, TDecodedPicture& dib);
// The JPEG branch of LoadPicture (image first).
void LoadJpegPicture(TDecodedPicture& dib, const std::string& fileName);

// The size FitPicture gives a width x height picture in the box, with its errors, without touching
// any pixel.
void FittedSize(int width, int height, int maxWidth, int maxHeight, int& fittedWidth,
                int& fittedHeight);

// The rule a width x height picture is fitted to fittedWidth x fittedHeight by: the bilinear one up
// to a shrink of 2 each way; beyond it the smooth shrink, since the bilinear rule reads only the
// two pixels each way around a sample and would skip pixels, showing patterns that are not in the
// picture.
TResampling FitRule(int width, int height, int fittedWidth, int fittedHeight);

// Shrinks dib in place, keeping its proportions, until it fits maxWidth x maxHeight; never
// enlarges it. A shrink of more than 2 either way is smooth (FitRule). Raises "Division by zero"
// when a side would become 0, "Invalid floating point operation" for a 0 x 0 image and "Floating
// point division by zero" for an image with one side 0; dib is unchanged then. A picture whose
// colours still wait for the conversion of its file's colour profile leaves in sRGB (the pixels of
// a picture that fits already are converted in place).
void FitPicture(TFastDIB& dib, int maxWidth, int maxHeight);

// dst := src resampled to width x height (a copy when the size is the same) by rule (the bilinear
// one of FitPicture unless asked otherwise); src and dst may be one image. dst is unchanged after
// an error. dst is in sRGB: a pending colour conversion of src is run on it.
void ResamplePicture(const TFastDIB& src, int width, int height, TFastDIB& dst,
                     TResampling rule = TResampling::Bilinear);
