#pragma once
// An image control: shows a retained 32-bit raster unscaled at its top-left corner and reports
// presses, moves and releases with the button and the pixel position. After a press it keeps
// receiving the moves and the release of that button even outside its bounds (Qt's implicit
// grab), with coordinates that may then be negative or beyond its size.

#include "pictures/FastDib.h"

#include <QWidget>

#include <functional>

class TImageControl : public QWidget {
    Q_OBJECT
  public:
    explicit TImageControl(QWidget* parent = nullptr);

    // The raster shown: a 32-bit image at least as large as the control. Owned by the caller.
    void SetSurface(const TFastDIB* surface) { FSurface = surface; }
    // Shows the given part of the surface now, before the next event is handled.
    void RepaintNow(const QRect& r) { repaint(r); }

    using TMouseHandler = std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)>;
    using TMoveHandler = std::function<void(Qt::KeyboardModifiers, int x, int y)>;
    TMouseHandler OnMouseDown;
    TMoveHandler OnMouseMove;
    TMouseHandler OnMouseUp;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const TFastDIB* FSurface = nullptr;
};
