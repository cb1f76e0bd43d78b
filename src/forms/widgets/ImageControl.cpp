#include "forms/widgets/ImageControl.h"

#include "forms/widgets/Appearance.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The board pixel under the pointer. Scaled screens hand a child widget the window position
// rounded to whole logical pixels; the position within the window keeps the fraction, so it
// decides. Events sent to the widget itself (as tests do) carry their own position.
QPoint PixelAt(const QWidget* widget, const QMouseEvent* event) {
    const QPointF exact =
        event->scenePosition() - QPointF(widget->mapTo(widget->window(), QPoint(0, 0)));
    const QPointF p = QPointF(exact.toPoint()) == event->position() ? exact : event->position();
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}

} // namespace

TImageControl::TImageControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TImageControl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (!FSurface || FSurface->IsEmpty() || FSurface->Bpp() != 32) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    // The image borrows the surface's pixels for this paint only: no copy.
    const QImage image = SurfaceImage(*FSurface);
    const QRect r = event->rect();
    painter.drawImage(r.topLeft(), image, r);
}

void TImageControl::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) {
        const QPoint p = PixelAt(this, event);
        OnMouseDown(event->button(), event->modifiers(), p.x(), p.y());
    }
}

// A second press in quick succession is a press like any other.
void TImageControl::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TImageControl::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) {
        const QPoint p = PixelAt(this, event);
        OnMouseMove(event->modifiers(), p.x(), p.y());
    }
}

void TImageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp) {
        const QPoint p = PixelAt(this, event);
        OnMouseUp(event->button(), event->modifiers(), p.x(), p.y());
    }
}
