#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/campaign_fixture.h"

#include <filesystem>

namespace {

// The campaign of the program plays its levels through level play.
class LevelFactoryTest : public CampaignTest {
protected:
    void SetUp() override
    {
        CampaignTest::SetUp();
        InstallLevelPlay();
    }
    // The sample data's scene folder of the level number, in the test's DEMO folder.
    void LinkSampleLevel(const char *folder)
    {
        namespace fs = std::filesystem;
        fs::create_directory_symlink(fs::path(SCENE_PROGRAM_FOLDER) / "DATA" / "SCENES" / "DEMO" / folder,
                                     m_folder.PathOf("DATA/SCENES/DEMO/") + folder);
    }
};

TEST_F(LevelFactoryTest, TheCampaignPlaysATutorialLevelInItsOwnScene)
{
    LinkSampleLevel("L35");
    Choose(1);
    ASSERT_NE(g_LevelCampaign, nullptr);
    EXPECT_EQ(g_LevelCampaign->GetLevelIndex(), 1);
    EXPECT_EQ(g_LevelCampaign->Query(kLevelQueryLoadFailed), 0);
    EXPECT_EQ(g_LevelCampaign->IsLevelOver(), 0);
    EXPECT_EQ(g_LevelCampaign->IsTutorialLevel(), 1);
    EXPECT_NE(g_LevelCampaign->GetScene(), m_scene);
    EXPECT_EQ(m_app.Modules().GetCurrentScene(), g_LevelCampaign->GetScene());
    EXPECT_EQ(m_app.Modules().IsSimulationRunning(), 1) << "a tutorial starts with the world running";
    Send(GAMEEVENT_LEAVE_LEVEL);
    EXPECT_EQ(g_LevelCampaign, nullptr);
}

TEST_F(LevelFactoryTest, ALevelWhoseFolderIsMissingFailsItsLoadAndTheCampaignLeavesIt)
{
    Choose(2);
    // The campaign left the level at once, back to its selection screen.
    EXPECT_EQ(g_LevelCampaign, nullptr);
    EXPECT_EQ(std::string(m_app.Modules().GetMessage()), "Error loading : DATA\\SCENES\\DEMO\\L36\\");
    EXPECT_EQ(m_app.Modules().GetCurrentScene(), m_scene);
    EXPECT_EQ(States()[1], 0);
    // Another level starts and runs.
    LinkSampleLevel("L35");
    Choose(1);
    ASSERT_NE(g_LevelCampaign, nullptr);
    EXPECT_EQ(g_LevelCampaign->Query(kLevelQueryLoadFailed), 0);
}

}  // namespace
