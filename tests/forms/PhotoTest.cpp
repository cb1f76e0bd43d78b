// A phone's photo as the player adds it: stored lying on its side with an orientation tag and a
// wide-gamut colour profile. The board, the carried piece and all three previews show it upright
// and in its colours. And the wait cursor shows while a picture is read, never behind an error
// box. (ctest runs these once more at a scale of 2.)

#include "MainFormFixture.h"

#include "forms/NewGameFrm.h"
#include "forms/widgets/Appearance.h"
#include "forms/widgets/ImageControl.h"
#include "forms/widgets/OpenPictureDialog.h"
#include "pictures/JpegReader.h"
#include "pictures/QdrUtils.h"
#include "support/LcmsReference.h"
#include "support/Rasters.h"
#include "support/ScriptedRandom.h"
#include "writers/IccProfiles.h"
#include "writers/PictureWriters.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <random>

namespace {

// The photo as the camera saw it: 240 x 320, its upper half one colour and its lower half
// another, in the profile's colours.
constexpr int kWidth = 240, kHeight = 320;
const TColor kUpper = RGBColor(200, 40, 30);
const TColor kLower = RGBColor(30, 160, 70);

// Stored a quarter turn back, as a phone held upright stores it: 320 x 240, the upper half on
// the left. Orientation 6 turns it upright again.
TFastDIB StoredPhoto() {
    TFastDIB dib;
    dib.SetSize(kHeight, kWidth, 24);
    for (int y = 0; y < kWidth; ++y)
        for (int x = 0; x < kHeight; ++x)
            dib.SetPixel(x, y, x < kHeight / 2 ? kUpper : kLower);
    return dib;
}

std::vector<uint8_t> PhoneJpeg(bool tagged) {
    TJpegWriteOptions options;
    options.Quality = 100;
    options.Subsample420 = false;
    if (tagged) {
        options.ExifOrientation = 6;
        options.IccProfile = DisplayP3Profile();
    }
    return EncodeJpeg(StoredPhoto(), options);
}

// LittleCMS's conversion to sRGB of the colour the file holds (decoded from the same pixels
// without tag and profile) in the middle of each half.
struct TExpected {
    TColor Upper;
    TColor Lower;
};

TExpected ExpectedColours() {
    const std::vector<uint8_t> plain = PhoneJpeg(false);
    TDecodedPicture decoded;
    ReadJpeg(plain.data(), plain.size(), decoded, false);
    const std::vector<uint8_t> p3 = DisplayP3Profile();
    return {LcmsRgbToSrgb(p3, decoded.Pixel(kHeight / 4, kWidth / 2)),
            LcmsRgbToSrgb(p3, decoded.Pixel(3 * kHeight / 4, kWidth / 2))};
}

::testing::AssertionResult Near(TColor got, TColor want) {
    if (ColourDistance(got, want) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ColourText(got) << " against " << ColourText(want);
}

TColor ToColor(QRgb rgb) {
    return RGBColor(uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
}

// A preview shows the upright photo centred: its upper half above the middle, its lower half
// below it. colourAt gives the colour at a fraction of the preview's width and height.
void ExpectPreviewUpright(const std::function<TColor(double, double)>& colourAt,
                          const TExpected& expected) {
    EXPECT_TRUE(Near(colourAt(0.5, 0.25), expected.Upper)) << "upper half";
    EXPECT_TRUE(Near(colourAt(0.5, 0.75), expected.Lower)) << "lower half";
}

void ExpectPreviewUpright(const TFastDIB& surface, const TExpected& expected) {
    ExpectPreviewUpright(
        [&](double fx, double fy) {
            return surface.Pixel(int(fx * surface.Width()), int(fy * surface.Height()));
        },
        expected);
}

// The player clicks the list's first row.
void ClickFirstRow(TNewGameForm& dialog) {
    QListWidget* list = dialog.LstBoxFiles;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    WaitForPreviews();
}

class PhotoTest : public ::testing::Test {
  protected:
    PhotoTest()
        : Photo(Dir.Write("Телефон.jpg", PhoneJpeg(true))), Library({Photo}),
          Expected(ExpectedColours()) {}

    TServices Services() { return TestServices(Dialogs, &Library); }

    TTempDir Dir;
    std::string Photo;
    TTestLibrary Library;
    TRecordingDialogs Dialogs;
    TExpected Expected;
};

// Records the cursor at every draw of the program's generator: the first game's picture is
// chosen before it is read, and its pieces are shuffled between the read and the drawing.
class TCursorRandom : public TScriptedRandom {
  public:
    TCursorRandom() : TScriptedRandom({}, 20261217) {}
    uint32_t Random(uint32_t n) override {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        Shapes.push_back(cursor ? int(cursor->shape()) : -1);
        return TScriptedRandom::Random(n);
    }
    std::vector<int> Shapes;
};

bool NoWaitCursor() {
    return QGuiApplication::overrideCursor() == nullptr;
}

} // namespace

TEST_F(PhotoTest, APhonePhotoIsUprightAndInItsColoursWhereverItShows) {
    TMainForm form(Services());
    ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages[0].Text.toStdString();
    // Upright: a portrait picture, so the board is higher than wide.
    EXPECT_EQ(form.PictureDib().Width() * kHeight / kWidth, form.PictureDib().Height());
    Arrange(form);
    const TBoardView& view = form.View();
    {
        SCOPED_TRACE("board");
        for (int c : {0, 7}) {
            const TPoint top = RectCenter(view.Device().CellRect(MakeCellId(uint8_t(c), 0), true));
            const TPoint bottom =
                RectCenter(view.Device().CellRect(MakeCellId(uint8_t(c), 5), true));
            EXPECT_TRUE(Near(form.Surface().Pixel(top.X, top.Y), Expected.Upper)) << c;
            EXPECT_TRUE(Near(form.Surface().Pixel(bottom.X, bottom.Y), Expected.Lower)) << c;
        }
    }
    {
        SCOPED_TRACE("carried piece");
        const TRect cell = view.CellRect(MakeCellId(0, 5), 1, true);
        const QPoint grip(cell.Left + 2, cell.Top + 2);
        PressOn(form, grip);
        MoveTo(form, grip + QPoint(40, -120));
        const TRect carried = view.DeviceDragRect();
        const TPoint middle = RectCenter(carried);
        EXPECT_TRUE(Near(form.Surface().Pixel(middle.X, middle.Y), Expected.Lower));
        ReleaseAt(form, grip);
    }
    {
        SCOPED_TRACE("main window's preview");
        ExpectPreviewUpright(form.PreviewSurface(), Expected);
    }
    {
        SCOPED_TRACE("new-game dialog's preview");
        TNewGameForm dialog(Services());
        dialog.show();
        ClickFirstRow(dialog);
        ExpectPreviewUpright(dialog.PreviewSurface(), Expected);
    }
    {
        SCOPED_TRACE("open-picture dialog's pane");
        TOpenPictureDialog dialog(Services());
        emit dialog.currentChanged(QString::fromStdString(Photo));
        WaitForPreviews();
        const QImage pane = SurfaceImage(dialog.PreviewImage()->Surface());
        ExpectPreviewUpright(
            [&](double fx, double fy) {
                return ToColor(pane.pixel(int(fx * pane.width()), int(fy * pane.height())));
            },
            Expected);
    }
}

TEST_F(PhotoTest, TheWaitCursorShowsWhileAPictureIsReadAndDrawn) {
    TCursorRandom random;
    TServices services = TestServices(Dialogs, &Library, &random);
    // The cursor at every read of a picture the windows show. The dialogs' previews are read on
    // a worker: the GUI thread puts the wait cursor up before it hands the read over and takes
    // it down only after the result came back, so the worker sees the cursor as the GUI thread
    // set it for that read; the list is guarded all the same.
    std::mutex lock;
    std::vector<int> atRead;
    services.Reader = [&](const std::string&, const TPictureRead& read) {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        {
            const std::lock_guard<std::mutex> guard(lock);
            atRead.push_back(cursor ? int(cursor->shape()) : -1);
        }
        read();
    };
    TMainForm form(services);
    ASSERT_GE(random.Shapes.size(), 2u);
    // The picture is chosen with the arrow showing; the shuffle, between read and drawing, runs
    // under the wait cursor.
    EXPECT_EQ(random.Shapes.front(), -1);
    EXPECT_EQ(random.Shapes.back(), int(Qt::WaitCursor));
    EXPECT_TRUE(NoWaitCursor()) << "the board is drawn";

    // Another window size reads the picture again.
    QTest::mouseClick(form.SBtnSmallWnd, Qt::LeftButton);
    EXPECT_TRUE(NoWaitCursor());

    // The new-game dialog's preview and the open-picture dialog's pane are read on a worker while
    // their dialog answers the player: the wait cursor shows over the preview alone while the
    // read is held, and goes when it ends.
    const auto waitOverThePreviewOnly = [](const QWidget& dialog, const QWidget& preview) {
        EXPECT_EQ(preview.cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(dialog.cursor().shape(), Qt::ArrowCursor);
        EXPECT_TRUE(NoWaitCursor()) << "a cursor is laid over the whole application";
    };
    {
        TReadGate gate;
        TServices held = services;
        held.Reader = gate.Reader(services.Reader);
        TNewGameForm dialog(held);
        dialog.show();
        ASSERT_TRUE(gate.WaitUntilHeld());
        waitOverThePreviewOnly(dialog, *dialog.ImgPreview);
        gate.Release();
        WaitForPreviews();
        EXPECT_EQ(dialog.ImgPreview->cursor().shape(), Qt::ArrowCursor);
        EXPECT_TRUE(NoWaitCursor());
    }
    {
        TReadGate gate;
        TServices held = services;
        held.Reader = gate.Reader(services.Reader);
        TOpenPictureDialog dialog(held);
        emit dialog.currentChanged(QString::fromStdString(Photo));
        ASSERT_TRUE(gate.WaitUntilHeld());
        waitOverThePreviewOnly(dialog, *dialog.PreviewImage());
        gate.Release();
        WaitForPreviews();
        EXPECT_EQ(dialog.PreviewImage()->cursor().shape(), Qt::ArrowCursor);
        EXPECT_TRUE(NoWaitCursor());
    }
    // The first game, the small window, the dialog's preview and the pane each read the picture:
    // the window's two on the GUI thread under the wait cursor laid over the application, the
    // dialogs' two on the worker with the application's cursor left alone.
    const std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(atRead, (std::vector<int>{int(Qt::WaitCursor), int(Qt::WaitCursor), -1, -1}));
}

TEST_F(PhotoTest, AnErrorBoxNeverInheritsTheWaitCursor) {
    const std::string broken = Dir.Write("broken.jpg", std::string("this is no picture"));
    TTestLibrary library({broken});
    std::vector<bool> cursorAtBox;
    Dialogs.OnMessage = [&](const TShownMessage&) { cursorAtBox.push_back(NoWaitCursor()); };
    TMainForm form(TestServices(Dialogs, &library));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("JPEG error #52."));
    EXPECT_EQ(cursorAtBox, std::vector<bool>{true}) << "the box shows the arrow";
    EXPECT_TRUE(NoWaitCursor());

    // A failing preview in the new-game dialog leaves no wait cursor either, over its preview
    // neither; its box comes when the read ends.
    TNewGameForm dialog(TestServices(Dialogs, &library));
    cursorAtBox.clear();
    Dialogs.OnMessage = [&](const TShownMessage&) {
        cursorAtBox.push_back(NoWaitCursor() &&
                              dialog.ImgPreview->cursor().shape() == Qt::ArrowCursor);
    };
    dialog.show();
    ClickFirstRow(dialog);
    EXPECT_EQ(cursorAtBox, std::vector<bool>{true});
    EXPECT_TRUE(NoWaitCursor());
}
