#pragma once
// A picture cut into the cells of a board and each cell brought to its size on its own, so that no
// cell takes colour from the one beside it in the picture.

#include "pictures/FastDib.h"
#include "pictures/SmoothShrink.h"

#include <cstdint>
#include <vector>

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

// How a side of pictureLength pixels is cut into count cells of cellLength pixels of a fitted side
// of fittedLength: in proportion to the side's length, or, for a side read at eighths / 8 (1 to 7)
// of a file's side of fileLength pixels, where a read at full size would put the edges.
TCellCut CutSide(int count, int cellLength, int fittedLength, int pictureLength, int fileLength,
                 int eighths);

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
