// A click on a point's fork, where a player sees the point's roads part: at the places
// players clicked on their screens, on each branch's first piece beyond the point, and
// on plain track beyond every point's reach, which switches nothing. Levels 3 and 5 are
// clicked at their tutorials' first "Switch this point" step, level 7 after its intro
// tour, the editor's sample oval while the simulation runs.
#include "screen_scripts.h"

#include "EDITOR/editor_picking.h"
#include "EDITOR/panel_shared.h"
#include "EDITOR/simulation_editor.h"
#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/L_CAMPAIGN/level_tutorial.h"
#include "GAME/L_CAMPAIGN/tutorial_ids.h"
#include "GAME/main_campaign_local.h"
#include "MAIN/application.h"

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/set_road.h"
#include "SCENE/scene.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSimulationButton = 6;
// A watching step of a tutorial ends within its seconds and this much more.
constexpr int kWatchSlackFrames = 5 * kSecond;
// Clicks this far apart in frames are never one double click.
constexpr int kClickGap = kSecond;
// Along a piece, where a click on it goes: its middle first, then clear of a train on it.
constexpr double kAlongPiece[] = {0.5, 0.3, 0.7, 0.15, 0.85};
// The point of level 7 where the red train's road and the stub join.
constexpr int32_t kLevel7Point = 25;

struct t_place {
    float x, y;
};

struct t_point_click_case {
    const char *name;
    const char *commandLine;
    // Brings the program to where the player clicked: the point clicked at, or none (a
    // failure said).
    CBaseTrack *(*reach)(CScreenDriver &);
    CScene *(*scene)();
    // Where players clicked on the point's fork, on their 1024 x 768 screens.
    std::vector<t_place> playerPlaces;
};

// The first plain piece beyond each of the point's choosing ends.
std::vector<CBaseTrack *> BranchPieces(CBaseTrack *point)
{
    std::vector<CBaseTrack *> pieces;
    for (int end = 0; end < point->GetNumEnds(); ++end) {
        CBaseTrack *beyond = point->GetEnd(end)->linkedTrack;
        if (beyond && !beyond->IsJunctionOrSignal() && PointAcross(point->GetEnd(end)->linkedEnd).point == point)
            pieces.push_back(beyond);
    }
    return pieces;
}

CScene *LevelScene()
{
    return g_LevelCampaign ? g_LevelCampaign->GetScene() : nullptr;
}

CRailwayGraph *LevelRailway()
{
    return LevelScene()->GetRailwayGraph();
}

CLevelTutorial *Tutorial()
{
    return g_LevelCampaign ? g_LevelCampaign->GetTutorial() : nullptr;
}

// The tutorial's current step done as a player does it: a click for what only shows,
// "Go !", the train to start, nothing while a step watches.
void PlayStep(CScreenDriver &driver, CLevelTutorial *tutorial)
{
    const t_tutorial_step &step = tutorial->GetCurrentStep();
    const int index = tutorial->GetStepIndex();
    int frames = kSecond;
    switch (step.op) {
    case TUTORIAL_PRESS_BUTTON:
        script::PressGo(driver);
        break;
    case TUTORIAL_START_TRAIN: {
        script::WaitForStillCamera(driver);
        CTrain *train = LevelRailway()->FindTrain(step.param1);
        float front[3], pixel[2];
        if (!train || !script::TrainFront(train, front) || !script::OnScreen(front, pixel))
            return driver.Fail("the train the tutorial's step " + std::to_string(index) + " names does not show");
        driver.Click(pixel[0], pixel[1]);
        break;
    }
    case TUTORIAL_WAIT:
    case TUTORIAL_WATCH_TRAIN:
    case TUTORIAL_WATCH_PIECE:
        frames = step.param2 * kSecond + kWatchSlackFrames;
        break;
    default:
        driver.Click(script::kRestingPointer[0], script::kRestingPointer[1]);
        break;
    }
    if (!driver.Until([tutorial, index] { return tutorial->GetStepIndex() != index; }, frames))
        driver.Fail("the tutorial's step " + std::to_string(index) + " did not go on");
    driver.Frames(kClickGap);
}

// The tutorial level played up to its first "Switch this point" step, the camera at
// rest over the point: that point.
CBaseTrack *TutorialPoint(CScreenDriver &driver, int level)
{
    if (!script::WaitForSelectionScreen(driver) || !script::StartLevel(driver, level))
        return nullptr;
    CLevelTutorial *tutorial = Tutorial();
    if (!tutorial)
        return driver.Fail("level " + std::to_string(level) + " has no tutorial"), nullptr;
    while (tutorial->GetCurrentStep().op != TUTORIAL_SWITCH_POINT && driver.Failures().empty())
        PlayStep(driver, tutorial);
    if (!driver.Failures().empty())
        return nullptr;
    script::WaitForStillCamera(driver);
    return LevelRailway()->FindTrack(tutorial->GetCurrentStep().param1);
}

CBaseTrack *Level3Point(CScreenDriver &driver)
{
    return TutorialPoint(driver, 3);
}

CBaseTrack *Level5Point(CScreenDriver &driver)
{
    return TutorialPoint(driver, 5);
}

CBaseTrack *Level7Point(CScreenDriver &driver)
{
    if (!script::WaitForSelectionScreen(driver) || !script::StartLevel(driver, 7))
        return nullptr;
    script::EndTour(driver);
    driver.Frames(2 * kSecond);
    script::WaitForStillCamera(driver);
    return LevelRailway()->FindTrack(kLevel7Point);
}

CBaseTrack *OvalPoint(CScreenDriver &driver)
{
    if (!script::WaitForEditor(driver) || !driver.ClickWidget(script::RootButton(kSimulationButton)))
        return nullptr;
    if (!driver.Until([] { return GetSimulationMode() == SIMULATION_MODE_RUNNING; }, kSecond))
        return driver.Fail("the simulation did not start"), nullptr;
    // The pointer leaves the toolbar.
    driver.MoveTo(CScreenDriver::kScreenWidth / 2.0f, CScreenDriver::kScreenHeight / 2.0f);
    driver.Frames(kSecond);
    for (t_list_node<CBaseTrack *> *node = FirstNode(EditorGraph()->GetTracks()); node; node = node->next)
        if (node->item->IsPoint())
            return node->item;
    return driver.Fail("the editor's scene has no point"), nullptr;
}

const t_point_click_case kCases[] = {
    {"level-3", "nosound", Level3Point, LevelScene, {}},
    {"level-5", "nosound", Level5Point, LevelScene, {}},
    {"level-7", "nosound", Level7Point, LevelScene, {}},
    {"editor", "editor nosound", OvalPoint, EditorScene, {{578.0f, 432.0f}, {445.0f, 438.0f}}},
};

// The world point of the piece's route 0 at the share of its length.
void Along(CBaseTrack *piece, double share, float point[3])
{
    double at[3];
    piece->GetRoutePoint(0, share * piece->GetRouteLength(0), at);
    for (int k = 0; k < 3; ++k)
        point[k] = static_cast<float>(at[k]);
}

// Every point's route, to tell which a click changed.
std::vector<std::pair<CBaseTrack *, int>> Routes(CRailwayGraph *railway)
{
    std::vector<std::pair<CBaseTrack *, int>> routes;
    for (t_list_node<CBaseTrack *> *node = FirstNode(railway->GetTracks()); node; node = node->next)
        if (node->item->IsPoint())
            routes.emplace_back(node->item, node->item->GetRoute());
    return routes;
}

class CPointClicks {
public:
    CPointClicks(CScreenDriver &driver, const t_point_click_case &test, CBaseTrack *point)
        : m_driver(driver), m_test(test), m_point(point)
    {
        if (CLevelTutorial *tutorial = Tutorial())
            m_step = tutorial->GetStepIndex();
    }

    // A click at the place switches the point and no other.
    void ExpectSwitch(const t_place &place, const std::string &what)
    {
        const std::vector<std::pair<CBaseTrack *, int>> before = Routes(m_test.scene()->GetRailwayGraph());
        Click(place);
        for (const auto &[point, route] : before) {
            const bool switched = point->GetRoute() != route;
            if (switched != (point == m_point))
                m_driver.Fail(std::string(m_test.name) + ": a click on " + what + " at (" + Pixel(place) + ") " +
                              (switched ? "switched point " : "did not switch point ") +
                              std::to_string(point->GetId()));
        }
        AskAgain();
    }

    // A click at the place switches no point.
    void ExpectNoSwitch(const t_place &place, const std::string &what)
    {
        const std::vector<std::pair<CBaseTrack *, int>> before = Routes(m_test.scene()->GetRailwayGraph());
        Click(place);
        for (const auto &[point, route] : before)
            if (point->GetRoute() != route)
                m_driver.Fail(std::string(m_test.name) + ": a click on " + what + " at (" + Pixel(place) +
                              ") switched point " + std::to_string(point->GetId()));
    }

private:
    static std::string Pixel(const t_place &place)
    {
        return std::to_string(static_cast<int>(place.x)) + ", " + std::to_string(static_cast<int>(place.y));
    }

    void Click(const t_place &place)
    {
        m_driver.Click(place.x, place.y);
        m_driver.Frames(kClickGap);
    }

    // A tutorial goes on once its point is switched: its step is asked again, its
    // camera flown back over the point.
    void AskAgain()
    {
        CLevelTutorial *tutorial = Tutorial();
        if (!tutorial || tutorial->GetStepIndex() == m_step)
            return;
        tutorial->SetStepIndex(m_step);
        tutorial->RunTutorial(static_cast<float>(g_App->GameTime()));
        script::WaitForStillCamera(m_driver);
    }

    CScreenDriver &m_driver;
    const t_point_click_case &m_test;
    CBaseTrack *m_point;
    int m_step = -1;
};

// Where the piece shows on the screen clear of the trains, its middle first; false when
// it shows nowhere so.
bool ClearPlace(CScene *scene, CBaseTrack *piece, t_place *place)
{
    for (double share : kAlongPiece) {
        float at[3], pixel[2];
        Along(piece, share, at);
        if (script::OnScreen(at, pixel) && !scene->PickTrainAt(pixel[0], pixel[1])) {
            *place = {pixel[0], pixel[1]};
            return true;
        }
    }
    return false;
}

// A plain piece beyond every point's reach that shows clear of the trains; false when
// none does.
bool UnreachedPlace(CScene *scene, t_place *place)
{
    for (t_list_node<CBaseTrack *> *node = FirstNode(scene->GetRailwayGraph()->GetTracks()); node; node = node->next) {
        CBaseTrack *piece = node->item;
        if (!piece->IsJunctionOrSignal() && !piece->IsSectionOccupied() && !ForkHolding(piece).point &&
            ClearPlace(scene, piece, place))
            return true;
    }
    return false;
}

void PlayPointClicks(CScreenDriver &driver, const t_point_click_case &test)
{
    CBaseTrack *point = test.reach(driver);
    if (!point || !point->IsPoint())
        return driver.Fail(std::string(test.name) + ": no point to click at");
    driver.Shot(std::string("point-click-") + test.name,
                std::string("Where the player clicks on the fork: ") + test.name);
    CPointClicks clicks(driver, test, point);
    for (const t_place &place : test.playerPlaces)
        clicks.ExpectSwitch(place, "the point's fork where a player clicked");
    const std::vector<CBaseTrack *> branches = BranchPieces(point);
    if (branches.empty())
        driver.Fail(std::string(test.name) + ": point " + std::to_string(point->GetId()) + " has no plain branch");
    for (CBaseTrack *branch : branches) {
        t_place place;
        if (!ClearPlace(test.scene(), branch, &place)) {
            driver.Fail(std::string(test.name) + ": piece " + std::to_string(branch->GetId()) +
                        " shows nowhere clear of the trains");
            continue;
        }
        clicks.ExpectSwitch(place, "piece " + std::to_string(branch->GetId()) + " beyond point " +
                                       std::to_string(point->GetId()));
    }
    t_place unreached;
    if (!UnreachedPlace(test.scene(), &unreached))
        return driver.Fail(std::string(test.name) + ": no plain track beyond every point's reach shows");
    clicks.ExpectNoSwitch(unreached, "plain track beyond every point's reach");
}

}  // namespace

std::vector<t_session> PointClickSessions()
{
    std::vector<t_session> sessions;
    for (const t_point_click_case &test : kCases)
        sessions.push_back({std::string("point-click-") + test.name, test.commandLine,
                            [&test](CScreenDriver &driver) { PlayPointClicks(driver, test); }});
    return sessions;
}
