// The main window on a scaled screen (ctest runs these once more with QT_SCALE_FACTOR=2): the
// board and the preview are drawn whole, every board pixel as a block of device pixels, and the
// mouse, coming through the window in device pixels, still lands on exact board pixels. At the
// scale of 1 the same tests hold trivially.

#include "MainFormFixture.h"

#include "forms/widgets/Gauge.h"
#include "forms/widgets/ImageControl.h"

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 6;

constexpr TCellId Cell(int c, int r) {
    return MakeCellId(uint8_t(c), uint8_t(r));
}

class HighDpiTest : public TMainFormTest {
  public:
    void SetUp() override {
        Form = MakeForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Ratio = Form->devicePixelRatio();
        // The scaled run must really be scaled.
        const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
        if (!factor.isEmpty()) {
            ASSERT_EQ(Ratio, factor.toDouble());
        }
        ASSERT_EQ(Ratio, std::floor(Ratio)) << "the tests count whole device pixels";
        ASSERT_EQ(Form->View().BoardRect(), (TRect{203, 154, 610, 459}));
        // The piece whose home is (3, 3) stands in cell (0, 0) and the other way round.
        Arrange(*Form, {{Cell(0, 0), Cell(3, 3)}});
        Form->UpdateProgress();
    }

    int Device(int logical) const { return logical * int(Ratio); }

    // A mouse event as the window system delivers it: at a device pixel of the window, which Qt
    // turns into a logical position with a fraction when the scale is above 1.
    void SendAt(QEvent::Type type, QPoint device, Qt::MouseButtons held, Qt::MouseButton button) {
        const QPointF local = QPointF(device) / Ratio;
        const QPointF global = QPointF(Form->mapToGlobal(QPoint(0, 0))) + local;
        qt_handleMouseEvent(Form->windowHandle(), local, global, held, button, type, Qt::NoModifier,
                            0);
    }
    // The device pixel at (dx, dy) inside board pixel (x, y); the board area starts at (8, 8).
    QPoint DevicePixel(int x, int y, int dx, int dy) const {
        return {Device(x + 8) + dx, Device(y + 8) + dy};
    }

    std::unique_ptr<TMainForm> Form;
    qreal Ratio = 1;
};

TEST_F(HighDpiTest, BoardAndPreviewShowEveryPixelAsABlockOfDevicePixels) {
    const struct {
        const char* Name;
        TImageControl* Control;
        const TFastDIB& Surface;
    } images[] = {{"board", Form->ImgMain, Form->Surface()},
                  {"preview", Form->ImgPreview, Form->PreviewSurface()}};
    for (const auto& image : images) {
        SCOPED_TRACE(image.Name);
        const QPixmap shot = image.Control->grab();
        ASSERT_EQ(shot.devicePixelRatio(), Ratio);
        const QImage pixels = shot.toImage().convertToFormat(QImage::Format_RGB32);
        const int k = int(Ratio);
        ASSERT_EQ(pixels.size(), QSize(image.Surface.Width() * k, image.Surface.Height() * k));
        int wrong = 0;
        for (int y = 0; y < image.Surface.Height(); ++y)
            for (int x = 0; x < image.Surface.Width(); ++x) {
                const TColor want = image.Surface.Pixel(x, y);
                const QRgb rgb = qRgb(ColorRed(want), ColorGreen(want), ColorBlue(want));
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx)
                        wrong += pixels.pixel(x * k + dx, y * k + dy) != rgb;
            }
        EXPECT_EQ(wrong, 0) << "device pixels that differ from their board pixel";
    }
}

struct TPressCase {
    const char* Name;
    QPoint Device;
    bool Grips;
    TPoint Grab;
};

// Presses and lets go at each device pixel: the press grips the piece at the board pixel under
// it (or nothing off the board), the release puts it back on its own cell.
void ExpectPresses(HighDpiTest& test, TMainForm& form, const std::vector<TPressCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        test.SendAt(QEvent::MouseButtonPress, c.Device, Qt::LeftButton, Qt::LeftButton);
        if (c.Grips) {
            EXPECT_EQ(form.View().DragPiece(), &form.Board().Piece(3, 3));
            EXPECT_EQ(form.View().GrabX(), c.Grab.X);
            EXPECT_EQ(form.View().GrabY(), c.Grab.Y);
        } else {
            EXPECT_EQ(form.View().DragPiece(), nullptr);
        }
        test.SendAt(QEvent::MouseButtonRelease, c.Device, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(form.View().DragPiece(), nullptr);
        EXPECT_EQ(form.GgPercent->Progress(), 95);
    }
}

TEST_F(HighDpiTest, APressGripsTheBoardPixelUnderItsFirstDevicePixel) {
    ExpectPresses(*this, *Form,
                  {
                      {"the board's first pixel", DevicePixel(203, 154, 0, 0), true, {0, 0}},
                      {"the pixel before the board", DevicePixel(202, 153, 0, 0), false, {}},
                      {"inside the cell", DevicePixel(230, 170, 0, 0), true, {27, 16}},
                  });
}

// Qt 6.4 rounds the position it hands a child widget to whole logical pixels, so at a scale of 2
// the second device pixel of a board pixel reaches the board area as the next board pixel.
// Enabled once the board area takes the exact position (the fraction of the window position).
TEST_F(HighDpiTest, APressGripsTheBoardPixelUnderEveryOneOfItsDevicePixels) {
    const int last = int(Ratio) - 1;
    ExpectPresses(
        *this, *Form,
        {
            {"the board's first pixel, last device pixel",
             DevicePixel(203, 154, last, last),
             true,
             {0, 0}},
            {"the device pixel before the board", DevicePixel(203, 154, -1, -1), false, {}},
            {"inside the cell, last device pixel",
             DevicePixel(230, 170, last, last),
             true,
             {27, 16}},
            {"one device pixel up and left", DevicePixel(230, 170, -1, -1), true, {26, 15}},
        });
}

TEST_F(HighDpiTest, ADragInDevicePixelsSwapsThePieces) {
    const TArrangement before = ShownArrangement(*Form);
    SendAt(QEvent::MouseButtonPress, DevicePixel(230, 170, 0, 0), Qt::LeftButton, Qt::LeftButton);
    SendAt(QEvent::MouseMove, DevicePixel(400, 300, 0, 0), Qt::LeftButton, Qt::NoButton);
    // The carried image follows the pointer by whole board pixels.
    EXPECT_EQ(Form->View().DragX(), 400 - 27);
    EXPECT_EQ(Form->View().DragY(), 300 - 16);
    SendAt(QEvent::MouseButtonRelease, DevicePixel(400, 300, 0, 0), Qt::NoButton, Qt::LeftButton);

    const TArrangement expected = Exchanged(before, kRows, Cell(0, 0), Cell(3, 3));
    EXPECT_EQ(ModelArrangement(Form->Board()), expected);
    EXPECT_EQ(ShownArrangement(*Form), expected);
    EXPECT_EQ(Form->GgPercent->Progress(), 100);
}

} // namespace
