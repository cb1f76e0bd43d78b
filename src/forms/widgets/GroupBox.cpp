#include "forms/widgets/GroupBox.h"

#include "forms/widgets/Accessibility.h"
#include "forms/widgets/Appearance.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int kCaptionLeft = 8;
// Blank space on each side of the caption, where the line is interrupted.
constexpr int kCaptionPadding = 2;

} // namespace

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    InstallAccessibility();
    setContentsMargins(0, 0, 0, 0);
}

void TGroupBox::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    // Qt sets margins for the style's frame and title again when the font or the style changes.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        setContentsMargins(0, 0, 0, 0);
}

QFont TGroupBox::CaptionFont() const {
    return FittedFont(font(), title(), width() - 2 * kCaptionLeft - 2 * kCaptionPadding);
}

QRect TGroupBox::CaptionRect() const {
    const QFontMetrics fm(CaptionFont());
    return QRect(kCaptionLeft, 0, fm.horizontalAdvance(title()) + 2 * kCaptionPadding, fm.height());
}

// The style draws nothing here: the etched frame and the caption are the box's own.
void TGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int top = DeviceY(p, fm.height() / 2);
    // An etched frame: a shadow ring with a highlight ring one line inside and below it.
    PaintDevicePixels(p, *this, [&p, top](const QRect& device, int line) {
        auto ring = [&p, line](const QRect& r, const QColor& c) {
            p.fillRect(QRect(r.left(), r.top(), r.width(), line), c);
            p.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), c);
            p.fillRect(QRect(r.left(), r.top(), line, r.height()), c);
            p.fillRect(QRect(r.right() - line + 1, r.top(), line, r.height()), c);
        };
        const QRect r(QPoint(device.left(), top), device.bottomRight());
        ring(r.adjusted(0, 0, -line, -line), ToQColor(clBtnShadow));
        ring(r.adjusted(line, line, 0, 0), ToQColor(clBtnHighlight));
    });
    if (title().isEmpty())
        return;
    const QRect text = CaptionRect();
    // The caption interrupts the line; group boxes stand on panels of the button-face colour.
    p.fillRect(text, ToQColor(clBtnFace));
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(CaptionFont());
    p.drawText(text, Qt::AlignCenter, title());
}
