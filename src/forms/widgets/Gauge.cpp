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
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.fillRect(inner, Qt::white);
    const int filled = inner.width() * FProgress / 100;
    p.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()), ToQColor(FForeColor));
    // White drawn as a difference turns each pixel under the text to its inverse.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(inner, Qt::AlignCenter, Text());
}
