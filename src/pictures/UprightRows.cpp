#include "pictures/UprightRows.h"

#include <algorithm>
#include <cstring>

namespace {

// Stored rows gathered before a band is placed. A turned picture's band becomes a piece of every
// upright row: the more rows, the more of each cache line of the upright picture is written in
// one go instead of being fetched again for the next band.
constexpr int kTurnedBandRows = 256;

template <int P> inline void CopyPixel(uint8_t* d, const uint8_t* s) {
    std::memcpy(d, s, P);
}

// A pixel of three bytes copied as four: one load and one store. The fourth byte lands on the
// next pixel of the same run, which is written right after, and is read from behind the source
// pixel, which the band keeps room for.
template <int P> inline void CopyPixelWide(uint8_t* d, const uint8_t* s) {
    if constexpr (P == 3) {
        uint32_t v;
        std::memcpy(&v, s, 4);
        std::memcpy(d, &v, 4);
    } else {
        d[0] = s[0];
    }
}

// One stored row as an upright row of the same length, its pixels in reverse order.
template <int P> void ReverseRow(uint8_t* d, const uint8_t* s, int width) {
    const uint8_t* from = s + size_t(width - 1) * P;
    for (int x = 0; x + 1 < width; ++x, d += P, from -= P)
        CopyPixelWide<P>(d, from);
    CopyPixel<P>(d, from);
}

// count stored rows of a band (stride apart) become a piece of count pixels in each upright row:
// stored column x goes to upright row column[x]; the band's rows run forwards or backwards
// along that piece, which starts at upright column at.
template <int P>
void TransposeBand(TFastDIB& upright, const uint8_t* band, size_t stride, int count, int width,
                   bool columnsReversed, bool rowsReversed, int at) {
    for (int x = 0; x < width; ++x) {
        const int row = columnsReversed ? width - 1 - x : x;
        uint8_t* d = upright.Scanline(row) + size_t(at) * P;
        const uint8_t* s = band + size_t(x) * P;
        // The last pixel of the piece is copied as it is: the next one belongs to another band.
        if (rowsReversed) {
            for (int k = count - 1; k > 0; --k, d += P)
                CopyPixelWide<P>(d, s + size_t(k) * stride);
            CopyPixel<P>(d, s);
        } else {
            for (int k = 0; k + 1 < count; ++k, d += P)
                CopyPixelWide<P>(d, s + size_t(k) * stride);
            CopyPixel<P>(d, s + size_t(count - 1) * stride);
        }
    }
}

} // namespace

TUprightRows::TUprightRows(TFastDIB& upright, TOrientation orientation, int storedWidth,
                           int storedHeight)
    : FUpright(upright), FOrientation(orientation), FWidth(storedWidth), FHeight(storedHeight),
      FPixelBytes(upright.Bpp() / 8) {
    switch (orientation) {
    case TOrientation::Upright:
    case TOrientation::MirrorVertical:
        break;
    case TOrientation::MirrorHorizontal:
    case TOrientation::Rotate180:
        FBandRows = 1;
        break;
    default:
        FBandRows = kTurnedBandRows;
        break;
    }
    if (FBandRows > 0) {
        FBandStride = size_t(storedWidth) * size_t(FPixelBytes);
        // One byte more, for a pixel of the last row read as four.
        FBand.resize(FBandStride * size_t(FBandRows) + 1);
    }
}

uint8_t* TUprightRows::Row(int y) {
    if (FOrientation == TOrientation::Upright)
        return FUpright.Scanline(y);
    if (FOrientation == TOrientation::MirrorVertical)
        return FUpright.Scanline(FHeight - 1 - y);
    return FBand.data() + size_t(y - FBandFirst) * FBandStride;
}

void TUprightRows::RowsWritten(int end) {
    if (FBandRows == 0)
        return;
    const int count = end - FBandFirst;
    if (count < FBandRows && end < FHeight)
        return;
    PlaceBand(FBandFirst, count);
    FBandFirst = end;
}

void TUprightRows::PlaceBand(int first, int count) {
    if (count <= 0)
        return;
    const bool gray = FPixelBytes == 1;
    switch (FOrientation) {
    case TOrientation::MirrorHorizontal:
    case TOrientation::Rotate180:
        for (int k = 0; k < count; ++k) {
            const int y = first + k;
            uint8_t* d =
                FUpright.Scanline(FOrientation == TOrientation::Rotate180 ? FHeight - 1 - y : y);
            const uint8_t* s = FBand.data() + size_t(k) * FBandStride;
            gray ? ReverseRow<1>(d, s, FWidth) : ReverseRow<3>(d, s, FWidth);
        }
        break;
    default: {
        // Stored row y lands in upright column y (row 0 at the left) or height - 1 - y (row 0
        // at the right); stored column x in upright row x (column 0 at the top) or
        // width - 1 - x.
        const bool rowsFromRight =
            FOrientation == TOrientation::Rotate90 || FOrientation == TOrientation::Transverse;
        const bool columnsFromBottom =
            FOrientation == TOrientation::Transverse || FOrientation == TOrientation::Rotate270;
        const int at = rowsFromRight ? FHeight - first - count : first;
        if (gray)
            TransposeBand<1>(FUpright, FBand.data(), FBandStride, count, FWidth, columnsFromBottom,
                             rowsFromRight, at);
        else
            TransposeBand<3>(FUpright, FBand.data(), FBandStride, count, FWidth, columnsFromBottom,
                             rowsFromRight, at);
        break;
    }
    }
}
