#include "forms/widgets/Gauge.h"

#include "forms/widgets/Accessibility.h"
#include "forms/widgets/Appearance.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

TGauge::TGauge(QWidget* parent) : QProgressBar(parent) {
    InstallAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setRange(0, 100);
    // A new progress bar stands below its range, showing nothing; the gauge starts at 0 %.
    setValue(0);
}

void TGauge::SetProgress(int progress) {
    progress = std::clamp(progress, 0, 100);
    if (progress == value())
        return;
    // The bar paints itself anew and tells the platform's accessibility bridge of the change.
    setValue(progress);
    ReportProgressChange(this, progress);
}

QString TGauge::text() const {
    return QString::number(value()) + u'%';
}

bool TGauge::event(QEvent* event) {
    const bool handled = QProgressBar::event(event);
    // The style takes a progress bar for one painted over its parent and lit under the pointer;
    // the gauge paints every pixel itself, the same with the pointer over it or not.
    if (event->type() == QEvent::Polish) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_Hover, false);
    }
    return handled;
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Every device pixel of the control is painted, the black ring one line wide on each side.
    PaintDevicePixels(p, *this, [this, &p](const QRect& device, int line) {
        const QRect inner = device.adjusted(line, line, -line, -line);
        p.fillRect(device, Qt::black);
        p.fillRect(inner, Qt::white);
        const int filled = inner.width() * value() / 100;
        p.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()), ToQColor(FForeColor));
    });
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    // White drawn as a difference turns each pixel under the text to its inverse.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(inner, Qt::AlignCenter, Text());
}
