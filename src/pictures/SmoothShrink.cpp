#include "pictures/SmoothShrink.h"

#include "core/QdrError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Weights are fixed point with 14 bits below the point and sum to exactly kOne, so a plain
// colour comes out unchanged. Down a column, bytes taken times 2^7 and multiplied by a weight
// give 16-bit products with 6 bits below the byte (each rounded, as the processor's rounding
// high product does), summed in 16 bits; along the row the sums are multiplied by the weights in
// full and the total rounded once.
constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;
constexpr int kRowShift = kWeightBits + 6;

// Big reductions average whole blocks first, as long as the blocks leave at least this many
// pixels per final pixel: the blocks' own softening stays below half a final pixel.
constexpr double kBlockLimit = 1.5;

// The cubic kernel with a = -1/2, over a reach of two pixels.
double Cubic(double x) {
    x = std::fabs(x);
    if (x < 1)
        return (1.5 * x - 2.5) * x * x + 1;
    if (x < 2)
        return ((-0.5 * x + 2.5) * x - 4) * x + 2;
    return 0;
}

// The taps of every pixel along one side: from pixel First[o] on, Taps weights each (the same
// even number for all, the ones past a pixel's own reach 0).
struct TTaps {
    int Taps = 0;
    std::vector<int> First;
    std::vector<int16_t> Weights;
};

// A side of source pixels, averaged in blocks of block pixels to length pixels (the last block
// holds what remains), shrunk to out pixels.
TTaps MakeTaps(int64_t source, int block, int length, int out) {
    const double scale = double(source) / double(out);
    std::vector<std::vector<int>> weights(static_cast<size_t>(out));
    TTaps taps;
    taps.First.resize(size_t(out));
    for (int o = 0; o < out; ++o) {
        const double centre = (o + 0.5) * scale;
        const int lo = std::max(0, int(std::floor((centre - 2 * scale) / block)));
        const int hi = std::min(length - 1, int(std::floor((centre + 2 * scale) / block)));
        std::vector<double> w;
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            const double middle =
                (double(j) * block + double(std::min<int64_t>(int64_t(j + 1) * block, source))) / 2;
            w.push_back(Cubic((middle - centre) / scale));
            sum += w.back();
        }
        // The weights brought to fixed point; what rounding leaves over goes to the largest.
        std::vector<int>& fixed = weights[size_t(o)];
        int total = 0;
        size_t largest = 0;
        for (size_t t = 0; t < w.size(); ++t) {
            fixed.push_back(int(std::lround(w[t] / sum * kOne)));
            total += fixed.back();
            if (w[t] > w[largest])
                largest = t;
        }
        fixed[largest] += kOne - total;
        taps.First[size_t(o)] = lo;
        taps.Taps = std::max(taps.Taps, int(fixed.size()));
    }
    taps.Taps += taps.Taps % 2;
    taps.Weights.assign(size_t(out) * size_t(taps.Taps), 0);
    for (int o = 0; o < out; ++o)
        std::copy(weights[size_t(o)].begin(), weights[size_t(o)].end(),
                  taps.Weights.begin() + ptrdiff_t(o) * taps.Taps);
    return taps;
}

// The loops over whole rows of bytes are left to the compiler to vectorise; where the processor
// has them, with its wider vector instructions.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
#define QDR_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define QDR_VECTOR_CLONES
#endif

QDR_VECTOR_CLONES void WidenRow(const uint8_t* row, int16_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i)
        out[i] = int16_t(row[i] << 7);
}

// Halving: the rounded-up mean of two rows, and of pairs of neighbouring pixels of one row.
QDR_VECTOR_CLONES void AverageRows(const uint8_t* a, const uint8_t* b, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i)
        out[i] = uint8_t((a[i] + b[i] + 1) >> 1);
}

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define QDR_SHRINK_AVX2 1

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Every other pixel of pairs into out, eight at a time while sixteen are there to read; returns
// the pixels done.
template <int B>
__attribute__((target("avx2"))) int EveryOtherPixelAvx2(const uint8_t* pairs, int outPixels,
                                                        uint8_t* out) {
    int p = 0;
    if (B == 3) {
        // Output bytes 0 .. 15 from the first 32 bytes read, 16 .. 23 from bytes 31 .. 44.
        const __m128i first =
            _mm_setr_epi8(0, 1, 2, 6, 7, 8, 12, 13, 14, -1, -1, -1, -1, -1, -1, -1);
        const __m128i second =
            _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 4, 8, 9, 10, 14);
        const __m128i third =
            _mm_setr_epi8(15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
        const __m128i fourth =
            _mm_setr_epi8(-1, 0, 4, 5, 6, 10, 11, 12, -1, -1, -1, -1, -1, -1, -1, -1);
        for (; p + 8 <= outPixels; p += 8) {
            const uint8_t* in = pairs + size_t(p) * 6;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 16));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(p) * 3),
                             _mm_or_si128(_mm_shuffle_epi8(a, first), _mm_shuffle_epi8(b, second)));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + size_t(p) * 3 + 16),
                             _mm_or_si128(_mm_shuffle_epi8(b, third), _mm_shuffle_epi8(c, fourth)));
        }
    } else {
        const __m256i even = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
        for (; p + 4 <= outPixels; p += 4) {
            const __m256i a =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + size_t(p) * 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(p) * 4),
                             _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(a, even)));
        }
    }
    return p;
}
#endif

// out's pixel p := the mean of row's pixels 2p and 2p + 1, the last pixel of an odd row as it
// is; pairs holds a row and 64 bytes of room.
template <int B> void HalveRow(const uint8_t* row, int pixels, uint8_t* out, uint8_t* pairs) {
    const int whole = pixels / 2;
    uint8_t last[B];
    std::memcpy(last, row + size_t(pixels - 1) * B, B);
    // Byte i of pairs is the mean of byte i of the row and the same byte of the next pixel.
    AverageRows(row, row + B, pairs, size_t(pixels - 1) * B);
    int p = 0;
#ifdef QDR_SHRINK_AVX2
    // Reads up to 48 bytes from a pair's start, which the room after the row covers.
    if (HasAvx2())
        p = EveryOtherPixelAvx2<B>(pairs, whole, out);
#endif
    for (; p < whole; ++p)
        std::memcpy(out + size_t(p) * B, pairs + size_t(p) * 2 * B, B);
    if (pixels % 2 != 0)
        std::memcpy(out + size_t(whole) * B, last, B);
}

// The rows of a picture as averaged in blocks of kx x ky pixels (powers of two), made as they
// are asked for: the mean of each block by halving, rows first, then columns, each step the
// rounded-up mean of two neighbours and a lone last one kept as it is (the last blocks of a side
// that does not divide hold fewer pixels). The few rows that the taps of one row of the result
// need are kept.
template <int B> class TBlockRows {
  public:
    TBlockRows(const TFastDIB& src, int kx, int ky, int keep)
        : FSrc(src), FKx(kx), FKy(ky), FWidth((src.Width() + kx - 1) / kx),
          FHeight((src.Height() + ky - 1) / ky), FKept(size_t(keep), -1),
          FRows(size_t(keep) * RowBytes()), FBlock(RowBytes()),
          FWork(size_t(std::max(ky, 2)) * WorkBytes()) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // Block row j, its bytes times 2^7.
    const int16_t* Row(int j) {
        const size_t slot = size_t(j) % FKept.size();
        int16_t* row = FRows.data() + slot * RowBytes();
        if (FKept[slot] != j) {
            if (FKx == 1 && FKy == 1) {
                WidenRow(FSrc.Scanline(j), row, RowBytes());
            } else {
                Make(j, FBlock.data());
                WidenRow(FBlock.data(), row, RowBytes());
            }
            FKept[slot] = j;
        }
        return row;
    }

  private:
    size_t RowBytes() const { return size_t(FWidth) * B; }
    // A row of the source with room for the reads of HalveRow past its end.
    size_t WorkBytes() const { return size_t(FSrc.Width() + 1) * B + 64; }

    void Make(int j, uint8_t* out) {
        const int sw = FSrc.Width(), sh = FSrc.Height();
        const size_t n = size_t(sw) * B;
        // Rows: halved in pairs until one is left, a lone last one kept as it is.
        const int y0 = j * FKy;
        std::vector<const uint8_t*> level(static_cast<size_t>(std::min(FKy, sh - y0)));
        for (size_t k = 0; k < level.size(); ++k)
            level[k] = FSrc.Scanline(y0 + int(k));
        uint8_t* work = FWork.data();
        while (level.size() > 1) {
            const size_t pairs = level.size() / 2;
            for (size_t k = 0; k < pairs; ++k) {
                uint8_t* to = work + k * WorkBytes();
                AverageRows(level[2 * k], level[2 * k + 1], to, n);
                level[k] = to;
            }
            if (level.size() % 2 != 0)
                level[pairs] = level.back();
            level.resize((level.size() + 1) / 2);
        }
        // Columns: halved in place until the block's width is reached.
        int pixels = sw;
        const uint8_t* from = level[0];
        uint8_t* spare = work + WorkBytes();
        for (int k = FKx; k > 1; k /= 2) {
            const int halved = (pixels + 1) / 2;
            HalveRow<B>(from, pixels, k == 2 ? out : work, spare);
            from = work;
            pixels = halved;
        }
        if (FKx == 1)
            std::memcpy(out, from, n);
    }

    const TFastDIB& FSrc;
    const int FKx, FKy, FWidth, FHeight;
    std::vector<int> FKept;
    std::vector<int16_t> FRows;
    std::vector<uint8_t> FBlock;
    std::vector<uint8_t> FWork;
};

// Down a column: sums[i] := the weighted sum of rows[t][i] over the taps, with 6 bits below the
// byte, from element from on.
void ColumnSumsPlain(const int16_t* const* rows, const int16_t* w, int taps, size_t from, size_t n,
                     int16_t* sums) {
    for (size_t i = from; i < n; ++i) {
        int16_t s = 0;
        for (int t = 0; t < taps; ++t)
            s = int16_t(s + ((int32_t(rows[t][i]) * w[t] + (1 << 14)) >> 15));
        sums[i] = s;
    }
}

// Along the row: the pixels [from, to) of a row of out from the column sums.
template <int B>
void RowPixelsPlain(const int16_t* sums, const TTaps& tx, int from, int to, uint8_t* out) {
    for (int x = from; x < to; ++x) {
        const int16_t* w = &tx.Weights[size_t(x) * size_t(tx.Taps)];
        const int16_t* p = sums + size_t(tx.First[size_t(x)]) * B;
        for (int c = 0; c < 3; ++c) {
            int32_t s = 0;
            for (int t = 0; t < tx.Taps; ++t)
                s += int32_t(w[t]) * p[t * B + c];
            s = (s + (1 << (kRowShift - 1))) >> kRowShift;
            out[size_t(x) * B + size_t(c)] = uint8_t(std::clamp<int32_t>(s, 0, 255));
        }
        if (B == 4)
            out[size_t(x) * B + 3] = 0xFF;
    }
}

#ifdef QDR_SHRINK_AVX2
// The same sums as ColumnSumsPlain, thirty-two at a time, for T taps (0: any number, told by
// taps). Returns the elements done.
template <int T>
__attribute__((target("avx2"))) size_t ColumnSumsAvx2(const int16_t* const* rows, const int16_t* w,
                                                      int taps, size_t n, int16_t* sums) {
    if (T != 0)
        taps = T;
    __m256i weights[128];
    const int16_t* from[128];
    for (int t = 0; t < taps; ++t) {
        weights[t] = _mm256_set1_epi16(w[t]);
        from[t] = rows[t];
    }
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        __m256i a = _mm256_setzero_si256(), b = _mm256_setzero_si256();
        for (int t = 0; t < taps; ++t) {
            const __m256i* at = reinterpret_cast<const __m256i*>(from[t] + i);
            a = _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_loadu_si256(at), weights[t]));
            b = _mm256_add_epi16(b, _mm256_mulhrs_epi16(_mm256_loadu_si256(at + 1), weights[t]));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + i + 16), b);
    }
    return i;
}

__attribute__((target("avx2"))) size_t ColumnSumsAvx2(const int16_t* const* rows, const int16_t* w,
                                                      int taps, size_t n, int16_t* sums) {
    // The usual numbers of taps unrolled.
    switch (taps) {
    case 6:
        return ColumnSumsAvx2<6>(rows, w, taps, n, sums);
    case 8:
        return ColumnSumsAvx2<8>(rows, w, taps, n, sums);
    case 10:
        return ColumnSumsAvx2<10>(rows, w, taps, n, sums);
    case 12:
        return ColumnSumsAvx2<12>(rows, w, taps, n, sums);
    default:
        return ColumnSumsAvx2<0>(rows, w, taps, n, sums);
    }
}

// The weights of two neighbouring pixels of a row, pair by pair, each pair four times over, so
// that one load gives a step for both.
std::vector<int32_t> RowWeightPairs(const TTaps& tx, int dw) {
    const int half = tx.Taps / 2;
    std::vector<int32_t> pairs(size_t(dw / 2) * size_t(half) * 8);
    for (int x = 0; x + 1 < dw; x += 2)
        for (int q = 0; q < half; ++q)
            for (int k = 0; k < 2; ++k) {
                const int16_t* w = &tx.Weights[size_t(x + k) * size_t(tx.Taps) + size_t(2 * q)];
                const int32_t pair =
                    int32_t(uint32_t(uint16_t(w[0])) | (uint32_t(uint16_t(w[1])) << 16));
                int32_t* to =
                    &pairs[((size_t(x / 2) * size_t(half) + size_t(q)) * 2 + size_t(k)) * 4];
                std::fill(to, to + 4, pair);
            }
    return pairs;
}

// Two pixels of a row, one in each half of the sums: two neighbouring taps' channels shuffled
// into 16-bit pairs and multiplied by the pair of weights, then rounded and shifted.
template <int B, int T>
__attribute__((target("avx2"))) inline __m256i
TwoPixelsAvx2(const int16_t* sums, const int* first, int taps, const __m256i* w, __m256i shuffle) {
    if (T != 0)
        taps = T;
    const int16_t* p0 = sums + size_t(first[0]) * B;
    const int16_t* p1 = sums + size_t(first[1]) * B;
    __m256i acc = _mm256_set1_epi32(1 << (kRowShift - 1));
    for (int q = 0; q < taps / 2; ++q) {
        const __m256i data = _mm256_inserti128_si256(
            _mm256_castsi128_si256(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + 2 * q * B))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + 2 * q * B)), 1);
        acc = _mm256_add_epi32(
            acc, _mm256_madd_epi16(_mm256_shuffle_epi8(data, shuffle), _mm256_loadu_si256(w + q)));
    }
    return _mm256_srai_epi32(acc, kRowShift);
}

// The same pixels as RowPixelsPlain, eight at a time, packed to bytes together. Returns the
// pixels done.
template <int B, int T>
__attribute__((target("avx2"))) int RowPixelsAvx2(const int16_t* sums, const TTaps& tx,
                                                  const std::vector<int32_t>& pairs, int dw,
                                                  uint8_t* out) {
    // Pixel t's channel c and pixel t + 1's as one pair, for c = 0 .. 3 (none for c = 3 at 24
    // bits).
    const __m256i shuffle =
        B == 3 ? _mm256_setr_epi8(0, 1, 6, 7, 2, 3, 8, 9, 4, 5, 10, 11, -1, -1, -1, -1, 0, 1, 6, 7,
                                  2, 3, 8, 9, 4, 5, 10, 11, -1, -1, -1, -1)
               : _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9,
                                  2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    // Packing leaves pixels 0 2 4 6 in the low half and 1 3 5 7 in the high one.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i threeOfFour =
        _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6,
                         8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i opaque = _mm256_set1_epi32(int32_t(0xFF000000u));
    const size_t step = size_t(tx.Taps / 2);
    const __m256i* w = reinterpret_cast<const __m256i*>(pairs.data());
    int x = 0;
    for (; x + 8 <= dw; x += 8, w += 4 * step) {
        const int* first = &tx.First[size_t(x)];
        const __m256i a0 = TwoPixelsAvx2<B, T>(sums, first, tx.Taps, w, shuffle);
        const __m256i a1 = TwoPixelsAvx2<B, T>(sums, first + 2, tx.Taps, w + step, shuffle);
        const __m256i a2 = TwoPixelsAvx2<B, T>(sums, first + 4, tx.Taps, w + 2 * step, shuffle);
        const __m256i a3 = TwoPixelsAvx2<B, T>(sums, first + 6, tx.Taps, w + 3 * step, shuffle);
        const __m256i bytes = _mm256_permutevar8x32_epi32(
            _mm256_packus_epi16(_mm256_packs_epi32(a0, a1), _mm256_packs_epi32(a2, a3)), order);
        if (B == 4) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + size_t(x) * 4),
                                _mm256_or_si256(bytes, opaque));
        } else {
            alignas(32) uint8_t packed[32];
            _mm256_store_si256(reinterpret_cast<__m256i*>(packed),
                               _mm256_shuffle_epi8(bytes, threeOfFour));
            std::memcpy(out + size_t(x) * 3, packed, 12);
            std::memcpy(out + size_t(x) * 3 + 12, packed + 16, 12);
        }
    }
    return x;
}

template <int B>
__attribute__((target("avx2"))) int RowPixelsAvx2(const int16_t* sums, const TTaps& tx,
                                                  const std::vector<int32_t>& pairs, int dw,
                                                  uint8_t* out) {
    switch (tx.Taps) {
    case 6:
        return RowPixelsAvx2<B, 6>(sums, tx, pairs, dw, out);
    case 8:
        return RowPixelsAvx2<B, 8>(sums, tx, pairs, dw, out);
    case 10:
        return RowPixelsAvx2<B, 10>(sums, tx, pairs, dw, out);
    case 12:
        return RowPixelsAvx2<B, 12>(sums, tx, pairs, dw, out);
    default:
        return RowPixelsAvx2<B, 0>(sums, tx, pairs, dw, out);
    }
}
#endif

// The largest power of two no more than a side's reduction over kBlockLimit.
int BlockSize(int source, int out) {
    int k = 1;
    while (2.0 * k * kBlockLimit * out <= double(source))
        k *= 2;
    return k;
}

template <int B> void ShrinkRows(const TFastDIB& src, TFastDIB& dst) {
    const int sw = src.Width(), sh = src.Height();
    const int dw = dst.Width(), dh = dst.Height();
    const int kx = BlockSize(sw, dw), ky = BlockSize(sh, dh);
    const int bw = (sw + kx - 1) / kx, bh = (sh + ky - 1) / ky;
    const TTaps tx = MakeTaps(sw, kx, bw, dw), ty = MakeTaps(sh, ky, bh, dh);
    TBlockRows<B> blocks(src, kx, ky, ty.Taps);
    // The column sums of one row of dst, with room for the taps and a vector load past its end.
    const size_t n = size_t(bw) * B;
    std::vector<int16_t> sums(size_t(bw + tx.Taps + 8) * B, 0);
    std::vector<const int16_t*> tapRows(size_t(ty.Taps));
#ifdef QDR_SHRINK_AVX2
    const bool vector = HasAvx2() && ty.Taps <= 128;
    const std::vector<int32_t> pairs = vector ? RowWeightPairs(tx, dw) : std::vector<int32_t>();
#endif
    for (int y = 0; y < dh; ++y) {
        const int first = ty.First[size_t(y)];
        // Taps past the last row weigh 0; any row serves.
        for (int t = 0; t < ty.Taps; ++t)
            tapRows[size_t(t)] = blocks.Row(std::min(first + t, bh - 1));
        const int16_t* w = &ty.Weights[size_t(y) * size_t(ty.Taps)];
        size_t done = 0;
        int pixelsDone = 0;
        uint8_t* out = dst.Scanline(y);
#ifdef QDR_SHRINK_AVX2
        if (vector)
            done = ColumnSumsAvx2(tapRows.data(), w, ty.Taps, n, sums.data());
#endif
        ColumnSumsPlain(tapRows.data(), w, ty.Taps, done, n, sums.data());
#ifdef QDR_SHRINK_AVX2
        if (vector)
            pixelsDone = RowPixelsAvx2<B>(sums.data(), tx, pairs, dw, out);
#endif
        RowPixelsPlain<B>(sums.data(), tx, pixelsDone, dw, out);
    }
}

} // namespace

bool CanShrinkSmoothly(const TFastDIB& src, int width, int height) {
    return width > 0 && height > 0 && width <= src.Width() && height <= src.Height();
}

void ShrinkSmoothly(const TFastDIB& src, TFastDIB& dst) {
    if (src.Bpp() != dst.Bpp() || (src.Bpp() != 24 && src.Bpp() != 32) ||
        !CanShrinkSmoothly(src, dst.Width(), dst.Height()))
        throw EQdrError("ShrinkSmoothly needs a smaller image of the same depth, 24 or 32 bits");
    if (src.Bpp() == 24)
        ShrinkRows<3>(src, dst);
    else
        ShrinkRows<4>(src, dst);
}
