/*
 * Tests for the loading screen, the app overlays (information lines, hotkey help, credits, camera
 * shake) and the picture show, drawn through a recording 2D drawer and a test screen host. The
 * Screens fixture builds on GFX2DTest and inherits from it m_gfx, which logs drawn rects and
 * texts, and m_device. It points the host at that device and writes a small white picture into a
 * temporary folder. The host's clock moves by tick at every reading, and onPump lets a test inject
 * keys, close requests or button events at a chosen pump. Expected positions follow a 1024 x 768
 * screen.
 */
#include "MAIN/app_overlays.h"
#include "MAIN/loading_screen.h"
#include "MAIN/pictures.h"

#include "UI/recording_gfx2d.h"
#include "platform/d3d8/d3d8_device.h"
#include "platform/win/crt_rand.h"
#include "screen_host_double.h"
#include "support/image_fixtures.h"
#include "support/picture_bands.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class Screens : public GFX2DTest {
protected:
    void SetUp() override
    {
        GFX2DTest::SetUp();
        m_host.device = &m_device;
        // 16 bytes are 2 x 2 pixels of 4 bytes each, all 0xFF, so the picture is opaque white.
        m_picturePath = m_folder.Write("picture.tga", fixtures::Tga32(2, 2, std::vector<uint8_t>(16, 0xFF)));
    }

    // The caller owns the bitmap and hands it back with ReleaseBitmap, as the picture-bar test
    // does at its end.
    t_bitmap *LoadTile() { return m_device.GetBitmap(m_picturePath.c_str(), 0); }

    TempFolder m_folder;
    std::string m_picturePath;
    CTestScreenHost m_host;
};

// A fixed seed of 1 makes the 100000 draws repeatable; every choice must lie in 0..2, and each of
// the three must occur at least once.
TEST(ProgressPictures, TheLargestRandomNumberStillChoosesAPicture)
{
    int seen[3] = {};
    platform::CrtSrand(1);
    for (int i = 0; i < 100000; ++i) {
        const int choice = ProgressPictureChoice();
        ASSERT_GE(choice, 0);
        ASSERT_LE(choice, 2);
        ++seen[choice];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

// p = 335 + 353 / stages x (stage + value / total).
TEST_F(Screens, TrainRunsAlongTheBarStageByStage)
{
    // With 2 stages each stage is 353 / 2 = 176.5 wide, so 50 of 100 in stage 0 puts the front at
    // 335 + 176.5 x 0.5 = 423.25.
    CLoadingScreen screen(m_host);
    screen.InitLoadingScreen(2);
    screen.BeginProgress("", 100, 0);
    EXPECT_FLOAT_EQ(screen.TrainFront(), 335.0f);
    screen.SetProgress(50);
    EXPECT_FLOAT_EQ(screen.TrainFront(), 335.0f + 176.5f * 0.5f);
    EXPECT_TRUE(screen.IsUp());
    screen.EndProgress();
    EXPECT_FALSE(screen.IsUp());
    // The second stage starts at 335 + 176.5 = 511.5, and the test expects a total of 0 to keep
    // the front there even after SetProgress(3).
    screen.BeginProgress("", 0, 0);  // a total of 0: no NaN, no progress in the stage
    EXPECT_FLOAT_EQ(screen.TrainFront(), 335.0f + 176.5f);
    screen.SetProgress(3);
    EXPECT_FLOAT_EQ(screen.TrainFront(), 335.0f + 176.5f);
}

TEST_F(Screens, LoadingScreenDrawsPictureBarTrainAndLevel)
{
    t_bitmap *tile = LoadTile();
    // Every application texture index answers with the same tile, so every textured part of the
    // screen has a bitmap to draw.
    m_host.textures = [tile](int) { return tile; };
    CLoadingScreen screen(m_host);
    screen.SetPicture(tile, 1);
    const char *const description[] = {"Line one", "Line two"};
    const t_loading_info info = {"The Valley", "Anna", 2, description, 1};
    screen.SetLevelInfo(&info);
    screen.InitLoadingScreen(1);
    screen.BeginProgress("", 10, 0);
    screen.SetProgress(5);
    // One SetProgress draws one frame and pumps messages once.
    EXPECT_EQ(m_host.pumps, 1);

    // The picture, the detail over it, the bar, the engine and five wagons.
    ASSERT_EQ(m_gfx->rects.size(), 9u);
    EXPECT_EQ(m_gfx->rects[1].blendMode, BLEND2D_MODULATE);
    EXPECT_EQ(m_gfx->rects[1].u1, 7.0f);
    EXPECT_EQ(m_gfx->rects[1].v1, 5.0f);
    EXPECT_EQ(m_gfx->rects[2].x, 312.0f);
    EXPECT_EQ(m_gfx->rects[2].y, 688.0f);
    // With one stage, 5 of 10 puts the front at 335 + 176.5 = 511.5; the engine is then drawn at
    // 431.5 and the last wagon at 31.5.
    const float front = 335.0f + 353.0f * 0.5f;
    EXPECT_FLOAT_EQ(m_gfx->rects[3].x, front - 80.0f);
    EXPECT_FLOAT_EQ(m_gfx->rects[8].x, front - 480.0f);
    EXPECT_EQ(m_gfx->rects[8].y, 713.0f);

    std::vector<std::string> texts;
    for (const t_drawn_text &text : m_gfx->texts)
        texts.push_back(text.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"The Valley", "(already finished)", "Created by", "Anna", "Line one",
                                               "Line two"}));
    EXPECT_EQ(m_gfx->texts[5].y, 360.0f);

    m_host.paused = true;
    screen.SetProgress(6);
    EXPECT_EQ(m_host.pumps, 1);  // nothing while paused
    m_device.ReleaseBitmap(tile);
}

TEST_F(Screens, InformationLinesSlideInFromAlternateSides)
{
    CAppOverlays overlays;
    overlays.SetInfoLine(0, "even", 10.0f);  // 40 wide at the recording drawer's 10 a character
    overlays.SetInfoLine(1, "odd", 10.0f);   // 30 wide
    // The line rows start at y 630 and step down by 22, so the odd line is drawn at 652.
    overlays.DrawStatusLines(m_gfx.get(), 10.0f, 630.0f, 17.0f, 22.0f);
    ASSERT_EQ(m_gfx->texts.size(), 2u);
    // The even line starts just off the right edge at 1024 + its width (40), and the odd line
    // starts just off the left edge at minus its width (-30).
    EXPECT_FLOAT_EQ(m_gfx->texts[0].x, 1024.0f + 40.0f);
    EXPECT_FLOAT_EQ(m_gfx->texts[0].y, 630.0f);
    EXPECT_FLOAT_EQ(m_gfx->texts[1].x, -30.0f);
    EXPECT_FLOAT_EQ(m_gfx->texts[1].y, 652.0f);

    m_gfx->texts.clear();
    overlays.DrawStatusLines(m_gfx.get(), 10.125f, 630.0f, 17.0f, 22.0f);
    // After 0.125 s the even line has moved halfway from 1064 to its resting x. By 0.3 s it rests
    // centred at (1024 - 40) / 2 = 492, and the odd line at (1024 - 30) / 2 = 497.
    EXPECT_FLOAT_EQ(m_gfx->texts[0].x, (1064.0f + 492.0f) / 2);
    m_gfx->texts.clear();
    overlays.DrawStatusLines(m_gfx.get(), 10.3f, 630.0f, 17.0f, 22.0f);
    EXPECT_FLOAT_EQ(m_gfx->texts[0].x, 492.0f);
    EXPECT_FLOAT_EQ(m_gfx->texts[1].x, 497.0f);

    // Set again: the slide starts over.
    overlays.SetInfoLine(0, "even", 10.4f);
    m_gfx->texts.clear();
    overlays.DrawStatusLines(m_gfx.get(), 10.4f, 630.0f, 17.0f, 22.0f);
    EXPECT_FLOAT_EQ(m_gfx->texts[0].x, 1064.0f);
    overlays.SetInfoLine(1, nullptr, 10.4f);
    EXPECT_EQ(overlays.GetInfoLine(1), nullptr);
    // Index 4 is out of range: the assertion ends the process with code 255, so EXPECT_EXIT runs
    // the call in a child process.
    EXPECT_EXIT(overlays.SetInfoLine(4, "x", 0.0f), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST_F(Screens, HotkeyHelpListsTheModesKeys)
{
    CAppOverlays overlays;
    overlays.DrawHotkeyHelp(m_gfx.get(), 0);
    // The game help has a title and 13 key lines spaced 30 apart from y 160. The editor help adds
    // a note under the title, and its 11 key lines start at 190.
    ASSERT_EQ(m_gfx->texts.size(), 1u + 13u);
    EXPECT_EQ(m_gfx->texts[0].text, "Game hotkeys");
    EXPECT_EQ(m_gfx->texts[1].y, 160.0f);
    EXPECT_EQ(m_gfx->texts[5].text, "F5 ... Quick SAVE game");
    EXPECT_EQ(m_gfx->texts[13].text, "CTRL - ... decrease graphics detail");
    EXPECT_EQ(m_gfx->texts[13].y, 160.0f + 12 * 30.0f);

    m_gfx->texts.clear();
    overlays.DrawHotkeyHelp(m_gfx.get(), 1);
    ASSERT_EQ(m_gfx->texts.size(), 2u + 11u);
    EXPECT_EQ(m_gfx->texts[0].text, "Editor hotkeys");
    EXPECT_EQ(m_gfx->texts[1].text, "(Refer to your manual for detailed instructions)");
    EXPECT_EQ(m_gfx->texts[2].y, 190.0f);
    EXPECT_EQ(m_gfx->texts[6].text, "F7 ... Enable / disable particle systems");
}

TEST_F(Screens, HelpAndCreditsDarkenWhatLiesUnderThemSoThatItsTextCannotBeRead)
{
    CAppOverlays overlays;
    const std::function<void()> overlayDraws[] = {
        [&] { overlays.DrawHotkeyHelp(m_gfx.get(), 0); },
        [&] { overlays.DrawHotkeyHelp(m_gfx.get(), 1); },
        [&] {
            overlays.StartCredits();
            overlays.DrawCredits(m_gfx.get(), 0.0f);
        },
    };
    // The screen is filled white, the overlay is drawn on it, and the low byte of pixels[65] must
    // fall below 0x30; &draw - overlayDraws gives the failing case's index.
    for (const std::function<void()> &draw : overlayDraws) {
        // White text under the overlay, as white as a whole screen of it, where the
        // overlay draws no text of its own: the top-left corner.
        m_gfx->FillRect(0, 0, 1024, 768, 0xFFFFFFFF);
        draw();
        std::vector<uint32_t> pixels(64 * 64);
        ASSERT_EQ(m_device.GetD3DDevice()->ReadBackBuffer(pixels.data()), platform::D3D_OK);
        EXPECT_LT(pixels[64 + 1] & 0xFF, 0x30u) << "under the overlay " << &draw - overlayDraws;
    }
}

TEST_F(Screens, CreditsScrollAndStartAgainAfterTheLastLine)
{
    // The count is pinned here because the wrap-around case depends on where the credit lines end.
    ASSERT_EQ(kCreditsLineCount, 103);
    CAppOverlays overlays;
    overlays.StartCredits();
    overlays.DrawCredits(m_gfx.get(), 0.0f);
    EXPECT_TRUE(m_gfx->texts.empty());  // the first line still below the screen
    // At time 1 the first line sits at 753, so at time 0 it was at 793, below the 768-high screen.
    overlays.DrawCredits(m_gfx.get(), 1.0f);  // 40 units up: one line shows
    ASSERT_EQ(m_gfx->texts.size(), 1u);
    EXPECT_FLOAT_EQ(m_gfx->texts[0].y, 753.0f);

    // 800 units more put the first line at -47, past -25: the second line leads at -22.
    m_gfx->texts.clear();
    overlays.DrawCredits(m_gfx.get(), 20.0f);
    ASSERT_FALSE(m_gfx->texts.empty());
    EXPECT_EQ(m_gfx->texts[0].text, kCreditsLines[1]);
    EXPECT_FLOAT_EQ(m_gfx->texts[0].y, -22.0f);

    // Far past the last line: from the bottom again.
    overlays.DrawCredits(m_gfx.get(), 200.0f);
    m_gfx->texts.clear();
    overlays.DrawCredits(m_gfx.get(), 1.0f);
    ASSERT_EQ(m_gfx->texts.size(), 1u);
    EXPECT_EQ(m_gfx->texts[0].text, kCreditsLines[0]);
}

TEST(CameraShake, LiftsWhileItLasts)
{
    CAppOverlays overlays;
    EXPECT_EQ(overlays.CameraShakeLift(1.0f), 0.0f);
    // The shake starts at 1.0 and lasts 0.5. Inside that span the lift is the sine term scaled by
    // 10; from 1.51 on it is 0, even for earlier times.
    overlays.StartCameraShake(1.0f, 0.5f, 10.0f);
    EXPECT_FLOAT_EQ(overlays.CameraShakeLift(1.2f), std::sin(1.2f * 78.53982f) * 10.0f);
    EXPECT_FLOAT_EQ(overlays.CameraShakeLift(1.5f), std::sin(1.5f * 78.53982f) * 10.0f);
    EXPECT_EQ(overlays.CameraShakeLift(1.51f), 0.0f);
    EXPECT_EQ(overlays.CameraShakeLift(1.2f), 0.0f);  // over for good
}

TEST_F(Screens, SplashFadesInHoldsFadesOut)
{
    // Each clock reading moves 0.25. The fade-in gives greys 0, 63, 127 and 191, which is 255 x 0,
    // x 0.25, x 0.5 and x 0.75, truncated.
    m_host.tick = 0.25f;
    CPictureShow pictures(m_host);
    ASSERT_EQ(pictures.ShowPicture(m_picturePath.c_str(), 1.0f, 0.0f, 1.0f, 400.0f, 400.0f), 1);
    std::vector<uint32_t> greys;
    for (const t_drawn_rect &rect : m_gfx->rects)
        greys.push_back(rect.colors[0] & 0xFF);
    EXPECT_EQ(greys, (std::vector<uint32_t>{0, 63, 127, 191, 255, 255, 255, 255, 255, 191, 127, 63}));
    // A 400-wide picture centred on 1024 starts at (1024 - 400) / 2 = 312.
    EXPECT_EQ(m_gfx->rects[0].x, 312.0f);
    EXPECT_EQ(m_gfx->rects[0].w, 400.0f);
    EXPECT_FALSE(pictures.CutShort());
    EXPECT_EQ(pictures.ShowPicture((m_picturePath + "-missing").c_str(), 1.0f, 0.0f, 1.0f, 400.0f, 400.0f), 0);
}

TEST_F(Screens, EscapeOrACloseCutsTheSplashShort)
{
    m_host.tick = 0.25f;
    // The show is cut at the third pump in two ways: by the high bit of keys[1], then by a close
    // request. Afterwards CutShort is set, and a later ShowPicture returns 0 without pumping.
    for (bool byClose : {false, true}) {
        CPictureShow pictures(m_host);
        m_host.onPump = [this, byClose](int pumps) {
            if (pumps == 3) {
                if (byClose)
                    m_host.closeRequested = true;
                else
                    m_host.input.keys[1] = 0x80;
            }
        };
        m_host.pumps = 0;
        pictures.ShowPicture(m_picturePath.c_str(), 1.5f, 0.0f, 1.0f, 400.0f, 400.0f);
        EXPECT_TRUE(pictures.CutShort());
        EXPECT_EQ(m_host.pumps, 3);
        EXPECT_EQ(pictures.ShowPicture(m_picturePath.c_str(), 1.0f, 0.0f, 1.0f, 200.0f, 200.0f), 0);
        EXPECT_EQ(m_host.pumps, 3);
        // The key and the close flag are cleared so that the next pass starts clean.
        m_host.input.keys[1] = 0;
        m_host.closeRequested = false;
    }
}

TEST_F(Screens, LastPictureWaitsForAButtonPress)
{
    CPictureShow pictures(m_host);
    // Every pump queues a button release except the fourth, which queues a press, so the last
    // picture must end on exactly the fourth pump.
    m_host.onPump = [this](int pumps) {
        t_input_event event = {};
        event.type = pumps == 4 ? INPUT_BUTTONDOWN : INPUT_BUTTONUP;
        m_host.input.events.push_back(event);
    };
    pictures.ShowLastPicture(m_picturePath.c_str(), 1024.0f, 768.0f);
    EXPECT_EQ(m_host.pumps, 4);
    EXPECT_EQ(m_gfx->rects.size(), 3u);
    EXPECT_EQ(m_gfx->rects[0].w, 1024.0f);
}

// A sky in the splash or the exit picture shows as a sky, not in bands of a colour each.
TEST_F(Screens, SplashAndExitPicturesKeepASkySmooth)
{
    const std::string sky =
        m_folder.Write("sky.tga", fixtures::Tga32(bands::kRampWidth, bands::kRampHeight, bands::Ramp(false)));
    CPictureShow pictures(m_host);
    platform::t_image_level splash, last;
    m_host.tick = 0.25f;
    // The loaded texels are captured at the second pump, while the splash texture is the last rect
    // drawn.
    m_host.onPump = [&](int pumps) {
        if (pumps == 2)
            splash = bands::LoadedTexels(m_device, m_gfx->rects.back().texture);
    };
    ASSERT_EQ(pictures.ShowPicture(sky.c_str(), 1.0f, 0.0f, 1.0f, 400.0f, 400.0f), 1);
    m_host.pumps = 0;
    m_host.onPump = [&](int pumps) {
        if (pumps != 2)
            return;
        last = bands::LoadedTexels(m_device, m_gfx->rects.back().texture);
        t_input_event press = {};
        press.type = INPUT_BUTTONDOWN;
        m_host.input.events.push_back(press);
    };
    pictures.ShowLastPicture(sky.c_str(), 1024.0f, 768.0f);
    for (const platform::t_image_level *texels : {&splash, &last}) {
        ASSERT_EQ(texels->width, bands::kRampWidth);
        ASSERT_EQ(texels->height, bands::kRampHeight);
        // No step between neighbouring texels may exceed 3 levels, so the ramp keeps its smooth
        // gradient.
        EXPECT_LE(bands::LargestStep(*texels), 3.0) << (texels == &splash ? "the splash" : "the exit picture");
    }
}

}  // namespace
