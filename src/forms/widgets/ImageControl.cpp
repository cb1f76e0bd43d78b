#include "forms/widgets/ImageControl.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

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
    const QImage image(FSurface->Bits(), FSurface->Width(), FSurface->Height(),
                       FSurface->BytesPerLine(), QImage::Format_RGB32);
    const QRect r = event->rect();
    painter.drawImage(r.topLeft(), image, r);
}

void TImageControl::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), int(std::floor(event->position().x())),
                    int(std::floor(event->position().y())));
}

// A second press in quick succession is a press like any other.
void TImageControl::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TImageControl::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove)
        OnMouseMove(event->modifiers(), int(std::floor(event->position().x())),
                    int(std::floor(event->position().y())));
}

void TImageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), int(std::floor(event->position().x())),
                  int(std::floor(event->position().y())));
}
