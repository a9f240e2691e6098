#include "screen_painters.h"

#include "emblems.h"
#include "pictograms.h"
#include "scenery.h"
#include "ui_style.h"

namespace {

using namespace ui;

// Where the selection screen puts its buttons and captions (virtual 1024 x 768).
const t_rect kLevelButtons[6] = {{175, 245, 110, 110}, {310, 245, 110, 110}, {445, 245, 110, 110},
                                 {175, 382, 110, 110}, {310, 382, 110, 110}, {445, 382, 110, 110}};
const t_rect kPreviousChapter = {603, 280, 71, 61};
const t_rect kNextChapter = {603, 342, 71, 61};
// The captions "Credits" (257, 542), "Play user level" (390, 542) and "Exit" (947, 725)
// are drawn by the game in 18 x 23 cells over these hot areas.
const t_rect kCaptionPlates[3] = {{215, 543, 140, 20}, {376, 543, 146, 20}, {935, 728, 68, 28}};

// A caption plate a little larger than its hot area.
void PaintCaptionPlate(CCanvas &canvas, const t_rect &hot)
{
    PaintPanel(canvas, {hot.x - 10, hot.y - 8, hot.w + 20, hot.h + 18}, 14, 4);
}

// A recessed brass frame the level's picture fills.
void PaintPictureFrame(CCanvas &canvas, const t_rect &r)
{
    t_rect outer = {r.x - 8, r.y - 8, r.w + 16, r.h + 16};
    CMask frame = Subtract(RectMask(canvas, outer, 10), RectMask(canvas, r, 3));
    Fill(canvas, Blur(canvas, frame, 6, 2, 4), WithAlpha(kInk, 0.6f));
    PaintBrass(canvas, frame, outer);
    Fill(canvas, RectMask(canvas, r, 3), kSlateDeep);
    Fill(canvas, Subtract(RectMask(canvas, r, 3), RectMask(canvas, {r.x + 3, r.y + 4, r.w, r.h}, 3)), WithAlpha(kInk, 0.9f));
}

void PaintChapterArrow(CCanvas &canvas, const t_rect &button, bool up)
{
    CMask arrow = ChapterArrowMask(canvas, button, up);
    Fill(canvas, Blur(canvas, arrow, 5, 2, 3), WithAlpha(kInk, 0.6f));
    Fill(canvas, Dilate(canvas, arrow, 2.5f), kBrassDark);
    PaintBrass(canvas, Dilate(canvas, arrow, 1.5f), button);
    PaintSlate(canvas, arrow, button, 0.1f);
}

}  // namespace

void PaintMainMenu(CCanvas &canvas, CTypeface &typeface)
{
    PaintLandscape(canvas, {0, 0, 1024, 768}, {2, 0.5f, 0.6f, 0.97f, 29});
    PaintNamePlate(canvas, typeface, {312, 52, 400, 110});
    // The board holding the chapter's six levels and the chapter arrows.
    PaintPanel(canvas, {140, 205, 570, 322}, 26, 9);
    PaintLabel(canvas, typeface, "Choose a level", 365, 231, {14, 0, 0}, Mix(kCream, kAmber, 0.35f));
    for (const t_rect &r : kLevelButtons)
        PaintPictureFrame(canvas, r);
    PaintChapterArrow(canvas, kPreviousChapter, true);
    PaintChapterArrow(canvas, kNextChapter, false);
    // The band the info lines slide into, from y 630 down, 22 apart.
    Fill(canvas, Blur(canvas, RectMask(canvas, {150, 618, 724, 76}, 20), 14), WithAlpha(kSlateDeep, 0.65f));
    for (const t_rect &hot : kCaptionPlates)
        PaintCaptionPlate(canvas, hot);
}
