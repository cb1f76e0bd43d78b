/*
 * Paints a fixed countryside scene onto a 24-bit image: sky, clouds, hills, a perspective grid of
 * fields with hedges and trees, a river, bales, a farm and hot-air balloons on top. PaintBalloons
 * draws layer by layer, so each later fill covers what came before and the order of calls is the
 * stacking order. Random choices come from TRandom objects with fixed seeds, each shared by a
 * group of shapes, so adding a draw to a group moves every later shape in that group. The ground
 * layers place their points through groundPoint, and the field paint inverts that mapping so
 * furrows are laid out in ground space.
 */
#include "scenes/SampleScenes.h"

#include "SamplePainting.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the width of a balloon's envelope, in radii, at height t radii below its centre: a sphere
// on top narrowing smoothly to the mouth.
double BalloonHalfWidth(double t) {
    // Rows above the crown have no width; the envelope's paint can still ask for them, and it
    // floors the width at 0.05.
    if (t < -1)
        return 0;
    // From the crown down to 0.3 radii below the centre the outline is the unit circle; max keeps
    // the root's argument from going below 0 through rounding.
    if (t <= 0.3)
        return std::sqrt(std::max(0.0, 1 - t * t));
    // s runs from 0 to 1 over the taper from t = 0.3 to t = 1.35 and stays at 1 below it.
    const double s = std::min(1.0, (t - 0.3) / 1.05);
    // At s = 0 this gives 0.2 + 0.754 = 0.954, matching the circle's sqrt(1 - 0.09) ≈ 0.954, so
    // the join has no step; at s = 1 the cosine term is 0 and the width settles at 0.2, the half
    // width of the mouth box.
    return 0.2 + 0.754 * std::pow((1 + std::cos(kPi * s)) / 2, 0.85);
}

// A hot-air balloon with coloured gores, shaded as a sphere lit from the upper left.
void Balloon(TPainter& p, TVec c, double r, const std::vector<TRgb>& gores) {
    // The outline runs down the right side from the crown (t = -1) to the mouth (t = 1.35) in 60
    // steps, then back up the left side, so both ends meet at the zero-width crown.
    TContour env;
    for (int i = 0; i <= 60; ++i) {
        const double t = -1 + 2.35 * i / 60.0;
        env.push_back({c.X + r * BalloonHalfWidth(t), c.Y + r * t});
    }
    for (int i = 60; i >= 0; --i) {
        const double t = -1 + 2.35 * i / 60.0;
        env.push_back({c.X - r * BalloonHalfWidth(t), c.Y + r * t});
    }
    // Each gore colour is used twice across the visible half, giving n bands; gores must hold at
    // least one colour, since the colour index is taken modulo its size.
    const int n = int(gores.size()) * 2;
    p.FillShape(env, [=](double x, double y) {
        const double t = (y - c.Y) / r;
        // The floor of 0.05 keeps the division below finite near the crown.
        const double hw = std::max(0.05, BalloonHalfWidth(t));
        // u is the pixel's place across the envelope on its own row, -1 at the left edge to 1 at
        // the right, whatever that row's width.
        const double u = std::clamp((x - c.X) / (r * hw), -1.0, 1.0);
        // Gores narrow towards the rim as the sphere turns away.
        const double a = std::asin(u) / kPi + 0.5;
        // a is the longitude, 0 to 1 across the front; a = 1 would give band n, hence the min.
        // Example with two colours, n = 4: u = 0.5 gives a = 1/6 + 0.5 ≈ 0.667, band 2, which is
        // gores[0] again.
        const int gore = std::min(n - 1, int(a * n));
        // edge is the distance from the band's middle in band widths, 0 to 0.5; the outer 0.06 on
        // each side is darkened to 80 % as a seam.
        const double edge = std::abs(a * n - gore - 0.5);
        // Lit from the upper left: pixels left of centre (u < 0) and above it (t < 0) gain, and
        // the u squared term darkens towards the rim. At the centre light is 0.95; at u = -0.5, t
        // = -0.5 it is 0.95 + 0.15 - 0.075 = 1.025.
        double light = 0.95 + 0.3 * (-0.55 * u - 0.45 * t) - 0.3 * u * u;
        if (edge > 0.44)
            light *= 0.8;
        return Scale(gores[size_t(gore) % gores.size()], light);
    });
    // The highlight sits up and left of the centre, on the same side the shading above brightens.
    p.Glow(c + TVec{-r * 0.35, -r * 0.45}, r * 0.45, Hex(0xFFFFFF), 0.35);
    // The mouth is at t = 1.35, where the envelope has narrowed to 0.2 radii, the same half width
    // as this box.
    const double mouthY = c.Y + r * 1.35;
    p.FillShape(Box(c.X - r * 0.2, mouthY - r * 0.05, c.X + r * 0.2, mouthY + r * 0.06),
                Hex(0x5A3A28));
    const double basketTop = c.Y + r * 1.72;
    const double bw = r * 0.17;
    // Four ropes, f = -1, -1/3, 1/3, 1, from the mouth's width to just inside the basket's; their
    // width stays at least 1 pixel on small balloons.
    for (int i = 0; i < 4; ++i) {
        const double f = -1 + 2 * i / 3.0;
        p.StrokeLine({c.X + f * r * 0.18, mouthY + r * 0.05}, {c.X + f * bw * 0.9, basketTop},
                     std::max(1.0, r * 0.015), Hex(0x3A2A20));
    }
    // The basket is 0.34 radii wide and 0.24 tall, lighter on its left to match the light; the
    // stroke after it lays a rim across its top.
    p.FillShape(Box(c.X - bw, basketTop, c.X + bw, basketTop + r * 0.24),
                LinearGradient({c.X - bw, 0}, {c.X + bw, 0},
                               {{0, Hex(0xB07A44)}, {0.4, Hex(0x8A5A2E)}, {1, Hex(0x5E3A1C)}}));
    p.StrokeLine({c.X - bw, basketTop + r * 0.02}, {c.X + bw, basketTop + r * 0.02},
                 std::max(1.5, r * 0.04), Hex(0x4A2E18));
}

} // namespace

// Hot-air balloons over a patchwork of fields, hedges, a river and a farm.
void PaintBalloons(TFastDIB& dib) {
    TPainter p(dib);
    const double w = p.Width();
    const double h = p.Height();
    // The horizon is a whole row; the sky gradient ends there and the ground mapping starts from
    // it.
    const double horizon = std::round(h * 0.5);
    p.Fill(LinearGradient({0, 0}, {0, horizon},
                          {{0, Hex(0x2F7CD0)}, {0.6, Hex(0x79B8EA)}, {1, Hex(0xCDEBF7)}}));
    // The sun: a wide glow first, then the disc over it.
    p.Glow({w * 0.9, h * 0.06}, h * 0.35, Hex(0xFFF6D8), 0.6);
    p.FillShape(Circle({w * 0.9, h * 0.06}, h * 0.045), Hex(0xFFFBEA));

    // One generator serves all clouds, so each cloud's shape depends on the draws made for those
    // before it in the table.
    TRandom cloudRnd(21);
    // Each row holds centre x and y as fractions of the image, the width as a fraction of the
    // width and the height as a fraction of the height.
    const double clouds[][4] = {{0.12, 0.12, 0.2, 0.07}, {0.45, 0.07, 0.16, 0.05},
                                {0.7, 0.2, 0.22, 0.07},  {0.3, 0.33, 0.18, 0.05},
                                {0.92, 0.4, 0.14, 0.04}, {0.6, 0.42, 0.12, 0.035}};
    for (const auto& c : clouds) {
        const double cy = c[1] * h;
        const double ch = c[3] * h;
        // The gradient runs from 1.6 heights above the cloud's centre line down to it, so the tops
        // are white and the flat bottoms blue-grey.
        p.FillShapes(
            CloudShape(cloudRnd, c[0] * w, cy, c[2] * w, ch),
            LinearGradient({0, cy - ch * 1.6}, {0, cy},
                           {{0, Hex(0xFFFFFF)}, {0.6, Hex(0xF4F8FC)}, {1, Hex(0xC8D6E6)}}));
    }

    // Blue hills far away, greener ones nearer.
    TRandom hillRnd(5);
    // Both ridges reach 4 pixels past each side and 2 below the horizon, so no sky shows at the
    // edges or under them; they share hillRnd, so the nearer ridge depends on the farther one's
    // draws.
    p.FillShape(Ridge(hillRnd, -4, w + 4, horizon - h * 0.05, h * 0.06, horizon + 2, 6),
                LinearGradient({0, horizon - h * 0.1}, {0, horizon},
                               {{0, Hex(0x7E9CC0)}, {1, Hex(0x9DB8C8)}}));
    p.FillShape(Ridge(hillRnd, -4, w + 4, horizon - h * 0.015, h * 0.04, horizon + 2, 6),
                LinearGradient({0, horizon - h * 0.05}, {0, horizon},
                               {{0, Hex(0x6F9A78)}, {1, Hex(0x86AE80)}}));

    // Fields: a perspective grid with jittered corners, each cell with a crop of its own.
    const int cols = 9, rows = 6;
    TRandom fieldRnd(77);
    // Maps ground coordinates to the image: v runs from 0 at the horizon to 1 at 20 pixels below
    // the bottom edge, with v^1.6 crowding the far rows together, and u is scaled by a width
    // growing from 0.35 w at the horizon to 1.45 w at v = 1. Example: u = 1, v = 0.5 lands 0.9 w
    // right of the centre.
    auto groundPoint = [&](double u, double v) {
        const double y = horizon + (h + 20 - horizon) * std::pow(v, 1.6);
        return TVec{w / 2 + u * w * (0.35 + v * 1.1), y};
    };
    std::vector<std::vector<TVec>> corner(rows + 1, std::vector<TVec>(cols + 1));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            // Only inner corners are jittered, by up to 0.12 of a column and 0.25 of a row, so the
            // grid's outer edges stay straight.
            const double ju = (i > 0 && i < cols) ? fieldRnd.Uniform(-0.12, 0.12) : 0;
            const double jv = (j > 0 && j < rows) ? fieldRnd.Uniform(-0.25, 0.25) : 0;
            // Columns 0 to 9 map to u from -1.5 to 1.5, which at the horizon reaches 0.525 w
            // either side of the centre, just past the edges.
            corner[size_t(j)][size_t(i)] = groundPoint((i + ju) / cols * 3 - 1.5, (j + jv) / rows);
        }
    const std::vector<TRgb> crops = {Hex(0xE8C84A), Hex(0x7DBA45), Hex(0x3F8A3A),
                                     Hex(0x9A6A3E), Hex(0x9C7CC8), Hex(0xF2E04A),
                                     Hex(0xB4D46A), Hex(0xC99A5A), Hex(0x5FA860)};
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // Corners in the order top-left, top-right, bottom-right, bottom-left of the cell.
            const TVec a = corner[size_t(j)][size_t(i)], b = corner[size_t(j)][size_t(i + 1)];
            const TVec c = corner[size_t(j + 1)][size_t(i + 1)],
                       d = corner[size_t(j + 1)][size_t(i)];
            // The fixed i*4 + j*7 term gives neighbouring cells different crops, Below(3) varies
            // it, and the sum indexes the nine crops modulo 9.
            const TRgb crop = crops[size_t((i * 4 + j * 7 + fieldRnd.Below(3)) % crops.size())];
            // Furrows are drawn in ground coordinates, so they converge towards the horizon.
            const double angle = fieldRnd.Chance(0.5) ? fieldRnd.Uniform(-0.3, 0.3)
                                                      : kPi / 2 + fieldRnd.Uniform(-0.3, 0.3);
            // A cell spans a third of a unit of u, so it holds roughly 13 to 27 stripes when they
            // run across u.
            const double freq = fieldRnd.Uniform(250, 500);
            const double depthOfStripe = fieldRnd.Uniform(0.12, 0.24);
            const uint32_t seed = fieldRnd.Next();
            // The paint inverts groundPoint: v from the row (clamped to 0 above the horizon), then
            // u from x using that row's width, so the stripes keep to ground space.
            p.FillShape({a, b, c, d}, [=](double x, double y) {
                const double v =
                    std::pow(std::max(0.0, (y - horizon) / (h + 20 - horizon)), 1 / 1.6);
                const double u = (x - w / 2) / (w * (0.35 + v * 1.1));
                const double along = u * std::cos(angle) + v * std::sin(angle);
                const double stripe = 0.5 + 0.5 * std::sin(along * freq);
                const double grain = FractalNoise(x * 0.08, y * 0.08, seed, 3);
                // Brightness swings between 1 - depthOfStripe and 1 with the stripes, plus up to
                // ±0.07 of grain; with a depth of 0.2 that is 0.8 to 1.0 before grain.
                return Scale(crop,
                             1 - depthOfStripe + depthOfStripe * stripe + 0.14 * (grain - 0.5));
            });
            // Hedges along the near and right edges.
            p.StrokeLine(d, c, 1 + 4 * (d.Y - horizon) / (h - horizon), Hex(0x2E5A2A), 0.85);
            // Stroking just these two edges draws each inner boundary once; the width grows from 1
            // pixel at the horizon to 5 at the bottom edge.
            p.StrokeLine(b, c, 1 + 4 * (c.Y - horizon) / (h - horizon), Hex(0x2E5A2A), 0.85);
        }
    // Round trees dotted along some hedges.
    TRandom treeRnd(91);
    for (int k = 0; k < 70; ++k) {
        // Rows 1 to rows - 1 are the inner grid lines; row 0 is the horizon and row rows lies
        // below the image.
        const int j = 1 + treeRnd.Below(rows - 1), i = treeRnd.Below(cols);
        const TVec pt = Lerp(corner[size_t(j)][size_t(i)], corner[size_t(j)][size_t(i + 1)],
                             treeRnd.Uniform(0, 1));
        // All three draws are made before this test, so a skipped tree leaves the later trees
        // where they were.
        if (pt.X < -10 || pt.X > w + 10)
            continue;
        // Size grows from 2 pixels at the horizon to 16 at the bottom edge.
        const double size = 2 + 14 * (pt.Y - horizon) / (h - horizon);
        // A half-transparent shadow offset down and right, then the crown raised above the hedge
        // point and lit from its upper left.
        p.FillShape(Ellipse(pt + TVec{size * 0.2, size * 0.1}, size * 0.9, size * 0.45),
                    Hex(0x1E3A1C), 0.5);
        p.FillShape(Circle(pt - TVec{0, size * 0.6}, size * 0.75),
                    RadialGradient(pt - TVec{size * 0.3, size * 0.9}, size * 1.2,
                                   {{0, Hex(0x6AAE4A)}, {1, Hex(0x24562A)}}));
    }

    // A river winding towards the viewer, widening as it comes.
    std::vector<TVec> river;
    // The river's u swings as a sine of v in ground space, so its bends widen with the perspective
    // as they near the viewer.
    for (int i = 0; i <= 40; ++i) {
        const double v = i / 40.0;
        const TVec g = groundPoint(0.12 + 0.22 * std::sin(v * 6 + 0.4), v);
        river.push_back(g);
    }
    // Each segment is stroked on its own because the width changes along the river: 2 pixels at
    // the horizon to 72 at v = 1, 19.5 at v = 0.5; the colour deepens the same way.
    for (size_t i = 0; i + 1 < river.size(); ++i) {
        const double v = double(i) / 40;
        p.StrokeLine(river[i], river[i + 1], 2 + 70 * v * v, Mix(Hex(0x8CC4E8), Hex(0x3C7EC0), v));
    }

    // Round straw bales on two of the near fields.
    TRandom baleRnd(33);
    // The first seven bales go to the left band of fields and the other seven to the right, all in
    // the near ground (v 0.72 to 0.95).
    for (int k = 0; k < 14; ++k) {
        const bool left = k < 7;
        const TVec g =
            groundPoint(left ? baleRnd.Uniform(-0.3, -0.14) : baleRnd.Uniform(0.17, 0.32),
                        baleRnd.Uniform(0.72, 0.95));
        // The radius grows from 4 pixels at the horizon to 20 at the bottom edge.
        const double r = 4 + 16 * (g.Y - horizon) / (h - horizon);
        // Drawn back to front: shadow, the bale's side, its far end, then the near end with its
        // rings on top.
        p.FillShape(Ellipse(g + TVec{r * 0.6, r * 0.85}, r * 1.3, r * 0.3), Hex(0x3A3010), 0.35);
        p.FillShape(
            Box(g.X - r * 0.2, g.Y - r, g.X + r * 1.1, g.Y + r),
            LinearGradient({0, g.Y - r}, {0, g.Y + r}, {{0, Hex(0xF0D890)}, {1, Hex(0xB08A3A)}}));
        p.FillShape(
            Ellipse({g.X + r * 1.1, g.Y}, r * 0.45, r),
            LinearGradient({0, g.Y - r}, {0, g.Y + r}, {{0, Hex(0xE0C070)}, {1, Hex(0xA07A30)}}));
        p.FillShape(Ellipse({g.X - r * 0.2, g.Y}, r * 0.45, r),
                    RadialGradient({g.X - r * 0.2, g.Y}, r,
                                   {{0, Hex(0xC8A040)}, {0.5, Hex(0xF6DE98)}, {1, Hex(0xD8B060)}}));
    }

    // A farmstead: house, barn and silo.
    const TVec farm = groundPoint(-0.3, 0.42);
    // The farm keeps a fixed size of 34 pixels whatever the image size; every part is an offset in
    // units of s from farm, which is their common ground line.
    const double s = 34;
    p.FillShape(Box(farm.X, farm.Y - s * 0.8, farm.X + s * 1.3, farm.Y), Hex(0xF2E6D0));
    // The house roof overhangs the wall by 0.1 s on each side.
    p.FillShape({{farm.X - s * 0.1, farm.Y - s * 0.75},
                 {farm.X + s * 0.65, farm.Y - s * 1.35},
                 {farm.X + s * 1.4, farm.Y - s * 0.75}},
                Hex(0xC0392B));
    p.FillShape(Box(farm.X + s * 0.25, farm.Y - s * 0.5, farm.X + s * 0.5, farm.Y - s * 0.25),
                Hex(0x4A6A8A));
    p.FillShape(Box(farm.X + s * 0.8, farm.Y - s * 0.45, farm.X + s * 1.05, farm.Y), Hex(0x6A4028));
    // The barn spans 1.6 s to 3.0 s under a grey roof with a pale door, and the silo beyond it
    // gets a horizontal shade and a cap.
    p.FillShape(Box(farm.X + s * 1.6, farm.Y - s * 1.0, farm.X + s * 3.0, farm.Y), Hex(0xA0402E));
    p.FillShape({{farm.X + s * 1.5, farm.Y - s * 0.95},
                 {farm.X + s * 2.3, farm.Y - s * 1.45},
                 {farm.X + s * 3.1, farm.Y - s * 0.95}},
                Hex(0x5A5A62));
    p.FillShape(Box(farm.X + s * 2.0, farm.Y - s * 0.6, farm.X + s * 2.6, farm.Y), Hex(0xF2E6D0));
    p.FillShape(Box(farm.X + s * 3.2, farm.Y - s * 1.8, farm.X + s * 3.6, farm.Y),
                LinearGradient({farm.X + s * 3.2, 0}, {farm.X + s * 3.6, 0},
                               {{0, Hex(0xE0E4E8)}, {1, Hex(0x8A9098)}}));
    p.FillShape(Ellipse({farm.X + s * 3.4, farm.Y - s * 1.8}, s * 0.2, s * 0.12), Hex(0xB0B8C0));

    // The balloons, from the farthest (smallest) to the nearest.
    struct TBalloonAt {
        // X and Y are fractions of the image, R a radius in pixels that does not scale with it.
        double X, Y, R;
        std::vector<TRgb> Gores;
    };
    const TBalloonAt balloons[] = {
        {0.62, 0.12, 22, {Hex(0x2E86DE), Hex(0xFFFFFF)}},
        {0.36, 0.2, 34, {Hex(0x27AE60), Hex(0xF39C12)}},
        {0.88, 0.26, 40, {Hex(0x8E44AD), Hex(0xF06EAA), Hex(0xF5F5F5)}},
        {0.5,
         0.34,
         58,
         {Hex(0xE74C3C), Hex(0xF39C12), Hex(0xF1C40F), Hex(0x2ECC71), Hex(0x3498DB),
          Hex(0x9B59B6)}},
        {0.16, 0.3, 74, {Hex(0xD63031), Hex(0xFDCB6E)}},
        {0.78, 0.58, 66, {Hex(0x00A8A8), Hex(0xFFD32A), Hex(0x1E3799)}},
    };
    // Drawn in table order, so a later balloon covers an earlier one where they overlap; each
    // reaches from R above its centre to 1.96 R below it.
    for (const TBalloonAt& b : balloons)
        Balloon(p, {b.X * w, b.Y * h}, b.R, b.Gores);
    Bird(p, w * 0.3, h * 0.06, 12, Hex(0x2A3A50));
    Bird(p, w * 0.33, h * 0.08, 10, Hex(0x2A3A50));
}
