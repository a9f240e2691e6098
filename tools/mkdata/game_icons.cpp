/*
 * Paints what level play shows: the tutorial arrow at 20, the switches and to-save icons at 256
 * and 269, and the six toolbar functions at 257–268. The functions come twice, muted then lit.
 * Both looks of a function are drawn from one table of label and pictogram, so they always share
 * the same picture and text.
 */
#include "game_icons.h"

#include "icons.h"
#include "pictograms.h"
#include "ui_style.h"

namespace {

using namespace ui;

struct t_function {
    const char *label;
    t_pictogram pictogram;
};

// Builder, Repairman, Teleport activator, Stopper, Bomber and "Go !", in the order of
// the level toolbar.
const t_function &Function(int function)
{
    // The table is static, so it is built only once.
    static const t_function functions[6] = {
        {"Builder",
         [](CCanvas &c, const t_rect &) {
             PaintRailway(c, std::vector<t_point>{{8, 76}, {120, 76}}, 12, kSteel);
             PaintHammer(c, {30, 10, 66, 64});
         }},
        {"Repair",
         [](CCanvas &c, const t_rect &) {
             PaintBridge(c, {10, 44, 108, 44});
             PaintWrench(c, {30, 8, 64, 56});
         }},
        {"Teleport",
         [](CCanvas &c, const t_rect &) {
             PaintTeleport(c, 64, 50, 30, kAmber);
             CMask bolt = PolygonMask(c, std::vector<t_point>{{70, 14}, {52, 52}, {64, 52}, {56, 86}, {80, 42}, {67, 42}, {78, 14}});
             PaintInked(c, bolt, kCream, 2);
         }},
        {"Stopper", [](CCanvas &c, const t_rect &) { PaintStopSign(c, 64, 50, 34); }},
        {"Bomber", [](CCanvas &c, const t_rect &) { PaintBomb(c, 60, 56, 28); }},
        {"Go !",
         [](CCanvas &c, const t_rect &) {
             CMask arrow = ArrowMask(c, {22, 50}, {106, 50}, 24, 30);
             PaintInked(c, arrow, LinearGradient({0, 26}, Shade(kSignalGreen, 1.3f), {0, 74}, Shade(kSignalGreen, 0.7f)), 2.5f);
         }},
    };
    // The function number runs from 1 to 6 and the table from 0, so function 1 (Builder) is entry
    // 0.
    return functions[function - 1];
}

t_texture PaintTutorialArrow()
{
    CCanvas canvas(kIconSide, kIconSide);
    // The arrow runs from the bottom edge to near the top, so it points up.
    CMask arrow = ArrowMask(canvas, {64, 118}, {64, 10}, 34, 50);
    // The glow is painted first so that the inked arrow covers its centre.
    PaintGlow(canvas, arrow, WithAlpha(kAmber, 0.8f), 10);
    PaintInked(canvas, arrow, LinearGradient({0, 10}, Rgb(0xFFE080), {0, 118}, kAmberDeep), 3);
    return {canvas.Image(), true};
}

}  // namespace

bool IsGameIcon(int index)
{
    // Fifteen indices: 20, plus 256 to 269.
    return index == 20 || (index >= 256 && index <= 269);
}

t_texture PaintGameIcon(int index, t_paint_inputs &inputs)
{
    CTypeface &typeface = inputs.typeface;
    if (index == 20)
        return PaintTutorialArrow();
    if (index == 256)
        return {PaintIcon(typeface, "Switches", [](CCanvas &c, const t_rect &) { PaintPointLever(c, {14, 14, 100, 70}); }), true};
    if (index == 269)
        return {PaintIcon(typeface, "To save",
                          [](CCanvas &c, const t_rect &) {
                              PaintLocomotive(c, {10, 36, 86, 46}, LocoKind::Steam, Rgb(0x2E6A4A));
                              PaintFlag(c, {84, 8, 34, 40});
                          }),
                true};
    // 257-262 plain, 263-268 chosen.
    bool chosen = index >= 263;
    // Index 265 is chosen and 265 − 262 = 3, giving Teleport lit. Index 259 gives 259 − 256 = 3,
    // Teleport muted.
    const t_function &function = Function(chosen ? index - 262 : index - 256);
    return {PaintIcon(typeface, function.label, function.pictogram, chosen ? IconLook::Lit : IconLook::Muted), true};
}
