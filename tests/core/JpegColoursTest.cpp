// What the player sees: gray files within the game's 236 levels, and flat patches that keep
// their colours through every kind of file.

#include "JpegTestFiles.h"

#include "pictures/JpegReader.h"
#include "support/Rasters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace {

TEST(JpegReaderGray, QuantisedToAtMost236GrayLevels) {
    // A full ramp from black to white asks for more levels than the quantiser may give.
    const TFastDIB ramp = GrayRamp(40);
    TJpegWriteOptions options;
    options.Grayscale = true;
    const TBytes bytes = EncodeJpeg(ramp, options);
    TDecodedPicture dib;
    ReadJpeg(bytes.data(), bytes.size(), dib, false);
    ASSERT_EQ(dib.Bpp(), 8);
    // The set drops repeated indices, so its size is the number of distinct levels the decoder
    // used across every row.
    std::set<uint8_t> used;
    for (int y = 0; y < dib.Height(); ++y)
        used.insert(dib.Scanline(y), dib.Scanline(y) + dib.Width());
    EXPECT_LE(used.size(), 236u);
    EXPECT_GT(used.size(), 100u) << "the ramp should keep most of its levels";
    // Only entries the pixels use are checked, and each must be a pure gray with equal red, green
    // and blue.
    for (uint8_t index : used) {
        const TRGBQuad& q = dib.Colors()[index];
        EXPECT_EQ(q.Red, q.Green) << "entry " << int(index);
        EXPECT_EQ(q.Red, q.Blue) << "entry " << int(index);
    }
    // The ramp still runs from dark to light.
    EXPECT_LT(ColorRed(dib.Pixel(2, 20)), 16);
    // The sample points sit near the two ends at row 20; the thresholds leave room for a quantised
    // level near black and near white.
    EXPECT_GT(ColorRed(dib.Pixel(253, 20)), 239);
}

// Flat patches of known colours come back close to what was written, whatever the file's kind.
struct TRoundTripCase {
    const char* Name;
    // Writer settings that choose the kind of file under test.
    TJpegWriteOptions Options;
    int Bpp; // of the image written
    // Passed to ReadJpeg; with it set, colour files also come back at 8 bits with a palette.
    bool QuantizeAll;
    // Largest allowed difference per channel; the quantised case is given 16 instead of 8.
    int Tolerance;
};
// Gives gtest the case name to print instead of dumping the struct's bytes in failure messages.
void PrintTo(const TRoundTripCase& c, std::ostream* os) {
    *os << c.Name;
}

class JpegRoundTrip : public testing::TestWithParam<TRoundTripCase> {};

TEST_P(JpegRoundTrip, PatchesKeepTheirColours) {
    const TRoundTripCase& c = GetParam();
    const TColor patches[] = {RGBColor(255, 0, 0),   RGBColor(0, 200, 0),
                              RGBColor(20, 40, 230), RGBColor(255, 255, 255),
                              RGBColor(60, 60, 60),  RGBColor(250, 200, 40)};
    // The count follows the array, here 6, so the picture is 192 by 32 pixels with one 32-pixel
    // strip per colour.
    const int side = 32, count = int(sizeof(patches) / sizeof(patches[0]));
    TFastDIB picture;
    picture.SetSize(side * count, side, c.Bpp);
    for (int i = 0; i < count; ++i)
        FillRect(picture, {i * side, 0, (i + 1) * side, side}, patches[i]);
    const TBytes bytes = EncodeJpeg(picture, c.Options);
    TDecodedPicture dib;
    ReadJpeg(bytes.data(), bytes.size(), dib, c.QuantizeAll);
    ASSERT_EQ(dib.Width(), picture.Width());
    ASSERT_EQ(dib.Height(), picture.Height());
    // The whole condition is tested before `?:`: CMYK files come back at 24 bits, and otherwise
    // quantising or a grayscale file gives 8. For example, the Grayscale case gives 8, while
    // Colour24 gives 24.
    EXPECT_EQ(dib.Bpp(), c.Options.Cmyk || !(c.QuantizeAll || c.Options.Grayscale) ? 24 : 8);
    for (int i = 0; i < count; ++i) {
        TColor want = patches[i];
        if (c.Options.Grayscale) {
            // Integer luma with weights 299, 587 and 114 per thousand, plus 500 to round to
            // nearest. For example, pure red gives (76245 + 500) / 1000 = 76.
            const int y =
                (299 * ColorRed(want) + 587 * ColorGreen(want) + 114 * ColorBlue(want) + 500) /
                1000;
            want = RGBColor(uint8_t(y), uint8_t(y), uint8_t(y));
        }
        // Each strip is sampled at its centre, 16 pixels from every edge, away from the borders
        // where compression blends neighbouring colours.
        const TColor got = dib.Pixel(i * side + side / 2, side / 2);
        EXPECT_NEAR(ColorRed(got), ColorRed(want), c.Tolerance) << "patch " << i;
        EXPECT_NEAR(ColorGreen(got), ColorGreen(want), c.Tolerance) << "patch " << i;
        EXPECT_NEAR(ColorBlue(got), ColorBlue(want), c.Tolerance) << "patch " << i;
    }
}

// The naming lambda turns each Name into the test's suffix, so a failure reads as, for example,
// PatchesKeepTheirColours/Cmyk.
INSTANTIATE_TEST_SUITE_P(
    JpegKinds, JpegRoundTrip,
    testing::Values(TRoundTripCase{"Colour24", Options(false, false, true, false), 24, false, 8},
                    TRoundTripCase{"Colour32", Options(false, false, true, false), 32, false, 8},
                    TRoundTripCase{"Colour444", Options(false, false, false, false), 24, false, 8},
                    TRoundTripCase{"Progressive", Options(true, false, true, false), 24, false, 8},
                    TRoundTripCase{"Grayscale", Options(false, true, true, false), 24, false, 8},
                    TRoundTripCase{"Cmyk", Options(false, false, true, true), 24, false, 8},
                    TRoundTripCase{"Cmyk32", Options(false, false, true, true), 32, false, 8},
                    TRoundTripCase{"Quantized", Options(false, false, true, false), 24, true, 16}),
    [](const testing::TestParamInfo<TRoundTripCase>& info) { return info.param.Name; });

} // namespace
