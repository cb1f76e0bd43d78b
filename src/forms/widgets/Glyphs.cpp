#include "forms/widgets/Glyphs.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <cmath>
#include <functional>

namespace {

constexpr int kGlyphSize = 16;

using TDraw = std::function<void(QPainter&)>;

// A glyph drawn by code at the size and device pixel ratio it is asked for, so that it is as sharp
// as the text beside it on any screen; at a ratio of 1 it is the 16 x 16 drawing itself. The
// disabled look is the style's, unless the glyph brings its own.
class TGlyphEngine : public QIconEngine {
  public:
    TGlyphEngine(TDraw draw, TDraw disabled)
        : FDraw(std::move(draw)), FDisabled(std::move(disabled)) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const QSize glyph(kGlyphSize, kGlyphSize);
        return size.width() >= kGlyphSize && size.height() >= kGlyphSize
                   ? glyph
                   : glyph.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        const QSize glyph = actualSize(size, mode, state);
        if (glyph.isEmpty())
            return QPixmap();
        const bool ownDisabled = mode == QIcon::Disabled && FDisabled;
        QPixmap pixmap(int(std::ceil(glyph.width() * scale)),
                       int(std::ceil(glyph.height() * scale)));
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(double(glyph.width()) / kGlyphSize, double(glyph.height()) / kGlyphSize);
            (ownDisabled ? FDisabled : FDraw)(p);
        }
        if (mode == QIcon::Normal || ownDisabled)
            return pixmap;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QIconEngine* clone() const override { return new TGlyphEngine(FDraw, FDisabled); }

  private:
    TDraw FDraw;
    TDraw FDisabled;
};

QIcon Glyph(TDraw draw, TDraw disabled = nullptr) {
    return QIcon(new TGlyphEngine(std::move(draw), std::move(disabled)));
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
    return Glyph([](QPainter& p) { DrawWindow(p, QRectF(0.5, 1.5, 15, 13)); });
}

QIcon SmallWindowGlyph() {
    return Glyph([](QPainter& p) { DrawWindow(p, QRectF(3.5, 4.5, 9, 8)); });
}

QIcon HelpGlyph() {
    return Glyph([](QPainter& p) {
        QFont font;
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(20, 60, 200));
        p.drawText(QRect(0, 0, kGlyphSize, kGlyphSize), Qt::AlignCenter, QStringLiteral("?"));
    });
}

QIcon AboutGlyph() {
    return Glyph([](QPainter& p) {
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
    });
}

QIcon ArrowGlyph(TArrow direction) {
    auto arrow = [direction](const QColor& colour) {
        return [direction, colour](QPainter& p) {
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
        };
    };
    return Glyph(arrow(QColor(220, 20, 20)), arrow(QColor(170, 170, 170)));
}
