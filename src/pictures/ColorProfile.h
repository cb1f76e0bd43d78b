#pragma once
// Pictures that carry an ICC colour profile are shown in sRGB, the colour space the screen is
// taken to have. A profile is read once, beside the picture's decoder, into a conversion; the
// conversion runs where it costs least: on a colour table, on the rows of a four-component file
// while they are decoded, or on the pixels of the fitted pictures the windows show.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TFastDIB;
struct TRGBQuad;
struct TMatrixShaperTables;

// How the pixels a conversion takes are laid out.
enum class TProfilePixels : uint8_t {
    Gray,        // one byte of gray per pixel (converted into blue, green, red)
    Bgr,         // blue, green, red
    Bgrx,        // blue, green, red and a byte nothing reads
    InvertedCmyk // cyan, magenta, yellow, black with 0 for full ink (converted into blue, green,
                 // red)
};

// A conversion from a profile's colour space to sRGB, by LittleCMS 2 with the perceptual
// rendering intent. Immutable once made.
class TColorConversion {
  public:
    ~TColorConversion();
    TColorConversion(const TColorConversion&) = delete;
    TColorConversion& operator=(const TColorConversion&) = delete;

    // The conversion for pixels laid out as given, from the profile's bytes; nullptr when
    // LittleCMS cannot read the profile, when its colour space does not match the pixels, or when
    // it converts like sRGB (no colour of a sample grid moves by more than one level), so that
    // such a picture costs nothing. Never throws for damaged bytes. The last few profiles' answers
    // are kept, so a picture read again finds its conversion made.
    static std::shared_ptr<const TColorConversion> FromIcc(const uint8_t* icc, size_t size,
                                                           TProfilePixels pixels);

    // The conversion from Adobe RGB (1998), for the photos of cameras that state that colour
    // space in their Exif data instead of embedding a profile; as FromIcc of such a profile.
    static std::shared_ptr<const TColorConversion> AdobeRgb(TProfilePixels pixels);

    TProfilePixels Pixels() const { return FPixels; }

    // count pixels from in to out (in place where the layouts are of one size).
    void Convert(const uint8_t* in, uint8_t* out, size_t count) const;
    // Every pixel of a 24-bit (Bgr) or 32-bit (Bgrx) image, in place.
    void ConvertImage(TFastDIB& dib) const;
    // The entries of a colour table (Gray reads each entry's blue).
    void ConvertTable(std::vector<TRGBQuad>& colors) const;

  private:
    static std::shared_ptr<const TColorConversion> Make(const uint8_t* icc, size_t size,
                                                        TProfilePixels pixels);
    TColorConversion(void* transform, std::unique_ptr<TMatrixShaperTables> tables,
                     TProfilePixels pixels);
    // One of the two: LittleCMS's transform, or tables for a matrix-shaper profile.
    void* FTransform;
    std::unique_ptr<TMatrixShaperTables> FTables;
    TProfilePixels FPixels;
};

// Brings the pixels of dib to sRGB when they still carry the conversion of the file they were
// read from, and drops it. Nothing happens to an image without one.
void ConvertToScreenColors(TFastDIB& dib);
// The same for pixels that wait for conversion, taken from the picture they were made from.
void ConvertToScreenColors(TFastDIB& dib,
                           const std::shared_ptr<const TColorConversion>& conversion);
