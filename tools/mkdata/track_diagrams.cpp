/*
 * Paints the track editor's icons. The texture name for an index is looked up in the catalogue
 * pieces, and a pictogram is chosen from the piece's kind. That pictogram is passed, with a short
 * label, to PaintIcon. Bridge, tunnel and expandable pieces get fixed drawings. Any other piece is
 * drawn from its layout: RouteLines turns each route into a polyline, FitLines scales and centres
 * all of them into the pictogram area, and PaintRailway draws them. A name with no catalogue piece
 * ends the run through Fail.
 */
#include "track_diagrams.h"

#include "app_textures.h"
#include "icons.h"
#include "mkdata_fail.h"
#include "pictograms.h"
#include "ui_style.h"

#include "SCENE/RAILWAYGRAPH/catalog_track.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace ui;

// Pixels of the icon per length unit at most, so that a short piece looks short; the
// longest straight fills the pictogram at this scale.
constexpr float kLargestScale = 1.0f;
constexpr float kGauge = 15;  // length units between the rails

using t_route_line = std::vector<t_point>;

// Each route's centre line in the piece's frame seen from above: x along the piece,
// screen y = -z, so that a right-hand curve bends down the picture.
std::vector<t_route_line> RouteLines(const t_track_layout &layout)
{
    std::vector<t_route_line> lines;
    for (int r = 0; r < layout.numRoutes; ++r) {
        const t_catalog_route &route = layout.routes[r];
        const t_catalog_end &a = layout.ends[route.firstEnd];
        t_route_line line;
        if (route.type == ROUTE_STRAIGHT) {
            const t_catalog_end &b = layout.ends[route.secondEnd];
            line = {{static_cast<float>(a.position[0]), static_cast<float>(-a.position[2])},
                    {static_cast<float>(b.position[0]), static_cast<float>(-b.position[2])}};
        } else {
            // The curve's centre lies one radius from the first end along that end's side vector.
            // (vx, vz) runs from the centre back to the end and is the vector the loop rotates.
            double cx = a.position[0] + route.radius * a.side[0], cz = a.position[2] + route.radius * a.side[2];
            double vx = a.position[0] - cx, vz = a.position[2] - cz;
            // This gives 33 points: the first is the end itself (t = 0) and the last is at the
            // route's full angle.
            for (int i = 0; i <= 32; ++i) {
                // A positive angle turns x towards z.
                double t = route.angle * i / 32, c = std::cos(t), s = std::sin(t);
                // The radius vector is rotated by t in the x-z plane about the centre, then z is
                // negated to give screen y.
                line.push_back({static_cast<float>(cx + vx * c - vz * s), static_cast<float>(-(cz + vx * s + vz * c))});
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// Scales and centres the lines into the pictogram area; returns the scale.
float FitLines(std::vector<t_route_line> &lines)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const t_route_line &line : lines)
        for (const t_point &p : line)
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    const float margin = kGauge * 1.3f;
    // The scale is the smallest of the 1.0 cap, the fit across and the fit down. Each fit leaves a
    // margin of 1.3 gauges on both sides, and the width is allowed 8 extra pixels.
    float scale = std::min({kLargestScale, (kPictogramArea.w + 8) / (x1 - x0 + 2 * margin), (kPictogramArea.h) / (y1 - y0 + 2 * margin)});
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float ox = kPictogramArea.x + kPictogramArea.w / 2, oy = kPictogramArea.y + kPictogramArea.h / 2;
    for (t_route_line &line : lines)
        for (t_point &p : line)
            p = {ox + (p.x - cx) * scale, oy + (p.y - cy) * scale};
    return scale;
}

void PaintPiece(CCanvas &canvas, const t_track_layout &layout)
{
    std::vector<t_route_line> lines = RouteLines(layout);
    float scale = FitLines(lines);
    // The rail spacing follows the piece's scale but stays between 7 and 13 pixels. For example, a
    // scale of 0.3 gives 4.5, which is raised to 7.
    PaintRailway(canvas, lines, std::clamp(kGauge * scale, 7.0f, 13.0f), kSteel);
}

void PaintTunnel(CCanvas &canvas)
{
    // The hill is a six-sided outline on the 128-unit pictogram, with grass darkening to 60%
    // towards its foot at y 86.
    PaintInked(canvas, PolygonMask(canvas, std::vector<t_point>{{14, 86}, {14, 40}, {40, 14}, {88, 14}, {114, 40}, {114, 86}}),
               LinearGradient({0, 14}, kGrass, {0, 86}, Shade(kGrass, 0.6f)), 2);
    CMask portal = Union(RectMask(canvas, {36, 44, 56, 42}), EllipseMask(canvas, 64, 46, 28, 26));
    // The stone surround is the portal grown by 7 units and cut off below y 86, so it ends at the
    // hill's foot.
    PaintInked(canvas, Subtract(Dilate(canvas, portal, 7), RectMask(canvas, {0, 86, 128, 40})), LinearGradient({0, 20}, Rgb(0xB8AA96), {0, 86}, Rgb(0x6E6252)), 1.5f);
    // The dark opening is filled after the surround, so it covers the inner part of the grown
    // shape.
    Fill(canvas, portal, LinearGradient({0, 20}, Rgb(0x0C0E12), {0, 86}, Rgb(0x2A2C30)));
    PaintRailway(canvas, {{64, 90}, {64, 60}}, 14, kSteel);
}

void PaintExpandable(CCanvas &canvas)
{
    PaintRailway(canvas, {{26, 56}, {102, 56}}, 14, kSteel);
    // Two arrows point outwards from the middle, one to each side, showing that the piece
    // stretches.
    CMask arrows = Union(ArrowMask(canvas, {52, 28}, {16, 28}, 6, 11), ArrowMask(canvas, {76, 28}, {112, 28}, 6, 11));
    // The glow is painted before the inked arrows so that they sit on top of it.
    PaintGlow(canvas, arrows, WithAlpha(kAmber, 0.5f), 5);
    PaintInked(canvas, arrows, kAmber, 1.5f);
}

// "6120_right" is shown as "6120 R".
std::string Label(const std::string &name)
{
    // Without an underscore, a name longer than 8 characters is cut to 8, and a shorter one has
    // its first letter upper-cased: "tunnel" becomes "Tunnel". With an underscore, the part before
    // it is kept, followed by " L" if "left" comes next and " R" for anything else.
    size_t cut = name.find('_');
    if (cut == std::string::npos)
        return name.size() > 8 ? name.substr(0, 8) : std::string(1, static_cast<char>(std::toupper(name[0]))) + name.substr(1);
    return name.substr(0, cut) + (name.compare(cut + 1, 4, "left") == 0 ? " L" : " R");
}

}  // namespace

bool IsTrackDiagram(int index)
{
    // There are 29 entries, 34 to 62 inclusive.
    return index >= 34 && index <= 62;
}

t_texture PaintTrackDiagram(int index, t_paint_inputs &inputs)
{
    // The texture's name is the key into the catalogue's pieces.
    std::string name = AppTextureName(index);
    auto found = inputs.pieces.find(name);
    const CCatalogTrack *entry = found == inputs.pieces.end() ? nullptr : found->second;
    if (!entry)
        Fail("the track catalogue has no piece \"%s\" for its icon", name.c_str());
    int kind = entry->GetKind();
    t_pictogram pictogram;
    if (kind == TRACK_BRIDGE_STRAIGHT)
        pictogram = [](CCanvas &c, const t_rect &) { PaintBridge(c, {14, 24, 100, 62}); };
    else if (kind == TRACK_TUNNEL_STRAIGHT)
        pictogram = [](CCanvas &c, const t_rect &) { PaintTunnel(c); };
    else if (kind == TRACK_EXPANDABLE)
        pictogram = [](CCanvas &c, const t_rect &) { PaintExpandable(c); };
    else
        pictogram = [entry](CCanvas &c, const t_rect &) { PaintPiece(c, entry->GetLayout()); };
    // The pictogram lambdas ignore the rectangle and draw in fixed pictogram coordinates. The
    // layout lambda holds the catalogue pointer, which is used while PaintIcon runs here.
    return {PaintIcon(inputs.typeface, Label(name), pictogram), true};
}
