#pragma once

#include "MAIN/app_textures.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"

class CRendDevice;

// The application services while scenes are built: silent, at detail level 4, with a
// game clock that stands still, so that nothing the scene does depends on when it runs,
// and with the game's interface textures, which the track, bridges and water are drawn
// with.
class CBuilderApplication : public CSilentRailwayApplication {
public:
    // The one moment every scene is built and pictured at.
    static constexpr float kBuildTime = 1.0f;

    // Loads the textures the game loads, over the device; ReleaseTextures gives them
    // back before the device goes.
    void LoadTextures(CRendDevice *device);
    void ReleaseTextures(CRendDevice *device);

    float GameTime() override { return kBuildTime; }
    t_bitmap *GetAppTexture(int index) override { return m_textures.GetAppTexture(index); }
    t_bitmap *GetCausticTexture(int index) override { return m_textures.GetCausticTexture(index); }

private:
    CAppTextures m_textures;
};
