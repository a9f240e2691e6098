#pragma once

#include "platform/dialog/dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// What every dialog backend promises (dialog.h), checked on one small template; the
// memory backend's tests and the GTK backend's (on a virtual X server) both run it.
namespace dialog_contract {

enum : int {
    kFrameA = 10,
    kLabel = 11,
    kList = 12,
    kRadio1 = 13,  // 13 and 14 are one group ...
    kRadio2 = 14,
    kCheck = 15,   // ... which the check box ends
    kRadio3 = 16,  // 16 and 17 another
    kRadio4 = 17,
    kFrameB = 20,
    kRadio5 = 21,  // alone in its frame
    kPush = 30,
};

inline platform::t_dialog_template Template()
{
    using namespace platform;
    t_dialog_template dialog;
    dialog.title = "Contract";
    dialog.icons = {{2, std::vector<uint8_t>(2 * 2 * 4, 200)}};
    dialog.frames = {
        {kFrameA,
         0,
         {{kLabel, CONTROL_LABEL, "label", false, {}},
          {kList, CONTROL_DROP_DOWN_LIST, "", true, {"first", "second", "third"}},
          {kRadio1, CONTROL_RADIO_BUTTON, "one", false, {}},
          {kRadio2, CONTROL_RADIO_BUTTON, "two", false, {}},
          {kCheck, CONTROL_CHECK_BOX, "check", false, {}},
          {kRadio3, CONTROL_RADIO_BUTTON, "three", false, {}},
          {kRadio4, CONTROL_RADIO_BUTTON, "four", true, {}}}},
        {kFrameB, 1, {{kRadio5, CONTROL_RADIO_BUTTON, "five", false, {}}}},
    };
    dialog.buttons = {{kPush, CONTROL_PUSH_BUTTON, "push", false, {}}};
    return dialog;
}

const int kRadios[] = {kRadio1, kRadio2, kRadio3, kRadio4, kRadio5};

inline std::vector<int> Checked(platform::IDialog &dialog)
{
    std::vector<int> checked;
    for (int id : kRadios) {
        if (dialog.GetCheck(id))
            checked.push_back(id);
    }
    if (dialog.GetCheck(kCheck))
        checked.push_back(kCheck);
    return checked;
}

// A fresh dialog holds the template's texts, nothing checked or chosen, all enabled.
inline void ExpectStartState(platform::IDialog &dialog)
{
    EXPECT_EQ(dialog.GetText(kLabel), "label");
    EXPECT_EQ(dialog.GetText(kRadio4), "four");
    EXPECT_EQ(dialog.GetText(kPush), "push");
    EXPECT_EQ(Checked(dialog), std::vector<int>{});
    EXPECT_EQ(dialog.GetSelection(kList), -1);
    for (int id : {kFrameA, kLabel, kList, kRadio1, kCheck, kPush})
        EXPECT_EQ(dialog.IsEnabled(id), 1) << id;
}

// Radio buttons that follow each other in a frame are one group; another control or
// another frame starts a new one. Unchecking leaves a group with none checked.
inline void ExpectRadioGroups(platform::IDialog &dialog)
{
    using Ids = std::vector<int>;
    dialog.SetCheck(kRadio1, 1);
    dialog.SetCheck(kRadio3, 1);
    dialog.SetCheck(kRadio5, 1);
    EXPECT_EQ(Checked(dialog), (Ids{kRadio1, kRadio3, kRadio5}));
    dialog.SetCheck(kRadio2, 1);
    dialog.SetCheck(kRadio4, 1);
    EXPECT_EQ(Checked(dialog), (Ids{kRadio2, kRadio4, kRadio5}));
    dialog.SetCheck(kRadio2, 0);
    dialog.SetCheck(kRadio1, 0);  // already unchecked: nothing changes
    dialog.SetCheck(kRadio5, 0);
    EXPECT_EQ(Checked(dialog), (Ids{kRadio4}));
    dialog.SetCheck(kRadio1, 1);
    EXPECT_EQ(Checked(dialog), (Ids{kRadio1, kRadio4}));
    dialog.SetCheck(kCheck, 1);
    EXPECT_EQ(Checked(dialog), (Ids{kRadio1, kRadio4, kCheck}));
    dialog.SetCheck(kCheck, 0);
    EXPECT_EQ(Checked(dialog), (Ids{kRadio1, kRadio4}));
}

inline void ExpectTextsSelectionsAndEnabling(platform::IDialog &dialog)
{
    for (int id : {kFrameA, kLabel, kRadio2, kCheck, kPush}) {
        const std::string text = "text of " + std::to_string(id);
        dialog.SetText(id, text);
        EXPECT_EQ(dialog.GetText(id), text);
    }
    for (int index : {2, 0, -1}) {
        dialog.SetSelection(kList, index);
        EXPECT_EQ(dialog.GetSelection(kList), index);
    }
    dialog.Enable(kRadio3, 0);
    dialog.Enable(kPush, 0);
    EXPECT_EQ(dialog.IsEnabled(kRadio3), 0);
    EXPECT_EQ(dialog.IsEnabled(kPush), 0);
    EXPECT_EQ(dialog.IsEnabled(kRadio4), 1);
    dialog.Enable(kRadio3, 1);
    EXPECT_EQ(dialog.IsEnabled(kRadio3), 1);
}

// Handlers run for the user's clicks, after the check state changed, and never for
// SetCheck. click(id) is the backend's own way of clicking as the user.
inline void ExpectHandlersRunOnClicksOnly(platform::IDialog &dialog, const std::function<void(int id)> &click)
{
    std::vector<std::pair<int, int>> calls;  // id, its check state when the handler ran
    for (int id : {kRadio1, kRadio2, kCheck})
        dialog.SetHandler(id, [&calls, &dialog, id] { calls.push_back({id, dialog.GetCheck(id)}); });
    int pushes = 0;
    dialog.SetHandler(kPush, [&pushes] { ++pushes; });

    dialog.SetCheck(kRadio1, 1);
    dialog.SetCheck(kRadio2, 1);
    dialog.SetCheck(kCheck, 1);
    dialog.SetCheck(kRadio2, 0);
    EXPECT_TRUE(calls.empty());

    click(kCheck);
    click(kRadio2);
    click(kRadio1);
    click(kPush);
    using Calls = std::vector<std::pair<int, int>>;
    EXPECT_EQ(calls, (Calls{{kCheck, 0}, {kRadio2, 1}, {kRadio1, 1}}));
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(dialog.GetCheck(kRadio2), 0);
}

}  // namespace dialog_contract
