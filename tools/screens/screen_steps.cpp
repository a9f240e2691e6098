// Steps the scripts share, and the table of sessions.
#include "screen_scripts.h"

#include "EDITOR/editor_shell.h"
#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/main_campaign_local.h"
#include "GAME/L_CAMPAIGN/level_toolbar.h"
#include "MAIN/application.h"
#include "MAIN/camera_control.h"
#include "MAIN/loading_screen.h"
#include "MAIN/text_menu.h"

#include "DEVICE/rend_device.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/train.h"
#include "SCENE/RAILWAYGRAPH/vehicle.h"
#include "UI/ui_base.h"
#include "UI/ui_toolbar.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kFramesPerSecond = 25;

CTextMenu *Modal()
{
    return g_App ? g_App->Modules().GetModal() : nullptr;
}

}  // namespace

const std::vector<t_session> &Sessions()
{
    static const std::vector<t_session> sessions = [] {
        std::vector<t_session> all = {
            {"game", "nosound", PlayGame},
            {"editor", "editor nosound", PlayEditor},
            {"golden-game", "nosound", PlayGoldenGame},
            {"golden-editor", "editor nosound", PlayGoldenEditor},
            {"first-escape", "nosound", PlayFirstEscape},
        };
        for (t_session &panel : EditorPanelSessions())
            all.push_back(panel);
        for (t_session &question : QuestionSessions())
            all.push_back(question);
        for (t_session &help : HelpSessions())
            all.push_back(help);
        for (t_session &clicks : PointClickSessions())
            all.push_back(clicks);
        return all;
    }();
    return sessions;
}

const t_session *FindSession(const std::string &name)
{
    for (const t_session &session : Sessions())
        if (name == session.name)
            return &session;
    return nullptr;
}

namespace script {

bool WaitForEditor(CScreenDriver &driver)
{
    const bool shown = driver.Until(
        [] {
            CUIToolbar *root = GetEditorToolbar();
            return root && root->IsActive();
        },
        kLoadFrames);
    if (!shown)
        driver.Fail("the editor's toolbar did not show");
    return shown;
}

CUIBase *RootButton(int id)
{
    for (t_list_node<CUIBase *> *node = FirstNode(GetEditorToolbar()->GetButtons()); node; node = node->next)
        if (node->item->GetId() == id)
            return node->item;
    return nullptr;
}

std::vector<CUIBase *> PanelLists(CUIBase *panel)
{
    std::vector<CUIBase *> lists;
    panel->ForEachChild([&lists](CUIBase *child) {
        if (child->GetType() == UI_TYPE_COMBO)
            lists.push_back(child);
    });
    return lists;
}

bool OnSelectionScreen()
{
    return !g_LevelCampaign && CurrentWidget(BUTTON_LEVEL_1) != nullptr;
}

bool WaitForSelectionScreen(CScreenDriver &driver)
{
    const bool shown = driver.Until(OnSelectionScreen, kLoadFrames);
    if (!shown)
        driver.Fail("the selection screen did not show");
    return shown;
}

bool WaitForLevelLoad(CScreenDriver &driver, int level, const std::string &cause)
{
    const bool started = driver.Until(
        [level] { return g_LevelCampaign && g_LevelCampaign->GetLevelIndex() == level; }, kLoadFrames);
    if (!started) {
        driver.Fail("level " + std::to_string(level) + " did not start" + cause);
        return false;
    }
    // The level exists before it has loaded: the loading screen draws frames in between.
    // Its intro flag is up from the start of the load until a tutorial drops it or the
    // tour starts.
    const bool loaded = driver.Until(
        [] {
            CIntroTour *tour = g_LevelCampaign ? g_LevelCampaign->GetIntroTour() : nullptr;
            return !tour || !tour->IsIntroFlagSet() || tour->IsRunning();
        },
        kLoadFrames);
    if (!loaded)
        driver.Fail("level " + std::to_string(level) + " did not load" + cause);
    return loaded;
}

bool WaitForModal(CScreenDriver &driver, const char *title, int frames)
{
    const bool shown = driver.Until(
        [title] {
            CTextMenu *modal = Modal();
            return modal && modal->GetTitle() && std::strcmp(modal->GetTitle(), title) == 0;
        },
        frames);
    if (!shown)
        driver.Fail(std::string("\"") + title + "\" did not show");
    return shown;
}

namespace {

// The index of the modal dialog's item (shown, of the title); -1 (and a failure) when it
// has none.
int ModalItem(CScreenDriver &driver, const char *title, const char *item)
{
    if (!WaitForModal(driver, title, 1))
        return -1;
    CTextMenu *modal = Modal();
    for (int index = 0; index < modal->GetCount(); ++index)
        if (std::strcmp(modal->GetItem(index), item) == 0)
            return index;
    driver.Fail(std::string("\"") + title + "\" has no item \"" + item + "\"");
    return -1;
}

}  // namespace

bool ModalHasItem(CScreenDriver &driver, const char *title, const char *item)
{
    return ModalItem(driver, title, item) >= 0;
}

bool ChooseModalItem(CScreenDriver &driver, const char *title, const char *item)
{
    const int index = ModalItem(driver, title, item);
    if (index < 0)
        return false;
    CTextMenu *modal = Modal();
    driver.MoveTo(CScreenDriver::kScreenWidth / 2.0f, modal->ItemTop(index) + CTextMenu::ItemHeight() / 2);
    if (Modal() != modal || modal->GetSelection() != index) {
        driver.Fail(std::string("the pointer is not over \"") + item + "\" of \"" + title + "\"");
        return false;
    }
    driver.Press();
    return true;
}

bool PictureModal(CScreenDriver &driver, const char *title, const std::string &name, const std::string &caption,
                  const char *answer)
{
    if (!WaitForModal(driver, title, 60 * kFramesPerSecond))
        return false;
    driver.Frames(kFramesPerSecond / 2);
    driver.Shot(name, caption);
    return ChooseModalItem(driver, title, answer);
}

CUIBase *CurrentWidget(int id)
{
    CUIBase *current = CUIBase::GetCurrent();
    if (!current)
        return nullptr;
    while (current->GetParent())
        current = current->GetParent();
    return current->GetId() == id ? current : current->FindChild(id);
}

namespace {

constexpr int kGoFunction = 6;
// A level's intro tour ends within this.
constexpr int kTourEndFrames = 10 * kSecond;
// A camera at rest moves less than this in a frame, for this many frames in a row; a
// tutorial's first flight brings it to rest within the limit.
constexpr float kStillDistance = 0.01f;
constexpr int kStillFrames = 3;
constexpr int kFlightEndFrames = 20 * kSecond;

}  // namespace

void ShowChapter(CScreenDriver &driver, int chapter)
{
    driver.ClickWidget(CurrentWidget(chapter == 1 ? BUTTON_NEXT_CHAPTER : BUTTON_PREVIOUS_CHAPTER));
    driver.Frames(kSecond / 2);
}

// From the selection screen into the level, its intro tour running; its loading screen
// pictured on the way when asked.
bool StartLevel(CScreenDriver &driver, int level, bool pictureLoading)
{
    if (!OnSelectionScreen()) {
        driver.Fail("level " + std::to_string(level) + " cannot start: the selection screen is not showing");
        return false;
    }
    // The arrow towards the level's chapter; on that chapter already it does nothing.
    ShowChapter(driver, (level - 1) / kLevelsPerChapter);
    // The level's loading draws its screen in the frames of the click itself.
    if (pictureLoading)
        driver.ShotWhen([] { return g_LevelCampaign && g_App->Loading().IsUp(); }, "loading",
                        "The loading screen of level " + std::to_string(level));
    driver.ClickWidget(CurrentWidget(BUTTON_LEVEL_1 + (level - 1) % kLevelsPerChapter));
    const bool loaded = WaitForLevelLoad(driver, level, "");
    if (pictureLoading && !driver.ShotWhenTaken())
        driver.Fail("the loading screen of level " + std::to_string(level) + " did not show");
    return loaded;
}

// The left click that ends the intro tour, at the screen's middle.
void EndTour(CScreenDriver &driver)
{
    CIntroTour *tour = g_LevelCampaign ? g_LevelCampaign->GetIntroTour() : nullptr;
    if (!tour || !tour->IsRunning())
        return;
    driver.Click(kRestingPointer[0], kRestingPointer[1]);
    if (!driver.Until([tour] { return !tour->IsRunning(); }, kTourEndFrames))
        driver.Fail("the intro tour did not end");
}

// Where the point shows on the screen; false when it is off the screen.
bool OnScreen(const float point[3], float pixel[2])
{
    float out[4];
    if (!g_App->GetDevice()->ProjectPoints(point, sizeof(float[3]), out, sizeof out, 1))
        return false;
    if (out[2] <= 0.0f || out[2] >= 1.0f || out[0] < 0.0f || out[0] >= CScreenDriver::kScreenWidth ||
        out[1] < 0.0f || out[1] >= CScreenDriver::kScreenHeight)
        return false;
    pixel[0] = out[0];
    pixel[1] = out[1];
    return true;
}

// The position of the train's first vehicle; false for a train without vehicles.
bool TrainFront(CTrain *train, float point[3])
{
    t_list_node<CRailwayVehicle *> *vehicle = FirstNode(train->GetVehicles());
    if (!vehicle)
        return false;
    const float(*world)[4] = vehicle->item->GetWorldMatrix();
    for (int k = 0; k < 3; ++k)
        point[k] = world[k][3];
    return true;
}

// The level toolbar's "Go !" (its function 6), which starts the trains: its button
// stands 24 left of the toolbar's position for it and 5 from the top.
void PressGo(CScreenDriver &driver)
{
    CLevelToolbar *toolbar = g_LevelCampaign ? g_LevelCampaign->GetToolbar() : nullptr;
    const float x = toolbar ? toolbar->GetButtonX(kGoFunction) : -1.0f;
    if (x < 0.0f)
        return driver.Fail("no \"Go !\" on the level's toolbar");
    driver.Click(x - 24.0f + CLevelToolbar::kIconSize / 2.0f, 5.0f + CLevelToolbar::kIconSize / 2.0f);
    // The pointer leaves the toolbar, where its help would cover the view.
    driver.MoveTo(CScreenDriver::kScreenWidth / 2.0f, CScreenDriver::kScreenHeight / 2.0f);
}

// Until the camera has come to rest: a tutorial's first step may fly it to what the
// step shows.
void WaitForStillCamera(CScreenDriver &driver)
{
    float last[3] = {};
    int stillFrames = 0;
    const bool still = driver.Until(
        [&last, &stillFrames] {
            float now[3];
            g_App->Camera().GetCamera().GetPosition(now);
            const float moved = std::fabs(now[0] - last[0]) + std::fabs(now[1] - last[1]) + std::fabs(now[2] - last[2]);
            stillFrames = moved < kStillDistance ? stillFrames + 1 : 0;
            for (int k = 0; k < 3; ++k)
                last[k] = now[k];
            return stillFrames >= kStillFrames;
        },
        kFlightEndFrames);
    if (!still)
        driver.Fail("the camera did not come to rest");
}

}  // namespace script
