/*
 * Keeps a particle system's records in a live and a spare singly linked list, and draws the live
 * one as camera-facing triangles. Init empties the lists and returns what RestoreDeviceObjects
 * gives. The destructor deletes both lists record by record. Render builds one triangle template
 * from the view on each call and offsets it by each particle's position and size.
 */
#include "DEVICE/particle_system.h"

#include "DEVICE/particle_renderer.h"
#include "DEVICE/rend_device.h"

namespace {

constexpr int kInitLimit = 10000;
// Puts the side corners 2 from the centre, as the top corner is: 1.732 squared plus 1 is about 4.
constexpr float kSqrt3 = 1.732f;

void DeleteRecords(t_particle *record)
{
    while (record) {
        // Takes the link before the delete, since the record is gone afterwards.
        t_particle *next = record->next;
        delete record;
        record = next;
    }
}

}  // namespace

CParticleSystem::CParticleSystem(CRendDevice *device, CParticleRenderer *renderer)
    : m_device(device), m_renderer(renderer)
{
}

CParticleSystem::~CParticleSystem()
{
    DeleteRecords(live_list);
    DeleteRecords(spare_list);
}

int CParticleSystem::Init(int, int, float)
{
    live_count = 0;
    limit = kInitLimit;
    live_list = nullptr;
    spare_list = nullptr;
    return RestoreDeviceObjects(m_device->GetD3DDevice());
}

int CParticleSystem::RestoreDeviceObjects(platform::CD3DDevice *)
{
    return PARTICLESYSTEM_OK;
}

int CParticleSystem::InvalidateDeviceObjects()
{
    return PARTICLESYSTEM_OK;
}

int CParticleSystem::Render()
{
    // The camera's right and up axes in world space: rows 0 and 1 of the engine's view
    // matrix (columns of Direct3D's).
    float view[16];
    m_device->GetTransform(TRANSFORM_VIEW, view);
    const float right[3] = {view[0], view[1], view[2]};
    const float up[3] = {view[4], view[5], view[6]};
    // An equilateral triangle whose inscribed circle has radius 1.
    float corners[3][3];
    for (int i = 0; i < 3; ++i) {
        corners[0][i] = 2 * up[i];
        corners[1][i] = kSqrt3 * right[i] - up[i];
        corners[2][i] = -kSqrt3 * right[i] - up[i];
    }

    // Without a batch, nothing is drawn or counted, but 1 is still returned.
    if (!m_renderer->Begin())
        return 1;
    m_device->PushVertexShader(CParticleRenderer::PARTICLE_VERTEX_FORMAT);
    for (const t_particle *particle = live_list; particle; particle = particle->next) {
        for (const float *corner : corners) {
            const float vertex[3] = {particle->position[0] + particle->size * corner[0],
                                     particle->position[1] + particle->size * corner[1],
                                     particle->position[2] + particle->size * corner[2]};
            m_renderer->AddVertex(vertex, particle->color);
        }
    }
    t_render_stats *stats = m_device->GetRenderStats();
    // Counted from live_count rather than from the walk of the list.
    stats->primitives += live_count;
    stats->vertices += 3 * live_count;
    m_renderer->End();
    m_device->PopVertexShader();
    return 1;
}
