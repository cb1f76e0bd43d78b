#pragma once
// TFastDIB: the one raster type of the game. Pictures, the drag buffer and the board surface are
// all TFastDIBs. Rows are stored top row first, each padded to a multiple of four bytes; pixels
// are blue, green, red (a fourth byte follows at 32 bits and nothing reads it). Images of 8 bits
// per pixel or fewer carry a colour table; 16-bit images carry the widths of their three channels.

#include "core/Types.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class TColorConversion;

struct TRGBQuad {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    uint8_t Reserved = 0;
};

// The largest picture the game agrees to hold, in pixels. A header may claim far more than any
// real picture has; such a picture is refused before anything is allocated for it.
inline constexpr int64_t kMaxDibPixels = int64_t(1) << 28;

// The bound in force: kMaxDibPixels unless a fuzz target or a test set a smaller one.
// Program-wide, since every reader checks it, on the preview workers as on the GUI thread.
int64_t MaxDibPixels();
void SetMaxDibPixels(int64_t pixels);

// Why a picture of width x height pixels is refused, or empty when it is not.
std::string PictureSizeRefusal(int64_t width, int64_t height);

// Frees an image's pixels with the size they were allocated with.
struct TDibBitsDeleter {
    size_t Size = 0;
    void operator()(uint8_t* p) const;
};

class TFastDIB {
  public:
    TFastDIB() = default;
    TFastDIB(TFastDIB&& other) noexcept { Swap(other); }
    TFastDIB& operator=(TFastDIB&& other) noexcept {
        TFastDIB(std::move(other)).Swap(*this);
        return *this;
    }
    TFastDIB(const TFastDIB&) = delete;
    TFastDIB& operator=(const TFastDIB&) = delete;
    virtual ~TFastDIB() = default;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // 0 for an image that never had a size.
    int Bpp() const { return FBpp; }
    int BytesPerLine() const { return FBytesPerLine; }
    size_t SizeImage() const { return size_t(FBytesPerLine) * size_t(FHeight); }
    bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }

    // Gives the image a size and a depth (1, 4, 8, 16, 24 or 32 bits per pixel; 0 x 0 is allowed).
    // When all three stay the same the pixels stay; otherwise the pixels start black, the colour
    // table gets 2^bpp black entries (8 bits or fewer) and a 16-bit image reads as 5-5-5.
    // Raises EQdrError for a negative size or an unknown depth, EPictureTooLarge for a picture
    // above kMaxDibPixels, and "Out of memory" when the pixels cannot be had; the image is
    // unchanged then.
    void SetSize(int width, int height, int bpp);

    uint8_t* Bits() { return FBits.get(); }
    const uint8_t* Bits() const { return FBits.get(); }
    // Row y, counted from the top.
    uint8_t* Scanline(int y) { return FBits.get() + size_t(y) * size_t(FBytesPerLine); }
    const uint8_t* Scanline(int y) const { return FBits.get() + size_t(y) * size_t(FBytesPerLine); }

    std::vector<TRGBQuad>& Colors() { return FColors; }
    const std::vector<TRGBQuad>& Colors() const { return FColors; }

    // Widths of the red, green and blue channels of a 16-bit image; blue sits in the lowest bits,
    // green above it, red above green.
    void SetBitFields(int redBits, int greenBits, int blueBits);
    int RedBits() const { return FRedBits; }
    int GreenBits() const { return FGreenBits; }
    int BlueBits() const { return FBlueBits; }

    // The colour of pixel (x, y) at any depth (through the colour table at 8 bits or fewer).
    TColor Pixel(int x, int y) const;
    // Sets pixel (x, y) of a 24- or 32-bit image.
    void SetPixel(int x, int y, TColor c);

    // Every pixel of a 24- or 32-bit image in one colour.
    void Fill(TColor c);

    // Takes over the format (size, depth, colour table, channel widths) and all pixels of src.
    void CopyFrom(const TFastDIB& src);

    // Brings an image of fewer than 24 bits per pixel to 24: through the colour table at 1, 4 and
    // 8 bits, by widening each channel at 16 bits, and an empty image becomes an empty 24-bit
    // image. Images of 24 and 32 bits stay as they are.
    void ConvertTo24();

    void Swap(TFastDIB& other) noexcept;

    // The conversion to sRGB that the pixels still wait for: none but for a picture as read from
    // a file with a colour profile (TDecodedPicture). Whatever brings the pixels to sRGB drops it.
    virtual std::shared_ptr<const TColorConversion> PendingColors() const { return nullptr; }
    virtual void DropPendingColors() {}

  private:
    int FWidth = 0;
    int FHeight = 0;
    int FBpp = 0;
    int FBytesPerLine = 0;
    int FRedBits = 5;
    int FGreenBits = 5;
    int FBlueBits = 5;
    // Shared with the TPixelRows taken of them, which keep them alive.
    std::shared_ptr<uint8_t> FBits;
    std::vector<TRGBQuad> FColors;

    friend class TPixelRows;
};

// The rows of an image apart from the TFastDIB that holds them, with a share in its pixels: they
// stay where they are, and stay alive, whatever becomes of the image (moved to another TFastDIB,
// resized or freed), so another thread can read them meanwhile.
class TPixelRows {
  public:
    explicit TPixelRows(const TFastDIB& dib)
        : FShare(dib.FBits), FBits(dib.Bits()), FBytesPerLine(size_t(dib.BytesPerLine())),
          FWidth(dib.Width()), FHeight(dib.Height()), FBpp(dib.Bpp()) {}
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Bpp() const { return FBpp; }
    bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }
    const uint8_t* Scanline(int y) const { return FBits + size_t(y) * FBytesPerLine; }

  private:
    std::shared_ptr<const uint8_t> FShare;
    const uint8_t* FBits;
    size_t FBytesPerLine;
    int FWidth, FHeight, FBpp;
};

// Bytes in one padded row of an image of this width and depth.
int64_t DibBytesPerLine(int64_t width, int bpp);

// One channel of n bits widened to eight: ((v + 1) * 2^(8 - n)) - 1, modulo 256. Channels wider
// than eight bits keep their top eight; a channel of no bits gives 0.
uint8_t WidenChannel(uint32_t v, int n);

// --- Drawing on 24- and 32-bit images; every call clips to both images. ---

// Copies the w x h rectangle of src at (sx, sy) to dst at (dx, dy), pixel for pixel.
void CopyRect(TFastDIB& dst, int dx, int dy, int w, int h, const TFastDIB& src, int sx, int sy);
// The whole of src with its top-left pixel at (x, y).
void Draw(TFastDIB& dst, int x, int y, const TFastDIB& src);
void FillRect(TFastDIB& dst, const TRect& r, TColor c);
// The one-pixel ring just inside r: columns Left and Right - 1, rows Top and Bottom - 1.
void FrameRect(TFastDIB& dst, const TRect& r, TColor c);
// One-pixel solid line through the points; the very last point of the list is left out.
void PolyLine(TFastDIB& dst, const TPoint* points, int count, TColor c);
