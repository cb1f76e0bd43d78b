/*
 * Keeps an image as rows of packed pixels at one of six depths, each row padded to whole four-byte
 * words, with a colour table for depths up to 8 and channel widths for 16-bit pixels, and draws
 * into it. SetSize checks the size against a process-wide pixel limit and allocates zeroed storage
 * held by a shared_ptr. CopyFrom and ConvertTo24 build a fresh image and Swap it in, so a throw
 * leaves the target as it was. Pixel reads any depth, while the drawing functions take only 24 or
 * 32 bits; the rectangle and line functions clip to the image, and CopyRect converts rows between
 * the two depths.
 */
#include "pictures/FastDib.h"

#include "core/QdrError.h"
#include "pictures/Avx2.h"
#include "pictures/LargeBlocks.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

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
#ifdef QDR_AVX2
// Four pixels at a time while sixteen bytes are there to read; returns the pixels done.
__attribute__((target("avx2"))) int CopyRow24To32Avx2(uint8_t* d, const uint8_t* s, int w) {
    // Each group of three source bytes is spread over four; the fourth slot has index -1, which
    // the shuffle fills with zero, and the OR then sets it to 0xFF.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    int x = 0;
    // A 16-byte load at pixel x reaches into pixel x + 5, so six pixels must remain for it to stay
    // inside the source row, although only four are stored. Example: w = 10 runs x = 0 and x = 4
    // and returns 8, leaving two pixels to the scalar loop.
    for (; x + 6 <= w; x += 4) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + size_t(x) * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + size_t(x) * 4),
                         _mm_or_si128(_mm_shuffle_epi8(in, spread), opaque));
    }
    return x;
}
#endif

// Needs w >= 1, because the closing PutPixel always writes one pixel; CopyRect calls it only with
// a positive width.
void CopyRow24To32(uint8_t* d, const uint8_t* s, int w) {
#ifdef QDR_AVX2
    // Whatever the vector loop leaves, or the whole row when HasAvx2 says no, goes through the
    // scalar loop below.
    if (HasAvx2()) {
        const int done = CopyRow24To32Avx2(d, s, w);
        d += size_t(done) * 4;
        s += size_t(done) * 3;
        w -= done;
    }
#endif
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

// Read by the readers on the dialogs' worker threads as well.
std::atomic<int64_t> MaxPixels{kMaxDibPixels};

} // namespace

// Relaxed order is enough because only the limit itself is read through this atomic, and no other
// data is ordered by it.
int64_t MaxDibPixels() {
    return MaxPixels.load(std::memory_order_relaxed);
}
void SetMaxDibPixels(int64_t pixels) {
    MaxPixels.store(pixels, std::memory_order_relaxed);
}

// An empty string means the size is allowed. Otherwise the message names the size and the limit in
// whole megapixels, rounded down.
std::string PictureSizeRefusal(int64_t width, int64_t height) {
    if (width * height <= MaxDibPixels())
        return std::string();
    return "картинка размером " + std::to_string(width) + " x " + std::to_string(height) +
           " пикселей больше предела игры в " + std::to_string(MaxDibPixels() / 1000000) +
           " мегапикселей";
}

// Rows are padded to whole 32-bit words: width 3 at 24 bits takes (72 + 31) / 32 = 3 words, or 12
// bytes; width 10 at 1 bit takes one word, or 4 bytes.
int64_t DibBytesPerLine(int64_t width, int bpp) {
    return ((width * bpp + 31) / 32) * 4;
}

// Spreads an n-bit channel over eight bits by shifting it up and filling the low bits with ones:
// 31 of 5 bits gives (32 << 3) - 1 = 255, and 15 gives 127. A channel wider than eight bits keeps
// only its top eight bits.
uint8_t WidenChannel(uint32_t v, int n) {
    // A channel the pixel does not have gives no light.
    if (n == 0)
        return 0;
    if (n > 8)
        return uint8_t(v >> (n - 8));
    return uint8_t((((v + 1) << (8 - n)) - 1) & 0xFF);
}

// Frees the block with the size it was allocated with; the deleter carries that size because
// shared_ptr keeps none.
void TDibBitsDeleter::operator()(uint8_t* p) const {
    FreeZeroedBlock(p, Size);
}

void TFastDIB::SetSize(int width, int height, int bpp) {
    // Asking for the current size keeps the pixels, the colour table and the channel widths as
    // they are; any other size starts from zeroed pixels.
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
    std::shared_ptr<uint8_t> bits;
    if (size > 0) {
        // Large pictures go into huge pages: fresh small pages cost more than the decoding.
        uint8_t* block = AllocateZeroedBlock(size);
        if (!block)
            throw EQdrError("Out of memory");
        try {
            bits = std::shared_ptr<uint8_t>(block, TDibBitsDeleter{size});
        } catch (const std::bad_alloc&) {
            // The block is freed by the deleter already.
            throw EQdrError("Out of memory");
        }
    }
    // A colour table of 2, 16 or 256 entries for depths 1, 4 and 8, and none for 16, 24 and 32
    // bits.
    std::vector<TRGBQuad> colors(bpp <= 8 ? size_t(1) << bpp : 0);
    // Everything new is built in locals and moved into the members only after the last step that
    // can throw, so a failure leaves the image unchanged.
    FBits = std::move(bits);
    FColors = std::move(colors);
    FWidth = width;
    FHeight = height;
    FBpp = bpp;
    FBytesPerLine = int(bytesPerLine);
    // Each new size starts with 5-5-5 channel widths, so a caller with another 16-bit layout must
    // call SetBitFields after SetSize.
    FRedBits = FGreenBits = FBlueBits = 5;
}

// Only the sum of the widths is checked, not the depth; a width of zero reads as no light through
// WidenChannel.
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
    // An index past the end of the table gives black (0) instead of reading outside the table.
    auto fromTable = [this](unsigned index) -> TColor {
        if (index >= FColors.size())
            return 0;
        const TRGBQuad& q = FColors[index];
        return RGBColor(q.Red, q.Green, q.Blue);
    };
    switch (FBpp) {
    case 1:
        // At 1 and 4 bits the leftmost pixel sits in the high bits of its byte: at 1 bit, pixel 2
        // is bit 5 of byte 0; at 4 bits, pixel 3 is the low half of byte 1.
        return fromTable((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4:
        return fromTable((x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
    case 8:
        return fromTable(row[x]);
    case 16: {
        // A 16-bit pixel is little-endian with blue in the lowest bits, then green, then red. With
        // 5-6-5 widths, v = 0xF800 gives red 31, green 0 and blue 0.
        const uint32_t v = uint32_t(row[2 * x]) | (uint32_t(row[2 * x + 1]) << 8);
        const uint32_t b = v & ((1u << FBlueBits) - 1);
        const uint32_t g = (v >> FBlueBits) & ((1u << FGreenBits) - 1);
        const uint32_t r = (v >> (FBlueBits + FGreenBits)) & ((1u << FRedBits) - 1);
        return RGBColor(WidenChannel(r, FRedBits), WidenChannel(g, FGreenBits),
                        WidenChannel(b, FBlueBits));
    }
    default: {
        // At 24 and 32 bits the bytes are blue, green, red, and any fourth byte is ignored.
        const uint8_t* p = row + size_t(x) * size_t(FBpp / 8);
        return RGBColor(p[2], p[1], p[0]);
    }
    }
}

// There is no bounds check, so x and y must lie inside the image.
void TFastDIB::SetPixel(int x, int y, TColor c) {
    RequireTrueColor(*this, "SetPixel");
    PutPixel(Scanline(y) + size_t(x) * size_t(FBpp / 8), FBpp / 8, ColorBlue(c), ColorGreen(c),
             ColorRed(c));
}

void TFastDIB::Fill(TColor c) {
    RequireTrueColor(*this, "Fill");
    if (IsEmpty())
        return;
    const int bpp = FBpp / 8;
    uint8_t* first = Scanline(0);
    // Only the first row is built pixel by pixel; every other row is a copy of it.
    for (int x = 0; x < FWidth; ++x)
        PutPixel(first + size_t(x) * size_t(bpp), bpp, ColorBlue(c), ColorGreen(c), ColorRed(c));
    for (int y = 1; y < FHeight; ++y)
        std::memcpy(Scanline(y), first, size_t(FWidth) * size_t(bpp));
}

void TFastDIB::CopyFrom(const TFastDIB& src) {
    if (&src == this)
        return;
    TFastDIB copy;
    // A source of depth 0 is sized at 24, which SetSize accepts, and the copy then takes the
    // source's depth back. Building in a separate image and swapping leaves this one untouched if
    // any step throws.
    copy.SetSize(src.FWidth, src.FHeight, src.FBpp == 0 ? 24 : src.FBpp);
    copy.FBpp = src.FBpp;
    if (src.SizeImage() > 0)
        std::memcpy(copy.Bits(), src.Bits(), src.SizeImage());
    copy.FColors = src.FColors;
    // Going through SetBitFields checks the widths again; SetSize has just reset them to 5-5-5.
    copy.SetBitFields(src.FRedBits, src.FGreenBits, src.FBlueBits);
    Swap(copy);
}

void TFastDIB::ConvertTo24() {
    // A 32-bit image stays as it is; only depths below 24 are widened.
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
        // The tables hold 64 entries, enough for a channel of up to six bits. A 16-bit pixel with
        // a wider channel goes through Pixel instead, while 5-6-5 and 5-5-5 use the tables.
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
                // Palette depths, and 16-bit pixels with a wide channel, read each pixel through
                // Pixel, which looks it up in the colour table or widens its channels.
                for (int x = 0; x < FWidth; ++x, d += 3) {
                    const TColor c = Pixel(x, y);
                    d[0] = ColorBlue(c);
                    d[1] = ColorGreen(c);
                    d[2] = ColorRed(c);
                }
            }
        }
    }
    Swap(out);
}

// Swaps the members one by one and never throws, so CopyFrom and ConvertTo24 can commit their
// result with it.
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
}

void CopyRect(TFastDIB& dst, int dx, int dy, int w, int h, const TFastDIB& src, int sx, int sy) {
    RequireTrueColor(dst, "CopyRect");
    RequireTrueColor(src, "CopyRect");
    // A negative destination or source corner is first moved to 0, shifting the other corner and
    // shrinking the size by as much; the size is then cut to what both images hold. Example: dx =
    // -3, w = 10 and sx = 0 give dx = 0, sx = 3 and w = 7.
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
    // Equal depths copy whole rows; otherwise the row converters add an opaque fourth byte or drop
    // it.
    const int db = BytesPerPixel(dst), sb = BytesPerPixel(src);
    for (int y = 0; y < h; ++y) {
        uint8_t* d = dst.Scanline(dy + y) + size_t(dx) * size_t(db);
        const uint8_t* s = src.Scanline(sy + y) + size_t(sx) * size_t(sb);
        if (db == sb)
            std::memcpy(d, s, size_t(w) * size_t(db));
        else if (db == 4)
            CopyRow24To32(d, s, w);
        else
            CopyRow32To24(d, s, w);
    }
}

// Draws all of src with its top-left corner at (x, y), clipped by CopyRect.
void Draw(TFastDIB& dst, int x, int y, const TFastDIB& src) {
    CopyRect(dst, x, y, src.Width(), src.Height(), src, 0, 0);
}

// Right and Bottom are exclusive: {0, 0, 2, 1} fills two pixels of row 0.
void FillRect(TFastDIB& dst, const TRect& r, TColor c) {
    RequireTrueColor(dst, "FillRect");
    const int left = std::max(r.Left, 0), top = std::max(r.Top, 0);
    const int right = std::min(r.Right, dst.Width()), bottom = std::min(r.Bottom, dst.Height());
    if (left >= right || top >= bottom)
        return;
    const int bpp = BytesPerPixel(dst);
    uint8_t* first = dst.Scanline(top) + size_t(left) * size_t(bpp);
    for (int x = 0; x < right - left; ++x)
        PutPixel(first + size_t(x) * size_t(bpp), bpp, ColorBlue(c), ColorGreen(c), ColorRed(c));
    for (int y = top + 1; y < bottom; ++y)
        std::memcpy(dst.Scanline(y) + size_t(left) * size_t(bpp), first,
                    size_t(right - left) * size_t(bpp));
}

// Draws four one-pixel strips along the edges, so each corner pixel is written twice; a rectangle
// one pixel wide or high is filled whole.
void FrameRect(TFastDIB& dst, const TRect& r, TColor c) {
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    FillRect(dst, {r.Left, r.Top, r.Right, r.Top + 1}, c);
    FillRect(dst, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, c);
    FillRect(dst, {r.Left, r.Top, r.Left + 1, r.Bottom}, c);
    FillRect(dst, {r.Right - 1, r.Top, r.Right, r.Bottom}, c);
}

// Fewer than two points draw nothing.
void PolyLine(TFastDIB& dst, const TPoint* points, int count, TColor c) {
    RequireTrueColor(dst, "PolyLine");
    const int bpp = BytesPerPixel(dst);
    // Points outside the image are skipped one at a time, so a line may run across the edges.
    auto plot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < dst.Width() && y < dst.Height())
            PutPixel(dst.Scanline(y) + size_t(x) * size_t(bpp), bpp, ColorBlue(c), ColorGreen(c),
                     ColorRed(c));
    };
    // Each segment stops one pixel short of its end point, which the next segment starts on.
    for (int i = 0; i + 1 < count; ++i) {
        int x = points[i].X, y = points[i].Y;
        const int x1 = points[i + 1].X, y1 = points[i + 1].Y;
        // A line walk driven by an error term: err tracks how far the plotted pixels stray from
        // the true line, and each step moves x, y or both. Example: from (0,0) to (3,1), err
        // starts at 2 and the loop plots (0,0), (1,0) and (2,1) before stopping at (3,1).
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
