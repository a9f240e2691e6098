#pragma once

#include "output_tree.h"
#include "xfile.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// One model file of the tree: its path as the game names it, and how to build the
// model (also used to render pictures of it).
struct t_model_job {
    std::string path;
    std::function<t_x_frame()> build;
};

// A vehicle type of the train catalogue, as its models need it.
struct t_vehicle_type {
    std::string name;
    bool locomotive;
    float length;                     // model units: LENGTH x 10
    float frontAxle, backAxle;        // from the front, model units
    std::vector<std::string> models;  // paths, the closest level of detail first
};

// The vehicle types of a train catalogue, read with the railway's own reader. A
// catalogue that does not read, or that names a model outside "DATA\MODELS\TRAINS\",
// ends the run.
std::vector<t_vehicle_type> ReadVehicleTypes(const std::filesystem::path &catalogue);

// Every model mkdata makes, the vehicles' at the paths their catalogue entries name.
// A vehicle type without a design ends the run.
std::vector<t_model_job> ModelJobs(const std::vector<t_vehicle_type> &vehicles);

// The models and their material textures, vehicles from the source folder's train
// catalogue.
void MakeModels(COutputTree &tree, const std::filesystem::path &sourceFolder);
