/*
 * Forwards the desktop services to the platform layer, using the application's main window when no
 * window is given.
 */
#include "OS/desktop.h"

#include "COMMON/reporters.h"
#include "OS/app_services.h"
#include "platform/win/cursor.h"
#include "platform/win/keyboard_grab.h"

void SetMousePosition(int x, int y)
{
    platform::WarpCursor(g_AppServices->GetMainWindow(), x, y);
}

int GetPlatform()
{
    return 0;
}

int GetDirectXVersion()
{
    return 0x801;
}

int EnableTaskSwitching(platform::HWND window, int enable)
{
    // Passes only when the request changes the current state.
    ASSERT(platform::TaskKeysOff() == (enable != 0));
    platform::SetTaskKeysOff(window ? window : g_AppServices->GetMainWindow(), enable == 0);
    return 1;
}
