#pragma once

#include "image.h"
#include "models.h"
#include "paint_inputs.h"
#include "painted_texture.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// What the editor's pictures of vehicles, houses and trees are rendered from: the
// models mkdata makes, by their paths, and the models' textures by their bare names.
struct t_model_library {
    std::vector<t_vehicle_type> vehicles;
    std::map<std::string, std::function<t_x_frame()>> models;
    std::map<std::string, CImage> textures;
};

// The models of the source folder's train catalogue and of the scenery, with their
// textures painted (on all processors).
t_model_library LoadModelLibrary(const std::filesystem::path &sourceFolder);

// The train editor's locomotives and wagons (entries 82 to 129) and the object
// editor's houses and trees (152 to 197): each model rendered on its icon tile,
// labelled with its name.
bool IsThumbnail(int index);
t_texture PaintThumbnail(int index, t_paint_inputs &inputs);
