/*
 * Tests the picture list and its helpers. These cover the extension and display-name rules, the
 * sorted list that ignores letter case and merges duplicates under locale collation, and errors
 * for out-of-range indexes. Further tests check that AddAll agrees with repeated Add, that
 * ScanPictureFolder reads one folder level, and where PictureFolder points. Some tests set the
 * default QLocale, so the fixture puts the system locale back after each one.
 */
#include "pictures/PictureList.h"
#include "core/QdrError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies the entries through operator[] so that whole lists can be compared with one EXPECT_EQ.
std::vector<std::string> Entries(const TPictureList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

// Each test gets the system's default locale back, whatever it set.
class PictureListTest : public ::testing::Test {
  protected:
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST(PictureExtension, TheRuleOfTheLastDot) {
    struct TCase {
        const char* Name;
        const char* Extension;
        bool Picture;
    };
    // The dot must lie in the last path component: "/pics.jpg/readme" has no extension, a lone
    // ".jpg" counts as one, and "trailing." yields "." but no picture.
    const TCase cases[] = {
        {"Photo.JPG", ".JPG", true},
        {"a.b.jpeg", ".jpeg", true},
        {"x.Jpeg", ".Jpeg", true},
        {"y.DIB", ".DIB", true},
        {"s.bmp", ".bmp", true},
        {".jpg", ".jpg", true},
        {"/some/dir.d/pic.jpg", ".jpg", true},
        {"photo.jpe", ".jpe", false},
        {"photo.png", ".png", false},
        {"photo.gif", ".gif", false},
        {"photo.jpg.bak", ".bak", false},
        {"pack.jpg.zip", ".zip", false},
        {"noextension", "", false},
        {"/pics.jpg/readme", "", false},
        {"", "", false},
        {"trailing.", ".", false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FileExtension(c.Name), c.Extension) << c.Name;
        EXPECT_EQ(IsPictureFileName(c.Name), c.Picture) << c.Name;
    }
}

TEST(PictureDisplayName, DropsTheFolderAndTheLastExtensionOnly) {
    struct TCase {
        const char* Path;
        const char* Shown;
    };
    // "/pics/.jpg" shows as an empty name, because the whole file name is the extension.
    const TCase cases[] = {
        {"/pics/a.b.jpg", "a.b"},  {"/pics/Sunset.JPEG", "Sunset"},
        {"/pics/.jpg", ""},        {"/pics/Лето на даче.bmp", "Лето на даче"},
        {"plain.dib", "plain"},    {"/one/same.jpg", "same"},
        {"/two/same.jpg", "same"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PictureDisplayName(c.Path), c.Shown) << c.Path;
}

TEST_F(PictureListTest, AddKeepsOrderIgnoringCaseAndAbsorbsDuplicates) {
    TPictureList list;
    // Add returns the index where the entry now sits: "a" lands before "c" at 0, and "B" lands
    // between them at 1 because case is ignored.
    EXPECT_EQ(list.Add("/p/c.jpg"), 0);
    EXPECT_EQ(list.Add("/p/a.jpg"), 0);
    EXPECT_EQ(list.Add("/p/B.bmp"), 1); // an ordinal order would put B first
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/p/a.jpg", "/p/B.bmp", "/p/c.jpg"}));
    // The same path in other letter case is the existing entry, spelled as first added.
    EXPECT_EQ(list.Add("/P/b.BMP"), 1);
    // "C.JPG" matches the existing "c.jpg" at index 2, so the count stays 3.
    EXPECT_EQ(list.Add("/p/C.JPG"), 2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1], "/p/B.bmp");
    // A path that sorts before every entry goes first and moves the others up.
    EXPECT_EQ(list.Add("/0/z.jpg"), 0);
    EXPECT_EQ(list[2], "/p/B.bmp");
    // "/q/z.jpg" sorts after all four entries, so it goes to index 4.
    EXPECT_EQ(list.Add("/q/z.jpg"), 4);
}

TEST_F(PictureListTest, BisectionFindsEveryEntryOfALongList) {
    TPictureList list;
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("/pics/picture-" + std::to_string((i * 7919) % 1000) + ".jpg");
    for (const std::string& n : names)
        list.Add(n);
    ASSERT_EQ(list.Count(), 300);
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LT(list.Compare(list[i - 1], list[i]), 0) << list[i - 1] << " / " << list[i];
    for (const std::string& n : names) {
        // Adding an existing name again returns its index, and the count stays 300.
        const int index = list.Add(n);
        EXPECT_EQ(list[index], n);
    }
    EXPECT_EQ(list.Count(), 300);
}

// A row the list does not have is an error the guard can show, never a read past the list.
TEST_F(PictureListTest, AnIndexOutsideTheListIsAnError) {
    TPictureList list;
    list.Add("/p/a.jpg");
    list.Add("/p/b.jpg");
    EXPECT_EQ(list[0], "/p/a.jpg");
    EXPECT_EQ(list[1], "/p/b.jpg");
    // The indexes -1, 2 and 1000 lie outside a two-entry list, and the message must carry the
    // index as given.
    for (const int index : {-1, 2, 1000}) {
        try {
            (void)list[index];
            ADD_FAILURE() << "index " << index << " was read";
        } catch (const EQdrError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
}

// Ё sorts with Е (so ёж before ель), not after Я as its code point would put it.
TEST_F(PictureListTest, AddAllGivesWhatAddingOneByOneGives) {
    // Names in a scrambled order, with duplicates in other letter case that must lose to the
    // first one met.
    std::vector<std::string> paths;
    const char* stems[] = {"sky", "Sky", "ёж", "ЁЖ", "ель", "\xff", "a.b", "A.B", "zz", "Ж"};
    for (int i = 0; i < 400; ++i) {
        // 7919 leaves 319 modulo 400, which shares no factor with 400, so k visits 0..399 once
        // each. k = 10 and k = 11 give "sky-1.jpg" and "Sky-1.jpg", a pair that merges.
        const int k = (i * 7919) % 400;
        paths.push_back("/p/" + std::string(stems[k % 10]) + "-" + std::to_string(k / 10) +
                        (k % 3 ? ".jpg" : ".BMP"));
    }
    TPictureList oneByOne, all, skippingFolder;
    for (const std::string& p : paths)
        oneByOne.Add(p);
    all.AddAll(paths);
    // Passing the common prefix length of "/p/" must leave the result unchanged.
    skippingFolder.AddAll(paths, 3); // "/p/"
    EXPECT_EQ(Entries(all), Entries(oneByOne));
    EXPECT_EQ(Entries(skippingFolder), Entries(oneByOne));
    EXPECT_LT(all.Count(), 400);
    // Into a list that has entries already, the same again.
    TPictureList started, startedOneByOne;
    // "/p/Sky-3.jpg" (k = 31) later matches this entry, which must keep its own spelling in both
    // lists.
    started.Add("/p/sky-3.JPG");
    startedOneByOne.Add("/p/sky-3.JPG");
    started.AddAll(paths);
    for (const std::string& p : paths)
        startedOneByOne.Add(p);
    EXPECT_EQ(Entries(started), Entries(startedOneByOne));
}

TEST_F(PictureListTest, CyrillicNamesFollowTheRussianAlphabet) {
    // Under the Russian locale "ЁЖ" merges with "ёж", leaving four entries.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    TPictureList list;
    for (const char* name : {"/p/жук.jpg", "/p/ёж.jpg", "/p/Ель.jpg", "/p/Яблоко.bmp", "/p/ЁЖ.JPG"})
        list.Add(name);
    EXPECT_EQ(Entries(list),
              (std::vector<std::string>{"/p/ёж.jpg", "/p/Ель.jpg", "/p/жук.jpg", "/p/Яблоко.bmp"}));
}

TEST_F(PictureListTest, TheCLocaleStillCollatesLinguistically) {
    // Even the C locale puts É between e and f and the Cyrillic names after the Latin ones, not in
    // byte order.
    QLocale::setDefault(QLocale::c());
    TPictureList list;
    for (const char* name : {"/p/f.jpg", "/p/É.jpg", "/p/жук.jpg", "/p/ёж.jpg", "/p/e.jpg"})
        list.Add(name);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"/p/e.jpg", "/p/É.jpg", "/p/f.jpg",
                                                       "/p/ёж.jpg", "/p/жук.jpg"}));
}

TEST_F(PictureListTest, NamesThatAreNotUtf8StayApart) {
    TPictureList list;
    list.Add("/p/\xff.jpg");
    list.Add("/p/\xfe.jpg");
    list.Add("/p/\xc3.jpg"); // a lead byte without its follower
    EXPECT_EQ(list.Count(), 3);
    // Both calls must return the same index, and the invalid bytes must not make different names
    // merge.
    EXPECT_EQ(list.Add("/p/\xfe.jpg"), list.Add("/p/\xfe.jpg"));
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(PictureListTest, ScanListsPictureNamesOfOneFolderLevel) {
    TTempDir dir;
    // Only the names matter: the scan lists picture names, includes hidden files, ignores the
    // subfolder's contents and skips a folder named like a picture.
    for (const char* name : {"a.jpg", "B.bmp", "c.txt", "PHOTO.JPG", "x.Jpeg", "y.DIB", "photo.jpe",
                             "photo.gif", "photo.jpg.bak", ".hidden.bmp", "Лес.jpg"})
        dir.Write(name, std::string("not really a picture"));
    dir.Write("sub/inner.jpg", std::string("x"));
    dir.MakeFolder("folder.jpg");
    TPictureList list;
    ScanPictureFolder(list, dir.Path());
    const std::string base = dir.Path() + "/";
    std::vector<std::string> expected;
    for (const char* name :
         {".hidden.bmp", "a.jpg", "B.bmp", "PHOTO.JPG", "x.Jpeg", "y.DIB", "Лес.jpg"})
        expected.push_back(base + name);
    EXPECT_EQ(Entries(list), expected);
}

TEST_F(PictureListTest, ScanOfNamesThatDifferOnlyInCaseKeepsOne) {
    TTempDir dir;
    dir.Write("Sky.jpg", std::string("1"));
    dir.Write("sky.jpg", std::string("2"));
    TPictureList list;
    ScanPictureFolder(list, dir.Path());
    ASSERT_EQ(list.Count(), 1);
    // Either spelling is accepted, since which file the listing returns first is not fixed.
    EXPECT_TRUE(list[0] == dir / "Sky.jpg" || list[0] == dir / "sky.jpg") << list[0];
}

TEST_F(PictureListTest, MissingOrEmptyFolderLeavesTheListEmpty) {
    TTempDir dir;
    TPictureList list;
    // A folder that does not exist leaves the list empty without an error.
    ScanPictureFolder(list, dir / "Images");
    EXPECT_EQ(list.Count(), 0);
    ScanPictureFolder(list, dir.Path());
    EXPECT_EQ(list.Count(), 0);
}

TEST(PictureFolder, IsTheImagesFolderBesideTheExecutable) {
    char exe[4096];
    // readlink does not add a terminating NUL, so the string is built from the returned length n.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    std::string folder(exe, size_t(n));
    // Keeps the folder part with its slash and appends "Images/", trailing slash included.
    folder = folder.substr(0, folder.rfind('/') + 1) + "Images/";
    EXPECT_EQ(PictureFolder(), folder);
}
