#pragma once

#include "SCENE/level_items.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// What each sample scene must hold, as the level table describes it: the scene
// directory under DATA\SCENES\, and for a campaign level its census.
struct t_scene_census {
    const char *folder;
    bool level;  // a campaign level, with its pictures
    int trainsToSave;
    int serviceTrains;
    int gates;
    int teleports;   // pieces; two make a pair
    int bridges;     // built bridges with a lifetime
    int toBuild;     // pieces a builder lays
    int obstacles;   // barred pieces (marker 11)
    t_level_items items;
};

// The scenes built so far, the editor's first, the levels in campaign order.
const std::vector<t_scene_census> &SampleScenes();

// "DATA\SCENES\<folder>\<file>" in the system's spelling.
std::string SceneFile(const t_scene_census &scene, const char *file);

// Tests name a scene by its folder, and a parameterised test by the folder's last name.
inline void PrintTo(const t_scene_census &scene, std::ostream *out)
{
    *out << scene.folder;
}
inline std::string SceneTestName(const ::testing::TestParamInfo<t_scene_census> &info)
{
    std::string name = info.param.folder;
    return name.substr(name.rfind('\\') + 1);
}
