#include "pictures/FileReader.h"
#include "core/QdrError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fstream>
#include <iterator>

namespace {

// How many files this process holds open.
int OpenFiles() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(dir);
    return count;
}

} // namespace

// Every read gives its file back, also one that fails after opening it: a game that kept one file
// a picture would soon open none.
TEST(FileReader, EveryReadClosesItsFile) {
    const TTempDir dir;
    const std::string file = dir.Write("a.bmp", std::string(100000, 'x'));
    const std::string folder = dir.MakeFolder("folder.jpg");
    const int before = OpenFiles();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadFileBytes(file).size(), 100000u);
        EXPECT_THROW(ReadFileBytes(folder), EQdrError);
        EXPECT_THROW(ReadFileBytes(dir / "missing.jpg"), EQdrError);
    }
    EXPECT_EQ(OpenFiles(), before);
}

// The system's own files report a size of 0 and still have bytes: they are read to their end.
TEST(FileReader, AFileLongerThanItsReportedSizeIsReadToItsEnd) {
    std::ifstream stream("/proc/self/cmdline", std::ios::binary);
    const std::vector<uint8_t> expected((std::istreambuf_iterator<char>(stream)),
                                        std::istreambuf_iterator<char>());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadFileBytes("/proc/self/cmdline"), expected);
}
