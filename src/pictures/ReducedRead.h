#pragma once
// A picture read only as large as it is shown: a JPEG file decoded at the smallest of libjpeg's
// reduced sizes that still holds what is made of it, with the margin the smooth shrink needs.

#include "pictures/DecodedPicture.h"

#include <functional>
#include <string>

class TDecodedRows;

// How much larger than a picture made of it a reduced read must be, each way, at each of libjpeg's
// reduced sizes.
struct TReadMargin {
    double Eighth;
    double Quarter;
    double Half;
};

// The board's: the smooth shrink of a picture barely larger than its result drifts from the one
// made of the full picture; the quarter and the eighth, whose inverse DCTs keep less of a block's
// detail than the half's (the eighth's only its mean), half as much again.
inline constexpr TReadMargin kBoardReadMargin{2.1, 2.1, 1.4};
// The previews': an eighth's block means alone, brought to nearly their own size, blur what the
// cubic keeps, so a preview is shrunk from at least twice its pixels each way (from a quarter
// three times).
inline constexpr TReadMargin kPreviewReadMargin{2.0, 3.0, 2.0};

// The eighths of each side (1, 2 or 4; 8 for full size) a JPEG picture of fullWidth x fullHeight
// pixels is read at when a madeWidth x madeHeight picture is made of it: the smallest of libjpeg's
// vector-served reduced sizes (its side the full one's eighths rounded up) that holds the margin
// times the picture made each way.
int ReducedEighths(int fullWidth, int fullHeight, int madeWidth, int madeHeight,
                   const TReadMargin& margin);

// The device size a picture of width x height upright pixels is shown at; raises the errors of
// its fitting.
using TShownSize = std::function<void(int width, int height, int& shownWidth, int& shownHeight)>;

// Reads fileName as LoadPicture does, with the same errors, but a JPEG file only at the reduced
// size (ReducedEighths) that holds the size shownSize gives with margin, or at full size; width
// and height get the picture's full upright size. When shownSize raises an error the file is read
// at full size, and the caller's own fitting raises it after any error of the file.
// With rows, a JPEG picture's rows are told as they are decoded (ReadJpeg).
void LoadReducedPicture(const std::string& fileName, const TShownSize& shownSize,
                        const TReadMargin& margin, TDecodedPicture& dib, int& width, int& height,
                        TDecodedRows* rows = nullptr);

// The eighths of each side (1 to 8) at which LoadReducedPicture decoded a fullWidth x fullHeight
// picture to picture's size: libjpeg's reduced side is the full one's M/8 rounded up, and of
// several M that give a tiny picture's size the reader took the least.
int DecodedEighths(int fullWidth, int fullHeight, const TFastDIB& picture);
