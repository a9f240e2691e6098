/*
 * Keeps each control's text, check, selection and enabled state in a map by id instead of in
 * widgets, so that tests can drive the dialog logic. RunModal runs init, then the script given to
 * SetUser, which acts like a user through Click and Dismiss. A run the script leaves open ends as
 * cancelled. Error boxes and the wait cursor are only recorded.
 */
#include "platform/dialog/memory_dialog.h"

#include "COMMON/reporters.h"

namespace platform {

CMemoryDialog::CMemoryDialog(const t_dialog_template &dialogTemplate) : CDialogBase(dialogTemplate)
{
    for (const t_dialog_frame &frame : Template().frames) {
        // Frames get a state entry with empty text, as their CONTROL_GROUP does in the base.
        m_states[frame.id];
        for (const t_dialog_control &control : frame.controls)
            m_states[control.id].text = control.text;
    }
    for (const t_dialog_control &button : Template().buttons)
        m_states[button.id].text = button.text;
}

void CMemoryDialog::SetUser(std::function<void(CMemoryDialog &dialog)> user)
{
    m_user = std::move(user);
}

int CMemoryDialog::RunModal(const std::function<void()> &init)
{
    m_ended = 0;
    init();
    if (!m_ended && m_user)
        m_user(*this);
    // Every path ends through EndDialog, so m_endCode always holds this run's code.
    if (!m_ended)
        Dismiss();
    return m_endCode;
}

void CMemoryDialog::EndDialog(int code)
{
    m_ended = 1;
    m_endCode = code;
}

CMemoryDialog::t_control_state &CMemoryDialog::State(int id)
{
    // Asserts that the id is known before m_states[id] could add an entry for it.
    Control(id);
    return m_states[id];
}

void CMemoryDialog::SetText(int id, const std::string &text)
{
    State(id).text = text;
}

std::string CMemoryDialog::GetText(int id)
{
    return State(id).text;
}

void CMemoryDialog::SetCheck(int id, int checked)
{
    if (CheckableControl(id).kind == CONTROL_RADIO_BUTTON && checked) {
        // Checking a radio button clears the whole group, itself included, before setting it.
        for (int member : RadioGroup(id))
            State(member).checked = 0;
    }
    State(id).checked = checked ? 1 : 0;
}

int CMemoryDialog::GetCheck(int id)
{
    CheckableControl(id);
    return State(id).checked;
}

void CMemoryDialog::SetSelection(int id, int index)
{
    const t_dialog_control &list = ControlOfKind(id, CONTROL_DROP_DOWN_LIST);
    ASSERT(index >= -1 && index < static_cast<int>(list.items.size()));
    State(id).selection = index;
}

int CMemoryDialog::GetSelection(int id)
{
    ControlOfKind(id, CONTROL_DROP_DOWN_LIST);
    return State(id).selection;
}

void CMemoryDialog::Enable(int id, int enable)
{
    State(id).enabled = enable ? 1 : 0;
}

int CMemoryDialog::IsEnabled(int id)
{
    return State(id).enabled;
}

void CMemoryDialog::ErrorBox(const std::string &text)
{
    m_errorBoxes.push_back(text);
}

void CMemoryDialog::ShowWaitCursor(int show)
{
    m_waitCursor = show ? 1 : 0;
}

int CMemoryDialog::Click(int id)
{
    const t_dialog_control &control = Control(id);
    // A click on an ended dialog or on a disabled control does nothing and answers 0.
    if (m_ended || !IsEnabled(id))
        return 0;
    switch (control.kind) {
    case CONTROL_PUSH_BUTTON:
        break;
    case CONTROL_CHECK_BOX:
        SetCheck(id, !GetCheck(id));
        break;
    case CONTROL_RADIO_BUTTON:
        SetCheck(id, 1);
        break;
    default:
        ASSERT(0);
    }
    // The handler runs after the check state has changed, matching the order on GTK.
    RunHandler(id);
    return 1;
}

void CMemoryDialog::Dismiss()
{
    EndDialog(kDialogCancel);
}

}  // namespace platform
