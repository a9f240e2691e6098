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
        {"DEMO\\L01", true, 2, 0, 1, 0, 0, 0, 0, {0, 0, 0, 0, 0, 4, 0, 0, 1, 0, 0}},
        {"DEMO\\L02", true, 3, 1, 1, 0, 0, 0, 0, {0, 0, 0, 2, 0, 6, 300, 0, 1, 1, 0}},
        {"DEMO\\L50", true, 4, 4, 2, 0, 2, 0, 0, {0, 2, 0, 0, 0, 6, 360, 0, 1, 1, 0}},
        {"DEMO\\L14", true, 3, 4, 1, 0, 0, 3, 1, {3, 0, 0, 0, 1, 6, 420, 0, 1, 1, 0}},
        {"DEMO\\L33", true, 3, 1, 1, 2, 0, 0, 0, {0, 0, 1, 0, 0, 5, 200, 150, 1, 1, 1}},
        {"DEMO\\L24", true, 4, 6, 2, 4, 1, 1, 1, {1, 1, 2, 1, 1, 8, 480, 120, 1, 1, 1}},
    };
    return scenes;
}

std::string SceneFile(const t_scene_census &scene, const char *file)
{
    return std::string("DATA\\SCENES\\") + scene.folder + "\\" + file;
}
