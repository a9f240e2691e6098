#pragma once

#include "COMMON/obb.h"
#include "COMMON/tglist.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"

#include <cstdint>

class CCatalogTrain;
class CRailwayVehicle;
class CTrain;
class IRailwayModel;
class IRailwayScene;
struct t_mesh_ref;
struct t_vehicle_placement;

// The levels of detail a vehicle can have, and its machine sounds.
constexpr int kVehicleLevels = 3;
constexpr int kVehicleSounds = 9;

// The model flag of a vehicle whose model 0 has an animated part on top.
constexpr uint32_t kAnimatedPartFlag = 0x1000;

typedef TGList<CRailwayVehicle *>::t_node t_vehicle_node;

// One locomotive or wagon of a train: the scene models of its levels of detail, the
// places of its two axles in its model, its frame in the world, and its machine
// sounds. The model's front is at its largest z; its wheels stand at its lowest y.
// Trains create and delete their vehicles.
class CRailwayVehicle {
public:
    // A vehicle of the entry for the train, its models made by the scene; none, with
    // nothing made, when the entry names no model or more than kVehicleLevels, there
    // is no scene, or a model or its mesh cannot be had.
    static CRailwayVehicle *Create(IRailwayScene *scene, CTrain *train, const CCatalogTrain *entry);
    // Releases the sounds and deletes the models.
    virtual ~CRailwayVehicle();
    CRailwayVehicle(const CRailwayVehicle &) = delete;
    CRailwayVehicle &operator=(const CRailwayVehicle &) = delete;

    // Tests the segment (world coordinates) against the vehicle: first its mesh's
    // oriented box, then the mesh itself. Non-zero on a hit, with the hit point in the
    // vehicle's model frame; 0, hit untouched, on a miss.
    virtual int HitTest(const float start[3], const float end[3], float hit[3]);
    // A copy of the entry's last model name.
    virtual const char *GetName();
    // (value - reference value) x the train's speed x 10: how far the vehicle ran
    // since the time given as reference value.
    virtual float GetPitch(float value);
    // The nine machine sounds, each heard from 50 to 5000 at gain 0.3; handles stay 0
    // while sound is off.
    virtual int LoadSounds();
    virtual int ReleaseSounds();
    virtual int StopSounds();
    virtual int IsLocomotive();

    const CCatalogTrain *GetCatalogTrain() const { return m_entry; }
    CTrain *GetTrain() const { return m_train; }
    t_vehicle_node *GetNode() const { return m_node; }
    void SetNode(t_vehicle_node *node) { m_node = node; }

    // Model and mesh of a level of detail 0 to GetLastModelIndex().
    IRailwayModel *GetModel(int level) const;
    t_mesh_ref *GetMesh(int level) const;
    int GetLastModelIndex() const { return m_lastModel; }

    // The axle points in the model, and the inverse of the frame that stands on them.
    void GetAxlePoints(float front[3], float back[3]) const;
    void GetLocalFrame(float frame[4][4]) const;
    // The mesh's box: corners, and the oriented box.
    void GetMeshBounds(float boxMin[3], float boxMax[3]) const;
    const t_obb &GetMeshBox() const { return m_meshBox; }

    // Model to world and back; identity until the vehicle is placed.
    const float (*GetWorldMatrix() const)[4] { return m_world; }
    const float (*GetInverseWorldMatrix() const)[4] { return m_inverseWorld; }
    // The world matrix that puts the model's axles onto the placement's axle points.
    void SetPlacement(const t_vehicle_placement &placement);

    void SetReferenceValue(float value) { m_referenceValue = value; }
    t_sound_handle GetSound(int index) const;
    int GetCurrentSound() const { return m_currentSound; }
    void SetCurrentSound(int sound) { m_currentSound = sound; }

private:
    CRailwayVehicle(CTrain *train, const CCatalogTrain *entry, IRailwayModel *const *models);

    const CCatalogTrain *m_entry;
    CTrain *m_train;
    t_vehicle_node *m_node;
    IRailwayModel *m_models[kVehicleLevels];  // owned
    t_mesh_ref *m_meshes[kVehicleLevels];
    int m_lastModel;
    char *m_name;
    t_sound_handle m_sounds[kVehicleSounds];
    int m_currentSound;
    float m_boxMin[3];
    float m_boxMax[3];
    float m_frontAxle[3];
    float m_backAxle[3];
    float m_localFrame[4][4];
    float m_world[4][4];
    float m_inverseWorld[4][4];
    float m_referenceValue;
    t_obb m_meshBox;
};
