#include "forms/widgets/Appearance.h"

#include "pictures/FastDib.h"

#include <QStringList>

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

QColor ToQColor(TColor c) {
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

QImage SurfaceImage(const TFastDIB& surface) {
    return QImage(surface.Bits(), surface.Width(), surface.Height(), surface.BytesPerLine(),
                  QImage::Format_RGB32);
}
