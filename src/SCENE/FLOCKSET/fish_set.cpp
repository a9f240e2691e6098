// The school of fish: its members, models and grid, and their behaviour.

#include "SCENE/FLOCKSET/fish_set.h"

#include "COMMON/fast_sqrt.h"
#include "SCENE/FLOCKSET/fish_heading.h"
#include "SCENE/MODEL/scene_model.h"
#include "platform/win/crt_rand.h"

#include <algorithm>
#include <array>
#include <new>

namespace {

// Indexed by kind; Draw clamps a kind above 3 to the last model.
constexpr const char *kModelPaths[CFishSet::kModelCount] = {
    "DATA\\MODELS\\MISC\\fish1.x",
    "DATA\\MODELS\\MISC\\fish2.x",
    "DATA\\MODELS\\MISC\\fish3.x",
    "DATA\\MODELS\\MISC\\fish4.x",
};

// The square the fish swim in, and the grid over it.
constexpr float kSquareSide = 10240.0f;
// The grid spans -5120 to 5120 in x and z, the same square that Swim bounces the fish inside, in
// cells of 102.4 units.
const float kGridOrigin[3] = {-5120.0f, 0.0f, -5120.0f};
constexpr int kGridCells = 100;
constexpr int kGridPool = 10000;
// The fish swim this far under the water plane.
constexpr float kDepth = 40.0f;

// Behaviour.
constexpr float kFishUpdateInterval = 1.0f;  // seconds between behaviour updates
constexpr float kNeighbourRadius = 30.0f;
// Sizes UpdateFish's stack array and caps how many neighbours QueryAround may return.
constexpr int kNeighbourCapacity = 1024;
constexpr float kScatterChance = 0.15f;
constexpr float kFishMaxSpeed = 120.0f;
constexpr float kFishMinSpeed = 15.0f;
// Example: speed 40 with alike neighbours averaging 60 becomes 40 + 30 = 70, then drag makes it
// 66.5.
constexpr float kFollowShare = 0.5f;  // of the neighbours' mean speed added
constexpr float kDrag = 0.05f;        // of the speed lost at each update
constexpr float kStartHeadingRange = 6.0f;
// Kinds 0 to 3 come from rand x 3 / 32767 rounded.
constexpr float kKindScale = 3.0f;

// Fish beyond this many in the list are never listed, so they are neither moved, updated nor
// drawn.
constexpr int kMaxListed = 50000;

// The memory report's sizes of a fish record and of the set itself.
constexpr int kFishBytes = 32;
constexpr int kSetBytes = 64;

// All fish share one y, so this is in effect the distance in the x-z plane.
float Distance(const t_fish *a, const t_fish *b)
{
    const float dx = a->position[0] - b->position[0];
    const float dy = a->position[1] - b->position[1];
    const float dz = a->position[2] - b->position[2];
    return FastSqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

CFishSet::CFishSet(IFlockScene *scene) : m_scene(scene)
{
    for (int i = 0; i < kModelCount; ++i) {
        // Loaded with all flags 0, so the models belong to this set and Release deletes them.
        m_models[i] = m_scene->AddModel(kModelPaths[i], 0, 0, 0);
        ASSERT(m_models[i]);
    }
    m_grid = new (std::nothrow) CSpatialGrid2D(kGridOrigin, kSquareSide, kSquareSide, kGridCells, kGridCells, kGridPool);
    ASSERT(m_grid);
}

CFishSet::~CFishSet()
{
    // Release can run twice: it nulls the grid and the models, and a null grid skips ClearMembers.
    Release();
}

int CFishSet::Init(int)
{
    return 1;
}

void CFishSet::Release()
{
    if (m_grid)
        ClearMembers();
    delete m_grid;
    m_grid = nullptr;
    for (CSceneModel *&model : m_models) {
        delete model;
        model = nullptr;
    }
}

void CFishSet::ClearMembers()
{
    ASSERT(m_grid);
    // The grid is emptied before the fish are deleted, so none of its entries points at a freed
    // fish.
    m_grid->Clear();
    m_fish.to_head();
    for (int i = m_fish.num(); i > 0; --i) {
        delete m_fish.copy_item();
        m_fish.succ();
    }
    m_fish.delete_all();
}

int CFishSet::MemSize() const
{
    // Reads the grid, so it must not be called after Release.
    return m_grid->MemSize() + m_fish.num() * kFishBytes + kSetBytes;
}

void CFishSet::Create(int count)
{
    // Computed once; Swim changes only x and z, so each fish keeps this depth.
    const float y = m_scene->GetWaterLevel() - kDepth;
    for (int i = 0; i < count; ++i) {
        t_fish *fish = new (std::nothrow) t_fish;
        ASSERT(fish);
        fish->position[0] = (0.5f - platform::CrtRandUnit()) * kSquareSide;
        fish->position[2] = (0.5f - platform::CrtRandUnit()) * kSquareSide;
        fish->position[1] = y;
        fish->heading = platform::CrtRandUnit() * kStartHeadingRange;
        fish->speed = platform::CrtRandUnit() * kFishMaxSpeed;
        // Adding 0.5 before truncation rounds, so kinds 0 and 3 each get half the share of kinds 1
        // and 2; for example 2.6 becomes 3.1, which truncates to 3.
        fish->kind = static_cast<uint8_t>(platform::CrtRand() * kKindScale / platform::kCrtRandMax + 0.5f);
        m_grid->Place(fish->position, fish);
        m_fish.add_tail(fish);
    }
}

void CFishSet::ListFish(t_fish **out, int *count)
{
    *count = 0;
    m_fish.push_state();
    m_fish.to_head();
    for (int i = std::min(m_fish.num(), kMaxListed); i > 0; --i) {
        out[(*count)++] = m_fish.copy_item();
        m_fish.succ();
    }
    m_fish.pop_state();
}

int CFishSet::Frame(CRendDevice *device, const float *, const float (*)[4], int, float time, float frameTime)
{
    // Sized before ListFish writes through data(); Draw's sort reorders this list, but the next
    // frame rebuilds it in list order.
    m_listed.resize(static_cast<size_t>(std::min(m_fish.num(), kMaxListed)));
    int count = 0;
    ListFish(m_listed.data(), &count);
    // m_lastUpdate starts at 0, so the first behaviour update waits until time passes 1 s.
    if (time - m_lastUpdate > kFishUpdateInterval) {
        UpdateFish(m_listed.data(), count);
        m_lastUpdate = time;
    }
    Draw(device, m_listed.data(), count, time, frameTime);
    return 1;
}

void CFishSet::UpdateFish(t_fish **fish, int count)
{
    std::array<t_grid_object *, kNeighbourCapacity> near;
    for (int i = 0; i < count; ++i) {
        t_fish *self = fish[i];
        int found = 0;
        m_grid->QueryAround(self, near.data(), &found, kNeighbourCapacity, kNeighbourRadius);
        int alike = 0;
        float speedSum = 0.0f;
        float headingSum = 0.0f;
        bool disturbed = false;
        for (int k = 0; k < found; ++k) {
            // Only fish are filed in the school's grid.
            const t_fish *other = static_cast<const t_fish *>(near[k]);
            // The negated test also skips a NaN distance and fish the grid returns from beyond 30
            // units.
            if (other == self || !(Distance(self, other) < kNeighbourRadius))
                continue;
            if (other->kind == self->kind) {
                ++alike;
                speedSum += other->speed;
                headingSum += MiddleHeading(self->heading, other->heading);
            } else {
                disturbed = true;
            }
        }
        // One fish of another kind within 30 units forces a scatter, whatever the alike fish do.
        if (disturbed || platform::CrtRandUnit() < kScatterChance) {
            self->heading = MiddleHeading(self->heading, platform::CrtRandUnit() * kTwoPi);
            self->speed = platform::CrtRandUnit() * kFishMaxSpeed;
        } else if (alike > 0) {
            self->heading = MiddleHeading(self->heading, headingSum / alike);
            self->speed += speedSum / alike * kFollowShare;
        }
        self->speed -= self->speed * kDrag;
        // Drag comes before the clamp, so every fish leaves the update with a speed from 15 to
        // 120.
        self->speed = std::clamp(self->speed, kFishMinSpeed, kFishMaxSpeed);
    }
}
