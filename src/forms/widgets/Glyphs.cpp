#include "forms/widgets/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

constexpr int kGlyphSize = 16;

QPixmap Paint(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kGlyphSize, kGlyphSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pixmap;
}

// A window: a frame with a blue title bar.
void DrawWindow(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, 3), QColor(30, 80, 200));
}

} // namespace

QIcon BigWindowGlyph() {
    return QIcon(Paint([](QPainter& p) { DrawWindow(p, QRectF(0.5, 1.5, 15, 13)); }));
}

QIcon SmallWindowGlyph() {
    return QIcon(Paint([](QPainter& p) { DrawWindow(p, QRectF(3.5, 4.5, 9, 8)); }));
}

QIcon HelpGlyph() {
    return QIcon(Paint([](QPainter& p) {
        QFont font;
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(20, 60, 200));
        p.drawText(QRect(0, 0, kGlyphSize, kGlyphSize), Qt::AlignCenter, QStringLiteral("?"));
    }));
}

QIcon AboutGlyph() {
    return QIcon(Paint([](QPainter& p) {
        // A note pad with ruled lines and a pen across it.
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(QColor(255, 250, 200));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        p.setPen(QPen(QColor(120, 150, 210), 1));
        for (int y = 6; y <= 12; y += 2)
            p.drawLine(QPointF(3, y + 0.5), QPointF(10, y + 0.5));
        p.setPen(QPen(QColor(200, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14.5, 1.5), QPointF(7.5, 10.5));
        p.setPen(QPen(QColor(40, 40, 40), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7.5, 10.5), QPointF(6.5, 12));
    }));
}

QIcon ArrowGlyph(TArrow direction) {
    auto arrow = [direction](const QColor& colour) {
        return Paint([&](QPainter& p) {
            p.translate(8, 8);
            p.rotate(direction == TArrow::Right  ? 0
                     : direction == TArrow::Down ? 90
                     : direction == TArrow::Left ? 180
                                                 : 270);
            QPainterPath path;
            path.moveTo(7, 0);
            path.lineTo(0, -6.5);
            path.lineTo(0, -3);
            path.lineTo(-7, -3);
            path.lineTo(-7, 3);
            path.lineTo(0, 3);
            path.lineTo(0, 6.5);
            path.closeSubpath();
            p.setPen(QPen(colour.darker(140), 1));
            p.setBrush(colour);
            p.drawPath(path);
        });
    };
    QIcon icon(arrow(QColor(220, 20, 20)));
    icon.addPixmap(arrow(QColor(170, 170, 170)), QIcon::Disabled);
    return icon;
}
