/*
 * Defines the interface palette and the painting helpers built on it. Each helper is a fixed
 * sequence of Fill calls on masks, so later fills cover earlier ones. PaintPanel layers a shadow,
 * the brass frame, an ink line, the slate body and its edge shading. PaintInked lays a blurred
 * shadow, an ink rim and then the fill, and PaintLabel inks text through it.
 */
#include "ui_style.h"

#include <algorithm>

namespace ui {

const t_rgba kSlateLight = Rgb(0x5C7391);
const t_rgba kSlate = Rgb(0x3E5270);
const t_rgba kSlateDark = Rgb(0x2A3850);
const t_rgba kSlateDeep = Rgb(0x1A2333);
const t_rgba kBrassLight = Rgb(0xF2D890);
const t_rgba kBrass = Rgb(0xC09A48);
const t_rgba kBrassDark = Rgb(0x6A4E1E);
const t_rgba kCream = Rgb(0xF4EBD2);
const t_rgba kAmber = Rgb(0xFFB640);
const t_rgba kAmberDeep = Rgb(0xE07A10);
const t_rgba kInk = Rgb(0x121821);
const t_rgba kGrass = Rgb(0x6E9A3C);
const t_rgba kEarth = Rgb(0x8C6A42);
const t_rgba kRock = Rgb(0x8E8E88);
const t_rgba kWater = Rgb(0x3C82B4);
const t_rgba kSignalRed = Rgb(0xD83A2A);
const t_rgba kSignalGreen = Rgb(0x4CB85A);
const t_rgba kSteel = Rgb(0xB8C0C8);

void PaintSlate(CCanvas &canvas, const CMask &shape, const t_rect &box, float lift)
{
    // A lift of 0 gives the plain slate gradient. A lift of 1 runs from cream at the top to mid
    // slate at the bottom.
    t_rgba top = Mix(kSlateLight, kCream, lift), bottom = Mix(kSlateDark, kSlate, lift);
    Fill(canvas, shape, LinearGradient({0, box.y}, top, {0, box.y + box.h}, bottom));
}

void PaintBrass(CCanvas &canvas, const CMask &shape, const t_rect &box)
{
    // Two bands of light, as on a turned brass rim.
    float y0 = box.y, h = box.h;
    Fill(canvas, shape, [=](float, float y) {
        // t is the height within the box, clamped to 0..1. For example, t = 0.5 falls in the
        // middle band and lies 0.6 of the way from brass to brass mixed 40% towards its light
        // tone.
        float t = std::clamp((y - y0) / h, 0.0f, 1.0f);
        if (t < 0.35f)
            return Mix(kBrassLight, kBrass, t / 0.35f);
        if (t < 0.6f)
            return Mix(kBrass, Mix(kBrass, kBrassLight, 0.4f), (t - 0.35f) / 0.25f);
        return Mix(Mix(kBrass, kBrassLight, 0.4f), kBrassDark, (t - 0.6f) / 0.4f);
    });
}

void PaintPanel(CCanvas &canvas, const t_rect &rect, float radius, float edge)
{
    CMask outer = RectMask(canvas, rect, radius);
    t_rect inner = {rect.x + edge, rect.y + edge, rect.w - 2 * edge, rect.h - 2 * edge};
    // The inner radius is clamped at zero, so a frame wider than the corner radius gives square
    // inner corners.
    float innerRadius = std::max(radius - edge, 0.0f);
    CMask body = RectMask(canvas, inner, innerRadius);
    // The shadow is painted first so that the brass frame covers all of it but its spill.
    Fill(canvas, Blur(canvas, outer, edge * 0.8f, 0, edge * 0.3f), WithAlpha(kInk, 0.45f));
    PaintBrass(canvas, outer, rect);
    // Subtracting a copy 0.6 smaller on each side leaves a thin ink line around the frame's outer
    // edge.
    Fill(canvas, Subtract(outer, RectMask(canvas, {rect.x + 0.6f, rect.y + 0.6f, rect.w - 1.2f, rect.h - 1.2f}, radius)),
         WithAlpha(kInk, 0.8f));
    PaintSlate(canvas, body, inner);
    // A shadow under the brass lip and a faint light at the panel's foot.
    CMask lip = Subtract(body, RectMask(canvas, {inner.x, inner.y + edge * 0.5f, inner.w, inner.h}, innerRadius));
    Fill(canvas, Blur(canvas, lip, edge * 0.5f), WithAlpha(kSlateDeep, 0.6f));
    // The body minus itself shifted up by one unit leaves a one-unit strip along its bottom edge.
    Fill(canvas, Subtract(body, RectMask(canvas, {inner.x, inner.y - 1, inner.w, inner.h}, innerRadius)),
         WithAlpha(kSlateLight, 0.5f));
}

void PaintInked(CCanvas &canvas, const CMask &shape, const t_rgba &fill, float outline)
{
    PaintInked(canvas, shape, [&fill](float, float) { return fill; }, outline);
}

void PaintInked(CCanvas &canvas, const CMask &shape, const t_paint &fill, float outline)
{
    // The rim is the shape grown by the outline width. Filling the shadow, then the rim in ink,
    // then the shape leaves an ink ring of that width around the fill.
    CMask rim = Dilate(canvas, shape, outline);
    Fill(canvas, Blur(canvas, rim, outline * 1.5f, outline * 0.6f, outline * 0.9f), WithAlpha(kInk, 0.45f));
    Fill(canvas, rim, kInk);
    Fill(canvas, shape, fill);
}

void PaintGlow(CCanvas &canvas, const CMask &shape, const t_rgba &colour, float radius)
{
    // The shape is grown by 30% of the radius before blurring, so the halo starts a little outside
    // the shape.
    Fill(canvas, Blur(canvas, Dilate(canvas, shape, radius * 0.3f), radius), colour);
}

void PaintLabel(CCanvas &canvas, CTypeface &typeface, const std::string &text, float x, float y,
                const t_text_style &style, const t_rgba &colour)
{
    // The outline scales with cap height at 0.11 but never goes below 1.5. For example, a cap
    // height of 20 gives 2.2.
    PaintInked(canvas, TextMask(canvas, typeface, text, x, y, style), colour, std::max(1.5f, style.capHeight * 0.11f));
}

}  // namespace ui
