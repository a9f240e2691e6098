/*
 * Builds the ten tree models strom1 to strom10 with their far meshes "_min.x", plus the leaf and
 * bark textures they wear. Each row of kTrees picks a crown shape. Tree then joins a lathed trunk
 * to either tiered cones (cone crowns) or noisy blobs placed by CrownLobes, all scaled by the
 * crown radius. Far meshes use fewer trunk segments and cone tiers, and only the first lobe. The
 * leaf texture names come from LeavesTexture in both Tree and TreeTextures, so the two always
 * agree.
 */
#include "models_trees.h"

#include "mesh_shapes.h"
#include "standing_models.h"

#include <cmath>
#include <string>

namespace {

enum e_crown { kRoundCrown, kConeCrown, kColumnCrown, kUmbrellaCrown, kBushCrown, kWeepingCrown };

struct t_bark {
    const char *texture;
    t_rgba colour;
};
enum e_bark { kBrownBark, kBirchBark, kPineBark };
const t_bark kBarks[] = {
    {"bark.tga", {0.40f, 0.30f, 0.22f, 1}},
    {"bark_birch.tga", {0.90f, 0.88f, 0.84f, 1}},
    {"bark_pine.tga", {0.58f, 0.36f, 0.24f, 1}},
};

// crownRadius scales every lobe offset and radius, and the widest cone tier; seed is the first of
// consecutive seeds, one per lobe.
struct t_tree_design {
    e_crown crown;
    float height;       // to the top of the crown
    float crownRadius;
    float trunkRadius;
    t_rgba leaves;
    e_bark bark;
    uint32_t seed;
};

constexpr float kBarkTile = 30;  // units across one repeat of the bark

// strom1 .. strom10 in order.
const t_tree_design kTrees[] = {
    {kRoundCrown, 150, 52, 6, {0.45f, 0.68f, 0.30f, 1}, kBrownBark, 701},                  // oak
    {kConeCrown, 210, 44, 5, {0.24f, 0.42f, 0.26f, 1}, kBrownBark, 702},                   // spruce
    {kColumnCrown, 200, 24, 5, {0.48f, 0.70f, 0.32f, 1}, kBrownBark, 703},                 // poplar
    {kRoundCrown, 160, 36, 4, {0.62f, 0.80f, 0.36f, 1}, kBirchBark, 704},                  // birch
    {kUmbrellaCrown, 190, 50, 5, {0.30f, 0.48f, 0.28f, 1}, kPineBark, 705},                // pine
    {kBushCrown, 52, 40, 3, {0.40f, 0.62f, 0.28f, 1}, kBrownBark, 706},                    // bush
    {kConeCrown, 240, 32, 5, {0.20f, 0.36f, 0.24f, 1}, kBrownBark, 707},                   // fir
    {kRoundCrown, 140, 50, 6, {0.92f, 0.52f, 0.18f, 1}, kBrownBark, 708},                  // autumn maple
    {kRoundCrown, 100, 38, 4, {0.56f, 0.76f, 0.34f, 1}, kBrownBark, 709},                  // fruit tree
    {kWeepingCrown, 130, 58, 6, {0.66f, 0.78f, 0.36f, 1}, kBrownBark, 710},                // willow
};
// Each row here yields two model jobs and one leaves texture.
constexpr int kTreeCount = sizeof kTrees / sizeof kTrees[0];


void Trunk(CMeshBuilder &b, const t_tree_design &tree, float top, int segments)
{
    t_lathe trunk;
    float r = tree.trunkRadius;
    // Flares from 1.3 times the radius at the plinth to the full radius at 40% of the trunk's top,
    // then tapers to 0.55 times the radius at the top.
    trunk.profile = {{r * 1.3f, kPlinth}, {r * 1.25f, 0}, {r, top * 0.4f}, {r * 0.55f, top}};
    trunk.segments = segments;
    trunk.uv = t_uv_map::Tiled(kBarkTile);
    AddLathe(b, trunk);
}

void Foliage(CMeshBuilder &b, const t_vec3 &centre, const t_vec3 &radii, int detail,
             uint32_t seed)
{
    t_blob blob;
    blob.centre = centre;
    blob.radii = radii;
    blob.subdivisions = detail;
    blob.roughness = 0.18f;
    blob.seed = seed;
    blob.uv = t_uv_map::Tiled(40);
    AddBlob(b, blob);
}

// Tiers of cones, widest at the bottom.
void Conifer(CMeshBuilder &b, const t_tree_design &tree, int tiers, int segments)
{
    // For the spruce (height 210) the base is 37.8 and the span 172.2.
    float base = tree.height * 0.18f, span = tree.height - base;
    for (int i = 0; i < tiers; ++i) {
        // The 1.1 stretches the tiers upward. With 5 tiers the top tier (i = 4) sits at 37.8 +
        // 172.2 * 4 / 6 * 1.1, which is about 164.1; its radius is 44 * (1 - 0.64), about 15.8.
        float y = base + span * i / (tiers + 1) * 1.1f;
        float r = tree.crownRadius * (1 - 0.8f * i / tiers);
        t_lathe tier;
        // Only the last tier's tip reaches the full height; lower tips rise 42% of the span above
        // their own base, so tiers overlap.
        tier.profile = {{r * 0.35f, y}, {r, y + 3}, {0, i + 1 == tiers ? tree.height : y + span * 0.42f}};
        tier.segments = segments;
        // Turning each tier by 0.7 rad keeps the facets of stacked cones from lining up.
        tier.startAngle = i * 0.7f;
        tier.uv = t_uv_map::Tiled(40);
        AddLathe(b, tier);
    }
}

// The crown's blobs: centres and radii as fractions of the crown radius, the centre's
// height measured down from the top.
struct t_lobe {
    float x, down, z, rx, ry, rz;
};

void Lobes(CMeshBuilder &b, const t_tree_design &tree, const std::vector<t_lobe> &lobes, int detail)
{
    float r = tree.crownRadius;
    // Seeds follow lobe order, so reordering a lobe list changes every later blob's noise.
    uint32_t seed = tree.seed;
    for (const t_lobe &l : lobes)
        Foliage(b, {l.x * r, tree.height - l.down * r, l.z * r}, {l.rx * r, l.ry * r, l.rz * r}, detail, seed++);
}

std::vector<t_lobe> CrownLobes(e_crown crown)
{
    switch (crown) {
    case kRoundCrown:
        return {{0, 0.85f, 0, 1, 0.85f, 1},
                {0.55f, 1.15f, 0.2f, 0.6f, 0.55f, 0.6f},
                {-0.5f, 1.1f, 0.35f, 0.6f, 0.55f, 0.6f},
                {0.1f, 1.2f, -0.6f, 0.6f, 0.55f, 0.6f},
                {-0.2f, 0.45f, 0.1f, 0.6f, 0.45f, 0.6f}};
    case kColumnCrown:
        // For the poplar (radius 24, height 200) the main lobe's centre is at 200 - 3.3 * 24 =
        // 120.8, with a half-height of 76.8, so it spans about 44 to 198.
        return {{0, 3.3f, 0, 1, 3.2f, 1}, {0.3f, 2.2f, 0.2f, 0.7f, 1.6f, 0.7f}, {-0.25f, 4.3f, -0.2f, 0.8f, 1.8f, 0.8f}};
    case kUmbrellaCrown:
        return {{0, 0.35f, 0, 1, 0.35f, 1}, {0.55f, 0.5f, 0.3f, 0.6f, 0.3f, 0.6f}, {-0.5f, 0.55f, -0.3f, 0.6f, 0.3f, 0.6f}};
    case kBushCrown:
        return {{0, 0.55f, 0, 1, 0.55f, 0.9f}, {0.6f, 0.8f, 0.3f, 0.6f, 0.45f, 0.6f}, {-0.55f, 0.8f, -0.3f, 0.6f, 0.45f, 0.6f}};
    case kWeepingCrown:
        return {{0, 0.55f, 0, 1, 0.55f, 1},
                {0.8f, 1.2f, 0, 0.3f, 0.75f, 0.35f},
                {-0.8f, 1.2f, 0, 0.3f, 0.75f, 0.35f},
                {0, 1.2f, 0.8f, 0.35f, 0.75f, 0.3f},
                {0, 1.2f, -0.8f, 0.35f, 0.75f, 0.3f}};
    // Cone crowns return no lobes; Tree builds them with Conifer instead, so callers must not take
    // front() of this result for them.
    case kConeCrown:
        break;
    }
    return {};
}

std::string LeavesTexture(int index)
{
    // Index 0 gives "leaves1.tga", matching the 1-based strom numbering.
    return "leaves" + std::to_string(index + 1) + ".tga";
}

// The tree, or with `far` its far mesh: one lobe or cone on a six-sided trunk.
t_x_frame Tree(int index, bool far)
{
    const t_tree_design &tree = kTrees[index];
    CMeshBuilder b;
    b.AddMaterial(Material(kWhiteMaterial, kBarks[tree.bark].texture));
    int leaves = b.AddMaterial(Material(kWhiteMaterial, LeavesTexture(index)));
    bool conifer = tree.crown == kConeCrown;
    // For the oak the trunk top is 150 - 52 * 0.6 = 118.8, inside the main lobe centred at 150 -
    // 0.85 * 52 = 105.8.
    float trunkTop = conifer ? tree.height * 0.8f : tree.height - tree.crownRadius * 0.6f;
    // The bush's lobes sit low, so its trunk stops at half the height.
    if (tree.crown == kBushCrown)
        trunkTop = tree.height * 0.5f;
    Trunk(b, tree, trunkTop, far ? 5 : 7);
    b.SetMaterial(leaves);
    if (conifer)
        Conifer(b, tree, far ? 2 : 5, far ? 6 : 11);
    else if (far)
        Lobes(b, tree, {CrownLobes(tree.crown).front()}, 1);
    else
        Lobes(b, tree, CrownLobes(tree.crown), 2);
    return b.BuildModel("tree");
}

}  // namespace

void AddTreeModels(std::vector<t_model_job> &jobs)
{
    for (int i = 0; i < kTreeCount; ++i) {
        std::string base = std::string(kTreeFolder) + "strom" + std::to_string(i + 1);
        // The index is captured by value because the jobs run after this loop ends.
        jobs.push_back({base + ".x", [i] { return Tree(i, false); }});
        jobs.push_back({base + "_min.x", [i] { return Tree(i, true); }});
    }
}

std::vector<t_model_texture> TreeTextures()
{
    std::vector<t_model_texture> textures;
    for (int i = 0; i < kTreeCount; ++i)
        textures.push_back({kTreeFolder + LeavesTexture(i), [i] { return FoliageTexture(kTrees[i].leaves); }});
    for (const t_bark &bark : kBarks)
        textures.push_back({std::string(kTreeFolder) + bark.texture, [&bark] { return BarkTexture(bark.colour); }});
    return textures;
}
