#include "pictures/JpegReader.h"
#include "core/QdrError.h"
#include "support/PlainJpeg.h"
#include "writers/PictureWriters.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
// jerror.h needs jpeglib.h, which PlainJpeg.h brings.
#include <jerror.h>

namespace {

using TBytes = std::vector<uint8_t>;

// Gradients, a checkerboard and a little texture: enough detail that the file spans several
// 4096-byte blocks, and a size that is no multiple of the 16-pixel blocks of 4:2:0.
TFastDIB MakeScene() {
    const int width = 200, height = 150;
    TFastDIB dib;
    dib.SetSize(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int texture = ((x * 7 + y * 13) % 17) * 3;
            const uint8_t r = uint8_t(x * 200 / width + texture);
            const uint8_t g = uint8_t(y * 200 / height + texture);
            const uint8_t b = uint8_t((x / 8 + y / 8) % 2 ? 210 : 30);
            dib.SetPixel(x, y, RGBColor(r, g, b));
        }
    return dib;
}

TBytes SceneJpeg(const TJpegWriteOptions& options = {}) {
    return EncodeJpeg(MakeScene(), options);
}

TJpegWriteOptions Options(bool progressive, bool grayscale, bool subsample420, bool cmyk) {
    TJpegWriteOptions o;
    o.Progressive = progressive;
    o.Grayscale = grayscale;
    o.Subsample420 = subsample420;
    o.Cmyk = cmyk;
    return o;
}

TJpegWriteOptions Ycck() {
    TJpegWriteOptions o = Options(false, false, true, true);
    o.Ycck = true;
    return o;
}

// A file of n components of no named colour space.
TBytes OtherComponentsJpeg(int n, bool progressive) {
    TJpegWriteOptions o;
    o.OtherComponents = n;
    o.Progressive = progressive;
    return SceneJpeg(o);
}

// Offset of the 0xFF of the first marker segment of this type before the scan data, or -1.
long FindSegment(const TBytes& bytes, uint8_t marker) {
    size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        if (bytes[at + 1] == marker)
            return long(at);
        if (bytes[at + 1] == JPEG_EOI || bytes[at + 1] == 0xDA)
            break;
        at += 2 + (size_t(bytes[at + 2]) << 8) + bytes[at + 3];
    }
    return -1;
}

long RequireSegment(const TBytes& bytes, uint8_t marker) {
    const long at = FindSegment(bytes, marker);
    if (at < 0)
        throw std::runtime_error("fixture lacks marker " + std::to_string(marker));
    return at;
}

void RemoveSegment(TBytes& bytes, uint8_t marker) {
    const long at = RequireSegment(bytes, marker);
    const size_t length = 2 + (size_t(bytes[size_t(at) + 2]) << 8) + bytes[size_t(at) + 3];
    bytes.erase(bytes.begin() + at, bytes.begin() + at + long(length));
}

// An APP9 segment carrying payloadSize bytes, put right behind the start-of-image marker. The
// payload is full of end-of-image markers, so a reader that loses its place in it stops there.
TBytes WithAppSegment(const TBytes& bytes, size_t payloadSize) {
    TBytes segment = {0xFF, 0xE9, uint8_t((payloadSize + 2) >> 8),
                      uint8_t((payloadSize + 2) & 0xFF)};
    for (size_t i = 0; i < payloadSize; ++i)
        segment.push_back(i % 2 ? JPEG_EOI : 0xFF);
    TBytes out(bytes.begin(), bytes.begin() + 2);
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), bytes.begin() + 2, bytes.end());
    return out;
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
    TFastDIB dib;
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
    TFastDIB dib;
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

// --- Errors and their numbers ---

struct TErrorCase {
    const char* Name;
    std::function<void(TBytes&)> Spoil;
    int Code; // in the interface-61 table
};
void PrintTo(const TErrorCase& c, std::ostream* os) {
    *os << c.Name;
}

void SetAt(TBytes& bytes, uint8_t marker, size_t offset, uint8_t value) {
    bytes[size_t(RequireSegment(bytes, marker)) + offset] = value;
}

const TErrorCase kErrorCases[] = {
    {"TextFile",
     [](TBytes& b) {
         const std::string text = "This is a note, not a picture.\r\n";
         b.assign(text.begin(), text.end());
     },
     52},
    {"Empty", [](TBytes& b) { b.clear(); }, 41},
    {"OneByte", [](TBytes& b) { b.resize(1); }, 52},
    {"ImageMissing",
     [](TBytes& b) {
         b = {0xFF, 0xD8, 0xFF, 0xD9};
     },
     50},
    // More Huffman code lengths than a table can hold.
    {"HuffmanCounts",
     [](TBytes& b) {
         for (size_t i = 5; i < 21; ++i)
             SetAt(b, 0xC4, i, 0xFF);
     },
     28},
    {"HuffmanTableIndex", [](TBytes& b) { SetAt(b, 0xC4, 4, 0x05); }, 29},
    {"QuantTableIndex", [](TBytes& b) { SetAt(b, 0xDB, 4, 0x07); }, 30},
    {"FrameWithoutComponents", [](TBytes& b) { SetAt(b, 0xC0, 9, 0); }, 31},
    {"FrameWidthZero",
     [](TBytes& b) {
         SetAt(b, 0xC0, 7, 0);
         SetAt(b, 0xC0, 8, 0);
     },
     31},
    {"TwelveBitPrecision", [](TBytes& b) { SetAt(b, 0xC0, 4, 12); }, 13},
    {"SamplingFactorZero", [](TBytes& b) { SetAt(b, 0xC0, 11, 0x00); }, 16},
    {"HeightTooBig",
     [](TBytes& b) {
         SetAt(b, 0xC0, 5, 0xFF);
         SetAt(b, 0xC0, 6, 0xFF);
     },
     40},
    {"ScanOfUnknownComponent", [](TBytes& b) { SetAt(b, 0xDA, 5, 0x09); }, 5},
    // Files of other component counts keep libjpeg's defaults, so the data's own fault shows
    // (asked for blue-green-red output, libjpeg would stop at the conversion instead).
    {"TwoComponentsUndefinedQuantTable",
     [](TBytes& b) {
         b = OtherComponentsJpeg(2, false);
         SetAt(b, 0xC0, 15, 3);
     },
     51},
    {"EightComponentsBadProgression",
     [](TBytes& b) {
         b = OtherComponentsJpeg(8, true);
         SetAt(b, 0xDA, 8, 5); // a DC scan that reaches into the AC coefficients
     },
     14},
    // Tiny files claiming huge pictures fail while the decoder starts.
    {"ClaimDeepProgressive",
     [](TBytes& b) { b = ClaimingJpeg(3617, 64508, 4, TJpegFault::BadScanLength); }, 9},
    {"ClaimWideBaseline",
     [](TBytes& b) { b = ClaimingJpeg(65285, 1535, 3, TJpegFault::UndefinedQuantTable); }, 51},
};

class JpegReaderErrors : public testing::TestWithParam<TErrorCase> {};

TEST_P(JpegReaderErrors, ReportsTheOldTableNumber) {
    TBytes bytes = SceneJpeg();
    GetParam().Spoil(bytes);
    TFastDIB dib;
    try {
        ReadJpeg(bytes.data(), bytes.size(), dib, false);
        FAIL() << "no error";
    } catch (const EQdrError& e) {
        EXPECT_EQ(std::string(e.what()), "JPEG error #" + std::to_string(GetParam().Code));
    }
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_EQ(dib.Bpp(), 0);
}

INSTANTIATE_TEST_SUITE_P(JpegCorruptions, JpegReaderErrors, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<TErrorCase>& info) {
                             return info.param.Name;
                         });

struct TCodePair {
    int Installed;
    int Old;
};

TEST(JpegMessageCodes, TranslatesByName) {
    const TCodePair pairs[] = {
        {JMSG_NOMESSAGE, 0},      {JERR_ARITH_NOTIMPL, 1},    {JERR_BAD_COMPONENT_ID, 5},
        {JERR_BAD_PRECISION, 13}, {JERR_BAD_SAMPLING, 16},    {JERR_BAD_HUFF_TABLE, 28},
        {JERR_DHT_INDEX, 29},     {JERR_EMPTY_IMAGE, 31},     {JERR_IMAGE_TOO_BIG, 40},
        {JERR_INPUT_EMPTY, 41},   {JERR_NO_IMAGE, 50},        {JERR_NO_SOI, 52},
        {JERR_OUT_OF_MEMORY, 53}, {JERR_SOF_UNSUPPORTED, 59}, {JERR_XMS_WRITE, 71},
        {JMSG_VERSION, 73},       {JWRN_JPEG_EOF, 116},       {JWRN_TOO_MUCH_DATA, 119},
    };
    for (const TCodePair& p : pairs)
        EXPECT_EQ(JpegMessageCode61(p.Installed), p.Old) << "installed code " << p.Installed;
}

TEST(JpegMessageCodes, MessagesTheOldTableLacksKeepTheirCode) {
    const int codes[] = {
        JERR_BAD_DCT_COEF, JERR_BAD_CROP_SPEC, JWRN_BOGUS_ICC, -1, JMSG_LASTMSGCODE, 1000};
    for (int code : codes)
        EXPECT_EQ(JpegMessageCode61(code), code);
}

// --- Damaged files and the image they leave ---

struct TTruncationCase {
    const char* Name;
    TJpegWriteOptions Options;
    bool Sequential; // the top rows are complete in the first half of the file
};
void PrintTo(const TTruncationCase& c, std::ostream* os) {
    *os << c.Name;
}

class JpegReaderTruncated : public testing::TestWithParam<TTruncationCase> {};

TEST_P(JpegReaderTruncated, HalfAFileLoadsAtFullSize) {
    const TBytes whole = SceneJpeg(GetParam().Options);
    const TBytes half(whole.begin(), whole.begin() + long(whole.size() / 2));
    TFastDIB full, cut;
    ReadJpeg(whole.data(), whole.size(), full, false);
    ASSERT_NO_THROW(ReadJpeg(half.data(), half.size(), cut, false));
    EXPECT_EQ(cut.Width(), full.Width());
    EXPECT_EQ(cut.Height(), full.Height());
    EXPECT_EQ(cut.Bpp(), full.Bpp());
    if (GetParam().Sequential) {
        EXPECT_EQ(0, std::memcmp(cut.Scanline(0), full.Scanline(0), size_t(full.BytesPerLine())));
    }
}

// Every prefix is copied into a buffer of exactly its size, so that a sanitizer build catches any
// read past its end.
TEST_P(JpegReaderTruncated, EveryPrefixLoadsOrFailsCleanly) {
    const TBytes whole = SceneJpeg(GetParam().Options);
    TFastDIB full;
    ReadJpeg(whole.data(), whole.size(), full, false);
    int loaded = 0;
    for (size_t length = 0; length < whole.size(); length += 97) {
        const TBytes prefix(whole.begin(), whole.begin() + long(length));
        TFastDIB dib;
        try {
            ReadJpeg(prefix.data(), prefix.size(), dib, false);
            ++loaded;
            EXPECT_EQ(dib.Width(), full.Width()) << "prefix " << length;
            EXPECT_EQ(dib.Height(), full.Height()) << "prefix " << length;
        } catch (const EQdrError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("JPEG error #", 0), 0u) << e.what();
            EXPECT_TRUE(dib.IsEmpty());
        }
    }
    EXPECT_GT(loaded, 0);
}

INSTANTIATE_TEST_SUITE_P(
    JpegFiles, JpegReaderTruncated,
    testing::Values(TTruncationCase{"Baseline", Options(false, false, true, false), true},
                    TTruncationCase{"Progressive", Options(true, false, true, false), false},
                    TTruncationCase{"Grayscale", Options(false, true, true, false), true},
                    TTruncationCase{"Cmyk", Options(false, false, true, true), true}),
    [](const testing::TestParamInfo<TTruncationCase>& info) { return info.param.Name; });

TEST(JpegReaderTruncated, PrefixesOfALongSkippedSegment) {
    const TBytes whole = WithAppSegment(SceneJpeg(), 9000);
    for (size_t length = 0; length < whole.size(); length += 97) {
        const TBytes prefix(whole.begin(), whole.begin() + long(length));
        TFastDIB dib;
        try {
            ReadJpeg(prefix.data(), prefix.size(), dib, false);
        } catch (const EQdrError&) {
            EXPECT_TRUE(dib.IsEmpty());
        }
    }
}

// A Huffman table of impossible counts between the last scan and the end of the file.
void PutBadTableBehindTheScan(TBytes& b) {
    b.resize(b.size() - 2);
    const TBytes table = {0xFF, 0xC4, 0x00, 0x13, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    b.insert(b.end(), table.begin(), table.end());
    b.push_back(0xFF);
    b.push_back(JPEG_EOI);
}

struct TFailureCase {
    const char* Name;
    std::function<void(TBytes&)> Spoil;
    const char* Message; // nullptr: the picture is refused before the decoder has a say
};
void PrintTo(const TFailureCase& c, std::ostream* os) {
    *os << c.Name;
}

const TFailureCase kFailureCases[] = {
    {"TextFile", [](TBytes& b) { b.assign(40, 'x'); }, "JPEG error #52"},
    {"Empty", [](TBytes& b) { b.clear(); }, "JPEG error #41"},
    {"BadHuffmanTable",
     [](TBytes& b) {
         for (size_t i = 5; i < 21; ++i)
             SetAt(b, 0xC4, i, 0xFF);
     },
     "JPEG error #28"},
    // Every row is decoded before the bad table behind the scan stops the load.
    {"BadTableAfterTheScan", [](TBytes& b) { PutBadTableBehindTheScan(b); }, "JPEG error #28"},
    // Decoded to the end like any other file, so the fault is what is reported.
    {"TwoComponentsBadTableAfterTheScan",
     [](TBytes& b) {
         b = OtherComponentsJpeg(2, false);
         PutBadTableBehindTheScan(b);
     },
     "JPEG error #28"},
    // Refused before the decoder reads the scans into buffers of the size claimed (several GB).
    {"ProgressiveClaimingTooMuch",
     [](TBytes& b) { b = ClaimingJpeg(20000, 20000, 3, TJpegFault::BadScanLength); },
     "картинка размером 20000 x 20000 пикселей больше предела игры в 268 мегапикселей"},
    // Fine for the decoder, but no colours the game can show.
    {"TwoComponents", [](TBytes& b) { b = OtherComponentsJpeg(2, false); },
     "число цветовых компонентов 2, а игра показывает картинки из 1 (серые), 3 (цветные) или 4 "
     "(CMYK) компонентов"},
    {"ClaimWideBaseline",
     [](TBytes& b) { b = ClaimingJpeg(65285, 1535, 3, TJpegFault::UndefinedQuantTable); },
     "JPEG error #51"},
    // Fine for the decoder, too large for the game to hold.
    {"PictureTooLarge",
     [](TBytes& b) {
         for (size_t i = 5; i < 9; ++i)
             SetAt(b, 0xC0, i, 0xFD);
     },
     nullptr},
};

class JpegReaderFailure : public testing::TestWithParam<TFailureCase> {};

TEST_P(JpegReaderFailure, LeavesTheImageAsItWas) {
    TBytes bytes = SceneJpeg();
    GetParam().Spoil(bytes);
    TFastDIB dib;
    dib.SetSize(7, 5, 8);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            dib.Scanline(y)[x] = uint8_t(x * 5 + y);
    dib.Colors()[3] = TRGBQuad{1, 2, 3, 0};
    const TBytes pixelsBefore(dib.Bits(), dib.Bits() + dib.SizeImage());

    try {
        ReadJpeg(bytes.data(), bytes.size(), dib, false);
        ADD_FAILURE() << "no error";
    } catch (const EQdrError& e) {
        if (GetParam().Message)
            EXPECT_EQ(std::string(e.what()), GetParam().Message);
        else
            EXPECT_NE(std::string(e.what()).rfind("JPEG error", 0), 0u) << e.what();
    }
    EXPECT_EQ(dib.Width(), 7);
    EXPECT_EQ(dib.Height(), 5);
    EXPECT_EQ(dib.Bpp(), 8);
    EXPECT_EQ(TBytes(dib.Bits(), dib.Bits() + dib.SizeImage()), pixelsBefore);
    ASSERT_EQ(dib.Colors().size(), 256u);
    EXPECT_EQ(dib.Colors()[3].Red, 3);
    EXPECT_EQ(dib.Colors()[3].Blue, 1);
}

INSTANTIATE_TEST_SUITE_P(JpegInputs, JpegReaderFailure, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<TFailureCase>& info) {
                             return info.param.Name;
                         });

// --- What the player sees ---

TEST(JpegReaderGray, QuantisedToAtMost236GrayLevels) {
    // A full ramp from black to white asks for more levels than the quantiser may give.
    TFastDIB ramp;
    ramp.SetSize(256, 40, 24);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 256; ++x)
            ramp.SetPixel(x, y, RGBColor(uint8_t(x), uint8_t(x), uint8_t(x)));
    TJpegWriteOptions options;
    options.Grayscale = true;
    const TBytes bytes = EncodeJpeg(ramp, options);
    TFastDIB dib;
    ReadJpeg(bytes.data(), bytes.size(), dib, false);
    ASSERT_EQ(dib.Bpp(), 8);
    std::set<uint8_t> used;
    for (int y = 0; y < dib.Height(); ++y)
        used.insert(dib.Scanline(y), dib.Scanline(y) + dib.Width());
    EXPECT_LE(used.size(), 236u);
    EXPECT_GT(used.size(), 100u) << "the ramp should keep most of its levels";
    for (uint8_t index : used) {
        const TRGBQuad& q = dib.Colors()[index];
        EXPECT_EQ(q.Red, q.Green) << "entry " << int(index);
        EXPECT_EQ(q.Red, q.Blue) << "entry " << int(index);
    }
    // The ramp still runs from dark to light.
    EXPECT_LT(ColorRed(dib.Pixel(2, 20)), 16);
    EXPECT_GT(ColorRed(dib.Pixel(253, 20)), 239);
}

// Flat patches of known colours come back close to what was written, whatever the file's kind.
struct TRoundTripCase {
    const char* Name;
    TJpegWriteOptions Options;
    int Bpp; // of the image written
    bool QuantizeAll;
    int Tolerance;
};
void PrintTo(const TRoundTripCase& c, std::ostream* os) {
    *os << c.Name;
}

class JpegRoundTrip : public testing::TestWithParam<TRoundTripCase> {};

TEST_P(JpegRoundTrip, PatchesKeepTheirColours) {
    const TRoundTripCase& c = GetParam();
    const TColor patches[] = {RGBColor(255, 0, 0),   RGBColor(0, 200, 0),
                              RGBColor(20, 40, 230), RGBColor(255, 255, 255),
                              RGBColor(60, 60, 60),  RGBColor(250, 200, 40)};
    const int side = 32, count = int(sizeof(patches) / sizeof(patches[0]));
    TFastDIB picture;
    picture.SetSize(side * count, side, c.Bpp);
    for (int i = 0; i < count; ++i)
        FillRect(picture, {i * side, 0, (i + 1) * side, side}, patches[i]);
    const TBytes bytes = EncodeJpeg(picture, c.Options);
    TFastDIB dib;
    ReadJpeg(bytes.data(), bytes.size(), dib, c.QuantizeAll);
    ASSERT_EQ(dib.Width(), picture.Width());
    ASSERT_EQ(dib.Height(), picture.Height());
    EXPECT_EQ(dib.Bpp(), c.Options.Cmyk || !(c.QuantizeAll || c.Options.Grayscale) ? 24 : 8);
    for (int i = 0; i < count; ++i) {
        TColor want = patches[i];
        if (c.Options.Grayscale) {
            const int y =
                (299 * ColorRed(want) + 587 * ColorGreen(want) + 114 * ColorBlue(want) + 500) /
                1000;
            want = RGBColor(uint8_t(y), uint8_t(y), uint8_t(y));
        }
        const TColor got = dib.Pixel(i * side + side / 2, side / 2);
        EXPECT_NEAR(ColorRed(got), ColorRed(want), c.Tolerance) << "patch " << i;
        EXPECT_NEAR(ColorGreen(got), ColorGreen(want), c.Tolerance) << "patch " << i;
        EXPECT_NEAR(ColorBlue(got), ColorBlue(want), c.Tolerance) << "patch " << i;
    }
}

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
