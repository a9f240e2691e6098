#include "ui_frames.h"

#include "pictograms.h"
#include "ui_style.h"

#include <algorithm>

namespace {

using namespace ui;

// The toolbar is 70 high: a bar between brass rails, the same across caps and cells.
constexpr float kBarTop = 5, kBarBottom = 65, kRail = 5;

void PaintToolbarBar(CCanvas &canvas, float x0, float x1, float radius)
{
    t_rect bar = {x0, kBarTop, x1 - x0, kBarBottom - kBarTop};
    ui::PaintPanel(canvas, bar, radius, kRail);
}

t_texture ToolbarSide()
{
    // The left cap, 50 x 70 on screen; the right cap is the same picture mirrored.
    CCanvas canvas(50, 70, 2);
    PaintToolbarBar(canvas, 3, 50 + 30, 22);
    // A brass boss with the line's emblem: two rails meeting.
    CMask boss = EllipseMask(canvas, 27, 35, 13, 13);
    PaintInked(canvas, boss, RadialGradient({23, 30}, 20, kBrassLight, kBrassDark), 1);
    Fill(canvas, LineMask(canvas, {{20, 42}, {27, 27}, {34, 42}}, 2.5f), kSlateDark);
    return {canvas.Image().Resampled(64, 128), true};
}

t_texture ToolbarCentre()
{
    CCanvas canvas(70, 70, 2);
    PaintToolbarBar(canvas, -30, 100, 0);
    // The well a button sits in: 50 x 50 from (12.6, 12.6).
    t_rect well = {10.6f, 10.6f, 54, 54};
    CMask wellMask = RectMask(canvas, well, 7);
    Fill(canvas, wellMask, LinearGradient({0, well.y}, kSlateDeep, {0, well.y + well.h}, kSlateDark));
    Fill(canvas, Subtract(wellMask, RectMask(canvas, {well.x + 1.5f, well.y + 2.5f, well.w, well.h}, 7)), WithAlpha(kInk, 0.8f));
    Fill(canvas, Subtract(wellMask, RectMask(canvas, {well.x - 1, well.y - 1.2f, well.w, well.h}, 7)), WithAlpha(kSlateLight, 0.7f));
    return {canvas.Image().Resampled(128, 128), true};
}

// The highlight laid over a button under the pointer: a glowing amber rim, clear inside.
t_texture ButtonBorder(bool large)
{
    CCanvas canvas(128, 128);
    float inset = large ? 7 : 6, width = large ? 10 : 7;
    t_rect rim = {inset, inset, 128 - 2 * inset, 128 - 2 * inset};
    CMask ring = Subtract(RectMask(canvas, rim, 16), RectMask(canvas, {rim.x + width, rim.y + width, rim.w - 2 * width, rim.h - 2 * width}, 16 - width));
    PaintGlow(canvas, ring, WithAlpha(kAmber, 0.9f), 6);
    if (large) {
        PaintBrass(canvas, ring, rim);
        for (float x : {rim.x + 4, rim.x + rim.w - 4})
            for (float y : {rim.y + 4, rim.y + rim.h - 4})
                PaintInked(canvas, EllipseMask(canvas, x, y, 7, 7), RadialGradient({x - 2, y - 2}, 9, Rgb(0xFFF0C0), kAmberDeep), 1.5f);
    } else {
        Fill(canvas, ring, LinearGradient({0, rim.y}, Rgb(0xFFE6A0), {0, rim.y + rim.h}, kAmberDeep));
    }
    return {canvas.Image(), true};
}

// The glow over a chapter arrow of the menu picture; the pressed look sits deeper.
t_texture ChapterArrowLight(bool up, bool pressed)
{
    const t_rect button = {0, 0, 71, 61};
    CCanvas canvas(button.w, button.h, 128 / 61.0f);
    CMask arrow = ChapterArrowMask(canvas, button, up);
    PaintGlow(canvas, arrow, WithAlpha(kAmber, pressed ? 0.7f : 0.95f), 6);
    Fill(canvas, arrow, LinearGradient({0, 8}, pressed ? kAmber : Rgb(0xFFE6A0), {0, 53}, pressed ? Shade(kAmberDeep, 0.8f) : kAmberDeep));
    return {canvas.Image().Resampled(128, 128), true};
}

// The framed dialog panel's tiles, 64 x 64 on screen each: the top left corner, the
// top edge, the left edge and the middle; the other sides are the same tiles mirrored.
constexpr float kTile = 64, kFrame = 16;

void PaintFrameBand(CCanvas &canvas, const CMask &band, bool horizontal)
{
    t_paint brass = horizontal ? LinearGradient({0, 2}, kBrassLight, {0, kFrame}, kBrassDark)
                               : LinearGradient({2, 0}, kBrassLight, {kFrame, 0}, kBrassDark);
    Fill(canvas, band, brass);
}

t_texture DialogTile(int which)
{
    CCanvas canvas(kTile, kTile, 2);
    CMask all = RectMask(canvas, {-kTile, -kTile, 3 * kTile, 3 * kTile});
    CMask body;
    if (which == 0) {  // corner
        CMask outer = RectMask(canvas, {2, 2, 3 * kTile, 3 * kTile}, 22);
        CMask inner = RectMask(canvas, {kFrame, kFrame, 3 * kTile, 3 * kTile}, 8);
        Fill(canvas, Blur(canvas, outer, 3, 1, 1.5f), WithAlpha(kInk, 0.5f));
        // Lit as the edge tiles are, across each band, so that they meet without a seam.
        Fill(canvas, outer, [](float x, float y) { return Mix(kBrassLight, kBrassDark, std::clamp((std::min(x, y) - 2) / (kFrame - 2), 0.0f, 1.0f)); });
        Fill(canvas, Subtract(outer, RectMask(canvas, {2.6f, 2.6f, 3 * kTile, 3 * kTile}, 22)), WithAlpha(kInk, 0.8f));
        body = inner;
        PaintInked(canvas, EllipseMask(canvas, 10, 10, 3.5f, 3.5f), kBrassLight, 0.8f);
    } else if (which == 1) {  // top edge
        CMask band = RectMask(canvas, {-kTile, 2, 3 * kTile, kFrame - 2});
        Fill(canvas, Blur(canvas, band, 3, 0, 1.5f), WithAlpha(kInk, 0.5f));
        PaintFrameBand(canvas, band, true);
        Fill(canvas, RectMask(canvas, {-kTile, 2, 3 * kTile, 0.6f}), WithAlpha(kInk, 0.8f));
        body = RectMask(canvas, {-kTile, kFrame, 3 * kTile, 3 * kTile});
    } else if (which == 2) {  // left edge
        CMask band = RectMask(canvas, {2, -kTile, kFrame - 2, 3 * kTile});
        Fill(canvas, Blur(canvas, band, 3, 1, 0), WithAlpha(kInk, 0.5f));
        PaintFrameBand(canvas, band, false);
        Fill(canvas, RectMask(canvas, {2, -kTile, 0.6f, 3 * kTile}), WithAlpha(kInk, 0.8f));
        body = RectMask(canvas, {kFrame, -kTile, 3 * kTile, 3 * kTile});
    } else {
        body = all;
    }
    // The slate is flat, so that tiles meet without seams; the frame throws a shadow on it.
    Fill(canvas, body, kSlate);
    if (which == 0 || which == 1)
        Fill(canvas, Intersect(body, RectMask(canvas, {-kTile, kFrame, 3 * kTile, 3})), WithAlpha(kSlateDeep, 0.6f));
    if (which == 0 || which == 2)
        Fill(canvas, Intersect(body, RectMask(canvas, {kFrame, which == 0 ? kFrame + 3 : -kTile, 3, 3 * kTile})), WithAlpha(kSlateDeep, 0.6f));
    return {canvas.Image().Resampled(64, 64), true};
}

// The loading bar, 400 x 80 on screen: a brass-framed plate with a track along which
// the little train runs inside (23, 25)-(375, 53).
t_texture ProgressBar()
{
    CCanvas canvas(400, 80, 2);
    ui::PaintPanel(canvas, {2, 2, 396, 76}, 20, 7);
    t_rect channel = {18, 20, 364, 40};
    CMask groove = RectMask(canvas, channel, 10);
    Fill(canvas, groove, LinearGradient({0, channel.y}, kSlateDeep, {0, channel.y + channel.h}, kSlateDark));
    Fill(canvas, Subtract(groove, RectMask(canvas, {channel.x + 2, channel.y + 3, channel.w, channel.h}, 10)), WithAlpha(kInk, 0.8f));
    CMask sleepers;
    for (float x = channel.x + 6; x < channel.x + channel.w - 4; x += 9)
        sleepers = Union(sleepers, RectMask(canvas, {x, 53, 5, 4}, 1));
    Fill(canvas, sleepers, Rgb(0x5E4028));
    Fill(canvas, RectMask(canvas, {channel.x + 4, 53, channel.w - 8, 1.6f}), kSteel);
    return {canvas.Image().Resampled(512, 128), true};
}

}  // namespace

bool IsFrameTexture(int index)
{
    return index == 3 || index == 10 || index == 11 || index == 21 || index == 22 || (index >= 25 && index <= 28) ||
           (index >= 198 && index <= 201);
}

t_texture PaintFrameTexture(int index, t_paint_inputs &)
{
    switch (index) {
    case 3:
        return ProgressBar();
    case 10:
        return ToolbarSide();
    case 11:
        return ToolbarCentre();
    case 21:
    case 22:
        return ButtonBorder(index == 22);
    case 25:
    case 26:
    case 27:
    case 28:
        return ChapterArrowLight(index <= 26, index == 26 || index == 28);
    default:
        return DialogTile(index - 198);
    }
}
