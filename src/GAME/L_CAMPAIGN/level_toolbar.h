#pragma once

#include <cstdint>

class CScreenToolbar;
class CUIButton;
struct t_event_notify;
struct t_level_items;

// One button per function, Builder (1) to "Go !" (6) (FUNCTION_* of level_campaign.h).
constexpr int kLevelFunctionButtons = 6;

// The level's toolbar: one button per function the level still gives (Builder,
// Repairman, Teleport activator, Stopper, Bomber, in this order, 84 units apart from
// x 44) and "Go !" after them, the two counter icons at the bottom left, and the
// selected function. The level builds it at load, rebuilds it when a count runs out
// and deletes it when the level ends. Counts are read from g_LevelItems. Main thread
// only.
class CLevelToolbar {
public:
    // Every button and icon is a square this wide.
    static constexpr float kIconSize = 64.0f;
    // The counter icons at the bottom left, whose numbers the HUD draws under them.
    static constexpr float kTrainsToSaveIconX = 20.0f;
    static constexpr float kSwitchChangesIconX = 100.0f;
    static constexpr float kCounterIconY = 650.0f;

    CLevelToolbar();
    ~CLevelToolbar();  // deletes the widget (no longer the active toolbar)
    CLevelToolbar(const CLevelToolbar &) = delete;
    CLevelToolbar &operator=(const CLevelToolbar &) = delete;

    // The x positions of the six function buttons (index function - 1) for the counts;
    // -1 for a button not shown. "Go !" is always shown.
    static void ComputeLayout(const t_level_items &items, float positions[kLevelFunctionButtons]);

    // The positions from g_LevelItems' counts.
    void LayoutToolbar();
    // A new widget with the laid-out buttons and the counter icons, all active, whose
    // presses reach LevelToolbarCallback; the old one is deleted. 1.
    int BuildToolbar();
    // LayoutToolbar, BuildToolbar, and the widget becomes the active toolbar.
    void RebuildToolbar();
    // The widget is deleted (and no longer the active toolbar).
    void DeleteToolbar();
    // The widget becomes the application's active toolbar and current widget, shown.
    void ShowToolbar();
    CScreenToolbar *GetWidget() const { return m_widget; }

    // Selects function f; a value outside 1 to 5 selects "Go !". Each button shows its
    // normal picture, the selected one its selected picture.
    void SelectFunction(int function);
    // The shown button after (before) the selected one, wrapping from "Go !" to the
    // first shown function and back; nothing while no function is selected.
    void SelectNextFunction();
    void SelectPreviousFunction();
    // 1 to 6; none (0) until the first selection.
    int GetSelectedFunction() const { return m_selected; }
    // The function shown step (+1 or -1) buttons away from current, wrapping; current
    // itself when no other is shown.
    static int StepFunction(const float positions[kLevelFunctionButtons], int current, int step);

    // Button x of function 1 to 6; -1 when not shown (or before the layout).
    float GetButtonX(int function) const;
    const float *GetPositions() const { return m_positions; }

    // A press of the function button (1 to 6) that the mask (kTutorialButton* bits)
    // allows: "Go !" selects 6; another selects its function while its count is above 0,
    // else the next shown one. Answers whether the press was taken.
    bool PressFunction(int function, int32_t allowedMask);

    // The widget's notifications: 4 stops every train and the level's simulation; 102
    // is a press, taken as the tutorial's step allows, which then advances the step.
    // Reaches the level through its program-wide instance; a null notification or no
    // level is an assertion failure.
    static void LevelToolbarCallback(t_event_notify *notify);

private:
    void AddFunctionButton(int function);
    void AddCounterIcon(int id, int texture, float x, const char *help);
    void ShowSelection();

    float m_positions[kLevelFunctionButtons];
    CUIButton *m_buttons[kLevelFunctionButtons] = {};
    CScreenToolbar *m_widget = nullptr;
    int m_selected = 0;
};
