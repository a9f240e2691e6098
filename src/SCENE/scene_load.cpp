// Loading a scene directory, in this order:
//   info.txt           optional; see scene_info.cpp
//   scene_items.dat    see level_items.cpp
//   scene_scene.dat    INTEGER(version) [REAL(camera origin)x3 REAL(camera direction)x3, version >= 1]
//                      INTEGER(count) model{count} STRING(sky list)
//                      model: STRING(path) REAL(matrix)x16 INTEGER(flags) REAL(scale variation)x3
//   scene_rgraph.dat   the railway's, read between the camera and the models
//   scene_terrain.trn  the terrain's, with "scene_skin.dds" and "scene_skin2.dds", or the TGA pair
// REALs are numbers written with a decimal point, and must fit a float.

#include "SCENE/scene.h"

#include "COMMON/file_utils.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/catalog_input.h"
#include "SCENE/RAILWAYGRAPH/catalog_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/track_layout.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/level_items.h"
#include "SCENE/scene_files.h"
#include "SCENE/scene_info.h"
#include "SCENE/RAILWAYGRAPH/scene_lexers.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// A scene file without camera numbers starts the camera here.
constexpr int kFirstVersionWithCamera = 1;
const float kDefaultCameraOrigin[3] = {0.0f, 1000.0f, 0.0f};
const float kDefaultCameraDirection[3] = {0.0f, 0.0f, 1.0f};

// The loading screen has two stages: the railway, then the models.
constexpr int kLoadingStages = 2;
const char kModelsProgressText[] = "Loading models ...";
// The progress display is redrawn at most this often, in seconds.
constexpr float kProgressInterval = 0.25f;

// The map gates are the pieces with a finish flag, bridges excepted.
constexpr int32_t kFinishMarkerType = 0;

// The tokens of the scene file, each answering false with the reason.
class CSceneFileTokens {
public:
    CSceneFileTokens(CCatalogInput &input, std::string *reason) : m_input(input), m_reason(reason) {}

    bool Integer(int32_t *value) { return m_input.NextInteger(value) || Expected("INTEGER"); }

    bool Float(float *value)
    {
        double real;
        if (!m_input.NextReal(&real))
            return Expected("REAL");
        if (!(std::fabs(real) <= FLT_MAX))
            return Expected("a REAL within the range of a float");
        *value = static_cast<float>(real);
        return true;
    }

    bool Floats(float *values, int count)
    {
        for (int i = 0; i < count; ++i)
            if (!Float(&values[i]))
                return false;
        return true;
    }

    bool String(std::string *text)
    {
        char *string = m_input.NextString();
        if (!string)
            return Expected("STRING");
        *text = string;
        std::free(string);
        return true;
    }

private:
    bool Expected(const char *what)
    {
        *m_reason = std::string(what) + " expected on line " + std::to_string(m_input.Line());
        return false;
    }

    CCatalogInput &m_input;
    std::string *m_reason;
};

// Ends the progress display it began, however the reading ends.
class CProgressDisplay {
public:
    CProgressDisplay(const char *text, int total) : m_last(g_AppServices->GameTime())
    {
        g_RailwayApp->BeginProgress(text, total, 1);
    }
    ~CProgressDisplay() { g_RailwayApp->EndProgress(); }
    CProgressDisplay(const CProgressDisplay &) = delete;
    CProgressDisplay &operator=(const CProgressDisplay &) = delete;

    // Shows the value when the time is far enough past the last update.
    void Update(float time, int value)
    {
        if (time - m_last > kProgressInterval) {
            g_RailwayApp->SetProgress(value);
            m_last = time;
        }
    }

private:
    float m_last;
};

}  // namespace

int CScene::FailLoad(const std::string &file, const std::string &reason)
{
    DebugLog("Cannot load scene \"%s\": %s", file.c_str(), reason.c_str());
    return 0;
}

int CScene::LoadItems(const char *path)
{
    std::string file = SceneFolderOf(path) + kSceneItemsFile;
    std::string reason;
    if (!ReadLevelItems(file.c_str(), &g_LevelItems, &reason))
        return FailLoad(file, reason);
    return 1;
}

int CScene::Load(const char *path)
{
    if (!m_catalogueError.empty())
        return FailLoad(m_catalogueError, "the catalogue does not load");
    std::memset(&g_LevelItems, 0, sizeof g_LevelItems);
    g_AppServices->InitLoadingScreen(kLoadingStages);

    const std::string folder = SceneFolderOf(path);
    std::string file = folder + kSceneInfoFile;
    std::string reason;
    t_scene_info info;
    int infoRead = ReadSceneInfo(file.c_str(), &info, &reason);
    if (infoRead == 0)
        return FailLoad(file, reason);
    if (infoRead > 0) {
        m_author = info.author;
        m_title = info.title;
        m_third = info.third;
        m_infoLines = info.lines;
    }

    if (!LoadItems(path))
        return 0;

    file = path;
    if (!LoadSceneFile(folder, &file, &reason))
        return FailLoad(file, reason);

    const std::string terrain = folder + kSceneTerrainFile;
    std::string skin = folder + kSceneSkinDds;
    std::string skin2 = folder + kSceneSkin2Dds;
    if (!FileExists(skin.c_str())) {
        skin = folder + kSceneSkinTga;
        skin2 = folder + kSceneSkin2Tga;
    }
    if (!m_terrain->Load(terrain.c_str(), skin.c_str(), skin2.c_str()))
        return FailLoad(terrain, "the terrain or its skins do not load");

    BuildTrackGeometry(1);
    // The trains stand on their track from the first frame drawn, before any step.
    UpdateVehicleMatrices();
    CreateFlocks();
    return 1;
}

int CScene::LoadSceneFile(const std::string &folder, std::string *file, std::string *reason)
{
    CSceneLexer *lexer = new (std::nothrow) CSceneLexer;
    ASSERT(lexer);
    CCatalogInput input(lexer);
    if (!input.Open(file->c_str())) {
        *reason = "the file does not open";
        return 0;
    }
    CSceneFileTokens tokens(input, reason);
    int32_t version;
    if (!tokens.Integer(&version))
        return 0;
    m_version = version;
    if (version >= kFirstVersionWithCamera) {
        if (!tokens.Floats(m_cameraOrigin, 3) || !tokens.Floats(m_cameraDirection, 3))
            return 0;
    } else {
        std::memcpy(m_cameraOrigin, kDefaultCameraOrigin, sizeof m_cameraOrigin);
        std::memcpy(m_cameraDirection, kDefaultCameraDirection, sizeof m_cameraDirection);
    }

    // A scene whose railway is lost would save without it.
    const std::string railway = folder + kSceneRailwayFile;
    if (!m_railway->Load(railway.c_str())) {
        *file = railway;
        *reason = "the railway does not load";
        return 0;
    }
    CollectMapGates();

    if (!LoadModelRecords(input, reason))
        return 0;
    std::string skyList;
    if (!tokens.String(&skyList))
        return 0;
    SetSkyBox(skyList.c_str());
    return 1;
}

int CScene::LoadModelRecords(CCatalogInput &input, std::string *reason)
{
    CSceneFileTokens tokens(input, reason);
    int32_t count;
    if (!tokens.Integer(&count))
        return 0;
    CProgressDisplay progress(kModelsProgressText, count);
    for (int32_t i = 0; i < count; ++i) {
        float time = g_AppServices->GameTime();
        std::string path;
        if (!tokens.String(&path))
            return 0;
        // A missing model only loses its record.
        CSceneModel *model = AddModel(path.c_str(), 1, 1, 0);
        if (!model)
            DebugLog("Cannot load model \"%s\"", path.c_str());
        float matrix[4][4];
        int32_t flags;
        float scale[3];
        if (!tokens.Floats(&matrix[0][0], 16) || !tokens.Integer(&flags) || !tokens.Floats(scale, 3))
            return 0;
        if (model) {
            model->SetFlags(static_cast<uint32_t>(flags));
            model->SetScaleVariation(scale[0], scale[1], scale[2]);
            model->SetMatrix(matrix, 1);
        }
        progress.Update(time, i);
    }
    return 1;
}

void CScene::CollectMapGates()
{
    for (t_list_node<CBaseTrack *> *node = FirstNode(m_railway->GetTracks()); node; node = node->next) {
        CBaseTrack *piece = node->item;
        if (piece->GetCatalogTrack()->GetKind() != TRACK_BRIDGE_STRAIGHT && piece->HasMarker() &&
            piece->GetMarkerType() == kFinishMarkerType)
            m_mapGates.add_tail(piece);
    }
}
