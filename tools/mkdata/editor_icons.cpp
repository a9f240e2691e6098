/*
 * Paints the editor's icons: each is a pictogram drawn in layout units, which PaintIcon combines
 * with a text label into a texture. PaintEditorIcon picks the icon by index: brush sizes and
 * elevation levels are built from small parameter tables, sky views are shaded pixel by pixel from
 * SkyColour, and every other icon comes from a static map of labels and pictogram lambdas. The
 * ground, arrow, folder and track-segment helpers are shared by several map entries. IsEditorIcon
 * accepts exactly the indices that PaintEditorIcon handles.
 */
#include "editor_icons.h"

#include "icons.h"
#include "pictograms.h"
#include "sky.h"
#include "ui_style.h"

#include <cmath>
#include <map>

namespace {

using namespace ui;

// One map entry: the label PaintIcon shows and the pictogram it draws; look is Normal unless an
// entry sets it.
struct t_icon {
    const char *label;
    t_pictogram pictogram;
    IconLook look = IconLook::Normal;
};

// A lump of ground across the box whose top follows the profile (0 bottom, 1 top).
void PaintGround(CCanvas &canvas, const t_rect &box, float (*profile)(float))
{
    // Starts at the bottom-left corner and ends at the bottom-right, so the closed polygon is the
    // area under 33 profile samples. For Mound at t = 0.5 in box {14, 40, 100, 46}, the profile is
    // 0.75 and the point lies at y = 40 + 46 * 0.25 = 51.5.
    std::vector<t_point> outline = {{box.x, box.y + box.h}};
    for (int i = 0; i <= 32; ++i) {
        float t = i / 32.0f;
        outline.push_back({box.x + t * box.w, box.y + box.h * (1 - profile(t))});
    }
    outline.push_back({box.x + box.w, box.y + box.h});
    // The gradient runs from the box's top edge to its bottom, lighter grass above earth, whatever
    // height the profile actually reaches.
    PaintInked(canvas, PolygonMask(canvas, outline), LinearGradient({0, box.y}, Shade(kGrass, 1.2f), {0, box.y + box.h}, kEarth), 2);
}

// A bell centred on the middle of the box. It rises from about 0.20 at the ends to 0.75 at t =
// 0.5.
float Mound(float t)
{
    return 0.15f + 0.6f * std::exp(-std::pow((t - 0.5f) * 3.2f, 2.0f));
}

// An inverted bell, about 0.65 at the ends and dipping to 0.2 in the middle.
float Hollow(float t)
{
    return 0.7f - 0.5f * std::exp(-std::pow((t - 0.5f) * 3.0f, 2.0f));
}

float Plateau(float t)
{
    // The bell would peak at 0.9, but the cap cuts it off at 0.55. This leaves a flat top wherever
    // the bell exceeds 0.55.
    return std::min(0.15f + 0.75f * std::exp(-std::pow((t - 0.5f) * 2.6f, 2.0f)), 0.55f);
}

float Rough(float t)
{
    // A low bell plus ripples from |sin(23t)|. The ripples are weighted by 1 - |t - 0.5|, so they
    // are full height in the middle and half height at the ends.
    return 0.25f + 0.35f * std::exp(-std::pow((t - 0.5f) * 2.5f, 2.0f)) + 0.22f * std::abs(std::sin(t * 23.0f)) * (1 - std::abs(t - 0.5f));
}

void PaintVerticalArrow(CCanvas &canvas, float x, float from, float to)
{
    // The glow is painted before the ink, so the inked arrow sits on top of its halo. from and to
    // are y values, so the arrow points up when to is smaller.
    CMask arrow = ArrowMask(canvas, {x, from}, {x, to}, 9, 14);
    PaintGlow(canvas, arrow, WithAlpha(kAmber, 0.6f), 6);
    PaintInked(canvas, arrow, kAmber, 2);
}

// Folder with an arrow leaving it (load) or entering it (save).
void PaintFolder(CCanvas &canvas, bool into)
{
    // The folder body is drawn first, then the tab polygon over it along the top edge.
    PaintInked(canvas, RectMask(canvas, {24, 46, 80, 40}, 5), LinearGradient({0, 46}, Rgb(0xE0B860), {0, 86}, Rgb(0xA07830)), 2);
    PaintInked(canvas, PolygonMask(canvas, std::vector<t_point>{{24, 50}, {24, 40}, {50, 40}, {56, 46}, {104, 46}, {104, 50}}),
               Rgb(0xC8A050), 2);
    // Saving runs the arrow from y 14 down into the folder at 62. Loading runs it from 66 up out
    // to 14. The arrow is drawn last, so it lies over the folder.
    CMask arrow = into ? ArrowMask(canvas, {64, 14}, {64, 62}, 12, 18) : ArrowMask(canvas, {64, 66}, {64, 14}, 12, 18);
    PaintGlow(canvas, arrow, WithAlpha(kAmber, 0.6f), 6);
    PaintInked(canvas, arrow, kAmber, 2);
}

// A short curve of track, for the extended editor's icons; copies shift it.
void PaintSegment(CCanvas &canvas, float dx, float dy, float scale = 1)
{
    // dx and dy shift the arc's start point. scale multiplies both the third ArcPoints argument
    // and the track width, so shrunken copies stay in proportion.
    std::vector<t_point> curve = ArcPoints({20 + dx, 76 + dy}, -0.9f, 70 * scale, 1.3f);
    PaintRailway(canvas, curve, 9 * scale, kSteel);
}

// The view of one sky towards its brightest quarter, as the sky chooser shows it.
void PaintSkyView(CCanvas &canvas, int sky)
{
    // The window lies in the 128-unit-square icon area that the ground strip below also clips
    // against.
    t_rect view = {12, 12, 104, 76};
    CImage &image = canvas.Image();
    CMask window = RectMask(canvas, view, 8);
    // Each image pixel is visited and weighted by the window's coverage, so the sky reaches only
    // the rounded window and is antialiased at its edge.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            float c = window.At(x, y);
            if (c <= 0)
                continue;
            // Azimuth across the window, elevation from a little below the horizon up.
            float az = 0.9f + (x - 64) / 64.0f * 0.9f, el = 0.75f - (y - view.y) / view.h * 0.85f;
            // A unit direction with y up: el = 0 gives a horizontal view, and az turns it around
            // the vertical. At x = 64 the azimuth is 0.9; at the window's top row (y = 12) the
            // elevation is 0.75, and at its bottom (y = 88) it is -0.10.
            float d[3] = {std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az)};
            BlendOver(image.At(x, y), SkyColour(sky, d), c);
        }
    // The inner Subtract is everything outside the window. Removing that from the strip y 72..88
    // leaves the strip only inside the window. Sky 5 (labelled Night) gets the darkest grass and
    // sky 7 (Storm) a darker shade than the rest.
    Fill(canvas, Subtract(RectMask(canvas, {view.x, 72, view.w, 16}), Subtract(RectMask(canvas, {0, 0, 128, 128}), window)),
         WithAlpha(Shade(kGrass, sky == 5 ? 0.2f : sky == 7 ? 0.45f : 0.8f), 1));
    // The window grown by 2 units on each side, minus the window itself, is a 2-unit rim used as
    // the frame.
    PaintInked(canvas, Subtract(RectMask(canvas, {view.x - 2, view.y - 2, view.w + 4, view.h + 4}, 10), window), kBrass, 1);
}

const std::map<int, t_icon> &Icons()
{
    // Built once, on the first call, and keyed by icon index. Every pictogram ignores the rect it
    // is passed and draws at fixed layout coordinates.
    static const std::map<int, t_icon> icons = {
        {12, {"Terrain", [](CCanvas &c, const t_rect &) { PaintMountains(c, {18, 18, 92, 66}); }}},
        {13, {"Track", [](CCanvas &c, const t_rect &) { PaintRailway(c, ArcPoints({14, 80}, -0.25f, 90, -1.1f), 12, kSteel); }}},
        {14, {"Objects",
              [](CCanvas &c, const t_rect &) {
                  PaintTree(c, {62, 16, 48, 70}, kGrass);
                  PaintHouse(c, {18, 34, 54, 52}, Rgb(0xE8D8B0), Rgb(0xB04A30));
              }}},
        {15, {"Trains", [](CCanvas &c, const t_rect &) { PaintLocomotive(c, {14, 34, 100, 50}, LocoKind::Diesel, Rgb(0xC04830)); }}},
        {16, {"Simulate",
              [](CCanvas &c, const t_rect &) {
                  PaintRailway(c, {{8, 78}, {120, 78}}, 10, kSteel);
                  CMask play = PolygonMask(c, std::vector<t_point>{{46, 16}, {90, 42}, {46, 68}});
                  PaintGlow(c, play, WithAlpha(kAmber, 0.6f), 6);
                  PaintInked(c, play, kAmber, 2.5f);
              }}},
        {17, {"Campaign",
              [](CCanvas &c, const t_rect &) {
                  std::vector<t_point> route = {{24, 80}, {40, 60}, {62, 70}, {80, 44}, {98, 34}};
                  // Four legs between five route points, with three dashes per leg. Each dash
                  // starts at 0, 1/3 or 2/3 of the leg and is 0.18 of the leg long. On the first
                  // leg the first dash runs from (24, 80) to (26.88, 76.4).
                  for (size_t k = 0; k + 1 < route.size(); ++k)
                      for (int s = 0; s < 3; ++s) {
                          float t0 = s / 3.0f, t1 = t0 + 0.18f;
                          t_point a = route[k], b = route[k + 1];
                          Fill(c, LineMask(c, {{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}, {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1}}, 4), kCream);
                      }
                  PaintFlag(c, {86, 14, 30, 34});
                  PaintInked(c, EllipseMask(c, 24, 80, 6, 6), kAmber, 2);
              }}},
        {18, {"Shapes",
              [](CCanvas &c, const t_rect &) {
                  std::vector<t_point> lake = {{22, 50}, {44, 22}, {78, 28}, {106, 46}, {92, 78}, {52, 84}};
                  PaintInked(c, PolygonMask(c, lake), LinearGradient({0, 22}, Shade(kWater, 1.3f), {0, 84}, kWater), 2);
                  // A 10-unit handle square is drawn on each vertex of the lake outline.
                  for (const t_point &p : lake)
                      PaintInked(c, RectMask(c, {p.x - 5, p.y - 5, 10, 10}, 2), kAmber, 1.5f);
              }}},
        {19, {"Items",
              [](CCanvas &c, const t_rect &) {
                  PaintInked(c, RectMask(c, {34, 16, 60, 72}, 5), kCream, 2);
                  PaintInked(c, RectMask(c, {50, 11, 28, 10}, 3), kBrass, 1.5f);
                  // Rows at y = 36, 53 and 70, each with a tick followed by a text-like line.
                  for (int row = 0; row < 3; ++row) {
                      float y = 36 + row * 17;
                      PaintTick(c, 46, y, 11, kSignalGreen);
                      Fill(c, LineMask(c, {{58, y}, {84, y}}, 5), kSlate);
                  }
              }}},
        {29, {"Load", [](CCanvas &c, const t_rect &) { PaintFolder(c, false); }}},
        {30, {"Save", [](CCanvas &c, const t_rect &) { PaintFolder(c, true); }}},
        {31, {"Delete", [](CCanvas &c, const t_rect &) { PaintEraser(c, {20, 14, 88, 72}, false); }}},
        {32, {"Delete", [](CCanvas &c, const t_rect &) { PaintEraser(c, {20, 14, 88, 72}, true); }, IconLook::Lit}},
        {33, {"Clear",
              [](CCanvas &c, const t_rect &) {
                  PaintInked(c, PolygonMask(c, std::vector<t_point>{{38, 30}, {90, 30}, {84, 86}, {44, 86}}),
                             LinearGradient({38, 0}, kSteel, {90, 0}, Shade(kSteel, 0.6f)), 2);
                  PaintInked(c, RectMask(c, {32, 20, 64, 9}, 3), kSteel, 2);
                  PaintInked(c, RectMask(c, {54, 13, 20, 8}, 3), kSteel, 2);
                  // Three half-alpha grooves down the bin body, drawn after it so they lie on top.
                  for (float x : {52.0f, 64.0f, 76.0f})
                      Fill(c, LineMask(c, {{x, 38}, {x, 78}}, 3), WithAlpha(kInk, 0.5f));
              }}},
        {63, {"Raise",
              [](CCanvas &c, const t_rect &) {
                  PaintGround(c, {14, 40, 100, 46}, Mound);
                  PaintVerticalArrow(c, 64, 52, 12);
              }}},
        {64, {"Lower",
              [](CCanvas &c, const t_rect &) {
                  PaintGround(c, {14, 40, 100, 46}, Hollow);
                  PaintVerticalArrow(c, 64, 12, 60);
              }}},
        {65, {"Flatten",
              [](CCanvas &c, const t_rect &) {
                  PaintGround(c, {14, 34, 100, 52}, Plateau);
                  // The two arrows share their tail at x = 64. They are joined before inking, so
                  // the doubled arrow is inked as one shape.
                  CMask line = Union(ArrowMask(c, {64, 40}, {16, 40}, 5, 10), ArrowMask(c, {64, 40}, {112, 40}, 5, 10));
                  PaintInked(c, line, kAmber, 2);
              }}},
        {66, {"Smooth",
              [](CCanvas &c, const t_rect &) {
                  std::vector<t_point> jag, smooth;
                  // 13 points 8 units apart from x 16 to 112, alternating between y 42 (even i)
                  // and y 24 (odd i).
                  for (int i = 0; i <= 12; ++i)
                      jag.push_back({16 + i * 8.0f, 34 + ((i % 2) ? -10.0f : 8.0f)});
                  // 41 points from x 16 to 112 tracing one full sine period (6.283 is about two
                  // pi) with amplitude 8 around y = 70.
                  for (int i = 0; i <= 40; ++i)
                      smooth.push_back({16 + i * 2.4f, 70 - 8 * std::sin(i / 40.0f * 6.283f)});
                  PaintInked(c, LineMask(c, jag, 4), kRock, 1.5f);
                  PaintInked(c, LineMask(c, smooth, 6), kAmber, 2);
              }}},
        {67, {"Blur",
              [](CCanvas &c, const t_rect &) {
                  const t_rgba colours[3] = {kGrass, kEarth, kWater};
                  const t_point at[3] = {{48, 40}, {78, 42}, {62, 66}};
                  // Three overlapping blurred discs. Later fills paint over earlier ones, so water
                  // lies on top of earth and earth on top of grass.
                  for (int i = 0; i < 3; ++i)
                      Fill(c, Blur(c, EllipseMask(c, at[i].x, at[i].y, 20, 20), 14), colours[i]);
              }}},
        {68, {"Rough", [](CCanvas &c, const t_rect &) { PaintGround(c, {14, 18, 100, 68}, Rough); }}},
        {69, {"Paint",
              [](CCanvas &c, const t_rect &) {
                  Fill(c, LineMask(c, {{18, 76}, {40, 66}, {62, 74}, {84, 62}}, 12), kGrass);
                  PaintInked(c, LineMask(c, {{96, 16}, {72, 48}}, 8), Rgb(0xA07040), 2);
                  PaintInked(c, RectMask(c, {62, 46, 16, 12}, 2), kSteel, 2);
                  PaintInked(c, PolygonMask(c, std::vector<t_point>{{62, 56}, {78, 56}, {74, 70}, {64, 74}}), kGrass, 2);
              }}},
        {70, {"New",
              [](CCanvas &c, const t_rect &) {
                  std::vector<t_point> plane = {{14, 74}, {44, 46}, {114, 46}, {84, 74}};
                  PaintInked(c, PolygonMask(c, plane), LinearGradient({0, 46}, Shade(kGrass, 1.2f), {0, 74}, kGrass), 2);
                  // i = 1..3 gives t = 1/4, 1/2, 3/4. The first line runs parallel to the front
                  // edge, stepping back up the slanted side; the second runs parallel to the
                  // sides, stepping along the front. At t = 1/2 the lines are (29, 60)-(99, 60)
                  // and (49, 74)-(79, 46).
                  for (int i = 1; i < 4; ++i) {
                      float t = i / 4.0f;
                      Fill(c, LineMask(c, {{14 + 30 * t, 74 - 28 * t}, {84 + 30 * t, 74 - 28 * t}}, 1.2f), WithAlpha(kCream, 0.5f));
                      Fill(c, LineMask(c, {{14 + 70 * t, 74}, {44 + 70 * t, 46}}, 1.2f), WithAlpha(kCream, 0.5f));
                  }
                  PaintSparkle(c, 64, 28, 16);
              }}},
        {71, {"Texture",
              [](CCanvas &c, const t_rect &) {
                  const t_rgba colours[3] = {kGrass, kEarth, kRock};
                  // Each swatch moves right 32 and down 8 while its height shrinks by 8, so all
                  // three bottoms line up at y = 76.
                  for (int i = 0; i < 3; ++i)
                      PaintInked(c, RectMask(c, {18 + i * 32.0f, 22 + i * 8.0f, 30, 54 - i * 8.0f}, 3), colours[i], 2);
                  PaintSparkle(c, 100, 24, 13);
              }}},
        {130, {"Start",
               [](CCanvas &c, const t_rect &) {
                   PaintInked(c, EllipseMask(c, 64, 50, 34, 34), RadialGradient({54, 38}, 60, Shade(kSignalGreen, 1.3f), Shade(kSignalGreen, 0.6f)), 2);
                   Fill(c, PolygonMask(c, std::vector<t_point>{{54, 32}, {82, 50}, {54, 68}}), kCream);
               }}},
        {131, {"Stop",
               [](CCanvas &c, const t_rect &) {
                   std::vector<t_point> octagon;
                   // The eight vertices lie on radius 35, with angles offset by half a step of
                   // about pi/4. The offset gives the octagon flat top, bottom and side edges
                   // instead of points there.
                   for (int k = 0; k < 8; ++k)
                       octagon.push_back({64 + 35 * std::cos((k + 0.5f) * 0.785f), 50 + 35 * std::sin((k + 0.5f) * 0.785f)});
                   PaintInked(c, PolygonMask(c, octagon), RadialGradient({54, 38}, 60, Shade(kSignalRed, 1.3f), Shade(kSignalRed, 0.6f)), 2);
                   Fill(c, RectMask(c, {48, 34, 32, 32}, 3), kCream);
               }}},
        {277, {"Extended",
               [](CCanvas &c, const t_rect &) {
                   std::vector<t_point> curve;
                   // 41 points from x 18 to 110. The curve starts at y 62, rises by up to 34 in
                   // the middle and drifts 10 lower towards the end, finishing at y 72.
                   for (int i = 0; i <= 40; ++i) {
                       float t = i / 40.0f;
                       curve.push_back({18 + 92 * t, 62 - 34 * std::sin(t * 3.1416f) + 10 * t});
                   }
                   PaintRailway(c, curve, 10, kSteel);
                   // Both endpoints of the curve get a round amber marker.
                   for (const t_point &p : {curve.front(), curve.back()})
                       PaintInked(c, EllipseMask(c, p.x, p.y, 7, 7), kAmber, 2);
               }}},
        {278, {"Pieces",
               [](CCanvas &c, const t_rect &) {
                   PaintRailway(c, {{16, 74}, {60, 74}}, 9, kSteel);
                   PaintRailway(c, ArcPoints({68, 74}, 0, 60, -1.0f), 9, kSteel);
                   PaintRailway(c, {{20, 30}, {70, 30}}, 9, kSteel);
               }}},
        {279, {"Radius+",
               [](CCanvas &c, const t_rect &) {
                   PaintSegment(c, 0, 4);
                   PaintSign(c, 92, 30, 30, true, kAmberDeep);
               }}},
        {280, {"Radius-",
               [](CCanvas &c, const t_rect &) {
                   PaintSegment(c, 0, 4);
                   PaintSign(c, 92, 30, 30, false, kAmberDeep);
               }}},
        {281, {"Store",
               [](CCanvas &c, const t_rect &) {
                   PaintSegment(c, 0, 4);
                   PaintTick(c, 92, 30, 30, kSignalGreen);
               }}},
        {282, {"StoreAll",
               [](CCanvas &c, const t_rect &) {
                   // Two smaller copies of the segment, offset diagonally, stand for "all".
                   PaintSegment(c, -6, -8, 0.8f);
                   PaintSegment(c, 8, 8, 0.8f);
                   PaintTick(c, 94, 28, 30, kSignalGreen);
               }}},
        {283, {"Delete",
               [](CCanvas &c, const t_rect &) {
                   PaintSegment(c, 0, 4);
                   PaintCross(c, 92, 30, 26, kSignalRed);
               }}},
        {284, {"Del. all",
               [](CCanvas &c, const t_rect &) {
                   PaintSegment(c, -6, -8, 0.8f);
                   PaintSegment(c, 8, 8, 0.8f);
                   PaintCross(c, 94, 28, 26, kSignalRed);
               }}},
    };
    return icons;
}

// The brush sizes' squares and the elevation levels' gauges, numbered.
t_texture PaintBrushIcon(int size, t_paint_inputs &inputs)
{
    std::string label = "Size " + std::to_string(size);
    return {PaintIcon(inputs.typeface, label,
                      [size](CCanvas &c, const t_rect &) {
                          // half grows with the brush size: size 3 gives 10.35 and size 21 gives
                          // 36.45, a square about 73 units across.
                          float half = 6 + size * 1.45f;
                          CMask square = RectMask(c, {64 - half, 50 - half, 2 * half, 2 * half}, 3);
                          Fill(c, square, RadialGradient({64, 50}, half * 1.4f, WithAlpha(kAmber, 0.95f), WithAlpha(kAmberDeep, 0.1f)));
                          // The inner rect is inset 2 units at its top-left and 4 units smaller,
                          // so subtracting it leaves a 2-unit rim. The rim is inked in cream over
                          // the gradient square.
                          PaintInked(c, Subtract(square, RectMask(c, {66 - half, 52 - half, 2 * half - 4, 2 * half - 4}, 2)), kCream, 1);
                      }),
            true};
}

t_texture PaintLevelIcon(int level, t_paint_inputs &inputs)
{
    // The long label is used only for levels below 10; of the levels used, only 5 gets it.
    std::string label = level < 10 ? "Level " + std::to_string(level) : "Lvl " + std::to_string(level);
    // fraction maps level 0..450 onto 0.1..0.9: level 5 gives about 0.109 and level 450 gives 0.9.
    float fraction = 0.1f + 0.8f * level / 450.0f;
    return {PaintIcon(inputs.typeface, label,
                      [fraction](CCanvas &c, const t_rect &) {
                          // The ground top rises as fraction grows: 0.9 gives y = 84 - 59.4 =
                          // 24.6, and 0.109 gives about 76.8.
                          float top = 84 - fraction * 66;
                          std::vector<t_point> ground = {{16, 86}, {16, 80}, {30, top}, {78, top}, {98, 80}, {98, 86}};
                          PaintInked(c, PolygonMask(c, ground), LinearGradient({0, top}, Shade(kGrass, 1.2f), {0, 86}, kEarth), 2);
                          PaintInked(c, RectMask(c, {104, 16, 8, 70}, 2), kCream, 1.5f);
                          // Six gauge ticks every 12 units from y 20 down to y 80.
                          for (int i = 0; i < 6; ++i)
                              Fill(c, LineMask(c, {{104, 20 + i * 12.0f}, {109, 20 + i * 12.0f}}, 1.5f), kInk);
                          // The arrow points from the right edge towards the gauge at the ground's
                          // height.
                          PaintInked(c, ArrowMask(c, {126, top}, {106, top}, 5, 9), kAmber, 1.5f);
                      }),
            true};
}

}  // namespace

// The same index set that PaintEditorIcon serves: 12-19, 29-33, 63-71, 130, 131 and 277-284 from
// the map, 72-76 brushes, 77-81 levels and 245-251 skies.
bool IsEditorIcon(int index)
{
    return (index >= 12 && index <= 19) || (index >= 29 && index <= 33) || (index >= 63 && index <= 81) ||
           index == 130 || index == 131 || (index >= 245 && index <= 251) || (index >= 277 && index <= 284);
}

t_texture PaintEditorIcon(int index, t_paint_inputs &inputs)
{
    static const int kBrushSizes[5] = {3, 6, 10, 15, 21};
    static const int kLevels[5] = {5, 100, 200, 300, 450};
    static const char *const kSkyNames[kSkyCount] = {"Noon", "Clouds", "Evening", "Day", "Night", "Haze", "Storm"};
    // Brush sizes and levels are checked before the map lookup, because their indices are not keys
    // in the map.
    if (index >= 72 && index <= 76)
        return PaintBrushIcon(kBrushSizes[index - 72], inputs);
    if (index >= 77 && index <= 81)
        return PaintLevelIcon(kLevels[index - 77], inputs);
    if (index >= 245 && index <= 251) {
        // Indices 245..251 give skies 1..7. The name array is indexed from zero, hence sky - 1.
        int sky = index - 244;
        return {PaintIcon(inputs.typeface, kSkyNames[sky - 1], [sky](CCanvas &c, const t_rect &) { PaintSkyView(c, sky); }), true};
    }
    // map::at throws std::out_of_range for an index that has no entry. Every index IsEditorIcon
    // accepts either has an entry or was handled by an earlier branch.
    const t_icon &icon = Icons().at(index);
    return {PaintIcon(inputs.typeface, icon.label, icon.pictogram, icon.look), true};
}
