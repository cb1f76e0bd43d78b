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
#include <cstdio>
#include <cstdlib>
#include <map>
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
    TTestLibrary library;
    ScanPictureFolder(library, QDR_SAMPLES_DIR);
    ASSERT_GT(library.Count(), 0) << "no pictures in " << QDR_SAMPLES_DIR;

    std::multiset<std::string> formats;
    for (int i = 0; i < library.Count(); ++i) {
        const std::string& path = library[i];
        SCOPED_TRACE(path);
        formats.insert(FormatOf(path));
        TDecodedPicture dib;
        EXPECT_NO_THROW(LoadPicture(path, dib));
        EXPECT_GT(dib.Width(), 0);
    }
    EXPECT_EQ(formats, (std::multiset<std::string>{"bmp 8", "bmp 24", "dib 24", "jpeg baseline 3",
                                                   "jpg baseline 1", "jpg baseline 3",
                                                   "jpg progressive 3"}));

    // The windmill is stored as a phone stores a photo held upright, lying on its side with an
    // orientation tag and a wide-gamut profile: it loads upright, and its colours wait for the
    // conversion to the screen's.
    TDecodedPicture phone;
    LoadPicture(std::string(QDR_SAMPLES_DIR) + "/Мельница на лугу.jpeg", phone);
    EXPECT_EQ(phone.Width(), 600);
    EXPECT_EQ(phone.Height(), 900);
    EXPECT_TRUE(phone.PendingColors());

    // The dialog's rows are Russian words: Cyrillic letters and blanks, no Latin letter.
    TRecordingDialogs dialogs;
    TNewGameForm dialog(TestServices(dialogs, &library));
    ASSERT_EQ(dialog.LstBoxFiles->count(), library.Count());
    const QRegularExpression russian(QStringLiteral("^[А-Яа-яЁё]+( [А-Яа-яЁё]+)*$"));
    for (int row = 0; row < dialog.LstBoxFiles->count(); ++row) {
        const QString name = dialog.LstBoxFiles->item(row)->text();
        EXPECT_TRUE(russian.match(name).hasMatch()) << name.toStdString();
    }
}

// The look of a picture as the board shows it at scale 1 (upright, in the screen's colours): the
// mean colour of each of 8 x 6 blocks, as "RRGGBB" row by row from the top.
std::vector<std::string> Look(const std::string& path) {
    TDecodedPicture dib;
    LoadPicture(path, dib);
    FitPicture(dib, dib.Width(), dib.Height());
    dib.ConvertTo24();
    std::vector<std::string> look;
    for (int by = 0; by < 6; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            const int x0 = bx * dib.Width() / 8, x1 = (bx + 1) * dib.Width() / 8;
            const int y0 = by * dib.Height() / 6, y1 = (by + 1) * dib.Height() / 6;
            long sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const TColor c = dib.Pixel(x, y);
                    sum[0] += ColorRed(c);
                    sum[1] += ColorGreen(c);
                    sum[2] += ColorBlue(c);
                }
            const long n = long(x1 - x0) * long(y1 - y0);
            char text[8];
            std::snprintf(text, sizeof text, "%02X%02X%02X", unsigned((sum[0] + n / 2) / n),
                          unsigned((sum[1] + n / 2) / n), unsigned((sum[2] + n / 2) / n));
            look.push_back(text);
        }
    return look;
}

int Channel(const std::string& rgb, int c) {
    return std::stoi(rgb.substr(size_t(c) * 2, 2), nullptr, 16);
}

// Each sample picture's look, taken from the pictures after each was looked at in full.
const std::map<std::string, std::vector<std::string>> kLooks = {
    {"Витраж.bmp",
     {
         "8F8D6B", "9C8D78", "7C7A79", "8C7063", "797261", "847878", "9C877E", "957F7A",
         "998F76", "716B62", "6B5856", "774D4D", "7B474D", "685E51", "555066", "8B7772",
         "868371", "6A5F3F", "8A7C54", "645A56", "715755", "547168", "424160", "776561",
         "8A7B6F", "B46B20", "B06B22", "A8723C", "3B756B", "276D5D", "267363", "847667",
         "867C6D", "674C4F", "92846A", "715050", "564A55", "B77587", "63475C", "71655F",
         "847869", "845E54", "79625F", "8B685C", "6B6A6A", "6D5F61", "626165", "786B64",
     }},
    {"Воздушные шары.jpg",
     {
         "81B1E1", "79ACE0", "488FD0", "8EB9E3", "5596D8", "7AABDD", "7EAEDA", "9CC0DC",
         "8D9BB5", "B37560", "94B6B9", "71A2BC", "80A2B9", "91C1E9", "9BB4DC", "849BCB",
         "9BAFBB", "9A7D6B", "92BBCD", "85A6A6", "989F8F", "98C0D4", "94BDD3", "AECBD4",
         "A1A163", "8F9545", "97825C", "9B8052", "8B7B4B", "808E56", "47706C", "64805F",
         "A08877", "A68875", "A28E62", "6D966F", "839B50", "ADB94F", "9EA954", "A6B953",
         "8E75AC", "9B7EA1", "BC9F5E", "80918F", "869786", "A99A68", "B08F4A", "AC8F41",
     }},
    {"Закат над озером.jpg",
     {
         "292049", "453365", "5B3762", "603B62", "3C285C", "613B65", "79466D", "452B5F",
         "151F1D", "864568", "873C6D", "A1546F", "B06370", "9F576E", "944B6E", "964D6F",
         "0E1D16", "55392F", "E07959", "E37D56", "E89568", "E18C6D", "CF7273", "C86E7B",
         "0F1D17", "121F19", "855063", "9F6263", "A86B6B", "9C616C", "925B6A", "784B62",
         "1B281B", "443736", "895652", "925D4E", "9B6F5F", "8A5F58", "855564", "7F5264",
         "142016", "182217", "4F383D", "5E4748", "7D635B", "583A28", "653D3A", "6D3C4E",
     }},
    {"Коралловый риф.bmp",
     {
         "63CCE5", "73BABD", "67C9DE", "7ACCE6", "61CAE5", "6ACEE6", "70CFE7", "6ECEE5",
         "39AABA", "619D85", "40ADCC", "4DB2D7", "35ADD3", "49B3D5", "57B7D3", "47B0CE",
         "3D9298", "81A583", "4FA39F", "2596C3", "2C87C8", "2C93C0", "6EA5AB", "4D98AF",
         "77627D", "5C708C", "2E7CAF", "2A7CA7", "3274B1", "3376A5", "6F8884", "74807B",
         "604B66", "694F6B", "4D6C82", "52807B", "4F6998", "596F80", "736E5C", "5B5D6E",
         "543B50", "4B3A54", "AD8483", "C4B383", "CAB586", "746F68", "43464F", "3F424F",
     }},
    {"Мельница на лугу.jpeg",
     {
         "C3D9EF", "A6C8EB", "5EA1E5", "AFCBE7", "D3D9DF", "72A7DD", "A5BED8", "91BEEC",
         "76B4E2", "78B6EB", "78B6EC", "78B6EC", "8EBAE0", "9C7964", "9ABAD4", "8DBBE2",
         "5F9B3E", "58924A", "82AF97", "8AB3A7", "8EB9B1", "A86D49", "92B0B1", "98C3C8",
         "4B8433", "4E7D30", "70814A", "AE805B", "9C8055", "9B7D50", "988559", "AD7F57",
         "938B3F", "87974D", "77B170", "7ABB53", "9AB961", "ACBE5B", "99C144", "8CBF47",
         "8C9F46", "A3B76C", "C2DB9E", "9BC66B", "CAB878", "B2AC7D", "A4AC6A", "9D9580",
     }},
    {"Ночной город.dib",
     {
         "090C27", "0C0D28", "0A0C27", "0F122B", "0B0D28", "373A4F", "0A0D28", "11112E",
         "222146", "28314F", "232346", "272F4D", "3A3646", "212148", "25274F", "1E2449",
         "483F59", "3A465C", "4D424C", "454B50", "504650", "474856", "373063", "372E60",
         "594C5F", "504E60", "665457", "5E4D56", "544C58", "625A52", "4E4263", "494065",
         "332C3C", "302D3D", "382F38", "352B38", "302B38", "373234", "2D283C", "2B263E",
         "232134", "1D2235", "28232E", "474450", "4D4753", "232332", "1E1B3A", "1D1937",
     }},
    {"Старый маяк.jpg",
     {
         "232323", "555555", "2D2D2D", "212121", "151515", "1E1E1E", "2F2F2F", "313131",
         "626262", "A2A2A2", "636363", "4A4A4A", "3E3E3E", "414141", "464646", "262626",
         "444444", "4B4B4B", "474747", "444444", "424242", "4F4F4F", "565656", "4A4A4A",
         "5A5A5A", "5B5B5B", "616161", "5E5E5E", "595959", "444444", "454545", "4F4F4F",
         "3B3B3B", "363636", "303030", "2E2E2E", "414141", "343434", "2D2D2D", "2B2B2B",
         "2D2D2D", "393939", "303030", "2C2C2C", "3C3C3C", "292929", "272727", "2C2C2C",
     }},
};

} // namespace

// A picture half black, turned the wrong way or in the wrong colours differs from its look by far
// more than the few levels another build of the decoder may give.
TEST(SamplePicturesTest, EachLoadsToItsExpectedLook) {
    TTestLibrary library;
    ScanPictureFolder(library, QDR_SAMPLES_DIR);
    EXPECT_EQ(size_t(library.Count()), kLooks.size());
    for (int i = 0; i < library.Count(); ++i) {
        const std::string& path = library[i];
        const std::string name = path.substr(path.rfind('/') + 1);
        SCOPED_TRACE(name);
        const std::vector<std::string> look = Look(path);
        const auto expected = kLooks.find(name);
        if (expected == kLooks.end()) {
            std::string table;
            for (size_t k = 0; k < look.size(); ++k)
                table += "\"" + look[k] + "\"" + (k % 8 == 7 ? ",\n" : ", ");
            ADD_FAILURE() << "no look for it; today it is\n" << table;
            continue;
        }
        ASSERT_EQ(look.size(), expected->second.size());
        for (size_t k = 0; k < look.size(); ++k)
            for (int c = 0; c < 3; ++c)
                EXPECT_LE(std::abs(Channel(look[k], c) - Channel(expected->second[k], c)), 3)
                    << "block " << k % 8 << "," << k / 8 << ": " << look[k] << " against "
                    << expected->second[k];
    }
}
