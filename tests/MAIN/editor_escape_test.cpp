#include "app_doubles.h"

#include "MAIN/entry_points.h"
#include "MAIN/hotkeys.h"

#include "INPUT/input_event.h"
#include "OS/app_services.h"
#include "UI/ui_color_button.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_get_file_name.h"
#include "UI/ui_toolbar.h"
#include "support/image_fixtures.h"
#include "support/temp_folder.h"

#include <memory>

namespace {

constexpr int kEscape = 1;

int s_optionsMenus = 0;
void CountOptionsMenu()
{
    ++s_optionsMenus;
}

// The scene chooser's way out: its owner takes it down when it reports.
void CloseChooser(t_event_notify *)
{
    g_App->Modules().SetChooser(nullptr);
}

// The editor's Escape through the main loop, over an editor-like UI: a root toolbar
// without a parent (the current widget when nothing is open), a closable panel under it
// holding a combo button with one item, and the scene chooser with its picture in a data
// folder of the test's own. The editor's options menu is counted.
class EditorEscape : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_app.CommandLine().editor = 1;
        SetAppServices(&m_app);
        t_app_entry_points points = {};
        points.optionsMenu = CountOptionsMenu;
        SetAppEntryPoints(points);
        s_optionsMenus = 0;
        m_root = std::make_unique<CUIToolbar>(5, 0, nullptr, nullptr);
        m_root->SetActive(1);
        m_panel = new CUIToolbar(5, 0, m_root.get(), "Panel");
        m_combo = new CUIComboButton(0, m_panel, nullptr);
        m_combo->SetRect(100, 100, 50, 50);
        m_combo->SetActive(1);
        m_combo->AddColorItem(1, 0xFF0000);
        m_folder.Write("DATA/TEXTURES/filedlg.tga", fixtures::Tga32(4, 4, std::vector<uint8_t>(64, 255)));
        m_here = std::make_unique<CurrentDirectory>(m_folder.Path());
        m_chooser = std::make_unique<CUIGetFileName>(&m_device, &CloseChooser);
        m_chooser->SetRect(312, 234, 400, 300);
    }
    void TearDown() override
    {
        m_app.Modules().SetChooser(nullptr);
        m_chooser.reset();
        m_here.reset();
        m_root.reset();
        CUIBase::SetCurrent(nullptr);
        SetAppEntryPoints({});
        SetAppServices(nullptr);
        AppTest::TearDown();
    }

    // The key goes down in one step and comes up in the next, as a held key does.
    void TapEscape()
    {
        for (uint32_t type : {INPUT_KEYDOWN, INPUT_KEYUP}) {
            t_input_event event = {};
            event.type = type;
            event.scan = kEscape;
            m_input.events.push_back(event);
            m_raw += 0.1;
            m_app.Loop().MainLoopStep();
        }
    }
    void OpenPanel() { m_panel->SetActive(1); }
    void OpenList()
    {
        OpenPanel();
        t_ui_button_event press = {1, UI_BUTTON_LEFT, 120, 120};
        m_combo->OnEvent(UI_EVENT_BUTTON, &press);
        t_ui_button_event release = {0, UI_BUTTON_LEFT, 120, 120};
        m_combo->OnEvent(UI_EVENT_BUTTON, &release);
        ASSERT_TRUE(m_combo->IsListOpen());
    }
    void OpenChooser()
    {
        m_chooser->SetActive(1);
        ASSERT_EQ(m_app.Modules().SetChooser(m_chooser.get()), 1);
    }

    TempFolder m_folder;
    std::unique_ptr<CurrentDirectory> m_here;
    std::unique_ptr<CUIToolbar> m_root;
    CUIToolbar *m_panel = nullptr;
    CUIComboButton *m_combo = nullptr;
    std::unique_ptr<CUIGetFileName> m_chooser;
};

// One Escape closes one thing: the open list before its panel, the panel before the
// root, and the options menu opens only when nothing else was open.
TEST_F(EditorEscape, ClosesTheOneThingOpenAndOnlyThenOpensTheOptionsMenu)
{
    OpenList();
    TapEscape();
    EXPECT_FALSE(m_combo->IsListOpen());
    EXPECT_TRUE(m_panel->IsActive());
    EXPECT_EQ(s_optionsMenus, 0) << "the list's Escape";

    TapEscape();
    EXPECT_FALSE(m_panel->IsActive());
    EXPECT_EQ(CUIBase::GetCurrent(), m_root.get());
    EXPECT_EQ(s_optionsMenus, 0) << "the panel's Escape";

    OpenChooser();
    TapEscape();
    EXPECT_EQ(m_app.Modules().GetChooser(), nullptr);
    EXPECT_EQ(s_optionsMenus, 0) << "the chooser's Escape";

    TapEscape();
    EXPECT_EQ(s_optionsMenus, 1) << "Escape with nothing open";
}

// The help screen goes with the release, whoever had the press.
TEST_F(EditorEscape, HidesTheHotkeyHelpEvenAfterAChooser)
{
    OpenChooser();
    m_app.Hotkeys().SetHotkeyHelp(true);
    TapEscape();
    EXPECT_FALSE(m_app.Hotkeys().HotkeyHelp());
    EXPECT_EQ(s_optionsMenus, 0);
}

}  // namespace
