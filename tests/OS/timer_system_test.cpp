/*
 * Tests the timer list of CTimerSystem1. It covers how a frequency turns into a whole-tick reload
 * at the set rate, pausing, changing the frequency, receiver timers, jobs that change the list
 * during a tick, and the real timer thread. Most tests use CManualTimerSystem, so every tick comes
 * from ManualTick. g_fired collects user values in firing order, and Run splits them by tick. The
 * thread tests instead wait on an atomic counter that each fired job increments.
 */
#include "OS/timer_system.h"

#include "support/captured_log.h"
#include "timer_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Timer jobs write down which user value fired, in order.
std::vector<int> g_fired;

void Record(int user)
{
    g_fired.push_back(user);
}

class TimerTicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fired.clear();
        // Rate 25: every reload checked in these tests follows from it.
        ASSERT_EQ(m_timers.Init(25), 1);
    }

    // The users fired by each of `ticks` ticks.
    std::vector<std::vector<int>> Run(int ticks)
    {
        std::vector<std::vector<int>> fired;
        for (int i = 0; i < ticks; ++i) {
            g_fired.clear();
            m_timers.ManualTick();
            fired.push_back(g_fired);
        }
        return fired;
    }

    CManualTimerSystem m_timers;
};

TEST_F(TimerTicks, AtRate25EachFrequencyFiresEveryWholeNumberOfTicks)
{
    struct {
        float frequency;
        int32_t reload;
    } const cases[] = {{50.0f, 0}, {25.0f, 1}, {10.0f, 2}, {5.0f, 5}, {1000.0f, 0}};
    for (const auto &row : cases)
        EXPECT_EQ(m_timers.AddTimer(Record, row.frequency, static_cast<int>(row.frequency))->item.reload, row.reload);

    using Fired = std::vector<int>;
    EXPECT_EQ(Run(10), (std::vector<Fired>{{50, 25, 1000}, {50, 25, 10, 1000}, {50, 25, 1000},
                                           {50, 25, 10, 1000}, {50, 25, 5, 1000}, {50, 25, 10, 1000},
                                           {50, 25, 1000}, {50, 25, 10, 1000}, {50, 25, 1000},
                                           {50, 25, 10, 5, 1000}}));
}

TEST_F(TimerTicks, APausedTimerKeepsItsCount)
{
    t_timer *timer = m_timers.AddTimer(Record, 5.0f, 5);  // every fifth tick
    Run(3);
    m_timers.PauseTimer(timer);
    EXPECT_EQ(Run(20), std::vector<std::vector<int>>(20));
    // Paused for 20 ticks, the count stays where three ticks left it: 5 - 3 = 2. So after resuming
    // it fires on the second tick.
    EXPECT_EQ(timer->item.countdown, 2);
    m_timers.ResumeTimer(timer);
    EXPECT_EQ(Run(2), (std::vector<std::vector<int>>{{}, {5}}));
}

TEST_F(TimerTicks, ANewFrequencyRestartsTheCount)
{
    t_timer *timer = m_timers.AddTimer(Record, 5.0f, 7);
    Run(4);
    // 25 / 12.5 gives reload 2, counted from the change. The old count would have fired on the
    // very next tick, but the timer fires on the second.
    m_timers.SetTimerFrequency(timer, 12.5f);  // every second tick, counted from now
    EXPECT_EQ(Run(2), (std::vector<std::vector<int>>{{}, {7}}));
}

TEST_F(TimerTicks, AFrequencyFarBelowTheRateIsClampedToTheLongestCount)
{
    // 25 / 1e-30 is far beyond int32, and 25 / denorm_min is infinite. Both are clamped to
    // INT32_MAX instead of wrapping.
    EXPECT_EQ(m_timers.AddTimer(Record, 1e-30f, 0)->item.reload, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(m_timers.AddTimer(Record, std::numeric_limits<float>::denorm_min(), 0)->item.reload,
              std::numeric_limits<int32_t>::max());
}

class CReceiver : public CRootObject {
public:
    int HandleMessage(t_root_message *message) override
    {
        // Records each message and returns 1 as handled.
        messages.push_back({message->code, message->data});
        return 1;
    }
    std::vector<std::pair<int32_t, intptr_t>> messages;
};

TEST_F(TimerTicks, AReceiverTimerGetsCodeZeroWithItsUserValue)
{
    CReceiver receiver;
    m_timers.AddTimer(&receiver, 50.0f, 1);
    Run(2);
    // Each tick delivers code 0, with the timer's user value 1 as data.
    EXPECT_EQ(receiver.messages, (std::vector<std::pair<int32_t, intptr_t>>{{0, 1}, {0, 1}}));
}

// Jobs that change the list from inside the tick.
CTimerSystem1 *g_system = nullptr;
t_timer *g_self = nullptr;
t_timer *g_other = nullptr;
int g_leftAfterRemove = -1;

void RemoveSelf(int user)
{
    g_fired.push_back(user);
    // Keeps RemoveTimer's answer for its own timer, which is the number of timers left.
    g_leftAfterRemove = g_system->RemoveTimer(g_self);
}

void RemoveOther(int user)
{
    g_fired.push_back(user);
    // Removes g_other only once, then clears it so later ticks do not remove that timer again.
    if (g_other)
        g_system->RemoveTimer(g_other);
    g_other = nullptr;
}

void AddAnother(int user)
{
    g_fired.push_back(user);
    // Adds a new timer with user value user + 100 on every call.
    g_system->AddTimer(Record, 50.0f, user + 100);
}

TEST_F(TimerTicks, AJobMayRemoveItsOwnTimerOrALaterOne)
{
    g_system = &m_timers;
    m_timers.AddTimer(Record, 50.0f, 1);
    g_self = m_timers.AddTimer(RemoveSelf, 50.0f, 2);
    m_timers.AddTimer(RemoveOther, 50.0f, 3);
    g_other = m_timers.AddTimer(Record, 50.0f, 4);
    m_timers.AddTimer(Record, 50.0f, 5);

    // In one tick, timer 2 removes itself and timer 3 removes timer 4 before it runs. Timer 4
    // never fires but 5 still does, and five minus one leaves four.
    EXPECT_EQ(Run(1), (std::vector<std::vector<int>>{{1, 2, 3, 5}}));
    EXPECT_EQ(g_leftAfterRemove, 4);
    EXPECT_EQ(Run(1), (std::vector<std::vector<int>>{{1, 3, 5}}));
}

TEST_F(TimerTicks, ATimerAddedByAJobStartsAtTheNextTick)
{
    g_system = &m_timers;
    t_timer *adder = m_timers.AddTimer(AddAnother, 50.0f, 1);
    // The timer added during this tick does not fire in it. With the adder removed, the next tick
    // fires only the added timer, 101.
    EXPECT_EQ(Run(1), (std::vector<std::vector<int>>{{1}}));
    m_timers.RemoveTimer(adder);
    EXPECT_EQ(Run(1), (std::vector<std::vector<int>>{{101}}));
}

TEST_F(TimerTicks, RemoveAnswersHowManyAreLeftAndDoneDeletesTheRest)
{
    t_timer *first = m_timers.AddTimer(Record, 50.0f, 1);
    m_timers.AddTimer(Record, 50.0f, 2);
    t_timer *third = m_timers.AddTimer(Record, 50.0f, 3);
    // RemoveTimer answers how many timers are left, 3 to 2 to 1. Done then deletes timer 2 and
    // answers 0, so the next tick fires nothing.
    EXPECT_EQ(m_timers.RemoveTimer(third), 2);
    EXPECT_EQ(m_timers.RemoveTimer(first), 1);
    EXPECT_EQ(Run(1), (std::vector<std::vector<int>>{{2}}));
    EXPECT_EQ(m_timers.Done(), 0);
    EXPECT_EQ(Run(1), (std::vector<std::vector<int>>{{}}));
}

TEST(TimerSystem, TheFlagAndTheTickingStateAreTheOwnersToRead)
{
    CManualTimerSystem timers;
    timers.SetFlag();
    timers.ClearFlag();
    EXPECT_EQ(timers.IsTicking(), 0);
    // The job is a lambda without captures so it can pass as a plain function. The statics give it
    // the system and a place to write its answer.
    static CManualTimerSystem *s_timers;
    static int s_ticking;
    s_timers = &timers;
    timers.AddTimer([](int) { s_ticking = s_timers->IsTicking(); }, 50.0f, 0);
    timers.ManualTick();
    // IsTicking is 1 only while a tick is running its jobs.
    EXPECT_EQ(s_ticking, 1);
    EXPECT_EQ(timers.IsTicking(), 0);
}

// The real timer thread.

std::atomic<int> g_threadTicks{0};

void CountTick(int)
{
    ++g_threadTicks;
}

TEST(TimerThread, TicksOnItsOwnThreadUntilDoneAndNeverAfter)
{
    g_threadTicks = 0;
    {
        CTimerSystem1 timers;
        timers.AddTimer(CountTick, 50.0f, 0);
        // Init starts the thread. After three ticks, Done must stop it: no tick may arrive in the
        // next 200 ms. Once the first instance is destroyed, a new one can Init.
        ASSERT_EQ(timers.Init(25), 1);
        EXPECT_TRUE(WaitForCount(g_threadTicks, 3));
        timers.Done();
        int atDone = g_threadTicks.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(g_threadTicks.load(), atDone);
    }
    // Once done, another instance may run.
    CTimerSystem1 next;
    EXPECT_EQ(next.Init(25), 1);
}

TEST(TimerThread, ARateAbove1000StartsButNeverTicks)
{
    g_threadTicks = 0;
    CTimerSystem1 timers;
    timers.AddTimer(CountTick, 1e6f, 0);
    // Init(2000) succeeds, yet no tick fires in 200 ms, even for a timer at 1e6.
    EXPECT_EQ(timers.Init(2000), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(g_threadTicks.load(), 0);
}

TEST(TimerThread, ASecondInstanceIsRefusedAndChangesNothing)
{
    g_threadTicks = 0;
    CTimerSystem1 first;
    first.AddTimer(CountTick, 50.0f, 0);
    ASSERT_EQ(first.Init(25), 1);
    CTimerSystem1 second;
    t_timer *timer = second.AddTimer(Record, 50.0f, 0);
    {
        CapturedLog log;
        // The second instance is refused with this exact log line, and calling Init again on the
        // running instance is refused too.
        EXPECT_EQ(second.Init(10), 0);
        EXPECT_EQ(log.str(), "CTimerSystem1::Init():: timer system : mutiple instances\n");
        EXPECT_EQ(first.Init(25), 0);  // nor again on the one that runs
    }
    // The refused instance never got a rate, so its timer's reload truncates to 0.
    EXPECT_EQ(timer->item.reload, 0);  // the rate is still unset: -1 / 50
    int before = g_threadTicks.load();
    EXPECT_TRUE(WaitForCount(g_threadTicks, before + 2));
    // Done on the refused instance leaves the running thread ticking.
    second.Done();  // does not stop the one that runs
    before = g_threadTicks.load();
    EXPECT_TRUE(WaitForCount(g_threadTicks, before + 2));
}

TEST(TimerSystemDeathTest, ARateBelowOneOrAFrequencyNotAboveZeroIsAProgrammingError)
{
    // Rates 0 and -25 fail an assertion. So do frequencies 0, negative, NaN and minus infinity, in
    // both AddTimer and SetTimerFrequency. All exit with code 255.
    EXPECT_EXIT(CTimerSystem1().Init(0), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(CTimerSystem1().Init(-25), ::testing::ExitedWithCode(255), "ASSERTION failed");
    const float frequencies[] = {0.0f, -50.0f, std::nanf(""), -std::numeric_limits<float>::infinity()};
    for (float frequency : frequencies) {
        EXPECT_EXIT(CTimerSystem1().AddTimer(Record, frequency, 0), ::testing::ExitedWithCode(255),
                    "ASSERTION failed")
            << frequency;
        EXPECT_EXIT(
            {
                CTimerSystem1 timers;
                timers.SetTimerFrequency(timers.AddTimer(Record, 50.0f, 0), frequency);
            },
            ::testing::ExitedWithCode(255), "ASSERTION failed")
            << frequency;
    }
}

}  // namespace
