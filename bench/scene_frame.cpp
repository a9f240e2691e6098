// A whole scene's frame at 1024 x 768: a 257 x 257 terrain of seeded value noise, a
// double-track loop of 120 pieces with points, a bridge, a tunnel and two teleports,
// three trains of five vehicles, 250 houses and 250 trees with far meshes and the
// fourth sky, built with the system's own operations over the sample data, saved and
// loaded again as a level is (so that the flocks and the smoke come with it). A
// 600-frame camera path (a high overview, a low run along the track, a turn in the
// village) is drawn as the game draws it: Clear, Render, Present, glFinish. Printed:
// frames per second (median, 95th percentile), triangles, draw calls and state changes
// per frame, each pass's time, the time to build, load and delete the scene and to
// delete one with a plain loop of 1,000 pieces. A second scene, the heaviest sample
// level's opening view (level 7, the most models and trains), is drawn for 300 frames
// from its stored camera, with the same figures. Screenshots of each leg of the path and
// of the level are saved in the program folder; with SCENE_FRAME_REFERENCE naming a
// folder of an earlier run's screenshots, each is compared with its namesake there and
// the largest difference of a colour byte is printed (llvmpipe rounds the same input
// the same way, so a changed draw path should stay within a few steps).
// The detail level is the first argument (default 4). The verdict, for
// LP_NUM_THREADS=8 at detail 4: MET at a median of 90 frames per second or more with at
// most 600 draw calls a frame, else MISS naming the costliest pass. Always exits 0. Run
// with SDL_VIDEODRIVER=offscreen.

#include "COMMON/camera.h"
#include "DEVICE/d3d8_render.h"
#include "MAIN/app_textures.h"
#include "MAIN/screenshot.h"
#include "SCENE/FLOCKSET/birds_set.h"
#include "SCENE/FLOCKSET/fish_set.h"
#include "SCENE/FX/gr_fx.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_simulation.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/SKYBOX/skybox.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/scene.h"
#include "platform/d3d8/d3d8_device.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFrames = 600;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr float kViewDistance = 17000.0f;
constexpr float kSecondDistance = 4.0f;
constexpr float kPi = 3.14159265f;
constexpr int kTerrainSide = 257;
constexpr float kSpacing = 40.0f;
constexpr float kTrackHeight = 40.0f;
constexpr double kTargetFps = 90.0;
constexpr double kTargetDraws = 600.0;
constexpr int kLevelFrames = 300;
const char *const kHeaviestLevel = "DATA\\SCENES\\DEMO\\L01\\scene_scene.dat";
const float kVillage[2] = {0.0f, -2600.0f};
// The middle of the outer loop's bridge, its thirteenth straight.
const float kBridge[2] = {200.0f, 420.0f};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The application as far as the scene asks: a detail level, the application's
// textures and caustics, no sound.
class CBenchApplication : public CSilentRailwayApplication {
public:
    int detail = 4;
    CAppTextures textures;

    int GetDetailLevel() override { return detail; }
    t_bitmap *GetAppTexture(int index) override { return textures.GetAppTexture(index); }
    t_bitmap *GetCausticTexture(int index) override { return textures.GetCausticTexture(index); }
};

// The device, also counting draw calls.
class CCountingDevice : public CRendDeviceDX8 {
public:
    int draws = 0;
    int DrawPrimitive(int type, uint32_t fvf, const void *vertices, int count) override
    {
        ++draws;
        return CRendDeviceDX8::DrawPrimitive(type, fvf, vertices, count);
    }
    int DrawIndexedPrimitive(int type, uint32_t fvf, const void *vertices, int vertexCount, const uint16_t *indices,
                             int indexCount) override
    {
        ++draws;
        return CRendDeviceDX8::DrawIndexedPrimitive(type, fvf, vertices, vertexCount, indices, indexCount);
    }
    int DrawIndexedStream(int type, int minIndex, int vertexCount, int startIndex, int primitiveCount) override
    {
        ++draws;
        return CRendDeviceDX8::DrawIndexedStream(type, minIndex, vertexCount, startIndex, primitiveCount);
    }
    int DrawStream(int type, int primitiveCount, int startVertex, int vertexCount) override
    {
        ++draws;
        return CRendDeviceDX8::DrawStream(type, primitiveCount, startVertex, vertexCount);
    }
    int DrawIndexedBuffers(int type, t_dx8_vbuffer *vertices, t_dx8_ibuffer *indices, int primitiveCount) override
    {
        ++draws;
        return CRendDeviceDX8::DrawIndexedBuffers(type, vertices, indices, primitiveCount);
    }
    int RenderMesh(t_mesh_ref *handle, int textured) override
    {
        ++draws;
        return CRendDeviceDX8::RenderMesh(handle, textured);
    }
};

// Value noise over a 33 x 33 lattice, four octaves, in -50 .. 600.
float NoiseHeight(const std::vector<float> &lattice, float u, float v)
{
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int octave = 0; octave < 4; ++octave, amplitude /= 2) {
        const float scale = static_cast<float>(4 << octave);
        const float fx = u * scale, fy = v * scale;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const float tx = fx - ix, ty = fy - iy;
        auto at = [&](int x, int y) {
            return lattice[static_cast<size_t>((y + octave * 5) % 33) * 33 + (x + octave * 11) % 33];
        };
        const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
        const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
        sum += amplitude * (top + (bottom - top) * ty);
        total += amplitude;
    }
    return -50.0f + 650.0f * sum / total;
}

// The pieces of one loop: straights, with the given replacements, and half circles.
struct t_loop {
    float start[3];
    const char *curve;
    int curvesPerHalf;
    std::map<int, const char *> replaced;  // straight number (0 .. 2 x straights - 1) -> piece
    std::map<int, int32_t> markers;         // straight number -> marker type
};

constexpr int kStraightsPerSide = 23;
// Teleports are marker types 2 to 9.
constexpr int32_t kTeleportMarker = 2;

// Lays the loop piece by piece on the last piece's far end; the centre line's points
// are kept for the ground's corridor.
void LayLoop(CRailwayGraph *graph, const t_loop &loop, std::vector<std::array<float, 2>> *line,
             std::vector<CBaseTrack *> *pieces)
{
    float position[3] = {loop.start[0], loop.start[1], loop.start[2]};
    float direction[3] = {1.0f, 0.0f, 0.0f};
    int straight = 0;
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < kStraightsPerSide + loop.curvesPerHalf; ++i) {
            const bool isStraight = i < kStraightsPerSide;
            const char *name = isStraight ? "6101" : loop.curve;
            int32_t marker = -1;
            if (isStraight) {
                if (loop.replaced.count(straight))
                    name = loop.replaced.at(straight);
                if (loop.markers.count(straight))
                    marker = loop.markers.at(straight);
                ++straight;
            }
            CCatalogTrack *entry = graph->FindCatalogTrack(name);
            const float side[3] = {direction[2], 0.0f, -direction[0]};
            CBaseTrack *piece = graph->CreateTrack(entry, -1, position, direction, side, marker, 1, 100.0);
            pieces->push_back(piece);
            const t_track_end *exit = piece->GetEnd(entry->GetLayout().routes[0].secondEnd);
            for (int k = 0; k < 3; ++k) {
                position[k] = exit->position[k];
                direction[k] = -exit->direction[k];
            }
            line->push_back({position[0], position[2]});
        }
}

// The terrain: noise, flattened to the track's bed along the loops.
void ShapeTerrain(CGridBlock *terrain, const std::vector<std::array<float, 2>> &line)
{
    terrain->CreateFlat(kSpacing, kTerrainSide, 0, 0.0f);
    std::vector<float> lattice(33 * 33);
    std::mt19937 random(1977);
    for (float &value : lattice)
        value = static_cast<float>(random() % 10000) / 10000.0f;
    t_grid_vertex *vertices = terrain->GetVertices();
    for (int row = 0; row < kTerrainSide; ++row)
        for (int column = 0; column < kTerrainSide; ++column) {
            t_grid_vertex &vertex = vertices[row * kTerrainSide + column];
            float nearest = 1e9f;
            for (const auto &point : line)
                nearest = std::min(nearest, std::hypot(vertex.x - point[0], vertex.z - point[1]));
            const float noise = NoiseHeight(lattice, static_cast<float>(column) / (kTerrainSide - 1),
                                            static_cast<float>(row) / (kTerrainSide - 1));
            // Level under the track, rising into the hills over 400 units.
            const float blend = std::clamp((nearest - 150.0f) / 400.0f, 0.0f, 1.0f);
            vertex.y = (kTrackHeight - 3.0f) + (noise - (kTrackHeight - 3.0f)) * blend * blend * (3 - 2 * blend);
            // The outer loop's bridge crosses a dip between the two tracks.
            const float across = std::clamp(1.0f - std::fabs(vertex.z - kBridge[1]) / 50.0f, 0.0f, 1.0f);
            const float along = std::clamp(1.0f - std::fabs(vertex.x - kBridge[0]) / 90.0f, 0.0f, 1.0f);
            vertex.y -= 120.0f * std::min(1.0f, 2.0f * across) * std::min(1.0f, 2.0f * along);
        }
    const int start[2] = {0, 0}, size[2] = {kTerrainSide, kTerrainSide};
    terrain->WriteHeights(start, size);
}

void PlaceModel(CScene *scene, const char *path, float x, float z, float yaw)
{
    CSceneModel *model = scene->AddModel(path, 1, 1, 1);
    if (!model) {
        std::fprintf(stderr, "scene_frame: cannot load %s\n", path);
        std::exit(0);
    }
    const float c = std::cos(yaw), s = std::sin(yaw);
    const float matrix[4][4] = {{c, 0, s, x}, {0, 1, 0, scene->GetTerrainHeight(x, z)}, {-s, 0, c, z}, {0, 0, 0, 1}};
    model->SetMatrix(matrix, 1);
}

// Builds the scene with the system's operations and saves it into the folder.
void BuildScene(const std::string &folder)
{
    CScene scene;
    CRailwayGraph *graph = scene.GetRailwayGraph();
    // Inner loop of radius 300 and outer loop of radius 420 round the same centres.
    const t_loop inner = {
        {-1150.0f, kTrackHeight, 300.0f}, "6120_right", 6, {{5, "6171"}, {30, "6171"}}, {{40, kTeleportMarker}}};
    const t_loop outer = {
        {-1150.0f, kTrackHeight, 420.0f}, "6131_right", 8, {{13, "bridge"}, {35, "tunnel"}}, {{42, kTeleportMarker}}};
    std::vector<std::array<float, 2>> line;
    std::vector<CBaseTrack *> innerPieces, outerPieces;
    LayLoop(graph, inner, &line, &innerPieces);
    LayLoop(graph, outer, &line, &outerPieces);
    ShapeTerrain(scene.GetTerrain(), line);

    for (int i = 0; i < 3; ++i) {
        t_graph_result result;
        CTrain *train = graph->CreateTrain(graph->FindCatalogTrain("53_1"), i + 1);
        CBaseTrack *piece = (i == 1 ? outerPieces : innerPieces)[static_cast<size_t>(2 + i * 18)];
        if (!graph->PlaceTrain(train, piece, 80.0f, 1, &result)) {
            graph->DeleteTrain(train);
            continue;
        }
        for (int wagon = 0; wagon < 4; ++wagon)
            graph->AddVehicleByName(train, "12", &result);
    }

    const char *houses[] = {"100", "103", "123", "127", "132", "153", "162", "165", "172", "181", "198", "216", "2233"};
    std::mt19937 random(4242);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 250; ++i) {
        // Houses in rings round the village square.
        const float angle = unit(random) * 2 * kPi, radius = 150.0f + 850.0f * std::sqrt(unit(random));
        const std::string path = std::string("DATA\\MODELS\\OBJECTS\\HOUSES\\") + houses[i % 13] + ".x";
        PlaceModel(&scene, path.c_str(), kVillage[0] + radius * std::cos(angle), kVillage[1] + radius * std::sin(angle),
                   unit(random) * 2 * kPi);
    }
    for (int i = 0; i < 250; ++i) {
        // Trees over the hills, clear of the loops.
        float x, z;
        do {
            x = -4800.0f + 9600.0f * unit(random);
            z = -4800.0f + 9600.0f * unit(random);
        } while (z > -400.0f && z < 1000.0f && x > -1700.0f && x < 1700.0f);
        const std::string path = "DATA\\MODELS\\OBJECTS\\TREES\\strom" + std::to_string(1 + i % 4) + ".x";
        PlaceModel(&scene, path.c_str(), x, z, unit(random) * 2 * kPi);
    }
    scene.SetSkyBox("DATA\\SKYBOXES\\skybox4.txt");

    std::ofstream(folder + "/info.txt") << "\"Bench\"\n\"Scene frame\"\n\"\"\n";
    CCamera camera;
    if (!scene.Save(&camera, (folder + "/scene_scene.dat").c_str())) {
        std::fprintf(stderr, "scene_frame: the scene could not be saved\n");
        std::exit(0);
    }
}

struct t_view {
    float eye[3];
    float target[3];
};

// A high overview, a low run along the inner loop's first straight, a turn in the
// village.
std::vector<t_view> CameraPath(CScene *scene)
{
    std::vector<t_view> path;
    const int leg = kFrames / 3;
    for (int i = 0; i < leg; ++i) {
        const float x = -3500.0f + 7000.0f * i / leg;
        path.push_back({{x, 2500.0f, -3500.0f}, {x, 0.0f, -1000.0f}});
    }
    for (int i = 0; i < leg; ++i) {
        const float x = -1150.0f + 2000.0f * i / leg;
        path.push_back({{x, kTrackHeight + 60.0f, 300.0f}, {x + 400.0f, kTrackHeight, 300.0f}});
    }
    for (int i = 0; i < leg; ++i) {
        const float yaw = 2 * kPi * i / leg;
        const float height = scene->GetTerrainHeight(kVillage[0], kVillage[1]) + 150.0f;
        path.push_back({{kVillage[0], height, kVillage[1]},
                        {kVillage[0] + 500.0f * std::sin(yaw), height - 120.0f, kVillage[1] + 500.0f * std::cos(yaw)}});
    }
    return path;
}

struct t_pass_times {
    struct t_pass {
        const char *name;
        double seconds;
        double draws;
    };
    std::vector<t_pass> passes;
    void Add(const char *name, double seconds, int draws)
    {
        for (auto &pass : passes)
            if (pass.name == name) {
                pass.seconds += seconds;
                pass.draws += draws;
                return;
            }
        passes.push_back({name, seconds, static_cast<double>(draws)});
    }
};

// The passes of Render one by one in its order, each finished before the next starts.
void TimePasses(CCountingDevice *device, CScene *scene, CCamera *camera, float time, t_pass_times *times)
{
    float eye[3];
    camera->GetPosition(eye);
    float planes[6][4];
    camera->GetFrustumPlanes(0.0f, kViewDistance, planes);
    auto timed = [&](const char *name, const std::function<void()> &pass) {
        const int draws = device->draws;
        const Clock::time_point start = Clock::now();
        pass();
        glFinish();
        times->Add(name, Seconds(Clock::now() - start), device->draws - draws);
    };
    timed("terrain", [&] {
        scene->GetTerrain()->SetSkinScale(50.0f);
        scene->GetTerrain()->Render(camera, device, kViewDistance, 4, 0);
    });
    timed("sky", [&] { scene->GetSkyBox()->Render(device, eye); });
    timed("flocks", [&] {
        if (g_RailwayApp->GetDetailLevel() == 4) {
            scene->GetFishSet()->Frame(device, eye, planes, 6, time, kFrameTime);
            scene->GetBirdsSet()->Frame(device, eye, planes, 6, time, kFrameTime);
        }
    });
    timed("models and trains", [&] { scene->RenderModels(device, planes, 6, camera, time, kFrameTime, 0, 1); });
    timed("track, bridges, water", [&] {
        scene->RenderTrackGeometry(device, planes, 6, camera, time, 1, 1, 1);
        scene->RenderTrackGeometry2(device, planes, 6, camera, time, 1);
    });
    timed("teleports", [&] { scene->RenderTeleports(device, eye, planes, 6, time, kFrameTime, 1); });
    timed("effects", [&] {
        scene->GetEffects()->UpdateAll(time, kFrameTime);
        scene->GetEffects()->RenderAll(device, eye, planes, 6);
    });
}

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * (values.size() - 1) + 0.5))];
}

// A scene with a plain loop of that many pieces, for the cost of deleting its railway.
double DeletePlainLoop(int pieces)
{
    auto *scene = new CScene;
    CRailwayGraph *graph = scene->GetRailwayGraph();
    float position[3] = {-2000.0f, kTrackHeight, 0.0f};
    float direction[3] = {1.0f, 0.0f, 0.0f};
    const int straights = (pieces - 12) / 2;
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < straights + 6; ++i) {
            CCatalogTrack *entry = graph->FindCatalogTrack(i < straights ? "6103" : "6120_right");
            const float side[3] = {direction[2], 0.0f, -direction[0]};
            CBaseTrack *piece = graph->CreateTrack(entry, -1, position, direction, side, -1, 1, 0.0);
            const t_track_end *exit = piece->GetEnd(entry->GetLayout().routes[0].secondEnd);
            for (int k = 0; k < 3; ++k) {
                position[k] = exit->position[k];
                direction[k] = -exit->direction[k];
            }
        }
    const Clock::time_point start = Clock::now();
    delete scene;
    return Seconds(Clock::now() - start);
}

// What a run of frames gives: each frame's time and the sums of the device's counts.
struct t_run_figures {
    std::vector<double> frameSeconds;
    double triangles = 0, draws = 0, stateChanges = 0, textureBinds = 0;
};

// The largest difference of a colour byte between the screenshot and its namesake in
// the reference folder, printed; nothing when no reference folder is named.
void CompareWithReference(const std::string &shot)
{
    const char *folder = std::getenv("SCENE_FRAME_REFERENCE");
    if (!folder)
        return;
    auto read = [](const std::string &path) {
        std::ifstream file(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::vector<unsigned char> now = read(shot), before = read(std::string(folder) + "/" + shot);
    // An uncompressed TGA: an 18-byte header, the identification field, the pixels.
    const size_t start = now.size() > 18 ? 18u + now[0] : now.size();
    if (before.empty() || now.size() != before.size() || !std::equal(now.begin(), now.begin() + start, before.begin())) {
        std::printf("picture %s: no reference of the same size in %s\n", shot.c_str(), folder);
        return;
    }
    int largest = 0;
    size_t differing = 0;
    for (size_t i = start; i < now.size(); ++i) {
        const int difference = std::abs(static_cast<int>(now[i]) - static_cast<int>(before[i]));
        largest = std::max(largest, difference);
        differing += difference != 0;
    }
    std::printf("picture %s: largest difference %d (of 255), %zu colour bytes differ\n", shot.c_str(), largest,
                differing);
}

// Draws the views as the game draws a frame (Clear, Render, Present, glFinish), from
// the time given on, with a screenshot at each frame that shots names.
t_run_figures DrawViews(CCountingDevice *device, CScene *scene, const std::vector<t_view> &views, float *time,
                        const std::map<int, std::string> &shots)
{
    t_run_figures figures;
    CCamera camera;
    for (int frame = 0; frame < static_cast<int>(views.size()); ++frame, *time += kFrameTime) {
        camera.LookAt(views[frame].eye, views[frame].target, 0.0f);
        const Clock::time_point begin = Clock::now();
        device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0);
        float view[16];
        camera.GetViewMatrix(view);
        device->SetTransform(TRANSFORM_VIEW, view);
        device->SetPerspective(90.0f, 75.0f, 60.0f, kViewDistance);
        device->draws = 0;
        device->BeginScene();
        scene->Render(device, kViewDistance, kSecondDistance, &camera, *time, kFrameTime, 0);
        device->EndScene();
        const t_render_stats stats = *device->GetRenderStats();
        device->Present();
        glFinish();
        figures.frameSeconds.push_back(Seconds(Clock::now() - begin));
        figures.triangles += stats.primitives;
        figures.draws += device->draws;
        figures.stateChanges += stats.state_changes;
        figures.textureBinds += stats.texture_binds;
        const auto shot = shots.find(frame);
        if (shot != shots.end()) {
            SaveScreenshot(device, shot->second.c_str());
            std::printf("screenshot: %s/%s\n", JUNCTIVA_PROGRAM_FOLDER, shot->second.c_str());
            CompareWithReference(shot->second);
        }
    }
    return figures;
}

void PrintFigures(const t_run_figures &figures)
{
    const double frames = static_cast<double>(figures.frameSeconds.size());
    std::printf("frames per second: median %.1f, 95th percentile %.1f\n", 1.0 / Percentile(figures.frameSeconds, 0.5),
                1.0 / Percentile(figures.frameSeconds, 0.95));
    std::printf("per frame: %.0f triangles, %.0f draw calls, %.0f state changes, %.0f texture binds\n",
                figures.triangles / frames, figures.draws / frames, figures.stateChanges / frames,
                figures.textureBinds / frames);
}

// Each leg of the camera path on its own: the high overview, which sees every model,
// is the slowest.
void PrintLegs(const t_run_figures &figures)
{
    const char *const names[] = {"overview", "low", "village"};
    const int leg = kFrames / 3;
    for (int i = 0; i < 3; ++i) {
        const auto begin = figures.frameSeconds.begin() + i * leg;
        const std::vector<double> seconds(begin, begin + leg);
        std::printf("leg %-8s frames per second: median %.1f, 95th percentile %.1f\n", names[i],
                    1.0 / Percentile(seconds, 0.5), 1.0 / Percentile(seconds, 0.95));
    }
}

// The heaviest sample level's opening view: its stored camera, the trains placed, for
// 300 frames.
void DrawLevelView(CCountingDevice *device, int detail)
{
    auto *scene = new CScene;
    if (!scene->Load(kHeaviestLevel)) {
        std::fprintf(stderr, "scene_frame: %s does not load\n", kHeaviestLevel);
        delete scene;
        return;
    }
    scene->OnDetailLevelChanged();
    scene->GetSimulation()->PlaceTrains();
    float origin[3], direction[3];
    scene->GetCamera(origin, direction);
    const t_view opening = {{origin[0], origin[1], origin[2]},
                            {origin[0] + direction[0], origin[1] + direction[1], origin[2] + direction[2]}};
    float time = 1.0f;
    const std::string shot = "scene_frame_detail" + std::to_string(detail) + "_level7.tga";
    const t_run_figures figures =
        DrawViews(device, scene, std::vector<t_view>(kLevelFrames, opening), &time, {{kLevelFrames / 2, shot}});
    std::printf("level 7's opening view (%s), %d frames:\n", kHeaviestLevel, kLevelFrames);
    PrintFigures(figures);
    delete scene;
}

}  // namespace

int main(int argc, char **argv)
{
    const int detail = argc > 1 ? std::clamp(std::atoi(argv[1]), 0, 4) : 4;
    const char *threads = std::getenv("LP_NUM_THREADS");
    std::filesystem::current_path(JUNCTIVA_PROGRAM_FOLDER);
    CCountingDevice device;
    if (!device.Init(kWidth, kHeight, 4, 0x88E, nullptr)) {
        std::fprintf(stderr, "scene_frame: no render device (try SDL_VIDEODRIVER=offscreen)\n");
        return 0;
    }
    g_RendDevice = &device;
    CBenchApplication application;
    SetRailwayApplication(&application);
    application.textures.LoadAppTextures(&device, 0, application);
    application.detail = detail;
    application.SetDetailDistances(detail);

    const std::string folder = (std::filesystem::temp_directory_path() / "junctiva_scene_frame").string();
    std::filesystem::create_directories(folder);
    Clock::time_point start = Clock::now();
    BuildScene(folder);
    const double buildSeconds = Seconds(Clock::now() - start);
    start = Clock::now();
    auto *scene = new CScene;
    if (!scene->Load((folder + "/scene_scene.dat").c_str())) {
        std::fprintf(stderr, "scene_frame: the saved scene does not load\n");
        return 0;
    }
    scene->OnDetailLevelChanged();
    const double loadSeconds = Seconds(Clock::now() - start);
    scene->GetSimulation()->PlaceTrains();

    const std::vector<t_view> path = CameraPath(scene);
    const std::string shot = "scene_frame_detail" + std::to_string(detail);
    float time = 1.0f;
    const t_run_figures figures = DrawViews(&device, scene, path, &time,
                                            {{kFrames / 6, shot + "_overview.tga"},
                                             {kFrames / 2, shot + "_low.tga"},
                                             {kFrames * 5 / 6, shot + "_village.tga"}});

    t_pass_times passes;
    CCamera camera;
    for (int frame = 0; frame < kFrames; frame += 4) {
        camera.LookAt(path[frame].eye, path[frame].target, 0.0f);
        device.Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0);
        float view[16];
        camera.GetViewMatrix(view);
        device.SetTransform(TRANSFORM_VIEW, view);
        device.SetPerspective(90.0f, 75.0f, 60.0f, kViewDistance);
        device.BeginScene();
        TimePasses(&device, scene, &camera, time += kFrameTime, &passes);
        device.EndScene();
        device.Present();
    }

    start = Clock::now();
    delete scene;
    const double deleteSeconds = Seconds(Clock::now() - start);
    const double plainLoopSeconds = DeletePlainLoop(1000);

    const double median = 1.0 / Percentile(figures.frameSeconds, 0.5);
    const double draws = figures.draws / kFrames;
    std::printf("scene_frame: detail %d, LP_NUM_THREADS=%s, %d frames at %d x %d\n", detail,
                threads ? threads : "(llvmpipe's default)", kFrames, kWidth, kHeight);
    PrintFigures(figures);
    PrintLegs(figures);
    const auto costliest =
        std::max_element(passes.passes.begin(), passes.passes.end(),
                         [](const auto &a, const auto &b) { return a.seconds < b.seconds; });
    const int timedFrames = kFrames / 4;
    for (const auto &pass : passes.passes)
        std::printf("pass %-22s %7.2f ms a frame, %5.0f draw calls\n", pass.name, 1000.0 * pass.seconds / timedFrames,
                    pass.draws / timedFrames);
    std::printf("build %.2f s (saved), load %.2f s, delete %.3f s; delete of a plain loop of 1,000 pieces %.3f s\n",
                buildSeconds, loadSeconds, deleteSeconds, plainLoopSeconds);
    if (detail == 4 && threads && std::strcmp(threads, "8") == 0) {
        if (median >= kTargetFps && draws <= kTargetDraws)
            std::printf("verdict: MET (median %.1f >= %.0f frames per second, %.0f <= %.0f draw calls)\n", median,
                        kTargetFps, draws, kTargetDraws);
        else
            std::printf("verdict: MISS (median %.1f, goal %.0f frames per second; %.0f draw calls, goal %.0f; "
                        "costliest pass: %s)\n",
                        median, kTargetFps, draws, kTargetDraws, costliest->name);
    }
    DrawLevelView(&device, detail);
    application.textures.ReleaseAppTextures(&device);
    SetRailwayApplication(nullptr);
    g_RendDevice = nullptr;
    return 0;
}
