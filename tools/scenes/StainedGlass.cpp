/*
 * Paints a stained-glass window set in a brick wall, back to front: wall, ivy, lantern, stone
 * frame and sill, a lattice of quarries filling the whole arch, the rose over it, then the mullion
 * and two lancets with medallions. Arch builds the pointed outline used for the frame, the glass
 * and each lancet; Glass returns a per-pixel paint that shades a pane from a centre and streaks it
 * with noise. Lead comes two ways: strokes drawn after each fill, and lead mixed inside the
 * lattice and lancet paints near cell edges.
 */
#include "scenes/SampleScenes.h"

#include "SamplePainting.h"

#include <algorithm>
#include <cmath>

namespace {

// A pointed arch: straight sides from bottomY up to springY, then two arcs of the given radius
// meeting at the apex.
TContour Arch(double cx, double halfWidth, double radius, double springY, double bottomY) {
    // The first arc point at angle pi is (cx - halfWidth, springY), so the side from here up to
    // springY is a straight edge.
    TContour c = {{cx - halfWidth, bottomY}};
    const double leftCentre = cx - halfWidth + radius;
    // The angle at which the left arc, centred radius right of the left side, reaches cx;
    // halfWidth 0.4 w and radius 0.5 w give acos(-0.2) ≈ 1.77, with the apex about 0.49 w above
    // springY. acos needs halfWidth no more than twice radius.
    const double apexAngle = std::acos((halfWidth - radius) / radius);
    for (int i = 0; i <= 32; ++i) {
        const double t = kPi + (apexAngle - kPi) * i / 32;
        c.push_back({leftCentre + radius * std::cos(t), springY - radius * std::sin(t)});
    }
    const double rightCentre = cx + halfWidth - radius;
    // The right arc mirrors the left from pi - apexAngle down to 0, starting at i = 1 so the apex
    // point is not repeated.
    for (int i = 1; i <= 32; ++i) {
        const double t = (kPi - apexAngle) - (kPi - apexAngle) * i / 32;
        c.push_back({rightCentre + radius * std::cos(t), springY - radius * std::sin(t)});
    }
    c.push_back({cx + halfWidth, bottomY});
    return c;
}

// Glass: the pane's colour, brighter towards its middle and streaked like hand-made glass.
TPaint Glass(TRgb color, TVec centre, double radius, uint32_t seed) {
    // Captures by value, so the returned paint keeps its own copy of colour, centre, radius and
    // seed.
    return [=](double x, double y) {
        // d clamps to 1 beyond radius, so before streaks the shading runs from 1.2 times the
        // colour at the centre to 0.75 at the rim and stays there.
        const double d = std::min(1.0, std::hypot(x - centre.X, y - centre.Y) / radius);
        // Scaling x by 0.05 and y by 0.012 stretches the noise about four times taller than wide,
        // giving vertical streaks.
        const double streak = FractalNoise(x * 0.05, y * 0.012, seed, 3);
        return Scale(color, 1.2 - 0.45 * d + 0.3 * (streak - 0.5));
    };
}

} // namespace

// A stained-glass window in a stone wall: a rose of petals above two lancets.
void PaintStainedGlass(TFastDIB& dib) {
    TPainter p(dib);
    const double w = p.Width();
    const double h = p.Height();
    const TRgb lead = Hex(0x1C1A1E);

    // Stone wall, warmer where the daylight falls from the left.
    p.Fill([&](double x, double y) {
        // Bricks 66 by 30 px; odd rows shift by half a brick for a running bond, e.g. y = 45 and x
        // = 40 give row 1, bx = 73, column 1 and fx = 7, inside a brick past the 3 px mortar.
        const double rowH = 30, brickW = 66;
        const int row = int(y / rowH);
        const double bx = x + (row % 2) * brickW / 2;
        const int col = int(bx / brickW);
        const double fx = bx - col * brickW, fy = y - row * rowH;
        const double tone = ValueNoise(col * 3.1, row * 2.7, 61);
        // Tinted rather than gray, so the 8-bit dither keeps one texture all over the wall.
        const TRgb brick = Mix(Mix(Hex(0xC8B49A), Hex(0x8C7A6A), tone), Hex(0x7A6070), x / w * 0.5);
        const double grain = FractalNoise(x * 0.08, y * 0.08, 62, 3);
        TRgb c = Scale(brick, 0.85 + 0.3 * grain);
        if (fx < 3 || fy < 3)
            c = Hex(0x5A5048);
        return Scale(c, 1.1 - 0.35 * y / h);
    });

    // Ivy trailing from the top left corner, and an iron lantern on the right.
    TRandom ivyRnd(64);
    const std::vector<std::vector<TVec>> stems = {
        {{-5, 20}, {40, 30}, {90, 22}, {140, 40}, {180, 35}},
        {{-5, 20}, {20, 80}, {30, 150}, {18, 230}, {30, 320}, {22, 380}},
        {{40, 30}, {60, 90}, {52, 160}}};
    for (const auto& stem : stems) {
        p.StrokePath(stem, 3, Hex(0x4A3A22));
        for (size_t i = 0; i + 1 < stem.size(); ++i)
            for (int k = 0; k < 4; ++k) {
                // Four leaves per segment a quarter-step apart, each 9 px off the stem at a random
                // angle and built from three ellipses given that same angle.
                const TVec at = Lerp(stem[i], stem[i + 1], (k + 0.5) / 4);
                const double a = ivyRnd.Uniform(0, 2 * kPi);
                const TVec leaf = at + TVec{std::cos(a), std::sin(a)} * 9;
                const double size = ivyRnd.Uniform(7, 11);
                const TRgb green = Mix(Hex(0x2E6A2A), Hex(0x7AB04A), ivyRnd.Uniform(0, 1));
                p.FillShapes({Ellipse(leaf + TVec{-size * 0.35, 0}, size * 0.55, size * 0.45, a),
                              Ellipse(leaf + TVec{size * 0.35, 0}, size * 0.55, size * 0.45, a),
                              Ellipse(leaf + TVec{0, size * 0.35}, size * 0.35, size * 0.6, a)},
                             green);
            }
    }
    const TVec lantern = {w * 0.955, h * 0.52};
    p.Glow(lantern, 110, Hex(0xFFD890), 0.75);
    p.StrokePath(
        {{w + 2, lantern.Y - 50}, {lantern.X, lantern.Y - 50}, {lantern.X, lantern.Y - 34}}, 4,
        Hex(0x222022));
    p.FillShape({{lantern.X - 14, lantern.Y - 34},
                 {lantern.X + 14, lantern.Y - 34},
                 {lantern.X + 10, lantern.Y + 18},
                 {lantern.X - 10, lantern.Y + 18}},
                Hex(0x222022));
    p.FillShape({{lantern.X - 10, lantern.Y - 28},
                 {lantern.X + 10, lantern.Y - 28},
                 {lantern.X + 7, lantern.Y + 12},
                 {lantern.X - 7, lantern.Y + 12}},
                RadialGradient(lantern - TVec{0, 8}, 22, {{0, Hex(0xFFFBE0)}, {1, Hex(0xF0A030)}}));
    p.FillShape({{lantern.X - 18, lantern.Y - 34},
                 {lantern.X, lantern.Y - 46},
                 {lantern.X + 18, lantern.Y - 34}},
                Hex(0x222022));

    // The window: a moulded stone frame and a sill.
    const double cx = w / 2, half = w * 0.4, radius = w * 0.5, spring = h * 0.42, bottom = h * 0.9;
    // This frame arch is 16 px wider in half-width and radius and 10 px deeper than the glass,
    // leaving a stone border; the sill spans 40 px more each side.
    p.FillShape(
        Arch(cx, half + 16, radius + 16, spring, bottom + 10),
        LinearGradient({cx - half, 0}, {cx + half, 0}, {{0, Hex(0xE8DCC4)}, {1, Hex(0x9A8E7C)}}));
    p.FillShape(
        Box(cx - half - 40, bottom, cx + half + 40, bottom + 34),
        LinearGradient({0, bottom}, {0, bottom + 34}, {{0, Hex(0xEDE2CC)}, {1, Hex(0x8A7E6C)}}));
    const TContour glass = Arch(cx, half, radius, spring, bottom);
    // The background lattice of diamond quarries, mostly blue with jewels scattered in.
    const std::vector<TRgb> jewels = {Hex(0x1A3A9A), Hex(0x1A3A9A), Hex(0x2A56C8), Hex(0x1A3A9A),
                                      Hex(0xB01A2A), Hex(0xE8B020), Hex(0x2A8A3A), Hex(0x6A2A9A)};
    p.FillShape(glass, [&](double x, double y) {
        const double size = 40;
        // u and v are the coordinates rotated 45 degrees in units of 40, so integer steps cut the
        // glass into diamonds.
        const double u = (x + y) / size, v = (x - y) / size + 100;
        const double iu = std::floor(u), iv = std::floor(v);
        // Noise at the cell centre picks one colour per diamond; the first colour fills three of
        // the eight entries.
        const uint32_t pick = uint32_t(ValueNoise(iu + 0.5, iv + 0.5, 70) * 1000);
        const TRgb c = jewels[pick % jewels.size()];
        const double fu = u - iu, fv = v - iv;
        const double light = 1 - 0.6 * (std::pow(fu - 0.5, 2) + std::pow(fv - 0.5, 2));
        const double streak = FractalNoise(x * 0.06, y * 0.015, 71, 2);
        // Lead along the lattice, anti-aliased by its distance in pixels.
        const double edge = std::min({fu, 1 - fu, fv, 1 - fv}) * size / std::sqrt(2.0);
        // One unit of u or v spans 40 / sqrt 2 ≈ 28.3 px, so edge is the pixel distance to the
        // nearest lattice line; Smooth01's argument reaches 0 at 2.5 px out.
        const double leadCover = Smooth01(2.5 - edge);
        return Mix(Scale(c, light + 0.3 * (streak - 0.5)), lead, leadCover);
    });
    p.StrokePath(Closed(glass), 6, lead);

    // The rose: a stone ring around sixteen outer panes, eight petals and a golden heart.
    const TVec rose = {cx, h * 0.3};
    const double rr = w * 0.25;
    p.FillShape(Circle(rose, rr + 12), LinearGradient(rose - TVec{rr, rr}, rose + TVec{rr, rr},
                                                      {{0, Hex(0xE8DCC4)}, {1, Hex(0x8A7E6C)}}));
    const std::vector<TRgb> ring = {Hex(0x2A8A3A), Hex(0x7A2AA0), Hex(0x20A0B0), Hex(0xC03A2A)};
    for (int i = 0; i < 16; ++i) {
        // Sixteen sectors of 22.5 degrees starting from the top; each is the outer arc at rr
        // forward and the inner arc at 0.7 rr backward, closing a ring piece.
        const double a0 = 2 * kPi * i / 16 - kPi / 2, a1 = 2 * kPi * (i + 1) / 16 - kPi / 2;
        TContour seg;
        for (int k = 0; k <= 8; ++k) {
            const double a = a0 + (a1 - a0) * k / 8;
            seg.push_back(rose + TVec{std::cos(a), std::sin(a)} * rr);
        }
        for (int k = 8; k >= 0; --k) {
            const double a = a0 + (a1 - a0) * k / 8;
            seg.push_back(rose + TVec{std::cos(a), std::sin(a)} * (rr * 0.7));
        }
        const TVec mid =
            rose + TVec{std::cos((a0 + a1) / 2), std::sin((a0 + a1) / 2)} * (rr * 0.85);
        p.FillShape(seg, Glass(ring[size_t(i) % ring.size()], mid, rr * 0.25, 80 + uint32_t(i)));
        p.StrokePath(Closed(seg), 4, lead);
    }
    p.FillShape(Circle(rose, rr * 0.7), Glass(Hex(0xF0C040), rose, rr * 0.7, 90));
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * kPi * i / 8 - kPi / 2;
        const TVec c = rose + TVec{std::cos(a), std::sin(a)} * (rr * 0.42);
        // Petals centred at 0.42 rr and 0.26 rr long along their own radial angle reach 0.68 rr,
        // inside the 0.7 rr disc; they alternate two colours.
        const TContour petal = Ellipse(c, rr * 0.26, rr * 0.12, a);
        p.FillShape(petal,
                    Glass(i % 2 ? Hex(0x2040B0) : Hex(0xC01830), c, rr * 0.26, 100 + uint32_t(i)));
        p.StrokePath(Closed(petal), 3.5, lead);
    }
    p.FillShape(Circle(rose, rr * 0.16), Glass(Hex(0xFF8A20), rose, rr * 0.16, 110));
    p.StrokePath(Closed(Circle(rose, rr * 0.16)), 4, lead);
    p.StrokePath(Closed(Circle(rose, rr * 0.7)), 4, lead);
    p.StrokePath(Closed(Circle(rose, rr)), 5, lead);

    // Two lancets divided by a stone mullion, each with a medallion.
    const double lancetTop = h * 0.6, lancetBottom = bottom - 12;
    p.FillShape(
        Box(cx - 12, lancetTop - 40, cx + 12, bottom),
        LinearGradient({cx - 12, 0}, {cx + 12, 0}, {{0, Hex(0xE0D4BC)}, {1, Hex(0x8A7E6C)}}));
    struct TLancet {
        double Cx;
        TRgb Bottom, Top;
        TRgb Medal, Motif;
        int Points;
    };
    // Lancet centres at cx ± (18 + lw) put inner edges 18 px from the centre and outer ones at
    // half - 12, so the glass keeps 12 px inside the window arch and the frame, 8 px wider, keeps
    // 4.
    const double lw = (half - 30) / 2;
    const TLancet lancets[] = {
        {cx - 12 - lw - 6, Hex(0xB01A1A), Hex(0xF0B020), Hex(0x1A3A9A), Hex(0xF8E070), 6},
        {cx + 12 + lw + 6, Hex(0x103A7A), Hex(0x30B070), Hex(0xA01A40), Hex(0xF8D0E0), 8},
    };
    int seed = 120;
    for (const TLancet& l : lancets) {
        const TContour frame = Arch(l.Cx, lw + 8, (lw + 8) * 1.3, lancetTop, lancetBottom + 8);
        p.FillShape(frame, Hex(0xB8AC94));
        const TContour shape = Arch(l.Cx, lw, lw * 1.3, lancetTop, lancetBottom);
        // Rectangular panes darkening towards the sill, leaded along their edges.
        const int cols = 3, rows = 7;
        // Just under the apex, which stands about 1.27 lw above lancetTop for a radius of 1.3 lw;
        // pixels above it are clamped into the top row.
        const double top = lancetTop - lw * 1.2;
        const double paneW = 2 * lw / cols, paneH = (lancetBottom - top) / rows;
        const uint32_t streaks = uint32_t(seed++);
        p.FillShape(shape, [=](double x, double y) {
            const double fx = (x - (l.Cx - lw)) / paneW, fy = (y - top) / paneH;
            const double i = std::clamp(std::floor(fx), 0.0, cols - 1.0);
            const double j = std::clamp(std::floor(fy), 0.0, rows - 1.0);
            // Rows blend Top into Bottom by row centre, and alternate panes are darkened to 0.8
            // like a chequer.
            const TRgb c =
                Scale(Mix(l.Top, l.Bottom, (j + 0.5) / rows), int(i + j) % 2 ? 1.0 : 0.8);
            const double d = std::hypot(fx - i - 0.5, (fy - j - 0.5) * paneH / paneW);
            const double streak = FractalNoise(x * 0.05, y * 0.012, streaks, 3);
            // Pixel distance to the nearest pane edge; the lead blends in within about 2 px.
            const double edge = std::min(std::min(fx - i, i + 1 - fx) * paneW,
                                         std::min(fy - j, j + 1 - fy) * paneH);
            return Mix(Scale(c, 1.2 - 0.5 * d + 0.3 * (streak - 0.5)), lead, Smooth01(2 - edge));
        });
        const TVec medal = {l.Cx, (lancetTop + lancetBottom) / 2 + 10};
        const double mr = lw * 0.8;
        p.FillShape(Circle(medal, mr), Glass(l.Medal, medal, mr, uint32_t(seed++)));
        TContour star;
        // 2 * Points corners from the top, pi / Points apart, alternating 0.88 and 0.45 of the
        // radius; six points give twelve corners 30 degrees apart.
        for (int k = 0; k < 2 * l.Points; ++k) {
            const double a = -kPi / 2 + kPi * k / l.Points;
            star.push_back(medal +
                           TVec{std::cos(a), std::sin(a)} * (k % 2 ? mr * 0.45 : mr * 0.88));
        }
        p.FillShape(star, Glass(l.Motif, medal, mr, uint32_t(seed++)));
        p.StrokePath(Closed(star), 3, lead);
        p.FillShape(Circle(medal, mr * 0.2), Glass(Hex(0xE02020), medal, mr * 0.2, 9));
        p.StrokePath(Closed(Circle(medal, mr * 0.2)), 3, lead);
        p.StrokePath(Closed(Circle(medal, mr)), 5, lead);
        p.StrokePath(Closed(shape), 6, lead);
    }
}
