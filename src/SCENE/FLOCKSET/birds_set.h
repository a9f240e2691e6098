#pragma once

#include "DEVICE/mesh_batch.h"
#include "SCENE/FLOCKSET/flock_set.h"

class CBoidSet;

// The birds high above the landscape: a flock in a box from (-7680, 3900, -7680) to
// (7680, 4000, 7680), each bird drawn as one of six wing-beat meshes
// ("DATA\MODELS\MISC\bird_01.x" to "bird_06.x", the model's +z forward and +y up),
// flapping through them ten times a second from its own phase.
class CBirdsSet : public CFlockSet {
public:
    // An empty flock and its six meshes, loaded through the scene; a mesh that does not
    // load is an assertion failure.
    explicit CBirdsSet(IFlockScene *scene);
    ~CBirdsSet() override;
    CBirdsSet(const CBirdsSet &) = delete;
    CBirdsSet &operator=(const CBirdsSet &) = delete;

    int Init(int unused) override;
    void Release() override;
    void ClearMembers() override;
    // Moves the birds (at most 30 times a second) and draws those whose placed mesh box
    // is not wholly behind a plane, with culling off.
    int Frame(CRendDevice *device, const float eye[3], const float (*planes)[4], int planeCount, float time,
              float frameTime) override;
    void Create(int count) override;

    // The flock, for those who look at single birds.
    CBoidSet *GetBoidSet() const { return m_boids; }

    static constexpr int kMeshCount = 6;

private:
    void Draw(CRendDevice *device, const float (*planes)[4], int planeCount, float time);

    IFlockScene *m_scene;
    CBoidSet *m_boids;
    CSceneModel *m_meshes[kMeshCount] = {};
    CMeshBatch m_batches[kMeshCount];  // the birds of each wing beat, drawn together
};
