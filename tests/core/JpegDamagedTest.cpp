// Damaged files and the image they leave: cut files load what they hold or fail cleanly, and a
// failed load leaves the image as it was.

#include "JpegTestFiles.h"

#include "core/QdrError.h"
#include "pictures/JpegReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include <cstdio>
// jerror.h needs jpeglib.h, which needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <jerror.h>

namespace {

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
    TDecodedPicture cut;
    TDecodedPicture full;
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
    TDecodedPicture full;
    ReadJpeg(whole.data(), whole.size(), full, false);
    int loaded = 0;
    for (size_t length = 0; length < whole.size(); length += 97) {
        const TBytes prefix(whole.begin(), whole.begin() + long(length));
        TDecodedPicture dib;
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
        TDecodedPicture dib;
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
    TDecodedPicture dib;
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

} // namespace
