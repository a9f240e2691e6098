/*
 * Builds the mesh of every catalogue vehicle at each level of detail. kDesigns gives each
 * catalogue name a family, a livery, a trim colour and a load. AddVehicleModels looks up each
 * type's design and queues one job per model path; each job calls Vehicle. Vehicle draws a
 * silhouette from SilhouetteOf at lod 2 and above; otherwise it hands the vehicle to the family's
 * builder, which adds running gear, underframe, body, roof and, at lod 0 only, the small details.
 * Every builder sets a material before each group of shapes and pairs each PushPlacement with a
 * PopPlacement, so later parts are not moved.
 */
#include "models_vehicles.h"

#include "mkdata_fail.h"
#include "vehicle_parts.h"

#include <algorithm>
#include <cmath>

namespace {

// Picks both the builder Vehicle calls and the case SilhouetteOf returns, so a new family needs a
// case in both switches.
enum e_family {
    kCoach,
    kMultipleUnitCab,  // the powered car of a multiple unit: a coach with a driving cab at the front
    kBoxVan,
    kReefer,
    kBrakeVan,
    kOpenWagon,
    kTankWagon,
    kFlatWagon,
    kHopper,
    kSteam,
    kHoodDiesel,
    kShunter,
    kCabDiesel,
    kStreamliner,  // a cab diesel with a sloping nose
    kElectric,
};

// Only three builders read the load. OpenWagon handles coal, gravel and logs. FlatWagon handles
// containers and logs, and draws timber bundles for any other value. Hopper draws coal for kCoal
// and gravel for anything else.
enum e_load { kNoLoad, kCoal, kGravel, kLogs, kContainers, kTimber };

// The name must equal the catalogue name exactly. livery and trim go to the t_vehicle constructor
// and come back as v.materials.livery and v.materials.trim.
struct t_vehicle_design {
    const char *name;
    e_family family;
    t_rgba livery, trim;
    e_load load;
};

const t_rgba kMaroon{0.55f, 0.13f, 0.12f, 1}, kGreen{0.18f, 0.42f, 0.24f, 1}, kBlue{0.18f, 0.32f, 0.60f, 1},
    kRed{0.80f, 0.20f, 0.14f, 1}, kOrange{0.93f, 0.52f, 0.14f, 1}, kYellow{0.95f, 0.78f, 0.20f, 1},
    kBrown{0.48f, 0.30f, 0.19f, 1}, kGrey{0.56f, 0.58f, 0.60f, 1}, kBlack{0.17f, 0.17f, 0.18f, 1},
    kSilver{0.80f, 0.82f, 0.84f, 1}, kLiveryCream{0.95f, 0.90f, 0.74f, 1}, kLiveryWhite{0.94f, 0.94f, 0.92f, 1},
    kTeal{0.12f, 0.48f, 0.50f, 1};

// One design per catalogue name.
const t_vehicle_design kDesigns[] = {
    // Locomotives
    {"53_1", kMultipleUnitCab, kTeal, kLiveryCream, kNoLoad},
    {"59", kCabDiesel, kBlue, kYellow, kNoLoad},
    {"71", kSteam, kGreen, kLiveryCream, kNoLoad},
    {"73", kElectric, kRed, kGrey, kNoLoad},
    {"74", kElectric, kBlue, kSilver, kNoLoad},
    {"76", kSteam, kBlack, kRed, kNoLoad},
    {"78", kCabDiesel, kOrange, kGrey, kNoLoad},
    {"79", kHoodDiesel, kYellow, kBlack, kNoLoad},
    {"80", kShunter, kOrange, kBlack, kNoLoad},
    {"81", kElectric, kGreen, kLiveryCream, kNoLoad},
    {"82", kHoodDiesel, kMaroon, kLiveryCream, kNoLoad},
    {"84", kStreamliner, kSilver, kRed, kNoLoad},
    {"88", kSteam, kMaroon, kYellow, kNoLoad},
    // Wagons
    {"12", kBoxVan, kBrown, kBrown, kNoLoad},
    {"13", kCoach, kMaroon, kLiveryCream, kNoLoad},
    {"15", kCoach, kGreen, kLiveryCream, kNoLoad},
    {"17", kTankWagon, kBlack, kYellow, kNoLoad},
    {"18", kCoach, kBlue, kLiveryWhite, kNoLoad},
    {"19", kOpenWagon, kGrey, kGrey, kCoal},
    {"20", kFlatWagon, kGrey, kBlue, kContainers},
    {"23", kBoxVan, kRed, kRed, kNoLoad},
    {"25", kHopper, kGrey, kGrey, kGravel},
    {"26", kReefer, kLiveryWhite, kBlue, kNoLoad},
    {"27", kFlatWagon, kBrown, kBrown, kLogs},
    {"3", kOpenWagon, kBrown, kBrown, kNoLoad},
    {"3_1", kOpenWagon, kBrown, kBrown, kCoal},
    {"3_2", kOpenWagon, kBrown, kBrown, kGravel},
    {"3_3", kOpenWagon, kBrown, kBrown, kLogs},
    {"34", kBrakeVan, kRed, kLiveryCream, kNoLoad},
    {"35", kTankWagon, kSilver, kBlue, kNoLoad},
    {"37", kCoach, kMaroon, kLiveryCream, kNoLoad},
    {"39", kBoxVan, kGreen, kGreen, kNoLoad},
    {"41", kFlatWagon, kGrey, kOrange, kContainers},
    {"5", kOpenWagon, kGrey, kGrey, kCoal},
    {"50", kHopper, kBrown, kBrown, kCoal},
    {"52", kReefer, kLiveryCream, kBrown, kNoLoad},
    {"53_2", kCoach, kTeal, kLiveryCream, kNoLoad},
    {"53_3", kCoach, kTeal, kLiveryCream, kNoLoad},
    {"6", kFlatWagon, kBrown, kBrown, kTimber},
    {"60", kTankWagon, kLiveryWhite, kRed, kNoLoad},
    {"61", kBoxVan, kBlue, kBlue, kNoLoad},
    {"62", kBrakeVan, kBrown, kLiveryCream, kNoLoad},
    {"63", kOpenWagon, kGreen, kGreen, kGravel},
    {"7", kBoxVan, kGrey, kGrey, kNoLoad},
    {"8", kCoach, kBrown, kLiveryCream, kNoLoad},
    {"9", kFlatWagon, kGrey, kGreen, kContainers},
    {"91", kHopper, kRed, kRed, kGravel},
    {"92", kCoach, kGreen, kLiveryWhite, kNoLoad},
};

// A linear scan that returns the first match. The pointer points into the static kDesigns array,
// so it stays valid for the jobs that capture it. It returns nullptr when no design has the name.
const t_vehicle_design *FindDesign(const std::string &name)
{
    for (const t_vehicle_design &design : kDesigns)
        if (name == design.name)
            return &design;
    return nullptr;
}

// The length threshold drives the bogie choice for vans, wagons and tanks: a length of 100 gives
// false and 120 gives true. Coaches always pass true, and DieselFrame takes the flag from its
// caller.
bool HasBogies(const t_vehicle &v)
{
    return v.type.length >= 120;
}

// What a vehicle looks like from afar: its body's height, and what stands above it.
struct t_silhouette {
    // bodyTop is the height of the main body. top, z0, z1 and halfWidth bound what stands above
    // it. Open wagons without a load and hoppers give a top of 0.
    float bodyTop;
    float top, z0, z1, halfWidth;
};

// ---- Coaches and vans -------------------------------------------------------------

void Coach(t_vehicle &v, bool cab)
{
    // BodyEnd is half the body's length, so every body span runs from -end to end.
    float end = v.BodyEnd();
    RunningGear(v, true);
    Underframe(v);
    BodyBox(v, v.materials.livery, kDeck, 36, kBodyHalfWidth, -end, end, TrainBand(kTrainPanel));
    // A cab car's windows stop 24 short of the front to leave room for the driving cab. With end =
    // 60, a coach's windows run from -51 to 51 and a cab car's from -48 to 36.
    WindowStrip(v, 21, 32, -end + (cab ? 12 : 9), end - (cab ? 24 : 9));
    ArcRoof(v, 36, 5, kBodyHalfWidth, -end, end);
    // Level 1 and coarser stop here, without bellows or cab details.
    if (v.lod > 0)
        return;
    v.builder.SetMaterial(v.materials.chassis);
    // Bellows stand 2 units beyond each end. A cab car gets only the rear one, at negative z,
    // because its front is the driving end.
    for (float side : {-1.0f, 1.0f})  // gangway bellows
        if (!cab || side < 0)
            AddBox(v.builder, {-7, 14, side > 0 ? end : -end - 2}, {7, 35, side > 0 ? end + 2 : -end});
    if (cab) {
        v.builder.SetMaterial(v.materials.glass);
        // The windscreen straddles the front face, from end - 0.4 to end + 0.6, so it shows proud
        // of the body.
        AddBox(v.builder, {-12, 26, end - 0.4f}, {12, 34, end + 0.6f});
        v.builder.SetMaterial(v.materials.trim);
        AddBox(v.builder, {-15.3f, 14, end - 2}, {15.3f, 19, end + 0.6f}, TrainBand(kTrainPanel));
        v.builder.SetMaterial(v.materials.roof);
        AddBox(v.builder, {-8, 41, -20}, {8, 44, 20}, TrainBand(kTrainGrille, 32));
    }
}

// sides selects the body's texture band. A flat roof overhangs the body by 0.5 on every side and,
// at lod 0, carries two trim boxes at ±0.6 of end. Otherwise the van gets an arched roof.
void Van(t_vehicle &v, e_train_band sides, bool flatRoof)
{
    float end = v.BodyEnd();
    RunningGear(v, HasBogies(v));
    Underframe(v);
    BodyBox(v, v.materials.livery, kDeck, 36, kBodyHalfWidth, -end, end, TrainBand(sides, 48));
    if (flatRoof) {
        BodyBox(v, v.materials.roof, 36, 38, kBodyHalfWidth + 0.5f, -end - 0.5f, end + 0.5f, TrainBand(kTrainPanel));
        if (v.lod == 0)
            for (float z : {-end * 0.6f, end * 0.6f})
                BodyBox(v, v.materials.trim, 38, 39.5f, 6, z - 5, z + 5, TrainBand(kTrainPanel));
    } else {
        ArcRoof(v, 36, 3, kBodyHalfWidth, -end, end);
    }
    if (v.lod == 0)  // sliding doors
        BodyBox(v, v.materials.trim, 14, 34, kBodyHalfWidth + 0.4f, -11, 11, TrainBand(kTrainPlanks, 48));
}

void BrakeVan(t_vehicle &v)
{
    // The body is 9 shorter than BodyEnd at each end, which leaves open platforms. A lookout (y 36
    // to 44, z -9 to 9) sits on the roof with its own windows and a roof slab.
    float end = v.BodyEnd(), body = end - 9;
    RunningGear(v, HasBogies(v));
    Underframe(v);
    BodyBox(v, v.materials.livery, kDeck, 34, kBodyHalfWidth, -body, body, TrainBand(kTrainPlanks, 48));
    WindowStrip(v, 23, 31, -body + 4, body - 4);
    ArcRoof(v, 34, 2.5f, kBodyHalfWidth, -body, body);
    BodyBox(v, v.materials.livery, 36, 44, 10, -9, 9, TrainBand(kTrainPlanks, 48));
    WindowStrip(v, 38, 42, -7, 7, 10);
    BodyBox(v, v.materials.roof, 44, 45.5f, 11, -10, 10, TrainBand(kTrainPanel));
    if (v.lod > 0)
        return;
    v.builder.SetMaterial(v.materials.metal);
    for (float side : {-1.0f, 1.0f}) {  // railings round the end platforms: rails on corner posts
        // At each end there is a cross rail at side*(end - 1) and side rails back to the body. min
        // and max order the box corners for either sign. With end = 40 and side = -1, z = -39 and
        // body = -31, so the rail spans -39 to -31.
        float z = side * (end - 1);
        AddBox(v.builder, {-14, 24, z - 0.5f}, {14, 25, z + 0.5f});
        for (float x : {-14.0f, 14.0f}) {
            AddBox(v.builder, {x - 0.5f, 24, std::min(z, side * body)}, {x + 0.5f, 25, std::max(z, side * body)});
            AddBox(v.builder, {x - 0.5f, kDeck, z - 0.5f}, {x + 0.5f, 24, z + 0.5f});
        }
    }
}

// ---- Goods wagons -----------------------------------------------------------------

// Logs lying along the wagon, stacked three, two, one.
void Logs(t_vehicle &v, float floor, float halfLength)
{
    v.builder.SetMaterial(v.materials.load);
    // Coarse levels draw one textured box, 24 wide and 16 high, in place of six lathed logs.
    if (v.lod > 0) {
        AddBox(v.builder, {-12, floor, -halfLength}, {12, floor + 16, halfLength}, TrainBand(kTrainLogs));
        return;
    }
    const float r = 4;
    // Centres 8 apart make the radius-4 logs touch. 6.9 is about 8·sin 60°, so each upper log sits
    // in the hollow between two below. Adding floor + r sets the bottom row on the floor.
    const t_vec2 spots[] = {{-8, 0}, {0, 0}, {8, 0}, {-4, 6.9f}, {4, 6.9f}, {0, 13.8f}};
    for (const t_vec2 &spot : spots)
        LatheAlongZ(v, {{r, -halfLength}, {r, halfLength}}, spot.x, floor + r + spot.y, 7, false,
                    TrainBand(kTrainLogs, 32));
}

// A heap of coal or gravel filling a wagon up to `top`.
void Heap(t_vehicle &v, e_train_band band, float halfWidth, float top, float halfLength)
{
    v.builder.SetMaterial(v.materials.load);
    // The base box reaches 12 below top. At lod 0 a trapezoid mound rises 4 above it, narrowing to
    // 60% of the width and stopping 5 short of each end.
    AddBox(v.builder, {-halfWidth, top - 12, -halfLength}, {halfWidth, top, halfLength}, TrainBand(band, 32));
    if (v.lod == 0)
        AddExtrusion(v.builder, {{-halfWidth, top}, {halfWidth, top}, {halfWidth * 0.6f, top + 4}, {-halfWidth * 0.6f, top + 4}},
                     -halfLength + 5, halfLength - 5, TrainBand(band, 32), TrainBand(band, 32));
}

void OpenWagon(t_vehicle &v, e_load load)
{
    // wall is the height of the sides and ends. The heap's top, wall - 2 = 28, keeps the load just
    // below the rim.
    float end = v.BodyEnd(), wall = 30;
    RunningGear(v, HasBogies(v));
    Underframe(v);
    t_uv_map planks = TrainBand(kTrainPlanks, 48);
    BodyBox(v, v.materials.livery, kDeck, 14, kBodyHalfWidth, -end, end, planks);
    for (float side : {-1.0f, 1.0f}) {
        v.builder.SetMaterial(v.materials.livery);
        // Each side wall spans 13.5 to 15 in |x|, and the end walls fit between them. The heap's
        // half-width of 13.5 therefore fills the space inside the walls.
        AddBox(v.builder, {side > 0 ? 13.5f : -15, 14, -end}, {side > 0 ? 15 : -13.5f, wall, end}, planks);
        AddBox(v.builder, {-13.5f, 14, side > 0 ? end - 1.5f : -end}, {13.5f, wall, side > 0 ? end : -end + 1.5f}, planks);
    }
    if (load == kCoal || load == kGravel)
        Heap(v, load == kCoal ? kTrainCoal : kTrainGravel, 13.5f, wall - 2, end - 1.5f);
    else if (load == kLogs)
        Logs(v, 14, end - 3);
}

void TankWagon(t_vehicle &v)
{
    float end = v.BodyEnd();
    RunningGear(v, HasBogies(v));
    Underframe(v);
    // The tank's axis lies at y = 27 with a radius of 13, so its top is at 40. The profile pairs
    // are (radius, z) and narrow to 0 at both ends, closing the tank.
    const float y = 27;
    int segments = v.lod > 0 ? 6 : 14;
    v.builder.SetMaterial(v.materials.livery);
    LatheAlongZ(v, {{0, -end + 1}, {9, -end + 1.5f}, {13, -end + 5}, {13, end - 5}, {9, end - 1.5f}, {0, end - 1}}, 0, y,
                segments, false, TrainBand(kTrainPanel));
    v.builder.SetMaterial(v.materials.trim);
    t_lathe dome;
    // The dome's (radius, y) profile runs from 38 to 46, so its foot sinks into the tank's top at
    // 40. This matches the tank wagon's silhouette of top 46 and half-width 5.
    dome.profile = {{5, 38}, {5, 43}, {3.5f, 45}, {0, 46}};
    dome.segments = segments;
    dome.uv = TrainBand(kTrainPanel, 32);
    AddLathe(v.builder, dome);
    if (v.lod == 0) {  // the tank's bands and a walkway at its foot
        // The bands have a radius of 13.4, just outside the tank, at ±end/2.
        for (float z : {-end * 0.5f, end * 0.5f})
            LatheAlongZ(v, {{13.4f, z - 1}, {13.4f, z + 1}}, 0, y, segments, false, TrainBand(kTrainPanel));
        BodyBox(v, v.materials.chassis, 13, 14, kBodyHalfWidth, -end, end);
    }
}

void FlatWagon(t_vehicle &v, e_load load)
{
    float end = v.BodyEnd();
    RunningGear(v, HasBogies(v));
    Underframe(v);
    BodyBox(v, v.materials.livery, kDeck, 15, kBodyHalfWidth, -end, end, TrainBand(kTrainPlanks, 48));
    if (load == kContainers) {
        // The number of containers is 2·end/62 rounded down, but at least 1. With end = 70, 140/62
        // gives 2 containers of length 70, each drawn 67 long with a gap of 1.5 at each end.
        // Container 0 uses the trim colour and container 1 the livery.
        int count = std::max(1, static_cast<int>(2 * end / 62));
        float length = 2 * end / count;
        for (int i = 0; i < count; ++i) {
            float z0 = -end + i * length + 1.5f, z1 = z0 + length - 3;
            BodyBox(v, i % 2 ? v.materials.livery : v.materials.trim, 15, 41, 12.5f, z0, z1, TrainBand(kTrainRibs, 32));
        }
        return;
    }
    if (v.lod == 0) {  // stakes keep the load on
        v.builder.SetMaterial(v.materials.chassis);
        // Stakes stand every 24 units from -end + 6 while z < end. With a width of 1, x = -14.5
        // and 13.5 give the symmetric spans -14.5 to -13.5 and 13.5 to 14.5.
        for (float z = -end + 6; z < end; z += 24)
            for (float x : {-14.5f, 13.5f})
                AddBox(v.builder, {x, 15, z - 1}, {x + 1, 34, z + 1});
    }
    if (load == kLogs) {
        Logs(v, 15, end - 2);
    } else {  // sawn timber in bundles
        v.builder.SetMaterial(v.materials.load);
        int bundles = v.lod > 0 ? 1 : 3;
        // The bundles share the deck inside 2 units at each end and leave a gap of 1 at each end
        // of every bundle. With end = 50 and 3 bundles, length is 32 and the first bundle spans
        // -47 to -17.
        float length = 2 * (end - 2) / bundles;
        for (int i = 0; i < bundles; ++i)
            AddBox(v.builder, {-12.5f, 15, -end + 2 + i * length + 1}, {12.5f, 30, -end + 2 + (i + 1) * length - 1},
                   TrainBand(kTrainPlanks, 32));
    }
}

void Hopper(t_vehicle &v, e_load load)
{
    // A hopper has no Underframe. Two end blocks of 16 carry the buffers' height, and the body's
    // sloping floor drops to y = 9 between them.
    float end = v.BodyEnd();
    RunningGear(v, HasBogies(v));
    Buffers(v);
    v.builder.SetMaterial(v.materials.chassis);
    AddBox(v.builder, {-13, 9, -end}, {13, kDeck, -end + 16});
    AddBox(v.builder, {-13, 9, end - 16}, {13, kDeck, end});
    // The side seen across x: sloping ends down to the outlet.
    v.builder.SetMaterial(v.materials.livery);
    // The profile is given in (z, y). The rotation lays it along the vehicle so it is extruded
    // across x, from -kBodyHalfWidth to kBodyHalfWidth. The Pop must come before Heap, or the load
    // would be rotated too.
    v.builder.PushPlacement(RotationY(-kPi / 2));
    AddExtrusion(v.builder, {{-end, 38}, {-end, 22}, {-end + 16, 9}, {end - 16, 9}, {end, 22}, {end, 38}},
                 -kBodyHalfWidth, kBodyHalfWidth, TrainBand(kTrainPanel), TrainBand(kTrainRibs, 48));
    v.builder.PopPlacement();
    // The heap's top, 39, stands above the body's rim at 38. This matches the hopper's silhouette
    // bodyTop of 39.
    Heap(v, load == kCoal ? kTrainCoal : kTrainGravel, 14, 39, end - 1);
}

// ---- Locomotives ------------------------------------------------------------------

void Steam(t_vehicle &v)
{
    float end = v.BodyEnd(), front = v.FrontAxleZ(), back = v.BackAxleZ();
    // cabFront sits 36 from the rear. The driving wheels run at an 18-unit spacing from front - 22
    // down to front - 58, behind the smaller leading and trailing wheelsets.
    float cabFront = -end + 36, driving = front - 22, lastDriving = front - 58;
    bool full = v.lod == 0;
    CMeshBuilder &b = v.builder;
    Wheelset(v, front, 4.2f);
    Wheelset(v, back, 4.2f);
    if (full) {
        for (float z = driving; z >= lastDriving; z -= 18)
            Wheelset(v, z, 7);
    } else {
        b.SetMaterial(v.materials.metal);
        AddBox(b, {-kRailGauge / 2 - 1, 0, lastDriving - 7}, {kRailGauge / 2 + 1, 14, driving + 7});
    }
    b.SetMaterial(v.materials.chassis);
    AddBox(b, {-5, 5, -end}, {5, 15, end});  // the frames between the wheels
    BodyBox(v, v.materials.chassis, 15, 16.5f, 14.5f, -end, end);  // running board
    Buffers(v);
    v.builder.SetMaterial(v.materials.livery);
    int segments = full ? 10 : 6;
    // The pairs are (radius, z), lathed along z at y = 28. At lod 0 the last 7 units swell to a
    // radius of 11.8 to form the smokebox.
    std::vector<t_vec2> boiler = {{0, cabFront}, {11, cabFront}, {11, end - 3}, {0, end - 3}};
    if (full)  // the smokebox stands proud of the barrel
        boiler = {{0, cabFront}, {11, cabFront}, {11, end - 10}, {11.8f, end - 10}, {11.8f, end - 3}, {0, end - 3}};
    LatheAlongZ(v, boiler, 0, 28, segments, false, TrainBand(kTrainPanel));
    float domeZ = (cabFront + end) / 2;
    if (full) {
        b.SetMaterial(v.materials.chassis);
        t_lathe chimney;
        chimney.profile = {{3.5f, 36}, {3, 45.5f}, {0, 45.5f}};
        chimney.segments = segments;
        // The lathe profile holds only radius and height, so the translation places the chimney at
        // z = end - 9. The dome is placed at domeZ the same way.
        b.PushPlacement(Translation({0, 0, end - 9}));
        AddLathe(b, chimney);
        b.PopPlacement();
        b.SetMaterial(v.materials.trim);
        t_lathe dome;
        dome.profile = {{5, 36}, {4.5f, 41}, {0, 43.5f}};
        dome.segments = segments;
        dome.smoothProfile = true;
        dome.uv = TrainBand(kTrainPanel, 32);
        b.PushPlacement(Translation({0, 0, domeZ}));
        AddLathe(b, dome);
        b.PopPlacement();
    } else {
        // At lod 1, boxes stand in for the chimney and the dome, at the same places and heights.
        BodyBox(v, v.materials.chassis, 36, 45.5f, 3, end - 12, end - 6);
        BodyBox(v, v.materials.trim, 36, 43, 4, domeZ - 4, domeZ + 4, TrainBand(kTrainPanel, 32));
    }
    // Cab and coal bunker at the rear.
    BodyBox(v, v.materials.livery, 16.5f, 40, 14.5f, -end + 14, cabFront, TrainBand(kTrainPanel));
    if (full)
        WindowStrip(v, 30, 37, -end + 16, cabFront - 2, 14.5f);
    ArcRoof(v, 40, 3, kBodyHalfWidth, -end + 12, cabFront + 2);
    // The coal bunker fills the last 14 units behind the cab, lower than the cab, with the coal
    // surface from y 33 to 35.
    BodyBox(v, v.materials.livery, 16.5f, 33, 14.5f, -end, -end + 14, TrainBand(kTrainPanel));
    BodyBox(v, v.materials.load, 33, 35, 13.5f, -end + 1, -end + 13, TrainBand(kTrainCoal, 32));
    // Side tanks, coupling rods and cylinders are drawn at lod 0 only.
    if (!full)
        return;
    BodyBox(v, v.materials.livery, 16.5f, 31, 14.5f, cabFront, end - 28, TrainBand(kTrainPanel));  // side tanks
    b.SetMaterial(v.materials.metal);
    for (float x : {-9.2f, 9.2f}) {
        AddBox(b, {x - 0.6f, 6, lastDriving - 2}, {x + 0.6f, 8, driving + 2});  // coupling rods
        LatheAlongZ(v, {{4, front - 12}, {4, front + 6}}, x > 0 ? 11 : -11, 11, 6);  // cylinders
    }
}

// Bogies, the underframe and a fuel tank between the bogies.
void DieselFrame(t_vehicle &v, bool bogies)
{
    RunningGear(v, bogies);
    Underframe(v);
    // The fuel tank fills the space between the two axles, 15 in from each. It is skipped at
    // coarse levels, without bogies, or when the vehicle is too short for z1 to pass z0.
    float z0 = v.BackAxleZ() + 15, z1 = v.FrontAxleZ() - 15;
    if (v.lod == 0 && bogies && z1 > z0)
        BodyBox(v, v.materials.chassis, 4, 9, 11, z0, z1);
}

// A hood unit: a long hood behind the cab and a short one before it; a shunter has
// its cab at the rear.
void HoodDiesel(t_vehicle &v, bool shunter)
{
    float end = v.BodyEnd();
    DieselFrame(v, !shunter);
    // A road unit's cab spans end - 52 to end - 30, with the long hood behind it and a lower short
    // hood in front. A shunter's cab spans -end + 2 to -end + 26, and its only hood runs forward
    // to end - 2. SilhouetteOf uses the same cab spans.
    float cabRear = shunter ? -end + 2 : end - 52, cabFront = shunter ? -end + 26 : end - 30;
    t_uv_map grille = TrainBand(kTrainGrille, 48);
    BodyBox(v, v.materials.livery, kDeck, shunter ? 31 : 34, 10.5f, shunter ? cabFront : -end + 3, shunter ? end - 2 : cabRear,
            grille);
    if (!shunter)
        BodyBox(v, v.materials.livery, kDeck, 30, 10.5f, cabFront, end - 2, TrainBand(kTrainPanel));
    BodyBox(v, v.materials.livery, kDeck, 40, kBodyHalfWidth, cabRear, cabFront, TrainBand(kTrainPanel));
    WindowStrip(v, 28, 37, cabRear + 2, cabFront - 2);
    ArcRoof(v, 40, 2.5f, kBodyHalfWidth, cabRear - 1, cabFront + 1);
    if (v.lod > 0)
        return;
    BodyBox(v, v.materials.trim, kDeck, kDeck + 1.5f, kBodyHalfWidth, -end, end, TrainBand(kTrainPanel));
    v.builder.SetMaterial(v.materials.metal);
    for (float x : {-14.8f, 14.2f})
        AddBox(v.builder, {x, 22, -end + 2}, {x + 0.6f, 23, end - 2});  // hand rails
    // The exhaust rises 4 above the hood top: 34 to 38 on a road unit, 31 to 36 on a shunter.
    AddBox(v.builder, {-2, shunter ? 31.0f : 34.0f, end - 64}, {2, shunter ? 36.0f : 38.0f, end - 58});  // exhaust
}

// A full-width body with a driving cab at each end; a streamliner's front slopes.
void CabDiesel(t_vehicle &v, bool streamlined, bool electric)
{
    float end = v.BodyEnd();
    DieselFrame(v, true);
    // A streamliner's box stops 26 short of the front, and the extruded nose fills that gap.
    float noseStart = streamlined ? end - 26 : end;
    BodyBox(v, v.materials.livery, kDeck, 38, kBodyHalfWidth, -end, noseStart, TrainBand(kTrainPanel));
    if (streamlined) {  // the nose seen across x
        v.builder.SetMaterial(v.materials.livery);
        v.builder.PushPlacement(RotationY(-kPi / 2));
        // The nose profile in (z, y) is vertical from the deck to y = 22 at the front. It then
        // slopes back to noseStart + 4 at the roof line, 38.
        AddExtrusion(v.builder, {{noseStart, kDeck}, {end, kDeck}, {end, 22}, {noseStart + 4, 38}, {noseStart, 38}},
                     -kBodyHalfWidth, kBodyHalfWidth, TrainBand(kTrainPanel), TrainBand(kTrainPanel));
        v.builder.PopPlacement();
    }
    t_uv_map middle = electric ? TrainBand(kTrainWindows) : TrainBand(kTrainGrille, 48);
    // The side band stands 0.3 proud and leaves 30 at each end for the cabs. Electrics show
    // windows there and diesels show grilles.
    BodyBox(v, v.materials.trim, 24, 33, kBodyHalfWidth + 0.3f, -end + 30, noseStart - 30, middle);
    ArcRoof(v, 38, 4, kBodyHalfWidth, -end, noseStart);
    if (v.lod > 0)
        return;
    v.builder.SetMaterial(v.materials.glass);
    AddBox(v.builder, {-12, 27, -end - 0.6f}, {12, 35, -end + 0.4f});  // the rear cab's windscreen
    if (streamlined) {
        // The windscreen lies on the nose's slope.
        t_vec3 foot{0, 22, end}, head{0, 38, noseStart + 4};
        // along runs up the slope. Crossing it with the x axis gives a normal in the y-z plane.
        // For a streamliner, head - foot = (0, 16, -22), which gives out = (0, -0.81, -0.59); the
        // flip turns it to face forward and up.
        t_vec3 along = Normalised(head - foot), out = Normalised(Cross(along, {1, 0, 0}));
        if (out.z < 0)
            out = out * -1;
        // The windscreen covers the middle 60% of the slope, from 20% to 80%. It is 0.6 thick
        // along out and 22 wide.
        t_vec3 a = foot + (head - foot) * 0.2f, c = foot + (head - foot) * 0.8f;
        v.builder.PushPlacement(RotationY(-kPi / 2));
        AddExtrusion(v.builder, {{a.z, a.y}, {c.z, c.y}, {c.z + out.z * 0.6f, c.y + out.y * 0.6f}, {a.z + out.z * 0.6f, a.y + out.y * 0.6f}},
                     -11, 11);
        v.builder.PopPlacement();
    } else {
        AddBox(v.builder, {-12, 27, end - 0.4f}, {12, 35, end + 0.6f});
    }
    v.builder.SetMaterial(v.materials.metal);
    if (!electric) {
        for (float z : {-end * 0.4f, 0.0f, end * 0.3f})  // roof fans
            LatheAlongZ(v, {{0, z - 0.5f}, {5, z - 0.5f}, {5, z + 0.5f}, {0, z + 0.5f}}, 0, 42.5f, 8);
        return;
    }
    // Each pantograph sits 34 from its end. Its two arms, 11.2 and 9 long, lean in opposite
    // directions; toward makes both pantographs fold towards the vehicle's middle. The head bar is
    // shifted 1.5 the same way.
    for (float z : {-end + 34, end - 34}) {  // pantographs, folded down towards the middle
        AddBox(v.builder, {-6, 42, z - 5}, {6, 44, z + 5});
        float toward = z > 0 ? -1.0f : 1.0f;
        for (float lean : {0.9f, -0.9f}) {
            v.builder.PushPlacement(Translation({0, lean > 0 ? 44 : 49.2f, lean > 0 ? z : z + toward * 7}) *
                                    RotationX(toward * lean));
            AddBox(v.builder, {-0.6f, 0, -0.6f}, {0.6f, lean > 0 ? 11.2f : 9, 0.6f});
            v.builder.PopPlacement();
        }
        AddBox(v.builder, {-11, 50.5f, z + toward * 1.5f - 1.5f}, {11, 51.5f, z + toward * 1.5f + 1.5f});
    }
}

// ---- Assembly ---------------------------------------------------------------------

t_silhouette SilhouetteOf(const t_vehicle &v, const t_vehicle_design &design)
{
    // The figures repeat the builders' dimensions. A coach's body tops at 36 and its roof arc
    // reaches 41, which is 36 + 5. A brake van shows its lookout roof up to 45 over z ±10. The
    // empty return is reached only by a value outside the enumerators.
    float end = v.BodyEnd();
    switch (design.family) {
    case kCoach:
    case kMultipleUnitCab:
        return {36, 41, -end, end, 14};
    case kBoxVan:
    case kReefer:
        return {36, 39, -end, end, 15};
    case kBrakeVan:
        return {34, 45, -10, 10, 11};
    case kOpenWagon:
        return {30, design.load == kNoLoad ? 0.0f : 31.0f, -end, end, 13};
    case kTankWagon:
        return {40, 46, -5, 5, 5};
    case kFlatWagon:
        return {15, design.load == kContainers ? 41.0f : 30.0f, -end, end, 12.5f};
    case kHopper:
        return {39, 0, 0, 0, 0};
    case kSteam:
        return {17, 40, -end, end - 3, 12};
    case kHoodDiesel:
        return {34, 40, end - 52, end - 30, 15};
    case kShunter:
        return {31, 40, -end + 2, -end + 26, 15};
    case kCabDiesel:
    case kStreamliner:
    case kElectric:
        return {38, 42, -end, end, 14};
    }
    return {};
}

// At lod 2 and above the full builders are skipped. Open and flat wagons colour the part above the
// body with the trim material, and the other families use the roof material. Levels 0 and 1 both
// build the full model, and each builder drops details when lod > 0.
t_x_frame Vehicle(const t_vehicle_type &type, const t_vehicle_design &design, int lod)
{
    t_vehicle v(type, lod, design.livery, design.trim);
    if (lod >= 2) {
        t_silhouette s = SilhouetteOf(v, design);
        int top = design.family == kOpenWagon || design.family == kFlatWagon ? v.materials.trim : v.materials.roof;
        Silhouette(v, s.bodyTop, top, s.top, s.z0, s.z1, s.halfWidth);
        return v.builder.BuildModel("vehicle");
    }
    switch (design.family) {
    case kCoach:
        Coach(v, false);
        break;
    case kMultipleUnitCab:
        Coach(v, true);
        break;
    case kBoxVan:
        // Box vans longer than 100 get ribbed sides. This threshold is separate from HasBogies'
        // 120, so a van of 110 is ribbed but runs on the other running gear.
        Van(v, type.length > 100 ? kTrainRibs : kTrainPlanks, false);
        break;
    case kReefer:
        Van(v, kTrainPlanks, true);
        break;
    case kBrakeVan:
        BrakeVan(v);
        break;
    case kOpenWagon:
        OpenWagon(v, design.load);
        break;
    case kTankWagon:
        TankWagon(v);
        break;
    case kFlatWagon:
        FlatWagon(v, design.load);
        break;
    case kHopper:
        Hopper(v, design.load);
        break;
    case kSteam:
        Steam(v);
        break;
    case kHoodDiesel:
        HoodDiesel(v, false);
        break;
    case kShunter:
        HoodDiesel(v, true);
        break;
    case kCabDiesel:
        CabDiesel(v, false, false);
        break;
    case kStreamliner:
        CabDiesel(v, true, false);
        break;
    case kElectric:
        CabDiesel(v, false, true);
        break;
    }
    return v.builder.BuildModel("vehicle");
}

}  // namespace

// A catalogue name with no design ends the run through Fail. Each job copies type by value so it
// does not depend on the caller's vector. design points into the static kDesigns array.
void AddVehicleModels(std::vector<t_model_job> &jobs, const std::vector<t_vehicle_type> &vehicles)
{
    for (const t_vehicle_type &type : vehicles) {
        const t_vehicle_design *design = FindDesign(type.name);
        if (!design)
            Fail("the train catalogue names the vehicle \"%s\", for which mkdata has no model", type.name.c_str());
        for (size_t lod = 0; lod < type.models.size(); ++lod)
            jobs.push_back({type.models[lod], [type, design, lod] { return Vehicle(type, *design, static_cast<int>(lod)); }});
    }
}
