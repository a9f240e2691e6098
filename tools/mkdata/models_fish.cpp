#include "models_fish.h"

#include "mesh_shapes.h"
#include "model_textures.h"

#include <algorithm>
#include <string>

namespace {

struct t_fish_shape {
    float length;  // nose at +z
    float depth;   // the body's height
    float width;   // across, a fraction of the depth
};

const t_fish_shape kShapes[kFishKinds] = {
    {26, 7, 0.45f},   // slim and silver
    {22, 9, 0.42f},   // a deep-bodied perch
    {32, 6, 0.55f},   // a long, spotted pike
    {18, 8, 0.40f},   // a small golden fish
};

// One fish of its kind: a flattened spindle with a tail fin, its one material naming
// the fish texture (all fish are drawn with the first fish's material) and its
// texture coordinates inside its kind's band of that texture.
t_x_frame Fish(int kind)
{
    const t_fish_shape &shape = kShapes[kind];
    float half = shape.length / 2, body = shape.length * 0.78f;
    float tail = -half + (shape.length - body);  // where the body meets the fin
    CMeshBuilder b;
    b.AddMaterial(Material({1, 1, 1, 1}, kFishTexture));
    t_lathe lathe;  // along y, laid along z
    lathe.profile = {{0, tail}, {shape.depth * 0.18f, tail + body * 0.1f}, {shape.depth / 2, tail + body * 0.55f},
                     {0, half}};
    lathe.segments = 5;
    lathe.startAngle = kPi / 2;
    lathe.smoothProfile = true;
    b.PushPlacement(Scaling({shape.width, 1, 1}) * RotationX(kPi / 2) * RotationY(kPi / 2));
    AddLathe(b, lathe);
    b.PopPlacement();
    b.PushPlacement(RotationY(-kPi / 2) * RotationX(-kPi / 2));  // the fin: outline (z, y), thin across x
    AddSlab(b, {{tail + 1, 0}, {-half, shape.depth * 0.45f}, {-half + 1.5f, 0}, {-half, -shape.depth * 0.45f}}, -0.3f,
            0.3f);
    b.PopPlacement();
    // Seen from the side, nose to the right: u along the fish, v down its band.
    float top = shape.depth / 2, v0 = static_cast<float>(kind) / kFishKinds, v1 = v0 + 1.0f / kFishKinds;
    b.ProjectUVs(0, [&](const t_vec3 &p) {
        float across = std::clamp((top - p.y) / (2 * top), 0.0f, 1.0f);
        return t_vec2{(p.z + half) / shape.length, v0 + 0.01f + across * (v1 - v0 - 0.02f)};
    });
    return b.BuildModel("fish");
}

}  // namespace

void AddFishModels(std::vector<t_model_job> &jobs)
{
    for (int kind = 0; kind < kFishKinds; ++kind)
        jobs.push_back({"DATA\\MODELS\\MISC\\fish" + std::to_string(kind + 1) + ".x", [kind] { return Fish(kind); }});
}
