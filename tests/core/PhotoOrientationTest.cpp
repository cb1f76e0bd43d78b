// Photos whose Exif orientation tag says how their stored pixels are turned come out upright.

#include "core/QdrError.h"
#include "pictures/JpegReader.h"
#include "pictures/QdrUtils.h"
#include "support/Rasters.h"
#include "support/TempDir.h"
#include "writers/PictureWriters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using TBytes = std::vector<uint8_t>;

// Where the stored picture's first row and first column appear in the upright picture, as the
// Exif standard words each orientation.
enum class TSide { Top, Bottom, Left, Right };

struct TOrientationCase {
    int Value;
    TSide RowZero;
    TSide ColumnZero;
};

const TOrientationCase kOrientations[] = {
    {1, TSide::Top, TSide::Left},     {2, TSide::Top, TSide::Right},
    {3, TSide::Bottom, TSide::Right}, {4, TSide::Bottom, TSide::Left},
    {5, TSide::Left, TSide::Top},     {6, TSide::Right, TSide::Top},
    {7, TSide::Right, TSide::Bottom}, {8, TSide::Left, TSide::Bottom},
};

// The stored pixel that shows at upright (x, y) of an uprightWidth x uprightHeight picture.
void StoredPixel(const TOrientationCase& o, int x, int y, int uprightWidth, int uprightHeight,
                 int& storedX, int& storedY) {
    switch (o.RowZero) {
    case TSide::Top:
    case TSide::Bottom:
        storedY = o.RowZero == TSide::Top ? y : uprightHeight - 1 - y;
        storedX = o.ColumnZero == TSide::Left ? x : uprightWidth - 1 - x;
        break;
    case TSide::Left:
    case TSide::Right:
        storedY = o.RowZero == TSide::Left ? x : uprightWidth - 1 - x;
        storedX = o.ColumnZero == TSide::Top ? y : uprightHeight - 1 - y;
        break;
    }
}

bool Swapped(const TOrientationCase& o) {
    return o.RowZero == TSide::Left || o.RowZero == TSide::Right;
}

// The upright form of a stored picture, by the standard's words.
TFastDIB Upright(const TFastDIB& stored, const TOrientationCase& o) {
    const int w = Swapped(o) ? stored.Height() : stored.Width();
    const int h = Swapped(o) ? stored.Width() : stored.Height();
    TFastDIB out;
    out.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = 0, sy = 0;
            StoredPixel(o, x, y, w, h, sx, sy);
            out.SetPixel(x, y, stored.Pixel(sx, sy));
        }
    return out;
}

// The stored form of an upright picture: what a camera writes before it tags the file.
TFastDIB Stored(const TFastDIB& upright, const TOrientationCase& o) {
    const int w = upright.Width(), h = upright.Height();
    TFastDIB out;
    out.SetSize(Swapped(o) ? h : w, Swapped(o) ? w : h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = 0, sy = 0;
            StoredPixel(o, x, y, w, h, sx, sy);
            out.SetPixel(sx, sy, upright.Pixel(x, y));
        }
    return out;
}

// Four quadrants of clearly different colours over a gentle gradient: a turn or a mirror moves
// a quadrant, and every pixel differs from its neighbours.
TFastDIB Scene(int w, int h) {
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            const uint8_t g = uint8_t(x * 3 + y);
            dib.SetPixel(x, y,
                         RGBColor(right ? 230 : 20, g, bottom ? 220 : uint8_t(30 + (x + y) % 7)));
        }
    return dib;
}

TDecodedPicture Decode(const TBytes& file, bool quantizeAll = false) {
    TDecodedPicture dib;
    ReadJpeg(file.data(), file.size(), dib, quantizeAll);
    dib.ConvertTo24();
    return dib;
}

struct TShape {
    const char* Name;
    int Width;
    int Height;
    // Gray files and low-colour displays decode to 8 bits per pixel, turned as such.
    bool Grayscale;
    bool QuantizeAll;
    // Four components, converted row by row as they are decoded.
    bool Cmyk;
};

// Sizes that are no multiple of the blocks rows are turned in, so that a last band is short; a
// picture turned on its side whose stored rows fill more than one band, so that each band must
// land beside the one before.
const TShape kShapes[] = {
    {"landscape", 70, 45, false, false, false},
    {"portrait", 45, 70, false, false, false},
    {"gray", 45, 70, true, false, false},
    {"lowColour", 70, 45, false, true, false},
    {"cmyk", 45, 70, false, false, true},
    {"overOneBand", 300, 21, false, false, false},
    {"grayOverOneBand", 300, 21, true, false, false},
};

} // namespace

TEST(PhotoOrientationTest, EachOrientationLoadsUpright) {
    for (const TShape& shape : kShapes)
        for (const TOrientationCase& o : kOrientations) {
            SCOPED_TRACE(std::string(shape.Name) + ", orientation " + std::to_string(o.Value));
            const TFastDIB upright = Scene(shape.Width, shape.Height);
            TJpegWriteOptions options;
            options.Quality = 100;
            options.Subsample420 = false;
            options.Grayscale = shape.Grayscale;
            options.Cmyk = shape.Cmyk;
            const TFastDIB stored = Stored(upright, o);
            const TBytes untagged = EncodeJpeg(stored, options);
            options.ExifOrientation = o.Value;
            // Both byte orders, in turn.
            options.ExifBigEndian = o.Value % 2 == 0;
            const TBytes tagged = EncodeJpeg(stored, options);

            // Pixel for pixel the stored pixels, decoded the same way, put upright.
            const TFastDIB loaded = Decode(tagged, shape.QuantizeAll);
            const TFastDIB expected = Upright(Decode(untagged, shape.QuantizeAll), o);
            EXPECT_TRUE(SameRaster(loaded, expected));

            // And that is the picture the camera saw: its quadrants where they belong.
            ASSERT_EQ(loaded.Width(), upright.Width());
            ASSERT_EQ(loaded.Height(), upright.Height());
            const int tolerance = shape.Grayscale || shape.QuantizeAll ? 40 : 12;
            for (const auto& [x, y] : {std::pair<int, int>{2, 2},
                                       {upright.Width() - 3, 2},
                                       {2, upright.Height() - 3},
                                       {upright.Width() - 3, upright.Height() - 3}}) {
                TColor want = upright.Pixel(x, y);
                if (shape.Grayscale) {
                    const uint8_t l = uint8_t((114 * ColorBlue(want) + 587 * ColorGreen(want) +
                                               299 * ColorRed(want) + 500) /
                                              1000);
                    want = RGBColor(l, l, l);
                }
                EXPECT_LE(ColourDistance(loaded.Pixel(x, y), want), tolerance)
                    << "at (" << x << ", " << y << ")";
            }
        }
}

TEST(PhotoOrientationTest, ATurnedPhotoIsATurnedPictureToLoadPicture) {
    // A phone's portrait photo: stored lying on its side, 64 x 48, tagged to turn a quarter.
    TTempDir dir;
    TJpegWriteOptions options;
    options.ExifOrientation = 6;
    const std::string file = dir.Write("phone.jpg", EncodeJpeg(Scene(64, 48), options));
    TDecodedPicture dib;
    LoadPicture(file, dib);
    EXPECT_EQ(dib.Width(), 48);
    EXPECT_EQ(dib.Height(), 64);
    EXPECT_EQ(dib.Bpp(), 24);
}

TEST(PhotoOrientationTest, DamagedExifLoadsAsStored) {
    struct TCase {
        const char* Name;
        std::function<TBytes()> Segment;
    };
    auto patched = [](bool bigEndian, size_t at, std::vector<uint8_t> bytes) {
        return [=] {
            TBytes exif = ExifSegment(6, bigEndian);
            std::copy(bytes.begin(), bytes.end(), exif.begin() + long(at));
            return exif;
        };
    };
    const size_t valueAt = kExifOrientationEntryAt + 8;
    const TCase cases[] = {
        {"first directory past the segment", patched(false, 10, {0x00, 0x10, 0x00, 0x00})},
        {"first directory at the end of the segment", patched(true, 10, {0x00, 0x00, 0x00, 0x38})},
        {"first directory pointing at the header itself", patched(false, 10, {0, 0, 0, 0})},
        {"65535 entries", patched(false, kExifDirectoryAt, {0xFF, 0xFF})},
        {"orientation 0", patched(false, valueAt, {0, 0})},
        {"orientation 9", patched(true, valueAt, {0, 9})},
        {"orientation as a LONG", patched(false, kExifOrientationEntryAt + 2, {4, 0})},
        {"two orientation values", patched(false, kExifOrientationEntryAt + 4, {2, 0, 0, 0})},
        {"unknown byte order", patched(false, 6, {'I', 'M'})},
        {"not TIFF", patched(true, 8, {0, 43})},
        {"not TIFF, Intel order", patched(false, 8, {43, 0})},
        {"no Exif header", patched(false, 4, {'X', 0})},
        {"cut inside the orientation entry",
         [] {
             TBytes exif = ExifSegment(6, false);
             exif.resize(kExifOrientationEntryAt + 6);
             return exif;
         }},
        {"cut inside the header",
         [] {
             TBytes exif = ExifSegment(6, true);
             exif.resize(9);
             return exif;
         }},
        {"empty", [] { return TBytes(); }},
    };
    const TBytes plain = EncodeJpeg(Scene(40, 30));
    const TFastDIB expected = Decode(plain);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBytes file = InsertJpegSegment(plain, 0xE1, c.Segment());
        TFastDIB loaded;
        ASSERT_NO_THROW(loaded = Decode(file));
        EXPECT_TRUE(SameRaster(loaded, expected));
    }
}

TEST(PhotoOrientationTest, TheFirstExifSegmentCounts) {
    // Another APP1 segment (XMP, say) before the Exif one is passed over; a second Exif segment
    // behind the first is not read.
    const TBytes plain = EncodeJpeg(Scene(40, 30));
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    TBytes file = InsertJpegSegment(plain, 0xE1, ExifSegment(3, false));
    file = InsertJpegSegment(file, 0xE1, ExifSegment(6, true));
    file = InsertJpegSegment(file, 0xE1, TBytes(xmp.begin(), xmp.end()));
    const TFastDIB loaded = Decode(file);
    EXPECT_EQ(loaded.Width(), 30);
    EXPECT_EQ(loaded.Height(), 40);
}
