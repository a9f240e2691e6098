/*
 * Provides the shared fixture for the effect tests. A device derived from the DX8 device records
 * each render-state, texture-stage, bind and draw call as a line of text and then forwards the
 * call. It also counts particle systems and bitmaps handed out and given back, and it can answer
 * bitmap requests with small integer handles numbered by texture name. A detail service holds a
 * level the tests set directly, and FxTest wires both into a CGrFx manager, with a seeded
 * generator, before each test. A table of the ten creators by name serves both for making every
 * kind in turn and for making one kind by name.
 */
#pragma once

#include "DEVICE/d3d8_render.h"
#include "DEVICE/particle_system.h"
#include "DEVICE/rend_types.h"
#include "OS/app_services.h"
#include "SCENE/FX/gr_fx.h"
#include "SCENE/FX/particle_effect.h"
#include "platform/win/crt_rand.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// All test times are offsets from this game time.
constexpr float kStart = 100.0f;  // game time of the first update

// The offscreen device, keeping a line of text for every state call and every particle
// draw, and handing out stand-in texture handles so that no texture file is needed.
class CRecordingDevice : public CRendDeviceDX8 {
public:
    // One line per recorded call, in call order; Lines filters them by prefix.
    std::vector<std::string> calls;
    int systemsCreated = 0;
    int systemsDeleted = 0;
    int bitmapsTaken = 0;
    int bitmapsReleased = 0;

    // Each override records its line and then forwards to the base class, so the device's state
    // still changes as it would unrecorded.
    int PushRenderState(int state) override
    {
        Record("Push " + std::to_string(state));
        return CRendDeviceDX8::PushRenderState(state);
    }
    int PopRenderState(int state) override
    {
        Record("Pop " + std::to_string(state));
        return CRendDeviceDX8::PopRenderState(state);
    }
    int SetRenderState(int state, intptr_t value) override
    {
        Record("Set " + std::to_string(state) + " " + std::to_string(value));
        return CRendDeviceDX8::SetRenderState(state, value);
    }
    int PushTextureStageState(int stage, int state) override
    {
        Record("PushStage " + std::to_string(stage) + " " + std::to_string(state));
        return CRendDeviceDX8::PushTextureStageState(stage, state);
    }
    int PopTextureStageState(int stage, int state) override
    {
        Record("PopStage " + std::to_string(stage) + " " + std::to_string(state));
        return CRendDeviceDX8::PopTextureStageState(stage, state);
    }
    int SetTextureStageState(int stage, int state, int value) override
    {
        Record("SetStage " + std::to_string(stage) + " " + std::to_string(state) + " " + std::to_string(value));
        return CRendDeviceDX8::SetTextureStageState(stage, state, value);
    }
    int SetTextureStageOperation(int stage, int op) override
    {
        Record("Operation " + std::to_string(stage) + " " + std::to_string(op));
        return CRendDeviceDX8::SetTextureStageOperation(stage, op);
    }
    int SaveTextureStageState(int stage) override
    {
        Record("Save " + std::to_string(stage));
        return CRendDeviceDX8::SaveTextureStageState(stage);
    }
    int RestoreTextureStageState(int stage) override
    {
        Record("Restore " + std::to_string(stage));
        return CRendDeviceDX8::RestoreTextureStageState(stage);
    }
    // The stand-in textures are never given to the real device.
    int SetStageTexture(int stage, platform::CD3DBaseTexture *texture) override
    {
        Record("Bind " + std::to_string(stage) + " " + TextureName(texture));
        // Handles from GetBitmap are small integers rather than textures, so they reach the base
        // device as null, while the recorded line still names the texture.
        return CRendDeviceDX8::SetStageTexture(stage, IsStandIn(texture) ? nullptr : texture);
    }
    // The particle system's drawing ends with this pop: one line per effect drawn, with
    // its particles and the blending it drew with.
    int PopVertexShader() override
    {
        // Counting against the previous draw's total makes each line show only this effect's
        // primitives, for example "Draw 10 blend 1 1 1" for a gate of 10 sparks.
        t_render_stats *stats = GetRenderStats();
        Record("Draw " + std::to_string(stats->primitives - m_drawnPrimitives) + " blend " +
               std::to_string(GetRenderState(RENDERSTATE_ALPHABLENDENABLE)) + " " +
               std::to_string(GetRenderState(RENDERSTATE_SRCBLEND)) + " " +
               std::to_string(GetRenderState(RENDERSTATE_DESTBLEND)));
        m_drawnPrimitives = stats->primitives;
        return CRendDeviceDX8::PopVertexShader();
    }

    // Once standIns is set, textures are stand-in handles, numbered by name.
    bool standIns = false;
    t_bitmap *GetBitmap(const char *name, uint32_t flags) override
    {
        // Without standIns the real bitmap is loaded, as the pixel test needs.
        if (!standIns)
            return CRendDeviceDX8::GetBitmap(name, flags);
        Record("GetBitmap " + std::string(name) + " " + std::to_string(flags));
        ++bitmapsTaken;
        auto found = m_textureIds.find(name);
        if (found == m_textureIds.end())
            found = m_textureIds.emplace(name, static_cast<int>(m_textureIds.size()) + 1).first;
        // Registering the id is what lets IsStandIn, GetCachedBitmap and ReleaseBitmap recognise
        // the handle later.
        m_textureNames[found->second] = name;
        return reinterpret_cast<t_bitmap *>(static_cast<intptr_t>(found->second));
    }
    platform::CD3DBaseTexture *GetCachedBitmap(t_bitmap *handle) override
    {
        auto *texture = reinterpret_cast<platform::CD3DBaseTexture *>(handle);
        // A known id is returned as the texture pointer itself, to be recognised again in
        // SetStageTexture.
        return IsStandIn(texture) ? texture : CRendDeviceDX8::GetCachedBitmap(handle);
    }
    void ReleaseBitmap(t_bitmap *handle) override
    {
        // Known ids are only counted as released; any other handle goes to the base device.
        if (!IsStandIn(reinterpret_cast<platform::CD3DBaseTexture *>(handle)))
            return CRendDeviceDX8::ReleaseBitmap(handle);
        ++bitmapsReleased;
    }

    CParticleSystem *CreateParticleSystem() override
    {
        ++systemsCreated;
        return CRendDeviceDX8::CreateParticleSystem();
    }
    void DeleteParticleSystem(CParticleSystem *system) override
    {
        ++systemsDeleted;
        CRendDeviceDX8::DeleteParticleSystem(system);
    }

    // The recorded lines that start with the prefix.
    std::vector<std::string> Lines(const std::string &prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string &call : calls)
            if (call.rfind(prefix, 0) == 0)
                lines.push_back(call);
        return lines;
    }

private:
    void Record(const std::string &line) { calls.push_back(line); }
    bool IsStandIn(platform::CD3DBaseTexture *texture) const
    {
        return m_textureNames.count(static_cast<int>(reinterpret_cast<intptr_t>(texture))) > 0;
    }
    std::string TextureName(platform::CD3DBaseTexture *texture) const
    {
        auto found = m_textureNames.find(static_cast<int>(reinterpret_cast<intptr_t>(texture)));
        return found == m_textureNames.end() ? "none" : found->second;
    }

    // These map name to id and id to name; the second answers whether a pointer is one of the
    // numbered handles.
    std::map<std::string, int> m_textureIds;
    std::map<int, std::string> m_textureNames;
    // This holds the primitive total at the last recorded draw.
    int m_drawnPrimitives = 0;
};

// The program's detail level, as a test sets it.
class CDetailServices : public IAppServices {
public:
    // Defaults to 4, the highest level the tests use.
    int level = 4;
    int GetDetailLevel() override { return level; }
};

// A manager on the recording device, a fixed detail level and a seeded generator.
class FxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_device = std::make_unique<CRecordingDevice>();
        // Init reports success as 1.
        ASSERT_EQ(m_device->Init(64, 64, 2, 0x88E, nullptr), 1);
        m_device->standIns = true;
        // Lines recorded during Init are dropped so that tests see only the calls made under test.
        m_device->calls.clear();
        SetAppServices(&m_services);
        // A fixed seed makes the effects' random launches the same on every run.
        platform::CrtSrand(1234);
        m_fx = std::make_unique<CGrFx>(m_device.get());
    }
    void TearDown() override
    {
        // The manager goes first, while the device it gives its systems and bitmaps back to still
        // exists.
        m_fx.reset();
        SetAppServices(nullptr);
        m_device.reset();
    }

    // Calls fn for every live particle of the effect.
    static void ForEachParticle(CParticleEffect *effect, const std::function<void(const t_particle &)> &fn)
    {
        for (const t_particle *p = effect->GetParticleSystem()->live_list; p; p = p->next)
            fn(*p);
    }

    std::unique_ptr<CRecordingDevice> m_device;
    CDetailServices m_services;
    std::unique_ptr<CGrFx> m_fx;
};

// The ten creators by name.
struct t_creator {
    const char *name;
    CParticleEffect *(*make)(CGrFx &fx);
};

// The vector is built once and its order is fixed; tests index Creators() in parallel with tables
// kept in the same order.
inline const std::vector<t_creator> &Creators()
{
    // The colour is static so that the captureless lambda can take its address and still convert
    // to a function pointer.
    static const int kConeColor = 0x7F102030;
    static const std::vector<t_creator> creators = {
        {"fireworks", [](CGrFx &fx) { return fx.NewFireworks(nullptr); }},
        {"smoke", [](CGrFx &fx) { return fx.NewSmoke(nullptr); }},
        {"smoke2", [](CGrFx &fx) { return fx.NewSmoke2(nullptr); }},
        {"teleport", [](CGrFx &fx) { return fx.NewTeleport(nullptr); }},
        {"puff", [](CGrFx &fx) { return fx.NewPuff(nullptr); }},
        {"explosion", [](CGrFx &fx) { return fx.NewExplosion(nullptr); }},
        {"sphere", [](CGrFx &fx) { return fx.NewSphere(nullptr); }},
        {"sphere2", [](CGrFx &fx) { return fx.NewSphere2(nullptr); }},
        {"cone", [](CGrFx &fx) { return fx.NewCone(&kConeColor); }},
        {"gate", [](CGrFx &fx) { return fx.NewGate(nullptr); }},
    };
    return creators;
}

inline CParticleEffect *Create(CGrFx &fx, const std::string &name)
{
    for (const t_creator &creator : Creators())
        if (name == creator.name)
            return creator.make(fx);
    // An unknown name records a non-fatal failure and returns null, which callers catch with their
    // own checks.
    ADD_FAILURE() << "no creator " << name;
    return nullptr;
}
