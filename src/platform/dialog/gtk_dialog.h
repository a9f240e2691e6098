#pragma once

#include "platform/dialog/dialog_base.h"

#include <map>
#include <memory>

typedef struct _GtkWidget GtkWidget;

namespace platform {

// The dialog on GTK 3: a GtkDialog of GtkFrames in columns, each a GtkGrid of
// GtkLabels, GtkCheckButtons, GtkRadioButtons and GtkComboBoxTexts, with GtkButtons in
// a row at the bottom; error boxes are GtkMessageDialogs. Layout and font are the
// desktop's. Main thread only.
class CGtkDialog : public CDialogBase {
public:
    // Null when GTK cannot open a display.
    static std::unique_ptr<CGtkDialog> Create(const t_dialog_template &dialogTemplate);
    ~CGtkDialog() override;
    CGtkDialog(const CGtkDialog &) = delete;
    CGtkDialog &operator=(const CGtkDialog &) = delete;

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

    // For tests that look at what GTK shows: the dialog window and a control's widget.
    GtkWidget *Window() const { return m_window; }
    GtkWidget *Widget(int id) const;

private:
    explicit CGtkDialog(const t_dialog_template &dialogTemplate);
    GtkWidget *MakeFrame(const t_dialog_frame &frame);
    GtkWidget *MakeControl(const t_dialog_control &control);
    GtkWidget *MakeRadioButton(int id);
    GtkWidget *MakeButtonRow();
    // The signals of a user's click reach the control's handler through here.
    static void OnClicked(GtkWidget *widget, CGtkDialog *dialog);
    static void OnToggled(GtkWidget *widget, CGtkDialog *dialog);

    GtkWidget *m_window = nullptr;
    std::map<int, GtkWidget *> m_widgets;
    // Each radio group's unshown extra member, active while none of the group is checked.
    std::map<int, GtkWidget *> m_noneChecked;  // by the group's first id
    int m_settingState = 0;  // while the program itself changes a check, no handler runs
    int m_ended = 0;
    int m_endCode = kDialogCancel;
};

}  // namespace platform
