/*
 * Builds test pictures in which each cell has a flat colour of its own, so that the home cell a
 * piece of the board came from can be read back from its pixels.
 */
#include "support/CellPictures.h"

TColor CellColour(int c, int r) {
    return RGBColor(uint8_t(20 + c * 23), uint8_t(30 + r * 21), 90);
}

TFastDIB CellPicture(int cols, int rows, int cellW, int cellH) {
    return CellPictureOfSize(cols * cellW, rows * cellH, cols, rows);
}

TFastDIB CellPictureOfSize(int width, int height, int cols, int rows) {
    TFastDIB dib;
    dib.SetSize(width, height, 24);
    // Cell sizes come from integer division. For example, 650 pixels over 8 columns gives cells 81
    // wide, so columns 648 and 649 fall past the last cell and are painted magenta.
    const int cellW = width / cols, cellH = height / rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dib.SetPixel(x, y,
                         x / cellW < cols && y / cellH < rows ? CellColour(x / cellW, y / cellH)
                                                              : RGBColor(255, 0, 255));
    return dib;
}
