/*
 * Tests one boid's motion inside the birds' box. The cases cover wrapping a point back into the
 * box, normalizing yaw and pitch, steering toward the desired speed, yaw and pitch, turning yaw
 * and pitch into a velocity, and the follow, align and avoid rules. Members are built by hand and
 * appended to the set's list. The rules look at the other birds through that list, so every
 * neighbour must be added before a rule runs.
 */
#include "birds_box.h"

#include "SCENE/FLOCKSET/boid.h"
#include "SCENE/FLOCKSET/boid_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A flock of the birds' box with hand-placed members, all heading along +z.
class BoidTest : public ::testing::Test {
protected:
    // Appends the boid to the tail, so list order is the order of the Add calls. The default speed
    // of 200 matches the desired speed a fresh boid is expected to have in the follow test.
    CBoid *Add(float x, float y, float z, float speed = 200.0f)
    {
        // The constructor only links the boid to its set; the boid joins the members only through
        // the add_tail below.
        auto *boid = new CBoid(&set);
        boid->position[0] = x;
        boid->position[1] = y;
        boid->position[2] = z;
        boid->speed = speed;
        set.GetMembers().add_tail(boid);
        return boid;
    }

    CBoidSet set{kBoxMin, kBoxMax};
};

TEST_F(BoidTest, WrapIntoBoxSendsEachAxisToTheOppositeSide)
{
    // The boid's own position is irrelevant here: WrapIntoBox rewrites only the point it is given.
    CBoid *boid = Add(0, 3950, 0);
    const struct {
        float in[3];
        float out[3];
        const char *why;
    } cases[] = {
        {{0, 3950, 0}, {0, 3950, 0}, "inside stays"},
        {{7680, 4000, -7680}, {7680, 4000, -7680}, "on the faces stays"},
        {{7681, 3950, 0}, {-7680, 3950, 0}, "past +x comes in at -x"},
        {{-7681, 3950, 0}, {7680, 3950, 0}, "past -x comes in at +x"},
        {{0, 4000.5f, 0}, {0, 3900, 0}, "above comes in at the bottom"},
        {{0, 3899, 0}, {0, 4000, 0}, "below comes in at the top"},
        {{0, 3950, 9000}, {0, 3950, -7680}, "past +z"},
        {{-9000, 0, -9000}, {7680, 4000, 7680}, "every axis at once"},
    };
    // The cases treat the faces as inside. A coordinate past a face jumps to the opposite face
    // exactly rather than by the box's width: z 9000 becomes -7680, not 9000 - 15360.
    for (const auto &c : cases) {
        float point[3] = {c.in[0], c.in[1], c.in[2]};
        boid->WrapIntoBox(point);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(point[axis], c.out[axis]) << c.why << " axis " << axis;
    }
}

// Yaw is brought into [-180, 180] by whole turns: 1000 - 1080 gives -80, while ±540 keep their
// sign at ±180. The pitch rows fit stepping by 90 until the value is within [-90, 90]: 200 goes to
// 110 and then 20, -200 goes to -20, and 180 stops at 90.
TEST(BoidAngles, NormalizeAnglesTable)
{
    const struct {
        float yaw, pitch;
        float wantYaw, wantPitch;
    } cases[] = {
        {0, 0, 0, 0},         {180, 90, 180, 90},     {-180, -90, -180, -90}, {190, 0, -170, 0},
        {-190, 0, 170, 0},    {540, 0, 180, 0},       {-540, 0, -180, 0},     {720, 0, 0, 0},
        {1000, 0, -80, 0},    {0, 100, 0, 10},        {0, 180, 0, 90},        {0, 200, 0, 20},
        {0, -100, 0, -10},    {0, -200, 0, -20},      {0, 89.5f, 0, 89.5f},
    };
    for (const auto &c : cases) {
        float yaw = c.yaw;
        float pitch = c.pitch;
        CBoid::NormalizeAngles(&yaw, &pitch);
        EXPECT_NEAR(yaw, c.wantYaw, 1e-3) << c.yaw;
        EXPECT_NEAR(pitch, c.wantPitch, 1e-3) << c.pitch;
    }
}

// The expected values fit Steer closing 10·dt of each gap per call. With dt 0.01 that is 10% of
// the 20 degrees, which gives 2.
TEST_F(BoidTest, SteeringTurnsTheShortWayRound)
{
    CBoid *boid = Add(0, 3950, 0);
    // From 170 to -170 is 20 degrees to the right, not 340 to the left.
    boid->yaw = 170.0f;
    boid->desiredYaw = -170.0f;
    boid->Steer(0.01f);
    EXPECT_NEAR(boid->yaw, 172.0f, 1e-3);
    boid->yaw = -170.0f;
    boid->desiredYaw = 170.0f;
    boid->Steer(0.01f);
    EXPECT_NEAR(boid->yaw, -172.0f, 1e-3);
    // A whole step crosses the back and stays in [-180, 180].
    boid->yaw = 170.0f;
    boid->desiredYaw = -170.0f;
    // With dt 0.1 the whole 20-degree gap is closed, 170 + 20 = 190, and normalizing brings that
    // back to -170.
    boid->Steer(0.1f);
    EXPECT_NEAR(boid->yaw, -170.0f, 1e-3);
}

TEST_F(BoidTest, SteeringApproachesSpeedAndPitchAtTheRate)
{
    CBoid *boid = Add(0, 3950, 0);
    boid->speed = 200.0f;
    boid->desiredSpeed = 300.0f;
    boid->desiredPitch = 20.0f;
    // With dt 0.05 half of each gap is closed: speed goes from 200 to 250 and pitch from 0 to 10.
    boid->Steer(0.05f);
    EXPECT_NEAR(boid->speed, 250.0f, 1e-3);
    EXPECT_NEAR(boid->pitch, 10.0f, 1e-3);
}

// The table fits v = speed·(sin yaw·cos pitch, sin pitch, cos yaw·cos pitch). Yaw 0 points along
// +z and yaw 90 along +x. At pitch 30, y is 100·0.5 = 50 and the horizontal part is 100·cos 30 =
// 86.6.
TEST_F(BoidTest, VelocityFollowsYawAndPitch)
{
    CBoid *boid = Add(0, 3950, 0);
    boid->speed = 100.0f;
    const struct {
        float yaw, pitch;
        float v[3];
    } cases[] = {
        {0, 0, {0, 0, 100}}, {90, 0, {100, 0, 0}}, {180, 0, {0, 0, -100}}, {-90, 30, {-86.6025f, 50, 0}},
    };
    for (const auto &c : cases) {
        boid->yaw = c.yaw;
        boid->pitch = c.pitch;
        float v[3];
        boid->GetVelocity(v);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(v[axis], c.v[axis], 1e-3) << c.yaw << " " << c.pitch;
    }
}

TEST_F(BoidTest, ANeighbourAheadIsFollowedAtItsSpeedPlus150UpTo350)
{
    const struct {
        float offset[3];
        float otherSpeed;
        bool followed;
        float speed;
        const char *why;
    } cases[] = {
        {{0, 0, 1000}, 150, true, 300, "straight ahead"},
        {{0, 50, 1000}, 150, true, 300, "50 higher: seen through the raw difference"},
        {{0, -50, 1000}, 150, true, 300, "50 lower"},
        {{0, 0, 1000}, 250, true, 350, "never above the maximum speed"},
        {{700, 0, 700}, 150, true, 300, "45 degrees to the right"},
        {{0, 0, -1000}, 150, false, 0, "straight behind is out of view"},
        {{-1000, 0, -10}, 150, false, 0, "a little behind on the left"},
        {{0, 0, 1450}, 150, false, 0, "beyond the follow radius"},
    };
    for (const auto &c : cases) {
        // Each case gets a fresh flock so that birds from earlier cases are not seen as
        // neighbours.
        CBoidSet flock(kBoxMin, kBoxMax);
        auto *self = new CBoid(&flock);
        self->position[0] = 0;
        // Height 3920 keeps the bird inside the box's height range.
        self->position[1] = 3920;
        self->position[2] = 0;
        auto *other = new CBoid(&flock);
        for (int axis = 0; axis < 3; ++axis)
            other->position[axis] = self->position[axis] + c.offset[axis];
        other->speed = c.otherSpeed;
        flock.GetMembers().add_tail(self);
        flock.GetMembers().add_tail(other);
        self->RuleFollow();
        // An unfollowed bird keeps the values it was constructed with, which the test takes to be
        // 200 and 0.
        if (!c.followed) {
            EXPECT_EQ(self->desiredSpeed, 200.0f) << c.why;
            EXPECT_EQ(self->desiredYaw, 0.0f) << c.why;
            continue;
        }
        EXPECT_NEAR(self->desiredSpeed, c.speed, 1e-3) << c.why;
        // 57.29578 converts radians to degrees. The bearing to the bird followed is atan2(dx, dz),
        // which is 45 for the (700, 700) case.
        EXPECT_NEAR(self->desiredYaw, std::atan2(c.offset[0], c.offset[2]) * 57.29578f, 0.5f) << c.why;
        const float distance = std::sqrt(c.offset[0] * c.offset[0] + c.offset[1] * c.offset[1] +
                                         c.offset[2] * c.offset[2]);
        EXPECT_NEAR(self->desiredPitch, std::asin(c.offset[1] / distance) * 57.29578f, 0.1f) << c.why;
    }
}

// The bird at (300, 900) is about 949 away, nearer than the one at 1200. Its speed of 180 plus 150
// gives 330.
TEST_F(BoidTest, FollowTakesTheNearestInView)
{
    CBoid *self = Add(0, 3950, 0);
    Add(0, 3950, 1200, 100);
    Add(300, 3950, 900, 180);
    self->RuleFollow();
    EXPECT_NEAR(self->desiredSpeed, 330.0f, 1e-3);
    EXPECT_NEAR(self->desiredYaw, std::atan2(300.0f, 900.0f) * 57.29578f, 0.5f);
}

// Both a and b lie 1000 away, and a sits 90 degrees to the side yet still counts, so the 60-degree
// cone is measured on heading rather than on bearing. Averaging a and b gives speed (300 + 100) /
// 2 = 200, yaw (40 - 20) / 2 = 10 and pitch (0 + 10) / 2 = 5.
TEST_F(BoidTest, AlignAveragesTheBirdsFlyingAlike)
{
    CBoid *self = Add(0, 3950, 0);
    CBoid *a = Add(1000, 3950, 0, 300);
    a->yaw = 40.0f;
    CBoid *b = Add(-1000, 3950, 0, 100);
    b->yaw = -20.0f;
    b->pitch = 10.0f;
    CBoid *across = Add(0, 3950, 1000, 50);
    across->yaw = 90.0f;  // beyond the 60-degree cone
    CBoid *far = Add(0, 3950, -1300, 50);
    far->yaw = 0.0f;
    // Moving far to x 1000 puts it √(1000² + 1300²) ≈ 1640 from self.
    far->position[0] = 1000;  // 1640 away, beyond the align radius
    self->RuleAlign();
    EXPECT_NEAR(self->desiredSpeed, 200.0f, 1e-3);
    EXPECT_NEAR(self->desiredYaw, 10.0f, 1e-3);
    EXPECT_NEAR(self->desiredPitch, 5.0f, 1e-3);
}

TEST_F(BoidTest, AvoidTurnsAwayFromTheNearestTooClose)
{
    CBoid *self = Add(0, 3950, 0);
    Add(0, 3950, 250, 200);  // half the avoid radius straight ahead
    Add(0, 3950, 400, 300);  // farther, ignored
    // Only the nearest bird within the 500 radius counts, so the one at 400 has no effect on the
    // values expected.
    self->RuleAvoid();
    EXPECT_NEAR(self->desiredYaw, -45.0f, 0.5f);
    EXPECT_NEAR(self->desiredPitch, -45.0f, 0.5f);
    EXPECT_NEAR(self->desiredSpeed, 125.0f, 0.5f);

    CBoid *slow = Add(0, 3950, -100, 100);  // behind, one fifth of the radius
    // The new bird 100 behind is now the nearest. The speed it would produce falls below the
    // minimum and is raised to 100.
    self->RuleAvoid();
    EXPECT_NEAR(self->desiredSpeed, 100.0f, 1e-3) << "never below the minimum speed";
    EXPECT_NEAR(self->desiredYaw, 0.2f * (180.0f - 90.0f), 1.0f);
    (void)slow;
}

TEST_F(BoidTest, ALoneBirdKeepsItsDesiredCourse)
{
    CBoid *self = Add(0, 3950, 0);
    self->desiredSpeed = 222.0f;
    self->desiredYaw = 33.0f;
    self->desiredPitch = 0.0f;
    // With no neighbours the rules leave the desired values alone, and steering at dt 0.05 turns
    // yaw halfway toward 33, to 16.5.
    self->Update(1.0f, 0.05f);
    EXPECT_EQ(self->desiredSpeed, 222.0f);
    EXPECT_EQ(self->desiredYaw, 33.0f);
    EXPECT_NEAR(self->yaw, 16.5f, 1e-3);
}

TEST_F(BoidTest, CoincidingBirdsStayFinite)
{
    // Five birds on one point give every rule neighbours at distance zero. Any unguarded division
    // there would show up as a non-finite value.
    for (int i = 0; i < 5; ++i)
        Add(100, 3950, 100);
    float time = 0.0f;
    for (int step = 0; step < 200; ++step) {
        set.Update(time);
        time += 0.05f;
    }
    TGList<CBoid *> &members = set.GetMembers();
    members.to_head();
    // The list is walked through its cursor, counting down from num() so that each member is read
    // exactly once.
    for (int i = members.num(); i > 0; --i) {
        const CBoid *boid = members.copy_item();
        members.succ();
        for (float value : {boid->position[0], boid->position[1], boid->position[2], boid->speed, boid->yaw,
                            boid->pitch, boid->desiredSpeed, boid->desiredYaw, boid->desiredPitch})
            EXPECT_TRUE(std::isfinite(value));
        EXPECT_GE(boid->yaw, -180.0f);
        EXPECT_LE(boid->yaw, 180.0f);
        EXPECT_GE(boid->pitch, -90.0f);
        EXPECT_LE(boid->pitch, 90.0f);
    }
}

}  // namespace
