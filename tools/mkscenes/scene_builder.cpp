/*
 * Builds one scene in memory and writes it out. The constructor seeds the generator, makes an
 * empty scene and a track layer on its railway; a level's build function then lays track, sets
 * markers, places trains and queues landscape shapes, houses and trees. Finish must come last, and
 * its steps run in a fixed order: track points are collected, the terrain is shaped from the land
 * and a bed under them, models are placed on that ground, every piece's placement is tested, the
 * skins are painted and the scene is saved. Gates and trains add focus points that the start
 * camera frames. The trees' positions, sizes and turns come from the seeded generator, so the same
 * seed and the same calls give the same scene.
 */
#include "scene_builder.h"

#include "build_fail.h"

#include "COMMON/angles.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/texture_bitmap.h"
#include "DEVICE/texture_flags.h"
#include "DEVICE/texture_server.h"
#include "DEVICE/texture_surface.h"
#include "OS/app_services.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/graph_result.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/TERRAIN/gradient_noise.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/TERRAIN/scene_rays.h"
#include "SCENE/scene.h"
#include "platform/win/crt_rand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The house files of the object editor's list, in its order.
const char *const kHouseNames[kHouseCount] = {
    "100",  "103",   "123",   "127",   "132",   "153",   "162",   "165",   "172",   "181",   "198",   "2130_a",
    "2130_b", "216", "2233",  "2241",  "2267",  "2267b", "2267c", "2267e", "2268",  "2268b", "2268c", "2268d",
    "2268e", "2270", "2275",  "2282",  "2285",  "245",   "2520",  "300",   "960",   "979",   "980",   "983"};

// The terrain every caller assumes: 257 vertices a side, 40 apart, centred on the origin.
constexpr float kSpacing = 40.0f;
// 256 gaps of 40 make the terrain 10240 across, so it runs from -5120 to 5120 on each axis.
constexpr int kSide = 257;
// A new flat terrain's height, and how far under the track its bed lies.
constexpr float kFlatHeight = 5.0f;
// Subtracted from each sampled track height in CollectTrackPoints, so the ground under the track
// ends up 5 below it.
constexpr float kBedDepth = 5.0f;
// The application's texture option that limits the terrain's texture size.
constexpr int kTerrainTextureOption = 3;
// The bed is flat this far from the track, and meets the land this far out.
constexpr float kBedFlat = 70.0f;
// In ShapeTerrain a vertex within 70 of the track takes the bed height, one 200 or more away keeps
// the land's height, and between the two the heights are blended.
constexpr float kBedBlend = 200.0f;
// Track is sampled this often for its bed.
constexpr double kBedSampleSpacing = 10.0;

// How far from the junction a train on a siding stands.
constexpr float kSidingGap = 30.0f;

// Rivers under bridges: their bed, the width of each bank, how far they run.
constexpr float kRiverBed = -200.0f;
// Each bank is taken twice out of the river's width in RiverUnder.
constexpr float kRiverBankWidth = 80.0f;
// Measured both ways from the bridge's middle, so the river runs 15000 in all, well past the
// terrain's 5120 half-width.
constexpr float kRiverReach = 7500.0f;

// The object editor's flags: placed by the user, and bit 0 for trees.
constexpr uint32_t kUserPlaced = 0x200;
// Tree models get this bit as well as kUserPlaced.
constexpr uint32_t kTreeFlag = 0x1;
// How close to the track a model may stand, and to one another in a wood.
constexpr float kHouseClearance = 110.0f;
constexpr float kTreeClearance = 60.0f;
// Checked in Wood against every model queued before, houses included.
constexpr float kWoodSpacing = 45.0f;
// Models stand on land: not in the water, which lies at -100.
constexpr float kDryLand = -80.0f;

// The terrain panel's slope textures for flat, middle and steep ground (application
// textures 226, 224 and 228), their scale, and the light they are painted under.
const char *const kSlopeTextures[3] = {"DATA\\TEXTURES\\SYNTH\\synth7.tga", "DATA\\TEXTURES\\SYNTH\\synth5.tga",
                                       "DATA\\TEXTURES\\SYNTH\\synth9.tga"};
// The same scale goes with each of the three textures passed to RepaintSkin.
constexpr float kSlopeScale = 2.0f;
// The light direction that RepaintSkin paints the skins under.
const float kPaintLight[3] = {1.0f, -1.0f, 1.0f};

const char kSkyFormat[] = "DATA\\SKYBOXES\\skybox%d.txt";
// Sky accepts indexes 1 to 7 only; skybox%d fills the 64-byte path buffer.
constexpr int kSkyCount = 7;

// An object editor's placement: turned about the vertical through the position and
// scaled along x, y and z, in the engine's layout (rows give x, y and z, translation in
// the last column).
void PlacementMatrix(float x, float y, float z, float angle, const float scale[3], float matrix[4][4])
{
    // Turns about y: at angle 0 the rows are the scales on the diagonal with x, y and z in the
    // last column; at 90 degrees the model's x axis points along -z.
    float c = std::cos(angle), s = std::sin(angle);
    const float rows[4][4] = {{c * scale[0], 0.0f, s * scale[2], x},
                              {0.0f, scale[1], 0.0f, y},
                              {-s * scale[0], 0.0f, c * scale[2], z},
                              {0.0f, 0.0f, 0.0f, 1.0f}};
    // Copies the 16 values row by row into the caller's matrix.
    std::copy(&rows[0][0], &rows[0][0] + 16, &matrix[0][0]);
}

float Unit()
{
    // Gives a value from 0 to 1 out of the seeded generator; every call moves the sequence on, so
    // the order of calls fixes what every later call returns.
    return static_cast<float>(platform::CrtRand()) / platform::kCrtRandMax;
}

// Why the piece may not stay where it is, or empty when it may.
std::string PlacementFault(CRailwayGraph *graph, CBaseTrack *piece, IRailwayScene *scene)
{
    t_graph_result result;
    // An empty string means the piece passes; any refusal other than ground clearance is reported
    // as an overlap.
    if (graph->CanMoveTrack(piece, scene, &result))
        return "";
    if (result.code == GRAPH_GROUND_CLEARANCE)
        return "the ground under it";
    // The second operand holds the overlapping piece; when it is null, -1 is reported as its id.
    CBaseTrack *other = static_cast<CBaseTrack *>(result.operand[1].pointer);
    return "it overlaps piece " + std::to_string(other ? other->GetId() : -1);
}

}  // namespace

CSceneBuilder::CSceneBuilder(unsigned seed) : m_layer(nullptr)
{
    // Seeded first, so that every draw this builder makes later follows from the recipe's seed.
    platform::CrtSrand(seed);
    InitNoiseTables();
    m_scene = std::make_unique<CScene>();
    // A missing or unreadable catalogue stops the build here, before any piece can be laid.
    if (m_scene->GetCatalogueError())
        Fail("cannot read the catalogue %s", m_scene->GetCatalogueError());
    // New pieces get their geometry, which the placement test needs, in this layout.
    m_scene->BuildTrackGeometry(1);
    // The layer is made again on the new scene's railway; the member is built on nullptr only
    // until the scene exists.
    m_layer = CTrackLayer(m_scene->GetRailwayGraph());
    // The level items are global; main builds several scenes in one run, so each builder starts
    // from cleared items rather than the previous scene's values.
    g_LevelItems = {};
}

CSceneBuilder::~CSceneBuilder()
{
    // Clears the global scene-rays pointer so that it no longer points into this builder's scene.
    SetCurrentSceneRays(nullptr);
}

CRailwayGraph *CSceneBuilder::Railway()
{
    return m_scene->GetRailwayGraph();
}

void CSceneBuilder::ExpectId(CBaseTrack *piece, int32_t id, const char *role)
{
    // Stops the build when a piece did not get the id that other data expects for it.
    if (piece->GetId() != id)
        Fail("the %s is piece %d, not %d", role, piece->GetId(), id);
}

namespace {

const char *TargetName(CSceneBuilder::ScriptTarget target)
{
    switch (target) {
    case CSceneBuilder::ScriptTarget::kTrainToSave:
        return "a train to save";
    case CSceneBuilder::ScriptTarget::kServiceTrain:
        return "a service train";
    case CSceneBuilder::ScriptTarget::kTrain:
        return "a train";
    case CSceneBuilder::ScriptTarget::kPoint:
        return "a point";
    default:
        return "a piece";
    }
}

}  // namespace

// Checks that each id a tutorial refers to names the right kind of object. A train with more than
// one vehicle counts as a train to save, and one with a single vehicle, such as a lone "80", as a
// service train; kTrain accepts either. A piece must be a point unless kPiece is asked for, which
// accepts any piece. The first mismatch stops the build.
void CSceneBuilder::ExpectScriptIds(std::initializer_list<t_script_id> ids)
{
    CRailwayGraph *graph = Railway();
    for (const t_script_id &expected : ids) {
        bool found;
        switch (expected.target) {
        case ScriptTarget::kTrainToSave:
        case ScriptTarget::kServiceTrain:
        case ScriptTarget::kTrain: {
            CTrain *train = graph->FindTrain(expected.id);
            const bool toSave = train && train->GetVehicles()->num() > 1;
            found = train && (expected.target == ScriptTarget::kTrain ||
                              toSave == (expected.target == ScriptTarget::kTrainToSave));
            break;
        }
        default: {
            CBaseTrack *piece = graph->FindTrack(expected.id);
            found = piece && (expected.target == ScriptTarget::kPiece || piece->IsPoint());
            break;
        }
        }
        if (!found)
            Fail("the tutorial's %s (id %d) is not %s of the scene", expected.role, expected.id,
                 TargetName(expected.target));
    }
}

namespace {

t_focus_point MiddleOf(CBaseTrack *piece)
{
    double point[3];
    // Takes the point halfway along the piece's current route, so for a point this follows
    // whichever route is set.
    piece->GetPointAt(piece->GetRouteLength(piece->GetRoute()) / 2, point);
    return {static_cast<float>(point[0]), static_cast<float>(point[1]), static_cast<float>(point[2])};
}

}  // namespace

void CSceneBuilder::Gate(CBaseTrack *piece)
{
    // Judging by the calls in this file, the five values after the piece are bridge lifetime,
    // to-build, teleport pair, gate and obstacle.
    Railway()->SetTrackMarker(piece, 0, 0, 0, 1, 0);
    // Gates are framed by the start camera along with the trains.
    m_focus.push_back(MiddleOf(piece));
}

void CSceneBuilder::Teleport(CBaseTrack *piece, int pair)
{
    // Pairs are stored counted from zero: pair 2 is written as 1. Both pieces of a pair must be
    // given the same number.
    Railway()->SetTrackMarker(piece, 0, 0, pair - 1, 0, 0);
}

void CSceneBuilder::Obstacle(CBaseTrack *piece)
{
    Railway()->SetTrackMarker(piece, 0, 0, 0, 0, 1);
}

void CSceneBuilder::ToBuild(CBaseTrack *piece)
{
    Railway()->SetTrackMarker(piece, 0, 1, 0, 0, 0);
}

void CSceneBuilder::BridgeLifetime(CBaseTrack *bridge, int lifetime)
{
    Railway()->SetTrackMarker(bridge, lifetime, 0, 0, 0, 0);
}

void CSceneBuilder::BridgeToBuild(CBaseTrack *bridge, int lifetime)
{
    Railway()->SetTrackMarker(bridge, lifetime, 1, 0, 0, 0);
}

void CSceneBuilder::RiverUnder(CBaseTrack *bridge)
{
    // Only the ends' x and z are used; the river is queued in the landscape and shapes the ground
    // only when Finish runs.
    const float *a = bridge->GetEnd(0)->position, *e = bridge->GetEnd(1)->position;
    float dx = e[0] - a[0], dz = e[2] - a[2];
    float length = std::hypot(dx, dz);
    t_plan_point middle = {(a[0] + e[0]) / 2, (a[2] + e[2]) / 2};
    // Across the bridge, out past the terrain's edges.
    float ax = -dz / length * kRiverReach, az = dx / length * kRiverReach;
    // The river's middle width is the bridge's span less two banks and the flat part of the bed: a
    // 600-long bridge gives 600 - 160 - 70 = 370.
    m_land.AddRiver({{middle.x - ax, middle.z - az}, {middle.x + ax, middle.z + az}},
                    length - 2.0f * kRiverBankWidth - kBedFlat, kRiverBankWidth, kRiverBed);
}

void CSceneBuilder::HillOver(CBaseTrack *tunnel, float height)
{
    const float *a = tunnel->GetEnd(0)->position, *e = tunnel->GetEnd(1)->position;
    float length = std::hypot(e[0] - a[0], e[2] - a[2]);
    // The hill is centred on the tunnel's middle, with a radius of three quarters of its span: a
    // 400-long tunnel gets a hill of radius 300.
    m_land.AddHill({(a[0] + e[0]) / 2, (a[2] + e[2]) / 2}, length * 0.75f, height);
}

// The first name must be a locomotive of the catalogue and the rest are coupled behind it, in
// order, as wagons; the first name that is unknown, of the wrong kind or refused stops the build.
// The middles of the piece the train stands on and of the piece under its rear are added to the
// camera's focus.
CTrain *CSceneBuilder::Train(int32_t id, std::initializer_list<const char *> vehicles, CBaseTrack *piece,
                             float distance, int direction)
{
    CRailwayGraph *graph = Railway();
    const char *const *name = vehicles.begin();
    CCatalogTrain *engine = graph->FindCatalogTrain(*name);
    if (!engine || engine->GetKind() != VEHICLE_LOCOMOTIVE)
        Fail("train %d: \"%s\" is no locomotive of the catalogue", id, *name);
    CTrain *train = graph->CreateTrain(engine, id);
    if (!train)
        Fail("train %d cannot be made", id);
    t_graph_result result;
    for (++name; name != vehicles.end(); ++name) {
        CCatalogTrain *wagon = graph->FindCatalogTrain(*name);
        if (!wagon || wagon->GetKind() == VEHICLE_LOCOMOTIVE)
            Fail("train %d: \"%s\" is no wagon of the catalogue", id, *name);
        if (!graph->AddVehicle(train, wagon, 1, &result))
            Fail("train %d: wagon \"%s\" refused (code %d)", id, *name, result.code);
    }
    if (!graph->PlaceTrain(train, piece, distance, direction, &result))
        Fail("train %d, %.0f long, cannot be placed on piece %d (code %d)", id, train->GetLength(), piece->GetId(),
             result.code);
    CBaseTrack *rear = nullptr;
    float rearDistance = 0.0f;
    int rearDirection = 0;
    train->GetRearPosition(&rear, &rearDistance, &rearDirection);
    m_focus.push_back(MiddleOf(piece));
    if (rear)
        m_focus.push_back(MiddleOf(rear));
    return train;
}

CTrain *CSceneBuilder::TrainOnSiding(int32_t id, std::initializer_list<const char *> vehicles,
                                     const std::vector<CBaseTrack *> &siding)
{
    // Uses the siding's first piece, the one nearest its point, and places the train 30 along it
    // facing direction -1.
    return Train(id, vehicles, siding.front(), kSidingGap, -1);
}

void CSceneBuilder::House(int index, float x, float z, float headingDegrees)
{
    // House indexes count from 0 and run to kHouseCount - 1.
    if (index < 0 || index >= kHouseCount)
        Fail("no house %d in the list", index);
    m_models.push_back({std::string("DATA\\MODELS\\OBJECTS\\HOUSES\\") + kHouseNames[index] + ".x", x, z,
                        headingDegrees, false, false});
}

void CSceneBuilder::Tree(int index, float x, float z)
{
    // Tree indexes count from 1, as in the model file names.
    if (index < 1 || index > kTreeCount)
        Fail("no tree %d in the list", index);
    m_models.push_back({"DATA\\MODELS\\OBJECTS\\TREES\\strom" + std::to_string(index) + ".x", x, z, 0.0f, true, false});
}

void CSceneBuilder::Wood(t_plan_point centre, float radius, int count)
{
    // Candidates are drawn now, from the seeded generator; those that the ground or
    // the track rules out are dropped when the ground is known.
    for (int i = 0; i < count; ++i) {
        // The square root spreads the candidates evenly over the disc instead of crowding them at
        // the centre.
        float angle = Unit() * 2.0f * kPi, distance = std::sqrt(Unit()) * radius;
        // Each candidate always takes three draws, dropped or not, so the draws that follow do not
        // depend on which trees are kept.
        int kind = 1 + platform::CrtRand() % kTreeCount;
        float x = centre.x + std::cos(angle) * distance, z = centre.z + std::sin(angle) * distance;
        bool crowded = false;
        for (const t_model_request &other : m_models)
            crowded = crowded || std::hypot(other.x - x, other.z - z) < kWoodSpacing;
        if (!crowded)
            m_models.push_back({"DATA\\MODELS\\OBJECTS\\TREES\\strom" + std::to_string(kind) + ".x", x, z, 0.0f,
                                true, true});
    }
}

void CSceneBuilder::Village(t_plan_point a, t_plan_point b, int count, int firstHouse)
{
    // The houses face at right angles to the line from a to b: from (-2400, 500) to (-1200, 600)
    // the line runs at about 4.8 degrees, so they face about 94.8.
    float heading = std::atan2(b.z - a.z, b.x - a.x) / kRadiansPerDegree + 90.0f;
    for (int i = 0; i < count; ++i) {
        // Houses are spread evenly from a to b inclusive; a single house stands halfway.
        float t = count > 1 ? static_cast<float>(i) / (count - 1) : 0.5f;
        // The model index steps by 5 and wraps around the list: starting at 8 with 6 houses gives
        // 8, 13, 18, 23, 28 and 33.
        House((firstHouse + i * 5) % kHouseCount, a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, heading);
        // Village houses that land on the track or in the water are left out silently.
        m_models.back().optional = true;
    }
}

void CSceneBuilder::Sky(int index)
{
    if (index < 1 || index > kSkyCount)
        Fail("no sky %d", index);
    char path[64];
    std::snprintf(path, sizeof path, kSkyFormat, index);
    m_scene->SetSkyBox(path);
    // The sky is loaded at once, so a missing sky file stops the build at this call.
    if (!m_scene->GetSkyBox())
        Fail("the sky %s does not load", path);
}

void CSceneBuilder::Camera(const float eye[3], const float target[3])
{
    // The scene file keeps three decimals of the view direction, and a load looks along
    // what it reads: the direction is settled on one that survives that round trip.
    float direction[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    // Each round feeds back the direction the camera reports; if eight rounds do not reach a fixed
    // point, the build stops.
    for (int round = 0; round < 8; ++round) {
        float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                 direction[2] * direction[2]);
        float kept[3], ahead[3];
        for (int k = 0; k < 3; ++k) {
            kept[k] = std::round(direction[k] / length * 1000.0f) / 1000.0f;
            ahead[k] = eye[k] + kept[k];
        }
        m_camera.LookAt(eye, ahead, 0.0f);
        m_camera.GetDirection(direction);
        bool settled = true;
        for (int k = 0; k < 3; ++k)
            settled = settled && std::round(direction[k] * 1000.0f) / 1000.0f == kept[k];
        if (settled)
            return;
    }
    Fail("the start camera's direction does not settle");
}

void CSceneBuilder::CameraOnTrainsAndGates(float headingDegrees)
{
    // Focus points come only from Gate and Train, so these must be called before this.
    if (m_focus.empty())
        Fail("the start camera has no train or gate to look at");
    float eye[3], target[3];
    FrameFocusPoints(m_focus, headingDegrees, eye, target);
    Camera(eye, target);
}

void CSceneBuilder::CollectTrackPoints()
{
    m_trackPoints.clear();
    for (t_list_node<CBaseTrack *> *node = FirstNode(Railway()->GetTracks()); node; node = node->next) {
        CBaseTrack *piece = node->item;
        // Bridges and tunnels add only their two ends, so the ground along their length keeps the
        // river or hill under it instead of being pulled up or down to the track.
        if (piece->IsBridge() || piece->IsTunnel()) {
            for (int end = 0; end < 2; ++end) {
                const float *p = piece->GetEnd(end)->position;
                m_trackPoints.push_back({p[0], p[2], p[1] - kBedDepth});
            }
            continue;
        }
        for (int route = 0; route < piece->GetNumRoutes(); ++route) {
            double length = piece->GetRouteLength(route);
            // Every route of the piece is sampled at most 10 apart, both ends included: a route 95
            // long gives 10 steps and 11 points, 9.5 apart.
            int steps = static_cast<int>(length / kBedSampleSpacing) + 1;
            for (int i = 0; i <= steps; ++i) {
                double p[3];
                piece->GetRoutePoint(route, length * i / steps, p);
                // Stored as plan x and z with the bed height, which is the track height less 5.
                m_trackPoints.push_back(
                    {static_cast<float>(p[0]), static_cast<float>(p[2]), static_cast<float>(p[1]) - kBedDepth});
            }
        }
    }
}

float CSceneBuilder::TrackDistance(t_plan_point point) const
{
    // Every collected point is compared; with none collected the result is 1e30, so nothing counts
    // as near the track.
    float best = 1e30f;
    for (const t_track_point &p : m_trackPoints)
        best = std::min(best, std::hypot(p.x - point.x, p.z - point.z));
    return best;
}

void CSceneBuilder::ShapeTerrain()
{
    CGridBlock *terrain = m_scene->GetTerrain();
    // CreateFlat is the first call on the terrain here, so heights from any earlier terrain do not
    // carry into this one.
    if (!terrain->CreateFlat(kSpacing, kSide, g_AppServices->GetTextureOption(kTerrainTextureOption), kFlatHeight))
        Fail("the terrain cannot be made");
    t_grid_vertex *vertices = terrain->GetVertices();
    // The nearest track point within the blend distance of each vertex.
    std::vector<float> nearest(kSide * kSide, kBedBlend);
    std::vector<float> bed(kSide * kSide, 0.0f);
    const float origin = vertices[0].x;
    // A track point is compared only with vertices up to int(200 / 40) + 1 = 6 cells away in each
    // direction, which covers the whole blend distance.
    const int reach = static_cast<int>(kBedBlend / kSpacing) + 1;
    for (const t_track_point &p : m_trackPoints) {
        // The vertex column and row nearest the track point, measured from vertex 0; the loops
        // below clamp them to the grid.
        int column = static_cast<int>(std::lround((p.x - origin) / kSpacing));
        int row = static_cast<int>(std::lround((p.z - vertices[0].z) / kSpacing));
        for (int i = std::max(0, row - reach); i <= std::min(kSide - 1, row + reach); ++i)
            for (int j = std::max(0, column - reach); j <= std::min(kSide - 1, column + reach); ++j) {
                const t_grid_vertex &v = vertices[i * kSide + j];
                float d = std::hypot(v.x - p.x, v.z - p.z);
                if (d < nearest[i * kSide + j]) {
                    nearest[i * kSide + j] = d;
                    // Each vertex remembers the bed height of its nearest track point, not an
                    // average.
                    bed[i * kSide + j] = p.bed;
                }
            }
    }
    for (int k = 0; k < kSide * kSide; ++k) {
        float land = m_land.Height(vertices[k].x, vertices[k].z);
        float weight = 1.0f - SmoothStep(kBedFlat, kBedBlend, nearest[k]);
        // With weight 1 the vertex sits on the bed, with weight 0 it keeps the land's height.
        vertices[k].y = land + (bed[k] - land) * weight;
    }
    const int start[2] = {0, 0}, size[2] = {kSide, kSide};
    terrain->WriteHeights(start, size);
}

void CSceneBuilder::PlaceModels()
{
    // Runs after ShapeTerrain and CollectTrackPoints: it reads the final ground height and the
    // track points.
    for (const t_model_request &request : m_models) {
        float clearance = request.tree ? kTreeClearance : kHouseClearance;
        float y = m_scene->GetTerrainHeight(request.x, request.z);
        // Houses must stay 110 from the track and trees 60, and any model must stand on ground at
        // -80 or above; optional models that fail are skipped, others stop the build.
        if (TrackDistance({request.x, request.z}) < clearance || y < kDryLand) {
            if (request.optional)
                continue;
            Fail("%s at (%.0f, %.0f) stands on the track or in the water", request.path.c_str(), request.x,
                 request.z);
        }
        CSceneModel *model = m_scene->AddModel(request.path.c_str(), 1, 1, 0);
        if (!model)
            Fail("cannot load the model %s", request.path.c_str());
        float scale[3] = {1.0f, 1.0f, 1.0f};
        float angle = request.headingDegrees * kRadiansPerDegree;
        uint32_t flags = kUserPlaced;
        if (request.tree) {
            // Three draws per tree, in queue order: width 0.9 to 1.1, height 0.75 to 1.25, and a
            // turn between 0 and half a circle.
            float u1 = Unit(), u2 = Unit(), u3 = Unit();
            scale[0] = scale[2] = 1.0f + 0.2f * (0.5f - u1);
            scale[1] = 1.0f + 0.5f * (0.5f - u2);
            angle = u3 * kPi;
            flags |= kTreeFlag;
        }
        m_scene->SetObjectFlags(model, flags, 0);
        float matrix[4][4];
        PlacementMatrix(request.x, y, request.z, angle, scale, matrix);
        model->SetMatrix(matrix, 1);
    }
}

void CSceneBuilder::CheckPlacement()
{
    CRailwayGraph *graph = Railway();
    for (t_list_node<CBaseTrack *> *node = FirstNode(graph->GetTracks()); node; node = node->next) {
        CBaseTrack *piece = node->item;
        float height = piece->GetHeight();
        // The height is compared exactly, so a piece must be laid at one of the two track levels.
        if (height != kLowTrack && height != kHighTrack)
            Fail("piece %d stands at %.3f, not at a track level", piece->GetId(), height);
        // Run after the terrain is shaped, so the ground clearance is tested against the final
        // ground.
        std::string fault = PlacementFault(graph, piece, m_scene.get());
        if (!fault.empty())
            Fail("piece %d (\"%s\") fails its placement test: %s", piece->GetId(),
                 piece->GetCatalogTrack()->GetName(), fault.c_str());
    }
}

void CSceneBuilder::PaintSkins()
{
    CTextureServer *server = g_RendDevice->GetTextureServer();
    t_bitmap *textures[3];
    uint8_t *pixels[3];
    int sides[3];
    for (int i = 0; i < 3; ++i) {
        textures[i] = server->GetBitmap(kSlopeTextures[i], BITMAP_32BIT | BITMAP_NOCOMPRESS | BITMAP_NOMIPMAPS |
                                                              BITMAP_NOLIMIT | BITMAP_PRIVATE);
        if (!textures[i])
            Fail("cannot load the slope texture %s", kSlopeTextures[i]);
        CTextureSurface *surface = server->GetTextureBitmap(textures[i])->GetSurface();
        int width, height, bytes, pitch;
        surface->GetInfo(&width, &height, &bytes);
        void *bits = nullptr;
        // The painter reads the pixels as tightly packed square 32-bit rows, so anything else
        // stops the build.
        if (!surface->Lock(&bits, 0, &pitch) || width != height || bytes != 4 || pitch != width * 4)
            Fail("the slope texture %s is not a square 32-bit picture", kSlopeTextures[i]);
        pixels[i] = static_cast<uint8_t *>(bits);
        sides[i] = width;
    }
    CGridBlock *terrain = m_scene->GetTerrain();
    int bpp, pitch, width, height;
    // Locked only to learn the skin's size; RepaintSkin then works on the whole skin.
    terrain->LockSkin(&bpp, &pitch, &width, &height);
    terrain->UnlockSkin(0, 0, 0, 0);
    // The skins are shadowed by the scene's models and railway objects.
    SetCurrentSceneRays(m_scene->GetTerrainRays());
    int painted = terrain->RepaintSkin(0, 0, width, height, pixels[0], sides[0], kSlopeScale, pixels[1], sides[1],
                                       kSlopeScale, pixels[2], sides[2], kSlopeScale, kPaintLight);
    SetCurrentSceneRays(nullptr);
    for (int i = 0; i < 3; ++i) {
        // Each texture is unlocked before it is released.
        server->GetTextureBitmap(textures[i])->GetSurface()->Unlock(0);
        server->ReleaseBitmap(textures[i]);
    }
    if (!painted)
        Fail("the terrain refuses to paint its skins");
}

void CSceneBuilder::Finish(const std::string &folder)
{
    // The order matters: the bed needs the track points, the models need the shaped ground, and
    // the placement test needs the final ground.
    CollectTrackPoints();
    ShapeTerrain();
    PlaceModels();
    CheckPlacement();
    // The track geometry is built again on the finished ground before painting, whose shadows
    // include the railway objects.
    m_scene->BuildTrackGeometry(1);
    PaintSkins();
    // The file name is appended directly, so the folder must end with its separator.
    std::string path = folder + "scene_scene.dat";
    if (!m_scene->Save(&m_camera, path.c_str()))
        Fail("cannot save the scene %s", path.c_str());
}
