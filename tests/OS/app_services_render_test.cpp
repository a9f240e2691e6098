// The render switches and light colours the application services keep for the scene.

#include "OS/app_services.h"

#include <gtest/gtest.h>

// Wireframe starts at 0 and every other switch at 1. Setting wireframe to 7 reads back as 1, so a
// switch keeps only 0 or 1. Without a caustic texture, the base class returns null.
TEST(AppServicesRender, EverySwitchStartsOnButWireframe)
{
    IAppServices services;
    for (int which = 0; which < IAppServices::kRenderSwitchCount; ++which)
        EXPECT_EQ(services.GetRenderSwitch(which), which == IAppServices::kSwitchWireframe ? 0 : 1) << which;
    services.SetRenderSwitch(IAppServices::kSwitchSky, 0);
    services.SetRenderSwitch(IAppServices::kSwitchWireframe, 7);
    EXPECT_EQ(services.GetRenderSwitch(IAppServices::kSwitchSky), 0);
    EXPECT_EQ(services.GetRenderSwitch(IAppServices::kSwitchWireframe), 1);
    EXPECT_EQ(services.GetCausticTexture(3), nullptr);
}

// The pointers are taken before SetLightColours and still show the new values, so they point at
// the kept colours. Each component is clamped to 0..1, so 1.05 gives 1.0 and -0.05 gives 0.0.
TEST(AppServicesRender, LightColoursStartAsGivenAndStayWithinZeroAndOne)
{
    IAppServices services;
    const float *diffuse = services.GetLightDiffuse();
    const float *ambient = services.GetLightAmbient();
    EXPECT_FLOAT_EQ(diffuse[0], 0.75f);
    EXPECT_FLOAT_EQ(diffuse[1], 0.75f);
    EXPECT_FLOAT_EQ(diffuse[2], 0.6f);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(ambient[k], 0.35f);
    const float brighter[3] = {1.05f, 0.8f, -0.05f};
    const float darker[3] = {0.3f, -0.2f, 1.4f};
    services.SetLightColours(brighter, darker);
    EXPECT_FLOAT_EQ(diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(diffuse[1], 0.8f);
    EXPECT_FLOAT_EQ(diffuse[2], 0.0f);
    EXPECT_FLOAT_EQ(ambient[0], 0.3f);
    EXPECT_FLOAT_EQ(ambient[1], 0.0f);
    EXPECT_FLOAT_EQ(ambient[2], 1.0f);
}
