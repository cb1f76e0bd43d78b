/*
 * Paints a moonlit sea with a lighthouse on a cliff into the given DIB through one TPainter,
 * layering back to front: sky and stars, moon and craters, clouds, sea and waves, boat and buoy,
 * cliff with rock facets and foam, foreground rocks, then the beams, the cottage and the tower.
 * Positions are fractions of the width and height, with small details offset in pixels. Scatter
 * comes from several TRandom objects, each built from its own constant seed. Each fill covers what
 * came before, and the beam pass recolours pixels already painted, so the order of the steps
 * decides what shows.
 */
#include "scenes/SampleScenes.h"

#include "SamplePainting.h"

#include <algorithm>
#include <cmath>

// A lighthouse on a cliff under a full moon; painted for strong light and dark contrast, since
// it is stored in gray.
void PaintLighthouse(TFastDIB& dib) {
    TPainter p(dib);
    const double w = p.Width();
    const double h = p.Height();
    // Rounded to a whole row, where the sky gradient ends and the sea box begins; a height of 480
    // gives 288.
    const double horizon = std::round(h * 0.6);
    p.Fill(LinearGradient({0, 0}, {0, horizon},
                          {{0, Hex(0x070A14)}, {0.55, Hex(0x222C44)}, {1, Hex(0x66748C)}}));
    TRandom rnd(303);
    for (int i = 0; i < 120; ++i) {
        // Stars stay in the upper 70% of the sky, and alpha scaled by 1 - y / horizon fades them
        // downward: at 0.7 of the horizon at most 0.3 remains.
        const double y = rnd.Uniform(0, horizon * 0.7);
        p.FillShape(Circle({rnd.Uniform(0, w), y}, rnd.Uniform(0.5, 1.4)), Hex(0xFFFFFF),
                    rnd.Uniform(0.4, 1) * (1 - y / horizon));
    }
    const TVec moon = {w * 0.2, h * 0.19};
    const double mr = h * 0.07;
    p.Glow(moon, mr * 5, Hex(0xC8D4E8), 0.5);
    p.FillShape(Circle(moon, mr), RadialGradient(moon - TVec{mr * 0.3, mr * 0.3}, mr * 1.4,
                                                 {{0, Hex(0xFFFFFF)}, {1, Hex(0xD8DCE0)}}));
    // Rows are x offset, y offset and radius in moon radii: the first crater sits 0.35 left and
    // 0.15 up, 0.26 wide.
    const double craters[][3] = {{-0.35, -0.15, 0.26}, {0.2, 0.15, 0.34}, {-0.15, 0.5, 0.16},
                                 {0.45, -0.35, 0.12},  {-0.5, 0.3, 0.1},  {0.1, -0.55, 0.1}};
    for (const auto& c : craters)
        p.FillShape(Circle(moon + TVec{c[0] * mr, c[1] * mr}, c[2] * mr), Hex(0xA8ACB4), 0.35);

    // Dark clouds with moonlit rims.
    TRandom cloudRnd(17);
    const double clouds[][4] = {{0.42, 0.1, 0.22, 0.05},
                                {0.08, 0.38, 0.2, 0.045},
                                {0.55, 0.42, 0.3, 0.04},
                                {0.9, 0.12, 0.2, 0.05}};
    for (const auto& c : clouds) {
        const double cy = c[1] * h, ch = c[3] * h;
        // The puffs are filled pale, then copies moved 2.5 right and 3 down are filled dark over
        // them, leaving a pale rim only along the upper and left edges.
        const auto shape = CloudShape(cloudRnd, c[0] * w, cy, c[2] * w, ch);
        p.FillShapes(shape, Hex(0xB8C4D8));
        std::vector<TContour> inner;
        for (const TContour& puff : shape)
            inner.push_back(Moved(puff, {2.5, 3}));
        p.FillShapes(inner, LinearGradient({0, cy - ch * 1.5}, {0, cy},
                                           {{0, Hex(0x3A4258)}, {1, Hex(0x1C2234)}}));
    }

    // Sea: darker towards the viewer, a road of moonlight and rows of waves.
    p.FillShape(Box(0, horizon, w, h),
                LinearGradient({0, horizon}, {0, h},
                               {{0, Hex(0x4A566C)}, {0.25, Hex(0x262E40)}, {1, Hex(0x0C1018)}}));
    TRandom seaRnd(41);
    for (int i = 0; i < 900; ++i) {
        // The power 1.3 pushes d towards 0, crowding waves near the horizon; d also lengthens and
        // raises them towards the viewer, e.g. d = 0.5 gives a base length of 19.
        const double d = std::pow(seaRnd.Uniform(0, 1), 1.3);
        const double y = horizon + 2 + d * (h - horizon);
        const double x = seaRnd.Uniform(-20, w + 20);
        const double len = (4 + 30 * d) * seaRnd.Uniform(0.6, 1.4);
        // A bell around the moon's x whose width 25 + 110 d widens towards the viewer, fanning the
        // moonlit road out; at d = 0 a wave 25 px off gets exp(-1) ≈ 0.37 and is bright, one 30 px
        // off gets 0.24 and is not.
        const double nearMoon = std::exp(-std::pow((x - moon.X) / (25 + 110 * d), 2));
        const TRgb c = nearMoon > 0.3 ? Hex(0xF0F4FF) : Hex(0x6A7A94);
        // Only the dim branch draws from seaRnd, so moving the 0.3 threshold shifts every later
        // wave.
        const double a = nearMoon > 0.3 ? nearMoon : seaRnd.Uniform(0.25, 0.55);
        // Out along a curve peaking 1.5 + 3 d above y and back along one peaking 0.5 + d above,
        // leaving a thin crescent.
        TContour wave = {{x - len / 2, y}};
        AppendCurve(wave, {x - len / 2, y}, {x, y - 1.5 - 3 * d}, {x + len / 2, y}, 6);
        AppendCurve(wave, {x + len / 2, y}, {x, y - 0.5 - d}, {x - len / 2, y}, 6);
        p.FillShape(wave, c, a);
    }

    // A sailing boat on the moonlit water.
    const TVec boat = {w * 0.36, horizon + h * 0.11};
    p.FillShape({{boat.X - 30, boat.Y - 6},
                 {boat.X + 32, boat.Y - 6},
                 {boat.X + 22, boat.Y + 4},
                 {boat.X - 24, boat.Y + 4}},
                Hex(0x101018));
    p.StrokeLine({boat.X, boat.Y - 6}, {boat.X, boat.Y - 66}, 2, Hex(0x101018));
    p.FillShape(
        {{boat.X + 2, boat.Y - 64}, {boat.X + 2, boat.Y - 10}, {boat.X + 30, boat.Y - 10}},
        LinearGradient({boat.X, 0}, {boat.X + 30, 0}, {{0, Hex(0xE8ECF4)}, {1, Hex(0x9AA4B8)}}));
    p.FillShape({{boat.X - 2, boat.Y - 58}, {boat.X - 2, boat.Y - 10}, {boat.X - 24, boat.Y - 10}},
                Hex(0x6A7488));
    // A buoy with its small light.
    const TVec buoy = {w * 0.42, h * 0.92};
    p.Glow(buoy - TVec{0, 22}, 26, Hex(0xFFFFFF), 0.6);
    p.FillShape({{buoy.X - 9, buoy.Y},
                 {buoy.X + 9, buoy.Y},
                 {buoy.X + 5, buoy.Y - 18},
                 {buoy.X - 5, buoy.Y - 18}},
                Hex(0xE0E0E0));
    p.FillShape(Box(buoy.X - 7, buoy.Y - 12, buoy.X + 7, buoy.Y - 6), Hex(0x181818));
    p.FillShape(Circle(buoy - TVec{0, 21}, 3.5), Hex(0xFFFFFF));

    // The cliff: facets catching the moonlight on their left, in shadow on their right.
    const double cliffTop = h * 0.55;
    // Climbs from below the bottom edge at 0.52 of the width to cliffTop at 0.64, then runs nearly
    // level past the right edge; the 2 px margins keep the edges covered.
    const TContour cliff = {{w * 0.52, h + 2},       {w * 0.56, h * 0.8},
                            {w * 0.6, h * 0.68},     {w * 0.64, cliffTop},
                            {w * 0.7, cliffTop - 4}, {w * 0.86, cliffTop - 6},
                            {w + 2, cliffTop - 2},   {w + 2, h + 2}};
    p.FillShape(cliff, Hex(0x1A1C22));
    TRandom rockRnd(12);
    for (int i = 0; i < 46; ++i) {
        const double x = rockRnd.Uniform(w * 0.58, w);
        const double y = rockRnd.Uniform(cliffTop + 10, h);
        // Skips points above the line from (0.52 w, 0.8 h) along the cliff's slanted face; with w
        // = 640 and h = 480, at x = 384 anything above y ≈ 343 is skipped. Skipped points have
        // already taken two draws.
        if (y < h * 0.8 - (x - w * 0.52) * 0.8 && x < w * 0.64)
            continue;
        const double r = rockRnd.Uniform(10, 26);
        TContour facet;
        for (int k = 0; k < 5; ++k) {
            // Five corners about 72 degrees apart, jittered by up to 0.3 radians, squashed to 0.7
            // in height.
            const double a = k * 2 * kPi / 5 + rockRnd.Uniform(-0.3, 0.3);
            facet.push_back({x + std::cos(a) * r, y + std::sin(a) * r * 0.7});
        }
        const double lit = rockRnd.Uniform(0, 1);
        p.FillShape(facet, LinearGradient(
                               {x - r, y - r}, {x + r, y + r},
                               {{0, Mix(Hex(0x4A4E58), Hex(0x9098A8), lit)}, {1, Hex(0x14161C)}}));
    }
    p.FillShape({{w * 0.64, cliffTop + 3},
                 {w * 0.7, cliffTop - 4},
                 {w * 0.86, cliffTop - 6},
                 {w + 2, cliffTop - 2},
                 {w + 2, cliffTop + 8},
                 {w * 0.66, cliffTop + 10}},
                Hex(0x3A4438));
    // Foam where the sea breaks on the rocks.
    for (int i = 0; i < 60; ++i) {
        const double t = rockRnd.Uniform(0, 1);
        // Foam is strewn along the foot of the cliff face and shifted mostly left into the sea, as
        // ellipses 0.25 to 0.45 as tall as wide.
        const TVec at = Lerp({w * 0.62, h * 0.7}, {w * 0.5, h * 1.02}, t);
        const double r = rockRnd.Uniform(3, 10);
        p.FillShape(Ellipse(at + TVec{rockRnd.Uniform(-20, 6), rockRnd.Uniform(-6, 6)}, r,
                            r * rockRnd.Uniform(0.25, 0.45)),
                    Hex(0xF4F6FA), rockRnd.Uniform(0.4, 0.85));
    }

    // Left foreground rocks with surf.
    p.FillShape(
        {{-2, h + 2},
         {-2, h * 0.78},
         {w * 0.05, h * 0.74},
         {w * 0.1, h * 0.8},
         {w * 0.16, h * 0.86},
         {w * 0.22, h * 0.92},
         {w * 0.26, h + 2}},
        LinearGradient({0, h * 0.74}, {w * 0.2, h}, {{0, Hex(0x5A606C)}, {1, Hex(0x0E1014)}}));
    p.FillShape({{w * 0.02, h * 0.9},
                 {w * 0.06, h * 0.83},
                 {w * 0.12, h * 0.88},
                 {w * 0.1, h + 2},
                 {w * 0.0, h + 2}},
                Hex(0x24262C));
    for (int i = 0; i < 40; ++i) {
        const double t = rockRnd.Uniform(0, 1);
        const TVec at = Lerp({w * 0.1, h * 0.8}, {w * 0.28, h * 1.0}, t);
        const double r = rockRnd.Uniform(3, 9);
        p.FillShape(Ellipse(at + TVec{rockRnd.Uniform(0, 14), rockRnd.Uniform(-8, 2)}, r,
                            r * rockRnd.Uniform(0.25, 0.45)),
                    Hex(0xF4F6FA), rockRnd.Uniform(0.4, 0.85));
    }

    // Beams first, so the tower stands in front of them.
    const double tx = w * 0.76;
    // Equal to the cliff contour's height at 0.7 of the width, so the tower at 0.76 stands on the
    // top.
    const double baseY = cliffTop - 4;
    const double topY = h * 0.2;
    const TVec lamp = {tx, topY - 12};
    // Two soft beams, fading with distance and towards their edges.
    const double beams[][2] = {{kPi - 0.1, 0.13}, {-0.08, 0.09}};
    p.Modify(0, int(h * 0.55), [&](int x, int y, TRgb c) {
        const double dx = x + 0.5 - lamp.X, dy = y + 0.5 - lamp.Y;
        const double dist = std::hypot(dx, dy);
        double light = 0;
        for (const auto& b : beams) {
            // remainder wraps the difference into [-pi, pi], so the beam near pi is not cut where
            // atan2 jumps to -pi.
            const double off = std::remainder(std::atan2(dy, dx) - b[0], 2 * kPi);
            // 1 on the axis, 0 at the half-width: 0.065 off the 0.13 beam gives 0.5.
            const double across = std::max(0.0, 1 - std::abs(off) / b[1]);
            light += Smooth01(across) * 0.75 * std::exp(-dist / (w * 0.8));
        }
        return Mix(c, Hex(0xF4F8FF), std::min(1.0, light));
    });
    p.Glow(lamp, 70, Hex(0xFFFFFF), 0.7);

    // The keeper's cottage, then the striped tower with its gallery and lantern.
    p.FillShape(Box(w * 0.84, baseY - 34, w * 0.97, baseY + 2), Hex(0xC8CCD4));
    p.FillShape({{w * 0.83, baseY - 32}, {w * 0.905, baseY - 56}, {w * 0.98, baseY - 32}},
                Hex(0x202228));
    p.FillShape(Box(w * 0.875, baseY - 24, w * 0.9, baseY - 10), Hex(0xFFFFFF));
    p.Glow({w * 0.8875, baseY - 17}, 20, Hex(0xFFFFFF), 0.4);
    const int bands = 5;
    for (int i = 0; i < bands; ++i) {
        // Five bands from baseY up to topY; the half-width tapers linearly from 22 px to 14, so
        // band 0 runs from 22 to 20.4.
        const double y0 = baseY - (baseY - topY) * i / bands;
        const double y1 = baseY - (baseY - topY) * (i + 1) / bands;
        const double hw0 = 22 - 8.0 * i / bands, hw1 = 22 - 8.0 * (i + 1) / bands;
        const TRgb band = i % 2 == 0 ? Hex(0xF0F0F0) : Hex(0x1A1A1A);
        // The lower edge reaches 0.5 px below y0, overlapping the band beneath so no seam shows.
        p.FillShape({{tx - hw0, y0 + 0.5}, {tx + hw0, y0 + 0.5}, {tx + hw1, y1}, {tx - hw1, y1}},
                    LinearGradient({tx - hw0, 0}, {tx + hw0, 0},
                                   {{0, band}, {0.4, Scale(band, 1.05)}, {1, Scale(band, 0.55)}}));
    }
    p.FillShape(Box(tx - 5, baseY - 22, tx + 5, baseY), Hex(0x3A3A3A));
    p.FillShape(Box(tx - 20, topY - 4, tx + 20, topY + 2), Hex(0x101010));
    for (int i = 0; i <= 6; ++i)
        p.StrokeLine({tx - 18 + i * 6.0, topY - 4}, {tx - 18 + i * 6.0, topY - 10}, 1.5,
                     Hex(0x101010));
    p.StrokeLine({tx - 19, topY - 10}, {tx + 19, topY - 10}, 1.5, Hex(0x101010));
    p.FillShape(Box(tx - 10, topY - 24, tx + 10, topY - 4), Hex(0xFFFFFF));
    p.FillShape({{tx - 13, topY - 24}, {tx, topY - 38}, {tx + 13, topY - 24}}, Hex(0x101010));
    p.StrokeLine({tx, topY - 38}, {tx, topY - 46}, 1.5, Hex(0x101010));
}
