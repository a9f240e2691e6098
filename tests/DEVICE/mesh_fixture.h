#pragma once

#include "draw_fixture.h"

#include "DEVICE/mesh_server.h"
#include "support/captured_log.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"
#include "support/x_fixtures.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

// A 64 x 64 device and a folder of model files, current for the test.
class MeshTest : public DrawTest {
protected:
    void SetUp() override
    {
        m_here = std::make_unique<CurrentDirectory>(m_folder.Path());
        DrawTest::SetUp();
        m_server = m_device->GetMeshServer();
        ASSERT_NE(m_server, nullptr);
    }
    void TearDown() override
    {
        DrawTest::TearDown();
        m_here.reset();
    }

    void Write(const std::string &name, const std::string &bytes) { m_folder.Write(name, bytes); }

    // A texture of one colour, given as 0xAARRGGBB.
    void WriteTexture(const std::string &name, uint32_t argb)
    {
        std::vector<uint8_t> bgra;
        for (int i = 0; i < 4; ++i)
            bgra.insert(bgra.end(), {static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8),
                                     static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 24)});
        Write(name, fixtures::Tga32(2, 2, bgra));
    }

    // A quad over the whole screen: its left half has material 0 with a red texture and
    // white vertices, its right half material 1 without texture and blue vertices.
    t_mesh_ref *LoadTwoMaterialQuad()
    {
        using namespace fixtures;
        WriteTexture("MODELS/red.tga", 0xFFFF0000);
        std::vector<t_xyz> positions;
        for (float left : {-1.0f, 0.0f})
            for (float y : {-1.0f, 1.0f})
                for (float x : {left, left + 1})
                    positions.push_back({x, y, 0.5f});
        const std::array<float, 4> white = {1, 1, 1, 1}, blue = {0, 0, 1, 1};
        std::string extras = XTextureCoords({{0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}}) +
                             XColours({white, white, white, white, blue, blue, blue, blue}) +
                             XMaterialList({0, 0, 1, 1}, {XMaterial({1, 1, 1, 1}, "red.tga"), XMaterial({1, 1, 1, 1})});
        Write("MODELS/quad.x", XFile(XMesh("Quad", positions, {{0, 2, 3}, {0, 3, 1}, {4, 6, 7}, {4, 7, 5}}, extras)));
        return m_device->LoadMesh("MODELS\\quad.x");
    }

    static size_t Lines(const CapturedLog &log)
    {
        return static_cast<size_t>(std::count(log.str().begin(), log.str().end(), '\n'));
    }

    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
    CMeshServer *m_server = nullptr;
};

// The two-material quad above, loaded, drawn unlit and from both sides.
class QuadMeshTest : public MeshTest {
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        m_quad = LoadTwoMaterialQuad();
        ASSERT_NE(m_quad, nullptr);
        ASSERT_EQ(m_device->SetLighting(0), 1);
        ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_NONE), 1);
    }

    t_mesh_ref *m_quad = nullptr;
};
