#include "SETUP/setup_program.h"

#include "SETUP/setup_debug_output.h"
#include "SETUP/setup_dlg.h"
#include "SETUP/setup_error_box.h"

namespace {

// A save and a closed dialog alike let the game go on.
constexpr int kExitGoOn = 0;

}  // namespace

int RunSetup(platform::IDialog &dialog, ISetupPlatform &platform)
{
    CSetupDebugOutput output;
    CSetupErrorBoxes boxes(dialog);
    CSetupDlg setup(dialog, platform);
    setup.DoModal();
    return kExitGoOn;
}
