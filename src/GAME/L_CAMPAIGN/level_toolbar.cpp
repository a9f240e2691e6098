/*
 * Lays out and builds the level's function toolbar, keeps the selected function and turns button
 * presses into selections. ComputeLayout fills m_positions from the item counts, and BuildToolbar
 * reads them, so LayoutToolbar has to run first. BuildToolbar creates buttons only for positions
 * of 0 or more and remembers them in m_buttons. ShowSelection swaps their textures to match
 * m_selected. Clicks reach LevelToolbarCallback, which maps the button id back to a function and
 * hands it to PressFunction together with the tutorial's mask.
 */
#include "GAME/L_CAMPAIGN/level_toolbar.h"

#include "GAME/L_CAMPAIGN/level_campaign.h"
#include "GAME/L_CAMPAIGN/level_functions.h"
#include "GAME/L_CAMPAIGN/level_tutorial.h"
#include "GAME/L_CAMPAIGN/tutorial_scripts.h"
#include "GAME/screen_toolbar.h"

#include "MAIN/application.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/railway_graph.h"
#include "SCENE/level_items.h"
#include "SCENE/scene.h"
#include "UI/ui_button.h"

#include <new>

namespace {

constexpr float kFirstButtonX = 44.0f;
constexpr float kButtonSpacing = 84.0f;
// A function button stands 24 left of its position, 5 from the top.
constexpr float kButtonLeft = 24.0f;
constexpr float kButtonTop = 5.0f;
constexpr int kButtonHighlightTexture = 21;

// Button ids are 1370 plus function - 1, and the callback inverts this: id 1373 gives function 4,
// the Stopper.
constexpr int kFirstFunctionButtonId = 1370;  // Builder; "Go !" is 1375
constexpr int kTrainsToSaveIconId = 1376;
constexpr int kSwitchChangesIconId = 1377;
constexpr int kTrainsToSaveTexture = 269;
constexpr int kSwitchChangesTexture = 256;

// Both texture runs are indexed by function - 1, as are the help strings below, so their order
// must match the FUNCTION_ values.
constexpr int kFirstNormalTexture = 257;    // Builder; "Go !" is 262
constexpr int kFirstSelectedTexture = 263;  // Builder; "Go !" is 268

constexpr int kNotifyActivate = 4;

const char *const kFunctionHelp[kLevelFunctionButtons] = {
    "Builder", "Repairman", "Teleport activator", "Stopper", "Bomber", "Go !",
};

// The level's buttons are where they are drawn: the container itself covers nothing,
// so the pointer is over the toolbar only when it is over one of its buttons, and the
// camera keeps its screen-edge and drag controls everywhere else.
class CLevelToolbarWidget : public CScreenToolbar {
public:
    explicit CLevelToolbarWidget(t_ui_callback callback) : CScreenToolbar(callback) {}
    int IsInside(float, float) override { return 0; }
};

t_bitmap *AppTexture(int index)
{
    return g_App->GetAppTexture(index);
}

}  // namespace

// Every position starts at -1, so before LayoutToolbar GetButtonX answers -1 and BuildToolbar adds
// no function button, not even "Go !".
CLevelToolbar::CLevelToolbar()
{
    for (float &x : m_positions)
        x = -1.0f;
}

CLevelToolbar::~CLevelToolbar()
{
    DeleteToolbar();
}

// Trace: counts Builder 2, Repairman 0, Teleport 1, Stopper 0, Bomber 0 give 44, -1, 128, -1, -1,
// and "Go !" at 212; with no counts at all "Go !" stands at 44.
void CLevelToolbar::ComputeLayout(const t_level_items &items, float positions[kLevelFunctionButtons])
{
    float next = kFirstButtonX;
    for (int function = FUNCTION_BUILDER; function <= FUNCTION_BOMBER; ++function) {
        const bool shown = LevelFunctionCount(items, function) > 0;
        positions[function - 1] = shown ? next : -1.0f;
        if (shown)
            next += kButtonSpacing;
    }
    positions[FUNCTION_GO - 1] = next;
}

void CLevelToolbar::LayoutToolbar()
{
    ComputeLayout(g_LevelItems, m_positions);
}

int CLevelToolbar::BuildToolbar()
{
    // The old widget is removed first, so a rebuild leaves neither a leak nor a stale active
    // toolbar.
    DeleteToolbar();
    m_widget = new (std::nothrow) CLevelToolbarWidget(LevelToolbarCallback);
    ASSERT(m_widget);
    for (int function = FUNCTION_BUILDER; function <= FUNCTION_GO; ++function)
        if (m_positions[function - 1] >= 0.0f)
            AddFunctionButton(function);
    AddCounterIcon(kTrainsToSaveIconId, kTrainsToSaveTexture, kTrainsToSaveIconX, "Number of trains to save");
    if (g_LevelItems.pointsSet)
        AddCounterIcon(kSwitchChangesIconId, kSwitchChangesTexture, kSwitchChangesIconX, "Remaining switch changes");
    m_widget->SetActive(1);
    // New buttons carry their normal textures, so the current selection has to be shown again.
    ShowSelection();
    return 1;
}

void CLevelToolbar::AddFunctionButton(int function)
{
    const int index = function - 1;
    // Buttons are positioned by their left edge: a position of 44 puts the button's left edge at
    // 20.
    m_buttons[index] = m_widget->AddScreenButton(kFirstFunctionButtonId + index, m_positions[index] - kButtonLeft,
                                                 kButtonTop, kIconSize, kIconSize,
                                                 AppTexture(kFirstNormalTexture + index),
                                                 AppTexture(kButtonHighlightTexture), kFunctionHelp[index]);
}

void CLevelToolbar::AddCounterIcon(int id, int texture, float x, const char *help)
{
    // Icons get no highlight and are kept out of m_buttons, so ShowSelection never touches them.
    // Their ids map to functions 7 and 8, which PressFunction rejects.
    m_widget->AddScreenButton(id, x, kCounterIconY, kIconSize, kIconSize, AppTexture(texture), nullptr, help);
}

void CLevelToolbar::RebuildToolbar()
{
    LayoutToolbar();
    ASSERT(BuildToolbar());
    ShowToolbar();
}

void CLevelToolbar::DeleteToolbar()
{
    if (!m_widget)
        return;
    // The active toolbar is cleared before the delete, so the module host is not left pointing at
    // a freed widget.
    CModuleHost &modules = g_App->Modules();
    if (modules.GetActiveToolbar() == m_widget)
        modules.SetActiveToolbar(nullptr);
    delete m_widget;
    m_widget = nullptr;
    // The buttons belonged to the widget; nulling them keeps ShowSelection off freed memory.
    for (CUIButton *&button : m_buttons)
        button = nullptr;
}

void CLevelToolbar::ShowToolbar()
{
    if (!m_widget)
        return;
    g_App->Modules().SetActiveToolbar(m_widget);
    m_widget->SetActive(1);
}

void CLevelToolbar::SelectFunction(int function)
{
    // 0, 6 and any other value outside 1 to 5 all end up as "Go !".
    if (function < FUNCTION_BUILDER || function > FUNCTION_BOMBER)
        function = FUNCTION_GO;
    m_selected = function;
    ShowSelection();
}

void CLevelToolbar::ShowSelection()
{
    // The selected texture is 263 + index and the normal one 257 + index; buttons that are not
    // shown are null and skipped.
    for (int index = 0; index < kLevelFunctionButtons; ++index)
        if (m_buttons[index])
            m_buttons[index]->SetTexture(
                AppTexture((index + 1 == m_selected ? kFirstSelectedTexture : kFirstNormalTexture) + index));
}

int CLevelToolbar::StepFunction(const float positions[kLevelFunctionButtons], int current, int step)
{
    int index = current - 1;
    for (int tried = 0; tried < kLevelFunctionButtons; ++tried) {
        // Adding 6 keeps -1 from going negative. With positions 44, -1, 128, -1, -1, 212 and
        // current 3 with step +1, indexes 3 and 4 are skipped and 6 is returned; step -1 from
        // Builder gives index 5, which is "Go !".
        index = (index + step + kLevelFunctionButtons) % kLevelFunctionButtons;
        if (positions[index] >= 0.0f)
            return index + 1;
    }
    return current;
}

void CLevelToolbar::SelectNextFunction()
{
    // Stepping starts only from an existing selection; while none exists nothing happens.
    if (m_selected != FUNCTION_NONE)
        SelectFunction(StepFunction(m_positions, m_selected, 1));
}

void CLevelToolbar::SelectPreviousFunction()
{
    if (m_selected != FUNCTION_NONE)
        SelectFunction(StepFunction(m_positions, m_selected, -1));
}

float CLevelToolbar::GetButtonX(int function) const
{
    if (function < FUNCTION_BUILDER || function > FUNCTION_GO)
        return -1.0f;
    return m_positions[function - 1];
}

bool CLevelToolbar::PressFunction(int function, int32_t allowedMask)
{
    // Bit function - 1 of the mask allows a button: 0x20 lets only "Go !" through.
    if (function < FUNCTION_BUILDER || function > FUNCTION_GO || !(allowedMask & (1 << (function - 1))))
        return false;
    SelectFunction(function);
    // A button can remain shown after its count has reached 0 until the next rebuild; pressing it
    // then moves the selection on to the next shown button.
    if (function != FUNCTION_GO && LevelFunctionCount(g_LevelItems, function) <= 0)
        SelectNextFunction();
    return true;
}

void CLevelToolbar::LevelToolbarCallback(t_event_notify *notify)
{
    ASSERT(notify);
    CLevelCampaign *level = g_LevelCampaign;
    ASSERT(level);
    // Activation stops the trains and the simulation and ends handling before the click checks.
    if (notify->code == kNotifyActivate) {
        CScene *scene = level->GetScene();
        ASSERT(scene && scene->GetRailwayGraph());
        scene->GetRailwayGraph()->StopAllTrains();
        level->StopSimulation();
        return;
    }
    if (notify->code != NOTIFY_CLICK)
        return;
    const int function = notify->id - kFirstFunctionButtonId + 1;
    CLevelTutorial *tutorial = level->GetTutorial();
    // The tutorial object is only asked in tutorial levels; everywhere else every button is
    // allowed.
    const int32_t allowed = level->IsTutorialLevel() ? tutorial->GetAllowedButtons() : kTutorialAllButtons;
    // A tutorial step advances only when the press was taken.
    if (level->GetToolbar()->PressFunction(function, allowed) && level->IsTutorialLevel())
        tutorial->Advance(g_App->GameTime());
}
