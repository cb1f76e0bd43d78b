#pragma once
// Pictures whose every cell has a colour of its own, so that an arrangement of the board can be
// read back from its pixels.

#include "pictures/FastDib.h"

// The colour of home cell (c, r) in a cell picture, for up to 10 x 10 cells; never white, red or
// the window colour.
TColor CellColour(int c, int r);
// A 24-bit picture of cols x rows cells of cellW x cellH pixels, each in its own colour.
TFastDIB CellPicture(int cols, int rows, int cellW, int cellH);
// A 24-bit picture of width x height cut into cols x rows cells of width / cols x height / rows
// pixels, each in its own colour; what the cells leave over at the right and the bottom is
// magenta.
TFastDIB CellPictureOfSize(int width, int height, int cols, int rows);
