/*
 * Paints the scene file dialog's background: a panel with a title, a striped well behind eleven
 * list rows, a scroll rail between two arrow buttons, and an underlined name field. Every box is
 * worked out from the layout constants, so the stripes, rail and field stay lined up with the rows
 * and arrows they frame.
 */
#include "screen_painters.h"

#include "pictograms.h"
#include "ui_style.h"

namespace {

using namespace ui;

// Where the dialog reads its clicks and draws its text, relative to its top left.
constexpr int kRows = 11;
// Eleven rows of 15 fill 165 texels, so the rows run from y 50 to 215.
constexpr float kRowTop = 50, kRowHeight = 15, kRowLeft = 60, kRowRight = 260;
const t_rect kUpArrow = {322, 40, 55, 40};
const t_rect kDownArrow = {322, 190, 55, 40};
const t_rect kNameField = {48, 236, 304, 28};  // the name is drawn from (55, 240), 20 high

// A sunken slate well.
void PaintWell(CCanvas &canvas, const t_rect &r, float radius)
{
    CMask well = RectMask(canvas, r, radius);
    Fill(canvas, well, LinearGradient({0, r.y}, kSlateDeep, {0, r.y + r.h}, kSlateDark));
    // Taking the well minus itself shifted right and down leaves a sliver on the top and left.
    // Inking that sliver casts the inner shadow. The next fill subtracts a copy shifted up and
    // left, which leaves a lit rim on the bottom and right.
    Fill(canvas, Subtract(well, RectMask(canvas, {r.x + 1.2f, r.y + 2, r.w, r.h}, radius)), WithAlpha(kInk, 0.9f));
    Fill(canvas, Subtract(well, RectMask(canvas, {r.x - 1, r.y - 1, r.w, r.h}, radius)), WithAlpha(kSlateLight, 0.8f));
}

void PaintArrowButton(CCanvas &canvas, const t_rect &r, bool up)
{
    PaintPanel(canvas, r, 9, 3);
    float cx = r.x + r.w / 2, cy = r.y + r.h / 2, s = r.h * 0.28f;
    // With r.h 40, s is 11.2. The up tip sits 11.2 above the centre, and the base lies 8.96 below
    // it, reaching 14.56 to each side.
    std::vector<t_point> triangle = up ? std::vector<t_point>{{cx, cy - s}, {cx + s * 1.3f, cy + s * 0.8f}, {cx - s * 1.3f, cy + s * 0.8f}}
                                       : std::vector<t_point>{{cx, cy + s}, {cx - s * 1.3f, cy - s * 0.8f}, {cx + s * 1.3f, cy - s * 0.8f}};
    PaintInked(canvas, PolygonMask(canvas, triangle), LinearGradient({0, cy - s}, Rgb(0xFFE6A0), {0, cy + s}, kAmberDeep), 1.2f);
}

}  // namespace

void PaintFileDialog(CCanvas &canvas, CTypeface &typeface)
{
    PaintPanel(canvas, {2, 2, 396, 296}, 18, 7);
    PaintLabel(canvas, typeface, "Scenes", kRowLeft - 6, 35, {15, -1, 0});
    // The list: one band a row, every other one lighter, under the names.
    PaintWell(canvas, {kRowLeft - 12, kRowTop - 6, kRowRight - kRowLeft + 52, kRows * kRowHeight + 12}, 6);
    // Stepping by two stripes rows 0, 2 and so on up to 10, six bands in all. The odd rows keep
    // the well's darker slate.
    for (int row = 0; row < kRows; row += 2)
        Fill(canvas, RectMask(canvas, {kRowLeft - 8, kRowTop + row * kRowHeight, kRowRight - kRowLeft + 44, kRowHeight}, 3),
             WithAlpha(kSlate, 0.55f));
    // The scroll rail between the arrows.
    float railX = kUpArrow.x + kUpArrow.w / 2;
    // The rail fills the gap between the arrows less 6 at each end: 190 − 80 − 12 = 98 high,
    // starting at y 86.
    PaintWell(canvas, {railX - 7, kUpArrow.y + kUpArrow.h + 6, 14, kDownArrow.y - kUpArrow.y - kUpArrow.h - 12}, 7);
    PaintArrowButton(canvas, kUpArrow, true);
    PaintArrowButton(canvas, kDownArrow, false);
    PaintWell(canvas, kNameField, 5);
    // A thin amber underline 24 below the field's top, at y 260, inset 5 on each side.
    Fill(canvas, RectMask(canvas, {kNameField.x + 5, kNameField.y + 24, kNameField.w - 10, 1}), WithAlpha(kAmber, 0.6f));
    PaintLabel(canvas, typeface, "Enter accepts  -  Esc cancels", 200, 285, {9, 0, 0}, Mix(kCream, kSlateLight, 0.35f));
}
