/*
 * Builds the colour tests' starting picture: a row of six flat 16-pixel patches, encoded as a JPEG
 * that carries a given profile. The file is decoded back at 24 bits and passed through the board's
 * fitting. ExpectConverted samples each patch at its middle column. It compares the shown pixel
 * with the untagged file's pixel run through the reference profile conversion.
 */
#include "ProfileTestFiles.h"

#include "pictures/JpegReader.h"
#include "pictures/QdrUtils.h"
#include "support/LcmsReference.h"
#include "support/Rasters.h"
#include "writers/PictureWriters.h"

#include <gtest/gtest.h>

const TColor kPatches[6] = {RGBColor(200, 40, 30),   RGBColor(30, 180, 60),
                            RGBColor(40, 60, 210),   RGBColor(230, 220, 90),
                            RGBColor(128, 128, 128), RGBColor(250, 250, 250)};

TFastDIB Patches() {
    TFastDIB dib;
    // The strip is 96 x 16 at 24 bits, and patch i covers columns 16i to 16i+15.
    dib.SetSize(kPatch * kPatchCount, kPatch, 24);
    for (int i = 0; i < kPatchCount; ++i)
        for (int y = 0; y < kPatch; ++y)
            for (int x = 0; x < kPatch; ++x)
                dib.SetPixel(i * kPatch + x, y, kPatches[i]);
    return dib;
}

TBytes PatchesJpeg(const TBytes& profile, int chunks, bool grayscale, bool cmyk) {
    TJpegWriteOptions options;
    options.Quality = 100;
    // Colour is kept at full resolution, so chroma is not averaged across two neighbouring
    // patches.
    options.Subsample420 = false;
    options.Grayscale = grayscale;
    options.Cmyk = cmyk;
    options.IccProfile = profile;
    options.IccChunks = chunks;
    return EncodeJpeg(Patches(), options);
}

TPoint PatchMiddle(int i) {
    // For example, patch 2 gives (40, 8).
    return {i * kPatch + kPatch / 2, kPatch / 2};
}

TDecodedPicture Read(const TBytes& file) {
    TDecodedPicture dib;
    ReadJpeg(file.data(), file.size(), dib, false);
    dib.ConvertTo24();
    return dib;
}

TFastDIB Shown(TDecodedPicture dib) {
    FitPicture(dib, 10000, 10000);
    return std::move(dib);
}

void ExpectConverted(const TFastDIB& shown, const TFastDIB& untagged, const TBytes& profile) {
    // Each patch in its first, middle and last row, so that no row is left unconverted.
    for (int i = 0; i < kPatchCount; ++i)
        for (const int y : {0, kPatch / 2, kPatch - 1}) {
            const int x = PatchMiddle(i).X;
            const TColor want = LcmsRgbToSrgb(profile, untagged.Pixel(x, y));
            // Integer division maps x to the same relative place when shown differs in size; with
            // equal sizes x maps to itself.
            const TColor got = shown.Pixel(x * shown.Width() / untagged.Width(),
                                           y * shown.Height() / untagged.Height());
            EXPECT_LE(ColourDistance(got, want), 2)
                << "patch " << i << ", row " << y << ": " << ColourText(got) << " against "
                << ColourText(want);
        }
}
