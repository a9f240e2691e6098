// Every campaign level opens on its trains to save: from the level's stored camera, on
// the game's 1024 x 768 screen, every vehicle of every train to save shows whole, and
// none of it lies under what the level draws over the view in its first frame (the
// toolbar, the counters and their icons, the clock, and the intro tour's hint line or
// the tutorial's first message).

#include "level_play_fixture.h"

#include "GAME/main_campaign.h"

#include "UI/recording_gfx2d.h"

#include <sstream>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

struct t_screen_rect {
    float x, y, w, h;
    std::string what;
    bool Covers(const float pixel[2]) const
    {
        return pixel[0] >= x && pixel[0] < x + w && pixel[1] >= y && pixel[1] < y + h;
    }
};

// The level's 2D drawing written down as rectangles of the screen: every picture, and
// every text as wide as the font draws it.
class CScreenRectRecorder : public CRecordingGFX2D {
public:
    using CRecordingGFX2D::CRecordingGFX2D;
    float GetTextWidth(float gw, const char *text) override { return CGFX2D::GetTextWidth(gw, text); }

    std::vector<t_screen_rect> Rects()
    {
        std::vector<t_screen_rect> all;
        for (const t_drawn_rect &rect : rects)
            all.push_back({rect.x, rect.y, rect.w, rect.h, "a picture"});
        for (const t_drawn_text &text : texts)
            all.push_back({text.x, text.y, GetTextWidth(text.gw, text.text.c_str()), text.gh, "\"" + text.text + "\""});
        return all;
    }
};

// A campaign level played on a 1024 x 768 screen with the game's interface textures,
// its 2D drawing written down.
class OpeningViewTest : public LevelPlayTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        ASSERT_EQ(m_screen.Init(kScreenWidth, kScreenHeight, 2, 0x88E, nullptr), 1);
        g_RendDevice = &m_screen;
        m_app.SetDevice(&m_screen);
        m_gfx = std::make_unique<CScreenRectRecorder>(&m_screen);
        m_gfx->UpdateScale();
        m_screen.recording = m_gfx.get();
        m_app.Textures().LoadAppTextures(&m_screen, 0, m_app);
    }
    void TearDown() override
    {
        m_app.Textures().ReleaseAppTextures(&m_screen);
        LevelPlayTest::TearDown();
        m_screen.recording = nullptr;
    }

    // The campaign level activated under the recording parent, and its first frame
    // drawn, only that frame's 2D drawing kept. The view the level placed from its
    // stored camera, before any flight of the level moved it.
    void Open(int level, float view[16])
    {
        m_parent = new CRecordingParent(m_builder.get());
        m_level = new CRecordingLevelPlay(m_builder.get(), m_parent, level);
        m_parent->Adopt(m_level);
        m_app.Modules().SetGameModule(m_parent);
        m_app.Camera().GetCamera().GetViewMatrix(view);
        m_gfx->texts.clear();
        m_gfx->rects.clear();
        Step();
    }

    // Where the corner (bit 0: x, 1: y, 2: z high) of the vehicle's box shows on the
    // screen: x, y, depth (0 to 1 between the near and far planes).
    void ProjectCorner(const CRailwayVehicle *vehicle, int corner, float out[4])
    {
        float low[3], high[3];
        vehicle->GetMeshBounds(low, high);
        const float model[3] = {corner & 1 ? high[0] : low[0], corner & 2 ? high[1] : low[1],
                                corner & 4 ? high[2] : low[2]};
        const float(*world)[4] = vehicle->GetWorldMatrix();
        float point[3];
        for (int k = 0; k < 3; ++k)
            point[k] = world[k][0] * model[0] + world[k][1] * model[1] + world[k][2] * model[2] + world[k][3];
        ASSERT_EQ(m_screen.ProjectPoints(point, sizeof point, out, sizeof(float) * 4, 1), 1);
    }

    CRecordingDevice m_screen;
    std::unique_ptr<CScreenRectRecorder> m_gfx;
};

TEST_P(OpeningViewTest, EveryTrainToSaveShowsWholeClearOfTheHud)
{
    float view[16];
    Open(GetParam(), view);
    ASSERT_FALSE(m_level->GetTrainsToSave().empty());
    ASSERT_FALSE(m_gfx->rects.empty()) << "the toolbar and the counter icons";
    const std::vector<t_screen_rect> drawn = m_gfx->Rects();
    // The frame left its projection on the device; the view is the stored camera's.
    m_screen.SetTransform(TRANSFORM_VIEW, view);
    for (const auto &record : m_level->GetTrainsToSave())
        for (auto *node = FirstNode(record->train->GetVehicles()); node; node = node->next)
            for (int corner = 0; corner < 8; ++corner) {
                float out[4];
                ProjectCorner(node->item, corner, out);
                std::ostringstream where;
                where << "train " << record->train->GetId() << "'s " << node->item->GetName() << ", corner "
                      << corner << " at " << out[0] << ", " << out[1];
                EXPECT_TRUE(out[2] > 0.0f && out[2] < 1.0f && out[0] >= 0.0f && out[0] < kScreenWidth &&
                            out[1] >= 0.0f && out[1] < kScreenHeight)
                    << where.str() << ": off the screen";
                for (const t_screen_rect &rect : drawn)
                    EXPECT_FALSE(rect.Covers(out)) << where.str() << ": under " << rect.what;
            }
}

INSTANTIATE_TEST_SUITE_P(Campaign, OpeningViewTest, ::testing::Range(1, CMainCampaign::kCampaignLevels + 1),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
