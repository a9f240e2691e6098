// The game as a player meets it: the splash, the selection screen, a level loading,
// every level's opening view, what a level shows on the way, the dialogs, and the exit
// picture.
#include "screen_scripts.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "GAME/L_CAMPAIGN/level_tutorial.h"
#include "GAME/main_campaign_local.h"
#include "MAIN/application.h"
#include "MAIN/camera_control.h"
#include "MAIN/loading_screen.h"
#include "MAIN/text_menu.h"

#include "DEVICE/rend_device.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/scene.h"
#include "UI/ui_base.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kLevels = 12;
// The splash pictures' middles: each fades in, holds and fades out (1.5, 1, 1.5 s for
// the first, 1, 1, 1 s for the others).
constexpr int kSplashMiddles[] = {2 * kSecond, 5 * kSecond + kSecond / 2, 8 * kSecond + kSecond / 2};
// The intro tour's flight to its first train lasts 9 s (three keys 3 s apart); two
// thirds in, the camera is near and the arrow still marks the train.
constexpr int kTourFlightFrames = 6 * kSecond;
// Level 1's tutorial asks for "Go !" (pointing its arrow at it) at this step; the steps
// before it each wait for a click.
constexpr int kGoStep = 11;
// A click after this many frames is not the second of a double click.
constexpr int kClickGap = kSecond;
// Levels 8 to 12 are won in a row (Ctrl+F12), so that level 7's lose menu offers
// "Skip this level" (five levels of the chapter finished).
constexpr int kFirstWon = 8;
// What level 1's opening view shows besides the HUD.
const char kFirstMessage[] = " and the tutorial's first message";

std::string LevelName(int level, const std::string &what)
{
    char name[16];
    std::snprintf(name, sizeof name, "level-%02d", level);
    return name + what;
}

void Splash(CScreenDriver &driver)
{
    int frame = 0;
    for (int i = 0; i < 3; ++i) {
        driver.Frames(kSplashMiddles[i] - frame);
        frame = kSplashMiddles[i];
        driver.Shot("splash-" + std::to_string(i + 1), "Splash picture " + std::to_string(i + 1));
    }
}

// Escape, then "Exit from the level" of "PAUSE".
void ExitLevel(CScreenDriver &driver)
{
    driver.Tap(SDL_SCANCODE_ESCAPE);
    if (script::WaitForModal(driver, "PAUSE", kSecond))
        script::ChooseModalItem(driver, "PAUSE", "Exit from the level");
    script::WaitForSelectionScreen(driver);
}

CRailwayGraph *LevelRailway()
{
    CScene *scene = g_LevelCampaign ? g_LevelCampaign->GetScene() : nullptr;
    return scene ? scene->GetRailwayGraph() : nullptr;
}

// A train's first vehicle where it shows on the screen (a moving train's only, when
// asked); false when none shows.
bool TrainOnScreen(bool moving, float pixel[2])
{
    CRailwayGraph *railway = LevelRailway();
    if (!railway)
        return false;
    for (t_list_node<CTrain *> *node = FirstNode(railway->GetTrains()); node; node = node->next) {
        float point[3];
        if ((!moving || node->item->IsRunning()) && script::TrainFront(node->item, point) &&
            script::OnScreen(point, pixel))
            return true;
    }
    return false;
}

// The point whose middle lies nearest a train's first vehicle; none without points or
// trains.
CBaseTrack *PointNearestTrains(float middle[3])
{
    CRailwayGraph *railway = LevelRailway();
    CBaseTrack *nearest = nullptr;
    float nearestDistance = 0.0f;
    if (!railway)
        return nullptr;
    for (t_list_node<CBaseTrack *> *piece = FirstNode(railway->GetTracks()); piece; piece = piece->next) {
        if (!piece->item->IsPoint())
            continue;
        float centre[3], radius;
        piece->item->GetBoundingSphere(centre, &radius);
        for (t_list_node<CTrain *> *train = FirstNode(railway->GetTrains()); train; train = train->next) {
            float front[3];
            if (!script::TrainFront(train->item, front))
                continue;
            const float distance = std::hypot(centre[0] - front[0], centre[1] - front[1], centre[2] - front[2]);
            if (!nearest || distance < nearestDistance) {
                nearest = piece->item;
                nearestDistance = distance;
                std::copy(centre, centre + 3, middle);
            }
        }
    }
    return nearest;
}

// "Go !" given to a train on the screen starts it; a right click on it then follows it,
// and F1 to F4 switch the views.
void FollowTrain(CScreenDriver &driver, int level)
{
    script::PressGo(driver);
    float pixel[2];
    if (!TrainOnScreen(false, pixel))
        return driver.Fail("no train shows in level " + std::to_string(level));
    driver.Click(pixel[0], pixel[1]);
    driver.Frames(kSecond);
    driver.Shot(LevelName(level, "-go"), "Level " + std::to_string(level) + ": a train started (Go !)");
    if (!driver.Until([&pixel] { return TrainOnScreen(true, pixel); }, 5 * kSecond))
        return driver.Fail("no moving train shows in level " + std::to_string(level));
    driver.MoveTo(pixel[0], pixel[1]);
    driver.Press(2);
    driver.Frames(kSecond / 2);
    const SDL_Scancode keys[] = {SDL_SCANCODE_F1, SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4};
    for (int view = 0; view < 4; ++view) {
        driver.Tap(keys[view]);
        driver.Frames(kSecond);
        driver.Shot(LevelName(level, "-follow-f" + std::to_string(view + 1)),
                    "Level " + std::to_string(level) + ": a train followed, view F" + std::to_string(view + 1));
    }
    // A right click off the train ends the following.
    driver.MoveTo(20, CScreenDriver::kScreenHeight / 2.0f);
    driver.Press(2);
}

void SelectionScreens(CScreenDriver &driver)
{
    if (!script::WaitForSelectionScreen(driver))
        return;
    driver.Frames(kSecond);
    driver.Shot("selection", "Selection screen, chapter 1");
    CUIBase *picture = script::CurrentWidget(BUTTON_LEVEL_1 + 1);
    if (picture) {
        float x, y, width, height;
        picture->GetRect(&x, &y, &width, &height);
        driver.MoveTo(x + width / 2, y + height / 2);
        driver.Frames(kSecond);
        driver.Shot("selection-hover", "Selection screen, the pointer over level 2's picture");
    }
    script::ShowChapter(driver, 1);
    driver.Shot("selection-chapter-2", "Selection screen, chapter 2");
    script::ShowChapter(driver, 0);
    driver.ClickWidget(script::CurrentWidget(BUTTON_CREDITS));
    driver.Frames(3 * kSecond);
    driver.Shot("credits", "Credits");
    driver.Tap(SDL_SCANCODE_ESCAPE);
    driver.Frames(kSecond);
    driver.Tap(SDL_SCANCODE_ESCAPE);
    script::PictureModal(driver, "OPTIONS", "options", "OPTIONS over the selection screen", "Cancel");
    script::WaitForSelectionScreen(driver);
}

// The level's opening view with its HUD, once its intro tour has ended, or its
// tutorial's first flight (a tutorial level has no tour); the caption's end says what
// else shows.
void OpeningView(CScreenDriver &driver, int level, const std::string &more = "")
{
    script::EndTour(driver);
    driver.Frames(2 * kSecond);
    script::WaitForStillCamera(driver);
    driver.Shot(LevelName(level, ""), "Level " + std::to_string(level) + ": the opening view with its HUD" + more);
}

// "Restart this level" of "PAUSE" asks first; "No" goes on with the level.
void RestartQuestion(CScreenDriver &driver)
{
    driver.Tap(SDL_SCANCODE_ESCAPE);
    if (!script::WaitForModal(driver, "PAUSE", kSecond) ||
        !script::ChooseModalItem(driver, "PAUSE", "Restart this level"))
        return;
    script::PictureModal(driver, "Restart level ? Quick saved games will be lost !", "restart-question",
                         "Level 1: \"Restart this level\" of \"PAUSE\" asks first", "No");
}

// Level 1's tutorial clicked on from message to message, until it asks for "Go !" with
// its pulsing arrow over the button.
void TutorialUpToGo(CScreenDriver &driver)
{
    CLevelTutorial *tutorial = g_LevelCampaign ? g_LevelCampaign->GetTutorial() : nullptr;
    if (!tutorial)
        return driver.Fail("level 1 has no tutorial");
    while (tutorial->GetStepIndex() < kGoStep) {
        const int step = tutorial->GetStepIndex();
        if (!tutorial->IsMessageStep())
            return driver.Fail("level 1's tutorial step " + std::to_string(step) + " waits for more than a click");
        driver.Click(CScreenDriver::kScreenWidth / 2.0f, CScreenDriver::kScreenHeight * 0.6f);
        if (!driver.Until([tutorial, step] { return tutorial->GetStepIndex() != step; }, kSecond))
            return driver.Fail("a click did not take level 1's tutorial on from step " + std::to_string(step));
        driver.Frames(kClickGap);
    }
    driver.Shot("level-01-go-arrow", "Level 1: the tutorial's arrow pulsing over \"Go !\"");
}

// Level 1 (a tutorial level): its loading screen, its first message, the map, the
// hotkeys, the F9 band, "LOAD GAME", the restart question, the tutorial up to "Go !"
// and "PAUSE".
void FirstLevelScreens(CScreenDriver &driver)
{
    if (!script::StartLevel(driver, 1, true))
        return;
    OpeningView(driver, 1, kFirstMessage);
    driver.Tap(SDL_SCANCODE_M);
    driver.Frames(kSecond);
    driver.Shot("map", "Level 1: the map (M)");
    driver.Tap(SDL_SCANCODE_M);
    driver.Tap(SDL_SCANCODE_F1);
    driver.Frames(kSecond / 2);
    driver.Shot("hotkeys", "Level 1: the hotkey help (F1)");
    driver.Tap(SDL_SCANCODE_F1);
    driver.Tap(SDL_SCANCODE_F9);
    driver.Frames(kSecond / 2);
    driver.Shot("render-info", "Level 1: the band of drawing figures (F9)");
    driver.Tap(SDL_SCANCODE_F9);
    driver.Tap(SDL_SCANCODE_F6);
    script::PictureModal(driver, "LOAD GAME", "load-game", "Level 1: \"LOAD GAME\" (F6)", "Continue with game");
    driver.Frames(kSecond / 2);
    RestartQuestion(driver);
    driver.Frames(kSecond / 2);
    TutorialUpToGo(driver);
    driver.Tap(SDL_SCANCODE_ESCAPE);
    script::PictureModal(driver, "PAUSE", "pause", "Level 1: \"PAUSE\" over the level", "Exit from the level");
    script::WaitForSelectionScreen(driver);
}

// A tutorial level's opening view.
void TutorialLevelScreens(CScreenDriver &driver, int level)
{
    if (!script::StartLevel(driver, level))
        return;
    OpeningView(driver, level);
    ExitLevel(driver);
}

// Levels 8 to 12 one after the other: each opening view, then won with the testers'
// Ctrl+F12; the click on "Level complete" starts the next, and after the last the
// selection screen shows.
void WonLevelsScreens(CScreenDriver &driver)
{
    if (!script::StartLevel(driver, kFirstWon))
        return;
    for (int level = kFirstWon; level <= kLevels; ++level) {
        OpeningView(driver, level,
                    level == kFirstWon ? "" : " (after level " + std::to_string(level - 1) + "'s win)");
        driver.Tap(SDL_SCANCODE_F12, SDL_SCANCODE_LCTRL);
        driver.Frames(3 * kSecond);
        if (level == kFirstWon)
            driver.Shot("level-complete", "Level " + std::to_string(level) + " won (Ctrl+F12): \"Level complete\"");
        driver.Click(CScreenDriver::kScreenWidth / 2.0f, CScreenDriver::kScreenHeight / 2.0f);
        if (level == kLevels)
            break;
        if (!script::WaitForLevelLoad(driver, level + 1, " after level " + std::to_string(level) + "'s win"))
            return;
    }
    script::WaitForSelectionScreen(driver);
}

// The opening view again after a click on the point nearest the trains has switched
// it; further clicks then set it back as it was, so that the level goes on unchanged
// but for its count of switches.
void SwitchedView(CScreenDriver &driver, int level)
{
    float middle[3], pixel[2];
    CBaseTrack *point = PointNearestTrains(middle);
    if (!point || !script::OnScreen(middle, pixel))
        return driver.Fail("no point shows in level " + std::to_string(level));
    for (int click = 0; click < point->GetNumRoutes(); ++click) {
        const int route = point->GetRoute();
        driver.Click(pixel[0], pixel[1]);
        // Back where the opening view had it; the clicks apart enough not to make a
        // double click.
        driver.MoveTo(script::kRestingPointer[0], script::kRestingPointer[1]);
        driver.Frames(kClickGap);
        if (point->GetRoute() == route)
            return driver.Fail("a click on level " + std::to_string(level) + "'s point did not switch it");
        if (click == 0)
            driver.ShotBeside(LevelName(level, "-switched"),
                              "Level " + std::to_string(level) + ": the opening view after switching the point nearest the trains");
    }
}

// Level 7, after the wins of levels 8 to 12: its intro tour near a highlighted train, its
// opening view before and after a point is switched, a train followed, and the lose
// menu, which now offers "Skip this level".
void LostLevelScreens(CScreenDriver &driver)
{
    constexpr int level = 7;
    if (!script::StartLevel(driver, level))
        return;
    driver.Frames(kTourFlightFrames);
    CIntroTour *tour = g_LevelCampaign ? g_LevelCampaign->GetIntroTour() : nullptr;
    float pixel[2];
    if (!tour || !tour->IsRunning())
        driver.Fail("level 7's intro tour is not running");
    else if (!TrainOnScreen(false, pixel))
        driver.Fail("no train shows in level 7's intro tour");
    else
        driver.Shot(LevelName(level, "-tour"), "Level 7: the intro tour flying to its first train, highlighted");
    OpeningView(driver, level);
    SwitchedView(driver, level);
    // One train started alone runs into the other's way: the level is lost.
    FollowTrain(driver, level);
    if (!script::WaitForModal(driver, "You lose", 60 * kSecond) ||
        !script::ModalHasItem(driver, "You lose", "Skip this level"))
        return;
    script::PictureModal(driver, "You lose", "you-lose",
                         "Level 7 lost, five levels of its chapter won: \"You lose\" with \"Skip this level\"",
                         "Exit from the level");
    script::WaitForSelectionScreen(driver);
}

void Quit(CScreenDriver &driver)
{
    driver.ClickWidget(script::CurrentWidget(BUTTON_QUIT));
    if (!script::PictureModal(driver, "Quit game ?", "quit", "\"Quit game ?\" over the selection screen", "Yes"))
        return;
    driver.Until([] { return g_App && g_App->QuitRequested(); }, kSecond);
    driver.Frames(kSecond);
    if (driver.ProgramEnded())
        return driver.Fail("the exit picture did not show: the program ended at once");
    driver.Shot("exit", "The exit picture");
    driver.Press();
}

}  // namespace

void PlayGame(CScreenDriver &driver)
{
    Splash(driver);
    SelectionScreens(driver);
    FirstLevelScreens(driver);
    for (int level = 2; level <= script::kLevelsPerChapter; ++level)
        TutorialLevelScreens(driver, level);
    WonLevelsScreens(driver);
    LostLevelScreens(driver);
    Quit(driver);
}

void PlayFirstEscape(CScreenDriver &driver)
{
    if (!script::WaitForSelectionScreen(driver))
        return;
    // Pressed and released between two of the input's polls, as soon as the screen shows.
    driver.Tap(SDL_SCANCODE_ESCAPE);
    script::PictureModal(driver, "OPTIONS", "first-escape", "OPTIONS from the first Escape on the selection screen",
                         "Cancel");
}

void PlayGoldenGame(CScreenDriver &driver)
{
    // Escape held cuts the splash short.
    driver.Hold(SDL_SCANCODE_ESCAPE, true);
    driver.Frames(kSecond);
    driver.Hold(SDL_SCANCODE_ESCAPE, false);
    if (!script::WaitForSelectionScreen(driver))
        return;
    driver.Frames(kSecond);
    driver.Shot("selection", "Selection screen, chapter 1");
    if (!script::StartLevel(driver, 7))
        return;
    OpeningView(driver, 7);
    driver.Tap(SDL_SCANCODE_ESCAPE);
    if (!script::WaitForModal(driver, "PAUSE", kSecond))
        return;
    driver.Frames(kSecond / 2);
    driver.Shot("pause", "\"PAUSE\" over level 7");
    // Level 1 last, so that the pictures before it stay as they were taken.
    script::ChooseModalItem(driver, "PAUSE", "Exit from the level");
    if (!script::WaitForSelectionScreen(driver) || !script::StartLevel(driver, 1))
        return;
    OpeningView(driver, 1, kFirstMessage);
}
