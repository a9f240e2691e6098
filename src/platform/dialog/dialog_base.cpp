/*
 * Indexes a dialog template by control id for every backend. The constructor registers each frame
 * as a CONTROL_GROUP, each control and button under its id, and groups the radio buttons. The
 * accessors check ids and kinds by assertion before a backend touches its widgets. Handlers are
 * kept by id and run by RunHandler.
 */
#include "platform/dialog/dialog_base.h"

#include "COMMON/reporters.h"


namespace platform {

CDialogBase::CDialogBase(const t_dialog_template &dialogTemplate) : m_template(dialogTemplate)
{
    for (const t_dialog_frame &frame : m_template.frames) {
        AddControl({frame.id, CONTROL_GROUP, "", false, {}});
        std::vector<int> run;  // the radio buttons met since the last other control
        for (const t_dialog_control &control : frame.controls) {
            AddControl(control);
            if (control.kind == CONTROL_RADIO_BUTTON)
                run.push_back(control.id);
            else
                AddRadioGroup(run);
        }
        // Closing the run at the frame's end keeps a group from spanning two frames.
        AddRadioGroup(run);
    }
    for (const t_dialog_control &button : m_template.buttons) {
        ASSERT(button.kind == CONTROL_PUSH_BUTTON);
        AddControl(button);
    }
}

void CDialogBase::AddRadioGroup(std::vector<int> &run)
{
    // Each member gets its own copy of the whole group; an empty run adds nothing.
    for (int member : run)
        m_radioGroups[member] = run;
    run.clear();
}

void CDialogBase::AddControl(const t_dialog_control &control)
{
    ASSERT(m_controls.emplace(control.id, control).second);
}

void CDialogBase::SetHandler(int id, std::function<void()> handler)
{
    // This only checks that the id exists; a second call replaces the handler.
    Control(id);
    m_handlers[id] = std::move(handler);
}

const t_dialog_control &CDialogBase::Control(int id) const
{
    auto found = m_controls.find(id);
    ASSERT(found != m_controls.end());
    return found->second;
}

const t_dialog_control &CDialogBase::ControlOfKind(int id, t_control_kind kind) const
{
    const t_dialog_control &control = Control(id);
    ASSERT(control.kind == kind);
    return control;
}

const t_dialog_control &CDialogBase::CheckableControl(int id) const
{
    const t_dialog_control &control = Control(id);
    ASSERT(control.kind == CONTROL_CHECK_BOX || control.kind == CONTROL_RADIO_BUTTON);
    return control;
}

const std::vector<int> &CDialogBase::RadioGroup(int id) const
{
    ControlOfKind(id, CONTROL_RADIO_BUTTON);
    return m_radioGroups.at(id);
}

void CDialogBase::RunHandler(int id)
{
    auto found = m_handlers.find(id);
    if (found != m_handlers.end() && found->second)
        found->second();
}

}  // namespace platform
