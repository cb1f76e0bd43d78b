/*
 * Paints a city at night across a river, back to front: sky, stars and moon, clouds, a far row of
 * silhouettes, a television tower, the main skyline from a table, a big wheel, quay buildings with
 * signs, a bridge and quay lamps, two passes over the water rows, and last a boat. Building draws
 * every tower in the three rows: it joins a roof shape to a box, fills both with one facade
 * gradient and lays a centred window grid, taking sizes and lit windows from the TRandom passed
 * in. The boat comes after the water passes, so they leave it untouched.
 */
#include "scenes/SampleScenes.h"

#include "SamplePainting.h"

#include <algorithm>
#include <cmath>

namespace {

enum class TRoof { Flat, Antenna, Spire, Dome, Slant, Setback };

// A tower block with a grid of windows, some lit; the facade is lighter near the street.
void Building(TPainter& p, TRandom& rnd, double x0, double x1, double top, double base, TRgb facade,
              TRoof roof, double litShare) {
    const double wd = x1 - x0, cx = (x0 + x1) / 2;
    // Roof pieces join the box in one list so a single fill shades them with the same vertical
    // gradient from top to base.
    std::vector<TContour> body = {Box(x0, top, x1, base)};
    switch (roof) {
    case TRoof::Flat:
        break;
    case TRoof::Antenna:
        body.push_back(Box(cx - wd * 0.2, top - 14, cx + wd * 0.2, top));
        // A plinth 40% of the width and 14 px tall, then a 3 px mast up to 70 px above top, where
        // the beacon below is drawn.
        body.push_back(Box(cx - 1.5, top - 70, cx + 1.5, top - 14));
        break;
    case TRoof::Spire:
        body.push_back(Box(x0 + wd * 0.15, top - 30, x1 - wd * 0.15, top));
        body.push_back(Box(x0 + wd * 0.3, top - 55, x1 - wd * 0.3, top - 30));
        body.push_back({{x0 + wd * 0.38, top - 55}, {cx, top - 130}, {x1 - wd * 0.38, top - 55}});
        break;
    case TRoof::Dome: {
        TContour dome;
        // Angles from pi to 2 pi with y growing downward put all 25 points above top: a half disc
        // of radius 0.42 of the width, with a mast 20 px past its crown.
        for (int i = 0; i <= 24; ++i) {
            const double a = kPi + kPi * i / 24;
            dome.push_back({cx + wd * 0.42 * std::cos(a), top + wd * 0.42 * std::sin(a)});
        }
        body.push_back(dome);
        body.push_back(Box(cx - 1.5, top - wd * 0.42 - 20, cx + 1.5, top));
        break;
    }
    case TRoof::Slant:
        body.push_back({{x0, top}, {x1, top}, {x1, top - wd * 0.6}});
        break;
    case TRoof::Setback:
        body.push_back(Box(x0 + wd * 0.12, top - 40, x1 - wd * 0.12, top));
        body.push_back(Box(x0 + wd * 0.26, top - 70, x1 - wd * 0.26, top - 40));
        break;
    }
    p.FillShapes(body, LinearGradient({0, top}, {0, base},
                                      {{0, facade}, {1, Mix(facade, Hex(0x8A5A7A), 0.35)}}));
    if (roof == TRoof::Antenna) {
        p.Glow({cx, top - 70}, 14, Hex(0xFF3030), 0.9);
        p.FillShape(Circle({cx, top - 70}, 3), Hex(0xFF5050));
    }
    if (roof == TRoof::Spire)
        p.Glow({cx, top - 60}, 50, Hex(0xFFE8B0), 0.25);
    const double winW = rnd.Uniform(5, 9), winH = rnd.Uniform(7, 11);
    const double gapX = rnd.Uniform(4, 7), gapY = rnd.Uniform(5, 8);
    // Columns fit the width less an 8 px margin, at least one; e.g. a 60 px block with 7 px
    // windows and 5 px gaps fits 4, and left lands 21.5 px left of the centre, so the grid is
    // centred.
    const int cols = std::max(1, int((wd - 8) / (winW + gapX)));
    const double left = cx - (cols * (winW + gapX) - gapX) / 2;
    const TRgb warm = rnd.Chance(0.6) ? Hex(0xFFD27A) : Hex(0xCFE6FF);
    // Rows start 10 px under top and stop while the window's bottom stays above base - 6; windows
    // only cover the main box, never the roof pieces.
    for (double y = top + 10; y + winH < base - 6; y += winH + gapY)
        for (int i = 0; i < cols; ++i) {
            const double x = left + i * (winW + gapX);
            const bool lit = rnd.Chance(litShare);
            // A lit window takes one more draw than a dark one, so lit shares change every later
            // building that shares the same generator.
            const TRgb c = lit ? Mix(warm, Hex(0xFFF4D0), rnd.Uniform(0, 0.6))
                               : Mix(facade, Hex(0x000000), 0.3);
            p.FillShape(Box(x, y, x + winW, y + winH), c);
        }
}

} // namespace

// A city at night seen across a river: towers with lit windows, a bridge, a big wheel.
void PaintNightCity(TFastDIB& dib) {
    TPainter p(dib);
    const double w = p.Width();
    const double h = p.Height();
    const double shore = std::round(h * 0.68);
    const std::vector<TStop> sky = {
        {0, Hex(0x04061A)}, {0.45, Hex(0x141A48)}, {0.75, Hex(0x3E2A66)}, {1, Hex(0xB0587A)}};
    p.Fill(LinearGradient({0, 0}, {0, shore}, sky));
    TRandom rnd(909);
    for (int i = 0; i < 260; ++i) {
        const double y = rnd.Uniform(0, shore * 0.6);
        p.FillShape(Circle({rnd.Uniform(0, w), y}, rnd.Uniform(0.5, 1.5)), Hex(0xFFFFFF),
                    rnd.Uniform(0.3, 1) * (1 - y / (shore * 0.6)));
    }
    const TVec moon = {w * 0.68, h * 0.11};
    p.Glow(moon, 120, Hex(0xB8C8F0), 0.35);
    p.FillShape(Circle(moon, 30),
                RadialGradient(moon - TVec{10, 10}, 44, {{0, Hex(0xFFFFF4)}, {1, Hex(0xD8D4C0)}}));
    // Thin clouds lit from below by the city.
    TRandom cloudRnd(3);
    const double clouds[][4] = {{0.2, 0.2, 0.3, 0.03},
                                {0.75, 0.28, 0.35, 0.025},
                                {0.45, 0.33, 0.25, 0.02},
                                {0.95, 0.1, 0.2, 0.025}};
    for (const auto& c : clouds) {
        const double cy = c[1] * h, ch = c[3] * h;
        p.FillShapes(
            CloudShape(cloudRnd, c[0] * w, cy, c[2] * w, ch),
            LinearGradient({0, cy - ch * 1.5}, {0, cy}, {{0, Hex(0x2A2A5A)}, {1, Hex(0x7A4A7A)}}),
            0.7);
    }

    // Far skyline: flat silhouettes with a few dim windows.
    TRandom farRnd(15);
    // Steps of 30 to 70 px against widths of 30 to 80 make the silhouettes overlap, and starting
    // at -10 covers the left edge.
    for (double x = -10; x < w; x += farRnd.Uniform(30, 70)) {
        const double bw = farRnd.Uniform(30, 80);
        Building(p, farRnd, x, x + bw, shore - farRnd.Uniform(60, 160), shore, Hex(0x2A2652),
                 TRoof::Flat, 0.12);
    }
    // The television tower on the left.
    const double tvX = w * 0.13;
    // Shaft 28 px wide at the shore, narrowing to 8 at 0.2 of the height; the pod at 0.25 and its
    // lit band sit over it, and the mast runs up to the beacon at 0.06.
    p.FillShape(
        {{tvX - 14, shore}, {tvX - 4, h * 0.2}, {tvX + 4, h * 0.2}, {tvX + 14, shore}},
        LinearGradient({tvX - 14, 0}, {tvX + 14, 0}, {{0, Hex(0x6A6A8A)}, {1, Hex(0x2A2A40)}}));
    p.FillShape(Circle({tvX, h * 0.25}, 26),
                RadialGradient({tvX - 8, h * 0.23}, 34, {{0, Hex(0x9A9AC0)}, {1, Hex(0x30304A)}}));
    p.FillShape(Box(tvX - 26, h * 0.245, tvX + 26, h * 0.255), Hex(0xFFC860));
    p.FillShape(Box(tvX - 2, h * 0.06, tvX + 2, h * 0.21), Hex(0x5A5A78));
    p.Glow({tvX, h * 0.06}, 16, Hex(0xFF3030), 0.9);

    // Main skyline: towers of many shapes and colours.
    struct TTower {
        // X and W are fractions of the width, Height a fraction of the height, Facade a packed
        // colour for Hex, and Lit the chance of each window being lit.
        double X, W, Height;
        uint32_t Facade;
        TRoof Roof;
        double Lit;
    };
    // Sorted by X, each drawn over its left neighbour where they overlap; the gap from 0.105 to
    // 0.17 of the width leaves room for the television tower at 0.13.
    const TTower towers[] = {{0.0, 0.06, 0.3, 0x2A3A5A, TRoof::Flat, 0.5},
                             {0.055, 0.05, 0.4, 0x3A2A4A, TRoof::Slant, 0.4},
                             {0.17, 0.07, 0.36, 0x1E4A5A, TRoof::Setback, 0.55},
                             {0.24, 0.045, 0.48, 0x2A2A3A, TRoof::Antenna, 0.45},
                             {0.29, 0.08, 0.28, 0x4A3A3A, TRoof::Dome, 0.6},
                             {0.37, 0.06, 0.48, 0x22334A, TRoof::Spire, 0.5},
                             {0.43, 0.05, 0.34, 0x3A4A3A, TRoof::Flat, 0.35},
                             {0.48, 0.09, 0.42, 0x1A2A40, TRoof::Setback, 0.6},
                             {0.575, 0.055, 0.5, 0x402A40, TRoof::Antenna, 0.5},
                             {0.63, 0.07, 0.3, 0x2A4050, TRoof::Slant, 0.45},
                             {0.7, 0.05, 0.38, 0x33304A, TRoof::Flat, 0.5}};
    TRandom towerRnd(27);
    for (const TTower& t : towers)
        Building(p, towerRnd, t.X * w, (t.X + t.W) * w, shore - t.Height * h, shore, Hex(t.Facade),
                 t.Roof, t.Lit);

    // The big wheel, with a coloured lamp on each gondola.
    const TVec hub = {w * 0.86, shore - h * 0.27};
    // The hub sits 0.27 of the height above the shore with radius 0.22, so the rim clears the
    // shore by 0.05 and the legs spread 0.6 radius each way.
    const double wr = h * 0.22;
    p.StrokeLine(hub, {hub.X - wr * 0.6, shore}, 5, Hex(0x8A8AA8));
    p.StrokeLine(hub, {hub.X + wr * 0.6, shore}, 5, Hex(0x8A8AA8));
    p.StrokePath(Closed(Circle(hub, wr)), 3, Hex(0xD0D8F0));
    p.StrokePath(Closed(Circle(hub, wr * 0.92)), 1.5, Hex(0xA0A8C8));
    const std::vector<TRgb> lamps = {Hex(0xFF4A6A), Hex(0xFFD24A), Hex(0x4AE0FF), Hex(0x8AFF6A),
                                     Hex(0xC86AFF)};
    // Twenty spokes 18 degrees apart; lamp colours cycle by i % 5, so each appears four times, and
    // each gondola hangs 10 px below its rim point.
    for (int i = 0; i < 20; ++i) {
        const double a = 2 * kPi * i / 20;
        const TVec rim = hub + TVec{std::cos(a), std::sin(a)} * wr;
        p.StrokeLine(hub, rim, 1.2, Hex(0xB0B8D8), 0.8);
        const TRgb c = lamps[size_t(i) % lamps.size()];
        p.Glow(rim, 16, c, 0.7);
        p.FillShape(Box(rim.X - 6, rim.Y, rim.X + 6, rim.Y + 10), Scale(c, 0.8));
    }
    p.FillShape(Circle(hub, 8), Hex(0xE0E4F0));

    // Near buildings along the quay, with shop signs in neon.
    TRandom nearRnd(48);
    // Rows are x and width as fractions of the width and height as a fraction of the height; there
    // are four rows to match the four neon colours indexed by i.
    const double nearX[][3] = {
        {0.36, 0.09, 0.12}, {0.5, 0.06, 0.16}, {0.6, 0.1, 0.1}, {0.72, 0.05, 0.14}};
    const std::vector<TRgb> neon = {Hex(0xFF3AA0), Hex(0x3AF0FF), Hex(0xFFE03A), Hex(0x7AFF5A)};
    for (int i = 0; i < 4; ++i) {
        const double x0 = nearX[i][0] * w, x1 = x0 + nearX[i][1] * w;
        const double top = shore - nearX[i][2] * h;
        Building(p, nearRnd, x0, x1, top, shore, Hex(0x1A1626), TRoof::Flat, 0.6);
        const TRgb c = neon[size_t(i)];
        const double sy = top + 14;
        p.Glow({(x0 + x1) / 2, sy + 5}, (x1 - x0) * 0.6, c, 0.35);
        p.FillShape(Box(x0 + 10, sy, x1 - 10, sy + 10), Mix(c, Hex(0xFFFFFF), 0.4));
    }

    // An arched bridge on the left with lamps along its deck.
    const double deck = shore - h * 0.09;
    // The deck runs from the left edge to 0.36 of the width, exactly four spans of 0.09.
    p.FillShape(Box(-2, deck, w * 0.36, deck + 12), Hex(0x3A3450));
    for (int i = 0; i < 4; ++i) {
        const double x0 = i * w * 0.09;
        TContour pier = {{x0, deck + 12}, {x0 + w * 0.09, deck + 12}, {x0 + w * 0.09, shore}};
        AppendCurve(pier, {x0 + w * 0.09, shore}, {x0 + w * 0.045, deck - 10}, {x0, shore});
        // The arch opening is left out by drawing only the spandrels on either side.
        TContour left = {{x0, deck + 12}, {x0 + w * 0.02, deck + 12}};
        // The left spandrel runs 0.02 of the width along the deck and curves down to the shore;
        // the right one mirrors it from 0.07 to 0.09.
        AppendCurve(left, {x0 + w * 0.02, deck + 12}, {x0 + 2, deck + 20}, {x0, shore});
        p.FillShape(left, Hex(0x3A3450));
        TContour right = {
            {x0 + w * 0.07, deck + 12}, {x0 + w * 0.09, deck + 12}, {x0 + w * 0.09, shore}};
        AppendCurve(right, {x0 + w * 0.09, shore}, {x0 + w * 0.09 - 2, deck + 20},
                    {x0 + w * 0.07, deck + 12});
        p.FillShape(right, Hex(0x3A3450));
        p.StrokePath({{x0, shore},
                      {x0 + w * 0.02, deck + 16},
                      {x0 + w * 0.045, deck + 13},
                      {x0 + w * 0.07, deck + 16},
                      {x0 + w * 0.09, shore}},
                     2, Hex(0xFFC86A), 0.8);
    }
    for (int i = 0; i < 10; ++i) {
        const TVec lamp = {w * (0.02 + 0.036 * i), deck - 18};
        p.StrokeLine(lamp, {lamp.X, deck}, 2, Hex(0x1A1A24));
        p.Glow(lamp, 18, Hex(0xFFD890), 0.8);
        p.FillShape(Circle(lamp, 3), Hex(0xFFF4D0));
    }
    // The quay with street lamps along the water.
    p.FillShape(Box(-2, shore - 6, w + 2, shore + 4), Hex(0x24202E));
    for (double x = w * 0.38; x < w; x += w * 0.06) {
        p.StrokeLine({x, shore - 30}, {x, shore - 6}, 2, Hex(0x14121A));
        p.Glow({x, shore - 32}, 22, Hex(0xFFE0A0), 0.8);
        p.FillShape(Circle({x, shore - 32}, 3), Hex(0xFFF6E0));
    }

    // The river mirrors the city, broken into ripples; light smears down from each lamp.
    const int water = int(shore + 4);
    p.Reflect(water, int(h), [&](int x, int y) {
        // d goes from 0 at the waterline to 1 at the bottom, so the value swings ±1 at the top of
        // the water and ±9 at the bottom; the y * 1.3 term changes quickly from row to row and the
        // x term bends the rows.
        const double d = (y - water) / (h - water);
        return std::sin(y * 1.3 + std::sin(x * 0.05) * 1.5) * (1 + d * 8);
    });
    p.Modify(water, int(h), [&](int, int y, TRgb c) {
        const double d = (y - water) / (h - water);
        // Dims each water pixel to 0.8 and pulls it towards a fixed dark tone, by 0.2 at the
        // waterline and 0.6 at the bottom.
        return Mix(Scale(c, 0.8), Hex(0x080A1E), 0.2 + 0.4 * d);
    });
    // A river boat with a row of lit cabin windows.
    const TVec boat = {w * 0.5, h * 0.88};
    p.FillShape({{boat.X - 110, boat.Y - 14},
                 {boat.X + 130, boat.Y - 14},
                 {boat.X + 110, boat.Y + 12},
                 {boat.X - 100, boat.Y + 12}},
                Hex(0xE8E4EC));
    p.FillShape(Box(boat.X - 80, boat.Y - 40, boat.X + 80, boat.Y - 14), Hex(0x2A3A6A));
    // Nine windows 12 px wide at a 17 px pitch, from -74 to +74 about the boat's centre, inside
    // the cabin's ±80.
    for (int i = 0; i < 9; ++i)
        p.FillShape(Box(boat.X - 74 + i * 17, boat.Y - 34, boat.X - 62 + i * 17, boat.Y - 22),
                    Hex(0xFFD880));
    p.FillShape(Box(boat.X - 100, boat.Y + 2, boat.X + 115, boat.Y + 6), Hex(0xC0304A));
    p.Glow({boat.X + 125, boat.Y - 16}, 16, Hex(0x40FF70), 0.9);
    p.Glow({boat.X - 105, boat.Y - 16}, 16, Hex(0xFF4040), 0.9);
    p.FillShape(Ellipse({boat.X, boat.Y + 16}, 130, 5), Hex(0xFFFFFF), 0.35);
}
