#pragma once

#include "COMMON/camera.h"
#include "SCENE/FLOCKSET/flock_fixture.h"
#include "SCENE/RAILWAYGRAPH/recording_doubles.h"
#include "SCENE/scene.h"
#include "SCENE/scene_fixture.h"
#include "SCENE/scene_folder_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

// The flocks' recording device, also keeping the lights, the texture transforms and
// every draw from memory.
class CRenderRecorder : public CFlockDevice {
public:
    int lightEnables = 0;  // LightEnable with on
    int lightSets = 0;
    int textureTransforms = 0;
    std::vector<const void *> primitiveVertices;  // of every DrawPrimitive, in order
    int stages = 0;  // the texture stages the device claims; 0: its own count
    t_rend_light sceneLight = {};  // light 0 as last set
    struct t_line {
        std::array<float, 3> from, to;
        uint32_t colour;
    };
    std::vector<t_line> lines;  // the 3D lines added
    int lineFlushes = 0;
    bool renderTexture = false;  // whether the device claims a render texture
    int renderTextureUnlocks = 0;

    int AddLine3D(const float *point1, const float *point2, uint32_t color) override
    {
        lines.push_back({{point1[0], point1[1], point1[2]}, {point2[0], point2[1], point2[2]}, color});
        return CFlockDevice::AddLine3D(point1, point2, color);
    }
    int FlushLines3D() override
    {
        ++lineFlushes;
        return CFlockDevice::FlushLines3D();
    }
    int LockRenderTexture() override { return renderTexture ? 1 : CFlockDevice::LockRenderTexture(); }
    int UnlockRenderTexture() override
    {
        ++renderTextureUnlocks;
        return CFlockDevice::UnlockRenderTexture();
    }

    int GetCapsEntry() override { return stages > 0 ? stages : CFlockDevice::GetCapsEntry(); }
    // The terrain binds its skins this way: recorded, and stand-ins kept from the device.
    int SetTextureStage(int stage, platform::CD3DBaseTexture *texture, int texCoordIndex) override
    {
        CFlockDevice::SetTextureStage(stage, nullptr, texCoordIndex);
        return SetStageTexture(stage, texture);
    }

    int LightEnable(int index, int on) override
    {
        lightEnables += on ? 1 : 0;
        return CFlockDevice::LightEnable(index, on);
    }
    int SetLight(int index, const t_rend_light *light) override
    {
        ++lightSets;
        if (index == 0)
            sceneLight = *light;
        return CFlockDevice::SetLight(index, light);
    }
    int SetTransform(int type, const float *matrix) override
    {
        textureTransforms += type >= TRANSFORM_TEXTURE0 ? 1 : 0;
        return CFlockDevice::SetTransform(type, matrix);
    }
    int DrawPrimitive(int type, uint32_t fvf, const void *vertices, int count) override
    {
        calls.push_back("DrawPrimitive " + std::to_string(type) + " " + std::to_string(fvf));
        primitiveVertices.push_back(vertices);
        return CFlockDevice::DrawPrimitive(type, fvf, vertices, count);
    }
    int DrawIndexedPrimitive(int type, uint32_t fvf, const void *vertices, int vertexCount, const uint16_t *indices,
                             int indexCount) override
    {
        calls.push_back("DrawIndexed " + std::to_string(type));
        return CFlockDevice::DrawIndexedPrimitive(type, fvf, vertices, vertexCount, indices, indexCount);
    }
    // Draws from the mesh server's buffers, with the blending they are drawn with.
    int DrawIndexedStream(int type, int minIndex, int vertexCount, int startIndex, int primitiveCount) override
    {
        calls.push_back("DrawStream blend " + std::to_string(GetRenderState(RENDERSTATE_ALPHABLENDENABLE)));
        return CFlockDevice::DrawIndexedStream(type, minIndex, vertexCount, startIndex, primitiveCount);
    }
};

// The recording application, answering application textures with the device's
// stand-ins "APP <index>" once the device hands them out.
class CRenderApplication : public CRecordingApplication {
public:
    CRecordingDevice *device = nullptr;
    t_bitmap *GetAppTexture(int index) override
    {
        if (!device || !device->standIns)
            return nullptr;
        return device->GetBitmap(("APP " + std::to_string(index)).c_str(), 0);
    }
};

// The round-trip scene directory (bridges, trains, teleports, a house and a tree)
// loaded over the recording device in the sample data's program folder.
class SceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_here = std::make_unique<CurrentDirectory>(SCENE_PROGRAM_FOLDER);
        device = std::make_unique<CRenderRecorder>();
        ASSERT_EQ(device->Init(64, 64, 2, 0x88E, nullptr), 1);
        g_RendDevice = device.get();
        application.device = device.get();
        WriteFixtureFolder(m_folder);
        scene = std::make_unique<CScene>();
        ASSERT_EQ(scene->Load(SceneFileOf(m_folder).c_str()), 1);
        // Over the railway's first pieces and bridges, looking along them.
        const float eye[3] = {-300.0f, 400.0f, 300.0f};
        const float target[3] = {500.0f, 0.0f, -200.0f};
        camera.LookAt(eye, target, 0.0f);
        device->standIns = true;
        device->calls.clear();
    }
    void TearDown() override
    {
        scene.reset();
        g_RendDevice = nullptr;
        device.reset();
        m_here.reset();
    }

    // One frame as the application draws it, with the map view when asked.
    void Frame(float time, int noTerrain = 0, bool map = false)
    {
        float view[16];
        camera.GetViewMatrix(view);
        device->SetTransform(TRANSFORM_VIEW, view);
        device->SetPerspective(90.0f, 75.0f, 60.0f, 17000.0f);
        device->BeginScene();
        scene->Render(device.get(), 17000.0f, 4.0f, &camera, time, 1.0f / 60.0f, noTerrain);
        if (map) {
            float eye[3];
            camera.GetPosition(eye);
            scene->RenderMapView(device.get(), &camera, eye, 13.0f, 17000.0f, 4.0f, time, 1.0f / 60.0f);
        }
        device->EndScene();
    }

    CRenderApplication application;
    std::unique_ptr<CRenderRecorder> device;
    std::unique_ptr<CScene> scene;
    CCamera camera;

private:
    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
};
