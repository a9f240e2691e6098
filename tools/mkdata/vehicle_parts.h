#pragma once

#include "mesh_shapes.h"
#include "model_textures.h"
#include "models.h"

// The parts vehicles are built from, in the vehicle's frame: front at +z, the rails'
// top at y = 0, the track's centre line at x = 0. Every part is closed, stays within
// the 34 units across the vehicle may take and never reaches below y = 0.

constexpr float kRailGauge = 14.4f;     // between the wheels' treads
constexpr float kBodyHalfWidth = 15;    // of car bodies
constexpr float kDeck = 12;             // top of the underframe
constexpr float kBufferReach = 4;       // buffers stand this far beyond the body's ends

// The materials every vehicle has, by role.
struct t_vehicle_materials {
    int livery;   // painted body, panel band tinted
    int trim;     // second colour: window band, stripes
    int roof;
    int chassis;  // frames, underframe, buffer beams
    int metal;    // wheels, buffers, rods
    int glass;    // windscreens
    int load;     // what an open wagon carries, tinted from the band's own colours
};

// One vehicle being built at one level of detail: 0 full, 1 boxes, 2 silhouette.
struct t_vehicle {
    CMeshBuilder builder;
    t_vehicle_materials materials;
    const t_vehicle_type &type;
    int lod;

    t_vehicle(const t_vehicle_type &type, int lod, const t_rgba &livery, const t_rgba &trim);
    float HalfLength() const { return type.length / 2; }
    float FrontAxleZ() const { return HalfLength() - type.frontAxle; }
    float BackAxleZ() const { return HalfLength() - type.backAxle; }
    // The body's ends, inside the buffers.
    float BodyEnd() const { return HalfLength() - kBufferReach; }
};

// A band of the trains' texture for the body's sides, repeated every `units`.
t_uv_map TrainBand(e_train_band band, float units = 64);

// Two wheels on one axle at z, treads touching y = 0.
void Wheelset(t_vehicle &v, float z, float radius);
// At each of the entry's axle positions a two-axle bogie (with bogies) or one axle.
void RunningGear(t_vehicle &v, bool bogies);
// Buffer beams and four buffers that reach exactly the vehicle's length.
void Buffers(t_vehicle &v);
// The frame under the body from end to end, with its buffers.
void Underframe(t_vehicle &v);
// A box of the body from y0 to y1, halfWidth either side, z0 to z1.
void BodyBox(t_vehicle &v, int material, float y0, float y1, float halfWidth, float z0, float z1,
             const t_uv_map &uv = {});
// A row of windows standing proud of the body's sides.
void WindowStrip(t_vehicle &v, float y0, float y1, float z0, float z1, float halfWidth = kBodyHalfWidth);
// A curved roof on the body top at y, rising by `rise` at the middle.
void ArcRoof(t_vehicle &v, float y, float rise, float halfWidth, float z0, float z1);
// A solid of revolution laid along z: profile (radius, z) points from the rear
// forwards, about the line through (x, y) along z.
void LatheAlongZ(t_vehicle &v, const std::vector<t_vec2> &profile, float x, float y, int segments,
                 bool smooth = false, const t_uv_map &uv = {});
// The vehicle as its level of detail 2: a box for the body, another for what stands
// on it, wheels included in the body's bottom.
void Silhouette(t_vehicle &v, float bodyTop, int topMaterial, float topY, float topZ0, float topZ1,
                float topHalfWidth);
