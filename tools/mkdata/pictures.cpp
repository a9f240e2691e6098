/*
 * Paints the splash, loading and closing pictures as a fixed order of fills on the canvas given.
 * The background goes down first, then scenery, a signal or a drawn plan, then dark text bands,
 * the name plate and the labels last, so each later call covers the earlier ones. Three local
 * helpers draw a semaphore signal, a landscape inside a brass porthole and a soft band for text.
 * Coordinates are in the picture's screen units. Only the editor grid works per mask pixel, and it
 * adds canvas.Origin() to its rows.
 */
#include "screen_painters.h"

#include "emblems.h"
#include "pictograms.h"
#include "scenery.h"
#include "ui_style.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace ui;

// A semaphore signal with its arm raised: "line clear".
void PaintSignal(CCanvas &canvas, float x, float foot, float height)
{
    // w is the post's width, 6% of the height. The base, arm, stripe, lamp and outlines are all
    // multiples of it, so the whole signal scales with height; height 120 gives a w of 7.2.
    float w = height * 0.06f;
    PaintInked(canvas, RectMask(canvas, {x - w / 2, foot - height, w, height}, w * 0.3f), kSteel, w * 0.3f);
    PaintInked(canvas, RectMask(canvas, {x - w * 2, foot - w, w * 4, w}, w * 0.3f), kSlateLight, w * 0.3f);
    // The arm pivots 85% of the height above the foot. Screen y grows downward, so rotating by
    // -0.7 radians tilts the arm up and to the right.
    float ay = foot - height * 0.85f, c = std::cos(-0.7f), s = std::sin(-0.7f);
    // Maps arm-local coordinates (u along the arm, v across it) to the canvas by rotating them
    // about the pivot (x, ay).
    auto turned = [&](float u, float v) { return t_point{x + u * c - v * s, ay + u * s + v * c}; };
    CMask arm = PolygonMask(canvas, std::vector<t_point>{turned(0, -w * 0.8f), turned(height * 0.45f, -w * 0.8f), turned(height * 0.45f, w * 0.8f), turned(0, w * 0.8f)});
    PaintInked(canvas, arm, kSignalRed, w * 0.3f);
    // The stripe runs from 0.32 to 0.38 of the height along the arm and spans ±w across it. That
    // is wider than the arm's ±0.8w, so it is intersected with the arm mask to clip its ends.
    Fill(canvas, Intersect(arm, PolygonMask(canvas, std::vector<t_point>{turned(height * 0.32f, -w), turned(height * 0.38f, -w), turned(height * 0.38f, w), turned(height * 0.32f, w)})), kCream);
    CMask lamp = EllipseMask(canvas, x, ay + height * 0.12f, w * 1.1f, w * 1.1f);
    // The glow goes down before the inked lamp so that the lamp sits on top of its halo.
    PaintGlow(canvas, lamp, WithAlpha(kSignalGreen, 0.9f), w * 1.5f);
    PaintInked(canvas, lamp, Rgb(0xA0F0A0), w * 0.3f);
}

// A picture inside a round brass frame, the rest of the square slate.
void PaintPorthole(CCanvas &canvas, float cx, float cy, float r, const t_landscape &land)
{
    // The scene is painted on a separate blank canvas over the porthole's bounding square. It is
    // then composited through the circle mask, so none of the scene lands outside the frame.
    CCanvas inside = canvas.Blank();
    PaintLandscape(inside, {cx - r, cy - r, 2 * r, 2 * r}, land);
    Composite(canvas, inside.Image(), EllipseMask(canvas, cx, cy, r, r));
    // The ring is centred 4% beyond the radius so that it covers the cut edge of the picture.
    CMask ring = RingMask(canvas, cx, cy, r + r * 0.04f, r * 0.09f);
    // A blurred, ink-coloured copy of the ring is laid under the brass as its shadow.
    Fill(canvas, Blur(canvas, ring, r * 0.05f, 0, r * 0.02f), WithAlpha(kInk, 0.6f));
    PaintBrass(canvas, ring, {cx - r, cy - r, 2 * r, 2 * r});
}

// A dark, softly edged band to set white text on.
void PaintTextBand(CCanvas &canvas, const t_rect &r)
{
    Fill(canvas, Blur(canvas, RectMask(canvas, r, 24), 18), WithAlpha(kSlateDeep, 0.72f));
}

}  // namespace

void PaintNameSplash(CCanvas &canvas, CTypeface &typeface)
{
    // The name plate over its badge, and what the game is.
    Fill(canvas, RectMask(canvas, {0, 0, 400, 400}), RadialGradient({200, 170}, 300, kSlate, kSlateDeep));
    PaintNamePlate(canvas, typeface, {30, 140, 340, 110});
    PaintLabel(canvas, typeface, "A model railway puzzle", 200, 300, {17, 0, 360});
}

void PaintViaductSplash(CCanvas &canvas, CTypeface &typeface)
{
    Fill(canvas, RectMask(canvas, {0, 0, 400, 400}), RadialGradient({200, 170}, 300, kSlate, kSlateDeep));
    // Evening sky 3, horizon at 55% of the porthole, railway at 68%, engine nose 80% of the way
    // across, hill seed 17.
    PaintPorthole(canvas, 200, 170, 140, {3, 0.55f, 0.68f, 0.8f, 17});
    PaintLabel(canvas, typeface, "Bring every train home", 200, 360, {19, 0, 370});
}

void PaintSignalSplash(CCanvas &canvas, CTypeface &typeface)
{
    Fill(canvas, RectMask(canvas, {0, 0, 200, 200}), RadialGradient({100, 90}, 140, kSlate, kSlateDeep));
    PaintSignal(canvas, 100, 150, 120);
    PaintLabel(canvas, typeface, "Line clear", 100, 184, {17, 0, 180});
}

void PaintGameLoading(CCanvas &canvas, CTypeface &typeface)
{
    // The loading screen writes the level's title at y 110, its state and author at
    // 160 to 230 and its description from 340 down; the bar sits at (312, 688).
    PaintLandscape(canvas, {0, 0, 1024, 768}, {4, 0.62f, 0.83f, 0.78f, 41});
    // Covers the title, state, author and description areas listed above, from y 60 to 480.
    PaintTextBand(canvas, {120, 60, 784, 420});
    // A softer band behind the loading bar. It is centred on x 512 (280 + 464 / 2) and reaches 32
    // units beyond the bar's left end at 312.
    Fill(canvas, Blur(canvas, RectMask(canvas, {280, 672, 464, 112}, 30), 16), WithAlpha(kSlateDeep, 0.6f));
    PaintLabel(canvas, typeface, "Loading", 512, 318, {16, 0, 0}, Mix(kCream, kSlateLight, 0.3f));
}

void PaintEditorLoading(CCanvas &canvas, CTypeface &typeface)
{
    // A plan on the drafting board: the railway of a layout seen from above.
    Fill(canvas, RectMask(canvas, {0, 0, 1024, 768}), RadialGradient({512, 360}, 700, Rgb(0x2C4A6E), Rgb(0x142238)));
    // Squares of 32, every fourth line heavier.
    CMask grid(0, 0, canvas.Image().Width(), canvas.Image().Height());
    // Returns the grid's coverage from 0 to 1 at coordinate p. toLine is the distance to the
    // nearest multiple of 32 and toMajor the distance to the nearest multiple of 128. At p = 32.5,
    // toLine is 0.5, giving 0.3. At p = 128.5, toMajor is 0.5, giving 0.7, so major lines are
    // stronger and wider.
    auto line = [](float p) {
        float toLine = 16 - std::abs(std::fmod(p, 32.0f) - 16), toMajor = 64 - std::abs(std::fmod(p, 128.0f) - 64);
        return std::max(std::clamp(0.8f - toLine, 0.0f, 1.0f), std::clamp(1.2f - toMajor, 0.0f, 1.0f));
    };
    // Each pixel takes the stronger of its column's and its row's line. Rows add canvas.Origin()
    // so that lines continue across the bands of a banded picture.
    for (int y = 0; y < grid.Height(); ++y)
        for (int x = 0; x < grid.Width(); ++x)
            grid.Local(x, y) = std::max(line(x + 0.5f), line(y + canvas.Origin() + 0.5f));
    Fill(canvas, grid, WithAlpha(Rgb(0x9CC4F0), 0.25f));
    // An oval with a passing loop and a siding, drawn in chalk.
    std::vector<std::vector<t_point>> plan;
    std::vector<t_point> oval;
    // Takes 97 points from angle 0 to about 2π. The last point repeats the first, which closes the
    // oval around (512, 470) with radii 330 and 170.
    for (int i = 0; i <= 96; ++i) {
        float a = i / 96.0f * 6.2832f;
        float x = 512 + 330 * std::cos(a), y = 470 + 170 * std::sin(a);
        oval.push_back({x, y});
    }
    plan.push_back(oval);
    plan.push_back(ArcPoints({300, 640}, 0.08f, 300, -0.35f));
    plan.push_back({{620, 300}, {760, 300}, {860, 250}});
    for (const std::vector<t_point> &line : plan) {
        // Each centre line becomes two rails, offset 7 units to either side of it.
        for (float side : {-7.0f, 7.0f}) {
            std::vector<t_point> rail;
            for (size_t k = 0; k < line.size(); ++k) {
                // The direction at each point comes from its two neighbours; at either end it
                // falls back to the point itself.
                t_point a = line[k > 0 ? k - 1 : k], b = line[k + 1 < line.size() ? k + 1 : k];
                // The length is floored at 1e-6 so that coincident neighbours cannot divide by
                // zero.
                float dx = b.x - a.x, dy = b.y - a.y, l = std::max(std::hypot(dx, dy), 1e-6f);
                // Offsets along the unit normal (-dy, dx) / l. For a line heading right (dy = 0),
                // side 7 moves the rail 7 units down.
                rail.push_back({line[k].x - dy / l * side, line[k].y + dx / l * side});
            }
            Fill(canvas, LineMask(canvas, rail, 2.2f), WithAlpha(Rgb(0xE8F2FF), 0.85f));
        }
    }
    PaintNamePlate(canvas, typeface, {262, 90, 500, 130});
    PaintLabel(canvas, typeface, "Scene editor", 512, 285, {30, 0, 0}, kCream);
}

void PaintLastPicture(CCanvas &canvas, CTypeface &typeface)
{
    // Evening sky again, with the engine's nose near the right edge at 95% of the width.
    PaintLandscape(canvas, {0, 0, 1024, 768}, {3, 0.6f, 0.8f, 0.95f, 53});
    PaintTextBand(canvas, {200, 120, 624, 300});
    PaintNamePlate(canvas, typeface, {312, 150, 400, 104});
    PaintLabel(canvas, typeface, "Thank you for playing", 512, 320, {30, 0, 0});
    PaintLabel(canvas, typeface, "Click to leave", 512, 380, {16, 0, 0}, Mix(kCream, kAmber, 0.4f));
}
