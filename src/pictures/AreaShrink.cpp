#include "pictures/AreaShrink.h"

#include "core/QdrError.h"

#include <algorithm>
#include <vector>

namespace {

// Column sums of up to 2^24 rows of bytes fit in 32 bits.
constexpr int64_t kMaxRows = int64_t(1) << 24;

// What one pixel of the smaller picture covers along one side, a source side of s pixels shrunk
// to d: source pixels First to Last, the first and the last weighing FirstWeight and LastWeight,
// every one between them d, out of a total of s (a pixel that is first and last at once weighs
// s + d - d). In units of which a source pixel spans d, output
// pixel o covers [o × s, (o + 1) × s).
struct TSpan {
    int First = 0;
    int Last = 0;
    uint32_t FirstWeight = 0;
    uint32_t LastWeight = 0;
};

std::vector<TSpan> Spans(int64_t s, int64_t d) {
    std::vector<TSpan> spans(static_cast<size_t>(d));
    for (int64_t o = 0; o < d; ++o) {
        const int64_t begin = o * s, end = begin + s;
        TSpan& span = spans[size_t(o)];
        span.First = int(begin / d);
        span.Last = int((end - 1) / d);
        if (span.First == span.Last) {
            // Counted as first and last at once: s + d - d.
            span.FirstWeight = uint32_t(s);
            span.LastWeight = uint32_t(d);
        } else {
            span.FirstWeight = uint32_t((int64_t(span.First) + 1) * d - begin);
            span.LastWeight = uint32_t(end - int64_t(span.Last) * d);
        }
    }
    return spans;
}

// The loops below run over whole rows of bytes, so that the compiler can vectorise them; where
// the processor has them, with its wider vector instructions.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__)
#define QDR_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define QDR_VECTOR_CLONES
#endif

QDR_VECTOR_CLONES void SetWeightedRow(uint32_t* sum, const uint8_t* row, size_t n,
                                      uint32_t weight) {
    for (size_t i = 0; i < n; ++i)
        sum[i] = weight * row[i];
}

QDR_VECTOR_CLONES void AddWeightedRow(uint32_t* sum, const uint8_t* row, size_t n,
                                      uint32_t weight) {
    for (size_t i = 0; i < n; ++i)
        sum[i] += weight * row[i];
}

template <int B> void ShrinkRows(const TFastDIB& src, TFastDIB& dst) {
    const int64_t sw = src.Width(), sh = src.Height();
    const int64_t dw = dst.Width(), dh = dst.Height();
    const std::vector<TSpan> cols = Spans(sw, dw), rows = Spans(sh, dh);
    const size_t n = size_t(sw) * B;
    // Each mean is rounded half up: (2 × total + area) / (2 × area). The numerator stays below
    // 2^37 (511 × area, with area at most 2^28), so multiplying it by the divisor's reciprocal
    // rounded up, ceil(2^s / d) with 2^s ≥ 2^37 × d, and shifting by s gives the exact quotient
    // without a division per channel. Up to d = 2^27 the shift is 64, which the product's high
    // half gives for free.
    const uint64_t divisor = 2 * uint64_t(sw) * uint64_t(sh);
    int shift = 64;
    while (shift < 128 && (static_cast<unsigned __int128>(divisor) << 37) >
                              (static_cast<unsigned __int128>(1) << shift))
        ++shift;
    const unsigned __int128 power = static_cast<unsigned __int128>(1) << shift;
    const uint64_t reciprocal = uint64_t((power + divisor - 1) / divisor);
    const bool highHalf = shift == 64;
    auto mean = [&](uint64_t total) {
        const unsigned __int128 product =
            static_cast<unsigned __int128>(2 * total + divisor / 2) * reciprocal;
        return uint8_t(highHalf ? uint64_t(product >> 64) : uint64_t(product >> shift));
    };
    // The column sums of one output row: the source rows it covers, each times its weight.
    std::vector<uint32_t> column(n);
    std::vector<uint64_t> before(n + B);
    for (int64_t y = 0; y < dh; ++y) {
        const TSpan& r = rows[size_t(y)];
        SetWeightedRow(column.data(), src.Scanline(r.First), n, r.FirstWeight);
        if (r.Last != r.First) {
            for (int j = r.First + 1; j < r.Last; ++j)
                AddWeightedRow(column.data(), src.Scanline(j), n, uint32_t(dh));
            AddWeightedRow(column.data(), src.Scanline(r.Last), n, r.LastWeight);
        }
        // Sums of every column left of each column, so that a span's sum costs no loop: every
        // pixel of it weighs d, and the two ends are corrected to their own weights.
        const uint32_t* t = column.data();
        uint64_t running[B] = {};
        for (size_t i = 0; i < n; i += B)
            for (int k = 0; k < B; ++k) {
                running[k] += t[i + size_t(k)];
                before[i + B + size_t(k)] = running[k];
            }
        uint8_t* out = dst.Scanline(int(y));
        for (int64_t x = 0; x < dw; ++x, out += B) {
            const TSpan& c = cols[size_t(x)];
            const size_t first = size_t(c.First) * B, last = size_t(c.Last) * B;
            // Modulo 2^64, where the negative corrections come out right in the sum.
            const uint64_t firstWeight = uint64_t(c.FirstWeight) - uint64_t(dw);
            const uint64_t lastWeight = uint64_t(c.LastWeight) - uint64_t(dw);
            for (int k = 0; k < 3; ++k) {
                const uint64_t total = firstWeight * t[first + k] +
                                       uint64_t(dw) * (before[last + B + k] - before[first + k]) +
                                       lastWeight * t[last + k];
                out[k] = mean(total);
            }
            if (B == 4)
                out[3] = 0xFF;
        }
    }
}

} // namespace

bool CanShrinkByArea(const TFastDIB& src, int width, int height) {
    return width > 0 && height > 0 && width <= src.Width() && height <= src.Height() &&
           src.Height() <= kMaxRows;
}

void ShrinkByArea(const TFastDIB& src, TFastDIB& dst) {
    if (src.Bpp() != dst.Bpp() || (src.Bpp() != 24 && src.Bpp() != 32) ||
        !CanShrinkByArea(src, dst.Width(), dst.Height()))
        throw EQdrError("ShrinkByArea needs a smaller image of the same depth, 24 or 32 bits");
    if (src.Bpp() == 24)
        ShrinkRows<3>(src, dst);
    else
        ShrinkRows<4>(src, dst);
}
