// Steps the scripts share, and the table of sessions.
#include "screen_scripts.h"

#include "EDITOR/editor_shell.h"
#include "GAME/L_CAMPAIGN/intro_tour.h"
#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/main_campaign_local.h"
#include "MAIN/application.h"
#include "MAIN/text_menu.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "UI/ui_base.h"
#include "UI/ui_toolbar.h"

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

}  // namespace script
