// The campaign's dialogs: the pause menu, "You lose", "Level complete" and the quit
// question, and the answers to them. A menu is deleted inside its own answer: the
// answers forget it before deleting it and touch nothing of it afterwards.

#include "GAME/main_campaign.h"

#include "GAME/main_campaign_local.h"
#include "GAME/options_menu.h"
#include "GAME/screen_toolbar.h"
#include "MAIN/application.h"
#include "MAIN/screen_draw.h"
#include "MAIN/text_menu.h"

#include "COMMON/reporters.h"
#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"

#include <new>

namespace {

enum : int { PAUSE_EXIT, PAUSE_RESTART, PAUSE_OPTIONS, PAUSE_CONTINUE };
enum : int { LOSE_EXIT, LOSE_RESTART, LOSE_SKIP };
enum : int { ANSWER_YES, ANSWER_NO };

// The lose menu offers to skip the level once this many of its chapter are finished.
constexpr int kLevelsToSkip = 5;

constexpr float kCompletePanelY = 354.0f;
constexpr float kCompletePanelWidth = 400.0f;
constexpr float kCompletePanelHeight = 60.0f;
constexpr float kCompleteTextWidth = 20.0f;
constexpr float kCompleteTextHeight = 25.0f;

CTextMenu *NewMenu(t_text_menu_callback callback)
{
    CTextMenu *menu = new (std::nothrow) CTextMenu(callback);
    ASSERT(menu);
    return menu;
}

// Installs the menu unless another modal dialog (the options, a question) is open: a
// dialog that cannot show now is tried again later, and the open one is not lost.
int ShowMenu(CTextMenu *menu)
{
    CModuleHost &modules = g_App->Modules();
    if (modules.GetModal() && modules.GetModal() != menu)
        return 0;
    return modules.ShowModal(menu);
}

// Takes the menu down and deletes it, the pointer cleared first.
void DeleteMenu(CTextMenu *&menu)
{
    CTextMenu *deleted = menu;
    menu = nullptr;
    if (g_App->Modules().GetModal() == deleted)
        g_App->Modules().ShowModal(nullptr);
    delete deleted;
}

}  // namespace

int CMainCampaign::QuitQuestion()
{
    if (!m_quitQuestion) {
        m_quitQuestion = NewMenu(QuitQuestionCallback);
        m_quitQuestion->SetItems("Quit game ?", "Yes", "No", nullptr);
    }
    return ShowMenu(m_quitQuestion);
}

int CMainCampaign::ShowPauseMenu()
{
    if (m_dialogs & (DIALOG_PAUSED | DIALOG_COMPLETE_SHOWN | DIALOG_LOSE_SHOWN))
        return 0;
    if (!m_pauseMenu) {
        m_pauseMenu = NewMenu(PauseMenuCallback);
        m_pauseMenu->SetItems("PAUSE", "Exit from the level", "Restart this level", "Options", "Continue with game",
                              nullptr);
    }
    return ShowMenu(m_pauseMenu);
}

int CMainCampaign::ShowLoseMenu()
{
    if (m_dialogs & (DIALOG_PAUSED | DIALOG_COMPLETE_SHOWN | DIALOG_LOSE_SHOWN))
        return 0;
    if (!m_loseMenu) {
        m_loseMenu = NewMenu(LoseMenuCallback);
        if (FinishedLevelsInChapter() < kLevelsToSkip)
            m_loseMenu->SetItems("You lose", "Exit from the level", "Restart this level", nullptr);
        else
            m_loseMenu->SetItems("You lose", "Exit from the level", "Restart this level", "Skip this level",
                                 nullptr);
    }
    return ShowMenu(m_loseMenu);
}

int CMainCampaign::ShowLevelComplete()
{
    if (m_dialogs & (DIALOG_PAUSED | DIALOG_COMPLETE_SHOWN | DIALOG_LOSE_SHOWN))
        return 0;
    if (!m_complete) {
        m_complete = new (std::nothrow) CScreenToolbar(SelectionCallback);
        ASSERT(m_complete);
        m_complete->AddScreenButton(BUTTON_LEVEL_COMPLETE, 0.0f, 0.0f, kVirtualScreenWidth, kVirtualScreenHeight,
                                    nullptr, nullptr, nullptr);
    }
    m_completeOverlay = true;
    return 1;
}

void CMainCampaign::DrawLevelComplete(float)
{
    CRendDevice *device = g_App->GetDevice();
    CGFX2D *gfx = device->GetGFX2D();
    DrawFramedPanel(device, 0.0f, kCompletePanelY, kCompletePanelWidth, kCompletePanelHeight);
    DrawCentredText(gfx, kCompletePanelY, kCompleteTextWidth, kCompleteTextHeight, "Level complete");
}

void CMainCampaign::ResetDialogs()
{
    if (m_dialogs & (DIALOG_PAUSED | DIALOG_COMPLETE_SHOWN | DIALOG_LOSE_SHOWN))
        g_App->Modules().SetActiveToolbar(nullptr);
    m_dialogs = 0;
}

// Escape during a level: the pause menu, or a pause as soon as the menu can show.
void CMainCampaign::TryPause()
{
    if (!ShowPauseMenu()) {
        m_dialogs |= DIALOG_PAUSE_PENDING;
        return;
    }
    SendToLevel(GAMEEVENT_PAUSE);
    g_App->Modules().SetActiveToolbar(nullptr);
    m_dialogs = (m_dialogs & ~DIALOG_PAUSE_PENDING) | DIALOG_PAUSED;
}

bool CMainCampaign::TryShowLevelComplete()
{
    if (!ShowLevelComplete())
        return false;
    ShowScreen(m_complete);
    m_dialogs |= DIALOG_COMPLETE_SHOWN;
    return true;
}

bool CMainCampaign::TryShowLoseMenu()
{
    if (!ShowLoseMenu())
        return false;
    g_App->Modules().SetActiveToolbar(nullptr);
    m_dialogs |= DIALOG_LOSE_SHOWN;
    return true;
}

// A dialog that could not show is tried again at every update: the level's end before
// a pause, the level won before the level lost.
void CMainCampaign::RetryPendingDialogs()
{
    if ((m_dialogs & DIALOG_COMPLETE_PENDING) && TryShowLevelComplete())
        m_dialogs &= ~(DIALOG_COMPLETE_PENDING | DIALOG_LOSE_PENDING | DIALOG_PAUSE_PENDING);
    if ((m_dialogs & DIALOG_LOSE_PENDING) && TryShowLoseMenu())
        m_dialogs &= ~(DIALOG_LOSE_PENDING | DIALOG_PAUSE_PENDING);
    if ((m_dialogs & DIALOG_PAUSE_PENDING) && m_child)
        TryPause();
}

int CMainCampaign::PauseMenuCallback(int index)
{
    CMainCampaign *campaign = g_MainCampaign;
    ASSERT(campaign);
    CModuleHost &modules = g_App->Modules();
    switch (index) {
    case PAUSE_EXIT:
        campaign->SendToSelf(GAMEEVENT_LEAVE_LEVEL);
        campaign->m_dialogs &= ~DIALOG_PAUSED;
        DeleteMenu(campaign->m_pauseMenu);
        break;
    case PAUSE_RESTART: {
        modules.ShowModal(nullptr);
        const int restart = modules.AskYesNo("Restart level ? Quick saved games will be lost !");
        campaign->SendToSelf(restart ? GAMEEVENT_RESTART_LEVEL : GAMEEVENT_RESUME);
        campaign->m_dialogs &= ~DIALOG_PAUSED;
        DeleteMenu(campaign->m_pauseMenu);
        break;
    }
    case PAUSE_OPTIONS:
        campaign->m_dialogs &= ~DIALOG_PAUSED;
        DeleteMenu(campaign->m_pauseMenu);
        OptionsMenu();
        campaign->SendToSelf(GAMEEVENT_RESUME);
        break;
    case PAUSE_CONTINUE:
        campaign->SendToSelf(GAMEEVENT_RESUME);
        campaign->m_dialogs &= ~DIALOG_PAUSED;
        DeleteMenu(campaign->m_pauseMenu);
        break;
    default:
        break;
    }
    return 1;
}

int CMainCampaign::LoseMenuCallback(int index)
{
    static const int32_t kAnswers[] = {GAMEEVENT_LEVEL_LOST, GAMEEVENT_RESTART_LEVEL, GAMEEVENT_SKIP_LEVEL};
    CMainCampaign *campaign = g_MainCampaign;
    ASSERT(campaign);
    if (index < LOSE_EXIT || index > LOSE_SKIP)
        return 1;
    g_App->Modules().ShowModal(nullptr);
    campaign->SendToSelf(kAnswers[index]);
    campaign->m_dialogs &= ~DIALOG_LOSE_SHOWN;
    DeleteMenu(campaign->m_loseMenu);
    return 1;
}

int CMainCampaign::QuitQuestionCallback(int index)
{
    CMainCampaign *campaign = g_MainCampaign;
    ASSERT(campaign);
    DeleteMenu(campaign->m_quitQuestion);
    if (index == ANSWER_YES)
        g_App->Quit();
    return 1;
}
