#pragma once

#include "xfile.h"

#include <map>
#include <string>

// A small software renderer for the pictures of models in the editor's lists: an
// orthographic view, a depth buffer, diffuse light from above the viewer's left
// shoulder, four samples a pixel.

struct t_model_view {
    t_vec3 towardsEye;  // from the model towards the viewer
    float cutBelow;     // nothing under this height is drawn: plinths stay in the ground
};

// The model fitted into width x height pixels (its proportions kept), alpha being its
// coverage. Materials are coloured by their diffuse colour, the vertex colours and
// their texture, looked up by its bare name among the textures given (a texture that
// is not there leaves the colour alone).
CImage RenderModel(const t_x_frame &model, const std::map<std::string, CImage> &textures, const t_model_view &view,
                   int width, int height);
