/*
 * Paints a sunset mountain lake into the DIB by layering shapes back to front through one
 * TPainter. It lays down the sky, glows, stars, moon, sun, clouds, birds, ridges and a shoreline
 * forest, then builds the lake by mirroring and tinting the rows already painted above the
 * horizon, and finally draws the water glints, the bank, firs, reeds, lily pads, the jetty and the
 * boat. Order matters: everything meant to appear in the reflection must be painted before the
 * Reflect call, and the foreground must come after the tint so it is neither mirrored nor
 * darkened. Most random placements draw in sequence from the one generator rnd, so adding or
 * removing a draw shifts every later placement.
 */
#include "scenes/SampleScenes.h"

#include "SamplePainting.h"

#include <algorithm>
#include <cmath>

namespace {

// A fir: a trunk and tiers of drooping branches, narrowing to the tip.
void Fir(TPainter& p, double x, double groundY, double height, TRgb color) {
    std::vector<TContour> parts;
    // The trunk is 0.05·height wide and 0.2·height tall; the lowest tier starts 0.12·height up, so
    // only its foot shows.
    parts.push_back(Box(x - height * 0.025, groundY - height * 0.2, x + height * 0.025, groundY));
    const int tiers = 6;
    for (int i = 0; i < tiers; ++i) {
        // t runs 0, 1/6 … 5/6. For i = 5 the tier's bottom is 0.77·height up, its tip 1.07·height
        // up, and its half-width is 0.24·(1 − 0.667) ≈ 0.08·height, against 0.24·height for the
        // lowest tier.
        const double t = double(i) / tiers;
        const double bottom = groundY - height * (0.12 + 0.78 * t);
        const double top = bottom - height * 0.3;
        const double half = height * 0.24 * (1 - t * 0.8);
        // Apex and right corner; the curve then returns to the left corner while bending toward a
        // point 0.05·height above the base centre, so the branch edge sags.
        TContour tier = {{x, top}, {x + half, bottom}};
        AppendCurve(tier, {x + half, bottom}, {x, bottom - height * 0.05}, {x - half, bottom});
        parts.push_back(tier);
    }
    // All tiers and the trunk go out in one fill, in one colour.
    p.FillShapes(parts, color);
}

} // namespace

// Sunset over a mountain lake: a sky from indigo to gold, layered ridges, a jetty and firs.
void PaintSunsetLake(TFastDIB& dib) {
    TPainter p(dib);
    const double w = p.Width();
    const double h = p.Height();
    // Rounded so the integer lake rows start exactly where the ridges and the shore trees close.
    const double horizon = std::round(h * 0.62);
    TRandom rnd(1001);

    const std::vector<TStop> sky = {{0.0, Hex(0x1B1744)},  {0.22, Hex(0x43296B)},
                                    {0.48, Hex(0xA2406F)}, {0.7, Hex(0xEC6F45)},
                                    {0.88, Hex(0xFFB04E)}, {1.0, Hex(0xFFE39A)}};
    p.Fill(LinearGradient({0, 0}, {0, horizon}, sky));
    const TVec sun = {w * 0.62, horizon - h * 0.13};
    // A wide, faint halo followed by a tighter, brighter one around the same centre.
    p.Glow(sun, h * 0.55, Hex(0xFFC870), 0.55);
    p.Glow(sun, h * 0.18, Hex(0xFFF0B0), 0.6);

    // Stars only where the sky is already dark.
    for (int i = 0; i < 140; ++i) {
        const double x = rnd.Uniform(0, w);
        const double y = rnd.Uniform(0, h * 0.3);
        // The chance of skipping grows linearly with depth: at the top (y = 0) no star is skipped,
        // halfway down the band (y = 0.15·h) half are skipped.
        if (rnd.Chance(y / (h * 0.3)))
            continue;
        const double r = rnd.Uniform(0.6, 1.6);
        p.FillShape(Circle({x, y}, r), Hex(0xFFF4E0), rnd.Uniform(0.5, 1.0));
    }
    // A thin crescent moon: a disc of sky colour cuts away its dark side, then one glow over both.
    const TVec moon = {w * 0.16, h * 0.11};
    p.FillShape(Circle(moon, h * 0.035), Hex(0xFFF4D6));
    // The cutting disc is filled with the same gradient as the sky, so it blends into it. It is
    // shifted right and up and is slightly smaller (0.031·h against 0.035·h), which leaves a lit
    // sliver on the lower left.
    p.FillShape(Circle(moon + TVec{h * 0.014, -h * 0.008}, h * 0.031),
                LinearGradient({0, 0}, {0, horizon}, sky));
    p.Glow(moon, h * 0.09, Hex(0xFFF2D0), 0.25);

    // The sun disc is drawn after both of its glows, so it stays crisp on top of them.
    p.FillShape(Circle(sun, h * 0.065),
                RadialGradient(sun, h * 0.065,
                               {{0, Hex(0xFFFDE8)}, {0.7, Hex(0xFFE9A0)}, {1, Hex(0xFFC86A)}}));

    // Clouds lit from below by the low sun.
    struct TCloud {
        double X, Y, W, H;
    };
    const TCloud clouds[] = {{0.38, 0.12, 0.22, 0.05}, {0.8, 0.08, 0.26, 0.06},
                             {0.12, 0.3, 0.2, 0.045},  {0.55, 0.26, 0.3, 0.05},
                             {0.9, 0.3, 0.16, 0.04},   {0.3, 0.43, 0.25, 0.035},
                             {0.78, 0.45, 0.2, 0.03}};
    for (const TCloud& c : clouds) {
        const double cy = c.Y * h;
        const double ch = c.H * h;
        // warm goes from 0.16 for the cloud at Y = 0.08 to 0.9 for the one at Y = 0.45, so clouds
        // nearer the horizon take more of the orange end of each Mix.
        const double warm = c.Y / 0.5;
        p.FillShapes(CloudShape(rnd, c.X * w, cy, c.W * w, ch),
                     LinearGradient({0, cy - ch * 1.4}, {0, cy},
                                    {{0, Mix(Hex(0x5A3A78), Hex(0xC65A72), warm)},
                                     {0.65, Mix(Hex(0xB0507E), Hex(0xF59A62), warm)},
                                     {1, Mix(Hex(0xF08A78), Hex(0xFFD08A), warm)}}),
                     0.92);
    }
    Bird(p, w * 0.45, h * 0.2, 22, Hex(0x2A1A30));
    Bird(p, w * 0.49, h * 0.18, 16, Hex(0x2A1A30));
    Bird(p, w * 0.52, h * 0.215, 18, Hex(0x2A1A30));
    Bird(p, w * 0.86, h * 0.2, 14, Hex(0x3A2238));

    // Three ridges, hazier with distance, and a strip of far forest along the shore.
    const struct {
        double Base, Rough;
        uint32_t Top, Bottom;
    } ridges[] = {{horizon - h * 0.17, h * 0.15, 0xB86A8E, 0xE08A82},
                  {horizon - h * 0.11, h * 0.12, 0x7A4674, 0xA45A78},
                  {horizon - h * 0.045, h * 0.07, 0x3E2B55, 0x57365E}};
    // A separate generator keeps the ridge outlines independent of how many draws rnd has already
    // made.
    TRandom ridgeRnd(7);
    for (const auto& r : ridges) {
        // Spanning −4 to w + 4 and closing at horizon + 1 leaves no unpainted gap at the sides or
        // along the horizon row.
        const TContour ridge = Ridge(ridgeRnd, -4, w + 4, r.Base, r.Rough, horizon + 1);
        p.FillShape(ridge, LinearGradient({0, r.Base - r.Rough}, {0, horizon},
                                          {{0, Hex(r.Top)}, {1, Hex(r.Bottom)}}));
    }
    // Each tree is a triangle 1.2–3% of h tall; the random 5–11 px step makes them overlap
    // unevenly.
    for (double x = -4; x < w + 4; x += rnd.Uniform(5, 11)) {
        const double th = rnd.Uniform(h * 0.012, h * 0.03);
        p.FillShape({{x, horizon - th}, {x + th * 0.35, horizon + 1}, {x - th * 0.35, horizon + 1}},
                    Hex(0x241B33));
    }

    // The lake mirrors everything above the shore, rippling more towards the viewer.
    const int lakeTop = int(horizon);
    // d is 0 at the shore and 1 at the bottom row, so the returned ripple value has amplitude 0.5
    // at the horizon and grows to 6.5 at the bottom.
    p.Reflect(lakeTop, int(h), [&](int x, int y) {
        const double d = (y - horizon) / (h - horizon);
        return std::sin(y * 0.9 + std::sin(x * 0.02) * 2) * (0.5 + d * 6);
    });
    p.Modify(lakeTop, int(h), [&](int, int y, TRgb c) {
        const double d = (y - horizon) / (h - horizon);
        // Each lake pixel is darkened to 85% and then mixed toward deep blue, with weight 0.15 at
        // the shore rising to 0.6 at the bottom.
        return Mix(Scale(c, 0.85), Hex(0x1C2246), 0.15 + d * 0.45);
    });
    // Glitter under the sun and light ripples across the lake.
    for (int i = 0; i < 260; ++i) {
        // Raising the uniform draw to the power 1.4 favours small values, so more glints fall
        // close to the horizon.
        const double y = horizon + 3 + std::pow(rnd.Uniform(0, 1), 1.4) * (h - horizon - 3);
        const double d = (y - horizon) / (h - horizon);
        const double spread = 18 + d * 120;
        // spread grows from 18 px at the shore to 138 px at the bottom. Multiplying by a second
        // factor between 0.3 and 1 pulls the glints toward the sun's column.
        const double x = sun.X + rnd.Uniform(-spread, spread) * rnd.Uniform(0.3, 1);
        const double len = rnd.Uniform(6, 22) * (0.5 + d * 2);
        p.StrokeLine({x - len / 2, y}, {x + len / 2, y}, 1 + d * 2.5, Hex(0xFFE0A0),
                     rnd.Uniform(0.4, 0.9));
    }
    for (int i = 0; i < 160; ++i) {
        // These faint pink ripple lines start 6 px below the horizon and are spread evenly across
        // the lake's width.
        const double y = horizon + 6 + rnd.Uniform(0, 1) * (h - horizon - 6);
        const double d = (y - horizon) / (h - horizon);
        const double x = rnd.Uniform(0, w);
        const double len = rnd.Uniform(10, 40) * (0.5 + d * 2);
        p.StrokeLine({x - len / 2, y}, {x + len / 2, y}, 1 + d * 1.5, Hex(0xF3A0A0),
                     rnd.Uniform(0.15, 0.35));
    }

    // Left bank with firs and reeds.
    TContour bank = {{-2, horizon + h * 0.02}};
    // The outline runs from the left edge just below the horizon, curves down to 0.3·w below the
    // bottom edge, and then returns along the bottom to the left side.
    AppendCurve(bank, {-2, horizon + h * 0.02}, {w * 0.2, horizon + h * 0.04}, {w * 0.3, h + 2});
    bank.push_back({-2, h + 2});
    p.FillShape(bank,
                LinearGradient({0, horizon}, {0, h}, {{0, Hex(0x243322)}, {1, Hex(0x101A12)}}));
    // Each row holds the x fraction of w, the ground offset below the horizon as a fraction of h,
    // and the tree height as a fraction of h.
    const double firs[][3] = {{0.03, 0.055, 0.62}, {0.1, 0.05, 0.5},   {0.17, 0.06, 0.38},
                              {0.065, 0.12, 0.55}, {0.23, 0.07, 0.27}, {0.14, 0.14, 0.45}};
    for (const auto& f : firs)
        Fir(p, f[0] * w, horizon + f[1] * h, f[2] * h, Hex(0x0F1D17));
    for (int i = 0; i < 60; ++i) {
        const double x = rnd.Uniform(w * 0.18, w * 0.42);
        const double base = h + 2;
        const double tall = rnd.Uniform(h * 0.06, h * 0.16);
        const double lean = rnd.Uniform(-tall * 0.25, tall * 0.25);
        // The reed is rooted 2 px below the image, so no base edge shows. One curve goes up to the
        // leaning tip and a second comes back down, forming a thin leaf.
        TContour reed = {{x - 1.5, base}};
        AppendCurve(reed, {x - 1.5, base}, {x, base - tall * 0.6}, {x + lean, base - tall}, 8);
        AppendCurve(reed, {x + lean, base - tall}, {x + 1, base - tall * 0.6}, {x + 1.5, base}, 8);
        p.FillShape(reed, Mix(Hex(0x1A2A18), Hex(0x3E4A22), rnd.Uniform(0, 1)));
        // About 35% of reeds get a cattail head at the tip. It is rotated by atan2(lean, tall) so
        // that it follows the stem's tilt.
        if (rnd.Chance(0.35))
            p.FillShape(
                Ellipse({x + lean * 0.92, base - tall * 0.93}, 2.5, 7, std::atan2(lean, tall)),
                Hex(0x3A2414));
    }

    // Lily pads with pink flowers in the middle of the foreground.
    for (int i = 0; i < 14; ++i) {
        const double x = rnd.Uniform(w * 0.34, w * 0.62);
        const double y = rnd.Uniform(h * 0.84, h * 0.98);
        // Pads scale with y / h, so a pad at 0.98·h comes out about 17% larger than one at 0.84·h
        // for the same draw.
        const double r = rnd.Uniform(14, 26) * (y / h);
        const double a = rnd.Uniform(0, 2 * kPi);
        // Starting at the centre and sweeping from a + 0.3 to a + 2π − 0.3 leaves a 0.6 rad wedge
        // cut out of the pad. The 0.4 factor on the vertical radius flattens the pad into
        // perspective.
        TContour pad = {{x, y}};
        for (int k = 0; k <= 40; ++k) {
            const double t = a + 0.3 + (2 * kPi - 0.6) * k / 40;
            pad.push_back({x + r * std::cos(t), y + r * 0.4 * std::sin(t)});
        }
        p.FillShape(pad, Mix(Hex(0x2E6A34), Hex(0x5B8A3A), rnd.Uniform(0, 1)));
        if (rnd.Chance(0.5)) {
            for (int k = 0; k < 6; ++k) {
                // t steps from −π to 0 in π/5 increments. Because screen y grows downward, the six
                // petals fan across the pad's upper side.
                const double t = k * kPi / 5 - kPi;
                p.FillShape(
                    Ellipse({x + std::cos(t) * r * 0.22, y - r * 0.18 + std::sin(t) * r * 0.1},
                            r * 0.18, r * 0.08, t),
                    Mix(Hex(0xF7B6D2), Hex(0xE0608F), rnd.Uniform(0, 1)));
            }
            p.FillShape(Circle({x, y - r * 0.2}, r * 0.07), Hex(0xFFD24A));
        }
    }

    // A wooden jetty running out from the right, with a red rowing boat tied to it.
    const TVec nearL = {w * 0.62, h + 2}, nearR = {w * 0.86, h + 2};
    const TVec farL = {w * 0.655, h * 0.76}, farR = {w * 0.715, h * 0.76};
    for (int i = 0; i <= 6; ++i) {
        const double t = i / 6.0;
        // Interpolating with t² bunches the posts toward the far end, and their size grows from 8
        // px to 38 px toward the viewer, imitating perspective.
        const TVec top = Lerp(farL, nearL, t * t);
        const double post = 8 + 30 * t * t;
        p.FillShape(Box(top.X - post * 0.25, top.Y, top.X + post * 0.25, top.Y + post * 1.2),
                    Hex(0x2A1A12));
        const TVec topR = Lerp(farR, nearR, t * t);
        p.FillShape(Box(topR.X - post * 0.25, topR.Y, topR.X + post * 0.25, topR.Y + post * 1.2),
                    Hex(0x2A1A12));
    }
    // The deck is filled after the posts, so it covers their tops.
    p.FillShape({farL, farR, nearR, nearL},
                LinearGradient(farL, nearL, {{0, Hex(0x7A5238)}, {1, Hex(0x4A2E1E)}}));
    for (int i = 1; i < 24; ++i) {
        // With the exponent 1.6 the plank seams sit close together far away and widen toward the
        // viewer; i runs from 1 to 23, so neither end edge gets a seam.
        const double t = std::pow(i / 24.0, 1.6);
        p.StrokeLine(Lerp(farL, nearL, t), Lerp(farR, nearR, t), 0.8 + 2.5 * t, Hex(0x2E1C12), 0.8);
    }
    // A lantern at the far right corner: a glow first, then the post and the lit lamp box on top
    // of it.
    p.Glow({farR.X - 4, farR.Y - 28}, 40, Hex(0xFFD27A), 0.5);
    p.FillShape(Box(farR.X - 6, farR.Y - 40, farR.X - 2, farR.Y), Hex(0x2A1A12));
    p.FillShape(Box(farR.X - 9, farR.Y - 48, farR.X + 1, farR.Y - 36), Hex(0xFFE7A8));
    const TVec boat = {w * 0.9, h * 0.86};
    // The hull is a straight gunwale from stern to bow, a curve under the bow, a flat keel line,
    // and a curve back up the stern.
    TContour hull = {{boat.X - 70, boat.Y - 14}, {boat.X + 80, boat.Y - 18}};
    AppendCurve(hull, {boat.X + 80, boat.Y - 18}, {boat.X + 60, boat.Y + 16},
                {boat.X + 20, boat.Y + 16});
    hull.push_back({boat.X - 50, boat.Y + 14});
    AppendCurve(hull, {boat.X - 50, boat.Y + 14}, {boat.X - 66, boat.Y + 4},
                {boat.X - 70, boat.Y - 14});
    p.FillShape(hull, LinearGradient({0, boat.Y - 18}, {0, boat.Y + 16},
                                     {{0, Hex(0xD8443A)}, {1, Hex(0x7A1E1E)}}));
    p.StrokeLine({boat.X - 70, boat.Y - 14}, {boat.X + 80, boat.Y - 18}, 4, Hex(0xF2E2C0));
    // The mooring rope runs from near the stern to a point on the jetty.
    p.StrokeLine({boat.X - 60, boat.Y - 14}, {w * 0.8, h * 0.88}, 1.5, Hex(0xD9C9A0));
}
