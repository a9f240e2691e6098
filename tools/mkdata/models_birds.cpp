#include "models_birds.h"

#include "mesh_shapes.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kFrames = 6;

// One wing-beat frame of a gull, nose to +z. Every frame has the same meshes; only
// the wing frames' turns differ, so the frames share their vertex order.
t_x_frame Bird(int frame)
{
    float phase = 2 * kPi * frame / kFrames;
    float shoulder = 0.62f * std::sin(phase);           // the whole wing
    float wrist = 0.35f * std::sin(phase - 0.9f);       // the tip lags behind

    CMeshBuilder body;
    body.AddMaterial(Material({0.95f, 0.95f, 0.93f, 1}));
    int beak = body.AddMaterial(Material({0.98f, 0.72f, 0.18f, 1}));
    t_lathe lathe;  // along y, then laid along z
    lathe.profile = {{0, -15}, {2.6f, -9}, {4, -1}, {3.2f, 7}, {1.4f, 12}, {0, 14}};
    lathe.segments = 5;
    lathe.smoothProfile = true;
    body.PushPlacement(RotationX(kPi / 2));
    AddLathe(body, lathe);
    body.PopPlacement();
    body.SetMaterial(beak);
    AddSlab(body, {{-1, 12}, {1, 12}, {0, 18}}, -0.6f, 0.4f);
    body.SetMaterial(0);
    AddSlab(body, {{0, -12}, {6, -20}, {-6, -20}}, -0.5f, 0.5f);  // tail

    t_x_frame root;
    root.name = "Root";
    root.meshes.push_back(body.Build("body"));
    for (float side : {1.0f, -1.0f}) {
        // The left wing is the right one mirrored in the builder, which keeps its
        // faces outward; frame turns never mirror. A wing rises as it turns.
        CMeshBuilder inner;
        inner.PushPlacement(Scaling({side, 1, 1}));
        inner.AddMaterial(Material({0.72f, 0.74f, 0.78f, 1}));
        AddSlab(inner, {{0, 6}, {18, 4}, {18, -5}, {0, -6}}, -0.6f, 0.6f);
        CMeshBuilder outer;
        outer.PushPlacement(Scaling({side, 1, 1}));
        outer.AddMaterial(Material({0.62f, 0.64f, 0.68f, 1}));
        int tip = outer.AddMaterial(Material({0.12f, 0.12f, 0.14f, 1}));
        AddSlab(outer, {{0, 4}, {12, 1}, {12, -4}, {0, -5}}, -0.5f, 0.5f);
        outer.SetMaterial(tip);
        AddSlab(outer, {{12, 1}, {19, -3}, {12, -4}}, -0.5f, 0.5f);

        t_x_frame wing{side > 0 ? "WingRight" : "WingLeft", Translation({side * 3, 1, 0}) * RotationZ(side * shoulder),
                       {}, {}};
        wing.meshes.push_back(inner.Build(side > 0 ? "innerRight" : "innerLeft"));
        t_x_frame hand{side > 0 ? "TipRight" : "TipLeft", Translation({side * 18, 0, 0}) * RotationZ(side * wrist), {},
                       {}};
        hand.meshes.push_back(outer.Build(side > 0 ? "outerRight" : "outerLeft"));
        wing.children.push_back(hand);
        root.children.push_back(wing);
    }
    return root;
}

}  // namespace

void AddBirdModels(std::vector<t_model_job> &jobs)
{
    for (int frame = 0; frame < kFrames; ++frame) {
        char path[64];
        std::snprintf(path, sizeof path, "DATA\\MODELS\\MISC\\bird_%02d.x", frame + 1);
        jobs.push_back({path, [frame] { return Bird(frame); }});
    }
}
