// Pictures whose files carry an ICC colour profile are shown in sRGB: the pictures made to be
// shown (fitted, resampled, previews) hold LittleCMS's conversion of the file's colours.

#include "ProfileTestFiles.h"

#include "pictures/ColorProfile.h"
#include "pictures/JpegReader.h"
#include "pictures/QdrUtils.h"
#include "support/LcmsReference.h"
#include "support/PlainJpeg.h"
#include "support/Rasters.h"
#include "support/TempDir.h"
#include "writers/BmpBuilder.h"
#include "writers/IccProfiles.h"
#include "writers/PictureWriters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

// Loads the colour patches twice, once with an embedded Adobe RGB profile and once without. The
// untagged raster is the baseline: the tagged raster must equal it until a picture is made for
// showing, and every such picture must match that baseline converted through the profile.
TEST(ColorProfileTest, AnAdobeRgbPhotoIsShownInItsColours) {
    const TBytes adobe = AdobeRgbProfile();
    const TDecodedPicture untagged = Read(PatchesJpeg({}));
    const TDecodedPicture loaded = Read(PatchesJpeg(adobe));
    // Loading keeps the file's values; the pictures made to be shown are converted.
    EXPECT_TRUE(SameRaster(loaded, untagged));
    // PendingColors is what marks the conversion as still owed. If it is false here, the checks
    // below could not tell a skipped conversion from a missing profile, so the test stops.
    ASSERT_TRUE(loaded.PendingColors());
    SCOPED_TRACE("fitted in place");
    // A fresh read is handed to Shown, so loaded stays intact for the resampled and fitted cases
    // below.
    ExpectConverted(Shown(Read(PatchesJpeg(adobe))), untagged, adobe);
    {
        SCOPED_TRACE("resampled, as the board above scale 1 and the previews are");
        TFastDIB resampled;
        // Halving both sides, for example 400 x 300 down to 200 x 150, still has to yield
        // converted colours. The resampled copy must carry no pending flag of its own.
        ResamplePicture(loaded, loaded.Width() / 2, loaded.Height() / 2, resampled);
        EXPECT_FALSE(resampled.PendingColors());
        ExpectConverted(resampled, untagged, adobe);
    }
    {
        SCOPED_TRACE("fitted smaller");
        TDecodedPicture fitted;
        // A copy keeps loaded unchanged. FitPicture then works in place on the copy, to half the
        // width and the full height.
        fitted.CopyFrom(loaded);
        FitPicture(fitted, loaded.Width() / 2, loaded.Height());
        ExpectConverted(fitted, untagged, adobe);
        // Fitting again does not convert twice.
        const TFastDIB once = [&] {
            TFastDIB copy;
            copy.CopyFrom(fitted);
            return copy;
        }();
        FitPicture(fitted, loaded.Width() / 2, loaded.Height());
        EXPECT_TRUE(SameRaster(fitted, once));
    }
}

TEST(ColorProfileTest, APhotosProfileConvertsAsLittleCmsWithinALevelAndMovesNoShade) {
    // Colours through the cube, as blue, green, red.
    std::vector<uint8_t> in;
    // Steps of 5 from 0 to 255 give 52 levels per channel, so 52^3 = 140608 colours of three bytes
    // each. The bytes are written blue first, matching TProfilePixels::Bgr and TYPE_BGR_8 below.
    for (int b = 0; b < 256; b += 5)
        for (int g = 0; g < 256; g += 5)
            for (int r = 0; r < 256; r += 5)
                in.insert(in.end(), {uint8_t(b), uint8_t(g), uint8_t(r)});
    const size_t count = in.size() / 3;
    for (const auto& [name, profile] :
         {std::pair<const char*, TBytes>{"Adobe RGB", AdobeRgbProfile()},
          {"Display P3", DisplayP3Profile()}}) {
        SCOPED_TRACE(name);
        const auto conversion =
            TColorConversion::FromIcc(profile.data(), profile.size(), TProfilePixels::Bgr);
        ASSERT_TRUE(conversion);
        std::vector<uint8_t> got(in.size()), want(in.size());
        conversion->Convert(in.data(), got.data(), count);
        cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        // The reference transform into LittleCMS's built-in sRGB uses the perceptual intent.
        // Caching and optimisation are turned off, so each colour is computed through the full
        // pipeline.
        cmsHTRANSFORM exact =
            cmsCreateTransform(source, TYPE_BGR_8, srgb, TYPE_BGR_8, INTENT_PERCEPTUAL,
                               cmsFLAGS_NOCACHE | cmsFLAGS_NOOPTIMIZE);
        ASSERT_NE(exact, nullptr);
        cmsDoTransform(exact, in.data(), want.data(), cmsUInt32Number(count));
        cmsDeleteTransform(exact);
        cmsCloseProfile(srgb);
        cmsCloseProfile(source);
        // drift sums signed differences per byte position: index 0 blue, 1 green, 2 red. worst
        // keeps the largest absolute difference over every byte.
        double drift[3] = {0, 0, 0};
        int worst = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            const int d = int(got[i]) - int(want[i]);
            worst = std::max(worst, std::abs(d));
            drift[i % 3] += d;
        }
        // A mean drift under 0.02 levels means that, over 140608 colours, a channel's signed
        // differences must sum to less than about 2812.
        EXPECT_LE(worst, 1);
        // Roundings go either way alike: no channel comes out darker or lighter overall.
        for (int c = 0; c < 3; ++c)
            EXPECT_LT(std::fabs(drift[c] / double(count)), 0.02)
                << "channel " << c << ": " << drift[c] / double(count);
    }
}

TEST(ColorProfileTest, AProfileThatSwapsRedAndGreenShowsRedAsGreen) {
    const TFastDIB shown = Shown(Read(PatchesJpeg(SwappedRedGreenProfile())));
    // Patch 0 is the red patch. Under a profile that swaps red and green, its middle must read
    // with green above 150 and red below 90.
    const TPoint red = PatchMiddle(0);
    const TColor c = shown.Pixel(red.X, red.Y);
    EXPECT_GT(ColorGreen(c), 150) << ColourText(c);
    EXPECT_LT(ColorRed(c), 90) << ColourText(c);
}

TEST(ColorProfileTest, HowTheProfileIsStoredDecidesWhetherItCounts) {
    const TBytes adobe = AdobeRgbProfile();
    const TDecodedPicture untagged = Read(PatchesJpeg({}));
    // The reference for every accepted layout: whatever chunking is used, an accepted profile must
    // give exactly these pixels.
    const TFastDIB oneChunk = Shown(Read(PatchesJpeg(adobe)));
    TBytes broken = adobe;
    // The 128-byte ICC header is left alone; from there, every third byte becomes b*7+1 wrapped to
    // a byte. For example, 0x10 becomes 0x71.
    for (size_t i = 128; i < broken.size(); i += 3)
        broken[i] = uint8_t(broken[i] * 7 + 1);
    const TBytes plain = PatchesJpeg({});
    auto chunk = [&](int number, int count) {
        // Splits adobe into count near-equal pieces. For a 600-byte profile with count 3, chunk 2
        // covers bytes 200 to 400.
        const size_t from = adobe.size() * size_t(number - 1) / size_t(count);
        const size_t to = adobe.size() * size_t(number) / size_t(count);
        return IccSegment(number, count,
                          TBytes(adobe.begin() + long(from), adobe.begin() + long(to)));
    };
    // Segments go in behind the start of the file, so the last one inserted comes first.
    auto withChunks = [&](std::initializer_list<std::pair<int, int>> chunks) {
        TBytes file = plain;
        // Walking the list backwards makes the file order match the order written in the list.
        for (auto it = std::rbegin(chunks); it != std::rend(chunks); ++it)
            file = InsertJpegSegment(file, 0xE2, chunk(it->first, it->second));
        return file;
    };
    struct TCase {
        const char* Name;
        TBytes File;
        bool Converted;
    };
    const TCase cases[] = {
        {"three chunks in order", PatchesJpeg(adobe, 3), true},
        {"three chunks out of order", withChunks({{2, 3}, {3, 3}, {1, 3}}), true},
        {"the middle chunk missing", withChunks({{1, 3}, {3, 3}}), false},
        {"a chunk twice", withChunks({{1, 2}, {1, 2}, {2, 2}}), false},
        {"two halves that disagree on the count",
         InsertJpegSegments(plain, {{0xE2, chunk(1, 2)},
                                    {0xE2, IccSegment(2, 3,
                                                      TBytes(adobe.begin() + long(adobe.size() / 2),
                                                             adobe.end()))}}),
         false},
        {"a profile cut short", PatchesJpeg(TBytes(adobe.begin(), adobe.begin() + 200)), false},
        {"a damaged profile", PatchesJpeg(broken), false},
        {"bytes that are no profile", PatchesJpeg(TBytes(600, 0x5A)), false},
        {"a gray profile on colour pixels", PatchesJpeg(GrayGammaProfile(1.0)), false},
        {"sRGB", PatchesJpeg(SrgbProfile()), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDecodedPicture loaded;
        // Each damaged or refused layout must load without throwing.
        ASSERT_NO_THROW(loaded = Read(c.File));
        EXPECT_EQ(bool(loaded.PendingColors()), c.Converted);
        // Ignored profiles leave every pixel as in the file without one.
        EXPECT_TRUE(SameRaster(Shown(std::move(loaded)), c.Converted ? oneChunk : untagged));
    }
    // Close to sRGB is not sRGB: a profile that moves some gray by three levels counts; one that
    // moves none by more than a level costs nothing.
    EXPECT_TRUE(Read(PatchesJpeg(SrgbCurveProfile(2.47))).PendingColors());
    EXPECT_FALSE(Read(PatchesJpeg(SrgbCurveProfile(2.41))).PendingColors());
}

TEST(ColorProfileTest, GrayAndCmykFilesAreConvertedByTheirProfiles) {
    {
        SCOPED_TRACE("gray, linear");
        const TBytes linear = GrayGammaProfile(1.0);
        const TDecodedPicture untagged = Read(PatchesJpeg({}, 1, true));
        const TFastDIB shown = Shown(Read(PatchesJpeg(linear, 1, true)));
        for (int i = 0; i < kPatchCount; ++i) {
            const TPoint p = PatchMiddle(i);
            // The red channel of the untagged gray file is taken as the gray level fed to
            // LittleCMS.
            const uint8_t gray = ColorRed(untagged.Pixel(p.X, p.Y));
            const TColor want = LcmsToSrgb(linear, &gray, TYPE_GRAY_8);
            EXPECT_LE(ColourDistance(shown.Pixel(p.X, p.Y), want), 2)
                << "patch " << i << ": " << ColourText(shown.Pixel(p.X, p.Y)) << " against "
                << ColourText(want);
        }
        // A linear gray of a middle level is far lighter in sRGB.
        const TPoint mid = PatchMiddle(4);
        // Under a linear gray profile, a middle level must come out more than 30 levels lighter in
        // sRGB than the stored value.
        EXPECT_GT(ColorRed(shown.Pixel(mid.X, mid.Y)), ColorRed(untagged.Pixel(mid.X, mid.Y)) + 30);
    }
    {
        SCOPED_TRACE("CMYK");
        const TBytes cmyk = DarkCmykProfile();
        const TBytes file = PatchesJpeg(cmyk, 2, false, true);
        const TFastDIB shown = Shown(Read(file));
        // The decoded components as libjpeg gives them (stored inverted), through LittleCMS.
        TPlainJpeg jpeg(file);
        ASSERT_TRUE(jpeg.ReadHeader());
        // Asking libjpeg for CMYK output keeps the components raw, so the reference sees what the
        // reader itself gets.
        jpeg.Info().out_color_space = JCS_CMYK;
        ASSERT_TRUE(jpeg.Start());
        std::vector<uint8_t> row(size_t(jpeg.Info().output_width) * 4);
        JSAMPROW rows[1] = {row.data()};
        // After reading row k, output_scanline is k + 1, so the loop ends with row holding
        // scanline kPatch / 2. If kPatch / 2 is 20, rows 0 to 20 are read.
        while (jpeg.Info().output_scanline <= unsigned(kPatch / 2))
            ASSERT_TRUE(jpeg.ReadRows(rows, 1));
        for (int i = 0; i < kPatchCount; ++i) {
            const TPoint p = PatchMiddle(i);
            // TYPE_CMYK_8_REV tells LittleCMS that the components are stored inverted, as libjpeg
            // delivers them here.
            const TColor want = LcmsToSrgb(cmyk, &row[size_t(p.X) * 4], TYPE_CMYK_8_REV);
            EXPECT_LE(ColourDistance(shown.Pixel(p.X, p.Y), want), 2)
                << "patch " << i << ": " << ColourText(shown.Pixel(p.X, p.Y)) << " against "
                << ColourText(want);
        }
    }
}

TEST(ColorProfileTest, ABmpWithAnEmbeddedProfileIsShownInItsColours) {
    const TBytes adobe = AdobeRgbProfile();
    const TFastDIB patches = Patches();
    std::vector<std::vector<uint32_t>> rows24, rows8;
    std::vector<TRGBQuad> table;
    for (int i = 0; i < kPatchCount; ++i) {
        TRGBQuad q;
        q.Red = ColorRed(kPatches[i]);
        q.Green = ColorGreen(kPatches[i]);
        q.Blue = ColorBlue(kPatches[i]);
        table.push_back(q);
    }
    // rows24 packs each pixel with blue in the low byte, then green, then red. rows8 stores x /
    // kPatch, the patch number, as a palette index into table.
    for (int y = 0; y < patches.Height(); ++y) {
        rows24.emplace_back();
        rows8.emplace_back();
        for (int x = 0; x < patches.Width(); ++x) {
            const TColor c = patches.Pixel(x, y);
            rows24.back().push_back(uint32_t(ColorBlue(c)) | (uint32_t(ColorGreen(c)) << 8) |
                                    (uint32_t(ColorRed(c)) << 16));
            rows8.back().push_back(uint32_t(x / kPatch));
        }
    }
    auto bmp = [&](int bpp, const TBytes& profile) {
        TBmpFixture f;
        // 124 bytes is the size of the BMP V5 header, the header form that holds the profile
        // fields.
        f.InfoSize = 124;
        f.Width = patches.Width();
        f.Height = patches.Height();
        f.Bpp = bpp;
        f.Pixels = PackBmpRows(bpp == 8 ? rows8 : rows24, bpp);
        if (bpp == 8)
            f.Colors = table;
        f.Profile = profile;
        return BuildBmp(f);
    };
    TTempDir dir;
    // The 32-bit file meets the profile the 24-bit one left among the conversions kept, made
    // for pixels of three bytes: it must get one of its own.
    for (const int bpp : {24, 8, 32}) {
        SCOPED_TRACE(std::to_string(bpp) + " bits per pixel");
        TDecodedPicture shown;
        // The same three formats are loaded in turn. The 32-bit file comes after the 24-bit one,
        // which left a converter built for three-byte pixels among those kept.
        LoadPicture(dir.Write("adobe.bmp", bmp(bpp, adobe)), shown);
        FitPicture(shown, 10000, 10000);
        ExpectConverted(shown, patches, adobe);

        // A profile said to lie past the end of the file is no profile: the picture is as
        // without it.
        TBytes outside = bmp(bpp, adobe);
        // Declares the profile one byte larger than it is, so it reaches past the end of the file.
        PatchLe32(outside, kBmpProfileSizeAt, uint32_t(adobe.size() + 1));
        TDecodedPicture plain;
        LoadPicture(dir.Write("outside.bmp", outside), plain);
        FitPicture(plain, 10000, 10000);
        TDecodedPicture without;
        LoadPicture(dir.Write("plain.bmp", bmp(bpp, {})), without);
        // A profile that is out of range must leave exactly the pixels of the same BMP built
        // without a profile.
        EXPECT_TRUE(SameRaster(plain, without));
    }
}
