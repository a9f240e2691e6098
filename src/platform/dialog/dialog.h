#pragma once

#include "platform/dialog/dialog_template.h"

#include <functional>
#include <string>

// A modal dialog driven by control id, in place of the dialog class of the original
// platform: its data exchange becomes the reads and writes below, its message map one
// handler per control. The dialog's logic sees only this interface, so that it runs on
// the desktop toolkit (gtk_dialog.h) and, for tests, in memory (memory_dialog.h).
// Every operation on an id the template has not, or on a control of the wrong kind, is
// an assertion failure.

namespace platform {

// What RunModal answers when the user dismissed the dialog (Escape or the close box).
constexpr int kDialogCancel = 2;

class IDialog {
public:
    virtual ~IDialog() = default;

    // Runs init once the controls exist (they hold the template's texts, no check, no
    // selection, all enabled), then shows the dialog and waits for EndDialog or the
    // user's Escape or close box. EndDialog's code, else kDialogCancel.
    virtual int RunModal(const std::function<void()> &init) = 0;
    // Ends RunModal with the code once the current handler returns.
    virtual void EndDialog(int code) = 0;

    // The text of a frame's title, a label or a button.
    virtual void SetText(int id, const std::string &text) = 0;
    virtual std::string GetText(int id) = 0;
    // Check boxes and radio buttons, 1 checked or 0. Checking a radio button unchecks
    // the rest of its group; unchecking one leaves the group with none checked.
    virtual void SetCheck(int id, int checked) = 0;
    virtual int GetCheck(int id) = 0;
    // The chosen item of a drop-down list, -1 for none.
    virtual void SetSelection(int id, int index) = 0;
    virtual int GetSelection(int id) = 0;
    // A disabled control is shown greyed and takes no clicks.
    virtual void Enable(int id, int enable) = 0;
    virtual int IsEnabled(int id) = 0;

    // Runs when the user clicks the button, check box or radio button, after its check
    // state has changed; never for changes made through SetCheck. One per control.
    virtual void SetHandler(int id, std::function<void()> handler) = 0;

    // An error box over the dialog, with the text and an OK button; returns when closed.
    virtual void ErrorBox(const std::string &text) = 0;
    // The wait cursor over the dialog while show is 1, the arrow again on 0.
    virtual void ShowWaitCursor(int show) = 0;
};

}  // namespace platform
