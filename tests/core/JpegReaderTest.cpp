// The reader's pixels are libjpeg's own: every kind of file decoded by the game and by plain
// libjpeg calls gives the same rows and colour table.

#include "JpegTestFiles.h"

#include "pictures/JpegReader.h"
#include "support/PlainJpeg.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

TJpegWriteOptions Ycck() {
    TJpegWriteOptions o = Options(false, false, true, true);
    o.Ycck = true;
    return o;
}

// --- An independent decode with plain libjpeg calls ---

enum class TRefMode { Rgb, Gray236, Rgb236, Cmyk };

struct TRefPicture {
    int Width = 0;
    int Height = 0;
    int Components = 0;
    bool Adobe = false;
    TBytes Rows;                               // packed, Components bytes per pixel
    std::vector<std::array<uint8_t, 3>> Table; // red, green, blue
};

// libjpeg's defaults, with the output colour space and quantisation of the mode.
bool DecodeWithLibjpeg(const TBytes& bytes, TRefMode mode, TRefPicture& out) {
    TPlainJpeg jpeg(bytes);
    jpeg_decompress_struct& info = jpeg.Info();
    if (!jpeg.ReadHeader())
        return false;
    switch (mode) {
    case TRefMode::Rgb:
        info.out_color_space = JCS_RGB;
        break;
    case TRefMode::Gray236:
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = 236;
        break;
    case TRefMode::Rgb236:
        info.out_color_space = JCS_RGB;
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = 236;
        break;
    case TRefMode::Cmyk:
        info.out_color_space = JCS_CMYK;
        break;
    }
    if (!jpeg.Start())
        return false;
    out.Width = int(info.output_width);
    out.Height = int(info.output_height);
    out.Components = info.output_components;
    out.Adobe = info.saw_Adobe_marker;
    const size_t stride = size_t(out.Width) * size_t(out.Components);
    out.Rows.assign(stride * size_t(out.Height), 0);
    std::vector<JSAMPROW> rows(size_t(out.Height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = out.Rows.data() + stride * y;
    if (!jpeg.ReadRows(rows.data(), info.output_height))
        return false;
    if (info.quantize_colors)
        for (int i = 0; i < info.actual_number_of_colors; ++i) {
            const uint8_t r = info.colormap[0][i];
            out.Table.push_back(
                info.out_color_components == 1
                    ? std::array<uint8_t, 3>{r, r, r}
                    : std::array<uint8_t, 3>{r, info.colormap[1][i], info.colormap[2][i]});
        }
    return jpeg.Finish();
}

// The blue, green, red row the game should show for a reference row.
TBytes ExpectedBgrRow(const TRefPicture& ref, int y) {
    TBytes row(size_t(ref.Width) * 3);
    const uint8_t* s = ref.Rows.data() + size_t(y) * size_t(ref.Width) * size_t(ref.Components);
    for (int x = 0; x < ref.Width; ++x, s += ref.Components) {
        uint8_t* d = &row[size_t(x) * 3];
        if (ref.Components == 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        } else {
            // Four components as djpeg writes them to a PPM file, with or without Adobe's
            // marker: inverted components, c * k / 255 rounded to the nearest value.
            for (int i = 0; i < 3; ++i)
                d[i] = uint8_t(std::lround(double(s[2 - i]) * double(s[3]) / 255.0));
        }
    }
    return row;
}

void ExpectMatchesReference(const TFastDIB& dib, const TRefPicture& ref, TRefMode mode) {
    ASSERT_EQ(dib.Width(), ref.Width);
    ASSERT_EQ(dib.Height(), ref.Height);
    if (mode == TRefMode::Rgb || mode == TRefMode::Cmyk) {
        ASSERT_EQ(dib.Bpp(), 24);
        for (int y = 0; y < ref.Height; ++y) {
            const TBytes expected = ExpectedBgrRow(ref, y);
            ASSERT_EQ(0, std::memcmp(dib.Scanline(y), expected.data(), expected.size()))
                << "row " << y;
        }
        return;
    }
    ASSERT_EQ(dib.Bpp(), 8);
    for (int y = 0; y < ref.Height; ++y)
        ASSERT_EQ(0, std::memcmp(dib.Scanline(y), ref.Rows.data() + size_t(y) * size_t(ref.Width),
                                 size_t(ref.Width)))
            << "row " << y;
    ASSERT_EQ(dib.Colors().size(), 256u);
    for (size_t i = 0; i < 256; ++i) {
        const TRGBQuad& q = dib.Colors()[i];
        const std::array<uint8_t, 3> want =
            i < ref.Table.size() ? ref.Table[i] : std::array<uint8_t, 3>{0, 0, 0};
        EXPECT_EQ(q.Red, want[0]) << "entry " << i;
        EXPECT_EQ(q.Green, want[1]) << "entry " << i;
        EXPECT_EQ(q.Blue, want[2]) << "entry " << i;
    }
}

// --- The decoded pixels are libjpeg's own ---

struct TIdentityCase {
    const char* Name;
    TJpegWriteOptions Options;
    bool QuantizeAll;
    // The Adobe marker removed, so the four components read as plain CMYK.
    bool StripAdobe;
};
void PrintTo(const TIdentityCase& c, std::ostream* os) {
    *os << c.Name;
}

class JpegReaderIdentity : public testing::TestWithParam<TIdentityCase> {};

TEST_P(JpegReaderIdentity, EqualsPlainLibjpegDecode) {
    const TIdentityCase& c = GetParam();
    TBytes bytes = SceneJpeg(c.Options);
    ASSERT_GT(bytes.size(), 2u * 4096u) << "the file should span several blocks";
    if (c.StripAdobe)
        RemoveSegment(bytes, 0xEE);
    const TRefMode mode = c.Options.Cmyk        ? TRefMode::Cmyk
                          : c.Options.Grayscale ? TRefMode::Gray236
                          : c.QuantizeAll       ? TRefMode::Rgb236
                                                : TRefMode::Rgb;
    TRefPicture ref;
    ASSERT_TRUE(DecodeWithLibjpeg(bytes, mode, ref));
    ASSERT_EQ(ref.Adobe, c.Options.Cmyk && !c.StripAdobe);
    TDecodedPicture dib;
    ReadJpeg(bytes.data(), bytes.size(), dib, c.QuantizeAll);
    ExpectMatchesReference(dib, ref, mode);
}

INSTANTIATE_TEST_SUITE_P(
    JpegFiles, JpegReaderIdentity,
    testing::Values(
        TIdentityCase{"Baseline420", Options(false, false, true, false), false, false},
        TIdentityCase{"Baseline444", Options(false, false, false, false), false, false},
        TIdentityCase{"Progressive420", Options(true, false, true, false), false, false},
        TIdentityCase{"Progressive444", Options(true, false, false, false), false, false},
        TIdentityCase{"Grayscale", Options(false, true, true, false), false, false},
        TIdentityCase{"GrayProgressive", Options(true, true, true, false), false, false},
        TIdentityCase{"CmykAdobe", Options(false, false, true, true), false, false},
        TIdentityCase{"CmykPlain", Options(false, false, true, true), false, true},
        TIdentityCase{"Ycck", Ycck(), false, false},
        TIdentityCase{"QuantizedBaseline", Options(false, false, true, false), true, false},
        TIdentityCase{"QuantizedProgressive", Options(true, false, false, false), true, false},
        TIdentityCase{"QuantizedGrayscale", Options(false, true, true, false), true, false},
        TIdentityCase{"QuantizedCmykStays24", Options(false, false, true, true), true, false}),
    [](const testing::TestParamInfo<TIdentityCase>& info) { return info.param.Name; });

// Markers the decoder is not interested in are skipped through the source; skips that end inside
// the block, on its end, one past it and several blocks further must all land on the next marker.
class JpegReaderSkip : public testing::TestWithParam<size_t> {};

TEST_P(JpegReaderSkip, LongSegmentIsSkippedAcrossBlocks) {
    const TBytes plain = SceneJpeg();
    const TBytes padded = WithAppSegment(plain, GetParam());
    TRefPicture ref;
    ASSERT_TRUE(DecodeWithLibjpeg(plain, TRefMode::Rgb, ref));
    TDecodedPicture dib;
    ReadJpeg(padded.data(), padded.size(), dib, false);
    ExpectMatchesReference(dib, ref, TRefMode::Rgb);
}

// The first block holds 4096 bytes; start-of-image, marker and length take six of them.
INSTANTIATE_TEST_SUITE_P(JpegPayloadSizes, JpegReaderSkip,
                         testing::Values(size_t(10), size_t(4089), size_t(4090), size_t(4091),
                                         size_t(4090 + 4096), size_t(20000), size_t(65533)),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return "Payload" + std::to_string(info.param);
                         });

} // namespace
