#pragma once

#include "platform/dialog/dialog_base.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The dialog without a toolkit, for tests: it keeps each control's state and lets a
// test act as the user, by control id. Error boxes are kept, not shown.
class CMemoryDialog : public CDialogBase {
public:
    explicit CMemoryDialog(const t_dialog_template &dialogTemplate);

    // What the user does while RunModal shows the dialog. When it has not ended the
    // dialog, the user is taken to have closed it.
    void SetUser(std::function<void(CMemoryDialog &dialog)> user);

    int RunModal(const std::function<void()> &init) override;
    void EndDialog(int code) override;
    void SetText(int id, const std::string &text) override;
    std::string GetText(int id) override;
    void SetCheck(int id, int checked) override;
    int GetCheck(int id) override;
    void SetSelection(int id, int index) override;
    int GetSelection(int id) override;
    void Enable(int id, int enable) override;
    int IsEnabled(int id) override;
    void ErrorBox(const std::string &text) override;
    void ShowWaitCursor(int show) override;

    // The user's actions. Click presses a button, toggles a check box or checks a radio
    // button, then runs its handler; 0, with nothing done, when the control is disabled
    // or the dialog has ended.
    int Click(int id);
    // Escape or the close box: the dialog ends with kDialogCancel.
    void Dismiss();

    // The texts of the error boxes shown so far, in order.
    const std::vector<std::string> &ErrorBoxes() const { return m_errorBoxes; }
    int IsWaitCursorShown() const { return m_waitCursor; }
    int HasEnded() const { return m_ended; }

private:
    struct t_control_state {
        std::string text;
        int checked = 0;
        int selection = -1;
        int enabled = 1;
    };
    t_control_state &State(int id);

    std::map<int, t_control_state> m_states;
    std::function<void(CMemoryDialog &dialog)> m_user;
    std::vector<std::string> m_errorBoxes;
    int m_waitCursor = 0;
    int m_ended = 0;
    int m_endCode = kDialogCancel;
};

}  // namespace platform
