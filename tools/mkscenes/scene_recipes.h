#pragma once

#include <cstdint>
#include <vector>

class CSceneBuilder;

// One sample scene: where it goes, what its info file says and how it is built.
struct t_scene_recipe {
    const char *folder;  // under DATA\SCENES\, in the system's spelling
    unsigned seed;       // of the random generator, before anything is built
    const char *title;
    const char *summary;  // the level-selection screen's line
    std::vector<const char *> description;
    bool pictures;  // a campaign level has its two button pictures
    void (*build)(CSceneBuilder &builder);
};

// The editor's scene first, then the campaign levels in the order of the level table.
const std::vector<t_scene_recipe> &SceneRecipes();

// Each scene's recipe, one file each.
void BuildEditorScene(CSceneBuilder &builder);
void BuildLevel01(CSceneBuilder &builder);
void BuildLevel02(CSceneBuilder &builder);
void BuildLevel03(CSceneBuilder &builder);
void BuildLevel04(CSceneBuilder &builder);
void BuildLevel05(CSceneBuilder &builder);
void BuildLevel06(CSceneBuilder &builder);
void BuildLevel07(CSceneBuilder &builder);
void BuildLevel08(CSceneBuilder &builder);
void BuildLevel09(CSceneBuilder &builder);
void BuildLevel10(CSceneBuilder &builder);
void BuildLevel11(CSceneBuilder &builder);
void BuildLevel12(CSceneBuilder &builder);

// The trains the levels' descriptions call A to D, by their numbers in the levels.
constexpr int32_t kTrainA = 1;
constexpr int32_t kTrainB = 2;
constexpr int32_t kTrainC = 3;
constexpr int32_t kTrainD = 4;
