#include "particle_fixture.h"

namespace {

class DeviceParticles : public ParticleTest {
protected:
    // One white particle in front of the camera, over the picture's centre, drawn with
    // a white texture on a black screen: the centre pixel's colour.
    uint32_t DrawCentre(CParticleSystem *system)
    {
        int width = 0, height = 0;
        m_device->GetScreenSize(&width, &height);
        SetScene();
        EXPECT_EQ(m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0), 1);
        CTestTexture *white = Texel(0xFFFFFFFF);
        EXPECT_EQ(m_device->SetStageTexture(0, white), 1);
        EXPECT_EQ(system->Render(), 1);
        m_device->SetStageTexture(0, nullptr);
        white->Release();
        return Pixels()[static_cast<size_t>(height / 2) * width + width / 2] & 0xFFFFFF;
    }
};

}  // namespace

TEST_F(DeviceParticles, SystemsAreMadeEmptyAndDrawnThroughTheDevicesRenderer)
{
    CParticleSystem *system = m_device->CreateParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->live_count, 0);
    EXPECT_EQ(system->limit, 10000);
    EXPECT_EQ(system->live_list, nullptr);
    EXPECT_EQ(system->spare_list, nullptr);
    EXPECT_EQ(DrawCentre(system), 0x000000u);
    Add(*system, 3, 0, 0, 10, 0xFFFFFFFF);
    EXPECT_EQ(DrawCentre(system), 0xFFFFFFu);
    m_device->DeleteParticleSystem(system);

    // One left with its particles for the device to delete.
    Add(*m_device->CreateParticleSystem(), 1, 0, 0, 10, 0xFFFFFFFF);
}

TEST_F(DeviceParticles, SystemsAndRendererOutliveResizesAndModeSwitches)
{
    CParticleSystem *system = m_device->CreateParticleSystem();
    t_particle *particle = Add(*system, 3, 0, 0, 10, 0xFFFFFFFF);
    Pump();

    // Each answers with its own success code; a mix-up would stop the program.
    m_device->GetWindow()->SetSize(96, 80);
    std::vector<t_device_event> events = Pump();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].code, DEVEVENT_RELEASE);
    EXPECT_EQ(events[1].code, DEVEVENT_RESTORE);
    EXPECT_EQ(system->live_list, particle);
    EXPECT_EQ(DrawCentre(system), 0xFFFFFFu);

    ASSERT_EQ(m_device->SwitchFullscreen(640, 480, 2), 1);
    EXPECT_EQ(system->live_list, particle);
    EXPECT_EQ(DrawCentre(system), 0xFFFFFFu);
}
