#include "forms/widgets/BevelPanel.h"

#include "forms/widgets/Accessibility.h"
#include "forms/widgets/Appearance.h"

#include <QPainter>

namespace {

// A bevel ring of one line on the device pixels of r: light top and left with dark bottom and
// right when raised, the other way round when lowered; the dark or light of the bottom and right
// lies over the corners.
void DrawBevel(QPainter& p, const QRect& r, int line, TBevel bevel) {
    if (bevel == TBevel::None)
        return;
    const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
    const QColor topLeft = bevel == TBevel::Raised ? light : dark;
    const QColor bottomRight = bevel == TBevel::Raised ? dark : light;
    p.fillRect(QRect(r.left(), r.top(), r.width(), line), topLeft);
    p.fillRect(QRect(r.left(), r.top(), line, r.height()), topLeft);
    p.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), bottomRight);
    p.fillRect(QRect(r.right() - line + 1, r.top(), line, r.height()), bottomRight);
}

} // namespace

TBevelPanel::TBevelPanel(QWidget* parent, TBevel outer, TBevel inner)
    : QFrame(parent), FOuter(outer), FInner(inner) {
    InstallAccessibility();
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The controls on a panel take their outlines from its neutral face, not from the colour of
    // the window around it.
    QPalette face = palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(face);
}

void TBevelPanel::SetCaption(const QString& caption) {
    if (caption == FCaption)
        return;
    const QString before = FCaption;
    FCaption = caption;
    update();
    ReportCaptionChange(this, before, FCaption);
}

int TBevelPanel::BevelWidth() const {
    return (FOuter != TBevel::None ? 1 : 0) + (FInner != TBevel::None ? 1 : 0);
}

// Every pixel is the panel's own: nothing of the style's frame is drawn.
void TBevelPanel::paintEvent(QPaintEvent*) {
    // Qt paints widgets off-screen and copies them in one piece, so the caption never flickers.
    QPainter p(this);
    PaintDevicePixels(p, *this, [this, &p](QRect r, int line) {
        p.fillRect(r, ToQColor(clBtnFace));
        DrawBevel(p, r, line, FOuter);
        if (FOuter != TBevel::None)
            r.adjust(line, line, -line, -line);
        DrawBevel(p, r, line, FInner);
    });
    if (!FCaption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, FCaption);
    }
}
