// Every vehicle of a level stands on its track, along it, from the level's activation:
// before the first simulation step and all through the intro tour, whatever the tour
// highlights.

#include "level_play_fixture.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"

#include "SCENE/RAILWAYGRAPH/draw_entry.h"

#include <vector>

namespace {

// Two trains to save and a service train on a straight line along +x at the track
// level, z = 0; the camera's tour visits the two trains to save.
class LevelVehiclesTest : public LevelPlayTest {
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        std::vector<CBaseTrack *> line = LayLine(16);
        TrainToSave(1, line[3], 40.0f);
        TrainToSave(2, line[9], 40.0f);
        ServiceTrain(3, line[13], 40.0f);
        SaveLevel({});
    }
    // The level activated as the campaign does it, and nothing stepped yet.
    void Activate()
    {
        m_parent = new CRecordingParent(m_builder.get());
        m_level = new CRecordingLevelPlay(m_builder.get(), m_parent, 0);
        m_level->SetUserScenePath((m_folder.Path() + "/").c_str());
        m_parent->Adopt(m_level);
        m_app.Modules().SetGameModule(m_parent);
    }
    // A matrix that sets a mesh down on the line: its front (the model's z) along x,
    // its origin on the line's axis at the track level.
    static void ExpectAlongTheLine(const float (*matrix)[4], const std::string &what)
    {
        const float axis[3] = {matrix[0][2], matrix[1][2], matrix[2][2]};
        const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        ASSERT_GT(length, 0.5f) << what;
        EXPECT_NEAR(std::fabs(axis[0]) / length, 1.0f, 1e-3f) << what << ": turned across the track";
        EXPECT_NEAR(matrix[2][3], 0.0f, 1.0f) << what << ": beside the track";
        EXPECT_NEAR(matrix[1][3], kTrackLevel, 10.0f) << what << ": above or below the track";
        EXPECT_GT(matrix[0][3], 0.0f) << what << ": not at its place on the line";
    }
    // Every vehicle, and everything the trains hand the scene to draw, along the line.
    void ExpectEveryVehicleOnTheLine(const std::string &when)
    {
        std::vector<t_draw_entry> list(kMaxDrawEntries);
        for (t_list_node<CTrain *> *train = FirstNode(LevelGraph()->GetTrains()); train; train = train->next) {
            const std::string which = when + ", train " + std::to_string(train->item->GetId());
            int vehicle = 0;
            for (t_list_node<CRailwayVehicle *> *node = FirstNode(train->item->GetVehicles()); node;
                 node = node->next)
                ExpectAlongTheLine(node->item->GetWorldMatrix(), which + " vehicle " + std::to_string(vehicle++));
            int count = 0;
            train->item->BuildRenderList(Now(), list.data(), &count);
            for (int i = 0; i < count; ++i)
                ExpectAlongTheLine(list[i].matrix, which + " drawn part " + std::to_string(i));
        }
    }
};

TEST_F(LevelVehiclesTest, EveryVehicleStandsAlongItsTrackFromActivationThroughTheTour)
{
    Activate();
    ASSERT_EQ(LevelGraph()->GetTrains()->num(), 3);
    ExpectEveryVehicleOnTheLine("before the first step");

    ASSERT_TRUE(m_level->GetIntroTour()->IsRunning());
    for (int step = 0; step < 12; ++step) {
        Step();
        ExpectEveryVehicleOnTheLine("tour step " + std::to_string(step));
    }
    ASSERT_TRUE(m_level->GetIntroTour()->IsRunning());
    StartGame();
    RunFor(0.5);
    ExpectEveryVehicleOnTheLine("after the tour");
}

}  // namespace
