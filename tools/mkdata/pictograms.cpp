/*
 * Builds each pictogram as coverage masks of rectangles, ellipses, rings, polygons and stroked
 * lines, joined by Union, Subtract and Intersect, then paints them with Fill or the inked and
 * glowing painters of ui. Geometry is given as fractions of the box or radius passed in, so one
 * routine serves any size. Later paint covers earlier paint, so each routine lays back parts first
 * and highlights last, and several rely on that overlap to hide joins. The anonymous-namespace
 * helpers supply the vector steps, directions and parallel offsets that the arrows and railways
 * need.
 */
#include "pictograms.h"

#include "ui_style.h"

#include "COMMON/angles.h"

#include <cmath>

namespace {


// Returns p moved s along d; s is a distance only when d is a unit vector, as Unit gives.
t_point Along(t_point p, t_point d, float s)
{
    return {p.x + d.x * s, p.y + d.y * s};
}

// Gives the unit direction between the points, e.g. (0,0) to (3,4) gives (0.6, 0.8). Coincident
// points give (1, 0) instead of dividing by zero.
t_point Unit(t_point from, t_point to)
{
    float dx = to.x - from.x, dy = to.y - from.y, l = std::hypot(dx, dy);
    return l > 0 ? t_point{dx / l, dy / l} : t_point{1, 0};
}

// The centre line moved sideways by offset (positive to the right of travel on screen).
std::vector<t_point> Offset(const std::vector<t_point> &line, float offset)
{
    std::vector<t_point> out;
    for (size_t k = 0; k < line.size(); ++k) {
        // Each point takes the direction from its previous to its next neighbour, so a bend is
        // offset along the average of both segments. The end points use their single segment, and
        // a lone point uses (1, 0).
        t_point a = line[k > 0 ? k - 1 : k], b = line[k + 1 < line.size() ? k + 1 : k];
        t_point d = Unit(a, b);
        // The normal (-d.y, d.x) points right of travel with y downward: along +x, (x, y) moves to
        // (x, y + offset). An empty line gives an empty result.
        out.push_back({line[k].x - d.y * offset, line[k].y + d.x * offset});
    }
    return out;
}

// Paints a dark tyre, a brass ring and a lighter hub. The ink is kept at least one unit wide so
// small wheels still get an outline.
void Wheel(CCanvas &canvas, float cx, float cy, float r)
{
    ui::PaintInked(canvas, EllipseMask(canvas, cx, cy, r, r), Rgb(0x2B2B2E), std::max(1.0f, r * 0.15f));
    Fill(canvas, RingMask(canvas, cx, cy, r * 0.72f, r * 0.22f), ui::kBrass);
    Fill(canvas, EllipseMask(canvas, cx, cy, r * 0.22f, r * 0.22f), ui::kBrassLight);
}

// Rounds the corners by 0.15 of the width and uses a colour halfway between amber and cream.
void Window(CCanvas &canvas, const t_rect &r)
{
    Fill(canvas, RectMask(canvas, r, r.w * 0.15f), Mix(ui::kAmber, ui::kCream, 0.5f));
}

}  // namespace

CMask ArrowMask(const CCanvas &canvas, t_point tail, t_point tip, float width, float head)
{
    // n is the left normal of d, and neck is where the head begins, head back from the tip.
    t_point d = Unit(tail, tip), n = {-d.y, d.x};
    t_point neck = Along(tip, d, -head);
    float w = width / 2;
    // The outline takes the shaft edges at half the width, the barbs at the full width, then the
    // tip. Example: tail (0,0), tip (10,0), width 2, head 3 gives (0,1), (7,1), (7,2), (10,0),
    // (7,-2), (7,-1), (0,-1).
    return PolygonMask(canvas, std::vector<t_point>{Along(tail, n, w), Along(neck, n, w), Along(neck, n, width), tip,
                                                    Along(neck, n, -width), Along(neck, n, -w), Along(tail, n, -w)});
}

CMask ChapterArrowMask(const CCanvas &canvas, const t_rect &b, bool up)
{
    // The x values are final, but the y values are fractions of the button height until the loop
    // below maps them.
    float cx = b.x + b.w / 2;
    // Drawn pointing up, then turned over for down.
    std::vector<t_point> outline = {{cx, 0.1f}, {cx + 0.38f * b.w, 0.56f}, {cx + 0.15f * b.w, 0.56f},
                                    {cx + 0.15f * b.w, 0.9f},  {cx - 0.15f * b.w, 0.9f}, {cx - 0.15f * b.w, 0.56f},
                                    {cx - 0.38f * b.w, 0.56f}};
    // The tip at 0.1 lands at b.y + 0.1 h pointing up and at b.y + 0.9 h pointing down, so the
    // arrow stays inside the button.
    for (t_point &p : outline)
        p.y = b.y + (up ? p.y : 1 - p.y) * b.h;
    return Dilate(canvas, PolygonMask(canvas, outline), 1.5f);
}

std::vector<t_point> ArcPoints(t_point start, float heading, float radius, float angle, int steps)
{
    // s is the side the arc turns to, and the centre lies radius away from start, square to
    // heading on that side. The steps + 1 points sweep from heading to heading + angle around it.
    float s = angle < 0 ? -1.0f : 1.0f;
    t_point centre = {start.x - s * radius * std::sin(heading), start.y + s * radius * std::cos(heading)};
    std::vector<t_point> points;
    for (int i = 0; i <= steps; ++i) {
        float t = heading + angle * i / steps;
        // Example: start (0,0), heading 0, radius 10, angle π/2 gives centre (0,10) and end
        // (10,10). With angle -π/2 the centre is (0,-10) and the end (10,-10).
        points.push_back({centre.x + s * radius * std::sin(t), centre.y - s * radius * std::cos(t)});
    }
    return points;
}

void PaintRailway(CCanvas &canvas, const std::vector<t_point> &centre, float gauge, const t_rgba &rails)
{
    PaintRailway(canvas, std::vector<std::vector<t_point>>{centre}, gauge, rails);
}

void PaintRailway(CCanvas &canvas, const std::vector<std::vector<t_point>> &centres, float gauge, const t_rgba &rails)
{
    // Masks of all routes are gathered first and each layer is painted once after the loop, so no
    // route's ballast or sleepers can cover another's rails.
    CMask ballast, sleepers, railMask;
    for (const std::vector<t_point> &centre : centres) {
        ballast = Union(ballast, LineMask(canvas, centre, gauge * 2.3f));
        // Sleepers at even steps of the length.
        float step = gauge * 0.62f, next = step / 2, run = 0;
        for (size_t k = 0; k + 1 < centre.size(); ++k) {
            t_point a = centre[k], b = centre[k + 1], d = Unit(a, b), n = {-d.y, d.x};
            float length = std::hypot(b.x - a.x, b.y - a.y);
            // Example: gauge 10 gives step 6.2 and a first sleeper at 3.1. A first segment 5 long
            // takes only that one, and the next segment starts at run 5 with a sleeper 4.3 along
            // it. A route with fewer than two points gets no sleepers.
            for (; next <= run + length; next += step) {
                t_point p = Along(a, d, next - run);
                sleepers = Union(sleepers, LineMask(canvas, {Along(p, n, -gauge * 0.85f), Along(p, n, gauge * 0.85f)}, gauge * 0.26f));
            }
            run += length;
        }
        railMask = Union(railMask, Union(LineMask(canvas, Offset(centre, gauge / 2), gauge * 0.2f),
                                         LineMask(canvas, Offset(centre, -gauge / 2), gauge * 0.2f)));
    }
    ui::PaintInked(canvas, ballast, Rgb(0x7D7468), gauge * 0.08f);
    Fill(canvas, sleepers, Rgb(0x5E4028));
    // Rails dilated by 0.06 gauge and painted in translucent ink leave a dark rim round the rails
    // filled next.
    Fill(canvas, Dilate(canvas, railMask, gauge * 0.06f), WithAlpha(ui::kInk, 0.8f));
    Fill(canvas, railMask, rails);
}

void PaintLocomotive(CCanvas &canvas, const t_rect &b, LocoKind kind, const t_rgba &body)
{
    // at maps box fractions to a rect, and rail is the box bottom, on which the wheels rest with
    // their centres one radius above.
    float x = b.x, y = b.y, w = b.w, h = b.h;
    float wheelR = h * 0.13f, rail = y + h;
    auto at = [&](float fx, float fy, float fw, float fh) { return t_rect{x + fx * w, y + fy * h, fw * w, fh * h}; };
    t_rgba dark = Shade(body, 0.55f);
    if (kind == LocoKind::Steam) {
        // Steam joins boiler, rear cab, chimney, dome, roof, frame and a front pilot into one
        // shape, so the ink outlines the engine once.
        CMask shape = Union(RectMask(canvas, at(0.30f, 0.38f, 0.62f, 0.36f), h * 0.12f),   // boiler
                            RectMask(canvas, at(0.04f, 0.12f, 0.30f, 0.62f), h * 0.05f));  // cab
        shape = Union(shape, RectMask(canvas, at(0.76f, 0.12f, 0.09f, 0.30f), h * 0.02f));  // chimney
        shape = Union(shape, EllipseMask(canvas, x + 0.56f * w, y + 0.38f * h, 0.07f * w, 0.09f * h));  // dome
        shape = Union(shape, RectMask(canvas, at(0.0f, 0.06f, 0.38f, 0.08f), h * 0.03f));  // cab roof
        shape = Union(shape, RectMask(canvas, at(0.02f, 0.70f, 0.94f, 0.10f)));           // frame
        shape = Union(shape, PolygonMask(canvas, std::vector<t_point>{{x + 0.92f * w, y + 0.72f * h}, {x + w, y + 0.97f * h}, {x + 0.90f * w, y + 0.97f * h}}));
        ui::PaintInked(canvas, shape, LinearGradient({0, y}, Shade(body, 1.25f), {0, y + h}, dark), h * 0.04f);
        Fill(canvas, RectMask(canvas, at(0.30f, 0.50f, 0.62f, 0.04f)), WithAlpha(ui::kBrass, 0.9f));
        Window(canvas, at(0.10f, 0.22f, 0.16f, 0.18f));
        // Adds three driving wheels at 1.45 times the radius and a smaller leading wheel; the rod
        // drawn next joins the driving centres.
        for (float fx : {0.22f, 0.42f, 0.62f})
            Wheel(canvas, x + fx * w, rail - wheelR * 1.45f, wheelR * 1.45f);
        Wheel(canvas, x + 0.82f * w, rail - wheelR, wheelR);
        Fill(canvas, LineMask(canvas, {{x + 0.22f * w, rail - wheelR * 1.45f}, {x + 0.62f * w, rail - wheelR * 1.45f}}, h * 0.05f), ui::kSteel);
        // Returns early so the code below does not paint over the steam engine.
        return;
    }
    // The electric body starts lower, at 0.26 of the height, leaving room above it for the
    // pantograph.
    CMask shape = RectMask(canvas, at(0.02f, kind == LocoKind::Electric ? 0.26f : 0.18f, 0.96f,
                                      kind == LocoKind::Electric ? 0.50f : 0.56f), h * 0.1f);
    // A diesel replaces that body with a low hood plus a taller cab at the rear.
    if (kind == LocoKind::Diesel)
        shape = Union(RectMask(canvas, at(0.10f, 0.36f, 0.86f, 0.38f), h * 0.08f), RectMask(canvas, at(0.02f, 0.12f, 0.30f, 0.62f), h * 0.08f));
    shape = Union(shape, RectMask(canvas, at(0.04f, 0.72f, 0.92f, 0.08f)));
    ui::PaintInked(canvas, shape, LinearGradient({0, y}, Shade(body, 1.25f), {0, y + h}, dark), h * 0.04f);
    Fill(canvas, RectMask(canvas, at(0.04f, 0.62f, 0.92f, 0.05f)), WithAlpha(ui::kCream, 0.85f));
    if (kind == LocoKind::Electric) {
        Window(canvas, at(0.07f, 0.34f, 0.10f, 0.14f));
        Window(canvas, at(0.83f, 0.34f, 0.10f, 0.14f));
        for (float fx : {0.28f, 0.42f, 0.56f})
            Fill(canvas, RectMask(canvas, at(fx, 0.36f, 0.08f, 0.10f)), WithAlpha(ui::kSlateDeep, 0.8f));
        // Draws the pantograph as a V rising to 0.04 of the height, with a bar across its top.
        CMask pantograph = LineMask(canvas, {{x + 0.36f * w, y + 0.26f * h}, {x + 0.50f * w, y + 0.04f * h}, {x + 0.64f * w, y + 0.26f * h}}, h * 0.04f);
        pantograph = Union(pantograph, LineMask(canvas, {{x + 0.40f * w, y + 0.04f * h}, {x + 0.60f * w, y + 0.04f * h}}, h * 0.04f));
        ui::PaintInked(canvas, pantograph, ui::kSteel, h * 0.02f);
    } else {
        Window(canvas, at(0.07f, 0.22f, 0.18f, 0.16f));
        for (float fx : {0.40f, 0.55f, 0.70f})
            Fill(canvas, RectMask(canvas, at(fx, 0.44f, 0.10f, 0.08f)), WithAlpha(ui::kSlateDeep, 0.7f));
    }
    for (float fx : {0.14f, 0.30f, 0.70f, 0.86f})
        Wheel(canvas, x + fx * w, rail - wheelR, wheelR);
}

void PaintWagon(CCanvas &canvas, const t_rect &b, WagonKind kind, const t_rgba &body)
{
    float x = b.x, y = b.y, w = b.w, h = b.h;
    float wheelR = h * 0.13f, rail = y + h;
    auto at = [&](float fx, float fy, float fw, float fh) { return t_rect{x + fx * w, y + fy * h, fw * w, fh * h}; };
    t_paint paint = LinearGradient({0, y}, Shade(body, 1.25f), {0, y + h}, Shade(body, 0.6f));
    CMask frame = RectMask(canvas, at(0.02f, 0.70f, 0.96f, 0.09f));
    if (kind == WagonKind::Tank) {
        // The tank's corner radius is half its height, so its ends come out round.
        ui::PaintInked(canvas, Union(frame, RectMask(canvas, at(0.04f, 0.20f, 0.92f, 0.50f), h * 0.25f)), paint, h * 0.04f);
        Fill(canvas, RectMask(canvas, at(0.42f, 0.10f, 0.16f, 0.12f), h * 0.03f), ui::kBrass);
        Fill(canvas, RectMask(canvas, at(0.04f, 0.30f, 0.92f, 0.05f)), WithAlpha(ui::kCream, 0.5f));
    } else if (kind == WagonKind::Open) {
        // The heaps reach from 0.18 to 0.54 of the height, and the body painted after them covers
        // everything below 0.36, so only their tops show.
        CMask load = Union(EllipseMask(canvas, x + 0.3f * w, y + 0.38f * h, 0.22f * w, 0.16f * h),
                           EllipseMask(canvas, x + 0.68f * w, y + 0.36f * h, 0.24f * w, 0.18f * h));
        Fill(canvas, load, Rgb(0x26262A));
        ui::PaintInked(canvas, Union(frame, RectMask(canvas, at(0.04f, 0.36f, 0.92f, 0.36f), h * 0.04f)), paint, h * 0.04f);
        for (float fx : {0.28f, 0.5f, 0.72f})
            Fill(canvas, RectMask(canvas, at(fx, 0.38f, 0.02f, 0.32f)), WithAlpha(ui::kInk, 0.5f));
    } else {
        ui::PaintInked(canvas, Union(frame, RectMask(canvas, at(0.04f, 0.10f, 0.92f, 0.62f), h * 0.06f)), paint, h * 0.04f);
        Fill(canvas, RectMask(canvas, at(0.38f, 0.18f, 0.24f, 0.48f), h * 0.02f), Shade(body, 0.75f));
        Fill(canvas, LineMask(canvas, {{x + 0.40f * w, y + 0.2f * h}, {x + 0.60f * w, y + 0.64f * h}}, h * 0.04f), WithAlpha(ui::kCream, 0.6f));
        Fill(canvas, LineMask(canvas, {{x + 0.60f * w, y + 0.2f * h}, {x + 0.40f * w, y + 0.64f * h}}, h * 0.04f), WithAlpha(ui::kCream, 0.6f));
    }
    for (float fx : {0.2f, 0.8f})
        Wheel(canvas, x + fx * w, rail - wheelR, wheelR);
}

void PaintHouse(CCanvas &canvas, const t_rect &b, const t_rgba &walls, const t_rgba &roof)
{
    float x = b.x, y = b.y, w = b.w, h = b.h;
    // The chimney comes first so the roof hides its base. Its top at 0.08 stays above the roof
    // slope, which is near 0.14 there.
    ui::PaintInked(canvas, RectMask(canvas, {x + 0.62f * w, y + 0.08f * h, 0.12f * w, 0.3f * h}), Rgb(0x8A4B3A), h * 0.03f);
    CMask body = RectMask(canvas, {x + 0.1f * w, y + 0.42f * h, 0.8f * w, 0.58f * h});
    // The walls start at 0.42 and the eaves drop to 0.46, so the roof overlaps the wall tops.
    ui::PaintInked(canvas, body, LinearGradient({x, 0}, walls, {x + w, 0}, Shade(walls, 0.8f)), h * 0.03f);
    CMask top = PolygonMask(canvas, std::vector<t_point>{{x, y + 0.46f * h}, {x + 0.5f * w, y + 0.04f * h}, {x + w, y + 0.46f * h}});
    ui::PaintInked(canvas, top, LinearGradient({0, y}, Shade(roof, 1.2f), {0, y + 0.46f * h}, Shade(roof, 0.8f)), h * 0.03f);
    Fill(canvas, RectMask(canvas, {x + 0.42f * w, y + 0.66f * h, 0.16f * w, 0.34f * h}, 0.02f * w), Rgb(0x5A3A22));
    Window(canvas, {x + 0.18f * w, y + 0.56f * h, 0.16f * w, 0.16f * h});
    Window(canvas, {x + 0.66f * w, y + 0.56f * h, 0.16f * w, 0.16f * h});
}

void PaintTree(CCanvas &canvas, const t_rect &b, const t_rgba &leaves)
{
    float x = b.x, y = b.y, w = b.w, h = b.h;
    // The trunk comes first, so the crown of three ellipses, lit from the upper left, covers its
    // top.
    ui::PaintInked(canvas, RectMask(canvas, {x + 0.44f * w, y + 0.55f * h, 0.12f * w, 0.45f * h}), Rgb(0x6B4A2C), h * 0.03f);
    CMask crown = EllipseMask(canvas, x + 0.5f * w, y + 0.3f * h, 0.3f * w, 0.28f * h);
    crown = Union(crown, EllipseMask(canvas, x + 0.3f * w, y + 0.5f * h, 0.22f * w, 0.2f * h));
    crown = Union(crown, EllipseMask(canvas, x + 0.7f * w, y + 0.5f * h, 0.22f * w, 0.2f * h));
    ui::PaintInked(canvas, crown, RadialGradient({x + 0.4f * w, y + 0.25f * h}, 0.6f * h, Shade(leaves, 1.35f), Shade(leaves, 0.7f)), h * 0.03f);
}

void PaintMountains(CCanvas &canvas, const t_rect &b)
{
    float x = b.x, y = b.y, w = b.w, h = b.h;
    // The back peak tops out at 0.18 of the height and is painted first. The front peak reaches
    // the box top and overlaps it.
    std::vector<t_point> back = {{x + 0.35f * w, y + h}, {x + 0.68f * w, y + 0.18f * h}, {x + w, y + h}};
    std::vector<t_point> front = {{x, y + h}, {x + 0.32f * w, y}, {x + 0.72f * w, y + h}};
    CMask backMask = PolygonMask(canvas, back), frontMask = PolygonMask(canvas, front);
    ui::PaintInked(canvas, backMask, LinearGradient({0, y}, Shade(ui::kRock, 1.1f), {0, y + h}, ui::kGrass), h * 0.03f);
    ui::PaintInked(canvas, frontMask, LinearGradient({0, y}, ui::kRock, {0, y + h}, Shade(ui::kGrass, 0.8f)), h * 0.03f);
    std::vector<t_point> snow = {{x + 0.32f * w, y}, {x + 0.45f * w, y + 0.28f * h}, {x + 0.37f * w, y + 0.24f * h},
                                 {x + 0.31f * w, y + 0.32f * h}, {x + 0.25f * w, y + 0.22f * h}, {x + 0.20f * w, y + 0.3f * h}};
    // Clipping to the front peak keeps the jagged snow inside its slopes.
    Fill(canvas, Intersect(PolygonMask(canvas, snow), frontMask), ui::kCream);
}

void PaintBridge(CCanvas &canvas, const t_rect &b)
{
    float x = b.x, y = b.y, w = b.w, h = b.h;
    Fill(canvas, RectMask(canvas, {x, y + 0.75f * h, w, 0.25f * h}, h * 0.05f), LinearGradient({0, y + 0.75f * h}, ui::kWater, {0, y + h}, Shade(ui::kWater, 0.6f)));
    CMask deck = RectMask(canvas, {x, y + 0.3f * h, w, 0.14f * h});
    CMask arches;
    for (int i = 0; i < 2; ++i) {
        float cx = x + (0.25f + 0.5f * i) * w;
        // Each pier is half the width with an elliptical arch cut from it, centred on the box
        // bottom and reaching 0.55 of the height.
        CMask pier = RectMask(canvas, {cx - 0.25f * w, y + 0.3f * h, 0.5f * w, 0.7f * h});
        arches = Union(arches, Subtract(pier, EllipseMask(canvas, cx, y + h, 0.19f * w, 0.45f * h)));
    }
    ui::PaintInked(canvas, Union(deck, arches), LinearGradient({0, y + 0.3f * h}, Rgb(0xC8B8A0), {0, y + h}, Rgb(0x806C58)), h * 0.035f);
    // The track lies at 0.22 of the height and runs 2 units past each side of the box.
    PaintRailway(canvas, {{x - 2, y + 0.22f * h}, {x + w + 2, y + 0.22f * h}}, h * 0.12f, ui::kSteel);
}

void PaintTeleport(CCanvas &canvas, float cx, float cy, float r, const t_rgba &colour)
{
    ui::PaintGlow(canvas, EllipseMask(canvas, cx, cy, r, r), WithAlpha(colour, 0.7f), r * 0.35f);
    Fill(canvas, EllipseMask(canvas, cx, cy, r, r), RadialGradient({cx, cy}, r, Mix(colour, ui::kCream, 0.7f), Shade(colour, 0.45f)));
    // Three spiral arms turning into the centre.
    for (int arm = 0; arm < 3; ++arm) {
        std::vector<t_point> spiral;
        for (int i = 0; i <= 20; ++i) {
            // The arms start 120 degrees apart at 0.95 r and wind 2.4 radians inward to 0.2 r.
            float t = i / 20.0f, a = arm * 2 * kPi / 3 + t * 2.4f;
            float radius = r * (0.95f - 0.75f * t);
            spiral.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
        }
        Fill(canvas, LineMask(canvas, spiral, r * 0.12f), WithAlpha(ui::kCream, 0.75f));
    }
    ui::PaintInked(canvas, RingMask(canvas, cx, cy, r, r * 0.16f), LinearGradient({0, cy - r}, ui::kBrassLight, {0, cy + r}, ui::kBrassDark), r * 0.05f);
}

void PaintFlag(CCanvas &canvas, const t_rect &b)
{
    float x = b.x, y = b.y, w = b.w, h = b.h;
    ui::PaintInked(canvas, RectMask(canvas, {x + 0.12f * w, y, 0.07f * w, h}, 0.03f * w), ui::kBrass, h * 0.03f);
    // The outline runs along the top edge left to right, then the bottom edge right to left, so
    // the polygon closes without crossing itself. Each edge carries one sine wave of 0.06 of the
    // height.
    std::vector<t_point> cloth;
    for (int i = 0; i <= 12; ++i) {
        float t = i / 12.0f;
        cloth.push_back({x + (0.19f + 0.78f * t) * w, y + (0.04f + 0.06f * std::sin(t * 2 * kPi)) * h});
    }
    for (int i = 12; i >= 0; --i) {
        float t = i / 12.0f;
        cloth.push_back({x + (0.19f + 0.78f * t) * w, y + (0.56f + 0.06f * std::sin(t * 2 * kPi)) * h});
    }
    CMask flag = PolygonMask(canvas, cloth);
    ui::PaintInked(canvas, flag, ui::kCream, h * 0.03f);
    CMask squares;
    // Six columns of 0.13 span the cloth's 0.78 width. The squares with an even row + column are
    // kept, shifted by the wave near their column's middle, and the Intersect below clips them to
    // the cloth.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            if ((row + column) % 2 == 0)
                squares = Union(squares, RectMask(canvas, {x + (0.19f + 0.13f * column) * w, y + (0.0f + 0.16f * row) * h + (0.06f * std::sin((0.13f * column + 0.06f) / 0.78f * 2 * kPi)) * h, 0.13f * w, 0.16f * h}));
    Fill(canvas, Intersect(squares, flag), ui::kInk);
}

void PaintStones(CCanvas &canvas, const t_rect &b)
{
    // Each row holds the centre x, centre y, radius x and radius y as box fractions. Later stones
    // overlap earlier ones.
    const float stones[][4] = {{0.25f, 0.72f, 0.24f, 0.2f}, {0.72f, 0.74f, 0.26f, 0.22f}, {0.5f, 0.5f, 0.26f, 0.24f},
                               {0.3f, 0.38f, 0.16f, 0.14f}, {0.5f, 0.82f, 0.2f, 0.15f}};
    for (const auto &s : stones) {
        float cx = b.x + s[0] * b.w, cy = b.y + s[1] * b.h, rx = s[2] * b.w, ry = s[3] * b.h;
        ui::PaintInked(canvas, EllipseMask(canvas, cx, cy, rx, ry),
                       RadialGradient({cx - rx * 0.4f, cy - ry * 0.5f}, rx * 1.6f, Shade(ui::kRock, 1.3f), Shade(ui::kRock, 0.6f)), b.h * 0.03f);
    }
}

void PaintEraser(CCanvas &canvas, const t_rect &b, bool lit)
{
    float cx = b.x + b.w / 2, cy = b.y + b.h * 0.45f, c = std::cos(-0.6f), s = std::sin(-0.6f);
    // turned rotates (u, v) by -0.6 radians about a point just above the box centre; with y
    // downward the sleeve end (positive u) rises to the right.
    auto turned = [&](float u, float v) { return t_point{cx + u * c - v * s, cy + u * s + v * c}; };
    float L = b.w * 0.42f, H = b.h * 0.24f;
    // The rubber covers u from -L to 0 and the sleeve from 0 to L.
    CMask rubber = PolygonMask(canvas, std::vector<t_point>{turned(-L, -H), turned(0, -H), turned(0, H), turned(-L, H)});
    CMask sleeve = PolygonMask(canvas, std::vector<t_point>{turned(0, -H), turned(L, -H), turned(L, H), turned(0, H)});
    if (lit)
        ui::PaintGlow(canvas, Union(rubber, sleeve), WithAlpha(ui::kAmber, 0.9f), b.h * 0.15f);
    ui::PaintInked(canvas, rubber, lit ? ui::kAmber : Rgb(0xE89A8C), b.h * 0.035f);
    ui::PaintInked(canvas, sleeve, ui::kSlateLight, b.h * 0.035f);
    Fill(canvas, LineMask(canvas, {turned(L * 0.2f, -H * 0.4f), turned(L * 0.8f, -H * 0.4f)}, H * 0.25f), WithAlpha(ui::kCream, 0.6f));
    // Adds three cream strokes below, 0.34, 0.23 and 0.12 of the width long.
    for (int i = 0; i < 3; ++i) {
        float y = b.y + b.h * (0.86f + 0.06f * i);
        Fill(canvas, LineMask(canvas, {{b.x + b.w * (0.08f + 0.05f * i), y}, {b.x + b.w * (0.42f - 0.06f * i), y}}, b.h * 0.035f),
             WithAlpha(ui::kCream, 0.7f));
    }
}

void PaintCross(CCanvas &canvas, float cx, float cy, float size, const t_rgba &colour)
{
    float d = size / 2;
    CMask cross = Union(LineMask(canvas, {{cx - d, cy - d}, {cx + d, cy + d}}, size * 0.22f),
                        LineMask(canvas, {{cx + d, cy - d}, {cx - d, cy + d}}, size * 0.22f));
    ui::PaintInked(canvas, cross, colour, size * 0.06f);
}

void PaintTick(CCanvas &canvas, float cx, float cy, float size, const t_rgba &colour)
{
    float d = size / 2;
    // Draws one stroke through three points: left of centre, a low corner, and up to the right.
    ui::PaintInked(canvas, LineMask(canvas, {{cx - d, cy}, {cx - d * 0.3f, cy + d * 0.7f}, {cx + d, cy - d * 0.8f}}, size * 0.22f),
                   colour, size * 0.06f);
}

void PaintSign(CCanvas &canvas, float cx, float cy, float size, bool plus, const t_rgba &colour)
{
    float r = size / 2;
    ui::PaintInked(canvas, EllipseMask(canvas, cx, cy, r, r), RadialGradient({cx - r * 0.3f, cy - r * 0.4f}, size, Shade(colour, 1.2f), Shade(colour, 0.6f)), size * 0.06f);
    CMask bar = LineMask(canvas, {{cx - r * 0.55f, cy}, {cx + r * 0.55f, cy}}, size * 0.16f);
    if (plus)
        bar = Union(bar, LineMask(canvas, {{cx, cy - r * 0.55f}, {cx, cy + r * 0.55f}}, size * 0.16f));
    Fill(canvas, bar, ui::kCream);
}

void PaintBomb(CCanvas &canvas, float cx, float cy, float r)
{
    // The fuse starts inside the ball's top right, heading up-right and curving 1.4 radians
    // clockwise on screen; its last point carries the spark.
    std::vector<t_point> fuse = ArcPoints({cx + r * 0.5f, cy - r * 0.85f}, -1.2f, r * 0.6f, 1.4f, 12);
    ui::PaintInked(canvas, LineMask(canvas, fuse, r * 0.12f), Rgb(0xC8A878), r * 0.05f);
    ui::PaintInked(canvas, RectMask(canvas, {cx + r * 0.2f, cy - r * 1.05f, r * 0.5f, r * 0.35f}, r * 0.06f), ui::kSteel, r * 0.06f);
    // The ball is painted after the fuse and cap, so it covers their lower ends.
    ui::PaintInked(canvas, EllipseMask(canvas, cx, cy, r, r), RadialGradient({cx - r * 0.35f, cy - r * 0.4f}, r * 1.5f, Rgb(0x5A6070), Rgb(0x101216)), r * 0.07f);
    Fill(canvas, EllipseMask(canvas, cx - r * 0.38f, cy - r * 0.4f, r * 0.2f, r * 0.14f), WithAlpha(ui::kCream, 0.7f));
    t_point spark = fuse.back();
    CMask star;
    // Four strokes at 45-degree steps, alternating 0.42 r and 0.28 r half-lengths, make an
    // eight-pointed star.
    for (int k = 0; k < 4; ++k) {
        float a = k * kPi / 4, l = r * (k % 2 ? 0.28f : 0.42f);
        star = Union(star, LineMask(canvas, {{spark.x - l * std::cos(a), spark.y - l * std::sin(a)}, {spark.x + l * std::cos(a), spark.y + l * std::sin(a)}}, r * 0.1f));
    }
    ui::PaintGlow(canvas, star, WithAlpha(ui::kAmber, 0.9f), r * 0.3f);
    Fill(canvas, star, Rgb(0xFFF2B0));
}

void PaintHammer(CCanvas &canvas, const t_rect &b)
{
    float x = b.x, y = b.y, w = b.w, h = b.h;
    ui::PaintInked(canvas, LineMask(canvas, {{x + 0.2f * w, y + 0.92f * h}, {x + 0.62f * w, y + 0.3f * h}}, w * 0.11f), Rgb(0xB07840), h * 0.03f);
    float c = std::cos(0.98f), s = std::sin(0.98f);
    t_point head = {x + 0.66f * w, y + 0.25f * h};
    // turned rotates by 0.98 radians about the head centre. The head is 2L by 2H, bevelled to 0.6
    // H at its +u end, and covers the handle's top.
    auto turned = [&](float u, float v) { return t_point{head.x + u * c - v * s, head.y + u * s + v * c}; };
    float L = 0.34f * w, H = 0.13f * h;
    ui::PaintInked(canvas, PolygonMask(canvas, std::vector<t_point>{turned(-L, -H), turned(L * 0.8f, -H), turned(L, -H * 0.6f), turned(L, H * 0.6f), turned(L * 0.8f, H), turned(-L, H)}),
                   LinearGradient({x, y}, Shade(ui::kSteel, 1.15f), {x + w, y + h * 0.5f}, Shade(ui::kSteel, 0.55f)), h * 0.03f);
}

void PaintWrench(CCanvas &canvas, const t_rect &b)
{
    float x = b.x, y = b.y, w = b.w, h = b.h;
    t_point a = {x + 0.22f * w, y + 0.8f * h}, e = {x + 0.72f * w, y + 0.3f * h};
    CMask shape = Union(LineMask(canvas, {a, e}, w * 0.13f), EllipseMask(canvas, e.x, e.y, w * 0.2f, w * 0.2f));
    shape = Union(shape, EllipseMask(canvas, a.x, a.y, w * 0.12f, w * 0.12f));
    // The slot's bottom edge and the disc's top both lie at e.y - 0.10 w, so together they cut one
    // open jaw from the large end.
    shape = Subtract(shape, RectMask(canvas, {e.x - w * 0.02f, e.y - w * 0.24f, w * 0.26f, w * 0.14f}, w * 0.03f));
    shape = Subtract(shape, EllipseMask(canvas, e.x, e.y - w * 0.02f, w * 0.08f, w * 0.08f));
    ui::PaintInked(canvas, shape, LinearGradient({x, y}, Shade(ui::kSteel, 1.2f), {x + w, y + h}, Shade(ui::kSteel, 0.55f)), h * 0.03f);
    Fill(canvas, EllipseMask(canvas, a.x, a.y, w * 0.04f, w * 0.04f), ui::kInk);
}

void PaintStopSign(CCanvas &canvas, float cx, float cy, float r)
{
    std::vector<t_point> octagon;
    // Putting the vertices at (k + 0.5) × 45 degrees gives flat edges at the top, bottom and
    // sides.
    for (int k = 0; k < 8; ++k)
        octagon.push_back({cx + r * std::cos((k + 0.5f) * kPi / 4), cy + r * std::sin((k + 0.5f) * kPi / 4)});
    ui::PaintInked(canvas, PolygonMask(canvas, octagon), RadialGradient({cx - r * 0.3f, cy - r * 0.35f}, r * 1.7f, Shade(ui::kSignalRed, 1.3f), Shade(ui::kSignalRed, 0.6f)), r * 0.06f);
    Fill(canvas, RingMask(canvas, cx, cy, r * 0.86f, r * 0.06f), WithAlpha(ui::kCream, 0.9f));
    Fill(canvas, RectMask(canvas, {cx - r * 0.55f, cy - r * 0.16f, r * 1.1f, r * 0.32f}, r * 0.05f), ui::kCream);
}

void PaintClock(CCanvas &canvas, float cx, float cy, float r)
{
    ui::PaintInked(canvas, EllipseMask(canvas, cx, cy, r, r), RadialGradient({cx - r * 0.3f, cy - r * 0.4f}, r * 1.6f, ui::kCream, Shade(ui::kCream, 0.75f)), r * 0.06f);
    Fill(canvas, RingMask(canvas, cx, cy, r * 0.92f, r * 0.1f), ui::kBrass);
    for (int k = 0; k < 12; ++k) {
        float a = k * kPi / 6;
        // Marks run from 0.7 to 0.8 r, and those with k divisible by 3 fall at 3, 6, 9 and 12
        // o'clock and are twice as thick.
        Fill(canvas, LineMask(canvas, {{cx + r * 0.7f * std::cos(a), cy + r * 0.7f * std::sin(a)}, {cx + r * 0.8f * std::cos(a), cy + r * 0.8f * std::sin(a)}}, r * (k % 3 ? 0.05f : 0.1f)), ui::kInk);
    }
    Fill(canvas, LineMask(canvas, {{cx, cy}, {cx, cy - r * 0.6f}}, r * 0.1f), ui::kInk);
    Fill(canvas, LineMask(canvas, {{cx, cy}, {cx + r * 0.42f, cy + r * 0.12f}}, r * 0.12f), ui::kInk);
    Fill(canvas, LineMask(canvas, {{cx, cy + r * 0.2f}, {cx, cy - r * 0.7f}}, r * 0.04f), ui::kSignalRed);
}

void PaintPointLever(CCanvas &canvas, const t_rect &b)
{
    float x = b.x, y = b.y, w = b.w, h = b.h;
    // Both routes leave the left edge at 0.72 of the height, one straight and one curving 0.62
    // radians upward on radius 1.4 widths.
    std::vector<std::vector<t_point>> routes = {{{x, y + 0.72f * h}, {x + w, y + 0.72f * h}},
                                                ArcPoints({x, y + 0.72f * h}, 0, w * 1.4f, -0.62f)};
    PaintRailway(canvas, routes, h * 0.14f, ui::kSteel);
    ui::PaintInked(canvas, RectMask(canvas, {x + 0.62f * w, y + 0.72f * h, 0.22f * w, 0.14f * h}, h * 0.03f), ui::kSlateLight, h * 0.02f);
    ui::PaintInked(canvas, LineMask(canvas, {{x + 0.73f * w, y + 0.76f * h}, {x + 0.9f * w, y + 0.3f * h}}, w * 0.05f), ui::kSteel, h * 0.02f);
    ui::PaintInked(canvas, EllipseMask(canvas, x + 0.9f * w, y + 0.3f * h, w * 0.07f, w * 0.07f), ui::kSignalRed, h * 0.02f);
}

void PaintHourglass(CCanvas &canvas, const t_rect &b)
{
    float x = b.x, y = b.y, w = b.w, h = b.h;
    // The glass pinches to a waist 0.08 wide at mid height.
    std::vector<t_point> glass = {{x + 0.2f * w, y + 0.1f * h}, {x + 0.8f * w, y + 0.1f * h}, {x + 0.54f * w, y + 0.5f * h},
                                  {x + 0.8f * w, y + 0.9f * h}, {x + 0.2f * w, y + 0.9f * h}, {x + 0.46f * w, y + 0.5f * h}};
    CMask body = PolygonMask(canvas, glass);
    ui::PaintInked(canvas, body, WithAlpha(ui::kCream, 0.85f), h * 0.03f);
    // The sand is the glass clipped to a band from 0.3 to 0.5 of the height and to a heap rising
    // to 0.62 in the lower bulb.
    Fill(canvas, Intersect(body, Union(RectMask(canvas, {x, y + 0.3f * h, w, 0.2f * h}), PolygonMask(canvas, std::vector<t_point>{{x + 0.5f * w, y + 0.62f * h}, {x + 0.78f * w, y + 0.9f * h}, {x + 0.22f * w, y + 0.9f * h}}))), Rgb(0xE0B060));
    ui::PaintInked(canvas, Union(RectMask(canvas, {x + 0.1f * w, y, 0.8f * w, 0.1f * h}, h * 0.03f), RectMask(canvas, {x + 0.1f * w, y + 0.9f * h, 0.8f * w, 0.1f * h}, h * 0.03f)), ui::kBrass, h * 0.03f);
}

void PaintEye(CCanvas &canvas, float cx, float cy, float width)
{
    float half = width / 2;
    std::vector<t_point> upper, lower;
    for (int i = 0; i <= 16; ++i) {
        // The lids bulge by sin(tπ) times 0.55 of the half width, 0 at the corners. The lower edge
        // is appended reversed so the outline goes round once.
        float t = i / 16.0f, x = cx - half + t * width, bulge = std::sin(t * kPi) * half * 0.55f;
        upper.push_back({x, cy - bulge});
        lower.push_back({x, cy + bulge});
    }
    std::vector<t_point> outline = upper;
    outline.insert(outline.end(), lower.rbegin(), lower.rend());
    CMask eye = PolygonMask(canvas, outline);
    ui::PaintInked(canvas, eye, ui::kCream, width * 0.03f);
    Fill(canvas, Intersect(eye, EllipseMask(canvas, cx, cy, half * 0.42f, half * 0.42f)), ui::kWater);
    Fill(canvas, EllipseMask(canvas, cx, cy, half * 0.18f, half * 0.18f), ui::kInk);
}

void PaintSparkle(CCanvas &canvas, float cx, float cy, float r)
{
    CMask star;
    for (int k = 0; k < 4; ++k) {
        float a = k * kPi / 4;
        // Each stroke is 2r long; the level and upright ones are 0.31 r thick and the diagonals
        // 0.19 r.
        star = Union(star, LineMask(canvas, {{cx - r * std::cos(a), cy - r * std::sin(a)}, {cx + r * std::cos(a), cy + r * std::sin(a)}},
                                    r * (k % 2 ? 0.19f : 0.31f)));
    }
    ui::PaintGlow(canvas, star, WithAlpha(ui::kAmber, 0.8f), r * 0.4f);
    Fill(canvas, star, ui::kCream);
}
