#include "sample_scenes.h"

namespace {

// Items: build, repair, activator, stop, bomb, points, time, water, and whether
// points, time and water are given.
constexpr t_level_items kNoLimits = {};

}  // namespace

const std::vector<t_scene_census> &SampleScenes()
{
    static const std::vector<t_scene_census> scenes = {
        // folder, level, to save, service, gates, teleports, bridges, to build, obstacles, items
        {"USER\\EDITOR", false, 1, 0, 0, 0, 0, 0, 0, kNoLimits},
        {"DEMO\\L35", true, 1, 0, 1, 0, 0, 0, 0, kNoLimits},
        {"DEMO\\L36", true, 2, 0, 1, 0, 0, 0, 0, kNoLimits},
        {"DEMO\\L37", true, 3, 0, 1, 0, 2, 0, 0, kNoLimits},
        {"DEMO\\L38", true, 1, 6, 1, 0, 0, 4, 0, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"DEMO\\L39", true, 1, 4, 1, 0, 0, 0, 3, kNoLimits},
        {"DEMO\\L10", true, 1, 3, 1, 6, 0, 0, 0, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    return scenes;
}

std::string SceneFile(const t_scene_census &scene, const char *file)
{
    return std::string("DATA\\SCENES\\") + scene.folder + "\\" + file;
}
