// The main window on scaled screens (ctest runs these once more with QT_SCALE_FACTOR 2, 1.5 and
// 1.25, and on two offscreen screens of ratios 1 and 2). The board, the carried piece and the
// previews are drawn on the screen's own pixels: the pixels read back from the window are those
// of the picture fitted to the device size, made here from the picture file; the mouse, whose
// position carries fractions of a logical pixel, still decides the cell by the exact position.
// At a ratio of 1 the same tests hold with device pixels that are the logical ones.

#include "MainFormFixture.h"

#include "core/DeviceScale.h"
#include "forms/NewGameFrm.h"
#include "forms/widgets/Appearance.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/ImageControl.h"
#include "forms/widgets/OpenPictureDialog.h"
#include "pictures/PictureList.h"
#include "pictures/QdrUtils.h"
#include "writers/PictureWriters.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 6;

constexpr TCellId Cell(int c, int r) {
    return MakeCellId(uint8_t(c), uint8_t(r));
}

// A picture whose neighbouring pixels all differ, so that an enlarged smaller copy, or a region
// from the wrong place, does not pass for the right one.
TFastDIB DetailPicture(int w, int h) {
    TFastDIB dib;
    dib.SetSize(w, h, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib.SetPixel(x, y,
                         RGBColor(uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)),
                                  uint8_t((x * 7 + y * 13) & 255)));
    return dib;
}

TColor ToColor(QRgb rgb) {
    return RGBColor(uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
}

// A window's pixels as the screen gets them, at its device pixel ratio.
QImage Shot(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The device pixel where a control's raster begins in its window's shot: the control's corner
// times the ratio, to the nearest whole pixel.
QPoint RasterCorner(const QWidget& control, qreal ratio) {
    const QPointF corner = QPointF(control.mapTo(control.window(), QPoint(0, 0))) * ratio;
    return {int(std::round(corner.x())), int(std::round(corner.y()))};
}

// Pixels of the shot, from corner on, that differ from the w x h region of picture at (sx, sy),
// or from colour when picture is null.
int WrongPixels(const QImage& shot, QPoint corner, const TRect& area, const TFastDIB* picture,
                int sx, int sy, TColor colour = 0) {
    int wrong = 0;
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x) {
            const TColor want = picture ? picture->Pixel(sx + x, sy + y) : colour;
            wrong +=
                ToColor(shot.pixel(corner.x() + area.Left + x, corner.y() + area.Top + y)) != want;
        }
    return wrong;
}

// The preview of a picture for an area of width x height logical pixels at ratio r, made here:
// the size the fit gives it times r, resampled from source (smoothly above 1), at most as large
// as the device pixels that show the area (device columns from round(left × r) to round((left +
// width) × r), which at a fractional ratio may be one fewer). The source is the full picture
// unless told otherwise.
TFastDIB ExpectedPreview(const TFastDIB& full, int width, int height, double ratio, QPoint at = {},
                         const TFastDIB* source = nullptr) {
    int w = 0, h = 0;
    FittedSize(full.Width(), full.Height(), width, height, w, h);
    const int shownW = int(std::lround((at.x() + width) * ratio) - std::lround(at.x() * ratio));
    const int shownH = int(std::lround((at.y() + height) * ratio) - std::lround(at.y() * ratio));
    TFastDIB preview;
    ResamplePicture(source ? *source : full, std::min(int(std::lround(w * ratio)), shownW),
                    std::min(int(std::lround(h * ratio)), shownH), preview,
                    ratio > 1 ? TResampling::Smooth : TResampling::Bilinear);
    return preview;
}

class HighDpiTest : public TMainFormTest {
  public:
    void SetUp() override {
        MakeScaledForm(Form, Ratio);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->View().Ratio() == Ratio; }, 2000));
        ASSERT_EQ(Form->View().BoardRect(), (TRect{203, 154, 610, 459}));
    }

    // Starts a game on a picture of its own, every piece at home.
    void StartOn(const TFastDIB& picture, const char* name) {
        File = Dir.Write(name, EncodeBmp(picture));
        LoadPicture(File, Full);
        Form->StartGame(File, 30, 8, 6);
        Arrange(*Form);
    }

    // The picture fitted to the board's device size, made here from the full picture: the sides
    // of the logical fit (the big area less the gaps and two pixels each side) scaled by the
    // device cell (as the geometry gives it) over the logical cell, shrunk smoothly above 1.
    TFastDIB ExpectedBoardPicture() const {
        int w = 0, h = 0;
        FittedSize(Full.Width(), Full.Height(), 813 - 7 - 4, 613 - 5 - 4, w, h);
        const int cw = w / 8, ch = h / 6;
        const long dcw = Form->View().Device().CellWidth(),
                   dch = Form->View().Device().CellHeight();
        TFastDIB picture;
        ResamplePicture(Full, int(std::lround(double(w) * double(dcw) / cw)),
                        int(std::lround(double(h) * double(dch) / ch)), picture,
                        Ratio > 1 ? TResampling::Smooth : TResampling::Bilinear);
        return picture;
    }

    // Device pixels of the board's cells that differ from what they should show: each piece its
    // home region of picture, the carried piece's own cell white and the carried image its home
    // region (both while a piece is carried).
    int WrongBoardPixels(const QImage& shot, const TFastDIB& picture) const {
        const TDeviceGeometry& d = Form->View().Device();
        const QPoint corner = RasterCorner(*Form->ImgMain, Ratio);
        const TPiece* carried = Form->View().DragPiece();
        const TRect image = Form->View().DeviceDragRect();
        int wrong = 0;
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 6; ++r) {
                const TPiece& p = Form->Board().Piece(c, r);
                const TRect cell = d.CellRect(p.Cell(), true);
                const TRect home = d.CellRect(p.HomeCell(), false);
                if (carried != &p) {
                    // Where the carried image lies over the cell, it is checked below.
                    for (int y = cell.Top; y < cell.Bottom; ++y)
                        for (int x = cell.Left; x < cell.Right; ++x)
                            if (!carried || x < image.Left || x >= image.Right || y < image.Top ||
                                y >= image.Bottom)
                                wrong +=
                                    WrongPixels(shot, corner, {x, y, x + 1, y + 1}, &picture,
                                                home.Left + x - cell.Left, home.Top + y - cell.Top);
                    continue;
                }
                // The own cell is white except where the image covers it, checked below.
                for (int y = cell.Top; y < cell.Bottom; ++y)
                    for (int x = cell.Left; x < cell.Right; ++x)
                        if (x < image.Left || x >= image.Right || y < image.Top ||
                            y >= image.Bottom)
                            wrong += WrongPixels(shot, corner, {x, y, x + 1, y + 1}, nullptr, 0, 0,
                                                 clWhite);
                wrong += WrongPixels(shot, corner, image, &picture, home.Left, home.Top);
            }
        return wrong;
    }

    // A mouse event as the window system delivers it, at a position of the board area in logical
    // pixels with a fraction.
    void SendAt(QEvent::Type type, QPointF boardPoint, Qt::MouseButtons held,
                Qt::MouseButton button) {
        const QPointF local = boardPoint + QPointF(8, 8);
        const QPointF global = QPointF(Form->mapToGlobal(QPoint(0, 0))) + local;
        qt_handleMouseEvent(Form->windowHandle(), local, global, held, button, type, Qt::NoModifier,
                            0);
    }
    // The first and the last device pixel of board pixel x, as logical positions.
    qreal FirstDevicePixel(int x) const { return std::ceil(x * Ratio) / Ratio; }
    qreal LastDevicePixel(int x) const { return (std::ceil((x + 1) * Ratio) - 1) / Ratio; }

    std::unique_ptr<TMainForm> Form;
    qreal Ratio = 1;
    std::string File;
    TFastDIB Full;
};

TEST_F(HighDpiTest, TheBoardShowsThePictureFittedToItsDeviceSize) {
    // 1800 x 1350 fits the board as 802 x 601 with cells of 100; on the device it is shrunk
    // straight from its full size.
    StartOn(DetailPicture(1800, 1350), "detail.bmp");
    Arrange(*Form, {{Cell(0, 0), Cell(7, 5)}, {Cell(3, 2), Cell(2, 3)}});
    const TFastDIB picture = ExpectedBoardPicture();
    const TDeviceGeometry& d = Form->View().Device();
    EXPECT_EQ(Form->Surface().Width(), DeviceExtent(813, Ratio));
    // Each cell within a device pixel of 100 × r (one fewer where the frame needs the room).
    EXPECT_NEAR(d.CellWidth(), 100 * Ratio, 1.0);
    QImage shot = Shot(*Form);
    EXPECT_EQ(WrongBoardPixels(shot, picture), 0);
    // The gaps between the cells are white, at least one device pixel wide.
    const QPoint corner = RasterCorner(*Form->ImgMain, Ratio);
    const TRect gap{d.BoardRect().Left + d.CellWidth(), d.BoardRect().Top,
                    d.BoardRect().Left + d.CellWidth() + d.GapX(), d.BoardRect().Bottom};
    ASSERT_GE(gap.Width(), 1);
    EXPECT_EQ(WrongPixels(shot, corner, gap, nullptr, 0, 0, clWhite), 0);

    // Completed: the board is laid out again without gaps, from the same device picture.
    Arrange(*Form);
    Form->UpdateProgress();
    ASSERT_FALSE(Form->InPlay());
    EXPECT_EQ(Form->View().Device().GapX(), 0);
    shot = Shot(*Form);
    EXPECT_EQ(WrongBoardPixels(shot, picture), 0);
}

TEST_F(HighDpiTest, ACarriedPieceIsDrawnOnDevicePixels) {
    StartOn(DetailPicture(1800, 1350), "detail.bmp"); // board (3, 4, 810, 609), cells 100
    const TFastDIB picture = ExpectedBoardPicture();
    SendAt(QEvent::MouseButtonPress, {150.4, 160.7}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(Form->View().DragPiece(), &Form->Board().Piece(1, 1));
    SendAt(QEvent::MouseMove, {420.9, 350.2}, Qt::LeftButton, Qt::NoButton);
    // The grip is at (46, 55) of the cell at (104, 105): the image stands at (374, 295).
    EXPECT_EQ(Form->View().DragX(), 374);
    EXPECT_EQ(Form->View().DragY(), 295);
    EXPECT_EQ(WrongBoardPixels(Shot(*Form), picture), 0);
    // Carried to the corner, it stays whole inside the board.
    SendAt(QEvent::MouseMove, {2000, 2000}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Form->View().DeviceDragRect().Right, Form->View().Device().BoardRect().Right);
    EXPECT_EQ(WrongBoardPixels(Shot(*Form), picture), 0);
    SendAt(QEvent::MouseButtonRelease, {2000, 2000}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Form->Board().Piece(1, 1).Cell(), Cell(7, 5));
    EXPECT_EQ(WrongBoardPixels(Shot(*Form), picture), 0);
}

// Collects what a control is asked to paint.
class TPaintRecorder : public QObject {
  public:
    explicit TPaintRecorder(QWidget* control) { control->installEventFilter(this); }
    QRegion Painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

TEST_F(HighDpiTest, AMoveRepaintsWhereTheCarriedPieceWasAndWhereItIs) {
    // Window shots show the whole window drawn afresh; the screen gets only what a move repaints,
    // and a region missing the old place leaves a trail of the piece behind.
    SendAt(QEvent::MouseButtonPress, {230, 170}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_NE(Form->View().DragPiece(), nullptr);
    const QPointF moves[] = {{260.5, 190.5}, {420.25, 350.75}, {90, 400}, {2000, 2000}};
    for (const QPointF& to : moves) {
        SCOPED_TRACE(to.x());
        QCoreApplication::processEvents();
        const QRect before = ToQRect(Form->View().DragRect());
        TPaintRecorder recorder(Form->ImgMain);
        SendAt(QEvent::MouseMove, to, Qt::LeftButton, Qt::NoButton);
        const QRect after = ToQRect(Form->View().DragRect());
        ASSERT_NE(after, before);
        EXPECT_TRUE(recorder.Painted.contains(before)) << "the old place is not repainted";
        EXPECT_TRUE(recorder.Painted.contains(after)) << "the new place is not repainted";
    }
    SendAt(QEvent::MouseButtonRelease, {2000, 2000}, Qt::NoButton, Qt::LeftButton);
}

TEST_F(HighDpiTest, ThePreviewsShowThePictureFittedToTheirDeviceSize) {
    // Higher than wide: 83 x 111 logical in the preview, centred.
    StartOn(DetailPicture(1350, 1800), "portrait.bmp");
    // A preview of 148 x 111 logical pixels: the picture centred on the background in the
    // device pixels that show the control where it lies in its window.
    auto wrongPreviewPixels = [&](QWidget& window, const TImageControl& control, TColor background,
                                  const TFastDIB* source) {
        const QPoint place = control.mapTo(&window, QPoint(0, 0));
        const TFastDIB preview = ExpectedPreview(Full, 148, 111, Ratio, place, source);
        const int shownW =
            int(std::lround((place.x() + 148) * Ratio) - std::lround(place.x() * Ratio));
        const int shownH =
            int(std::lround((place.y() + 111) * Ratio) - std::lround(place.y() * Ratio));
        const QPoint at{(shownW - preview.Width()) / 2, (shownH - preview.Height()) / 2};
        EXPECT_GT(at.x(), 0);
        const QImage shot = Shot(window);
        const QPoint corner = RasterCorner(control, Ratio);
        return WrongPixels(shot, corner,
                           {at.x(), at.y(), at.x() + preview.Width(), at.y() + preview.Height()},
                           &preview, 0, 0) +
               WrongPixels(shot, corner, {at.x() - 1, at.y(), at.x(), at.y() + 1}, nullptr, 0, 0,
                           background);
    };
    // The main window's preview comes from the board's device picture above a ratio of 1, the
    // dialogs' from the picture at full size.
    const TFastDIB board = ExpectedBoardPicture();
    EXPECT_EQ(
        wrongPreviewPixels(*Form, *Form->ImgPreview, clQdrWindow, Ratio > 1 ? &board : nullptr), 0);

    // The new-game dialog's preview, on the button face.
    const int row = PictureList().Add(File);
    bool shown = false;
    Dialogs.OnModal = [&](QDialog& dialog) {
        auto& form = static_cast<TNewGameForm&>(dialog);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        form.LstBoxFiles->setCurrentRow(row == 0 ? 1 : 0);
        form.LstBoxFiles->setCurrentRow(row);
        EXPECT_TRUE(form.BtnNewGame->isEnabled());
        EXPECT_EQ(wrongPreviewPixels(dialog, *form.ImgPreview, clBtnFace, nullptr), 0);
        shown = true;
        return mrCancel;
    };
    Form->BtnNGameFrmClick();
    EXPECT_TRUE(shown);

    // The open-picture dialog's pane: 180 x 135 logical, shown one pixel to one device pixel
    // wherever the pane centres it.
    TOpenPictureDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    emit dialog.currentChanged(QString::fromStdString(File));
    const TFastDIB pane = ExpectedPreview(Full, 180, 135, Ratio);
    const QImage shot = Shot(dialog);
    // The pane's frame covers the picture's edges; within it every pixel counts.
    const QLabel& label = *dialog.PreviewLabel();
    const QRect inside =
        QRectF(
            QRectF(label.contentsRect().translated(label.mapTo(&dialog, QPoint(0, 0)))).topLeft() *
                Ratio,
            QSizeF(label.contentsRect().size()) * Ratio)
            .toAlignedRect()
            .adjusted(1, 1, -1, -1);
    const QPoint centred{inside.center().x() - pane.Width() / 2,
                         inside.center().y() - pane.Height() / 2};
    int best = -1;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            int wrong = 0;
            for (int y = 0; y < pane.Height(); ++y)
                for (int x = 0; x < pane.Width(); ++x) {
                    const QPoint p = centred + QPoint(dx + x, dy + y);
                    if (inside.contains(p))
                        wrong += ToColor(shot.pixel(p)) != pane.Pixel(x, y);
                }
            if (best < 0 || wrong < best)
                best = wrong;
        }
    EXPECT_EQ(best, 0);
}

// A 16:9 picture on 8 x 6: cells of 100 x 75, so the step between rows (76) is not the step
// between columns (101). The pointer's position, fraction included, decides the cell.
TEST_F(HighDpiTest, PressesDecideTheCellByTheExactPointerOnCellsThatAreNotSquare) {
    StartOn(DetailPicture(1600, 900), "wide.bmp");
    // Two misplaced pieces away from the cases keep the game from ending at the first drop.
    Arrange(*Form, {{Cell(2, 1), Cell(2, 2)}});
    const uint8_t percent = Form->Board().CorrectPercent();
    ASSERT_EQ(Form->View().CellWidth(), 100);
    ASSERT_EQ(Form->View().CellHeight(), 75);
    const TRect b = Form->View().BoardRect();
    ASSERT_EQ(b, (TRect{3, 79, 810, 534}));
    struct TCase {
        double X, Y;  // offsets into the board
        int Col, Row; // -1: no piece
    };
    const TCase cases[] = {
        {10, 303.9, 0, 3},    // the last fraction of row 3's gap line
        {10, 304.0, 0, 4},    // row 4 begins: by the column step it would still be row 3
        {10, 304.25, 0, 4},   //
        {504.9, 10, 4, 0},    // column 4's gap line; by the row step it would be column 6
        {505.0, 10, 5, 0},    //
        {-0.25, 10, -1, -1},  // left of the board
        {10, -0.5, -1, -1},   // above it
        {807.5, 455.9, 7, 5}, // the gap lines beyond the last column and row belong to them
        {808.0, 10, -1, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        const QPointF p(b.Left + c.X, b.Top + c.Y);
        SendAt(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        if (c.Col < 0) {
            EXPECT_EQ(Form->View().DragPiece(), nullptr);
        } else {
            EXPECT_EQ(Form->View().DragPiece(), &Form->Board().Piece(c.Col, c.Row));
            // The grip is the whole pixel under the pointer, from the cell's corner.
            EXPECT_EQ(Form->View().GrabX(), int(std::floor(p.x())) - b.Left - c.Col * 101);
            EXPECT_EQ(Form->View().GrabY(), int(std::floor(p.y())) - b.Top - c.Row * 76);
        }
        SendAt(QEvent::MouseButtonRelease, p, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(Form->View().DragPiece(), nullptr);
        EXPECT_EQ(Form->Board().CorrectPercent(), percent);
    }
}

struct TPressCase {
    const char* Name;
    QPointF At;
    bool Grips;
    TPoint Grab;
};

// On the fixture's board (203, 154, 610, 459) the piece whose home is (3, 3) stands in cell
// (0, 0): presses at the first and the last device pixel of a board pixel grip that board pixel.
TEST_F(HighDpiTest, APressGripsTheBoardPixelUnderEveryOneOfItsDevicePixels) {
    Arrange(*Form, {{Cell(0, 0), Cell(3, 3)}});
    Form->UpdateProgress();
    const std::vector<TPressCase> cases = {
        {"the board's first pixel, first device pixel",
         {FirstDevicePixel(203), FirstDevicePixel(154)},
         true,
         {0, 0}},
        {"the board's first pixel, last device pixel",
         {LastDevicePixel(203), LastDevicePixel(154)},
         true,
         {0, 0}},
        {"the device pixel before the board",
         {FirstDevicePixel(203) - 1 / Ratio, FirstDevicePixel(154) - 1 / Ratio},
         false,
         {}},
        {"inside the cell, last device pixel",
         {LastDevicePixel(230), LastDevicePixel(170)},
         true,
         {27, 16}},
        {"one device pixel up and left",
         {FirstDevicePixel(230) - 1 / Ratio, FirstDevicePixel(170) - 1 / Ratio},
         true,
         {26, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SendAt(QEvent::MouseButtonPress, c.At, Qt::LeftButton, Qt::LeftButton);
        if (c.Grips) {
            EXPECT_EQ(Form->View().DragPiece(), &Form->Board().Piece(3, 3));
            EXPECT_EQ(Form->View().GrabX(), c.Grab.X);
            EXPECT_EQ(Form->View().GrabY(), c.Grab.Y);
        } else {
            EXPECT_EQ(Form->View().DragPiece(), nullptr);
        }
        SendAt(QEvent::MouseButtonRelease, c.At, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(Form->View().DragPiece(), nullptr);
        EXPECT_EQ(Form->GgPercent->Progress(), 95);
    }
}

TEST_F(HighDpiTest, ADragInDevicePixelsSwapsThePieces) {
    Arrange(*Form, {{Cell(0, 0), Cell(3, 3)}});
    Form->UpdateProgress();
    const TArrangement before = ShownArrangement(*Form);
    SendAt(QEvent::MouseButtonPress, {FirstDevicePixel(230), FirstDevicePixel(170)}, Qt::LeftButton,
           Qt::LeftButton);
    SendAt(QEvent::MouseMove, {LastDevicePixel(400), LastDevicePixel(300)}, Qt::LeftButton,
           Qt::NoButton);
    // The carried image follows the pointer by whole board pixels.
    EXPECT_EQ(Form->View().DragX(), 400 - 27);
    EXPECT_EQ(Form->View().DragY(), 300 - 16);
    SendAt(QEvent::MouseButtonRelease, {LastDevicePixel(400), LastDevicePixel(300)}, Qt::NoButton,
           Qt::LeftButton);

    const TArrangement expected = Exchanged(before, kRows, Cell(0, 0), Cell(3, 3));
    EXPECT_EQ(ModelArrangement(Form->Board()), expected);
    EXPECT_EQ(ShownArrangement(*Form), expected);
    EXPECT_EQ(Form->GgPercent->Progress(), 100);
}

// Needs two screens of different ratios: ctest gives the offscreen platform a configuration
// file with two (see CMakeLists.txt); with one screen there is nothing to move to.
TEST_F(HighDpiTest, AWindowMovedToAScreenOfAnotherRatioIsDrawnAgain) {
    QScreen* other = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        if (std::abs(screen->devicePixelRatio() - Ratio) > 0.01)
            other = screen;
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
    QTest::qWait(300);
    ASSERT_EQ(Dialogs.Messages.size(), messages + 1);
    EXPECT_TRUE(Dialogs.Messages.back().Text.startsWith(QStringLiteral("Cannot open file")))
        << Dialogs.Messages.back().Text.toStdString();
    EXPECT_EQ(Form->ImgMain->SurfaceRatio(), Form->ImgPreview->SurfaceRatio());
}

} // namespace
