#pragma once

#include "platform/dialog/dialog.h"

#include <functional>
#include <map>
#include <vector>

namespace platform {

// What every backend shares: the template's controls by id, the radio groups and the
// handlers.
class CDialogBase : public IDialog {
public:
    void SetHandler(int id, std::function<void()> handler) override;

protected:
    // The template's ids must be unique (assertion).
    explicit CDialogBase(const t_dialog_template &dialogTemplate);

    const t_dialog_template &Template() const { return m_template; }
    // The control of the id (frames count as CONTROL_GROUP); assertion for an unknown id.
    const t_dialog_control &Control(int id) const;
    // The control of the id, which must be of the kind (assertion).
    const t_dialog_control &ControlOfKind(int id, t_control_kind kind) const;
    // A check box or a radio button (assertion otherwise).
    const t_dialog_control &CheckableControl(int id) const;
    // The radio buttons of the radio button's group, in template order.
    const std::vector<int> &RadioGroup(int id) const;
    // The control's handler, when it has one.
    void RunHandler(int id);

private:
    void AddControl(const t_dialog_control &control);
    // Makes the radio buttons of the run one group and empties the run.
    void AddRadioGroup(std::vector<int> &run);

    t_dialog_template m_template;
    std::map<int, t_dialog_control> m_controls;
    std::map<int, std::vector<int>> m_radioGroups;  // each radio button's whole group
    std::map<int, std::function<void()>> m_handlers;
};

}  // namespace platform
