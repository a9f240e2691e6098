#include "grid_fixture.h"

#include "SCENE/TERRAIN/scene_rays.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kSkin = 64;
constexpr int kCentre = 32;  // texel (32, 32) lies on the vertex at world (0, 0)

// Answers every ray test of its kind with the configured result.
class SceneRaysDouble : public CSceneRays {
public:
    int PickModelOnRay(const float[3], const float[3], uint32_t *flags) override
    {
        *flags = m_modelFlags;
        return m_modelHit;
    }
    int HitsGraphObject(const float[3], const float[3], float *secondDistance) override
    {
        *secondDistance = m_secondDistance;
        return m_railwayHit;
    }

    int m_modelHit = 0;
    uint32_t m_modelFlags = 0;
    int m_railwayHit = 0;
    float m_secondDistance = 0.0f;
};

std::vector<uint8_t> Material(int side, uint8_t blue, uint8_t green, uint8_t red)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = blue;
        pixels[i + 1] = green;
        pixels[i + 2] = red;
        pixels[i + 3] = 0xEE;
    }
    return pixels;
}

}  // namespace

// A 65 x 65 terrain at spacing 40 under a 64 x 64 skin: texels fall on vertices, and
// heights of k + 0.5 put the raised point on integer coordinates, where the noise is 0.
class GridSkinGenerateTest : public GridBlockTest {
protected:
    void TearDown() override
    {
        SetCurrentSceneRays(nullptr);
        GridBlockTest::TearDown();
    }

    template <class Height>
    void Terrain(Height h)
    {
        MakeTerrain(65, 40.0f, h);
    }

    void Generate(const float light[3], int side = 128)
    {
        const std::vector<uint8_t> flat = Material(side, 10, 20, 30), middle = Material(side, 40, 50, 60),
                                   steep = Material(side, 70, 80, 90);
        const t_skin_material steepM = {steep.data(), side, 1.0f}, middleM = {middle.data(), side, 1.0f},
                              flatM = {flat.data(), side, 1.0f};
        m_block->GenerateSkin(m_skin0.data(), m_skin1.data(), kSkin, kSkin, steepM, middleM, flatM, light, 0, 1,
                              kSkin, kSkin);
    }

    const uint8_t *Skin0(int x, int y) const { return &m_skin0[(y * kSkin + x) * 4]; }
    const uint8_t *Skin1(int x, int y) const { return &m_skin1[(y * kSkin + x) * 4]; }

    // Skin 0 at the centre: colour c * l and alpha.
    void ExpectLit(const int colour[3], float l, int alpha)
    {
        const uint8_t *texel = Skin0(kCentre, kCentre);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(texel[k], static_cast<int>(colour[k] * l)) << k;
        EXPECT_EQ(texel[3], alpha);
    }
    // Skin 1 at the centre: colour untouched, alpha as given.
    void ExpectShade(int alpha)
    {
        const uint8_t *texel = Skin1(kCentre, kCentre);
        EXPECT_EQ(texel[0], 0x11);
        EXPECT_EQ(texel[3], alpha);
    }

    std::vector<uint8_t> m_skin0 = std::vector<uint8_t>(kSkin * kSkin * 4, 0x11);
    std::vector<uint8_t> m_skin1 = std::vector<uint8_t>(kSkin * kSkin * 4, 0x11);
    const float m_down[3] = {0.0f, -1.0f, 0.0f};
    const int m_flat[3] = {10, 20, 30};
};

TEST_F(GridSkinGenerateTest, FlatGroundShowsTheFlatMaterialFullyLit)
{
    Terrain([](float, float) { return 0.5f; });
    Generate(m_down);
    for (int y = 1; y < kSkin; ++y)
        for (int x = 0; x < kSkin; ++x) {
            ASSERT_EQ(Skin0(x, y)[0], 10) << x << ' ' << y;
            ASSERT_EQ(Skin0(x, y)[1], 20);
            ASSERT_EQ(Skin0(x, y)[2], 30);
            ASSERT_EQ(Skin0(x, y)[3], 255);
            ASSERT_EQ(Skin1(x, y)[3], 255);
            ASSERT_EQ(Skin1(x, y)[2], 0x11);
        }
    EXPECT_EQ(Skin0(5, 0)[0], 0x11);  // row 0 is outside the rectangle
}

TEST_F(GridSkinGenerateTest, RampsMixTheMaterialsOfTheirBand)
{
    // Gradients along x, one per slope band; the slope is read from the block's own
    // surface normal, which the generator takes with vertical differences tripled.
    const float t1 = std::acos(1.0f - std::sin(20.0f * static_cast<float>(M_PI) / 180.0f));
    const float t2 = std::acos(1.0f - std::sin(50.0f * static_cast<float>(M_PI) / 180.0f));
    const int materials[3][3] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    const struct {
        float gradient;
        int band;
    } cases[] = {{0.25f, 1}, {1.0f, 2}, {4.0f, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gradient);
        const float g = c.gradient;
        Terrain([g](float x, float) { return g * x + 0.5f; });
        Generate(m_down);
        float point[3], normal[3];
        m_block->InterpolateSurface(kCentre, kCentre, point, normal, 3.0f);
        const float slope = std::acos(std::fabs(normal[1]));
        float w[3] = {0.0f, 0.0f, 1.0f};
        if (c.band == 1) {
            ASSERT_TRUE(slope > 0.0f && slope <= t1) << slope;
            w[0] = (t1 - slope) / t1;
            w[1] = slope / t1;
            w[2] = 0.0f;
        } else if (c.band == 2) {
            ASSERT_TRUE(slope > t1 && slope <= t2) << slope;
            w[0] = 0.0f;
            w[1] = (t2 - slope) / (t2 - t1);
            w[2] = (slope - t1) / (t2 - t1);
        } else {
            ASSERT_GT(slope, t2);
        }
        const float length = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        for (int k = 0; k < 3; ++k) {
            float expected = 0.0f;
            for (int m = 0; m < 3; ++m)
                expected += materials[m][k] * w[m] / length;
            EXPECT_NEAR(Skin0(kCentre, kCentre)[k], expected, 2.0f) << k;
        }
        EXPECT_EQ(Skin0(kCentre, kCentre)[3], 255);
    }
}

TEST_F(GridSkinGenerateTest, RidgeShadowsBothTerms)
{
    // A wall west of the centre; the light travels east and down.
    Terrain([](float x, float) { return x == -480.0f ? 1000.5f : 0.5f; });
    const float light[3] = {1.0f, -1.0f, 0.0f};
    Generate(light);
    ExpectLit(m_flat, 0.4f, 102);
    ExpectShade(102);
}

TEST_F(GridSkinGenerateTest, SceneModelsAndRailwayShade)
{
    Terrain([](float, float) { return 0.5f; });
    SceneRaysDouble scene;
    SetCurrentSceneRays(&scene);
    const struct {
        int modelHit;
        uint32_t flags;
        int railwayHit;
        float secondDistance;
        float ground;  // L2 after its 0.3
        int groundAlpha;
        int highAlpha;
    } cases[] = {
        {1, 1, 0, 0.0f, 0.6f, 153, 191},     // L1 = 1 * 0.35 + 0.1 + 0.3
        {1, 0, 0, 0.0f, 0.5333f, 135, 135},  // L1 = 1 * 0.1333 + 0.1 + 0.3
        {0, 0, 1, 150.0f, 0.4333f, 110, 255},
        {0, 0, 1, 50.0f, 1.0f, 255, 255},  // the railway object ends too near
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.modelHit << ' ' << c.flags << ' ' << c.secondDistance);
        scene.m_modelHit = c.modelHit;
        scene.m_modelFlags = c.flags;
        scene.m_railwayHit = c.railwayHit;
        scene.m_secondDistance = c.secondDistance;
        Generate(m_down);
        ExpectLit(m_flat, c.ground, c.groundAlpha);
        ExpectShade(c.highAlpha);
    }
    SetCurrentSceneRays(nullptr);  // no current scene: only the terrain could shade
    Generate(m_down);
    ExpectLit(m_flat, 1.0f, 255);
    ExpectShade(255);
}

TEST_F(GridSkinGenerateTest, SmallMaterialsStayInTheirTile)
{
    Terrain([](float x, float z) { return std::fmod(std::fabs(x * 0.37f + z * 0.11f), 90.0f) + 0.5f; });
    Generate(m_down, 64);  // ASan reports any read past the 64 x 64 tiles
    EXPECT_NE(Skin0(kCentre, kCentre)[3], 0x11);
}
