#pragma once

#include "platform/d3d8/gl_functions.h"

#include <cstdint>

// How a texture stage's operations and arguments become a GL texture-environment
// combiner (GL 1.3 combine and dot3, and ATI_texture_env_combine3 for the operations
// that multiply and add). Used by the device only.

namespace platform {

// One unit's combiner as GL takes it.
struct t_gl_combiner {
    GLint rgb_mode;
    GLint rgb_source[3];
    GLint rgb_operand[3];
    GLfloat rgb_scale;
    GLint alpha_mode;
    GLint alpha_source[3];
    GLint alpha_operand[3];
    GLfloat alpha_scale;

    bool operator==(const t_gl_combiner &other) const;
};

// 1 when the layer draws the texture operation (D3DTOP_*) as a colour or alpha
// operation; the multiply-and-add ones need combine3.
int IsTextureOpDrawable(uint32_t op, bool combine3);

// The combiner of an enabled stage (colour operation not DISABLE), from its
// D3DTSS_* states, indexed by state.
t_gl_combiner MakeCombiner(const uint32_t *stageStates);

// Sets the combiner on the active texture unit.
void ApplyCombiner(const t_gl_combiner &combiner);

}  // namespace platform
