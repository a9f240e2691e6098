// The campaign's level-selection screen: six level pictures of the chapter that
// cross-fade as levels are finished, the chapter arrows, the quit and credits hot areas,
// and the chapter prompt or the hovered level's description on the info lines.

#include "GAME/main_campaign.h"

#include "GAME/level_info.h"
#include "GAME/main_campaign_local.h"
#include "GAME/screen_toolbar.h"
#include "MAIN/application.h"

#include "COMMON/reporters.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/texture_flags.h"
#include "UI/ui_button.h"

#include <cstdio>
#include <new>

namespace {

// Level pictures: full size, 32-bit, uncompressed, without mip levels.
constexpr uint32_t kPictureFlags = BITMAP_32BIT | BITMAP_NOMIPMAPS | BITMAP_NOCOMPRESS;
// Pins the combined flag word, so a change to any of the three texture flags shows up at compile
// time.
static_assert(kPictureFlags == 0x428, "the level pictures' flag word");

// The application's highlight textures of the buttons.
constexpr int kLevelHighlight = 22;
constexpr int kPreviousHighlight = 25;
constexpr int kNextHighlight = 27;
// A highlight of -1 gives the button no highlight texture: BuildLevelSelection passes null for it
// instead of asking the application.
constexpr int kNoHighlight = -1;

// One hot area of the selection screen: its id, rectangle and help text go to AddScreenButton as
// they are, and the highlight is an application texture number or kNoHighlight.
struct t_screen_button {
    int id;
    float x, y, width, height;
    int highlight;
    const char *help;
};

// The level pictures first, in level order.
const t_screen_button kSelectionButtons[] = {
    {BUTTON_LEVEL_1 + 0, 175, 245, 110, 110, kLevelHighlight, nullptr},
    {BUTTON_LEVEL_1 + 1, 310, 245, 110, 110, kLevelHighlight, nullptr},
    {BUTTON_LEVEL_1 + 2, 445, 245, 110, 110, kLevelHighlight, nullptr},
    {BUTTON_LEVEL_1 + 3, 175, 382, 110, 110, kLevelHighlight, nullptr},
    {BUTTON_LEVEL_1 + 4, 310, 382, 110, 110, kLevelHighlight, nullptr},
    {BUTTON_LEVEL_1 + 5, 445, 382, 110, 110, kLevelHighlight, nullptr},
    {BUTTON_PREVIOUS_CHAPTER, 603, 280, 71, 61, kPreviousHighlight, "Previous chapter"},
    {BUTTON_NEXT_CHAPTER, 603, 342, 71, 61, kNextHighlight, "Next chapter"},
    {BUTTON_USER_LEVEL, 376, 543, 146, 20, kNoHighlight, nullptr},
    {BUTTON_QUIT, 935, 728, 68, 28, kNoHighlight, nullptr},
    {BUTTON_CREDITS, 215, 543, 140, 20, kNoHighlight, nullptr},
};

// The rows of the overlays' info lines that the prompt and the level descriptions write.
enum : int { INFO_CHAPTER, INFO_TITLE, INFO_DESCRIPTION };

// "shot.tga" once the level is finished (or every level is enabled), else "shotDUO.tga".
t_bitmap *LoadLevelPicture(int index, bool finished)
{
    // 64 bytes hold the fixed prefix, the two-digit folder and the longer file name; for example,
    // folder 7 gives "DATA\SCENES\DEMO\L07\shot.tga".
    char path[64];
    std::snprintf(path, sizeof path, "DATA\\SCENES\\DEMO\\L%02d\\%s", LevelDirectoryNumber(index),
                  finished ? "shot.tga" : "shotDUO.tga");
    return g_App->GetDevice()->GetBitmap(path, kPictureFlags);
}

CUIControl *LevelButton(CScreenToolbar *screen, int level)
{
    // Level 1 to 6 maps to button ids 1300 to 1305; for example, level 4 is BUTTON_LEVEL_1 + 3.
    return static_cast<CUIControl *>(screen->FindChild(BUTTON_LEVEL_1 + level - 1));
}

}  // namespace

int CMainCampaign::IsChapterOpen()
{
    // Open when no level is chosen, on chapter 0 or 1, or with the all-levels hotkey; otherwise
    // the count below reads the six slots of the chapter before, starting at (m_chapter - 1) * 6.
    if (!m_level || m_chapter == 0 || m_chapter == 1 || g_App->Hotkeys().AllLevels())
        return 1;
    int finished = 0;
    for (int level = 1; level <= kLevelsPerChapter; ++level)
        finished += g_App->Settings().levels.finished[(m_chapter - 1) * kLevelsPerChapter + level - 1] == 1;
    // Five of six are enough: states 1,1,0,1,1,1 count 5 and open the chapter.
    return finished >= kLevelsPerChapter - 1;
}

// Counts the slots m_chapter * 6 to m_chapter * 6 + 5 of the finished states, so chapter 1 reads
// slots 6 to 11; only the value 1 counts as finished.
int CMainCampaign::FinishedLevelsInChapter()
{
    int finished = 0;
    for (int level = 1; level <= kLevelsPerChapter; ++level)
        finished += g_App->Settings().levels.finished[m_chapter * kLevelsPerChapter + level - 1] == 1;
    return finished;
}

int CMainCampaign::BuildLevelSelection()
{
    // Built only once; a later call keeps the current chapter and pictures.
    if (m_selection)
        return 1;
    // Starts on chapter 0 with every picture in its unfinished form, whatever the saved states
    // are; RefreshPictures later swaps in the pictures that follow the states.
    m_chapter = 0;
    ReleasePictures(m_pictures);
    for (int level = 1; level <= kLevelsPerChapter; ++level)
        m_pictures[level - 1] = LoadLevelPicture(level, false);
    m_selection = new (std::nothrow) CScreenToolbar(SelectionCallback);
    ASSERT(m_selection);
    for (const t_screen_button &button : kSelectionButtons) {
        // Relies on the level buttons having the lowest ids: only ids 1300 to 1305 get a picture,
        // taken from slot id - 1300.
        const bool isLevel = button.id < BUTTON_LEVEL_1 + kLevelsPerChapter;
        t_bitmap *highlight = button.highlight == kNoHighlight ? nullptr : g_App->GetAppTexture(button.highlight);
        m_selection->AddScreenButton(button.id, button.x, button.y, button.width, button.height,
                                     isLevel ? m_pictures[button.id - BUTTON_LEVEL_1] : nullptr, highlight,
                                     button.help);
    }
    return 1;
}

void CMainCampaign::ShowScreen(CScreenToolbar *screen)
{
    g_App->Modules().SetActiveToolbar(screen);
    screen->SetActive(1);  // and the current widget
}

void CMainCampaign::ShowSelectionScreen()
{
    ShowScreen(m_selection);
}

void CMainCampaign::ReleasePictures(t_bitmap *(&pictures)[kLevelsPerChapter])
{
    // Null slots are skipped and every slot is cleared, so a second release of the same array
    // releases nothing twice.
    for (t_bitmap *&picture : pictures) {
        if (picture)
            g_App->GetDevice()->ReleaseBitmap(picture);
        picture = nullptr;
    }
}

// A fade still running is finished first, so its outgoing pictures are released before the current
// ones become the next outgoing set.
void CMainCampaign::RefreshPictures()
{
    if (m_fade)
        FinishFade();
    CModuleHost &modules = g_App->Modules();
    m_fade = modules.AddFrameCallback(FadeCallback, this);
    ASSERT(m_fade);
    m_fadeStart = g_App->GameTime();
    const bool allLevels = g_App->Hotkeys().AllLevels();
    for (int level = 1; level <= kLevelsPerChapter; ++level) {
        const int index = m_chapter * kLevelsPerChapter + level;
        t_bitmap *&picture = m_pictures[level - 1];
        // The shown picture moves to m_previousPictures and stays loaded until FinishFade; the
        // button's texture switches to the new one at once, with the transition drawn between the
        // two.
        m_previousPictures[level - 1] = picture;
        picture = LoadLevelPicture(index, allLevels || IsFinished(index));
        CUIControl *button = LevelButton(m_selection, level);
        button->StartTransition(m_previousPictures[level - 1], picture);
        button->SetTexture(picture);
    }
}

void CMainCampaign::FadeCallback(void *context)
{
    static_cast<CMainCampaign *>(context)->StepFade();
}

void CMainCampaign::StepFade()
{
    // The position is game time since m_fadeStart; the fade ends on the first frame past 1, for
    // example at 1.02.
    const float position = g_App->GameTime() - m_fadeStart;
    for (int level = 1; level <= kLevelsPerChapter; ++level)
        LevelButton(m_selection, level)->SetTransitionPos(position);
    if (position > 1.0f)
        FinishFade();
}

void CMainCampaign::FinishFade()
{
    // Removes the per-frame callback, then releases the outgoing pictures; after that the buttons
    // show only their new textures.
    ASSERT(g_App->Modules().RemoveFrameCallback(m_fade));
    m_fade = nullptr;
    ReleasePictures(m_previousPictures);
    for (int level = 1; level <= kLevelsPerChapter; ++level)
        LevelButton(m_selection, level)->StopTransition();
}

void CMainCampaign::SelectionCallback(t_event_notify *notify)
{
    CMainCampaign *campaign = g_MainCampaign;
    ASSERT(campaign);
    // Drops exactly one notification, the button-up that ended the credits, and clears the flag so
    // the next click acts again.
    if (campaign->m_swallowNotification) {
        campaign->m_swallowNotification = false;
        return;
    }
    // Only clicks act; every other notification code is ignored.
    if (notify->code == NOTIFY_CLICK)
        campaign->PressButton(notify->id);
}

void CMainCampaign::PressButton(int id)
{
    // The full-screen area of the "Level complete" screen is checked before the running-level
    // test, so a click closes the overlay and reports the win while the level is still the child.
    if (id == BUTTON_LEVEL_COMPLETE) {
        m_completeOverlay = false;
        SendToSelf(GAMEEVENT_LEVEL_WON);
        return;
    }
    // The selection screen stays the current widget until the level's own toolbar
    // takes over: a level runs until it ends.
    if (m_child)
        return;
    switch (id) {
    case BUTTON_PREVIOUS_CHAPTER:
        // The arrows do not wrap: previous stops at chapter 0, and next only moves from 0 to 1,
        // setting level 1.
        if (m_chapter > 0) {
            --m_chapter;
            RefreshPictures();
            ShowChapterPrompt();
        }
        break;
    case BUTTON_NEXT_CHAPTER:
        if (m_chapter == 0) {
            m_chapter = 1;
            m_level = 1;
            RefreshPictures();
            ShowChapterPrompt();
        }
        break;
    case BUTTON_QUIT:
        QuitQuestion();
        break;
    case BUTTON_CREDITS:
        g_App->Overlays().StartCredits();
        break;
    default:
        if (id >= BUTTON_LEVEL_1 && id < BUTTON_LEVEL_1 + kLevelsPerChapter)
            ChooseLevel(id - BUTTON_LEVEL_1 + 1);
        break;
    }
}

// m_level keeps the click even when the chapter is closed. The unfinished-form picture is the
// loading picture only while the start event is handled, then it is cleared and released.
void CMainCampaign::ChooseLevel(int level)
{
    m_level = level;
    if (!IsChapterOpen())
        return;
    CLoadingScreen &loading = g_App->Loading();
    t_bitmap *picture = LoadLevelPicture(CampaignIndex(), false);
    loading.SetPicture(picture, 1);
    SendToSelf(GAMEEVENT_START_LEVEL);
    loading.SetPicture(nullptr, 0);
    if (picture)
        g_App->GetDevice()->ReleaseBitmap(picture);
}

void CMainCampaign::ShowChapterPrompt()
{
    CAppOverlays &overlays = g_App->Overlays();
    const float now = g_App->GameTime();
    char chapter[32];
    // Chapters show one-based, so m_chapter 1 prints "Chapter 2".
    std::snprintf(chapter, sizeof chapter, "%s %d", "Chapter", m_chapter + 1);
    overlays.SetInfoLine(INFO_CHAPTER, chapter, now);
    overlays.SetInfoLine(INFO_TITLE, "Select the level you want to play", now);
    overlays.SetInfoLine(INFO_DESCRIPTION, "", now);
    // Resetting the described index makes the next hover over any level write its description
    // again.
    m_promptShown = true;
    m_describedIndex = 0;
}

void CMainCampaign::ShowLevelDescription(int index)
{
    // Hovering the same level again does nothing; when ReadLevelInfo fails, the lines and
    // m_describedIndex stay as they were, so the next call tries again.
    if (index == m_describedIndex)
        return;
    t_level_info info;
    if (!ReadLevelInfo(LevelDirectoryNumber(index), &info))
        return;
    CAppOverlays &overlays = g_App->Overlays();
    const float now = g_App->GameTime();
    char line[256];
    std::snprintf(line, sizeof line, "%s %d", "Chapter", m_chapter + 1);
    overlays.SetInfoLine(INFO_CHAPTER, line, now);
    // The index is campaign-wide, not the place in the chapter: the second level of chapter 1
    // prints "Level 8".
    std::snprintf(line, sizeof line, "%s %d : \"%s\"", "Level", index, info.title.c_str());
    overlays.SetInfoLine(INFO_TITLE, line, now);
    overlays.SetInfoLine(INFO_DESCRIPTION, info.description.c_str(), now);
    m_promptShown = false;
    m_describedIndex = index;
}

void CMainCampaign::Hover()
{
    // The first level button under the pointer wins, and its index is m_chapter * 6 + level.
    for (int level = 1; level <= kLevelsPerChapter; ++level) {
        if (LevelButton(m_selection, level)->IsPointerInside()) {
            ShowLevelDescription(m_chapter * kLevelsPerChapter + level);
            return;
        }
    }
    // Returns to the chapter prompt only while some toolbar is active, the pointer is over no
    // button and the prompt is not already up, so the lines are not rewritten on every call.
    if (g_App->Modules().GetActiveToolbar() && !m_selection->IsPointerOverButton() && !m_promptShown)
        ShowChapterPrompt();
}
