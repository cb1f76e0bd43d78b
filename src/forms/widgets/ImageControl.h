#pragma once
// An image control: shows a retained 32-bit raster unscaled at its top-left corner and reports
// presses, moves and releases with the button and the pixel position. The raster is made for a
// device pixel ratio and, on a screen of that ratio, shown one raster pixel to one device pixel
// from the whole device pixel nearest to the control's corner. After a press it keeps
// receiving the moves and the release of that button even outside its bounds (Qt's implicit
// grab), with coordinates that may then be negative or beyond its size.

#include "core/DeviceScale.h"
#include "pictures/FastDib.h"

#include <QFrame>

// A frame that draws no frame: it shows its raster, and nothing of the style.
class TImageControl : public QFrame {
    Q_OBJECT
  public:
    explicit TImageControl(QWidget* parent = nullptr);

    // Shows a raster its owner draws (the board's surface): a 32-bit image at least as large as
    // the control times ratio, in device pixels, kept alive by the caller while it is shown.
    void SetSurface(const TFastDIB* surface, double ratio = 1.0) {
        FSurface = surface;
        FRatio = ratio;
    }
    // The raster shown: the caller's, or the control's own that the functions below compose.
    const TFastDIB& Surface() const { return FSurface ? *FSurface : FOwnSurface; }
    double SurfaceRatio() const { return FRatio; }
    // The ratio the control's screen asks for (DrawingRatio of its device pixel ratio).
    double ScreenRatio() const;
    // The control's area and the device pixels that show it on its screen, where it lies in its
    // window.
    TDeviceArea ShownArea() const;
    // Brings the control's own surface to the screen's ratio with its content rescaled, so that
    // it stands in until it is drawn anew (or when that fails).
    void RescaleSurface();
    // Shows the control's own surface, sized to cover the control at the screen's ratio and
    // filled with color.
    void ShowFilled(TColor color);
    // Shows the control's own surface with a preview (from FitPreview for area) drawn centred on
    // background.
    void ShowPreview(const TDeviceArea& area, const TFastDIB& preview, TColor background);
    // Shows the given part of the surface now, before the next event is handled.
    void RepaintNow(const QRect& r) { repaint(r); }

  signals:
    // The pointer's pixel, in logical pixels of the control. A move tells the buttons held.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Sent after the event in which the control found its screen's ratio to differ from the
    // surface's (a move to another screen, a change of the screen's scale); until the owner draws
    // a surface for the new ratio, the old one is shown scaled.
    void RatioChange();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void CheckRatio();

    const TFastDIB* FSurface = nullptr;
    TFastDIB FOwnSurface;
    double FRatio = 1.0;
    bool FRatioChangePosted = false;
};
