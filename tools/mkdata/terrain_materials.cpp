/*
 * Paints the 26 terrain tiles, one table row each. Every texel starts as a mix of the row's dark
 * and light colours driven by broad and fine TileNoise; the row's pattern then lays cells, cracks,
 * rows or speckles over it, drawing on the accent colour. PaintTerrainMaterial turns an entry
 * index into a row and a seed and calls Texel once per pixel centre, so each texel depends only on
 * its position, the row and the seed.
 */
#include "terrain_materials.h"

#include "cell_noise.h"
#include "draw.h"
#include "noise.h"

#include "COMMON/angles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaterialSide = 128;

enum class Pattern { Soil, Grass, GrassEarth, Flowers, Stones, Rock, Cracks, Rows, Snow, Leaves };

struct t_material {
    Pattern pattern;
    int dark, light, accent;
    float grain;  // strength of the finest noise
    float cells;  // cells across the tile for the patterns built of cells
};

// Row n is entry 219 + n; the three colours are 0xRRGGBB values read through Rgb, and Soil and
// Snow rows never read cells.
const t_material kMaterials[26] = {
    {Pattern::Soil, 0xB89C6C, 0xE2CFA0, 0xF2E4C0, 0.35f, 32},         // 0 sand
    {Pattern::Grass, 0x7E7438, 0xC4B26A, 0xDCCC88, 0.3f, 64},         // 1 dry grass
    {Pattern::Flowers, 0x4A7428, 0x86AE48, 0xF4E070, 0.3f, 16},       // 2 meadow in flower
    {Pattern::Soil, 0x3A2A1E, 0x664C36, 0x7A5E44, 0.3f, 32},          // 3 dark soil
    {Pattern::Stones, 0x66625A, 0xA8A298, 0x4A443C, 0.2f, 32},        // 4 gravel
    {Pattern::GrassEarth, 0x527C2A, 0x8AB04A, 0x8A6A46, 0.3f, 64},    // 5 grass with earth
    {Pattern::Soil, 0x3A5624, 0x6E8E3A, 0x88A850, 0.25f, 32},         // 6 moss
    {Pattern::Grass, 0x497626, 0x86B044, 0xB2CC62, 0.3f, 64},         // 7 grass
    {Pattern::Leaves, 0x46361F, 0x765A34, 0xA8642C, 0.25f, 16},       // 8 forest floor
    {Pattern::Rock, 0x66645F, 0xA6A29A, 0x4E4C48, 0.25f, 6},          // 9 rock
    {Pattern::Stones, 0x7A7674, 0xC0BAB4, 0x3E3A38, 0.45f, 64},       // 10 granite
    {Pattern::Rock, 0x744430, 0xB07A56, 0x5A3424, 0.25f, 6},          // 11 red cliff
    {Pattern::Snow, 0xC8D4E4, 0xFFFFFF, 0xE8F0FA, 0.1f, 8},           // 12 snow
    {Pattern::Cracks, 0x88B0CC, 0xD0E4F2, 0xF4FAFF, 0.15f, 5},        // 13 ice
    {Pattern::Soil, 0x44352A, 0x6E5838, 0x8A7A5E, 0.2f, 16},          // 14 mud
    {Pattern::Cracks, 0x985A3A, 0xC88058, 0x5A301E, 0.2f, 7},         // 15 clay
    {Pattern::Stones, 0x7A746A, 0xBCB4A6, 0x5A4E40, 0.2f, 12},        // 16 pebbles
    {Pattern::Flowers, 0x464A2C, 0x6E6A3E, 0xA060A8, 0.3f, 24},       // 17 heather
    {Pattern::Grass, 0x3A8429, 0x78C24C, 0x9CDA6A, 0.3f, 64},         // 18 lush grass
    {Pattern::Cracks, 0x8A7050, 0xC0A078, 0x4E3A26, 0.2f, 9},         // 19 cracked earth
    {Pattern::Rock, 0xA8A292, 0xDCD6C6, 0x8C8676, 0.2f, 5},           // 20 limestone
    {Pattern::Rock, 0x2A2A2C, 0x5A5A5C, 0x1A1A1C, 0.25f, 7},          // 21 basalt
    {Pattern::Soil, 0x948058, 0xB8A27A, 0xC8B48C, 0.25f, 32},         // 22 wet sand
    {Pattern::Rows, 0x553C28, 0x86663E, 0x3E2A1A, 0.3f, 8},           // 23 ploughed field
    {Pattern::Leaves, 0x54402A, 0x8A6A3A, 0x6E4A22, 0.3f, 40},        // 24 pine needles
    {Pattern::Grass, 0x2A4A1E, 0x56783A, 0x6E8E48, 0.3f, 64},         // 25 dark grass
};

t_rgba Texel(const t_material &m, float x, float y, uint32_t seed)
{
    t_rgba dark = Rgb(m.dark), light = Rgb(m.light), accent = Rgb(m.accent);
    float broad = TileNoise(x, y, kMaterialSide, 4, 4, seed);
    float fine = TileNoise(x, y, kMaterialSide, 64, 2, seed + 1);
    // E.g. broad and fine both 0 give shade 0.5, halfway between dark and light; grain sets how
    // far the fine noise moves it.
    float shade = Clamp01(0.5f + 0.35f * broad + m.grain * fine);
    t_rgba c = Mix(dark, light, shade);
    // Truncated to a whole count; every row's value is whole already.
    int cells = static_cast<int>(m.cells);
    auto cell = [&](uint32_t salt) {
        return CellNoise(x * cells / kMaterialSide, y * cells / kMaterialSide, cells, cells, seed + salt);
    };
    switch (m.pattern) {
    case Pattern::Soil:
        // Accent shows only where this noise exceeds 0.2 (0.2 x 1.5 - 0.3 = 0), and covers at most
        // 60 percent.
        c = Mix(c, accent, Clamp01(TileNoise(x, y, kMaterialSide, 16, 3, seed + 2) * 1.5f - 0.3f) * 0.6f);
        break;
    case Pattern::Grass:
    case Pattern::GrassEarth:
    case Pattern::Flowers: {
        // Tufts: each small cell a clump, lit at its tip and dark at its root.
        t_cell_sample tuft = cell(3);
        // blade is 1 where tuft.f1 is 0 and falls to 0 once it reaches 0.625; it both tints toward
        // the accent and brightens.
        float blade = Clamp01(1 - tuft.f1 * 1.6f);
        c = Shade(Mix(c, accent, blade * 0.45f * CellTone(tuft.id)), 0.75f + 0.4f * blade);
        if (m.pattern == Pattern::GrassEarth) {
            float patch = TileNoise(x, y, kMaterialSide, 4, 4, seed + 4) + 0.25f * fine;
            // Earth begins where patch drops below 0.05 and is full by about -0.117 (0.05 - 1/6).
            float earth = Clamp01((0.05f - patch) * 6);
            t_rgba soil = Mix(accent, Shade(accent, 1.3f), Clamp01(0.5f + fine));
            c = Mix(c, soil, earth);
        }
        if (m.pattern == Pattern::Flowers) {
            t_cell_sample bloom = CellNoise(x * 16 / kMaterialSide, y * 16 / kMaterialSide, 16, 16, seed + 5);
            // Only cells whose second tone is below 0.55 bloom; in them the petal is full while
            // bloom.f1 is at most 0.0975 and gone by 0.16.
            float petal = Clamp01((0.16f - bloom.f1) * 16) * (CellTone(bloom.id, 1) < 0.55f ? 1.0f : 0.0f);
            c = Mix(c, Shade(accent, 0.85f + 0.3f * CellTone(bloom.id, 2)), petal);
        }
        break;
    }
    case Pattern::Stones: {
        t_cell_sample stone = cell(6);
        // A small f2 - f1 draws the accent between stones; from 0.25 up the stone's own colour
        // shows fully.
        float edge = Clamp01((stone.f2 - stone.f1) * 4);
        float round = Clamp01(1 - stone.f1);
        // Unlike the other patterns, the base colour is replaced here by a tone chosen per stone.
        c = Mix(dark, light, Clamp01(CellTone(stone.id) * 0.7f + 0.3f * shade));
        c = Shade(c, 0.7f + 0.4f * round);
        c = Mix(accent, c, edge);
        break;
    }
    case Pattern::Rock: {
        // Ridged noise for the rock's grain; warped cells for its faces and crevices.
        float ridge = 1 - std::abs(TileNoise(x, y, kMaterialSide, 8, 4, seed + 7));
        // Shifting the cell lookup by 14 times the noise bends the cell borders into irregular
        // faces.
        float wx = x + 14 * TileNoise(x, y, kMaterialSide, 4, 3, seed + 20),
              wy = y + 14 * TileNoise(x, y, kMaterialSide, 4, 3, seed + 21);
        t_cell_sample face = CellNoise(wx * cells / kMaterialSide, wy * cells / kMaterialSide, cells, cells, seed + 8);
        float crevice = Clamp01((face.f2 - face.f1) * 6);
        c = Mix(dark, light, Clamp01(0.2f + 0.55f * ridge * ridge + 0.25f * CellTone(face.id) + 0.2f * fine));
        c = Mix(accent, c, 0.5f + 0.5f * crevice);
        break;
    }
    case Pattern::Cracks: {
        t_cell_sample plate = cell(9);
        // The factor 14 keeps cracks thin: the plate colour is full once f2 - f1 reaches 1/14.
        float crack = Clamp01((plate.f2 - plate.f1) * 14);
        c = Shade(c, 0.9f + 0.2f * CellTone(plate.id));
        c = Mix(accent, c, crack);
        break;
    }
    case Pattern::Rows: {
        // With m.cells whole, the sine runs whole cycles across the 128-texel side, e.g. 8 furrows
        // for the ploughed field, so rows meet at the tile edges; broad shifts their phase so they
        // waver.
        float furrow = 0.5f + 0.5f * std::sin(y / kMaterialSide * m.cells * kTwoPi + 0.6f * broad);
        c = Mix(accent, c, 0.35f + 0.65f * furrow);
        c = Shade(c, 0.85f + 0.3f * Clamp01(fine + 0.5f));
        break;
    }
    case Pattern::Snow:
        c = Mix(c, accent, Clamp01(0.5f + TileNoise(x, y, kMaterialSide, 32, 2, seed + 10)));
        break;
    case Pattern::Leaves: {
        t_cell_sample leaf = cell(11);
        float lamina = Clamp01((0.45f - leaf.f1) * 4);
        // Each leaf picks, by its cell tone, a colour between the accent and a fixed colour mixed
        // half into light.
        t_rgba tint = Mix(accent, Mix(light, Rgb(0xC08A3A), 0.5f), CellTone(leaf.id));
        c = Mix(c, tint, lamina * 0.8f);
        c = Shade(c, 0.75f + 0.35f * Clamp01(leaf.f2 - leaf.f1));
        break;
    }
    }
    // Alpha is set to 1 whatever the mixes did, as the tiles carry full alpha.
    c.a = 1;
    return c;
}

}  // namespace

bool IsTerrainMaterial(int index)
{
    // 26 entries, one per table row.
    return index >= 219 && index <= 244;
}

t_texture PaintTerrainMaterial(int index, t_paint_inputs &)
{
    int number = index - 219;
    const t_material &material = kMaterials[number];
    CImage image(kMaterialSide, kMaterialSide);
    for (int y = 0; y < kMaterialSide; ++y)
        for (int x = 0; x < kMaterialSide; ++x)
            image.At(x, y) = Texel(material, x + 0.5f, y + 0.5f, 900u + static_cast<uint32_t>(number) * 17u);
    return {image, true};
}
