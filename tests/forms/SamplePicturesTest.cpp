// The pictures the game comes with: Russian names in the new-game dialog's list, one file of each
// format the game reads, and every one of them loads.

#include "FormsFixture.h"

#include "forms/NewGameFrm.h"
#include "pictures/FileReader.h"
#include "pictures/PictureList.h"
#include "pictures/QdrUtils.h"

#include <QListWidget>
#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// The format of a picture file as its bytes tell it: "bmp 24", "dib 24", "jpg progressive 3",
// "jpeg baseline 1" (extension, then the bits per pixel of a bitmap or the coding and the number
// of colour components of a JPEG file).
std::string FormatOf(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    std::string extension = FileExtension(path).substr(1);
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (extension == "bmp" || extension == "dib")
        return bytes.size() > 28 ? extension + " " + std::to_string(bytes[28]) : "short bitmap";
    // The start of frame: 0xC0 baseline, 0xC2 progressive; the component count follows the
    // segment length, the precision and the height and width.
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2))
            return extension + (bytes[i + 1] == 0xC0 ? " baseline " : " progressive ") +
                   std::to_string(bytes[i + 9]);
    return extension + " without a frame";
}

TEST(SamplePicturesTest, ListInRussianOneOfEachFormatAndLoad) {
    const TPictureLibraryScope library({});
    ScanPictureFolder(PictureList(), QDR_SAMPLES_DIR);
    ASSERT_GT(PictureList().Count(), 0) << "no pictures in " << QDR_SAMPLES_DIR;

    std::multiset<std::string> formats;
    for (int i = 0; i < PictureList().Count(); ++i) {
        const std::string& path = PictureList()[i];
        SCOPED_TRACE(path);
        formats.insert(FormatOf(path));
        TFastDIB dib;
        EXPECT_NO_THROW(LoadPicture(path, dib));
        EXPECT_GT(dib.Width(), 0);
    }
    EXPECT_EQ(formats, (std::multiset<std::string>{"bmp 8", "bmp 24", "dib 24", "jpeg baseline 3",
                                                   "jpg baseline 1", "jpg baseline 3",
                                                   "jpg progressive 3"}));

    // The windmill is stored as a phone stores a photo held upright, lying on its side with an
    // orientation tag and a wide-gamut profile: it loads upright, and its colours wait for the
    // conversion to the screen's.
    TFastDIB phone;
    LoadPicture(std::string(QDR_SAMPLES_DIR) + "/Мельница на лугу.jpeg", phone);
    EXPECT_EQ(phone.Width(), 600);
    EXPECT_EQ(phone.Height(), 900);
    EXPECT_TRUE(phone.PendingColors());

    // The dialog's rows are Russian words: Cyrillic letters and blanks, no Latin letter.
    TRecordingDialogs dialogs;
    TNewGameForm dialog;
    ASSERT_EQ(dialog.LstBoxFiles->count(), PictureList().Count());
    const QRegularExpression russian(QStringLiteral("^[А-Яа-яЁё]+( [А-Яа-яЁё]+)*$"));
    for (int row = 0; row < dialog.LstBoxFiles->count(); ++row) {
        const QString name = dialog.LstBoxFiles->item(row)->text();
        EXPECT_TRUE(russian.match(name).hasMatch()) << name.toStdString();
    }
}

} // namespace
