#pragma once

// The main campaign as the application's module, on the sample data, with a recording
// level in place of level play.

#include "GAME/main_campaign.h"
#include "GAME/main_menu.h"
#include "GAME/screen_toolbar.h"

#include "MAIN/text_menu.h"
#include "game_app_test.h"

#include "DEVICE/rend_device.h"
#include "SCENE/scene.h"
#include "UI/ui_toolbar.h"
#include "support/sample_data.h"

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

// What the recording levels did, kept past their deletion.
struct t_level_log {
    struct t_level {
        int index;
        std::vector<int> events;
        bool deleted;
    };
    std::deque<t_level> levels;  // references stay valid as levels are added
    int vehicleSoundStops = 0;
    int ambientSoundPauses = 0;
    int pausable = 1;  // the levels' answer to Query(kLevelQueryPausable)

    t_level &Last() { return levels.back(); }
    // Whether the last level got the event.
    bool LastGot(int code)
    {
        return !levels.empty() && std::count(Last().events.begin(), Last().events.end(), code) > 0;
    }
};

inline t_level_log g_LevelLog;

class CRecordingLevel;
// The recording level alive, if any.
inline CRecordingLevel *g_RecordingLevel = nullptr;

// A level's scene that counts the sound calls the campaign makes on it.
class CCountingScene : public CScene {
public:
    void StopVehicleSounds() override
    {
        ++g_LevelLog.vehicleSoundStops;
        CScene::StopVehicleSounds();
    }
    void PauseAmbientSounds() override
    {
        ++g_LevelLog.ambientSoundPauses;
        CScene::PauseAmbientSounds();
    }
};

// Level play as the campaign sees it: the shared handling first, its own scene and
// toolbar on activation, an answer to the pause question; it writes down every event.
class CRecordingLevel : public CGameCampaign {
public:
    CRecordingLevel(CScene *scene, CGameCampaign *parent, int index) : CGameCampaign(scene, parent), m_record(0)
    {
        m_record = g_LevelLog.levels.size();
        g_LevelLog.levels.push_back({index, {}, false});
        m_toolbar.SetPosition(0.0f, 690.0f);
        g_RecordingLevel = this;
    }
    ~CRecordingLevel() override
    {
        // The scene the level played in must still be there.
        EXPECT_NE(GetScene()->GetRailwayGraph(), nullptr);
        g_LevelLog.levels[m_record].deleted = true;
        if (g_App->Modules().GetActiveToolbar() == &m_toolbar)
            g_App->Modules().SetActiveToolbar(nullptr);
        g_RecordingLevel = nullptr;
    }
    int OnEvent(t_game_event *event) override
    {
        CGameCampaign::OnEvent(event);
        g_LevelLog.levels[m_record].events.push_back(event->code);
        if (event->code == GAMEEVENT_ACTIVATE) {
            CScene *scene = new CCountingScene;
            SetScene(scene);
            g_App->Modules().SetCurrentScene(scene);
            g_App->Modules().SetActiveToolbar(&m_toolbar);
            m_toolbar.SetActive(1);
        }
        return 0;
    }
    int Query(int kind) override { return kind == kLevelQueryPausable ? g_LevelLog.pausable : 0; }
    int IsLevelPlay() override { return 1; }
    // The level reports its end to the campaign.
    void Report(int32_t code)
    {
        t_game_event event = {code, {g_App->GameTime()}, nullptr};
        m_parent->OnChildEvent(&event);
    }
    CUIToolbar &Toolbar() { return m_toolbar; }
    // Its place in g_LevelLog.levels.
    size_t Record() const { return m_record; }

private:
    size_t m_record;
    CUIToolbar m_toolbar{5, 0, nullptr, nullptr};
};

inline CGameCampaign *MakeRecordingLevel(CScene *scene, CGameCampaign *parent, int index)
{
    return new CRecordingLevel(scene, parent, index);
}

// The program folder: the sample DATA tree (linked) with scene folders of the test's own.
class CampaignTest : public GameAppTest {
protected:
    void SetUp() override
    {
        GameAppTest::SetUp();
        LinkSampleDataWithoutScenes(SCENE_PROGRAM_FOLDER, m_folder);
        m_folder.MakeFolder("DATA/SCENES/DEMO");
        g_RendDevice = &m_device;
        g_LevelLog = t_level_log{};
        SetLevelFactory(MakeRecordingLevel);
        m_scene = new CScene;
        m_campaign = new CMainCampaign(m_scene, nullptr);
        m_app.Modules().SetCurrentScene(m_scene);
        m_app.Modules().SetGameModule(m_campaign);
    }
    void TearDown() override
    {
        // As the game stops.
        m_app.Modules().SetCurrentScene(nullptr);
        m_app.Modules().DeleteGameModule();
        DeleteMainMenu();
        delete m_scene;
        SetLevelFactory(nullptr);
        g_RendDevice = nullptr;
        GameAppTest::TearDown();
    }

    CRecordingLevel *Level() { return g_RecordingLevel; }
    void Send(int32_t code, void *data = nullptr)
    {
        t_game_event event = {code, {m_app.GameTime()}, data};
        m_campaign->OnEvent(&event);
    }
    void Press(int id)
    {
        t_event_notify notify = {NOTIFY_CLICK, id, nullptr};
        CMainCampaign::SelectionCallback(&notify);
    }
    // Chooses the campaign level by the selection screen's buttons.
    void Choose(int index)
    {
        if (index > 6)
            Press(1310);
        Press(1300 + (index - 1) % 6);
    }
    void Key(uint32_t type, int scan)
    {
        t_input_event input = {};
        input.type = type;
        input.scan = scan;
        input.time = m_app.GameTime();
        Send(GAMEEVENT_INPUT, &input);
    }
    uint8_t *States() { return m_app.Settings().levels.finished; }
    void Finish(std::initializer_list<int> indices)
    {
        for (int index : indices)
            States()[index - 1] = 1;
    }
    // Lets the pictures' fade run out.
    void EndFade()
    {
        m_raw += 2.0;
        m_app.Modules().RunFrameCallbacks();
    }
    CTextMenu *Modal() { return m_app.Modules().GetModal(); }
    std::string ModalTitle() { return Modal() && Modal()->GetTitle() ? Modal()->GetTitle() : ""; }
    std::vector<std::string> ModalItems()
    {
        std::vector<std::string> items;
        for (int i = 0; Modal() && i < Modal()->GetCount(); ++i)
            items.push_back(Modal()->GetItem(i));
        return items;
    }

    CScene *m_scene = nullptr;
    CMainCampaign *m_campaign = nullptr;
};
