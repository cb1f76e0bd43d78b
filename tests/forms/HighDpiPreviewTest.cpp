// The previews on scaled screens and a window moved to a screen of another ratio (ctest runs
// these with the rest of the suite at each scale): pictures on the screen's own pixels, drawn anew
// when the ratio changes.

#include "HighDpiFixture.h"

namespace {

TEST_F(HighDpiTest, ThePreviewsShowThePictureFittedToTheirDeviceSize) {
    // Higher than wide: 83 x 111 logical in the preview, centred.
    StartOn(DetailPicture(1350, 1800), "portrait.bmp");
    // A preview of 148 x 111 logical pixels: the picture centred on the background in the
    // device pixels that show the control where it lies in its window.
    auto wrongPreviewPixels = [&](QWidget& window, const TImageControl& control, TColor background,
                                  const TFastDIB* source, QSize size = QSize(148, 111)) {
        const QPoint place = control.mapTo(&window, QPoint(0, 0));
        const TFastDIB preview =
            ExpectedPreview(Full, size.width(), size.height(), Ratio, place, source);
        const int shownW =
            int(std::lround((place.x() + size.width()) * Ratio) - std::lround(place.x() * Ratio));
        const int shownH =
            int(std::lround((place.y() + size.height()) * Ratio) - std::lround(place.y() * Ratio));
        const QPoint at{(shownW - preview.Width()) / 2, (shownH - preview.Height()) / 2};
        EXPECT_GT(at.x(), 0);
        const QImage shot = Shot(window);
        const QPoint corner = RasterCorner(control, Ratio);
        // The panel's bevels stay whole, each line as wide as the ratio rounded: the picture
        // shows within them (at a fractional ratio the control's edge lies on the inner bevel).
        const auto& panel = static_cast<const TBevelPanel&>(*control.parentWidget());
        const int bevels = panel.BevelWidth() * std::max(1, int(std::lround(Ratio)));
        const QPoint panelCorner = RasterCorner(panel, Ratio);
        const QPoint panelEnd =
            RasterCorner(panel, Ratio) +
            QPoint(int(std::lround((panel.mapTo(&window, QPoint()).x() + panel.width()) * Ratio)) -
                       panelCorner.x(),
                   int(std::lround((panel.mapTo(&window, QPoint()).y() + panel.height()) * Ratio)) -
                       panelCorner.y());
        const QRect inside = QRect(panelCorner, panelEnd - QPoint(1, 1))
                                 .adjusted(bevels, bevels, -bevels, -bevels)
                                 .translated(-corner);
        const QRect shown =
            QRect(at.x(), at.y(), preview.Width(), preview.Height()).intersected(inside);
        EXPECT_LE(preview.Height() - shown.height(), 2);
        return WrongPixels(shot, corner,
                           {shown.left(), shown.top(), shown.right() + 1, shown.bottom() + 1},
                           &preview, shown.left() - at.x(), shown.top() - at.y()) +
               WrongPixels(shot, corner, {at.x() - 1, at.y() + 2, at.x(), at.y() + 3}, nullptr, 0,
                           0, background);
    };
    // The main window's preview comes from the board's picture (fitted at a ratio of 1, made at
    // the device size above it), the dialogs' from the picture at full size.
    const TFastDIB board = ExpectedBoardPicture();
    EXPECT_EQ(wrongPreviewPixels(*Form, *Form->ImgPreview, clQdrWindow, &board), 0);

    // The new-game dialog's preview, on the button face.
    const int row = Library.Add(File);
    bool shown = false;
    Dialogs.OnModal = [&](QDialog& dialog) {
        auto& form = static_cast<TNewGameForm&>(dialog);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        form.LstBoxFiles->setCurrentRow(row == 0 ? 1 : 0);
        form.LstBoxFiles->setCurrentRow(row);
        WaitForPreviews();
        EXPECT_TRUE(form.BtnNewGame->isEnabled());
        EXPECT_EQ(wrongPreviewPixels(dialog, *form.ImgPreview, clBtnFace, nullptr), 0);
        shown = true;
        return mrCancel;
    };
    Form->BtnNGameFrmClick();
    EXPECT_TRUE(shown);

    // The open-picture dialog's pane: 180 x 135 logical with a sunken frame of one line, the
    // picture fitted to the 178 x 133 inside it and centred there on the device pixels that show
    // it, the frame whole on every side.
    TOpenPictureDialog dialog(Services());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    emit dialog.currentChanged(QString::fromStdString(File));
    WaitForPreviews();
    const TImageControl& image = *dialog.PreviewImage();
    EXPECT_EQ(image.size(), QSize(178, 133));
    EXPECT_EQ(wrongPreviewPixels(dialog, image, clBtnFace, nullptr, QSize(178, 133)), 0);
    const QImage shot = Shot(dialog);
    const TBevelPanel& pane = *dialog.PreviewPane();
    const QPoint corner = RasterCorner(pane, Ratio);
    const QPoint far =
        RasterCorner(pane, Ratio) +
        QPoint(int(std::lround((pane.mapTo(&dialog, QPoint()).x() + 180) * Ratio)) - corner.x(),
               int(std::lround((pane.mapTo(&dialog, QPoint()).y() + 135) * Ratio)) - corner.y()) -
        QPoint(1, 1);
    const int line = std::max(1, int(std::lround(Ratio)));
    const QPoint middle = (corner + far) / 2;
    // Across each side: the frame's line, exactly line device pixels of its colour.
    const struct {
        const char* Side;
        QPoint From, Step;
        TColor Colour;
    } sides[] = {{"left", {corner.x(), middle.y()}, {1, 0}, clBtnShadow},
                 {"top", {middle.x(), corner.y()}, {0, 1}, clBtnShadow},
                 {"right", {far.x(), middle.y()}, {-1, 0}, clBtnHighlight},
                 {"bottom", {middle.x(), far.y()}, {0, -1}, clBtnHighlight}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.Side);
        for (int i = 0; i < line + 1; ++i)
            EXPECT_EQ(ToColor(shot.pixel(side.From + i * side.Step)) == side.Colour, i < line) << i;
    }
}

// A 16:9 picture on 8 x 6: cells of 100 x 75, so the step between rows (76) is not the step
// between columns (101). The pointer's position, fraction included, decides the cell.

// Needs two screens of different ratios: ctest gives the offscreen platform a configuration
// file with two (see CMakeLists.txt); with one screen there is nothing to move to.
TEST_F(HighDpiTest, AWindowMovedToAScreenOfAnotherRatioIsDrawnAgain) {
    QScreen* const other = OtherScreen();
    if (!other)
        GTEST_SKIP() << "every screen has the ratio " << Ratio;
    StartOn(DetailPicture(1800, 1350), "detail.bmp");
    Arrange(*Form, {{Cell(0, 0), Cell(7, 5)}});
    const qreal first = Ratio;
    QScreen* home = Form->screen();
    for (QScreen* target : {other, home}) {
        Form->move(target->geometry().topLeft() + QPoint(10, 10));
        SCOPED_TRACE(target->devicePixelRatio());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return std::abs(Form->devicePixelRatio() - target->devicePixelRatio()) < 0.01; },
            5000));
        Ratio = Form->devicePixelRatio();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->View().Ratio() == Ratio; }, 5000));
        EXPECT_EQ(Form->Surface().Width(), DeviceExtent(813, Ratio));
        EXPECT_EQ(Form->ImgMain->SurfaceRatio(), Ratio);
        EXPECT_EQ(Form->ImgPreview->SurfaceRatio(), Ratio);
        EXPECT_EQ(WrongBoardPixels(Shot(*Form), ExpectedBoardPicture()), 0);
        // The game goes on: same arrangement, same layout in logical pixels.
        EXPECT_EQ(Form->Board().Piece(0, 0).Cell(), Cell(7, 5));
        EXPECT_EQ(Form->View().CellWidth(), 100);
    }
    EXPECT_EQ(Ratio, first);

    // The picture's file gone: the move reports it once, and the window shows its last preview
    // rescaled at the new ratio and goes on.
    ASSERT_EQ(std::remove(File.c_str()), 0);
    const size_t messages = Dialogs.Messages.size();
    Form->move(other->geometry().topLeft() + QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::abs(Form->ImgPreview->SurfaceRatio() - other->devicePixelRatio()) < 0.01;
        },
        5000));
    // Both controls tell of the new ratio; the second finds it adopted already.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Dialogs.Messages.size() > messages; }, 5000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(Dialogs.Messages.size(), messages + 1);
    EXPECT_TRUE(Dialogs.Messages.back().Text.startsWith(QStringLiteral("Cannot open file")))
        << Dialogs.Messages.back().Text.toStdString();
    EXPECT_EQ(Form->ImgMain->SurfaceRatio(), Form->ImgPreview->SurfaceRatio());
}

// The new-game dialog moved to a screen of another ratio while its drawn row is still read: that
// read was asked for at the old ratio, so the row is read again, and the preview that shows is the
// one of the new ratio.
TEST_F(HighDpiTest, ADialogMovedWhileItsDrawnRowIsReadShowsThePreviewOfItsNewScreen) {
    QScreen* const other = OtherScreen();
    if (!other)
        GTEST_SKIP() << "every screen has the ratio " << Ratio;
    File = Dir.Write("detail.bmp", EncodeBmp(DetailPicture(1350, 1800)));
    TTestLibrary library({File});
    TReadGate gate;
    TServices services = TestServices(Dialogs, &library);
    services.Reader = gate.Reader();
    TNewGameForm dialog(services, Form.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(gate.WaitUntilHeld());
    ASSERT_TRUE(dialog.PreviewPending());
    dialog.move(other->geometry().topLeft() + QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return dialog.ImgPreview->SurfaceRatio() == other->devicePixelRatio(); }, 5000));
    gate.Release();
    WaitForPreviews();
    EXPECT_TRUE(Dialogs.Messages.empty());
    ASSERT_TRUE(dialog.BtnNewGame->isEnabled());
    const TDeviceArea area = dialog.ImgPreview->ShownArea();
    ASSERT_EQ(area.Ratio, other->devicePixelRatio());
    EXPECT_EQ(dialog.ImgPreview->SurfaceRatio(), area.Ratio);
    TFastDIB preview, expected;
    ReadPreview(File, area, preview);
    DrawPreviewSurface(expected, area, preview, clBtnFace);
    EXPECT_TRUE(SameSurface(dialog.PreviewSurface(), expected));
}

} // namespace
