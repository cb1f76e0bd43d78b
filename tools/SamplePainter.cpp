// The painter: pixels, blends, filled shapes with exact coverage across a row, strokes and the
// effects the scenes are finished with.

#include "SamplePainting.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Sub-rows per pixel row; across a row coverage is exact.
constexpr int kSubRows = 8;

// Shoelace sum over the closed contour, with the last corner wrapping to the first. For example,
// Box(0, 0, 2, 1) gives the terms 0, 2, 2 and 0, so the area is 4 / 2 = 2; walking the same
// corners backwards gives -2.
double SignedArea(const TContour& c) {
    double area = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const TVec& a = c[i];
        const TVec& b = c[(i + 1) % c.size()];
        area += a.X * b.Y - b.X * a.Y;
    }
    return area / 2;
}

} // namespace

// Caches the size. At and Put index each Scanline row as three bytes per pixel, which is why only
// 24-bit images are accepted.
TPainter::TPainter(TFastDIB& dib) : FDib(dib), FWidth(dib.Width()), FHeight(dib.Height()) {
    if (dib.Bpp() != 24)
        throw std::invalid_argument("The painter draws on 24-bit images only");
}

// The bytes are stored blue, green, red. There is no bounds check, so callers keep x and y inside
// the image.
TRgb TPainter::At(int x, int y) const {
    const uint8_t* p = FDib.Scanline(y) + size_t(x) * 3;
    return {double(p[2]), double(p[1]), double(p[0])};
}

// Each channel goes through ToByte and is written in the same blue, green, red order that At
// reads.
void TPainter::Put(int x, int y, TRgb c) {
    uint8_t* p = FDib.Scanline(y) + size_t(x) * 3;
    p[0] = ToByte(c.B);
    p[1] = ToByte(c.G);
    p[2] = ToByte(c.R);
}

// Points off the image and non-positive alpha are dropped, so shapes may extend past the edges. An
// alpha of 1 or more overwrites the pixel; anything between 0 and 1 mixes the old colour toward c.
void TPainter::Blend(int x, int y, TRgb c, double alpha) {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight || alpha <= 0)
        return;
    if (alpha >= 1) {
        Put(x, y, c);
        return;
    }
    Put(x, y, Mix(At(x, y), c, alpha));
}

// The paint is sampled at each pixel's centre, hence the half-pixel offsets.
void TPainter::Fill(const TPaint& paint) {
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            Put(x, y, paint(x + 0.5, y + 0.5));
}

void TPainter::FillShape(const TContour& shape, const TPaint& paint, double opacity) {
    FillShapes(std::vector<TContour>{shape}, paint, opacity);
}

void TPainter::FillShape(const TContour& shape, TRgb c, double opacity) {
    FillShapes(std::vector<TContour>{shape}, Solid(c), opacity);
}

void TPainter::FillShapes(const std::vector<TContour>& shapes, TRgb c, double opacity) {
    FillShapes(shapes, Solid(c), opacity);
}

// Scan-converts every contour at once by nonzero winding, adding coverage over kSubRows sample
// lines per pixel row and blending each pixel once with its total coverage times opacity.
void TPainter::FillShapes(const std::vector<TContour>& shapes, const TPaint& paint,
                          double opacity) {
    struct TEdge {
        double X0, Y0, X1, Y1;
        int Dir;
    };
    std::vector<TEdge> edges;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const TContour& c : shapes) {
        if (c.size() < 3)
            continue;
        // A contour with negative area is walked backwards, so all contours share one direction.
        // Their windings then add and never cancel, so overlapping shapes merge instead of
        // punching holes.
        const bool turned = SignedArea(c) < 0;
        for (size_t i = 0; i < c.size(); ++i) {
            TVec a = c[i];
            TVec b = c[(i + 1) % c.size()];
            if (turned)
                std::swap(a, b);
            minX = std::min(minX, a.X);
            maxX = std::max(maxX, a.X);
            minY = std::min(minY, a.Y);
            maxY = std::max(maxY, a.Y);
            // The bounding box takes every corner, but a horizontal edge never crosses a sample
            // line, so it adds no edge.
            if (a.Y == b.Y)
                continue;
            // Edges are stored top to bottom; Dir keeps the direction the contour ran.
            if (a.Y < b.Y)
                edges.push_back({a.X, a.Y, b.X, b.Y, 1});
            else
                edges.push_back({b.X, b.Y, a.X, a.Y, -1});
        }
    }
    if (edges.empty())
        return;
    // The bounding box is clipped to the image. If it falls wholly outside, nothing is drawn.
    const int x0 = std::max(0, int(std::floor(minX)));
    const int x1 = std::min(FWidth, int(std::ceil(maxX)) + 1);
    const int y0 = std::max(0, int(std::floor(minY)));
    const int y1 = std::min(FHeight, int(std::ceil(maxY)) + 1);
    if (x0 >= x1 || y0 >= y1)
        return;
    // Sorting by top lets each row admit new edges by advancing next. The active list holds
    // pointers into edges, so edges must not change after this point.
    std::sort(edges.begin(), edges.end(),
              [](const TEdge& a, const TEdge& b) { return a.Y0 < b.Y0; });

    const int span = x1 - x0;
    // Partial coverage per pixel, plus a running difference for the fully covered inner pixels.
    std::vector<double> cover(size_t(span) + 2);
    std::vector<double> delta(size_t(span) + 2);
    // Adds weight w over [a, b) in pixels relative to x0. The two partly covered end pixels go
    // into cover, and the full pixels between them go into delta as +w and -w. For example, a =
    // 1.25, b = 3.5, w = 0.125 gives cover[1] += 0.09375, delta[2] += 0.125, delta[3] -= 0.125 and
    // cover[3] += 0.0625. The extra slots allow b to equal span.
    auto addSpan = [&](double a, double b, double w) {
        a = std::clamp(a - x0, 0.0, double(span));
        b = std::clamp(b - x0, 0.0, double(span));
        if (b <= a)
            return;
        const int i0 = int(a);
        const int i1 = int(b);
        if (i0 == i1) {
            cover[size_t(i0)] += (b - a) * w;
            return;
        }
        cover[size_t(i0)] += (i0 + 1 - a) * w;
        delta[size_t(i0) + 1] += w;
        delta[size_t(i1)] -= w;
        cover[size_t(i1)] += (b - i1) * w;
    };

    std::vector<const TEdge*> active;
    std::vector<std::pair<double, int>> crossings;
    size_t next = 0;
    for (int y = y0; y < y1; ++y) {
        // An edge joins once its top is above this row's bottom, and leaves once its bottom is at
        // or above the row's top.
        while (next < edges.size() && edges[next].Y0 < y + 1)
            active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [y](const TEdge* e) { return e->Y1 <= y; }),
                     active.end());
        if (active.empty())
            continue;
        std::fill(cover.begin(), cover.end(), 0.0);
        std::fill(delta.begin(), delta.end(), 0.0);
        for (int s = 0; s < kSubRows; ++s) {
            const double sy = y + (s + 0.5) / kSubRows;
            crossings.clear();
            // The half-open test [Y0, Y1) counts a corner shared by two edges only once.
            for (const TEdge* e : active)
                if (sy >= e->Y0 && sy < e->Y1)
                    crossings.push_back(
                        {e->X0 + (sy - e->Y0) * (e->X1 - e->X0) / (e->Y1 - e->Y0), e->Dir});
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            double start = 0;
            // The crossings, in x order, open a span where the winding leaves zero and close it
            // where it returns to zero. Each sample line adds 1 / kSubRows of coverage.
            for (const auto& [x, dir] : crossings) {
                const int before = winding;
                winding += dir;
                if (before == 0 && winding != 0)
                    start = x;
                else if (before != 0 && winding == 0)
                    addSpan(start, x, 1.0 / kSubRows);
            }
        }
        double running = 0;
        // The running sum of delta gives the full-pixel coverage at each column; the total is
        // capped at 1, and coverage too small to see is skipped.
        for (int i = 0; i < span; ++i) {
            running += delta[size_t(i)];
            const double c = std::min(1.0, cover[size_t(i)] + running);
            if (c > 1e-4) {
                const int x = x0 + i;
                Blend(x, y, paint(x + 0.5, y + 0.5), c * opacity);
            }
        }
    }
}

void TPainter::StrokePath(const std::vector<TVec>& points, double width, TRgb c, double opacity) {
    StrokePath(points, width, Solid(c), opacity);
}

// Round caps and joins come from a circle at every point plus a rectangle for each segment.
// Filling them all in one call merges the overlaps, so they are not blended twice. A zero-length
// segment yields an empty contour, which FillShapes skips.
void TPainter::StrokePath(const std::vector<TVec>& points, double width, const TPaint& paint,
                          double opacity) {
    std::vector<TContour> parts;
    for (size_t i = 0; i < points.size(); ++i) {
        parts.push_back(Circle(points[i], width / 2));
        if (i + 1 < points.size())
            parts.push_back(Segment(points[i], points[i + 1], width));
    }
    FillShapes(parts, paint, opacity);
}

void TPainter::StrokeLine(TVec a, TVec b, double width, TRgb c, double opacity) {
    StrokePath({a, b}, width, c, opacity);
}

// Coverage falls off as (1 - d) squared with the distance d relative to radius. For example,
// halfway out the blend is strength * 0.25, and it is zero at the rim.
void TPainter::Glow(TVec centre, double radius, TRgb c, double strength) {
    const int ya = std::max(0, int(centre.Y - radius));
    const int yb = std::min(FHeight, int(centre.Y + radius) + 1);
    const int xa = std::max(0, int(centre.X - radius));
    const int xb = std::min(FWidth, int(centre.X + radius) + 1);
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            const double d = std::hypot(x + 0.5 - centre.X, y + 0.5 - centre.Y) / radius;
            if (d < 1)
                Blend(x, y, c, strength * (1 - d) * (1 - d));
        }
}

// Rewrites rows [top, bottom), clipped to the image, with fn applied to each pixel's current
// colour.
void TPainter::Modify(int top, int bottom, const std::function<TRgb(int x, int y, TRgb c)>& fn) {
    for (int y = std::max(0, top); y < std::min(FHeight, bottom); ++y)
        for (int x = 0; x < FWidth; ++x)
            Put(x, y, fn(x, y, At(x, y)));
}

// Row y copies the row mirrored about the horizon, 2 * horizon - 1 - y. With the horizon at 100,
// row 100 reads row 99 and row 105 reads row 94. The source x is shifted by shift and interpolated
// linearly between two neighbouring pixels; the 1.001 margin keeps ix + 1 inside the row.
void TPainter::Reflect(int horizon, int bottom, const std::function<double(int x, int y)>& shift) {
    for (int y = std::max(horizon, 0); y < std::min(bottom, FHeight); ++y) {
        const int sy = std::clamp(2 * horizon - 1 - y, 0, FHeight - 1);
        for (int x = 0; x < FWidth; ++x) {
            const double sx = std::clamp(x + shift(x, y), 0.0, FWidth - 1.001);
            const int ix = int(sx);
            const double f = sx - ix;
            Put(x, y, Mix(At(ix, sy), At(std::min(ix + 1, FWidth - 1), sy), f));
        }
    }
}
