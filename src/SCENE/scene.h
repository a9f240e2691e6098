#pragma once

#include "COMMON/root_object.h"
#include "COMMON/tglist.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/MODEL/scene_model_owner.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"
#include "SCENE/RAILWAYGRAPH/track_run.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CBaseTrack;
class CCatalogInput;
class CCamera;
class CGrFx;
class CGridBlock;
class CRailwayGraph;
class CRailwaySimulation;
class CSceneOctree;
class CSkyBox;

// One teleport marker, made by the railway for a teleport piece and drawn by the scene.
struct t_teleport {
    CSceneModel *model;  // owned; in no list and not in the split tree
    float position[3];
    float size;          // the model is scaled by size / 10
    int32_t active;
    int32_t value;       // the railway's colour index
    int32_t frameCounter;
    int32_t phase;       // 0 to 30, fixed at creation
    float lastDrawTime;
    TGList<t_teleport *>::t_node *listNode;
};

// Which of the scene's lists holds a model (CSceneModel::listKind).
enum : int32_t {
    kSceneListRailway = 0,
    kSceneListScenery = 1,
    kSceneListGame = 2,
    kSceneListNone = 3,
};

// The nine marker models the render passes draw, in the order they are loaded.
enum : int {
    kMarkerLevelRed,
    kMarkerLevelFull,
    kMarkerTunnelPortal,
    kMarkerArrow,
    kMarkerVerticalArrow,
    kMarkerMapSingleVehicle,
    kMarkerMapVehicle,
    kMarkerMapGate,
    kMarkerMapViewer,
    kMarkerCount
};

// The world of one level or of the editor: the terrain, the railway with its trains and
// simulation, the split tree of models, the scenery, railway and game model lists, the
// sky box, the particle effects, the teleports and the marker models. Made empty by a
// game or editor module, filled once by Load, deleted when the level or the editor ends.
// The railway builds its models and markers through IRailwayScene; the models reach
// the scene through ISceneModelOwner. Main thread only.
class CScene : public CRootObject, public IRailwayScene, public ISceneModelOwner {
public:
    // Builds every part over g_RendDevice, which must exist: split tree, railway with
    // both catalogues, simulation, a flat terrain, the default sky and the marker
    // models. A catalogue that does not load leaves the railway without the rest of its
    // catalogues and the scene otherwise whole: GetCatalogueError tells, and Load
    // refuses. A missing marker model is an assertion failure.
    CScene();
    // Frees everything it owns; the railway first, while the split tree still exists.
    ~CScene() override;
    CScene(const CScene &) = delete;
    CScene &operator=(const CScene &) = delete;

    // The catalogue file that failed to load at construction, or null.
    const char *GetCatalogueError() const;

    // Fills the fresh scene from the directory of the scene file at path: info, items,
    // start camera, railway, models, sky, terrain, track geometry. 1; 0 with one logged
    // line naming the file and the reason, what was read so far staying in the scene.
    virtual int Load(const char *path);
    // Writes the railway, items, scene and terrain files and both skins into the
    // directory of path (the scene file), the start camera from the camera: all six
    // or, with 0, none, the old files as they were.
    virtual int Save(CCamera *camera, const char *path);
    // Editors bracket changes with these; no effect.
    virtual void BeginChange();
    virtual void EndChange();
    // The effect manager's update.
    virtual void UpdateEffects(float time, float step);

    virtual CRailwayGraph *GetRailwayGraph();
    virtual CGrFx *GetEffects();
    // The stored start camera.
    virtual void GetCamera(float origin[3], float direction[3]);
    // Replaces the sky box with one loaded from the list file; none when it does not
    // load or lies outside the program's data. The path is kept either way and saved.
    virtual void SetSkyBox(const char *listPath);

    // The terrain height at (x, z).
    float GetTerrainHeight(float x, float z) override;

    // A model loaded from the X file at path (with its detail meshes when lodFlag is
    // set), appended to the scenery models when addToList, filed in the split tree
    // when addToTree; none when the file does not load or lies outside the program's
    // data. A model with all flags 0 is the caller's (a vehicle deletes its models).
    CSceneModel *AddModel(const char *path, int addToTree, int addToList, int lodFlag) override;
    // Out of the split tree, for good even when it moves again, and out of the scenery
    // models; deleted when destroy is non-zero.
    virtual void RemoveModel(CSceneModel *model, int destroy);
    // Files a moved tree model again by its world box; other models are left alone.
    void ReinsertModel(CSceneModel *model) override;
    // The railway's models: in the railway list, in the split tree when asked.
    CSceneModel *AddModel2(const char *path, int addToTree) override;
    void RemoveModel2(IRailwayModel *model) override;
    // The models level play places: in the game list, never in the split tree.
    CSceneModel *AddGameModel(const char *path) override;
    void RemoveGameModel(IRailwayModel *model) override;
    // flags = (flags AND mask) OR bits.
    virtual void SetObjectFlags(CSceneModel *model, uint32_t bits, uint32_t mask);

    // Teleport markers: made at the position with size 10, placed with the active
    // flag, the value and a size, removed with their model.
    t_teleport *CreateTeleport(const float position[3]) override;
    void PlaceTeleport(t_teleport *teleport, int active, uint32_t value, const float position[3],
                       float size) override;
    void RemoveTeleport(t_teleport *teleport) override;

    // The railway's track geometry in the layout of the current detail level; with
    // reset the railway builds it again even when the layout did not change.
    virtual void BuildTrackGeometry(int reset);

    virtual void SetLightDirection(const float direction[3]);
    virtual void GetLightDirection(float direction[3]);

    // The terrain's detail thresholds and the track geometry follow the application's
    // detail level.
    virtual void OnDetailLevelChanged();

    // Reads "scene_items.dat" of the directory of path into g_LevelItems. 1; 0 with a
    // logged line.
    virtual int LoadItems(const char *path);

    // The strings of "info.txt": "" for author and title when absent; the description
    // lines by index 0 to count - 1 (any other index is an assertion failure).
    virtual const char *GetAuthor();
    virtual const char *GetTitle();
    virtual int GetInfoLineCount();
    virtual const char *GetInfoLine(int index);

    // Where the terrain meets the segment (mode 0 of the terrain's hit test).
    int HitTerrain(const float start[3], const float end[3], float hit[3]) override;
    // Vehicle parts draw with their own materials: none.
    t_bitmap *GetVehiclePartTexture() override;
    // The model's smoke comes from the scene's effects.
    CGrFx *GetEffectManager() override;

    // What the render passes, the editors and the tests read.
    CGridBlock *GetTerrain() { return m_terrain; }
    CSceneOctree *GetOctree() { return m_octree; }
    CRailwaySimulation *GetSimulation() { return m_simulation; }
    CSkyBox *GetSkyBox() { return m_skyBox; }
    const char *GetSkyListPath() { return m_skyListPath.c_str(); }
    int GetVersion() const { return m_version; }
    float GetWaterLevel() const { return m_waterLevel; }
    TGList<CSceneModel *> *GetSceneryModels() { return &m_sceneryModels; }
    TGList<CSceneModel *> *GetRailwayModels() { return &m_railwayModels; }
    TGList<CSceneModel *> *GetGameModels() { return &m_gameModels; }
    TGList<t_teleport *> *GetTeleports() { return &m_teleports; }
    TGList<CBaseTrack *> *GetMapGates() { return &m_mapGates; }
    CSceneModel *GetMarkerModel(int marker) { return m_markers[marker]; }
    // The track vertices in the railway's layout, their count and their runs.
    const unsigned char *GetTrackVertices() const { return m_trackVertices; }
    int GetTrackVertexCount() const { return m_trackVertexCount; }
    t_track_run_list *GetTrackRuns() { return &m_trackRuns; }

private:
    // A loaded model of the scene; none when the file does not load.
    CSceneModel *LoadModel(const char *path, int lodFlag);
    // Appends the model to the list of the kind.
    void AddToList(CSceneModel *model, TGList<CSceneModel *> *list, int32_t kind);
    // Out of whatever list holds it.
    void Unlink(CSceneModel *model);
    // Deletes every model left in the list.
    void DeleteModels(TGList<CSceneModel *> *list);
    // The teleport's model matrix: scaled by size / 10, standing at the position.
    static void PlaceTeleportModel(t_teleport *teleport);

    // The steps of Load after the info file; 0 with the failing file and the reason.
    int LoadSceneFile(const std::string &folder, std::string *file, std::string *reason);
    int LoadModelRecords(CCatalogInput &input, std::string *reason);
    void CollectMapGates();
    // The scene file's text.
    bool WriteSceneFile(FILE *file, CCamera *camera);
    // Logs the failed load and answers 0.
    int FailLoad(const std::string &file, const std::string &reason);

    CRailwayGraph *m_railway = nullptr;
    CGridBlock *m_terrain = nullptr;
    CSceneOctree *m_octree = nullptr;
    CGrFx *m_effects = nullptr;
    CSkyBox *m_skyBox = nullptr;
    std::string m_skyListPath;
    int m_version = 1;
    float m_cameraOrigin[3] = {0.0f, 0.0f, 0.0f};
    float m_cameraDirection[3] = {0.0f, 0.0f, 0.0f};
    TGList<CSceneModel *> m_sceneryModels;
    TGList<CSceneModel *> m_railwayModels;
    TGList<CSceneModel *> m_gameModels;
    CRailwaySimulation *m_simulation = nullptr;
    float m_lightDirection[3] = {1.0f, -1.0f, 1.0f};
    float m_waterLevel = -100.0f;
    std::string m_author;
    std::string m_third;
    std::string m_title;
    std::vector<std::string> m_infoLines;
    TGList<t_teleport *> m_teleports;
    unsigned char *m_trackVertices = nullptr;
    int m_trackVertexCount = 0;
    t_track_run_list m_trackRuns;
    TGList<CBaseTrack *> m_mapGates;
    CSceneModel *m_markers[kMarkerCount] = {};
    std::string m_catalogueError;
};
