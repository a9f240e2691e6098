#pragma once

#include "OS/app_services.h"

// What the railway uses of the application and the running game module, behind one
// program-wide pointer, on top of the services the engine platform uses. Until the
// application installs itself the services are silent: no progress display, no sound
// (handle 0), detail level 4 and no game module.

struct t_graph_result;
struct t_sound_emitter;

// A sound emitter of the sound system; 0 when there is none.
typedef t_sound_emitter *t_sound_handle;

class IRailwayApplication : public IAppServices {
public:
    // The loading screen: a text with a progress value from start towards total.
    virtual void BeginProgress(const char *text, int total, int start) = 0;
    virtual void SetProgress(int value) = 0;
    virtual void EndProgress() = 0;

    // A sound made from the wave file at path; 0 when sound is off or the file cannot
    // be opened. Every other sound operation ignores handle 0.
    virtual t_sound_handle CreateSound(const char *path, int flag) = 0;
    virtual void ReleaseSound(t_sound_handle sound) = 0;
    virtual void SetSoundDistances(t_sound_handle sound, float minimum, float maximum) = 0;
    virtual void SetSoundGain(t_sound_handle sound, float gain) = 0;
    // Moves the sound to the world position (x, y, z).
    virtual void SetSoundPosition(t_sound_handle sound, const float position[3]) = 0;
    // The emitter's further one-value setting.
    virtual void SetSoundParam(t_sound_handle sound, float value) = 0;
    // Plays the sound (looped when loop is non-zero) or, with play 0, stops it; 0
    // when sound is off.
    virtual int PlaySound(t_sound_handle sound, int play, int loop) = 0;

    // The graphics detail level, 0 (lowest) to 4.
    virtual int GetDetailLevel() = 0;

    // Sends game event 200 carrying the result to the running game module, which
    // reads the record during the call only; nothing when no module runs.
    virtual void PostGraphEvent(const t_graph_result *result) = 0;
};

// The services while no application is installed: no progress display, no sound,
// detail level 4, no game module. Doubles and tools derive from it and override what
// they need.
class CSilentRailwayApplication : public IRailwayApplication {
public:
    void BeginProgress(const char *, int, int) override {}
    void SetProgress(int) override {}
    void EndProgress() override {}
    t_sound_handle CreateSound(const char *, int) override { return nullptr; }
    void ReleaseSound(t_sound_handle) override {}
    void SetSoundDistances(t_sound_handle, float, float) override {}
    void SetSoundGain(t_sound_handle, float) override {}
    void SetSoundPosition(t_sound_handle, const float *) override {}
    void SetSoundParam(t_sound_handle, float) override {}
    int PlaySound(t_sound_handle, int, int) override { return 0; }
    int GetDetailLevel() override { return 4; }
    void PostGraphEvent(const t_graph_result *) override {}
};

// The application services; never null.
extern IRailwayApplication *g_RailwayApp;

// Installs the application's services, also as the platform's (g_AppServices); null
// puts the silent ones back.
void SetRailwayApplication(IRailwayApplication *application);
