/*
 * Paints a fixed underwater scene on a 24-bit image: water with surface glints and light rays,
 * sand, two rocks, and on them kelp, corals, sponges, an anemone, fish, a turtle, a jellyfish,
 * small creatures and bubbles. PaintCoralReef draws back to front, so each later fill covers
 * earlier ones, and its two Modify passes over the water run before any shape is placed. Fish and
 * Coral are drawing helpers it calls many times; Coral recurses through a TRandom passed by
 * reference, so the generators seeded in PaintCoralReef, and the order in which each is drawn
 * from, decide every random shape.
 */
#include "scenes/SampleScenes.h"

#include "SamplePainting.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A fish seen from the side. skin(u, v) colours the body: u runs from the tail (-1) to the
// snout (1), v from the belly (-1) to the back (1).
void Fish(TPainter& p, TVec c, double len, double tall, bool right,
          const std::function<TRgb(double u, double v)>& skin, TRgb fin) {
    // dir mirrors the body for a fish facing left; rx and ry are the half length and half height.
    const double dir = right ? 1 : -1;
    const double rx = len / 2, ry = len * tall / 2;
    // Maps fish coordinates to the image; v is negated because image rows grow downwards.
    auto at = [&](double u, double v) { return TVec{c.X + dir * u * rx, c.Y - v * ry}; };
    // The tail starts at a point inside the body, then a fan whose closing curve bows in through u
    // = -1.1 to notch it; the fill closes it back to the first point.
    TContour tail = {at(-0.8, 0), at(-1.3, 0.75)};
    AppendCurve(tail, at(-1.3, 0.75), at(-1.1, 0), at(-1.3, -0.75), 8);
    // Tail and fins are filled before the body, so the body hides their roots.
    p.FillShape(tail, fin);
    TContour dorsal = {at(-0.5, 0.7)};
    // The dorsal fin bulges up towards v = 1.5 and is closed by a straight chord through the back.
    AppendCurve(dorsal, at(-0.5, 0.7), at(-0.2, 1.5), at(0.3, 0.8), 10);
    p.FillShape(dorsal, fin);
    TContour belly = {at(-0.3, -0.7)};
    AppendCurve(belly, at(-0.3, -0.7), at(-0.3, -1.3), at(0.1, -0.85), 8);
    p.FillShape(belly, fin);
    // 64 points round an ellipse whose height is reshaped by u. Example at u = 0.5: the factor is
    // 0.75 + 0.25 × 0.866 + 0.05 ≈ 1.017, so v ≈ 0.88; at u = -0.5 it is 0.917 and v ≈ 0.79, so
    // the head half is fuller.
    TContour body;
    for (int i = 0; i < 64; ++i) {
        const double t = 2 * kPi * i / 64;
        const double u = std::cos(t);
        // Blunter at the head, slimmer towards the tail.
        const double v =
            std::sin(t) * (0.75 + 0.25 * std::sqrt(std::max(0.0, 1 - u * u)) + 0.1 * u);
        body.push_back(at(u, v));
    }
    p.FillShape(body, [=](double x, double y) {
        // Inverts at() to get the body's own u and v back, so skin patterns follow the fish
        // whichever way it faces; the back (v = 1) is brightened to 1.25 and the belly (v = -1)
        // darkened to 0.85.
        const double u = dir * (x - c.X) / rx, v = -(y - c.Y) / ry;
        return Scale(skin(u, v), 1.05 + 0.2 * v);
    });
    const TVec eye = at(0.6, 0.2);
    p.FillShape(Circle(eye, len * 0.06), Hex(0xFFFFFF));
    // The pupil is nudged 1 % of the length towards the snout.
    p.FillShape(Circle(eye + TVec{dir * len * 0.01, 0}, len * 0.035), Hex(0x101010));
    // The pectoral fin is drawn over the body, a little darker and at 80 % opacity.
    TContour fin2 = {at(0.15, -0.1)};
    AppendCurve(fin2, at(0.15, -0.1), at(-0.1, -0.5), at(-0.15, 0.05), 8);
    p.FillShape(fin2, Scale(fin, 0.85), 0.8);
}

// A staghorn coral: branches forking upwards, thinner at each fork.
void Coral(TPainter& p, TRandom& rnd, TVec from, double angle, double len, double width, int depth,
           TRgb color) {
    // Angles are in image space, where -pi/2 points straight up.
    const TVec to = from + TVec{std::cos(angle), std::sin(angle)} * len;
    // Lighter towards the tips: the white share is 0.12 × (4 - depth), none at depth 4 and 48 % at
    // depth 0.
    p.StrokeLine(from, to, width, Mix(color, Hex(0xFFFFFF), 0.12 * (4 - depth)));
    // Depth 0 ends the recursion with a pale rounded tip.
    if (depth == 0) {
        p.FillShape(Circle(to, width * 0.6), Mix(color, Hex(0xFFF0E0), 0.5));
        return;
    }
    // Two forks, or three with a chance of 0.3.
    const int forks = 2 + (rnd.Chance(0.3) ? 1 : 0);
    for (int i = 0; i < forks; ++i) {
        // Branches lean back towards the vertical.
        const double spread = (i - (forks - 1) / 2.0) * rnd.Uniform(0.35, 0.6);
        // Example: a parent at -pi/2 + 0.3 with a spread of 0 gets -pi/2 + 0.3 - 0.075 = -pi/2 +
        // 0.225.
        const double a = angle + spread + (-kPi / 2 - angle) * 0.25;
        // Each child is 65 to 85 % as long and 72 % as wide; the recursion is depth-first, so a
        // branch's shape depends on every draw made before it from the same generator.
        Coral(p, rnd, to, a, len * rnd.Uniform(0.65, 0.85), width * 0.72, depth - 1, color);
    }
}

} // namespace

// A coral reef: light rays, a turtle, a jellyfish, corals, sponges, fish and bubbles.
void PaintCoralReef(TFastDIB& dib) {
    TPainter p(dib);
    const double w = p.Width();
    const double h = p.Height();
    // Water from bright near the surface to deep blue at the bottom.
    p.Fill(LinearGradient(
        {0, 0}, {0, h},
        {{0, Hex(0x6AD6EC)}, {0.35, Hex(0x1E9CC8)}, {0.75, Hex(0x0E5A96)}, {1, Hex(0x0A3C70)}}));
    // The underside of the surface: bright wavering bands.
    p.Modify(0, int(h * 0.08), [&](int x, int y, TRgb c) {
        // The band's centre wavers ±6 pixels about row 18, with a slow warp of the phase along x.
        const double wave = std::sin(x * 0.03 + std::sin(x * 0.011) * 3) * 6;
        // A Gaussian band 7 pixels wide: full strength on its centre line, e^-1 ≈ 0.37 seven
        // pixels away, mixed up to 70 % towards the pale colour.
        const double band = std::exp(-std::pow((y - 18 - wave) / 7.0, 2));
        return Mix(c, Hex(0xE8FCFF), band * 0.7);
    });
    // Slanting rays of sunlight, fading with depth.
    const double rays[][2] = {{0.1, 40}, {0.27, 25}, {0.4, 60}, {0.62, 30}, {0.8, 50}, {0.95, 20}};
    // Each rays row gives the ray's x at the top as a fraction of the width and its half width in
    // pixels; this pass covers every row and sums all six rays per pixel.
    p.Modify(0, int(h), [&](int x, int y, TRgb c) {
        double light = 0;
        for (const auto& r : rays) {
            // Rays slant right by 0.35 pixels per row and widen by 0.08 pixels per row.
            const double cx = r[0] * w + y * 0.35;
            const double half = r[1] + y * 0.08;
            // Smooth01 gives 1 on the ray's centre line and 0 at and beyond its half width; each
            // ray adds up to 0.22, and overlapping rays add up.
            light += Smooth01(1 - std::abs(x - cx) / half) * 0.22;
        }
        // The light fades linearly to nothing at 85 % of the height; at y = 0.425 h it keeps half
        // its strength.
        return Mix(c, Hex(0xE0FAFF), light * std::max(0.0, 1 - y / (h * 0.85)));
    });

    // Sandy floor with ripples.
    TContour sand = {{-2, h * 0.72}};
    // The sand's top is two quadratic curves overshooting the sides by 2 pixels; the last two
    // points close it below the bottom edge so no water shows at the borders.
    AppendCurve(sand, {-2, h * 0.72}, {w * 0.3, h * 0.86}, {w * 0.55, h * 0.8});
    AppendCurve(sand, {w * 0.55, h * 0.8}, {w * 0.8, h * 0.74}, {w + 2, h * 0.78});
    sand.push_back({w + 2, h + 2});
    sand.push_back({-2, h + 2});
    p.FillShape(sand, [&](double x, double y) {
        // Ripples are a sine across rows whose phase is bent by x, so they run roughly level but
        // wander.
        const double ripple = std::sin(y * 0.35 + std::sin(x * 0.02) * 3 + x * 0.01);
        const double grain = FractalNoise(x * 0.05, y * 0.05, 9, 3);
        // The sand pales from its highest point at 72 % of the height down to the bottom edge.
        const TRgb base = Mix(Hex(0xB8A878), Hex(0xF0DCA4), (y - h * 0.72) / (h * 0.28));
        // Brightness is 0.9, ±0.06 with the ripple and ±0.075 with the grain.
        return Scale(base, 0.9 + 0.06 * ripple + 0.15 * (grain - 0.5));
    });

    // Rocks on both sides carry most of the corals.
    auto rock = [&](TContour outline, TRgb light, TRgb dark, uint32_t seed) {
        // top is the outline's highest point (smallest y); the outline must not be empty, since
        // min_element's result is dereferenced.
        const double top = std::min_element(outline.begin(), outline.end(), [](TVec a, TVec b) {
                               return a.Y < b.Y;
                           })->Y;
        // Colour runs from light at the rock's top to dark at the bottom edge, clamped, with
        // fractal noise scaling it between 0.75 and 1.25.
        p.FillShape(outline, [=](double x, double y) {
            const double n = FractalNoise(x * 0.02, y * 0.02, seed, 4);
            return Scale(Mix(light, dark, std::clamp((y - top) / (h - top), 0.0, 1.0)),
                         0.75 + 0.5 * n);
        });
    };
    // The left rock starts 2 pixels past the left edge and closes below the bottom.
    rock({{-2, h * 0.5},
          {w * 0.08, h * 0.47},
          {w * 0.17, h * 0.55},
          {w * 0.24, h * 0.66},
          {w * 0.3, h * 0.82},
          {w * 0.27, h + 2},
          {-2, h + 2}},
         Hex(0x8A6E8E), Hex(0x3A2E48), 31);
    rock({{w * 0.66, h + 2},
          {w * 0.7, h * 0.74},
          {w * 0.78, h * 0.6},
          {w * 0.88, h * 0.55},
          {w + 2, h * 0.58},
          {w + 2, h + 2}},
         Hex(0x7A7A8E), Hex(0x343848), 32);

    // One generator serves the kelp and the staghorn corals; the kelp draws come first, so any
    // change to the kelp reshapes the corals.
    TRandom rnd(4242);
    // Kelp swaying on the left rock.
    for (int k = 0; k < 7; ++k) {
        // Stalks stand 3 % of the width apart with ±8 pixels of jitter, each rooted 6 pixels lower
        // than the last.
        const double x0 = w * (0.01 + 0.03 * k) + rnd.Uniform(-8, 8);
        const double y0 = h * 0.52 + k * 6;
        const double tall = rnd.Uniform(h * 0.25, h * 0.42);
        std::vector<TVec> stem;
        for (int i = 0; i <= 24; ++i) {
            const double t = i / 24.0;
            // The sway sin(5t + k) × 16t is zero at the root and reaches up to 16 pixels at the
            // tip, with a phase of its own for each stalk.
            stem.push_back({x0 + std::sin(t * 5 + k) * 16 * t, y0 - tall * t});
        }
        p.StrokePath(stem, 5, Mix(Hex(0x2E7A3A), Hex(0x5AA83E), k / 7.0));
        // Leaves sit on stem points 3, 6, up to 21, alternating sides: odd i / 3 puts the leaf 12
        // pixels right, tilted 0.5 radians, even puts it left, tilted -0.5.
        for (int i = 3; i < 24; i += 3) {
            const double side = (i / 3) % 2 ? 1 : -1;
            p.FillShape(Ellipse(stem[size_t(i)] + TVec{side * 12, 0}, 13, 5, side * 0.5),
                        Mix(Hex(0x3E8A3E), Hex(0x8AC84A), rnd.Uniform(0, 1)));
        }
    }
    // Staghorn corals in three colours.
    Coral(p, rnd, {w * 0.14, h * 0.6}, -kPi / 2, 70, 16, 4, Hex(0xFF7A50));
    Coral(p, rnd, {w * 0.23, h * 0.76}, -kPi / 2 + 0.3, 55, 13, 4, Hex(0xF25C9A));
    // All three start at depth 4, so each can reach five levels of branches.
    Coral(p, rnd, {w * 0.86, h * 0.6}, -kPi / 2 - 0.2, 80, 18, 4, Hex(0xFFB347));

    // A brain coral: a dome covered with meandering grooves.
    const TVec brain = {w * 0.42, h * 0.85};
    // The dome is the upper half of a 110 by 80 pixel ellipse, t from pi to 2 pi, closed by its
    // straight base line.
    TContour dome;
    for (int i = 0; i <= 40; ++i) {
        const double t = kPi + kPi * i / 40;
        dome.push_back({brain.X + 110 * std::cos(t), brain.Y + 80 * std::sin(t)});
    }
    p.FillShape(dome, [&](double x, double y) {
        // Grooves follow the contour lines of slow fractal noise: sin(60 n) turns each small step
        // in n into a ridge or furrow, so they meander with the noise.
        const double n = FractalNoise(x * 0.03, y * 0.03, 55, 2);
        const double groove = 0.5 + 0.5 * std::sin(n * 60);
        // Shade is 1.1 at the dome's top, falling by 0.4 to its base, and up to about 0.22
        // brighter or darker either side of centre.
        const double shade = 1.1 - (y - (brain.Y - 80)) / 200 + (brain.X - x) / 500;
        return Scale(Mix(Hex(0x9AAE3A), Hex(0xD8E070), groove), shade);
    });

    // A sea fan: a purple lattice of thin branches.
    const TVec fanRoot = {w * 0.6, h * 0.8};
    TRandom fanRnd(8);
    // Sixteen twigs fanned evenly about straight up, 0.085 radians apart (about ±0.64 in all),
    // each eight steps of 30 pixels.
    for (int i = 0; i < 16; ++i) {
        const double a = -kPi / 2 + (i - 7.5) * 0.085;
        std::vector<TVec> twig = {fanRoot};
        for (int k = 1; k <= 8; ++k)
            twig.push_back(fanRoot + TVec{std::cos(a + fanRnd.Uniform(-0.05, 0.05)), std::sin(a)} *
                                         (k * 30.0));
        // Widths cycle through 3.2, 2.6 and 2.0.
        p.StrokePath(twig, 3.2 - i % 3 * 0.6, Hex(0xA040B8));
    }
    // Cross arcs at radii 52 to 232, 8 pixels inside each twig node, join the twigs into a
    // lattice; they use the unjittered angles.
    for (int k = 2; k <= 8; ++k) {
        std::vector<TVec> arc;
        for (int i = 0; i <= 15; ++i) {
            const double a = -kPi / 2 + (i - 7.5) * 0.085;
            arc.push_back(fanRoot + TVec{std::cos(a), std::sin(a)} * (k * 30.0 - 8));
        }
        p.StrokePath(arc, 1.6, Hex(0xC060D0), 0.8);
    }

    // Tube sponges on the right rock.
    const double tubes[][3] = {{0.74, 0.74, 120},
                               {0.77, 0.72, 90},
                               {0.8, 0.73, 150},
                               {0.955, 0.62, 100},
                               {0.98, 0.63, 70}};
    for (const auto& t : tubes) {
        // Each tubes row gives x and the base as fractions of the image and the height in pixels;
        // every tube has a radius of 15.
        const double x = t[0] * w, base = t[1] * h, tall = t[2], r = 15;
        // A cylinder: the body shaded across its width, a light rim ellipse at the top, then a
        // dark opening 1 pixel lower inside it.
        p.FillShape(Box(x - r, base - tall, x + r, base),
                    LinearGradient({x - r, 0}, {x + r, 0},
                                   {{0, Hex(0xFFD24A)}, {0.5, Hex(0xF5A623)}, {1, Hex(0xB06A10)}}));
        p.FillShape(Ellipse({x, base - tall}, r, r * 0.35), Hex(0xFFDE70));
        p.FillShape(Ellipse({x, base - tall + 1}, r * 0.7, r * 0.22), Hex(0x5A2E08));
    }

    // An anemone with a clownfish at home in it.
    const TVec anemone = {w * 0.33, h * 0.92};
    // Thirty tentacles over the upper half, at half steps from -pi to 0 so none lies flat; lengths
    // vary from 30 to 70 through sin(1.7 i).
    for (int i = 0; i < 30; ++i) {
        const double a = -kPi + kPi * (i + 0.5) / 30;
        const double len = 50 + 20 * std::sin(i * 1.7);
        std::vector<TVec> tentacle;
        for (int k = 0; k <= 8; ++k) {
            const double t = k / 8.0;
            // x is stretched 1.4 times and waves ±6 pixels, so the crown is wider than it is tall.
            tentacle.push_back(anemone + TVec{std::cos(a) * len * t * 1.4 + std::sin(t * 4 + i) * 6,
                                              std::sin(a) * len * t});
        }
        // Alternate tentacles are mixed 0 % and 60 % towards pale pink.
        p.StrokePath(tentacle, 6, Mix(Hex(0xE86AB0), Hex(0xFFC0E0), i % 2 * 0.6));
    }
    // The base disc is drawn after the tentacles and covers their roots.
    p.FillShape(Ellipse(anemone, 48, 16), Hex(0xA03070));
    auto clown = [](double u, double v) {
        const double bands[] = {0.45, -0.2};
        for (double b : bands) {
            // Each band is slanted by 0.08 v; within 0.1 of its line the skin is white, from 0.1
            // to 0.14 black as an outline, and the bands are tried in order. Example: u = 0.5, v =
            // 0 gives d = 0.05, white; u = 0.57 gives 0.12, black.
            const double d = std::abs(u - b - v * 0.08);
            if (d < 0.1)
                return Hex(0xFFFFFF);
            if (d < 0.14)
                return Hex(0x1A1A1A);
        }
        return Hex(0xFF7A10);
    };
    // Two clownfish facing opposite ways share one skin and fin colour.
    Fish(p, {w * 0.36, h * 0.77}, 90, 0.5, true, clown, Hex(0xF06A10));
    Fish(p, {w * 0.46, h * 0.66}, 70, 0.5, false, clown, Hex(0xF06A10));

    // Reef fish: a blue tang, yellow tangs, an angelfish and a school of small silver fish.
    Fish(
        p, {w * 0.6, h * 0.42}, 150, 0.6, false,
        [](double u, double v) {
            // A dark mark where v lies within 0.18 of the slanted line v = 0.3 - 0.25 u, only for
            // u between -0.6 and 0.5.
            const double mark = std::abs(v - 0.3 + u * 0.25);
            return mark < 0.18 && u > -0.6 && u < 0.5 ? Hex(0x10184A) : Hex(0x2A6AF0);
        },
        Hex(0xFFD21A));
    // Three yellow tangs, each 8 pixels shorter and placed further right and lower; their skin
    // runs from lemon on the back to deeper yellow on the belly.
    for (int i = 0; i < 3; ++i)
        Fish(
            p, {w * (0.18 + i * 0.07), h * (0.34 + 0.05 * i)}, 80 - i * 8, 0.85, true,
            [](double, double v) { return Mix(Hex(0xFFE21A), Hex(0xFFC400), (1 - v) / 2); },
            Hex(0xFFD000));
    Fish(
        p, {w * 0.9, h * 0.36}, 110, 1.1, false,
        [](double u, double) {
            // Adding 8 keeps fmod's argument positive for any u above -2, so stripes repeat every
            // quarter unit with the first 35 % of each dark.
            const double s = std::fmod(u * 4 + 8, 1.0);
            return s < 0.35 ? Hex(0x202020) : Hex(0xF4F0D8);
        },
        Hex(0xF2C230));
    // A school of 26 small fish along a shallow sine from 0.66 to 0.94 of the width, staggered by
    // i % 3 into three rows 14 pixels apart.
    for (int i = 0; i < 26; ++i) {
        const double t = i / 25.0;
        const TVec at = {w * (0.66 + 0.28 * t),
                         h * (0.12 + 0.08 * std::sin(t * kPi * 1.5)) + (i % 3) * 14};
        Fish(
            p, at, 34, 0.4, true,
            [](double, double v) { return Mix(Hex(0xA8B8C8), Hex(0xF0F8FF), (v + 1) / 2); },
            Hex(0x90A4B8));
    }

    // A sea turtle gliding near the surface.
    const TVec turtle = {w * 0.2, h * 0.17};
    // Flippers first, then head and eye, then the shell over their roots, then the lighter plates
    // at half opacity.
    p.FillShape(Ellipse(turtle + TVec{-50, 30}, 40, 12, 0.6), Hex(0x6A8A4A));
    p.FillShape(Ellipse(turtle + TVec{55, 35}, 45, 14, -0.7), Hex(0x6A8A4A));
    p.FillShape(Ellipse(turtle + TVec{-60, -20}, 22, 9, -0.4), Hex(0x6A8A4A));
    p.FillShape(Ellipse(turtle + TVec{62, -28}, 28, 10, 0.5), Hex(0x6A8A4A));
    p.FillShape(Ellipse(turtle + TVec{88, -6}, 24, 16), Hex(0x7A9A56));
    p.FillShape(Circle(turtle + TVec{98, -10}, 3), Hex(0x101010));
    p.FillShape(Ellipse(turtle, 78, 52), RadialGradient(turtle - TVec{20, 20}, 95,
                                                        {{0, Hex(0xA08A4A)}, {1, Hex(0x4A3A1A)}}));
    const TVec plates[] = {{0, 0}, {-38, -14}, {38, -14}, {-38, 18}, {38, 18}, {0, -32}, {0, 32}};
    for (const TVec& pl : plates)
        p.FillShape(Ellipse(turtle + pl, 18, 13), Hex(0xC8A85A), 0.5);

    // A jellyfish drifting in the open water.
    const TVec jelly = {w * 0.47, h * 0.16};
    // Seven strands 9 pixels apart, each starting 10 pixels below the centre and running 144
    // pixels down, waving ±6 with a phase of its own.
    for (int i = 0; i < 7; ++i) {
        std::vector<TVec> strand;
        for (int k = 0; k <= 16; ++k)
            strand.push_back(jelly + TVec{(i - 3) * 9 + std::sin(k * 0.5 + i) * 6, 10 + k * 9.0});
        p.StrokePath(strand, 2.5, Hex(0xF8B8E8), 0.6);
    }
    // The bell's top is the upper half of a 45 by 40 ellipse from left to right; the curve then
    // returns from right to left, its middle 9 pixels below the centre since its control point is
    // 18 below.
    TContour bell;
    for (int i = 0; i <= 40; ++i) {
        const double t = kPi + kPi * i / 40;
        bell.push_back({jelly.X + 45 * std::cos(t), jelly.Y + 40 * std::sin(t)});
    }
    AppendCurve(bell, {jelly.X + 45, jelly.Y}, {jelly.X, jelly.Y + 18}, {jelly.X - 45, jelly.Y});
    p.FillShape(bell,
                RadialGradient(jelly - TVec{0, 20}, 50, {{0, Hex(0xFFE0F4)}, {1, Hex(0xD070C0)}}),
                0.8);

    // A starfish and shells on the sand, and bubbles rising.
    const TVec star = {w * 0.55, h * 0.94};
    TContour starShape;
    // Ten points alternating between 38 and 14 pixels, inner ones on odd i, turned 0.2 radians and
    // squashed to 60 % in height as if lying on the sand.
    for (int i = 0; i < 10; ++i) {
        const double a = -kPi / 2 + i * kPi / 5 + 0.2;
        const double r = i % 2 ? 14 : 38;
        starShape.push_back(star + TVec{std::cos(a) * r, std::sin(a) * r * 0.6});
    }
    p.FillShape(starShape, RadialGradient(star, 38, {{0, Hex(0xFFB070)}, {1, Hex(0xE0402A)}}));
    const TVec shells[] = {{w * 0.08, h * 0.96}, {w * 0.3, h * 0.94}, {w * 0.52, h * 0.92}};
    // Five ridges fan out from the hinge 9 pixels below the shell's centre to points 5 pixels
    // apart near its top.
    for (const TVec& shell : shells) {
        p.FillShape(Ellipse(shell, 14, 10), Hex(0xF6E8E0));
        for (int k = -2; k <= 2; ++k)
            p.StrokeLine(shell + TVec{0, 9}, shell + TVec{k * 5.0, -8}, 1.2, Hex(0xC8A898));
    }
    // Button polyps and sea urchins dotted over the lower rocks.
    TRandom polypRnd(19);
    const std::vector<TRgb> polyps = {Hex(0xFF6A8A), Hex(0x7AE0C8), Hex(0xFFE070), Hex(0xB090FF)};
    // Even i go to the left rock and odd to the right; i / 2 gives each pair one colour, cycling
    // through the four.
    for (int i = 0; i < 36; ++i) {
        const bool left = i % 2 == 0;
        // Inside a braced TVec the x draw is taken before the y draw, so the order of draws is
        // fixed.
        const TVec at =
            left ? TVec{polypRnd.Uniform(0, w * 0.2), polypRnd.Uniform(h * 0.66, h * 0.98)}
                 : TVec{polypRnd.Uniform(w * 0.8, w), polypRnd.Uniform(h * 0.72, h * 0.98)};
        const TRgb c = polyps[size_t(i / 2) % polyps.size()];
        // Radius 5 to 10; the gradient puts a paler centre, the plain colour at 40 % and a darker
        // rim.
        const double r = polypRnd.Uniform(5, 10);
        p.FillShape(
            Circle(at, r),
            RadialGradient(at, r, {{0, Mix(c, Hex(0xFFFFFF), 0.5)}, {0.4, c}, {1, Scale(c, 0.6)}}));
    }
    const TVec urchins[] = {{w * 0.2, h * 0.95}, {w * 0.05, h * 0.72}, {w * 0.73, h * 0.97}};
    for (const TVec& u : urchins) {
        // 24 spines over the upper half, angles pi to 2 pi, each 30 pixels long; the body drawn
        // after them covers their roots.
        for (int k = 0; k < 24; ++k) {
            const double a = kPi + kPi * (k + 0.5) / 24;
            p.StrokeLine(u, u + TVec{std::cos(a), std::sin(a)} * 30, 1.6, Hex(0x1A1030));
        }
        p.FillShape(Ellipse(u, 16, 11), Hex(0x2A1848));
    }

    // A moray eel looking out of its hole in the right rock.
    const TVec hole = {w * 0.88, h * 0.84};
    // The hole is a dark ellipse 56 by 40; the eel's paint uses the same half axes to measure how
    // deep in it a pixel lies.
    p.FillShape(Ellipse(hole, 56, 40), Hex(0x141620));
    std::vector<TVec> eel;
    for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        // The body runs 140 pixels left and 60 up out of the hole, sagging by up to 30 pixels on
        // the way; at t = 0.5 it is level with its start, 8 below the hole's centre.
        eel.push_back(hole + TVec{10 - 140 * t, 8 - 60 * t + 30 * std::sin(t * kPi)});
    }
    p.StrokePath(eel, 30, [&](double x, double y) {
        const double spots = ValueNoise(x * 0.12, y * 0.12, 3);
        // Noise above 0.7 gives dark spots; below that the skin shades between two greens.
        const TRgb skin = spots > 0.7 ? Hex(0x3A4A18) : Mix(Hex(0x9AB83A), Hex(0x6A8A2A), spots);
        // The body fades into the dark of the hole.
        const double inside = std::hypot((x - hole.X) / 56, (y - hole.Y) / 40);
        // inside is 1 on the hole's rim; Smooth01(3 × inside - 1.8) gives pure hole colour up to
        // inside = 0.6 and full skin from about 0.93, so the body darkens where it is still in the
        // hole. At inside = 0.8 the argument is 0.6, part way up the S-curve.
        return Mix(Hex(0x141620), skin, Smooth01((1 - inside) * -3 + 1.2));
    });
    // The head sits on the last path point, 130 pixels left of and 52 above the hole's centre.
    const TVec head = eel.back();
    p.FillShape(Ellipse(head + TVec{-8, 2}, 24, 15, 0.3), Hex(0x9AB83A));
    p.FillShape(Circle(head + TVec{-6, -6}, 5), Hex(0xFFFFFF));
    p.FillShape(Circle(head + TVec{-7, -6}, 2.8), Hex(0x101010));
    p.StrokeLine(head + TVec{-30, 4}, head + TVec{-6, 10}, 2.5, Hex(0x3A2A10));

    // A red crab on the left rock.
    const TVec crab = {w * 0.1, h * 0.86};
    // Three legs a side, each a path from the body out to a knee and down to a foot; each further
    // pair starts lower and reaches wider.
    for (int k = 0; k < 3; ++k)
        for (int side = -1; side <= 1; side += 2) {
            const TVec knee = crab + TVec{side * (30.0 + k * 4), -6.0 + k * 8};
            p.StrokePath(
                {crab + TVec{side * 14.0, 2.0 + k * 5}, knee, knee + TVec{side * 10.0, 16}}, 4,
                Hex(0xB8281E));
        }
    // Arms and claws mirrored by side; the pincers tilt ±0.6 radians.
    for (int side = -1; side <= 1; side += 2) {
        const TVec claw = crab + TVec{side * 34.0, -30};
        p.StrokeLine(crab + TVec{side * 16.0, -6}, claw, 5, Hex(0xC8321E));
        p.FillShape(Ellipse(claw, 10, 7, side * 0.6), Hex(0xE0442A));
    }
    // The body covers the roots of the legs and arms; eyestalks and eyes go on top of it.
    p.FillShape(Ellipse(crab, 28, 18),
                RadialGradient(crab - TVec{6, 8}, 32, {{0, Hex(0xFF6A4A)}, {1, Hex(0xA01E14)}}));
    for (int side = -1; side <= 1; side += 2) {
        p.StrokeLine(crab + TVec{side * 7.0, -14}, crab + TVec{side * 9.0, -26}, 2, Hex(0xA01E14));
        p.FillShape(Circle(crab + TVec{side * 9.0, -27}, 4), Hex(0x101010));
    }

    // Bubbles rising from the anemone and from the moray's hole.
    TRandom bubbleRnd(77);
    // Even i rise from the anemone and odd i from near the moray's hole, 15 each; i / 2 counts the
    // steps up, 5 % or 4.5 % of the height apart.
    for (int i = 0; i < 30; ++i) {
        const bool first = i % 2 == 0;
        const double rise = (i / 2) * h * (first ? 0.05 : 0.045);
        const TVec b = {(first ? w * 0.34 : w * 0.8) + std::sin(rise * 0.03) * 14 +
                            bubbleRnd.Uniform(-6, 6),
                        (first ? h * 0.84 : h * 0.76) - rise};
        // Bubbles grow by 1 % of their rise. Example with h = 600: the anemone's bubble at i = 10
        // is 150 pixels up and 1.5 pixels larger.
        const double r = bubbleRnd.Uniform(3, 6) + rise * 0.01;
        p.FillShape(Circle(b, r), Hex(0xDFF6FF), 0.35);
        // A faint body at 35 % opacity, then a small highlight to its upper left.
        p.FillShape(Circle(b - TVec{r * 0.35, r * 0.35}, r * 0.3), Hex(0xFFFFFF), 0.9);
    }
}
