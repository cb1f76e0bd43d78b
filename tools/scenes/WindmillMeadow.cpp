/*
 * Paints a sunny meadow scene through one TPainter, back to front. It lays down a sky gradient,
 * tints a rainbow into the already painted sky pixels, then adds clouds, hills, a hedge, a tulip
 * field coloured per pixel, a windmill, an oak, a textured meadow with a path, flower patches,
 * grass blades and butterflies. Each randomised group uses its own seeded generator, so changing
 * how many draws one group makes leaves the others in place.
 */
#include "scenes/SampleScenes.h"

#include "SamplePainting.h"

#include <algorithm>
#include <cmath>

// A flower meadow with a windmill, tulip fields, an oak and a rainbow after the rain.
void PaintWindmillMeadow(TFastDIB& dib) {
    TPainter p(dib);
    const double w = p.Width();
    const double h = p.Height();
    // The rainbow below only touches rows above this horizon.
    const double horizon = std::round(h * 0.47);
    p.Fill(LinearGradient({0, 0}, {0, horizon},
                          {{0, Hex(0x3A8AE0)}, {0.7, Hex(0x8CC4F0)}, {1, Hex(0xDCF0FA)}}));
    // The rainbow: seven soft bands, fading out where they reach the ground.
    const TVec bow = {w * 0.3, horizon + h * 0.1};
    const std::vector<TRgb> bands = {Hex(0xFF3030), Hex(0xFF9A20), Hex(0xFFEA30), Hex(0x40D040),
                                     Hex(0x3090FF), Hex(0x4A40D0), Hex(0x9A40D0)};
    // The rainbow is added to the pixels the sky fill has just painted, so it has to run after
    // that fill and before the clouds.
    p.Modify(0, int(horizon), [&](int x, int y, TRgb c) {
        const double r = std::hypot(x + 0.5 - bow.X, y + 0.5 - bow.Y);
        // Each band is 9 px wide and the outer edge sits at radius 0.34·w, so red is outermost.
        // With w = 800, r = 272 gives t = 0 (red) and r = 245 gives t = 3 (green).
        const double t = (w * 0.34 - r) / 9;
        if (t < 0 || t >= 7)
            return c;
        // The bow's centre lies 0.1·h below the horizon, so at the horizon fade is 0.1 / 0.35 ≈
        // 0.29; it reaches full strength 0.35·h above the centre.
        const double fade = std::min(1.0, (bow.Y - y) / (h * 0.35));
        // The argument reaches 1 half a band inside either outer edge of the bow. Only the outside
        // of the whole bow is softened; the borders between neighbouring bands stay hard.
        const double edge = Smooth01(std::min(t, 7 - t) * 2);
        // Since 0 ≤ t < 7, size_t(t) is always a valid index into the seven bands.
        return Mix(c, bands[size_t(t)], 0.45 * fade * edge);
    });
    TRandom cloudRnd(52);
    // Each row holds the x, y, width and height of a cloud, as fractions of w and h.
    const double clouds[][4] = {{0.12, 0.14, 0.2, 0.07},
                                {0.5, 0.1, 0.24, 0.08},
                                {0.86, 0.18, 0.22, 0.07},
                                {0.62, 0.3, 0.14, 0.04}};
    for (const auto& c : clouds) {
        const double cy = c[1] * h, ch = c[3] * h;
        p.FillShapes(
            CloudShape(cloudRnd, c[0] * w, cy, c[2] * w, ch),
            LinearGradient({0, cy - ch * 1.6}, {0, cy},
                           {{0, Hex(0xFFFFFF)}, {0.7, Hex(0xF0F4F8)}, {1, Hex(0xC4D0DC)}}));
    }
    // Rolling hills, bluer with distance.
    TRandom hillRnd(61);
    p.FillShape(Ridge(hillRnd, -4, w + 4, horizon - h * 0.02, h * 0.05, horizon + 30, 5),
                Hex(0x8AB4A0));
    // The near hills follow a sum of two sine waves sampled at 61 points across the width, then
    // close down to the bottom corners.
    TContour hills = {{-4, horizon + 4}};
    for (int i = 0; i <= 60; ++i) {
        const double x = w * i / 60.0;
        hills.push_back({x, horizon + 10 - 18 * std::sin(x * 0.008 + 1) - 10 * std::sin(x * 0.02)});
    }
    hills.push_back({w + 4, h});
    hills.push_back({-4, h});
    p.FillShape(hills, LinearGradient({0, horizon - 20}, {0, horizon + 60},
                                      {{0, Hex(0x6AAE4A)}, {1, Hex(0x4A8A34)}}));
    // A farm hedge and poplars on the hills.
    for (int i = 0; i < 14; ++i) {
        const double x = w * (0.04 + i * 0.035);
        // This is the same sine curve as the hill outline but 2 px lower, so each poplar stands on
        // the hill line.
        const double y = horizon + 12 - 18 * std::sin(x * 0.008 + 1) - 10 * std::sin(x * 0.02);
        p.FillShape(Ellipse({x, y - 14}, 5, 16), Hex(0x2E6A2A));
    }

    // Tulip fields: coloured rows running towards the horizon.
    const std::vector<TRgb> tulips = {Hex(0xE8202A), Hex(0xFFD020), Hex(0xFF70B0),
                                      Hex(0xFF8A20), Hex(0xFFFFFF), Hex(0xA020C0)};
    const double fieldTop = horizon + 26, fieldBottom = h * 0.66;
    const TVec vanish = {w * 0.6, horizon + 6};
    p.FillShape(
        {{w * 0.36, fieldTop}, {w + 2, fieldTop}, {w + 2, fieldBottom}, {w * 0.28, fieldBottom}},
        [&](double x, double y) {
            // Rows fan out from a vanishing point behind the mill; each row holds one colour.
            const double a = std::atan2(y - vanish.Y, x - vanish.X);
            // Each row covers 1/12 radian as seen from the vanishing point. The first 72% of a row
            // shows flowers and the rest shows leaves, giving green gaps between rows.
            const double row = a * 12;
            const double fr = row - std::floor(row);
            // Every field point lies below the vanishing point, so the angle falls between 0 and
            // π. For example, a = 1.0 gives row 12, and 12 % 6 = 0 selects red. The mask keeps the
            // index non-negative for any angle.
            const int index = int(std::floor(row)) & 0xFFFF;
            const TRgb flower = tulips[size_t(index) % tulips.size()];
            const double blossom = ValueNoise(x * 0.5, y * 0.7, 83);
            const TRgb leaf = Mix(Hex(0x3A7A2A), Hex(0x5A9A3A), blossom);
            return fr < 0.72 ? Mix(flower, Scale(flower, 0.75), blossom * 0.6) : leaf;
        });
    // A dark hedge strip hides the field's lower edge where it meets the meadow.
    p.FillShape(Box(w * 0.27, fieldBottom - 2, w + 2, fieldBottom + 6), Hex(0x2E6A2A));

    // The windmill on its mound: tapered tower, cap, door, and four lattice sails.
    const TVec mill = {w * 0.7, h * 0.56};
    p.FillShape(Ellipse(mill + TVec{0, 6}, 110, 22), Hex(0x5A9A3A));
    const double towerTop = h * 0.2;
    // The tower narrows from 96 px wide at its base to 56 px at the top. The gradient's light stop
    // at 0.35 makes the left side the lit side.
    p.FillShape({{mill.X - 48, mill.Y},
                 {mill.X + 48, mill.Y},
                 {mill.X + 28, towerTop},
                 {mill.X - 28, towerTop}},
                LinearGradient({mill.X - 48, 0}, {mill.X + 48, 0},
                               {{0, Hex(0xA05A3A)}, {0.35, Hex(0xC87A4A)}, {1, Hex(0x6A3A22)}}));
    // This band is the gallery; the box and arch below form the door, and the two small boxes are
    // windows.
    p.FillShape(Box(mill.X - 52, mill.Y - 70, mill.X + 52, mill.Y - 62), Hex(0x4A2A18));
    p.FillShape(Box(mill.X - 11, mill.Y - 36, mill.X + 11, mill.Y), Hex(0x3A2414));
    p.FillShape(Ellipse({mill.X, mill.Y - 36}, 11, 8), Hex(0x3A2414));
    p.FillShape(Box(mill.X - 8, towerTop + 50, mill.X + 8, towerTop + 68), Hex(0xF4E8C0));
    p.FillShape(Box(mill.X - 8, mill.Y - 120, mill.X + 8, mill.Y - 102), Hex(0xF4E8C0));
    TContour cap = {{mill.X - 36, towerTop + 4}};
    AppendCurve(cap, {mill.X - 36, towerTop + 4}, {mill.X, towerTop - 60},
                {mill.X + 36, towerTop + 4});
    p.FillShape(cap, LinearGradient({mill.X - 36, 0}, {mill.X + 36, 0},
                                    {{0, Hex(0x3A4A5A)}, {1, Hex(0x1A222A)}}));
    const TVec axle = {mill.X, towerTop - 6};
    for (int i = 0; i < 4; ++i) {
        // The four stocks sit π/2 apart, rotated by 0.35 rad. side is dir turned 90°, so each sail
        // lies to one side of its stock.
        const double a = 0.35 + i * kPi / 2;
        const TVec dir = {std::cos(a), std::sin(a)};
        const TVec side = {-dir.Y, dir.X};
        const TVec tip = axle + dir * 150;
        p.StrokeLine(axle, tip, 6, Hex(0x4A3020));
        // The sail: a lattice frame beside the stock, canvas showing through.
        const TVec a0 = axle + dir * 30, a1 = tip;
        // The sail runs from 30 px along the stock out to its tip and is 30 px wide. Nine cross
        // bars (k = 0 … 8), an outer rail and a middle rail make the lattice.
        const TContour sail = {a0, a1, a1 + side * 30, a0 + side * 30};
        p.FillShape(sail, Hex(0xF4ECD8), 0.85);
        for (int k = 0; k <= 8; ++k) {
            const TVec s0 = Lerp(a0, a1, k / 8.0);
            p.StrokeLine(s0, s0 + side * 30, 2, Hex(0x6A4A30));
        }
        p.StrokeLine(a0 + side * 30, a1 + side * 30, 2.5, Hex(0x6A4A30));
        p.StrokeLine(a0 + side * 15, a1 + side * 15, 1.5, Hex(0x8A6A4A));
    }
    // The hub is drawn last, so it covers where the four stocks meet.
    p.FillShape(Circle(axle, 9), Hex(0x2A1A10));

    // The oak on the left.
    const TVec oak = {w * 0.13, h * 0.62};
    // The trunk tapers from 28 px wide to 16 px over 120 px of height.
    p.FillShape({{oak.X - 14, oak.Y},
                 {oak.X + 14, oak.Y},
                 {oak.X + 8, oak.Y - 120},
                 {oak.X - 8, oak.Y - 120}},
                Hex(0x5A3A22));
    TRandom oakRnd(70);
    for (int i = 0; i < 22; ++i) {
        const double a = oakRnd.Uniform(0, 2 * kPi);
        // d is uniform rather than square-rooted, so the 22 leaf clusters gather toward the crown
        // centre, 175 px above the base.
        const double d = oakRnd.Uniform(0, 1);
        const TVec c = oak + TVec{std::cos(a) * 90 * d, -175 + std::sin(a) * 70 * d};
        const double r = oakRnd.Uniform(34, 52);
        // Each cluster's light centre is offset up and to the left, so the crown reads as lit from
        // that side.
        p.FillShape(Circle(c, r), RadialGradient(c - TVec{r * 0.4, r * 0.5}, r * 1.6,
                                                 {{0, Hex(0x8AC850)}, {1, Hex(0x2E6A28)}}));
    }
    p.FillShape(Ellipse(oak + TVec{20, 4}, 110, 14), Hex(0x2E5A22), 0.5);

    // The meadow: grass texture, a path to the mill and patches of flowers.
    p.FillShape(Box(-2, fieldBottom + 4, w + 2, h + 2), [&](double x, double y) {
        const double n = FractalNoise(x * 0.03, y * 0.06, 91, 4);
        // Adding (y − fieldBottom)/(1.5·h) shifts the grass toward the lighter green farther down.
        return Mix(Hex(0x5AA83A), Hex(0x9AD060), n * 0.9 + (y - fieldBottom) / (h * 1.5));
    });
    TContour path = {{w * 0.44, h + 2}};
    // Each curve ends 8 px to the side of the mill's centre line; closing the contour joins them
    // there, leaving a 16 px end at the mill door and a wide mouth at the bottom.
    AppendCurve(path, {w * 0.44, h + 2}, {w * 0.56, h * 0.78}, {mill.X - 8, mill.Y + 4});
    AppendCurve(path, {mill.X + 8, mill.Y + 4}, {w * 0.66, h * 0.78}, {w * 0.62, h + 2});
    p.FillShape(path, [&](double x, double y) {
        return Scale(Hex(0xD8B880), 0.9 + 0.2 * FractalNoise(x * 0.08, y * 0.08, 92, 3));
    });
    struct TPatch {
        double X, Y, Rx, Ry;
        uint32_t Petal, Heart;
        int Count;
    };
    const TPatch patches[] = {{0.1, 0.8, 0.12, 0.1, 0xE82020, 0x201010, 220},
                              {0.3, 0.9, 0.12, 0.08, 0xFFFFFF, 0xFFD020, 200},
                              {0.3, 0.73, 0.1, 0.05, 0x4A70F0, 0xF0F0FF, 120},
                              {0.82, 0.78, 0.14, 0.09, 0xFFE030, 0xE08A10, 200},
                              {0.92, 0.94, 0.1, 0.06, 0xC050D0, 0xFFF0A0, 120},
                              {0.72, 0.93, 0.08, 0.06, 0xFF8AC0, 0xFFFFFF, 100}};
    TRandom flowerRnd(93);
    for (const TPatch& f : patches)
        for (int i = 0; i < f.Count; ++i) {
            // Taking the square root of the radius spreads the flowers evenly over the ellipse's
            // area instead of crowding them at the centre.
            const double a = flowerRnd.Uniform(0, 2 * kPi), d = std::sqrt(flowerRnd.Uniform(0, 1));
            const TVec c = {f.X * w + std::cos(a) * d * f.Rx * w,
                            f.Y * h + std::sin(a) * d * f.Ry * h};
            // Flowers grow from 2 px at the field edge to 7 px at the bottom, imitating
            // perspective.
            const double size = 2 + 5 * (c.Y - fieldBottom) / (h - fieldBottom);
            p.StrokeLine(c, c + TVec{0, size * 2}, std::max(1.0, size * 0.3), Hex(0x3A7A2A));
            for (int k = 0; k < 5; ++k) {
                // The five petals are 72° apart and turned by the same random angle a, so each
                // flower has its own orientation.
                const double pa = k * 2 * kPi / 5 + a;
                p.FillShape(
                    Circle(c + TVec{std::cos(pa), std::sin(pa)} * (size * 0.6), size * 0.55),
                    Hex(f.Petal));
            }
            p.FillShape(Circle(c, size * 0.4), Hex(f.Heart));
        }
    // Grass blades along the bottom edge.
    TRandom grassRnd(94);
    for (int i = 0; i < 260; ++i) {
        const double x = grassRnd.Uniform(-5, w + 5);
        const double tall = grassRnd.Uniform(15, 45);
        const double lean = grassRnd.Uniform(-12, 12);
        // Like the reeds, each blade is rooted 2 px below the image and built from an up curve and
        // a down curve.
        TContour blade = {{x - 2, h + 2}};
        AppendCurve(blade, {x - 2, h + 2}, {x, h - tall * 0.6}, {x + lean, h - tall}, 6);
        AppendCurve(blade, {x + lean, h - tall}, {x + 1, h - tall * 0.6}, {x + 2, h + 2}, 6);
        p.FillShape(blade, Mix(Hex(0x3A8A2A), Hex(0x7AC04A), grassRnd.Uniform(0, 1)));
    }
    // Two butterflies.
    const TVec flies[] = {{w * 0.22, h * 0.66}, {w * 0.5, h * 0.7}};
    const uint32_t wings[] = {0xFF8A20, 0x3A9AFF};
    for (int i = 0; i < 2; ++i) {
        const TVec b = flies[i];
        // Upper wings tilt ±0.5 rad; the lower pair is smaller, tilts the other way and is
        // darkened to 80%.
        p.FillShape(Ellipse(b + TVec{-7, -5}, 8, 6, 0.5), Hex(wings[i]));
        p.FillShape(Ellipse(b + TVec{7, -5}, 8, 6, -0.5), Hex(wings[i]));
        p.FillShape(Ellipse(b + TVec{-5, 4}, 5, 4, -0.4), Scale(Hex(wings[i]), 0.8));
        p.FillShape(Ellipse(b + TVec{5, 4}, 5, 4, 0.4), Scale(Hex(wings[i]), 0.8));
        p.StrokeLine(b + TVec{0, -7}, b + TVec{0, 7}, 2, Hex(0x2A1A10));
    }
}
