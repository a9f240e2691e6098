// Smoke on screen: one puff of chimney smoke drawn over a white backdrop through the
// manager, whatever the passes before it left in texture stage 0, is soft (its middle
// lets the backdrop through, its corners show nothing) and thins out as its alpha falls.

#include "fx_fixture.h"

#include "COMMON/camera.h"
#include "platform/d3d8/d3d8_device.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kScreen = 64;
constexpr int kPuffTextureSide = 64;
constexpr float kPuffDistance = 60.0f;  // a puff of size 10 fills about half the view
constexpr int kWhite = 0xFF;

// The backdrop's level less the pixel's mean level: 0 where nothing covers it.
int Cover(uint32_t pixel)
{
    const int mean = (int((pixel >> 16) & 0xFF) + int((pixel >> 8) & 0xFF) + int(pixel & 0xFF)) / 3;
    return kWhite - mean;
}

// A prior state of stage 0's alpha: what the last pass drawn before the effects left.
struct t_prior_alpha {
    const char *name;
    int op;
    int arg1;
};

const t_prior_alpha kPriorAlphas[] = {
    {"the texture's alpha alone", TEXOP_SELECTARG1, TEXARG_TEXTURE},
    {"the vertex colour's alpha alone", TEXOP_SELECTARG1, TEXARG_DIFFUSE},
};

class FxPixelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // White with alpha 0.75 in the middle, falling to 0 at the edge of the circle
        // that the particle's triangle of texture corners (0.5, 0.134), (1, 1), (0, 1)
        // holds: the shape of a puff.
        const auto puff = [](int x, int y) {
            const float u = (x + 0.5f) / kPuffTextureSide, v = (y + 0.5f) / kPuffTextureSide;
            const float d = std::hypot(u - 0.5f, v - 0.711f) / 0.289f;
            const float alpha = 0.75f * std::max(0.0f, 1.0f - d);
            return uint32_t(std::lround(alpha * 255)) << 24 | 0xFFFFFFu;
        };
        m_folder.Write("DATA/TEXTURES/smoke.tga",
                       fixtures::Tga32(kPuffTextureSide, kPuffTextureSide,
                                       fixtures::Pattern(kPuffTextureSide, kPuffTextureSide, puff)));
        m_here = std::make_unique<CurrentDirectory>(m_folder.Path());
        m_device = std::make_unique<CRendDeviceDX8>();
        ASSERT_EQ(m_device->Init(kScreen, kScreen, 2, 0x88E, nullptr), 1);
        SetAppServices(&m_services);
        platform::CrtSrand(77);
        m_fx = std::make_unique<CGrFx>(m_device.get());
    }
    void TearDown() override
    {
        m_fx.reset();
        SetAppServices(nullptr);
        m_device.reset();
        m_here.reset();
    }

    // One puff of smoke, the only one: no more are emitted below detail level 3.
    CParticleEffect *OnePuff()
    {
        CParticleEffect *smoke = m_fx->NewSmoke(nullptr);
        smoke->SetPosition(0, 0, 0);
        m_services.level = 4;
        smoke->Update(kStart, 0.0f);
        m_services.level = 2;
        EXPECT_EQ(smoke->GetParticleCount(), 1);
        return smoke;
    }

    // The frame of the effects over the white backdrop, seen from in front of the
    // puff's particle, with stage 0's alpha as the prior state left it.
    std::vector<uint32_t> Draw(const t_particle &particle, const t_prior_alpha &prior)
    {
        const float eye[3] = {particle.position[0], particle.position[1], particle.position[2] - kPuffDistance};
        const float facingZ[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        CCamera camera;
        camera.Set(eye, facingZ);
        float view[16];
        camera.GetViewMatrix(view);

        m_device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, kWhite, kWhite, kWhite);
        m_device->BeginScene();
        m_device->SetTransform(TRANSFORM_VIEW, view);
        m_device->SetPerspective(90.0f, 90.0f, 1.0f, 1000.0f);
        m_device->SetStageAlphaOp(0, prior.op);
        m_device->SetTextureStageState(0, TEXSTAGESTATE_ALPHAARG1, prior.arg1);
        const float allThrough[1][4] = {{0, 0, 0, 0}};
        EXPECT_EQ(m_fx->RenderAll(m_device.get(), eye, allThrough, 1), 1);
        EXPECT_EQ(m_device->GetStageAlphaOp(0), prior.op) << "the effects give stage 0 back as they found it";
        m_device->EndScene();

        std::vector<uint32_t> pixels(kScreen * kScreen);
        EXPECT_EQ(m_device->GetD3DDevice()->ReadBackBuffer(pixels.data()), platform::D3D_OK);
        return pixels;
    }

    static uint32_t At(const std::vector<uint32_t> &pixels, int x, int y) { return pixels[size_t(y) * kScreen + x]; }

    // How much the puff covers the backdrop at the middle of its triangle (the centre
    // of the screen) and, at most, around its three corners, where its picture is empty.
    static int Middle(const std::vector<uint32_t> &pixels) { return Cover(At(pixels, kScreen / 2, kScreen / 2)); }
    static int Corners(const std::vector<uint32_t> &pixels, float size)
    {
        // The corners lie 2 x size from the middle: at 2 x size / distance of the half
        // screen in a 90-degree view. Look a fifth of the way in from each.
        const float reach = 0.8f * 2 * size / kPuffDistance * (kScreen / 2.0f);
        const float directions[3][2] = {{0, -1}, {0.866f, 0.5f}, {-0.866f, 0.5f}};
        int most = 0;
        for (const auto &d : directions) {
            const int x = int(kScreen / 2 + reach * d[0]), y = int(kScreen / 2 + reach * d[1]);
            most = std::max(most, Cover(At(pixels, x, y)));
        }
        return most;
    }

    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
    std::unique_ptr<CRendDeviceDX8> m_device;
    CDetailServices m_services;
    std::unique_ptr<CGrFx> m_fx;
};

}  // namespace

TEST_F(FxPixelsTest, APuffIsSoftAndThinsOutToNothing)
{
    for (const t_prior_alpha &prior : kPriorAlphas) {
        SCOPED_TRACE(prior.name);
        CParticleEffect *smoke = OnePuff();
        const t_particle &puff = *smoke->GetParticleSystem()->live_list;

        // Grey smoke (0x80) at full alpha under a picture of alpha 0.75 at most.
        std::vector<uint32_t> fresh = Draw(puff, prior);
        const int opaque = kWhite - 0x80;
        EXPECT_GT(Middle(fresh), opaque / 4) << "the puff is drawn";
        EXPECT_LT(Middle(fresh), opaque * 9 / 10) << "its middle lets the backdrop through";
        EXPECT_LT(Corners(fresh, puff.size), 8) << "its corners show nothing";

        // Grown to its largest size of 80, its alpha falls by 100 a second: 155, then 55.
        smoke->Update(kStart + 6.9f, 6.9f);
        int before = Middle(Draw(puff, prior));
        for (float second : {7.9f, 8.9f}) {
            smoke->Update(kStart + second, 1.0f);
            ASSERT_EQ(smoke->GetParticleCount(), 1);
            const int now = Middle(Draw(puff, prior));
            EXPECT_LT(now, before * 3 / 4) << "thinner at " << second << " s";
            before = now;
        }
        smoke->Update(kStart + 9.9f, 1.0f);
        EXPECT_EQ(smoke->GetParticleCount(), 0) << "gone once its alpha is spent";
        m_fx->Remove(smoke);
    }
}
