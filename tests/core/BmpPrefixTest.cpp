// Every prefix of a bitmap: it fails cleanly while the headers are cut, and reads what it has
// once the pixels begin.

#include "BmpTestFiles.h"

#include "core/QdrError.h"
#include "pictures/BmpReader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

struct TPrefixCase {
    std::string Name;
    std::vector<uint8_t> File;
    bool RunLength;
    bool TopDown;
};

std::vector<TPrefixCase> PrefixCases() {
    return {
        {"Bits8", Valid(Fixture(40, 3, 2, 8), kIndex8), false, false},
        {"Bits4Info12", Valid(Fixture(12, 3, 2, 4), kIndex4), false, false},
        {"Bits1", Valid(Fixture(40, 3, 2, 1), kIndex1), false, false},
        {"Bits16Masks565", Valid(WithMasks(Fixture(40, 3, 2, 16), kMask565), k565), false, false},
        {"Bits24TopDown", Valid(Fixture(40, 3, -2, 24), kRgb24), false, true},
        {"Bits32Masks101010Info124", Valid(WithMasks(Fixture(124, 3, 2, 32), kMask101010), kRgb24),
         false, false},
        {"Rle8", RunLengthBmp(6, 4, 8, kRle8Stream), true, false},
        {"Rle4", RunLengthBmp(7, 3, 4, kRle4Stream), true, false},
    };
}

// The colour of a pixel never written: index 0, or all channels 0.
TColor UnwrittenColor(const TFastDIB& like) {
    TFastDIB blank;
    blank.SetSize(1, 1, like.Bpp());
    if (like.Bpp() <= 8)
        blank.Colors() = like.Colors();
    if (like.Bpp() == 16)
        blank.SetBitFields(like.RedBits(), like.GreenBits(), like.BlueBits());
    return blank.Pixel(0, 0);
}

class BmpPrefixTest : public ::testing::TestWithParam<TPrefixCase> {};

TEST_P(BmpPrefixTest, EveryPrefixFailsCleanlyOrReadsWhatItHas) {
    const TPrefixCase& c = GetParam();
    TDecodedPicture full;
    ReadBmp(c.File.data(), c.File.size(), full);
    const TColor unwritten = UnwrittenColor(full);
    const size_t offset = ReadLe32(c.File, kBmpDataOffsetAt);
    const size_t lineBytes = size_t(full.BytesPerLine());

    for (size_t n = 0; n <= c.File.size(); ++n) {
        SCOPED_TRACE("prefix of " + std::to_string(n) + " bytes");
        // Each prefix in a buffer of exactly its size.
        const std::vector<uint8_t> prefix(c.File.begin(), c.File.begin() + std::ptrdiff_t(n));
        TDecodedPicture dib;
        bool failed = false;
        try {
            ReadBmp(prefix.data(), prefix.size(), dib);
        } catch (const EQdrError&) {
            failed = true;
        }
        // Everything up to the pixels is needed; the pixels may be cut anywhere.
        ASSERT_EQ(failed, n < offset);
        if (failed)
            continue;
        ASSERT_EQ(dib.Width(), full.Width());
        ASSERT_EQ(dib.Height(), full.Height());
        ASSERT_EQ(dib.Bpp(), full.Bpp());
        for (int y = 0; y < dib.Height(); ++y) {
            const size_t fileRow = size_t(c.TopDown ? y : dib.Height() - 1 - y);
            const size_t rowStart = offset + fileRow * lineBytes;
            for (int x = 0; x < dib.Width(); ++x) {
                const TColor got = dib.Pixel(x, y);
                if (c.RunLength) {
                    // A run is either decoded whole from the bytes present or not at all.
                    ASSERT_TRUE(got == full.Pixel(x, y) || got == unwritten)
                        << "pixel " << x << "," << y;
                } else if (rowStart + lineBytes <= n) {
                    ASSERT_EQ(got, full.Pixel(x, y)) << "pixel " << x << "," << y;
                } else if (rowStart >= n) {
                    ASSERT_EQ(got, unwritten) << "pixel " << x << "," << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BmpFixtures, BmpPrefixTest, ::testing::ValuesIn(PrefixCases()),
                         [](const ::testing::TestParamInfo<TPrefixCase>& info) {
                             return info.param.Name;
                         });

} // namespace
