#pragma once
// What the tests of the main window on scaled screens share: the window on a screen of the
// suite's ratio, shots of its pixels and the board picture and previews expected on them.

#include "MainFormFixture.h"

#include "core/DeviceScale.h"
#include "forms/NewGameFrm.h"
#include "forms/widgets/Appearance.h"
#include "forms/widgets/BevelPanel.h"
#include "forms/widgets/Gauge.h"
#include "forms/widgets/ImageControl.h"
#include "forms/widgets/OpenPictureDialog.h"
#include "pictures/Preview.h"
#include "pictures/QdrUtils.h"
#include "support/Cells.h"
#include "support/CellwisePicture.h"
#include "support/Rasters.h"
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

// The rows of the board every test plays.
inline constexpr int kRows = 6;

inline TColor ToColor(QRgb rgb) {
    return RGBColor(uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
}

// A window's pixels as the screen gets them, at its device pixel ratio.
inline QImage Shot(QWidget& window) {
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The device pixel where a control's raster begins in its window's shot: the control's corner
// times the ratio, to the nearest whole pixel.
inline QPoint RasterCorner(const QWidget& control, qreal ratio) {
    const QPointF corner = QPointF(control.mapTo(control.window(), QPoint(0, 0))) * ratio;
    return {int(std::round(corner.x())), int(std::round(corner.y()))};
}

// Pixels of the shot, from corner on, that differ from the w x h region of picture at (sx, sy),
// or from colour when picture is null.
inline int WrongPixels(const QImage& shot, QPoint corner, const TRect& area,
                       const TFastDIB* picture, int sx, int sy, TColor colour = 0) {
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
inline TFastDIB ExpectedPreview(const TFastDIB& full, int width, int height, double ratio,
                                QPoint at = {}, const TFastDIB* source = nullptr) {
    int w = 0, h = 0;
    FittedSize(full.Width(), full.Height(), width, height, w, h);
    const int shownW = int(std::lround((at.x() + width) * ratio) - std::lround(at.x() * ratio));
    const int shownH = int(std::lround((at.y() + height) * ratio) - std::lround(at.y() * ratio));
    TFastDIB preview;
    // Smooth above a ratio of 1, and at 1 where the fit shrinks by more than 2.
    ResamplePicture(source ? *source : full, std::min(int(std::lround(w * ratio)), shownW),
                    std::min(int(std::lround(h * ratio)), shownH), preview,
                    ratio > 1 ? TResampling::Smooth : FitRule(full.Width(), full.Height(), w, h));
    return preview;
}

class HighDpiTest : public TMainFormTest {
  public:
    // A screen of another ratio than the test's, or none when every screen has it.
    QScreen* OtherScreen() const {
        for (QScreen* screen : QGuiApplication::screens())
            if (std::abs(screen->devicePixelRatio() - Ratio) > 0.01)
                return screen;
        return nullptr;
    }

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
    // device cell (as the geometry gives it) over the logical cell, each cell shrunk smoothly on
    // its own above 1.
    TFastDIB ExpectedBoardPicture() const {
        int w = 0, h = 0;
        FittedSize(Full.Width(), Full.Height(), 813 - 7 - 4, 613 - 5 - 4, w, h);
        const int cw = w / 8, ch = h / 6;
        const long dcw = Form->View().Device().CellWidth(),
                   dch = Form->View().Device().CellHeight();
        if (Ratio == 1.0 && FitRule(Full.Width(), Full.Height(), w, h) == TResampling::Bilinear) {
            // The board's own fitting, where it shrinks by 2 or less.
            TFastDIB picture;
            ResamplePicture(Full, w, h, picture);
            return picture;
        }
        // Otherwise each cell shrunk smoothly on its own.
        return CellwisePicture(Full, w, h, 8, 6, cw, ch,
                               int(std::lround(double(w) * double(dcw) / cw)),
                               int(std::lround(double(h) * double(dch) / ch)), int(dcw), int(dch),
                               TResampling::Smooth);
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
    TDecodedPicture Full;
};
