// Saving a scene directory: the railway, items, scene and terrain files and both skins
// are written whole under temporary names, and only then renamed over the old ones, so
// that a failed save never leaves a new railway beside an old terrain. "info.txt" is
// left alone. See scene_load.cpp for the formats.

#include "SCENE/scene.h"

#include "COMMON/camera.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/c_locale.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/level_items.h"
#include "SCENE/scene_files.h"
#include "platform/win/atomic_file.h"
#include "platform/win/files.h"

#include <cstdio>

namespace {

// What the scene file says it is.
constexpr int kSavedVersion = 1;

// The six files, in the order they are written.
enum { kRailway, kItems, kScene, kTerrain, kSkin, kSkin2, kSavedFiles };
const char *const kSavedNames[kSavedFiles] = {kSceneRailwayFile, kSceneItemsFile, kSceneSceneFile,
                                              kSceneTerrainFile, kSceneSkinDds,   kSceneSkin2Dds};

// Writes a text file through its own temporary file at hostPath; false when a write
// or the close fails.
template <class Writer>
bool WriteTextFile(const std::string &hostPath, Writer write)
{
    platform::CAtomicFile file(hostPath);
    if (!file.File())
        return false;
    CScopedCLocale numbers;
    return write(file.File()) && file.Commit();
}

}  // namespace

bool CScene::WriteSceneFile(FILE *file, CCamera *camera)
{
    float origin[3];
    float direction[3];
    camera->GetPosition(origin);
    camera->GetDirection(direction);
    bool written = std::fprintf(file, "%d // version\n", kSavedVersion) >= 0 &&
                   std::fprintf(file, "%3.3f %3.3f %3.3f %3.3f %3.3f %3.3f // cam_origin , cam_dir\n", origin[0],
                                origin[1], origin[2], direction[0], direction[1], direction[2]) >= 0 &&
                   std::fprintf(file, "%d //num models\n", m_sceneryModels.num()) >= 0;
    for (t_list_node<CSceneModel *> *node = FirstNode(&m_sceneryModels); written && node; node = node->next) {
        CSceneModel *model = node->item;
        float matrix[4][4];
        model->GetMatrix(matrix);
        const float *scale = model->GetScaleVariation();
        written = std::fprintf(file, "\"%s\"\n", model->GetFileName()) >= 0;
        for (int row = 0; written && row < 4; ++row)
            written = std::fprintf(file, "%5.5f %5.5f %5.5f %5.5f\n", matrix[row][0], matrix[row][1],
                                   matrix[row][2], matrix[row][3]) >= 0;
        written = written && std::fprintf(file, "%d // flags\n", static_cast<int>(model->GetFlags())) >= 0 &&
                  std::fprintf(file, "%5.5f %5.5f %5.5f // scale variation\n", scale[0], scale[1], scale[2]) >= 0;
    }
    return written && std::fprintf(file, "\"%s\"\n", m_skyListPath.c_str()) >= 0;
}

int CScene::Save(CCamera *camera, const char *path)
{
    ASSERT(camera && path);
    const std::string folder = SceneFolderOf(path);
    platform::CAtomicFileGroup files;
    std::string temporary[kSavedFiles];
    for (int i = 0; i < kSavedFiles; ++i) {
        std::string target = folder + kSavedNames[i];
        std::string hostPath;
        if (!platform::ResolveNewPath(target.c_str(), hostPath) || (temporary[i] = files.Reserve(hostPath)).empty()) {
            DebugLog("Cannot save scene \"%s\": cannot write \"%s\"", path, target.c_str());
            return 0;
        }
    }

    bool written =
        m_railway->Save(temporary[kRailway].c_str()) &&
        WriteTextFile(temporary[kItems], [](FILE *file) { return WriteLevelItems(file, g_LevelItems); }) &&
        WriteTextFile(temporary[kScene], [this, camera](FILE *file) { return WriteSceneFile(file, camera); }) &&
        m_terrain->Save(temporary[kTerrain].c_str(), temporary[kSkin].c_str(), temporary[kSkin2].c_str());
    if (!written || !files.Commit()) {
        DebugLog("Cannot save scene \"%s\": a file cannot be written", path);
        return 0;
    }
    return 1;
}
