#include "forms/widgets/Appearance.h"

#include "pictures/FastDib.h"

#include <QFontMetrics>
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

QFont FittedFont(const QFont& font, const QString& text, int width) {
    if (QFontMetrics(font).horizontalAdvance(text) <= width)
        return font;
    // Qt narrows the face it finds where the family has no cut as narrow as asked for.
    QFont narrow = font;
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
