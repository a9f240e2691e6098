#include "SETUP/setup_error_box.h"

namespace {

// The dialog the boxes show over; the program has one at a time.
platform::IDialog *g_boxOwner = nullptr;

void ShowOverDialog(const char *text)
{
    g_boxOwner->ErrorBox(text);
}

}  // namespace

CSetupErrorBoxes::CSetupErrorBoxes(platform::IDialog &dialog)
    : m_dialogBefore(g_boxOwner), m_previous(platform::SetErrorMessageBox(ShowOverDialog))
{
    g_boxOwner = &dialog;
}

CSetupErrorBoxes::~CSetupErrorBoxes()
{
    platform::SetErrorMessageBox(m_previous);
    g_boxOwner = m_dialogBefore;
}
