#pragma once
// Fonts and colours of the windows.

#include "core/Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class QWidget;

// A font by family and character height in pixels; where the family is not installed, the nearest
// metric-compatible one stands in (DejaVu Sans for Verdana, its condensed cut for Tahoma,
// Liberation Sans for Arial).
QFont PixelFont(const QString& family, int pixelHeight, bool bold = false);

// The font in which a caption fits into width pixels: the font itself where the text fits, else the
// same font narrowed just enough (the stand-in fonts run wider than those the windows were laid
// out for).
QFont FittedFont(const QFont& font, const QString& text, int width);

QColor ToQColor(TColor c);

class TFastDIB;
// A 32-bit surface as a QImage that borrows its pixels (no copy): valid while the surface is.
QImage SurfaceImage(const TFastDIB& surface);

// Puts a control at its place in its parent, as the window's description gives it.
template <typename T> T* Place(T* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
    return control;
}

// The system's button-face colour of the class library the layout was made for.
inline constexpr TColor clBtnFace = RGBColor(240, 240, 240);
inline constexpr TColor clBtnHighlight = RGBColor(255, 255, 255);
inline constexpr TColor clBtnShadow = RGBColor(160, 160, 160);

// Draws on the device pixels of a widget at any ratio, so that a line of one logical pixel has the
// same device width on every side: draw runs with the painter set to device pixels, given the
// widget's own device pixels (from its corner to its far corner, each rounded as the window system
// rounds them) and the width of a line (the ratio rounded, at least 1). The painter is as it was
// afterwards, for text in logical pixels.
void PaintDevicePixels(QPainter& p, const QWidget& widget,
                       const std::function<void(const QRect& device, int line)>& draw);
// The device rows or columns of a logical coordinate of the widget painted by p, rounded as above.
int DeviceX(const QPainter& p, qreal x);
int DeviceY(const QPainter& p, qreal y);
