#pragma once

#include "draw_fixture.h"

#include "DEVICE/mesh_server.h"
#include "support/captured_log.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"
#include "support/x_fixtures.h"

#include <algorithm>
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

    static size_t Lines(const CapturedLog &log)
    {
        return static_cast<size_t>(std::count(log.str().begin(), log.str().end(), '\n'));
    }

    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
    CMeshServer *m_server = nullptr;
};
