// Steps both scripts share, and the table of sessions.
#include "screen_scripts.h"

#include "MAIN/application.h"
#include "MAIN/text_menu.h"
#include "UI/ui_base.h"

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

bool ChooseModalItem(CScreenDriver &driver, const char *title, const char *item)
{
    if (!WaitForModal(driver, title, 1))
        return false;
    CTextMenu *modal = Modal();
    int index = 0;
    while (index < modal->GetCount() && std::strcmp(modal->GetItem(index), item) != 0)
        ++index;
    if (index == modal->GetCount()) {
        driver.Fail(std::string("\"") + title + "\" has no item \"" + item + "\"");
        return false;
    }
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
