// The tutorial's arrow over the piece a step points at: 50 units over a point to
// switch, 100 units over the top of a piece shown marked, none over a piece only flown
// to or watched.

#include "level_fixture.h"

#include "GAME/L_CAMPAIGN/level_tutorial.h"

#include "SCENE/MODEL/scene_model.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"

#include <cmath>

namespace {

// A semaphore (id 12, a piece with a model of its own) away from the line, and a train
// to save on track 4.
const char kMarkedTrains[] = "TRACK { \"semaphore_100\",12,-1,0,1,0.000000,2000.000000,10.000000,0.000000,1.000000,0.000000,"
                       "0.000000,0.000000,0.000000,-1.000000 }\n"
                       "TRAIN { 4, 60.000000, 1, 2,1,\"80\",1,\"12\"}\n";

constexpr int32_t kPoint = 11;
constexpr int32_t kSemaphore = 12;
constexpr int32_t kTrack = 5;

const t_tutorial_step kMarkerSteps[] = {
    {TUTORIAL_SWITCH_POINT, kPoint, 0, "Switch this point", 2.0f, 0.75f},
    {TUTORIAL_SHOW_PIECE_MARKED, kSemaphore, 0, "This is a signal", 2.0f, 0.75f},
    {TUTORIAL_SHOW_PIECE, kTrack, 0, "This is the gate", 2.0f, 0.75f},
    {TUTORIAL_WATCH_PIECE, kTrack, 4, "See how it goes", 2.0f, 0.75f},
};
const t_tutorial_script kMarkerScript = {kMarkerSteps, 4};

class TutorialMarkersTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        MakeLevel(kMarkedTrains, 1);
        m_level->SetTutorialLevel(1);
        m_tutorial = m_level->GetTutorial();
        m_tutorial->SetScript(&kMarkerScript);
        m_arrow = m_scene->GetMarkerModel(kMarkerVerticalArrow);
        ASSERT_NE(m_arrow, nullptr);
    }
    float Now() const { return static_cast<float>(m_now); }
    // The arrow's own bob over the point it is drawn at.
    static float Bob(float time) { return std::fabs(std::sin(3.0f * time) * 15.0f); }

    // Performs the step and draws one frame of its text a little later: whether the
    // arrow was drawn, and where.
    bool DrawStep(int index, float where[3])
    {
        m_tutorial->SetStepIndex(index);
        m_tutorial->RunTutorial(Now());
        m_now += 0.375;
        const float away[4][4] = {
            {1.0f, 0.0f, 0.0f, kNowhere}, {0.0f, 1.0f, 0.0f, kNowhere}, {0.0f, 0.0f, 1.0f, kNowhere}, {0, 0, 0, 1}};
        m_arrow->SetMatrix(away, 0);
        CFixedWidthGFX2D gfx(&m_device, 10.0f);
        m_device.BeginScene();
        m_tutorial->DrawTutorialText(&gfx, Now());
        m_device.EndScene();
        const float(*matrix)[4] = m_arrow->GetRenderMatrix();
        for (int k = 0; k < 3; ++k)
            where[k] = matrix[k][3];
        return where[1] != kNowhere;
    }
    CBaseTrack *PieceWithId(int32_t id) { return m_scene->GetRailwayGraph()->FindTrack(id); }

    CLevelTutorial *m_tutorial = nullptr;
    CSceneModel *m_arrow = nullptr;
};

TEST_F(TutorialMarkersTest, APointToSwitchIsMarkedFiftyUnitsOverIt)
{
    CBaseTrack *point = PieceWithId(kPoint);
    ASSERT_NE(point, nullptr);
    ASSERT_TRUE(point->IsPoint());
    float centre[3], radius = 0.0f;
    point->GetBoundingSphere(centre, &radius);

    float arrow[3];
    ASSERT_TRUE(DrawStep(0, arrow));
    EXPECT_NEAR(arrow[0], centre[0], 0.01f);
    EXPECT_NEAR(arrow[2], centre[2], 0.01f);
    // The line lies at height 10.
    EXPECT_NEAR(arrow[1], 10.0f + 50.0f + Bob(Now()), 0.01f);
}

TEST_F(TutorialMarkersTest, APieceShownMarkedHasTheArrowAHundredUnitsOverItsModel)
{
    CBaseTrack *piece = PieceWithId(kSemaphore);
    ASSERT_NE(piece, nullptr);
    CSceneModel *model = dynamic_cast<CSceneModel *>(piece->GetModel());
    ASSERT_NE(model, nullptr);
    float centre[3], radius = 0.0f;
    piece->GetBoundingSphere(centre, &radius);

    float arrow[3];
    ASSERT_TRUE(DrawStep(1, arrow));
    EXPECT_NEAR(arrow[0], centre[0], 0.01f);
    EXPECT_NEAR(arrow[2], centre[2], 0.01f);
    EXPECT_NEAR(arrow[1], model->GetBoxMax()[1] + 100.0f + Bob(Now()), 0.01f);
}

TEST_F(TutorialMarkersTest, APieceOnlyFlownToOrWatchedIsNotMarkedNorIsAnyAfterTheLastStep)
{
    float arrow[3];
    EXPECT_FALSE(DrawStep(2, arrow)) << "op 10";
    EXPECT_FALSE(DrawStep(3, arrow)) << "op 12";
    EXPECT_FALSE(DrawStep(4, arrow)) << "after the last step";

    // A marked step's arrow goes when the level stops, and with the next step.
    ASSERT_TRUE(DrawStep(1, arrow));
    m_level->SetStopped(1);
    EXPECT_FALSE(DrawStep(1, arrow)) << "stopped";
    m_level->SetStopped(0);
    ASSERT_TRUE(DrawStep(0, arrow));
    EXPECT_FALSE(DrawStep(2, arrow)) << "the marker of the step before is cleared";
}

}  // namespace
