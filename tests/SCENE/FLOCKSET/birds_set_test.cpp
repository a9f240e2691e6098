/*
 * Checks the flock's clock and creation, then the bird set's meshes, drawing and plane culling,
 * with the FlockTest fixture's scene and recording device. Seeding CrtSrand lets a test rebuild
 * flocks identically or replay the draws that Create makes, so positions and members can be
 * compared exactly. Draws are matched against each bird's course by recovering where each mesh's
 * vertices were placed.
 */
#include "birds_box.h"
#include "flock_fixture.h"

#include "SCENE/FLOCKSET/boid.h"
#include "SCENE/FLOCKSET/boid_set.h"

#include <cmath>

namespace {

// The position of the single bird of a flock seeded alike, after the updates.
std::array<float, 3> LoneBirdAfter(std::initializer_list<float> times)
{
    // The same seed before each flock makes every call start from the same bird, so results of
    // different update sequences can be compared.
    platform::CrtSrand(77);
    CBoidSet flock(kBoxMin, kBoxMax);
    flock.Create(1);
    for (float time : times)
        flock.Update(time);
    const CBoid *boid = Members(flock)[0];
    return {boid->position[0], boid->position[1], boid->position[2]};
}

// The first update only records 100; 1/60 s later is still too soon to move; 0.1 s moves; and a 5
// s gap moves the same distance as 0.1 s, so longer steps count as a tenth.
TEST(BoidSetClock, TheFirstUpdateOnlyStartsTheClockAndLongGapsCountAsATenth)
{
    const std::array<float, 3> start = LoneBirdAfter({});
    EXPECT_EQ(LoneBirdAfter({100.0f}), start) << "the first update: the whole game time must not count";
    EXPECT_EQ(LoneBirdAfter({100.0f, 100.0f + 1.0f / 60}), start) << "1/60 s is below the update interval";
    const std::array<float, 3> tenth = LoneBirdAfter({100.0f, 100.1f});
    EXPECT_NE(tenth, start);
    const std::array<float, 3> gap = LoneBirdAfter({100.0f, 105.0f});
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(gap[axis], tenth[axis], 1e-3) << "a 5 s gap moves as much as 0.1 s";
    // Two short frames add up: the second one moves with the time since the first.
    const std::array<float, 3> joined = LoneBirdAfter({100.0f, 100.0f + 1.0f / 60, 100.0f + 2.0f / 60 + 0.001f});
    EXPECT_NE(joined, start);
}

TEST(BoidSetCreate, MembersStartInTheBoxWithTheirDrawnCourse)
{
    platform::CrtSrand(5);
    CBoidSet flock(kBoxMin, kBoxMax);
    flock.Create(25);
    ASSERT_EQ(flock.GetMembers().num(), 25);
    // Reseeding replays Create's draws in its order for each bird: three position draws, then
    // speed, yaw and phase.
    platform::CrtSrand(5);
    for (const CBoid *boid : Members(flock)) {
        for (int axis = 0; axis < 3; ++axis) {
            const float expected =
                kBoxMin[axis] + platform::CrtRand() / 32767.0f * (kBoxMax[axis] - kBoxMin[axis]);
            EXPECT_FLOAT_EQ(boid->position[axis], expected);
        }
        // The speed lies in 101..350, the yaw in -179..180 and the phase in 0..8, where 8 needs r
        // = 32767.
        EXPECT_EQ(boid->desiredSpeed, 101.0f + platform::CrtRand() % 250);
        EXPECT_EQ(boid->desiredYaw, static_cast<float>(platform::CrtRand() % 360 - 179));
        EXPECT_EQ(boid->phase, platform::CrtRand() * 8 / 32767);
        EXPECT_EQ(boid->speed, 200.0f);
        EXPECT_EQ(boid->yaw, 0.0f);
        EXPECT_EQ(boid->pitch, 0.0f);
        EXPECT_EQ(boid->desiredPitch, 0.0f);
    }
    flock.Clear();
    EXPECT_EQ(flock.GetMembers().num(), 0);
}

class BirdsTest : public FlockTest {};

TEST_F(BirdsTest, LoadsTheSixMeshesAndOwnsThem)
{
    auto birds = std::make_unique<CBirdsSet>(scene.get());
    // Init returns 1 after asking the scene for six meshes, bird_01 to bird_06, in that order.
    EXPECT_EQ(birds->Init(0), 1);
    ASSERT_EQ(scene->asked.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "DATA\\MODELS\\MISC\\bird_%02d.x", i + 1);
        EXPECT_EQ(scene->asked[i], expected);
    }
    birds->Create(25);
    EXPECT_EQ(birds->GetBoidSet()->GetMembers().num(), 25);
    birds->ClearMembers();
    EXPECT_EQ(birds->GetBoidSet()->GetMembers().num(), 0);
    // The meshes go back to the mesh server with the flock; ASan sees the models freed.
    birds.reset();
}

TEST_F(BirdsTest, EachBirdIsDrawnUprightAlongItsFlightWithItsWingBeatMesh)
{
    CBirdsSet birds(scene.get());
    birds.Create(25);
    const float time = 12.34f;
    device->calls.clear();
    // Render state 7 is the cull mode; it must be pushed, set to 2 and popped, leaving its value
    // as it was.
    const intptr_t cullMode = device->GetRenderState(RENDERSTATE_CULLMODE);
    birds.Frame(device.get(), nullptr, nullptr, 0, time, 0.02f);
    EXPECT_EQ(device->Lines("Push"), std::vector<std::string>{"Push 7"});
    ASSERT_FALSE(device->Lines("Set ").empty());
    EXPECT_EQ(device->Lines("Set ")[0], "Set 7 2") << "drawn with culling off";
    EXPECT_EQ(device->GetRenderState(RENDERSTATE_CULLMODE), cullMode);
    EXPECT_EQ(device->Lines("Pop"), std::vector<std::string>{"Pop 7"});
    EXPECT_EQ(device->pushDepth, 0);

    // The birds of each wing-beat mesh in flight order (10 meshes a second from the
    // phase), drawn together: one draw per mesh and material, none per bird.
    std::vector<std::vector<const CBoid *>> byMesh(6);
    for (const CBoid *boid : Members(*birds.GetBoidSet()))
        byMesh[(boid->phase + 123) % 6].push_back(boid);
    // No per-mesh render calls are made; every bird is drawn through memory draws.
    EXPECT_TRUE(device->renderedMeshes.empty());
    const std::vector<std::array<float, 3>> local = LocalPositions(*scene->models[0]);
    size_t draw = 0;
    for (const std::vector<const CBoid *> &birdsOfMesh : byMesh) {
        if (birdsOfMesh.empty())
            continue;
        // Each mesh with birds makes two draws, one per material, and the birds appear in member
        // order within each.
        for (int material = 0; material < 2; ++material, ++draw) {
            ASSERT_LT(draw, device->memoryDraws.size());
            const t_memory_draw &drawn = device->memoryDraws[draw];
            EXPECT_EQ(drawn.world, (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}))
                << "the birds are placed in their vertices";
            // PlacedCubes matches the drawn positions against the model's local positions to
            // recover each bird's centre, forward and up.
            const std::vector<t_placed_cube> cubes = PlacedCubes(drawn, local);
            ASSERT_EQ(cubes.size(), birdsOfMesh.size());
            for (size_t i = 0; i < cubes.size(); ++i) {
                const CBoid *boid = birdsOfMesh[i];
                float velocity[3];
                boid->GetVelocity(velocity);
                const float speed =
                    std::sqrt(velocity[0] * velocity[0] + velocity[1] * velocity[1] + velocity[2] * velocity[2]);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(cubes[i].forward[k], velocity[k] / speed, 1e-3) << "the model's +z along the flight";
                    EXPECT_NEAR(cubes[i].centre[k], boid->position[k], 1e-2) << "placed at the bird";
                }
                EXPECT_GT(cubes[i].up[1], 0.9f) << "the model's +y stays up while the bird flies level";
            }
        }
    }
    // No draws are left over beyond two per wing-beat mesh in use.
    EXPECT_EQ(draw, device->memoryDraws.size());
}

TEST_F(BirdsTest, BirdsWhoseBoxIsBehindAPlaneAreNotDrawn)
{
    CBirdsSet birds(scene.get());
    birds.Create(25);
    // Everything lies below y = 3000 ... and the flock flies above it.
    const float below[1][4] = {{0, -1, 0, 3000}};
    birds.Frame(device.get(), nullptr, below, 1, 1.0f, 0.02f);
    EXPECT_TRUE(device->memoryDraws.empty());
    // The plane y = 3950 parts them: the birds above are drawn, a bird whose unit box
    // reaches below it by more than the tolerance too.
    const float above[1][4] = {{0, 1, 0, -3950}};
    birds.Frame(device.get(), nullptr, above, 1, 1.0f, 0.02f);
    int expected = 0;
    for (const CBoid *boid : Members(*birds.GetBoidSet()))
        expected += boid->position[1] + 0.5f - 3950 > -0.05f ? 1 : 0;
    // Each bird is drawn once for each of its mesh's two materials.
    size_t vertices = 0;
    for (const t_memory_draw &drawn : device->memoryDraws)
        vertices += drawn.positions.size();
    // The total uses model 0's vertex count for every drawn bird and both materials.
    EXPECT_EQ(vertices, 2 * static_cast<size_t>(expected) * LocalPositions(*scene->models[0]).size());
    EXPECT_GT(expected, 0);
    EXPECT_LT(expected, 25);
}

}  // namespace
