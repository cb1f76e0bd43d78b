// Writes the seed corpora of the fuzz targets: small pictures of every variant the readers take,
// made by our own writers. Usage: make_fuzz_seeds <bmp folder> <jpeg folder>

#include "writers/BmpBuilder.h"
#include "writers/IccProfiles.h"
#include "writers/PictureWriters.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace {

// A 24-bit picture whose channels come from the coordinates, so neighbouring pixels differ. The
// uint8_t casts wrap: at x = 7 red is 7 * 40 = 280, which is stored as 24.
TFastDIB Pattern(int w, int h) {
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib.SetPixel(x, y, RGBColor(uint8_t(x * 40), uint8_t(y * 50), uint8_t((x ^ y) * 30)));
    return dib;
}

// Every palette entry and every byte of each row, BytesPerLine of them, is set, so the file
// depends on nothing left unset. Entry i gets the components i * 7, 255 - i and i * 3, and row y's
// byte b gets y * 31 + b * 17, wrapped to a byte.
TFastDIB Indexed(int w, int h, int bpp) {
    TFastDIB dib;
    dib.SetSize(w, h, bpp);
    for (size_t i = 0; i < dib.Colors().size(); ++i)
        dib.Colors()[i] = {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3), 0};
    for (int y = 0; y < h; ++y)
        for (size_t b = 0; b < size_t(dib.BytesPerLine()); ++b)
            dib.Scanline(y)[b] = uint8_t(y * 31 + b * 17);
    return dib;
}

// A 6 x 4 RLE BMP: compression 1 at 8 bits per pixel, 2 otherwise, with a palette of 2^bpp
// distinct colours.
std::vector<uint8_t> Rle(int bpp, bool delta) {
    TBmpFixture f;
    f.Width = 6;
    f.Height = 4;
    f.Bpp = bpp;
    f.Compression = bpp == 8 ? 1 : 2;
    f.Colors = DistinctColors(size_t(1) << bpp);
    // A run, a literal run, end of line, a jump, end of picture.
    f.Pixels = {3, 0x12, 0, 3, 1, 2, 3, 0, 0, 0};
    // The six bytes go in front of the final 0, 0 end of line. Read as 8-bit RLE they are the
    // escape 0, 2 with a jump of one column and one row, then a run of two pixels of 0x45.
    if (delta)
        f.Pixels.insert(f.Pixels.end() - 2, {0, 2, 1, 1, 2, 0x45});
    // The end-of-picture escape 0, 1 closes both variants.
    f.Pixels.insert(f.Pixels.end(), {0, 1});
    return BuildBmp(f);
}

// A 3 x 2 BMP with compression 3, whose three channel masks are written after a header of infoSize
// bytes. The negative height stores the rows top-down.
std::vector<uint8_t> Masked(int bpp, uint32_t r, uint32_t g, uint32_t b, int infoSize) {
    TBmpFixture f;
    f.InfoSize = infoSize;
    f.Width = 3;
    f.Height = -2;
    f.Bpp = bpp;
    f.Compression = 3;
    f.WriteMasks = true;
    f.RedMask = r;
    f.GreenMask = g;
    f.BlueMask = b;
    // At 32 bits these values fill only the low 16 bits, so a red mask of 0x3FF00000 reads zero
    // from all of them.
    f.Pixels = PackBmpRows({{1, 0xFFFF, 0x1234}, {0, 0x8000, 0x7C00}}, bpp, true);
    return BuildBmp(f);
}

// The 12-byte core header. The pixels use only indices 0 and 1, so at 4 and 8 bits most palette
// entries go unused.
std::vector<uint8_t> Core(int bpp) {
    TBmpFixture f;
    f.InfoSize = 12;
    f.Width = 5;
    f.Height = 3;
    f.Bpp = bpp;
    f.Colors = DistinctColors(size_t(1) << bpp);
    f.Pixels = PackBmpRows({{0, 1, 0, 1, 1}, {1, 0, 1, 0, 0}, {1, 1, 0, 0, 1}}, bpp);
    return BuildBmp(f);
}

void Save(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteBytes(folder + "/" + name, bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <bmp folder> <jpeg folder> [<actions folder>]\n", argv[0]);
        return 2;
    }
    const std::string bmp = argv[1], jpeg = argv[2];
    // create_directories also makes missing parent folders, and it leaves existing ones as they
    // are.
    std::filesystem::create_directories(bmp);
    std::filesystem::create_directories(jpeg);
    // Player actions: random sequences long enough to win small games, which the fuzzer's
    // mutations then vary.
    if (argc == 4) {
        const std::string actions = argv[3];
        std::filesystem::create_directories(actions);
        // A fixed seed makes each run write the same sequences. Their lengths run from 400 to 1599
        // bytes.
        std::mt19937 bytes(20261217);
        for (int i = 0; i < 16; ++i) {
            std::vector<uint8_t> sequence(400 + bytes() % 1200);
            for (uint8_t& b : sequence)
                b = uint8_t(bytes());
            Save(actions, "sequence" + std::to_string(i), sequence);
        }
    }

    // A row of seven 24-bit pixels takes 21 bytes, and BMP pads each row to a multiple of four, so
    // these rows carry three padding bytes each.
    Save(bmp, "rgb24.bmp", EncodeBmp(Pattern(7, 5)));
    TFastDIB deep;
    deep.SetSize(4, 3, 32);
    deep.Fill(RGBColor(10, 20, 30));
    Save(bmp, "rgb32.bmp", EncodeBmp(deep));
    for (int bpp : {1, 4, 8})
        Save(bmp, "indexed" + std::to_string(bpp) + ".bmp", EncodeBmp(Indexed(9, 4, bpp)));
    Save(bmp, "rle8.bmp", Rle(8, false));
    Save(bmp, "rle8-delta.bmp", Rle(8, true));
    Save(bmp, "rle4.bmp", Rle(4, false));
    Save(bmp, "rle4-delta.bmp", Rle(4, true));
    // The masks are 5-6-5 and 4-4-4 in 16 bits, 10-10-10 under the 124-byte header, and byte-wise
    // red-low in 32 bits.
    Save(bmp, "mask565.bmp", Masked(16, 0xF800, 0x07E0, 0x001F, 40));
    Save(bmp, "mask444-v4.bmp", Masked(16, 0x0F00, 0x00F0, 0x000F, 108));
    Save(bmp, "mask32-v5.bmp", Masked(32, 0x3FF00000, 0x000FFC00, 0x000003FF, 124));
    Save(bmp, "mask32-xbgr.bmp", Masked(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 40));
    // Uneven widths: red has 9 bits (7 to 15), green 2 (5 and 6), blue 4 (1 to 4), and bit 0
    // belongs to none of them.
    Save(bmp, "mask16-alpha-low.bmp", Masked(16, 0xFF80, 0x0060, 0x001E, 40));
    for (int bpp : {1, 4, 8})
        Save(bmp, "core" + std::to_string(bpp) + ".bmp", Core(bpp));
    // Colour profiles embedded behind the pixels of the 124-byte header.
    for (int bpp : {8, 24, 32}) {
        TBmpFixture f;
        f.InfoSize = 124;
        f.Width = 5;
        f.Height = 3;
        f.Bpp = bpp;
        if (bpp == 8)
            f.Colors = DistinctColors(256);
        f.Pixels = PackBmpRows({{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}}, bpp);
        f.Profile = bpp == 32 ? DisplayP3Profile() : AdobeRgbProfile();
        Save(bmp, "profile" + std::to_string(bpp) + "-v5.bmp", BuildBmp(f));
    }

    // 24 x 17 fills neither the 16-pixel blocks of 4:2:0 nor 8-pixel rows, so partial blocks occur
    // at the edges.
    const TFastDIB picture = Pattern(24, 17);
    TJpegWriteOptions o;
    Save(jpeg, "baseline.jpg", EncodeJpeg(picture, o));
    o.Subsample420 = false;
    Save(jpeg, "baseline444.jpg", EncodeJpeg(picture, o));
    // o keeps Subsample420 = false from the step before, so the progressive file is 4:4:4 too.
    o.Progressive = true;
    Save(jpeg, "progressive.jpg", EncodeJpeg(picture, o));
    TJpegWriteOptions gray;
    gray.Grayscale = true;
    Save(jpeg, "gray.jpg", EncodeJpeg(picture, gray));
    // gray still has Grayscale set, so this file is a progressive grayscale one.
    gray.Progressive = true;
    Save(jpeg, "gray-progressive.jpg", EncodeJpeg(picture, gray));
    TJpegWriteOptions cmyk;
    cmyk.Cmyk = true;
    Save(jpeg, "cmyk.jpg", EncodeJpeg(picture, cmyk));
    TJpegWriteOptions two;
    two.OtherComponents = 2;
    Save(jpeg, "two-components.jpg", EncodeJpeg(picture, two));
    TJpegWriteOptions eight;
    eight.OtherComponents = 8;
    eight.Progressive = true;
    Save(jpeg, "eight-components-progressive.jpg", EncodeJpeg(picture, eight));
    TJpegWriteOptions low;
    low.Quality = 20;
    Save(jpeg, "low-quality.jpg", EncodeJpeg(Pattern(40, 30), low));

    // What phones and cameras add: the orientation tag in both byte orders, colour profiles
    // whole and split into chunks, for each kind of pixels.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        TJpegWriteOptions tagged;
        tagged.ExifOrientation = orientation;
        // Even orientations are written big-endian, odd ones little-endian. Orientation 5 is
        // grayscale and 6 progressive, so the tag appears with those encodings too.
        tagged.ExifBigEndian = orientation % 2 == 0;
        tagged.Grayscale = orientation == 5;
        tagged.Progressive = orientation == 6;
        Save(jpeg, "exif" + std::to_string(orientation) + ".jpg", EncodeJpeg(picture, tagged));
    }
    TJpegWriteOptions phone;
    phone.ExifOrientation = 6;
    phone.IccProfile = DisplayP3Profile();
    Save(jpeg, "phone-p3-exif6.jpg", EncodeJpeg(picture, phone));
    TJpegWriteOptions adobe;
    adobe.IccProfile = AdobeRgbProfile();
    Save(jpeg, "adobe-rgb.jpg", EncodeJpeg(picture, adobe));
    // adobe keeps its Adobe RGB profile from above and now splits it into three chunks in a
    // progressive file.
    adobe.IccChunks = 3;
    adobe.Progressive = true;
    Save(jpeg, "adobe-rgb-3-chunks.jpg", EncodeJpeg(picture, adobe));
    TJpegWriteOptions srgb;
    srgb.IccProfile = SrgbProfile();
    Save(jpeg, "srgb-profile.jpg", EncodeJpeg(picture, srgb));
    TJpegWriteOptions grayProfile;
    grayProfile.Grayscale = true;
    grayProfile.IccProfile = GrayGammaProfile(1.0);
    Save(jpeg, "gray-linear-profile.jpg", EncodeJpeg(picture, grayProfile));
    TJpegWriteOptions cmykProfile;
    cmykProfile.Cmyk = true;
    cmykProfile.IccProfile = DarkCmykProfile();
    cmykProfile.IccChunks = 2;
    Save(jpeg, "cmyk-profile.jpg", EncodeJpeg(Pattern(8, 8), cmykProfile));

    // Files packed with segments the reader passes over, around the ones it keeps.
    const std::vector<uint8_t> plain = EncodeJpeg(picture);
    std::vector<TJpegSegment> app1 = PackingSegments(TSegmentPacking::EmptyApp1, 2000);
    // 0xE1 is the APP1 marker. The Exif segments from ExifSegment(6, true) and ExifSegment(3,
    // false) sit before and after the 2000 empty ones.
    app1.insert(app1.begin(), {0xE1, ExifSegment(6, true)});
    app1.push_back({0xE1, ExifSegment(3, false)});
    Save(jpeg, "packed-app1.jpg", InsertJpegSegments(plain, app1));
    // adobe still holds the three-chunk progressive set-up here, so the non-ICC APP2 segments are
    // packed into a file with a real chunked profile.
    Save(jpeg, "packed-app2.jpg",
         InsertJpegSegments(EncodeJpeg(picture, adobe),
                            PackingSegments(TSegmentPacking::App2NotIcc, 2000)));
    Save(jpeg, "packed-icc.jpg",
         InsertJpegSegments(plain, PackingSegments(TSegmentPacking::IccChunks, 2000)));

    // Cameras' statements of their colour space in the Exif data, sound and damaged.
    TCameraExif camera;
    Save(jpeg, "camera-r03.jpg", InsertJpegSegment(plain, 0xE1, CameraExifSegment(camera)));
    // camera keeps these settings for every file after this one.
    camera.BigEndian = true;
    camera.Orientation = 6;
    Save(jpeg, "camera-r03-turned.jpg", InsertJpegSegment(plain, 0xE1, CameraExifSegment(camera)));
    Save(jpeg, "camera-r03-srgb-profile.jpg",
         InsertJpegSegment(EncodeJpeg(picture, srgb), 0xE1, CameraExifSegment(camera)));
    TCameraExifPlaces places;
    std::vector<uint8_t> damaged = CameraExifSegment(camera, &places);
    // A single byte, 8 past the offset recorded in places.InteropPointer, is set to 0x7F; the rest
    // of the segment stays as built.
    damaged[places.InteropPointer + 8] = 0x7F;
    Save(jpeg, "camera-r03-interop-outside.jpg", InsertJpegSegment(plain, 0xE1, damaged));
    // BigEndian stays true from above, and orientation 0 goes with the R98 index.
    camera.InteropIndex = "R98";
    camera.Orientation = 0;
    Save(jpeg, "camera-r98.jpg", InsertJpegSegment(plain, 0xE1, CameraExifSegment(camera)));
    return 0;
}
