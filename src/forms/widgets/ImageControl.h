#pragma once
// An image control: shows a retained 32-bit raster unscaled at its top-left corner and reports
// presses, moves and releases with the button and the pixel position. The raster is made for a
// device pixel ratio and, on a screen of that ratio, shown one raster pixel to one device pixel
// from the whole device pixel nearest to the control's corner. After a press it keeps
// receiving the moves and the release of that button even outside its bounds (Qt's implicit
// grab), with coordinates that may then be negative or beyond its size.

#include "core/DeviceScale.h"
#include "pictures/FastDib.h"

#include <QWidget>

#include <functional>

class TImageControl : public QWidget {
    Q_OBJECT
  public:
    explicit TImageControl(QWidget* parent = nullptr);

    // The raster shown: a 32-bit image at least as large as the control times ratio, in device
    // pixels. Owned by the caller.
    void SetSurface(const TFastDIB* surface, double ratio = 1.0) {
        FSurface = surface;
        FRatio = ratio;
    }
    double SurfaceRatio() const { return FRatio; }
    // The ratio the control's screen asks for (DrawingRatio of its device pixel ratio).
    double ScreenRatio() const;
    // The control's area and the device pixels that show it on its screen, where it lies in its
    // window.
    TDeviceArea ShownArea() const;
    // Brings surface, the raster shown, to the screen's ratio with its content rescaled, so that
    // it stands in until its owner draws it anew (or when that fails).
    void RescaleSurface(TFastDIB& surface);
    // Shows surface, sized to cover the control at the screen's ratio and filled with color.
    void ShowFilled(TFastDIB& surface, TColor color);
    // Shows surface with a preview (from FitPreview for area) drawn centred on background.
    void ShowPreview(TFastDIB& surface, const TDeviceArea& area, const TFastDIB& preview,
                     TColor background);
    // Shows the given part of the surface now, before the next event is handled.
    void RepaintNow(const QRect& r) { repaint(r); }

    using TMouseHandler = std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)>;
    using TMoveHandler = std::function<void(Qt::KeyboardModifiers, int x, int y)>;
    TMouseHandler OnMouseDown;
    TMoveHandler OnMouseMove;
    TMouseHandler OnMouseUp;
    // Runs after the event in which the control found its screen's ratio to differ from the
    // surface's (a move to another screen, a change of the screen's scale); until the owner draws
    // a surface for the new ratio, the old one is shown scaled.
    std::function<void()> OnRatioChange;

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
    double FRatio = 1.0;
    bool FRatioChangePosted = false;
};
