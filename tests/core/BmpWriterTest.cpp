// The bitmap writer of the tests and the sample pictures, read back by the game's reader.

#include "BmpTestFiles.h"

#include "pictures/BmpReader.h"
#include "writers/PictureWriters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class BmpWriterTest : public ::testing::TestWithParam<int> {};

// Fills a 5 x 3 picture at the given depth and encodes it with EncodeBmp. The test checks the
// header fields and total size, then reads the bytes back and expects the same pixels and colour
// table.
TEST_P(BmpWriterTest, RoundTripsThroughTheReader) {
    const int bpp = GetParam();
    TFastDIB dib;
    dib.SetSize(5, 3, bpp);
    if (bpp <= 8) {
        dib.Colors() = DistinctColors(size_t(1) << bpp);
        const uint32_t indices = 1u << bpp;
        for (int y = 0; y < 3; ++y) {
            uint8_t* row = dib.Scanline(y);
            for (int x = 0; x < 5; ++x) {
                // Index values vary with x and y and wrap at the table size. At 1 bit, for
                // example, x = 1 and y = 0 give 4 % 2 = 0.
                const uint32_t v = uint32_t(x * 3 + y * 5 + 1) % indices;
                if (bpp == 8)
                    row[x] = uint8_t(v);
                else if (bpp == 4)
                    row[x / 2] |= uint8_t((x % 2) ? v : v << 4);
                else
                    row[x / 8] |= uint8_t(v << (7 - x % 8));
            }
        }
    } else {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                dib.SetPixel(x, y, RGBColor(uint8_t(x * 50), uint8_t(y * 90), uint8_t(x * y + 7)));
    }

    const std::vector<uint8_t> file = EncodeBmp(dib);
    // Each table entry takes four bytes, so 4 << 8 = 1024 at 8 bits and 8 at 1 bit. Depths above 8
    // have no table.
    const size_t tableBytes = bpp <= 8 ? 4u << bpp : 0;
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(ReadLe32(file, kBmpFileSizeAt), file.size());
    EXPECT_EQ(ReadLe32(file, kBmpDataOffsetAt), 54 + tableBytes);
    EXPECT_EQ(ReadLe32(file, kBmpInfoSizeAt), 40u);
    EXPECT_EQ(ReadLe32(file, kBmpHeightAt), 3u);
    EXPECT_EQ(ReadLe32(file, kBmpCompressionAt), 0u);
    // The file holds nothing besides headers, table and image, so its size is 54 + table +
    // SizeImage.
    EXPECT_EQ(file.size(), 54 + tableBytes + dib.SizeImage());

    TDecodedPicture back;
    ReadBmp(file.data(), file.size(), back);
    ASSERT_EQ(back.Width(), 5);
    ASSERT_EQ(back.Height(), 3);
    ASSERT_EQ(back.Bpp(), bpp);
    EXPECT_TRUE(SamePixels(back, Pixels(dib)));
    EXPECT_TRUE(SameTable(back.Colors(), dib.Colors()));
}

// 16 bits is left out because RefusesDepthsItCannotWrite expects EncodeBmp to throw for that
// depth.
INSTANTIATE_TEST_SUITE_P(BmpDepths, BmpWriterTest, ::testing::Values(1, 4, 8, 24, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Bits" + std::to_string(info.param);
                         });

TEST(BmpWriter, RefusesDepthsItCannotWrite) {
    TFastDIB empty;
    EXPECT_THROW(EncodeBmp(empty), std::invalid_argument);
    TFastDIB dib16;
    dib16.SetSize(2, 2, 16);
    EXPECT_THROW(EncodeBmp(dib16), std::invalid_argument);
}

TEST(BmpWriter, WriteBytesStoresTheBytesOrRaises) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qdr_bmp_writer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> bytes = {0, 1, 2, 255, 13, 10, 26};
    const std::string path = (dir / "a.bmp").string();
    WriteBytes(path, bytes);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    EXPECT_EQ(back, bytes);
    // The missing folder is never created, so the write cannot open its file and must raise
    // std::runtime_error.
    EXPECT_THROW(WriteBytes((dir / "missing" / "b.bmp").string(), bytes), std::runtime_error);
    std::filesystem::remove_all(dir);
}

} // namespace
