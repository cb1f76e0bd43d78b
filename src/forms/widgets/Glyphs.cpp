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

// Glyphs of lines and boxes are drawn on the pixmap's own pixels: each logical pixel edge lands
// on the whole device pixel nearest to it and each line is a whole number of device pixels wide,
// so that at 1.25 or 1.5 they are as sharp as at 2.
class TPixelGrid {
  public:
    explicit TPixelGrid(double scale) : FScale(scale) {}
    int At(double logical) const { return int(std::lround(logical * FScale)); }
    // The device pixels of the logical pixels [left, right) x [top, bottom).
    QRect Cells(double left, double top, double right, double bottom) const {
        return QRect(QPoint(At(left), At(top)), QPoint(At(right) - 1, At(bottom) - 1));
    }
    // The width of a one-pixel line.
    int Line() const { return std::max(1, At(1)); }
    // A frame of one-pixel lines around the logical pixels [left, right) x [top, bottom),
    // filled with fill.
    void Box(QPainter& p, double left, double top, double right, double bottom, const QColor& line,
             const QColor& fill) const {
        const QRect r = Cells(left, top, right, bottom);
        p.fillRect(r, line);
        p.fillRect(r.adjusted(Line(), Line(), -Line(), -Line()), fill);
    }

  private:
    double FScale;
};
using TPixelDraw = std::function<void(QPainter&, const TPixelGrid&)>;

// A glyph drawn by code at the size and device pixel ratio it is asked for, so that it is as sharp
// as the text beside it on any screen; at a ratio of 1 it is the 16 x 16 drawing itself. The
// disabled look is the style's, unless the glyph brings its own.
class TGlyphEngine : public QIconEngine {
  public:
    TGlyphEngine(TDraw draw, TDraw disabled, TPixelDraw pixels = nullptr)
        : FDraw(std::move(draw)), FDisabled(std::move(disabled)), FPixels(std::move(pixels)) {}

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
        if (FPixels && scale != 1.0 && glyph.width() == kGlyphSize && !ownDisabled) {
            // Drawn on the device pixels themselves; at a ratio of 1 the drawing below is
            // already on whole pixels.
            pixmap.setDevicePixelRatio(1.0);
            {
                QPainter p(&pixmap);
                FPixels(p, TPixelGrid(scale));
            }
            pixmap.setDevicePixelRatio(scale);
        } else {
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

    QIconEngine* clone() const override { return new TGlyphEngine(FDraw, FDisabled, FPixels); }

  private:
    TDraw FDraw;
    TDraw FDisabled;
    TPixelDraw FPixels;
};

QIcon Glyph(TDraw draw, TDraw disabled = nullptr) {
    return QIcon(new TGlyphEngine(std::move(draw), std::move(disabled)));
}

QIcon PixelGlyph(TDraw draw, TPixelDraw pixels) {
    return QIcon(new TGlyphEngine(std::move(draw), nullptr, std::move(pixels)));
}

// A window: a frame with a blue title bar.
void DrawWindow(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 0.5, 3), QColor(30, 80, 200));
}

// The same window on device pixels: its frame covers the logical pixels [left, right) x
// [top, bottom), and the title bar the three rows below the frame's top line.
void DrawWindowPixels(QPainter& p, const TPixelGrid& grid, int left, int top, int right,
                      int bottom) {
    grid.Box(p, left, top, right, bottom, QColor(40, 40, 40), Qt::white);
    const QRect inner = grid.Cells(left, top, right, bottom)
                            .adjusted(grid.Line(), grid.Line(), -grid.Line(), -grid.Line());
    p.fillRect(
        QRect(QPoint(inner.left(), inner.top()), QPoint(inner.right(), grid.At(top + 4) - 1)),
        QColor(30, 80, 200));
}

} // namespace

QIcon BigWindowGlyph() {
    return PixelGlyph(
        [](QPainter& p) { DrawWindow(p, QRectF(0.5, 1.5, 15, 13)); },
        [](QPainter& p, const TPixelGrid& g) { DrawWindowPixels(p, g, 0, 1, 16, 15); });
}

QIcon SmallWindowGlyph() {
    return PixelGlyph(
        [](QPainter& p) { DrawWindow(p, QRectF(3.5, 4.5, 9, 8)); },
        [](QPainter& p, const TPixelGrid& g) { DrawWindowPixels(p, g, 3, 4, 13, 13); });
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

// The pen lying across the note pad of the about glyph.
void DrawAboutPen(QPainter& p) {
    p.setPen(QPen(QColor(200, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 1.5), QPointF(7.5, 10.5));
    p.setPen(QPen(QColor(40, 40, 40), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7.5, 10.5), QPointF(6.5, 12));
}

QIcon AboutGlyph() {
    return PixelGlyph(
        [](QPainter& p) {
            // A note pad with ruled lines and a pen across it.
            p.setPen(QPen(QColor(90, 90, 90), 1));
            p.setBrush(QColor(255, 250, 200));
            p.drawRect(QRectF(1.5, 2.5, 10, 12));
            p.setPen(QPen(QColor(120, 150, 210), 1));
            for (int y = 6; y <= 12; y += 2)
                p.drawLine(QPointF(3, y + 0.5), QPointF(10, y + 0.5));
            DrawAboutPen(p);
        },
        [](QPainter& p, const TPixelGrid& g) {
            g.Box(p, 1, 2, 12, 15, QColor(90, 90, 90), QColor(255, 250, 200));
            for (int y = 6; y <= 12; y += 2)
                p.fillRect(QRect(QPoint(g.At(3), g.At(y)), QSize(g.At(10) - g.At(3), g.Line())),
                           QColor(120, 150, 210));
            // The pen is a slant, smooth at any ratio.
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(g.At(16) / 16.0, g.At(16) / 16.0);
            DrawAboutPen(p);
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
