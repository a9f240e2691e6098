#include "models_railway_props.h"

#include "mesh_shapes.h"
#include "model_textures.h"

#include <cmath>

namespace {

// Drawn at five times this size with the caustic textures on it, and turned: round
// about y, 9 across the middle and 12 high, base at the origin. Its one material is
// plain white so the caustics show their own colours.
t_x_frame Teleport()
{
    CMeshBuilder b;
    b.AddMaterial(Material({1, 1, 1, 1}));
    t_lathe lathe;
    lathe.profile = {{0, 0}, {9, 0}, {9, 0.8f}, {7.4f, 1.8f}, {5.8f, 4.2f}, {5.4f, 7},
                     {6.4f, 9.4f}, {8, 10.8f}, {7.2f, 12}, {0, 12}};
    lathe.segments = 20;
    lathe.smoothProfile = true;
    lathe.uv.u1 = 2;  // the caustics twice around
    AddLathe(b, lathe);
    return b.BuildModel("teleport");
}

// A semaphore signal in the piece's frame: the mast at the origin, the arm reaching
// towards -z over the track, painted on both faces. The arm hangs in its own frame,
// turned up by `armAngle` about its pivot; its lamp glows red or green.
t_x_frame Semaphore(float armAngle, const t_rgba &lamp)
{
    CMeshBuilder mast;
    mast.AddMaterial(Material({0.30f, 0.32f, 0.34f, 1}));
    int concrete = mast.AddMaterial(Material({0.66f, 0.64f, 0.60f, 1}));
    t_lathe pole;
    pole.profile = {{2.2f, 0}, {1.4f, 78}, {0, 78}};
    pole.segments = 8;
    AddLathe(mast, pole);
    AddBox(mast, {-3, 78, -3}, {3, 80, 3});
    for (float y = 10; y < 66; y += 8)  // ladder rungs on the far side
        AddBox(mast, {-2.5f, y, 2}, {2.5f, y + 0.8f, 3});
    mast.SetMaterial(concrete);
    AddBox(mast, {-5, -6, -5}, {5, 3, 5});

    CMeshBuilder arm;
    arm.AddMaterial(Material({0.82f, 0.10f, 0.08f, 1}));
    int white = arm.AddMaterial(Material({0.96f, 0.95f, 0.92f, 1}));
    int metal = arm.AddMaterial(Material({0.20f, 0.20f, 0.22f, 1}));
    t_x_material glow = Material(lamp);
    glow.emissive = {lamp.r * 0.8f, lamp.g * 0.8f, lamp.b * 0.8f};
    int light = arm.AddMaterial(glow);
    AddBox(arm, {-0.6f, -2.2f, -26}, {0.6f, 2.2f, -3});
    arm.SetMaterial(white);
    AddBox(arm, {-0.8f, -2.3f, -22}, {0.8f, 2.3f, -19});
    arm.SetMaterial(metal);
    AddBox(arm, {-1.2f, -1.2f, -3}, {1.2f, 1.2f, 0});  // pivot boss
    AddBox(arm, {-1.6f, -9, -8}, {-0.7f, -3, -3});    // the lamp's spectacle
    arm.SetMaterial(light);
    AddBox(arm, {-1.9f, -8, -7}, {-1.5f, -4, -4});

    t_x_frame root;
    root.name = "Root";
    root.meshes.push_back(mast.Build("mast"));
    t_x_frame armFrame;
    armFrame.name = "Arm";
    armFrame.placement = Translation({-3.5f, 70, 0}) * RotationX(armAngle);
    armFrame.meshes.push_back(arm.Build("arm"));
    root.children.push_back(armFrame);
    return root;
}

// The chequered finish flag, turning and bobbing above the piece's centre.
t_x_frame FinishFlag()
{
    CMeshBuilder b;
    b.AddMaterial(Material({0.85f, 0.85f, 0.88f, 1}));
    int gold = b.AddMaterial(Material({1.0f, 0.80f, 0.25f, 1}));
    int cloth = b.AddMaterial(Material({1, 1, 1, 1}, kFinishTexture));
    AddCylinder(b, {0, 0, 0}, 1.2f, 60, 8);
    b.SetMaterial(gold);
    t_lathe ball;
    ball.profile = {{0, 59}, {1.8f, 60}, {2.6f, 62}, {1.8f, 64}, {0, 65}};
    ball.segments = 8;
    ball.smoothProfile = true;
    AddLathe(b, ball);
    b.SetMaterial(cloth);
    // The cloth waves: a thin strip whose middle line swings across z.
    std::vector<t_vec2> front, back;
    const int steps = 6;
    for (int i = 0; i <= steps; ++i) {
        float x = 1 + 33.0f * i / steps;
        float z = 2.5f * std::sin(i * 1.3f);
        front.push_back({x, z - 0.5f});
        back.push_back({x, z + 0.5f});
    }
    front.insert(front.end(), back.rbegin(), back.rend());
    t_uv_map uv;
    uv.u1 = 2;  // the chequer on each face
    AddSlab(b, front, 38, 58, uv);
    return b.BuildModel("flag");
}

// A heap of boulders across the track, round so it looks the same whichever way the
// track end turns it.
t_x_frame StoneBarrier()
{
    CMeshBuilder b;
    b.AddMaterial(Material({0.95f, 0.93f, 0.90f, 1}, kStoneTexture));
    const struct {
        t_vec3 centre, radii;
    } stones[] = {
        {{-22, 8, -10}, {17, 15, 15}}, {{18, 7, -14}, {16, 13, 14}}, {{0, 9, 14}, {19, 14, 15}},
        {{-26, 6, 20}, {13, 11, 12}},  {{28, 6, 16}, {12, 10, 13}},  {{2, 22, -2}, {15, 12, 14}},
        {{-6, 5, -30}, {12, 9, 10}},
    };
    uint32_t seed = 611;
    for (const auto &stone : stones) {
        t_blob blob;
        blob.centre = stone.centre;
        blob.radii = stone.radii;
        blob.subdivisions = 1;
        blob.roughness = 0.28f;
        blob.seed = seed++;
        blob.smooth = false;
        blob.uv = t_uv_map::Tiled(32);
        AddBlob(b, blob);
    }
    return b.BuildModel("stones");
}

}  // namespace

void AddRailwayPropModels(std::vector<t_model_job> &jobs)
{
    jobs.push_back({"DATA\\MODELS\\teleport.x", Teleport});
    jobs.push_back({"DATA\\MODELS\\SEMAPHORES\\s_go.x", [] { return Semaphore(kPi / 4, {0.2f, 1.0f, 0.35f, 1}); }});
    jobs.push_back({"DATA\\MODELS\\SEMAPHORES\\s_stop.x", [] { return Semaphore(0, {1.0f, 0.15f, 0.1f, 1}); }});
    jobs.push_back({"DATA\\MODELS\\FLAGS\\Finish\\finish.x", FinishFlag});
    jobs.push_back({"DATA\\MODELS\\FLAGS\\Bariera_kameni\\kameni.x", StoneBarrier});
}
