// The configuration program: the dialog "Setup" on the desktop, which edits and stores
// the game's configuration record. The game runs it for its command-line word "setup".
#include "SETUP/setup_platform.h"
#include "SETUP/setup_program.h"
#include "SETUP/setup_template.h"
#include "platform/dialog/gtk_dialog.h"

#include <cstdio>

namespace {

// The original's -1, as the game's spawn-and-wait reads it: the game stops.
constexpr int kFailureStatus = 255;

}  // namespace

int main()
{
    std::unique_ptr<platform::CGtkDialog> dialog = platform::CGtkDialog::Create(SetupDialogTemplate());
    if (!dialog) {
        std::fputs("jqxsetup: cannot open display\n", stderr);
        return kFailureStatus;
    }
    return RunSetup(*dialog, SystemSetupPlatform());
}
