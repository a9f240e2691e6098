#pragma once

#include "image.h"
#include "mesh_shapes.h"

#include <functional>
#include <string>
#include <vector>

// The material textures of the models, each in its models' folder. The houses' and
// the trains' are atlases: stacks of horizontal bands that repeat across the
// texture's width, so a face can repeat a band along u while v stays inside it; the
// models choose bands by these names and map them with AtlasBand. The trains' light
// bands are tinted by their material's colour; the houses' atlas is painted once per
// colour (HouseAtlas). Far meshes are drawn without their
// materials' colours, so a part meant to look the same from afar carries its colour
// in its texture and has a white material.

enum e_house_band {
    kHousePlaster,          // rendered wall, light: takes its atlas's colour
    kHousePlasterWindows,   // a storey of rendered wall with two windows per width quarter
    kHouseBrick,
    kHouseBrickWindows,
    kHouseTimber,           // weatherboards
    kHouseShopFront,        // door and shop windows
    kHouseRoofTiles,
    kHouseRoofSlate,
    kHouseBandCount
};

enum e_train_band {
    kTrainPanel,            // painted steel with panel seams: tinted
    kTrainWindows,          // a row of passenger windows
    kTrainPlanks,           // goods-wagon boards
    kTrainRibs,             // ribbed van side
    kTrainGrille,           // louvres of a locomotive
    kTrainCoal,             // loads seen from above
    kTrainLogs,
    kTrainGravel,
    kTrainBandCount
};

constexpr int kFishKinds = 4;

// Texture names as the materials spell them.
extern const char *const kTrainTexture;   // "trains.tga"
extern const char *const kHouseStoneTexture;  // "stone.tga": the houses' grey stone, tiled
extern const char *const kHouseWoodTexture;   // "wood.tga": the houses' brown wood, tiled
extern const char *const kFishTexture;    // "fish.tga": one band per fish kind
extern const char *const kStoneTexture;   // "kameni.tga": rough stone, tiled
extern const char *const kPortalTexture;  // "portal.tga": dressed masonry, tiled
extern const char *const kFinishTexture;  // "finish.tga": a chequered flag

// Band `band` of `count` (kept half a texel inside its rows), repeated every
// `unitsPerWidth` model units across.
t_uv_map AtlasBand(int band, int count, float unitsPerWidth);

struct t_model_texture {
    std::string path;
    std::function<CImage()> paint;
};

// The houses' atlas times that colour.
CImage HouseAtlas(const t_rgba &tint);
// Foliage of that colour under full light: leaf clusters over shadowed depth.
CImage FoliageTexture(const t_rgba &leaves);
// Bark of that colour: furrows running up the trunk.
CImage BarkTexture(const t_rgba &bark);

// Every model's material textures, as their models name them, the trees' included.
std::vector<t_model_texture> ModelTextures();
