#pragma once
// The loading of picture files and the fitting of pictures to a box.

#include "pictures/DecodedPicture.h"
#include "pictures/FastDib.h"
#include "pictures/SmoothShrink.h"

#include <functional>
#include <string>

class TDecodedRows;

// Set once at start from the depth of the primary screen: with 8 bits per pixel or fewer every
// JPEG file is quantised to 236 colours. Program-wide, since the decoders read it wherever they
// run, the preview workers included.
void SetLowColorDisplay(bool lowColor);
bool LowColorDisplay();

// Reads a BMP, DIB or JPEG file, chosen by the extension, into dib and brings it to at least 24
// bits per pixel. Other extensions read nothing. Raises EQdrError on failure; dib is then as it
// was. A JPEG photo comes out upright as its Exif orientation says. A picture whose file carries
// a colour profile other than sRGB keeps its pixels in the profile's colours, with the pending
// conversion that fitting and resampling run on the pictures that are shown (a colour table is
// converted at once).
void LoadPicture(const std::string& fileName, TDecodedPicture& dib);
// The JPEG branch of LoadPicture (image first).
void LoadJpegPicture(TDecodedPicture& dib, const std::string& fileName);

// The device size a picture of width x height upright pixels is shown at; raises the errors of
// its fitting.
using TShownSize = std::function<void(int width, int height, int& shownWidth, int& shownHeight)>;

// Reads fileName as LoadPicture does, with the same errors, but a JPEG file only at the smallest
// of libjpeg's reduced sizes (1/8, 1/4 or 1/2 of each side) that still holds the size shownSize gives each
// way, or at full size; width and height get the picture's full upright size. When
// shownSize raises an error the file is read at full size, and the caller's own fitting raises
// it after any error of the file.
// With rows, a JPEG picture's rows are told as they are decoded (ReadJpeg).
void LoadReducedPicture(const std::string& fileName, const TShownSize& shownSize, TDecodedPicture& dib,
                        int& width, int& height, TDecodedRows* rows = nullptr);

// The eighths of each side (1 to 8) at which LoadReducedPicture decoded a fullWidth x fullHeight
// picture to picture's size: libjpeg's reduced side is the full one's M/8 rounded up, and of
// several M that give a tiny picture's size the reader took the least.
int DecodedEighths(int fullWidth, int fullHeight, const TFastDIB& picture);

// The size FitPicture gives a width x height picture in the box, with its errors, without touching
// any pixel.
void FittedSize(int width, int height, int maxWidth, int maxHeight, int& fittedWidth,
                int& fittedHeight);

// Shrinks dib in place, keeping its proportions, until it fits maxWidth x maxHeight; never
// enlarges it. Raises "Division by zero" when a side would become 0, "Invalid floating point
// operation" for a 0 x 0 image and "Floating point division by zero" for an image with one side 0;
// dib is unchanged then. A picture whose colours still wait for the conversion of its file's
// colour profile leaves in sRGB (the pixels of a picture that fits already are converted in
// place).
void FitPicture(TFastDIB& dib, int maxWidth, int maxHeight);

// How one side of a picture is cut into cells: Count cells of Length / Divisor pixels each from
// the side's start (a fraction, for a picture larger than the one the cells were counted on); the
// rest of the side after the last cell is one more part.
struct TCellCut {
    int Count = 0;
    int64_t Length = 0;
    int64_t Divisor = 1;
    // A picture decoded reduced holds a side of FullLength pixels at Eighths / 8 of them: Length /
    // Divisor then counts pixels of the full side, where edges are rounded as for a picture read
    // at full size, and each cell is shrunk smoothly from its window between the brought-down
    // edges. 8: src is the side the cut was counted on.
    int Eighths = 8;
    int64_t FullLength = 0;
};

// dst := src brought to width x height part by part: each cell of src (srcX by srcY) becomes the
// cell of cellWidth x cellHeight pixels in the same place of dst, made from its own pixels only,
// so that no cell's edge takes colour from the cell beside it in the picture (which need not be
// the one beside it on the board). Edges of src's cells are rounded to whole pixels; a cell of
// less than one pixel reads the one pixel at its start. The rest beyond the last cell is made
// from the rest of src the same way. src and dst may be one image.
void ResampleByCells(const TFastDIB& src, TCellCut srcX, TCellCut srcY, int width, int height,
                     int cellWidth, int cellHeight, TFastDIB& dst,
                     TResampling rule = TResampling::Bilinear);

// The parts of each side that ResampleByCells makes the cells of a srcWidth x srcHeight picture
// from when it makes them all in one pass over the picture (ShrinkPartsSmoothly); false when it
// makes them another way.
bool CellPartsInOnePass(int srcWidth, int srcHeight, const TCellCut& srcX, const TCellCut& srcY,
                        int width, int height, int cellWidth, int cellHeight, TResampling rule,
                        std::vector<TShrinkPart>& columns, std::vector<TShrinkPart>& rows);

// dst := src resampled to width x height (a copy when the size is the same) by rule (the bilinear
// one of FitPicture unless asked otherwise); src and dst may be one image. dst is unchanged after
// an error. dst is in sRGB: a pending colour conversion of src is run on it.
void ResamplePicture(const TFastDIB& src, int width, int height, TFastDIB& dst,
                     TResampling rule = TResampling::Bilinear);
