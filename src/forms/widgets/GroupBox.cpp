#include "forms/widgets/GroupBox.h"

#include "forms/widgets/Accessibility.h"
#include "forms/widgets/Appearance.h"

#include <QPainter>

namespace {

constexpr int kCaptionLeft = 8;
// Blank space on each side of the caption, where the line is interrupted.
constexpr int kCaptionPadding = 2;

} // namespace

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QWidget(parent), FCaption(caption) {
    InstallAccessibility();
    setAccessibleName(caption);
}

QFont TGroupBox::CaptionFont() const {
    return FittedFont(font(), FCaption, width() - 2 * kCaptionLeft - 2 * kCaptionPadding);
}

QRect TGroupBox::CaptionRect() const {
    const QFontMetrics fm(CaptionFont());
    return QRect(kCaptionLeft, 0, fm.horizontalAdvance(FCaption) + 2 * kCaptionPadding,
                 fm.height());
}

void TGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int top = fm.height() / 2;
    // An etched frame: a shadow line with a highlight line inside and below it.
    const QRect r(0, top, width() - 1, height() - top - 1);
    p.setPen(ToQColor(clBtnShadow));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(ToQColor(clBtnHighlight));
    p.drawRect(r.adjusted(1, 1, 0, 0));
    if (FCaption.isEmpty())
        return;
    const QRect text = CaptionRect();
    // The caption interrupts the line; group boxes stand on panels of the button-face colour.
    p.fillRect(text, ToQColor(clBtnFace));
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(CaptionFont());
    p.drawText(text, Qt::AlignCenter, FCaption);
}
