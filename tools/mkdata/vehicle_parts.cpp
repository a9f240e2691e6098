/*
 * Building blocks for train meshes. A t_vehicle holds a mesh builder and the seven materials its
 * constructor adds, and each helper sets a material and adds boxes, lathes or extrusions to that
 * builder. A lod above 0 turns wheelsets, bogies and buffers into single boxes and gives the roof
 * arc fewer steps. Lathed parts are placed by pushing a transform on the builder and popping it
 * afterwards, so each push is matched by a pop.
 */
#include "vehicle_parts.h"

namespace {

const t_rgba kChassis{0.16f, 0.16f, 0.17f, 1};
const t_rgba kMetal{0.32f, 0.32f, 0.34f, 1};
const t_rgba kGlass{0.12f, 0.16f, 0.22f, 1};
const t_rgba kRoofGrey{0.55f, 0.56f, 0.58f, 1};

}  // namespace

t_vehicle::t_vehicle(const t_vehicle_type &vehicleType, int level, const t_rgba &livery, const t_rgba &trim)
    : type(vehicleType), lod(level)
{
    // Livery, trim, roof and load are built with the train texture. Chassis, metal and glass are
    // plain colours.
    materials.livery = builder.AddMaterial(Material(livery, kTrainTexture));
    materials.trim = builder.AddMaterial(Material(trim, kTrainTexture));
    materials.roof = builder.AddMaterial(Material(kRoofGrey, kTrainTexture));
    materials.chassis = builder.AddMaterial(Material(kChassis));
    materials.metal = builder.AddMaterial(Material(kMetal));
    materials.glass = builder.AddMaterial(Material(kGlass));
    materials.load = builder.AddMaterial(Material({1, 1, 1, 1}, kTrainTexture));
}

t_uv_map TrainBand(e_train_band band, float units)
{
    // Selects one of kTrainBandCount bands of the atlas, scaled by units.
    return AtlasBand(band, kTrainBandCount, units);
}

void Wheelset(t_vehicle &v, float z, float radius)
{
    CMeshBuilder &b = v.builder;
    b.SetMaterial(v.materials.metal);
    if (v.lod > 0) {
        // Past lod 0, a wheelset is one box: a unit beyond each rail, 2 × radius high and 2 ×
        // radius long.
        AddBox(b, {-kRailGauge / 2 - 1, 0, z - radius}, {kRailGauge / 2 + 1, 2 * radius, z + radius});
        return;
    }
    t_lathe wheel;  // about y, turned onto the axle; one corner of its rim at the bottom
    wheel.profile = {{radius, -1}, {radius, 1}};
    // Wheels with a radius below 5 get 6 sides, and larger ones get 8.
    wheel.segments = radius < 5 ? 6 : 8;
    for (float x : {-kRailGauge / 2, kRailGauge / 2}) {
        // Each wheel is set on its rail and raised by its radius so that it stands on y 0. It is
        // turned a quarter about z so that the lathe's y axis lies across the track.
        b.PushPlacement(Translation({x, radius, z}) * RotationZ(kPi / 2));
        AddLathe(b, wheel);
        b.PopPlacement();
    }
}

void RunningGear(t_vehicle &v, bool bogies)
{
    CMeshBuilder &b = v.builder;
    for (float z : {v.FrontAxleZ(), v.BackAxleZ()}) {
        if (!bogies) {
            // Without bogies, each axle has one wheelset of radius 4.5. At lod 0 it also gets a
            // side frame outside each wheel.
            Wheelset(v, z, 4.5f);
            if (v.lod == 0) {
                b.SetMaterial(v.materials.chassis);
                for (float side : {-1.0f, 1.0f})
                    AddBox(b, {side > 0 ? 8.6f : -10, 3, z - 5}, {side > 0 ? 10 : -8.6f, 10, z + 5});
            }
            continue;
        }
        b.SetMaterial(v.materials.chassis);
        if (v.lod > 0) {
            AddBox(b, {-10, 0, z - 13}, {10, 9, z + 13});
            continue;
        }
        // A bogie has two wheelsets 8.5 either side of the axle position, side frames 26 long and
        // a bolster across the top.
        Wheelset(v, z - 8.5f, 4.2f);
        Wheelset(v, z + 8.5f, 4.2f);
        // Wheelset leaves the metal material set, so chassis is set again before the frames.
        b.SetMaterial(v.materials.chassis);
        for (float side : {-1.0f, 1.0f})
            AddBox(b, {side > 0 ? 8.6f : -10.2f, 2.5f, z - 13}, {side > 0 ? 10.2f : -8.6f, 8, z + 13});
        AddBox(b, {-10.2f, 7, z - 3}, {10.2f, 10, z + 3});
    }
}

void Underframe(t_vehicle &v)
{
    v.builder.SetMaterial(v.materials.chassis);
    // The underframe fills from height 9 up to the deck along the body's length.
    AddBox(v.builder, {-13, 9, -v.BodyEnd()}, {13, kDeck, v.BodyEnd()});
    Buffers(v);
}

void Buffers(t_vehicle &v)
{
    CMeshBuilder &b = v.builder;
    float end = v.BodyEnd(), half = v.HalfLength();
    b.SetMaterial(v.materials.metal);
    if (v.lod > 0) {
        // Past lod 0, each end gets one block from the body end out to the vehicle's half length.
        AddBox(b, {-11.5f, 10.5f, end}, {11.5f, 14, half});
        AddBox(b, {-11.5f, 10.5f, -half}, {11.5f, 14, -end});
        return;
    }
    b.SetMaterial(v.materials.chassis);
    for (float side : {-1.0f, 1.0f})
        AddBox(b, {-14.5f, 8, side > 0 ? end - 2 : -end}, {14.5f, 15, side > 0 ? end : -end + 2});
    b.SetMaterial(v.materials.metal);
    for (float x : {-10.0f, 10.0f}) {
        // There are four buffers of radius 2 at x ±10 and height 12, each reaching from a body end
        // out to the half length.
        LatheAlongZ(v, {{2, end}, {2, half}}, x, 12, 6);
        LatheAlongZ(v, {{2, -half}, {2, -end}}, x, 12, 6);
    }
}

void BodyBox(t_vehicle &v, int material, float y0, float y1, float halfWidth, float z0, float z1, const t_uv_map &uv)
{
    v.builder.SetMaterial(material);
    AddBox(v.builder, {-halfWidth, y0, z0}, {halfWidth, y1, z1}, uv);
}

void WindowStrip(t_vehicle &v, float y0, float y1, float z0, float z1, float halfWidth)
{
    // The window strip is 0.3 wider than the body on each side, so it stands proud of the panel.
    BodyBox(v, v.materials.trim, y0, y1, halfWidth + 0.3f, z0, z1, TrainBand(kTrainWindows));
}

void ArcRoof(t_vehicle &v, float y, float rise, float halfWidth, float z0, float z1)
{
    // Across: the flat underside, then the curve from the right eave to the left one,
    // whose edges stand a little above the underside.
    std::vector<t_vec2> outline = {{-halfWidth, y}, {halfWidth, y}};
    const int steps = v.lod > 0 ? 2 : 6;
    // i counts down so that t runs from +1 to −1, from the right eave to the left one. For
    // example, with 2 steps the points are at t 1, 0 and −1. The eaves sit at y + 0.8 and the
    // crown at y + 0.8 + rise.
    for (int i = steps; i >= 0; --i) {
        float t = static_cast<float>(i) / steps * 2 - 1;
        outline.push_back({halfWidth * t, y + 0.8f + rise * (1 - t * t)});
    }
    v.builder.SetMaterial(v.materials.roof);
    AddExtrusion(v.builder, outline, z0, z1, TrainBand(kTrainPanel));
}

void LatheAlongZ(t_vehicle &v, const std::vector<t_vec2> &profile, float x, float y, int segments, bool smooth,
                 const t_uv_map &uv)
{
    t_lathe lathe;
    lathe.profile = profile;
    lathe.segments = segments;
    lathe.smoothProfile = smooth;
    lathe.uv = uv;
    // A quarter turn about x takes the lathe's axis (y) to z.
    v.builder.PushPlacement(Translation({x, y, 0}) * RotationX(kPi / 2));
    AddLathe(v.builder, lathe);
    v.builder.PopPlacement();
}

void Silhouette(t_vehicle &v, float bodyTop, int topMaterial, float topY, float topZ0, float topZ1,
                float topHalfWidth)
{
    BodyBox(v, v.materials.livery, 0, bodyTop, kBodyHalfWidth, -v.HalfLength(), v.HalfLength(), TrainBand(kTrainPanel));
    // The upper block is added only if its top stands above the body.
    if (topY > bodyTop)
        BodyBox(v, topMaterial, bodyTop, topY, topHalfWidth, topZ0, topZ1, TrainBand(kTrainPanel));
}
