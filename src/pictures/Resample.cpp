#include "pictures/Resample.h"

#include "core/QdrError.h"
#include "pictures/Avx2.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Per destination column of a resampling: the byte offsets of the left source column and of its
// right neighbour, and the fraction between them (16.16).
struct TResampleColumns {
    std::vector<int32_t> Left, Right;
    std::vector<uint32_t> Frac;
};

// One destination row from the rows below and above, columns [from, to) — the plain rule.
template <int Bpp>
void ResampleSpan(const TResampleColumns& columns, int64_t from, int64_t to, const uint8_t* below,
                  const uint8_t* above, uint32_t weightBelow, uint32_t weightAbove, uint8_t* d) {
    d += from * Bpp;
    for (int64_t i = from; i < to; ++i) {
        const uint32_t frac = columns.Frac[size_t(i)];
        const uint32_t belowRight = (weightBelow * frac) >> 16;
        const uint32_t belowLeft = weightBelow - belowRight;
        const uint32_t aboveRight = (weightAbove * frac) >> 16;
        const uint32_t aboveLeft = weightAbove - aboveRight;
        const uint8_t* bl = below + columns.Left[size_t(i)];
        const uint8_t* br = below + columns.Right[size_t(i)];
        const uint8_t* al = above + columns.Left[size_t(i)];
        const uint8_t* ar = above + columns.Right[size_t(i)];
        for (int k = 0; k < Bpp; ++k)
            d[k] = uint8_t(
                (bl[k] * belowLeft + br[k] * belowRight + al[k] * aboveLeft + ar[k] * aboveRight) >>
                16);
        d += Bpp;
    }
}

// One source row as the resampling reads it: for each destination column, the four bytes at its
// left source column and the four at its right one (at 24 bits the fourth byte belongs to the
// next pixel, or is 0 at the end of the row, and is never used).
struct TGatheredRow {
    int64_t Row = -1;
    std::vector<uint32_t> Left, Right;
};

// fastEnd: the columns before it have their right neighbour just after the left one with two
// more bytes in the row, so one eight-byte read takes both; the others go byte by byte, and
// nothing beyond the row is read.
template <int Bpp>
void GatherRow(const TResampleColumns& columns, int64_t fastEnd, const uint8_t* row,
               TGatheredRow& out) {
    const int64_t count = int64_t(columns.Left.size());
    for (int64_t i = 0; i < fastEnd; ++i) {
        uint64_t both;
        std::memcpy(&both, row + columns.Left[size_t(i)], 8);
        out.Left[size_t(i)] = uint32_t(both);
        out.Right[size_t(i)] = uint32_t(both >> (8 * Bpp));
    }
    const auto pixel = [row](int32_t at) {
        uint32_t v = 0;
        for (int k = 0; k < Bpp; ++k)
            v |= uint32_t(row[at + k]) << (8 * k);
        return v;
    };
    for (int64_t i = fastEnd; i < count; ++i) {
        out.Left[size_t(i)] = pixel(columns.Left[size_t(i)]);
        out.Right[size_t(i)] = pixel(columns.Right[size_t(i)]);
    }
}

#ifdef QDR_AVX2
// The plain rule eight columns at a time from gathered rows: each channel is worked in 32-bit
// lanes with the same products, sums and shifts, so every result is the same byte. Returns the
// number of columns done (whole groups of eight); the rest is left to the plain rule.
template <int Bpp>
__attribute__((target("avx2"))) int64_t
ResampleSpanAvx2(const TResampleColumns& columns, const TGatheredRow& below,
                 const TGatheredRow& above, uint32_t weightBelow, uint32_t weightAbove,
                 uint8_t* d) {
    const int64_t count = int64_t(columns.Frac.size());
    const __m256i wb = _mm256_set1_epi32(int32_t(weightBelow));
    const __m256i wa = _mm256_set1_epi32(int32_t(weightAbove));
    const __m256i byte = _mm256_set1_epi32(0xFF);
    int64_t i = 0;
    for (; i + 8 <= count; i += 8, d += 8 * Bpp) {
        const __m256i frac =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&columns.Frac[size_t(i)]));
        const __m256i belowRight = _mm256_srli_epi32(_mm256_mullo_epi32(wb, frac), 16);
        const __m256i belowLeft = _mm256_sub_epi32(wb, belowRight);
        const __m256i aboveRight = _mm256_srli_epi32(_mm256_mullo_epi32(wa, frac), 16);
        const __m256i aboveLeft = _mm256_sub_epi32(wa, aboveRight);
        const __m256i bl =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&below.Left[size_t(i)]));
        const __m256i br =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&below.Right[size_t(i)]));
        const __m256i al =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&above.Left[size_t(i)]));
        const __m256i ar =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&above.Right[size_t(i)]));
        __m256i out = _mm256_setzero_si256();
        for (int k = 0; k < Bpp; ++k) {
            const int shift = 8 * k;
            const __m256i cbl = _mm256_and_si256(_mm256_srli_epi32(bl, shift), byte);
            const __m256i cbr = _mm256_and_si256(_mm256_srli_epi32(br, shift), byte);
            const __m256i cal = _mm256_and_si256(_mm256_srli_epi32(al, shift), byte);
            const __m256i car = _mm256_and_si256(_mm256_srli_epi32(ar, shift), byte);
            __m256i sum = _mm256_mullo_epi32(cbl, belowLeft);
            sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(cbr, belowRight));
            sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(cal, aboveLeft));
            sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(car, aboveRight));
            out = _mm256_or_si256(out, _mm256_slli_epi32(_mm256_srli_epi32(sum, 16), shift));
        }
        if (Bpp == 4) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
        } else {
            // Three bytes of each lane, twelve per half.
            const __m256i pack =
                _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4,
                                 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
            const __m256i packed = _mm256_shuffle_epi8(out, pack);
            alignas(32) uint8_t bytes[32];
            _mm256_store_si256(reinterpret_cast<__m256i*>(bytes), packed);
            std::memcpy(d, bytes, 12);
            std::memcpy(d + 12, bytes + 16, 12);
        }
    }
    return i;
}
#endif

// The resampling at a depth known to the compiler, so that each pixel's channels are one
// unrolled step.
template <int Bpp> void ResampleRows(const TFastDIB& src, TFastDIB& dst) {
    const int64_t sw = src.Width(), sh = src.Height();
    const int64_t dw = dst.Width(), dh = dst.Height();
    const int64_t stepX = ((sw - 1) * 65536) / dw;
    const int64_t stepY = ((sh - 1) * 65536) / dh;

    TResampleColumns columns;
    columns.Left.resize(size_t(dw));
    columns.Right.resize(size_t(dw));
    columns.Frac.resize(size_t(dw));
    for (int64_t i = 0; i < dw; ++i) {
        const int64_t x = i * stepX;
        columns.Left[size_t(i)] = int32_t((x >> 16) * Bpp);
        columns.Right[size_t(i)] = int32_t(std::min<int64_t>((x >> 16) + 1, sw - 1) * Bpp);
        columns.Frac[size_t(i)] = uint32_t(x & 0xFFFF);
    }
#ifdef QDR_AVX2
    // The vector path reads each source row once into gathered form; two rows are kept, since
    // the row above of one destination row is often the row below of the next.
    const bool vector = HasAvx2() && dw >= 8;
    int64_t fastEnd = 0;
    while (fastEnd < dw && columns.Right[size_t(fastEnd)] == columns.Left[size_t(fastEnd)] + Bpp &&
           columns.Left[size_t(fastEnd)] + 8 <= sw * Bpp)
        ++fastEnd;
    TGatheredRow slots[2];
    if (vector)
        for (TGatheredRow& slot : slots) {
            slot.Left.resize(size_t(dw));
            slot.Right.resize(size_t(dw));
        }
    const auto fetch = [&](int64_t row, int64_t keep) -> const TGatheredRow& {
        for (TGatheredRow& slot : slots)
            if (slot.Row == row)
                return slot;
        TGatheredRow& slot = slots[0].Row == keep ? slots[1] : slots[0];
        GatherRow<Bpp>(columns, fastEnd, src.Scanline(int(sh - 1 - row)), slot);
        slot.Row = row;
        return slot;
    };
#endif
    // Rows count from the bottom here; storage rows count from the top.
    for (int64_t j = 0; j < dh; ++j) {
        const int64_t y = j * stepY;
        const int64_t rowBelow = y >> 16;
        const int64_t rowAbove = std::min<int64_t>(rowBelow + 1, sh - 1);
        const uint32_t fy = uint32_t(y & 0xFFFF);
        const uint32_t weightBelow = 65536 - fy;
        const uint32_t weightAbove = fy + 1;
        const uint8_t* below = src.Scanline(int(sh - 1 - rowBelow));
        const uint8_t* above = src.Scanline(int(sh - 1 - rowAbove));
        uint8_t* d = dst.Scanline(int(dh - 1 - j));
        int64_t done = 0;
#ifdef QDR_AVX2
        if (vector) {
            const TGatheredRow& gatheredBelow = fetch(rowBelow, rowAbove);
            const TGatheredRow& gatheredAbove = fetch(rowAbove, rowBelow);
            done = ResampleSpanAvx2<Bpp>(columns, gatheredBelow, gatheredAbove, weightBelow,
                                         weightAbove, d);
        }
#endif
        ResampleSpan<Bpp>(columns, done, dw, below, above, weightBelow, weightAbove, d);
    }
}

} // namespace

void Resample(const TFastDIB& src, TFastDIB& dst) {
    if (src.Bpp() != dst.Bpp() || (src.Bpp() != 24 && src.Bpp() != 32))
        throw EQdrError("Resample needs two images of the same depth, 24 or 32 bits per pixel");
    const int64_t sw = src.Width(), sh = src.Height();
    const int64_t dw = dst.Width(), dh = dst.Height();
    if (dw == 0 || dh == 0)
        throw EQdrError(kMsgDivisionByZero);
    if (sw == 0 || sh == 0)
        return;
    if (src.Bpp() == 24)
        ResampleRows<3>(src, dst);
    else
        ResampleRows<4>(src, dst);
}
