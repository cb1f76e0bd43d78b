#pragma once
// Painting helpers of the sample-picture generator: anti-aliased shapes, gradients, noise and a
// small random generator of our own, all drawing on 24-bit TFastDIBs. Everything is computed
// from the arguments alone, so a scene painted twice gives the same bytes.

#include "pictures/FastDib.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr double kPi = 3.14159265358979323846;

// 0 to 1 with level ends, for soft edges: 0 below 0, 1 above 1, an S-curve between.
double Smooth01(double t);

// A channel value rounded to the nearest whole level, clipped to a byte.
inline uint8_t ToByte(double v) {
    return uint8_t(std::lround(std::clamp(v, 0.0, 255.0)));
}

struct TVec {
    double X = 0;
    double Y = 0;
};
inline TVec operator+(TVec a, TVec b) {
    return {a.X + b.X, a.Y + b.Y};
}
inline TVec operator-(TVec a, TVec b) {
    return {a.X - b.X, a.Y - b.Y};
}
inline TVec operator*(TVec a, double k) {
    return {a.X * k, a.Y * k};
}
TVec Lerp(TVec a, TVec b, double t);

// Channels from 0 to 255 kept as doubles, so that gradients and blends keep their fractions.
struct TRgb {
    double R = 0;
    double G = 0;
    double B = 0;
};
// 0xRRGGBB as written in a colour picker.
TRgb Hex(uint32_t rrggbb);
TRgb Mix(TRgb a, TRgb b, double t);
// Brightness: 1 keeps the colour, below darkens, above lightens (clipped when written).
TRgb Scale(TRgb c, double k);

// The colour of a shape at a point of the image (pixel centres are at half-integers).
using TPaint = std::function<TRgb(double x, double y)>;
struct TStop {
    double At;
    TRgb Color;
};
TPaint Solid(TRgb c);
// Stops at 0..1 along the line from a to b; beyond the ends the end colours hold.
TPaint LinearGradient(TVec a, TVec b, std::vector<TStop> stops);
// Stops at 0..1 from the centre out to the radius.
TPaint RadialGradient(TVec centre, double radius, std::vector<TStop> stops);

// SplitMix64: tiny, fast and the same on every platform, unlike the standard distributions.
class TRandom {
  public:
    explicit TRandom(uint64_t seed) : FState(seed) {}
    uint32_t Next();
    // Uniform in [lo, hi).
    double Uniform(double lo, double hi);
    // Uniform integer in [0, n).
    int Below(int n);
    bool Chance(double p) { return Uniform(0, 1) < p; }

  private:
    uint64_t FState;
};

// Smooth value noise in [0, 1] on a unit lattice; the fractal sum adds octaves of halving weight.
double ValueNoise(double x, double y, uint32_t seed);
double FractalNoise(double x, double y, uint32_t seed, int octaves);

// A closed outline; shapes are filled with the non-zero rule after every outline is turned the
// same way round, so the outlines given to one fill are united.
using TContour = std::vector<TVec>;
TContour Ellipse(TVec centre, double rx, double ry, double angle = 0);
TContour Circle(TVec centre, double r);
TContour Box(double left, double top, double right, double bottom);
// A thick straight segment with square ends.
TContour Segment(TVec a, TVec b, double width);
// Points of a quadratic Bezier curve from p0 to p2 (p0 itself left out), appended to c.
void AppendCurve(TContour& c, TVec p0, TVec p1, TVec p2, int steps = 16);
TContour Moved(const TContour& c, TVec by);
// The outline with its first point repeated at the end, for stroking it all round.
TContour Closed(TContour c);

class TPainter {
  public:
    // The image must be of 24 bits per pixel and have its size.
    explicit TPainter(TFastDIB& dib);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    TRgb At(int x, int y) const;
    void Put(int x, int y, TRgb c);
    void Blend(int x, int y, TRgb c, double alpha);

    void Fill(const TPaint& paint);
    void FillShape(const TContour& shape, const TPaint& paint, double opacity = 1);
    void FillShape(const TContour& shape, TRgb c, double opacity = 1);
    void FillShapes(const std::vector<TContour>& shapes, const TPaint& paint, double opacity = 1);
    void FillShapes(const std::vector<TContour>& shapes, TRgb c, double opacity = 1);
    // A line through the points with round joints and ends.
    void StrokePath(const std::vector<TVec>& points, double width, TRgb c, double opacity = 1);
    void StrokePath(const std::vector<TVec>& points, double width, const TPaint& paint,
                    double opacity = 1);
    void StrokeLine(TVec a, TVec b, double width, TRgb c, double opacity = 1);
    // A soft light fading out to nothing at the radius.
    void Glow(TVec centre, double radius, TRgb c, double strength);
    // Every pixel of the rows top..bottom (exclusive) through fn(x, y, colour).
    void Modify(int top, int bottom, const std::function<TRgb(int x, int y, TRgb c)>& fn);
    // Rows from horizon down to bottom (exclusive) mirror the rows above the horizon, each sample
    // taken shift(x, y) pixels to the side.
    void Reflect(int horizon, int bottom, const std::function<double(int x, int y)>& shift);

  private:
    TFastDIB& FDib;
    int FWidth;
    int FHeight;
};

// --- Pieces that several scenes share ---

// A mountain ridge by midpoint displacement along base, closed down to bottom.
TContour Ridge(TRandom& rnd, double left, double right, double base, double rough, double bottom,
               int levels = 7);
// A cloud: a flat-bottomed heap of overlapping puffs, to be filled as one shape.
std::vector<TContour> CloudShape(TRandom& rnd, double cx, double cy, double width, double height);
// A small bird seen from afar: two curved wings.
void Bird(TPainter& p, double x, double y, double span, TRgb color);

// Turns a 24-bit image into its luminance, kept at 24 bits.
void ToGray(TFastDIB& dib);
// An 8-bit copy of a 24-bit image on a fixed palette (a 6 x 6 x 6 colour cube and 40 grays),
// with ordered dithering so that gradients stay smooth.
void DitherTo8Bit(const TFastDIB& src, TFastDIB& dst);
