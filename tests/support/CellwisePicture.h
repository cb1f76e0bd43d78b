#pragma once
// The device picture as the board should hold it, made here cell by cell: every cell of a full
// picture resampled on its own from its part of the picture (the logical cells scaled to the full
// picture, edges rounded to whole pixels) to the device cell's size.

#include "pictures/QdrUtils.h"

#include <cmath>

// The picture of deviceW x deviceH pixels made from full, whose logical fit of fittedW x fittedH
// pixels has cols x rows cells of cellW x cellH: each cell to deviceCellW x deviceCellH pixels,
// and what lies beyond the last cells (to the right, below) made from the rest of full the same
// way.
inline TFastDIB CellwisePicture(const TFastDIB& full, int fittedW, int fittedH, int cols, int rows,
                                int cellW, int cellH, int deviceW, int deviceH, int deviceCellW,
                                int deviceCellH, TResampling rule) {
    TFastDIB picture;
    picture.SetSize(deviceW, deviceH, full.Bpp());
    // Where part i starts, in the full picture and in the device picture; part cols (rows) is
    // the rest, which ends at the side's end.
    auto edge = [](int i, int count, int cell, int fullSide, int fittedSide) {
        if (i > count)
            return fullSide;
        return int(std::floor(double(i) * cell * fullSide / fittedSide + 0.5));
    };
    auto deviceEdge = [](int i, int count, int cell, int side) {
        return i > count ? side : i * cell;
    };
    for (int c = 0; c <= cols; ++c)
        for (int r = 0; r <= rows; ++r) {
            const int dl = deviceEdge(c, cols, deviceCellW, deviceW);
            const int dt = deviceEdge(r, rows, deviceCellH, deviceH);
            const int dw = deviceEdge(c + 1, cols, deviceCellW, deviceW) - dl;
            const int dh = deviceEdge(r + 1, rows, deviceCellH, deviceH) - dt;
            if (dw <= 0 || dh <= 0)
                continue;
            const int left = edge(c, cols, cellW, full.Width(), fittedW);
            const int top = edge(r, rows, cellH, full.Height(), fittedH);
            TFastDIB part, cell;
            part.SetSize(edge(c + 1, cols, cellW, full.Width(), fittedW) - left,
                         edge(r + 1, rows, cellH, full.Height(), fittedH) - top, full.Bpp());
            CopyRect(part, 0, 0, part.Width(), part.Height(), full, left, top);
            ResamplePicture(part, dw, dh, cell, rule);
            CopyRect(picture, dl, dt, dw, dh, cell, 0, 0);
        }
    return picture;
}
