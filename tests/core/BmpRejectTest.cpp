// Files the bitmap reader cannot take: each raises the error that says why and leaves the image
// as it was.

#include "BmpTestFiles.h"

#include "core/QdrError.h"
#include "pictures/BmpReader.h"
#include "writers/PictureWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Describes one rejected file. Name becomes the parameter's part of the test name, File is handed
// whole to ReadBmp, and Reason is compared with what() of the EQdrError it raises.
struct TRejectCase {
    std::string Name;
    std::vector<uint8_t> File;
    // The whole message, word for word.
    std::string Reason;
};

// Takes the file by value, so each case patches its own copy and the base files built in
// RejectCases stay intact for later cases. Calls nest when two fields must change.
std::vector<uint8_t> Patched32(std::vector<uint8_t> file, size_t at, uint32_t value) {
    PatchLe32(file, at, value);
    return file;
}

// The 16-bit counterpart of Patched32. It is used for the width, height and depth fields of the
// 12-byte header and for the depth field of the 40-byte header.
std::vector<uint8_t> Patched16(std::vector<uint8_t> file, size_t at, uint16_t value) {
    PatchLe16(file, at, value);
    return file;
}

// Keeps a prefix of a copy. Every truncation case cuts a valid file, so the shortened length is
// its only fault.
std::vector<uint8_t> Cut(std::vector<uint8_t> file, size_t size) {
    file.resize(size);
    return file;
}

// An OS/2 bitmap array of one bitmap: the array's own 14-byte header ("BA", its size, the offset
// of the next array header, the screen size it was made for) in front of the bitmap file.
std::vector<uint8_t> BitmapArray(const std::vector<uint8_t>& bitmap) {
    // The bitmap keeps its own file header behind the array header. The expected message therefore
    // names the array rather than any field of the bitmap.
    std::vector<uint8_t> file = {'B', 'A'};
    AppendLe32(file, 14);
    AppendLe32(file, 0);
    AppendLe16(file, 640);
    AppendLe16(file, 480);
    file.insert(file.end(), bitmap.begin(), bitmap.end());
    return file;
}

// Copies each char of the text as one byte, so a multi-byte character becomes several bytes.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The first bytes of files of other formats, as far as a bitmap reader gets into them.
const std::string kPngStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x0c\x08\x02", 26);
// Each start string is built with an explicit length because it holds zero bytes, and the C-string
// constructor would stop at the first of them.
const std::string kGifStart("GIF89a\x10\0\x0c\0\xf7\0\0\0\0\0\xff\xff\xff\0", 20);
const std::string kJpegStart("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
const std::string kTiffIntelStart("II*\0\x08\0\0\0\x0e\0\0\x01\x03\0\x01\0\0\0\x10\0", 20);
const std::string kTiffMotorolaStart("MM\0*\0\0\0\x08\0\x0e\x01\0\0\x03\0\0\0\x01\0\x10", 20);

// Most cases take one of the valid base files below and break one field or cut the file short. The
// cases with two faults fix the order of the reader's checks. EmbeddedJpeg, for example, sets
// compression 4 and depth 0, and the compression message wins over the depth-0 message of Bits0.
std::vector<TRejectCase> RejectCases() {
    // Worked size: a 3 x 2 picture at 24 bits has 9-byte rows padded to 12. The file is therefore
    // 14 + 40 + 24 = 78 bytes, which is why OffsetPastEnd writes 79 and expects 79 in its message.
    const std::vector<uint8_t> rgb = Valid(Fixture(40, 3, 2, 24), kRgb24);
    // An 8-bit file gets 256 four-byte table entries from Valid, 1024 bytes after the 54 bytes of
    // headers. TableMissing stops at 54, and TableCut stops one byte before the table ends.
    const std::vector<uint8_t> idx8 = Valid(Fixture(40, 3, 2, 8), kIndex8);
    const std::vector<uint8_t> idx4 = Valid(Fixture(40, 3, 2, 4), kIndex4);
    // With the 12-byte header the headers end at byte 26 and each table entry takes three bytes,
    // so the table ends at 26 + 768. Info12TableCut stops one byte short of that, and
    // OffsetInInfo12 points at 25, still inside the headers.
    const std::vector<uint8_t> core8 = Valid(Fixture(12, 3, 2, 8), kIndex8);
    const std::vector<uint8_t> core24 = Valid(Fixture(12, 3, 2, 24), kRgb24);
    // The three four-byte masks follow the 40-byte header and end at byte 66. MasksCut keeps 11 of
    // their 12 bytes, and OffsetInMasks points at 60, in the middle of them.
    const std::vector<uint8_t> masked16 = Valid(WithMasks(Fixture(40, 3, 2, 16), kMask565), k565);
    const std::vector<uint8_t> masked32 = Valid(WithMasks(Fixture(40, 3, 2, 32), kMask888), kRgb24);
    // This base file has a 124-byte info header, of which Info124Cut keeps 100 bytes.
    const std::vector<uint8_t> v5 = Valid(Fixture(124, 3, 2, 24), kRgb24);

    // The size messages read width and height as signed values: WidthNegative shows -3, while the
    // height 0x80000000 of TallestTopDown is shown as 2147483648. The limit applies to the
    // product, and 100000 x 100000 = 10^10 and 65535 x 65535 = 4294836225 both exceed 268 million.
    // Overlapping masks share bits, as in 0xF800 & 0x0FC0 = 0x0800. The mask 0xF400 has a zero at
    // bit 11 between set bits, so it is not one run.
    std::vector<TRejectCase> cases = {
        {"EmptyFile", {}, "заголовок файла обрезан"},
        {"FileHeaderOnly", Cut(rgb, 14), "заголовок файла обрезан"},
        {"InfoSizeCut", Cut(rgb, 17), "заголовок файла обрезан"},
        {"Info40Cut", Cut(rgb, 14 + 39), "заголовок файла обрезан"},
        {"Info12Cut", Cut(core24, 14 + 11), "заголовок файла обрезан"},
        {"Info124Cut", Cut(v5, 14 + 100), "заголовок файла обрезан"},
        {"InfoSize0", Patched32(rgb, kBmpInfoSizeAt, 0),
         "информационный заголовок длиной 0 байт не поддерживается"},
        {"InfoSize16", Patched32(rgb, kBmpInfoSizeAt, 16),
         "информационный заголовок длиной 16 байт не поддерживается"},
        {"InfoSize39", Patched32(rgb, kBmpInfoSizeAt, 39),
         "информационный заголовок длиной 39 байт не поддерживается"},
        {"InfoSize41", Patched32(rgb, kBmpInfoSizeAt, 41),
         "информационный заголовок длиной 41 байт не поддерживается"},
        {"InfoSize64", Patched32(rgb, kBmpInfoSizeAt, 64),
         "информационный заголовок длиной 64 байт не поддерживается"},
        {"InfoSizeHuge", Patched32(rgb, kBmpInfoSizeAt, 0xFFFFFFFF),
         "информационный заголовок длиной 4294967295 байт не поддерживается"},
        {"Bits0", Patched16(rgb, kBmpBitCountAt, 0),
         "глубина цвета 0 бит на пиксель не поддерживается"},
        {"Bits2", Patched16(rgb, kBmpBitCountAt, 2),
         "глубина цвета 2 бит на пиксель не поддерживается"},
        {"Bits15", Patched16(rgb, kBmpBitCountAt, 15),
         "глубина цвета 15 бит на пиксель не поддерживается"},
        {"Bits48", Patched16(rgb, kBmpBitCountAt, 48),
         "глубина цвета 48 бит на пиксель не поддерживается"},
        {"Info12Bits64", Patched16(core24, kBmpCoreBitCountAt, 64),
         "глубина цвета 64 бит на пиксель не поддерживается"},
        {"Compression4", Patched32(rgb, kBmpCompressionAt, 4),
         "сжатие с кодом 4 не поддерживается: в файл вложена картинка JPEG"},
        {"Compression5", Patched32(rgb, kBmpCompressionAt, 5),
         "сжатие с кодом 5 не поддерживается: в файл вложена картинка PNG"},
        {"Compression6", Patched32(masked32, kBmpCompressionAt, 6),
         "сжатие с кодом 6 не поддерживается"},
        {"CompressionHuge", Patched32(rgb, kBmpCompressionAt, 0x80000000),
         "сжатие с кодом 2147483648 не поддерживается"},
        {"Rle8At24Bits", Patched32(rgb, kBmpCompressionAt, 1),
         "сжатие с кодом 1 не сочетается с глубиной цвета 24 бит на пиксель"},
        {"Rle8At4Bits", Patched32(idx4, kBmpCompressionAt, 1),
         "сжатие с кодом 1 не сочетается с глубиной цвета 4 бит на пиксель"},
        {"Rle4At8Bits", Patched32(idx8, kBmpCompressionAt, 2),
         "сжатие с кодом 2 не сочетается с глубиной цвета 8 бит на пиксель"},
        {"MasksAt8Bits", Patched32(idx8, kBmpCompressionAt, 3),
         "сжатие с кодом 3 не сочетается с глубиной цвета 8 бит на пиксель"},
        {"MasksAt24Bits", Patched32(rgb, kBmpCompressionAt, 3),
         "сжатие с кодом 3 не сочетается с глубиной цвета 24 бит на пиксель"},
        {"WidthZero", Patched32(rgb, kBmpWidthAt, 0), "размер картинки 0 x 2 пикселей недопустим"},
        {"HeightZero", Patched32(rgb, kBmpHeightAt, 0),
         "размер картинки 3 x 0 пикселей недопустим"},
        {"WidthNegative", Patched32(rgb, kBmpWidthAt, uint32_t(-3)),
         "размер картинки -3 x 2 пикселей недопустим"},
        {"Info12WidthZero", Patched16(core24, kBmpCoreWidthAt, 0),
         "размер картинки 0 x 2 пикселей недопустим"},
        {"Info12HeightZero", Patched16(core24, kBmpCoreHeightAt, 0),
         "размер картинки 3 x 0 пикселей недопустим"},
        {"Huge", Patched32(Patched32(rgb, kBmpWidthAt, 100000), kBmpHeightAt, 100000),
         "картинка размером 100000 x 100000 пикселей больше предела игры в 268 мегапикселей"},
        {"WidestRow", Patched32(Patched32(rgb, kBmpWidthAt, INT32_MAX), kBmpHeightAt, 1),
         "картинка размером 2147483647 x 1 пикселей больше предела игры в 268 мегапикселей"},
        {"TallestTopDown", Patched32(Patched32(rgb, kBmpWidthAt, 1), kBmpHeightAt, 0x80000000u),
         "картинка размером 1 x 2147483648 пикселей больше предела игры в 268 мегапикселей"},
        {"Info12Huge",
         Patched16(Patched16(core24, kBmpCoreWidthAt, 65535), kBmpCoreHeightAt, 65535),
         "картинка размером 65535 x 65535 пикселей больше предела игры в 268 мегапикселей"},
        {"OffsetPastEnd", Patched32(rgb, kBmpDataOffsetAt, uint32_t(rgb.size() + 1)),
         "смещение данных пикселей 79 указывает за конец файла"},
        {"OffsetHuge", Patched32(rgb, kBmpDataOffsetAt, 0xFFFFFFFF),
         "смещение данных пикселей 4294967295 указывает за конец файла"},
        {"OffsetZero", Patched32(rgb, kBmpDataOffsetAt, 0),
         "смещение данных пикселей 0 указывает внутрь заголовков"},
        {"OffsetInInfo40", Patched32(rgb, kBmpDataOffsetAt, 53),
         "смещение данных пикселей 53 указывает внутрь заголовков"},
        {"OffsetInInfo12", Patched32(core24, kBmpDataOffsetAt, 25),
         "смещение данных пикселей 25 указывает внутрь заголовков"},
        {"OffsetInMasks", Patched32(masked16, kBmpDataOffsetAt, 60),
         "смещение данных пикселей 60 указывает внутрь заголовков"},
        {"TableMissing", Cut(idx8, 54), "таблица цветов обрезана"},
        {"TableCut", Cut(idx8, 54 + 1023), "таблица цветов обрезана"},
        {"Info12TableCut", Cut(core8, 26 + 767), "таблица цветов обрезана"},
        {"MasksMissing", Cut(masked16, 54), "маски каналов обрезаны"},
        {"MasksCut", Cut(masked16, 54 + 11), "маски каналов обрезаны"},
        {"Masks16TooWide", Valid(WithMasks(Fixture(40, 3, 2, 16), {0x3F0000, 0xFC00, 0x3F}), k565),
         "маски каналов по 6, 6 и 6 бит не помещаются в пиксель из 16 бит"},
        {"Masks16OutsideThePixel",
         Valid(WithMasks(Fixture(40, 3, 2, 16), {0x1F0000, 0x03E0, 0x001F}), k565),
         "маски каналов по 5, 5 и 5 бит не помещаются в пиксель из 16 бит"},
        {"MasksOverlap", Valid(WithMasks(Fixture(40, 3, 2, 16), {0xF800, 0x0FC0, 0x001F}), k565),
         "маски каналов 0000f800, 00000fc0 и 0000001f перекрываются"},
        {"MasksOverlapGreenBlue",
         Valid(WithMasks(Fixture(40, 3, 2, 16), {0x7C00, 0x03E0, 0x003F}), k565),
         "маски каналов 00007c00, 000003e0 и 0000003f перекрываются"},
        {"MasksOverlapRedBlue",
         Valid(WithMasks(Fixture(40, 3, 2, 16), {0x7C00, 0x03E0, 0x7000}), k565),
         "маски каналов 00007c00, 000003e0 и 00007000 перекрываются"},
        {"MaskNotOneRun", Valid(WithMasks(Fixture(40, 3, 2, 16), {0xF400, 0x03E0, 0x001F}), k565),
         "маска красного канала 0000f400 не является непрерывным рядом битов"},
        {"Mask32NotOneRun",
         Valid(WithMasks(Fixture(124, 3, 2, 32), {0xFF0000, 0x00FF00, 0x0000F1}), kRgb24),
         "маска синего канала 000000f1 не является непрерывным рядом битов"},
        {"EmbeddedJpeg", Patched16(Patched32(rgb, kBmpCompressionAt, 4), kBmpBitCountAt, 0),
         "сжатие с кодом 4 не поддерживается: в файл вложена картинка JPEG"},
        {"EmbeddedPng", Patched16(Patched32(rgb, kBmpCompressionAt, 5), kBmpBitCountAt, 0),
         "сжатие с кодом 5 не поддерживается: в файл вложена картинка PNG"},
        {"BitmapArray", BitmapArray(rgb),
         "файл является массивом картинок OS/2, а игра показывает только одиночные картинки BMP"},
        // Files of other formats named .bmp say what they are, once their header size is refused.
        {"PngFile", Bytes(kPngStart), "файл является PNG-картинкой, а не BMP"},
        {"GifFile", Bytes(kGifStart), "файл является GIF-картинкой, а не BMP"},
        {"JpegFile", Bytes(kJpegStart), "файл является JPEG-картинкой, а не BMP"},
        {"TiffIntelFile", Bytes(kTiffIntelStart), "файл является TIFF-картинкой, а не BMP"},
        {"TiffMotorolaFile", Bytes(kTiffMotorolaStart), "файл является TIFF-картинкой, а не BMP"},
        {"TextFile", Bytes("Список покупок:\r\n\tхлеб\n"), "файл является текстом, а не BMP"},
        {"BinaryJunk", Bytes(std::string("\x01\x02\x03\x04junk\0junk\x7fjunk", 18)),
         "информационный заголовок длиной 1802401130 байт не поддерживается"},
        {"Masks32TooWide",
         Valid(WithMasks(Fixture(124, 3, 2, 32), {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}), kRgb24),
         "маски каналов по 32, 32 и 32 бит не помещаются в пиксель из 32 бит"},
    };
    {
        // A table of 16 entries whose header then claims 200 the file does not hold.
        TBmpFixture s = Fixture(40, 1, 1, 8);
        s.ColorsUsed = 16;
        // Setting Colors stops Valid from filling a table of its own, so the file holds only the
        // 16 written entries, 64 bytes.
        s.Colors = DistinctColors(16);
        // After the patch the header asks for 200 four-byte entries, 800 bytes, far more than the
        // file holds.
        cases.push_back({"ColorsUsedBeyondFile", Patched32(Valid(s, {{3}}), kBmpColorsUsedAt, 200),
                         "таблица цветов обрезана"});
    }
    return cases;
}

class BmpRejectTest : public ::testing::TestWithParam<TRejectCase> {};

// The target is first given a known 2 x 2, 24-bit image. Its one different pixel at (1, 1) makes
// any partial overwrite, resize or reordering visible afterwards.
TEST_P(BmpRejectTest, RaisesAndLeavesTheImageAsItWas) {
    const TRejectCase& c = GetParam();
    TDecodedPicture dib;
    dib.SetSize(2, 2, 24);
    dib.Fill(RGBColor(1, 2, 3));
    dib.SetPixel(1, 1, RGBColor(9, 8, 7));
    // ReadBmp gets a pointer and a length into this local copy, which lives through the whole
    // call.
    const std::vector<uint8_t> file = c.File;
    // Only EQdrError is caught. Any other exception leaves the test body, and gtest reports it as
    // a failure.
    try {
        ReadBmp(file.data(), file.size(), dib);
        // Reaching this line means the file was accepted. ADD_FAILURE records that without
        // stopping the test, so the image checks below still run.
        ADD_FAILURE() << "no error raised";
    } catch (const EQdrError& e) {
        EXPECT_EQ(std::string(e.what()), c.Reason);
    }
    // These ASSERTs stop the test before SamePixels when the size or depth changed, because such
    // an image cannot be compared with the four expected colours.
    ASSERT_EQ(dib.Width(), 2);
    ASSERT_EQ(dib.Height(), 2);
    ASSERT_EQ(dib.Bpp(), 24);
    // Pixels lists rows from the top, so the fourth expected colour is the pixel set at (1, 1).
    EXPECT_TRUE(SamePixels(
        dib, {RGBColor(1, 2, 3), RGBColor(1, 2, 3), RGBColor(1, 2, 3), RGBColor(9, 8, 7)}));
}

// ValuesIn calls RejectCases once, when the suite is registered. The lambda makes each test name
// end in /Name, so names must be unique and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BmpBadFiles, BmpRejectTest, ::testing::ValuesIn(RejectCases()),
                         [](const ::testing::TestParamInfo<TRejectCase>& info) {
                             return info.param.Name;
                         });

// Ten bytes of each foreign start overwrite the signature, the file size and the two reserved
// fields of the file header. They stop before the pixel-data offset at byte 10, so the rest of the
// file still describes the same 3 x 2 picture.
TEST(BmpSignature, IsNotLookedAtInABitmapWhoseHeaderIsRead) {
    // Bitmaps that start like other formats (the two-byte signature and the fields behind it are
    // not checked) read exactly as before.
    const std::vector<uint8_t> bitmap = Valid(Fixture(40, 3, 2, 24), kRgb24);
    TDecodedPicture expected;
    // The untouched file is read once, giving the pixels that every altered copy must match.
    ReadBmp(bitmap.data(), bitmap.size(), expected);
    for (const std::string& start :
         {kPngStart, kGifStart, kJpegStart, kTiffIntelStart, kTiffMotorolaStart}) {
        std::vector<uint8_t> file = bitmap;
        std::copy(start.begin(), start.begin() + 10, file.begin());
        TDecodedPicture dib;
        ReadBmp(file.data(), file.size(), dib);
        ASSERT_EQ(dib.Width(), 3);
        // The first four bytes of the start label which altered copy failed.
        EXPECT_TRUE(SamePixels(dib, Pixels(expected))) << start.substr(0, 4);
    }
}

} // namespace
