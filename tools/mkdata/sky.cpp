/*
 * Generates seven procedural skies and writes them out as sky-box textures. SkyColour works from
 * one style row. It starts with a horizon-to-zenith gradient above and a rippled sea below, then
 * mixes in sun halo, stars, sea glitter, sun disc and clouds, each over the result so far.
 * PaintSkyFace turns every texel of one face into a unit direction through the shared face table.
 * MakeSkies paints all faces of all skies in parallel, then writes the faces, one list per sky and
 * a black texture.
 */
#include "sky.h"

#include "noise.h"
#include "parallel.h"
#include "tga.h"

#include "SCENE/SKYBOX/skybox_faces.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kFaceSide = 512;

// The sun vector need not be unit length, because SkyColour divides by its length.
struct t_sky_style {
    t_rgba zenith, horizon, sea;  // the sea lies below the horizon, all round the land
    float sun[3];        // towards the sun (or moon)
    t_rgba sunColour;
    float sunRadius;     // of the disc, in radians
    float glow;          // strength of the halo around it
    float cloudCover;    // 0 clear .. 1 overcast
    t_rgba cloudLight, cloudShade;
    float stars;         // 0 none .. 1 a clear night
    uint32_t seed;
};

// Row k belongs to sky k + 1. Only sky 5 has stars, and only sky 7 has no sun disc.
const t_sky_style kStyles[kSkyCount] = {
    // 1: clear noon
    {{0.18f, 0.36f, 0.78f, 1}, {0.70f, 0.82f, 0.95f, 1}, {0.10f, 0.32f, 0.50f, 1}, {0.3f, 0.85f, 0.4f},
     {1.0f, 0.98f, 0.90f, 1}, 0.020f, 0.35f, 0.15f, {1, 1, 1, 1}, {0.78f, 0.82f, 0.88f, 1}, 0, 11},
    // 2: fair-weather cumulus
    {{0.20f, 0.40f, 0.80f, 1}, {0.74f, 0.84f, 0.94f, 1}, {0.12f, 0.33f, 0.50f, 1}, {-0.5f, 0.7f, 0.5f},
     {1.0f, 0.97f, 0.88f, 1}, 0.020f, 0.30f, 0.50f, {1, 1, 1, 1}, {0.66f, 0.70f, 0.78f, 1}, 0, 23},
    // 3: evening, low warm sun
    {{0.16f, 0.24f, 0.52f, 1}, {0.98f, 0.66f, 0.40f, 1}, {0.20f, 0.22f, 0.38f, 1}, {0.8f, 0.12f, -0.58f},
     {1.0f, 0.80f, 0.50f, 1}, 0.030f, 0.90f, 0.35f, {1.0f, 0.78f, 0.60f, 1}, {0.46f, 0.36f, 0.44f, 1}, 0, 37},
    // 4: bright day with drifting clouds, the scene's default
    {{0.22f, 0.42f, 0.82f, 1}, {0.76f, 0.86f, 0.96f, 1}, {0.12f, 0.34f, 0.52f, 1}, {0.45f, 0.75f, -0.48f},
     {1.0f, 0.98f, 0.92f, 1}, 0.020f, 0.40f, 0.40f, {1, 1, 1, 1}, {0.72f, 0.76f, 0.84f, 1}, 0, 41},
    // 5: night with a moon
    {{0.01f, 0.02f, 0.06f, 1}, {0.06f, 0.09f, 0.18f, 1}, {0.06f, 0.12f, 0.26f, 1}, {-0.4f, 0.6f, 0.7f},
     {0.90f, 0.92f, 1.0f, 1}, 0.015f, 0.15f, 0.12f, {0.20f, 0.22f, 0.30f, 1}, {0.05f, 0.06f, 0.10f, 1}, 1, 53},
    // 6: hazy morning
    {{0.34f, 0.50f, 0.76f, 1}, {0.92f, 0.88f, 0.80f, 1}, {0.24f, 0.38f, 0.50f, 1}, {-0.85f, 0.25f, -0.45f},
     {1.0f, 0.92f, 0.76f, 1}, 0.025f, 0.70f, 0.25f, {1.0f, 0.96f, 0.90f, 1}, {0.76f, 0.76f, 0.80f, 1}, 0, 67},
    // 7: storm
    {{0.16f, 0.18f, 0.22f, 1}, {0.42f, 0.45f, 0.48f, 1}, {0.14f, 0.22f, 0.30f, 1}, {0.2f, 0.9f, 0.3f},
     {0.60f, 0.62f, 0.64f, 1}, 0.0f, 0.05f, 0.78f, {0.56f, 0.58f, 0.62f, 1}, {0.08f, 0.09f, 0.12f, 1}, 0, 79},
};

// Smoothstep: 0 at or below edge0, 1 at or above edge1, and 3t² - 2t³ between them, so the
// midpoint gives 0.5. The two edges must differ.
float Smooth(float edge0, float edge1, float x)
{
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Cloud density 0..1 where the ray leaves the cloud layer, thinning at the horizon.
float CloudDensity(const t_sky_style &style, const float d[3])
{
    if (d[1] <= 0 || style.cloudCover <= 0)
        return 0;
    // Projects the ray onto a flat cloud layer, so the noise stretches toward the horizon; the
    // +0.12 keeps the scale finite there. At the zenith the scale is about 1.43, and at d[1] =
    // 0.01 it is about 12.3.
    float scale = 1.6f / (d[1] + 0.12f);
    float x = d[0] * scale, z = d[2] * scale;
    float n = FractalNoise(x, z, 0.5f, 6, style.seed) * 0.5f + 0.5f;
    // More cover lowers the threshold. Cover 0.4 gives threshold 0.6, so density ramps up as n
    // goes from 0.55 to 0.85.
    float threshold = 1 - style.cloudCover;
    float density = Smooth(threshold - 0.05f, threshold + 0.25f, n);
    return density * Smooth(0.0f, 0.18f, d[1]);
}

}  // namespace

t_rgba SkyColour(int sky, const float d[3])
{
    // sky must lie in 1..kSkyCount, as it indexes the table directly.
    const t_sky_style &style = kStyles[sky - 1];
    float elevation = d[1];
    t_rgba colour;
    if (elevation >= 0) {
        // The exponent 0.55 makes the colour leave the horizon quickly: elevation 0.25 is already
        // about 47% of the way to the zenith colour.
        colour = Mix(style.horizon, style.zenith, std::pow(elevation, 0.55f));
    } else {
        // The sea: hazy at the horizon, its own colour a few degrees below, rippled.
        float ripple =
            1 + 0.08f * FractalNoise(d[0] * 40 / -elevation, d[2] * 40 / -elevation, 0.5f, 3, style.seed + 3);
        // ripple scales the sea colour around 1 by 0.08 times the noise. The noise coordinates are
        // divided by the depth below the horizon, so ripples shrink toward it as on a flat
        // surface.
        t_rgba sea = {style.sea.r * ripple, style.sea.g * ripple, style.sea.b * ripple, 1};
        // The sea reaches its own colour once the direction is 0.08 below the horizon.
        colour = Mix(style.horizon, sea, Smooth(0.0f, 0.08f, -elevation));
    }

    float length = std::sqrt(style.sun[0] * style.sun[0] + style.sun[1] * style.sun[1] + style.sun[2] * style.sun[2]);
    // Since d is a unit vector, this is the cosine of the angle between d and the sun.
    float towardsSun = (d[0] * style.sun[0] + d[1] * style.sun[1] + d[2] * style.sun[2]) / length;
    // A tight lobe (power 24) plus a broad one (power 4) at half strength. Their sum is capped at
    // 1 on the next line.
    float halo = style.glow * std::pow(std::max(towardsSun, 0.0f), 24.0f) + style.glow * 0.5f * std::pow(std::max(towardsSun, 0.0f), 4.0f);
    colour = Mix(colour, style.sunColour, std::min(halo, 1.0f));

    if (style.stars > 0 && elevation > 0) {
        float s = GradientNoise(d[0] * 260, d[1] * 260, d[2] * 260, style.seed + 7);
        // Only the highest noise values between 0.56 and 0.64 become stars, which leaves sparse
        // points. They fade in between elevations 0.02 and 0.2.
        float star = Smooth(0.56f, 0.64f, s) * style.stars * Smooth(0.02f, 0.2f, elevation);
        colour = Mix(colour, {0.95f, 0.95f, 1.0f, 1}, star);
    }
    if (elevation < 0) {
        // The sun's (or moon's) glitter on the sea, under it.
        float mirrored = (d[0] * style.sun[0] - d[1] * style.sun[1] + d[2] * style.sun[2]) / length;
        colour = Mix(colour, style.sunColour, 0.6f * std::pow(std::max(mirrored, 0.0f), 48.0f));
    }
    if (style.sunRadius > 0) {
        // The disc is solid inside sunRadius and softens out to 1.15 times it. The storm's radius
        // of 0 skips the disc entirely.
        float disc = Smooth(std::cos(style.sunRadius * 1.15f), std::cos(style.sunRadius), towardsSun);
        colour = Mix(colour, style.sunColour, disc);
    }

    float density = CloudDensity(style, d);
    if (density > 0) {
        // The side of a cloud facing the sun is lit; deeper cloud is shaded.
        float lit = std::clamp(0.55f + 0.45f * towardsSun - 0.5f * density, 0.0f, 1.0f);
        t_rgba cloud = Mix(style.cloudShade, style.cloudLight, lit);
        colour = Mix(colour, cloud, density);
    }
    colour.a = 1;
    return colour;
}

CImage PaintSkyFace(int sky, int face, int side)
{
    const t_sky_face &f = kSkyFaces[face];
    CImage image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Texel centres map to -1..1 across the face. The direction is normal + s·uAxis +
            // t·vAxis, normalised on the following lines.
            float s = 2 * (x + 0.5f) / side - 1, t = 2 * (y + 0.5f) / side - 1;
            float d[3];
            for (int k = 0; k < 3; ++k)
                d[k] = f.normal[k] + s * f.uAxis[k] + t * f.vAxis[k];
            float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (float &c : d)
                c /= length;
            image.At(x, y) = SkyColour(sky, d);
        }
    return image;
}

void MakeSkies(COutputTree &tree)
{
    // One slot per sky and face, at index (sky - 1) · kSkyFaceCount + face. Each parallel task
    // fills only its own slot.
    std::vector<std::vector<uint8_t>> faces(kSkyCount * kSkyFaceCount);
    ParallelFor(static_cast<int>(faces.size()), [&](int i) {
        // Integer division recovers the 1-based sky number, and the remainder recovers the face.
        faces[i] = EncodeTga(PaintSkyFace(i / kSkyFaceCount + 1, i % kSkyFaceCount, kFaceSide), false);
    });
    for (int sky = 1; sky <= kSkyCount; ++sky) {
        std::string list;
        for (int face = 0; face < kSkyFaceCount; ++face) {
            std::string name = "sky" + std::to_string(sky) + "_" + kSkyFaces[face].name + ".tga";
            // Face names are separated by spaces, and the last one is followed by CRLF.
            list += name + (face + 1 < kSkyFaceCount ? " " : "\r\n");
            // The tree is written only after ParallelFor returns, in sky order and then face
            // order.
            tree.Write("DATA\\TEXTURES\\SKYBOX\\" + name, faces[(sky - 1) * kSkyFaceCount + face]);
        }
        tree.Write("DATA\\SKYBOXES\\skybox" + std::to_string(sky) + ".txt", list);
    }
    // The sky box loads this with its faces.
    tree.Write("DATA\\TEXTURES\\FX\\black.tga", EncodeTga(CImage(64, 64, {0, 0, 0, 1}), false));
}
