/*
 * Builds the house models, a near and a far ("_min") mesh per design, and the tinted atlases their
 * materials name. Each entry of kHouses gives a main block, an optional annex, an optional chimney
 * and one feature. House moves the footprint's middle to the origin and adds five materials whose
 * colours live in their textures. It then lets Block, Feature and Chimney add geometry to one
 * CMeshBuilder; Block builds roofs with PitchedRoof, which lays each face with PlanarFace. Far
 * meshes get one wall box per block, fewer lathe segments, no door and no porch. HouseTextures
 * paints one atlas per kHouseTints entry.
 */
#include "models_houses.h"

#include "mesh_shapes.h"
#include "model_textures.h"
#include "standing_models.h"

#include <algorithm>
#include <string>

namespace {

// The eaves stand at kGround + storeys × kStorey, so a two-storey block has them at 62.
constexpr float kStorey = 30;    // floor to floor
constexpr float kGround = 2;     // the ground floor stands on its plinth
constexpr float kOverhang = 6;   // of the eaves
// Window storeys repeat their band every 4 × kBay = 96 units across and shop fronts every 8 × kBay
// = 192.
constexpr float kBay = 24;       // a window's share of a wall

enum e_roof { kGable, kHip, kFlat };
// FootprintCentre indexes its footing table by this order, so a new or moved feature must be
// matched there.
enum e_feature { kNoFeature, kTower, kStack, kWaterTank, kSilo, kPorch };

// One rectangular part of a building. Its ridge runs along its width, which lies
// along x, or along z when the block is turned.
struct t_block {
    // The block's centre in the house's frame.
    float x, z;
    float width, depth;
    // kNone uses 0, so a design's annex is skipped when its storeys are 0.
    int storeys;         // 0: no block
    e_roof roof;
    // The ridge's height above the eaves; kFlat blocks ignore it.
    float roofHeight;
    // A quarter turn about y, which swaps width and depth on the ground.
    bool turned;
};

// The walls' and roofs' colours, each an atlas of its own: the light atlas times the
// colour, so that far meshes, drawn without their materials' colours, keep it.
enum e_house_tint {
    // Indexes kHouseTints, so the order must match its rows; kHouseTintCount sizes that table.
    kPlain, kCream, kWhite, kPink, kOchre, kPaleBlue, kPaleGreen, kStoneGrey, kDarkBrick, kBarnRed, kTimberGrey,
    kTimberGreen, kDarkTiles, kGreenSlate, kChimneyBrick, kHouseTintCount
};

struct t_house_tint {
    // A file name, joined to kHouseFolder by HouseTextures.
    const char *texture;
    // Multiplies the light atlas; kPlain's white leaves it as painted.
    t_rgba colour;
};

// By e_house_tint.
const t_house_tint kHouseTints[kHouseTintCount] = {
    {"houses.tga", {1, 1, 1, 1}},
    {"houses_cream.tga", {0.98f, 0.93f, 0.80f, 1}},
    {"houses_white.tga", {0.97f, 0.97f, 0.95f, 1}},
    {"houses_pink.tga", {0.96f, 0.80f, 0.76f, 1}},
    {"houses_ochre.tga", {0.95f, 0.80f, 0.52f, 1}},
    {"houses_pale_blue.tga", {0.80f, 0.88f, 0.95f, 1}},
    {"houses_pale_green.tga", {0.84f, 0.93f, 0.80f, 1}},
    {"houses_stone_grey.tga", {0.86f, 0.84f, 0.78f, 1}},
    {"houses_dark_brick.tga", {0.78f, 0.72f, 0.70f, 1}},
    {"houses_barn_red.tga", {0.78f, 0.30f, 0.24f, 1}},
    {"houses_timber_grey.tga", {0.72f, 0.68f, 0.62f, 1}},
    {"houses_timber_green.tga", {0.58f, 0.70f, 0.54f, 1}},
    {"houses_dark_tiles.tga", {0.78f, 0.70f, 0.66f, 1}},
    {"houses_green_slate.tga", {0.80f, 0.96f, 0.86f, 1}},
    {"houses_chimney.tga", {0.92f, 0.90f, 0.88f, 1}},
};


struct t_house_design {
    const char *name;
    e_house_band wall;   // kHousePlaster, kHouseBrick or kHouseTimber
    e_house_tint wallTint;
    e_house_band roof;   // kHouseRoofTiles or kHouseRoofSlate
    e_house_tint roofTint;
    bool shop;           // a shop front on the ground floor instead of windows and a door
    t_block main, annex;
    t_vec3 chimney;      // the top of the chimney's flue; y 0 for none
    e_feature feature;
    float featureX, featureZ;
};

// Zero storeys, so House and FootprintCentre skip it.
constexpr t_block kNone{0, 0, 0, 0, 0, kGable, 0, false};

// In the order of the object editor's list.
const t_house_design kHouses[] = {
    {"100", kHousePlaster, kCream, kHouseRoofTiles, kPlain, false, {0, 0, 96, 64, 1, kGable, 38, false}, kNone,
     {30, 78, 0}, kNoFeature, 0, 0},
    {"103", kHouseBrick, kPlain, kHouseRoofSlate, kPlain, false, {0, 0, 84, 70, 2, kGable, 40, true}, kNone,
     {0, 120, 26}, kNoFeature, 0, 0},
    {"123", kHousePlaster, kOchre, kHouseRoofTiles, kPlain, false, {0, 0, 110, 80, 2, kHip, 42, false}, kNone,
     {-30, 120, 10}, kPorch, 0, 0},
    {"127", kHouseBrick, kDarkBrick, kHouseRoofSlate, kPlain, false, {0, 0, 60, 84, 3, kGable, 34, false}, kNone,
     {22, 142, 0}, kNoFeature, 0, 0},
    {"132", kHousePlaster, kPink, kHouseRoofTiles, kDarkTiles, true, {0, 0, 96, 70, 2, kGable, 36, false}, kNone,
     {-28, 112, 0}, kNoFeature, 0, 0},
    {"153", kHousePlaster, kWhite, kHouseRoofTiles, kPlain, false, {-20, -20, 120, 66, 2, kGable, 40, false},
     {40, 40, 90, 56, 1, kGable, 32, true}, {-60, 118, -20}, kNoFeature, 0, 0},
    {"162", kHousePlaster, kPaleBlue, kHouseRoofTiles, kDarkTiles, false, {0, 0, 120, 76, 1, kHip, 34, false}, kNone,
     {24, 80, 12}, kPorch, 0, 0},
    {"165", kHouseBrick, kPlain, kHouseRoofSlate, kPlain, false, {0, 0, 84, 84, 2, kHip, 46, false}, kNone,
     {0, 0, 0}, kNoFeature, 0, 0},
    {"172", kHouseBrick, kPlain, kHouseRoofSlate, kPlain, false, {0, 0, 176, 62, 2, kGable, 36, false}, kNone,
     {-44, 112, 0}, kNoFeature, 0, 0},
    {"181", kHousePlaster, kStoneGrey, kHouseRoofSlate, kPlain, false, {0, 0, 140, 80, 4, kFlat, 0, false}, kNone,
     {40, 140, 20}, kNoFeature, 0, 0},
    {"198", kHouseTimber, kBarnRed, kHouseRoofSlate, kPlain, false, {0, 0, 130, 84, 2, kGable, 48, true}, kNone,
     {0, 0, 0}, kNoFeature, 0, 0},
    {"2130_a", kHousePlaster, kCream, kHouseRoofTiles, kPlain, false, {0, 0, 90, 70, 2, kGable, 40, true}, kNone,
     {0, 124, -34}, kNoFeature, 0, 0},
    {"2130_b", kHousePlaster, kPaleGreen, kHouseRoofTiles, kPlain, false, {0, 0, 90, 70, 2, kGable, 40, true}, kNone,
     {0, 124, 34}, kNoFeature, 0, 0},
    {"216", kHouseBrick, kPlain, kHouseRoofSlate, kPlain, false, {-20, 0, 150, 64, 1, kHip, 34, false},
     {64, 0, 50, 80, 2, kHip, 36, true}, {-60, 84, 0}, kPorch, -20, 0},
    {"2233", kHouseBrick, kDarkBrick, kHouseRoofSlate, kPlain, false, {0, 10, 150, 90, 2, kGable, 36, false}, kNone,
     {0, 0, 0}, kStack, 54, -58},
    {"2241", kHouseBrick, kPlain, kHouseRoofSlate, kPlain, false, {0, 0, 50, 50, 1, kFlat, 0, false}, kNone, {0, 0, 0},
     kWaterTank, 0, 0},
    {"2267", kHousePlaster, kCream, kHouseRoofTiles, kPlain, false, {0, 0, 100, 72, 2, kGable, 42, false}, kNone,
     {-34, 122, 0}, kNoFeature, 0, 0},
    {"2267b", kHousePlaster, kPink, kHouseRoofSlate, kPlain, false, {0, 0, 100, 72, 2, kGable, 42, false}, kNone,
     {34, 122, 0}, kPorch, 0, 0},
    {"2267c", kHouseBrick, kPlain, kHouseRoofTiles, kDarkTiles, false, {0, 0, 100, 72, 2, kGable, 42, false},
     {0, 50, 60, 30, 1, kGable, 20, false}, {-34, 122, 0}, kNoFeature, 0, 0},
    {"2267e", kHousePlaster, kPaleBlue, kHouseRoofTiles, kPlain, false, {0, 0, 100, 72, 2, kHip, 40, false}, kNone,
     {0, 0, 0}, kNoFeature, 0, 0},
    {"2268", kHousePlaster, kOchre, kHouseRoofSlate, kPlain, true, {0, 0, 70, 80, 3, kGable, 34, true}, kNone,
     {0, 142, 28}, kNoFeature, 0, 0},
    {"2268b", kHouseBrick, kPlain, kHouseRoofSlate, kPlain, true, {0, 0, 70, 80, 3, kGable, 34, true}, kNone,
     {0, 142, -28}, kNoFeature, 0, 0},
    {"2268c", kHousePlaster, kWhite, kHouseRoofTiles, kPlain, false, {0, 0, 70, 80, 3, kGable, 34, true}, kNone,
     {0, 142, 28}, kNoFeature, 0, 0},
    {"2268d", kHousePlaster, kPaleGreen, kHouseRoofSlate, kGreenSlate, true, {0, 0, 70, 80, 3, kHip, 30, true}, kNone,
     {0, 0, 0}, kNoFeature, 0, 0},
    {"2268e", kHouseBrick, kDarkBrick, kHouseRoofTiles, kDarkTiles, false, {0, 0, 70, 80, 4, kFlat, 0, true}, kNone,
     {18, 150, 24}, kNoFeature, 0, 0},
    {"2270", kHousePlaster, kWhite, kHouseRoofSlate, kPlain, false, {16, 0, 140, 70, 2, kGable, 50, false}, kNone,
     {0, 0, 0}, kTower, -72, 0},
    {"2275", kHouseBrick, kPlain, kHouseRoofTiles, kPlain, true, {0, 0, 96, 96, 2, kHip, 44, false}, kNone,
     {26, 124, 26}, kNoFeature, 0, 0},
    {"2282", kHouseTimber, kBarnRed, kHouseRoofSlate, kPlain, false, {-16, 0, 120, 80, 2, kGable, 50, false}, kNone,
     {0, 0, 0}, kSilo, 70, 10},
    {"2285", kHouseBrick, kDarkBrick, kHouseRoofSlate, kPlain, false, {0, 0, 110, 70, 1, kFlat, 0, false},
     {-20, 46, 50, 30, 1, kFlat, 0, false}, {0, 0, 0}, kNoFeature, 0, 0},
    {"245", kHousePlaster, kOchre, kHouseRoofTiles, kPlain, false, {0, 0, 140, 90, 2, kHip, 46, false},
     {-40, 56, 50, 30, 1, kHip, 20, false}, {40, 128, 0}, kPorch, 20, 0},
    {"2520", kHousePlaster, kCream, kHouseRoofTiles, kDarkTiles, false, {0, 0, 190, 160, 2, kGable, 66, true},
     kNone, {-65, 160, -85}, kNoFeature, 0, 0},
    {"300", kHousePlaster, kCream, kHouseRoofSlate, kPlain, true, {0, 0, 160, 90, 3, kHip, 44, false}, kNone,
     {-50, 158, 0}, kNoFeature, 0, 0},
    {"960", kHousePlaster, kWhite, kHouseRoofTiles, kPlain, false, {0, 0, 150, 90, 2, kGable, 60, false}, kNone,
     {55, 150, 0}, kNoFeature, 0, 0},
    {"979", kHouseTimber, kTimberGrey, kHouseRoofSlate, kPlain, false, {0, 0, 60, 44, 1, kGable, 22, false}, kNone,
     {0, 0, 0}, kNoFeature, 0, 0},
    {"980", kHouseBrick, kPlain, kHouseRoofSlate, kPlain, false, {0, 0, 70, 56, 1, kFlat, 0, false}, kNone,
     {0, 0, 0}, kNoFeature, 0, 0},
    {"983", kHouseTimber, kTimberGreen, kHouseRoofTiles, kPlain, false, {0, 0, 46, 46, 1, kHip, 26, false}, kNone,
     {0, 0, 0}, kNoFeature, 0, 0},
};
constexpr int kHouseCount = sizeof kHouses / sizeof kHouses[0];

// Material indices returned by AddMaterial in House.
struct t_house_materials {
    int walls, roof, stone, wood, brick;
};

// A convex planar face, its texture coordinates measured from `origin` along the
// unit axes s and t; it faces away from `inside`.
void PlanarFace(CMeshBuilder &b, const std::vector<t_vec3> &points, const t_vec3 &inside, const t_vec3 &origin,
                const t_vec3 &sAxis, const t_vec3 &tAxis, float sLength, float tLength, const t_uv_map &uv)
{
    // The mean of the points, used only to decide which way the normal points.
    t_vec3 centre{0, 0, 0};
    for (const t_vec3 &p : points)
        centre = centre + p * (1.0f / points.size());
    // The normal comes from the first three points; when they give one of zero length, points 0, 2
    // and 3 are tried next.
    t_vec3 normal = Normalised(Cross(points[1] - points[0], points[2] - points[0]));
    if (Length(normal) == 0 && points.size() > 3)
        normal = Normalised(Cross(points[2] - points[0], points[3] - points[0]));
    // Flips the normal so that it points away from `inside`.
    if (Dot(normal, centre - inside) < 0)
        normal = normal * -1;
    // Each corner's texture coordinates are its distances from origin along s and t, mapped
    // through uv.
    auto corner = [&](const t_vec3 &p) {
        return t_corner{p, normal, uv.At(Dot(p - origin, sAxis), Dot(p - origin, tAxis), sLength, tLength)};
    };
    // A fan from the first point, which covers the face correctly because the face is convex.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        b.Triangle(corner(points[0]), corner(points[i]), corner(points[i + 1]));
}

// A pitched roof over the rectangle of half sizes hw (along the ridge) and hd, eaves
// at y0 and ridge at y1. The ridge stops `inset` short of each end: 0 gives gables
// (in the walls' material), hd hips. Tiles run along the eaves.
void PitchedRoof(CMeshBuilder &b, float hw, float hd, float y0, float y1, float inset, const t_house_materials &m,
                 e_house_band band, e_house_band gableBand)
{
    // a, bb, c and d are the eave corners; r0 and r1 are the ridge's ends, inset from either end.
    t_vec3 a{-hw, y0, -hd}, bb{hw, y0, -hd}, c{hw, y0, hd}, d{-hw, y0, hd};
    t_vec3 r0{-hw + inset, y1, 0}, r1{hw - inset, y1, 0};
    t_vec3 inside{0, (y0 + y1) / 2, 0};
    // The slope's length from eave to ridge. For design "100": hd = 32 + 6 = 38, y0 = 31 and y1 =
    // 70, so the slope is √(39² + 38²) ≈ 54.5.
    float slope = Length(t_vec3{0, y1 - y0, hd});
    t_uv_map tiles = AtlasBand(band, kHouseBandCount, 64);
    b.SetMaterial(m.roof);
    // The unit vector up the front (−z) slope, along which the tiles' t axis runs.
    t_vec3 up{0, (y1 - y0) / slope, hd / slope};
    PlanarFace(b, {a, bb, r1, r0}, inside, a, {1, 0, 0}, up, 2 * hw, slope, tiles);
    // The back slope climbs towards −z, so its up axis has z negated and is measured from d.
    t_vec3 upBack{0, up.y, -up.z};
    PlanarFace(b, {c, d, r0, r1}, inside, d, {1, 0, 0}, upBack, 2 * hw, slope, tiles);
    // The underside closes the roof at eave height; with inside above it, its normal points down.
    PlanarFace(b, {a, d, c, bb}, inside, a, {1, 0, 0}, {0, 0, 1}, 2 * hw, 2 * hd, tiles);
    bool gables = inset <= 0;
    b.SetMaterial(gables ? m.walls : m.roof);
    // Gables show the wall's plain band, repeated every 96 units; hip ends keep the tiles.
    t_uv_map ends = gables ? AtlasBand(gableBand, kHouseBandCount, 96) : tiles;
    // A gable's t axis runs straight up; a hip end's runs from the middle of its eave to the
    // ridge's end, leaning in by inset.
    float endSlope = gables ? y1 - y0 : Length(t_vec3{inset, y1 - y0, 0});
    PlanarFace(b, {d, a, r0}, inside, a, {0, 0, 1}, Normalised(r0 - t_vec3{-hw, y0, 0}), 2 * hd, endSlope, ends);
    PlanarFace(b, {bb, c, r1}, inside, bb, {0, 0, 1}, Normalised(r1 - t_vec3{hw, y0, 0}), 2 * hd, endSlope, ends);
}

// A block in its own frame: the plinth, the storeys, a door at the front (-z), the
// roof. The far mesh keeps one box for the walls.
void Block(CMeshBuilder &b, const t_house_design &house, const t_block &block, bool withDoor, bool far,
           const t_house_materials &m)
{
    // The eaves' height; the storeys' boxes, the far box and the roof all start from it.
    float hw = block.width / 2, hd = block.depth / 2;
    float eave = kGround + block.storeys * kStorey;
    // The turn applies to the whole block, roof included, about its own centre.
    b.PushPlacement(Translation({block.x, 0, block.z}) * (block.turned ? RotationY(kPi / 2) : t_placement{}));
    b.SetMaterial(m.stone);
    // The plinth reaches 2 units beyond the walls on each side; FootprintCentre adds the same
    // margin.
    AddBox(b, {-hw - 2, kPlinth, -hd - 2}, {hw + 2, kGround, hd + 2});
    b.SetMaterial(m.walls);
    bool timber = house.wall == kHouseTimber;
    // Timber has no band with windows, so its plain band serves every storey.
    e_house_band upper = timber ? kHouseTimber : house.wall == kHouseBrick ? kHouseBrickWindows : kHousePlasterWindows;
    if (far) {
        AddBox(b, {-hw, kGround, -hd}, {hw, eave, hd}, AtlasBand(house.wall, kHouseBandCount, 96));
    } else {
        for (int storey = 0; storey < block.storeys; ++storey) {
            bool shopFront = storey == 0 && house.shop;
            float y = kGround + storey * kStorey;
            // Each storey is its own box, so its band repeats once per storey height.
            AddBox(b, {-hw, y, -hd}, {hw, y + kStorey, hd},
                   AtlasBand(shopFront ? kHouseShopFront : upper, kHouseBandCount, shopFront ? 8 * kBay : 4 * kBay));
        }
        // Only the main block gets a door, and shops none; the step spans 6 units in front of the
        // wall and starts 4 below the ground.
        if (withDoor && !house.shop) {
            b.SetMaterial(m.wood);
            AddBox(b, {-7, kGround, -hd - 1.2f}, {7, kGround + 23, -hd + 0.5f});
            b.SetMaterial(m.stone);
            AddBox(b, {-10, -4, -hd - 6}, {10, kGround, -hd});  // the step
        }
    }
    // A 4-unit slab that overhangs the walls by 1.
    if (block.roof == kFlat) {
        b.SetMaterial(m.roof);
        AddBox(b, {-hw - 1, eave, -hd - 1}, {hw + 1, eave + 4, hd + 1}, AtlasBand(house.roof, kHouseBandCount, 64));
    } else {
        // The roof covers the walls plus kOverhang on every side, its eaves 1 unit below the wall
        // tops.
        float ridgeHalf = hd + kOverhang;
        // A hip's inset equals the slope's run, capped at half the ridge's length. For "123": 61
        // along and 46 across give a 30-unit ridge; for "165", 48 both ways makes the ridge a
        // point.
        PitchedRoof(b, hw + kOverhang, ridgeHalf, eave - 1, eave + block.roofHeight,
                    block.roof == kHip ? std::min(ridgeHalf, hw + kOverhang) : 0, m, house.roof, house.wall);
    }
    b.PopPlacement();
}

// A shaft 10 units across up to 2 below `top`, capped by a 14-unit stone slab; House starts it 12
// units below the main block's eaves.
void Chimney(CMeshBuilder &b, const t_vec3 &top, float from, const t_house_materials &m)
{
    t_uv_map brick = AtlasBand(kHouseBrick, kHouseBandCount, 32);
    b.SetMaterial(m.brick);
    AddBox(b, {top.x - 5, from, top.z - 5}, {top.x + 5, top.y - 2, top.z + 5}, brick);
    b.SetMaterial(m.stone);
    AddBox(b, {top.x - 7, top.y - 2, top.z - 7}, {top.x + 7, top.y, top.z + 7});
}

void Feature(CMeshBuilder &b, const t_house_design &house, bool far, const t_house_materials &m)
{
    // The feature's point in the house frame, on the ground.
    t_vec3 at{house.featureX, 0, house.featureZ};
    const t_block &main = house.main;
    switch (house.feature) {
    case kNoFeature:
        return;
    case kTower: {  // a church tower with a spire
        // Equal sides with a hipped roof bring the roof to a point, giving the spire.
        t_block tower{at.x, at.z, 40, 40, 4, kHip, 90, false};
        t_house_design plain = house;
        // A copy without the shop, so the tower gets windows and a door on every storey.
        plain.shop = false;
        Block(b, plain, tower, true, far, m);
        return;
    }
    case kStack: {  // a factory's chimney stack, courses of brick
        b.SetMaterial(m.brick);
        // The stack is 260 units tall and tapers from radius 12 to 7. Near: eight courses, the
        // first from radius 12 to 11.375 over 32.5 units. Far: one course.
        const int courses = far ? 1 : 8;
        for (int i = 0; i < courses; ++i) {
            float y0 = kPlinth + 260.0f * i / courses, y1 = kPlinth + 260.0f * (i + 1) / courses;
            t_lathe course;
            course.profile = {{12 - 5 * (y0 - kPlinth) / 260, y0}, {12 - 5 * (y1 - kPlinth) / 260, y1}};
            course.segments = far ? 6 : 10;
            course.uv = AtlasBand(kHouseBrick, kHouseBandCount, 48);
            // The lathe is built about the origin and moved to the feature's point.
            b.PushPlacement(Translation(at));
            AddLathe(b, course);
            b.PopPlacement();
        }
        return;
    }
    case kWaterTank: {  // a tank on four legs above the pump house
        b.SetMaterial(m.stone);
        for (float x : {-22.0f, 22.0f})
            for (float z : {-22.0f, 22.0f})
                AddBox(b, {x - 3, kPlinth, z - 3}, {x + 3, 112, z + 3});
        b.SetMaterial(m.wood);
        t_lathe tank;
        // The wall has radius 32 from 110 to 146, a lip of 34 at 148, then a cone up to a point at
        // 166.
        tank.profile = {{32, 110}, {32, 146}, {34, 148}, {0, 166}};
        tank.segments = far ? 6 : 14;
        tank.uv = AtlasBand(kHouseTimber, kHouseBandCount, 64);
        b.PushPlacement(Translation(at));
        AddLathe(b, tank);
        b.PopPlacement();
        return;
    }
    case kSilo: {
        b.SetMaterial(m.stone);
        t_lathe silo;
        // A cylinder of radius 20 up to 140, narrowing to 14 at 152 and closing at 158.
        silo.profile = {{20, kPlinth}, {20, 140}, {14, 152}, {0, 158}};
        silo.segments = far ? 6 : 14;
        silo.uv = AtlasBand(kHousePlaster, kHouseBandCount, 64);
        b.PushPlacement(Translation(at));
        AddLathe(b, silo);
        b.PopPlacement();
        return;
    }
    case kPorch: {  // two posts and a lean-to roof before the door
        // Far meshes leave out the porch.
        if (far)
            return;
        // The main block's front face, taken as if it were not turned; the porch's x comes from
        // featureX.
        float front = main.z - main.depth / 2;
        b.PushPlacement(Translation({at.x, 0, front}));
        b.SetMaterial(m.wood);
        for (float x : {-15.0f, 15.0f})
            AddBox(b, {x - 1.5f, kGround, -17}, {x + 1.5f, 27, -14});
        b.SetMaterial(m.roof);
        AddBox(b, {-19, 27, -19}, {19, 30, 0}, AtlasBand(house.roof, kHouseBandCount, 64));
        b.PopPlacement();
        return;
    }
    }
}

// The middle of the ground the plinths and the features' footings cover.
t_vec3 FootprintCentre(const t_house_design &house)
{
    // Start outside any real extent, so the first cover sets both bounds.
    float low[2] = {1e9f, 1e9f}, high[2] = {-1e9f, -1e9f};
    auto cover = [&](float x, float z, float hx, float hz) {
        low[0] = std::min(low[0], x - hx);
        high[0] = std::max(high[0], x + hx);
        low[1] = std::min(low[1], z - hz);
        high[1] = std::max(high[1], z + hz);
    };
    for (const t_block *block : {&house.main, &house.annex})
        if (block->storeys > 0) {
            // The 2 matches the plinth's margin in Block.
            float hw = block->width / 2 + 2, hd = block->depth / 2 + 2;
            // A turned block's width lies along z, so the half sizes swap.
            cover(block->x, block->z, block->turned ? hd : hw, block->turned ? hw : hd);
        }
    // Half sizes by e_feature: 22 is the tower's 40 plus its plinth margin, 12 the stack's base
    // radius, 25 reaches the tank's legs' outer sides, and 20 is the silo's radius.
    const float footing[] = {0, 22, 12, 25, 20, 0};  // by feature
    if (house.feature != kNoFeature && house.feature != kPorch)
        cover(house.featureX, house.featureZ, footing[house.feature], footing[house.feature]);
    // The middle of the bounding rectangle. For "2270": x spans −94 to 88 and z −37 to 37, so the
    // centre is (−3, 0, 0).
    return {(low[0] + high[0]) / 2, 0, (low[1] + high[1]) / 2};
}

t_x_frame House(int index, bool far)
{
    const t_house_design &house = kHouses[index];
    CMeshBuilder b;
    // Pushed before any part, so every part shifts and the footprint's middle lands at the origin.
    b.PushPlacement(Translation(FootprintCentre(house) * -1));
    t_house_materials m;
    // Every part carries its colour in its texture, so that far meshes keep it.
    m.walls = b.AddMaterial(Material(kWhiteMaterial, kHouseTints[house.wallTint].texture));
    m.roof = b.AddMaterial(Material(kWhiteMaterial, kHouseTints[house.roofTint].texture));
    m.stone = b.AddMaterial(Material(kWhiteMaterial, kHouseStoneTexture));
    m.wood = b.AddMaterial(Material(kWhiteMaterial, kHouseWoodTexture));
    m.brick = b.AddMaterial(Material(kWhiteMaterial, kHouseTints[kChimneyBrick].texture));
    // Only the main block gets the door.
    Block(b, house, house.main, true, far, m);
    if (house.annex.storeys > 0)
        Block(b, house, house.annex, false, far, m);
    Feature(b, house, far, m);
    // A chimney top with y 0 means the design has no chimney.
    if (house.chimney.y > 0)
        Chimney(b, house.chimney, kGround + house.main.storeys * kStorey - 12, m);
    return b.BuildModel("house");
}

}  // namespace

void AddHouseModels(std::vector<t_model_job> &jobs)
{
    for (int i = 0; i < kHouseCount; ++i) {
        // Each design gives two jobs: the near model and the far "_min" one.
        std::string base = kHouseFolder + std::string(kHouses[i].name);
        jobs.push_back({base + ".x", [i] { return House(i, false); }});
        jobs.push_back({base + "_min.x", [i] { return House(i, true); }});
    }
}

std::vector<t_model_texture> HouseTextures()
{
    std::vector<t_model_texture> textures;
    for (const t_house_tint &tint : kHouseTints)
        textures.push_back({kHouseFolder + std::string(tint.texture), [&tint] { return HouseAtlas(tint.colour); }});
    return textures;
}
