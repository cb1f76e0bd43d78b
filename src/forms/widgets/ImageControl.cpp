#include "forms/widgets/ImageControl.h"

#include "core/DeviceScale.h"
#include "forms/widgets/Accessibility.h"
#include "forms/widgets/Appearance.h"
#include "forms/widgets/BevelPanel.h"
#include "pictures/Preview.h"
#include "pictures/QdrUtils.h"

#include <QImage>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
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

TImageControl::TImageControl(QWidget* parent) : QFrame(parent) {
    InstallAccessibility();
    // On a bevelled panel the panel is painted beneath: where the control's edge lies on the
    // panel's bevel, the bevel shows.
    if (!qobject_cast<TBevelPanel*>(parent))
        setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

double TImageControl::ScreenRatio() const {
    return DrawingRatio(devicePixelRatio());
}

TDeviceArea TImageControl::ShownArea() const {
    const QPoint at = mapTo(window(), QPoint(0, 0));
    return DeviceAreaAt(at.x(), at.y(), width(), height(), ScreenRatio());
}

void TImageControl::RescaleSurface() {
    const double ratio = ScreenRatio();
    if (ratio == FRatio)
        return;
    if (FOwnSurface.IsEmpty() || FOwnSurface.Bpp() != 32) {
        ShowFilled(clBtnFace);
        return;
    }
    ResamplePicture(FOwnSurface, DeviceExtent(width(), ratio), DeviceExtent(height(), ratio),
                    FOwnSurface);
    SetSurface(nullptr, ratio);
    update();
}

void TImageControl::ShowFilled(TColor color) {
    const double ratio = ScreenRatio();
    FOwnSurface.SetSize(DeviceExtent(width(), ratio), DeviceExtent(height(), ratio), 32);
    FOwnSurface.Fill(color);
    SetSurface(nullptr, ratio);
    update();
}

void TImageControl::ShowPreview(const TDeviceArea& area, const TFastDIB& preview,
                                TColor background) {
    DrawPreviewSurface(FOwnSurface, area, preview, background);
    SetSurface(nullptr, area.Ratio);
    update();
}

void TImageControl::CheckRatio() {
    if (ScreenRatio() == FRatio || FRatioChangePosted ||
        !isSignalConnected(QMetaMethod::fromSignal(&TImageControl::RatioChange)))
        return;
    FRatioChangePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FRatioChangePosted = false;
            if (ScreenRatio() != FRatio)
                emit RatioChange();
        },
        Qt::QueuedConnection);
}

bool TImageControl::event(QEvent* event) {
    // Qt tells every widget of a window that moved to another screen.
    if (event->type() == QEvent::ScreenChangeInternal)
        CheckRatio();
    return QFrame::event(event);
}

void TImageControl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const TFastDIB& surface = Surface();
    if (surface.IsEmpty() || surface.Bpp() != 32) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    CheckRatio();
    // The image borrows the surface's pixels for this paint only: no copy.
    QImage image = SurfaceImage(surface);
    const QRect r = event->rect();
    const qreal screen = painter.device()->devicePixelRatio();
    if (FRatio == 1.0) {
        painter.drawImage(r.topLeft(), image, r);
        return;
    }
    if (screen != FRatio) {
        image.setDevicePixelRatio(FRatio);
        painter.drawImage(QPointF(0, 0), image);
        return;
    }
    // Device pixels from here on: the surface's pixel (0, 0) goes to the whole device pixel
    // nearest to the control's corner, which at a fractional ratio may lie between two.
    const QPointF corner = painter.deviceTransform().map(QPointF(0, 0));
    const QPointF snapped(std::round(corner.x()), std::round(corner.y()));
    const QRect source =
        QRect(QPoint(int(std::floor(r.left() * FRatio)) - 1, int(std::floor(r.top() * FRatio)) - 1),
              QPoint(int(std::ceil((r.right() + 1) * FRatio)),
                     int(std::ceil((r.bottom() + 1) * FRatio)))) &
        image.rect();
    // On a bevelled panel the image stays off the panel's bevels, which are whole lines wide on
    // the device: at a fractional ratio the control's edge may lie on the inner bevel's last
    // device pixel.
    if (const auto* panel = qobject_cast<const TBevelPanel*>(parentWidget())) {
        const int line = std::max(1, DeviceLength(1, FRatio));
        const QRect inside =
            QRect(QPoint(DeviceX(painter, -x()), DeviceY(painter, -y())),
                  QPoint(DeviceX(painter, panel->width() - x()) - 1,
                         DeviceY(painter, panel->height() - y()) - 1))
                .adjusted(panel->BevelWidth() * line, panel->BevelWidth() * line,
                          -panel->BevelWidth() * line, -panel->BevelWidth() * line);
        painter.setWorldTransform(painter.deviceTransform().inverted());
        painter.setClipRect(inside);
    }
    painter.setWorldTransform(QTransform::fromScale(1 / FRatio, 1 / FRatio));
    painter.drawImage(snapped - corner + QPointF(source.topLeft()), image, source);
}

void TImageControl::mousePressEvent(QMouseEvent* event) {
    const QPoint p = PixelAt(this, event);
    emit MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

// A second press in quick succession is a press like any other.
void TImageControl::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void TImageControl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = PixelAt(this, event);
    emit MouseMove(event->buttons(), event->modifiers(), p.x(), p.y());
}

void TImageControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = PixelAt(this, event);
    emit MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}
