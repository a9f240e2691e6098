#pragma once

#include "SCENE/FX/fx_fixture.h"

#include "SCENE/FLOCKSET/birds_set.h"
#include "SCENE/FLOCKSET/boid.h"
#include "SCENE/FLOCKSET/boid_set.h"
#include "SCENE/FLOCKSET/fish_set.h"
#include "SCENE/MODEL/scene_model.h"
#include "platform/d3d8/d3d8_buffers.h"
#include "platform/d3dx/d3dx_fvf.h"
#include "platform/win/crt_rand.h"
#include "support/temp_folder.h"
#include "support/x_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// One draw from memory: the positions drawn and the world they were drawn under.
struct t_memory_draw {
    std::vector<std::array<float, 3>> positions;
    std::array<float, 16> world;
};

// The recording device, also keeping the world matrices, the meshes and the indexed
// draws the flocks give it.
class CFlockDevice : public CRecordingDevice {
public:
    std::vector<t_memory_draw> memoryDraws;  // indexed draws from memory
    std::vector<std::array<float, 16>> pushedMatrices;
    std::vector<t_mesh_ref *> renderedMeshes;
    std::vector<std::array<float, 16>> drawnWorlds;  // the world transform of each indexed draw
    int streamDraws = 0;
    int vertexBufferBinds = 0;  // non-null binds
    int pushDepth = 0;

    int PushMatrix(const float *matrix, int multiply) override
    {
        std::array<float, 16> copy;
        std::copy(matrix, matrix + 16, copy.begin());
        pushedMatrices.push_back(copy);
        ++pushDepth;
        return CRecordingDevice::PushMatrix(matrix, multiply);
    }
    int PopMatrix() override
    {
        --pushDepth;
        return CRecordingDevice::PopMatrix();
    }
    int RenderMesh(t_mesh_ref *handle, int textured) override
    {
        renderedMeshes.push_back(handle);
        return CRecordingDevice::RenderMesh(handle, textured);
    }
    int SetVertexBuffer(int stream, t_dx8_vbuffer *buffer) override
    {
        if (buffer)
            ++vertexBufferBinds;
        return CRecordingDevice::SetVertexBuffer(stream, buffer);
    }
    int DrawIndexedPrimitive(int type, uint32_t fvf, const void *vertices, int vertexCount, const uint16_t *indices,
                             int indexCount) override
    {
        t_memory_draw draw;
        const size_t stride = platform::D3DXGetFVFVertexSize(fvf);
        for (int i = 0; i < vertexCount; ++i) {
            std::array<float, 3> position;
            std::memcpy(position.data(), static_cast<const uint8_t *>(vertices) + i * stride, sizeof position);
            draw.positions.push_back(position);
        }
        GetTransform(TRANSFORM_WORLD, draw.world.data());
        memoryDraws.push_back(draw);
        return CRecordingDevice::DrawIndexedPrimitive(type, fvf, vertices, vertexCount, indices, indexCount);
    }
    int DrawIndexedStream(int type, int minIndex, int vertexCount, int startIndex, int primitiveCount) override
    {
        ++streamDraws;
        std::array<float, 16> world;
        GetTransform(TRANSFORM_WORLD, world.data());
        drawnWorlds.push_back(world);
        return CRecordingDevice::DrawIndexedStream(type, minIndex, vertexCount, startIndex, primitiveCount);
    }
};

// The scene as the flocks see it: models loaded on the test's device, every path asked
// for kept, and a water level.
class CTestFlockScene : public IFlockScene {
public:
    explicit CTestFlockScene(CRendDevice *device) : m_device(device) {}

    CSceneModel *AddModel(const char *path, int addToTree, int addToList, int lodFlag) override
    {
        asked.push_back(path);
        EXPECT_EQ(addToTree, 0);
        EXPECT_EQ(addToList, 0);
        auto *model = new CSceneModel(nullptr, m_device);
        if (!model->Load(path, lodFlag)) {
            delete model;
            return nullptr;
        }
        models.push_back(model);
        return model;
    }
    float GetWaterLevel() const override { return waterLevel; }

    std::vector<std::string> asked;
    std::vector<CSceneModel *> models;  // owned by the flock
    float waterLevel = -100.0f;

private:
    CRendDevice *m_device;
};

// The recording device over a folder holding the six bird meshes and the four fish
// models (white unit cubes), current for the test.
class FlockTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    void SetUp() override
    {
        for (int i = 1; i <= 6; ++i)
            WriteCube("bird_0" + std::to_string(i) + ".x");
        for (int i = 1; i <= 4; ++i)
            WriteCube("fish" + std::to_string(i) + ".x");
        m_here = std::make_unique<CurrentDirectory>(m_folder.Path());
        device = std::make_unique<CFlockDevice>();
        ASSERT_EQ(device->Init(kSize, kSize, 2, 0x88E, nullptr), 1);
        // The flocks' whole space in view: a batch gives GL no copy outside the view.
        ASSERT_EQ(device->SetOrtho(-20000, 20000, -20000, 20000, -20000, 20000), 1);
        scene = std::make_unique<CTestFlockScene>(device.get());
        platform::CrtSrand(1234);
    }
    void TearDown() override
    {
        scene.reset();
        device.reset();
        m_here.reset();
    }

    void WriteCube(const std::string &name)
    {
        m_folder.Write("DATA/MODELS/MISC/" + name,
                       fixtures::XFile(fixtures::XUnitCube({fixtures::XMaterial({1, 1, 1, 1}), fixtures::XMaterial({1, 1, 1, 1})})));
    }

    std::unique_ptr<CFlockDevice> device;
    std::unique_ptr<CTestFlockScene> scene;

private:
    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
};

// The members of a flock in list order.
inline std::vector<CBoid *> Members(CBoidSet &set)
{
    std::vector<CBoid *> boids;
    TGList<CBoid *> &list = set.GetMembers();
    list.to_head();
    for (int i = list.num(); i > 0; --i) {
        boids.push_back(list.copy_item());
        list.succ();
    }
    return boids;
}

inline bool AllFinite(const std::array<float, 16> &matrix)
{
    for (float value : matrix)
        if (!std::isfinite(value))
            return false;
    return true;
}

// A unit cube as a batch placed it: its centre and where its +y and +z went.
struct t_placed_cube {
    std::array<float, 3> centre, up, forward;
};

// The model's main-mesh positions as loaded.
inline std::vector<std::array<float, 3>> LocalPositions(const CSceneModel &model)
{
    platform::CD3DVertexBuffer *buffer = model.GetVertexBuffer(CSceneModel::kMainMesh);
    uint8_t *data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data, platform::D3DLOCK_READONLY), platform::D3D_OK);
    std::vector<std::array<float, 3>> positions(static_cast<size_t>(model.GetVertexCount(CSceneModel::kMainMesh)));
    for (size_t i = 0; i < positions.size(); ++i)
        std::memcpy(positions[i].data(), data + i * static_cast<size_t>(model.GetVertexSize()), sizeof positions[i]);
    buffer->Unlock();
    return positions;
}

// The cubes of a draw, copy after copy, each with the local cube's vertices in order:
// the mean of the placed corners, and the placed +y and +z faces' means less the -y and
// -z faces' (the model's axes, of length 1 on a unit cube).
inline std::vector<t_placed_cube> PlacedCubes(const t_memory_draw &draw, const std::vector<std::array<float, 3>> &local)
{
    std::vector<t_placed_cube> cubes;
    for (size_t first = 0; first + local.size() <= draw.positions.size(); first += local.size()) {
        t_placed_cube cube = {};
        for (size_t i = 0; i < local.size(); ++i) {
            const std::array<float, 3> &p = draw.positions[first + i];
            for (int k = 0; k < 3; ++k) {
                cube.centre[k] += p[k] / local.size();
                cube.up[k] += (local[i][1] > 0 ? p[k] : -p[k]) * 2 / local.size();
                cube.forward[k] += (local[i][2] > 0 ? p[k] : -p[k]) * 2 / local.size();
            }
        }
        cubes.push_back(cube);
    }
    return cubes;
}
