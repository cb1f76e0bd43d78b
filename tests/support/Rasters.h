#pragma once
// Small rasters the tests start from.

#include "pictures/FastDib.h"

// A w x h image of bpp bits per pixel (24 or 32), every pixel in colour c.
inline TFastDIB Solid(int w, int h, int bpp, TColor c) {
    TFastDIB dib;
    dib.SetSize(w, h, bpp);
    dib.Fill(c);
    return dib;
}
