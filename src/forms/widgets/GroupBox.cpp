#include "forms/widgets/GroupBox.h"

#include "forms/widgets/Appearance.h"

#include <QPainter>

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QWidget(parent), FCaption(caption) {
    setAccessibleName(caption);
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
    const QRect text(8, 0, fm.horizontalAdvance(FCaption) + 4, fm.height());
    // The caption interrupts the line; group boxes stand on panels of the button-face colour.
    p.fillRect(text, ToQColor(clBtnFace));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter, FCaption);
}
