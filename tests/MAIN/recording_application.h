#pragma once

#include "SCENE/RAILWAYGRAPH/railway_application.h"

#include <string>
#include <vector>

// The application services as the pieces of the application see them, writing down
// the loading-screen calls; its game time is whatever the test sets.
class CRecordingApplication : public IRailwayApplication {
public:
    float GameTime() override { return time; }
    void InitLoadingScreen(int stages) override { calls.push_back("init " + std::to_string(stages)); }
    void BeginProgress(const char *, int total, int start) override
    {
        calls.push_back("begin " + std::to_string(total) + " " + std::to_string(start));
    }
    void SetProgress(int value) override { calls.push_back("progress " + std::to_string(value)); }
    void EndProgress() override { calls.push_back("end"); }
    t_sound_handle CreateSound(const char *, int) override { return nullptr; }
    void ReleaseSound(t_sound_handle) override {}
    void SetSoundDistances(t_sound_handle, float, float) override {}
    void SetSoundGain(t_sound_handle, float) override {}
    void SetSoundPosition(t_sound_handle, const float *) override {}
    void SetSoundParam(t_sound_handle, float) override {}
    int PlaySound(t_sound_handle, int, int) override { return 0; }
    int GetDetailLevel() override { return 4; }
    void PostGraphEvent(const t_graph_result *) override {}

    float time = 0.0f;
    std::vector<std::string> calls;
};
