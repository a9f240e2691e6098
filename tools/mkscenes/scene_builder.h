#pragma once

#include "camera_framing.h"
#include "landscape.h"
#include "track_layer.h"

#include "COMMON/camera.h"
#include "SCENE/level_items.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CBaseTrack;
class CRailwayGraph;
class CScene;
class CTrain;

// The two track levels: the ground level and the upper one.
constexpr float kLowTrack = 10.0f;
constexpr float kHighTrack = 305.0f;

// The object editor's lists: 36 houses (indices 0 to 35) and ten trees (1 to 10).
constexpr int kHouseCount = 36;
constexpr int kTreeCount = 10;

// One scene in the making: a fresh CScene that a level's recipe fills through the
// system's own operations (terrain, railway, trains, scenery, sky, limits), and that
// Finish shapes, paints and writes with CScene::Save. Every refusal ends the run with
// its reason (Fail).
class CSceneBuilder {
public:
    // A new scene over the current render device; the random generator is seeded with
    // the seed first, and the noise tables are drawn from it.
    explicit CSceneBuilder(unsigned seed);
    ~CSceneBuilder();
    CSceneBuilder(const CSceneBuilder &) = delete;
    CSceneBuilder &operator=(const CSceneBuilder &) = delete;

    CScene *Scene() { return m_scene.get(); }
    CRailwayGraph *Railway();
    CLandscape &Land() { return m_land; }
    CTrackLayer &Track() { return m_layer; }
    t_level_items &Items() { return g_LevelItems; }

    // The tutorial scripts name pieces by id: a piece that took another id than its
    // script's ends the run.
    void ExpectId(CBaseTrack *piece, int32_t id, const char *role);
    // What a tutorial step points at: a train to save (more than one vehicle), a
    // service train (a locomotive alone), either, a point, or any piece.
    enum class ScriptTarget { kTrainToSave, kServiceTrain, kTrain, kPoint, kPiece };
    struct t_script_id {
        int32_t id;
        ScriptTarget target;
        const char *role;
    };
    // Every id a tutorial script names must find its kind of thing in the finished
    // railway: one that names nothing, or the wrong kind, ends the run.
    void ExpectScriptIds(std::initializer_list<t_script_id> ids);

    // Markers through CRailwayGraph::SetTrackMarker: a destination gate, a teleport of
    // pair 2 to 9, a barred piece (marker 11), a piece to be built (plain track, curve,
    // tunnel, point), a bridge of lifetime 1 to 5, a bridge to be built (lifetime 0:
    // unlimited).
    void Gate(CBaseTrack *piece);
    void Teleport(CBaseTrack *piece, int pair);
    void Obstacle(CBaseTrack *piece);
    void ToBuild(CBaseTrack *piece);
    void BridgeLifetime(CBaseTrack *bridge, int lifetime);
    void BridgeToBuild(CBaseTrack *bridge, int lifetime);
    // A straight river across the middle of the bridge, wide enough for the bridge's
    // ends to stand on its banks; a hill over the middle of the tunnel.
    void RiverUnder(CBaseTrack *bridge);
    void HillOver(CBaseTrack *tunnel, float height);

    // A train of the id made of the vehicles (the first a locomotive, the rest wagons
    // coupled behind it), its front at the distance from the piece's end 0, running
    // towards end 1 (direction 1) or end 0 (-1).
    CTrain *Train(int32_t id, std::initializer_list<const char *> vehicles, CBaseTrack *piece, float distance,
                  int direction);
    // A train at the near end of a siding laid outward from a junction (each piece's
    // end 0 towards the junction), facing the junction.
    CTrain *TrainOnSiding(int32_t id, std::initializer_list<const char *> vehicles,
                          const std::vector<CBaseTrack *> &siding);

    // Scenery as the object editor places it (flag 0x200), seated on the ground once
    // it is shaped: a house of the list turned by the heading, a tree of the list (1 to
    // 10) with the editor's random size and turn. A model closer to the track than its
    // clearance is a design fault.
    void House(int index, float x, float z, float headingDegrees);
    void Tree(int index, float x, float z);
    // Up to count trees scattered within the radius, keeping clear of the track, the
    // water and the houses.
    void Wood(t_plan_point centre, float radius, int count);
    // Houses of the list along a line from a to b, facing across it; those that the
    // ground or the track rules out are left out.
    void Village(t_plan_point a, t_plan_point b, int count, int firstHouse);

    // Sky 1 to 7.
    void Sky(int index);
    // The start camera.
    void Camera(const float eye[3], const float target[3]);
    // The start camera on what the level is about, its trains and destination gates,
    // seen from the compass heading (degrees from +x towards +z).
    void CameraOnTrainsAndGates(float headingDegrees);

    // Shapes the ground (the landscape with the track's beds pressed in), seats the
    // scenery, checks every piece's placement, paints the skins, and saves the scene
    // into the folder (a host path ending in '/').
    void Finish(const std::string &folder);
    // The start camera as saved.
    CCamera &GetCamera() { return m_camera; }

private:
    struct t_model_request {
        std::string path;
        float x;
        float z;
        float headingDegrees;
        bool tree;
        bool optional;  // of a wood or a village: dropped where the ground or the track rules it out
    };

    void ShapeTerrain();
    void PlaceModels();
    void CheckPlacement();
    void PaintSkins();
    // The nearest distance in the ground plan from the point to any track.
    float TrackDistance(t_plan_point point) const;
    void CollectTrackPoints();

    std::unique_ptr<CScene> m_scene;
    CLandscape m_land;
    CTrackLayer m_layer;
    std::vector<t_model_request> m_models;
    CCamera m_camera;
    // The trains' first and last pieces and the gates, for the start camera.
    std::vector<t_focus_point> m_focus;
    // Points along every piece: x, z and the height of the bed under them; bridges and
    // tunnels give their ends only.
    struct t_track_point {
        float x;
        float z;
        float bed;
    };
    std::vector<t_track_point> m_trackPoints;
};
