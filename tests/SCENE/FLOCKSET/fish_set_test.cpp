/*
 * Tests CFishSet: its memory figures, creating fish from the CRT-style generator, bouncing off the
 * sides of the 10240 square, behaviour updates (slowing, scattering, drifting toward their own
 * kind), the heading helpers, and the per-frame draw. The fixture builds the set on the test scene
 * after the base fixture has set up the models and the device. Many tests seed platform::CrtRand,
 * replay the same draws and predict each fish from them, so they depend on the order in which the
 * set draws.
 */
#include "flock_fixture.h"

#include "SCENE/FLOCKSET/fish_heading.h"
#include "platform/d3d8/d3d8_device.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr float kPi = 3.14159265f;

class FishTest : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        fish = std::make_unique<CFishSet>(scene.get());
    }
    // The fish set is destroyed before the base fixture resets the scene and the device it was
    // built on.
    void TearDown() override
    {
        fish.reset();
        FlockTest::TearDown();
    }

    std::vector<t_fish *> List()
    {
        // Allows up to 50000 fish to be listed when a grid exists. The vector is then cut down to
        // the count ListFish reports.
        std::vector<t_fish *> listed(static_cast<size_t>(fish->GetGrid() ? 50000 : 0));
        int count = 0;
        fish->ListFish(listed.data(), &count);
        listed.resize(static_cast<size_t>(count));
        return listed;
    }
    // Sets a fish and files it again.
    void Put(t_fish *one, float x, float z, float heading, float speed, int kind)
    {
        // Only x and z are set; the height stays as Create left it.
        one->position[0] = x;
        one->position[2] = z;
        one->heading = heading;
        one->speed = speed;
        one->kind = static_cast<uint8_t>(kind);
        // Filing the fish again moves it to the cell of its new position. Without this call it
        // would stay in the cell of its old one.
        fish->GetGrid()->Place(one->position, one);
    }
    // Seeds the generator so that its next draw is at least 0.15 of the range (no
    // random scatter) or below it (scatter).
    static void SeedForScatter(bool scatter)
    {
        // Dividing by 32767 maps a draw into [0, 1], and 0.15 is the scatter chance compared
        // against it. The loop tries seeds from 1 upward and reseeds with the first whose opening
        // draw falls on the wanted side, so that the set's next draw repeats it.
        for (unsigned seed = 1;; ++seed) {
            platform::CrtSrand(seed);
            if ((platform::CrtRand() / 32767.0f < 0.15f) == scatter) {
                platform::CrtSrand(seed);
                return;
            }
        }
    }

    std::unique_ptr<CFishSet> fish;
};

TEST_F(FishTest, ASchoolOf2000ReportsFiveHundredAndNineKilobytes)
{
    EXPECT_EQ(fish->Init(0), 1);
    fish->Create(2000);
    // 10000·16 + 100·100·40 + 60 is the grid, as in the grid test. Adding 2000 fish at 32 each and
    // 64 for the set gives 624124 bytes, which shifts down to 609.
    EXPECT_EQ(fish->MemSize() >> 10, 609);
    EXPECT_EQ(fish->MemSize(), 10000 * 16 + 100 * 100 * 40 + 60 + 2000 * 32 + 64);
    // Clearing the members removes only the 2000·32 of the fish; the grid and the set's own bytes
    // remain.
    fish->ClearMembers();
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(fish->MemSize(), 10000 * 16 + 100 * 100 * 40 + 60 + 64);
}

TEST_F(FishTest, CreateDrawsEachFishFromTheGenerator)
{
    // The four fish models are loaded by the constructor, in this order.
    ASSERT_EQ(scene->asked, (std::vector<std::string>{"DATA\\MODELS\\MISC\\fish1.x", "DATA\\MODELS\\MISC\\fish2.x",
                                                      "DATA\\MODELS\\MISC\\fish3.x", "DATA\\MODELS\\MISC\\fish4.x"}));
    scene->waterLevel = -100.0f;
    platform::CrtSrand(9);
    fish->Create(300);
    const std::vector<t_fish *> listed = List();
    ASSERT_EQ(listed.size(), 300u);
    platform::CrtSrand(9);
    std::set<int> kinds;
    // Each fish takes five draws in order: x, z, heading, speed, kind. The first two map to (0.5 -
    // r)·10240, within ±5120. The height is the water level less 40. The heading is r·6 radians
    // and the speed r·120. Kind rounds r·3 to the nearest whole number, 0 to 3.
    for (const t_fish *one : listed) {
        EXPECT_FLOAT_EQ(one->position[0], (0.5f - platform::CrtRand() / 32767.0f) * 10240);
        EXPECT_FLOAT_EQ(one->position[2], (0.5f - platform::CrtRand() / 32767.0f) * 10240);
        EXPECT_EQ(one->position[1], -140.0f);
        EXPECT_FLOAT_EQ(one->heading, platform::CrtRand() / 32767.0f * 6);
        EXPECT_FLOAT_EQ(one->speed, platform::CrtRand() / 32767.0f * 120);
        EXPECT_EQ(one->kind, static_cast<int>(std::floor(platform::CrtRand() * 3.0f / 32767 + 0.5f)));
        EXPECT_NE(one->cell, nullptr) << "filed in the grid";
        kinds.insert(one->kind);
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(FishTest, AFishAtASideTurnsBackAtTheSameSpeedAlongTheSide)
{
    fish->Create(1);
    t_fish *one = List()[0];
    const struct {
        float x, z, heading;
        float wantX, wantZ, wantHeading;
        const char *why;
    } cases[] = {
        {5110, 0, 0.3f, 5120, 0, kPi - 0.3f, "east side"},
        {-5110, 100, kPi + 0.3f, -5120, 100, 2 * kPi - 0.3f, "west side"},
        {0, 5110, kPi / 2 - 0.2f, 0, 5120, 3 * kPi / 2 + 0.2f, "north side"},
        {50, -5110, 3 * kPi / 2, 50, -5120, kPi / 2, "south side"},
    };
    // With speed 100 and 0.5 as the last Draw argument, the fish moves 50 along (cos h, sin h) in
    // x and z. At an x side the heading becomes π - h, and at a z side 2π - h, each wrapped into
    // one turn. For the west case, π - (π + 0.3) = -0.3 wraps to 2π - 0.3. The crossed coordinate
    // is held at ±5120 while the other keeps its full step.
    for (const auto &c : cases) {
        Put(one, c.x, c.z, c.heading, 100.0f, 0);
        const float zStep = std::sin(c.heading) * 100 * 0.5f;
        const float xStep = std::cos(c.heading) * 100 * 0.5f;
        t_fish *listed[1] = {one};
        fish->Draw(device.get(), listed, 1, 0.0f, 0.5f);
        EXPECT_NEAR(one->heading, c.wantHeading, 1e-4) << c.why;
        if (c.wantX == c.x)
            EXPECT_NEAR(one->position[0], c.x + xStep, 1e-2) << c.why;
        else
            EXPECT_EQ(one->position[0], c.wantX) << c.why;
        if (c.wantZ == c.z)
            EXPECT_NEAR(one->position[2], c.z + zStep, 1e-2) << c.why;
        else
            EXPECT_EQ(one->position[2], c.wantZ) << c.why;
        // Draw files the fish again after moving it, so its cell is the one its clamped position
        // falls in.
        int cellX = -1, cellZ = -1;
        fish->GetGrid()->CellOf(one->position, &cellX, &cellZ);
        EXPECT_EQ(one->cell, fish->GetGrid()->GetCell(cellX, cellZ)) << "filed again where it is";
    }
}

TEST_F(FishTest, ALoneFishSlowsByFivePercentDownTo15)
{
    fish->Create(1);
    t_fish *one = List()[0];
    Put(one, 0, 0, 1.0f, 100.0f, 2);
    t_fish *listed[1] = {one};
    float expected = 100.0f;
    // Scatter is held off before every update, so the only change is ×0.95 with a floor of 15.
    // From 100 that floor is reached after 37 updates, well within the 60.
    for (int update = 0; update < 60; ++update) {
        SeedForScatter(false);
        fish->UpdateFish(listed, 1);
        expected = std::max(15.0f, expected * 0.95f);
        ASSERT_NEAR(one->speed, expected, 1e-3) << update;
        ASSERT_EQ(one->heading, 1.0f);
    }
    EXPECT_EQ(one->speed, 15.0f);
}

TEST_F(FishTest, TwoKindsWithin30BothScatter)
{
    fish->Create(2);
    std::vector<t_fish *> listed = List();
    // The fish are √(20² + 10²) ≈ 22.4 apart and of different kinds, so each is disturbed.
    Put(listed[0], 100, 100, 1.0f, 50.0f, 0);
    Put(listed[1], 120, 110, 2.0f, 50.0f, 3);
    platform::CrtSrand(42);
    // Disturbed fish draw a heading and a speed, and no chance of scattering.
    std::vector<float> draws;
    // The draws come in the order first fish heading, first fish speed, second fish heading,
    // second fish speed. Each new heading is the middle of the old one and r·2π. Each new speed is
    // r·120 slowed by 5% and held to [15, 120].
    for (int i = 0; i < 4; ++i)
        draws.push_back(platform::CrtRand() / 32767.0f);
    platform::CrtSrand(42);
    fish->UpdateFish(listed.data(), 2);
    EXPECT_NEAR(listed[0]->heading, MiddleHeading(1.0f, draws[0] * 2 * kPi), 1e-5);
    EXPECT_NEAR(listed[0]->speed, std::clamp(draws[1] * 120 * 0.95f, 15.0f, 120.0f), 1e-3);
    EXPECT_NEAR(listed[1]->heading, MiddleHeading(2.0f, draws[2] * 2 * kPi), 1e-5);
    EXPECT_NEAR(listed[1]->speed, std::clamp(draws[3] * 120 * 0.95f, 15.0f, 120.0f), 1e-3);
}

TEST_F(FishTest, AFishDriftsTowardItsOwnKindNearby)
{
    fish->Create(3);
    std::vector<t_fish *> listed = List();
    Put(listed[0], 0, 0, 0.2f, 40.0f, 1);
    Put(listed[1], 10, 10, 6.2f, 60.0f, 1);   // 14 away, heading across 0
    // 40 lies beyond the 30 within which a fish of another kind disturbs.
    Put(listed[2], 40, 0, 3.0f, 100.0f, 2);   // 40 away: too far to disturb
    SeedForScatter(false);
    // Only the first fish is updated, but its neighbours are still found through the grid.
    fish->UpdateFish(listed.data(), 1);
    const float middle = MiddleHeading(0.2f, 6.2f);
    // Going the short way across 0, the gap is 0.2 + 2π - 6.2 ≈ 0.283, so the middle is about
    // 0.058. The fish then turns to the middle of 0.2 and that value, about 0.129. Its speed
    // becomes (40 + 60·0.5)·0.95 = 66.5.
    EXPECT_NEAR(middle, 0.2f - (0.2f + 2 * kPi - 6.2f) / 2, 1e-4) << "the short way round";
    EXPECT_NEAR(listed[0]->heading, MiddleHeading(0.2f, middle), 1e-5);
    EXPECT_NEAR(listed[0]->speed, (40.0f + 60.0f * 0.5f) * 0.95f, 1e-3);
}

TEST_F(FishTest, HeadingsStayInOneTurnOverManyBounces)
{
    fish->Create(1);
    t_fish *one = List()[0];
    t_fish *listed[1] = {one};
    platform::CrtSrand(2024);
    int bounces = 0;
    // Each fish starts 1 from a side and moves 60 with a random heading, so roughly half the runs
    // cross and bounce. Updating every seventh pass mixes behaviour changes in with the bounces.
    for (int i = 0; i < 10000; ++i) {
        const float along = (platform::CrtRand() / 32767.0f - 0.5f) * 10240;
        const float side = platform::CrtRand() % 2 ? 5119.0f : -5119.0f;
        const bool xSide = platform::CrtRand() % 2;
        Put(one, xSide ? side : along, xSide ? along : side, platform::CrtRand() / 32767.0f * 2 * kPi, 120.0f,
            platform::CrtRand() % 4);
        fish->Draw(device.get(), listed, 1, 0.0f, 0.5f);
        if (std::fabs(one->position[0]) == 5120.0f || std::fabs(one->position[2]) == 5120.0f)
            ++bounces;
        if (i % 7 == 0)
            fish->UpdateFish(listed, 1);
        // The range is half-open: a heading of exactly 2π would fail.
        ASSERT_GE(one->heading, 0.0f) << i;
        ASSERT_LT(one->heading, 2 * kPi) << i;
    }
    EXPECT_GT(bounces, 4000);
}

TEST_F(FishTest, HeadingHelpers)
{
    const struct {
        float a, b, middle;
    } cases[] = {
        {1.0f, 2.0f, 1.5f}, {0.1f, 6.2f, 6.2f + (0.1f + 2 * kPi - 6.2f) / 2 - 2 * kPi + 2 * kPi},
        {6.0f, 0.5f, (6.0f + 0.5f) / 2 - kPi + 2 * kPi}, {0.0f, kPi, kPi / 2},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(MiddleHeading(c.a, c.b), WrapHeading(c.middle), 1e-5) << c.a << " " << c.b;
        // The order of the arguments must not matter, even for the exact half turn from 0 to π,
        // which both orders put at π/2.
        EXPECT_NEAR(MiddleHeading(c.b, c.a), MiddleHeading(c.a, c.b), 1e-5);
    }
    EXPECT_NEAR(WrapHeading(3 * kPi - 0.3f), kPi - 0.3f, 1e-5);
    EXPECT_NEAR(WrapHeading(-0.5f), 2 * kPi - 0.5f, 1e-5);
    // A tiny negative heading must come out as 0 rather than as 2π, which lies outside [0, 2π).
    EXPECT_EQ(WrapHeading(-1e-9f), 0.0f);
}

TEST_F(FishTest, FrameDrawsEachKindOnceAndLeavesTheDeviceAsItFoundIt)
{
    fish->Create(200);
    float world[16];
    const float placed[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
    device->SetTransform(TRANSFORM_WORLD, placed);
    // Clearing the recorded calls leaves only those made by Frame for the Lines checks.
    device->calls.clear();
    const intptr_t cullMode = device->GetRenderState(RENDERSTATE_CULLMODE);
    const uint64_t glDraws = device->GetD3DDevice()->GetDrawCount();
    // The fifth argument is the time and the last is the step. At 3.0 s this frame also runs a
    // behaviour update.
    fish->Frame(device.get(), nullptr, nullptr, 6, 3.0f, 0.02f);
    const uint64_t framesDraws = device->GetD3DDevice()->GetDrawCount() - glDraws;
    EXPECT_EQ(device->Lines("Push"), std::vector<std::string>{"Push 7"});
    ASSERT_FALSE(device->Lines("Set ").empty());
    EXPECT_EQ(device->Lines("Set ")[0], "Set 7 2") << "drawn with culling off";
    EXPECT_EQ(device->GetRenderState(RENDERSTATE_CULLMODE), cullMode);
    EXPECT_EQ(device->Lines("Pop"), std::vector<std::string>{"Pop 7"});
    device->GetTransform(TRANSFORM_WORLD, world);
    // Frame pushes the world matrix once and pops it once, so the translated world set before it
    // comes back unchanged.
    EXPECT_EQ(std::vector<float>(world, world + 16), std::vector<float>(placed, placed + 16));

    // One draw per kind, not per fish, each fish placed in it: +z along its heading, +y
    // up, at its position.
    std::vector<t_fish *> listed = List();
    std::set<int> kinds;
    for (const t_fish *one : listed)
        kinds.insert(one->kind);
    EXPECT_EQ(device->streamDraws, 0);
    ASSERT_EQ(device->memoryDraws.size(), kinds.size());
    // Each of the device's memory draws is also counted by the underlying device, and there is one
    // per kind present, not one per fish.
    EXPECT_EQ(framesDraws, kinds.size()) << "what GL was given";
    const std::vector<std::array<float, 3>> local = LocalPositions(*scene->models[0]);
    std::vector<std::array<float, 3>> drawn;
    for (const t_memory_draw &draw : device->memoryDraws) {
        // Every batch is drawn under the identity world, so each fish's placement is carried in
        // the vertices themselves.
        EXPECT_EQ(draw.world, (std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
        for (const t_placed_cube &cube : PlacedCubes(draw, local)) {
            EXPECT_NEAR(cube.up[1], 1.0f, 1e-5);
            EXPECT_NEAR(cube.forward[1], 0.0f, 1e-5);
            drawn.push_back(cube.centre);
        }
    }
    for (const t_fish *one : listed) {
        auto found = std::find_if(drawn.begin(), drawn.end(), [one](const std::array<float, 3> &centre) {
            return std::fabs(centre[0] - one->position[0]) < 0.01f && std::fabs(centre[1] - one->position[1]) < 0.01f &&
                   std::fabs(centre[2] - one->position[2]) < 0.01f;
        });
        ASSERT_NE(found, drawn.end());
        // Each matched centre is erased so that two fish cannot both be matched to one drawn cube.
        drawn.erase(found);
    }
}

TEST_F(FishTest, BehaviourUpdatesAtMostOnceASecond)
{
    fish->Create(50);
    std::vector<t_fish *> listed = List();
    for (t_fish *one : listed)
        one->speed = 100.0f;
    // At 0.5 s the first second has not passed, so no update runs. With a step of 0 nothing moves
    // either.
    fish->Frame(device.get(), nullptr, nullptr, 6, 0.5f, 0.0f);
    for (const t_fish *one : listed)
        EXPECT_EQ(one->speed, 100.0f) << "not a second yet";
    fish->Frame(device.get(), nullptr, nullptr, 6, 1.5f, 0.0f);
    int changed = 0;
    for (const t_fish *one : listed)
        changed += one->speed != 100.0f;
    // Every fish's speed changes in the update at 1.5 s: a lone fish slows by 5%, and a disturbed
    // fish draws a new speed.
    EXPECT_EQ(changed, 50);
    for (t_fish *one : listed)
        one->speed = 100.0f;
    fish->Frame(device.get(), nullptr, nullptr, 6, 2.4f, 0.0f);
    for (const t_fish *one : listed)
        EXPECT_EQ(one->speed, 100.0f) << "0.9 s after the update";
}

// On the offscreen context: a fish's model, bound from its buffers, shows where the
// fish swims.
TEST_F(FishTest, AFishShowsOnScreen)
{
    // The fish is drawn 40 below the water level, at y 0.
    scene->waterLevel = 40.0f;  // the fish swim at y 0
    fish->Create(1);
    t_fish *one = List()[0];
    // Speed 0 keeps the fish at z 4 through the frame, in front of the camera's identity view.
    Put(one, 0, 4, 0.0f, 0.0f, 2);
    // With lighting off the white cube draws pure white.
    device->SetRenderState(RENDERSTATE_LIGHTING, 0);
    device->SetPerspective(90, 90, 0.1f, 100);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetTransform(TRANSFORM_VIEW, identity);
    device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0);
    device->BeginScene();
    fish->Frame(device.get(), nullptr, nullptr, 6, 0.0f, 0.0f);
    device->EndScene();
    std::vector<uint32_t> pixels(kSize * kSize);
    ASSERT_EQ(device->GetD3DDevice()->ReadBackBuffer(pixels.data()), platform::D3D_OK);
    // Pixel (32, 32) is the centre of the 64-square target; the mask ignores alpha.
    EXPECT_EQ(pixels[32 * kSize + 32] & 0xFFFFFF, 0xFFFFFFu) << "the model in the middle";
    EXPECT_EQ(pixels[2 * kSize + 2] & 0xFFFFFF, 0u) << "nothing at the corner";
}

}  // namespace
