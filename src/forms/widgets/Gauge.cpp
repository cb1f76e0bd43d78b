#include "forms/widgets/Gauge.h"

#include "forms/widgets/Accessibility.h"
#include "forms/widgets/Appearance.h"

#include <QPainter>

#include <algorithm>

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    InstallAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::SetProgress(int progress) {
    progress = std::clamp(progress, 0, 100);
    if (progress == FProgress)
        return;
    FProgress = progress;
    update();
    ReportProgressChange(this, FProgress);
}

QString TGauge::Text() const {
    return QString::number(FProgress) + u'%';
}

void TGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Every device pixel of the control is painted, the black ring one line wide on each side.
    PaintDevicePixels(p, *this, [this, &p](const QRect& device, int line) {
        const QRect inner = device.adjusted(line, line, -line, -line);
        p.fillRect(device, Qt::black);
        p.fillRect(inner, Qt::white);
        const int filled = inner.width() * FProgress / 100;
        p.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()), ToQColor(FForeColor));
    });
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    // White drawn as a difference turns each pixel under the text to its inverse.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(inner, Qt::AlignCenter, Text());
}
