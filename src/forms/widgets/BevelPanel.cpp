#include "forms/widgets/BevelPanel.h"

#include "forms/widgets/Accessibility.h"
#include "forms/widgets/Appearance.h"

#include <QPainter>

namespace {

// A one-pixel bevel ring: light top and left with dark bottom and right when raised, the other
// way round when lowered.
void DrawBevel(QPainter& p, QRect r, TBevel bevel) {
    if (bevel == TBevel::None)
        return;
    const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
    const QColor topLeft = bevel == TBevel::Raised ? light : dark;
    const QColor bottomRight = bevel == TBevel::Raised ? dark : light;
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

} // namespace

TBevelPanel::TBevelPanel(QWidget* parent, TBevel outer, TBevel inner)
    : QWidget(parent), FOuter(outer), FInner(inner) {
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

void TBevelPanel::paintEvent(QPaintEvent*) {
    // Qt paints widgets off-screen and copies them in one piece, so the caption never flickers.
    QPainter p(this);
    p.fillRect(rect(), ToQColor(clBtnFace));
    QRect r = rect();
    DrawBevel(p, r, FOuter);
    if (FOuter != TBevel::None)
        r.adjust(1, 1, -1, -1);
    DrawBevel(p, r, FInner);
    if (!FCaption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, FCaption);
    }
}
