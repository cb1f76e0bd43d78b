// Colours, gradients, noise, outlines and the pieces that several scenes share.

#include "SamplePainting.h"

#include <algorithm>
#include <cmath>

namespace {

// Cubic ease that maps 0 to 0 and 1 to 1 with zero slope at both ends; callers pass t already in
// [0, 1].
double Smooth(double t) {
    return t * t * (3 - 2 * t);
}

// Mixes both coordinates and the seed into 32 bits with multiplies and xor-shifts, so equal inputs
// always give the same value.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// The stops must be non-empty and ordered by At. A t before the first stop or past the last takes
// that stop's colour. Two stops at the same At resolve to the later colour. For example, with
// stops at 0 and 1, t = 0.25 is a quarter of the way between them.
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

// Splits a packed 0xRRGGBB into channels from 0 to 255. For example, 0xFF8000 gives (255, 128, 0).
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

// t is the projection onto a-to-b, scaled so that a maps to 0 and b to 1. When a equals b, t is 0
// everywhere, giving the first stop's colour.
TPaint LinearGradient(TVec a, TVec b, std::vector<TStop> stops) {
    const TVec d = b - a;
    const double len2 = d.X * d.X + d.Y * d.Y;
    return [a, d, len2, stops = std::move(stops)](double x, double y) {
        const double t = len2 > 0 ? ((x - a.X) * d.X + (y - a.Y) * d.Y) / len2 : 0;
        return GradientAt(stops, t);
    };
}

// t is the distance from the centre divided by radius, so a stop at 1 lies on the rim.
TPaint RadialGradient(TVec centre, double radius, std::vector<TStop> stops) {
    return [centre, radius, stops = std::move(stops)](double x, double y) {
        return GradientAt(stops, std::hypot(x - centre.X, y - centre.Y) / radius);
    };
}

// The state advances by a fixed step and is then bit-mixed; the upper 32 bits are returned. The
// same starting state always repeats the same sequence.
uint32_t TRandom::Next() {
    FState += 0x9E3779B97F4A7C15ull;
    uint64_t z = FState;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

// Next / 2^32 lies in [0, 1), so the result lies in [lo, hi).
double TRandom::Uniform(double lo, double hi) {
    return lo + (hi - lo) * (Next() / 4294967296.0);
}

// Multiply-and-shift maps Next into [0, n) without a modulo. For example, Next = 2^31 with n = 3
// gives 1.
int TRandom::Below(int n) {
    return int((uint64_t(Next()) * uint64_t(n)) >> 32);
}

// Hashes the four surrounding lattice corners to [0, 1] and interpolates them bilinearly with
// smoothed fractions. The result stays in [0, 1] and equals the corner value at integer points.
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

// Each octave doubles the frequency, halves the weight and uses its own seed. Dividing by the
// summed weights keeps the result in [0, 1].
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

// A rectangle width wide around a-to-b, built from the unit normal scaled to half the width. A
// zero-length segment returns an empty contour.
TContour Segment(TVec a, TVec b, double width) {
    const TVec d = b - a;
    const double len = std::hypot(d.X, d.Y);
    if (len == 0)
        return {};
    const TVec n = TVec{-d.Y / len, d.X / len} * (width / 2);
    return {a + n, b + n, b - n, a - n};
}

// Quadratic curve by nested Lerp. It appends steps points for t = 1/steps through 1, ending at p2;
// p0 itself is not added.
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

// Midpoint displacement. Each level inserts a jittered midpoint between every pair of heights and
// shrinks the jitter by 0.55, so two heights become 2^levels + 1; for example, levels = 3 gives 9.
// The heights are spaced evenly from left to right and closed down to bottom.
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

// Places 5 to 7 circles along the width, larger toward the middle by the sine bulge, with some
// smaller ones stacked above, plus a flat base ellipse. They are returned as separate contours for
// FillShapes to merge.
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

// A five-point V stroke scaled by span, never thinner than 1.2 pixels.
void Bird(TPainter& p, double x, double y, double span, TRgb color) {
    p.StrokePath({{x - span / 2, y - span * 0.18},
                  {x - span * 0.22, y - span * 0.2},
                  {x, y},
                  {x + span * 0.22, y - span * 0.2},
                  {x + span / 2, y - span * 0.18}},
                 std::max(1.2, span * 0.08), color);
}
