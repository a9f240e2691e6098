#include "SCENE/scene.h"

#include "DEVICE/rend_device.h"
#include "OS/app_services.h"
#include "SCENE/FLOCKSET/birds_set.h"
#include "SCENE/FLOCKSET/fish_set.h"
#include "SCENE/FX/gr_fx.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/railway_meshes.h"
#include "SCENE/RAILWAYGRAPH/railway_simulation.h"
#include "SCENE/RAYTRACE/scene_octree.h"
#include "SCENE/SHAPE/shape_set.h"
#include "SCENE/SKYBOX/skybox.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/scene_files.h"
#include "SCENE/scene_meshes.h"

#include <new>

namespace {

// The split tree's volume: x and z from -5120 to 5120, y from -1000 to 1000, cut five
// times along x and five times along z.
const float kOctreeCentre[3] = {0.0f, 0.0f, 0.0f};
const float kOctreeSize[3] = {10240.0f, 2000.0f, 10240.0f};
const int kOctreeSplits[3] = {5, 0, 5};

const char kTrackCatalogPath[] = "DATA\\TRACKINFO\\track_catalog.txt";
const char kTrainCatalogPath[] = "DATA\\TRACKINFO\\trains_catalog.txt";

// The flat terrain of a new scene: 257 vertices a side, 40 apart, at height 5.
constexpr float kFlatSpacing = 40.0f;
constexpr int kFlatSide = 257;
constexpr float kFlatHeight = 5.0f;
// The application's texture option that limits the terrain's texture size.
constexpr int kTerrainTextureOption = 3;

const char kDefaultSkyList[] = "DATA\\SKYBOXES\\skybox4.txt";

// In the order of the marker enumeration.
const char *const kMarkerPaths[kMarkerCount] = {
    "DATA\\MODELS\\MISC\\levelred.x",
    "DATA\\MODELS\\MISC\\levelfull.x",
    "DATA\\MODELS\\TUNNEL_PORTALS\\tunnel_portal.x",
    "DATA\\MODELS\\MISC\\arrow.x",
    "DATA\\MODELS\\MISC\\v_arrow.x",
    "DATA\\MODELS\\MISC\\map_w.x",
    "DATA\\MODELS\\MISC\\map_l.x",
    "DATA\\MODELS\\MISC\\map_gate.x",
    "DATA\\MODELS\\MISC\\map_viewer.x",
};

constexpr int kBytesPerKilobyte = 1024;

// The flocks of a loaded scene.
constexpr int kFishCount = 2000;
constexpr int kBirdCount = 25;

}  // namespace

CScene::CScene()
{
    SetRailwayMeshes(SceneRailwayMeshes());
    ASSERT(g_RendDevice);

    m_effects = new (std::nothrow) CGrFx(g_RendDevice);
    ASSERT(m_effects);

    m_octree = new (std::nothrow) CSceneOctree(kOctreeCentre, kOctreeSize, kOctreeSplits);
    ASSERT(m_octree);
    t_octree_node *root = m_octree->GetRoot();
    DebugLog("Octree nodes %d", m_octree->CountNodes(root));
    DebugLog("Octree leaves %d", m_octree->CountLeaves(root));
    DebugLog("Octree memsize %d kB", m_octree->GetMemorySize() / kBytesPerKilobyte);

    // The shapes are filed in the split tree, so they come after it.
    m_shapes = new (std::nothrow) CShapeSet(g_RendDevice, m_octree);
    ASSERT(m_shapes);

    // A catalogue users may have edited must not end the program: the scene is made
    // whole without it and refuses to load.
    m_railway = new (std::nothrow) CRailwayGraph(this);
    ASSERT(m_railway);
    if (!m_railway->LoadTrackCatalog(kTrackCatalogPath))
        m_catalogueError = kTrackCatalogPath;
    else if (!m_railway->LoadTrainCatalog(kTrainCatalogPath))
        m_catalogueError = kTrainCatalogPath;

    m_simulation = new (std::nothrow) CRailwaySimulation(m_railway);
    ASSERT(m_simulation);

    m_terrain = new (std::nothrow) CGridBlock(g_RendDevice);
    ASSERT(m_terrain);
    int flat = m_terrain->CreateFlat(kFlatSpacing, kFlatSide, g_AppServices->GetTextureOption(kTerrainTextureOption),
                                     kFlatHeight);
    ASSERT(flat);

    m_skyListPath = kDefaultSkyList;
    m_defaultSkyPending = true;

    // Program data, met at start-up.
    for (int i = 0; i < kMarkerCount; ++i) {
        m_markers[i] = AddModel(kMarkerPaths[i], 0, 0, 0);
        ASSERT(m_markers[i]);
    }
}

CScene::~CScene()
{
    m_mapGates.delete_all();
    // The flocks free their models and buffers, which need the device.
    delete m_fish;
    m_fish = nullptr;
    delete m_birds;
    m_birds = nullptr;

    // The railway's pieces give their models and teleports back through the scene, so
    // it goes while the split tree still exists.
    delete m_simulation;
    m_simulation = nullptr;
    delete m_railway;
    m_railway = nullptr;
    DeleteModels(&m_railwayModels);
    DeleteModels(&m_gameModels);
    while (m_teleports.num() > 0) {
        m_teleports.to_head();
        RemoveTeleport(m_teleports.copy_item());
    }

    for (CSceneModel *&marker : m_markers) {
        delete marker;
        marker = nullptr;
    }
    while (m_sceneryModels.num() > 0) {
        m_sceneryModels.to_head();
        RemoveModel(m_sceneryModels.copy_item(), 1);
    }
    // Models with smoke give it back to the effects, which therefore go after them.
    delete m_effects;
    m_effects = nullptr;
    delete m_shapes;
    m_shapes = nullptr;

    delete m_octree;
    m_octree = nullptr;
    delete[] m_trackVertices;
    m_trackVertices = nullptr;
    m_trackRuns.delete_all();
    delete m_terrain;
    m_terrain = nullptr;
    delete m_skyBox;
    m_skyBox = nullptr;
}

void CScene::CreateFlocks()
{
    // A second load replaces the flocks rather than losing them.
    delete m_fish;
    delete m_birds;

    m_fish = new (std::nothrow) CFishSet(this);
    ASSERT(m_fish);
    ASSERT(m_fish->Init(0) == 1);
    m_fish->Create(kFishCount);
    DebugLog("FishSet memory size %d kB", m_fish->MemSize() / kBytesPerKilobyte);

    m_birds = new (std::nothrow) CBirdsSet(this);
    ASSERT(m_birds);
    ASSERT(m_birds->Init(0) == 1);
    m_birds->Create(kBirdCount);
}

const char *CScene::GetCatalogueError() const
{
    return m_catalogueError.empty() ? nullptr : m_catalogueError.c_str();
}

void CScene::BeginChange()
{
}

void CScene::EndChange()
{
}

void CScene::UpdateEffects(float time, float step)
{
    if (m_effects)
        m_effects->UpdateAll(time, step);
}

CRailwayGraph *CScene::GetRailwayGraph()
{
    return m_railway;
}

CGrFx *CScene::GetEffects()
{
    return m_effects;
}

CGrFx *CScene::GetEffectManager()
{
    return m_effects;
}

void CScene::GetCamera(float origin[3], float direction[3])
{
    for (int k = 0; k < 3; ++k) {
        origin[k] = m_cameraOrigin[k];
        direction[k] = m_cameraDirection[k];
    }
}

void CScene::SetSkyBox(const char *listPath)
{
    std::string path = listPath;  // listPath may be the stored path itself
    delete m_skyBox;
    m_skyBox = nullptr;
    m_skyListPath = path;
    m_defaultSkyPending = false;
    if (!IsProgramDataPath(path.c_str())) {
        DebugLog("Cannot load sky list \"%s\"", path.c_str());
        return;
    }
    m_skyBox = new (std::nothrow) CSkyBox(g_RendDevice);
    ASSERT(m_skyBox);
    if (!m_skyBox->Load(path.c_str())) {
        delete m_skyBox;
        m_skyBox = nullptr;
    }
}

CSkyBox *CScene::GetSkyBox()
{
    if (m_defaultSkyPending)
        SetSkyBox(kDefaultSkyList);
    return m_skyBox;
}

float CScene::GetTerrainHeight(float x, float z)
{
    return m_terrain ? m_terrain->GetHeight(x, z) : 0.0f;
}

int CScene::HitTerrain(const float start[3], const float end[3], float hit[3])
{
    return m_terrain ? m_terrain->HitTest(start, end, 0, hit) : 0;
}

t_bitmap *CScene::GetVehiclePartTexture()
{
    return nullptr;
}

void CScene::SetLightDirection(const float direction[3])
{
    for (int k = 0; k < 3; ++k)
        m_lightDirection[k] = direction[k];
}

void CScene::GetLightDirection(float direction[3])
{
    for (int k = 0; k < 3; ++k)
        direction[k] = m_lightDirection[k];
}

const char *CScene::GetAuthor()
{
    return m_author.c_str();
}

const char *CScene::GetTitle()
{
    return m_title.c_str();
}

int CScene::GetInfoLineCount()
{
    return static_cast<int>(m_infoLines.size());
}

const char *CScene::GetInfoLine(int index)
{
    ASSERT(index >= 0 && index < GetInfoLineCount());
    return m_infoLines[static_cast<size_t>(index)].c_str();
}
