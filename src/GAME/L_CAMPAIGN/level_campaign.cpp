#include "GAME/L_CAMPAIGN/level_campaign.h"

#include "GAME/main_campaign.h"

CLevelCampaign *g_LevelCampaign = nullptr;

namespace {

CGameCampaign *MakeLevelCampaign(CScene *scene, CGameCampaign *parent, int index)
{
    return new CLevelCampaign(scene, parent, index);
}

}  // namespace

void InstallLevelPlay()
{
    SetLevelFactory(MakeLevelCampaign);
}

void CLevelCampaign::SetUserScenePath(const char *path)
{
    m_userScenePath = path ? path : "";
}

void CLevelCampaign::OnChildEvent(t_game_event *event)
{
    if ((event->code == GAMEEVENT_LEVEL_WON || event->code == GAMEEVENT_LEVEL_LOST) && m_parent)
        m_parent->OnChildEvent(event);
}

int CLevelCampaign::Query(int kind)
{
    if (kind == kLevelQueryPausable)
        return 1;
    if (kind == kLevelQueryLoadFailed)
        return m_loadFailed;
    return 0;
}
