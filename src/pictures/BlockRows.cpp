#include "pictures/BlockRows.h"

#include "pictures/Avx2.h"

#include <cstring>

namespace {

// The loops over whole rows of bytes are left to the compiler to vectorise; where the processor
// has them, with its wider vector instructions. Not under the thread sanitizer: the loader runs
// the clones' resolvers before the sanitizer is ready for them.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(__clang__) &&    \
    !defined(__SANITIZE_THREAD__)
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

#ifdef QDR_AVX2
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
    uint8_t last[size_t(B)];
    std::memcpy(last, row + size_t(pixels - 1) * B, B);
    // Byte i of pairs is the mean of byte i of the row and the same byte of the next pixel.
    AverageRows(row, row + B, pairs, size_t(pixels - 1) * B);
    int p = 0;
#ifdef QDR_AVX2
    // Reads up to 48 bytes from a pair's start, which the room after the row covers.
    if (HasAvx2())
        p = EveryOtherPixelAvx2<B>(pairs, whole, out);
#endif
    for (; p < whole; ++p)
        std::memcpy(out + size_t(p) * B, pairs + size_t(p) * 2 * B, B);
    if (pixels % 2 != 0)
        std::memcpy(out + size_t(whole) * B, last, B);
}

} // namespace

template <int B> const int16_t* TBlockRows<B>::Row(int j) {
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

template <int B> void TBlockRows<B>::Make(int j, uint8_t* out) {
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

template class TBlockRows<3>;
template class TBlockRows<4>;
