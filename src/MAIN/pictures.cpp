/*
 * Shows full-screen pictures before and after the game. Each frame clears the screen to black,
 * draws the picture centred in the virtual screen at a grey level, presents, and pumps window
 * messages. ShowPicture runs a timed fade and sets a flag when Escape or a close request ends one,
 * so every later splash returns at once. ShowLastPicture repeats full-grey frames until a mouse
 * press, Escape or a close request.
 */
#include "MAIN/pictures.h"

#include "MAIN/screen_draw.h"
#include "MAIN/screen_host.h"

#include "DEVICE/gfx2d.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/texture_flags.h"
#include "INPUT/input.h"

namespace {

// Full size. The pictures have no alpha and load at the default 16 bits a pixel: without
// the dithered 5-6-5 format that would be 4 bits a channel, their skies and glows in
// hard bands.
constexpr uint32_t kSplashFlags = BITMAP_NOLIMIT | BITMAP_DITHER16;
constexpr uint32_t kLastPictureFlags = BITMAP_NOLIMIT | BITMAP_NOMIPMAPS | BITMAP_DITHER16;
constexpr int kEscapeScan = 1;
constexpr int kKeyDownBit = 0x80;
constexpr int kFullGrey = 255;
constexpr float kTexelMin = 0.005f;
constexpr float kTexelMax = 0.995f;

// Clamps level to 0..255 and copies it into red, green and blue under full alpha. For example, 128
// gives 0xFF808080, the colour the whole picture is drawn with, so the fade runs through it.
uint32_t Grey(int level)
{
    const uint32_t g = static_cast<uint32_t>(level < 0 ? 0 : level > kFullGrey ? kFullGrey : level);
    return 0xFF000000 | g << 16 | g << 8 | g;
}

// True when a mouse button went down among the queued events; the others are dropped.
bool ButtonPressed(CInput *input)
{
    t_input_event event;
    bool pressed = false;
    // Every queued event is popped, not only up to the first press, and only the low 16 bits of
    // its type are compared; a null input reports no press.
    while (input && input->PopEvent(&event, 0))
        pressed = pressed || (event.type & 0xFFFF) == INPUT_BUTTONDOWN;
    return pressed;
}

}  // namespace

CPictureShow::CPictureShow(IScreenHost &host) : m_host(host) {}

bool CPictureShow::EscapeHeld()
{
    CInput *input = m_host.GetInput();
    // A null input, before one exists, counts as Escape not held.
    return input && (input->GetKey(kEscapeScan) & kKeyDownBit) != 0;
}

void CPictureShow::DrawFrame(t_bitmap *picture, float width, float height, int grey)
{
    CRendDevice *device = m_host.GetDevice();
    CGFX2D *gfx = device->GetGFX2D();
    device->Clear(CLEARFLAG_COLOR, 0, 0, 0);
    device->BeginScene();
    gfx->Begin2D();
    // Centred in the virtual screen: a 400 x 400 picture sits at (312, 184).
    DrawTextureRect(gfx, picture, (kVirtualScreenWidth - width) / 2, (kVirtualScreenHeight - height) / 2, width,
                    height, kTexelMin, kTexelMin, kTexelMax, kTexelMax, Grey(grey));
    gfx->End2D();
    device->EndScene();
    device->Present();
}

int CPictureShow::ShowPicture(const char *file, float fade, float, float hold, float width, float height)
{
    // After one picture was cut short, each call returns 0 at once without loading.
    if (m_cutShort)
        return 0;
    CRendDevice *device = m_host.GetDevice();
    t_bitmap *picture = device->GetBitmap(file, kSplashFlags);
    if (!picture)
        return 0;
    const float start = m_host.GameTime();
    // Fade in, hold, fade out: with fade 1.5 and hold 1 the picture lasts 4 seconds.
    const float end = start + fade + hold + fade;
    for (float now = start; now < end; now = m_host.GameTime()) {
        m_host.PumpMessages();
        if (EscapeHeld() || m_host.CloseRequested()) {
            m_cutShort = true;
            break;
        }
        const float elapsed = now - start;
        int grey = kFullGrey;
        // In that example, 0.75 s in gives 255 * 0.75 / 1.5 = 127; at 3.25 s, 0.75 s remain, and
        // the fade out gives 127 too.
        if (elapsed < fade)
            grey = static_cast<int>(kFullGrey * elapsed / fade);
        else if (elapsed > fade + hold)
            grey = static_cast<int>(kFullGrey * (end - now) / fade);
        DrawFrame(picture, width, height, grey);
    }
    // Released whether the time ran out or the picture was cut short; the result is 1 in both
    // cases.
    device->ReleaseBitmap(picture);
    return 1;
}

void CPictureShow::ShowLastPicture(const char *file, float width, float height)
{
    CRendDevice *device = m_host.GetDevice();
    t_bitmap *picture = device->GetBitmap(file, kLastPictureFlags);
    if (!picture)
        return;
    for (;;) {
        m_host.PumpMessages();
        // Unlike the splashes, a mouse press also ends this picture; the queued input events are
        // drained every frame.
        if (ButtonPressed(m_host.GetInput()) || EscapeHeld() || m_host.CloseRequested())
            break;
        DrawFrame(picture, width, height, kFullGrey);
    }
    device->ReleaseBitmap(picture);
}
