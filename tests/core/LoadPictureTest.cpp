/*
 * Tests LoadPicture, which reads a file into a TDecodedPicture with a reader chosen by the file
 * name's extension. Names outside the JPEG and BMP extensions leave the picture as it was.
 * Failures raise EQdrError with a message naming the file and cause, and they too leave the passed
 * picture unchanged. Other cases cover conversion of lower depths to 24 bits, grayscale and
 * low-colour JPEG decoding, and a truncated JPEG. The fixture gives each test a TTempDir for its
 * files and a TCoreSettingsScope, through which the low-colour test switches that setting.
 */
#include "core/QdrError.h"
#include "pictures/QdrUtils.h"
#include "support/Rasters.h"
#include "support/SettingsScope.h"
#include "support/TempDir.h"
#include "writers/PictureWriters.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A picture whose four quarters have their own colours, so that upside-down or mirrored reading
// shows.
TFastDIB Quarters(int w, int h) {
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Splits at w / 2 and h / 2, so in a 16 x 8 picture (0, 0) falls in the red quarter
            // and (15, 7) in the yellow one.
            const bool right = x >= w / 2, bottom = y >= h / 2;
            dib.SetPixel(x, y,
                         right ? (bottom ? RGBColor(250, 250, 0) : RGBColor(0, 200, 0))
                               : (bottom ? RGBColor(0, 0, 230) : RGBColor(240, 0, 0)));
        }
    return dib;
}

// Returns the EQdrError text, or "(no error)" when the load succeeds; other exception types pass
// through to the test.
std::string ErrorOf(const std::string& file, TDecodedPicture& dib) {
    try {
        LoadPicture(file, dib);
    } catch (const EQdrError& e) {
        return e.what();
    }
    return "(no error)";
}

// Stands in for earlier contents: a red picture that shows whether a failed or skipped load
// replaced it.
TFastDIB Loaded(int w, int h) {
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    dib.Fill(clRed);
    return dib;
}

class LoadPictureTest : public ::testing::Test {
  protected:
    TTempDir Dir;
    TCoreSettingsScope Settings;
};

} // namespace

TEST_F(LoadPictureTest, TheExtensionChoosesTheReader) {
    const std::vector<uint8_t> jpeg = EncodeJpeg(Quarters(16, 8));
    const std::vector<uint8_t> bmp = EncodeBmp(Quarters(16, 8));
    struct TCase {
        const char* Name;
        bool Jpeg; // else BMP
    };
    // Extensions match in any letter case, and only the last one counts, so "f.jpg.bmp" goes to
    // the BMP reader.
    const TCase cases[] = {{"a.jpg", true},  {"b.JPEG", true}, {"c.Jpg", true},
                           {"d.bmp", false}, {"e.DIB", false}, {"f.jpg.bmp", false}};
    for (const TCase& c : cases) {
        const std::string file = Dir.Write(c.Name, c.Jpeg ? jpeg : bmp);
        TDecodedPicture dib;
        ASSERT_NO_THROW(LoadPicture(file, dib)) << c.Name;
        EXPECT_EQ(dib.Width(), 16) << c.Name;
        EXPECT_EQ(dib.Height(), 8) << c.Name;
        EXPECT_EQ(dib.Bpp(), 24) << c.Name;
        // JPEG is lossy, so its colours may drift by 40, while a bitmap must come back exact.
        EXPECT_LE(ColourDistance(dib.Pixel(0, 0), RGBColor(240, 0, 0)), c.Jpeg ? 40 : 0) << c.Name;
        EXPECT_LE(ColourDistance(dib.Pixel(15, 7), RGBColor(250, 250, 0)), c.Jpeg ? 40 : 0)
            << c.Name;
        // A JPEG named like a bitmap is no bitmap, and the other way round.
        const std::string swapped =
            Dir.Write(std::string("swapped-") + c.Name, c.Jpeg ? bmp : jpeg);
        // The reader follows the name, not the contents, so the mismatched file must fail; a width
        // still at 3 shows the old picture survived.
        TDecodedPicture other(Loaded(3, 3));
        EXPECT_THROW(LoadPicture(swapped, other), EQdrError) << c.Name;
        EXPECT_EQ(other.Width(), 3);
    }
}

TEST_F(LoadPictureTest, OtherNamesReadNothing) {
    const std::vector<uint8_t> bmp = EncodeBmp(Quarters(16, 8));
    // ".jpe" is not accepted and "photo.jpg.bak" ends in ".bak", so none of these is read, even
    // though each holds a valid bitmap.
    for (const char* name : {"a.gif", "noextension", "a.jpe", "photo.jpg.bak"}) {
        const std::string file = Dir.Write(name, bmp);
        TDecodedPicture dib(Loaded(3, 2));
        // No exception is expected here: an unrecognised name loads nothing and leaves the 3 x 2
        // red picture as it was.
        LoadPicture(file, dib);
        EXPECT_EQ(dib.Width(), 3) << name;
        EXPECT_EQ(dib.Pixel(2, 1), clRed) << name;
        TDecodedPicture empty;
        LoadPicture(file, empty);
        EXPECT_TRUE(empty.IsEmpty()) << name;
        EXPECT_EQ(empty.Bpp(), 24) << name;
    }
    TDecodedPicture empty;
    // An empty path takes the same no-op route.
    LoadPicture("", empty);
    EXPECT_EQ(empty.Bpp(), 24);
}

TEST_F(LoadPictureTest, FailuresNameTheirCauseAndKeepThePicture) {
    Dir.Write("text.jpg", std::string("This is a letter, not a picture.\n"));
    Dir.Write("empty.jpg", std::string());
    Dir.Write("empty.bmp", std::string());
    Dir.MakeFolder("folder.jpg");
    Dir.MakeFolder("folder.bmp");
    // A named pipe must fail with the same open message as a missing file or a folder.
    ASSERT_EQ(mkfifo((Dir / "pipe.jpg").c_str(), 0600), 0);
    TJpegWriteOptions twoComponents;
    twoComponents.OtherComponents = 2;
    Dir.Write("two.jpg", EncodeJpeg(Quarters(16, 8), twoComponents));
    // A short header written byte by byte, followed by a real bitmap; the case list expects it to
    // be refused as an array of pictures.
    std::vector<uint8_t> array = {'B', 'A', 40, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 3};
    const std::vector<uint8_t> bitmap = EncodeBmp(Quarters(4, 2));
    array.insert(array.end(), bitmap.begin(), bitmap.end());
    Dir.Write("array.bmp", array);
    // The length 24 is passed because the literal contains NUL bytes, which would otherwise cut
    // the string short.
    Dir.Write("photo.dib", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x0c", 24));
    struct TCase {
        std::string Name;
        std::string Message; // exact, or the start of the message when it ends in "*"
    };
    const TCase cases[] = {
        {"text.jpg", "JPEG error #52"},
        {"empty.jpg", "JPEG error #41"},
        {"missing.jpg", "Cannot open file " + (Dir / "missing.jpg")},
        {"folder.jpg", "Cannot open file " + (Dir / "folder.jpg")},
        {"pipe.jpg", "Cannot open file " + (Dir / "pipe.jpg")},
        {"missing.bmp", "Cannot open file " + (Dir / "missing.bmp")},
        {"folder.bmp", "Cannot open file " + (Dir / "folder.bmp")},
        {"empty.bmp", "Не удаётся прочитать картинку " + (Dir / "empty.bmp") + ": *"},
        {"two.jpg", "Не удаётся прочитать картинку " + (Dir / "two.jpg") +
                        ": число цветовых компонентов 2, а игра показывает картинки из 1 (серые), "
                        "3 (цветные) или 4 (CMYK) компонентов"},
        {"array.bmp", "Не удаётся прочитать картинку " + (Dir / "array.bmp") +
                          ": файл является массивом картинок OS/2, а игра показывает только "
                          "одиночные картинки BMP"},
        {"photo.dib", "Не удаётся прочитать картинку " + (Dir / "photo.dib") +
                          ": файл является PNG-картинкой, а не BMP"},
    };
    for (const TCase& c : cases) {
        TDecodedPicture dib(Loaded(5, 4));
        const std::string message = ErrorOf(Dir / c.Name, dib);
        // For "... : *" the message must start with everything before the star and be longer than
        // that stem, so some reason follows the colon.
        if (c.Message.back() == '*') {
            const size_t stem = c.Message.size() - 1;
            EXPECT_EQ(message.substr(0, stem), c.Message.substr(0, stem));
            EXPECT_GT(message.size(), stem) << "the reason is missing";
        } else {
            EXPECT_EQ(message, c.Message);
        }
        // Every case, whatever its message, must leave the 5 x 4 red picture intact.
        EXPECT_EQ(dib.Width(), 5) << c.Name;
        EXPECT_EQ(dib.Bpp(), 24) << c.Name;
        EXPECT_EQ(dib.Pixel(4, 3), clRed) << c.Name;
    }
}

TEST_F(LoadPictureTest, AnUnreadableFileCannotBeOpened) {
    const std::string file = Dir.Write("secret.jpg", EncodeJpeg(Quarters(8, 8)));
    // With mode 0 no one but root can open the file.
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    const std::string expected = "Cannot open file " + file;
    if (geteuid() != 0) {
        TDecodedPicture dib;
        EXPECT_EQ(ErrorOf(file, dib), expected);
        return;
    }
    // Root reads every file, so the attempt is made by a child that has given up root.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first because a process that has dropped root can no longer change its
        // group; exit code 2 reports that this step failed.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        TDecodedPicture dib;
        // _exit skips atexit handlers and stdio flushing in the forked copy, and the exit code
        // carries the result back to the parent.
        _exit(ErrorOf(file, dib) == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal is reported as a failure here instead of being read as an exit
    // code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another message, 2: could not give up root";
}

TEST_F(LoadPictureTest, DepthsBelowTwentyFourAreConverted) {
    // An 8-bit bitmap with its own table, and 32 bits that stay.
    TFastDIB indexed;
    indexed.SetSize(4, 2, 8);
    // Table entries list blue, green, red, so entry 3 reads back as RGBColor(10, 20, 30).
    indexed.Colors()[3] = {30, 20, 10, 0};
    indexed.Colors()[9] = {1, 2, 250, 0};
    for (int x = 0; x < 4; ++x) {
        indexed.Scanline(0)[x] = 3;
        indexed.Scanline(1)[x] = 9;
    }
    TDecodedPicture dib;
    LoadPicture(Dir.Write("indexed.bmp", EncodeBmp(indexed)), dib);
    EXPECT_EQ(dib.Bpp(), 24);
    EXPECT_EQ(dib.Pixel(0, 0), RGBColor(10, 20, 30));
    EXPECT_EQ(dib.Pixel(3, 1), RGBColor(250, 2, 1));

    TFastDIB deep;
    deep.SetSize(3, 3, 32);
    deep.Fill(RGBColor(1, 2, 3));
    // Reuses dib, which already holds the converted 8-bit picture; the 32-bit load must replace it
    // and keep its depth.
    LoadPicture(Dir.Write("deep.dib", EncodeBmp(deep)), dib);
    EXPECT_EQ(dib.Bpp(), 32);
    EXPECT_EQ(dib.Pixel(2, 2), RGBColor(1, 2, 3));
}

TEST_F(LoadPictureTest, GrayscaleJpegBecomesGrayTwentyFourBits) {
    const TFastDIB ramp = GrayRamp(32);
    TJpegWriteOptions gray;
    gray.Grayscale = true;
    TDecodedPicture dib;
    LoadPicture(Dir.Write("ramp.jpg", EncodeJpeg(ramp, gray)), dib);
    ASSERT_EQ(dib.Bpp(), 24);
    std::set<TColor> levels;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x) {
            const TColor c = dib.Pixel(x, y);
            ASSERT_EQ(ColorRed(c), ColorGreen(c));
            ASSERT_EQ(ColorGreen(c), ColorBlue(c));
            levels.insert(c);
        }
    // Both bounds are checked: at most 236 gray levels, yet more than 100, so the ramp is not
    // collapsed to a few steps.
    EXPECT_LE(levels.size(), 236u);
    EXPECT_GT(levels.size(), 100u);
}

TEST_F(LoadPictureTest, LowColourDisplayQuantisesEveryJpeg) {
    TFastDIB rainbow;
    rainbow.SetSize(128, 64, 24);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            rainbow.SetPixel(x, y, RGBColor(uint8_t(x * 2), uint8_t(y * 4), uint8_t(255 - x)));
    const std::string file = Dir.Write("rainbow.jpg", EncodeJpeg(rainbow));
    TDecodedPicture dib;
    auto distinctColours = [&dib] {
        std::set<TColor> colours;
        for (int y = 0; y < dib.Height(); ++y)
            for (int x = 0; x < dib.Width(); ++x)
                colours.insert(dib.Pixel(x, y));
        return colours.size();
    };
    LoadPicture(file, dib);
    EXPECT_GT(distinctColours(), 236u);
    Settings.SetLowColorDisplay(true);
    // The same file loaded again after the switch must stay 24 bits but use no more than 236
    // colours.
    LoadPicture(file, dib);
    EXPECT_EQ(dib.Bpp(), 24);
    EXPECT_LE(distinctColours(), 236u);
}

TEST_F(LoadPictureTest, AJpegCutShortStillLoads) {
    // Busy enough that the compressed picture data, not the tables, fills most of the file.
    TFastDIB busy;
    busy.SetSize(64, 48, 24);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            busy.SetPixel(x, y, RGBColor(uint8_t(x * 37 ^ y * 11), uint8_t(x * y), uint8_t(y * 5)));
    const std::vector<uint8_t> whole = EncodeJpeg(busy);
    // Keeps the first half of the bytes; the loader must still report the full 64 x 48 size.
    const std::vector<uint8_t> half(whole.begin(), whole.begin() + long(whole.size() / 2));
    TDecodedPicture dib;
    LoadPicture(Dir.Write("half.jpg", half), dib);
    EXPECT_EQ(dib.Width(), 64);
    EXPECT_EQ(dib.Height(), 48);
}
