// JPEG files decoded only at the size that is shown: the reduced size libjpeg is asked for, the
// board's device picture and the previews against those made from the picture at full size, and
// damaged files failing as they do at full size.

#include "JpegTestFiles.h"

#include "core/DeviceScale.h"
#include "core/QdrError.h"
#include "game/BoardView.h"
#include "pictures/JpegReader.h"
#include "pictures/Preview.h"
#include "pictures/QdrUtils.h"
#include "support/Rasters.h"
#include "support/TempDir.h"
#include "writers/IccProfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>

namespace {

// A photo-like painting: broad gradients under texture of many scales, some of it finer than a
// device picture of the board can hold, and a little grain.
TFastDIB TexturedPhoto(int w, int h) {
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    uint32_t grain = 12345;
    for (int y = 0; y < h; ++y) {
        uint8_t* p = dib.Scanline(y);
        for (int x = 0; x < w; ++x, p += 3) {
            grain = grain * 1664525u + 1013904223u;
            const double fx = double(x) / w, fy = double(y) / h;
            const double texture = 18 * std::sin(x * 0.9 + 2 * std::sin(y * 0.05)) +
                                   14 * std::sin(y * 0.31 + x * 0.07) +
                                   10 * std::sin((x + y) * 0.013) + int(grain >> 29) - 4;
            const auto clamp = [](double v) {
                return uint8_t(std::lround(std::clamp(v, 0.0, 255.0)));
            };
            p[0] = clamp(60 + 120 * fy + texture);
            p[1] = clamp(40 + 150 * fx * fy + texture * 0.8);
            p[2] = clamp(200 - 140 * fx + texture * 0.6);
        }
    }
    return dib;
}

// A photo in Adobe RGB, its colours at full resolution, and one of four components.
TJpegWriteOptions AdobeRgb444() {
    TJpegWriteOptions options;
    options.Subsample420 = false;
    options.IccProfile = AdobeRgbProfile();
    return options;
}
TJpegWriteOptions FourComponents() {
    TJpegWriteOptions options;
    options.Cmyk = true;
    return options;
}

// Peak signal-to-noise ratio of b against a over every channel, in dB.
double Psnr(const TFastDIB& a, const TFastDIB& b) {
    EXPECT_EQ(a.Width(), b.Width());
    EXPECT_EQ(a.Height(), b.Height());
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return 0;
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const TColor p = a.Pixel(x, y), q = b.Pixel(x, y);
            for (int shift : {0, 8, 16}) {
                const double d = double((p >> shift) & 255) - double((q >> shift) & 255);
                sum += d * d;
            }
        }
    const double mse = sum / (3.0 * a.Width() * a.Height());
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A board of 8 x 6 on an area (the big window's unless told) at a ratio, as a new game lays it
// out.
struct TBoardAt {
    TBoard Board;
    TDecodedPicture Picture;
    TBoardView View{Board, Picture};
    explicit TBoardAt(double ratio, int areaWidth = 813, int areaHeight = 613) {
        Board.Build(8, 6);
        View.SetRatio(ratio);
        View.SetArea(areaWidth, areaHeight);
        View.SetGap(1);
    }
};

// The device picture of file at ratio as it was made before reduced decoding: the file decoded at
// full size and the device picture shrunk from it.
TFastDIB DevicePictureFromFull(const std::string& file, double ratio, int areaWidth = 813,
                               int areaHeight = 613) {
    TBoardAt board(ratio, areaWidth, areaHeight);
    TDecodedPicture picture;
    LoadPicture(file, picture);
    board.View.SetPicture(std::move(picture));
    board.View.LayoutBoard(false);
    TFastDIB copy;
    copy.CopyFrom(board.View.DrawnPicture());
    return copy;
}

TFastDIB DevicePictureRead(const std::string& file, double ratio, int areaWidth = 813,
                           int areaHeight = 613, int* readWidth = nullptr) {
    TBoardAt board(ratio, areaWidth, areaHeight);
    board.View.ReadPicture(file, 8, 6);
    if (readWidth)
        *readWidth = board.Picture.Width();
    board.View.LayoutBoard(false);
    TFastDIB copy;
    copy.CopyFrom(board.View.DrawnPicture());
    return copy;
}

TFastDIB PreviewFromFull(const std::string& file, const TDeviceArea& area) {
    TFastDIB preview;
    TDecodedPicture picture;
    LoadPicture(file, picture);
    FitPreview(picture, area, preview);
    return preview;
}

// --- The reduced size asked of libjpeg ---

TEST(ReducedJpeg, TheSmallestEighthsThatHoldTheWantedSizeAreDecoded) {
    const TBytes plain = EncodeJpeg(DetailPicture(3200, 2400));
    TJpegWriteOptions turnedOptions;
    turnedOptions.ExifOrientation = 6;
    // Stored 2400 x 3200, upright 3200 x 2400.
    const TBytes turned = EncodeJpeg(DetailPicture(2400, 3200), turnedOptions);
    const struct {
        const char* Name;
        const TBytes* File;
        int WantedWidth, WantedHeight; // 0: no reduced size wanted
        int Width, Height;             // upright, as decoded
    } cases[] = {
        {"an eighth", &plain, 400, 300, 400, 300},
        {"one pixel more than an eighth: a quarter", &plain, 401, 300, 800, 600},
        {"the height decides", &plain, 10, 301, 800, 600},
        {"a quarter holds half as much again", &plain, 533, 400, 800, 600},
        {"a quarter less than half as much again: a half", &plain, 534, 400, 1600, 1200},
        {"a quarter, the height decides", &plain, 10, 401, 1600, 1200},
        {"one pixel more than a quarter: a half", &plain, 801, 600, 1600, 1200},
        {"a half", &plain, 1600, 1200, 1600, 1200},
        {"just above a half: full size, no other eighths", &plain, 1601, 1200, 3200, 2400},
        {"a board at ratio 2: full size", &plain, 1614, 1210, 3200, 2400},
        {"larger than the picture: full size", &plain, 4000, 3000, 3200, 2400},
        {"none wanted", &plain, 0, 0, 3200, 2400},
        {"turned: the wanted size is upright", &turned, 1600, 1200, 1600, 1200},
        {"turned, an eighth", &turned, 400, 300, 400, 300},
        {"turned, the upright height decides", &turned, 10, 301, 800, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        int askedWidth = 0, askedHeight = 0;
        TDecodedPicture dib;
        ReadJpeg(c.File->data(), c.File->size(), dib, false,
                 [&](int width, int height, int& wantedWidth, int& wantedHeight) {
                     askedWidth = width;
                     askedHeight = height;
                     wantedWidth = c.WantedWidth;
                     wantedHeight = c.WantedHeight;
                     return c.WantedWidth > 0;
                 });
        EXPECT_EQ(askedWidth, 3200);
        EXPECT_EQ(askedHeight, 2400);
        EXPECT_EQ(dib.Width(), c.Width);
        EXPECT_EQ(dib.Height(), c.Height);
    }
}

// --- The pictures shown ---

TEST(ReducedJpeg, AtARatioOfOneEveryPictureIsReadAtFullSizeAsBefore) {
    TTempDir dir;
    const std::string file = dir.Write("photo.jpg", EncodeJpeg(TexturedPhoto(2400, 1800)));
    TBoardAt board(1.0);
    board.View.ReadPicture(file, 8, 6);
    TDecodedPicture full;
    LoadPicture(file, full);
    EXPECT_TRUE(SameRaster(board.Picture, full));
    EXPECT_EQ(board.View.FileWidth(), 2400);
    const TDeviceArea area = DeviceArea(148, 111, 1.0);
    TFastDIB preview;
    ReadPreview(file, area, TPreviewRead::FullAtRatio1, preview);
    EXPECT_TRUE(SameRaster(preview, PreviewFromFull(file, area)));
}

// Above a ratio of 1 the board's device picture and the new-game dialog's preview look as they
// did when made from the picture at full size, whatever the file's kind, orientation or colour
// profile; the open-picture pane has the size it had.
TEST(ReducedJpeg, PicturesReadReducedLookAsThoseMadeAtFullSize) {
    const TFastDIB photo = TexturedPhoto(2400, 1800);
    TJpegWriteOptions progressive;
    progressive.Progressive = true;
    TJpegWriteOptions turned;
    turned.ExifOrientation = 6;
    const TJpegWriteOptions adobe = AdobeRgb444();
    TJpegWriteOptions gray;
    gray.Grayscale = true;
    const TJpegWriteOptions cmyk = FourComponents();
    const struct {
        const char* Name;
        TJpegWriteOptions Options;
        int Width, Height;
        double Ratio;
        int AreaWidth, AreaHeight;
        int ReadWidth; // the upright width the board's read decodes
    } cases[] = {
        {"baseline 4:2:0, a half at 1.25", {}, 2400, 1800, 1.25, 813, 613, 1200},
        {"baseline 4:2:0, a half at 2", {}, 3300, 2475, 2.0, 813, 613, 1650},
        {"baseline 4:2:0, a quarter", {}, 3300, 2475, 1.25, 420, 315, 825},
        {"baseline 4:2:0, an eighth", {}, 3300, 2475, 1.25, 300, 225, 413},
        {"progressive", progressive, 2400, 1800, 1.25, 813, 613, 1200},
        {"turned a quarter", turned, 1800, 2400, 1.25, 813, 613, 1200},
        {"Adobe RGB 4:4:4", adobe, 2400, 1800, 1.25, 813, 613, 1200},
        {"grayscale", gray, 2400, 1800, 1.25, 813, 613, 1200},
        {"CMYK", cmyk, 2400, 1800, 1.25, 813, 613, 1200},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TFastDIB source = c.Width == photo.Width() && c.Height == photo.Height()
                                    ? TFastDIB()
                                    : TexturedPhoto(c.Width, c.Height);
        const std::string file =
            dir.Write("photo.jpg", EncodeJpeg(source.IsEmpty() ? photo : source, c.Options));
        const TFastDIB before = DevicePictureFromFull(file, c.Ratio, c.AreaWidth, c.AreaHeight);
        int readWidth = 0;
        EXPECT_GE(Psnr(before, DevicePictureRead(file, c.Ratio, c.AreaWidth, c.AreaHeight,
                                                 &readWidth)),
                  40.0);
        EXPECT_EQ(readWidth, c.ReadWidth);

        const TDeviceArea area = DeviceArea(148, 111, c.Ratio);
        TFastDIB preview;
        ReadPreview(file, area, TPreviewRead::FullAtRatio1, preview);
        EXPECT_GE(Psnr(PreviewFromFull(file, area), preview), 40.0);

        const TDeviceArea pane = DeviceArea(180, 135, 1.0);
        ReadPreview(file, pane, TPreviewRead::Reduced, preview);
        const TFastDIB paneBefore = PreviewFromFull(file, pane);
        EXPECT_EQ(preview.Width(), paneBefore.Width());
        EXPECT_EQ(preview.Height(), paneBefore.Height());
    }
}

// --- Made while the picture decodes ---

// The device picture and the surface of a board that reads file with the gap gapAtRead and is laid
// out with a gap of 1: with a gap of 1 at the read the device picture is made while the picture
// decodes, with another one it is made by the layout, from the picture read.
struct TMadeBoard {
    TFastDIB Picture, Surface;
    int ReadWidth = 0;
};
TMadeBoard MadeBoard(const std::string& file, double ratio, int areaWidth, int areaHeight,
                     uint8_t gapAtRead) {
    TBoardAt board(ratio, areaWidth, areaHeight);
    board.View.SetGap(gapAtRead);
    board.View.ReadPicture(file, 8, 6);
    TMadeBoard made;
    made.ReadWidth = board.Picture.Width();
    board.View.SetGap(1);
    board.View.LayoutBoard(false);
    made.Picture.CopyFrom(board.View.DrawnPicture());
    made.Surface.CopyFrom(board.View.Surface());
    return made;
}

// A board whose device picture was made while its picture decoded is the board the layout makes
// from the picture read, byte for byte: at a reduced size and at full size, with a colour profile
// still to apply, from four components; and one planned for another layout is not taken.
TEST(ReducedJpeg, ABoardMadeWhileItsPictureDecodesIsTheBoardMadeAfterwards) {
    const TJpegWriteOptions adobe = AdobeRgb444();
    const TJpegWriteOptions cmyk = FourComponents();
    const struct {
        const char* Name;
        TJpegWriteOptions Options;
        int Width, Height;
        double Ratio;
        int AreaWidth, AreaHeight;
    } cases[] = {
        {"a half at 2", {}, 3300, 2475, 2.0, 813, 613},
        {"a quarter at 1.25", {}, 3300, 2475, 1.25, 420, 315},
        {"full size at 2", {}, 1400, 1050, 2.0, 813, 613},
        {"full size at 1.5, a portrait", {}, 900, 1300, 1.5, 613, 813},
        {"Adobe RGB 4:4:4", adobe, 2400, 1800, 1.25, 813, 613},
        {"CMYK", cmyk, 2400, 1800, 1.25, 813, 613},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file =
            dir.Write("photo.jpg", EncodeJpeg(TexturedPhoto(c.Width, c.Height), c.Options));
        const TMadeBoard streamed = MadeBoard(file, c.Ratio, c.AreaWidth, c.AreaHeight, 1);
        const TMadeBoard laidOut = MadeBoard(file, c.Ratio, c.AreaWidth, c.AreaHeight, 0);
        ASSERT_EQ(streamed.ReadWidth, laidOut.ReadWidth);
        EXPECT_TRUE(SameRaster(streamed.Picture, laidOut.Picture));
        EXPECT_TRUE(SameRaster(streamed.Surface, laidOut.Surface));
    }
}

// --- Files that fail ---

std::string Failure(const std::function<void()>& read) {
    try {
        read();
    } catch (const std::exception& e) {
        return std::string(typeid(e).name()) + ": " + e.what();
    }
    return "no error";
}

// The board's read and layout as a new game runs them, at a ratio.
std::string BoardFailure(const std::string& file, double ratio) {
    TBoardAt board(ratio);
    board.Picture = DetailPicture(40, 30);
    const std::string failure = Failure([&] {
        board.View.ReadPicture(file, 8, 6);
        board.View.LayoutBoard(false);
    });
    return failure;
}

std::string PreviewFailure(const std::string& file, double ratio, TPreviewRead read) {
    TFastDIB preview;
    return Failure([&] { ReadPreview(file, DeviceArea(148, 111, ratio), read, preview); });
}

// Every file that fails at full size fails the same way at ratio 2, with the same message: the
// decoder's faults, the game's refusals and, for a picture too thin for the board, the fitting's
// error (after any fault of the file itself).
TEST(ReducedJpeg, AFileThatFailsFailsTheSameWayAtEveryRatio) {
    const TBytes scene = SceneJpeg();
    const auto spoiled = [&](const std::function<void(TBytes&)>& spoil) {
        TBytes b = scene;
        spoil(b);
        return b;
    };
    const TBytes thin = EncodeJpeg(DetailPicture(1, 2000));
    // A Huffman table of impossible counts between the scan and the end of the image.
    const auto badTableBehindScan = [](TBytes b) {
        b.resize(b.size() - 2);
        const TBytes table = {0xFF, 0xC4, 0x00, 0x13, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                              0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xD9};
        b.insert(b.end(), table.begin(), table.end());
        return b;
    };
    const struct {
        const char* Name;
        TBytes File;
    } cases[] = {
        {"text", spoiled([](TBytes& b) { b.assign(40, 'x'); })},
        {"empty", TBytes()},
        {"image missing", TBytes{0xFF, 0xD8, 0xFF, 0xD9}},
        {"Huffman counts", spoiled([](TBytes& b) {
             for (size_t i = 5; i < 21; ++i)
                 SetAt(b, 0xC4, i, 0xFF);
         })},
        {"quantisation table index", spoiled([](TBytes& b) { SetAt(b, 0xDB, 4, 0x07); })},
        {"frame width 0", spoiled([](TBytes& b) {
             SetAt(b, 0xC0, 7, 0);
             SetAt(b, 0xC0, 8, 0);
         })},
        {"twelve bits", spoiled([](TBytes& b) { SetAt(b, 0xC0, 4, 12); })},
        {"scan of an unknown component", spoiled([](TBytes& b) { SetAt(b, 0xDA, 5, 0x09); })},
        {"two components", OtherComponentsJpeg(2, false)},
        {"claims a deep progressive picture",
         ClaimingJpeg(3617, 64508, 4, TJpegFault::BadScanLength)},
        {"claims a wide baseline picture",
         ClaimingJpeg(65285, 1535, 3, TJpegFault::UndefinedQuantTable)},
        {"too large to hold", ClaimingJpeg(20000, 20000, 3, TJpegFault::BadScanLength)},
        {"too thin for the board", thin},
        // Every row decodes (and, above a ratio of 1, the device picture is being made from
        // them) before the fault behind the scan.
        {"a bad table behind the scan", badTableBehindScan(scene)},
        // Its header is whole, so the board's size is known before the fault behind the scan.
        {"too thin, with a bad table behind the scan", badTableBehindScan(thin)},
        {"too thin and damaged",
         [&] {
             TBytes b = thin;
             for (size_t i = 5; i < 21; ++i)
                 SetAt(b, 0xC4, i, 0xFF);
             return b;
         }()},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = dir.Write("hostile.jpg", c.File);
        const std::string atOne = BoardFailure(file, 1.0);
        EXPECT_NE(atOne, "no error");
        EXPECT_EQ(BoardFailure(file, 2.0), atOne);
        const std::string previewAtOne = PreviewFailure(file, 1.0, TPreviewRead::FullAtRatio1);
        EXPECT_NE(previewAtOne, "no error");
        EXPECT_EQ(PreviewFailure(file, 2.0, TPreviewRead::FullAtRatio1), previewAtOne);
        EXPECT_EQ(PreviewFailure(file, 1.0, TPreviewRead::Reduced), previewAtOne);
    }
}

// A file that fails to read leaves the board's picture as it was.
TEST(ReducedJpeg, AFailedReducedReadKeepsThePicture) {
    TTempDir dir;
    const std::string file = dir.Write("broken.jpg", std::string("this is no picture"));
    TBoardAt board(2.0);
    board.Picture = DetailPicture(40, 30);
    EXPECT_THROW(board.View.ReadPicture(file, 8, 6), EQdrError);
    EXPECT_TRUE(SameRaster(board.Picture, DetailPicture(40, 30)));
}

} // namespace
