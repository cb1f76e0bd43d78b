#include "pictures/SmoothShrink.h"

#include "core/QdrError.h"
#include "pictures/Avx2.h"
#include "pictures/BlockRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <system_error>
#include <vector>

namespace {

// Weights are fixed point with 14 bits below the point and sum to exactly kOne, so a plain
// colour comes out unchanged. Every step is a 16-bit product rounded to its high half, as the
// processor's rounding high multiply gives it, summed in 16 bits: down a column, bytes taken
// times 2^7 give sums with 6 bits below the byte; along the row those give sums with 5 bits
// below it, rounded half up at the end.
constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;
constexpr int kRowFraction = 5;

inline int16_t RoundedProduct(int16_t v, int16_t w) {
    return int16_t((int32_t(v) * w + (1 << 14)) >> 15);
}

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
// number for all, the ones past a pixel's own reach 0).
struct TTaps {
    int Taps = 0;
    std::vector<int> First;
    std::vector<int16_t> Weights;
};

// A side of source pixels, averaged in blocks of block pixels to length pixels (the last block
// holds what remains), of which span pixels from start on are shrunk to out pixels. The kernel
// reaches two source pixels each way at least, should the span be shorter than out.
TTaps MakeTaps(int64_t source, int block, int length, int out, double start, double span) {
    const double step = span / double(out);
    const double scale = std::max(step, 1.0);
    // No pixel's reach spans more blocks than this.
    const size_t most = size_t(4 * scale / block) + 3;
    std::vector<int> fixed(size_t(out) * most, 0);
    std::vector<double> w;
    w.reserve(most);
    TTaps taps;
    taps.First.resize(size_t(out));
    for (int o = 0; o < out; ++o) {
        const double centre = start + (o + 0.5) * step;
        int lo = std::max(0, int(std::floor((centre - 2 * scale) / block)));
        const int hi = std::min(length - 1, int(std::floor((centre + 2 * scale) / block)));
        w.clear();
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            const double middle =
                (double(j) * block + double(std::min<int64_t>(int64_t(j + 1) * block, source))) / 2;
            const double weight = Cubic((middle - centre) / scale);
            // Blocks at the ends whose middles lie beyond the kernel's reach take no tap.
            if (w.empty() && weight == 0 && j < hi) {
                ++lo;
                continue;
            }
            w.push_back(weight);
            sum += weight;
        }
        while (w.size() > 1 && w.back() == 0)
            w.pop_back();
        // The weights brought to fixed point; what rounding leaves over goes to the largest.
        int* to = &fixed[size_t(o) * most];
        int total = 0;
        size_t largest = 0;
        for (size_t t = 0; t < w.size(); ++t) {
            to[t] = int(std::lround(w[t] / sum * kOne));
            total += to[t];
            if (w[t] > w[largest])
                largest = t;
        }
        to[largest] += kOne - total;
        taps.First[size_t(o)] = lo;
        taps.Taps = std::max(taps.Taps, int(w.size()));
    }
    taps.Weights.resize(size_t(out) * size_t(taps.Taps));
    for (int o = 0; o < out; ++o)
        for (int t = 0; t < taps.Taps; ++t)
            taps.Weights[size_t(o) * size_t(taps.Taps) + size_t(t)] =
                int16_t(fixed[size_t(o) * most + size_t(t)]);
    return taps;
}

// Down a column: sums[i] := the weighted sum of rows[t][i] over the taps, with 6 bits below the
// byte, from element from on.
void ColumnSumsPlain(const int16_t* const* rows, const int16_t* w, int taps, size_t from, size_t n,
                     int16_t* sums) {
    for (size_t i = from; i < n; ++i) {
        int16_t s = 0;
        for (int t = 0; t < taps; ++t)
            s = int16_t(s + RoundedProduct(rows[t][i], w[t]));
        sums[i] = s;
    }
}

// Along the row: the pixels of a row of out from the column sums.
template <int B> void RowPixelsPlain(const int16_t* sums, const TTaps& tx, int dw, uint8_t* out) {
    for (int x = 0; x < dw; ++x) {
        const int16_t* w = &tx.Weights[size_t(x) * size_t(tx.Taps)];
        const int16_t* p = sums + size_t(tx.First[size_t(x)]) * B;
        for (int c = 0; c < 3; ++c) {
            int16_t s = 1 << (kRowFraction - 1);
            for (int t = 0; t < tx.Taps; ++t)
                s = int16_t(s + RoundedProduct(p[t * B + c], w[t]));
            out[size_t(x) * B + size_t(c)] = uint8_t(std::clamp(s >> kRowFraction, 0, 255));
        }
        if (B == 4)
            out[size_t(x) * B + 3] = 0xFF;
    }
}

#ifdef QDR_AVX2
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
    case 5:
        return ColumnSumsAvx2<5>(rows, w, taps, n, sums);
    case 6:
        return ColumnSumsAvx2<6>(rows, w, taps, n, sums);
    case 7:
        return ColumnSumsAvx2<7>(rows, w, taps, n, sums);
    case 8:
        return ColumnSumsAvx2<8>(rows, w, taps, n, sums);
    case 9:
        return ColumnSumsAvx2<9>(rows, w, taps, n, sums);
    case 10:
        return ColumnSumsAvx2<10>(rows, w, taps, n, sums);
    case 11:
        return ColumnSumsAvx2<11>(rows, w, taps, n, sums);
    case 12:
        return ColumnSumsAvx2<12>(rows, w, taps, n, sums);
    default:
        return ColumnSumsAvx2<0>(rows, w, taps, n, sums);
    }
}

// Eight 16-bit values of sixteen rows transposed: in each half of r[k] eight values of one row
// (rows 0 .. 7 in the low half, 8 .. 15 in the high one), out of it in each half of r[k] value k
// of those eight rows.
__attribute__((target("avx2"))) inline void Transpose8(__m256i r[8]) {
    const __m256i a0 = _mm256_unpacklo_epi16(r[0], r[1]), a1 = _mm256_unpackhi_epi16(r[0], r[1]);
    const __m256i a2 = _mm256_unpacklo_epi16(r[2], r[3]), a3 = _mm256_unpackhi_epi16(r[2], r[3]);
    const __m256i a4 = _mm256_unpacklo_epi16(r[4], r[5]), a5 = _mm256_unpackhi_epi16(r[4], r[5]);
    const __m256i a6 = _mm256_unpacklo_epi16(r[6], r[7]), a7 = _mm256_unpackhi_epi16(r[6], r[7]);
    const __m256i b0 = _mm256_unpacklo_epi32(a0, a2), b1 = _mm256_unpackhi_epi32(a0, a2);
    const __m256i b2 = _mm256_unpacklo_epi32(a1, a3), b3 = _mm256_unpackhi_epi32(a1, a3);
    const __m256i b4 = _mm256_unpacklo_epi32(a4, a6), b5 = _mm256_unpackhi_epi32(a4, a6);
    const __m256i b6 = _mm256_unpacklo_epi32(a5, a7), b7 = _mm256_unpackhi_epi32(a5, a7);
    r[0] = _mm256_unpacklo_epi64(b0, b4);
    r[1] = _mm256_unpackhi_epi64(b0, b4);
    r[2] = _mm256_unpacklo_epi64(b1, b5);
    r[3] = _mm256_unpackhi_epi64(b1, b5);
    r[4] = _mm256_unpacklo_epi64(b2, b6);
    r[5] = _mm256_unpackhi_epi64(b2, b6);
    r[6] = _mm256_unpacklo_epi64(b3, b7);
    r[7] = _mm256_unpackhi_epi64(b3, b7);
}

// Sixteen rows of dst at once, from row y0 on (rows past the last are worked and not written):
// the column sums of each row, a stretch at a time, turned so that each element's sixteen rows
// lie side by side in one vector; then along the rows every tap is one product for all sixteen,
// and the results are turned back into the rows.
template <int B> class TRowGroupsAvx2 {
  public:
    TRowGroupsAvx2(const TTaps& tx, const TTaps& ty, size_t n)
        : FTx(tx), FTy(ty), FN(n), FTurned((n / B + size_t(tx.Taps) + 16) * B * 16, 0),
          FSums(16 * kStretch), FTapRows(16 * size_t(ty.Taps)) {}

    __attribute__((target("avx2"))) void Run(TBlockRows<B>& blocks, int y0, TFastDIB& dst) {
        const int dh = dst.Height(), bh = blocks.Height();
        for (int r = 0; r < 16; ++r) {
            const int y = std::min(y0 + r, dh - 1);
            for (int t = 0; t < FTy.Taps; ++t)
                FTapRows[size_t(r * FTy.Taps + t)] =
                    blocks.Row(std::min(FTy.First[size_t(y)] + t, bh - 1));
        }
        std::vector<const int16_t*> rows(size_t(FTy.Taps));
        for (size_t from = 0; from < FN; from += kStretch) {
            const size_t count = std::min(kStretch, FN - from);
            for (int r = 0; r < 16; ++r) {
                const int y = std::min(y0 + r, dh - 1);
                for (int t = 0; t < FTy.Taps; ++t)
                    rows[size_t(t)] = FTapRows[size_t(r * FTy.Taps + t)] + from;
                const int16_t* w = &FTy.Weights[size_t(y) * size_t(FTy.Taps)];
                int16_t* sums = &FSums[size_t(r) * kStretch];
                const size_t done = ColumnSumsAvx2(rows.data(), w, FTy.Taps, count, sums);
                ColumnSumsPlain(rows.data(), w, FTy.Taps, done, count, sums);
            }
            for (size_t i = 0; i < count; i += 8) {
                __m256i v[8];
                for (int k = 0; k < 8; ++k)
                    v[k] = _mm256_inserti128_si256(
                        _mm256_castsi128_si256(_mm_loadu_si128(
                            reinterpret_cast<const __m128i*>(&FSums[size_t(k) * kStretch + i]))),
                        _mm_loadu_si128(
                            reinterpret_cast<const __m128i*>(&FSums[size_t(k + 8) * kStretch + i])),
                        1);
                Transpose8(v);
                for (int k = 0; k < 8; ++k)
                    _mm256_storeu_si256(
                        reinterpret_cast<__m256i*>(&FTurned[(from + i + size_t(k)) * 16]), v[k]);
            }
        }
        const int dw = dst.Width();
        const __m256i half = _mm256_set1_epi16(1 << (kRowFraction - 1));
        const __m256i opaque = _mm256_set1_epi16(0xFF);
        // The results of eight pixels, position by position, sixteen rows each.
        __m256i done[size_t(8 * B)];
        for (int x0 = 0; x0 < dw; x0 += 8) {
            const int pixels = std::min(8, dw - x0);
            for (int p = 0; p < pixels; ++p) {
                const int x = x0 + p;
                const int16_t* w = &FTx.Weights[size_t(x) * size_t(FTx.Taps)];
                const __m256i* at = reinterpret_cast<const __m256i*>(
                    &FTurned[size_t(FTx.First[size_t(x)]) * B * 16]);
                __m256i acc[3] = {half, half, half};
                for (int t = 0; t < FTx.Taps; ++t) {
                    const __m256i weight = _mm256_set1_epi16(w[t]);
                    for (int c = 0; c < 3; ++c)
                        acc[c] = _mm256_add_epi16(
                            acc[c],
                            _mm256_mulhrs_epi16(_mm256_loadu_si256(at + t * B + c), weight));
                }
                for (int c = 0; c < 3; ++c)
                    done[p * B + c] = _mm256_srai_epi16(acc[c], kRowFraction);
                if (B == 4)
                    done[p * B + 3] = opaque;
            }
            // Back into rows, eight positions at a time; bytes held to 0 .. 255.
            const int positions = pixels * B;
            for (int q = 0; q < positions; q += 8) {
                __m256i v[8];
                for (int k = 0; k < 8; ++k)
                    v[k] = q + k < positions ? done[q + k] : opaque;
                Transpose8(v);
                const int take = std::min(8, positions - q);
                for (int k = 0; k < 8; ++k) {
                    const __m256i bytes = _mm256_packus_epi16(v[k], v[k]);
                    alignas(16) uint8_t row[16];
                    _mm_store_si128(reinterpret_cast<__m128i*>(row),
                                    _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, 0x08)));
                    // Low half: row k; high half: row k + 8.
                    for (int half = 0; half < 2; ++half) {
                        const int y = y0 + k + 8 * half;
                        if (y >= dh)
                            break;
                        uint8_t* to = dst.Scanline(y) + size_t(x0) * B + size_t(q);
                        if (take == 8)
                            std::memcpy(to, row + 8 * half, 8);
                        else
                            std::memcpy(to, row + 8 * half, size_t(take));
                    }
                }
            }
        }
    }

  private:
    // Elements of a row's column sums worked at a time: sixteen rows of them stay near.
    static constexpr size_t kStretch = 512;
    const TTaps& FTx;
    const TTaps& FTy;
    const size_t FN;
    std::vector<int16_t> FTurned;
    std::vector<int16_t> FSums;
    std::vector<const int16_t*> FTapRows;
};
#endif

// The largest power of two no more than a side's reduction over kBlockLimit.
int BlockSize(int source, int out) {
    int k = 1;
    while (2.0 * k * kBlockLimit * out <= double(source))
        k *= 2;
    return k;
}

// The rows of src that rows y0 .. y1 - 1 of dst read (their taps past src's end read its last
// row): up to the end of the last block row they reach.
int RowsRead(const TTaps& ty, int ky, int sh, int y0, int y1) {
    int last = 0;
    for (int y = y0; y < y1; ++y)
        last = std::max(last, ty.First[size_t(y)] + ty.Taps);
    return int(std::min<int64_t>(sh, int64_t(last) * ky));
}

// Rows y0 .. y1 - 1 of dst (y0 a multiple of sixteen, y1 too or dst's last row). With progress,
// each step first waits for the rows of src it reads; false when they will not come.
template <int B>
bool ShrinkBand(const TPixelRows& src, TFastDIB& dst, int kx, int ky, const TTaps& tx,
                const TTaps& ty, int y0, int y1, TRowsInProgress* progress = nullptr) {
    const int sw = src.Width(), sh = src.Height();
    const int bw = (sw + kx - 1) / kx, bh = (sh + ky - 1) / ky;
    const size_t n = size_t(bw) * B;
    const int dh = dst.Height();
    const auto ready = [&](int from, int to) {
        return !progress || progress->WaitForRows(RowsRead(ty, ky, sh, from, std::min(to, dh)));
    };
#ifdef QDR_AVX2
    if (HasAvx2() && ty.Taps <= 128) {
        // The block rows the taps of sixteen rows of dst reach.
        int keep = 0;
        for (int y = y0; y < y1; ++y)
            keep = std::max(keep, ty.First[size_t(std::min(y + 15, dh - 1))] + ty.Taps -
                                      ty.First[size_t(y)]);
        TBlockRows<B> blocks(src, kx, ky, keep);
        TRowGroupsAvx2<B> groups(tx, ty, n);
        for (int y = y0; y < y1; y += 16) {
            if (!ready(y, y + 16))
                return false;
            groups.Run(blocks, y, dst);
        }
        return true;
    }
#endif
    TBlockRows<B> blocks(src, kx, ky, ty.Taps);
    // The column sums of one row of dst, with room for the taps past its end.
    std::vector<int16_t> sums(size_t(bw + tx.Taps) * B, 0);
    std::vector<const int16_t*> tapRows(size_t(ty.Taps));
    for (int y = y0; y < y1; ++y) {
        if (!ready(y, y + 1))
            return false;
        // Taps past the last row weigh 0; any row serves.
        for (int t = 0; t < ty.Taps; ++t)
            tapRows[size_t(t)] = blocks.Row(std::min(ty.First[size_t(y)] + t, bh - 1));
        ColumnSumsPlain(tapRows.data(), &ty.Weights[size_t(y) * size_t(ty.Taps)], ty.Taps, 0, n,
                        sums.data());
        RowPixelsPlain<B>(sums.data(), tx, dst.Width(), dst.Scanline(y));
    }
    return true;
}

// Below this many weighted sums a second thread costs more than it saves.
constexpr double kSumsForTwoThreads = 4e6;

template <int B>
void ShrinkRows(const TPixelRows& src, TFastDIB& dst, int kx, int ky, const TTaps& tx,
                const TTaps& ty) {
    const int dh = dst.Height();
    // The lower half of the rows (from a multiple of sixteen on) is made on a second thread; the
    // halves read the same source and write rows of their own.
    const double sums = double(src.Width()) / kx * dh * ty.Taps + double(dst.Width()) * dh * tx.Taps;
    const int split = (dh / 2 + 15) / 16 * 16;
    if (sums * B < kSumsForTwoThreads || split <= 0 || split >= dh) {
        ShrinkBand<B>(src, dst, kx, ky, tx, ty, 0, dh);
        return;
    }
    std::future<void> lower;
    try {
        lower = std::async(std::launch::async,
                           [&] { ShrinkBand<B>(src, dst, kx, ky, tx, ty, split, dh); });
    } catch (const std::system_error&) {
        // No thread to be had: all rows here.
        ShrinkBand<B>(src, dst, kx, ky, tx, ty, 0, dh);
        return;
    }
    try {
        ShrinkBand<B>(src, dst, kx, ky, tx, ty, 0, split);
    } catch (...) {
        lower.wait();
        throw;
    }
    lower.get();
}

template <int B> void ShrinkWindow(const TFastDIB& src, TFastDIB& dst, const TShrinkWindow& window) {
    const int sw = src.Width(), sh = src.Height();
    const int dw = dst.Width(), dh = dst.Height();
    const int kx = BlockSize(int(window.Width), dw), ky = BlockSize(int(window.Height), dh);
    const int bw = (sw + kx - 1) / kx, bh = (sh + ky - 1) / ky;
    ShrinkRows<B>(TPixelRows(src), dst, kx, ky, MakeTaps(sw, kx, bw, dw, window.X, window.Width),
                  MakeTaps(sh, ky, bh, dh, window.Y, window.Height));
}

// The taps of a side cut into parts: each part's own, as a copy of the part alone would take
// them, moved to where the part lies; a part with fewer taps than the most has zero weights past
// its own.
TTaps PartTaps(const std::vector<TShrinkPart>& parts, int out) {
    std::vector<TTaps> each;
    each.reserve(parts.size());
    int most = 0;
    for (const TShrinkPart& p : parts) {
        const int length = p.End - p.Start;
        each.push_back(MakeTaps(length, 1, length, p.DstEnd - p.DstStart, p.From - p.Start,
                                p.To - p.From));
        most = std::max(most, each.back().Taps);
    }
    TTaps taps;
    taps.Taps = most;
    taps.First.resize(size_t(out));
    taps.Weights.assign(size_t(out) * size_t(most), 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        const TShrinkPart& p = parts[i];
        for (int o = 0; o < p.DstEnd - p.DstStart; ++o) {
            const size_t at = size_t(p.DstStart + o);
            taps.First[at] = each[i].First[size_t(o)] + p.Start;
            std::copy_n(&each[i].Weights[size_t(o) * size_t(each[i].Taps)], each[i].Taps,
                        &taps.Weights[at * size_t(most)]);
        }
    }
    return taps;
}

// The depths the shrink works on: both the same, 24 or 32 bits, and pixels on either side.
bool ShrinkableDepths(const TPixelRows& src, const TFastDIB& dst) {
    return src.Bpp() == dst.Bpp() && (src.Bpp() == 24 || src.Bpp() == 32) && !src.IsEmpty() &&
           !dst.IsEmpty();
}

// Parts of src that ShrinkPartsSmoothly takes for dst.
bool PartsFit(const TPixelRows& src, const TFastDIB& dst, const std::vector<TShrinkPart>& columns,
              const std::vector<TShrinkPart>& rows) {
    return ShrinkableDepths(src, dst) &&
           PartsShrinkSmoothly(src.Width(), src.Height(), dst.Width(), dst.Height(), columns, rows);
}

} // namespace

bool CanShrinkSmoothly(const TFastDIB& src, int width, int height) {
    return width > 0 && height > 0 && width <= src.Width() && height <= src.Height();
}

void ShrinkSmoothly(const TFastDIB& src, TFastDIB& dst) {
    if (!CanShrinkSmoothly(src, dst.Width(), dst.Height()))
        throw EQdrError("ShrinkSmoothly needs a smaller image of the same depth, 24 or 32 bits");
    ShrinkSmoothly(src, dst, {0, double(src.Width()), 0, double(src.Height())});
}

void ShrinkSmoothly(const TFastDIB& src, TFastDIB& dst, const TShrinkWindow& window) {
    if (!ShrinkableDepths(TPixelRows(src), dst))
        throw EQdrError("ShrinkSmoothly needs a smaller image of the same depth, 24 or 32 bits");
    if (!(window.X >= 0 && window.Y >= 0 && window.Width > 0 && window.Height > 0 &&
          window.X + window.Width <= src.Width() && window.Y + window.Height <= src.Height()))
        throw EQdrError("ShrinkSmoothly needs a window inside the picture");
    if (src.Bpp() == 24)
        ShrinkWindow<3>(src, dst, window);
    else
        ShrinkWindow<4>(src, dst, window);
}

bool CanShrinkPartsSmoothly(const TFastDIB& src, const TFastDIB& dst,
                            const std::vector<TShrinkPart>& columns,
                            const std::vector<TShrinkPart>& rows) {
    return PartsFit(TPixelRows(src), dst, columns, rows);
}

bool PartsShrinkSmoothly(int srcWidth, int srcHeight, int dstWidth, int dstHeight,
                         const std::vector<TShrinkPart>& columns,
                         const std::vector<TShrinkPart>& rows) {
    const auto fits = [](const std::vector<TShrinkPart>& parts, int srcLength, int dstLength) {
        int dstAt = 0, first = 0;
        for (const TShrinkPart& p : parts) {
            const int out = p.DstEnd - p.DstStart;
            if (p.DstStart != dstAt || out <= 0 || p.Start < first || p.Start >= p.End ||
                p.End > srcLength || !(p.From >= p.Start && p.From < p.To && p.To <= p.End) ||
                BlockSize(int(p.To - p.From), out) != 1)
                return false;
            dstAt = p.DstEnd;
            first = p.Start;
        }
        return dstAt == dstLength;
    };
    return fits(columns, srcWidth, dstWidth) && fits(rows, srcHeight, dstHeight);
}

void ShrinkPartsSmoothly(const TFastDIB& src, TFastDIB& dst,
                         const std::vector<TShrinkPart>& columns,
                         const std::vector<TShrinkPart>& rows) {
    if (!CanShrinkPartsSmoothly(src, dst, columns, rows))
        throw EQdrError("ShrinkPartsSmoothly needs parts that cover the picture in order");
    const TTaps tx = PartTaps(columns, dst.Width()), ty = PartTaps(rows, dst.Height());
    if (src.Bpp() == 24)
        ShrinkRows<3>(TPixelRows(src), dst, 1, 1, tx, ty);
    else
        ShrinkRows<4>(TPixelRows(src), dst, 1, 1, tx, ty);
}

bool ShrinkPartsSmoothly(const TPixelRows& src, TRowsInProgress& progress, TFastDIB& dst,
                         const std::vector<TShrinkPart>& columns,
                         const std::vector<TShrinkPart>& rows) {
    if (!PartsFit(src, dst, columns, rows))
        throw EQdrError("ShrinkPartsSmoothly needs parts that cover the picture in order");
    const TTaps tx = PartTaps(columns, dst.Width()), ty = PartTaps(rows, dst.Height());
    return src.Bpp() == 24 ? ShrinkBand<3>(src, dst, 1, 1, tx, ty, 0, dst.Height(), &progress)
                           : ShrinkBand<4>(src, dst, 1, 1, tx, ty, 0, dst.Height(), &progress);
}
