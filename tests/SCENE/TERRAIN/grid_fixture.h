#pragma once

#include "DEVICE/d3d8_render.h"
#include "SCENE/TERRAIN/grid_block.h"
#include "SCENE/TERRAIN/RGRID/regular_grid.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>

// An offscreen device, a terrain block on it and a current folder of the test's own.
class GridBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_here = std::make_unique<CurrentDirectory>(m_folder.Path());
        m_device = MakeDevice();
        ASSERT_EQ(m_device->Init(64, 64, 2, 0x88E, nullptr), 1);
        m_block = std::make_unique<CGridBlock>(m_device.get());
    }
    void TearDown() override
    {
        m_block.reset();
        m_device.reset();
        m_here.reset();
    }

    virtual std::unique_ptr<CRendDeviceDX8> MakeDevice() { return std::make_unique<CRendDeviceDX8>(); }

    // A flat terrain of n x n vertices, spacing s, whose heights then follow h(x, z).
    template <class Height>
    void MakeTerrain(int n, float s, Height h)
    {
        ASSERT_EQ(m_block->CreateFlat(s, n, 0, 0.0f), 1);
        t_grid_vertex *vertices = m_block->GetVertices();
        for (int i = 0; i < n * n; ++i)
            vertices[i].y = h(vertices[i].x, vertices[i].z);
        const int pos[2] = {0, 0}, size[2] = {n, n};
        m_block->WriteHeights(pos, size);
    }

    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
    std::unique_ptr<CRendDeviceDX8> m_device;
    std::unique_ptr<CGridBlock> m_block;
};
