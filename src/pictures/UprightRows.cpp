#include "pictures/UprightRows.h"

#include "pictures/VectorPaths.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// count stored rows of a band (stride apart, S bytes a pixel) become a piece of count pixels (P
// bytes each) in each upright row: stored column x goes to upright row x, or width - 1 - x when
// the columns are reversed; the band's rows run forwards or backwards along that piece, which
// starts at upright column at.
template <int S, int P>
void TransposeBand(TFastDIB& upright, const uint8_t* band, size_t stride, int count, int width,
                   bool columnsReversed, bool rowsReversed, int at) {
    for (int x = 0; x < width; ++x) {
        const int row = columnsReversed ? width - 1 - x : x;
        uint8_t* d = upright.Scanline(row) + size_t(at) * P;
        const uint8_t* s = band + size_t(x) * S;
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

#if defined(__x86_64__)
bool HasSsse3() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has && VectorPathsAllowed();
}

// The same for a band of four-byte pixels into three-byte ones, four rows by four columns at a
// time: the block is transposed in registers and each upright row gets twelve bytes at once.
__attribute__((target("ssse3"))) void TransposeWideBand(TFastDIB& upright, const uint8_t* band,
                                                        size_t stride, int count, int width,
                                                        bool columnsReversed, bool rowsReversed,
                                                        int at) {
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const int fullRows = count & ~3, fullColumns = width & ~3;
    // Where band row k lands along the piece.
    auto place = [&](int k) { return size_t(at + (rowsReversed ? count - 1 - k : k)) * 3; };
    for (int x0 = 0; x0 < fullColumns; x0 += 4) {
        uint8_t* d[4];
        for (int j = 0; j < 4; ++j)
            d[j] = upright.Scanline(columnsReversed ? width - 1 - (x0 + j) : x0 + j);
        const uint8_t* s = band + size_t(x0) * 4;
        for (int k0 = 0; k0 < fullRows; k0 += 4) {
            const uint8_t* r = s + size_t(k0) * stride;
            const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
            const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + stride));
            const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + 2 * stride));
            const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + 3 * stride));
            const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
            const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
            __m128i columns[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                  _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
            // Backwards, the four rows land from k0 + 3 down to k0.
            const size_t offset = place(rowsReversed ? k0 + 3 : k0);
            for (int j = 0; j < 4; ++j) {
                __m128i c = columns[j];
                if (rowsReversed)
                    c = _mm_shuffle_epi32(c, 0x1B);
                c = _mm_shuffle_epi8(c, pack);
                uint8_t* p = d[j] + offset;
                _mm_storel_epi64(reinterpret_cast<__m128i*>(p), c);
                const uint32_t tail = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(c, 8)));
                std::memcpy(p + 8, &tail, 4);
            }
        }
        for (int k = fullRows; k < count; ++k)
            for (int j = 0; j < 4; ++j)
                std::memcpy(d[j] + place(k), s + size_t(k) * stride + size_t(j) * 4, 3);
    }
    for (int x = fullColumns; x < width; ++x) {
        uint8_t* d = upright.Scanline(columnsReversed ? width - 1 - x : x);
        for (int k = 0; k < count; ++k)
            std::memcpy(d + place(k), band + size_t(k) * stride + size_t(x) * 4, 3);
    }
}
#endif

} // namespace

TUprightRows::TUprightRows(TFastDIB& upright, TOrientation orientation, int storedWidth,
                           int storedHeight, bool wideBand)
    : FUpright(upright), FOrientation(orientation), FWidth(storedWidth), FHeight(storedHeight),
      FPixelBytes(upright.Bpp() / 8), FBandPixelBytes(FPixelBytes) {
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
        if (wideBand && FPixelBytes == 3)
            FBandPixelBytes = 4;
        break;
    }
    if (FBandRows > 0) {
        FBandStride = size_t(storedWidth) * size_t(FBandPixelBytes);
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
            TransposeBand<1, 1>(FUpright, FBand.data(), FBandStride, count, FWidth,
                                columnsFromBottom, rowsFromRight, at);
        else if (FBandPixelBytes == 3)
            TransposeBand<3, 3>(FUpright, FBand.data(), FBandStride, count, FWidth,
                                columnsFromBottom, rowsFromRight, at);
#if defined(__x86_64__)
        else if (HasSsse3())
            TransposeWideBand(FUpright, FBand.data(), FBandStride, count, FWidth, columnsFromBottom,
                              rowsFromRight, at);
#endif
        else
            TransposeBand<4, 3>(FUpright, FBand.data(), FBandStride, count, FWidth,
                                columnsFromBottom, rowsFromRight, at);
        break;
    }
    }
}
