#pragma once

#include "COMMON/root_object.h"

class CRendDevice;
class CSceneModel;

// What a flock asks of the scene that owns it.
class IFlockScene {
public:
    virtual ~IFlockScene() = default;

    // Loads a model from the X file at path; the flocks ask with all flags 0, so that
    // the model joins neither the split tree nor a model list and is theirs to delete.
    // None when the file does not load.
    virtual CSceneModel *AddModel(const char *path, int addToTree, int addToList, int lodFlag) = 0;
    // The height of the water plane, where the fish swim.
    virtual float GetWaterLevel() const = 0;
};

// The birds and the fish as the scene holds them: made at load, filled with Create,
// advanced and drawn once a frame by Frame (detail level 4 only), deleted with the
// scene. Main thread only.
class CFlockSet : public CRootObject {
public:
    // Release first.
    ~CFlockSet() override = default;

    // Always 1; the scene checks it.
    virtual int Init(int unused) = 0;
    // Frees the members, the flock's meshes and its helpers; the flock draws nothing
    // afterwards and may only be deleted.
    virtual void Release() = 0;
    // Frees every member.
    virtual void ClearMembers() = 0;
    // Advances the flock to the game time and draws it with the device. The frustum
    // planes (a, b, c, d, inside where a x + b y + c z + d >= 0) cull what lies
    // outside; eye is the camera position. Leaves every device state it changes as it
    // found it. 1.
    virtual int Frame(CRendDevice *device, const float eye[3], const float (*planes)[4], int planeCount, float time,
                      float frameTime) = 0;
    // Adds count members at random.
    virtual void Create(int count) = 0;
};
