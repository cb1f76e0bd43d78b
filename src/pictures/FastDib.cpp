#include "pictures/FastDib.h"

#include "core/QdrError.h"
#include "pictures/LargeBlocks.h"

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

bool IsKnownDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

int BytesPerPixel(const TFastDIB& dib) {
    return dib.Bpp() / 8;
}

bool IsTrueColor(const TFastDIB& dib) {
    return dib.Bpp() == 24 || dib.Bpp() == 32;
}

void RequireTrueColor(const TFastDIB& dib, const char* what) {
    if (!IsTrueColor(dib) && !dib.IsEmpty())
        throw EQdrError(std::string(what) + " needs an image of 24 or 32 bits per pixel");
}

// Writes one pixel of a 24- or 32-bit row; at 32 bits the fourth byte is set opaque.
inline void PutPixel(uint8_t* p, int bytesPerPixel, uint8_t b, uint8_t g, uint8_t r) {
    p[0] = b;
    p[1] = g;
    p[2] = r;
    if (bytesPerPixel == 4)
        p[3] = 0xFF;
}

// Rows between 24 and 32 bits, four bytes at a time (the fourth is set or overwritten by the next
// pixel); the last pixel of a row goes byte by byte so that nothing beyond either row is touched.
void CopyRow24To32(uint8_t* d, const uint8_t* s, int w) {
    for (int x = 0; x + 1 < w; ++x, d += 4, s += 3) {
        std::memcpy(d, s, 4);
        d[3] = 0xFF;
    }
    PutPixel(d, 4, s[0], s[1], s[2]);
}

void CopyRow32To24(uint8_t* d, const uint8_t* s, int w) {
    for (int x = 0; x + 1 < w; ++x, d += 3, s += 4)
        std::memcpy(d, s, 4);
    PutPixel(d, 3, s[0], s[1], s[2]);
}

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

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define QDR_RESAMPLE_AVX2 1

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

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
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
#ifdef QDR_RESAMPLE_AVX2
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
#ifdef QDR_RESAMPLE_AVX2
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

namespace {
int64_t MaxPixels = kMaxDibPixels;
}

int64_t MaxDibPixels() {
    return MaxPixels;
}
void SetMaxDibPixels(int64_t pixels) {
    MaxPixels = pixels;
}

std::string PictureSizeRefusal(int64_t width, int64_t height) {
    if (width * height <= MaxPixels)
        return std::string();
    return "картинка размером " + std::to_string(width) + " x " + std::to_string(height) +
           " пикселей больше предела игры в " + std::to_string(MaxPixels / 1000000) +
           " мегапикселей";
}

int64_t DibBytesPerLine(int64_t width, int bpp) {
    return ((width * bpp + 31) / 32) * 4;
}

uint8_t WidenChannel(uint32_t v, int n) {
    // A channel the pixel does not have gives no light.
    if (n == 0)
        return 0;
    if (n > 8)
        return uint8_t(v >> (n - 8));
    return uint8_t((((v + 1) << (8 - n)) - 1) & 0xFF);
}

void TDibBitsDeleter::operator()(uint8_t* p) const {
    FreeZeroedBlock(p, Size);
}

void TFastDIB::SetSize(int width, int height, int bpp) {
    if (width == FWidth && height == FHeight && bpp == FBpp)
        return;
    if (width < 0 || height < 0)
        throw EQdrError("Image size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is not valid");
    if (!IsKnownDepth(bpp))
        throw EQdrError("Images of " + std::to_string(bpp) + " bits per pixel are not supported");
    const std::string refusal = PictureSizeRefusal(width, height);
    if (!refusal.empty())
        throw EPictureTooLarge(refusal);
    const int64_t bytesPerLine = DibBytesPerLine(width, bpp);
    const size_t size = size_t(bytesPerLine) * size_t(height);
    std::unique_ptr<uint8_t, TDibBitsDeleter> bits(nullptr, TDibBitsDeleter{size});
    if (size > 0) {
        // Large pictures go into huge pages: fresh small pages cost more than the decoding.
        bits.reset(AllocateZeroedBlock(size));
        if (!bits)
            throw EQdrError("Out of memory");
    }
    std::vector<TRGBQuad> colors(bpp <= 8 ? size_t(1) << bpp : 0);
    FBits = std::move(bits);
    FColors = std::move(colors);
    FWidth = width;
    FHeight = height;
    FBpp = bpp;
    FBytesPerLine = int(bytesPerLine);
    FRedBits = FGreenBits = FBlueBits = 5;
    FPendingColors.reset();
}

void TFastDIB::SetBitFields(int redBits, int greenBits, int blueBits) {
    // A 16-bit pixel holds at most sixteen bits of channels.
    if (redBits < 0 || greenBits < 0 || blueBits < 0 || redBits + greenBits + blueBits > 16)
        throw EQdrError("Channel widths " + std::to_string(redBits) + "-" +
                        std::to_string(greenBits) + "-" + std::to_string(blueBits) +
                        " do not fit a 16-bit pixel");
    FRedBits = redBits;
    FGreenBits = greenBits;
    FBlueBits = blueBits;
}

TColor TFastDIB::Pixel(int x, int y) const {
    const uint8_t* row = Scanline(y);
    auto fromTable = [this](unsigned index) -> TColor {
        if (index >= FColors.size())
            return 0;
        const TRGBQuad& q = FColors[index];
        return RGBColor(q.Red, q.Green, q.Blue);
    };
    switch (FBpp) {
    case 1:
        return fromTable((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4:
        return fromTable((x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
    case 8:
        return fromTable(row[x]);
    case 16: {
        const uint32_t v = uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
        const uint32_t b = v & ((1u << FBlueBits) - 1);
        const uint32_t g = (v >> FBlueBits) & ((1u << FGreenBits) - 1);
        const uint32_t r = (v >> (FBlueBits + FGreenBits)) & ((1u << FRedBits) - 1);
        return RGBColor(WidenChannel(r, FRedBits), WidenChannel(g, FGreenBits),
                        WidenChannel(b, FBlueBits));
    }
    default: {
        const uint8_t* p = row + size_t(x) * (FBpp / 8);
        return RGBColor(p[2], p[1], p[0]);
    }
    }
}

void TFastDIB::SetPixel(int x, int y, TColor c) {
    RequireTrueColor(*this, "SetPixel");
    PutPixel(Scanline(y) + size_t(x) * (FBpp / 8), FBpp / 8, ColorBlue(c), ColorGreen(c),
             ColorRed(c));
}

void TFastDIB::Fill(TColor c) {
    RequireTrueColor(*this, "Fill");
    if (IsEmpty())
        return;
    const int bpp = FBpp / 8;
    uint8_t* first = Scanline(0);
    for (int x = 0; x < FWidth; ++x)
        PutPixel(first + size_t(x) * bpp, bpp, ColorBlue(c), ColorGreen(c), ColorRed(c));
    for (int y = 1; y < FHeight; ++y)
        std::memcpy(Scanline(y), first, size_t(FWidth) * bpp);
}

void TFastDIB::CopyFrom(const TFastDIB& src) {
    if (&src == this)
        return;
    TFastDIB copy;
    copy.SetSize(src.FWidth, src.FHeight, src.FBpp == 0 ? 24 : src.FBpp);
    copy.FBpp = src.FBpp;
    if (src.SizeImage() > 0)
        std::memcpy(copy.Bits(), src.Bits(), src.SizeImage());
    copy.FColors = src.FColors;
    copy.SetBitFields(src.FRedBits, src.FGreenBits, src.FBlueBits);
    copy.FPendingColors = src.FPendingColors;
    Swap(copy);
}

void TFastDIB::ConvertTo24() {
    if (FBpp >= 24)
        return;
    TFastDIB out;
    out.SetSize(FWidth, FHeight, 24);
    if (!IsEmpty()) {
        // Per-pixel colours come from a table: the colour table itself, or the three widened
        // channels of a 16-bit pixel.
        uint8_t blue16[64], green16[64], red16[64];
        if (FBpp == 16) {
            for (uint32_t v = 0; v < 64; ++v) {
                blue16[v] = WidenChannel(v, FBlueBits);
                green16[v] = WidenChannel(v, FGreenBits);
                red16[v] = WidenChannel(v, FRedBits);
            }
        }
        const bool wideChannels = FBlueBits > 6 || FGreenBits > 6 || FRedBits > 6;
        for (int y = 0; y < FHeight; ++y) {
            uint8_t* d = out.Scanline(y);
            if (FBpp == 16 && !wideChannels) {
                const uint8_t* s = Scanline(y);
                const uint32_t bm = (1u << FBlueBits) - 1, gm = (1u << FGreenBits) - 1,
                               rm = (1u << FRedBits) - 1;
                for (int x = 0; x < FWidth; ++x, d += 3) {
                    const uint32_t v = uint32_t(s[2 * x]) | (uint32_t(s[2 * x + 1]) << 8);
                    d[0] = blue16[v & bm];
                    d[1] = green16[(v >> FBlueBits) & gm];
                    d[2] = red16[(v >> (FBlueBits + FGreenBits)) & rm];
                }
            } else {
                for (int x = 0; x < FWidth; ++x, d += 3) {
                    const TColor c = Pixel(x, y);
                    d[0] = ColorBlue(c);
                    d[1] = ColorGreen(c);
                    d[2] = ColorRed(c);
                }
            }
        }
    }
    out.FPendingColors = FPendingColors;
    Swap(out);
}

void TFastDIB::Swap(TFastDIB& other) noexcept {
    std::swap(FWidth, other.FWidth);
    std::swap(FHeight, other.FHeight);
    std::swap(FBpp, other.FBpp);
    std::swap(FBytesPerLine, other.FBytesPerLine);
    std::swap(FRedBits, other.FRedBits);
    std::swap(FGreenBits, other.FGreenBits);
    std::swap(FBlueBits, other.FBlueBits);
    std::swap(FBits, other.FBits);
    std::swap(FColors, other.FColors);
    std::swap(FPendingColors, other.FPendingColors);
}

void CopyRect(TFastDIB& dst, int dx, int dy, int w, int h, const TFastDIB& src, int sx, int sy) {
    RequireTrueColor(dst, "CopyRect");
    RequireTrueColor(src, "CopyRect");
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min({w, dst.Width() - dx, src.Width() - sx});
    h = std::min({h, dst.Height() - dy, src.Height() - sy});
    if (w <= 0 || h <= 0)
        return;
    const int db = BytesPerPixel(dst), sb = BytesPerPixel(src);
    for (int y = 0; y < h; ++y) {
        uint8_t* d = dst.Scanline(dy + y) + size_t(dx) * db;
        const uint8_t* s = src.Scanline(sy + y) + size_t(sx) * sb;
        if (db == sb)
            std::memcpy(d, s, size_t(w) * db);
        else if (db == 4)
            CopyRow24To32(d, s, w);
        else
            CopyRow32To24(d, s, w);
    }
}

void Draw(TFastDIB& dst, int x, int y, const TFastDIB& src) {
    CopyRect(dst, x, y, src.Width(), src.Height(), src, 0, 0);
}

void FillRect(TFastDIB& dst, const TRect& r, TColor c) {
    RequireTrueColor(dst, "FillRect");
    const int left = std::max(r.Left, 0), top = std::max(r.Top, 0);
    const int right = std::min(r.Right, dst.Width()), bottom = std::min(r.Bottom, dst.Height());
    if (left >= right || top >= bottom)
        return;
    const int bpp = BytesPerPixel(dst);
    uint8_t* first = dst.Scanline(top) + size_t(left) * bpp;
    for (int x = 0; x < right - left; ++x)
        PutPixel(first + size_t(x) * bpp, bpp, ColorBlue(c), ColorGreen(c), ColorRed(c));
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(dst.Scanline(y) + size_t(left) * bpp, first, size_t(right - left) * bpp);
}

void FrameRect(TFastDIB& dst, const TRect& r, TColor c) {
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    FillRect(dst, {r.Left, r.Top, r.Right, r.Top + 1}, c);
    FillRect(dst, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, c);
    FillRect(dst, {r.Left, r.Top, r.Left + 1, r.Bottom}, c);
    FillRect(dst, {r.Right - 1, r.Top, r.Right, r.Bottom}, c);
}

void PolyLine(TFastDIB& dst, const TPoint* points, int count, TColor c) {
    RequireTrueColor(dst, "PolyLine");
    const int bpp = BytesPerPixel(dst);
    auto plot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < dst.Width() && y < dst.Height())
            PutPixel(dst.Scanline(y) + size_t(x) * bpp, bpp, ColorBlue(c), ColorGreen(c),
                     ColorRed(c));
    };
    // Each segment stops one pixel short of its end point, which the next segment starts on.
    for (int i = 0; i + 1 < count; ++i) {
        int x = points[i].X, y = points[i].Y;
        const int x1 = points[i + 1].X, y1 = points[i + 1].Y;
        const int ddx = std::abs(x1 - x), ddy = -std::abs(y1 - y);
        const int stepX = x < x1 ? 1 : -1, stepY = y < y1 ? 1 : -1;
        int err = ddx + ddy;
        while (x != x1 || y != y1) {
            plot(x, y);
            const int e2 = 2 * err;
            if (e2 >= ddy) {
                err += ddy;
                x += stepX;
            }
            if (e2 <= ddx) {
                err += ddx;
                y += stepY;
            }
        }
    }
}

void Resample(const TFastDIB& src, TFastDIB& dst) {
    if (src.Bpp() != dst.Bpp() || !IsTrueColor(src))
        throw EQdrError("Resample needs two images of the same depth, 24 or 32 bits per pixel");
    const int64_t sw = src.Width(), sh = src.Height();
    const int64_t dw = dst.Width(), dh = dst.Height();
    if (dw == 0 || dh == 0)
        throw EQdrError(kMsgDivisionByZero);
    if (sw == 0 || sh == 0)
        return;
    if (BytesPerPixel(src) == 3)
        ResampleRows<3>(src, dst);
    else
        ResampleRows<4>(src, dst);
}
