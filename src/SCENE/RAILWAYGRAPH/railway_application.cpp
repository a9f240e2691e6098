#include "SCENE/RAILWAYGRAPH/railway_application.h"

namespace {

constexpr int kDefaultDetailLevel = 4;  // what a fresh configuration starts with

class CSilentApplication : public IRailwayApplication {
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
    int GetDetailLevel() override { return kDefaultDetailLevel; }
    void PostGraphEvent(const t_graph_result *) override {}
};

CSilentApplication s_silentApplication;

}  // namespace

IRailwayApplication *g_RailwayApp = &s_silentApplication;

void SetRailwayApplication(IRailwayApplication *application)
{
    g_RailwayApp = application ? application : &s_silentApplication;
    SetAppServices(application);
}
