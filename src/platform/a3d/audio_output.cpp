/*
 * Keeps one reference-counted output in a static t_output: the first AcquireAudioOutput opens it
 * and the last ReleaseAudioOutput closes it. Opening takes a test device and context when one is
 * set, else the default sound device, else the silent loopback device, and then makes the context
 * current. Closing destroys only what opening created itself.
 */
#include "platform/a3d/audio_output.h"

#include "platform/a3d/silent_device.h"

#include "COMMON/reporters.h"

#include <AL/al.h>

namespace platform {

namespace {

// One-shot effects pile up (the sound system retires up to 512 in a frame), more than
// OpenAL Soft's default of 256 sources; the music needs one stereo source.
const std::vector<ALCint> kContextAttributes = {ALC_MONO_SOURCES, 1024, ALC_STEREO_SOURCES, 4};

struct t_output {
    int users = 0;
    ALCdevice *device = nullptr;
    ALCcontext *context = nullptr;
    bool owned = false;        // opened here, closed here
    CSilentDevice silent;      // in use when no sound device opened
    ALCdevice *testDevice = nullptr;
    ALCcontext *testContext = nullptr;
    bool failOpenForTests = false;
};

t_output &Output()
{
    // Built on the first call and shared by every function here.
    static t_output output;
    return output;
}

bool OpenSoundDevice(t_output &output)
{
    if (output.failOpenForTests)
        return false;
    output.device = alcOpenDevice(nullptr);
    if (!output.device)
        return false;
    // The shared list is copied and then ends with the 0 that alcCreateContext needs; the silent
    // device adds its own format pairs to it.
    std::vector<ALCint> attributes = kContextAttributes;
    attributes.push_back(0);
    output.context = alcCreateContext(output.device, attributes.data());
    if (!output.context) {
        // The device is closed and nulled when its context fails, so the silent fallback starts
        // from a clean state.
        alcCloseDevice(output.device);
        output.device = nullptr;
        return false;
    }
    return true;
}

bool Open(t_output &output)
{
    // A test device is not owned, so Close leaves it and its context to the caller.
    output.owned = !output.testDevice;
    if (!output.owned) {
        output.device = output.testDevice;
        output.context = output.testContext;
    } else if (!OpenSoundDevice(output)) {
        // Only when the silent device fails as well does opening fail, and the user count then
        // stays at 0.
        if (!output.silent.Open(kContextAttributes))
            return false;
        DebugLog("%s", "No audio device found: sound is silent.");
        output.device = output.silent.Device();
        output.context = output.silent.Context();
    }
    alcMakeContextCurrent(output.context);
    return true;
}

void Close(t_output &output)
{
    // The context stops being current before it can be destroyed.
    alcMakeContextCurrent(nullptr);
    if (output.owned) {
        // A non-null silent device marks the fallback, which has its own thread to stop.
        if (output.silent.Device()) {
            output.silent.Close();
        } else {
            alcDestroyContext(output.context);
            alcCloseDevice(output.device);
        }
    }
    output.device = nullptr;
    output.context = nullptr;
}

}  // namespace

bool AcquireAudioOutput()
{
    t_output &output = Output();
    // Opens only for the first user; after a failure users stays 0, so the next call tries again.
    if (output.users == 0 && !Open(output))
        return false;
    ++output.users;
    return true;
}

void ReleaseAudioOutput()
{
    t_output &output = Output();
    ASSERT(output.users > 0);
    if (--output.users == 0)
        Close(output);
}

int AudioOutputRate()
{
    ALCint rate = 0;
    alcGetIntegerv(Output().device, ALC_FREQUENCY, 1, &rate);
    return rate;
}

void UseAudioOutputForTests(ALCdevice *device, ALCcontext *context)
{
    // Read only when the output opens, so it has no effect while users remain.
    Output().testDevice = device;
    Output().testContext = context;
}

void FailAudioDeviceOpenForTests(bool fail)
{
    Output().failOpenForTests = fail;
}

}  // namespace platform
