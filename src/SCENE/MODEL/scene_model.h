#pragma once

#include "COMMON/root_object.h"
#include "COMMON/tglist.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/railway_scene.h"
#include "SCENE/RAYTRACE/octree_item.h"

#include <cstdint>
#include <string>

class CMeshServer;
class CParticleEffect;
class CRendDevice;
class ISceneModelOwner;
struct t_bitmap;
struct t_mesh_ref;
namespace platform {
class CD3DIndexBuffer;
class CD3DVertexBuffer;
}  // namespace platform

// Flag bit 0 also decides the model's segment test (IntersectRay); the split tree reads
// it as kItemFlagHideable.
constexpr uint32_t kModelFlagFirstFaceTest = 1u << 0;

// One placed X-file model of a scene (houses, trees, signals, signs, the teleport
// model): up to three meshes of the device's mesh server, its placement with the
// boxes and sphere that follow from it, and optionally a looping 3D sound and a
// chimney smoke. The split tree files it by its world box and flag word (COctreeItem);
// the railway places, tests and animates it as an IRailwayModel.
//
// Matrices are the engine's: row-major 4 x 4, rows 0 to 2 give x, y and z of a placed
// point, the translation is the last column.
class CSceneModel : public CRootObject, public COctreeItem, public IRailwayModel {
public:
    // The mesh slots.
    enum { kMainMesh = 0, kFarMesh = 1, kCollisionMesh = 2, kMeshSlots = 3 };

    // The owner may be null (the model then never notifies); the device must exist.
    // Identity placement, no flags, scale variation 1, a random phase in [0, 10].
    CSceneModel(ISceneModelOwner *owner, CRendDevice *device);
    // Release(1).
    ~CSceneModel() override;

    // Loads the main mesh from the X file at path (a system path) and, when they
    // exist beside it, with lodFlag set "<name>_l0" (far) and "<name>_l1" (collision),
    // else "<name>_min" (far). 0, with nothing kept, when the main mesh cannot be
    // loaded. Houses "960.x" and "2520.x" get their chimney smoke.
    virtual int Load(const char *path, int lodFlag);
    // Gives up the smoke, the sound, the file name and the leaf list; with
    // releaseMeshes the meshes go back to the device, otherwise their handles are only
    // forgotten (they were handed over). The scene takes the model out of the tree first.
    virtual void Release(int releaseMeshes);
    // The path given to Load; empty before.
    virtual const char *GetFileName();
    // One more, or one less, holder of every present mesh in the mesh server.
    virtual void AddMeshRefs();
    virtual void DropMeshRefs();

    // Draws the mesh of the slot with the render option (nothing when the slot is
    // empty), with setMatrix placed by the model's matrix on the world stack. 1.
    virtual int Render(CRendDevice *device, int renderOption, int meshIndex, int setMatrix);
    // The edges of the world box in white; of the mesh's oriented box, placed by the
    // model's matrix, in yellow. As 3D lines of the device's batch.
    virtual void DrawWorldBox(CRendDevice *device);
    virtual void DrawOrientedBox(CRendDevice *device);

    // Places the model: inverse, world box and sphere, smoke and sound follow. With
    // notifyScene (and the reinsert flag) the owner files the model again.
    virtual void SetMatrix(const float matrix[4][4], int notifyScene);
    virtual void GetMatrix(float matrix[4][4]);
    virtual void GetLocalBox(float boxMin[3], float boxMax[3]);
    // The mesh's oriented-box block (centre, axes and half extents; see
    // CMeshServer::GetMeshMatrix), which stands where the file's frame matrix stood.
    virtual void GetFrameMatrix(float block[16]);
    // The per-axis scale variation, saved with the scene; the render passes apply it.
    virtual void SetScaleVariation(float x, float y, float z);
    virtual const float *GetScaleVariation();

    // A looping sound from the wave file at the model's position, with the distances,
    // the gain and the emitter's further setting. Always 0.
    virtual int AttachSound(const char *wave, float minDistance, float maxDistance, float gain, float second);
    // Releases the sound; 0 when there is none.
    virtual int StopSound();
    // paused 0 plays the sound looped again, otherwise stops it.
    virtual void PauseSound(int paused);
    // Moves the sound to the model's translation.
    virtual void UpdateSound();

    // The segment from..to against the world box: 1 when it meets the box between its
    // two ends. An axis along which the segment is parallel limits nothing when the
    // start lies inside the box's slab, and misses otherwise.
    virtual int IntersectBox(const float from[3], const float to[3]);
    // The segment against the mesh: 1 with the world hit point, 0 with hit untouched.
    // The collision mesh ("_l1") answers when there is one; flag bit 0 (or precise,
    // without a collision mesh) selects the first face hit in the placed mesh, else the
    // nearest hit.
    virtual int IntersectRay(const float from[3], const float to[3], float hit[3], int precise);
    // The nearest hit of the segment against the main mesh in its own space, written
    // to hit when there is one. 1, whatever the test found.
    virtual int IntersectRayLocal(const float from[3], const float to[3], float hit[3]);

    // What the render passes read.
    t_mesh_ref *GetMesh(int slot) const { return m_meshes[slot]; }
    platform::CD3DVertexBuffer *GetVertexBuffer(int slot) const { return m_vertexBuffers[slot]; }
    platform::CD3DIndexBuffer *GetIndexBuffer(int slot) const { return m_indexBuffers[slot]; }
    int GetVertexCount(int slot) const { return m_vertexCounts[slot]; }
    int GetFaceCount(int slot) const { return m_faceCounts[slot]; }
    uint32_t GetVertexFormat() const { return m_vertexFormat; }
    int GetVertexSize() const { return m_vertexSize; }
    int GetMaterialCount() const { return m_materialCount; }
    t_bitmap **GetMaterialTextures() const { return m_materialTextures; }
    const float (*GetInverseMatrix() const)[4] { return m_inverse; }
    // The mesh's vertices hold their frames already, so the model's matrix places them.
    const float (*GetRenderMatrix() const)[4] { return m_matrix; }
    const float (*GetScaleMatrix() const)[4] { return m_scaleMatrix; }
    // Written by the render passes for animated models.
    float (*AnimationMatrix())[4] { return m_animation; }
    // Centre and radius.
    const float *GetWorldSphere() const { return m_worldSphere; }
    float GetPhase() const override { return m_phase; }
    t_sound_handle GetSound() const { return m_sound; }
    CParticleEffect *GetEffect() const { return m_effect; }
    const float *GetEffectOffset() const { return m_effectOffset; }

    // The railway's view: SetMatrix without its spare word, IntersectRay with precise =
    // flag, the flag word, the main mesh, and the local box's top and bottom y as the
    // heights of an animated part.
    void SetMatrix(const float matrix[4][4], int notifyScene, int) override { SetMatrix(matrix, notifyScene); }
    int HitSegment(const float start[3], const float end[3], float hit[3], int flag) override
    {
        return IntersectRay(start, end, hit, flag);
    }
    uint32_t GetFlags() const override { return m_flags; }
    void SetFlagBits(uint32_t bits) override { m_flags |= bits; }
    t_mesh_ref *GetMesh() const override { return m_meshes[kMainMesh]; }
    void GetHeights(float *first, float *second) const override
    {
        *first = m_localMax[1];
        *second = m_localMin[1];
    }

    // While set (the default), SetMatrix with notifyScene asks the owner to file the
    // model again.
    int GetReinsertFlag() const { return m_reinsert; }
    void SetReinsertFlag(int reinsert) { m_reinsert = reinsert; }

    // The scene's bookkeeping: the model's node in one of its model lists, that list,
    // and which list it is (0, 1, 2; 3 for none).
    void *listNode = nullptr;
    void *listOwner = nullptr;
    int32_t listKind = 3;

private:
    // The "_l0", "_l1" or "_min" meshes beside the main one, each when its file exists.
    void LoadDetailMeshes(const char *path, int lodFlag);
    // The buffers and counts of the mesh in the slot.
    void ReadMeshData(int slot);
    // The chimney smoke of the two houses that have one.
    void AttachSmoke(const char *path);

    float m_frameMatrix[16];
    t_mesh_ref *m_meshes[kMeshSlots] = {};
    platform::CD3DVertexBuffer *m_vertexBuffers[kMeshSlots] = {};
    platform::CD3DIndexBuffer *m_indexBuffers[kMeshSlots] = {};
    uint32_t m_vertexFormat = 0;
    int m_vertexSize = 0;
    int m_materialCount = 0;
    t_bitmap **m_materialTextures = nullptr;
    int m_vertexCounts[kMeshSlots] = {};
    int m_faceCounts[kMeshSlots] = {};
    float m_matrix[4][4];
    float m_inverse[4][4];
    float m_scaleMatrix[4][4];
    float m_animation[4][4];
    float m_scaleVariation[3] = {1.0f, 1.0f, 1.0f};
    float m_localMin[3] = {0.0f, 0.0f, 0.0f};
    float m_localMax[3] = {0.0f, 0.0f, 0.0f};
    float m_sphere[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_worldSphere[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_effectOffset[3] = {0.0f, 0.0f, 0.0f};
    float m_phase;
    t_sound_handle m_sound = nullptr;
    CParticleEffect *m_effect = nullptr;
    ISceneModelOwner *m_owner;
    CRendDevice *m_device;
    CMeshServer *m_meshServer;
    std::string m_fileName;
    int m_reinsert = 1;
};
