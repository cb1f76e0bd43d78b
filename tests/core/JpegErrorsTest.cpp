// Damaged files raise the error of libjpeg's old message table, by number.

#include "JpegTestFiles.h"

#include "core/QdrError.h"
#include "pictures/JpegReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <cstdio>
// jerror.h needs jpeglib.h, which needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <jerror.h>

namespace {

struct TErrorCase {
    const char* Name;
    std::function<void(TBytes&)> Spoil;
    int Code; // in the interface-61 table
};
void PrintTo(const TErrorCase& c, std::ostream* os) {
    *os << c.Name;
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
    TDecodedPicture dib;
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

} // namespace
