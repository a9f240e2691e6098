#pragma once

#include "image.h"
#include "mesh_math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A model as the X text format holds it: a tree of frames, each with its placement
// and its meshes. Meshes keep positions (with their texture coordinates and vertex
// colours) and normals in two lists, each with its own triangle indices. Triangles
// are clockwise seen from the front, in the game's left-handed, y-up space.

struct t_x_material {
    t_rgba diffuse;              // alpha is the material's opacity
    float power = 0;             // specular exponent
    t_vec3 specular{0, 0, 0};
    t_vec3 emissive{0, 0, 0};
    std::string texture;         // a bare file name in the model's folder; empty for none
};

using t_x_triangle = std::array<uint32_t, 3>;

struct t_x_mesh {
    std::string name;
    std::vector<t_vec3> positions;
    std::vector<t_vec2> uvs;        // one per position, or none
    std::vector<t_rgba> colours;    // one per position, or none
    std::vector<t_x_triangle> triangles;
    std::vector<t_vec3> normals;
    std::vector<t_x_triangle> normalTriangles;  // one per triangle, into normals
    std::vector<int> triangleMaterials;         // one per triangle, into materials
    std::vector<t_x_material> materials;
};

struct t_x_frame {
    std::string name;
    t_placement placement;       // of the frame's contents in its parent's space
    std::vector<t_x_mesh> meshes;
    std::vector<t_x_frame> children;
};

// One triangle of a model as the game places it (every frame's placement applied),
// for drawing pictures of the model: corners clockwise seen from the front.
struct t_model_triangle {
    t_vec3 positions[3];
    t_vec3 normals[3];
    t_vec2 uvs[3];
    t_rgba colours[3];           // white where the mesh has no vertex colours
    const t_x_material *material;  // points into the model it came from
};

// Every triangle of the model, mesh by mesh, frames depth first.
std::vector<t_model_triangle> ModelTriangles(const t_x_frame &root);

// The model as an X text file ("xof 0302txt 0032"), every real with a decimal point.
// A mesh must be consistent (every index in range, one normal triangle and one
// material per triangle); an inconsistent one ends the run.
std::string EncodeXFile(const t_x_frame &root);
