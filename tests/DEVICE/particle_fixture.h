#pragma once

#include "draw_fixture.h"

#include "DEVICE/particle_renderer.h"
#include "DEVICE/particle_system.h"

#include <cstring>
#include <vector>

// The renderer's vertex.
struct t_particle_vertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(t_particle_vertex) == CParticleRenderer::VERTEX_SIZE, "the particle vertex");

// A particle renderer that also keeps a copy of every batch it draws.
class CRecordingRenderer : public CParticleRenderer {
public:
    struct t_batch {
        int first;  // vertex
        std::vector<t_particle_vertex> vertices;
    };
    std::vector<t_batch> batches;

    int End() override
    {
        if (m_pWrite && m_written > 0) {
            t_batch batch = {m_offset, std::vector<t_particle_vertex>(static_cast<size_t>(m_written))};
            std::memcpy(batch.vertices.data(), m_pWrite - m_written * VERTEX_SIZE,
                        static_cast<size_t>(m_written) * VERTEX_SIZE);
            batches.push_back(batch);
        }
        return CParticleRenderer::End();
    }
};

// A 64 x 64 device that draws particles: no lighting, a camera at the origin looking
// along +z.
class ParticleTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        SetScene();
    }

    // The states, again after every reset of the device.
    void SetScene()
    {
        ASSERT_EQ(m_device->SetRenderState(RENDERSTATE_LIGHTING, 0), 1);
        ASSERT_EQ(m_device->SetPerspective(90, 90, 1, 100), 1);
        SetView({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    }

    void SetView(const std::vector<float> &engineMatrix)
    {
        ASSERT_EQ(m_device->SetTransform(TRANSFORM_VIEW, engineMatrix.data()), 1);
    }

    // A new particle at the head of the live list.
    static t_particle *Add(CParticleSystem &system, float size, float x, float y, float z, uint32_t color)
    {
        auto *particle = new t_particle();
        particle->size = size;
        particle->position[0] = x;
        particle->position[1] = y;
        particle->position[2] = z;
        particle->color = color;
        particle->next = system.live_list;
        system.live_list = particle;
        ++system.live_count;
        return particle;
    }
};
