/*
 * Checks the in-memory dialog backend, with Click standing in for the user. The shared contract
 * checks run here just as they do for the GTK backend. Further tests show that clicks reach only
 * enabled controls of a dialog that has not ended, and that RunModal runs init, then the callback
 * given to SetUser, then returns the end code. Error boxes and the wait cursor are only recorded,
 * and misuse such as unknown ids, wrong control kinds or duplicate template ids ends the process
 * with an assertion message.
 */
#include "platform/dialog/memory_dialog.h"

#include "dialog_contract.h"

#include <gtest/gtest.h>

namespace {

using namespace dialog_contract;
using platform::CMemoryDialog;

TEST(MemoryDialog, KeepsTheContractOfEveryBackend)
{
    // Each contract check starts from its own fresh dialog.
    CMemoryDialog start(Template());
    ExpectStartState(start);
    CMemoryDialog radios(Template());
    ExpectRadioGroups(radios);
    CMemoryDialog texts(Template());
    ExpectTextsSelectionsAndEnabling(texts);
    CMemoryDialog handlers(Template());
    // Click returns 1 when the click was delivered, so every contract click must count.
    ExpectHandlersRunOnClicksOnly(handlers, [&handlers](int id) { EXPECT_EQ(handlers.Click(id), 1) << id; });
}

TEST(MemoryDialog, ClicksReachOnlyEnabledControlsOfARunningDialog)
{
    CMemoryDialog dialog(Template());
    int pushes = 0;
    dialog.SetHandler(kPush, [&pushes] { ++pushes; });
    dialog.Enable(kCheck, 0);
    dialog.Enable(kPush, 0);
    // A click on a disabled control returns 0 and changes neither the check state nor any handler
    // count.
    EXPECT_EQ(dialog.Click(kCheck), 0);
    EXPECT_EQ(dialog.Click(kPush), 0);
    EXPECT_EQ(dialog.GetCheck(kCheck), 0);
    EXPECT_EQ(pushes, 0);

    dialog.Enable(kPush, 1);
    EXPECT_EQ(dialog.Click(kPush), 1);
    EXPECT_EQ(pushes, 1);
    // Dismiss ends the dialog, after which even enabled controls take no clicks.
    dialog.Dismiss();
    EXPECT_EQ(dialog.Click(kPush), 0);
    EXPECT_EQ(pushes, 1);
}

TEST(MemoryDialog, RunModalRunsInitThenTheUserUntilTheDialogEnds)
{
    const struct {
        const char *what;
        std::function<void(CMemoryDialog &dialog)> user;
        int code;
        int pushes;
    } cases[] = {
        {"a handler ends it with its code", [](CMemoryDialog &d) { d.Click(kPush); d.Click(kPush); }, 7, 1},
        {"Escape or the close box", [](CMemoryDialog &d) { d.Dismiss(); d.Click(kPush); }, platform::kDialogCancel, 0},
        {"a user who does nothing closes it", [](CMemoryDialog &) {}, platform::kDialogCancel, 0},
    };
    // In the first row the second click comes after EndDialog(7), so it is ignored and pushes
    // stays 1. A user who returns without ending the dialog gives kDialogCancel.
    for (const auto &row : cases) {
        CMemoryDialog dialog(Template());
        int pushes = 0;
        dialog.SetHandler(kPush, [&] {
            ++pushes;
            dialog.EndDialog(7);
        });
        std::vector<std::string> seen;
        // The user callback runs once, after init, and sees the text that init set.
        dialog.SetUser([&](CMemoryDialog &d) {
            seen.push_back(d.GetText(kLabel));
            row.user(d);
        });
        EXPECT_EQ(dialog.RunModal([&] { dialog.SetText(kLabel, "set by init"); }), row.code) << row.what;
        EXPECT_EQ(seen, std::vector<std::string>{"set by init"}) << row.what;
        EXPECT_EQ(pushes, row.pushes) << row.what;
        EXPECT_EQ(dialog.HasEnded(), 1);
    }
}

TEST(MemoryDialog, AnEndDuringInitSkipsTheUser)
{
    CMemoryDialog dialog(Template());
    int userRan = 0;
    dialog.SetUser([&userRan](CMemoryDialog &) { ++userRan; });
    // An end during init returns its code, and the user callback never runs.
    EXPECT_EQ(dialog.RunModal([&dialog] { dialog.EndDialog(3); }), 3);
    EXPECT_EQ(userRan, 0);
}

TEST(MemoryDialog, KeepsErrorBoxesAndTheWaitCursor)
{
    CMemoryDialog dialog(Template());
    dialog.ErrorBox("first");
    dialog.ShowWaitCursor(1);
    EXPECT_EQ(dialog.IsWaitCursorShown(), 1);
    dialog.ErrorBox("second");
    dialog.ShowWaitCursor(0);
    EXPECT_EQ(dialog.IsWaitCursorShown(), 0);
    // Error boxes are kept in the order they were shown, and the wait cursor does not affect them.
    EXPECT_EQ(dialog.ErrorBoxes(), (std::vector<std::string>{"first", "second"}));
}

TEST(MemoryDialogDeathTest, UnknownIdsAndWrongKindsAreAssertionFailures)
{
    CMemoryDialog dialog(Template());
    // 99 is not in the template, a label cannot be checked or clicked, and a check box has no
    // selection. Index 3 is past the three-item list, where only -1 to 2 are valid.
    EXPECT_EXIT(dialog.GetText(99), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(dialog.SetCheck(kLabel, 1), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(dialog.GetSelection(kCheck), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(dialog.SetSelection(kList, 3), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(dialog.SetHandler(99, [] {}), ::testing::ExitedWithCode(255), "ASSERTION failed");
    EXPECT_EXIT(dialog.Click(kLabel), ::testing::ExitedWithCode(255), "ASSERTION failed");
}

TEST(MemoryDialogDeathTest, TemplateIdsAreUnique)
{
    platform::t_dialog_template twice = Template();
    // kCheck is reused as a push button's id, so building from this template must fail.
    twice.buttons.push_back({kCheck, platform::CONTROL_PUSH_BUTTON, "again", false, {}});
    EXPECT_EXIT(CMemoryDialog{twice}, ::testing::ExitedWithCode(255), "ASSERTION failed");
}

}  // namespace
