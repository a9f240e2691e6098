// A whole round of editing on the sample editor scene, with the game started in editor
// mode: the scene's train runs a lap of the oval, track is laid onto the siding, a train
// started on it and coupled, a house and a tree placed and the limits set; the scene
// saved under a new name and loaded again holds what was saved.

#include "editor_fixture.h"

#include "EDITOR/editor_host.h"
#include "EDITOR/simulation_editor.h"
#include "GAME/editor_game.h"
#include "GAME/game.h"
#include "MAIN/entry_points.h"

#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_train.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/level_items.h"
#include "UI/ui_spin_box.h"
#include "support/test_input.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kLoadButton = 10;
constexpr int kSaveButton = 11;
constexpr int kTerrainPanel = 2;
constexpr int kTrackPanel = 3;
constexpr int kObjectPanel = 4;
constexpr int kTrainPanel = 5;
constexpr int kSimulationPanel = 6;
constexpr int kItemsPanel = 9;

// The terrain panel's flatten tool and its level 5.
constexpr int kFlattenTool = 5015;
constexpr int kLevel5 = 5451;
// Three straights of 87 beyond the siding, and some.
constexpr float kNewTrackLength = 300.0f;

// The seven limits' spin boxes of the game items panel, in the limits' order.
constexpr int kBuildersBox = 1460;
constexpr int kTimeBox = 1466;

// The simulation runs in frames of this length (seconds), for at most so many.
constexpr float kFrame = 0.02f;
constexpr int kMostFrames = 20000;

struct t_piece_record {
    int32_t id;
    std::string name;
    float matrix[4][4];
    std::vector<int32_t> links;  // the linked piece at each end, -1 for none
    int32_t marker;
};

struct t_train_record {
    std::vector<std::string> vehicles;
    int32_t frontPiece, rearPiece;
    float frontDistance, rearDistance;
    int frontDirection, rearDirection;
};

struct t_model_record {
    std::string file;
    uint32_t flags;
    float matrix[4][4];
};

struct t_scene_record {
    std::vector<t_piece_record> pieces;
    std::vector<t_train_record> trains;
    std::vector<t_model_record> models;
};

int32_t IdOf(CBaseTrack *piece)
{
    return piece ? piece->GetId() : -1;
}

t_scene_record Record(CScene *scene)
{
    t_scene_record record;
    CRailwayGraph *graph = scene->GetRailwayGraph();
    for (t_list_node<CBaseTrack *> *node = FirstNode(graph->GetTracks()); node; node = node->next) {
        CBaseTrack *piece = node->item;
        t_piece_record p = {piece->GetId(), piece->GetCatalogTrack()->GetName(), {}, {}, piece->GetMarkerType()};
        piece->GetMatrix(p.matrix);
        for (int end = 0; end < piece->GetNumEnds(); ++end)
            p.links.push_back(IdOf(piece->GetLinkedTrack(end)));
        record.pieces.push_back(p);
    }
    for (t_list_node<CTrain *> *node = FirstNode(graph->GetTrains()); node; node = node->next) {
        CTrain *train = node->item;
        t_train_record t = {};
        for (t_list_node<CRailwayVehicle *> *v = FirstNode(train->GetVehicles()); v; v = v->next)
            t.vehicles.push_back(v->item->GetCatalogTrain()->GetName());
        CBaseTrack *front, *rear;
        train->GetFrontPosition(&front, &t.frontDistance, &t.frontDirection);
        train->GetRearPosition(&rear, &t.rearDistance, &t.rearDirection);
        t.frontPiece = IdOf(front);
        t.rearPiece = IdOf(rear);
        record.trains.push_back(t);
    }
    for (t_list_node<CSceneModel *> *node = FirstNode(scene->GetSceneryModels()); node; node = node->next) {
        t_model_record m = {node->item->GetFileName(), node->item->GetFlags(), {}};
        node->item->GetMatrix(m.matrix);
        record.models.push_back(m);
    }
    return record;
}

void ExpectNearMatrix(const float a[4][4], const float b[4][4], const std::string &what)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a[r][c], b[r][c], 0.001f) << what << " [" << r << "][" << c << "]";
}

void ExpectSameScene(const t_scene_record &saved, const t_scene_record &loaded)
{
    ASSERT_EQ(loaded.pieces.size(), saved.pieces.size());
    for (size_t i = 0; i < saved.pieces.size(); ++i) {
        const t_piece_record &a = saved.pieces[i], &b = loaded.pieces[i];
        const std::string what = "piece " + std::to_string(a.id);
        EXPECT_EQ(b.id, a.id) << what;
        EXPECT_EQ(b.name, a.name) << what;
        ExpectNearMatrix(a.matrix, b.matrix, what);
        EXPECT_EQ(b.links, a.links) << what;
        EXPECT_EQ(b.marker, a.marker) << what;
    }
    ASSERT_EQ(loaded.trains.size(), saved.trains.size());
    for (size_t i = 0; i < saved.trains.size(); ++i) {
        const t_train_record &a = saved.trains[i], &b = loaded.trains[i];
        const std::string what = "train " + std::to_string(i);
        EXPECT_EQ(b.vehicles, a.vehicles) << what;
        EXPECT_EQ(b.frontPiece, a.frontPiece) << what;
        EXPECT_NEAR(b.frontDistance, a.frontDistance, 0.001f) << what;
        EXPECT_EQ(b.frontDirection, a.frontDirection) << what;
        EXPECT_EQ(b.rearPiece, a.rearPiece) << what;
        EXPECT_NEAR(b.rearDistance, a.rearDistance, 0.001f) << what;
        EXPECT_EQ(b.rearDirection, a.rearDirection) << what;
    }
    ASSERT_EQ(loaded.models.size(), saved.models.size());
    for (size_t i = 0; i < saved.models.size(); ++i) {
        const t_model_record &a = saved.models[i], &b = loaded.models[i];
        const std::string what = "model " + std::to_string(i) + " " + a.file;
        EXPECT_EQ(b.file, a.file) << what;
        EXPECT_EQ(b.flags, a.flags) << what;
        ExpectNearMatrix(a.matrix, b.matrix, what);
    }
}

// The editor over the recording host, the game started in editor mode by the
// application on a copy of the sample editor scene; the host leaves the scene and the
// camera to the application. The host's rays fall straight down: the pointer (px, py)
// lies over the ground point (px - 512, 384 - py).
class EditorRoundTest : public EditorTest {
protected:
    void SetUp() override
    {
        m_keptLimits = g_LevelItems;
        EditorTest::SetUp();
        namespace fs = std::filesystem;
        fs::copy(fs::path(SCENE_PROGRAM_FOLDER) / "DATA" / "SCENES" / "USER" / "EDITOR", SceneFolder("EDITOR"),
                 fs::copy_options::recursive);
        delete m_host.scene;
        m_host.scene = nullptr;
        m_host.sceneHost = &ApplicationEditorHost();
        m_app.SetDevice(&m_device);
        m_app.SetInputObject(&m_input);
        m_app.Input().SetScreenSize(1024, 768);
        m_app.CommandLine().editor = 1;
        t_app_entry_points points = {};
        points.editorInputRouter = EditorInputRouter;
        points.editorToolbar = GetEditorToolbar;
        SetAppEntryPoints(points);
        ASSERT_EQ(BuildEditorUI(), 1);
        // Limits the scene's own replace.
        g_LevelItems = {7, 7, 7, 7, 7, 7, 7, 7, 1, 1, 1};
        StartGame();
    }
    void TearDown() override
    {
        StopGame();
        SetAppEntryPoints({});
        EditorTest::TearDown();
        m_app.SetInputObject(nullptr);
        m_app.SetDevice(nullptr);
        g_LevelItems = m_keptLimits;
    }

    // The one piece with a free end: the siding's last; its end, or -1 without one.
    CBaseTrack *FreeEndPiece(int *freeEnd)
    {
        CBaseTrack *found = nullptr;
        for (t_list_node<CBaseTrack *> *node = FirstNode(Graph()->GetTracks()); node; node = node->next)
            for (int end = 0; end < node->item->GetNumEnds(); ++end)
                if (!node->item->GetLinkedTrack(end)) {
                    EXPECT_EQ(found, nullptr) << "a second free end, on piece " << node->item->GetId();
                    found = node->item;
                    *freeEnd = end;
                }
        return found;
    }
    CBaseTrack *ThePoint()
    {
        CBaseTrack *point = nullptr;
        for (t_list_node<CBaseTrack *> *node = FirstNode(Graph()->GetTracks()); node; node = node->next)
            if (node->item->IsPoint())
                point = node->item;
        return point;
    }
    // The siding: its pieces from the free end back to the point.
    std::set<CBaseTrack *> Siding()
    {
        std::set<CBaseTrack *> siding;
        int end = -1;
        CBaseTrack *piece = FreeEndPiece(&end);
        while (piece && !piece->IsPoint()) {
            siding.insert(piece);
            CBaseTrack *next = piece->GetLinkedTrack(1 - end);
            if (!next)
                break;
            end = next->GetLinkedTrack(0) == piece ? 0 : 1;
            piece = next;
        }
        return siding;
    }
    bool LeadsIntoSiding(CBaseTrack *point, const std::set<CBaseTrack *> &siding)
    {
        t_track_end *first, *second;
        int type;
        float angle, radius;
        point->GetRouteInfo(point->GetRoute(), &first, &second, &type, &angle, &radius);
        return siding.count(first->linkedTrack) || siding.count(second->linkedTrack);
    }

    void FreeEnd(float at[2], float outward[2]);
    void RunALap();
    void FlattenBeyondTheSiding();
    void LayThreePieces();
    void StartATrainAndCoupleAWagon();
    void PlaceAHouseAndATree();
    void SetTheLimits();

    CTestInput m_input;
    std::vector<CBaseTrack *> m_laid;
    t_level_items m_keptLimits = {};
    float m_time = 0.0f;
};

// The point is switched with the simulation panel until it leads round the oval; the
// scene's train is started with a click and runs until its front is back on its piece
// after every piece of the oval; leaving stops it.
void EditorRoundTest::RunALap()
{
    ASSERT_TRUE(Press(kSimulationPanel));
    ASSERT_EQ(GetSimulationMode(), SIMULATION_MODE_RUNNING);
    EXPECT_EQ(m_app.Modules().IsSimulationRunning(), 1);
    CBaseTrack *point = ThePoint();
    ASSERT_NE(point, nullptr);
    const std::set<CBaseTrack *> siding = Siding();
    ASSERT_EQ(siding.size(), 4u);
    // On the point's stem, clear of its branch.
    const float *stem = point->GetEnd(0)->position;
    const float *straight = point->GetEnd(1)->position;
    PointAt(stem[0] + (straight[0] - stem[0]) * 0.25f, stem[2] + (straight[2] - stem[2]) * 0.25f);
    const int route = point->GetRoute();
    Click();
    EXPECT_NE(point->GetRoute(), route);
    if (LeadsIntoSiding(point, siding))
        Click();
    ASSERT_FALSE(LeadsIntoSiding(point, siding));

    CTrain *train = TrainAt(0);
    ASSERT_NE(train, nullptr);
    ASSERT_EQ(train->IsRunning(), 0);
    PointAtVehicle(train);
    Click();
    ASSERT_EQ(train->IsRunning(), 1);
    CBaseTrack *start;
    float distance;
    int direction;
    train->GetFrontPosition(&start, &distance, &direction);
    std::set<CBaseTrack *> visited;
    bool lap = false;
    for (int frame = 0; frame < kMostFrames && !lap; ++frame) {
        m_time += kFrame;
        m_app.Loop().UpdateFrame(m_time);
        CBaseTrack *front;
        train->GetFrontPosition(&front, &distance, &direction);
        ASSERT_EQ(siding.count(front), 0u) << "the train ran into the siding";
        visited.insert(front);
        lap = front == start && visited.size() == static_cast<size_t>(Pieces()) - siding.size();
    }
    EXPECT_TRUE(lap) << visited.size() << " pieces visited";

    Input(INPUT_KEYDOWN, 1);  // Escape, then the toolbar's quit
    EXPECT_TRUE(Command(NOTIFY_CLOSE, kSimulationPanel));
    EXPECT_EQ(m_app.Modules().IsSimulationRunning(), 0);
    for (int i = 0; CTrain *each = TrainAt(i); ++i) {
        EXPECT_EQ(each->IsRunning(), 0);
        EXPECT_EQ(each->GetSpeed(), 0.0f);
    }
}

// The free end of the siding and the way out of it, on the ground.
void EditorRoundTest::FreeEnd(float at[2], float outward[2])
{
    int end = -1;
    CBaseTrack *last = FreeEndPiece(&end);
    ASSERT_NE(last, nullptr);
    const float *free = last->GetEnd(end)->position;
    const float *other = last->GetEnd(1 - end)->position;
    const float length = std::hypot(free[0] - other[0], free[2] - other[2]);
    at[0] = free[0];
    at[1] = free[2];
    outward[0] = (free[0] - other[0]) / length;
    outward[1] = (free[2] - other[2]) / length;
}

// The ground beyond the siding rises above the track level: the terrain panel flattens
// a stroke along the way on (level 5).
void EditorRoundTest::FlattenBeyondTheSiding()
{
    float at[2], outward[2];
    FreeEnd(at, outward);
    ASSERT_TRUE(Press(kTerrainPanel));
    EXPECT_FALSE(Press(kFlattenTool));
    EXPECT_FALSE(Press(kLevel5));
    PointAt(at[0], at[1]);
    Input(INPUT_BUTTONDOWN, 1);
    for (float along = 0.0f; along <= kNewTrackLength; along += 10.0f) {
        PointAt(at[0] + outward[0] * along, at[1] + outward[1] * along);
        Input(INPUT_MOUSEMOVE);
    }
    Input(INPUT_BUTTONUP, 1);
}

// Each new straight is pressed just beyond the free end and laid onto it.
void EditorRoundTest::LayThreePieces()
{
    ASSERT_TRUE(Press(kTrackPanel));
    Choose(160, 600);  // the straight "6101"
    for (int i = 0; i < 3; ++i) {
        int end = -1;
        CBaseTrack *last = FreeEndPiece(&end);
        float at[2], outward[2];
        FreeEnd(at, outward);
        const int before = Pieces();
        PointAt(at[0] + outward[0] * 15.0f, at[1] + outward[1] * 15.0f);
        Click();
        ASSERT_EQ(Pieces(), before + 1) << Message();
        m_laid.push_back(last->GetLinkedTrack(end));
        EXPECT_NE(m_laid.back(), nullptr) << "piece " << i << " laid onto the free end";
    }
}

void EditorRoundTest::StartATrainAndCoupleAWagon()
{
    ASSERT_TRUE(Press(kTrainPanel));
    Choose(170, 850);  // the locomotive "53_1"
    ASSERT_EQ(m_laid.size(), 3u);
    // The middle of the first piece laid, between the siding and the other two.
    const float *a = m_laid[0]->GetEnd(0)->position;
    const float *b = m_laid[0]->GetEnd(1)->position;
    PointAt((a[0] + b[0]) / 2, (a[2] + b[2]) / 2);
    Click();
    ASSERT_EQ(Trains(), 2) << Message();
    CTrain *started = TrainAt(1);
    Choose(171, 900);  // the wagon "12"
    PointAtVehicle(started);
    Click();
    EXPECT_EQ(started->GetVehicles()->num(), 2) << Message();
}

void EditorRoundTest::PlaceAHouseAndATree()
{
    ASSERT_TRUE(Press(kObjectPanel));
    const size_t before = Scene()->GetSceneryModels()->num();
    const struct {
        int comboId;
        float x, z;
        uint32_t flags;
    } placements[] = {{140, -100.0f, 0.0f, 0x200}, {141, 100.0f, 0.0f, 0x201}};
    for (const auto &placement : placements) {
        EXPECT_FALSE(Press(placement.comboId));
        PointAt(placement.x, placement.z);
        Click();
        ASSERT_EQ(Scene()->GetSceneryModels()->num(), before + (&placement - placements) + 1);
        EXPECT_EQ(LastNode(Scene()->GetSceneryModels())->item->GetFlags(), placement.flags);
    }
}

// The panel shows the scene's limits (none); builders become 3 and the time "No".
void EditorRoundTest::SetTheLimits()
{
    ASSERT_TRUE(Press(kItemsPanel));
    const int32_t t_level_items::*fields[] = {&t_level_items::build, &t_level_items::repair,
                                              &t_level_items::activator, &t_level_items::stop,
                                              &t_level_items::bomb, &t_level_items::points,
                                              &t_level_items::time};
    auto box = [this](int id) { return static_cast<CUISpinBox *>(m_host.activeToolbar->FindChild(id)); };
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(box(kBuildersBox + i), nullptr);
        EXPECT_EQ(g_LevelItems.*fields[i], 0);
        // The points and time boxes go down to -1 and show a stored 0 as "No".
        EXPECT_EQ(box(kBuildersBox + i)->GetValue(), i >= 5 ? -1 : 0) << kBuildersBox + i;
    }
    box(kBuildersBox)->SetValue(3);
    Press(kBuildersBox);
    box(kTimeBox)->SetValue(-1);
    Press(kTimeBox);
    EXPECT_EQ(g_LevelItems.build, 3);
    EXPECT_EQ(g_LevelItems.time, -1);
}

TEST_F(EditorRoundTest, WhatARoundOfEditingMadeComesBackFromTheSavedScene)
{
    ASSERT_NE(dynamic_cast<CEditorGame *>(m_app.Modules().GetGameModule()), nullptr);
    ASSERT_NE(Scene(), nullptr);
    ASSERT_EQ(Trains(), 1);

    RunALap();
    FlattenBeyondTheSiding();
    LayThreePieces();
    StartATrainAndCoupleAWagon();
    PlaceAHouseAndATree();
    SetTheLimits();
    if (HasFatalFailure())
        return;

    const t_scene_record saved = Record(Scene());
    const t_level_items limits = g_LevelItems;
    m_host.saveNames = {"ROUND"};
    EXPECT_FALSE(Press(kSaveButton));
    ASSERT_TRUE(std::filesystem::exists(SceneFolder("ROUND") + "/scene_scene.dat"));

    g_LevelItems = {7, 7, 7, 7, 7, 7, 7, 7, 1, 1, 1};
    CScene *edited = Scene();
    m_host.loadNames = {"ROUND"};
    EXPECT_FALSE(Press(kLoadButton));
    ASSERT_NE(Scene(), edited);
    EXPECT_EQ(static_cast<CEditorGame *>(m_app.Modules().GetGameModule())->GetScene(), Scene());
    ExpectSameScene(saved, Record(Scene()));
    EXPECT_EQ(g_LevelItems.build, 3);
    EXPECT_EQ(g_LevelItems.repair, limits.repair);
    EXPECT_EQ(g_LevelItems.points, limits.points);
    EXPECT_EQ(g_LevelItems.timeSet, 0) << "no time limit";
    EXPECT_LE(g_LevelItems.time, 0) << "no time limit";
}

}  // namespace
