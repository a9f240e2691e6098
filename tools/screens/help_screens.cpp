// What opens with the hotkey help up: the editor's scene chooser (Load, Save) and a
// panel's "Select item" list, opened by a click under the help, must show as they show
// over nothing, and take the clicks and keys that follow where the player sees them; a
// level entered from the game's selection screen must not run its tutorial unseen.
#include "screen_scripts.h"

#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/L_CAMPAIGN/level_tutorial.h"
#include "GAME/main_campaign_local.h"
#include "MAIN/application.h"
#include "MAIN/hotkeys.h"

#include "UI/ui_base.h"
#include "UI/ui_combo_button.h"
#include "UI/ui_select_window.h"

#include <SDL_scancode.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The root toolbar's Load and Save, as the player finds them.
constexpr float kLoadAt[2] = {165.0f, 40.0f};
constexpr float kSaveAt[2] = {235.0f, 40.0f};
constexpr int kTerrainPanel = 2;
// The chooser's picture carries its title in its top band; a list's title bar is 25
// high.
constexpr float kChooserTitleHeight = 40.0f;
constexpr float kListTitleHeight = 25.0f;
// A pixel differs when one of its channels moves by more than this; a band is seen as
// it shows alone when less than a tenth of its pixels differ.
constexpr int kPixelTolerance = 24;
constexpr int kMostDifferingShare = 10;
// Where a click on level 1's first message takes it on: open ground below the text.
constexpr float kOpenGround[2] = {CScreenDriver::kScreenWidth / 2.0f, CScreenDriver::kScreenHeight * 0.6f};

struct t_band {
    float x, y, width, height;
};

// The band of the frame about to show; empty when the frame does not read.
std::vector<uint8_t> BandPixels(CScreenDriver &driver, const t_band &band)
{
    const platform::t_image_level frame = driver.Frame();
    const int left = static_cast<int>(band.x), top = static_cast<int>(band.y);
    const int width = static_cast<int>(band.width), height = static_cast<int>(band.height);
    std::vector<uint8_t> pixels;
    if (left < 0 || top < 0 || frame.width < left + width || frame.height < top + height)
        return pixels;
    for (int y = top; y < top + height; ++y) {
        const uint8_t *row = &frame.bytes[(static_cast<size_t>(y) * frame.width + left) * 4];
        pixels.insert(pixels.end(), row, row + static_cast<size_t>(width) * 4);
    }
    return pixels;
}

// Whether the band shows as it showed alone; a failure naming it when not.
bool SeenAsAlone(CScreenDriver &driver, const std::vector<uint8_t> &alone, const std::vector<uint8_t> &shown,
                 const std::string &what)
{
    if (alone.empty() || alone.size() != shown.size()) {
        driver.Fail("the title band of " + what + " did not read back");
        return false;
    }
    size_t differing = 0;
    for (size_t pixel = 0; pixel < alone.size(); pixel += 4)
        for (size_t channel = 0; channel < 3; ++channel)
            if (std::abs(alone[pixel + channel] - shown[pixel + channel]) > kPixelTolerance) {
                ++differing;
                break;
            }
    const size_t pixels = alone.size() / 4;
    if (differing * kMostDifferingShare < pixels)
        return true;
    driver.Fail(what + " is not seen over the hotkey help: " + std::to_string(differing) + " of the " +
                std::to_string(pixels) + " pixels of its title band differ from how it shows alone");
    return false;
}

// F1 over the editor: whether the help shows (a failure when not).
bool RaiseHelp(CScreenDriver &driver)
{
    driver.Tap(SDL_SCANCODE_F1);
    driver.Frames(kSecond / 2);
    if (g_App->Hotkeys().HotkeyHelp())
        return true;
    driver.Fail("F1 did not show the hotkey help");
    return false;
}

// The chooser's title band: how it shows alone, then opened by a click under the help.
// Escape then closes the chooser and leaves no help behind it.
void PlayChooser(CScreenDriver &driver, const float (&button)[2], const std::string &name, const std::string &what)
{
    if (!script::WaitForEditor(driver))
        return;
    CModuleHost &modules = g_App->Modules();
    const auto open = [&driver, &button, &modules, &what] {
        driver.Click(button[0], button[1]);
        if (!driver.Until([&modules] { return modules.GetChooser() != nullptr; }, 5 * kSecond)) {
            driver.Fail(what + " did not open");
            return false;
        }
        driver.Frames(kSecond / 2);
        return true;
    };
    const auto titleBand = [&modules] {
        float x, y, width, height;
        modules.GetChooser()->GetRect(&x, &y, &width, &height);
        return t_band{x, y, width, kChooserTitleHeight};
    };
    const auto close = [&driver, &modules, &what] {
        driver.Tap(SDL_SCANCODE_ESCAPE);
        if (!driver.Until([&modules] { return modules.GetChooser() == nullptr; }, kSecond))
            driver.Fail("Escape did not close " + what);
        driver.Frames(kSecond / 4);
    };

    if (!open())
        return;
    const std::vector<uint8_t> alone = BandPixels(driver, titleBand());
    close();
    if (!RaiseHelp(driver) || !open())
        return;
    SeenAsAlone(driver, alone, BandPixels(driver, titleBand()), what);
    driver.Shot("help-" + name, what + " opened with the hotkey help up");
    close();
    if (g_App->Hotkeys().HotkeyHelp())
        driver.Fail("the hotkey help still covers the editor after Escape closed " + what);
    if (modules.GetModal())
        driver.Fail("Escape opened OPTIONS as well as closing " + what);
}

// The terrain panel's first list: its title band as it shows alone, then opened by a
// click under the help. F1 then does not cover the open list, and a click on an item
// the player sees picks it.
void PlayList(CScreenDriver &driver)
{
    if (!script::WaitForEditor(driver) || !driver.ClickWidget(script::RootButton(kTerrainPanel)))
        return;
    driver.Frames(kSecond);
    CUIBase *panel = CUIBase::GetCurrent();
    const std::vector<CUIBase *> lists = panel ? script::PanelLists(panel) : std::vector<CUIBase *>();
    if (lists.empty())
        return driver.Fail("the terrain panel did not open with its lists");
    auto *combo = static_cast<CUIComboButton *>(lists.front());
    const auto open = [&driver, combo] {
        driver.ClickWidget(combo);
        if (!driver.Until([combo] { return combo->IsListOpen() != 0; }, kSecond)) {
            driver.Fail("the terrain panel's first list did not open");
            return false;
        }
        driver.Frames(kSecond / 2);
        return true;
    };
    const auto titleBand = [] {
        float x, y, width, height;
        CUIBase::GetCurrent()->GetRect(&x, &y, &width, &height);
        return t_band{x, y, width, kListTitleHeight};
    };

    if (!open())
        return;
    const std::vector<uint8_t> alone = BandPixels(driver, titleBand());
    driver.Tap(SDL_SCANCODE_ESCAPE);
    driver.Frames(kSecond / 4);
    if (!RaiseHelp(driver) || !open())
        return;
    SeenAsAlone(driver, alone, BandPixels(driver, titleBand()), "the terrain panel's first list");
    driver.Shot("help-list", "The terrain panel's first list opened with the hotkey help up");
    driver.Tap(SDL_SCANCODE_F1);
    driver.Frames(kSecond / 4);
    if (g_App->Hotkeys().HotkeyHelp())
        driver.Fail("F1 showed the hotkey help over the open list");

    auto *list = static_cast<CUISelectWindow *>(CUIBase::GetCurrent());
    CUIBase *other = nullptr;
    list->ForEachItem([combo, &other](CUIBase *item) {
        if (!other && item->GetId() != combo->GetSelected())
            other = item;
    });
    if (!other)
        return driver.Fail("the terrain panel's first list has one item only");
    const int picked = other->GetId();
    driver.ClickWidget(other);
    driver.Frames(kSecond / 4);
    if (combo->IsListOpen() || combo->GetSelected() != picked)
        driver.Fail("a click on the item seen did not pick it");
}

// Level 1 entered by a click under the game's hotkey help: the help gives way to the
// level, and a click takes its tutorial on from its first message.
void PlayLevel(CScreenDriver &driver)
{
    if (!script::WaitForSelectionScreen(driver) || !RaiseHelp(driver))
        return;
    driver.ClickWidget(script::CurrentWidget(BUTTON_LEVEL_1));
    if (!script::WaitForLevelLoad(driver, 1, " from under the hotkey help"))
        return;
    driver.Frames(kSecond);
    if (g_App->Hotkeys().HotkeyHelp())
        return driver.Fail("level 1's tutorial runs under the hotkey help");
    driver.Shot("help-level", "Level 1 entered with the hotkey help up");
    CLevelTutorial *tutorial = g_LevelCampaign->GetTutorial();
    if (!tutorial || tutorial->GetStepIndex() != 0)
        return driver.Fail("level 1's tutorial did not wait at its first message");
    driver.Click(kOpenGround[0], kOpenGround[1]);
    if (!driver.Until([tutorial] { return tutorial->GetStepIndex() != 0; }, kSecond))
        driver.Fail("a click did not take level 1's tutorial on from its first message");
}

}  // namespace

std::vector<t_session> HelpSessions()
{
    return {
        {"help-load", "editor nosound",
         [](CScreenDriver &driver) { PlayChooser(driver, kLoadAt, "load", "the Load chooser"); }},
        {"help-save", "editor nosound",
         [](CScreenDriver &driver) { PlayChooser(driver, kSaveAt, "save", "the Save chooser"); }},
        {"help-list", "editor nosound", PlayList},
        {"help-level", "nosound", PlayLevel},
    };
}
