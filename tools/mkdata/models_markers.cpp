#include "models_markers.h"

#include "mesh_shapes.h"
#include "model_textures.h"

#include <algorithm>
#include <cmath>

namespace {

const t_rgba kAmber{1.0f, 0.72f, 0.12f, 1};
const t_rgba kMarkerCream{0.96f, 0.92f, 0.78f, 1};
const t_rgba kSlate{0.14f, 0.18f, 0.26f, 1};

std::vector<t_vec2> RegularPolygon(int corners, float radius, float startAngle = 0)
{
    std::vector<t_vec2> polygon;
    for (int i = 0; i < corners; ++i) {
        float a = startAngle + 2 * kPi * i / corners;
        polygon.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return polygon;
}

std::vector<t_vec2> Star(float outer, float inner)
{
    std::vector<t_vec2> star;
    for (int i = 0; i < 10; ++i) {
        float a = kPi / 2 + kPi * i / 5;
        float r = i % 2 ? inner : outer;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return star;
}

// A level mark: a five-pointed star on a short post, facing -z.
t_x_frame LevelMark(const t_rgba &colour)
{
    CMeshBuilder b;
    b.AddMaterial(Material(colour));
    int post = b.AddMaterial(Material({0.32f, 0.30f, 0.28f, 1}));
    b.PushPlacement(Translation({0, 34, 0}));
    AddExtrusion(b, Star(24, 10), -3, 3);
    b.PopPlacement();
    b.SetMaterial(post);
    AddBox(b, {-2, 0, -2}, {2, 14, 2});
    AddBox(b, {-7, 0, -7}, {7, 2, 7});
    return b.BuildModel("mark");
}

// The portal of a tunnel: a masonry face at x = 0 whose arch opens into +x, lined
// inside, clearing the track's strip of 43 either side of the centre line.
t_x_frame TunnelPortal()
{
    const float opening = 48, springing = 45, top = 132, half = 100;
    const int arcSteps = 12;
    CMeshBuilder b;
    t_uv_map masonry = t_uv_map::Tiled(48);
    b.AddMaterial(Material({0.92f, 0.90f, 0.86f, 1}, kPortalTexture));
    int lining = b.AddMaterial(Material({0.45f, 0.43f, 0.40f, 1}, kPortalTexture));
    auto arc = [&](float radius, bool rising, std::vector<t_vec2> &outline) {
        for (int i = 0; i <= arcSteps; ++i) {
            float a = kPi * (rising ? i : arcSteps - i) / arcSteps;
            outline.push_back({radius * std::cos(a), springing + radius * std::sin(a)});
        }
    };
    // Outlines are drawn in (z, y) and extruded along x.
    b.PushPlacement(RotationY(-kPi / 2));
    std::vector<t_vec2> spandrel = {{opening, top}, {-opening, top}};
    arc(opening, false, spandrel);
    AddExtrusion(b, spandrel, -14, 0, masonry, masonry);
    std::vector<t_vec2> ring;
    arc(opening + 8, true, ring);
    std::vector<t_vec2> inner;
    arc(opening, true, inner);
    ring.insert(ring.end(), inner.rbegin(), inner.rend());
    AddExtrusion(b, ring, 0, 4, masonry, masonry);  // the arch's voussoirs stand out at the face
    b.SetMaterial(lining);
    std::vector<t_vec2> tube = {{opening, -20}};
    arc(opening, true, tube);
    tube.push_back({-opening, -20});
    tube.push_back({-opening - 6, -20});
    std::vector<t_vec2> outer;
    arc(opening + 6, true, outer);
    tube.insert(tube.end(), outer.rbegin(), outer.rend());
    tube.push_back({opening + 6, -20});
    AddExtrusion(b, tube, -140, 0, masonry, masonry);
    b.PopPlacement();
    b.SetMaterial(0);
    for (float side : {-1.0f, 1.0f}) {
        float z0 = side * opening, z1 = side * half;
        AddBox(b, {0, -20, std::min(z0, z1)}, {14, top, std::max(z0, z1)}, masonry);
        AddBox(b, {-5, -20, side > 0 ? half - 14 : -half}, {14, top + 4, side > 0 ? half : -half + 14}, masonry);
    }
    AddBox(b, {-6, top, -half - 4}, {18, top + 10, half + 4}, masonry);
    return b.BuildModel("portal");
}

// A downward arrow with its tip at the origin: round for `arrow`, flat for `v_arrow`.
t_x_frame RoundArrow()
{
    CMeshBuilder b;
    b.AddMaterial(Material(kAmber));
    t_lathe lathe;
    lathe.profile = {{0, 0}, {12, 18}, {5, 18}, {5, 46}, {0, 46}};
    lathe.segments = 16;
    AddLathe(b, lathe);
    return b.BuildModel("arrow");
}

t_x_frame FlatArrow()
{
    CMeshBuilder b;
    b.AddMaterial(Material({0.40f, 0.86f, 0.34f, 1}));
    AddExtrusion(b, {{0, 0}, {15, 18}, {5, 18}, {5, 46}, {-5, 46}, {-5, 18}, {-15, 18}}, -3, 3);
    return b.BuildModel("arrow");
}

// Map markers lie flat above the track and carry their colours in their vertices:
// the map is drawn unlit. Each has a dark rim so it reads on any ground.
constexpr float kMapLevel = 40;

void MapShape(CMeshBuilder &b, const std::vector<t_vec2> &outline, float rim, const t_rgba &colour)
{
    std::vector<t_vec2> wide;
    t_vec2 centre{0, 0};
    for (const t_vec2 &p : outline)
        centre = centre + p * (1.0f / outline.size());
    for (const t_vec2 &p : outline) {
        t_vec2 out = p - centre;
        float length = Length(out);
        wide.push_back(p + out * (length > 0 ? rim / length : 0));
    }
    b.SetColour(kSlate);
    AddSlab(b, wide, kMapLevel, kMapLevel + 2);
    b.SetColour(colour);
    AddSlab(b, outline, kMapLevel + 2, kMapLevel + 4);
}

t_x_frame MapMarker(const std::vector<t_vec2> &outline, const t_rgba &colour)
{
    CMeshBuilder b;
    b.AddMaterial(Material({1, 1, 1, 1}));
    MapShape(b, outline, 5, colour);
    return b.BuildModel("marker");
}

// A ring of trapezoids around a diamond: the gate blinks on the map.
t_x_frame MapGate()
{
    CMeshBuilder b;
    b.AddMaterial(Material({1, 1, 1, 1}));
    const t_rgba green{0.30f, 0.92f, 0.38f, 1};
    const int pieces = 16;
    for (int i = 0; i < pieces; ++i) {
        float a0 = 2 * kPi * i / pieces, a1 = 2 * kPi * (i + 1) / pieces;
        std::vector<t_vec2> piece = {{52 * std::cos(a0), 52 * std::sin(a0)}, {70 * std::cos(a0), 70 * std::sin(a0)},
                                     {70 * std::cos(a1), 70 * std::sin(a1)}, {52 * std::cos(a1), 52 * std::sin(a1)}};
        b.SetColour(green);
        AddSlab(b, piece, kMapLevel, kMapLevel + 4);
    }
    MapShape(b, RegularPolygon(4, 22), 4, kAmber);
    return b.BuildModel("gate");
}

}  // namespace

void AddMarkerModels(std::vector<t_model_job> &jobs)
{
    jobs.push_back({"DATA\\MODELS\\MISC\\levelred.x", [] { return LevelMark({0.86f, 0.14f, 0.10f, 1}); }});
    jobs.push_back({"DATA\\MODELS\\MISC\\levelfull.x", [] { return LevelMark({1.0f, 0.80f, 0.22f, 1}); }});
    jobs.push_back({"DATA\\MODELS\\TUNNEL_PORTALS\\tunnel_portal.x", TunnelPortal});
    jobs.push_back({"DATA\\MODELS\\MISC\\arrow.x", RoundArrow});
    jobs.push_back({"DATA\\MODELS\\MISC\\v_arrow.x", FlatArrow});
    // A train of one vehicle shows where it heads; the vehicles of longer trains are
    // links of a chain.
    jobs.push_back({"DATA\\MODELS\\MISC\\map_w.x",
                    [] { return MapMarker({{0, 78}, {24, 36}, {24, -62}, {-24, -62}, {-24, 36}}, kAmber); }});
    jobs.push_back({"DATA\\MODELS\\MISC\\map_l.x",
                    [] { return MapMarker({{20, 58}, {20, -58}, {-20, -58}, {-20, 58}}, kMarkerCream); }});
    jobs.push_back({"DATA\\MODELS\\MISC\\map_gate.x", MapGate});
    jobs.push_back({"DATA\\MODELS\\MISC\\map_viewer.x",
                    [] { return MapMarker(RegularPolygon(16, 30), {0.92f, 0.22f, 0.16f, 1}); }});
}
