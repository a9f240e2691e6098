/*
 * Turns a Direct3D 8 texture stage's colour and alpha operations, with their arguments, into GL
 * texture-environment combiner settings. MakeCombiner looks each operation up in kOps through
 * OpCombiner. Fill then resolves each of the three GL slots to a source with Argument and Source,
 * and to an operand with Operand, once for the colour channel and once for alpha.
 * IsTextureOpDrawable uses the same table to say whether an operation can be drawn. ApplyCombiner
 * writes a finished combiner to the active unit, and operator== compares two combiners field by
 * field.
 */
#include "platform/d3d8/d3d8_combiners.h"

#include "platform/d3d8/d3d8_state_types.h"

namespace platform {

namespace {

// What a combiner argument reads: the stage's first or second argument, or a fixed
// source, and how.
enum t_arg_kind : uint8_t { ARG_NONE, ARG_1, ARG_2, ARG_TEXTURE, ARG_DIFFUSE, ARG_CURRENT, ARG_FACTOR };
// How a slot reads its argument. Operand combines this with the argument's own D3DTA modifier
// bits.
enum t_arg_use : uint8_t { USE_AS_IS, USE_ALPHA, USE_INVERSE, USE_INVERSE_ALPHA };

struct t_arg {
    t_arg_kind kind;
    t_arg_use use;
};

// A GL combine mode, its result scale, and the three GL slots arg0..arg2 in order.
struct t_op_combiner {
    GLint mode;
    GLfloat scale;
    t_arg args[3];
};

constexpr t_arg A1 = {ARG_1, USE_AS_IS};
constexpr t_arg A2 = {ARG_2, USE_AS_IS};
// Fill reads an unused slot as arg1 as is, so GL always gets a valid source. No row using NONE has
// a mode that reads that slot.
constexpr t_arg NONE = {ARG_NONE, USE_AS_IS};

// Indexed by D3DTOP_*; mode 0 marks what the layer does not draw. GL's MODULATE_ADD
// computes arg0 * arg2 + arg1, INTERPOLATE arg0 * arg2 + arg1 * (1 - arg2).
const t_op_combiner kOps[] = {
    {0, 1, {NONE, NONE, NONE}},                                           // 0
    {0, 1, {NONE, NONE, NONE}},                                           // DISABLE
    {GL_REPLACE, 1, {A1, NONE, NONE}},                                    // SELECTARG1
    {GL_REPLACE, 1, {A2, NONE, NONE}},                                    // SELECTARG2
    {GL_MODULATE, 1, {A1, A2, NONE}},                                     // MODULATE
    {GL_MODULATE, 2, {A1, A2, NONE}},                                     // MODULATE2X
    {GL_MODULATE, 4, {A1, A2, NONE}},                                     // MODULATE4X
    {GL_ADD, 1, {A1, A2, NONE}},                                          // ADD
    {GL_ADD_SIGNED, 1, {A1, A2, NONE}},                                   // ADDSIGNED
    {GL_ADD_SIGNED, 2, {A1, A2, NONE}},                                   // ADDSIGNED2X
    {GL_SUBTRACT, 1, {A1, A2, NONE}},                                     // SUBTRACT
    {GL_MODULATE_ADD_ATI, 1, {A2, A1, {ARG_1, USE_INVERSE}}},             // ADDSMOOTH
    {GL_INTERPOLATE, 1, {A1, A2, {ARG_DIFFUSE, USE_ALPHA}}},              // BLENDDIFFUSEALPHA
    {GL_INTERPOLATE, 1, {A1, A2, {ARG_TEXTURE, USE_ALPHA}}},              // BLENDTEXTUREALPHA
    {GL_INTERPOLATE, 1, {A1, A2, {ARG_FACTOR, USE_ALPHA}}},               // BLENDFACTORALPHA
    {GL_MODULATE_ADD_ATI, 1, {A2, A1, {ARG_TEXTURE, USE_INVERSE_ALPHA}}}, // BLENDTEXTUREALPHAPM
    {GL_INTERPOLATE, 1, {A1, A2, {ARG_CURRENT, USE_ALPHA}}},              // BLENDCURRENTALPHA
    {0, 1, {NONE, NONE, NONE}},                                           // PREMODULATE
    {GL_MODULATE_ADD_ATI, 1, {{ARG_1, USE_ALPHA}, A1, A2}},               // MODULATEALPHA_ADDCOLOR
    {GL_MODULATE_ADD_ATI, 1, {A1, {ARG_1, USE_ALPHA}, A2}},               // MODULATECOLOR_ADDALPHA
    {GL_MODULATE_ADD_ATI, 1, {{ARG_1, USE_INVERSE_ALPHA}, A1, A2}},       // MODULATEINVALPHA_ADDCOLOR
    {GL_MODULATE_ADD_ATI, 1, {{ARG_1, USE_INVERSE}, {ARG_1, USE_ALPHA}, A2}}, // MODULATEINVCOLOR_ADDALPHA
    {0, 1, {NONE, NONE, NONE}},                                           // BUMPENVMAP
    {0, 1, {NONE, NONE, NONE}},                                           // BUMPENVMAPLUMINANCE
    {GL_DOT3_RGBA, 1, {A1, A2, NONE}},                                    // DOTPRODUCT3
};
// Operations at or above this count fall back to kPassAlpha. With MODULATE_ADD_ATI, the ADDSMOOTH
// row gives arg2 * (1 - arg1) + arg1, and BLENDTEXTUREALPHAPM gives arg2 * (1 - texture alpha) +
// arg1.
constexpr uint32_t kOpCount = sizeof kOps / sizeof kOps[0];

// What an alpha-disabled stage does: it hands on the alpha it got.
const t_op_combiner kPassAlpha = {GL_REPLACE, 1, {{ARG_CURRENT, USE_AS_IS}, NONE, NONE}};

// Only the selector bits choose the source here; Operand reads the modifier bits.
GLint Source(uint32_t argument)
{
    switch (argument & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
        return GL_PRIMARY_COLOR;
    case D3DTA_TEXTURE:
        return GL_TEXTURE;
    case D3DTA_TFACTOR:
        return GL_CONSTANT;
    default:
        return GL_PREVIOUS;  // unit 0's previous colour is the vertex colour, as D3DTA_CURRENT
    }
}

// ARG_1 and ARG_2 return the stage's argument with its modifier bits. The fixed sources come back
// bare, and ARG_TEXTURE or anything else yields D3DTA_TEXTURE.
uint32_t Argument(const t_arg &arg, uint32_t arg1, uint32_t arg2)
{
    switch (arg.kind) {
    case ARG_1:
        return arg1;
    case ARG_2:
        return arg2;
    case ARG_DIFFUSE:
        return D3DTA_DIFFUSE;
    case ARG_CURRENT:
        return D3DTA_CURRENT;
    case ARG_FACTOR:
        return D3DTA_TFACTOR;
    default:
        return D3DTA_TEXTURE;
    }
}

// Inverse is the exclusive-or of D3DTA_COMPLEMENT and the slot's inversion. For example, ADDSMOOTH
// with arg1 = TEXTURE | COMPLEMENT puts {ARG_1, USE_INVERSE} in slot 2, and the two cancel to
// GL_SRC_COLOR. An alpha channel, ALPHAREPLICATE or an alpha use forces the alpha operands.
GLint Operand(uint32_t argument, t_arg_use use, bool alphaChannel)
{
    bool alpha = alphaChannel || (argument & D3DTA_ALPHAREPLICATE) || use == USE_ALPHA || use == USE_INVERSE_ALPHA;
    bool inverse = ((argument & D3DTA_COMPLEMENT) != 0) != (use == USE_INVERSE || use == USE_INVERSE_ALPHA);
    if (alpha)
        return inverse ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return inverse ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One channel's mode, sources, operands and scale.
void Fill(const t_op_combiner &op, uint32_t arg1, uint32_t arg2, bool alphaChannel, GLint *mode, GLint *sources,
          GLint *operands, GLfloat *scale)
{
    // GL has no dot product for alpha alone; the colour's DOT3_RGBA writes alpha anyway.
    *mode = (alphaChannel && op.mode == GL_DOT3_RGBA) ? GL_MODULATE : op.mode;
    *scale = op.scale;
    for (int i = 0; i < 3; ++i) {
        // An unused slot is filled from A1, so arg1's source and operand appear in all three GL
        // slots.
        const t_arg &arg = op.args[i].kind == ARG_NONE ? A1 : op.args[i];
        uint32_t argument = Argument(arg, arg1, arg2);
        sources[i] = Source(argument);
        operands[i] = Operand(argument, arg.use, alphaChannel);
    }
}

// Mode-0 rows (DISABLE, PREMODULATE, the bump-map operations) and out-of-range values become
// kPassAlpha, which hands on the previous unit's value unchanged.
const t_op_combiner &OpCombiner(uint32_t op)
{
    return op < kOpCount && kOps[op].mode ? kOps[op] : kPassAlpha;
}

}  // namespace

// Scales are compared as exact floats.
bool t_gl_combiner::operator==(const t_gl_combiner &other) const
{
    for (int i = 0; i < 3; ++i) {
        if (rgb_source[i] != other.rgb_source[i] || rgb_operand[i] != other.rgb_operand[i] ||
            alpha_source[i] != other.alpha_source[i] || alpha_operand[i] != other.alpha_operand[i])
            return false;
    }
    return rgb_mode == other.rgb_mode && rgb_scale == other.rgb_scale && alpha_mode == other.alpha_mode &&
           alpha_scale == other.alpha_scale;
}

// DISABLE counts as drawable although its row has mode 0. Other mode-0 rows and values past the
// table do not. The MODULATE_ADD_ATI rows need combine3, and the bool converts to 1 or 0.
int IsTextureOpDrawable(uint32_t op, bool combine3)
{
    if (op == D3DTOP_DISABLE)
        return 1;
    if (op >= kOpCount || !kOps[op].mode)
        return 0;
    return kOps[op].mode != GL_MODULATE_ADD_ATI || combine3;
}

// stageStates is indexed by D3DTSS_*. The colour channel reads COLORARG1/2 and the alpha channel
// ALPHAARG1/2, with alpha operands forced.
t_gl_combiner MakeCombiner(const uint32_t *stageStates)
{
    t_gl_combiner combiner;
    Fill(OpCombiner(stageStates[D3DTSS_COLOROP]), stageStates[D3DTSS_COLORARG1], stageStates[D3DTSS_COLORARG2],
         false, &combiner.rgb_mode, combiner.rgb_source, combiner.rgb_operand, &combiner.rgb_scale);
    Fill(OpCombiner(stageStates[D3DTSS_ALPHAOP]), stageStates[D3DTSS_ALPHAARG1], stageStates[D3DTSS_ALPHAARG2],
         true, &combiner.alpha_mode, combiner.alpha_source, combiner.alpha_operand, &combiner.alpha_scale);
    return combiner;
}

void ApplyCombiner(const t_gl_combiner &combiner)
{
    // GL_COMBINE must be the mode for the combine settings below to take effect.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, combiner.rgb_mode);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, combiner.alpha_mode);
    for (int i = 0; i < 3; ++i) {
        // The slot's enum is SRC0 or OPERAND0 plus i, which relies on GL numbering the three slots
        // consecutively.
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB + i, combiner.rgb_source[i]);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB + i, combiner.rgb_operand[i]);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA + i, combiner.alpha_source[i]);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA + i, combiner.alpha_operand[i]);
    }
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, combiner.rgb_scale);
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, combiner.alpha_scale);
}

}  // namespace platform
