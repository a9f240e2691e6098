#pragma once

// The program's one audio output, shared by the sound effects and the music and counted
// by its users. The first user opens it and makes its context current for every thread;
// the last one closes it. Without a sound device the output is a silent device that
// plays in real time into nothing, so sources still advance and finish and the game
// runs the same, unheard. Main thread only.

#include <AL/alc.h>

namespace platform {

// False only when not even the silent device opens (OpenAL itself is unusable).
bool AcquireAudioOutput();
void ReleaseAudioOutput();

// The mixing rate of the open output, in frames a second.
int AudioOutputRate();

// For tests. UseAudioOutputForTests: the next opening takes this device and context
// (a loopback device the test renders itself) instead of opening one, and the last
// release leaves them to the caller; null, null returns to normal opening.
// FailAudioDeviceOpenForTests: the sound device refuses to open, as on a machine
// without one.
void UseAudioOutputForTests(ALCdevice *device, ALCcontext *context);
void FailAudioDeviceOpenForTests(bool fail);

}  // namespace platform
