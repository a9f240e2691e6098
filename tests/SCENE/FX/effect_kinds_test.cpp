/*
 * Checks the particle behaviour of the ten effect kinds the manager creates. It covers how many
 * particles the first update emits at each detail level, how often bursts repeat, how smoke grows
 * and then fades, launch speeds and motion under acceleration, bounding boxes, and the reuse of
 * retired particle records. Each test sets the detail level through m_services, then creates and
 * updates effects on the FxTest fixture, whose seeded generator repeats the same random launches
 * on every run. Update takes an absolute game time counted from kStart and then a frame step, and
 * each effect is removed from the manager when the test is done with it.
 */
#include "fx_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

// One row per kind; the test indexes byLevel by the detail level it sets, so only levels 0 to 4
// are covered.
struct t_burst_case {
    const char *kind;
    int byLevel[5];  // particles after the first update at detail 0..4
};

// Levels 0 and 1 give equal counts in every row, and the two smoke kinds emit only at levels 3 and
// 4.
const t_burst_case kBursts[] = {
    {"fireworks", {250, 250, 250, 250, 250}}, {"smoke", {0, 0, 0, 1, 1}},
    {"smoke2", {0, 0, 0, 1, 1}},             {"teleport", {250, 250, 200, 500, 1000}},
    {"puff", {150, 150, 100, 200, 250}},     {"explosion", {100, 100, 25, 50, 100}},
    {"sphere", {250, 250, 200, 500, 1000}},  {"sphere2", {250, 250, 200, 500, 1000}},
    {"cone", {8, 8, 12, 16, 24}},            {"gate", {10, 10, 10, 10, 10}},
};

// A fresh effect per kind and level keeps earlier bursts out of the count, and Remove keeps the
// manager's list from growing over the 50 rounds.
TEST_F(FxTest, FirstUpdateEmitsTheKindsBurstForTheDetailLevel)
{
    for (const t_burst_case &burst : kBursts) {
        for (int level = 0; level <= 4; ++level) {
            m_services.level = level;
            CParticleEffect *effect = Create(*m_fx, burst.kind);
            ASSERT_NE(effect, nullptr);
            effect->SetPosition(10, 50, 20);
            effect->Update(kStart, 0.0f);
            EXPECT_EQ(effect->GetParticleCount(), burst.byLevel[level]) << burst.kind << " at detail " << level;
            m_fx->Remove(effect);
        }
    }
}

struct t_interval_case {
    const char *kind;
    float interval;  // seconds between bursts
};

TEST_F(FxTest, BurstsComeAtTheKindsInterval)
{
    // smoke2, sphere2 and gate have no row here.
    const t_interval_case cases[] = {
        {"fireworks", 3.5f}, {"smoke", 0.2f}, {"teleport", 2.0f}, {"puff", 2.0f},
        {"explosion", 2.0f}, {"sphere", 2.0f}, {"cone", 0.05f},
    };
    for (const t_interval_case &c : cases) {
        CParticleEffect *effect = Create(*m_fx, c.kind);
        effect->SetPosition(0, 500, 0);
        effect->Update(kStart, 0.0f);
        const int first = effect->GetParticleCount();
        // At 0.9 of the interval nothing new is emitted and nothing has died, so for fireworks the
        // count at 3.15 s is still the first 250.
        effect->Update(kStart + c.interval * 0.9f, 0.0f);
        EXPECT_EQ(effect->GetParticleCount(), first) << c.kind;
        effect->Update(kStart + c.interval * 1.01f, 0.0f);
        // Exactly twice the first burst just past the interval, for example 500 fireworks at 3.535
        // s, which also requires none of the first burst to have expired yet.
        EXPECT_EQ(effect->GetParticleCount(), 2 * first) << c.kind;
        m_fx->Remove(effect);
    }
}

TEST_F(FxTest, SmokeBelowDetailThreeEmitsNothingWhileItsParticlesFadeOut)
{
    for (const char *kind : {"smoke", "smoke2"}) {
        // At level 3 each smoke burst is one puff every 0.2 s, so the ten updates of the first
        // second build about five puffs; the assertion asks for at least 4.
        m_services.level = 3;
        CParticleEffect *effect = Create(*m_fx, kind);
        float time = kStart;
        for (; time < kStart + 1.0f; time += 0.1f)
            effect->Update(time, 0.1f);
        int count = effect->GetParticleCount();
        ASSERT_GE(count, 4) << kind;
        // Level 2 emits no smoke, so from here on the count can only fall as puffs fade out.
        m_services.level = 2;
        // Smoke grows 10 a second up to 80 or 120, then loses 100 alpha a second.
        for (; time < kStart + 20.0f; time += 0.1f) {
            effect->Update(time, 0.1f);
            EXPECT_LE(effect->GetParticleCount(), count) << kind;
            count = effect->GetParticleCount();
        }
        // Nineteen seconds leaves room for the slower kind: smoke2 grows from 20 to 120 in 10 s,
        // then its alpha of 255 is spent in about 2.6 s.
        EXPECT_EQ(count, 0) << kind;
        m_fx->Remove(effect);
    }
}

TEST_F(FxTest, SmokeGrowsToItsLargestSizeThenThinsOut)
{
    struct t_case {
        const char *kind;
        float birthSize, largest;
        uint32_t color;
    };
    for (const t_case &c : {t_case{"smoke", 10, 80, 0xFF808080}, t_case{"smoke2", 20, 120, 0xFF3C3222}}) {
        m_services.level = 4;
        CParticleEffect *effect = Create(*m_fx, c.kind);
        effect->Update(kStart, 0.0f);
        // At level 4 the first update emits a single puff, so the head of the live list is that
        // puff.
        const t_particle *particle = effect->GetParticleSystem()->live_list;
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->size, c.birthSize);
        EXPECT_EQ(particle->color, c.color);
        // The puff rises at between 50 and 50.5 units a second.
        EXPECT_GE(particle->velocity[1], 50.0f);
        EXPECT_LE(particle->velocity[1], 50.5f);
        // No more puffs: the first is followed alone, in frames of 1 s.
        m_services.level = 0;
        float time = kStart;
        // With 1 s frames smoke reaches 80 from 10 in 7 updates, and its alpha stays at full
        // throughout the growth.
        while (particle->size < c.largest) {
            time += 1.0f;
            effect->Update(time, 1.0f);
            EXPECT_EQ(particle->color >> 24, 0xFFu) << c.kind;
        }
        // The size stops exactly at the largest value rather than overshooting it.
        EXPECT_EQ(particle->size, c.largest) << c.kind;
        effect->Update(time + 0.5f, 0.5f);
        EXPECT_EQ(particle->size, c.largest) << c.kind;
        // Half a second at 100 alpha a second removes 50, so the alpha byte ends below 206 while
        // the colour bytes stay as they were.
        EXPECT_LT(particle->color >> 24, 0xFFu - 49) << c.kind;
        EXPECT_EQ(particle->color & 0xFFFFFF, c.color & 0xFFFFFF) << c.kind;
        m_fx->Remove(effect);
    }
}

TEST_F(FxTest, TeleportBurstAtDetailFourIsAThousandAndNoBurstReachesTheLimit)
{
    // The detail level is left at its default of 4, so the teleport burst is 1000.
    CParticleEffect *effect = m_fx->NewTeleport(nullptr);
    EXPECT_EQ(effect->GetParticleSystem()->limit, 10000);
    effect->Update(kStart, 0.0f);
    EXPECT_EQ(effect->GetParticleCount(), 1000);

    CParticleEffect *limited = m_fx->NewSphere(nullptr);
    // With the limit at 600, the sphere's burst of 1000 stops at 599, and the second burst 2 s
    // later adds nothing.
    limited->GetParticleSystem()->limit = 600;
    limited->Update(kStart, 0.0f);
    EXPECT_EQ(limited->GetParticleCount(), 599);
    limited->Update(kStart + 2.0f, 0.0f);
    EXPECT_EQ(limited->GetParticleCount(), 599);
}

// The heights of the first burst after half a second: y0 + vy0 t + a t^2 / 2, with the
// vertical speed vy0 + a t, and x and z moving at their start speed.
TEST_F(FxTest, GateParticlesFallAndFireworksRise)
{
    struct t_case {
        const char *kind;
        float halfAcceleration;
    };
    // The half accelerations of -49 and +49 mean gate sparks accelerate downwards at 98 units per
    // second squared and fireworks upwards at the same rate.
    for (const t_case &c : {t_case{"gate", -49.0f}, t_case{"fireworks", 49.0f}}) {
        CParticleEffect *effect = Create(*m_fx, c.kind);
        effect->SetPosition(30, 400, -70);
        effect->Update(kStart, 0.0f);
        const float t = 0.5f;
        // Positions follow the 0.5 s since birth, while fade follows the 0.01 s step alone, which
        // gives 1 - 0.002 = 0.998.
        effect->Update(kStart + t, 0.01f);
        int checked = 0;
        ForEachParticle(effect, [&](const t_particle &p) {
            // Only particles of the first burst are checked; for fireworks, with their 3.5 s
            // interval, no second burst exists yet.
            if (p.birth_time != kStart)
                return;
            ++checked;
            EXPECT_EQ(p.start_position[1], 400.0f);
            EXPECT_NEAR(p.position[0], 30 + p.start_velocity[0] * t, 1e-3f);
            EXPECT_NEAR(p.position[2], -70 + p.start_velocity[2] * t, 1e-3f);
            EXPECT_NEAR(p.position[1], 400 + p.start_velocity[1] * t + c.halfAcceleration * t * t, 1e-3f);
            EXPECT_NEAR(p.velocity[1], p.start_velocity[1] + 2 * c.halfAcceleration * t, 1e-3f);
            EXPECT_NEAR(p.fade, 1.0f - 0.01f * 0.2f, 1e-6f);
        });
        // The checked count equals the level-4 burst size of each kind.
        EXPECT_EQ(checked, std::string(c.kind) == "gate" ? 10 : 250) << c.kind;
        m_fx->Remove(effect);
    }
}

// Random launch speeds stay inside their cones: horizontal at most H sin 45 degrees,
// vertical from 0 to V.
TEST_F(FxTest, LaunchSpeedsStayInTheirCones)
{
    struct t_case {
        const char *kind;
        float horizontal, vertical;
    };
    const t_case cases[] = {{"fireworks", 85, 240}, {"teleport", 225, 440}, {"puff", 385, 140},
                            {"explosion", 400, 200}, {"gate", 25, 200}};
    for (const t_case &c : cases) {
        CParticleEffect *effect = Create(*m_fx, c.kind);
        effect->Update(kStart, 0.0f);
        float largestHorizontal = 0.0f, largestVertical = 0.0f;
        ForEachParticle(effect, [&](const t_particle &p) {
            const float horizontal = std::hypot(p.velocity[0], p.velocity[2]);
            EXPECT_LE(horizontal, c.horizontal * 0.70711f + 1e-3f) << c.kind;
            EXPECT_GE(p.velocity[1], 0.0f) << c.kind;
            EXPECT_LE(p.velocity[1], c.vertical) << c.kind;
            largestHorizontal = std::max(largestHorizontal, horizontal);
            largestVertical = std::max(largestVertical, p.velocity[1]);
        });
        // The largest speeds must pass half of each bound, so the launches really spread through
        // their cones instead of clustering near zero.
        EXPECT_GT(largestHorizontal, c.horizontal * 0.5f) << c.kind;
        EXPECT_GT(largestVertical, c.vertical * 0.5f) << c.kind;
        m_fx->Remove(effect);
    }
}

TEST_F(FxTest, SphereAndConeParticlesLeaveAtSpeedOneHundred)
{
    CParticleEffect *sphere = m_fx->NewSphere(nullptr);
    // The cone takes its colour by pointer; the cone given null draws particles of colour 0.
    const int red = 0x00FF0000;
    CParticleEffect *cone = m_fx->NewCone(&red);
    CParticleEffect *black = m_fx->NewCone(nullptr);
    for (CParticleEffect *effect : {sphere, cone, black}) {
        effect->Update(kStart, 0.0f);
        ForEachParticle(effect, [](const t_particle &p) {
            // Each speed is 100 to within 100/256.
            EXPECT_NEAR(std::hypot(p.velocity[0], p.velocity[1], p.velocity[2]), 100.0f, 100.0f / 256);
        });
    }
    ForEachParticle(cone, [](const t_particle &p) {
        // Cone particles travel level, with no vertical speed, and carry the given colour
        // unchanged.
        EXPECT_EQ(p.velocity[1], 0.0f);
        EXPECT_EQ(p.color, 0x00FF0000u);
    });
    ForEachParticle(black, [](const t_particle &p) { EXPECT_EQ(p.color, 0u); });
    // The sphere spreads at 2.5 times its speed.
    sphere->Update(kStart + 0.2f, 0.0f);
    ForEachParticle(sphere, [](const t_particle &p) {
        EXPECT_NEAR(p.position[1], p.start_position[1] + 0.5f * p.start_velocity[1], 1e-3f);
    });
}

// A teleport far from the origin swirls around its own emitter.
TEST_F(FxTest, TeleportSwirlsAroundItsEmitter)
{
    CParticleEffect *effect = m_fx->NewTeleport(nullptr);
    effect->SetPosition(20000, 300, -15000);
    effect->Update(kStart, 0.0f);
    effect->Update(kStart + 1.0f, 0.0f);
    ForEachParticle(effect, [](const t_particle &p) {
        // That comes to 315 units from the emitter on each horizontal axis.
        const float reach = 225 * 1.4f;  // the horizontal speed's cone, swirled out by 40 %
        EXPECT_LE(std::fabs(p.position[0] - 20000), reach);
        EXPECT_LE(std::fabs(p.position[2] + 15000), reach);
    });
}

// Box equality is exact, so each effect's box is its live particles' tightest bounds with no
// padding; frames without particles are skipped because there is nothing to compare.
TEST_F(FxTest, EveryBoxHoldsItsLiveParticlesExactly)
{
    for (const t_creator &creator : Creators()) {
        CParticleEffect *effect = creator.make(*m_fx);
        effect->SetPosition(100, 50, -200);
        for (int frame = 0; frame < 60; ++frame) {
            effect->Update(kStart + 0.05f * frame, 0.05f);
            if (effect->GetParticleCount() == 0)
                continue;
            float min[3] = {1e30f, 1e30f, 1e30f}, max[3] = {-1e30f, -1e30f, -1e30f};
            ForEachParticle(effect, [&](const t_particle &p) {
                for (int i = 0; i < 3; ++i) {
                    min[i] = std::min(min[i], p.position[i]);
                    max[i] = std::max(max[i], p.position[i]);
                }
            });
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(effect->GetBoxMin()[i], min[i]) << creator.name << " frame " << frame;
                EXPECT_EQ(effect->GetBoxMax()[i], max[i]) << creator.name << " frame " << frame;
            }
        }
        m_fx->Remove(effect);
    }
}

TEST_F(FxTest, RetiredParticlesAreReusedAndTheLiveCountMatchesTheList)
{
    CParticleEffect *effect = m_fx->NewGate(nullptr);
    effect->SetPosition(0, 10, 0);
    // That is 200 updates over 20 s; without reuse at 10 sparks an update, 2000 records would
    // exist.
    for (int frame = 0; frame < 200; ++frame)
        effect->Update(kStart + 0.1f * frame, 0.1f);
    int listed = 0, spare = 0;
    ForEachParticle(effect, [&](const t_particle &) { ++listed; });
    for (const t_particle *p = effect->GetParticleSystem()->spare_list; p; p = p->next)
        ++spare;
    EXPECT_EQ(listed, effect->GetParticleCount());
    // Gate sparks live under 2 s at 10 an update, so far fewer than 2000 records exist.
    EXPECT_LT(listed + spare, 300);
    // Retired sparks wait on the spare list.
    EXPECT_GT(spare, 0);
}

}  // namespace
