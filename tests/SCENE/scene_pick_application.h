#pragma once

#include "SCENE/RAILWAYGRAPH/recording_doubles.h"

#include <string>
#include <vector>

// The recording application with a pick ray the test sets: every screen point turns
// into that ray (or none while rayOn is false), and the points asked are kept. Sound
// files whose path holds `silentPart` give no sound.
class CPickApplication : public CRecordingApplication {
public:
    int ScreenToRay(int x, int y, float origin[3], float direction[3]) override
    {
        points.push_back({x, y});
        for (int k = 0; k < 3; ++k) {
            origin[k] = rayOrigin[k];
            direction[k] = rayDirection[k];
        }
        return rayOn ? 1 : 0;
    }
    t_sound_handle CreateSound(const char *path, int flag) override
    {
        if (!silentPart.empty() && std::string(path).find(silentPart) != std::string::npos)
            return nullptr;
        return CRecordingApplication::CreateSound(path, flag);
    }

    // A ray straight down onto (x, z) from height y.
    void RayDown(float x, float y, float z)
    {
        const float origin[3] = {x, y, z}, down[3] = {0.0f, -1.0f, 0.0f};
        SetRay(origin, down);
    }
    void SetRay(const float origin[3], const float direction[3])
    {
        for (int k = 0; k < 3; ++k) {
            rayOrigin[k] = origin[k];
            rayDirection[k] = direction[k];
        }
    }

    float rayOrigin[3] = {0.0f, 1000.0f, 0.0f};
    float rayDirection[3] = {0.0f, -1.0f, 0.0f};
    bool rayOn = true;
    std::vector<std::pair<int, int>> points;
    std::string silentPart;
};
