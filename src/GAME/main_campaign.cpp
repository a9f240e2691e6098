/*
 * Runs the campaign shell around one level at a time: a selection screen over the background
 * scene, and a child campaign made by the registered level factory for the level being played.
 * With no child, OnEvent first gives every event to the base campaign. With a child, most events
 * are passed down to it. A child's win or loss only sets status bits, and the next Update stops
 * the simulation and shows the complete or lose dialog, retrying later while it cannot. Ending a
 * level silences it, returns to selection and deletes the child. A won or skipped level then
 * searches for the next unfinished level and starts it.
 */
#include "GAME/main_campaign.h"

#include "GAME/main_campaign_local.h"
#include "GAME/main_menu.h"
#include "GAME/options_menu.h"
#include "GAME/screen_toolbar.h"
#include "MAIN/application.h"
#include "MAIN/text_menu.h"

#include "COMMON/reporters.h"
#include "INPUT/input_event.h"
#include "SCENE/scene.h"
#include "UI/ui_keys.h"

CMainCampaign *g_MainCampaign = nullptr;

namespace {

// Maps a 1-based campaign index to its level directory number: LevelDirectoryNumber(6) gives
// kLevelDirectories[5], which is 10.
const int kLevelDirectories[CMainCampaign::kCampaignLevels] = {35, 36, 37, 38, 39, 10, 1, 2, 50, 14, 33, 24};

// The selection screen looks over the background scene from here.
const float kSelectionEye[3] = {0.0f, 500.0f, 0.0f};
const float kSelectionTarget[3] = {0.0f, 0.0f, 1000.0f};

// Stays null until SetLevelFactory is called, and while it is null StartLevel and StartChosenLevel
// start nothing.
t_level_factory s_levelFactory = nullptr;

}  // namespace

int LevelDirectoryNumber(int index)
{
    ASSERT(index >= 1 && index <= CMainCampaign::kCampaignLevels);
    return kLevelDirectories[index - 1];
}

void SetLevelFactory(t_level_factory factory)
{
    s_levelFactory = factory;
}

CMainCampaign::CMainCampaign(CScene *scene, CGameCampaign *parent) : CGameCampaign(scene, parent)
{
    // Only one instance may exist, because it registers itself as g_MainCampaign until its
    // destructor runs.
    ASSERT(!g_MainCampaign);
    g_MainCampaign = this;
}

CMainCampaign::~CMainCampaign()
{
    // The level's effects and models live in the kept scene: it goes first.
    delete m_child;
    m_child = nullptr;
    delete m_keptScene;
    // A fade left running would call a campaign that is gone.
    if (m_fade)
        FinishFade();
    ReleasePictures(m_pictures);
    CModuleHost &modules = g_App->Modules();
    // A screen or menu still held by the module host is detached before it is deleted, so the host
    // keeps no pointer to freed memory.
    for (CScreenToolbar *screen : {m_selection, m_complete}) {
        if (screen && modules.GetActiveToolbar() == screen)
            modules.SetActiveToolbar(nullptr);
        delete screen;
    }
    for (CTextMenu *menu : {m_pauseMenu, m_quitQuestion, m_loseMenu}) {
        if (menu && modules.GetModal() == menu)
            modules.ShowModal(nullptr);
        delete menu;
    }
    g_MainCampaign = nullptr;
}

int CMainCampaign::CampaignIndex() const
{
    // The chapter counts from 0 and the level from 1, so chapter 0, level 1 is index 1. An m_level
    // of 0 means no level and gives 0.
    return m_level ? m_chapter * kLevelsPerChapter + m_level : 0;
}

bool CMainCampaign::IsFinished(int index) const
{
    // The finished flags count from 0 while the index counts from 1.
    return g_App->Settings().levels.finished[index - 1] != 0;
}

void CMainCampaign::SendToSelf(int32_t code)
{
    t_game_event event = {code, {g_App->GameTime()}, nullptr};
    OnEvent(&event);
}

void CMainCampaign::SendToLevel(int32_t code)
{
    t_game_event event = {code, {g_App->GameTime()}, nullptr};
    m_child->OnEvent(&event);
}

bool CMainCampaign::ActivateLevel()
{
    SendToLevel(GAMEEVENT_ACTIVATE);
    // A level whose load failed is left at once, as if the player had left it. The false result
    // tells the callers not to keep its scene.
    if (!m_child->Query(kLevelQueryLoadFailed))
        return true;
    t_game_event leave = {GAMEEVENT_LEAVE_LEVEL, {g_App->GameTime()}, nullptr};
    LeaveLevel(&leave);
    return false;
}

int CMainCampaign::OnEvent(t_game_event *event)
{
    // There is no return here: after the base campaign, the switch below still handles the same
    // event.
    if (!m_child)
        CGameCampaign::OnEvent(event);
    switch (event->code) {
    case GAMEEVENT_ACTIVATE:
        Activate();
        break;
    case GAMEEVENT_INPUT:
        HandleInput(event);
        break;
    case GAMEEVENT_DONE:
    case GAMEEVENT_RESUME:
    case GAMEEVENT_RAILWAY:
        if (m_child) {
            g_App->Loop().SetSceneView(1);
            m_child->OnEvent(event);
        }
        break;
    case GAMEEVENT_RESTART_LEVEL:
        g_App->Loop().SetSceneView(1);
        if (m_child)
            m_child->OnEvent(event);
        break;
    case GAMEEVENT_PAUSE:
    case GAMEEVENT_FRAME_END:
    case GAMEEVENT_PICK:
    case GAMEEVENT_WHEEL_DOWN:
    case GAMEEVENT_WHEEL_UP:
        if (m_child)
            m_child->OnEvent(event);
        break;
    case GAMEEVENT_LEAVE_LEVEL:
    case GAMEEVENT_LEVEL_LOST:
        LeaveLevel(event);
        break;
    case GAMEEVENT_LEVEL_WON:
    case GAMEEVENT_SKIP_LEVEL:
        FinishLevel(event);
        break;
    case GAMEEVENT_START_LEVEL:
        StartChosenLevel();
        break;
    case GAMEEVENT_OVERLAY:
        if (m_child) {
            DeleteMainMenu();
            m_child->OnEvent(event);
        } else {
            // With no level running the main menu is drawn; with a level, the menu is deleted on
            // every overlay.
            GetMainMenu()->Render(g_App->GetDevice());
        }
        if (m_completeOverlay)
            DrawLevelComplete(event->time);
        break;
    case GAMEEVENT_UPDATE:
        Update(event);
        break;
    case GAMEEVENT_HOVER:
        if (m_child)
            m_child->OnEvent(event);
        else
            Hover();
        break;
    default:
        break;
    }
    return 0;
}

void CMainCampaign::OnChildEvent(t_game_event *event)
{
    // Only bits are set here; the dialogs follow in the next Update.
    if (event->code == GAMEEVENT_LEVEL_WON)
        m_statusBits |= kChildWon;
    else if (event->code == GAMEEVENT_LEVEL_LOST)
        m_statusBits |= kChildLost;
}

void CMainCampaign::Activate()
{
    g_App->Camera().GetCamera().LookAt(kSelectionEye, kSelectionTarget, 0.0f);
    ASSERT(BuildLevelSelection());
    RefreshPictures();
    m_dialogs &= ~DIALOG_PAUSED;
    ShowSelectionScreen();
    g_App->Loop().SetSceneView(0);
    ShowChapterPrompt();
}

void CMainCampaign::HandleInput(t_game_event *event)
{
    const t_input_event &input = *static_cast<const t_input_event *>(event->data);
    // Only the low 16 bits are compared as the event type.
    const uint32_t type = input.type & 0xFFFF;
    CAppOverlays &overlays = g_App->Overlays();
    if (overlays.CreditsShowing() &&
        (type == INPUT_BUTTONUP || (type == INPUT_KEYUP && input.scan == UI_SCAN_ESCAPE))) {
        overlays.StopCredits();
        // The UI sees the same release next: it must not press the button under it.
        if (type == INPUT_BUTTONUP)
            m_swallowNotification = true;
        return;
    }
    if (type == INPUT_KEYDOWN) {
        // While any dialog shows, key presses reach neither the level nor the menus from here.
        if (AnyDialog())
            return;
        // Escape pauses a running level if it answers pausable, and opens the options when there
        // is no level. Any other key goes to the level.
        if (input.scan != UI_SCAN_ESCAPE) {
            if (m_child)
                m_child->OnEvent(event);
        } else if (m_child) {
            if (Query(kLevelQueryPausable))
                TryPause();
        } else {
            OptionsMenu();
        }
        return;
    }
    if (m_child && !AnyDialog())
        m_child->OnEvent(event);
}

void CMainCampaign::SilenceLevel()
{
    if (CScene *scene = m_child->GetScene()) {
        scene->StopVehicleSounds();
        scene->PauseAmbientSounds();
    }
}

void CMainCampaign::EndLevel(t_game_event *event)
{
    if (m_child) {
        // The level's sounds stop before it sees the ending event and before it is deleted below.
        SilenceLevel();
        m_child->OnEvent(event);
    }
    ResetDialogs();
    ShowSelectionScreen();
    g_App->Loop().SetSceneView(0);
    delete m_child;
    m_child = nullptr;
}

void CMainCampaign::LeaveLevel(t_game_event *event)
{
    EndLevel(event);
    g_App->Sound().PlayMenuMusic();
}

void CMainCampaign::FinishLevel(t_game_event *event)
{
    EndLevel(event);
    const int index = CampaignIndex();
    if (!index) {
        g_App->Sound().PlayMenuMusic();
        return;
    }
    const bool wasFinished = IsFinished(index);
    // A skipped level is not marked finished.
    if (event->code == GAMEEVENT_LEVEL_WON)
        g_App->Settings().levels.finished[index - 1] = 1;
    else
        m_level = kLevelsPerChapter;  // the search goes on in the next chapter
    const int chapter = m_chapter;
    const int next = FindNextLevel();
    if (!next) {
        if (!wasFinished)
            RefreshPictures();
        return;
    }
    // Pictures are refreshed when the search moved to another chapter or the level was not
    // finished before this call.
    StartLevel(next, m_chapter != chapter || !wasFinished);
}

int CMainCampaign::FindNextLevel()
{
    const int chapter = m_chapter;
    // After the last campaign level there is no next one.
    if (CampaignIndex() == kCampaignLevels)
        return 0;
    for (;;) {
        // Past a chapter's end, the search moves to level 1 of the next chapter, skipping chapters
        // whose levels are all finished as long as chapters remain.
        if (++m_level > kLevelsPerChapter) {
            m_level = 1;
            ++m_chapter;
            while (m_chapter < kChapters && FinishedLevelsInChapter() == kLevelsPerChapter)
                ++m_chapter;
        }
        const int index = CampaignIndex();
        // Going past the last level, or reaching a closed chapter, ends the search, and the
        // chapter is put back.
        if (index > kCampaignLevels || !IsChapterOpen())
            break;
        if (!IsFinished(index))
            return index;
    }
    m_chapter = chapter;
    return 0;
}

void CMainCampaign::StartLevel(int index, bool refreshPictures)
{
    if (!s_levelFactory)
        return;
    m_child = s_levelFactory(m_scene, this, index);
    ASSERT(m_child);
    g_App->Loop().SetSceneView(1);
    if (refreshPictures)
        RefreshPictures();
    CLoadingScreen &loading = g_App->Loading();
    // The pictures are indexed by the level's place within its chapter.
    loading.SetPicture(m_pictures[m_level - 1], 1);
    g_App->Sound().NextMusicTrack();
    const bool running = ActivateLevel();
    // The loading picture is cleared whether or not the level ended up running.
    loading.SetPicture(nullptr, 0);
    if (running)
        KeepLevelScene(m_child->GetScene());
}

void CMainCampaign::StartChosenLevel()
{
    // A level runs until it ends: the selection screen's buttons cannot start another.
    if (m_child || !s_levelFactory)
        return;
    m_child = s_levelFactory(m_scene, this, CampaignIndex());
    ASSERT(m_child);
    g_App->Loop().SetSceneView(1);
    if (!ActivateLevel())
        return;
    KeepLevelScene(m_child->GetScene());
    g_App->Sound().NextMusicTrack();
    // The three info lines are cleared at the current game time.
    for (int line = 0; line < 3; ++line)
        g_App->Overlays().SetInfoLine(line, nullptr, g_App->GameTime());
    m_promptShown = false;
    m_describedIndex = 0;
}

// The level made its own scene at its activation; the one of the level before goes.
void CMainCampaign::KeepLevelScene(CScene *scene)
{
    // Keeping the same scene again must not delete it, and the background scene is never taken
    // over.
    if (scene == m_keptScene || scene == m_scene)
        return;
    delete m_keptScene;
    m_keptScene = scene;
}

void CMainCampaign::Update(t_game_event *event)
{
    CModuleHost &modules = g_App->Modules();
    if (m_statusBits & (kChildWon | kChildLost)) {
        modules.SetSimulationRunning(0);
        modules.SceneZeroStep();
        if (m_statusBits & kChildWon) {
            if (!TryShowLevelComplete())
                m_dialogs |= DIALOG_COMPLETE_PENDING;
        } else if (!TryShowLoseMenu()) {
            m_dialogs |= DIALOG_LOSE_PENDING;
        }
    }
    RetryPendingDialogs();
    // The bits are cleared on every update; a dialog that could not show yet stays pending through
    // m_dialogs instead.
    m_statusBits &= ~(kChildWon | kChildLost);
    // The first time the all-levels hotkey is on, the pictures are refreshed once.
    if (g_App->Hotkeys().AllLevels() && !m_allLevelsSeen) {
        m_allLevelsSeen = true;
        RefreshPictures();
    }
    if (m_child)
        m_child->OnEvent(event);
}
