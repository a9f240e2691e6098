/*
 * Bakes two terrain light skins, texel by texel, for a rectangle of texels. GenerateSkin maps each
 * texel to a grid position and asks InterpolateSurface for the surface point and a steepened
 * normal. TexelLight casts two rays towards the light, against the terrain and the current scene's
 * ray tests. The three materials are blended by slope. Skin 0 gets the lit colour with the ground
 * light in its alpha, and skin 1 gets only an alpha for the light from above; unshadowed terms
 * also get Perlin noise.
 */
#include "SCENE/TERRAIN/grid_block.h"

#include "SCENE/EGRID/rgb_grid.h"
#include "SCENE/TERRAIN/gradient_noise.h"
#include "SCENE/TERRAIN/scene_rays.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHighY = 302.5f;     // the high light is tested from above any hill
constexpr float kRaise = 2.5f;       // the ground light is tested from just above the surface
constexpr float kFar = 99999.0f;     // rays towards the light reach past the terrain
constexpr float kHeightScale = 3.0f; // steepens the normals, so slopes show early
constexpr float kNoiseAmount = 1.5f;
constexpr uint32_t kModelLightFlag = 1;  // bit 0 of a model's flags: it lets more light through
constexpr int kTile = 127;              // materials tile every 128 texels

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Truncates towards zero, then clamps, so -0.5 gives 0 and 300.7 gives 255.
uint8_t Byte(float value) { return static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255)); }

// Slope thresholds: 0, 20 and 50 degrees of ground, through acos(1 - sin).
struct t_slope_bands {
    float t0, t1, t2, r01, r12;
};

// Computed once, on first use: t0 = acos(1) = 0, t1 = acos(1 - 0.342) ≈ 0.852 and t2 = acos(1 -
// 0.766) ≈ 1.335 radians, compared against the slope angle acos(|normal y|).
const t_slope_bands &SlopeBands()
{
    static const t_slope_bands bands = [] {
        const float degree = static_cast<float>(M_PI / 180.0);
        t_slope_bands b;
        b.t0 = std::acos(1.0f - std::sin(0.0f));
        b.t1 = std::acos(1.0f - std::sin(20.0f * degree));
        b.t2 = std::acos(1.0f - std::sin(50.0f * degree));
        b.r01 = b.t1 - b.t0;
        b.r12 = b.t2 - b.t1;
        return b;
    }();
    return bands;
}

// Weights of the flat, middle and steep materials; inside a band of unit length.
void SlopeWeights(float slope, float weight[3])
{
    const t_slope_bands &b = SlopeBands();
    weight[0] = weight[1] = weight[2] = 0.0f;
    // A slope of exactly 0, where the normal is straight up or down, takes only the flat material;
    // a slope past t2 takes only the steep one.
    if (slope <= b.t0) {
        weight[0] = 1.0f;
        return;
    }
    if (slope > b.t2) {
        weight[2] = 1.0f;
        return;
    }
    // Within a band the two neighbouring weights ramp linearly: slope 0.4 gives 0.53 flat and 0.47
    // middle before the scaling below.
    if (slope <= b.t1) {
        weight[0] = (b.r01 - (slope - b.t0)) / b.r01;
        weight[1] = (b.r01 - (b.t1 - slope)) / b.r01;
    } else {
        weight[1] = (b.r12 - (slope - b.t1)) / b.r12;
        weight[2] = (b.r12 - (b.t2 - slope)) / b.r12;
    }
    // Scaling to unit length makes mid-band weights sum above 1, so 0.53 and 0.47 become about
    // 0.75 and 0.66.
    const float length = std::sqrt(weight[0] * weight[0] + weight[1] * weight[1] + weight[2] * weight[2]);
    if (length >= 0.00001f)
        for (int k = 0; k < 3; ++k)
            weight[k] /= length;
}

// The material's texel over world offset (a, b); a small material repeats at its side.
const uint8_t *MaterialTexel(const t_skin_material &material, float a, float b)
{
    // The & keeps row and column in 0..127 for any offset, so a material of side 128 or more is
    // read only in its first 128 rows and columns.
    int row = static_cast<int>(a * material.scale) & kTile;
    int column = static_cast<int>(b * material.scale) & kTile;
    // A smaller side wraps again: with side 64, index 100 becomes 36.
    if (material.side <= kTile) {
        row %= material.side;
        column %= material.side;
    }
    // Texels are four bytes, and each row holds side texels.
    return material.pixels + (static_cast<size_t>(row) * material.side + column) * 4;
}

// Light terms in 0..1 for one texel; the shadow flags tell GenerateSkin which terms still take
// noise and which alphas it writes.
struct t_texel_light {
    float high = 0.0f;    // skin 1's term, tested from high above
    float ground = 1.0f;  // skin 0's term, tested from the ground
    bool highShadow = false;
    bool groundShadow = false;
    bool alphaOn = true;  // skin 0 carries the ground term in its alpha
};

t_texel_light TexelLight(CGridBlock &block, const float point[3], const float normal[3], const float light[3],
                         const float raised[3])
{
    t_texel_light result;
    CSceneRays &scene = CurrentSceneRays();
    float hit[3];
    uint32_t flags = 0;

    const float high[3] = {point[0], kHighY, point[2]};
    // The segment runs from the start against the light vector, towards where the light comes
    // from.
    const float highEnd[3] = {high[0] - kFar * light[0], high[1] - kFar * light[1], high[2] - kFar * light[2]};
    // The high term starts as |n·light|, so a normal facing away still counts as lit. A unit
    // normal at 60 degrees to the light gives 0.5, which the final +0.3 makes 0.8.
    result.high = std::fabs(normal[0] * light[0] + normal[1] * light[1] + normal[2] * light[2]);
    // The scene is asked only when the terrain itself leaves the ray clear.
    if (block.HitTest(high, highEnd, 0, hit)) {
        result.high = 0.1f;
        result.highShadow = true;
    } else if (scene.PickModelOnRay(high, highEnd, &flags)) {
        // A model's shade keeps part of the facing term: 0.5 becomes 0.5 × 0.35 + 0.1 = 0.275 for
        // a model with flag bit 0, else about 0.167.
        result.high = result.high * ((flags & kModelLightFlag) ? 0.35f : 0.1333f) + 0.1f;
        result.highShadow = true;
    }

    // The ground ray starts kRaise above the point but aims from the point, so its direction
    // nearly matches the high ray's.
    const float groundEnd[3] = {point[0] - kFar * light[0], point[1] - kFar * light[1], point[2] - kFar * light[2]};
    float secondDistance = 0.0f;
    if (block.HitTest(raised, groundEnd, 0, hit)) {
        result.ground = 0.1f;
        result.groundShadow = true;
        // A terrain hit below y 0 turns the ground alpha off, and GenerateSkin then writes 255.
        result.alphaOn = hit[1] >= 0.0f;
    } else if (scene.PickModelOnRay(raised, groundEnd, &flags)) {
        result.ground = (flags & kModelLightFlag) ? 0.3f : 0.2333f;
        result.groundShadow = true;
    } else if (scene.HitsGraphObject(raised, groundEnd, &secondDistance) && raised[1] < 100.0f &&
               secondDistance > 100.0f) {
        result.ground = 0.1333f;
        result.groundShadow = true;
    }
    // Every term is lifted by 0.3: unshadowed ground stays 1.0, and a terrain shadow of 0.1
    // becomes 0.4.
    result.ground = Clamp01(result.ground + 0.3f);
    result.high = Clamp01(result.high + 0.3f);
    return result;
}

}  // namespace

// Fills columns x0..x1-1 and rows y0..y1-1 of two width × height skins of four-byte texels. Models
// and railway objects shade only while a scene is registered with SetCurrentSceneRays.
void CGridBlock::GenerateSkin(uint8_t *skin0, uint8_t *skin1, int width, int height, const t_skin_material &steep,
                              const t_skin_material &middle, const t_skin_material &flat, const float light[3],
                              int x0, int y0, int x1, int y1)
{
    CRGBGrid lit, shade;
    lit.Init(skin0, 4, width * 4, width, height);
    shade.Init(skin1, 4, width * 4, width, height);
    const t_skin_material *materials[3] = {&flat, &middle, &steep};
    // Gives grid steps per texel: size 10240, width 1024 and spacing 40 give 10 / 40 = 0.25.
    const float kx = (GetSizeX() / static_cast<float>(width)) / GetSpacingX();
    const float kz = (GetSizeZ() / static_cast<float>(height)) / GetSpacingZ();

    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float gx = static_cast<float>(x) * kx;
            // Rows run the other way, so texel row y reads grid row (height - y) × kz.
            const float gz = static_cast<float>(height - y) * kz;
            float point[3], normal[3];
            InterpolateSurface(gx, gz, point, normal, kHeightScale);
            const float raised[3] = {point[0], point[1] + kRaise, point[2]};
            t_texel_light l = TexelLight(*this, point, normal, light, raised);

            float weight[3];
            // The angle lies in 0..π/2, since |normal y| is clamped to 0..1.
            SlopeWeights(std::acos(Clamp01(std::fabs(normal[1]))), weight);
            const float a = gx * GetSpacingX(), b = gz * GetSpacingZ();
            float colour[3] = {};
            for (int m = 0; m < 3; ++m) {
                const uint8_t *texel = MaterialTexel(*materials[m], a, b);
                for (int k = 0; k < 3; ++k)
                    colour[k] += Byte(texel[k] * weight[m]);
            }

            // Noise is sampled at the raised point. Ground starts at 1.0, so unshadowed ground
            // only darkens, by negative noise.
            const float q = kNoiseAmount * PerlinNoise3(raised);
            if (!l.groundShadow)
                l.ground = Clamp01(l.ground + q);
            if (!l.highShadow)
                l.high = Clamp01(l.high + q);

            uint8_t *out = reinterpret_cast<uint8_t *>(lit.Color(x, y));
            for (int k = 0; k < 3; ++k)
                out[k] = Byte(Byte(colour[k]) * l.ground);
            out[3] = l.alphaOn ? Byte(255.0f * l.ground) : 255;
            // Skin 1's colour bytes are left untouched; its alpha is 255 wherever nothing shades
            // the texel from above.
            reinterpret_cast<uint8_t *>(shade.Color(x, y))[3] = l.highShadow ? Byte(255.0f * l.high) : 255;
        }
    }
}
