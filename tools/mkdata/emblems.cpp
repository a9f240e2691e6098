#include "emblems.h"

#include "pictograms.h"
#include "ui_style.h"

#include <cmath>

namespace {

using namespace ui;

// The loading bar's train, 80 x 30 on screen each: engines (entries 4 to 6) and
// wagons (7 to 9), facing right, with couplers reaching the ends of their slot so
// that the train closes up.
t_texture ProgressVehicle(int index)
{
    CCanvas canvas(80, 30, 2.2f);
    t_rect box = {3, 1, 74, 28};
    CMask couplers = Union(RectMask(canvas, {0, 21, 5, 2.5f}, 0.8f), RectMask(canvas, {75, 21, 5, 2.5f}, 0.8f));
    Fill(canvas, couplers, Rgb(0x2A2A2E));
    switch (index) {
    case 4:
        PaintLocomotive(canvas, box, LocoKind::Steam, Rgb(0x2E6A4A));
        break;
    case 5:
        PaintLocomotive(canvas, box, LocoKind::Diesel, Rgb(0xC04830));
        break;
    case 6:
        PaintLocomotive(canvas, box, LocoKind::Electric, Rgb(0x2E5C9A));
        break;
    case 7:
        PaintWagon(canvas, box, WagonKind::Box, Rgb(0x8A5A3A));
        break;
    case 8:
        PaintWagon(canvas, box, WagonKind::Tank, Rgb(0xA8AEB4));
        break;
    default:
        PaintWagon(canvas, box, WagonKind::Open, Rgb(0x5A6A4A));
        break;
    }
    return {canvas.Image().Resampled(128, 64), true};
}

// The pointer, 48 x 48 on screen, its tip in texel (0, 0).
t_texture Cursor()
{
    CCanvas canvas(48, 48, 64 / 48.0f);
    std::vector<t_point> arrow = {{0.4f, 0.4f}, {0.4f, 34}, {9, 26}, {15, 40}, {21.5f, 37}, {15.5f, 23.5f}, {27, 23.5f}};
    CMask shape = PolygonMask(canvas, arrow);
    CMask rim = Dilate(canvas, shape, 1.6f);
    Fill(canvas, Blur(canvas, rim, 2.5f, 1.5f, 2), WithAlpha(kInk, 0.5f));
    Fill(canvas, rim, kInk);
    Fill(canvas, shape, LinearGradient({0, 0}, Rgb(0xFFF6DC), {20, 36}, Rgb(0xE2CFA0)));
    Fill(canvas, Intersect(shape, PolygonMask(canvas, std::vector<t_point>{{0, 0}, {0, 12}, {8, 8}})), kAmber);
    // The tip texel is always solid ink, so that the point shows where a click lands.
    canvas.Image().At(0, 0) = kInk;
    return {canvas.Image(), true};
}

}  // namespace

void PaintNamePlate(CCanvas &canvas, CTypeface &typeface, const t_rect &box)
{
    float h = box.h;
    PaintPanel(canvas, box, h * 0.3f, h * 0.09f);
    // The badge: a wheel with two rails meeting across it.
    float cx = box.x + h * 0.55f, cy = box.y + h / 2, r = h * 0.32f;
    PaintInked(canvas, EllipseMask(canvas, cx, cy, r, r), RadialGradient({cx - r * 0.4f, cy - r * 0.4f}, r * 2, kBrassLight, kBrassDark), h * 0.02f);
    for (int k = 0; k < 6; ++k) {
        float a = k * 3.14159f / 3;
        Fill(canvas, LineMask(canvas, {{cx, cy}, {cx + r * 0.8f * std::cos(a), cy + r * 0.8f * std::sin(a)}}, r * 0.12f), kBrassDark);
    }
    Fill(canvas, RingMask(canvas, cx, cy, r * 0.82f, r * 0.14f), kBrassDark);
    PaintInked(canvas, LineMask(canvas, {{cx - r * 0.7f, cy + r * 0.6f}, {cx, cy - r * 0.7f}, {cx + r * 0.7f, cy + r * 0.6f}}, r * 0.16f), kAmber, h * 0.015f);
    float textLeft = box.x + h * 1.05f, room = box.x + box.w - h * 0.25f - textLeft;
    PaintLabel(canvas, typeface, "JUNCTIVA", textLeft + room / 2, box.y + h * 0.72f, {h * 0.44f, 0, room}, kCream);
}

bool IsEmblem(int index)
{
    return (index >= 4 && index <= 9) || index == 23 || index == 24;
}

t_texture PaintEmblem(int index, t_paint_inputs &inputs)
{
    if (index == 23)
        return Cursor();
    if (index == 24) {
        CCanvas canvas(256, 128, 2);
        PaintNamePlate(canvas, inputs.typeface, {4, 24, 248, 80});
        return {canvas.Image().Resampled(256, 128), true};
    }
    return ProgressVehicle(index);
}
