// Pictures and folders that try to break the game: headers that lie about their size, folders
// full of odd entries.

#include "core/QdrError.h"
#include "pictures/LargeBlocks.h"
#include "pictures/PictureList.h"
#include "pictures/QdrUtils.h"
#include "support/PlainJpeg.h"
#include "support/TempDir.h"
#include "writers/BmpBuilder.h"
#include "writers/PictureWriters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A sanitizer's allocator and shadow memory change what memory costs; the measurements below are
// made on plain builds only.
#if defined(__SANITIZE_ADDRESS__)
#define QDR_PLAIN_MEMORY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QDR_PLAIN_MEMORY 0
#endif
#endif
#ifndef QDR_PLAIN_MEMORY
#define QDR_PLAIN_MEMORY 1
#endif

namespace {

TFastDIB Small(int w, int h) {
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib.SetPixel(x, y, RGBColor(uint8_t(x * 9), uint8_t(y * 13), 77));
    return dib;
}

// A JPEG whose frame header claims another size than its data has.
std::vector<uint8_t> JpegClaiming(uint16_t width, uint16_t height) {
    std::vector<uint8_t> jpeg = EncodeJpeg(Small(16, 16));
    for (size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(height >> 8);
            jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8);
            jpeg[i + 8] = uint8_t(width);
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

std::string LoadError(const std::string& file) {
    TDecodedPicture dib;
    dib.SetSize(2, 2, 24);
    try {
        LoadPicture(file, dib);
    } catch (const EQdrError& e) {
        EXPECT_EQ(dib.Width(), 2) << file;
        return e.what();
    }
    return "(loaded)";
}

// A field of /proc/self/status in KiB, or -1.
long StatusKib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, name.size(), name) == 0)
            return std::stol(line.substr(name.size()));
    return -1;
}

// How far the resident size of a fresh child process rises above its start while fn runs, in
// KiB; -1 when it cannot be measured. The child resets its high-water mark first, so that only
// fn counts.
long ChildGrowthKib(const std::function<void()>& fn) {
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        long growth = -1;
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5" << std::flush;
        if (clear) {
            const long start = StatusKib("VmRSS");
            fn();
            growth = StatusKib("VmHWM") - start;
        }
        (void)!write(channel[1], &growth, sizeof growth);
        _exit(0);
    }
    close(channel[1]);
    long growth = -1;
    if (child < 0 || read(channel[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return growth;
}

} // namespace

TEST(PictureLimits, TheBoundLetsLargePhotosThrough) {
    EXPECT_EQ(PictureSizeRefusal(12000, 8400), "");  // 100.8 megapixels
    EXPECT_EQ(PictureSizeRefusal(16384, 16384), ""); // exactly the bound
    EXPECT_NE(PictureSizeRefusal(16384, 16385), "");
    EXPECT_NE(PictureSizeRefusal(65535, 65535), "");
}

TEST(PictureLimits, HeadersClaimingTooMuchAreRefusedWithTheFileNamed) {
    TTempDir dir;
    TBmpFixture bmp;
    bmp.Width = 65535;
    bmp.Height = 65535;
    bmp.Bpp = 24;
    auto why = [](const char* size) {
        return std::string("картинка размером ") + size +
               " пикселей больше предела игры в 268 мегапикселей";
    };
    struct TCase {
        std::string File;
        std::string Message;
    };
    // Above 65500 pixels a side libjpeg refuses the file itself, with its own numbered error.
    const std::string huge = dir.Write("huge.jpg", JpegClaiming(20000, 20000));
    const std::string wide = dir.Write("wide.jpg", JpegClaiming(65535, 65535));
    const std::string bitmap = dir.Write("huge.bmp", BuildBmp(bmp));
    const TCase cases[] = {
        {huge, "Не удаётся прочитать картинку " + huge + ": " + why("20000 x 20000")},
        {bitmap, "Не удаётся прочитать картинку " + bitmap + ": " + why("65535 x 65535")},
        {wide, "JPEG error #40"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LoadError(c.File), c.Message);
}

TEST(PictureLimits, ALyingJpegWithinTheBoundDecodesWhatItHas) {
    // 3000 x 2000 claimed by a file of a few hundred bytes: the decoder fills in the rest.
    TTempDir dir;
    TDecodedPicture dib;
    LoadPicture(dir.Write("liar.jpg", JpegClaiming(3000, 2000)), dib);
    EXPECT_EQ(dib.Width(), 3000);
    EXPECT_EQ(dib.Height(), 2000);
}

TEST(PictureLimits, TinyFilesClaimingHugePicturesCostNoMoreThanTheDecoder) {
    if (!QDR_PLAIN_MEMORY)
        GTEST_SKIP() << "memory is measured on plain builds";
    TTempDir dir;
    struct TCase {
        const char* Name;
        std::vector<uint8_t> File;
        const char* Error;
    };
    // The files fail while the decoder starts; a picture allocated and cleared before that would
    // cost 300 and 70 MB.
    const TCase cases[] = {
        {"wide", ClaimingJpeg(65285, 1535, 3, TJpegFault::UndefinedQuantTable), "JPEG error #51"},
        {"deep", ClaimingJpeg(3617, 6450, 4, TJpegFault::BadScanLength), "JPEG error #9"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = dir.Write(std::string(c.Name) + ".jpg", c.File);
        ASSERT_EQ(LoadError(file), c.Error);
        ASSERT_FALSE(DecodeWithPlainLibjpeg(c.File));
        const long decoder = ChildGrowthKib([&c] { DecodeWithPlainLibjpeg(c.File); });
        const long load = ChildGrowthKib([&file] { LoadError(file); });
        if (decoder < 0 || load < 0)
            GTEST_SKIP() << "the peak resident size cannot be reset here";
        // A quarter more than the decoder, and 2 MiB for the allocator's own steps (one huge
        // page).
        EXPECT_LE(load, decoder * 5 / 4 + 2048) << "libjpeg alone: " << decoder << " KiB";
    }
}

TEST(PictureLimits, AFreshPictureCostsMemoryOnlyWhereItIsWritten) {
    if (!QDR_PLAIN_MEMORY)
        GTEST_SKIP() << "memory is measured on plain builds";
    // 192 MiB of pixels, black from the start, of which one row is written.
    long growth = ChildGrowthKib([] {
        TDecodedPicture dib;
        dib.SetSize(8192, 8192, 24);
        if (dib.Pixel(8191, 8191) != 0 || dib.Pixel(0, 4000) != 0)
            _exit(1);
        std::memset(dib.Scanline(100), 0x55, size_t(dib.BytesPerLine()));
    });
    if (growth < 0)
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    EXPECT_LT(growth, 16 * 1024);
}

TEST(PictureLimits, ZeroedBlocksAroundTheLargeSizeAreGivenBackWhole) {
    // Either side of the size where blocks are mapped from the system instead of the allocator:
    // each block is zero, writable to its last byte and given back, again and again.
    constexpr size_t kMiB = size_t(1) << 20;
    const size_t sizes[] = {4 * kMiB - 1, 4 * kMiB, 4 * kMiB + 1, 5 * kMiB};
    constexpr int kRounds = 64;
    const long before = StatusKib("VmSize");
    for (int round = 0; round < kRounds; ++round)
        for (size_t size : sizes) {
            uint8_t* block = AllocateZeroedBlock(size);
            ASSERT_NE(block, nullptr) << size;
            ASSERT_EQ(block[0] | block[size / 2] | block[size - 1], 0) << size;
            block[0] = block[size - 1] = 0x5A;
            FreeZeroedBlock(block, size);
        }
    if (!QDR_PLAIN_MEMORY)
        return;
    // A block given back short of its mapping would leave a MiB or more behind every round.
    const long growth = StatusKib("VmSize") - before;
    EXPECT_LT(growth, long(kRounds) * 1024 / 4) << "KiB of address space kept";
}

TEST(HostileFolder, OddEntriesAreListedOrSkippedAndNeverBreakLoading) {
    TTempDir dir;
    const std::vector<uint8_t> good = EncodeBmp(Small(8, 6));
    const std::string spaced = dir.Write("Летний день у реки.bmp", good);
    const std::string notUtf8 = dir.Write("caf\xe9 \xff.bmp", good);
    const std::string locked = dir.Write("locked.bmp", good);
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    dir.MakeFolder("folder.jpg");
    ASSERT_EQ(symlink((dir / "gone.jpg").c_str(), (dir / "dangling.jpg").c_str()), 0);

    TPictureList list;
    ScanPictureFolder(list, dir.Path());
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list[i]);
    // Every name that passes is listed (no file is examined); the folder is not.
    EXPECT_EQ(list.Count(), 4);
    for (const std::string& expected : {spaced, notUtf8, locked, dir / "dangling.jpg"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;

    TDecodedPicture dib;
    EXPECT_NO_THROW(LoadPicture(spaced, dib));
    EXPECT_NO_THROW(LoadPicture(notUtf8, dib));
    EXPECT_EQ(dib.Width(), 8);
    EXPECT_EQ(LoadError(dir / "dangling.jpg"), "Cannot open file " + (dir / "dangling.jpg"));
    EXPECT_EQ(LoadError(dir / "folder.jpg"), "Cannot open file " + (dir / "folder.jpg"));
    if (geteuid() != 0) {
        EXPECT_EQ(LoadError(locked), "Cannot open file " + locked);
    }
}

TEST(HostileFolder, TwentyThousandEntries) {
    TTempDir dir;
    for (int i = 0; i < 20000; ++i) {
        const std::string name = (i % 4 == 3 ? "note-" : "Pic-") + std::to_string(i) +
                                 (i % 4 == 3 ? ".txt"
                                  : i % 2    ? ".JPG"
                                             : ".bmp");
        const std::string path = dir / name;
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    TPictureList list;
    ScanPictureFolder(list, dir.Path());
    EXPECT_EQ(list.Count(), 15000);
    for (int i = 1; i < list.Count(); ++i)
        ASSERT_LT(list.Compare(list[i - 1], list[i]), 0) << i;
}
