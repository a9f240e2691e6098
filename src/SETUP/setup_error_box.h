#pragma once

#include "platform/dialog/dialog.h"
#include "platform/win/message_box.h"

// The configuration program's error boxes: for as long as the object lives, every box
// the program raises, an assertion's among them, shows over the dialog as the dialog's
// own boxes do (the dialog's ErrorBox); the box before it comes back afterwards. The
// desktop's SDL box cannot show once the device probe has started SDL's video on its
// offscreen driver.
class CSetupErrorBoxes {
public:
    explicit CSetupErrorBoxes(platform::IDialog &dialog);
    ~CSetupErrorBoxes();
    CSetupErrorBoxes(const CSetupErrorBoxes &) = delete;
    CSetupErrorBoxes &operator=(const CSetupErrorBoxes &) = delete;

private:
    platform::IDialog *m_dialogBefore = nullptr;
    platform::ErrorMessageBox m_previous = nullptr;
};
