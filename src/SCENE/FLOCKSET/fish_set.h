#pragma once

#include "COMMON/tglist.h"
#include "DEVICE/mesh_batch.h"
#include "SCENE/FLOCKSET/flock_set.h"
#include "SCENE/FLOCKSET/spatial_grid2d.h"

#include <cstdint>
#include <vector>

// One fish, filed in the school's grid by its position.
struct t_fish : t_grid_object {
    float heading;  // radians in [0, 2 pi), 0 along +x, pi / 2 along +z
    float speed;    // per second
    uint8_t kind;   // 0..3, which of the four models
};

// The school of fish just under the water, in the square of side 10240 round the
// origin. Each fish swims straight on every frame and bounces off the square's sides;
// once a second each one drifts toward the heading and speed of its own kind within
// 30 units, and scatters when another kind comes that near, or now and then at random.
// The four models are "DATA\MODELS\MISC\fish1.x" to "fish4.x", +z forward and +y up.
class CFishSet : public CFlockSet {
public:
    // An empty school with its models, loaded through the scene (a model that does not
    // load is an assertion failure), and its grid of 100 x 100 cells with room for
    // 10000 fish.
    explicit CFishSet(IFlockScene *scene);
    ~CFishSet() override;
    CFishSet(const CFishSet &) = delete;
    CFishSet &operator=(const CFishSet &) = delete;

    int Init(int unused) override;
    void Release() override;
    void ClearMembers() override;
    // Updates the behaviour once more than 1 s has passed since the last update, then
    // moves and draws every fish by the frame time. The planes and the eye go unread.
    int Frame(CRendDevice *device, const float eye[3], const float (*planes)[4], int planeCount, float time,
              float frameTime) override;
    // Appends count fish at random places of the square, at the water level - 40.
    void Create(int count) override;

    // The bytes the school is counted as: its grid, 32 a fish and 64 for itself.
    virtual int MemSize() const;
    // Moves each fish by its speed for dt, bounces it off the square's sides, files it
    // again and draws it, the fish grouped by model. The array is reordered.
    virtual void Draw(CRendDevice *device, t_fish **fish, int count, float time, float dt);
    // One behaviour update of each fish in turn.
    virtual void UpdateFish(t_fish **fish, int count);
    // The fish in list order, at most 50000.
    virtual void ListFish(t_fish **out, int *count);

    CSpatialGrid2D *GetGrid() const { return m_grid; }

    static constexpr int kModelCount = 4;

private:
    // One frame's step of a fish along its heading, bounced off the square's sides.
    static void Swim(t_fish *fish, float dt);

    IFlockScene *m_scene;
    TGList<t_fish *> m_fish;
    CSceneModel *m_models[kModelCount] = {};
    CSpatialGrid2D *m_grid = nullptr;
    float m_lastUpdate = 0.0f;
    CMeshBatch m_batches[kModelCount];  // each kind's fish, drawn together
    std::vector<t_fish *> m_listed;     // Frame's list, kept to spare an allocation a frame
};
