#include "campaign_player.h"

#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_functions.h"
#include "GAME/L_CAMPAIGN/level_saves.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "GAME/main_campaign.h"
#include "GAME/main_menu.h"

#include "INPUT/input_event.h"
#include "MAIN/text_menu.h"
#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/railway_application.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "SCENE/level_items.h"
#include "SCENE/scene.h"
#include "UI/ui_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The device is small, so that a frame costs little; the pointer's screen is the
// device's, so that a pixel of the projection is a pixel of the pick ray.
constexpr int kDeviceWidth = 256;
constexpr int kDeviceHeight = 192;
constexpr int kVirtualWidth = 1024;
constexpr int kVirtualHeight = 768;
// A frame (input, the game's update, drawing) comes every sixth simulation step, 12.5
// frames a second as on a slow machine, and draws the 3D view about once a second of
// game time; the others draw the 2D overlays only. Frames are most of a level's cost.
constexpr int kStepsPerFrame = 6;
constexpr int kFramesPerSceneView = 12;
// The camera looks down at a target from above and a little behind.
constexpr float kViewHeight = 260.0f;
constexpr float kViewBack = 90.0f;
// The sky: the camera looks level from high up, at nothing.
constexpr float kSkyHeight = 3000.0f;
// The application's own double-click time is shorter.
constexpr double kClickSpacing = 0.3;
constexpr double kTourEndLimit = 20.0;
// A camera flown by the level is waited for this long at most, and is still once it
// moves less than this between frames; the camera is turned to a target this often.
constexpr double kCameraSettleLimit = 15.0;
constexpr float kStillDistance = 0.01f;
constexpr int kAimAttempts = 3;
// How far into a point, from its common end towards its fork, a click lands.
constexpr float kIntoPoint = 0.3f;
// Where along a piece a click on it may land, the middle first.
constexpr double kAlongPiece[] = {0.5, 0.3, 0.7, 0.15, 0.85};
// The selection screen's buttons: the first level of a chapter, the next chapter.
constexpr int kFirstLevelButton = 1300;
constexpr int kNextChapterButton = 1310;

void PressSelectionButton(int id)
{
    t_event_notify notify = {NOTIFY_CLICK, id, nullptr};
    CMainCampaign::SelectionCallback(&notify);
}

// What an order to a train can change.
struct t_train_state {
    int32_t function = -1;
    int running = 0;
    int32_t fuse = 0;
    int32_t counts = 0;
};

t_train_state TrainState(CLevelCampaign *level, CTrain *train)
{
    t_train_state state;
    if (t_train_record *record = level->FindRecord(train)) {
        state.function = record->function;
        state.fuse = record->timerActive;
    }
    state.running = train->IsRunning();
    for (int function = FUNCTION_BUILDER; function <= FUNCTION_BOMBER; ++function)
        state.counts += *LevelFunctionCountField(g_LevelItems, function);
    return state;
}

bool SameState(const t_train_state &a, const t_train_state &b)
{
    return a.function == b.function && a.running == b.running && a.fuse == b.fuse && a.counts == b.counts;
}

}  // namespace

CCampaignPlayer::CCampaignPlayer()
{
    m_here = std::make_unique<CurrentDirectory>(SCENE_PROGRAM_FOLDER);
    m_app = std::make_unique<CApplication>([this] { return m_now; });
    EXPECT_EQ(m_device.Init(kDeviceWidth, kDeviceHeight, 2, 0x88E, nullptr), 1);
    g_RendDevice = &m_device;
    m_app->SetDevice(&m_device);
    m_app->SetInputObject(&m_input);
    m_app->Input().SetScreenSize(kDeviceWidth, kDeviceHeight);
    m_app->Loop().SetMessagePump(&m_pump);
    SetRailwayApplication(m_app.get());
    g_LevelItems = {};
    InstallLevelPlay();
    m_scene = new CScene;
    m_campaign = new CMainCampaign(m_scene, nullptr);
    m_app->Modules().SetCurrentScene(m_scene);
    m_app->Modules().SetGameModule(m_campaign);
    StepToFrame();
}

CCampaignPlayer::~CCampaignPlayer()
{
    m_app->Modules().SetCurrentScene(nullptr);
    m_app->Modules().DeleteGameModule();
    DeleteMainMenu();
    delete m_scene;
    SetLevelFactory(nullptr);
    SetRailwayApplication(nullptr);
    m_app->SetDevice(nullptr);
    m_app.reset();
    g_RendDevice = nullptr;
    g_LevelItems = {};
}

void CCampaignPlayer::Step()
{
    m_now += kStep;
    CMainLoop &loop = m_app->Loop();
    // The game turns the view on at its railway's reports; the player decides.
    loop.SetSceneView(0);
    if (++m_steps % kStepsPerFrame != 0) {
        loop.UpdateFrame(m_app->GameTime());
        return;
    }
    // The frame's own simulation step: the loop takes the time since the last one.
    loop.SetSceneView(++m_frames % kFramesPerSceneView == 0 ? 1 : 0);
    loop.MainLoopStep();
}

void CCampaignPlayer::StepToFrame()
{
    const int frames = m_frames;
    while (m_frames == frames)
        Step();
}

void CCampaignPlayer::Run(double seconds)
{
    RunUntil(seconds, [] { return false; });
}

bool CCampaignPlayer::StartLevel(int level)
{
    if (level < 1 || level > CMainCampaign::kCampaignLevels) {
        ADD_FAILURE() << "no campaign level " << level;
        return false;
    }
    if (level > CMainCampaign::kLevelsPerChapter)
        PressSelectionButton(kNextChapterButton);
    PressSelectionButton(kFirstLevelButton + (level - 1) % CMainCampaign::kLevelsPerChapter);
    StepToFrame();
    if (CurrentLevel() != level || Level()->Query(kLevelQueryLoadFailed)) {
        ADD_FAILURE() << "level " << level << " did not start";
        return false;
    }
    return true;
}

void CCampaignPlayer::EndTour()
{
    ClickAnywhere();
    CLevelCampaign *level = Level();
    EXPECT_TRUE(level && RunUntil(kTourEndLimit, [level] { return !level->GetIntroTour()->IsRunning(); }))
        << "the intro tour did not end";
    m_tourEnded = m_now;
}

void CCampaignPlayer::KeepClicksApart()
{
    if (m_now - m_lastClick < kClickSpacing)
        Run(kClickSpacing - (m_now - m_lastClick));
}

void CCampaignPlayer::QueuePointerAt(int x, int y)
{
    t_input_event event = {};
    event.type = INPUT_MOUSEMOVE;
    event.x = x;
    event.y = y;
    m_input.events.push_back(event);
}

void CCampaignPlayer::QueueLeftClick()
{
    t_input_event event = {};
    event.button = kLeftButton;
    event.type = INPUT_BUTTONDOWN;
    m_input.events.push_back(event);
    event.type = INPUT_BUTTONUP;
    m_input.events.push_back(event);
}

void CCampaignPlayer::ClickAtPixel(float x, float y)
{
    QueuePointerAt(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    QueueLeftClick();
    StepToFrame();
    m_lastClick = m_now;
}

void CCampaignPlayer::LookDownAt(const float point[3])
{
    const float eye[3] = {point[0], point[1] + kViewHeight, point[2] - kViewBack};
    CCameraControl &camera = m_app->Camera();
    camera.GetCamera().LookAt(eye, point, 0.0f);
    const float ground = m_app->Modules().GetScene() ? m_app->Modules().GetScene()->GetTerrainHeight(eye[0], eye[2])
                                                     : 0.0f;
    camera.SetHeightAboveGround(eye[1] - ground, m_app->GameTime());
    StepToFrame();
}

void CCampaignPlayer::LookAtSky()
{
    const float eye[3] = {0.0f, kSkyHeight, 0.0f}, ahead[3] = {0.0f, kSkyHeight, 1000.0f};
    CCameraControl &camera = m_app->Camera();
    camera.GetCamera().LookAt(eye, ahead, 0.0f);
    const float ground = m_app->Modules().GetScene() ? m_app->Modules().GetScene()->GetTerrainHeight(0.0f, 0.0f)
                                                     : 0.0f;
    camera.SetHeightAboveGround(kSkyHeight - ground, m_app->GameTime());
    StepToFrame();
}

bool CCampaignPlayer::Project(const float point[3], float pixel[2])
{
    float out[4];
    if (!m_device.ProjectPoints(point, sizeof(float) * 3, out, sizeof(out), 1))
        return false;
    pixel[0] = out[0];
    pixel[1] = out[1];
    return out[2] > 0.0f && out[2] < 1.0f && out[0] >= 0.0f && out[0] < kDeviceWidth && out[1] >= 0.0f &&
           out[1] < kDeviceHeight;
}

bool CCampaignPlayer::PressFunction(int function)
{
    CLevelCampaign *level = Level();
    if (!level || !level->GetToolbar())
        return false;
    const float x = level->GetToolbar()->GetButtonX(function);
    if (x < 0.0f)
        return false;
    KeepClicksApart();
    // Nothing of the world lies behind the button.
    LookAtSky();
    // The button's middle: it stands 24 left of its position and 5 from the top.
    const float middleX = x - 24.0f + CLevelToolbar::kIconSize / 2.0f;
    const float middleY = 5.0f + CLevelToolbar::kIconSize / 2.0f;
    ClickAtPixel(middleX * kDeviceWidth / kVirtualWidth, middleY * kDeviceHeight / kVirtualHeight);
    // The pointer leaves the screen's edge, where it would scroll the view.
    ClickAtPixel(kDeviceWidth / 2.0f, kDeviceHeight / 2.0f);
    return Level() && Level()->GetToolbar()->GetSelectedFunction() == function;
}

bool CCampaignPlayer::Aim(const std::function<void(float point[3])> &target, float pixel[2])
{
    float point[3];
    for (int attempt = 0; attempt < kAimAttempts; ++attempt) {
        target(point);
        LookDownAt(point);
        // The target may have moved in that step: the click goes where it is now.
        target(point);
        if (Project(point, pixel))
            return true;
        // A flight of the level (the tutorial's) holds the camera: where it stops, the
        // target may show.
        WaitForStillCamera();
        target(point);
        if (Project(point, pixel))
            return true;
    }
    return false;
}

void CCampaignPlayer::WaitForStillCamera()
{
    float last[3] = {};
    m_app->Camera().GetCamera().GetPosition(last);
    for (double waited = 0.0; waited < kCameraSettleLimit; waited += kStep) {
        StepToFrame();
        float now[3];
        m_app->Camera().GetCamera().GetPosition(now);
        const bool still = std::fabs(now[0] - last[0]) + std::fabs(now[1] - last[1]) + std::fabs(now[2] - last[2]) <
                           kStillDistance;
        if (still)
            return;
        std::copy(now, now + 3, last);
    }
}

bool CCampaignPlayer::ClickTrain(int32_t id)
{
    CLevelCampaign *level = Level();
    CTrain *train = level ? level->GetScene()->GetRailwayGraph()->FindTrain(id) : nullptr;
    if (!train)
        return false;
    KeepClicksApart();
    float pixel[2];
    const bool aimed = Aim(
        [train](float point[3]) {
            const float(*world)[4] = FirstNode(train->GetVehicles())->item->GetWorldMatrix();
            for (int k = 0; k < 3; ++k)
                point[k] = world[k][3];
        },
        pixel);
    if (!aimed) {
        ADD_FAILURE() << "train " << id << " is not on the screen";
        return false;
    }
    const t_train_state before = TrainState(level, train);
    ClickAtPixel(pixel[0], pixel[1]);
    train = Level() ? Level()->GetScene()->GetRailwayGraph()->FindTrain(id) : nullptr;
    return train && !SameState(before, TrainState(level, train));
}

// Where a click takes the piece: a point a little way in from its common end, where
// every route's strip lies; a teleport at its model's middle; other track halfway along.
void CCampaignPlayer::PieceTarget(CBaseTrack *piece, float target[3])
{
    const float *start = piece->GetEnd(0)->position;
    float radius;
    if (Level()->IsTeleport(piece) || piece->GetNumEnds() < 2) {
        piece->GetBoundingSphere(target, &radius);
    } else if (piece->IsPoint() && piece->GetNumEnds() >= 3) {
        for (int k = 0; k < 3; ++k) {
            const float fork = (piece->GetEnd(1)->position[k] + piece->GetEnd(2)->position[k]) / 2.0f;
            target[k] = start[k] + kIntoPoint * (fork - start[k]);
        }
    } else {
        for (int k = 0; k < 3; ++k)
            target[k] = (start[k] + piece->GetEnd(1)->position[k]) / 2.0f;
    }
}

bool CCampaignPlayer::ClickPiece(int32_t id)
{
    CLevelCampaign *level = Level();
    CBaseTrack *piece = level ? level->GetScene()->GetRailwayGraph()->FindTrack(id) : nullptr;
    if (!piece)
        return false;
    KeepClicksApart();
    float pixel[2];
    if (!Aim([this, piece](float point[3]) { PieceTarget(piece, point); }, pixel)) {
        ADD_FAILURE() << "piece " << id << " is not on the screen";
        return false;
    }
    const int route = piece->GetRoute();
    const int signalOff = piece->IsSignalOff();
    float eyeBefore[3];
    m_app->Camera().GetCamera().GetPosition(eyeBefore);
    const bool teleport = level->IsTeleport(piece);
    ClickAtPixel(pixel[0], pixel[1]);
    if (!teleport)
        return piece->GetRoute() != route || piece->IsSignalOff() != signalOff;
    // A teleport taken flies the camera towards its partner.
    Run(0.5);
    float eyeAfter[3];
    m_app->Camera().GetCamera().GetPosition(eyeAfter);
    return std::fabs(eyeAfter[0] - eyeBefore[0]) + std::fabs(eyeAfter[2] - eyeBefore[2]) > 1.0f;
}

bool CCampaignPlayer::ClickBeyondPoint(int32_t id, int end)
{
    CLevelCampaign *level = Level();
    CBaseTrack *point = level ? level->GetScene()->GetRailwayGraph()->FindTrack(id) : nullptr;
    CBaseTrack *beyond = point ? point->GetEnd(end)->linkedTrack : nullptr;
    if (!beyond)
        return false;
    const int route = point->GetRoute();
    ClickSwitchesAPoint(beyond);
    return point->GetRoute() != route;
}

bool CCampaignPlayer::ClickSwitchesAPoint(CBaseTrack *piece)
{
    if (!Level())
        return false;
    CScene *scene = Level()->GetScene();
    std::vector<std::pair<CBaseTrack *, int>> routes;
    for (t_list_node<CBaseTrack *> *node = FirstNode(scene->GetRailwayGraph()->GetTracks()); node; node = node->next)
        if (node->item->IsPoint())
            routes.emplace_back(node->item, node->item->GetRoute());
    KeepClicksApart();
    // Along the piece where no train stands in the way.
    for (double along : kAlongPiece) {
        float pixel[2];
        const auto target = [piece, along](float point[3]) {
            double at[3];
            piece->GetRoutePoint(0, along * piece->GetRouteLength(0), at);
            for (int k = 0; k < 3; ++k)
                point[k] = static_cast<float>(at[k]);
        };
        if (!Aim(target, pixel) || scene->PickTrainAt(pixel[0], pixel[1]))
            continue;
        ClickAtPixel(pixel[0], pixel[1]);
        return std::any_of(routes.begin(), routes.end(), [](const std::pair<CBaseTrack *, int> &was) {
            return was.first->GetRoute() != was.second;
        });
    }
    ADD_FAILURE() << "piece " << piece->GetId() << " shows nowhere clear of the trains";
    return false;
}

bool CCampaignPlayer::ClickAnywhere()
{
    KeepClicksApart();
    LookAtSky();
    ClickAtPixel(kDeviceWidth / 2.0f, kDeviceHeight * 0.75f);
    return true;
}

void CCampaignPlayer::PressKey(int scan)
{
    t_input_event event = {};
    event.type = INPUT_KEYDOWN;
    event.scan = scan;
    m_input.events.push_back(event);
    event.type = INPUT_KEYUP;
    m_input.events.push_back(event);
    StepToFrame();
}

bool CCampaignPlayer::ChooseLoadMenuEntry(int index)
{
    CLevelCampaign *level = Level();
    CTextMenu *menu = level ? level->GetSaves()->GetLoadMenu() : nullptr;
    if (!menu || index < 0 || index >= menu->GetCount())
        return false;
    KeepClicksApart();
    QueuePointerAt(kDeviceWidth / 2,
                   static_cast<int>(std::lround((menu->ItemTop(index) + CTextMenu::ItemHeight() / 2.0f) *
                                                kDeviceHeight / kVirtualHeight)));
    StepToFrame();
    if (menu->GetSelection() != index)
        return false;
    QueueLeftClick();
    // The menu takes one event a frame.
    StepToFrame();
    StepToFrame();
    m_lastClick = m_now;
    return true;
}

bool CCampaignPlayer::PerformMove(const t_player_move &move)
{
    switch (move.move) {
    case PlayerMove::kPressFunction:
        return PressFunction(move.id);
    case PlayerMove::kOrderTrain:
        return ClickTrain(move.id);
    case PlayerMove::kSwitchPoint:
    case PlayerMove::kClickTeleport:
        return ClickPiece(move.id);
    case PlayerMove::kClickAnywhere:
        return ClickAnywhere();
    }
    return false;
}

bool CCampaignPlayer::Play(const t_solution &solution, double timeout)
{
    if (Level() && Level()->GetIntroTour()->IsRunning())
        EndTour();
    for (size_t i = 0; i < solution.size(); ++i) {
        const t_player_move &move = solution[i];
        Run(move.at - PlayTime());
        if (Won() || Lost())
            break;
        EXPECT_TRUE(PerformMove(move)) << "move " << i << " (at " << move.at << " s, id " << move.id
                                       << ") was not taken, " << PlayTime() << " s into play";
    }
    RunUntil(timeout, [this] { return Won() || Lost(); });
    return Won() && !Lost();
}

void CCampaignPlayer::ContinueAfterWin()
{
    KeepClicksApart();
    // The next level starts with this click: a tutorial level, without a tour, counts its
    // play from here.
    m_tourEnded = m_now;
    if (m_campaign->GetDialogFlags() & CMainCampaign::DIALOG_COMPLETE_SHOWN)
        ClickAtPixel(kDeviceWidth / 2.0f, kDeviceHeight / 2.0f);
    EXPECT_FALSE(m_campaign->GetDialogFlags() & CMainCampaign::DIALOG_COMPLETE_SHOWN)
        << "the click did not end \"Level complete\"";
    StepToFrame();
}

CLevelCampaign *CCampaignPlayer::Level()
{
    return g_LevelCampaign;
}

int CCampaignPlayer::CurrentLevel() const
{
    return g_LevelCampaign ? g_LevelCampaign->GetLevelIndex() : 0;
}

bool CCampaignPlayer::Won() const
{
    return (m_campaign->GetDialogFlags() &
            (CMainCampaign::DIALOG_COMPLETE_SHOWN | CMainCampaign::DIALOG_COMPLETE_PENDING)) != 0;
}

bool CCampaignPlayer::Lost() const
{
    return (m_campaign->GetDialogFlags() & (CMainCampaign::DIALOG_LOSE_SHOWN | CMainCampaign::DIALOG_LOSE_PENDING)) !=
           0;
}

uint8_t *CCampaignPlayer::LevelStates()
{
    return m_app->Settings().levels.finished;
}
