/*
 * Checks the sound a CSceneModel attaches through the fixture's recording application. The sound
 * is created, configured, placed at the model's translation and looped, then moved by later
 * SetMatrix calls and paused, resumed and stopped. When the application gives no sound, only the
 * create call happens.
 */
#include "model_fixture.h"

#include "SCENE/RAILWAYGRAPH/vehicle_frame.h"

namespace {

TEST_F(ModelTest, AttachedSoundLoopsAtTheModelAndFollowsIt)
{
    WriteCube("m.x");
    auto model = Load("m.x", 1);
    float m[4][4];
    SetIdentity(m);
    m[0][3] = 1;
    m[1][3] = 2;
    m[2][3] = 3;
    model->SetMatrix(m, 0);
    // AttachSound answers 0 here even though the sound is made; handle 1 is the recording
    // application's first sound. Distances, parameter and gain are set before the position and the
    // looping play.
    EXPECT_EQ(model->AttachSound("DATA\\SOUNDS\\mill.wav", 50, 500, 0.5f, 2), 0);
    const std::vector<std::string> attached = {
        "CreateSound(DATA\\SOUNDS\\mill.wav, 0)",
        "SetSoundDistances(1, 50.000000, 500.000000)",
        "SetSoundParam(1, 2.000000)",
        "SetSoundGain(1, 0.500000)",
        "SetSoundPosition(1, 1.000000, 2.000000, 3.000000)",
        "PlaySound(1, 1, 1)",
    };
    EXPECT_EQ(application.log, attached);

    application.log.clear();
    m[0][3] = 7;
    model->SetMatrix(m, 0);
    // Pausing plays with a first flag of 0 and resuming with 1. The first StopSound releases the
    // sound and answers 1; a second finds nothing and answers 0.
    model->PauseSound(1);
    model->PauseSound(0);
    EXPECT_EQ(model->StopSound(), 1);
    EXPECT_EQ(model->StopSound(), 0);
    const std::vector<std::string> later = {
        "SetSoundPosition(1, 7.000000, 2.000000, 3.000000)",
        "PlaySound(1, 0, 1)",
        "PlaySound(1, 1, 1)",
        "ReleaseSound(1)",
    };
    EXPECT_EQ(application.log, later);
}

TEST_F(ModelTest, NoSoundWhenTheApplicationGivesNone)
{
    WriteCube("m.x");
    auto model = Load("m.x", 1);
    application.soundOn = false;
    EXPECT_EQ(model->AttachSound("DATA\\SOUNDS\\mill.wav", 50, 500, 0.5f, 2), 0);
    EXPECT_EQ(application.log, std::vector<std::string>{"CreateSound(DATA\\SOUNDS\\mill.wav, 0)"});
    EXPECT_EQ(model->GetSound(), nullptr);
    EXPECT_EQ(model->StopSound(), 0);
}

}  // namespace
