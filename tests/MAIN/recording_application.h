#pragma once

#include "SCENE/RAILWAYGRAPH/railway_application.h"

#include <string>
#include <vector>

// The application services as the pieces of the application see them, writing down
// the loading-screen calls; its game time is whatever the test sets.
class CRecordingApplication : public CSilentRailwayApplication {
public:
    float GameTime() override { return time; }
    void InitLoadingScreen(int stages) override { calls.push_back("init " + std::to_string(stages)); }
    void BeginProgress(const char *, int total, int start) override
    {
        calls.push_back("begin " + std::to_string(total) + " " + std::to_string(start));
    }
    void SetProgress(int value) override { calls.push_back("progress " + std::to_string(value)); }
    void EndProgress() override { calls.push_back("end"); }

    float time = 0.0f;
    std::vector<std::string> calls;
};
