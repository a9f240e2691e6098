#include "scenery.h"

#include "noise.h"
#include "pictograms.h"
#include "sky.h"
#include "ui_style.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace ui;

// The sky in the box: SkyColour along each pixel's direction, looked up on a coarse
// grid and blended between, since the sky has no sharp detail at these sizes.
void PaintSky(CCanvas &canvas, const t_rect &box, const t_landscape &land)
{
    // The grid lies on picture pixels, so that the bands of a banded picture agree.
    const int step = 8;
    CImage &image = canvas.Image();
    float u = canvas.Unit();
    int left = static_cast<int>(box.x * u), top = static_cast<int>(box.y * u);
    int x0 = std::max(0, left), x1 = std::min(image.Width(), static_cast<int>((box.x + box.w) * u));
    int y0 = std::max(0, top - canvas.Origin()), y1 = std::min(image.Height(), static_cast<int>((box.y + box.h) * u) - canvas.Origin());
    if (x1 <= x0 || y1 <= y0)
        return;
    int i0 = (x0 - left) / step, j0 = (y0 + canvas.Origin() - top) / step;
    int gw = (x1 - left) / step - i0 + 2, gh = (y1 + canvas.Origin() - top) / step - j0 + 2;
    std::vector<t_rgba> grid(static_cast<size_t>(gw) * gh);
    float horizonY = box.y + box.h * land.horizon;
    for (int j = 0; j < gh; ++j)
        for (int i = 0; i < gw; ++i) {
            float x = (left + (i0 + i) * step) / u, y = (top + (j0 + j) * step) / u;
            float azimuth = 0.6f + (x - box.x) / box.w * 1.6f;
            float elevation = std::max((horizonY - y) / box.h * 1.1f, -0.05f);
            float d[3] = {std::cos(elevation) * std::cos(azimuth), std::sin(elevation), std::cos(elevation) * std::sin(azimuth)};
            grid[static_cast<size_t>(j) * gw + i] = SkyColour(land.sky, d);
        }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float gx = static_cast<float>(x - left) / step - i0, gy = static_cast<float>(y + canvas.Origin() - top) / step - j0;
            int i = static_cast<int>(gx), j = static_cast<int>(gy);
            float fx = gx - i, fy = gy - j;
            auto at = [&](int a, int b) { return grid[static_cast<size_t>(b) * gw + a]; };
            image.At(x, y) = Mix(Mix(at(i, j), at(i + 1, j), fx), Mix(at(i, j + 1), at(i + 1, j + 1), fx), fy);
        }
}

// A ridge across the box at height base (box fraction), rising by up to height.
std::vector<t_point> Ridge(const t_rect &box, float base, float height, float wavelength, uint32_t seed)
{
    std::vector<t_point> outline = {{box.x, box.y + box.h}};
    for (int i = 0; i <= 160; ++i) {
        float t = i / 160.0f, x = box.x + t * box.w;
        float n = 0.5f + 0.5f * FractalNoise(t * box.w / wavelength, 0.5f, 0.5f, 4, seed);
        outline.push_back({x, box.y + box.h * (base - height * n)});
    }
    outline.push_back({box.x + box.w, box.y + box.h});
    return outline;
}

// The colour seen through the air towards the horizon.
t_rgba Haze(const t_landscape &land, const t_rgba &colour, float amount)
{
    float d[3] = {0.0f, 0.02f, 1.0f};
    return Mix(colour, SkyColour(land.sky, d), amount);
}

}  // namespace

void PaintLandscape(CCanvas &canvas, const t_rect &box, const t_landscape &land)
{
    // Every shape stays inside the box: the ridges and the valley end at its edges.
    PaintSky(canvas, box, land);
    // Night and storm darken the land as well.
    float light = land.sky == 5 ? 0.3f : land.sky == 7 ? 0.6f : land.sky == 3 ? 0.8f : 1.0f;
    t_rgba far = Haze(land, Shade(Rgb(0x5A7A8A), light), 0.45f);
    t_rgba middle = Haze(land, Shade(Rgb(0x4E7A3A), light), 0.25f);
    t_rgba near = Shade(Rgb(0x5E8E34), light);
    float bottom = box.y + box.h;
    Fill(canvas, PolygonMask(canvas, Ridge(box, land.horizon + 0.02f, 0.22f, 260, land.seed)), far);
    Fill(canvas, PolygonMask(canvas, Ridge(box, land.horizon + 0.08f, 0.14f, 160, land.seed + 1)),
         LinearGradient({0, box.y + box.h * land.horizon}, middle, {0, bottom}, Shade(middle, 0.7f)));

    // The near bank; a river crosses it in a valley under the viaduct.
    float railY = box.y + box.h * land.railway, valley = railY + box.h * 0.1f;
    float riverX = box.x + box.w * 0.3f, riverW = box.w * 0.16f;
    Fill(canvas, PolygonMask(canvas, Ridge(box, land.railway + 0.06f, 0.05f, 90, land.seed + 2)),
         LinearGradient({0, railY}, near, {0, bottom}, Shade(near, 0.6f)));
    Fill(canvas, PolygonMask(canvas, std::vector<t_point>{{riverX - riverW * 0.2f, railY + box.h * 0.02f}, {riverX + riverW * 1.2f, railY + box.h * 0.02f},
                                                          {riverX + riverW * 1.05f, valley}, {riverX - riverW * 0.05f, valley}}),
         Shade(Rgb(0x5A4A36), light));
    Fill(canvas, PolygonMask(canvas, std::vector<t_point>{{riverX, valley}, {riverX + riverW, valley},
                                                          {riverX + riverW * 1.6f, bottom}, {riverX - riverW * 0.6f, bottom}}),
         LinearGradient({0, valley}, Shade(kWater, light * 1.2f), {0, bottom}, Shade(kWater, light * 0.6f)));

    // Embankment and viaduct carrying the line.
    float deck = box.h * 0.022f;
    Fill(canvas, Union(RectMask(canvas, {box.x, railY, riverX - box.x, box.h * 0.04f}),
                       RectMask(canvas, {riverX + riverW, railY, box.x + box.w - riverX - riverW, box.h * 0.04f})),
         Shade(Rgb(0x7A6248), light));
    CMask viaduct = RectMask(canvas, {riverX - 4, railY, riverW + 8, deck});
    for (int k = 0; k < 3; ++k) {
        float px = riverX + riverW * (k + 0.5f) / 3;
        viaduct = Union(viaduct, Subtract(RectMask(canvas, {px - riverW / 6, railY, riverW / 3, valley + box.h * 0.01f - railY}),
                                          EllipseMask(canvas, px, valley + box.h * 0.01f, riverW / 7.5f, (valley - railY) * 0.75f)));
    }
    PaintInked(canvas, viaduct, Shade(Rgb(0xB8A88E), light), box.h * 0.003f);
    Fill(canvas, RectMask(canvas, {box.x, railY - box.h * 0.006f, box.w, box.h * 0.007f}), Shade(kSteel, light));

    // Trees along the near bank, away from the river.
    for (int k = 0; k < 14; ++k) {
        float t = (k + 0.5f) / 14 + 0.02f * GradientNoise(k * 1.7f, 0.3f, 0.5f, land.seed + 3);
        float x = box.x + t * box.w;
        if (std::abs(x - riverX - riverW / 2) < riverW * 1.1f)
            continue;
        float size = box.h * (0.07f + 0.03f * (0.5f + 0.5f * GradientNoise(k * 2.3f, 0.7f, 0.5f, land.seed + 4)));
        PaintTree(canvas, {x - size * 0.4f, railY + box.h * 0.05f - size * 0.2f, size * 0.8f, size}, Shade(Rgb(0x3E7A2E), light));
    }

    // The train: an engine and three wagons on the line.
    float length = box.h * 0.16f, height = box.h * 0.06f;
    float nose = box.x + box.w * land.trainAt;
    PaintLocomotive(canvas, {nose - length, railY - height, length, height}, LocoKind::Steam, Shade(Rgb(0x2E6A4A), light * 1.1f));
    const WagonKind wagons[3] = {WagonKind::Box, WagonKind::Tank, WagonKind::Open};
    const int colours[3] = {0x8A5A3A, 0xA8AEB4, 0x5A6A4A};
    for (int k = 0; k < 3; ++k)
        PaintWagon(canvas, {nose - length * (k + 2), railY - height, length * 0.97f, height}, wagons[k], Shade(Rgb(colours[k]), light * 1.1f));
}
