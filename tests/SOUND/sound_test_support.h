#pragma once

#include "SOUND/sound_system.h"

#include <chrono>
#include <thread>

// A sound system that counts the emitters it releases, Update's among them.
class CountingSoundSystem : public CSoundSystem {
public:
    void ReleaseEmitter(t_sound_emitter *emitter) override
    {
        if (emitter)
            ++released;
        CSoundSystem::ReleaseEmitter(emitter);
    }

    int released = 0;
};

// Runs step every few milliseconds until done() holds; false when it still does not
// after the deadline, which is far beyond what a loaded machine needs.
template <typename Done, typename Step>
bool WaitFor(Done done, Step step, double seconds = 10.0)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Runs step for the given time, whatever happens.
template <typename Step>
void KeepDoing(Step step, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
