#pragma once

#include "SCENE/TERRAIN/RGRID/regular_grid.h"

#include <cmath>
#include <cstdint>
#include <random>

// The tests' grids: 65 x 65 samples, 40 apart, and the two threshold pairs they refine with.
constexpr int kN = 65;
constexpr float kSpacing = 40.0f;
constexpr float kThresholds[2][2] = {{8.0f, 10.0f}, {8.0f, 16.0f}};

// The grid with its private grids readable, and a draw of the level-of-detail values
// as a test sets them (Render computes its own).
class CRegularGridProbe : public CRegularGrid {
public:
    // A terrain of n x n samples, spacing apart, centred on the world origin.
    void InitCentred(int n, float spacing)
    {
        const float half = static_cast<float>(n - 1) * spacing / 2;
        const float origin[3] = {-half, 0.0f, -half};
        Init(n, spacing, origin);
    }

    int N() const { return m_n; }
    int Root() const { return (m_n - 1) / 2; }
    float Spacing() const { return m_spacing; }
    const float *Origin() const { return m_origin; }
    float WorldX(int x) const { return m_origin[0] + static_cast<float>(x) * m_spacing; }
    float WorldZ(int y) const { return m_origin[2] + static_cast<float>(y) * m_spacing; }

    int Lod(int x, int y) { return m_lod(x, y); }
    void SetLod(int x, int y, int value) { m_lod(x, y) = static_cast<uint8_t>(value); }
    int Roughness(int x, int y) { return m_roughness(x, y); }
    void SetRoughness(int x, int y, int value) { m_roughness(x, y) = static_cast<uint8_t>(value); }
    t_rgrid_node Node(int entry) { return m_nodes[entry]; }

    // Draws the whole tree from the level-of-detail values as they stand, unculled.
    void EmitAsIs(IDrawSink *device)
    {
        m_device = device;
        m_format = 0x002;
        m_planeCount = 0;
        const t_box box = {};
        EmitNode(Root(), Root(), Root(), 0, 0, 0, box, 0xFF);
        FlushBatch();
    }
};

// Seeded terrains: hills of a few hundred units with noise on top, amplitude `noise`
// (0 for smooth hills).
inline void FillHills(CRegularGridProbe &grid, unsigned seed, float noise)
{
    std::mt19937 random(seed);
    auto uniform = [&random] { return static_cast<float>(random() % 100000) / 100000.0f; };
    const float phase[4] = {uniform() * 6.28f, uniform() * 6.28f, uniform() * 6.28f, uniform() * 6.28f};
    for (int y = 0; y < grid.N(); ++y)
        for (int x = 0; x < grid.N(); ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(grid.N() - 1) * 6.28f;
            const float v = static_cast<float>(y) / static_cast<float>(grid.N() - 1) * 6.28f;
            grid.Height(x, y) = 200 * std::sin(2 * u + phase[0]) * std::cos(v + phase[1]) +
                                100 * std::sin(5 * v + phase[2]) + 40 * std::cos(7 * u + 3 * v + phase[3]) +
                                noise * (2 * uniform() - 1);
        }
}
