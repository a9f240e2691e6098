/*
 * Paints the procedural textures of the generated models. Paint fills an image texel by texel from
 * a painter function with alpha forced to 1. Bands stacks 32-row strips, one per band index, and
 * AtlasBand gives the texture-coordinate range of one strip. The texel functions mix GrainNoise
 * layers, integer patterns and hashed per-element tones, each noise layer with its own seed so the
 * patterns do not line up. ModelTextures pairs output paths with painting lambdas and adds the
 * lists for houses and trees.
 */
#include "model_textures.h"

#include "models_houses.h"
#include "models_trees.h"
#include "noise.h"

#include <algorithm>
#include <cmath>

// Bare names as materials refer to them; each matches the last part of a path in ModelTextures.
const char *const kTrainTexture = "trains.tga";
const char *const kHouseStoneTexture = "stone.tga";
const char *const kHouseWoodTexture = "wood.tga";
const char *const kFishTexture = "fish.tga";
const char *const kStoneTexture = "kameni.tga";
const char *const kPortalTexture = "portal.tga";
const char *const kFinishTexture = "finish.tga";

namespace {

// Rows per strip in an atlas built by Bands.
constexpr int kTextureBandRows = 32;

using t_painter = std::function<t_rgba(int x, int y)>;

CImage Paint(int width, int height, const t_painter &painter)
{
    CImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            image.At(x, y) = painter(x, y);
            // Alpha is set after the painter, so any alpha it returns is ignored.
            image.At(x, y).a = 1;
        }
    return image;
}

t_rgba ShadeUnclamped(const t_rgba &c, float factor)
{
    // The factor may lift channels above 1; alpha passes through.
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

// Noise of features `scale` texels wide that repeats every `period` texels across and
// down; the scale divides the period.
float GrainNoise(int x, int y, int scale, int period, uint32_t seed, int octaves = 3)
{
    // Coordinates are in feature units (x / scale), and period / scale is the repeat in those
    // units: scale 16 with period 256 repeats every 16.
    return FractalNoise(static_cast<float>(x) / scale, static_cast<float>(y) / scale, 0.5f, octaves, seed,
                        period / scale);
}

// A window of a storey band: frame, four panes, a sill, glass catching the sky.
// (x, y) are texels inside the window's own box of w x h.
bool InWindow(int x, int y, int w, int h, const t_rgba &frame, t_rgba &out)
{
    // Outside its box the window leaves `out` alone and returns false, so the caller paints the
    // wall.
    if (x < 0 || y < 0 || x >= w || y >= h)
        return false;
    // A frame 2 texels wide. The glazing bars are one texel, at x == w / 2 or y == h / 2: for a 24
    // × 22 window, column 12 and row 11.
    bool border = x < 2 || x >= w - 2 || y < 2 || y >= h - 2;
    bool bar = std::abs(x - w / 2) < 1 || std::abs(y - h / 2) < 1;
    if (border || bar) {
        out = frame;
        return true;
    }
    // Brightest (0.6) at x = 0, y = h, falling to 0.25 once x + h - y reaches (w + h) / 1.6.
    float sky = 0.25f + 0.35f * std::clamp(1.0f - (x + (h - y)) / static_cast<float>(w + h) * 1.6f, 0.0f, 1.0f);
    out = {0.16f + sky * 0.5f, 0.22f + sky * 0.6f, 0.30f + sky * 0.7f, 1};
    return true;
}

t_rgba Plaster(int x, int y)
{
    // A coarse layer 16 texels wide plus a fine one 2 wide.
    float n = GrainNoise(x, y, 16, 256, 501) * 0.05f + GrainNoise(x, y, 2, 256, 502, 1) * 0.03f;
    return ShadeUnclamped({0.93f, 0.91f, 0.87f, 1}, 1 + n);
}

t_rgba Brick(int x, int y)
{
    // Courses 4 rows tall, every other one shifted half a 16-texel brick. Mortar is the last row
    // of a course and the last column of a brick: at y = 5 the shift is 8, so x = 7 is mortar.
    int course = y / 4, offset = (course % 2) * 8;
    bool mortar = y % 4 == 3 || (x + offset) % 16 == 15;
    if (mortar)
        return ShadeUnclamped({0.78f, 0.76f, 0.72f, 1}, 1 + GrainNoise(x, y, 2, 256, 511, 1) * 0.05f);
    int brick = ((x + offset) / 16) * 31 + course * 17;
    // The hashed brick index picks a tone between 0.9 and 1.1, steady across each brick.
    float tone = 0.9f + 0.2f * ((brick * 2654435761u >> 24) & 0xFF) / 255.0f;
    return ShadeUnclamped({0.62f, 0.30f, 0.22f, 1}, tone + GrainNoise(x, y, 2, 256, 512, 1) * 0.06f);
}

t_rgba HouseBand(int band, int x, int y)
{
    t_rgba window;
    const t_rgba frame{0.96f, 0.95f, 0.92f, 1};
    switch (band) {
    case kHousePlaster:
        return Plaster(x, y);
    case kHousePlasterWindows:
        // A 24 × 22 window at columns 20..43 of every 64 and rows 5..26, four across the 256-wide
        // band.
        return InWindow(x % 64 - 20, y - 5, 24, 22, frame, window) ? window : Plaster(x, y);
    case kHouseBrick:
        return Brick(x, y);
    case kHouseBrickWindows:
        return InWindow(x % 64 - 20, y - 5, 24, 22, frame, window) ? window : Brick(x, y);
    case kHouseTimber: {
        int board = y % 8;
        // Boards 8 rows tall: row 0 is a dark groove at 0.6, and the rows below brighten by 0.03
        // each.
        float shade = 0.82f + 0.03f * board + GrainNoise(x, y, 8, 256, 521) * 0.05f;
        return ShadeUnclamped({0.92f, 0.90f, 0.86f, 1}, board == 0 ? 0.6f : shade);
    }
    case kHouseShopFront: {
        // Cells 128 wide: a door at columns 10..33 from row 4 down, a 76-wide window from column
        // 44, and the frame colour across rows 0..3.
        int cell = x % 128;
        if (cell >= 10 && cell < 34 && y >= 4) {  // a panelled door
            bool panel = (cell >= 14 && cell < 30) && ((y >= 7 && y < 16) || (y >= 19 && y < 29));
            return panel ? t_rgba{0.36f, 0.20f, 0.12f, 1} : t_rgba{0.46f, 0.27f, 0.16f, 1};
        }
        if (InWindow(cell - 44, y - 4, 76, 22, {0.30f, 0.18f, 0.12f, 1}, window))
            return window;
        return y < 4 ? t_rgba{0.30f, 0.18f, 0.12f, 1} : Plaster(x, y);
    }
    case kHouseRoofTiles: {
        int row = y / 4, u = (x + (row % 2) * 4) % 8;
        // Each 8-texel tile shades by a half sine across it; the last row of a 4-row course is
        // darkened as its lip.
        float curve = std::sin((u + 0.5f) / 8 * kPi);
        float lip = y % 4 == 3 ? 0.7f : 1.0f;
        return ShadeUnclamped({0.66f, 0.27f, 0.17f, 1},
                              (0.75f + 0.3f * curve) * lip + GrainNoise(x, y, 4, 256, 531, 2) * 0.06f);
    }
    case kHouseRoofSlate: {
        int row = y / 4, u = (x + (row % 2) * 6) % 12;
        float edge = (y % 4 == 3 || u == 0) ? 0.65f : 1.0f;
        int slate = ((x + (row % 2) * 6) / 12) * 13 + row * 7;
        // Slates 12 wide, shifted 6 on alternate rows, darkened on the last row and first column,
        // with hashed tones between 0.9 and 1.05.
        float tone = 0.9f + 0.15f * ((slate * 2246822519u >> 24) & 0xFF) / 255.0f;
        return ShadeUnclamped({0.34f, 0.37f, 0.42f, 1}, tone * edge);
    }
    }
    // Band indices outside the cases come out magenta.
    return {1, 0, 1, 1};
}

t_rgba TrainBandTexel(int band, int x, int y)
{
    const t_rgba light{0.95f, 0.95f, 0.94f, 1};
    t_rgba window;
    switch (band) {
    case kTrainPanel: {
        bool seam = x % 64 == 0;
        // Seams every 64 texels; rivets at columns 3 and 61 of each 64, every 6 rows.
        bool rivet = (x % 64 == 3 || x % 64 == 61) && y % 6 == 3;
        return ShadeUnclamped(light, seam ? 0.7f : rivet ? 0.82f : 1 + GrainNoise(x, y, 16, 256, 541) * 0.03f);
    }
    case kTrainWindows:
        // Windows at columns 8..55 of every 64 and rows 6..25.
        if (InWindow(x % 64 - 8, y - 6, 48, 20, {0.80f, 0.80f, 0.80f, 1}, window))
            return window;
        return ShadeUnclamped(light, 1 + GrainNoise(x, y, 16, 256, 542) * 0.03f);
    case kTrainPlanks: {
        bool strap = x % 64 < 3;
        int board = y % 6;
        if (strap)
            return {0.22f, 0.22f, 0.23f, 1};
        return ShadeUnclamped({0.90f, 0.86f, 0.80f, 1},
                              board == 0 ? 0.55f : 0.85f + GrainNoise(x, y * 4, 8, 256, 543) * 0.1f);
    }
    case kTrainRibs: {
        // One cosine cycle per 16 texels, shading between 0.73 and 0.97.
        float rib = std::cos((x % 16) / 16.0f * 2 * kPi);
        return ShadeUnclamped(light, 0.85f + 0.12f * rib);
    }
    case kTrainGrille: {
        int cell = x % 64;
        // A frame 4 columns wide at each side and 3 rows at top and bottom, with a dark slat on
        // every third row inside.
        bool frame = cell < 4 || cell >= 60 || y < 3 || y >= 29;
        if (frame)
            return ShadeUnclamped(light, 0.9f);
        return ShadeUnclamped(light, y % 3 == 0 ? 0.35f : 0.7f);
    }
    case kTrainCoal: {
        float lump = GrainNoise(x, y, 4, 256, 551, 2);
        // Only positive noise brightens, leaving the rest flat black.
        return ShadeUnclamped({0.10f, 0.10f, 0.11f, 1}, 1 + 0.8f * std::max(lump, 0.0f));
    }
    case kTrainLogs: {
        int log = y / 8;
        // Logs 8 rows each, rounded by a half sine across them. The per-log shift of 37 keeps
        // their grain from lining up.
        float across = std::sin(((y % 8) + 0.5f) / 8 * kPi);
        float grain = GrainNoise(x + log * 37, y, 4, 256, 552, 2) * 0.12f;
        return ShadeUnclamped({0.50f, 0.36f, 0.22f, 1}, 0.55f + 0.5f * across + grain);
    }
    case kTrainGravel: {
        float speck = GrainNoise(x, y, 2, 256, 553, 1);
        return ShadeUnclamped({0.62f, 0.58f, 0.52f, 1}, 0.9f + 0.25f * speck);
    }
    }
    return {1, 0, 1, 1};
}

CImage Bands(int width, int count, const std::function<t_rgba(int band, int x, int y)> &band)
{
    // Height is count × 32. The painter gets the band index and the row within the band.
    return Paint(width, count * kTextureBandRows,
                 [&](int x, int y) { return band(y / kTextureBandRows, x, y % kTextureBandRows); });
}

t_rgba Times(const t_rgba &a, const t_rgba &b)
{
    // Multiplies the colour channels; the first colour's alpha is kept.
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a};
}

// Leaf clusters over shadowed depth.
t_rgba FoliageTexel(const t_rgba &leaves, int x, int y)
{
    float clusters = GrainNoise(x, y, 16, 128, 561, 3);
    float leafNoise = GrainNoise(x, y, 4, 128, 562, 2);
    float light = 0.62f + 0.28f * clusters + 0.22f * leafNoise;
    // The brightness factor is clamped to 0.25..1.1.
    return ShadeUnclamped(Times({0.86f, 0.95f, 0.78f, 1}, leaves), std::clamp(light, 0.25f, 1.1f));
}

// Furrows along y, broken by finer grain.
t_rgba Bark(const t_rgba &bark, int x, int y)
{
    // Stretching x by 4 squeezes the noise across, so the furrows run along y.
    float furrows = GrainNoise(x * 4, y, 8, 64, 565, 2);
    float grain = GrainNoise(x, y, 2, 64, 566, 1);
    return ShadeUnclamped(bark, 0.9f + 0.2f * furrows + 0.06f * grain);
}

// Rough stone of that colour, without the markings of the barrier's stone.
t_rgba PlainStone(const t_rgba &stone, int x, int y)
{
    return ShadeUnclamped(stone,
                          0.95f + 0.1f * GrainNoise(x, y, 16, 64, 567, 3) + 0.04f * GrainNoise(x, y, 2, 64, 568, 1));
}

// Planks of that colour running across.
t_rgba Wood(const t_rgba &wood, int x, int y)
{
    float seam = y % 16 == 0 ? 0.75f : 1.0f;
    // A seam row every 16. y × 6 draws the grain out along the planks.
    return ShadeUnclamped(wood, seam * (0.95f + 0.08f * GrainNoise(x, y * 6, 8, 64, 569, 2)));
}

// Each band a fish's side, nose to the right: dark back, pale belly, its kind's
// markings, an eye.
t_rgba FishTexel(int kind, int x, int y)
{
    static const t_rgba kBack[kFishKinds] = {
        {0.25f, 0.32f, 0.36f, 1}, {0.55f, 0.42f, 0.18f, 1}, {0.30f, 0.38f, 0.22f, 1}, {0.60f, 0.22f, 0.16f, 1}};
    static const t_rgba kBelly[kFishKinds] = {
        {0.86f, 0.88f, 0.86f, 1}, {0.95f, 0.86f, 0.56f, 1}, {0.80f, 0.82f, 0.64f, 1}, {0.96f, 0.80f, 0.70f, 1}};
    // 16 rows per fish. The mix starts at across 0.25 and is all belly by 0.875, where (0.875 -
    // 0.25) × 1.6 = 1.
    float across = y / 15.0f;  // 0 on the back, 1 on the belly
    t_rgba c = Mix(kBack[kind], kBelly[kind], std::clamp((across - 0.25f) * 1.6f, 0.0f, 1.0f));
    float u = x / 128.0f;
    switch (kind) {
    case 0:  // silver with a lateral line
        if (y == 8)
            c = ShadeUnclamped(c, 0.7f);
        break;
    case 1:  // dark bars
        // sin(u × 34) repeats about every 23.7 texels across 128, giving about five bars, kept off
        // the belly.
        if (std::sin(u * 34) > 0.55f && across < 0.7f)
            c = ShadeUnclamped(c, 0.6f);
        break;
    case 2:  // spots
        if (GrainNoise(x, y, 2, 128, 571, 1) > 0.35f && across < 0.75f)
            c = ShadeUnclamped(c, 0.55f);
        break;
    case 3:  // a golden stripe
        if (std::abs(y - 7) < 2)
            c = Mix(c, {1.0f, 0.78f, 0.25f, 1}, 0.7f);
        break;
    }
    // The eye is a disc of radius 2.5 at (116, 6), near the nose end.
    if (std::hypot(x - 116.0f, y - 6.0f) < 2.5f)
        c = {0.05f, 0.05f, 0.05f, 1};
    return c;
}

t_rgba Stone(int x, int y)
{
    float body = GrainNoise(x, y, 32, 128, 581, 4);
    // Cracks are thin lines where the noise crosses zero (|n| < 0.03); lichen half-covers wherever
    // another layer exceeds 0.35.
    float crack = std::fabs(GrainNoise(x, y, 16, 128, 582, 2));
    float lichen = GrainNoise(x, y, 8, 128, 583, 2);
    t_rgba c = ShadeUnclamped({0.56f, 0.54f, 0.50f, 1}, 0.95f + 0.25f * body);
    if (crack < 0.03f)
        c = ShadeUnclamped(c, 0.6f);
    if (lichen > 0.35f)
        c = Mix(c, {0.52f, 0.56f, 0.34f, 1}, 0.5f);
    return c;
}

t_rgba Masonry(int x, int y)
{
    // Blocks 64 × 32, every other course shifted half a block, with 2-texel joints.
    int course = y / 32, offset = (course % 2) * 32;
    int bx = (x + offset) % 64, by = y % 32;
    bool joint = bx < 2 || by < 2;
    if (joint)
        return {0.42f, 0.40f, 0.37f, 1};
    int block = ((x + offset) / 64) * 7 + course * 3;
    // Hashed tone between 0.88 and 1.04, darkened to 0.92 within 5 texels of a block's top and
    // left edges.
    float tone = 0.88f + 0.16f * ((block * 2654435761u >> 24) & 0xFF) / 255.0f;
    float edge = (bx < 5 || by < 5) ? 0.92f : 1.0f;
    return ShadeUnclamped({0.66f, 0.62f, 0.55f, 1}, tone * edge + GrainNoise(x, y, 4, 128, 591, 2) * 0.06f);
}

t_rgba Chequer(int x, int y)
{
    // Squares 8 texels wide: eight by eight on the 64-texel texture.
    bool dark = ((x / 8) + (y / 8)) % 2 == 1;
    float cloth = 1 + GrainNoise(x, y, 8, 64, 601, 2) * 0.04f;
    return dark ? ShadeUnclamped({0.08f, 0.08f, 0.09f, 1}, cloth) : ShadeUnclamped({0.97f, 0.97f, 0.95f, 1}, cloth);
}

}  // namespace

t_uv_map AtlasBand(int band, int count, float unitsPerWidth)
{
    // For an atlas from Bands, count × 32 rows tall, the inset is half a texel row: count 4, band
    // 1 gives v from 0.25 + 1/256 to 0.5 - 1/256. Sampling then stays off the neighbouring bands.
    float inset = 1.0f / (count * 64);
    return t_uv_map::Band(static_cast<float>(band) / count + inset, static_cast<float>(band + 1) / count - inset,
                          unitsPerWidth);
}

CImage HouseAtlas(const t_rgba &tint)
{
    // The tint multiplies every band, so a single atlas layout yields differently coloured houses.
    return Bands(256, kHouseBandCount, [&](int band, int x, int y) { return Times(HouseBand(band, x, y), tint); });
}

CImage FoliageTexture(const t_rgba &leaves)
{
    return Paint(128, 128, [&](int x, int y) { return FoliageTexel(leaves, x, y); });
}

CImage BarkTexture(const t_rgba &bark)
{
    return Paint(64, 64, [&](int x, int y) { return Bark(bark, x, y); });
}

std::vector<t_model_texture> ModelTextures()
{
    // Each entry pairs a path with a lambda that paints the image when called. The fish texture
    // stacks one 16-row band per kind.
    std::vector<t_model_texture> textures = {
        {"DATA\\MODELS\\TRAINS\\trains.tga", [] { return Bands(256, kTrainBandCount, TrainBandTexel); }},
        {"DATA\\MODELS\\OBJECTS\\HOUSES\\stone.tga",
         [] { return Paint(64, 64, [](int x, int y) { return PlainStone({0.62f, 0.60f, 0.56f, 1}, x, y); }); }},
        {"DATA\\MODELS\\OBJECTS\\HOUSES\\wood.tga",
         [] { return Paint(64, 64, [](int x, int y) { return Wood({0.42f, 0.26f, 0.16f, 1}, x, y); }); }},
        {"DATA\\MODELS\\MISC\\fish.tga",
         [] { return Paint(128, 16 * kFishKinds, [](int x, int y) { return FishTexel(y / 16, x, y % 16); }); }},
        {"DATA\\MODELS\\FLAGS\\Bariera_kameni\\kameni.tga", [] { return Paint(128, 128, Stone); }},
        {"DATA\\MODELS\\TUNNEL_PORTALS\\portal.tga", [] { return Paint(128, 128, Masonry); }},
        {"DATA\\MODELS\\FLAGS\\Finish\\finish.tga", [] { return Paint(64, 64, Chequer); }},
    };
    // The house and tree entries are moved onto the end, after the fixed ones, in that order.
    for (auto *more : {HouseTextures, TreeTextures})
        for (t_model_texture &texture : more())
            textures.push_back(std::move(texture));
    return textures;
}
