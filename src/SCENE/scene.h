#pragma once

#include "COMMON/root_object.h"
#include "COMMON/tglist.h"
#include "DEVICE/mesh_batch.h"
#include "DEVICE/rend_types.h"
#include "SCENE/FLOCKSET/flock_set.h"
#include "SCENE/MODEL/scene_model.h"
#include "SCENE/MODEL/scene_model_owner.h"
#include "SCENE/RAILWAYGRAPH/draw_entry.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"
#include "SCENE/RAILWAYGRAPH/track_run.h"
#include "SCENE/RAYTRACE/render_queue.h"
#include "SCENE/scene_terrain_rays.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CBaseTrack;
class CBirdsSet;
class CCatalogInput;
class CCamera;
class CFishSet;
class CGrFx;
class CGridBlock;
class CRailwayGraph;
class CRailwaySimulation;
class CRailwayVehicle;
class CRendDevice;
class CSceneOctree;
class CShapeSet;
class CSkyBox;
class CTrain;
struct t_obb;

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

// A model with this flag bit is highlighted: a bobbing arrow marker stands over it. The
// railway gives vehicles the same bit and draws their marker itself.
constexpr uint32_t kModelFlagHighlight = 0x1000;

// The world of one level or of the editor: the terrain, the railway with its trains and
// simulation, the split tree of models, the scenery, railway and game model lists, the
// sky box, the particle effects, the teleports and the marker models. Made empty by a
// game or editor module, filled once by Load, deleted when the level or the editor ends.
// The railway builds its models and markers through IRailwayScene; the models reach
// the scene through ISceneModelOwner, the flocks through IFlockScene. Main thread only.
class CScene : public CRootObject, public IRailwayScene, public ISceneModelOwner, public IFlockScene {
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
    // reset the railway builds it again even when the layout did not change. The
    // terrain keeps its full detail under the new strips.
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
    // The sky box; a new scene's default sky is loaded here, at its first use, so that a
    // scene loaded before it is drawn never reads a sky it replaces.
    CSkyBox *GetSkyBox();
    const char *GetSkyListPath() { return m_skyListPath.c_str(); }
    int GetVersion() const { return m_version; }
    float GetWaterLevel() const override { return m_waterLevel; }
    // The height of the water plane, which level play raises.
    void SetWaterLevel(float level) { m_waterLevel = level; }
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

    // ---- Drawing (scene_render*.cpp, scene_map_view.cpp) ----
    // One frame as the camera sees it up to viewDistance, under the scene light: the
    // terrain (unless noTerrain), the sky, the flocks, the models and trains, the track
    // with its bridges and water, the teleports and the effects, as the application's
    // render switches allow. Every state a pass changes is restored.
    virtual void Render(CRendDevice *device, float viewDistance, float secondDistance, CCamera *camera, float time,
                        float frameTime, int noTerrain);
    // The map overlay over the frame: a top-down view of the ground, the vehicles, the
    // track, the blinking gates, the teleports and the viewer, centred on the point,
    // scale world units to a pixel, the camera's heading pointing up. View and
    // projection are restored. 1.
    virtual int RenderMapView(CRendDevice *device, CCamera *camera, const float centre[3], float scale,
                              float distance, float secondDistance, float time, float frameTime);
    // The map's content as the device's view and projection show it; the map camera
    // is kept for the passes that read a camera.
    virtual void RenderMap(CRendDevice *device, CCamera *mapCamera, const float viewer[3], float distance, float time,
                           float frameTime);
    // The visible models (culled by the planes of the mask), the game models, an arrow
    // marker over each highlighted one and the trains' animated parts into the frame's
    // draw queue, at most kDrawQueueCapacity.
    virtual void CollectDrawQueue(CCamera *camera, const float (*planes)[4], int planeCount, uint32_t mask,
                                  float time);
    // The queued models (near meshes lit and sorted, far meshes unlit), then the trains.
    // With projected set (and the device and the switch allowing it) the far meshes
    // and the vehicles take the terrain's light: its ground skin near the eye, its skin
    // of the light from above beyond 200.
    virtual void RenderModels(CRendDevice *device, const float (*planes)[4], int planeCount, CCamera *camera,
                              float time, float frameTime, int skipCollect, int projected);
    // The visible track runs in their three groups, under the terrain's light when
    // projected textures are possible; with bridges the bridges first (lit when light
    // is set), with water the water plane.
    virtual void RenderTrackGeometry(CRendDevice *device, const float (*planes)[4], int planeCount, CCamera *camera,
                                     float time, int bridges, int water, int light);
    // The second layer of the same runs.
    virtual void RenderTrackGeometry2(CRendDevice *device, const float (*planes)[4], int planeCount, CCamera *camera,
                                      float time, int flag);
    virtual void RenderBridges(CRendDevice *device, const float (*planes)[4], int planeCount, float time, int light);
    virtual void RenderWater(CRendDevice *device, const float (*planes)[4], int planeCount, float time);
    // The teleports inside the planes with their caustics (lit when lit is set). 1.
    virtual int RenderTeleports(CRendDevice *device, const float eye[3], const float (*planes)[4], int planeCount,
                                float time, float frameTime, int lit);
    // The arrow marker standing at the position, under a white light from the scene's
    // light direction while the lighting switch is on; every state restored.
    virtual void RenderArrow(CRendDevice *device, const float position[3]);
    // The vertical arrow marker the same way, in a white material, bobbing up to 15
    // above the position (|sin(time x 3)| x 15).
    virtual void RenderVArrow(CRendDevice *device, const float position[3], float time);
    // Into the device's render texture: white, with the scenery models within 2,000 of
    // the eye across the light drawn unlit as the light sees them. 1; 0, nothing
    // drawn, when the device has no render texture.
    virtual int RenderShadowTexture(CRendDevice *device, CCamera *camera);
    // The twelve edges of the box in the colour (0xAARRGGBB), drawn at once.
    static void DrawBox(CRendDevice *device, uint32_t colour, const t_obb &box);

    // One mesh of a frame's draw queue.
    enum : int32_t { kDrawModel = 0, kDrawShape = 1, kDrawVehiclePart = 2 };
    struct t_scene_draw_entry {
        void *object;  // a CSceneModel, a COctreeShape or a vehicle part's IRailwayModel
        int32_t kind;
        int32_t marked;  // the model's flag bit 0
        int32_t lod;     // 1 for a model drawn with its far mesh
        float distance;  // from the eye
        t_mesh_ref *mesh;
        t_bitmap *texture;  // none: the mesh's own materials
        t_bitmap *shade;    // the terrain skin whose light lies over it; none: stage 1 as it is
        float matrix[4][4];  // model to world, engine layout
    };
    static constexpr int kDrawQueueCapacity = 4096;
    // Sorted by mesh, then distance, and drawn from the mesh server's buffers, one draw
    // per material range, lit by the device's lights as set. batches: the queue's own,
    // kept from one frame to the next (a run of copies the same as in the last frame is
    // not placed again).
    virtual void DrawQueueSorted(CRendDevice *device, t_scene_draw_entry *entries, int count, float time,
                                 std::vector<CMeshBatch> &batches);
    // Farthest first, with lighting and depth writes off and counter-clockwise faces
    // culled.
    virtual void DrawQueueProjected(CRendDevice *device, t_scene_draw_entry *entries, int count, int flag,
                                    std::vector<CMeshBatch> &batches);
    // The models' queue of the last RenderModels, and its vehicles' queue.
    const t_scene_draw_entry *GetDrawQueue() const { return m_drawQueue.data(); }
    int GetDrawQueueCount() const { return m_drawCount; }
    const t_scene_draw_entry *GetVehicleQueue() const { return m_vehicleQueue.data(); }
    int GetVehicleQueueCount() const { return m_vehicleCount; }
    // ---- end of drawing ----

    // ---- Picking, the simulation step and sounds ----
    // Screen points lie on the 1024 x 768 virtual screen; a point the application
    // cannot turn into a ray picks nothing.

    // The model under the screen point within 9999 units, with the hit point; null
    // when none.
    virtual CSceneModel *PickRay(float x, float y, float hit[3]);
    // The vehicle hit nearest to origin on the segment, the first in train and vehicle
    // order among equals; null when none.
    virtual CRailwayVehicle *PickVehicleOnRay(const float origin[3], const float end[3]);
    // The train of the vehicle under the screen point; null when none.
    virtual CTrain *PickTrainAt(float x, float y);
    // PickVehicleOnRay over 99999 units from the screen point.
    virtual CRailwayVehicle *PickVehicleAt(float x, float y);
    // 1 with the model RayTestModels finds, else 0 with null.
    virtual int PickModelOnRay(const float origin[3], const float end[3], CSceneModel **model);
    // 1 at the first bridge the segment meets between its two ends, with the point
    // where it meets it; else 0.
    virtual int HitsGraphObject(const float origin[3], const float end[3], float point[3]);
    // The nearest model hit in the first leaf of the split tree along the segment that
    // has one, with its hit point; null when none.
    virtual CSceneModel *RayTestModels(const float origin[3], const float end[3], float hit[3]);
    // The hover text for the screen point: the vehicle, else the model, else the
    // terrain or the water, else "". One buffer, overwritten by the next call.
    virtual const char *DescribeAt(float x, float y);
    // The ray tests the terrain's skin generator asks of the current scene: whoever
    // makes the scene current registers them with SetCurrentSceneRays, and clears
    // them before the scene goes.
    CSceneRays *GetTerrainRays() { return &m_terrainRays; }

    // One step of the railway simulation.
    virtual void SimulateStep(float time, float step);
    // Lays every train and gives each vehicle its world matrix and inverse.
    virtual void UpdateVehicleMatrices();
    // Moves every vehicle's sounds to the vehicle.
    virtual void UpdateVehicleSounds();
    // Stops every vehicle's sounds; the train list's cursor stays where it was.
    virtual void StopVehicleSounds();
    // Pauses the ambient sound of every scenery model.
    virtual void PauseAmbientSounds();
    // Attaches the ambient sound the model's file name calls for, if any. 1.
    virtual int PlayAmbientSound(CSceneModel *model);

    // The shapes; the flocks, null until a load has made them.
    CShapeSet *GetShapeSet() { return m_shapes; }
    CFishSet *GetFishSet() { return m_fish; }
    CBirdsSet *GetBirdsSet() { return m_birds; }

private:
    // DescribeAt's text: the longest, a model of a 255-character name, fits.
    static constexpr int kDescriptionCapacity = 512;
    // The flocks Load makes last.
    void CreateFlocks();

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
    bool m_defaultSkyPending = false;  // the sky list is the default one, not loaded yet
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

    // ---- Shapes, flocks and picking state ----
    CShapeSet *m_shapes = nullptr;
    CFishSet *m_fish = nullptr;
    CBirdsSet *m_birds = nullptr;
    CSceneTerrainRays m_terrainRays{this};
    char m_description[kDescriptionCapacity] = {};
    // ---- end of shapes, flocks and picking state ----

    // ---- Drawing state ----
    // The track runs of one group inside the planes, drawn from the vertex array.
    // With projected textures the terrain's light lies over them.
    void DrawTrackGroups(CRendDevice *device, const float (*planes)[4], int planeCount, CCamera *camera,
                         const int *textures);
    // Appends a model entry; none when the queue is full.
    void QueueModel(CSceneModel *model, float distance);
    // Appends the arrow marker over the model's top, bobbing with the time; none when
    // the queue is full.
    void QueueArrow(CSceneModel *model, const float eye[3], float time);
    // Arrow markers stand this far over what they mark and bob up to kArrowBobHeight
    // more, kArrowBobRate radians a second.
    static constexpr float kArrowLift = 20.0f;
    static constexpr float kArrowBobHeight = 15.0f;
    static constexpr float kArrowBobRate = 3.0f;
    static float ArrowBob(float time);
    // The marker model standing at the position, lit as the arrows are.
    void RenderMarkerAt(CRendDevice *device, int marker, const float position[3]);
    // Appends the railway's draw entries as vehicle-part entries to the queue.
    void QueueParts(const t_draw_entry *parts, int count, const float eye[3], t_scene_draw_entry *queue,
                    int *queueCount);
    // The light the passes light with: the scene light's colours, at the origin.
    void BuildSceneLight();

    // A spot at the origin lighting the half-space the light direction points into.
    t_rend_light m_sceneLight = {};
    float m_cameraInverse[16] = {};
    std::vector<t_render_queue_entry> m_cullQueue;
    std::vector<t_draw_entry> m_partQueue;
    std::vector<t_scene_draw_entry> m_drawQueue;
    int m_drawCount = 0;
    std::vector<t_scene_draw_entry> m_vehicleQueue;
    // The batches of the near models', the far models' and the vehicles' runs.
    std::vector<CMeshBatch> m_nearBatches;
    std::vector<CMeshBatch> m_farBatches;
    std::vector<CMeshBatch> m_vehicleBatches;
    int m_vehicleCount = 0;
    // ---- end of drawing state ----
};
