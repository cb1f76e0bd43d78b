#pragma once
// Turning a decoded picture upright while it is decoded: the decoder writes its rows, top to
// bottom as stored, where this says, and they land in their upright places in the picture.

#include "pictures/ExifOrientation.h"
#include "pictures/FastDib.h"

#include <cstdint>
#include <vector>

class TUprightRows {
  public:
    // upright is the picture to fill, of 8 or 24 bits per pixel, already sized to the upright
    // form of a storedWidth x storedHeight picture (sides swapped where the orientation says).
    // With wideBand, the rows of a 24-bit picture that is turned are written with four bytes a
    // pixel (blue, green, red and one more), which turns them faster.
    TUprightRows(TFastDIB& upright, TOrientation orientation, int storedWidth, int storedHeight,
                 bool wideBand = false);
    TUprightRows(const TUprightRows&) = delete;
    TUprightRows& operator=(const TUprightRows&) = delete;

    // Where stored row y is to be written: the upright row itself where a row stays a row in
    // the same order of pixels, otherwise a row of a band of stored rows.
    uint8_t* Row(int y);
    // How many stored rows from y on Row gives places for before RowsWritten is called.
    int FreeRows(int y) const { return FBandRows > 0 ? FBandFirst + FBandRows - y : FHeight - y; }
    // Bytes a pixel of the rows Row gives.
    int RowPixelBytes() const { return FBandRows > 0 ? FBandPixelBytes : FPixelBytes; }
    // Stored rows up to end (exclusive) have been written; a full band, or the last one, is
    // then placed upright.
    void RowsWritten(int end);

  private:
    void PlaceBand(int first, int count);

    TFastDIB& FUpright;
    TOrientation FOrientation;
    int FWidth;
    int FHeight;
    int FPixelBytes;
    int FBandPixelBytes;
    // Stored rows gathered before they are placed, and the first of them.
    int FBandRows = 0;
    size_t FBandStride = 0;
    std::vector<uint8_t> FBand;
    int FBandFirst = 0;
};

// The upright size of a width x height stored picture.
inline void UprightSize(TOrientation o, int width, int height, int& uprightWidth,
                        int& uprightHeight) {
    uprightWidth = SwapsSides(o) ? height : width;
    uprightHeight = SwapsSides(o) ? width : height;
}
