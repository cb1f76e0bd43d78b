#include "SamplePainting.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Sub-rows per pixel row; across a row coverage is exact.
constexpr int kSubRows = 8;

uint8_t ToByte(double v) {
    return uint8_t(std::lround(std::clamp(v, 0.0, 255.0)));
}

double Smooth(double t) {
    return t * t * (3 - 2 * t);
}

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double SignedArea(const TContour& c) {
    double area = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const TVec& a = c[i];
        const TVec& b = c[(i + 1) % c.size()];
        area += a.X * b.Y - b.X * a.Y;
    }
    return area / 2;
}

// The 8 x 8 Bayer matrix: thresholds spread evenly over every small neighbourhood.
constexpr uint8_t kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                  {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                  {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                  {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

constexpr int kCubeLevels = 6;
constexpr int kGrayLevels = 40;
constexpr int kCubeSize = kCubeLevels * kCubeLevels * kCubeLevels;

// Level 0..levels-1 of a channel value, rounded up or down as the threshold says.
int DitherLevel(double v, int levels, double threshold) {
    const double f = std::clamp(v, 0.0, 255.0) / 255.0 * (levels - 1);
    const int base = int(f);
    return std::min(levels - 1, base + (f - base > threshold ? 1 : 0));
}

TRgb GradientAt(const std::vector<TStop>& stops, double t) {
    if (t <= stops.front().At)
        return stops.front().Color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].At) {
            const double span = stops[i].At - stops[i - 1].At;
            const double u = span > 0 ? (t - stops[i - 1].At) / span : 1;
            return Mix(stops[i - 1].Color, stops[i].Color, u);
        }
    }
    return stops.back().Color;
}

} // namespace

double Smooth01(double t) {
    return Smooth(std::clamp(t, 0.0, 1.0));
}

TVec Lerp(TVec a, TVec b, double t) {
    return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
}

TRgb Hex(uint32_t rrggbb) {
    return {double((rrggbb >> 16) & 0xFF), double((rrggbb >> 8) & 0xFF), double(rrggbb & 0xFF)};
}

TRgb Mix(TRgb a, TRgb b, double t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

TRgb Scale(TRgb c, double k) {
    return {c.R * k, c.G * k, c.B * k};
}

TPaint Solid(TRgb c) {
    return [c](double, double) { return c; };
}

TPaint LinearGradient(TVec a, TVec b, std::vector<TStop> stops) {
    const TVec d = b - a;
    const double len2 = d.X * d.X + d.Y * d.Y;
    return [a, d, len2, stops = std::move(stops)](double x, double y) {
        const double t = len2 > 0 ? ((x - a.X) * d.X + (y - a.Y) * d.Y) / len2 : 0;
        return GradientAt(stops, t);
    };
}

TPaint RadialGradient(TVec centre, double radius, std::vector<TStop> stops) {
    return [centre, radius, stops = std::move(stops)](double x, double y) {
        return GradientAt(stops, std::hypot(x - centre.X, y - centre.Y) / radius);
    };
}

uint32_t TRandom::Next() {
    FState += 0x9E3779B97F4A7C15ull;
    uint64_t z = FState;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

double TRandom::Uniform(double lo, double hi) {
    return lo + (hi - lo) * (Next() / 4294967296.0);
}

int TRandom::Below(int n) {
    return int((uint64_t(Next()) * uint64_t(n)) >> 32);
}

double ValueNoise(double x, double y, uint32_t seed) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int32_t ix = int32_t(fx);
    const int32_t iy = int32_t(fy);
    const double tx = Smooth(x - fx);
    const double ty = Smooth(y - fy);
    auto v = [seed](int32_t i, int32_t j) { return Hash(i, j, seed) / 4294967295.0; };
    const double top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
    const double bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

double FractalNoise(double x, double y, uint32_t seed, int octaves) {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + uint32_t(i)) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        weight /= 2;
    }
    return sum / total;
}

TContour Ellipse(TVec centre, double rx, double ry, double angle) {
    // Enough corners that the outline stays within a small fraction of a pixel of the curve.
    const int n = std::clamp(int(std::max(rx, ry) * 1.5), 12, 256);
    const double ca = std::cos(angle);
    const double sa = std::sin(angle);
    TContour c;
    c.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        const double ex = rx * std::cos(t);
        const double ey = ry * std::sin(t);
        c.push_back({centre.X + ex * ca - ey * sa, centre.Y + ex * sa + ey * ca});
    }
    return c;
}

TContour Circle(TVec centre, double r) {
    return Ellipse(centre, r, r);
}

TContour Box(double left, double top, double right, double bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

TContour Segment(TVec a, TVec b, double width) {
    const TVec d = b - a;
    const double len = std::hypot(d.X, d.Y);
    if (len == 0)
        return {};
    const TVec n = TVec{-d.Y / len, d.X / len} * (width / 2);
    return {a + n, b + n, b - n, a - n};
}

void AppendCurve(TContour& c, TVec p0, TVec p1, TVec p2, int steps) {
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        c.push_back(Lerp(Lerp(p0, p1, t), Lerp(p1, p2, t), t));
    }
}

TContour Moved(const TContour& c, TVec by) {
    TContour out;
    out.reserve(c.size());
    for (const TVec& p : c)
        out.push_back(p + by);
    return out;
}

TContour Closed(TContour c) {
    c.push_back(c.front());
    return c;
}

TPainter::TPainter(TFastDIB& dib) : FDib(dib), FWidth(dib.Width()), FHeight(dib.Height()) {
    if (dib.Bpp() != 24)
        throw std::invalid_argument("The painter draws on 24-bit images only");
}

TRgb TPainter::At(int x, int y) const {
    const uint8_t* p = FDib.Scanline(y) + size_t(x) * 3;
    return {double(p[2]), double(p[1]), double(p[0])};
}

void TPainter::Put(int x, int y, TRgb c) {
    uint8_t* p = FDib.Scanline(y) + size_t(x) * 3;
    p[0] = ToByte(c.B);
    p[1] = ToByte(c.G);
    p[2] = ToByte(c.R);
}

void TPainter::Blend(int x, int y, TRgb c, double alpha) {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight || alpha <= 0)
        return;
    if (alpha >= 1) {
        Put(x, y, c);
        return;
    }
    Put(x, y, Mix(At(x, y), c, alpha));
}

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
            if (a.Y == b.Y)
                continue;
            if (a.Y < b.Y)
                edges.push_back({a.X, a.Y, b.X, b.Y, 1});
            else
                edges.push_back({b.X, b.Y, a.X, a.Y, -1});
        }
    }
    if (edges.empty())
        return;
    const int x0 = std::max(0, int(std::floor(minX)));
    const int x1 = std::min(FWidth, int(std::ceil(maxX)) + 1);
    const int y0 = std::max(0, int(std::floor(minY)));
    const int y1 = std::min(FHeight, int(std::ceil(maxY)) + 1);
    if (x0 >= x1 || y0 >= y1)
        return;
    std::sort(edges.begin(), edges.end(),
              [](const TEdge& a, const TEdge& b) { return a.Y0 < b.Y0; });

    const int span = x1 - x0;
    // Partial coverage per pixel, plus a running difference for the fully covered inner pixels.
    std::vector<double> cover(size_t(span) + 2);
    std::vector<double> delta(size_t(span) + 2);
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
            for (const TEdge* e : active)
                if (sy >= e->Y0 && sy < e->Y1)
                    crossings.push_back(
                        {e->X0 + (sy - e->Y0) * (e->X1 - e->X0) / (e->Y1 - e->Y0), e->Dir});
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            double start = 0;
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

void TPainter::Modify(int top, int bottom, const std::function<TRgb(int x, int y, TRgb c)>& fn) {
    for (int y = std::max(0, top); y < std::min(FHeight, bottom); ++y)
        for (int x = 0; x < FWidth; ++x)
            Put(x, y, fn(x, y, At(x, y)));
}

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

TContour Ridge(TRandom& rnd, double left, double right, double base, double rough, double bottom,
               int levels) {
    std::vector<double> h = {base + rnd.Uniform(-rough, rough) / 2,
                             base + rnd.Uniform(-rough, rough) / 2};
    double amp = rough;
    for (int l = 0; l < levels; ++l) {
        std::vector<double> next;
        for (size_t i = 0; i + 1 < h.size(); ++i) {
            next.push_back(h[i]);
            next.push_back((h[i] + h[i + 1]) / 2 + rnd.Uniform(-amp, amp));
        }
        next.push_back(h.back());
        h = std::move(next);
        amp *= 0.55;
    }
    TContour c;
    for (size_t i = 0; i < h.size(); ++i)
        c.push_back({left + (right - left) * double(i) / double(h.size() - 1), h[i]});
    c.push_back({right, bottom});
    c.push_back({left, bottom});
    return c;
}

std::vector<TContour> CloudShape(TRandom& rnd, double cx, double cy, double width, double height) {
    std::vector<TContour> puffs;
    const int n = 5 + rnd.Below(3);
    for (int i = 0; i < n; ++i) {
        const double t = (i + rnd.Uniform(0.2, 0.8)) / n;
        const double px = cx - width / 2 + width * t;
        const double bulge = std::sin(t * kPi);
        const double r = height * (0.3 + 0.5 * bulge) * rnd.Uniform(0.75, 1.2);
        puffs.push_back(Circle({px, cy - r * 0.6}, r));
        // A second, smaller row on top keeps the outline from looking stamped.
        if (bulge > 0.5 && rnd.Chance(0.6))
            puffs.push_back(Circle({px + rnd.Uniform(-r, r) * 0.5, cy - r * 1.3}, r * 0.7));
    }
    puffs.push_back(Ellipse({cx, cy - height * 0.15}, width * 0.55, height * 0.3));
    return puffs;
}

void Bird(TPainter& p, double x, double y, double span, TRgb color) {
    p.StrokePath({{x - span / 2, y - span * 0.18},
                  {x - span * 0.22, y - span * 0.2},
                  {x, y},
                  {x + span * 0.22, y - span * 0.2},
                  {x + span / 2, y - span * 0.18}},
                 std::max(1.2, span * 0.08), color);
}

void ToGray(TFastDIB& dib) {
    TPainter p(dib);
    p.Modify(0, dib.Height(), [](int, int, TRgb c) {
        const double l = 0.299 * c.R + 0.587 * c.G + 0.114 * c.B;
        return TRgb{l, l, l};
    });
}

void DitherTo8Bit(const TFastDIB& src, TFastDIB& dst) {
    if (src.Bpp() != 24)
        throw std::invalid_argument("Dithering needs a 24-bit image");
    dst.SetSize(src.Width(), src.Height(), 8);
    std::vector<TRGBQuad>& colors = dst.Colors();
    for (int i = 0; i < kCubeSize; ++i) {
        const int r = i / (kCubeLevels * kCubeLevels);
        const int g = (i / kCubeLevels) % kCubeLevels;
        const int b = i % kCubeLevels;
        colors[size_t(i)] = {uint8_t(b * 51), uint8_t(g * 51), uint8_t(r * 51), 0};
    }
    for (int i = 0; i < kGrayLevels; ++i) {
        const uint8_t v = ToByte(i * 255.0 / (kGrayLevels - 1));
        colors[size_t(kCubeSize + i)] = {v, v, v, 0};
    }
    for (int y = 0; y < src.Height(); ++y) {
        const uint8_t* in = src.Scanline(y);
        uint8_t* out = dst.Scanline(y);
        for (int x = 0; x < src.Width(); ++x) {
            const double b = in[3 * x];
            const double g = in[3 * x + 1];
            const double r = in[3 * x + 2];
            const double threshold = (kBayer[y & 7][x & 7] + 0.5) / 64;
            const double spread = std::max({r, g, b}) - std::min({r, g, b});
            // Near-neutral pixels take the fine gray ramp; the cube's grays are too far apart.
            if (spread <= 12) {
                out[x] = uint8_t(kCubeSize + DitherLevel((r + g + b) / 3, kGrayLevels, threshold));
            } else {
                out[x] = uint8_t(DitherLevel(r, kCubeLevels, threshold) * 36 +
                                 DitherLevel(g, kCubeLevels, threshold) * 6 +
                                 DitherLevel(b, kCubeLevels, threshold));
            }
        }
    }
}
