/*
 * Tests the IAppServices base and how the global g_AppServices is swapped. With nothing installed,
 * the default answers game time from the raw millisecond clock and returns null for the timer
 * system, window and input. CTestServices installs itself for its lifetime, so AddTimer and
 * RemoveTimer reach a manual timer system that only advances when ManualTick is called. The
 * remaining tests check the detail-level distance table, and that an out-of-range level or a timer
 * call with no timer system fails an assertion.
 */
#include "OS/app_services.h"

#include "OS/clocks.h"
#include "timer_test_support.h"

#include <gtest/gtest.h>

namespace {

class CTestServices : public IAppServices {
public:
    CTestServices() { SetAppServices(this); }
    ~CTestServices() override { SetAppServices(nullptr); }
    // Timers then fire only on ManualTick, which keeps the counts exact.
    CTimerSystem *GetTimerSystem() override { return &timers; }

    CManualTimerSystem timers;
};

class CCounter : public CRootObject {
public:
    // Each message raises the count and returns the new value.
    int HandleMessage(t_root_message *) override { return ++count; }
    int count = 0;
};

TEST(AppServices, DefaultsToTheRawClockAndNoApplication)
{
    // GameTime is in seconds, so it must lie between two raw readings scaled from milliseconds.
    double before = GetTimeMs() * 0.001;
    float time = g_AppServices->GameTime();
    double after = GetTimeMs() * 0.001;
    EXPECT_GE(time, static_cast<float>(before));
    EXPECT_LE(time, static_cast<float>(after));
    EXPECT_EQ(g_AppServices->GetTimerSystem(), nullptr);
    EXPECT_EQ(g_AppServices->GetMainWindow(), nullptr);
    EXPECT_EQ(g_AppServices->GetInput(), nullptr);
}

TEST(AppServices, TimersGoToTheApplicationsTimerSystem)
{
    CTestServices services;
    CCounter counter;
    t_timer *timer = g_AppServices->AddTimer(&counter, 50.0f, 0);
    services.timers.ManualTick();
    EXPECT_EQ(counter.count, 1);
    // After RemoveTimer returns 0, a further tick leaves the count at 1.
    EXPECT_EQ(g_AppServices->RemoveTimer(timer), 0);
    services.timers.ManualTick();
    EXPECT_EQ(counter.count, 1);
}

TEST(AppServices, StartsWithTheHighestDetailLevelsDistancesAndNothingHidden)
{
    IAppServices services;
    // The defaults equal level 4's row.
    EXPECT_EQ(services.GetModelViewDistance(), 99999.0f);
    EXPECT_EQ(services.GetShapeViewDistance(), 99999.0f);
    EXPECT_EQ(services.GetFarMeshDistance(), 1500.0f);
    EXPECT_EQ(services.GetHideSwitch(), 0);
    services.SetHideSwitch(7);
    // Like the render switches, 7 reads back as 1.
    EXPECT_EQ(services.GetHideSwitch(), 1);
}

TEST(AppServices, DetailLevelSetsTheViewAndFarMeshDistances)
{
    struct t_case {
        int level;
        float model, shape, farMesh;
    };
    const t_case cases[] = {
        {0, 0.0f, 3000.0f, 0.0f},
        {1, 2500.0f, 3000.0f, 0.0f},
        {2, 3000.0f, 3000.0f, 0.0f},
        {3, 4500.0f, 3000.0f, 1000.0f},
        {4, 99999.0f, 99999.0f, 1500.0f},
    };
    IAppServices services;
    for (const t_case &c : cases) {
        services.SetDetailDistances(c.level);
        EXPECT_EQ(services.GetModelViewDistance(), c.model) << "level " << c.level;
        EXPECT_EQ(services.GetShapeViewDistance(), c.shape) << "level " << c.level;
        EXPECT_EQ(services.GetFarMeshDistance(), c.farMesh) << "level " << c.level;
    }
}

TEST(AppServicesDeathTest, DetailLevelOutsideZeroToFourIsAProgrammingError)
{
    IAppServices services;
    EXPECT_EXIT(services.SetDetailDistances(5), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(services.SetDetailDistances(-1), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST(AppServicesDeathTest, TimersWithoutATimerSystemAreAProgrammingError)
{
    CCounter counter;
    // No CTestServices exists here, so the default services have no timer system to forward to.
    EXPECT_EXIT(g_AppServices->AddTimer(&counter, 50.0f, 0), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(g_AppServices->RemoveTimer(nullptr), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
