#pragma once

#include <cstdint>

// What the railway uses of the scene that owns it. The scene and its models implement
// these interfaces; the railway never sees more of them.

struct t_mesh_ref;  // the render device's mesh handle
struct t_bitmap;    // the render device's texture handle
struct t_teleport;  // a teleport marker, owned by the scene

// One model of the scene, as the railway places, tests and animates it.
class IRailwayModel {
public:
    // A vehicle deletes the models it made (all flags 0); other models go back
    // through the scene's removal operations.
    virtual ~IRailwayModel() = default;

    // Sets the placement matrix (engine layout) and what depends on it; the railway
    // always passes notifyScene 1 and extra 0.
    virtual void SetMatrix(const float matrix[4][4], int notifyScene, int extra) = 0;

    // Tests the segment against the model's mesh: 1 with the hit point in world
    // coordinates, 0 when the segment misses (hit untouched).
    virtual int HitSegment(const float start[3], const float end[3], float hit[3], int flag) = 0;

    // The model's flag word; SetFlagBits adds the given bits to it.
    virtual uint32_t GetFlags() const = 0;
    virtual void SetFlagBits(uint32_t bits) = 0;

    // The main mesh; none when the model has no mesh.
    virtual t_mesh_ref *GetMesh() const = 0;

    // The animation phase and the two height values of an animated vehicle part.
    virtual float GetPhase() const = 0;
    virtual void GetHeights(float *first, float *second) const = 0;
};

// The scene, as the railway builds its models and markers in it.
class IRailwayScene {
public:
    virtual ~IRailwayScene() = default;

    // Loads a model from the X file at path; with all flags 0 (a vehicle's models) it
    // joins neither the split tree nor a model list, and the caller owns it. None on
    // failure.
    virtual IRailwayModel *AddModel(const char *path, int addToTree, int addToList, int levelOfDetail) = 0;

    // A model in the scene's railway model list, in the split tree when addToTree is
    // 1; none on failure. RemoveModel2 takes it out again and destroys it.
    virtual IRailwayModel *AddModel2(const char *path, int addToTree) = 0;
    virtual void RemoveModel2(IRailwayModel *model) = 0;

    // A model in the scene's game model list (never in the split tree); none on
    // failure. RemoveGameModel takes it out again and destroys it.
    virtual IRailwayModel *AddGameModel(const char *path) = 0;
    virtual void RemoveGameModel(IRailwayModel *model) = 0;

    // A teleport marker at the position, placed, and removed with its model.
    virtual t_teleport *CreateTeleport(const float position[3]) = 0;
    virtual void PlaceTeleport(t_teleport *teleport, int active, uint32_t colour, const float position[3],
                               float size) = 0;
    virtual void RemoveTeleport(t_teleport *teleport) = 0;

    // The terrain height under the ground point (x, z); 0.0 without terrain.
    virtual float GetTerrainHeight(float x, float z) = 0;
    // Where the segment from start to end first meets the terrain: 1 with that point
    // in world coordinates, 0 when it misses or there is no terrain (hit untouched).
    virtual int HitTerrain(const float start[3], const float end[3], float hit[3]) = 0;

    // The texture that the animated parts of vehicles are drawn with.
    virtual t_bitmap *GetVehiclePartTexture() = 0;
};
