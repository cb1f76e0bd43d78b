#pragma once
// Fonts and colours of the windows.

#include "core/Types.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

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
