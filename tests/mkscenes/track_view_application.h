#pragma once

#include "SCENE/RAILWAYGRAPH/railway_application.h"

// The application the drawing tests of the sample scenes give the scene, installed for
// its lifetime: a detail level, and nothing drawn in front of the track but the ground
// and the railway's own bodies.
class CTrackViewApplication : public CSilentRailwayApplication {
public:
    CTrackViewApplication()
    {
        SetRailwayApplication(this);
        for (int which : {kSwitchSky, kSwitchModels, kSwitchTrains, kSwitchFlocks, kSwitchEffectDraw})
            SetRenderSwitch(which, 0);
    }
    ~CTrackViewApplication() override { SetRailwayApplication(nullptr); }
    CTrackViewApplication(const CTrackViewApplication &) = delete;
    CTrackViewApplication &operator=(const CTrackViewApplication &) = delete;

    int GetDetailLevel() override { return detailLevel; }
    int detailLevel = 4;
};
