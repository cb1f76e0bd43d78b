#pragma once
// Shrinking a picture without false patterns and without blur: every pixel of the smaller picture
// is a weighted sum of the source pixels within two of its own pixels on each side, by the cubic
// kernel with a = -1/2 (interpolating, flat for slow changes, nearly nothing above the smaller
// picture's limit). Big reductions first average whole blocks of source pixels, down to no less
// than twice the final size, so that the kernel never spans more than a few dozen pixels.

#include "pictures/FastDib.h"

#include <vector>

// How a picture is brought to another size: by the bilinear rule of the board's fitting, or, for
// pictures drawn on device pixels above a ratio of 1, by the smooth shrink above (where a side
// grows, the bilinear rule serves).
enum class TResampling { Bilinear, Smooth };

// Whether ShrinkSmoothly can make a width x height picture of src: no side larger than src's and
// none 0.
bool CanShrinkSmoothly(const TFastDIB& src, int width, int height);

// dst := src shrunk smoothly to dst's size (same depth, 24 or 32 bits; dst has its size already
// and CanShrinkSmoothly holds). Weights are 14-bit fixed point summing to one, so a plain colour
// stays exactly that colour; products and sums are 16-bit with 5 or 6 bits below the byte, and
// the result is rounded half up and held to 0 .. 255; at 32 bits the fourth byte is set opaque.
void ShrinkSmoothly(const TFastDIB& src, TFastDIB& dst);

// A part of a picture in fractional pixels: Width x Height pixels from (X, Y) on.
struct TShrinkWindow {
    double X = 0, Width = 0, Y = 0, Height = 0;
};

// dst := the window of src brought to dst's size the same way: pixel o of a side is centred at
// the window's start + (o + 1/2) x its length / dst's, and its kernel reads only src's pixels (the
// ones past src's edges weigh nothing). Where the window is shorter than dst the kernel still
// spans two source pixels each way. The window lies inside src.
void ShrinkSmoothly(const TFastDIB& src, TFastDIB& dst, const TShrinkWindow& window);

// A part of one side of a picture, shrunk on its own: of source pixels Start .. End - 1 the window
// From .. To (in the side's pixels, inside the part) becomes pixels DstStart .. DstEnd - 1.
struct TShrinkPart {
    int Start = 0, End = 0;
    double From = 0, To = 0;
    int DstStart = 0, DstEnd = 0;
};

// Whether ShrinkPartsSmoothly can take these parts: same depths (24 or 32 bits), the parts of
// each side in order, covering dst's side, each shrinking by too little for block means.
bool CanShrinkPartsSmoothly(const TFastDIB& src, const TFastDIB& dst,
                            const std::vector<TShrinkPart>& columns,
                            const std::vector<TShrinkPart>& rows);

// The same without the depths: parts of a srcWidth x srcHeight picture for a dstWidth x dstHeight
// one.
bool PartsShrinkSmoothly(int srcWidth, int srcHeight, int dstWidth, int dstHeight,
                         const std::vector<TShrinkPart>& columns,
                         const std::vector<TShrinkPart>& rows);

// dst := every part of src (columns by rows) shrunk as ShrinkSmoothly shrinks the part's window
// of a copy of the part alone, byte for byte, in one pass over src (dst has its size already).
void ShrinkPartsSmoothly(const TFastDIB& src, TFastDIB& dst,
                         const std::vector<TShrinkPart>& columns,
                         const std::vector<TShrinkPart>& rows);

// Rows of a picture that another thread is still writing, top row first.
class TRowsInProgress {
  public:
    virtual ~TRowsInProgress() = default;
    // Returns once rows 0 .. end - 1 are written: true, or false when they will not be.
    virtual bool WaitForRows(int end) = 0;
};

// The same of a picture while progress tells its rows written: the rows of dst are made in order,
// on the calling thread alone, each as soon as the rows of src it reads are there. Returns false,
// with dst made only in part, when progress tells that they will not come.
bool ShrinkPartsSmoothly(const TPixelRows& src, TRowsInProgress& progress, TFastDIB& dst,
                         const std::vector<TShrinkPart>& columns,
                         const std::vector<TShrinkPart>& rows);
