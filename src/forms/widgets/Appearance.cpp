#include "forms/widgets/Appearance.h"

#include "core/DeviceScale.h"
#include "pictures/FastDib.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <QStringList>
#include <cmath>

QFont PixelFont(const QString& family, int pixelHeight, bool bold) {
    QFont font;
    QStringList families{family};
    if (family == QLatin1String("Arial") || family == QLatin1String("MS Sans Serif"))
        families << QStringLiteral("Liberation Sans");
    if (family == QLatin1String("Tahoma"))
        families << QStringLiteral("DejaVu Sans Condensed");
    families << QStringLiteral("DejaVu Sans");
    font.setFamilies(families);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont FittedFont(const QFont& font, const QString& text, int width) {
    if (QFontMetrics(font).horizontalAdvance(text) <= width)
        return font;
    // Qt narrows the face it finds where the family has no cut as narrow as asked for.
    QFont narrow = font;
    // Tries stretch 99 down to 50 and keeps the first that fits. If none fits, the font comes back
    // at stretch 50, still too wide.
    for (int stretch = 99; stretch >= 50; --stretch) {
        narrow.setStretch(stretch);
        if (QFontMetrics(narrow).horizontalAdvance(text) <= width)
            break;
    }
    return narrow;
}

QColor ToQColor(TColor c) {
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

QImage SurfaceImage(const TFastDIB& surface) {
    return QImage(surface.Bits(), surface.Width(), surface.Height(), surface.BytesPerLine(),
                  QImage::Format_RGB32);
}

int DeviceX(const QPainter& p, qreal x) {
    // Rounds half up in device pixels: 2.5 becomes 3 and -0.5 becomes 0, the same on both axes.
    return int(std::floor(p.deviceTransform().map(QPointF(x, 0)).x() + 0.5));
}

int DeviceY(const QPainter& p, qreal y) {
    return int(std::floor(p.deviceTransform().map(QPointF(0, y)).y() + 0.5));
}

void PaintDevicePixels(QPainter& p, const QWidget& widget,
                       const std::function<void(const QRect& device, int line)>& draw) {
    // The far corner is the pixel before the rounded far edge. At ratio 1.5 and origin 0, width 11
    // maps to 16.5, which rounds to 17, so the columns run 0 to 16.
    const QRect device(QPoint(DeviceX(p, 0), DeviceY(p, 0)),
                       QPoint(DeviceX(p, widget.width()) - 1, DeviceY(p, widget.height()) - 1));
    // The max keeps every line at least one device pixel wide, whatever the ratio.
    const int line = std::max(1, DeviceLength(1, widget.devicePixelRatioF()));
    p.save();
    // The device transform holds the widget's place in its window and the ratio; undoing it
    // leaves the window's device pixels.
    p.setWorldTransform(p.deviceTransform().inverted());
    // Without antialiasing, fills stay on whole device pixels, and bevel edges do not blur into
    // their neighbours.
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(device, line);
    p.restore();
}
