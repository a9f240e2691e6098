#pragma once

#include "screen_driver.h"

#include "MAIN/forwarding_platform.h"

// The system's platform as the game program runs on it, with three things of the
// picture tool's: the device hands each frame to the driver before it shows it, the
// window input's polls are counted for it, and the game's clock is the driver's. The
// desktop is 1024 x 768 at 32 bits, the size the game's screens are drawn for.
class CDrivenPlatform : public CForwardingPlatform {
public:
    explicit CDrivenPlatform(CScreenDriver &driver);

    int DesktopMode(int *width, int *height, int *bytesPerPixel) override;
    void SetMousePosition(int x, int y) override;
    void Sleep(int ms) override;
    CRendDevice *CreateDevice() override;
    CInput *CreateInput(platform::HWND window) override;
    CGameClock::t_raw_clock RawClock() override;

private:
    CScreenDriver &m_driver;
};
