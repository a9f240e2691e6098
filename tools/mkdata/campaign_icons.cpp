/*
 * Paints the campaign editor's icons and the game items editor's number boxes, chosen by their
 * index in the game's texture table. IsCampaignIcon names the indices handled here: 132 to 151 and
 * 270 to 276. PaintCampaignIcon sends 270 and above to PaintItemBox, which pairs a label with a
 * drawing in a spin icon. Every other index goes to PaintIcon, with its label from IconLabel and a
 * drawing from Pictogram. Pictogram draws fixed pictures for 132 to 137 and 143, a numbered badge
 * over a bridge for 138 to 142, and a coloured teleport for 144 to 151.
 */
#include "campaign_icons.h"

#include "icons.h"
#include "pictograms.h"
#include "ui_style.h"

#include <cmath>

namespace {

using namespace ui;

// The colours of the teleports by the marker types 2 to 9 that the campaign editor's
// colour list gives, and the names their icons carry.
const int kTeleportColours[8] = {0xCF1F00, 0xF7C407, 0x1100F2, 0x32AE00, 0x6E009F, 0x00D2D3, 0xFF9100, 0xFF00A8};
// Both teleport tables are indexed by index - 144, so icon 144 is "Red" and 151 is "Pink".
const char *const kTeleportNames[8] = {"Red", "Yellow", "Blue", "Green", "Violet", "Cyan", "Orange", "Pink"};

void PaintSmallBridge(CCanvas &canvas)
{
    // The shared bridge box used by the lifetime, "No limit" and numbered-life pictograms, so they
    // line up.
    PaintBridge(canvas, {12, 40, 104, 46});
}

// A figure on an amber disc in the upper right of the pictogram.
void PaintBadge(CCanvas &canvas, CTypeface &typeface, const std::string &text)
{
    // The disc is centred at (92, 28) with radius 19, and the figure's baseline at y 37 sits
    // inside it.
    PaintInked(canvas, EllipseMask(canvas, 92, 28, 19, 19), RadialGradient({86, 20}, 34, kAmber, kAmberDeep), 2);
    Fill(canvas, TextMask(canvas, typeface, text, 92, 37, {18, 0, 30}), kInk);
}

void PaintInfinity(CCanvas &canvas, float cx, float cy, float size)
{
    std::vector<t_point> curve;
    for (int i = 0; i <= 64; ++i) {
        // A lemniscate, x = cos t / (1 + sin²t) and y = sin t cos t / (1 + sin²t), sampled at 65
        // points over one full turn; the line mask is also closed, so the two ends join.
        float t = i / 64.0f * 6.2832f, d = 1 + std::sin(t) * std::sin(t);
        curve.push_back({cx + size * std::cos(t) / d, cy + size * std::sin(t) * std::cos(t) / d});
    }
    PaintInked(canvas, LineMask(canvas, curve, size * 0.22f, true), kAmber, 2);
}

t_pictogram Pictogram(int index, CTypeface &typeface)
{
    switch (index) {
    case 132:
        return [](CCanvas &c, const t_rect &) {
            PaintSmallBridge(c);
            PaintHourglass(c, {78, 8, 30, 42});
        };
    case 133:
        return [](CCanvas &c, const t_rect &) {
            // The rail is drawn on its own canvas and composited at 40% coverage, so it shows
            // faded under the eye and the red stroke.
            CCanvas faded(128, 128);
            PaintRailway(faded, std::vector<t_point>{{8, 70}, {120, 70}}, 13, kSteel);
            Composite(c, faded.Image(), Scaled(RectMask(c, {0, 0, 128, 128}), 0.4f));
            PaintEye(c, 64, 40, 70);
            PaintInked(c, LineMask(c, {{34, 66}, {94, 14}}, 7), kSignalRed, 2);
        };
    case 134:
        return [](CCanvas &c, const t_rect &) { PaintTeleport(c, 64, 50, 32, kAmber); };
    case 135:
        return [](CCanvas &c, const t_rect &) {
            PaintRailway(c, std::vector<t_point>{{8, 76}, {120, 76}}, 11, kSteel);
            PaintFlag(c, {34, 10, 64, 66});
        };
    case 136:
        return [](CCanvas &c, const t_rect &) {
            PaintRailway(c, std::vector<t_point>{{8, 72}, {120, 72}}, 13, kSteel);
            PaintStones(c, {28, 20, 72, 62});
        };
    case 137:
        return [](CCanvas &c, const t_rect &) {
            PaintSmallBridge(c);
            PaintInfinity(c, 64, 24, 26);
        };
    case 143:
        return [](CCanvas &c, const t_rect &) {
            PaintInked(c, RingMask(c, 64, 50, 28, 9), kRock, 2);
            PaintInked(c, LineMask(c, {{44, 70}, {84, 30}}, 9), kSignalRed, 2);
        };
    default:
        break;
    }
    if (index >= 138 && index <= 142) {
        // Indices 138 to 142 give the figures "1" to "5". The lambda holds the typeface by
        // reference, so the typeface must outlive the returned pictogram.
        std::string figure = std::to_string(index - 137);
        return [figure, &typeface](CCanvas &c, const t_rect &) {
            PaintSmallBridge(c);
            PaintBadge(c, typeface, figure);
        };
    }
    // The switch and the badge range leave only 144 to 151 here, which index kTeleportColours from
    // 0 to 7.
    t_rgba colour = Rgb(kTeleportColours[index - 144]);
    return [colour](CCanvas &c, const t_rect &) { PaintTeleport(c, 64, 50, 32, colour); };
}

const char *IconLabel(int index)
{
    static const char *const kLabels[] = {"Lifetime", "Hide", "Teleport", "Gate", "Stones", "No limit",
                                          "Life 1", "Life 2", "Life 3", "Life 4", "Life 5", "None"};
    // Indices 132 to 143 map onto kLabels[0] to kLabels[11], so 137 is "No limit" and 143 is
    // "None". Higher indices take the teleport names.
    return index <= 143 ? kLabels[index - 132] : kTeleportNames[index - 144];
}

// The game items editor's number boxes: entries 270 to 276.
t_texture PaintItemBox(int index, CTypeface &typeface)
{
    struct t_item {
        const char *label;
        t_pictogram pictogram;
    };
    const t_item items[7] = {
        {"Bombers", [](CCanvas &c, const t_rect &b) { PaintBomb(c, b.x + b.w / 2, b.y + b.h * 0.58f, b.h * 0.4f); }},
        {"Builders", [](CCanvas &c, const t_rect &b) { PaintHammer(c, b); }},
        {"Repair", [](CCanvas &c, const t_rect &b) { PaintWrench(c, b); }},
        {"Stoppers", [](CCanvas &c, const t_rect &b) { PaintStopSign(c, b.x + b.w / 2, b.y + b.h / 2, b.h * 0.5f); }},
        {"Switches", [](CCanvas &c, const t_rect &b) { PaintPointLever(c, b); }},
        {"Teleport", [](CCanvas &c, const t_rect &b) { PaintTeleport(c, b.x + b.w / 2, b.y + b.h / 2, b.h * 0.45f, kAmber); }},
        {"Time", [](CCanvas &c, const t_rect &b) { PaintClock(c, b.x + b.w / 2, b.y + b.h / 2, b.h * 0.5f); }},
    };
    // Index 270 picks "Bombers" and 276 picks "Time"; any index outside 270 to 276 would read past
    // the table.
    const t_item &item = items[index - 270];
    return {PaintSpinIcon(typeface, item.label, item.pictogram), true};
}

}  // namespace

bool IsCampaignIcon(int index)
{
    // 27 indices in all: 20 editor icons and 7 number boxes.
    return (index >= 132 && index <= 151) || (index >= 270 && index <= 276);
}

t_texture PaintCampaignIcon(int index, t_paint_inputs &inputs)
{
    // The number boxes carry their own label and drawing, so they skip IconLabel and Pictogram.
    if (index >= 270)
        return PaintItemBox(index, inputs.typeface);
    return {PaintIcon(inputs.typeface, IconLabel(index), Pictogram(index, inputs.typeface)), true};
}
